#pragma once
// The machine's 24 sounds by what they sound like, and the resource each is
// built into the program as. Several play for more than one event (the win
// table below, the gamble and the collect share them).

#include <array>
#include <cstdint>

namespace slots {

enum class Sound : std::uint8_t {
    TwoNotes,        // start-up; wins of 1 to 5
    ThreeBells,      // wins of 6 to 10
    FourBellsInC,    // wins of 11 to 21 and 31 to 40; a black card won
    FourBellsInD,    // wins of 22 to 30
    BellJingle,      // wins of 41 to 50
    BrassFlourish,   // wins of 51 to 100; the fourth suit won; the gamble's TAKE WIN
    OrganRun,        // wins of 101 to 120; a red card won
    CoinShower,      // wins of 121 to 150
    BugleCharge,     // wins of 151 to 200
    BrassScale,      // wins of 201 to 300; the second or third suit won
    TillDrawer,      // wins of 301 to 450; the first suit won; a series collected
    MarchFanfare,    // wins of 451 to 600
    BattleHymn,      // wins of 601 to 750; a suit lost; the space bar without credit
    YankeeDoodle,    // wins above 750
    ReelStop,
    FreeGameMusic,   // loops through a series
    FreeGamesWon,
    ScatterOnReel1,
    ScatterOnReel2,
    ScatterOnReel3,
    ScatterOnReel4,  // with a second scatter in the spin
    ScatterOnReel5,  // with a second scatter in the spin
    Click,           // a button, a menu entry, the options window
    FallingBuzz,     // not enough credit; a colour lost
};
inline constexpr int kSoundCount = 24;

// The resource number of each sound ("RESOURCE_ID_<n>"), in the order above.
inline constexpr std::array<int, kSoundCount> kSoundResources{
    101, 102, 103, 104, 106, 107, 108, 109, 110, 111, 112, 113,
    114, 115, 116, 117, 118, 119, 120, 121, 122, 123, 124, 125};

constexpr int resourceOf(Sound s) { return kSoundResources[static_cast<std::size_t>(s)]; }

// The sound built in as resource `id`; TwoNotes for a number that is none.
constexpr Sound soundOfResource(int id) {
    for (std::size_t i = 0; i < kSoundResources.size(); ++i)
        if (kSoundResources[i] == id) return static_cast<Sound>(i);
    return Sound::TwoNotes;
}

// The landing chime of a scatter on reel 1..5.
constexpr Sound scatterLanding(int reel) {
    return static_cast<Sound>(static_cast<int>(Sound::ScatterOnReel1) + (reel >= 1 && reel <= 5 ? reel - 1 : 0));
}

} // namespace slots
