#pragma once
// Frame rules of the feature animations over the scatter and wild cells.

#include <array>
#include <cstdint>

#include "machinestate.h"

namespace slots {

struct AnimationFrames {
    int scatterframe = 0;   // 1..10 once running
    std::int16_t wildframe = 0; // 1..8; the play button resets it
    int freewildframe = 0;  // 1..7
    int multipliertop = 0;  // last badge picture of the multiplier: 12, 16, 20, 24
};

// One picture to put into a highlight box: ImageList1/ImageList2 picture
// `picture`, with `badge` (an ImageList2 picture) drawn over it when not 0.
struct CellPicture {
    int cell = 0;
    int picture = 0;
    int badge = 0;
};

struct AnimationTick {
    int count = 0;
    std::array<CellPicture, kReels> cells{};
};

// The first step of every animation tick: count towards autoplay unless the
// line flash is counting.
void countAnimationTick(MachineState& m, bool lineFlashRunning);

// The cell of a reel's special symbol when it lies on that reel, else 0.
int cellOnReel(int reel, int cell);

AnimationTick scatterTick(AnimationFrames& f, const MachineState& m);
AnimationTick wildTick(AnimationFrames& f, const MachineState& m);
AnimationTick freeWildTick(AnimationFrames& f, MachineState& m);

} // namespace slots
