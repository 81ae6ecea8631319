#pragma once
// The windows' services on the platform layer: display modes, the browser and
// the platform's message box.

#include "platform/displaymodes.h"
#include "platform/linkopener.h"
#include "services.h"

namespace slots::windows {

// Mode changes are offered when `modes` can make them (not the no-op
// implementation of a desktop without X11 RandR). Both objects must outlive
// the windows that use the result.
WindowServices platformWindowServices(DisplayModes& modes, LinkOpener& opener);

} // namespace slots::windows
