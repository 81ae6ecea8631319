#pragma once
// The win counter's roll-up steps.

#include <cstdint>

#include "machinestate.h"

namespace slots {

// Amount added on the next tick after the counter reached `rollcount`.
std::int16_t rollStepFor(std::int32_t rollcount);

struct RollTick {
    std::int32_t shown = 0; // amount the win labels show after the tick
    bool finished = false;  // the whole win is shown; the counter stops
};

// One tick of the roll-up in normal play.
RollTick rollUpTick(MachineState& m, std::int16_t winroll);

} // namespace slots
