// The program itself: what bad input gets, and the JSON a script reads.

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

struct Outcome {
    int status = -1;
    std::string out, err;
};

std::string slurp(const std::filesystem::path& p) {
    std::ifstream in(p);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

Outcome run(const std::string& args) {
    const auto dir = std::filesystem::temp_directory_path() /
                     ("slots-math-test-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    const std::string command = std::string("'") + SLOTS_MATH_PROGRAM + "' " + args + " >'" +
                                (dir / "out").string() + "' 2>'" + (dir / "err").string() + "'";
    const int raw = std::system(command.c_str());
    Outcome r;
    r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    r.out = slurp(dir / "out");
    r.err = slurp(dir / "err");
    std::filesystem::remove_all(dir);
    return r;
}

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
    EXPECT_EQ(r.err.rfind("slots-math: ", 0), 0u) << r.err;
    EXPECT_TRUE(r.out.empty()) << r.out;
}

INSTANTIATE_TEST_SUITE_P(Arguments, BadInput,
                         testing::Values("", "enumerate", "simulate", "simulate --payout 4", "simulate --payout 1",
                                         "simulate --payout five", "exact --lines 7", "exact --lines 0",
                                         "exact --bet 4", "exact --bet 25", "simulate --payout 5 --spins -3",
                                         "simulate --payout 5 --spins 1e6", "simulate --payout 5 --spins 0",
                                         "simulate --payout 5 --seed -1", "simulate --payout 5 --seed x",
                                         "simulate --payout 5 --spins", "exact --spins 10", "exact --fast",
                                         "simulate --payout 5 --threads 0",
                                         "simulate --payout 5 --spins 99999999999999999999999"));

// Keys of a JSON object's top level, in order.
std::vector<std::string> topLevelKeys(const std::string& json) {
    std::vector<std::string> keys;
    int depth = 0;
    for (std::size_t i = 0; i < json.size(); ++i) {
        const char c = json[i];
        if (c == '{' || c == '[') ++depth;
        if (c == '}' || c == ']') --depth;
        if (c == '"') {
            const std::size_t end = json.find('"', i + 1);
            if (depth == 1) keys.push_back(json.substr(i + 1, end - i - 1));
            i = end;
        }
    }
    return keys;
}

TEST(Program, SimulateJsonIsOneObjectWithTheAgreedKeys) {
    const Outcome r = run("simulate --payout 2 --spins 20000 --seed 5 --lines 10 --bet 3 --json");
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(lineCount(r.out), 1);
    EXPECT_EQ(topLevelKeys(r.out),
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
    EXPECT_EQ(r.out[r.out.size() - 2], '}');
    // A short run prints no progress line.
    EXPECT_TRUE(r.err.empty()) << r.err;

    // The same seed gives the same figures from the program too.
    EXPECT_EQ(run("simulate --payout 2 --spins 20000 --seed 5 --lines 10 --bet 3 --json --threads 1").out, r.out);
}

} // namespace
