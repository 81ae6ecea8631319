#pragma once
// A sound player that plays nothing, for programs that run the machine
// without listening to it.

#include "platform/soundplayer.h"

namespace slots::test {

class SilentSoundPlayer final : public SoundPlayer {
public:
    void play(int, bool) override {}
};

} // namespace slots::test
