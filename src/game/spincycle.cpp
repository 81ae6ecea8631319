#include "spincycle.h"

namespace slots {

Booking bookSpin(MachineState& m, PlayerRecord& g, Random& rng) { return bookSpin<Random>(m, g, rng); }

bool resultStands(const MachineState& m, const PlayerRecord& g, Random& rng) { return resultStands<Random>(m, g, rng); }

void undoBooking(MachineState& m, PlayerRecord& g, const Booking& b) {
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

SpinResult drawScoreAndBook(MachineState& m, PlayerRecord& g, Random& rng) { return drawScoreAndBook<Random>(m, g, rng); }

} // namespace slots
