#pragma once
// The reel strips and pays written out again from the machine's tables, and
// a plain count over every stop combination for one line (the middle row), so
// that the enumeration through the rules has something independent to meet.

#include <array>
#include <cstdint>
#include <map>
#include <string>

namespace slots::math::test {

// Cells 1..29 of each strip, top to bottom.
inline const std::array<std::array<const char*, 29>, 5> kStripCells{{
    {"BH", "MR", "J", "K", "BH", "HW", "J", "US", "BH", "Q", "ST", "BH", "MR", "J", "ST", "Q", "SL", "J", "FL", "K",
     "HW", "K", "MO", "MR", "BH", "US", "Q", "K", "Q"},
    {"K", "BH", "EA", "K", "Q", "BH", "J", "Q", "ST", "MR", "US", "FL", "Q", "J", "SL", "K", "BH", "HW", "SL", "Q",
     "J", "MO", "ST", "BH", "US", "EA", "K", "Q", "HW"},
    {"HW", "K", "BH", "Q", "HW", "FL", "J", "US", "HW", "ST", "FL", "EA", "BH", "HW", "MR", "Q", "US", "MO", "SL",
     "BH", "US", "J", "K", "FL", "BH", "US", "Q", "HW", "K"},
    {"FL", "US", "FL", "ST", "K", "BH", "ST", "MR", "US", "FL", "Q", "EA", "J", "BH", "K", "HW", "BH", "J", "MO",
     "SL", "BH", "US", "Q", "HW", "MO", "EA", "K", "US", "HW"},
    {"K", "BH", "HW", "K", "Q", "FL", "US", "J", "MO", "MR", "US", "BH", "ST", "Q", "FL", "J", "HW", "US", "SL", "MO",
     "ST", "K", "J", "BH", "HW", "Q", "MO", "ST", "BH"},
}};

// Coins per coin of line bet for runs of 2..5.
inline const std::map<std::string, std::array<int, 6>> kPays{
    {"MO", {0, 0, 0, 300, 600, 1500}}, {"SL", {0, 0, 0, 100, 250, 800}}, {"FL", {0, 0, 0, 100, 250, 800}},
    {"HW", {0, 0, 0, 50, 75, 150}},    {"ST", {0, 0, 0, 20, 50, 150}},   {"US", {0, 0, 0, 20, 40, 125}},
    {"K", {0, 0, 0, 15, 50, 175}},     {"Q", {0, 0, 0, 10, 20, 100}},    {"J", {0, 0, 0, 5, 20, 100}},
    {"BH", {0, 0, 2, 10, 20, 100}},
};
inline constexpr std::array<int, 6> kScatterStakes{0, 0, 1, 5, 10, 20};

struct HandCount {
    std::uint64_t combinations = 0;
    std::int64_t linePays = 0, scatterPays = 0;
    std::uint64_t hits = 0, overTwiceStake = 0;
    std::array<std::uint64_t, 6> scatters{};
    std::map<std::string, std::array<std::int64_t, 6>> symbolRunPays;
};

// One line (the middle row) at `bet` coins: the stake is `bet`.
inline HandCount countOneLine(int bet) {
    // Symbols as small numbers for the count: their place in this list.
    const std::array<std::string, 12> names{"J", "K", "BH", "FL", "US", "Q", "HW", "MO", "ST", "SL", "EA", "MR"};
    const auto code = [&](const std::string& name) {
        for (int i = 0; i < 12; ++i)
            if (names[i] == name) return i;
        return -1;
    };
    const int eagle = code("EA");
    // Stop s shows cells s+1, s+2, s+3; the middle row is cell s+2.
    std::array<std::array<int, 23>, 5> middle{};
    std::array<std::array<int, 23>, 5> scatter{};
    for (int r = 0; r < 5; ++r)
        for (int s = 1; s <= 22; ++s) {
            middle[r][s] = code(kStripCells[r][s + 1]);
            for (int row = 1; row <= 3; ++row)
                if (std::string(kStripCells[r][s + row - 1]) == "MR") scatter[r][s] = 1;
        }
    std::array<std::array<int, 6>, 12> pays{};
    for (const auto& [name, pay] : kPays) pays[code(name)] = pay;

    HandCount h;
    std::array<int, 5> s{};
    for (s[0] = 1; s[0] <= 22; ++s[0])
        for (s[1] = 1; s[1] <= 22; ++s[1])
            for (s[2] = 1; s[2] <= 22; ++s[2])
                for (s[3] = 1; s[3] <= 22; ++s[3])
                    for (s[4] = 1; s[4] <= 22; ++s[4]) {
                        int scatters = 0;
                        for (int r = 0; r < 5; ++r) scatters += scatter[r][s[r]];
                        const int first = middle[0][s[0]];
                        int run = 1;
                        while (run < 5 && (middle[run][s[run]] == first || middle[run][s[run]] == eagle)) ++run;
                        const std::int64_t linePay = static_cast<std::int64_t>(pays[first][run]) * bet;
                        const std::int64_t scatterPay = kScatterStakes[scatters] * bet;
                        const std::int64_t win = linePay + scatterPay;
                        ++h.combinations;
                        ++h.scatters[scatters];
                        h.linePays += linePay;
                        h.scatterPays += scatterPay;
                        if (linePay > 0) h.symbolRunPays[names[first]][run] += linePay;
                        if (win > 0) ++h.hits;
                        if (win > 2 * bet) ++h.overTwiceStake;
                    }
    return h;
}

} // namespace slots::math::test
