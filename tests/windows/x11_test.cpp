// The screen-size buttons of the options window on a private Xvfb, through
// the RandR display modes: 800 x 600 and back, measured on the root window.

#include <QPushButton>
#include <gtest/gtest.h>

#include <memory>

#include "platform/linkopener.h"
#include "platform/x11displaymodes.h"
#include "windows/platformservices.h"
#include "windows/secondwindows.h"
#include "windowsfixture.h"
#include "xvfbserver.h"

// Last: Xlib's macros (None, Bool, Status) clash with the headers above.
#include <X11/Xlib.h>

namespace slots::test {
namespace {

class ScreenSizeOnXvfbTest : public WindowsTest {
protected:
    void SetUp() override
    {
        WindowsTest::SetUp();
        if (XvfbServer::executable().isEmpty()) {
            GTEST_SKIP() << "Xvfb is not installed (Debian package xvfb): the screen-size buttons were not tried on X11";
        }
        ASSERT_TRUE(server_.start(QStringLiteral("1024x768x24"))) << server_.error().toStdString();
        adder_ = std::make_unique<X11ModeAdder>(server_.display());
        ASSERT_TRUE(adder_->connected());
        display_ = XOpenDisplay(server_.display().toLocal8Bit().constData());
        observer_ = XOpenDisplay(server_.display().toLocal8Bit().constData());
        ASSERT_NE(display_, nullptr);
        ASSERT_NE(observer_, nullptr);
        ASSERT_TRUE(X11DisplayModes::supported(display_)) << "Xvfb without RandR 1.2";
    }
    void TearDown() override
    {
        menus_.reset();
        modes_.reset();
        // Clients before the server: Xlib ends the process when its server goes.
        if (observer_) XCloseDisplay(observer_);
        if (display_) XCloseDisplay(display_);
        adder_.reset();
        server_.stop();
        WindowsTest::TearDown();
    }

    windows::SecondWindows& menus()
    {
        if (!menus_) {
            modes_ = std::make_unique<X11DisplayModes>(display_);
            windows::WindowServices s = windows::platformWindowServices(*modes_, opener_);
            s.message = messages.fn();
            menus_ = std::make_unique<windows::SecondWindows>(machine, s);
        }
        return *menus_;
    }
    // Opens the options from the menu and presses one of the screen-size buttons.
    void press(const char* name)
    {
        menus().openOptions();
        ASSERT_NE(menus().options(), nullptr);
        auto* b = menus().options()->findChild<QPushButton*>(QString::fromLatin1(name));
        ASSERT_NE(b, nullptr);
        b->click();
        EXPECT_EQ(menus().options(), nullptr) << name << " leaves the options open";
        EXPECT_TRUE(machine.enabled());
    }
    QSize rootSize() const
    {
        XWindowAttributes a{};
        XGetWindowAttributes(observer_, DefaultRootWindow(observer_), &a);
        return {a.width, a.height};
    }

    XvfbServer server_;
    std::unique_ptr<X11ModeAdder> adder_;
    Display* display_ = nullptr;
    Display* observer_ = nullptr;
    std::unique_ptr<X11DisplayModes> modes_;
    RecordingLinkOpener opener_;
    std::unique_ptr<windows::SecondWindows> menus_;
};

TEST_F(ScreenSizeOnXvfbTest, LargeSizeSwitchesTo800x600AndOriginalSwitchesBack)
{
    ASSERT_TRUE(adder_->addMode(800, 600));
    ASSERT_EQ(rootSize(), QSize(1024, 768));

    press("cmdlargescreen");
    EXPECT_EQ(rootSize(), QSize(800, 600));
    EXPECT_EQ(machine.moves.size(), 1u);
    EXPECT_TRUE(messages.shown.empty());

    // On an 800 x 600 screen the button only says so.
    press("cmdlargescreen");
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0].text, "Already 800 X 600 resolution !!\r");
    EXPECT_EQ(rootSize(), QSize(800, 600));
    EXPECT_EQ(machine.moves.size(), 1u);

    press("cmdorigonal");
    EXPECT_EQ(rootSize(), QSize(1024, 768));
    EXPECT_EQ(machine.moves.size(), 2u);
}

TEST_F(ScreenSizeOnXvfbTest, ScreenWithout800x600IsLeftAloneAndNothingIsReported)
{
    press("cmdlargescreen");
    EXPECT_EQ(rootSize(), QSize(1024, 768));
    EXPECT_TRUE(messages.shown.empty());
    EXPECT_EQ(machine.moves.size(), 1u);  // still moved to the corner

    // Never changed: the way back asks for nothing.
    press("cmdorigonal");
    EXPECT_EQ(rootSize(), QSize(1024, 768));
}

} // namespace
} // namespace slots::test
