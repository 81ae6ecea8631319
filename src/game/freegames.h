#pragma once
// Free games: the multiplier of a free game and the size of an award.

#include "machinestate.h"
#include "random.h"

namespace slots {

// Whether a wild lies on a counted cell of a winning played line.
bool wildTakesPart(const MachineState& m);

// Draws the multiplier of the current free game (and its badge picture);
// the multiplier falls back to 1 when no wild takes part in a win.
void freespinbusiness(MachineState& m, Random& rng);

// Games added to freespinstarget for an award of 3, 4, 5 scatters: 11, 21, 31; else 0.
int freeGamesTargetAdded(int scattercount);

} // namespace slots
