#pragma once
// The pay-table window: the pay schedule picture and "Close Paytable".

#include <QWidget>

#include "machinelink.h"

class QLabel;
class QPushButton;

namespace slots::windows {

//  layout name      member                 handler
//  zelpays          PayTableWindow itself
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
