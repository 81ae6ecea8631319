/*
 * Chooses the display-mode backend at run time: RandR when it is built in and the application runs
 * on X11 with a supporting server, otherwise the null backend.
 */
#include "displaymodes.h"

#include <QGuiApplication>

#include "screen.h"

#if SLOTS_HAVE_XRANDR
#include "x11displaymodes.h"
#endif

namespace slots {

QSize NullDisplayModes::screenSize() const
{
    return screenSizePixels();
}

std::unique_ptr<DisplayModes> makeDisplayModes()
{
#if SLOTS_HAVE_XRANDR && QT_CONFIG(xcb)
    // Any failed check falls through to the null backend.
    if (auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
        if (auto* x11 = app->nativeInterface<QNativeInterface::QX11Application>()) {
            if (_XDisplay* display = x11->display(); display && X11DisplayModes::supported(display)) {
                return std::make_unique<X11DisplayModes>(display);
            }
        }
    }
#endif
    return std::make_unique<NullDisplayModes>();
}

} // namespace slots
