// The player on a real sound server: a private PulseAudio null sink, recorded
// through its monitor. Spins are played as the machine cues them, and every
// cue's sound is looked for in the recording. Skips where pulseaudio or parec
// is missing or the server cannot start.
//
// Time base: the recorder stamps each piece of the recording with the steady
// clock as it arrives, and the player's calls are stamped with the same
// clock. A sound's latency is the arrival of the piece that carries its first
// sample minus its play() call. Nothing is subtracted: the recording path's
// own delay (parec's 2 ms pieces, a pipe) is counted in, so every figure is
// at most what it says.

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
#include "stderrcapture.h"

namespace slots::test {
namespace {

using namespace std::chrono_literals;
using Ms = std::chrono::duration<double, std::milli>;
constexpr int kRate = QtSoundPlayer::kOutputRate;
static_assert(kRate == NullSinkServer::kRate);

std::size_t samplesIn(Ms ms) { return std::size_t(ms.count() * kRate / 1000.0); }

// A sound as the player holds it: decoded and at the output rate.
std::vector<std::int16_t> decodedSound(const QByteArray& bytes)
{
    audio::Pcm pcm;
    std::string error;
    if (!audio::decodeWave({reinterpret_cast<const std::uint8_t*>(bytes.constData()), std::size_t(bytes.size())}, pcm,
                           error))
        return {};
    return audio::resample(pcm.samples, pcm.rate, kRate);
}
std::vector<std::int16_t> builtInSound(int id)
{
    QFile file(QStringLiteral(":/sounds/RESOURCE_ID_%1.wav").arg(id));
    return file.open(QIODevice::ReadOnly) ? decodedSound(file.readAll()) : std::vector<std::int16_t>{};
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

// A cue as played, where its sound was found in the recording, and how late.
struct Heard {
    Cue cue;
    SteadyTime called;
    bool cutAtOnce = false;  // the next cue came at the same moment
    SoundMatch match;
    Ms latency{0};
};

// Plays `cues` from now on, each at its time by the steady clock.
std::vector<Heard> playCues(QtSoundPlayer& player, const std::vector<Cue>& cues)
{
    std::vector<Heard> heard;
    const SteadyTime start = std::chrono::steady_clock::now() + 20ms;
    for (std::size_t i = 0; i < cues.size(); ++i) {
        std::this_thread::sleep_until(start + std::chrono::milliseconds(cues[i].atMs));
        Heard h;
        h.cue = cues[i];
        h.cutAtOnce = i + 1 < cues.size() && cues[i + 1].atMs == cues[i].atMs;
        h.called = std::chrono::steady_clock::now();
        player.play(cues[i].id, false);
        heard.push_back(h);
    }
    return heard;
}


// Finds a sound that was asked for at `called`: its first 30 ms (or `length`
// samples if fewer) in the 300 ms of recording after the call.
SoundMatch findAfter(const MonitorRecorder& recorder, const std::vector<std::int16_t>& recording,
                     std::span<const std::int16_t> sound, SteadyTime called, std::size_t length, Ms& latency)
{
    length = std::min({length, sound.size(), samplesIn(Ms(30))});
    const std::size_t from = recorder.firstArrivingAfter(called);
    const SoundMatch match = findSound(recording, sound.first(length), from, from + samplesIn(Ms(300)));
    latency = recorder.arrival(match.at) - called;
    return match;
}

// Finds every cue's sound; only as much of it as is heard before the next cue.
void findCues(std::vector<Heard>& heard, const MonitorRecorder& recorder, const std::vector<std::int16_t>& recording)
{
    for (std::size_t i = 0; i < heard.size(); ++i) {
        Heard& h = heard[i];
        if (h.cutAtOnce) continue;
        const std::vector<std::int16_t> sound = builtInSound(h.cue.id);
        ASSERT_FALSE(sound.empty()) << h.cue.id;
        Ms gap{1e9};
        if (i + 1 < heard.size()) gap = Ms(heard[i + 1].cue.atMs - h.cue.atMs);
        h.match = findAfter(recorder, recording, sound, h.called, samplesIn(gap), h.latency);
    }
}

std::string describe(const std::vector<Heard>& heard)
{
    std::string text;
    for (const Heard& h : heard) {
        char line[160];
        if (h.cutAtOnce) {
            std::snprintf(line, sizeof line, "  cue %4d ms sound %d: cut by the next cue at once\n", h.cue.atMs,
                          h.cue.id);
        } else {
            std::snprintf(line, sizeof line, "  cue %4d ms sound %d: at sample %zu, match %.4f, latency %.1f ms\n",
                          h.cue.atMs, h.cue.id, h.match.at, h.match.score, h.latency.count());
        }
        text += line;
    }
    return text;
}

// Every cue is heard in order, within 30 ms, and whole up to the next cue.
void expectSpinHeard(const std::vector<Heard>& heard, const std::vector<std::int16_t>& recording)
{
    const Heard* previous = nullptr;
    for (const Heard& h : heard) {
        if (h.cutAtOnce) continue;
        SCOPED_TRACE(testing::Message() << "cue at " << h.cue.atMs << " ms, sound " << h.cue.id);
        EXPECT_GT(h.match.score, 0.99);
        EXPECT_LE(h.latency.count(), 30.0);
        if (previous) {
            ASSERT_GT(h.match.at, previous->match.at);
            // The sound before was heard from its first sample up to this one's
            // (and if it ended sooner, silence followed it).
            const std::vector<std::int16_t> before = builtInSound(previous->cue.id);
            const std::size_t span = h.match.at - previous->match.at;
            const std::size_t heardPart = std::min(span, before.size());
            EXPECT_GT(similarity(std::span(recording).subspan(previous->match.at, heardPart),
                                 std::span(before).first(heardPart)),
                      0.999)
                << "sound " << previous->cue.id << " over " << heardPart << " samples";
            for (std::size_t k = previous->match.at + heardPart; k < h.match.at; ++k)
                ASSERT_EQ(recording[k], 0) << "after the end of sound " << previous->cue.id;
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

// One server and one recording for the tests that leave the server alone: a
// new null sink plays its first 2 s as one block, and that wait is paid once
// per run of the program (ctest runs each test on its own: once per test).
class NullSinkTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        server_ = new NullSinkServer;
        if (!server_->running()) return;
        recorder_ = new MonitorRecorder(*server_);
        recorderReady_ = recorder_->waitForData(5s);
    }
    static void TearDownTestSuite()
    {
        delete recorder_;
        delete server_;
        recorder_ = nullptr;
        server_ = nullptr;
    }
    void SetUp() override
    {
        if (!server_->running()) GTEST_SKIP() << "No private sound server: " << server_->why();
        if (!recorderReady_) GTEST_SKIP() << "Cannot record the null sink: " << recorder_->why();
        ::setenv("PULSE_SERVER", server_->address().c_str(), 1);
        slots_init_assets();
    }

    static inline NullSinkServer* server_ = nullptr;
    static inline MonitorRecorder* recorder_ = nullptr;
    static inline bool recorderReady_ = false;
};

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
    const std::vector<std::int16_t> recording = recorder_->samples();

    findCues(losing, *recorder_, recording);
    findCues(winning, *recorder_, recording);
    std::printf("Losing spin:\n%sWinning spin:\n%s", describe(losing).c_str(), describe(winning).c_str());
    expectSpinHeard(losing, recording);
    expectSpinHeard(winning, recording);

    // The mix, listen-free: loud enough, and nothing at full scale.
    const std::size_t from = losing.front().match.at;
    const Level level = levelOf(std::span(recording).subspan(from));
    std::printf("Peak level of the two spins: %d of 32767 (%.1f dBFS); longest run at full scale: %d samples\n",
                level.peak, 20 * std::log10(std::max(1, level.peak) / 32767.0), level.longestFullScaleRun);
    EXPECT_GT(level.peak, 8000);  // above -12 dBFS
    EXPECT_LT(level.longestFullScaleRun, 2);
}

// 117 loops; a loop of 0.25 s made here keeps the test short. The recording
// around each seam is the loop's end followed by its start, sample for sample.
TEST_F(NullSinkTest, TheLoopRunsOnWithoutAGapAtItsSeam)
{
    constexpr double kPi = 3.14159265358979323846;
    constexpr int kLoopRate = 22050, kLoopLength = kLoopRate / 4;
    QByteArray wave;
    auto put = [&wave](std::uint32_t v, int bytes) {
        for (int k = 0; k < bytes; ++k) wave.append(char(v >> (8 * k)));
    };
    wave.append("RIFF");
    put(36 + 2 * kLoopLength, 4);
    wave.append("WAVEfmt ");
    put(16, 4), put(1, 2), put(1, 2), put(kLoopRate, 4), put(2 * kLoopRate, 4), put(2, 2), put(16, 2);
    wave.append("data");
    put(2 * kLoopLength, 4);
    for (int i = 0; i < kLoopLength; ++i) {  // a rising sweep: every stretch of it differs
        const double t = double(i) / kLoopRate;
        put(std::uint16_t(std::int16_t(12000 * std::sin(2 * kPi * (200 * t + 3000 * t * t)))), 2);
    }
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QFile file(dir.filePath(QStringLiteral("RESOURCE_ID_117.wav")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(wave);
    file.close();
    const std::vector<std::int16_t> loop = decodedSound(wave);
    ASSERT_EQ(loop.size(), std::size_t(2 * kLoopLength));

    QtSoundPlayer player(dir.path() + QStringLiteral("/RESOURCE_ID_%1.wav"));
    ASSERT_TRUE(player.audioAvailable());
    ASSERT_TRUE(player.hasSound(117));
    std::this_thread::sleep_for(100ms);  // as in a game: the stream has been running
    const SteadyTime called = std::chrono::steady_clock::now();
    player.play(117, true);
    std::this_thread::sleep_for(900ms);
    player.play(124);  // missing here: the loop ends in silence
    std::this_thread::sleep_for(100ms);
    const std::vector<std::int16_t> recording = recorder_->samples();

    Ms latency;
    const SoundMatch start = findAfter(*recorder_, recording, loop, called, loop.size(), latency);
    ASSERT_GT(start.score, 0.99);
    EXPECT_LE(latency.count(), 30.0);
    const std::size_t window = samplesIn(Ms(10));
    for (int seam = 1; seam <= 3; ++seam) {
        SCOPED_TRACE(testing::Message() << "seam " << seam);
        const std::size_t at = start.at + std::size_t(seam) * loop.size();
        ASSERT_LE(at + window, recording.size());
        std::vector<std::int16_t> expected(loop.end() - std::ptrdiff_t(window), loop.end());
        expected.insert(expected.end(), loop.begin(), loop.begin() + std::ptrdiff_t(window));
        const std::vector<std::int16_t> got(recording.begin() + std::ptrdiff_t(at - window),
                                            recording.begin() + std::ptrdiff_t(at + window));
        EXPECT_EQ(got, expected);
    }
}

// A private server of its own for each test, as these take it away.
class NullSinkLoss : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!server.running()) GTEST_SKIP() << "No private sound server: " << server.why();
        recorder = std::make_unique<MonitorRecorder>(server);
        if (!recorder->waitForData(5s)) GTEST_SKIP() << "Cannot record the null sink: " << recorder->why();
        ::setenv("PULSE_SERVER", server.address().c_str(), 1);
        slots_init_assets();
    }

    NullSinkServer server;
    std::unique_ptr<MonitorRecorder> recorder;
};

// The sound server goes away while a sound plays, and comes back: the next
// play opens the stream again and is heard; no play waits for the server.
TEST_F(NullSinkLoss, AServerThatGoesAwayIsOpenedAgainAtTheNextPlay)
{
    StderrCapture capture;
    double slowestPlay = 0;
    auto timedPlay = [&slowestPlay](QtSoundPlayer& player, int id) {
        const SteadyTime t = std::chrono::steady_clock::now();
        player.play(id);
        slowestPlay = std::max(slowestPlay, Ms(std::chrono::steady_clock::now() - t).count());
        return t;
    };
    Ms latency;
    SoundMatch again;
    {
        QtSoundPlayer player;
        ASSERT_TRUE(player.audioAvailable());
        timedPlay(player, 114);  // a long one
        std::this_thread::sleep_for(200ms);
        recorder.reset();
        server.kill();
        std::this_thread::sleep_for(50ms);  // the player notices the lost connection
        timedPlay(player, 116);             // no server: silence, at once
        ASSERT_TRUE(server.start());
        recorder = std::make_unique<MonitorRecorder>(server);
        ASSERT_TRUE(recorder->waitForData(5s)) << recorder->why();
        const SteadyTime called = timedPlay(player, 124);
        std::this_thread::sleep_for(300ms);
        const std::vector<std::int16_t> recording = recorder->samples();
        again = findAfter(*recorder, recording, builtInSound(124), called, samplesIn(Ms(30)), latency);
    }
    const std::string log = capture.finish();
    std::printf("After the server came back: sound found with match %.4f, %.1f ms after its play; slowest play "
                "%.2f ms\n",
                again.score, latency.count(), slowestPlay);
    // The first sound on a new stream: the sink rewinds to mix it in at once,
    // and its monitor may have sent on a few of the samples it replaced, so
    // the recording matches a little less than sample for sample.
    EXPECT_GT(again.score, 0.95);
    EXPECT_LT(latency.count(), 200.0);  // a new connection and stream, then the sound
    EXPECT_LT(slowestPlay, 5.0);
    EXPECT_NE(log.find("Audio output lost"), std::string::npos) << log;
    EXPECT_NE(log.find("opened again"), std::string::npos) << log;
    EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), 2) << log;
}

} // namespace
} // namespace slots::test

namespace slots::test {
namespace {

// The sink goes away under a playing stream (a device unplugged) and comes
// back: the next play after that opens a new stream and is heard.
TEST_F(NullSinkLoss, ASinkThatIsRemovedAndAddedAgainIsOpenedAgainAtTheNextPlay)
{
    StderrCapture capture;
    Ms latency{0};
    SoundMatch again;
    std::string said;
    {
        QtSoundPlayer player;
        ASSERT_TRUE(player.audioAvailable());
        player.play(114);
        std::this_thread::sleep_for(100ms);
        recorder.reset();
        ASSERT_TRUE(server.control("unload-module module-null-sink", said)) << said;
        std::this_thread::sleep_for(50ms);
        player.play(116);  // no sink to play on: silence
        std::this_thread::sleep_for(50ms);
        ASSERT_TRUE(server.control(std::string("load-module ") + NullSinkServer::kSinkModule, said)) << said;
        recorder = std::make_unique<MonitorRecorder>(server);
        ASSERT_TRUE(recorder->waitForData(5s)) << recorder->why();
        const SteadyTime called = std::chrono::steady_clock::now();
        player.play(124);
        std::this_thread::sleep_for(300ms);
        const std::vector<std::int16_t> recording = recorder->samples();
        again = findAfter(*recorder, recording, builtInSound(124), called, samplesIn(Ms(30)), latency);
    }
    const std::string log = capture.finish();
    std::printf("After the sink came back: sound found with match %.4f, %.1f ms after its play\n", again.score,
                latency.count());
    EXPECT_GT(again.score, 0.95);  // the first sound on a new stream, as above
    EXPECT_LT(latency.count(), 200.0);
    EXPECT_NE(log.find("Audio output lost"), std::string::npos) << log;
    EXPECT_NE(log.find("opened again"), std::string::npos) << log;
}

} // namespace
} // namespace slots::test
