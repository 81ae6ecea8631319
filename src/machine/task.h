#pragma once
// A small coroutine task, so that a spin reads top to bottom like the sequence
// it is while every wait returns to the event loop.
//
//   Task spin() { ...; co_await pause(scope, 11); ...; co_await scrollreels(); }
//
// A Task starts when it is awaited (the awaiter resumes when it ends) or when
// start() lets it run on its own. Waits resume from the clock's callbacks, and
// the end of a task hands control straight to its awaiter, so the stack depth
// does not grow with the number of steps or spins.

#include <coroutine>
#include <exception>
#include <utility>

#include "clock.h"

namespace slots::machine {

class [[nodiscard]] Task {
public:
    struct promise_type;
    using Handle = std::coroutine_handle<promise_type>;

    struct promise_type {
        std::coroutine_handle<> continuation;
        std::exception_ptr error;
        bool detached = false;

        Task get_return_object() { return Task{Handle::from_promise(*this)}; }
        std::suspend_always initial_suspend() noexcept { return {}; }
        struct Final {
            bool await_ready() noexcept { return false; }
            std::coroutine_handle<> await_suspend(Handle h) noexcept {
                promise_type& p = h.promise();
                if (p.detached) {
                    h.destroy();
                    return std::noop_coroutine();
                }
                return p.continuation ? p.continuation : std::noop_coroutine();
            }
            void await_resume() noexcept {}
        };
        Final final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() {
            // A task running on its own has nobody to hand the error to: let it
            // reach whoever resumed it (the event loop, or a test's clock).
            if (detached) throw;
            error = std::current_exception();
        }
    };

    Task() = default;
    Task(Task&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
    Task& operator=(Task&& other) noexcept {
        if (this != &other) {
            reset();
            handle_ = std::exchange(other.handle_, {});
        }
        return *this;
    }
    Task(const Task&) = delete;
    Task& operator=(const Task&) = delete;
    ~Task() { reset(); }

    // Runs the task on its own; it frees itself when it ends.
    void start() && {
        Handle h = std::exchange(handle_, {});
        if (!h) return;
        h.promise().detached = true;
        h.resume();
    }

    auto operator co_await() && noexcept {
        struct Awaiter {
            Handle h;
            bool await_ready() const noexcept { return !h || h.done(); }
            std::coroutine_handle<> await_suspend(std::coroutine_handle<> awaiting) noexcept {
                h.promise().continuation = awaiting;
                return h;
            }
            void await_resume() const {
                if (h && h.promise().error) std::rethrow_exception(h.promise().error);
            }
        };
        return Awaiter{handle_};
    }

private:
    explicit Task(Handle h) : handle_(h) {}
    void reset() {
        if (handle_) handle_.destroy();
        handle_ = {};
    }
    Handle handle_;
};

// co_await pause(scope, ms): resumes ms later on the scope's clock. The window
// keeps running its events meanwhile.
struct Pause {
    ClockScope& scope;
    int ms;
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<> h) { scope.schedule(ms, [h] { h.resume(); }); }
    void await_resume() const noexcept {}
};
inline Pause pause(ClockScope& scope, int ms) { return Pause{scope, ms}; }

} // namespace slots::machine
