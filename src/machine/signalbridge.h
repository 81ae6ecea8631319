#pragma once
// Turns SIGTERM, SIGINT and SIGHUP into a Qt signal on the GUI thread (a pipe
// written by the handler and watched by the event loop), so ending the session
// runs the same exit path as the close box and the player keeps the credit.

#include <QObject>

class QSocketNotifier;

namespace slots::machine {

class SignalBridge final : public QObject {
    Q_OBJECT
public:
    explicit SignalBridge(QObject* parent = nullptr);
    ~SignalBridge() override;
    // False when the pipe or the handlers could not be set up.
    bool isActive() const { return notifier_ != nullptr; }

Q_SIGNALS:
    void terminationRequested(int signalNumber);

private:
    void readPipe();
    QSocketNotifier* notifier_ = nullptr;
};

} // namespace slots::machine
