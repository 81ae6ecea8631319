#pragma once
// Scoring a drawn spin: scatter pay and the pay of every played line.

#include <array>
#include <cstdint>

#include "checked.h"
#include "machinestate.h"
#include "reels.h"

namespace slots {

// The scoring steps of the evaluation: resets the free-game figures on a paid
// spin, pays the scatters on the whole stake and each played line from its
// reel-1 symbol's line sum. Sets spinwin, winline and linecount of the lines
// that won. linecount of other lines is left for the caller to have cleared.
void scoreSpin(MachineState& m, ModZEL& g);

// Win sound (resource number 101..115) for a paid spin's win; 0 for none.
int winSoundFor(std::int32_t spinwin);

namespace detail {

// Largest sum a line can reach: every reel on it adds its weight.
inline constexpr int kMaxLineSum = 8 + 7 + 6 + 10 + 20;

// The scoring's lookups, built from the pay table so that the loop over the
// lines has no branch but the one for a win: the ordinary symbol on each
// line's reel-1 cell by reel-1 stop (0 for none, whose pays are all 0), and
// the pay of a line by symbol and line sum.
struct ScoringTables {
    std::array<std::array<std::int8_t, kLines + 1>, kStops + 1> firstSymbol{};
    std::array<std::array<std::int16_t, kMaxLineSum + 1>, kOrdinarySymbols + 1> payOfSum{};
};

constexpr ScoringTables buildScoringTables() {
    ScoringTables t;
    for (int stop = 1; stop <= kStops; ++stop)
        for (int line = 1; line <= kLines; ++line) {
            const SymbolId s = reelStrip(1).showing(stop, paylineRow(line, 1));
            t.firstSymbol[stop][line] = static_cast<std::int8_t>(isOrdinary(s) ? s : 0);
        }
    for (int s = 1; s <= kOrdinarySymbols; ++s)
        for (int sum = 0; sum <= kMaxLineSum; ++sum)
            t.payOfSum[s][sum] = static_cast<std::int16_t>(linePay(s, decodeLineSum(sum)));
    return t;
}

inline constexpr ScoringTables kScoringTables = buildScoringTables();

// Bit `line` set for every line 1..25.
inline constexpr std::uint32_t kAllLines = ((std::uint32_t{1} << kLines) - 1) << 1;

// Lines that can pay when reels 1 and 2 stand at these stops and the line sums
// are theirs and those of reels 3..5: reel 1 shows an ordinary symbol on the
// line and reel 2 shows it or the wild. Without reel 2's weight a sum is 8
// plus some of 6, 10 and 20, and none of those decodes to a run.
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

// scoreSpin, looking only at the lines in `lines` (bit per line): the others
// must be known not to pay.
inline void scoreLines(MachineState& m, ModZEL& g, std::uint32_t lines) {
    if (g.reelspeed == 0) g.reelspeed = 1;
    if (m.freespinmode == 0) {
        m.freespintotal = 0;
        m.freespinmultiplier = 1;
    }
    m.spinwin = 0;
    m.gamblestake = 0;
    m.winline.fill(0);

    checkedAdd(m.spinwin, static_cast<long long>(scatterMultiplier(m.tables.scattercount)) *
                              m.betperline * m.linesplayed);

    const int played = m.linesplayed < kLines ? m.linesplayed : kLines;
    lines &= played >= 1 ? ((std::uint32_t{1} << played) - 1) << 1 : 0;
    // Only the table of the symbol on reel 1 can reach a paying sum: no sum
    // of the weights of reels 2..5 alone decodes to a run.
    const int stop1 = m.reelstop[1] >= 1 && m.reelstop[1] <= kStops ? m.reelstop[1] : 0;
    const auto& first = kScoringTables.firstSymbol[stop1];
    while (lines != 0) {
        const int line = __builtin_ctz(lines);
        lines &= lines - 1;
        const int symbol = first[line];
        const int sum = m.tables.linesum[symbol][line];
        const int pay = sum >= 0 && sum <= kMaxLineSum ? kScoringTables.payOfSum[symbol][sum] : 0;
        // Without a branch on the win, which chance decides: a line that pays
        // nothing adds 0 and writes back what its entries already hold.
        const bool won = pay != 0;
        checkedAdd(m.spinwin, static_cast<long long>(pay) * m.betperline);
        m.winline[line] = static_cast<std::int16_t>(won ? line : 0);
        m.linecount[line] = won ? static_cast<std::int16_t>(decodeLineSum(sum)) : m.linecount[line];
    }
}

// scoreSpin of a spin whose tables drawReels has just written from `stops`.
inline void scoreDrawnSpin(MachineState& m, ModZEL& g, const std::array<int, kReels + 1>& stops) {
    // A reel that recorded nothing leaves the line sums short of its weight.
    if (stops[1] != 0 && stops[2] != 0)
        scoreLines(m, g, kPayableLines[stops[1]][stops[2]]);
    else
        scoreLines(m, g, kAllLines);
}

} // namespace detail

} // namespace slots
