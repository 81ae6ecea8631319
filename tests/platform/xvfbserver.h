#pragma once
// Test kit for display modes: a private Xvfb server, and a client that adds
// modes to it. For this folder's tests and any other test that needs an X11
// display with an 800 x 600 mode.
//
// On mode lifetime: RandR frees a mode made by XRRCreateMode when its client
// disconnects unless an output holds it by then; so `xrandr --newmode` in one
// run and `xrandr --addmode` in the next fails ("cannot find mode"). Creating
// and adding in one connection, as X11ModeAdder does, is what matters; with
// Debian 12's Xvfb an added mode stayed usable after the client left. The
// adder keeps its connection open anyway, which is harmless.

#include <QProcess>
#include <QString>
#include <QStringList>

struct _XDisplay;

namespace slots::test {

class XvfbServer {
public:
    XvfbServer() = default;
    ~XvfbServer() { stop(); }
    XvfbServer(const XvfbServer&) = delete;
    XvfbServer& operator=(const XvfbServer&) = delete;

    // The Xvfb program, or empty when it is not installed (Debian: xvfb).
    static QString executable();

    // Starts `Xvfb -displayfd 1 -screen 0 <screen> -nolisten tcp -noreset` on
    // a display number the server picks itself (no race with other tests),
    // then waits for the server's socket, at most `timeoutMs`.
    bool start(const QString& screen = QStringLiteral("1024x768x24"), int timeoutMs = 10000);
    // Ends the server (terminate, then kill) and waits for it.
    void stop();

    // ":N" once started.
    QString display() const { return display_; }
    // Why start() failed.
    QString error() const { return error_; }

private:
    QProcess process_;
    QString display_;
    QString error_;
};

// One X client connection that adds modes to an output and keeps them while
// it lives.
class X11ModeAdder {
public:
    explicit X11ModeAdder(const QString& display);
    ~X11ModeAdder();
    X11ModeAdder(const X11ModeAdder&) = delete;
    X11ModeAdder& operator=(const X11ModeAdder&) = delete;

    bool connected() const { return display_ != nullptr; }
    // Creates a w x h mode at 60 Hz (XRRCreateMode) and adds it to the primary
    // output, else the first connected one (XRRAddOutputMode).
    bool addMode(int w, int h);
    // Sets a root-window resource, e.g. "Xft.dpi:\t120\n" (as xrdb would).
    bool setResources(const QByteArray& resources);

private:
    _XDisplay* display_ = nullptr;
};

} // namespace slots::test
