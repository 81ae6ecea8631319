#include "aboutwindow.h"

#include <QCloseEvent>
#include <QIcon>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>

#include "controls3d.h"
#include "url.h"

namespace slots::windows {

QString programVersion() { return QStringLiteral(SLOTS_VERSION_TEXT); }

namespace {
// Twips added under the link row for the play-money line.
constexpr int kPlayMoneyRow = 300;
} // namespace

AboutWindow::AboutWindow(MachineLink& machine, WindowServices services, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowCloseButtonHint),
      machine_(machine), services_(std::move(services))
{
    if (!services_.message) services_.message = platformMessageBox();
    setObjectName(QStringLiteral("aboutzel"));
    setWindowIcon(QIcon(QStringLiteral(":/pictures/icon.png")));
    setFont(defaultWindowFont());
    // Only the top of the designed 5730 x 3810 area shows: the window is cut
    // to an outer height of 1815 twips, of which about 450 go to the title
    // bar and borders, and one row lower for the play-money line.
    setFixedSize(px(5730), px(1815 - 450 + kPlayMoneyRow));

    auto* icon = new QLabel(this);
    icon->setObjectName(QStringLiteral("picIcon"));
    icon->setGeometry(twipsRect(60, 120, 525, 525));
    icon->setPixmap(QPixmap(QStringLiteral(":/pictures/about.png")));

    auto* title = makeLabel(this, QStringLiteral("lblTitle"), 840, 120, 2982, 825,
                            kProgramTitle + QLatin1Char(' ') + programVersion(), defaultWindowFont());
    title->hide();  // shown by the menu step

    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setObjectName(QStringLiteral("cmdok"));
    ok->setGeometry(twipsRect(4080, 360, 1260, 345));
    ok->setFont(defaultWindowFont());
    connect(ok, &QPushButton::clicked, this, &AboutWindow::onOk);

    auto* see = makeLabel(this, QStringLiteral("Label2"), 180, 960, 2175, 375, QStringLiteral("See More Didez At :-"),
                          layoutFont(kTimes, 12));
    setTextColour(see, kBlue);

    auto* site = makeButton(this, QStringLiteral("cmdtarvo"), 2400, 960, 2715, 333, QStringLiteral("Tarvo-Didez"),
                            layoutFont(kTimes, 12));
    setTextColour(site, kRed);
    connect(site, &QPushButton::clicked, this, &AboutWindow::onSiteButton);

    // Under the link row, in the row the window grew by.
    auto* playMoney = makeLabel(this, QStringLiteral("lblplaymoney"), 180, 1365, 5370, kPlayMoneyRow - 45,
                                kPlayMoneyText, defaultWindowFont());
    setTextColour(playMoney, kDarkBlue);
}

void AboutWindow::setCaption() { setWindowTitle(QStringLiteral("About ") + kProgramTitle); }

void AboutWindow::onOk() { close(); }

void AboutWindow::onSiteButton() { openlink(kMakerSite, services_.openLink, services_.message); }

void AboutWindow::closeEvent(QCloseEvent* event)
{
    event->accept();
    if (!unloaded_) {
        unloaded_ = true;
        hide();
        machine_.windowClosed();
        Q_EMIT unloaded();
    }
}

} // namespace slots::windows
