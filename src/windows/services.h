#pragma once
// The desktop as the three windows use it: message boxes, the display mode
// and the browser. Each is a function so that tests answer message boxes
// without a modal loop and record what would have happened to the screen.

#include <QMessageBox>
#include <QSize>
#include <QString>

#include <functional>

namespace slots::windows {

struct MessageRequest {
    QString title;
    QString text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QMessageBox::StandardButtons buttons = QMessageBox::Ok;
    QMessageBox::StandardButton defaultButton = QMessageBox::NoButton;
};

// Shows a modal box and returns the button pressed.
using MessageFn = std::function<QMessageBox::StandardButton(const MessageRequest&)>;

// The platform's modal box (QMessageBox::exec).
MessageFn platformMessageBox();

// Display modes. Empty functions where the desktop cannot change its mode
// (no X11 or no RandR): the screen-size buttons then only move the machine
// window and close the options window.
struct DisplayControl {
    // Size of the screen in pixels.
    std::function<QSize()> screenSize;
    // Switches the display to w x h for this session only; refusals are silent.
    std::function<void(int w, int h)> setMode;
    // Back to the user's normal mode.
    std::function<void()> restoreNormal;

    bool available() const { return bool(screenSize) && bool(setMode) && bool(restoreNormal); }
};

// Opens an address in the user's browser; false when it could not be started.
using LinkOpenFn = std::function<bool(const QString& address)>;

struct WindowServices {
    MessageFn message;
    DisplayControl display;
    LinkOpenFn openLink;
};

} // namespace slots::windows
