#pragma once
// The machine as the options, pay-table and about windows see it: the
// current player's record to read, the engine's player operations to call,
// and a few things to show on the machine window. The machine window
// implements it; tests use one over an engine of their own.

#include <QString>

#include <cstdint>
#include <string>

#include "game/engine.h"
#include "game/machinestate.h"
#include "game/recall.h"
#include "game/sounds.h"

class QWidget;

namespace slots::windows {

class MachineLink {
public:
    virtual ~MachineLink() = default;

    // ---- The engine ----
    virtual const PlayerRecord& record() const = 0;
    // Opens a second window if the machine lets it (false: nothing opens).
    virtual bool openWindow(SecondWindow which) = 0;
    // The second window has closed: the machine is the player's again.
    virtual void windowClosed() = 0;
    // The options window's operations (see MachineEngine).
    virtual bool saveRecord() = 0;
    virtual int choosePlayer(int slot) = 0;
    virtual bool namePlayer(const std::string& name) = 0;
    virtual bool deletePlayerDetails() = 0;
    virtual bool setPayoutLevel(std::int16_t level) = 0;
    virtual bool setReelSpeed(std::int16_t speed) = 0;
    virtual bool setSound(bool on) = 0;
    virtual bool setWinCounter(bool on) = 0;
    virtual std::string playerName(int slot) = 0;
    // The current player's last games, oldest first.
    virtual const Recall& recall() const = 0;

    // ---- The machine window ----
    // "Not enough credit !" hidden.
    virtual void hideNoMoneyPanel() = 0;
    // PANELBANK shows the credit in cents, Lblcredit the credit text.
    virtual void showCredit() = 0;
    // PANELBANK and Lblcredit empty.
    virtual void clearCredit() = 0;
    virtual void setCaption(const QString& caption) = 0;
    // The 15 highlight boxes hidden.
    virtual void hideHighlightBoxes() = 0;
    virtual void showMachine() = 0;
    // Moves the machine window's frame to (x, y) of the screen, keeping its size.
    virtual void moveMachine(int x, int y) = 0;
    // Plays a sound when sound is on.
    virtual void playSound(Sound s) = 0;
    // The machine window, to place the other windows over it; may be null.
    virtual QWidget* machineWidget() = 0;
};

} // namespace slots::windows
