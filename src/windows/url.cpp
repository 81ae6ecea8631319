#include "url.h"

#include <QGuiApplication>

namespace slots::windows {

void openlink(const QString& address, const LinkOpenFn& open, const MessageFn& message)
{
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    const bool opened = open && open(address);
    // The arrow is back before the message, and only once.
    QGuiApplication::restoreOverrideCursor();
    if (!opened && message) {
        message({QStringLiteral("ExecuteLink"),
                 QStringLiteral("error Opening Link to ") + address + QStringLiteral("\r\n\r\n") +
                     QString::number(kOpenLinkErrorCode),
                 QMessageBox::NoIcon, QMessageBox::Ok, QMessageBox::Ok});
    }
}

} // namespace slots::windows
