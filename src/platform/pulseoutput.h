#pragma once
// One PulseAudio playback stream that stays open, fed from a render function
// on an audio thread of its own. The caller's thread never waits on the sound
// server: opening, failing and re-opening all happen on the audio thread, and
// a re-open is only asked for (an atomic flag and an eventfd write).

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

#include <pulse/mainloop-api.h>

struct pa_mainloop;
struct pa_context;
struct pa_stream;

namespace slots::audio {

class PulseOutput {
public:
    // Fills `frames` mono 16-bit samples; called on the audio thread only.
    using Render = std::function<void(std::int16_t* out, std::size_t frames)>;
    // One line for the log; called on the audio thread.
    using Log = std::function<void(const std::string& line)>;

    struct Settings {
        int rate = 44100;
        // What the server keeps queued ahead of the speaker, and the smallest
        // piece it asks for: together they bound the latency of a new sound.
        int targetMs = 20;
        int requestMs = 5;
    };

    enum class State { Opening, Open, Closed };

    // Starts the audio thread and the first open (without autospawning a
    // server: a desktop with sound has one running).
    PulseOutput(Render render, Log log, Settings settings);
    PulseOutput(Render render, Log log) : PulseOutput(std::move(render), std::move(log), Settings{}) {}
    ~PulseOutput();
    PulseOutput(const PulseOutput&) = delete;
    PulseOutput& operator=(const PulseOutput&) = delete;

    // Waits at most `timeout` for the open under way to succeed or fail.
    State waitWhileOpening(std::chrono::milliseconds timeout);
    State state() const { return state_.load(std::memory_order_acquire); }
    // When the stream is closed (no server, or it went away), asks the audio
    // thread to open it again. Returns at once.
    void reopenIfClosed();
    // How many times a stream became ready, and why the last open or stream failed.
    int opens() const { return opens_.load(); }
    std::string lastError() const;

private:
    void run();
    void connect();   // audio thread
    void teardown();  // audio thread
    void openStream();
    void fail(const std::string& why);
    void setState(State s);
    void write(std::size_t bytes);
    void wake();  // any thread

    static void onWake(pa_mainloop_api*, pa_io_event*, int fd, pa_io_event_flags_t, void*);
    static void onContextState(pa_context* c, void* self);
    static void onStreamState(pa_stream* s, void* self);
    static void onWrite(pa_stream* s, std::size_t bytes, void* self);

    Render render_;
    Log log_;
    Settings settings_;
    pa_mainloop* loop_ = nullptr;
    int wakeFd_ = -1;
    pa_context* context_ = nullptr;  // audio thread only
    pa_stream* stream_ = nullptr;    // audio thread only
    std::atomic<State> state_{State::Opening};
    std::atomic<bool> reopen_{false};
    std::atomic<bool> quit_{false};
    std::atomic<int> opens_{0};
    bool everOpen_ = false;     // audio thread only
    std::atomic<bool> reportedDown_{false};  // one line per outage
    mutable std::mutex mutex_;  // guards error_, and pairs with settled_
    std::condition_variable settled_;
    std::string error_;
    std::thread thread_;
};

} // namespace slots::audio
