#include "services.h"

namespace slots::windows {

MessageFn platformMessageBox()
{
    return [](const MessageRequest& r) {
        QMessageBox box(r.icon, r.title, r.text, r.buttons);
        if (r.defaultButton != QMessageBox::NoButton) box.setDefaultButton(r.defaultButton);
        const int answer = box.exec();
        return static_cast<QMessageBox::StandardButton>(answer);
    };
}

} // namespace slots::windows
