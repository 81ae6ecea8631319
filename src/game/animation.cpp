#include "animation.h"

#include "checked.h"

namespace slots {

void countAnimationTick(std::int16_t& autotick, bool lineFlashRunning) {
    if (!lineFlashRunning) checkedAdd(autotick, 1);
}

int cellOnReel(int reel, int cell) {
    if (reel < 1 || reel > kReels) return 0;
    return placeOfCell(cell).reel == reel ? cell : 0;
}

AnimationTick scatterTick(AnimationFrames& f, const MachineState& m) {
    AnimationTick t;
    if (++f.scatterframe >= 11) f.scatterframe = 1;
    for (int reel = 1; reel <= kReels; ++reel)
        if (const int cell = cellOnReel(reel, m.tables.scattercell[reel]))
            t.cells[t.count++] = {cell, f.scatterframe, 0};
    return t;
}

AnimationTick wildTick(AnimationFrames& f, const MachineState& m) {
    AnimationTick t;
    checkedAdd(f.wildframe, 1);
    if (f.wildframe > 8) f.wildframe = 1;
    for (int reel = 2; reel <= 4; ++reel)
        if (const int cell = cellOnReel(reel, m.tables.wildcell[reel]))
            t.cells[t.count++] = {cell, f.wildframe, 0};
    return t;
}

AnimationTick freeWildTick(AnimationFrames& f, const MachineState& m) {
    AnimationTick t;
    switch (m.freespinmultiplier) {
    case 1: return t;
    case 2: f.multipliertop = 12; break;
    case 3: f.multipliertop = 16; break;
    case 5: f.multipliertop = 20; break;
    case 10: f.multipliertop = 24; break;
    default: break;
    }
    checkedAdd(f.badge, 1);
    if (f.badge > f.multipliertop) checkedSet(f.badge, f.multipliertop - 3);
    if (++f.freewildframe >= 8) f.freewildframe = 1;
    if (f.badge < 1) f.badge = 3;
    for (int reel = 2; reel <= 4; ++reel)
        if (const int cell = cellOnReel(reel, m.tables.wildcell[reel]))
            t.cells[t.count++] = {cell, f.freewildframe, f.badge};
    return t;
}

} // namespace slots
