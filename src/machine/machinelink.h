#pragma once
// The machine window as the options, pay-table and about windows see it.

#include "machinewindow.h"
#include "windows/enginelink.h"

namespace slots::machine {

class MachineWindowLink final : public windows::EngineLink {
public:
    explicit MachineWindowLink(MachineWindow& window) : EngineLink(window.engine()), window_(window) {}

    void hideNoMoneyPanel() override { window_.hideNoCreditPanel(); }
    void showCredit() override { window_.showCredit(); }
    void clearCredit() override { window_.clearCredit(); }
    void setCaption(const QString& caption) override { window_.setWindowTitle(caption); }
    void hideHighlightBoxes() override { window_.hideHighlightBoxes(); }
    void showMachine() override { window_.show(); }
    void moveMachine(int x, int y) override { window_.move(x, y); }
    void playSound(Sound s) override { window_.play(s); }
    QWidget* machineWidget() override { return &window_; }

protected:
    void changed() override { window_.present(); }

private:
    MachineWindow& window_;
};

} // namespace slots::machine
