#pragma once
// The about window: the program's title, OK, the button to the maker's site,
// and the line that says the game is for play money only.

#include <QWidget>

#include "machinelink.h"
#include "services.h"

namespace slots::windows {

// The program's title, as the about window shows it.
inline const QString kProgramTitle = QStringLiteral("slots_zel");
QString programVersion();
inline const QString kPlayMoneyText =
    QStringLiteral("For play money only: this game never pays out real money.");

//  layout name   member              handler
//  aboutzel      AboutWindow itself  setCaption()
//  picIcon, lblTitle, Label2,
//  lblplaymoney                      (pictures and captions)
//  cmdok         the OK button       onOk()
//  cmdtarvo      the site button     onSiteButton()
class AboutWindow final : public QWidget {
    Q_OBJECT
public:
    AboutWindow(MachineLink& machine, WindowServices services, QWidget* parent = nullptr);

    // "About " and the program's title.
    void setCaption();
    void onOk();
    void onSiteButton();

Q_SIGNALS:
    void unloaded();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    MachineLink& machine_;
    WindowServices services_;
    bool unloaded_ = false;
};

} // namespace slots::windows
