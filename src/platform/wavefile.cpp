#include "wavefile.h"

#include <cstring>

namespace slots::audio {

namespace {

std::uint32_t le32(const std::uint8_t* p)
{
    return std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 | std::uint32_t(p[2]) << 16 | std::uint32_t(p[3]) << 24;
}
std::uint16_t le16(const std::uint8_t* p) { return std::uint16_t(p[0] | p[1] << 8); }

bool fail(std::string& error, Pcm& out, const char* why)
{
    error = why;
    out = Pcm{};
    return false;
}

} // namespace

bool decodeWave(std::span<const std::uint8_t> file, Pcm& out, std::string& error)
{
    out = Pcm{};
    error.clear();
    if (file.size() < 12 || std::memcmp(file.data(), "RIFF", 4) != 0 || std::memcmp(file.data() + 8, "WAVE", 4) != 0)
        return fail(error, out, "not a RIFF WAVE file");
    // Bytes after the RIFF chunk are ignored; a RIFF size past the end is a cut file.
    const std::uint64_t riffEnd = std::uint64_t(le32(file.data() + 4)) + 8;
    if (riffEnd > file.size()) return fail(error, out, "file is shorter than its RIFF header says");

    bool haveFormat = false;
    int bits = 0;
    std::size_t at = 12;
    while (at + 8 <= riffEnd) {
        const std::uint8_t* head = file.data() + at;
        const std::uint64_t size = le32(head + 4);
        const std::size_t body = at + 8;
        if (body + size > riffEnd) return fail(error, out, "a chunk runs past the end of the file");
        const std::uint8_t* p = file.data() + body;
        if (std::memcmp(head, "fmt ", 4) == 0 && !haveFormat) {
            if (size < 16) return fail(error, out, "format chunk too short");
            const int tag = le16(p), channels = le16(p + 2), blockAlign = le16(p + 12);
            const std::uint32_t rate = le32(p + 4);
            bits = le16(p + 14);
            if (tag != 1) return fail(error, out, "not PCM");
            if (channels != 1) return fail(error, out, "not mono");
            if (bits != 8 && bits != 16) return fail(error, out, "not 8 or 16 bits per sample");
            if (blockAlign != bits / 8) return fail(error, out, "block size does not match the sample size");
            if (rate < 1000 || rate > 192000) return fail(error, out, "sample rate out of range");
            out.rate = int(rate);
            haveFormat = true;
        } else if (std::memcmp(head, "data", 4) == 0) {
            if (!haveFormat) return fail(error, out, "data before format");
            const std::size_t count = bits == 8 ? size : size / 2;
            if (count == 0) return fail(error, out, "no samples");
            out.samples.resize(count);
            for (std::size_t i = 0; i < count; ++i) {
                out.samples[i] = bits == 8 ? std::int16_t((int(p[i]) - 128) * 256)
                                           : std::int16_t(le16(p + 2 * i));
            }
            return true;
        }
        at = body + size + (size & 1);  // chunks are padded to even sizes
    }
    return fail(error, out, haveFormat ? "no data chunk" : "no format chunk");
}

std::vector<std::int16_t> resample(std::span<const std::int16_t> in, int inRate, int outRate)
{
    if (in.empty() || inRate <= 0 || outRate <= 0) return {};
    if (inRate == outRate) return {in.begin(), in.end()};
    const std::uint64_t n = in.size();
    const std::uint64_t m = std::max<std::uint64_t>(1, (n * std::uint64_t(outRate) + std::uint64_t(inRate) / 2) / std::uint64_t(inRate));
    std::vector<std::int16_t> out(m);
    // Output sample i sits at input position i * n / m: exact, so the last
    // output sample leads into the first one as the input's last does.
    for (std::uint64_t i = 0; i < m; ++i) {
        const std::uint64_t pos = i * n;
        const std::uint64_t k = pos / m, frac = pos % m;
        const std::int64_t a = in[k], b = in[(k + 1) % n];
        out[i] = std::int16_t(a + (b - a) * std::int64_t(frac) / std::int64_t(m));
    }
    return out;
}

} // namespace slots::audio
