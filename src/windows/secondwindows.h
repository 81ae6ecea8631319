#pragma once
// The three menu steps of the machine window that open a second window:
// "&Paytable", "&about" and "Options". The machine window is disabled while
// one is open (its timers go on) and enabled again when it closes.

#include <QObject>
#include <QPointer>

#include "aboutzel.h"
#include "frmzeloptions.h"
#include "machinelink.h"
#include "services.h"
#include "zelpays.h"

namespace slots::windows {

class SecondWindows final : public QObject {
    Q_OBJECT
public:
    SecondWindows(MachineLink& machine, WindowServices services, QObject* parent = nullptr);
    ~SecondWindows() override;

    void mnuptble_Click();
    void mnuabout_Click();
    void mnuplayer_Click();

    // The window that is open, or null once it has closed.
    zelpays* payTable() const { return paytable_; }
    aboutzel* about() const { return about_; }
    frmzeloptions* options() const { return options_; }
    bool anyOpen() const;

private:
    void clickSound();
    // Puts a window in the middle of the machine window.
    void place(QWidget* window);

    MachineLink& machine_link_;
    WindowServices services_;
    QPointer<zelpays> paytable_;
    QPointer<aboutzel> about_;
    QPointer<frmzeloptions> options_;
};

} // namespace slots::windows
