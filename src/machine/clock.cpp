#include "clock.h"

#include <QTimerEvent>

namespace slots::machine {

QtClock::QtClock() { elapsed_.start(); }

QtClock::~QtClock() {
    for (const auto& entry : pending_) killTimer(entry.first);
}

std::int64_t QtClock::now() const { return elapsed_.elapsed(); }

Clock::Id QtClock::schedule(int ms, std::function<void()> fn) {
    // Precise timers: the reel scroll sleeps 11 ms per step and a coarse timer
    // would stretch a spin by a quarter.
    const int id = startTimer(ms < 0 ? 0 : ms, Qt::PreciseTimer);
    if (id == 0) return 0;
    pending_[id] = std::move(fn);
    return static_cast<Id>(id);
}

void QtClock::cancel(Id id) {
    auto it = pending_.find(static_cast<int>(id));
    if (it == pending_.end()) return;
    killTimer(it->first);
    pending_.erase(it);
}

void QtClock::timerEvent(QTimerEvent* event) {
    const int id = event->timerId();
    killTimer(id);
    auto it = pending_.find(id);
    if (it == pending_.end()) return;
    auto fn = std::move(it->second);
    pending_.erase(it);
    if (fn) fn();
}

Clock::Id ManualClock::schedule(int ms, std::function<void()> fn) {
    const Id id = next_++;
    queue_.emplace(std::make_pair(now_ + (ms < 0 ? 0 : ms), id), std::move(fn));
    return id;
}

void ManualClock::cancel(Id id) {
    for (auto it = queue_.begin(); it != queue_.end(); ++it) {
        if (it->first.second == id) {
            queue_.erase(it);
            return;
        }
    }
}

void ManualClock::advance(std::int64_t ms) {
    const std::int64_t target = now_ + (ms < 0 ? 0 : ms);
    while (!queue_.empty() && queue_.begin()->first.first <= target) {
        auto it = queue_.begin();
        now_ = it->first.first;
        auto fn = std::move(it->second);
        queue_.erase(it);
        if (fn) fn();
    }
    now_ = target;
}

ClockScope::~ClockScope() {
    for (Clock::Id id : live_) clock_.cancel(id);
}

Clock::Id ClockScope::schedule(int ms, std::function<void()> fn) {
    // The id is only known after scheduling; the callback looks it up late.
    auto idHolder = std::make_shared<Clock::Id>(0);
    const Clock::Id id = clock_.schedule(ms, [this, idHolder, fn = std::move(fn)] {
        live_.erase(*idHolder);
        if (fn) fn();
    });
    *idHolder = id;
    if (id != 0) live_.insert(id);
    return id;
}

void ClockScope::cancel(Clock::Id id) {
    if (live_.erase(id) > 0) clock_.cancel(id);
}

ClockTimer::ClockTimer(Clock& clock, const QString& name, int intervalMs, QObject* parent)
    : QObject(parent), scope_(clock), interval_(intervalMs) {
    setObjectName(name);
}

ClockTimer::~ClockTimer() = default;

void ClockTimer::setInterval(int ms) {
    interval_ = ms;
    if (enabled_) {
        scope_.cancel(pending_);
        arm();
    }
}

void ClockTimer::setEnabled(bool on) {
    if (on == enabled_) return;
    enabled_ = on;
    if (on) {
        arm();
    } else {
        scope_.cancel(pending_);
        pending_ = 0;
    }
}

void ClockTimer::arm() {
    pending_ = scope_.schedule(interval_ > 0 ? interval_ : 1, [this] {
        pending_ = 0;
        // Re-arm before the tick: the tick may disable the timer, or re-enable it.
        arm();
        if (tick_) tick_();
    });
}

void ClockTimer::fire() {
    if (tick_) tick_();
}

} // namespace slots::machine
