#include "spincycle.h"

#include "checked.h"
#include "evaluation.h"
#include "freegames.h"
#include "reels.h"

namespace slots {

Booking bookSpin(MachineState& m, ModZEL& g, Random& rng) {
    Booking b;
    if (m.spinwin > 0) m.rollstep = 1;
    if (m.freespinmode == 0) {
        b.stake = stakeOf(m);
        b.total = checkedAdd(g.total, m.spinwin);
        b.wager = checkedAdd(g.wager, b.stake);
        b.games = checkedAdd(g.games, 1);
        b.bank = checkedSub(g.bank, b.stake);
    } else {
        b.freeGame = true;
        freespinbusiness(m, rng);
        checkedMul(m.spinwin, m.freespinmultiplier);
        b.total = checkedAdd(g.total, m.spinwin);
        if (m.tables.scattercount < 3) b.freespintotal = checkedAdd(m.freespintotal, m.spinwin);
    }
    return b;
}

bool resultStands(const MachineState& m, const ModZEL& g, Random& rng) {
    const int level = g.machinepay;
    const int r = rng.draw(level >= 1 ? level : 1);
    if (level >= 1 && r == 1) return true;
    if (m.anyReelHeld()) return true;
    return static_cast<long long>(m.spinwin) <= 2LL * stakeOf(m);
}

void undoBooking(MachineState& m, ModZEL& g, const Booking& b) {
    if (!b.freeGame) {
        if (b.wager) checkedSub(g.wager, b.stake);
        if (b.total) checkedSub(g.total, m.spinwin);
        if (b.bank) checkedAdd(g.bank, b.stake);
        if (b.games) checkedSub(g.games, 1);
    } else {
        if (b.total) checkedSub(g.total, m.spinwin);
        if (b.freespintotal) checkedSub(m.freespintotal, m.spinwin);
    }
    m.spinwin = 0;
    m.tables.scattercount = 0;
    m.freespinmultiplier = 1;
    for (int reel = 2; reel <= 4; ++reel) m.holdreel[reel] = 0;
    // The discarded result's winning lines must not leak into the next one.
    m.linecount.fill(0);
}

SpinResult drawScoreAndBook(MachineState& m, ModZEL& g, Random& rng) {
    SpinResult result;
    for (;;) {
        drawReels(m, rng);
        scoreSpin(m, g);
        const Booking b = bookSpin(m, g, rng);
        if (resultStands(m, g, rng)) return result;
        undoBooking(m, g, b);
        ++result.discarded;
    }
}

} // namespace slots
