/*
 * Adapts the machine window to the MachineLink interface that the other windows use, passing most
 * calls straight to the window or its state.
 */
#pragma once
// The machine window as the options, pay-table and about windows see it.

#include "windows/machinelink.h"
#include "zel.h"

namespace slots::machine {

class ZelLink final : public windows::MachineLink {
public:
    // Only a reference is held, so the window must outlive this link.
    explicit ZelLink(zel& window) : w_(window) {}

    ModZEL& globals() override { return w_.globals(); }
    // Free games are the freespinmode -1 that the spin and win-counter code also test.
    bool inFreeGames() const override { return w_.state().freespinmode == -1; }
    bool gamblePanelShown() const override;
    void hideNoMoneyPanel() override;
    void showCredit() override { w_.showCredit(); }
    void clearCredit() override;
    void setCaption(const QString& caption) override { w_.setWindowTitle(caption); }
    void hideHighlightBoxes() override;
    void disableDoubleButton() override;
    void setMachineEnabled(bool enabled) override { w_.setEnabled(enabled); }
    void showMachine() override { w_.show(); }
    void moveMachine(int x, int y) override { w_.move(x, y); }
    void playSound(int resourceId) override { w_.sound(resourceId); }
    QWidget* machineWidget() override { return &w_; }

private:
    QWidget* child(const char* name) const;
    zel& w_;
};

} // namespace slots::machine
