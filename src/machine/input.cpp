// Money in, the keyboard and autoplay with its one-time notice.

#include <QLabel>

#include "game/checked.h"
#include "machinewindow.h"
#include "timings.h"
#include "ui/titles.h"

namespace slots::machine {

namespace {

QString noticeText() {
    const char* lines[] = {" ..............PLEASE READ.................",
                           " When you use this function all other Functions are",
                           "   unavailable to you until you turn the Autoplay OFF ",
                           " To turn Autoplay OFF Click on the Autoplayoff button.",
                           "  ",
                           "  This message will not appear again"};
    QString text;
    for (const char* line : lines) {
        if (!text.isEmpty()) text += QChar(13);
        text += QString::fromLatin1(line);
    }
    return text;
}

QString noteLimitText() {
    return QStringLiteral("Sorry... You've reached the limit, ") + QChar(13) +
           QStringLiteral("Please lose some more first") + QChar(13) + QStringLiteral("(Shouldn't take toooo long !!!)");
}

} // namespace

// ---- Money in ----

void MachineWindow::onCoinInserted() {
    if (!acceptsInput() || busy_ || !engine_.insertCoin()) return;
    hideNoCreditPanel();
    showCredit();
    setFocus();
    present();
}

void MachineWindow::onNoteInserted() {
    if (!acceptsInput() || busy_ || !engine_.allows(Intent::InsertNote)) return;
    play(Sound::Click);
    if (engine_.insertNote()) {
        hideNoCreditPanel();
        showCredit();
        present();
        return;
    }
    message(ui::kMessageTitle, noteLimitText());
}

// ---- Keyboard ----

bool MachineWindow::onKeyDown(int key, Qt::KeyboardModifiers modifiers) {
    if (!acceptsInput()) return false;
    // Only typed characters reach the key handler; shortcuts and the keys
    // that move the focus are left to the window.
    if (modifiers & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) return false;
    int character = 0;
    if (key == Qt::Key_Return || key == Qt::Key_Enter)
        character = 13;
    else if (key == Qt::Key_Escape)
        character = 27;
    else if (key == Qt::Key_Backspace)
        character = 8;
    else if (key >= 0x20 && key <= 0xff)
        character = key;
    if (character == 0) return false;
    // A key never starts a spin inside a running one, nor reaches a control then.
    if (busy_) return true;
    if (!keyPreview()) return false;
    return onCharacterTyped(character);
}

bool MachineWindow::onCharacterTyped(int character) {
    if (engine_.record().bank < engine_.stake()) {
        refusedForCredit(SpinCause::SpaceBar);
        return true;
    }
    checkedAdd(p_.keycount, 1);
    if (p_.keycount >= 2) return true;
    if (character == ' ') {
        startSpin(currentBetButton(), SpinCause::SpaceBar);
        // The spin runs on; its end clears the key count.
        if (busy_) return true;
    }
    // Any other character reaches the focused control as a blank, which no
    // control of the window acts on: it is taken here.
    p_.keycount = 0;
    return true;
}

// ---- Autoplay ----

void MachineWindow::onAutoplayOn() {
    if (!acceptsInput() || busy_ || !engine_.allows(Intent::AutoplayOn) || engine_.creditShort()) return;
    // An unreadable flag leaves what this run knows.
    if (const auto seen = services_.store.autoplayNoticeSeen()) p_.autoplayNoticeSeen = *seen;
    if (!p_.autoplayNoticeSeen) {
        // Autoplay starts when the box is closed, if the machine still lets it.
        message(ui::kMessageTitle, noticeText(), [this] { startAutoplay(); });
        return;
    }
    startAutoplay();
}

void MachineWindow::startAutoplay() {
    if (exited_) return;
    p_.autoplayNoticeSeen = true;
    services_.store.rememberAutoplayNoticeSeen();
    if (busy_ || !engine_.setAutoplay(true)) {
        present();
        return;
    }
    autoplayTimer_->start();
    present();
    startSpin(currentBetButton(), SpinCause::Autoplay);
}

void MachineWindow::onAutoplayOff() {
    if (!acceptsInput() || !engine_.setAutoplay(false)) return;
    autoplayTimer_->stop();
    present();
    focusBetButton();
}

void MachineWindow::onAutoplayTick() {
    // Never a press while a spin runs: it would start one inside it.
    if (busy_ || !engine_.allows(Intent::AutoplaySpin)) return;
    if (p_.autotick >= p_.autodelay) {
        p_.autotick = 0;
        p_.autodelay = 0;
        startSpin(currentBetButton(), SpinCause::Autoplay);
    }
}

} // namespace slots::machine
