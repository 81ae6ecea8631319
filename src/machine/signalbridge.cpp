#include "signalbridge.h"

#include <QSocketNotifier>

#include <csignal>
#include <fcntl.h>
#include <unistd.h>

namespace slots::machine {

namespace {

int gPipe[2] = {-1, -1};

void onSignal(int number) {
    const unsigned char byte = static_cast<unsigned char>(number);
    const int saved = errno;
    // Only async-signal-safe calls here; a full pipe just loses a repeat.
    [[maybe_unused]] const ssize_t n = ::write(gPipe[1], &byte, 1);
    errno = saved;
}

constexpr int kSignals[] = {SIGTERM, SIGINT, SIGHUP};

} // namespace

SignalBridge::SignalBridge(QObject* parent) : QObject(parent) {
    if (gPipe[0] < 0) {
        if (::pipe2(gPipe, O_CLOEXEC | O_NONBLOCK) != 0) {
            gPipe[0] = gPipe[1] = -1;
            return;
        }
    }
    for (int s : kSignals) {
        struct sigaction sa {};
        sa.sa_handler = onSignal;
        sigemptyset(&sa.sa_mask);
        sa.sa_flags = SA_RESTART;
        ::sigaction(s, &sa, nullptr);
    }
    notifier_ = new QSocketNotifier(gPipe[0], QSocketNotifier::Read, this);
    connect(notifier_, &QSocketNotifier::activated, this, &SignalBridge::readPipe);
}

SignalBridge::~SignalBridge() {
    for (int s : kSignals) ::signal(s, SIG_DFL);
}

void SignalBridge::readPipe() {
    unsigned char byte = 0;
    while (::read(gPipe[0], &byte, 1) == 1) Q_EMIT terminationRequested(byte);
}

} // namespace slots::machine
