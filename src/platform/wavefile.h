#pragma once
// The built-in sounds' file format: RIFF WAVE, PCM, mono, 8-bit unsigned or
// 16-bit signed, decoded to 16-bit samples; and the resampling to the output
// rate. No Qt: the audio thread uses the result as plain arrays.

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace slots::audio {

struct Pcm {
    int rate = 0;                      // samples per second
    std::vector<std::int16_t> samples; // mono
};

// Decodes a whole WAVE file. Anything else, or a file whose chunks do not fit
// in it, is rejected: returns false and says why in `error` (out is cleared).
// Chunks other than "fmt " and "data" are skipped; a trailing partial sample
// is dropped.
bool decodeWave(std::span<const std::uint8_t> file, Pcm& out, std::string& error);

// Linear interpolation from inRate to outRate. The sample after the last is
// taken to be the first, so a sound that loops stays seamless at any rate.
// The result has round(n * outRate / inRate) samples (at least one).
std::vector<std::int16_t> resample(std::span<const std::int16_t> in, int inRate, int outRate);

} // namespace slots::audio
