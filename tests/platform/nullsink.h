#pragma once
// Test kit for real sound output: a private PulseAudio server with one null
// sink, a recorder of what the sink plays (its monitor, through parec), and
// the search for a known sound in a recording. For this folder's tests and
// the audio benchmark. Plain POSIX: no Qt, so it can watch a Qt program from
// the outside.
//
// Every process started here is a child that dies with its parent thread
// (PR_SET_PDEATHSIG) as well as being killed by the destructors, so a test
// that fails or crashes leaves no daemon behind.

#include <sys/types.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <mutex>
#include <span>
#include <string>
#include <thread>
#include <vector>

namespace slots::test {

using SteadyTime = std::chrono::steady_clock::time_point;

// `pulseaudio -n --daemonize=no --exit-idle-time=-1` with only a null sink
// (mono, 16 bits, 44100 Hz: what the player sends, so nothing is converted)
// and a native-protocol socket in a temporary folder, which is also its HOME
// and XDG_RUNTIME_DIR.
class NullSinkServer {
public:
    static constexpr int kRate = 44100;

    NullSinkServer();  // starts it; see running() and why()
    ~NullSinkServer();
    NullSinkServer(const NullSinkServer&) = delete;
    NullSinkServer& operator=(const NullSinkServer&) = delete;

    bool running() const { return pid_ > 0; }
    // Why the server is not running (a message to skip with).
    const std::string& why() const { return why_; }
    // For PULSE_SERVER: "unix:<socket>".
    std::string address() const { return "unix:" + socket_; }
    // Sends SIGKILL and waits for the server: the sound server "goes away".
    void kill();
    // Starts a new server on the same socket (after kill()).
    bool start();
    // Runs `pactl ARGS` against this server; true when it succeeds. `said`
    // gets what it printed.
    bool control(const std::string& args, std::string& said) const;
    // The module arguments of the null sink, to load it again after unloading it.
    static constexpr const char* kSinkModule = "module-null-sink sink_name=nullsink format=s16le rate=44100 channels=1";
    // CPU time (user + system) the server has used so far, in seconds.
    double cpuSeconds() const;

private:
    std::string dir_, socket_, why_;
    pid_t pid_ = -1;
};

// Records `nullsink.monitor` with parec (mono, 16 bits, 44100 Hz, 2 ms
// fragments) and stamps each piece with the steady clock as it arrives.
class MonitorRecorder {
public:
    explicit MonitorRecorder(const NullSinkServer& server);
    ~MonitorRecorder();
    MonitorRecorder(const MonitorRecorder&) = delete;
    MonitorRecorder& operator=(const MonitorRecorder&) = delete;

    // True once the first samples came in (waits at most `timeout`).
    bool waitForData(std::chrono::milliseconds timeout);
    const std::string& why() const { return why_; }
    void stop();

    std::vector<std::int16_t> samples() const;
    std::size_t size() const;
    // When sample `i` had come in: the arrival of the piece that carried it.
    // Nothing can arrive before the sink has played it, so this is at most
    // the sink's own time plus the recording path's delay.
    SteadyTime arrival(std::size_t i) const;
    // The first sample that came in at or after `t` (size() when none did).
    std::size_t firstArrivingAfter(SteadyTime t) const;

private:
    void readLoop(int fd);
    struct Piece {
        std::size_t end;  // samples received up to and including this piece
        SteadyTime at;
    };
    pid_t pid_ = -1;
    int fd_ = -1;
    std::string why_;
    std::thread reader_;
    std::atomic<bool> quit_{false};
    mutable std::mutex mutex_;
    std::vector<std::int16_t> samples_;
    std::vector<Piece> pieces_;
    std::uint8_t odd_ = 0;
    bool haveOdd_ = false;
};

// Where `sound` (or its first `length` samples) best matches the recording,
// searched from `from` to `to` (start positions): by normalized cross-
// correlation, 1 for the same samples at any level.
struct SoundMatch {
    std::size_t at = 0;
    double score = -1;
};
SoundMatch findSound(std::span<const std::int16_t> recording, std::span<const std::int16_t> sound,
                     std::size_t from, std::size_t to);
// Normalized cross-correlation of two equally long pieces (0 when either is silent).
double similarity(std::span<const std::int16_t> a, std::span<const std::int16_t> b);

} // namespace slots::test
