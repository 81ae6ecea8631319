// Screen resolution and size (IsScreenFontSmall; display modes).

#include <QScreen>
#include <gtest/gtest.h>

#include "guiapp.h"
#include "platform/displaymodes.h"
#include "platform/screen.h"

namespace slots::test {
namespace {

TEST(Screen, OffscreenPrimaryScreenIs96Dpi)
{
    guiApp();
    EXPECT_EQ(screenLogicalDpiX(), 96);
    const QScreen* screen = QGuiApplication::primaryScreen();
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screenSizePixels(), screen->size());  // device pixel ratio 1 here
    QtScreenInfo info;
    EXPECT_EQ(info.logicalDpiX(), 96);
    EXPECT_EQ(info.sizePixels(), screen->size());
}

TEST(Screen, IsScreenFontSmallAcceptsExactly96)
{
    std::int32_t screendpi = 0;
    EXPECT_TRUE(isScreenFontSmall(FixedScreenInfo{96}, screendpi));
    EXPECT_EQ(screendpi, 96);
    EXPECT_FALSE(isScreenFontSmall(FixedScreenInfo{120}, screendpi));
    EXPECT_EQ(screendpi, 120);
    EXPECT_FALSE(isScreenFontSmall(FixedScreenInfo{72}, screendpi));
    EXPECT_EQ(screendpi, 72);
}

TEST(Screen, FixedScreenInfoCanChange)
{
    FixedScreenInfo info(96, QSize(800, 600));
    EXPECT_EQ(info.sizePixels(), QSize(800, 600));
    info.setDpi(120);
    info.setSize(QSize(1280, 600));
    EXPECT_EQ(info.logicalDpiX(), 120);
    EXPECT_EQ(info.sizePixels(), QSize(1280, 600));
}

TEST(DisplayModes, OffscreenGetsTheNoOpImplementation)
{
    guiApp();
    std::unique_ptr<DisplayModes> modes = makeDisplayModes();
    ASSERT_NE(dynamic_cast<NullDisplayModes*>(modes.get()), nullptr);
    EXPECT_FALSE(modes->setMode(800, 600));
    modes->restoreNormal();
    EXPECT_EQ(modes->screenSize(), screenSizePixels());
}

TEST(DisplayModes, RecordingDoubleRecordsAndPlaysADisplay)
{
    RecordingDisplayModes modes;  // 1024 x 768 with an 800 x 600 mode
    EXPECT_EQ(modes.screenSize(), QSize(1024, 768));
    EXPECT_TRUE(modes.setMode(800, 600));
    EXPECT_EQ(modes.screenSize(), QSize(800, 600));
    EXPECT_FALSE(modes.setMode(640, 480));
    EXPECT_EQ(modes.screenSize(), QSize(800, 600));
    modes.restoreNormal();
    EXPECT_EQ(modes.screenSize(), QSize(1024, 768));
    using R = RecordingDisplayModes::Request;
    const std::vector<R> expected{{R::Set, QSize(800, 600)}, {R::Set, QSize(640, 480)}, {R::Restore, QSize()}};
    EXPECT_EQ(modes.requests(), expected);

    RecordingDisplayModes small(QSize(800, 600));
    EXPECT_EQ(small.screenSize(), QSize(800, 600));
}

} // namespace
} // namespace slots::test
