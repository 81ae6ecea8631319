#include "secondwindows.h"

#include <QLabel>
#include <QScreen>

#include <algorithm>
#include <QWindow>

namespace slots::windows {

namespace {

constexpr int kClickSound = 124;

// A window of its own, not a child: a disabled machine window would disable
// its child windows too.
template <typename W>
void ownedByItself(W* window)
{
    window->setAttribute(Qt::WA_DeleteOnClose);
}

} // namespace

SecondWindows::SecondWindows(MachineLink& machine, WindowServices services, QObject* parent)
    : QObject(parent), machine_link_(machine), services_(std::move(services))
{
    if (!services_.message) services_.message = platformMessageBox();
}

SecondWindows::~SecondWindows()
{
    delete paytable_.data();
    delete about_.data();
    delete options_.data();
}

bool SecondWindows::anyOpen() const { return paytable_ || about_ || options_; }

void SecondWindows::clickSound()
{
    if (machine_link_.globals().soundonoff == -1) machine_link_.playSound(kClickSound);
}

void SecondWindows::place(QWidget* window)
{
    QWidget* machine = machine_link_.machineWidget();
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

void SecondWindows::mnuptble_Click()
{
    if (machine_link_.inFreeGames() || anyOpen()) return;
    clickSound();
    machine_link_.hideNoMoneyPanel();
    machine_link_.setMachineEnabled(false);
    paytable_ = new zelpays(machine_link_);
    ownedByItself(paytable_.data());
    connect(paytable_.data(), &zelpays::unloaded, this, [this] { paytable_ = nullptr; });
    paytable_->show();
    place(paytable_);
}

void SecondWindows::mnuabout_Click()
{
    if (machine_link_.inFreeGames() || anyOpen()) return;
    clickSound();
    machine_link_.setMachineEnabled(false);
    about_ = new aboutzel(machine_link_, services_);
    ownedByItself(about_.data());
    connect(about_.data(), &aboutzel::unloaded, this, [this] { about_ = nullptr; });
    about_->Form_Load();
    about_->show();
    if (auto* title = about_->findChild<QLabel*>(QStringLiteral("lblTitle"))) title->show();
    place(about_);
}

void SecondWindows::mnuplayer_Click()
{
    if (machine_link_.inFreeGames() || machine_link_.gamblePanelShown() || anyOpen()) return;
    clickSound();
    machine_link_.disableDoubleButton();
    machine_link_.setMachineEnabled(false);
    options_ = new frmzeloptions(machine_link_, services_);
    ownedByItself(options_.data());
    connect(options_.data(), &frmzeloptions::unloaded, this, [this] { options_ = nullptr; });
    options_->Form_Load();
}

} // namespace slots::windows
