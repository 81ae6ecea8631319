// The game's window on a private Xvfb: its WM_CLASS is the class the desktop
// file names in StartupWMClass, and the game keeps its instance lock and its
// store in the settings folder it always used.

#include <QDeadlineTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>

#include <csignal>
#include <optional>
#include <utility>

#include "installkit.h"
#include "xvfbserver.h"

// Last: Xlib's macros clash with Qt's headers.
#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace slots::test {
namespace {

// The first top-level window with a class hint, as (instance, class).
std::optional<std::pair<QString, QString>> windowClass(Display* display)
{
    Window root = 0, parent = 0;
    Window* children = nullptr;
    unsigned count = 0;
    if (!XQueryTree(display, DefaultRootWindow(display), &root, &parent, &children, &count)) return std::nullopt;
    std::optional<std::pair<QString, QString>> found;
    for (unsigned i = 0; i < count && !found; ++i) {
        XClassHint hint{};
        if (XGetClassHint(display, children[i], &hint)) {
            found = std::make_pair(QString::fromLatin1(hint.res_name), QString::fromLatin1(hint.res_class));
            XFree(hint.res_name);
            XFree(hint.res_class);
        }
    }
    if (children) XFree(children);
    return found;
}

class WindowClassTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (XvfbServer::executable().isEmpty())
            GTEST_SKIP() << "Xvfb is not installed (Debian package xvfb): the window's class was not read";
        ASSERT_TRUE(server_.start()) << server_.error().toStdString();
        display_ = XOpenDisplay(server_.display().toLocal8Bit().constData());
        ASSERT_NE(display_, nullptr);
    }
    void TearDown() override
    {
        if (game_.state() != QProcess::NotRunning) {
            game_.kill();
            game_.waitForFinished(5000);
        }
        // The client before the server: Xlib ends the process when its server goes.
        if (display_) XCloseDisplay(display_);
        server_.stop();
    }

    XvfbServer server_;
    Display* display_ = nullptr;
    QProcess game_;
};

TEST_F(WindowClassTest, IsTheDesktopFilesStartupWMClassAndTheStoreStaysPut)
{
    QFile desktop(QStringLiteral(SLOTS_DESKTOP_FILE));
    ASSERT_TRUE(desktop.open(QIODevice::ReadOnly));
    const QString startupClass = desktopValue(desktop.readAll(), QStringLiteral("StartupWMClass"));
    ASSERT_FALSE(startupClass.isEmpty());

    QTemporaryDir config;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove(QStringLiteral("QT_QPA_PLATFORM"));
    env.remove(QStringLiteral("WAYLAND_DISPLAY"));
    env.insert(QStringLiteral("DISPLAY"), server_.display());
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), config.path());
    game_.setProcessEnvironment(env);
    game_.start(QStringLiteral(SLOTS_ZEL_PROGRAM), {});
    ASSERT_TRUE(game_.waitForStarted(10000));

    // A real program starting: polled, at most 20 s (more under the sanitizers).
    std::optional<std::pair<QString, QString>> wmClass;
    const QDeadlineTimer deadline(20000);
    while (!(wmClass = windowClass(display_)) && !deadline.hasExpired() && game_.state() == QProcess::Running)
        QThread::msleep(50);
    ASSERT_TRUE(wmClass.has_value()) << "no window; the game said: " << game_.readAllStandardError().toStdString();
    EXPECT_EQ(wmClass->first, "slots_zel");
    EXPECT_EQ(wmClass->second, "slots_zel");
    EXPECT_EQ(wmClass->second, startupClass);
    EXPECT_TRUE(QFileInfo::exists(config.filePath(QStringLiteral("zelslots.instance"))));

    // A termination signal takes the exit path: the record is saved where
    // the store has always been.
    ::kill(static_cast<pid_t>(game_.processId()), SIGTERM);
    ASSERT_TRUE(game_.waitForFinished(20000));
    EXPECT_EQ(game_.exitCode(), 0) << game_.readAllStandardError().toStdString();
    EXPECT_TRUE(QFileInfo::exists(config.filePath(QStringLiteral("zelslots.ini"))));
}

} // namespace
} // namespace slots::test
