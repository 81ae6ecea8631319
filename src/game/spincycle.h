#pragma once
// Drawing, scoring and booking one spin, with the payout-level redraw.

#include <concepts>
#include <cstdint>

#include "checked.h"
#include "evaluation.h"
#include "freegames.h"
#include "machinestate.h"
#include "random.h"
#include "reels.h"

namespace slots {

// What the book-keeping of one result changed, so that it can be undone exactly.
struct Booking {
    bool freeGame = false;
    std::int32_t stake = 0;
    bool total = false, wager = false, games = false, bank = false, freespintotal = false;
};

// Books a scored result: the stake and statistics of a paid spin, or the
// multiplier and series total of a free game.
Booking bookSpin(MachineState& m, PlayerRecord& g, Random& rng);

// The payout-level rule: a result stands when a 1-in-machinepay draw allows
// it, a reel is held, or it wins no more than twice the stake. Always draws.
bool resultStands(const MachineState& m, const PlayerRecord& g, Random& rng);

// Takes back a booked result and the marks it left.
void undoBooking(MachineState& m, PlayerRecord& g, const Booking& b);

struct SpinResult {
    int discarded = 0; // results thrown away by the redraw rule
};

// Draws, scores and books until a result stands. A loop, so any number of
// discarded results leaves the stack where it was.
SpinResult drawScoreAndBook(MachineState& m, PlayerRecord& g, Random& rng);

// The same three for a known source of chance, whose draws can then be
// inlined; the Random& forms above are these with Random.
template <class R>
    requires std::derived_from<R, Random>
Booking bookSpin(MachineState& m, PlayerRecord& g, R& rng) {
    Booking b;
    if (!m.freeGames) {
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

template <class R>
    requires std::derived_from<R, Random>
bool resultStands(const MachineState& m, const PlayerRecord& g, R& rng) {
    const int level = g.machinepay;
    const int r = rng.draw(level >= 1 ? level : 1);
    if (level >= 1 && r == 1) return true;
    if (m.anyReelHeld()) return true;
    return static_cast<long long>(m.spinwin) <= 2LL * stakeOf(m);
}

template <class R>
    requires std::derived_from<R, Random>
SpinResult drawScoreAndBook(MachineState& m, PlayerRecord& g, R& rng) {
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
