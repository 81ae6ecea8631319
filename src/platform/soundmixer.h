#pragma once
// The source behind the one open output stream: plays one sound at a time from
// memory and hands out silence when there is none. Any thread may start a
// sound; one audio thread renders. No locks: a start is a single atomic store
// that the next render picks up, so the audio thread never waits on the GUI.

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace slots::audio {

class SoundMixer {
public:
    using Samples = std::vector<std::int16_t>;

    // The sounds, all at the output rate; they never change afterwards.
    explicit SoundMixer(std::vector<Samples> sounds);

    int soundCount() const { return int(sounds_.size()); }

    // Any thread. The next render goes on with sound `index` from its first
    // sample, cutting the sound that plays; with `loop` it starts over after
    // its last sample until the next start. An index out of range, or an
    // empty sound, plays silence.
    void start(int index, bool loop);
    void stop() { start(-1, false); }

    // The audio thread only: the next `frames` samples of the output.
    void render(std::int16_t* out, std::size_t frames);

    // Samples handed out so far, sound and silence alike (audio thread's count).
    std::uint64_t renderedFrames() const { return rendered_.load(std::memory_order_relaxed); }

private:
    std::vector<Samples> sounds_;
    // serial << 32 | loop << 31 | (index + 1): one store carries a whole start.
    std::atomic<std::uint64_t> command_{0};
    std::atomic<std::uint32_t> serial_{0};
    std::atomic<std::uint64_t> rendered_{0};

    // Audio thread only.
    std::uint32_t seen_ = 0;
    const Samples* playing_ = nullptr;
    bool loop_ = false;
    std::size_t pos_ = 0;
};

} // namespace slots::audio
