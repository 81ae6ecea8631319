#pragma once
// Every duration the machine window uses, in milliseconds, in one place.

#include <array>

namespace slots::machine::timings {

// The window's timers.
inline constexpr int kAutoplayTick = 400;    // tmrautospin: the next autoplay spin when due
inline constexpr int kAnimationTick = 100;   // Timerscatters, Timer4, timerwild: scatter and wild frames
inline constexpr int kWinCounterTick = 50;   // Timerwincounter: the roll-up, a free game's hold
inline constexpr int kNextFreeGameTick = 200; // Timerrespin: the next free game when due
inline constexpr int kLineFlashTick = 150;   // tmrlineflash: the winning-line flash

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

// The reels are drawn at the display's refresh while they scroll. A screen
// that reports a rate outside this range (none, or nonsense) is taken as 60 Hz.
inline constexpr double kMinRefreshHz = 20;
inline constexpr double kMaxRefreshHz = 500;
inline constexpr double kFallbackRefreshHz = 60;

// Waits of the features.
inline constexpr int kFreeGameAwardWait = 5000; // the award holds the machine 4 to 5 s
inline constexpr int kFreeGameAwardPause = 2000;
inline constexpr int kGambleLostPause = 3000;
inline constexpr int kLineFlashPause = 150;
// Ticks of the win counter a free game's win stays on screen.
inline constexpr int kFreeGameHoldTicks = 21;
// Animation ticks autoplay waits after a spin, and ticks after which the next free game may start.
inline constexpr int kAutoplayDelayTicks = 15;
inline constexpr int kFreeGameReadyTicks = 20;
// autotick after a spin that won nothing: nothing to wait for.
inline constexpr int kNothingToShowTicks = 30;

} // namespace slots::machine::timings
