#pragma once
// The rules of src/game worked out ahead per reel stop, so that the outcome
// table can score millions of combinations quickly. The game itself scores one
// spin a second through recordStop and scoreSpin; the outcome table's test
// holds these lookups to that reference for every combination.

#include <array>
#include <cstdint>

#include "game/paytable.h"
#include "game/reels.h"

namespace slots::math::fast {

// What a stop adds to the line sums (an ordinary symbol to its own table, the
// wild to all ten), kept as bytes since a reel adds at most 20 and five reels
// at most 51, in the order of SpinTables::linesum; where its wild stands; and
// how many scatters it shows.
inline constexpr std::size_t kSumCount = (kOrdinarySymbols + 1) * (kLines + 1);

constexpr std::size_t sumIndex(int symbol, int line) {
    return static_cast<std::size_t>(symbol) * (kLines + 1) + static_cast<std::size_t>(line);
}

struct StopRecord {
    std::array<std::uint8_t, kSumCount> linesum{};
    std::uint32_t wildLines = 0; // bit `line` set on the lines through its wild
    bool wild = false;           // shows the wild, so the reel holds at the next spin
    std::int8_t scatters = 0;
};

using StopRecords = std::array<std::array<StopRecord, kStops + 1>, kReels + 1>;

// Stop 0 of each reel is left empty: it adds nothing and marks nothing.
constexpr StopRecords buildStopRecords() {
    StopRecords t{};
    for (int reel = 1; reel <= kReels; ++reel)
        for (int stop = 1; stop <= kStops; ++stop) {
            StopRecord& rec = t[reel][stop];
            const int weight = reelweight(reel);
            for (int row = Top; row <= Bottom; ++row) {
                const SymbolId s = reelStrip(reel).showing(stop, row);
                for (std::int8_t line : linesThrough(reel, row)) {
                    for (int sym = 1; sym <= kOrdinarySymbols; ++sym)
                        if (sym == s || s == Eagle)
                            rec.linesum[sumIndex(sym, line)] =
                                static_cast<std::uint8_t>(rec.linesum[sumIndex(sym, line)] + weight);
                    if (s == Eagle) rec.wildLines |= std::uint32_t{1} << line;
                }
                if (s == Eagle) rec.wild = true;
                if (s == MountRushmore) ++rec.scatters;
            }
        }
    return t;
}

inline constexpr StopRecords kStopRecords = buildStopRecords();

// Largest sum a line can reach: every reel on it adds its weight.
inline constexpr int kMaxLineSum = 8 + 7 + 6 + 10 + 20;

// The ordinary symbol on each line's reel-1 cell by reel-1 stop (0 for none,
// whose pays are all 0), and the pay and run of a line by symbol and line sum.
struct ScoringTables {
    std::array<std::array<std::int8_t, kLines + 1>, kStops + 1> firstSymbol{};
    std::array<std::array<std::int16_t, kMaxLineSum + 1>, kOrdinarySymbols + 1> payOfSum{};
    std::array<std::int8_t, kMaxLineSum + 1> runOfSum{};
};

constexpr ScoringTables buildScoringTables() {
    ScoringTables t;
    for (int stop = 1; stop <= kStops; ++stop)
        for (int line = 1; line <= kLines; ++line) {
            const SymbolId s = reelStrip(1).showing(stop, paylineRow(line, 1));
            t.firstSymbol[stop][line] = static_cast<std::int8_t>(isOrdinary(s) ? s : 0);
        }
    for (int sum = 0; sum <= kMaxLineSum; ++sum) {
        t.runOfSum[sum] = static_cast<std::int8_t>(decodeLineSum(sum));
        for (int s = 1; s <= kOrdinarySymbols; ++s)
            t.payOfSum[s][sum] = static_cast<std::int16_t>(linePay(s, decodeLineSum(sum)));
    }
    return t;
}

inline constexpr ScoringTables kScoringTables = buildScoringTables();

// Lines that can pay when reels 1 and 2 stand at these stops: reel 1 shows an
// ordinary symbol on the line and reel 2 shows it or the wild. Without reel
// 2's weight a sum is 8 plus some of 6, 10 and 20, and none of those decodes
// to a run.
constexpr std::array<std::array<std::uint32_t, kStops + 1>, kStops + 1> buildPayableLines() {
    std::array<std::array<std::uint32_t, kStops + 1>, kStops + 1> t{};
    for (int stop1 = 1; stop1 <= kStops; ++stop1)
        for (int stop2 = 1; stop2 <= kStops; ++stop2)
            for (int line = 1; line <= kLines; ++line) {
                const SymbolId first = reelStrip(1).showing(stop1, paylineRow(line, 1));
                const SymbolId second = reelStrip(2).showing(stop2, paylineRow(line, 2));
                if (isOrdinary(first) && (second == first || second == Eagle))
                    t[stop1][stop2] |= std::uint32_t{1} << line;
            }
    return t;
}

inline constexpr auto kPayableLines = buildPayableLines();

} // namespace slots::math::fast
