#pragma once
// Time as the machine window sees it. Every wait of the machine is a callback
// on a Clock, so the GUI thread never sleeps and tests run on virtual time.

#include <QElapsedTimer>
#include <QObject>

#include <cstdint>
#include <functional>
#include <map>
#include <set>
#include <utility>

namespace slots::machine {

class Clock {
public:
    using Id = std::uint64_t;
    virtual ~Clock() = default;
    // Milliseconds since the clock was made.
    virtual std::int64_t now() const = 0;
    // Runs fn once, ms from now (0 = at the next chance, after pending events).
    virtual Id schedule(int ms, std::function<void()> fn) = 0;
    // Forgets a callback that has not run; unknown ids are ignored.
    virtual void cancel(Id id) = 0;
};

// The real clock, on Qt's precise single-shot timers.
class QtClock final : public QObject, public Clock {
public:
    QtClock();
    ~QtClock() override;
    std::int64_t now() const override;
    Id schedule(int ms, std::function<void()> fn) override;
    void cancel(Id id) override;

protected:
    void timerEvent(QTimerEvent* event) override;

private:
    QElapsedTimer elapsed_;
    std::map<int, std::function<void()>> pending_; // by Qt timer id
};

// A clock moved by hand. advance() runs every callback that falls due, in time
// order (ties in scheduling order), including those scheduled meanwhile.
class ManualClock final : public Clock {
public:
    std::int64_t now() const override { return now_; }
    Id schedule(int ms, std::function<void()> fn) override;
    void cancel(Id id) override;

    void advance(std::int64_t ms);
    // Runs callbacks due by now (those scheduled with 0 ms).
    void settle() { advance(0); }
    std::size_t pendingCount() const { return queue_.size(); }
    // Time of the next callback, or -1 when none is pending.
    std::int64_t nextDue() const { return queue_.empty() ? -1 : queue_.begin()->first.first; }

private:
    std::int64_t now_ = 0;
    Id next_ = 1;
    std::map<std::pair<std::int64_t, Id>, std::function<void()>> queue_;
};

// Callbacks scheduled through a scope are cancelled when the scope goes, so
// nothing runs against an object that no longer exists.
class ClockScope {
public:
    explicit ClockScope(Clock& clock) : clock_(clock) {}
    ~ClockScope();
    ClockScope(const ClockScope&) = delete;
    ClockScope& operator=(const ClockScope&) = delete;

    Clock& clock() { return clock_; }
    std::int64_t now() const { return clock_.now(); }
    Clock::Id schedule(int ms, std::function<void()> fn);
    void cancel(Clock::Id id);

private:
    Clock& clock_;
    std::set<Clock::Id> live_;
};

// A periodic timer on a Clock, with the interval/enabled model of the machine's
// timers: enabling a running timer changes nothing, disabling stops it.
class ClockTimer final : public QObject {
    Q_OBJECT
public:
    ClockTimer(Clock& clock, const QString& name, int intervalMs, QObject* parent = nullptr);
    ~ClockTimer() override;

    int interval() const { return interval_; }
    void setInterval(int ms);
    bool isEnabled() const { return enabled_; }
    void setEnabled(bool on);
    void start() { setEnabled(true); }
    void stop() { setEnabled(false); }
    void setTick(std::function<void()> fn) { tick_ = std::move(fn); }
    // Runs one tick now, as the timer would; for tests and the features.
    void fire();

private:
    void arm();

    ClockScope scope_;
    int interval_;
    bool enabled_ = false;
    Clock::Id pending_ = 0;
    std::function<void()> tick_;
};

} // namespace slots::machine
