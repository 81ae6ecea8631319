// Real-time figures of the sound output on a private PulseAudio null sink:
// the latency from play() to the sound's first samples reaching the sink (100
// cues at uneven gaps), and the CPU the open stream costs while it plays
// silence. Run by hand, from a Release build:
//
//     build/release/bench/audio_bench [--cues N] [--idle-seconds S]
//
// Latency is measured as in the null-sink tests: the recorder stamps each
// piece of the monitor's recording as it arrives, with the clock that stamps
// the play() calls; the recording path's own delay is counted in.

#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include <QFile>

#include "assets.h"
#include "nullsink.h"
#include "platform/qtsoundplayer.h"
#include "platform/wavefile.h"

namespace {

using namespace std::chrono_literals;
using slots::test::SteadyTime;
using Ms = std::chrono::duration<double, std::milli>;

double cpuSecondsOfThisProcess()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) + 1e-6 * double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec);
}

std::vector<std::int16_t> builtInSound(int id)
{
    QFile file(QStringLiteral(":/sounds/RESOURCE_ID_%1.wav").arg(id));
    if (!file.open(QIODevice::ReadOnly)) return {};
    const QByteArray bytes = file.readAll();
    slots::audio::Pcm pcm;
    std::string error;
    if (!slots::audio::decodeWave({reinterpret_cast<const std::uint8_t*>(bytes.constData()), std::size_t(bytes.size())},
                                  pcm, error))
        return {};
    return slots::audio::resample(pcm.samples, pcm.rate, slots::QtSoundPlayer::kOutputRate);
}


int usage(const char* program)
{
    std::fprintf(stderr, "usage: %s [--cues N] [--idle-seconds S]   (N and S whole numbers of at least 1)\n", program);
    return 2;
}

} // namespace

int main(int argc, char** argv)
{
    int cues = 100, idleSeconds = 5;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if ((arg == "--cues" || arg == "--idle-seconds") && i + 1 < argc) {
            char* end = nullptr;
            const long value = std::strtol(argv[++i], &end, 10);
            if (*end != '\0' || value < 1 || value > 100000) return usage(argv[0]);
            (arg == "--cues" ? cues : idleSeconds) = int(value);
        } else {
            return usage(argv[0]);
        }
    }

    slots::test::NullSinkServer server;
    if (!server.running()) {
        std::fprintf(stderr, "audio_bench: no private sound server: %s\n", server.why().c_str());
        return 1;
    }
    ::setenv("PULSE_SERVER", server.address().c_str(), 1);
    slots_init_assets();

    // Idle cost: the server alone, then with the player's stream open and
    // silent. The recorder is not running yet, so this process is the player.
    const double serverBefore0 = server.cpuSeconds();
    std::this_thread::sleep_for(std::chrono::seconds(idleSeconds));
    const double serverAlone = (server.cpuSeconds() - serverBefore0) / idleSeconds;

    slots::QtSoundPlayer player;
    if (!player.audioAvailable()) {
        std::fprintf(stderr, "audio_bench: the player could not open its stream\n");
        return 1;
    }
    std::this_thread::sleep_for(300ms);
    const double selfBefore = cpuSecondsOfThisProcess(), serverBefore = server.cpuSeconds();
    const auto idleStart = std::chrono::steady_clock::now();
    std::this_thread::sleep_for(std::chrono::seconds(idleSeconds));
    const double idleWall = std::chrono::duration<double>(std::chrono::steady_clock::now() - idleStart).count();
    const double selfIdle = (cpuSecondsOfThisProcess() - selfBefore) / idleWall;
    const double serverIdle = (server.cpuSeconds() - serverBefore) / idleWall;

    // Latency: cues at gaps of 80 to 200 ms, so they fall at every phase of
    // the stream's 5 ms requests; the click and the reel stop in turn.
    slots::test::MonitorRecorder recorder(server);
    if (!recorder.waitForData(5s)) {
        std::fprintf(stderr, "audio_bench: cannot record the null sink: %s\n", recorder.why().c_str());
        return 1;
    }
    const std::vector<std::int16_t> sounds[2] = {builtInSound(124), builtInSound(116)};
    const int ids[2] = {124, 116};
    std::mt19937 random(1);
    std::vector<SteadyTime> called(static_cast<std::size_t>(cues));
    double slowestPlay = 0;
    std::this_thread::sleep_for(100ms);
    for (int i = 0; i < cues; ++i) {
        called[std::size_t(i)] = std::chrono::steady_clock::now();
        player.play(ids[i % 2]);
        slowestPlay = std::max(slowestPlay, Ms(std::chrono::steady_clock::now() - called[std::size_t(i)]).count());
        std::this_thread::sleep_for(std::chrono::milliseconds(80 + random() % 121));
    }
    std::this_thread::sleep_for(100ms);
    recorder.stop();
    const std::vector<std::int16_t> recording = recorder.samples();

    const std::size_t length = std::size_t(0.03 * slots::QtSoundPlayer::kOutputRate);  // 30 ms: shorter than any gap
    const std::size_t window = std::size_t(0.2 * slots::QtSoundPlayer::kOutputRate);
    std::vector<double> latencies;
    int unmatched = 0;
    for (int i = 0; i < cues; ++i) {
        const std::vector<std::int16_t>& sound = sounds[i % 2];
        const std::size_t from = recorder.firstArrivingAfter(called[std::size_t(i)]);
        const slots::test::SoundMatch match =
            slots::test::findSound(recording, std::span(sound).first(std::min(length, sound.size())), from, from + window);
        if (match.score < 0.99) {
            ++unmatched;
            continue;
        }
        latencies.push_back(Ms(recorder.arrival(match.at) - called[std::size_t(i)]).count());
    }
    std::sort(latencies.begin(), latencies.end());
    auto at = [&latencies](double q) { return latencies.empty() ? 0.0 : latencies[std::size_t(q * double(latencies.size() - 1))]; };

    std::printf("Cue to first samples at the sink, %zu of %d cues found:\n", latencies.size(), cues);
    std::printf("  median %.1f ms, 90th percentile %.1f ms, worst %.1f ms, best %.1f ms\n", at(0.5), at(0.9),
                latencies.empty() ? 0.0 : latencies.back(), at(0.0));
    std::printf("  slowest play() call: %.3f ms\n", slowestPlay);
    std::printf("Idle, stream open and silent, over %.1f s:\n", idleWall);
    std::printf("  this process (the player): %.2f %% of one core\n", 100 * selfIdle);
    std::printf("  sound server: %.2f %% of one core with the stream, %.2f %% without it\n", 100 * serverIdle,
                100 * serverAlone);
    if (unmatched) std::printf("  %d cues not found in the recording\n", unmatched);
    return unmatched == 0 ? 0 : 1;
}
