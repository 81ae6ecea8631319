#pragma once
// The about window: the program's title, OK, and the button to the maker's site.

#include <QWidget>

#include "machinelink.h"
#include "services.h"

namespace slots::windows {

// The program's title, as the about window shows it.
inline const QString kProgramTitle = QStringLiteral("slots_zel");
QString programVersion();

class aboutzel final : public QWidget {
    Q_OBJECT
public:
    aboutzel(MachineLink& machine, WindowServices services, QWidget* parent = nullptr);

    void Form_Load();
    void cmdok_Click();
    void cmdtarvo_Click();

Q_SIGNALS:
    void unloaded();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    MachineLink& machine_link_;
    WindowServices services_;
    bool unloaded_ = false;
};

} // namespace slots::windows
