#include "xvfbserver.h"

#include <QDeadlineTimer>
#include <QFileInfo>
#include <QStandardPaths>
#include <QThread>

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/extensions/Xrandr.h>

#include <cstring>

namespace slots::test {

QString XvfbServer::executable()
{
    return QStandardPaths::findExecutable(QStringLiteral("Xvfb"));
}

bool XvfbServer::start(const QString& screen, int timeoutMs)
{
    stop();
    const QString program = executable();
    if (program.isEmpty()) {
        error_ = QStringLiteral("Xvfb is not installed");
        return false;
    }
    process_.setProgram(program);
    process_.setArguments({"-displayfd", "1", "-screen", "0", screen, "-nolisten", "tcp", "-noreset"});
    process_.setProcessChannelMode(QProcess::SeparateChannels);
    process_.start();
    if (!process_.waitForStarted(timeoutMs)) {
        error_ = QStringLiteral("Xvfb did not start: ") + process_.errorString();
        return false;
    }
    // The server writes its display number once it accepts connections.
    const QDeadlineTimer deadline(timeoutMs);
    QByteArray out;
    while (!out.contains('\n')) {
        if (deadline.hasExpired() || process_.state() != QProcess::Running) {
            error_ = QStringLiteral("Xvfb gave no display number: ") + QString::fromLocal8Bit(process_.readAllStandardError());
            stop();
            return false;
        }
        process_.waitForReadyRead(50);
        out += process_.readAllStandardOutput();
    }
    const QString number = QString::fromLatin1(out.left(out.indexOf('\n'))).trimmed();
    display_ = QLatin1Char(':') + number;
    // And its socket is there (polled, in case the number came first).
    const QString socket = QStringLiteral("/tmp/.X11-unix/X") + number;
    while (!QFileInfo::exists(socket)) {
        if (deadline.hasExpired()) {
            error_ = QStringLiteral("no socket ") + socket;
            stop();
            return false;
        }
        QThread::msleep(20);
    }
    return true;
}

void XvfbServer::stop()
{
    if (process_.state() != QProcess::NotRunning) {
        process_.terminate();
        if (!process_.waitForFinished(3000)) {
            process_.kill();
            process_.waitForFinished(3000);
        }
    }
    display_.clear();
}

X11ModeAdder::X11ModeAdder(const QString& display)
    : display_(XOpenDisplay(display.toLocal8Bit().constData()))
{
}

X11ModeAdder::~X11ModeAdder()
{
    if (display_) XCloseDisplay(display_);
}

bool X11ModeAdder::addMode(int w, int h)
{
    if (!display_) return false;
    Display* d = display_;
    const Window root = DefaultRootWindow(d);
    XRRScreenResources* res = XRRGetScreenResourcesCurrent(d, root);
    if (!res) return false;
    RROutput output = XRRGetOutputPrimary(d, root);
    for (int i = 0; !output && i < res->noutput; ++i) {
        XRROutputInfo* info = XRRGetOutputInfo(d, res, res->outputs[i]);
        if (info && info->connection == RR_Connected) output = res->outputs[i];
        if (info) XRRFreeOutputInfo(info);
    }
    bool ok = false;
    if (output) {
        // Timings in the manner of the VESA 800 x 600 at 60 Hz mode.
        QByteArray name = QByteArray::number(w) + 'x' + QByteArray::number(h);
        XRRModeInfo mode;
        std::memset(&mode, 0, sizeof mode);
        mode.width = static_cast<unsigned>(w);
        mode.height = static_cast<unsigned>(h);
        mode.hSyncStart = mode.width + 40;
        mode.hSyncEnd = mode.width + 168;
        mode.hTotal = mode.width + 256;
        mode.vSyncStart = mode.height + 1;
        mode.vSyncEnd = mode.height + 5;
        mode.vTotal = mode.height + 28;
        mode.dotClock = static_cast<unsigned long>(mode.hTotal) * mode.vTotal * 60;
        mode.name = name.data();
        mode.nameLength = static_cast<unsigned>(name.size());
        const RRMode id = XRRCreateMode(d, root, &mode);
        if (id) {
            XRRAddOutputMode(d, output, id);
            XSync(d, False);
            ok = true;
        }
    }
    XRRFreeScreenResources(res);
    return ok;
}

bool X11ModeAdder::setResources(const QByteArray& resources)
{
    if (!display_) return false;
    XChangeProperty(display_, DefaultRootWindow(display_), XA_RESOURCE_MANAGER, XA_STRING, 8, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(resources.constData()), static_cast<int>(resources.size()));
    XSync(display_, False);
    return true;
}

} // namespace slots::test
