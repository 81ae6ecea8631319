#pragma once
// Opening a web address in the user's browser.

#include <QString>

#include "services.h"

namespace slots::windows {

// The maker's web site, opened from the about window.
inline const QString kMakerSite = QStringLiteral("https://example.org/");

// Our code in the failure message: the browser opener reports no error code
// of its own, so the message always ends in 0.
inline constexpr int kOpenLinkErrorCode = 0;

// Shows the busy pointer while the browser is asked to open `address`; when
// it cannot be started, tells the player in a box titled "ExecuteLink".
void openlink(const QString& address, const LinkOpenFn& open, const MessageFn& message);

} // namespace slots::windows
