#pragma once
// Every duration the machine window uses, in milliseconds, in one place.

#include <array>

namespace slots::machine::timings {

// Timer intervals of the machine window.
inline constexpr int kTmrautospin = 400;
inline constexpr int kTimerwild = 100;
inline constexpr int kTimerwincounter = 50;
inline constexpr int kTimerrespin = 200;
inline constexpr int kTimer4 = 100;
inline constexpr int kTimerscatters = 100;
inline constexpr int kTmrlineflash = 150;

// The reel scroll: one row per reel speed setting.
struct ScrollSpeed {
    int reelspeed;   // the setting this row belongs to
    int stepTwips;   // how far the strips move per position
    int scrolldelay; // extra sleep on top of the setting
    int sleepMs;     // sleep after each position: reelspeed + scrolldelay
    int passes;      // passes per stopping reel after the first
};
inline constexpr std::array<ScrollSpeed, 5> kScrollSpeeds{{
    {1, 1400, 10, 11, 6},
    {2, 1000, 12, 14, 5},
    {4, 800, 14, 18, 4},
    {8, 600, 16, 24, 3},
    {10, 400, 18, 28, 2},
}};
// A stored speed outside the table (only possible by editing the store) runs
// at the speed-1 row: the default setting, and the sleep stays bounded.
inline constexpr const ScrollSpeed& scrollSpeedFor(int reelspeed) {
    for (const ScrollSpeed& row : kScrollSpeeds)
        if (row.reelspeed == reelspeed) return row;
    return kScrollSpeeds[0];
}

inline constexpr int kFirstReelPasses = 6; // reel 1 always takes six passes
inline constexpr int kScrollLeadTwips = 4050; // a pass starts this far above the rest position
inline constexpr int kOvershootTwips = 600;   // a stopping reel runs past its rest by this much
inline constexpr int kSettleStepTwips = 60;   // creep back of the previous reel per position
inline constexpr int kLastSettleStepTwips = 50; // creep back of reel 5 after the last phase

// Waits of the features.
inline constexpr int kFreeGameAwardWait = 5000; // the award holds the machine 4 to 5 s
inline constexpr int kFreeGameAwardPause = 2000;
inline constexpr int kGambleLostPause = 3000;
inline constexpr int kLineFlashPause = 150;

} // namespace slots::machine::timings
