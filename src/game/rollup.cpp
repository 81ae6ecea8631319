#include "rollup.h"

#include "checked.h"

namespace slots {

std::int16_t rollStepFor(std::int32_t c) {
    if (c <= 0) return 0;
    if (c <= 100) return 5;
    if (c <= 120) return 10;
    if (c <= 150) return 15;
    if (c <= 200) return 40;
    if (c <= 300) return 50;
    if (c <= 450) return 80;
    if (c <= 600) return 60;
    if (c <= 700) return 100;
    if (c <= 1000) return 150;
    if (c <= 1500) return 200;
    return 500;
}

RollTick rollUpTick(RollUp& r, std::int32_t win, std::int16_t winroll) {
    if (winroll == 0) r.count = win;
    checkedAdd(r.count, r.step);
    r.step = rollStepFor(r.count);
    if (r.count >= win) {
        r.count = 0;
        return {win, true};
    }
    return {r.count, false};
}

} // namespace slots
