#pragma once
// The outcome of every stop combination of the five reels at one line count:
// what a spin of those stops pays, its scatters, the reels it holds and
// whether a wild takes part in a win. A paid spin is a function of its stops,
// so the report looks its spins up here instead of scoring them.

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "game/paytable.h"
#include "game/reels.h"

namespace slots::math {

inline constexpr std::uint32_t kCombinations = kStops * kStops * kStops * kStops * kStops;

// What the rules make of one combination.
struct Outcome {
    // Per coin of line bet: the line pays plus the scatter pay, which is a
    // multiple of the whole stake and so here of the lines played.
    std::uint16_t pay = 0;
    std::uint8_t scatters = 0;
    // Bit r set when reel r (2..4) shows the wild and so holds at the next spin.
    std::uint8_t holds = 0;
    // A wild stands on a counted reel of a winning line: a free game's
    // multiplier applies.
    bool wildInWin = false;

    bool operator==(const Outcome&) const = default;
};

// Combinations are numbered with reel 1's stop the most significant digit.
constexpr std::uint32_t combinationIndex(int s1, int s2, int s3, int s4, int s5) {
    std::uint32_t i = 0;
    for (int s : {s1, s2, s3, s4, s5}) i = i * kStops + static_cast<std::uint32_t>(s - 1);
    return i;
}

// Stops 1..22 of reels 1..5 (index 0 unused) of a combination number.
constexpr std::array<int, kReels + 1> stopsOf(std::uint32_t combination) {
    std::array<int, kReels + 1> stops{};
    for (int reel = kReels; reel >= 1; --reel) {
        stops[static_cast<std::size_t>(reel)] = static_cast<int>(combination % kStops) + 1;
        combination /= kStops;
    }
    return stops;
}

class OutcomeTable {
public:
    int lines() const { return lines_; }

    const Outcome& at(std::uint32_t combination) const { return outcomes_[ids_[combination]]; }
    // Brings a combination's entry towards the cache ahead of its use.
    void prefetch(std::uint32_t combination) const { __builtin_prefetch(ids_.get() + combination); }

    // The distinct outcomes, and which of them each combination has.
    const std::vector<Outcome>& outcomes() const { return outcomes_; }
    const std::uint16_t* outcomeIds() const { return ids_.get(); }

    // A free game's multiplier for its draw 1..25, by the rules, when a wild
    // takes part in a win and when none does.
    int multiplier(bool wildInWin, int draw) const {
        return multipliers_[wildInWin ? 1 : 0][static_cast<std::size_t>(draw >= 1 && draw <= 25 ? draw : 0)];
    }

    // Memory the table takes.
    std::size_t bytes() const {
        return kCombinations * sizeof(std::uint16_t) + outcomes_.size() * sizeof(Outcome) + sizeof(*this);
    }

    struct Free {
        void operator()(std::uint16_t* p) const;
    };

private:
    friend OutcomeTable buildOutcomeTable(int lines, int threads);

    int lines_ = 0;
    std::vector<Outcome> outcomes_;
    std::unique_ptr<std::uint16_t[], Free> ids_;
    std::array<std::array<int, 26>, 2> multipliers_{};
};

// Scores every combination on lines 1..`lines`; `threads` only splits the
// work (0: one per core), the table is the same for any count.
OutcomeTable buildOutcomeTable(int lines, int threads = 0);

// The table of a line count, built on first use and kept for the process.
const OutcomeTable& outcomeTable(int lines);

} // namespace slots::math
