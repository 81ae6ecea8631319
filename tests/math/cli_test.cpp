// The program itself: what bad input gets, the JSON a script reads, output
// that cannot be written, and Ctrl-C in the middle of a long run.

#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "jsonkeys.h"

namespace {

// Status stays -1 when the program did not exit normally, for example when a signal ended it; out
// stays empty when standard output was sent to a caller-chosen path.
struct Outcome {
    int status = -1;
    std::string out, err;
};

// Reads the whole file into one string, so stdout and stderr captures can be compared or counted
// line by line.
std::string slurp(const std::filesystem::path& p) {
    std::ifstream in(p);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

std::filesystem::path scratchDir() {
    // The process id keeps test binaries running at the same time out of each other's files;
    // within one process every call shares this directory, and callers remove it when done.
    return std::filesystem::temp_directory_path() / ("slots-math-test-" + std::to_string(::getpid()));
}

// Runs the program with `args`; standard output goes to `out` when given.
Outcome run(const std::string& args, const std::string& out = {}) {
    const auto dir = scratchDir();
    std::filesystem::create_directories(dir);
    // A caller-given path such as /dev/full receives standard output and is never read back.
    const std::string outPath = out.empty() ? (dir / "out").string() : out;
    // The shell runs this command: the program path and both redirect targets are single-quoted so
    // spaces in them stay whole, while args is left bare so the shell splits it into words; empty
    // args runs the program with no arguments.
    const std::string command = std::string("'") + SLOTS_MATH_PROGRAM + "' " + args + " >'" + outPath + "' 2>'" +
                                (dir / "err").string() + "'";
    const int raw = std::system(command.c_str());
    Outcome r;
    // std::system returns a wait status, not the exit code; WEXITSTATUS extracts the code, and a
    // signal death maps to -1.
    r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    if (out.empty()) r.out = slurp(outPath);
    r.err = slurp(dir / "err");
    std::filesystem::remove_all(dir);
    return r;
}

// Counts newline characters, so a message without a final newline counts as zero lines and two
// messages count as two.
int lineCount(const std::string& text) {
    int lines = 0;
    for (char c : text) lines += c == '\n';
    return lines;
}

class BadInput : public testing::TestWithParam<const char*> {};

TEST_P(BadInput, GetsOneLineOnStandardErrorAndStatusTwo) {
    const Outcome r = run(GetParam());
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(lineCount(r.err), 1) << r.err;
    // rfind with position 0 only matches at the start, so this is a starts-with check.
    EXPECT_EQ(r.err.rfind("slots-math: ", 0), 0u) << r.err;
    EXPECT_TRUE(r.out.empty()) << r.out;
}

// Covers no command, a missing or out-of-range or non-numeric option value, an option that belongs
// to the other command, a value missing after its flag, and a spin count too large to parse.
INSTANTIATE_TEST_SUITE_P(Arguments, BadInput,
                         testing::Values("", "enumerate", "simulate", "simulate --payout 4", "simulate --payout 1",
                                         "simulate --payout five", "exact --lines 7", "exact --lines 0",
                                         "exact --bet 4", "exact --bet 25", "simulate --payout 5 --spins -3",
                                         "simulate --payout 5 --spins 1e6", "simulate --payout 5 --spins 0",
                                         "simulate --payout 5 --seed -1", "simulate --payout 5 --seed x",
                                         "simulate --payout 5 --spins", "exact --spins 10", "exact --fast",
                                         "simulate --payout 5 --threads 0",
                                         "simulate --payout 5 --spins 99999999999999999999999"));

// Standard output on a full device: the report is lost, and the program says so.
class FullOutput : public testing::TestWithParam<const char*> {};

TEST_P(FullOutput, IsAnErrorWithOneLineOnStandardError) {
    if (!std::filesystem::exists("/dev/full")) GTEST_SKIP() << "no /dev/full on this system";
    // Opening /dev/full succeeds, but every write to it fails, so only the report's write can go
    // wrong.
    const Outcome r = run(GetParam(), "/dev/full");
    // Status 1 keeps a failed write apart from bad input, which gets 2.
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(lineCount(r.err), 1) << r.err;
    EXPECT_EQ(r.err.rfind("slots-math: could not write the report to standard output: ", 0), 0u) << r.err;
}

INSTANTIATE_TEST_SUITE_P(Reports, FullOutput,
                         testing::Values("exact --lines 1", "exact --lines 5 --json",
                                         "simulate --payout 5 --spins 1000", "simulate --payout 2 --spins 1000 --json",
                                         "--help"));

// A line of /proc/<pid>/status after its label ("SigCgt:", "Threads:"), empty
// when there is none.
std::string statusOf(pid_t pid, const std::string& label) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind(label, 0) == 0) return line.substr(label.size());
    return {};
}

TEST(Program, CtrlCInALongRunEndsWithinASecondWithTheFiguresSoFar) {
    if (!std::filesystem::exists("/proc/self/status")) GTEST_SKIP() << "no /proc to see when the program is ready";
    const auto dir = scratchDir();
    std::filesystem::create_directories(dir);
    const std::string outPath = (dir / "out").string(), errPath = (dir / "err").string();
    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    // Descriptors 1 and 2 of the child are opened on fresh files, created or truncated, before the
    // program starts.
    posix_spawn_file_actions_addopen(&files, 1, outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&files, 2, errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    // A trillion spins on 256 threads cannot finish during the test, so the run only ends by
    // interruption.
    std::vector<std::string> args{SLOTS_MATH_PROGRAM, "simulate", "--payout", "5", "--threads", "256", "--spins",
                                  "1000000000000"};
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    // posix_spawn takes argv directly, so no shell stands between the test and the signal, and the
    // child inherits this environment.
    ASSERT_EQ(posix_spawn(&pid, SLOTS_MATH_PROGRAM, &files, nullptr, argv.data(), environ), 0);
    posix_spawn_file_actions_destroy(&files);

    using Clock = std::chrono::steady_clock;
    // Polls every 5 ms and returns false once the deadline passes without ready becoming true.
    auto waitFor = [](auto ready, double seconds) {
        const auto until = Clock::now() + std::chrono::duration<double>(seconds);
        while (!ready()) {
            if (Clock::now() > until) return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return true;
    };
    // Interrupted once its handler is in place and all 256 threads are
    // spinning, which on two cores crowds out everything else meanwhile.
    const bool started = waitFor(
        [&] {
            const std::string caught = statusOf(pid, "SigCgt:"), threads = statusOf(pid, "Threads:");
            // SigCgt is a hex mask of caught signals with signal n at bit n-1; a SIGINT sent
            // before the handler exists would take the default action. More than 256 threads means
            // the main thread plus all workers.
            return !caught.empty() && (std::stoull(caught, nullptr, 16) & (1ULL << (SIGINT - 1))) != 0 &&
                   !threads.empty() && std::stoi(threads) > 256;
        },
        10.0);
    // Gives the workers a moment to play spins, so the figures so far are not zero.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    ::kill(pid, SIGINT);
    const auto interrupted = Clock::now();
    int raw = 0;
    // WNOHANG makes waitpid return at once; it returns the pid only after the child has exited and
    // been reaped.
    const bool ended = waitFor([&] { return ::waitpid(pid, &raw, WNOHANG) == pid; }, 5.0);
    const double seconds = std::chrono::duration<double>(Clock::now() - interrupted).count();
    // A child still running is killed and reaped so the test leaves no process behind.
    if (!ended) {
        ::kill(pid, SIGKILL);
        ::waitpid(pid, &raw, 0);
    }
    // Both captures are read before the directory holding them is removed.
    const std::string out = slurp(outPath), err = slurp(errPath);
    std::filesystem::remove_all(dir);

    EXPECT_TRUE(started) << "not spinning on 256 threads within 10 s: " << err;
    // Without an exit, raw holds no status worth checking, so the test stops here.
    ASSERT_TRUE(ended) << "still running 5 s after Ctrl-C";
    EXPECT_LT(seconds, 1.0);
    RecordProperty("seconds_to_stop", std::to_string(seconds));
    ASSERT_TRUE(WIFEXITED(raw)) << "ended by signal " << (WIFSIGNALED(raw) ? WTERMSIG(raw) : 0);
    // 130 is 128 plus SIGINT's number 2, the usual exit code for Ctrl-C.
    EXPECT_EQ(WEXITSTATUS(raw), 130);
    EXPECT_NE(err.find("simulate: interrupted after "), std::string::npos) << err;
    // The figures of the spins played so far: some, far from all.
    const std::string head = "Simulation: payout level 5, 25 lines x 1 coin, ";
    ASSERT_EQ(out.rfind(head, 0), 0u) << out;
    // stoull reads the digits right after the header and stops at the first non-digit.
    const unsigned long long spins = std::stoull(out.substr(head.size()));
    EXPECT_GT(spins, 0u);
    // A count below the requested trillion shows the run stopped early rather than finishing.
    EXPECT_LT(spins, 1000000000000ULL);
    EXPECT_NE(out.find("return (credited / stakes)"), std::string::npos) << out;
}

TEST(Program, SimulateJsonIsOneObjectWithTheAgreedKeys) {
    const Outcome r = run("simulate --payout 2 --spins 20000 --seed 5 --lines 10 --bet 3 --json");
    ASSERT_EQ(r.status, 0) << r.err;
    // Exactly one newline: the whole object sits on a single line.
    EXPECT_EQ(lineCount(r.out), 1);
    // The vectors compare in order, so the keys must appear in this sequence as well as by name.
    EXPECT_EQ(slots::math::test::topLevelKeys(r.out),
              (std::vector<std::string>{"payout_level", "spins", "seed", "rtp", "rtp_ci95", "hit_frequency",
                                        "free_series_per_1000", "mean_free_games_per_series", "sd",
                                        "volatility_index", "credit_share_by_stakes", "largest_credit_stakes",
                                        "largest_credit_cents"}));
    EXPECT_NE(r.out.find("\"payout_level\": 2"), std::string::npos);
    EXPECT_NE(r.out.find("\"spins\": 20000"), std::string::npos);
    EXPECT_NE(r.out.find("\"seed\": 5"), std::string::npos);
    EXPECT_NE(r.out.find("\"credit_share_by_stakes\": {\"0\": "), std::string::npos);
    EXPECT_NE(r.out.find(", \">100\": "), std::string::npos);
    EXPECT_EQ(r.out.front(), '{');
    // The last character is the newline, so the closing brace is second to last.
    EXPECT_EQ(r.out[r.out.size() - 2], '}');
    // A short run prints no progress line.
    EXPECT_TRUE(r.err.empty()) << r.err;

    // The same seed gives the same figures from the program too.
    EXPECT_EQ(run("simulate --payout 2 --spins 20000 --seed 5 --lines 10 --bet 3 --json --threads 1").out, r.out);
}

} // namespace
