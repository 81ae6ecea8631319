// The source behind the open stream: what it hands out, render by render.

#include <gtest/gtest.h>

#include <QFile>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <chrono>
#include <cstdint>
#include <numeric>
#include <thread>
#include <vector>

#if SLOTS_TEST_HAVE_ASSETS
#include "assets.h"
#endif
#include "platform/soundmixer.h"
#include "platform/wavefile.h"

namespace slots::audio {
namespace {

using Samples = SoundMixer::Samples;

// Sound 0 counts 1..100, sound 1 counts 1001..1040: every sample tells
// which sound it is and where in it.
Samples counting(int first, int n)
{
    Samples s(static_cast<std::size_t>(n));
    std::iota(s.begin(), s.end(), std::int16_t(first));
    return s;
}
Samples concat(std::initializer_list<Samples> parts)
{
    Samples all;
    for (const Samples& p : parts) all.insert(all.end(), p.begin(), p.end());
    return all;
}

class SoundMixerTest : public ::testing::Test {
protected:
    Samples render(std::size_t frames)
    {
        Samples out(frames, std::int16_t(-7));  // stale data that must be overwritten
        mixer.render(out.data(), frames);
        return out;
    }
    const Samples a = counting(1, 100);
    const Samples b = counting(1001, 40);
    SoundMixer mixer{{a, b, Samples{}}};
};

TEST_F(SoundMixerTest, HandsOutSilenceWhenIdle)
{
    EXPECT_EQ(render(64), Samples(64, 0));
    mixer.start(0, false);
    render(100);
    EXPECT_EQ(render(10), Samples(10, 0));  // after the sound's end
    for (const int index : {-1, 2, 3, 99}) {  // nothing, an empty sound, out of range
        mixer.start(0, false);
        mixer.start(index, false);
        EXPECT_EQ(render(20), Samples(20, 0)) << index;
    }
    EXPECT_EQ(mixer.renderedFrames(), 64u + 100 + 10 + 4 * 20);
}

TEST_F(SoundMixerTest, ANewSoundStartsAtItsFirstSampleAndTheCutOneIsHeardUpToTheCut)
{
    mixer.start(0, false);
    EXPECT_EQ(render(30), Samples(a.begin(), a.begin() + 30));
    mixer.start(1, false);
    EXPECT_EQ(render(45), concat({b, Samples(5, 0)}));  // b whole, then silence in the same render
    mixer.start(0, false);
    render(10);
    mixer.start(0, false);  // the same sound again starts over
    EXPECT_EQ(render(3), Samples(a.begin(), a.begin() + 3));
    // Two starts between renders: only the last one is heard.
    mixer.start(1, false);
    mixer.start(0, false);
    EXPECT_EQ(render(2), Samples(a.begin(), a.begin() + 2));
}

TEST_F(SoundMixerTest, ALoopRunsOnWithoutAGapUntilTheNextStart)
{
    mixer.start(1, true);
    Samples got;
    // Renders of uneven sizes, so the seam falls inside one of them.
    for (const std::size_t n : {7u, 33u, 1u, 64u, 15u}) {
        const Samples part = render(n);
        got.insert(got.end(), part.begin(), part.end());
    }
    EXPECT_EQ(got, concat({b, b, b}));
    mixer.start(0, false);  // the next play ends the loop
    EXPECT_EQ(render(100), a);
    EXPECT_EQ(render(5), Samples(5, 0));
}

// The audio thread renders while another thread starts sounds: every sample
// goes on from the one before it, or is the first sample of a sound, or
// silence after a sound's end; never a torn mix of two starts.
TEST_F(SoundMixerTest, StartsFromAnotherThreadSwitchCleanly)
{
    std::atomic<bool> done{false};
    std::thread player([&] {
        for (int k = 0; !done.load(); ++k) {
            mixer.start(k % 2, k % 3 == 0);
            std::this_thread::yield();
        }
    });
    Samples out(37);
    std::int16_t last = 0;
    int starts = 0;
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(100);
    while (std::chrono::steady_clock::now() < until) {
        mixer.render(out.data(), out.size());
        for (const std::int16_t s : out) {
            const bool next = s != 0 && s == last + 1;
            const bool first = s == 1 || s == 1001;
            const bool wrapped = (last == 100 && s == 1) || (last == 1040 && s == 1001);
            const bool silence = s == 0;
            ASSERT_TRUE(next || first || wrapped || silence) << last << " then " << s;
            starts += first ? 1 : 0;
            last = s;
        }
    }
    done.store(true);
    player.join();
    EXPECT_GT(starts, 10);
}

#if SLOTS_TEST_HAVE_ASSETS
// The free-game music as the player holds it: played in a loop, its last
// sample is followed by its first, and that step is no bigger than 99 in 100
// of the steps the music makes anywhere else (a click would stand out).
TEST(SoundMixerLoop, TheFreeGameMusicLoopsWithoutAClick)
{
    slots_init_assets();
    QFile file(QStringLiteral(":/sounds/RESOURCE_ID_117.wav"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    Pcm pcm;
    std::string error;
    ASSERT_TRUE(decodeWave({reinterpret_cast<const std::uint8_t*>(bytes.constData()), std::size_t(bytes.size())}, pcm,
                           error))
        << error;
    const Samples music = resample(pcm.samples, pcm.rate, 44100);
    SoundMixer mixer{{music}};
    mixer.start(0, true);
    Samples first(music.size() - 3);
    mixer.render(first.data(), first.size());
    Samples seam(6);
    mixer.render(seam.data(), seam.size());
    EXPECT_EQ(seam, concat({Samples(music.end() - 3, music.end()), Samples(music.begin(), music.begin() + 3)}));
    std::vector<int> steps;
    for (std::size_t i = 1; i < music.size(); ++i) steps.push_back(std::abs(music[i] - music[i - 1]));
    std::nth_element(steps.begin(), steps.begin() + std::ptrdiff_t(steps.size() * 99 / 100), steps.end());
    const int step99 = steps[steps.size() * 99 / 100];
    EXPECT_LE(std::abs(seam[3] - seam[2]), step99);
    std::printf("Seam step of 117: %d; 99th percentile of its steps: %d\n", std::abs(seam[3] - seam[2]), step99);
}

#endif

} // namespace
} // namespace slots::audio
