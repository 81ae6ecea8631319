#include "platformservices.h"

namespace slots::windows {

WindowServices platformWindowServices(DisplayModes& modes, LinkOpener& opener)
{
    WindowServices s;
    s.message = platformMessageBox();
    if (dynamic_cast<NullDisplayModes*>(&modes) == nullptr) {
        s.display.screenSize = [&modes] { return modes.screenSize(); };
        // A refused change is not reported.
        s.display.setMode = [&modes](int w, int h) { modes.setMode(w, h); };
        s.display.restoreNormal = [&modes] { modes.restoreNormal(); };
    }
    s.openLink = [&opener](const QString& address) { return opener.open(address); };
    return s;
}

} // namespace slots::windows
