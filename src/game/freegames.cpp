#include "freegames.h"

#include "checked.h"

namespace slots {

bool wildTakesPart(const MachineState& m) {
    const int played = m.linesplayed < kLines ? m.linesplayed : kLines;
    for (int line = 1; line <= played; ++line) {
        const int count = m.linecount[line];
        if (count < 2) continue;
        // The counted reels of a run of 2 reach reel 2, of 3 reel 3, of 4 or 5 reel 4.
        const int lastReel = count >= 4 ? 4 : count;
        for (int reel = 2; reel <= lastReel; ++reel)
            if (paylineCell(line, reel) == m.tables.wildcell[reel]) return true;
    }
    return false;
}

void freespinbusiness(MachineState& m, Random& rng) { freespinbusiness<Random>(m, rng); }

int freeGamesTargetAdded(int scattercount) {
    const int announced = freeGamesAwarded(scattercount);
    return announced > 0 ? announced + 1 : 0;
}

int awardFreeGames(MachineState& m, PlayerRecord& g) {
    const int announced = freeGamesAwarded(m.tables.scattercount);
    if (announced == 0) return 0;
    checkedAdd(g.howmanyspins, 1);
    checkedAdd(m.freespinstarget, freeGamesTargetAdded(m.tables.scattercount));
    checkedAdd(m.freespintotal, m.spinwin);
    m.freeGames = true;
    return announced;
}

Continuation continueSeries(MachineState& m) {
    Continuation c;
    if (m.freespinsplayed > 0 && m.tables.scattercount < 3) {
        c.showRemaining = true;
        c.remaining = freeGamesRemaining(m);
    }
    checkedAdd(m.freespinsplayed, 1);
    // "Not yet reached" rather than "not equal": a target that could not grow
    // at the top of its range must still end the series.
    if (m.tables.scattercount > 2 || m.freespinsplayed < m.freespinstarget) return c;
    c.completed = true;
    m.freeGames = false;
    return c;
}

std::int32_t collectSeries(MachineState& m, PlayerRecord& g) {
    m.freespinsplayed = 0;
    m.freespinstarget = 0;
    m.freeGames = false;
    const std::int32_t collected = m.freespintotal;
    checkedAdd(g.bank, collected);
    m.lastcollect = collected;
    m.freespintotal = 0;
    return collected;
}

} // namespace slots
