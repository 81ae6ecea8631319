#include "secondwindows.h"

#include <QLabel>
#include <QScreen>

#include <algorithm>
#include <QWindow>

namespace slots::windows {

namespace {

// A window of its own, not a child: a disabled machine window would disable
// its child windows too.
template <typename W>
void ownedByItself(W* window)
{
    window->setAttribute(Qt::WA_DeleteOnClose);
}

} // namespace

SecondWindows::SecondWindows(MachineLink& machine, WindowServices services, QObject* parent)
    : QObject(parent), machine_(machine), services_(std::move(services))
{
    if (!services_.message) services_.message = platformMessageBox();
}

SecondWindows::~SecondWindows()
{
    delete payTable_.data();
    delete about_.data();
    delete options_.data();
}

bool SecondWindows::anyOpen() const { return payTable_ || about_ || options_; }

void SecondWindows::place(QWidget* window)
{
    QWidget* machine = machine_.machineWidget();
    if (machine == nullptr) return;
    if (machine->windowHandle() != nullptr) {
        window->winId();
        if (window->windowHandle() != nullptr) window->windowHandle()->setTransientParent(machine->windowHandle());
    }
    const QRect over = machine->frameGeometry();
    QRect r = window->frameGeometry();
    r.moveCenter(over.center());
    // Never off the screen, whatever the machine window's size and place.
    if (const QScreen* screen = machine->screen()) {
        const QRect avail = screen->availableGeometry();
        r.moveLeft(std::max(avail.left(), std::min(r.left(), avail.right() + 1 - r.width())));
        r.moveTop(std::max(avail.top(), std::min(r.top(), avail.bottom() + 1 - r.height())));
    }
    window->move(r.topLeft());
    window->activateWindow();
}

void SecondWindows::openPayTable()
{
    if (anyOpen() || !machine_.openWindow(SecondWindow::PayTable)) return;
    machine_.playSound(Sound::Click);
    machine_.hideNoMoneyPanel();
    payTable_ = new PayTableWindow(machine_);
    ownedByItself(payTable_.data());
    connect(payTable_.data(), &PayTableWindow::unloaded, this, [this] { payTable_ = nullptr; });
    payTable_->show();
    place(payTable_);
}

void SecondWindows::openAbout()
{
    if (anyOpen() || !machine_.openWindow(SecondWindow::About)) return;
    machine_.playSound(Sound::Click);
    about_ = new AboutWindow(machine_, services_);
    ownedByItself(about_.data());
    connect(about_.data(), &AboutWindow::unloaded, this, [this] { about_ = nullptr; });
    about_->setCaption();
    about_->show();
    if (auto* title = about_->findChild<QLabel*>(QStringLiteral("lblTitle"))) title->show();
    place(about_);
}

void SecondWindows::openOptions()
{
    // The engine refuses it during free games and with an amount at risk.
    if (anyOpen() || !machine_.openWindow(SecondWindow::Options)) return;
    machine_.playSound(Sound::Click);
    options_ = new OptionsWindow(machine_, services_);
    ownedByItself(options_.data());
    connect(options_.data(), &OptionsWindow::unloaded, this, [this] { options_ = nullptr; });
    options_->open();
}

} // namespace slots::windows
