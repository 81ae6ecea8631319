#pragma once
// The pay-table window: the pay schedule picture and "Close Paytable".

#include <QWidget>

#include "machinelink.h"

class QLabel;
class QPushButton;

namespace slots::windows {

class zelpays final : public QWidget {
    Q_OBJECT
public:
    explicit zelpays(MachineLink& machine, QWidget* parent = nullptr);

    void btnunloadpays_Click();

Q_SIGNALS:
    void unloaded();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    MachineLink& machine_link_;
    bool unloaded_ = false;
};

} // namespace slots::windows
