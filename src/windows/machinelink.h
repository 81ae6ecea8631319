#pragma once
// What the options, pay-table and about windows do to the machine window.
// The machine window implements it; tests use a recording one.

#include <QString>

#include "game/machinestate.h"

class QWidget;

namespace slots::windows {

class MachineLink {
public:
    virtual ~MachineLink() = default;

    // The shared player globals.
    virtual ModZEL& globals() = 0;
    // A free-game series is running.
    virtual bool inFreeGames() const = 0;
    // The gamble panel `pandouble` is visible.
    virtual bool gamblePanelShown() const = 0;

    // `pannomoney` ("Not enough credit !") hidden.
    virtual void hideNoMoneyPanel() = 0;
    // PANELBANK shows `bank`, Lblcredit the credit text.
    virtual void showCredit() = 0;
    // PANELBANK and Lblcredit empty.
    virtual void clearCredit() = 0;
    virtual void setCaption(const QString& caption) = 0;
    // The 15 highlight boxes `flasher(1..15)` hidden.
    virtual void hideHighlightBoxes() = 0;
    virtual void disableDoubleButton() = 0;
    // Disabled: no clicks, no keys; the timers go on.
    virtual void setMachineEnabled(bool enabled) = 0;
    virtual void showMachine() = 0;
    // Moves the machine window's frame to (x, y) of the screen, keeping its size.
    virtual void moveMachine(int x, int y) = 0;
    // Plays a sound (callers check `soundonoff`).
    virtual void playSound(int resourceId) = 0;
    // The machine window, to place the other windows over it; may be null.
    virtual QWidget* machineWidget() = 0;
};

} // namespace slots::windows
