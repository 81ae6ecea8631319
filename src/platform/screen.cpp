#include "screen.h"

#include <QGuiApplication>
#include <QScreen>
#include <cmath>

namespace slots {

namespace {
QScreen* primaryScreen()
{
    return qobject_cast<QGuiApplication*>(QCoreApplication::instance()) ? QGuiApplication::primaryScreen()
                                                                          : nullptr;
}
} // namespace

int screenLogicalDpiX()
{
    const QScreen* screen = primaryScreen();
    if (!screen) return 0;
    return static_cast<int>(std::lround(screen->logicalDotsPerInchX() * screen->devicePixelRatio()));
}

QSize screenSizePixels()
{
    const QScreen* screen = primaryScreen();
    if (!screen) return {};
    const qreal ratio = screen->devicePixelRatio();
    const QSize size = screen->size();
    return {static_cast<int>(std::lround(size.width() * ratio)), static_cast<int>(std::lround(size.height() * ratio))};
}

int QtScreenInfo::logicalDpiX() const
{
    return screenLogicalDpiX();
}

QSize QtScreenInfo::sizePixels() const
{
    return screenSizePixels();
}

bool isScreenFontSmall(const ScreenInfo& screen, std::int32_t& screendpi)
{
    screendpi = screen.logicalDpiX();
    return screendpi == 96;
}

} // namespace slots
