/*
 * Opens only absolute http or https addresses that have a host, checked strictly before the
 * desktop gets them.
 */
#include "linkopener.h"

#include <QDesktopServices>
#include <QUrl>

namespace slots {

bool isWebAddress(const QString& url)
{
    const QUrl parsed(url.trimmed(), QUrl::StrictMode);
    if (!parsed.isValid() || parsed.isRelative()) return false;
    const QString scheme = parsed.scheme().toLower();
    return (scheme == QLatin1String("http") || scheme == QLatin1String("https")) && !parsed.host().isEmpty();
}

bool DesktopLinkOpener::open(const QString& url)
{
    if (!isWebAddress(url)) return false;
    // Parsed from the same trimmed text as the check, so what opens is what passed.
    return QDesktopServices::openUrl(QUrl(url.trimmed(), QUrl::StrictMode));
}

} // namespace slots
