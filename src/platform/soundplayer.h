#pragma once
// Sound output as the machine sees it: play a built-in sound by its resource
// number, once or in a loop; a new play replaces the sound that is playing.

#include <array>

namespace slots {

// The 24 built-in sounds, in the order they are loaded (there is no 105).
inline constexpr std::array<int, 24> kSoundIds{101, 102, 103, 104, 106, 107, 108, 109,
                                               110, 111, 112, 113, 114, 115, 116, 118,
                                               119, 120, 121, 122, 123, 124, 125, 117};

class SoundPlayer {
public:
    virtual ~SoundPlayer() = default;
    // Starts the sound at once and returns without waiting. An unknown number
    // or a sound that cannot be played plays nothing.
    virtual void play(int resourceId, bool loop = false) = 0;
};

} // namespace slots
