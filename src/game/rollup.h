#pragma once
// The win counter's roll-up steps.

#include <cstdint>

namespace slots {

// The win counter as the window counts it: the amount shown so far and what
// the next tick adds.
struct RollUp {
    std::int32_t count = 0; // 0 between roll-ups
    std::int16_t step = 0;  // 1 when a win starts counting, then from the table
};

// Amount added on the next tick after the counter reached `rollcount`.
std::int16_t rollStepFor(std::int32_t rollcount);

struct RollTick {
    std::int32_t shown = 0; // amount the win labels show after the tick
    bool finished = false;  // the whole win is shown; the counter stops
};

// One tick of the roll-up of `win` in normal play; winroll 0 shows it at once.
RollTick rollUpTick(RollUp& r, std::int32_t win, std::int16_t winroll);

} // namespace slots
