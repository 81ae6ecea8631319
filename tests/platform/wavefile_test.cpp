// The WAVE reader and the resampler, on files made here byte by byte.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "platform/wavefile.h"

namespace slots::audio {
namespace {

using Bytes = std::vector<std::uint8_t>;

void put16(Bytes& b, unsigned v)
{
    for (int shift = 0; shift < 16; shift += 8) b.push_back(std::uint8_t(v >> shift));
}
void put32(Bytes& b, std::uint32_t v)
{
    for (int shift = 0; shift < 32; shift += 8) b.push_back(std::uint8_t(v >> shift));
}
void putId(Bytes& b, const char* id)
{
    for (int i = 0; i < 4; ++i) b.push_back(std::uint8_t(id[i]));
}

// A WAVE file field by field, each of which a case may spoil.
struct Wave {
    unsigned tag = 1, channels = 1, bits = 8, blockAlign = 1;
    std::uint32_t rate = 11025;
    Bytes data;
    Bytes before;  // chunks placed before "fmt "
    Bytes between; // chunks placed between "fmt " and "data"
    std::uint32_t fmtSize = 16;
    bool withFmt = true, withData = true;

    Bytes bytes() const
    {
        Bytes body;
        putId(body, "WAVE");
        body.insert(body.end(), before.begin(), before.end());
        if (withFmt) {
            putId(body, "fmt ");
            put32(body, fmtSize);
            Bytes fmt;
            put16(fmt, tag);
            put16(fmt, channels);
            put32(fmt, rate);
            put32(fmt, rate * blockAlign);
            put16(fmt, blockAlign);
            put16(fmt, bits);
            fmt.resize(fmtSize, 0);
            body.insert(body.end(), fmt.begin(), fmt.end());
        }
        body.insert(body.end(), between.begin(), between.end());
        if (withData) {
            putId(body, "data");
            put32(body, std::uint32_t(data.size()));
            body.insert(body.end(), data.begin(), data.end());
            if (data.size() % 2) body.push_back(0);
        }
        Bytes file;
        putId(file, "RIFF");
        put32(file, std::uint32_t(body.size()));
        file.insert(file.end(), body.begin(), body.end());
        return file;
    }
};

Bytes chunk(const char* id, Bytes content)
{
    Bytes b;
    putId(b, id);
    put32(b, std::uint32_t(content.size()));
    b.insert(b.end(), content.begin(), content.end());
    if (content.size() % 2) b.push_back(0);
    return b;
}

Wave sixteenBit(std::uint32_t rate, std::vector<std::int16_t> samples)
{
    Wave w;
    w.bits = 16;
    w.blockAlign = 2;
    w.rate = rate;
    for (const std::int16_t s : samples) put16(w.data, std::uint16_t(s));
    return w;
}

struct Decodes {
    const char* name;
    Bytes file;
    int rate;
    std::vector<std::int16_t> samples;
};

TEST(DecodeWave, ReadsEveryFormatTheSoundsUse)
{
    Wave eight;
    eight.data = {0x00, 0x80, 0xff, 0x81, 0x7f};
    Wave withChunks = sixteenBit(44100, {1, -1, 300});
    withChunks.before = chunk("JUNK", {1, 2, 3});  // odd size: padded
    withChunks.between = chunk("LIST", {'I', 'N', 'F', 'O', 'x'});
    Wave longFmt = sixteenBit(22050, {7});
    longFmt.fmtSize = 18;  // with the extension-size field
    Wave oddData = sixteenBit(11025, {5, 6});
    oddData.data.push_back(0x12);  // half a sample at the end
    Bytes trailing = sixteenBit(22050, {9}).bytes();
    trailing.insert(trailing.end(), {'e', 'x', 't', 'r', 'a'});

    const std::vector<Decodes> cases{
        {"8-bit unsigned, centred on 128", eight.bytes(), 11025, {-32768, 0, 32512, 256, -256}},
        {"16-bit signed at both ends", sixteenBit(22050, {-32768, 0, 32767, -1}).bytes(), 22050, {-32768, 0, 32767, -1}},
        {"other chunks before and after the format", withChunks.bytes(), 44100, {1, -1, 300}},
        {"an 18-byte format chunk", longFmt.bytes(), 22050, {7}},
        {"a trailing half sample", oddData.bytes(), 11025, {5, 6}},
        {"bytes after the RIFF chunk", trailing, 22050, {9}},
    };
    for (const Decodes& c : cases) {
        SCOPED_TRACE(c.name);
        Pcm pcm;
        std::string error;
        ASSERT_TRUE(decodeWave(c.file, pcm, error)) << error;
        EXPECT_EQ(pcm.rate, c.rate);
        EXPECT_EQ(pcm.samples, c.samples);
    }
}

struct Rejects {
    const char* name;
    Bytes file;
    const char* why;
};

TEST(DecodeWave, RejectsMalformedFilesWithAReason)
{
    auto with = [](auto change) {
        Wave w = sixteenBit(22050, {1, 2, 3});
        change(w);
        return w.bytes();
    };
    Bytes riffx = with([](Wave&) {});
    riffx[3] = 'X';
    Bytes notWave = with([](Wave&) {});
    std::memcpy(notWave.data() + 8, "AVI ", 4);
    Bytes cut = with([](Wave&) {});
    cut.resize(cut.size() - 3);
    Bytes chunkTooLong = with([](Wave&) {});
    chunkTooLong[chunkTooLong.size() - 6 - 4] = 0x40;  // the data chunk says 64 bytes, the file holds 6
    Bytes hugeChunk = with([](Wave& w) { w.withData = false; });
    putId(hugeChunk, "data");
    put32(hugeChunk, 0xffffffffu);
    hugeChunk[4] = std::uint8_t(hugeChunk.size() - 8);  // RIFF size covers the header only

    const std::vector<Rejects> cases{
        {"empty", {}, "not a RIFF WAVE file"},
        {"RIFX", riffx, "not a RIFF WAVE file"},
        {"another RIFF form", notWave, "not a RIFF WAVE file"},
        {"cut short", cut, "shorter than its RIFF header"},
        {"a chunk longer than the file", chunkTooLong, "runs past the end"},
        {"a chunk size near 4 GiB", hugeChunk, "runs past the end"},
        {"format chunk too short", with([](Wave& w) { w.fmtSize = 14; }), "format chunk too short"},
        {"floating point", with([](Wave& w) { w.tag = 3; }), "not PCM"},
        {"extensible format", with([](Wave& w) { w.tag = 0xfffe; }), "not PCM"},
        {"stereo", with([](Wave& w) { w.channels = 2; w.blockAlign = 4; }), "not mono"},
        {"24 bits", with([](Wave& w) { w.bits = 24; w.blockAlign = 3; }), "not 8 or 16 bits"},
        {"block size of stereo", with([](Wave& w) { w.blockAlign = 4; }), "block size"},
        {"rate 0", with([](Wave& w) { w.rate = 0; }), "rate out of range"},
        {"rate 1 MHz", with([](Wave& w) { w.rate = 1000000; }), "rate out of range"},
        {"no chunks at all", with([](Wave& w) { w.withFmt = false; w.withData = false; }), "no format chunk"},
        {"no data", with([](Wave& w) { w.withData = false; }), "no data chunk"},
        {"no samples", with([](Wave& w) { w.data.clear(); }), "no samples"},
    };
    for (const Rejects& c : cases) {
        SCOPED_TRACE(c.name);
        Pcm pcm{1, {1}};
        std::string error;
        EXPECT_FALSE(decodeWave(c.file, pcm, error));
        EXPECT_NE(error.find(c.why), std::string::npos) << error;
        EXPECT_TRUE(pcm.samples.empty());
    }
}

TEST(DecodeWave, DataBeforeTheFormatIsRejected)
{
    Wave w = sixteenBit(22050, {1, 2});
    w.withFmt = false;
    Bytes file = w.bytes();
    // Append the format after the data and fix the RIFF size.
    Wave fmtOnly = sixteenBit(22050, {});
    fmtOnly.withData = false;
    const Bytes f = fmtOnly.bytes();
    file.insert(file.end(), f.begin() + 12, f.end());
    const std::uint32_t size = std::uint32_t(file.size() - 8);
    std::memcpy(file.data() + 4, &size, 4);
    Pcm pcm;
    std::string error;
    EXPECT_FALSE(decodeWave(file, pcm, error));
    EXPECT_EQ(error, "data before format");
}

// Every cut of a good file and random damage to it: decoded or rejected,
// never read out of bounds (the sanitizer build watches).
TEST(DecodeWave, SurvivesCutAndDamagedFiles)
{
    Wave w = sixteenBit(22050, {1, -2, 3, -4, 5});
    w.between = chunk("LIST", {1, 2, 3, 4, 5});
    const Bytes good = w.bytes();
    Pcm pcm;
    std::string error;
    for (std::size_t n = 0; n < good.size(); ++n) {
        const Bytes prefix(good.begin(), good.begin() + std::ptrdiff_t(n));
        EXPECT_FALSE(decodeWave(prefix, pcm, error)) << "cut to " << n << " bytes";
    }
    std::mt19937 random(7);
    int decoded = 0;
    for (int round = 0; round < 5000; ++round) {
        Bytes damaged = good;
        for (int k = 0; k < 3; ++k) damaged[random() % damaged.size()] = std::uint8_t(random());
        if (decodeWave(damaged, pcm, error)) {
            ++decoded;
            EXPECT_FALSE(pcm.samples.empty());
            EXPECT_LE(pcm.samples.size(), damaged.size());
        } else {
            EXPECT_FALSE(error.empty());
        }
    }
    EXPECT_GT(decoded, 0);  // damage to sample bytes still decodes
}

TEST(Resample, SameRateIsACopyAndOtherRatesScaleTheLength)
{
    const std::vector<std::int16_t> in{0, 100, -100, 50, 7};
    EXPECT_EQ(resample(in, 44100, 44100), in);
    EXPECT_EQ(resample(in, 11025, 44100).size(), 20u);
    EXPECT_EQ(resample(in, 22050, 44100).size(), 10u);
    EXPECT_EQ(resample(std::vector<std::int16_t>(441, 0), 44100, 48000).size(), 480u);
    EXPECT_EQ(resample(in, 44100, 11025).size(), 1u);  // rounds, never to nothing
    EXPECT_TRUE(resample({}, 11025, 44100).empty());
    EXPECT_TRUE(resample(in, 0, 44100).empty());
}

TEST(Resample, InterpolatesBetweenSamplesAndWrapsToTheFirst)
{
    const std::vector<std::int16_t> in{0, 400, -400, 32767};
    const std::vector<std::int16_t> out = resample(in, 11025, 44100);
    // Input samples stay where they were; the points between are on the line,
    // and after the last sample the line leads back to the first.
    const std::vector<std::int16_t> expected{0,    100,   200,   300,   400,   200,   0,     -200,
                                             -400, 7891,  16183, 24475, 32767, 24576, 16384, 8192};
    EXPECT_EQ(out, expected);
    const std::vector<std::int16_t> constant(50, -1234);
    for (const std::int16_t s : resample(constant, 22050, 44100)) EXPECT_EQ(s, -1234);
}

// A sound that holds a whole number of periods loops seamlessly; so must its
// resampled copy: the samples past the last input sample lead back to the
// first, on the same sine as all the others.
TEST(Resample, ALoopingSoundStaysSeamless)
{
    constexpr double kPi = 3.14159265358979323846;
    std::vector<std::int16_t> loop(1100);  // 10 periods of 110 samples
    for (std::size_t i = 0; i < loop.size(); ++i) loop[i] = std::int16_t(20000 * std::sin(2 * kPi * double(i) / 110.0));
    for (const auto& [from, to] : {std::pair{11025, 44100}, {22050, 44100}, {11025, 48000}}) {
        SCOPED_TRACE(testing::Message() << from << " to " << to);
        const std::vector<std::int16_t> out = resample(loop, from, to);
        const double period = 110.0 * double(out.size()) / double(loop.size());
        double worst = 0;
        for (std::size_t i = 0; i < out.size(); ++i)
            worst = std::max(worst, std::abs(out[i] - 20000 * std::sin(2 * kPi * double(i) / period)));
        EXPECT_LT(worst, 40.0);  // a straight line's error on a 110-sample sine; a flat tail is off by hundreds
    }
}

} // namespace
} // namespace slots::audio
