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
void scoreSpin(MachineState& m, PlayerRecord& g);

// Win sound (resource number 101..115) for a paid spin's win; 0 for none.
int winSoundFor(std::int32_t spinwin);

} // namespace slots
