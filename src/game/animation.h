#pragma once
// Frame rules of the feature animations over the scatter and wild cells.

#include <array>
#include <cstdint>

#include "machinestate.h"

namespace slots {

// The frames the animations have reached; a paid spin starts them afresh.
struct AnimationFrames {
    int scatterframe = 0;   // 1..10 once running
    std::int16_t wildframe = 0; // 1..8
    int freewildframe = 0;  // 1..7
    int multipliertop = 0;  // last badge picture of the multiplier: 12, 16, 20, 24
    std::int16_t badge = 0; // badge picture last shown; a free game starts it at 32, 36, 40 or 44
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

// The first badge picture of a free game's multiplier (2, 3, 5, 10): 32, 36,
// 40, 44; its first tick turns it into the first of the multiplier's four.
constexpr std::int16_t badgeStart(int multiplier) {
    return multiplier == 10 ? 44 : multiplier == 5 ? 40 : multiplier == 3 ? 36 : multiplier == 2 ? 32 : 0;
}

// The first step of every animation tick: count towards autoplay unless the
// line flash is counting.
void countAnimationTick(std::int16_t& autotick, bool lineFlashRunning);

// The cell of a reel's special symbol when it lies on that reel, else 0.
int cellOnReel(int reel, int cell);

AnimationTick scatterTick(AnimationFrames& f, const MachineState& m);
AnimationTick wildTick(AnimationFrames& f, const MachineState& m);
// The wild of a free game with its multiplier's badge (none for x1).
AnimationTick freeWildTick(AnimationFrames& f, const MachineState& m);

} // namespace slots
