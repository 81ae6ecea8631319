#include "evaluation.h"

namespace slots {

void scoreSpin(MachineState& m, ModZEL& g) { detail::scoreLines(m, g, detail::kAllLines); }

int winSoundFor(std::int32_t w) {
    if (w <= 0) return 0;
    if (w <= 5) return 101;
    if (w <= 10) return 102;
    if (w <= 21) return 103;
    if (w <= 30) return 104;
    if (w <= 40) return 103;
    if (w <= 50) return 106;
    if (w <= 100) return 107;
    if (w <= 120) return 108;
    if (w <= 150) return 109;
    if (w <= 200) return 110;
    if (w <= 300) return 111;
    if (w <= 450) return 112;
    if (w <= 600) return 113;
    if (w <= 750) return 114;
    return 115;
}

} // namespace slots
