#include "soundmixer.h"

#include <algorithm>

namespace slots::audio {

SoundMixer::SoundMixer(std::vector<Samples> sounds) : sounds_(std::move(sounds)) {}

void SoundMixer::start(int index, bool loop)
{
    const std::uint32_t serial = serial_.fetch_add(1, std::memory_order_relaxed) + 1;
    const std::uint32_t which = index >= 0 && index < soundCount() ? std::uint32_t(index + 1) : 0;
    command_.store(std::uint64_t(serial) << 32 | std::uint64_t(loop ? 1u : 0u) << 31 | which,
                   std::memory_order_release);
}

void SoundMixer::render(std::int16_t* out, std::size_t frames)
{
    const std::uint64_t command = command_.load(std::memory_order_acquire);
    const auto serial = std::uint32_t(command >> 32);
    if (serial != seen_) {
        seen_ = serial;
        const auto which = std::uint32_t(command & 0x7fffffffu);
        playing_ = which == 0 || sounds_[which - 1].empty() ? nullptr : &sounds_[which - 1];
        loop_ = (command >> 31 & 1u) != 0;
        pos_ = 0;
    }
    std::size_t done = 0;
    while (done < frames) {
        if (!playing_) {
            std::fill(out + done, out + frames, std::int16_t(0));
            break;
        }
        const std::size_t n = std::min(frames - done, playing_->size() - pos_);
        std::copy_n(playing_->data() + pos_, n, out + done);
        done += n;
        pos_ += n;
        if (pos_ == playing_->size()) {
            pos_ = 0;
            if (!loop_) playing_ = nullptr;
        }
    }
    rendered_.fetch_add(frames, std::memory_order_relaxed);
}

} // namespace slots::audio
