#include "evaluation.h"

#include "checked.h"
#include "reels.h"

namespace slots {

void scoreSpin(MachineState& m, PlayerRecord& g) {
    if (g.reelspeed == 0) g.reelspeed = 1;
    if (!m.freeGames) {
        m.freespintotal = 0;
        m.freespinmultiplier = 1;
    }
    m.spinwin = 0;
    m.gamblestake = 0;
    m.winline.fill(0);

    checkedAdd(m.spinwin, static_cast<long long>(scatterMultiplier(m.tables.scattercount)) *
                              m.betperline * m.linesplayed);

    const int played = m.linesplayed < kLines ? m.linesplayed : kLines;
    for (int line = 1; line <= played; ++line) {
        // Only the table of the symbol on reel 1 can reach a paying sum: no sum
        // of the weights of reels 2..5 alone decodes to a run.
        const int symbol = reelStrip(1).showing(m.reelstop[1], paylineRow(line, 1));
        if (!isOrdinary(symbol)) continue;
        const int run = decodeLineSum(m.tables.linesum[symbol][line]);
        const int pay = linePay(symbol, run);
        if (pay == 0) continue;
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
