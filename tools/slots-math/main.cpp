// slots-math: the machine's figures, exact where the reels can be enumerated
// and simulated where they cannot. See the README's section on the math.

#include <atomic>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <string>
#include <type_traits>
#include <unistd.h>

#include "exact.h"
#include "options.h"
#include "outcometable.h"
#include "report.h"
#include "simulate.h"

namespace {

std::atomic<bool> interrupted{false};

extern "C" void onInterrupt(int) { interrupted = true; }

// Writes the report and closes standard output: a report that did not reach
// it (a full disk, a closed pipe) is an error, not a silent success.
int writeReport(const std::string& text, int status) {
    errno = 0;
    std::fputs(text.c_str(), stdout);
    const bool written = std::fflush(stdout) == 0 && std::ferror(stdout) == 0;
    const int writeError = errno;
    const bool closed = std::fclose(stdout) == 0;
    if (written && closed) return status;
    const int error = !written ? writeError : errno;
    std::fprintf(stderr, "slots-math: could not write the report to standard output: %s\n",
                 error != 0 ? std::strerror(error) : "write error");
    return 1;
}

int runExact(const slots::math::ExactCommand& c) {
    const auto report = slots::math::exactReport(c.lines, c.bet);
    return writeReport(c.json ? slots::math::exactJson(report) : slots::math::exactText(report), 0);
}

int runSimulate(const slots::math::SimulateCommand& c) {
    // Ctrl-C stops at the next chunk and the figures so far are printed.
    struct sigaction action {};
    action.sa_handler = onInterrupt;
    sigemptyset(&action.sa_mask);
    sigaction(SIGINT, &action, nullptr);
    // The outcome table first, so that the progress line times the spins alone.
    slots::math::outcomeTable(c.config.lines);

    using Clock = std::chrono::steady_clock;
    const auto start = Clock::now();
    const bool terminal = isatty(STDERR_FILENO) != 0;
    auto lastShown = start;
    bool shown = false;
    auto progress = [&](std::uint64_t done) {
        const auto now = Clock::now();
        const double elapsed = std::chrono::duration<double>(now - start).count();
        // Only runs longer than a second get a progress line: in a terminal
        // one that updates in place, in a log one line every ten seconds.
        if (elapsed < 1.0) return;
        if (shown && now - lastShown < std::chrono::milliseconds(terminal ? 250 : 10000)) return;
        lastShown = now;
        shown = true;
        const double rate = static_cast<double>(done) / elapsed;
        const double left = rate > 0 ? static_cast<double>(c.config.spins - done) / rate : 0;
        std::fprintf(stderr, "%ssimulate: %.1f%% of %llu paid spins, %.1f M/s, %.0f s left%s",
                     terminal ? "\r" : "", 100.0 * static_cast<double>(done) / static_cast<double>(c.config.spins),
                     static_cast<unsigned long long>(c.config.spins), rate / 1e6, left, terminal ? "\033[K" : "\n");
        std::fflush(stderr);
    };
    const auto totals = slots::math::simulate(c.config, &interrupted, progress);
    if (shown && terminal) std::fputs("\r\033[K", stderr);
    if (interrupted)
        std::fprintf(stderr, "simulate: interrupted after %llu paid spins; the figures so far:\n",
                     static_cast<unsigned long long>(totals.spins));
    return writeReport(c.json ? slots::math::simulateJson(c.config, totals) : slots::math::simulateText(c.config, totals),
                       interrupted ? 130 : 0);
}

} // namespace

int main(int argc, char** argv) {
    const auto command = slots::math::parseCommand(argc, argv);
    return std::visit(
        [](const auto& c) -> int {
            using T = std::decay_t<decltype(c)>;
            if constexpr (std::is_same_v<T, slots::math::UsageError>) {
                std::fprintf(stderr, "slots-math: %s\n", c.message.c_str());
                return 2;
            } else if constexpr (std::is_same_v<T, slots::math::HelpCommand>) {
                return writeReport(slots::math::kUsage, 0);
            } else if constexpr (std::is_same_v<T, slots::math::ExactCommand>) {
                return runExact(c);
            } else {
                return runSimulate(c);
            }
        },
        command);
}
