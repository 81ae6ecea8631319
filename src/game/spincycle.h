#pragma once
// Drawing, scoring and booking one spin, with the payout-level redraw.

#include <cstdint>

#include "machinestate.h"
#include "random.h"

namespace slots {

// What the book-keeping of one result changed, so that it can be undone exactly.
struct Booking {
    bool freeGame = false;
    std::int32_t stake = 0;
    bool total = false, wager = false, games = false, bank = false, freespintotal = false;
};

// Books a scored result: the stake and statistics of a paid spin, or the
// multiplier and series total of a free game.
Booking bookSpin(MachineState& m, ModZEL& g, Random& rng);

// The payout-level rule: a result stands when a 1-in-machinepay draw allows
// it, a reel is held, or it wins no more than twice the stake. Always draws.
bool resultStands(const MachineState& m, const ModZEL& g, Random& rng);

// Takes back a booked result and the marks it left.
void undoBooking(MachineState& m, ModZEL& g, const Booking& b);

struct SpinResult {
    int discarded = 0; // results thrown away by the redraw rule
};

// Draws, scores and books until a result stands. A loop, so any number of
// discarded results leaves the stack where it was.
SpinResult drawScoreAndBook(MachineState& m, ModZEL& g, Random& rng);

} // namespace slots
