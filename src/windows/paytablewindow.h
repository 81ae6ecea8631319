#pragma once
// The pay-table window: the pay schedule picture, the return to player at the
// current player's payout level, and "Close Paytable".

#include <QWidget>

#include "machinelink.h"

class QLabel;
class QPushButton;

namespace slots::windows {

// "Return to player at this payout level: 101.77 %", from the figures
// slots-math simulated at build time (slots_odds.h); the run behind it.
QString returnToPlayerText(int level);
QString returnToPlayerDetail(int level);

//  layout name      member                 handler
//  zelpays          PayTableWindow itself
//  lblreturn        the return to player
//  btnunloadpays    the close button       onClose()
class PayTableWindow final : public QWidget {
    Q_OBJECT
public:
    explicit PayTableWindow(MachineLink& machine, QWidget* parent = nullptr);

    void onClose();

Q_SIGNALS:
    void unloaded();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    MachineLink& machine_;
    bool unloaded_ = false;
};

} // namespace slots::windows
