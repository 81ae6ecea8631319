#include "evaluation.h"

#include "checked.h"
#include "reels.h"

namespace slots {

namespace {

// Largest sum a line can reach: every reel on it adds its weight.
constexpr int kMaxLineSum = 8 + 7 + 6 + 10 + 20;

// The scoring's lookups, built once from the pay table so that the loop over
// the lines has no branch but the one for a win: the ordinary symbol on each
// line's reel-1 cell by reel-1 stop (0 for none, whose pays are all 0), and
// the pay of a line by symbol and line sum.
struct ScoringTables {
    std::array<std::array<std::int8_t, kLines + 1>, kStops + 1> firstSymbol{};
    std::array<std::array<std::int16_t, kMaxLineSum + 1>, kOrdinarySymbols + 1> payOfSum{};
};

ScoringTables buildScoringTables() {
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

// Built on first use, so that a spin scored during start-up finds it ready.
const ScoringTables& scoringTables() {
    static const ScoringTables tables = buildScoringTables();
    return tables;
}

} // namespace

void scoreSpin(MachineState& m, ModZEL& g) {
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
    // Only the table of the symbol on reel 1 can reach a paying sum: no sum
    // of the weights of reels 2..5 alone decodes to a run.
    const int stop1 = m.reelstop[1] >= 1 && m.reelstop[1] <= kStops ? m.reelstop[1] : 0;
    const ScoringTables& scoring = scoringTables();
    const auto& first = scoring.firstSymbol[stop1];
    for (int line = 1; line <= played; ++line) {
        const int symbol = first[line];
        const int sum = m.tables.linesum[symbol][line];
        const int pay = sum >= 0 && sum <= kMaxLineSum ? scoring.payOfSum[symbol][sum] : 0;
        if (pay == 0) continue;
        const int run = decodeLineSum(sum);
        checkedAdd(m.spinwin, static_cast<long long>(pay) * m.betperline);
        m.winline[line] = static_cast<std::int16_t>(line);
        m.linecount[line] = static_cast<std::int16_t>(run);
    }
}

int winSoundFor(std::int32_t w) {
    if (w <= 0) return 0;
    if (w <= 5) return 101;
    if (w <= 10) return 102;
    if (w <= 21) return 103;
    if (w <= 30) return 104;
    if (w <= 40) return 103;
    if (w <= 50) return 106;
    if (w <= 100) return 107;
    if (w <= 120) return 108;
    if (w <= 150) return 109;
    if (w <= 200) return 110;
    if (w <= 300) return 111;
    if (w <= 450) return 112;
    if (w <= 600) return 113;
    if (w <= 750) return 114;
    return 115;
}

} // namespace slots
