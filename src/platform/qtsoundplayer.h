#pragma once
// The real sound output: every built-in sound decoded into memory once, played
// through one audio stream that stays open (see pulseoutput.h, soundmixer.h).

#include <QString>
#include <map>
#include <memory>

#include "soundplayer.h"

namespace slots {

namespace audio {
class SoundMixer;
class PulseOutput;
} // namespace audio

class QtSoundPlayer final : public SoundPlayer {
public:
    // Where sound n is found: %1 is replaced by n. The default is the sounds
    // embedded by slots_assets (call slots_init_assets() before constructing
    // the player, or the resources are not registered yet and every sound is
    // missing); tests pass a folder of their own.
    static constexpr const char* kResourcePattern = "qrc:/sounds/RESOURCE_ID_%1.wav";
    // Every sound is converted to this rate, the rate of the output stream.
    static constexpr int kOutputRate = 44100;

    // Decodes every sound of kSoundIds and opens the output stream, waiting
    // for the sound server at most about a second (a local socket answers at
    // once, or fails at once when there is no server). Missing and malformed
    // files, and a missing server, give one log line each.
    explicit QtSoundPlayer(const QString& pattern = QString::fromLatin1(kResourcePattern));
    ~QtSoundPlayer() override;
    QtSoundPlayer(const QtSoundPlayer&) = delete;
    QtSoundPlayer& operator=(const QtSoundPlayer&) = delete;

    // Cuts the sound that is playing and starts sound `resourceId` from its
    // first sample, once or (loop) until the next play. Returns at once: the
    // audio thread picks the sound up at its next request, a few milliseconds
    // on. A sound that is missing, unknown or undecodable plays silence (the
    // one playing is still cut). When the output stream was lost, this also
    // asks for it to be opened again, without waiting for it.
    void play(int resourceId, bool loop = false) override;

    // False when the stream could not be opened at construction (it is still
    // tried again at each play).
    bool audioAvailable() const { return audioAvailable_; }
    // True when sound `resourceId` was found and decoded.
    bool hasSound(int resourceId) const;
    // The sound asked for last; 0 before the first play or after a play of a
    // sound that cannot be played.
    int current() const { return currentId_; }

private:
    std::map<int, int> index_;  // resource id -> the mixer's sound index
    std::unique_ptr<audio::SoundMixer> mixer_;
    std::unique_ptr<audio::PulseOutput> output_;  // declared last: stopped first
    int currentId_ = 0;
    bool audioAvailable_ = false;
};

} // namespace slots
