#include "options.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <optional>
#include <string_view>

namespace slots::math {

const char* const kUsage =
    "usage: slots-math exact [--lines N] [--bet B] [--json]\n"
    "       slots-math simulate --payout P [--spins N] [--seed S] [--lines N] [--bet B] [--threads T] [--json]\n"
    "  payout levels 5, 3, 2; lines 1, 5, 10, 15, 25; bets 1, 2, 3, 5, 10, 20 coins per line\n";

namespace {

constexpr std::array kLineChoices{1, 5, 10, 15, 25};
constexpr std::array kBetChoices{1, 2, 3, 5, 10, 20};
constexpr std::array kPayoutLevels{5, 3, 2};

// A whole number written only with digits; nothing for anything else.
std::optional<std::uint64_t> wholeNumber(std::string_view text) {
    std::uint64_t value = 0;
    if (text.empty() || !std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return std::nullopt;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc{} || end != text.data() + text.size()) return std::nullopt;
    return value;
}

template <std::size_t N>
std::optional<int> oneOf(std::string_view text, const std::array<int, N>& choices) {
    const auto value = wholeNumber(text);
    if (!value) return std::nullopt;
    for (int c : choices)
        if (static_cast<std::uint64_t>(c) == *value) return c;
    return std::nullopt;
}

std::string quoted(std::string_view text) {
    std::string q(1, '\'');
    q.append(text);
    q += '\'';
    return q;
}

} // namespace

Command parseCommand(int argc, const char* const* argv) {
    if (argc < 2) return UsageError{"no command given: use 'exact' or 'simulate' (see --help)"};
    const std::string_view command = argv[1];
    if (command == "--help" || command == "-h" || command == "help") return HelpCommand{};
    const bool exact = command == "exact";
    if (!exact && command != "simulate")
        return UsageError{"unknown command " + quoted(command) + ": use 'exact' or 'simulate'"};

    ExactCommand ex;
    SimulateCommand sim;
    bool payoutGiven = false;
    for (int i = 2; i < argc; ++i) {
        const std::string_view option = argv[i];
        if (option == "--help" || option == "-h") return HelpCommand{};
        if (option == "--json") {
            ex.json = sim.json = true;
            continue;
        }
        const bool known = option == "--lines" || option == "--bet" ||
                           (!exact && (option == "--payout" || option == "--spins" || option == "--seed" ||
                                       option == "--threads"));
        if (!known) return UsageError{"unknown option " + quoted(option) + " for " + std::string(command)};
        if (i + 1 >= argc) return UsageError{std::string(option) + " needs a value"};
        const std::string_view value = argv[++i];

        if (option == "--lines") {
            const auto lines = oneOf(value, kLineChoices);
            if (!lines) return UsageError{"--lines " + quoted(value) + " is not one of 1, 5, 10, 15, 25"};
            ex.lines = sim.config.lines = *lines;
        } else if (option == "--bet") {
            const auto bet = oneOf(value, kBetChoices);
            if (!bet) return UsageError{"--bet " + quoted(value) + " is not one of 1, 2, 3, 5, 10, 20"};
            ex.bet = sim.config.bet = *bet;
        } else if (option == "--payout") {
            const auto level = oneOf(value, kPayoutLevels);
            if (!level) return UsageError{"--payout " + quoted(value) + " is not a payout level: use 5, 3 or 2"};
            sim.config.payout = *level;
            payoutGiven = true;
        } else if (option == "--spins") {
            const auto spins = wholeNumber(value);
            if (!spins || *spins == 0)
                return UsageError{"--spins " + quoted(value) + " is not a whole number of at least 1"};
            sim.config.spins = *spins;
        } else if (option == "--seed") {
            const auto seed = wholeNumber(value);
            if (!seed) return UsageError{"--seed " + quoted(value) + " is not a whole number from 0 to 18446744073709551615"};
            sim.config.seed = *seed;
        } else if (option == "--threads") {
            const auto threads = wholeNumber(value);
            if (!threads || *threads == 0 || *threads > 256)
                return UsageError{"--threads " + quoted(value) + " is not a whole number from 1 to 256"};
            sim.config.threads = static_cast<int>(*threads);
        }
    }
    if (exact) return ex;
    if (!payoutGiven) return UsageError{"simulate needs --payout 5, 3 or 2"};
    return sim;
}

} // namespace slots::math
