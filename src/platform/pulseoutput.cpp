/*
 * Plays rendered sound through PulseAudio on a thread of its own that runs a PulseAudio main loop,
 * woken through an eventfd that the loop watches. On that thread a connect request makes a
 * context; once the context is ready, a mono 16-bit playback stream opens, and its write callback
 * fills the server's buffers from the render function. The state goes from Opening to Open or
 * Closed under mutex_, and settled_ wakes callers blocked in waitWhileOpening. Other threads ask
 * for a new connection through reopen_ and the eventfd, and a failure is logged only once until a
 * stream opens again.
 */
#include "pulseoutput.h"

#include <pulse/context.h>
#include <pulse/error.h>
#include <pulse/mainloop.h>
#include <pulse/stream.h>

#include <sys/eventfd.h>
#include <unistd.h>

#include <string>

namespace slots::audio {

PulseOutput::PulseOutput(Render render, Log log, Settings settings)
    : render_(std::move(render)), log_(std::move(log)), settings_(settings)
{
    loop_ = pa_mainloop_new();
    // Without a loop the thread is never started, so thread_ stays unjoinable and reopenIfClosed
    // does nothing.
    if (!loop_) {
        fail("cannot make a PulseAudio main loop");
        return;
    }
    // Our own wake-up: pa_mainloop_wakeup() is lost when it comes just
    // before the loop prepares its poll, and an eventfd keeps its count.
    wakeFd_ = ::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
    pa_mainloop_api* api = pa_mainloop_get_api(loop_);
    // The io event calls onWake on the loop thread whenever the eventfd is readable, which ends a
    // blocking iterate.
    if (wakeFd_ < 0 || !api->io_new(api, wakeFd_, PA_IO_EVENT_INPUT, &PulseOutput::onWake, this)) {
        fail("cannot make a wake-up event");
        return;
    }
    // The first connect is requested before the thread starts, so its first pass connects without
    // a wake-up.
    reopen_.store(true);
    thread_ = std::thread([this] { run(); });
}

PulseOutput::~PulseOutput()
{
    // quit_ is set before the wake, so the loop sees it on its next check and tears the stream
    // down on its own thread.
    if (thread_.joinable()) {
        quit_.store(true);
        wake();
        thread_.join();
    }
    if (loop_) pa_mainloop_free(loop_);  // frees the wake-up's io event too
    if (wakeFd_ >= 0) ::close(wakeFd_);
}

PulseOutput::State PulseOutput::waitWhileOpening(std::chrono::milliseconds timeout)
{
    std::unique_lock lock(mutex_);
    // The predicate is checked under the lock that setState stores under, so a change between
    // check and sleep is not missed.
    if (settled_.wait_for(lock, timeout, [this] { return state() != State::Opening; })) return state();
    lock.unlock();
    // Still opening: a server that took the connection and does not answer.
    // Say so now; the audio thread keeps waiting for it without a word.
    if (!reportedDown_.exchange(true) && log_)
        log_("No audio output yet (the sound server does not answer within " + std::to_string(timeout.count()) +
             " ms): the machine is silent until it does.");
    return State::Opening;
}

void PulseOutput::reopenIfClosed()
{
    // Opening and Open return at once; Closed reopens only while the loop thread runs.
    if (state() != State::Closed || !thread_.joinable()) return;
    // Opening is marked here so that plays in a row ask only once.
    State expected = State::Closed;
    // Of several callers that see Closed, only the one whose compare-exchange succeeds posts the
    // request.
    if (!state_.compare_exchange_strong(expected, State::Opening)) return;
    reopen_.store(true, std::memory_order_release);
    wake();
}

void PulseOutput::wake()
{
    // An eventfd write must be exactly eight bytes, hence the 64-bit counter.
    const std::uint64_t one = 1;
    // Non-blocking; a full counter means a wake-up is pending anyway.
    [[maybe_unused]] const auto n = ::write(wakeFd_, &one, sizeof one);
}

void PulseOutput::onWake(pa_mainloop_api*, pa_io_event*, int fd, pa_io_event_flags_t, void*)
{
    std::uint64_t count = 0;
    // Reading resets the eventfd counter to zero, so it stays unreadable until the next wake; the
    // value itself is unused.
    [[maybe_unused]] const auto n = ::read(fd, &count, sizeof count);
}

std::string PulseOutput::lastError() const
{
    // error_ is written on the loop thread, so it is read under the same mutex.
    std::lock_guard lock(mutex_);
    return error_;
}

void PulseOutput::setState(State s)
{
    {
        std::lock_guard lock(mutex_);
        state_.store(s, std::memory_order_release);
    }
    settled_.notify_all();
}

void PulseOutput::fail(const std::string& why)
{
    {
        std::lock_guard lock(mutex_);
        error_ = why;
    }
    // One line when the output is first found missing and one when an open
    // stream is lost; retries that fail again stay quiet.
    if (!reportedDown_.exchange(true) && log_) {
        log_(everOpen_ ? "Audio output lost (" + why + "): it is opened again at the next sound."
                       : "No audio output (" + why + "): the machine plays no sound.");
    }
    // Closed lets the next reopenIfClosed try again.
    setState(State::Closed);
}

void PulseOutput::run()
{
    while (!quit_.load(std::memory_order_acquire)) {
        // The exchange clears the request and takes it in one step, so a request made during
        // connect is kept for the next pass.
        if (reopen_.exchange(false, std::memory_order_acq_rel)) connect();
        // Blocks until an event; a negative result ends the loop and tears down.
        if (pa_mainloop_iterate(loop_, 1, nullptr) < 0) break;  // returns after each wake-up
    }
    teardown();
}

void PulseOutput::teardown()
{
    if (stream_) {
        // Callbacks are cleared first, so the disconnect's state changes do not reach
        // onStreamState or fail.
        pa_stream_set_state_callback(stream_, nullptr, nullptr);
        pa_stream_set_write_callback(stream_, nullptr, nullptr);
        pa_stream_disconnect(stream_);
        pa_stream_unref(stream_);
        stream_ = nullptr;
    }
    if (context_) {
        pa_context_set_state_callback(context_, nullptr, nullptr);
        pa_context_disconnect(context_);
        pa_context_unref(context_);
        context_ = nullptr;
    }
}

void PulseOutput::connect()
{
    // Any earlier context and stream go first, so at most one of each exists.
    teardown();
    setState(State::Opening);
    context_ = pa_context_new(pa_mainloop_get_api(loop_), "slots_zel");
    if (!context_) {
        fail("cannot make a PulseAudio context");
        return;
    }
    pa_context_set_state_callback(context_, &PulseOutput::onContextState, this);
    // NOAUTOSPAWN starts no server when none runs; a null server name means the default one. Later
    // failures arrive through onContextState.
    if (pa_context_connect(context_, nullptr, PA_CONTEXT_NOAUTOSPAWN, nullptr) < 0)
        fail(pa_strerror(pa_context_errno(context_)));
}

void PulseOutput::onContextState(pa_context* c, void* self)
{
    auto* out = static_cast<PulseOutput*>(self);
    switch (pa_context_get_state(c)) {
    case PA_CONTEXT_READY:
        out->openStream();
        break;
    case PA_CONTEXT_FAILED:
    case PA_CONTEXT_TERMINATED:
        out->fail(pa_strerror(pa_context_errno(c)));
        break;
    default:
        break;
    }
}

void PulseOutput::openStream()
{
    // Signed 16-bit little-endian samples, one channel, at the configured rate.
    const pa_sample_spec format{PA_SAMPLE_S16LE, std::uint32_t(settings_.rate), 1};
    stream_ = pa_stream_new(context_, "sounds", &format, nullptr);
    if (!stream_) {
        fail(pa_strerror(pa_context_errno(context_)));
        return;
    }
    auto bytes = [&](int ms) { return std::uint32_t(pa_usec_to_bytes(pa_usec_t(ms) * 1000, &format)); };
    pa_buffer_attr attr{};
    // Fields set to -1 keep the server's defaults; only the target length and the minimum request
    // come from settings.
    attr.maxlength = std::uint32_t(-1);
    attr.tlength = bytes(settings_.targetMs);
    attr.prebuf = std::uint32_t(-1);
    attr.minreq = bytes(settings_.requestMs);
    attr.fragsize = std::uint32_t(-1);
    pa_stream_set_state_callback(stream_, &PulseOutput::onStreamState, this);
    pa_stream_set_write_callback(stream_, &PulseOutput::onWrite, this);
    // ADJUST_LATENCY: the target covers the server's own buffer too.
    if (pa_stream_connect_playback(stream_, nullptr, &attr, PA_STREAM_ADJUST_LATENCY, nullptr, nullptr) < 0)
        fail(pa_strerror(pa_context_errno(context_)));
}

void PulseOutput::onStreamState(pa_stream* s, void* self)
{
    auto* out = static_cast<PulseOutput*>(self);
    switch (pa_stream_get_state(s)) {
    case PA_STREAM_READY:
        // Logs an opening only after a failure or a slow open was reported, and clears the flag so
        // the next failure is reported again.
        if (out->reportedDown_.exchange(false) && out->log_)
            out->log_(out->everOpen_ ? "Audio output opened again." : "Audio output opened.");
        out->everOpen_ = true;
        out->opens_.fetch_add(1);
        out->setState(State::Open);
        break;
    case PA_STREAM_FAILED:
    case PA_STREAM_TERMINATED:
        out->fail(pa_strerror(pa_context_errno(pa_stream_get_context(s))));
        break;
    default:
        break;
    }
}

void PulseOutput::onWrite(pa_stream*, std::size_t bytes, void* self)
{
    static_cast<PulseOutput*>(self)->write(bytes);
}

void PulseOutput::write(std::size_t bytes)
{
    while (bytes >= sizeof(std::int16_t)) {
        void* data = nullptr;
        std::size_t n = bytes;
        // The server's buffer may be smaller than asked; any failure stops this round until the
        // next write request.
        if (pa_stream_begin_write(stream_, &data, &n) < 0 || !data || n < sizeof(std::int16_t)) return;
        // Rounded down to whole samples, e.g. n = 7 becomes 6 bytes, three samples.
        n -= n % sizeof(std::int16_t);
        render_(static_cast<std::int16_t*>(data), n / sizeof(std::int16_t));
        if (pa_stream_write(stream_, data, n, nullptr, 0, PA_SEEK_RELATIVE) < 0) return;
        bytes -= n;
    }
}

} // namespace slots::audio
