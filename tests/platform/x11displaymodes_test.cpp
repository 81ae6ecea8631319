// Display modes over RandR on a private Xvfb: add an 800 x 600
// mode, switch to it and back, and check the root window's size.

#include <QGuiApplication>
#include <QScreen>
#include <QElapsedTimer>
#include <gtest/gtest.h>
#include <memory>

#include "platform/displaymodes.h"
#include "platform/screen.h"
#include "platform/x11displaymodes.h"
#include "xvfbserver.h"

#include <X11/Xlib.h>

namespace slots::test {
namespace {

QSize rootSizeOf(Display* d)
{
    XWindowAttributes a{};
    XGetWindowAttributes(d, DefaultRootWindow(d), &a);
    return {a.width, a.height};
}

class X11DisplayModesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (XvfbServer::executable().isEmpty()) {
            GTEST_SKIP() << "Xvfb is not installed (Debian package xvfb): RandR mode switching not tested";
        }
        ASSERT_TRUE(server_.start(QStringLiteral("1024x768x24"))) << server_.error().toStdString();
        adder_ = std::make_unique<X11ModeAdder>(server_.display());
        ASSERT_TRUE(adder_->connected());
        // The connection the code under test uses, as Qt's would be.
        display_ = XOpenDisplay(server_.display().toLocal8Bit().constData());
        ASSERT_NE(display_, nullptr);
        ASSERT_TRUE(X11DisplayModes::supported(display_)) << "Xvfb without RandR 1.2";
        // A second, independent observer of the screen.
        observer_ = XOpenDisplay(server_.display().toLocal8Bit().constData());
        ASSERT_NE(observer_, nullptr);
    }
    void TearDown() override
    {
        // Every client goes before the server: Xlib ends the process when its
        // server disappears under it.
        if (observer_) XCloseDisplay(observer_);
        if (display_) XCloseDisplay(display_);
        adder_.reset();
        server_.stop();
    }
    QSize rootSize() const { return rootSizeOf(observer_); }

    XvfbServer server_;
    std::unique_ptr<X11ModeAdder> adder_;
    Display* display_ = nullptr;
    Display* observer_ = nullptr;
};

TEST_F(X11DisplayModesTest, XvfbOffersOnlyItsStartSize)
{
    X11DisplayModes modes(display_);
    EXPECT_EQ(modes.screenSize(), QSize(1024, 768));
    EXPECT_FALSE(modes.setMode(800, 600));  // no such mode: refused, nothing changes
    EXPECT_FALSE(modes.changed());
    EXPECT_EQ(rootSize(), QSize(1024, 768));
}

TEST_F(X11DisplayModesTest, SwitchesTo800x600AndBack)
{
    ASSERT_TRUE(adder_->addMode(800, 600));
    X11DisplayModes modes(display_);
    ASSERT_TRUE(modes.setMode(800, 600));
    EXPECT_TRUE(modes.changed());
    EXPECT_EQ(rootSize(), QSize(800, 600));
    EXPECT_EQ(modes.screenSize(), QSize(800, 600));

    modes.restoreNormal();
    EXPECT_FALSE(modes.changed());
    EXPECT_EQ(rootSize(), QSize(1024, 768));
    EXPECT_EQ(modes.screenSize(), QSize(1024, 768));

    // And again: the switch can be repeated.
    ASSERT_TRUE(modes.setMode(800, 600));
    EXPECT_EQ(rootSize(), QSize(800, 600));
    modes.restoreNormal();
    EXPECT_EQ(rootSize(), QSize(1024, 768));
}

TEST_F(X11DisplayModesTest, RestoreReturnsToTheModeBeforeTheFirstChange)
{
    ASSERT_TRUE(adder_->addMode(800, 600));
    ASSERT_TRUE(adder_->addMode(640, 480));
    X11DisplayModes modes(display_);
    ASSERT_TRUE(modes.setMode(800, 600));
    ASSERT_TRUE(modes.setMode(640, 480));
    EXPECT_EQ(rootSize(), QSize(640, 480));
    modes.restoreNormal();
    EXPECT_EQ(rootSize(), QSize(1024, 768));
}

TEST_F(X11DisplayModesTest, RestoreWithoutAChangeDoesNothing)
{
    ASSERT_TRUE(adder_->addMode(800, 600));
    // Someone else (the user, another program) set 800 x 600 before us.
    {
        X11DisplayModes other(observer_);
        ASSERT_TRUE(other.setMode(800, 600));
    }
    X11DisplayModes modes(display_);
    modes.restoreNormal();  // the exit path always asks; we never changed anything
    EXPECT_EQ(rootSize(), QSize(800, 600));
    EXPECT_FALSE(modes.changed());
    // Asking for the size the screen has already is no change either.
    EXPECT_TRUE(modes.setMode(800, 600));
    EXPECT_FALSE(modes.changed());
}

TEST_F(X11DisplayModesTest, TheApplicationOnXcbGetsTheRandrImplementation)
{
    ASSERT_TRUE(adder_->addMode(800, 600));
    // A desktop set to 120 dots per inch, as xrdb would set it.
    ASSERT_TRUE(adder_->setResources("Xft.dpi:\t120\n"));
    qputenv("DISPLAY", server_.display().toLocal8Bit());
    qputenv("QT_QPA_PLATFORM", "xcb");
    static int argc = 1;
    static char name[] = "platform_x11_tests";
    static char* argv[] = {name, nullptr};
    auto app = std::make_unique<QGuiApplication>(argc, argv);
    ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb"));

    // Qt 6 scales this desktop by 1.25 and calls it 96 DPI; we report the
    // desktop's own setting and its device pixels.
    EXPECT_EQ(screenLogicalDpiX(), 120);
    EXPECT_EQ(screenSizePixels(), QSize(1024, 768));
    QtScreenInfo info;
    std::int32_t screendpi = 0;
    EXPECT_FALSE(isScreenFontSmall(info, screendpi));
    EXPECT_EQ(screendpi, 120);

    {
        std::unique_ptr<DisplayModes> modes = makeDisplayModes();
        ASSERT_NE(dynamic_cast<X11DisplayModes*>(modes.get()), nullptr);
        EXPECT_EQ(modes->screenSize(), QSize(1024, 768));
        ASSERT_TRUE(modes->setMode(800, 600));
        EXPECT_EQ(modes->screenSize(), QSize(800, 600));
        EXPECT_EQ(rootSize(), QSize(800, 600));
        // Qt hears of the change through RandR events.
        QElapsedTimer clock;
        clock.start();
        while (screenSizePixels() != QSize(800, 600) && clock.elapsed() < 5000) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        }
        EXPECT_EQ(screenSizePixels(), QSize(800, 600));
        modes->restoreNormal();
        EXPECT_EQ(rootSize(), QSize(1024, 768));
    }
    app.reset();
}

} // namespace
} // namespace slots::test
