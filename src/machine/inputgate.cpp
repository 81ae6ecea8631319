#include "inputgate.h"

#include <QCoreApplication>

namespace slots::machine {

InputGate::InputGate(QObject* parent) : QObject(parent) {
    if (QCoreApplication::instance()) QCoreApplication::instance()->installEventFilter(this);
}

InputGate::~InputGate() {
    if (QCoreApplication::instance()) QCoreApplication::instance()->removeEventFilter(this);
}

bool InputGate::isHeldType(QEvent::Type type) {
    switch (type) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::Shortcut:
    case QEvent::Wheel:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
        return true;
    default:
        return false;
    }
}

void InputGate::close() { ++closed_; }

void InputGate::open() {
    if (closed_ == 0) return;
    if (--closed_ == 0) flush();
}

void InputGate::deliver(std::function<void()> fn) {
    if (!isClosed() && held_.empty()) {
        if (fn) fn();
        return;
    }
    held_.push_back(Held{nullptr, nullptr, std::move(fn)});
    if (!isClosed()) flush();
}

bool InputGate::eventFilter(QObject* watched, QEvent* event) {
    if (passing_ || !isHeldType(event->type())) return false;
    // While closed, and while older input is still waiting, new input queues up
    // behind it so the order is kept.
    if (!isClosed() && held_.empty()) return false;
    held_.push_back(Held{watched, std::unique_ptr<QEvent>(event->clone()), {}});
    return true;
}

void InputGate::flush() {
    if (flushing_) return;
    flushing_ = true;
    // A delivered event may close the gate again (a key that starts a spin):
    // what is left then waits for the next opening.
    while (!isClosed() && !held_.empty()) {
        Held h = std::move(held_.front());
        held_.pop_front();
        if (h.action) {
            h.action();
        } else if (h.target && h.event) {
            passing_ = true;
            QCoreApplication::sendEvent(h.target, h.event.get());
            passing_ = false;
        }
    }
    flushing_ = false;
}

} // namespace slots::machine
