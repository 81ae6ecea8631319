#pragma once
// Every stop combination of the five reels scored on the played lines: no
// hold, no redraw, no free games. Read off the outcome table.

#include <array>
#include <cstdint>

#include "game/paytable.h"
#include "outcometable.h"

namespace slots::math {

struct ExactReport {
    int lines = 25;
    int bet = 1;
    std::uint64_t combinations = 0;
    std::int64_t stake = 0;          // cents per spin
    std::int64_t linePays = 0;       // cents over all combinations
    std::int64_t scatterPays = 0;
    std::uint64_t hits = 0;          // combinations that win anything
    std::uint64_t overTwiceStake = 0;
    std::array<std::uint64_t, kReels + 1> scatters{}; // combinations by scatter count
    // Line pays by the symbol on reel 1 and the run length.
    std::array<std::array<std::int64_t, 6>, kOrdinarySymbols + 1> symbolRunPays{};

    // What the same combinations would win as free games: the pays where a
    // wild takes part in a win (and so the multiplier applies) and the rest.
    std::int64_t freeWildPays = 0;
    std::int64_t freePlainPays = 0;
    double meanMultiplier = 1.0;     // of a free game in which a wild takes part

    double stakes() const { return static_cast<double>(combinations) * static_cast<double>(stake); }
    double lineRtp() const { return static_cast<double>(linePays) / stakes(); }
    double scatterRtp() const { return static_cast<double>(scatterPays) / stakes(); }
    double baseRtp() const { return static_cast<double>(linePays + scatterPays) / stakes(); }
    double hitFrequency() const { return static_cast<double>(hits) / static_cast<double>(combinations); }
    double pScatters(int count) const {
        return static_cast<double>(scatters[static_cast<std::size_t>(count)]) / static_cast<double>(combinations);
    }
    double pWinOverTwiceStake() const {
        return static_cast<double>(overTwiceStake) / static_cast<double>(combinations);
    }
    // Share of all pays (lines and scatters) that runs of `run` of `symbol` bring.
    double returnShare(int symbol, int run) const {
        return static_cast<double>(symbolRunPays[static_cast<std::size_t>(symbol)][static_cast<std::size_t>(run)]) /
               static_cast<double>(linePays + scatterPays);
    }

    // On a machine that never redraws and never holds a reel every spin, paid
    // or free, is an independent uniform draw, and the series length follows
    // from the award chances:
    // games a free game adds to its series on average (11, 21, 31 per award),
    double gamesAddedPerFreeGame() const;
    // free games of a series that `scatters` (3..5) start, on average,
    double freeGamesOfSeries(int scatters) const;
    // free games of a series, whatever started it,
    double freeGamesPerSeries() const;
    // and the whole return, free games included.
    double rtpWithoutRedrawOrHolds() const;
};

// `threads` only splits the work; the figures are the same for any count.
ExactReport exactReport(const OutcomeTable& table, int bet, int threads = 0); // 0: one per core
// The same from the table of `lines`, built first if need be.
ExactReport exactReport(int lines, int bet, int threads = 0);

} // namespace slots::math
