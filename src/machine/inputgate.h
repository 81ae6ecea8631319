#pragma once
// Holds back the player's input while the machine is busy (the reel scroll,
// the pauses): mouse presses, keys, shortcuts and deferred requests such as a
// close are queued and delivered in order when the gate opens. Painting and
// timers go on. Nothing queued is dropped.

#include <QEvent>
#include <QObject>
#include <QPointer>

#include <deque>
#include <functional>
#include <memory>

namespace slots::machine {

class InputGate final : public QObject {
    Q_OBJECT
public:
    explicit InputGate(QObject* parent = nullptr);
    ~InputGate() override;

    // Closings nest; input flows again when every close has been opened.
    void close();
    void open();
    bool isClosed() const { return closed_ > 0; }

    // Runs fn now when open, or in its place in the queue when closed.
    void deliver(std::function<void()> fn);

    std::size_t heldCount() const { return held_.size(); }

    static bool isHeldType(QEvent::Type type);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Held {
        QPointer<QObject> target;
        std::unique_ptr<QEvent> event;
        std::function<void()> action;
    };
    void flush();

    int closed_ = 0;
    bool flushing_ = false;
    bool passing_ = false; // a held event is being delivered now
    std::deque<Held> held_;
};

} // namespace slots::machine
