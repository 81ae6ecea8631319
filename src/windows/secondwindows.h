#pragma once
// The three menu steps of the machine window that open a second window: the
// pay table, the about window and the options. The engine decides whether a
// window may open; the machine window is disabled while one is open (its
// timers go on) and enabled again when it closes.

#include <QObject>
#include <QPointer>

#include "aboutwindow.h"
#include "machinelink.h"
#include "optionswindow.h"
#include "paytablewindow.h"
#include "services.h"

namespace slots::windows {

class SecondWindows final : public QObject {
    Q_OBJECT
public:
    SecondWindows(MachineLink& machine, WindowServices services, QObject* parent = nullptr);
    ~SecondWindows() override;

    void openPayTable();
    void openAbout();
    void openOptions();

    // The window that is open, or null once it has closed.
    PayTableWindow* payTable() const { return payTable_; }
    AboutWindow* about() const { return about_; }
    OptionsWindow* options() const { return options_; }
    bool anyOpen() const;

private:
    // Puts a window in the middle of the machine window.
    void place(QWidget* window);

    MachineLink& machine_;
    WindowServices services_;
    QPointer<PayTableWindow> payTable_;
    QPointer<AboutWindow> about_;
    QPointer<OptionsWindow> options_;
};

} // namespace slots::windows
