#pragma once
// Display modes over X11's RandR extension (1.2 or later).

#include <optional>
#include <vector>

#include "displaymodes.h"

// From <X11/Xlib.h> and <X11/extensions/Xrandr.h>, without including them
// here: Xlib's macros (None, Bool, Status, ...) clash with Qt and gtest.
struct _XDisplay;

namespace slots {

class X11DisplayModes final : public DisplayModes {
public:
    // Works on `display`, which must outlive this object (Qt's connection from
    // QNativeInterface::QX11Application, or one a test opened).
    explicit X11DisplayModes(_XDisplay* display);
    ~X11DisplayModes() override;

    // Whether the server offers RandR 1.2 or later on this display.
    static bool supported(_XDisplay* display);

    // Finds a mode of exactly w x h on the primary output (else the first
    // connected output with a CRTC) and sets it on that output's CRTC, resizing
    // the screen with it as xrandr does. A w x h screen already: true, no change.
    bool setMode(int w, int h) override;
    // Back to the CRTC configuration in use before the first setMode changed
    // it (if that mode is gone: the output's preferred mode). Nothing when
    // setMode never changed anything. A refused change is not reported.
    void restoreNormal() override;
    // The root window's size, asked from the server.
    QSize screenSize() const override;

    // Whether a change is outstanding that restoreNormal would undo.
    bool changed() const { return normal_.has_value(); }

private:
    struct CrtcSetup {
        unsigned long crtc = 0;
        unsigned long mode = 0;
        int x = 0;
        int y = 0;
        unsigned short rotation = 1;
        std::vector<unsigned long> outputs;
        unsigned long output = 0;  // the output we switch
        QSize screen;              // the screen size that went with it
        QSize screenMm;
    };

    _XDisplay* display_;
    std::optional<CrtcSetup> normal_;
};

} // namespace slots
