// The player on a real sound server: a private PulseAudio null sink, recorded
// through its monitor. Spins are played as the machine cues them, and every
// cue's sound is looked for in the recording. Skips where pulseaudio or parec
// is missing or the server cannot start.

#include <gtest/gtest.h>

#include <QFile>
#include <QString>
#include <QTemporaryDir>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <thread>

#include "assets.h"
#include "machine/timings.h"
#include "nullsink.h"
#include "platform/qtsoundplayer.h"
#include "platform/wavefile.h"

namespace slots::test {
namespace {

using namespace std::chrono_literals;
using Ms = std::chrono::duration<double, std::milli>;
constexpr int kRate = QtSoundPlayer::kOutputRate;
static_assert(kRate == NullSinkServer::kRate);

std::size_t samplesIn(Ms ms) { return std::size_t(ms.count() * kRate / 1000.0); }

// A sound as the player holds it: decoded and at the output rate.
std::vector<std::int16_t> decodedSound(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return {};
    const QByteArray bytes = file.readAll();
    audio::Pcm pcm;
    std::string error;
    if (!audio::decodeWave({reinterpret_cast<const std::uint8_t*>(bytes.constData()), std::size_t(bytes.size())}, pcm,
                           error))
        return {};
    return audio::resample(pcm.samples, pcm.rate, kRate);
}
std::vector<std::int16_t> builtInSound(int id)
{
    return decodedSound(QStringLiteral(":/sounds/RESOURCE_ID_%1.wav").arg(id));
}

struct Cue {
    int atMs;  // from the spin's start
    int id;
};

// A spin at reel speed 1, as the machine window cues it: the button click at
// once; each reel's stop at the end of its stopping phase (reel 1 after
// kFirstReelPasses passes, every other reel `passes` more, a pass being one
// position per stepTwips over kScrollLeadTwips, each followed by sleepMs);
// a scatter's chime right after the stop of its reel; the win sound once
// reel 5 has settled back.
std::vector<Cue> spinAtSpeed1(const std::vector<int>& scatterReels, int winSound)
{
    using namespace machine::timings;
    const ScrollSpeed& speed = scrollSpeedFor(1);
    const int positions = kScrollLeadTwips / speed.stepTwips + 1;
    const int pass = positions * speed.sleepMs;
    std::vector<Cue> cues{{0, 124}};
    int t = 0;
    for (int reel = 1; reel <= 5; ++reel) {
        t += (reel == 1 ? kFirstReelPasses : speed.passes) * pass;
        cues.push_back({t, 116});
        if (std::count(scatterReels.begin(), scatterReels.end(), reel)) cues.push_back({t, 118 + reel});
    }
    t += (kOvershootTwips / kLastSettleStepTwips + 1) * speed.sleepMs;
    if (winSound) cues.push_back({t, winSound});
    return cues;
}

// Where each cue was found in the recording, and how late.
struct Heard {
    Cue cue;
    SteadyTime called;
    bool cutAtOnce = false;  // the next cue came at the same moment
    SoundMatch match;
    Ms latency{0};
};

class NullSinkTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!server_.running()) GTEST_SKIP() << "No private sound server: " << server_.why();
        ::setenv("PULSE_SERVER", server_.address().c_str(), 1);
        recorder_ = std::make_unique<MonitorRecorder>(server_);
        if (!recorder_->waitForData(3s)) GTEST_SKIP() << "Cannot record the null sink: " << recorder_->why();
        slots_init_assets();
    }

    // Plays `cues` from now on, each at its time by the steady clock.
    std::vector<Heard> playCues(QtSoundPlayer& player, const std::vector<Cue>& cues)
    {
        std::vector<Heard> heard;
        const SteadyTime start = std::chrono::steady_clock::now() + 20ms;
        for (std::size_t i = 0; i < cues.size(); ++i) {
            std::this_thread::sleep_until(start + std::chrono::milliseconds(cues[i].atMs));
            Heard h;
            h.cue = cues[i];
            h.called = std::chrono::steady_clock::now();
            h.cutAtOnce = i + 1 < cues.size() && cues[i + 1].atMs == cues[i].atMs;
            player.play(cues[i].id, false);
            heard.push_back(h);
        }
        return heard;
    }

    // Finds every cue's sound after its call; its first 30 ms (or less, up to
    // the next cue) must match the sound's first samples.
    void findCues(std::vector<Heard>& heard, const std::vector<std::int16_t>& recording)
    {
        for (std::size_t i = 0; i < heard.size(); ++i) {
            Heard& h = heard[i];
            if (h.cutAtOnce) continue;
            const std::vector<std::int16_t> sound = builtInSound(h.cue.id);
            ASSERT_FALSE(sound.empty()) << h.cue.id;
            Ms gap{1e9};
            for (std::size_t j = i + 1; j < heard.size() && gap.count() >= 1e9; ++j)
                if (heard[j].cue.atMs > h.cue.atMs) gap = Ms(heard[j].cue.atMs - h.cue.atMs);
            const std::size_t length = std::min({sound.size(), samplesIn(std::min(Ms(30), gap)), samplesIn(Ms(30))});
            const std::size_t from = firstArrivingAfter(h.called);
            h.match = findSound(recording, std::span(sound).first(length), from, from + samplesIn(Ms(200)));
            h.latency = recorder_->arrival(h.match.at) - h.called;
        }
    }

    std::size_t firstArrivingAfter(SteadyTime t) const
    {
        std::size_t lo = 0, hi = recorder_->size();
        while (lo < hi) {
            const std::size_t mid = (lo + hi) / 2;
            if (recorder_->arrival(mid) < t) lo = mid + 1;
            else hi = mid;
        }
        return lo;
    }

    NullSinkServer server_;
    std::unique_ptr<MonitorRecorder> recorder_;
};

std::string describe(const std::vector<Heard>& heard)
{
    std::string text;
    for (const Heard& h : heard) {
        char line[160];
        std::snprintf(line, sizeof line, "  cue %4d ms sound %d: %s at sample %zu, score %.4f, latency %.1f ms\n",
                      h.cue.atMs, h.cue.id, h.cutAtOnce ? "cut at once" : "found", h.match.at, h.match.score,
                      h.latency.count());
        text += line;
    }
    return text;
}

// Every cue is heard in order, promptly, and whole up to the next cue; the
// mix does not clip.
void expectSpinHeard(const std::vector<Heard>& heard, const std::vector<std::int16_t>& recording)
{
    const Heard* previous = nullptr;
    for (std::size_t i = 0; i < heard.size(); ++i) {
        const Heard& h = heard[i];
        if (h.cutAtOnce) continue;
        SCOPED_TRACE(testing::Message() << "cue at " << h.cue.atMs << " ms, sound " << h.cue.id);
        EXPECT_GT(h.match.score, 0.98);
        EXPECT_GE(h.latency.count(), 0.0);
        EXPECT_LE(h.latency.count(), 30.0);
        if (previous) {
            EXPECT_GT(h.match.at, previous->match.at);
            // The sound before was heard from its first sample up to this one's.
            const std::vector<std::int16_t> before = builtInSound(previous->cue.id);
            const std::size_t span = h.match.at - previous->match.at;
            const std::size_t heardPart = std::min(span, before.size());
            EXPECT_GT(similarity(std::span(recording).subspan(previous->match.at, heardPart),
                                 std::span(before).first(heardPart)),
                      0.99)
                << "sound " << previous->cue.id << " over " << heardPart << " samples";
        }
        previous = &h;
    }
}

struct Level {
    int peak = 0;
    int longestFullScaleRun = 0;
};
Level levelOf(std::span<const std::int16_t> samples)
{
    Level level;
    int run = 0;
    for (const std::int16_t s : samples) {
        const int a = std::abs(int(s));
        level.peak = std::max(level.peak, a);
        run = a >= 32767 ? run + 1 : 0;
        level.longestFullScaleRun = std::max(level.longestFullScaleRun, run);
    }
    return level;
}

TEST_F(NullSinkTest, SpinsAreHeardCueByCueWithinThirtyMilliseconds)
{
    QtSoundPlayer player;
    ASSERT_TRUE(player.audioAvailable());
    std::this_thread::sleep_for(100ms);  // the stream runs, handing out silence

    // A losing spin, then a winning one with scatters on reels 1 and 2.
    std::vector<Heard> losing = playCues(player, spinAtSpeed1({}, 0));
    std::this_thread::sleep_for(400ms);
    std::vector<Heard> winning = playCues(player, spinAtSpeed1({1, 2}, 103));
    std::this_thread::sleep_for(800ms);
    recorder_->stop();
    const std::vector<std::int16_t> recording = recorder_->samples();

    findCues(losing, recording);
    findCues(winning, recording);
    std::printf("Losing spin:\n%sWinning spin:\n%s", describe(losing).c_str(), describe(winning).c_str());
    expectSpinHeard(losing, recording);
    expectSpinHeard(winning, recording);

    const std::size_t from = losing.front().match.at;
    const Level level = levelOf(std::span(recording).subspan(from));
    std::printf("Peak level of the two spins: %d of 32767 (%.1f dBFS); longest run at full scale: %d samples\n",
                level.peak, 20 * std::log10(std::max(1, level.peak) / 32767.0), level.longestFullScaleRun);
    EXPECT_GT(level.peak, 3000);  // well above silence
    EXPECT_LT(level.longestFullScaleRun, 2);
}

} // namespace
} // namespace slots::test
