#include "paytablewindow.h"

#include <QCloseEvent>
#include <QIcon>
#include <QLabel>
#include <QLocale>
#include <QPixmap>
#include <QPushButton>

#include "controls3d.h"
#include "slots_odds.h"

namespace slots::windows {

QString returnToPlayerText(int level)
{
    for (const odds::LevelReturn& r : odds::kReturns)
        if (r.level == level)
            return QStringLiteral("Return to player at this payout level: %1 %").arg(100 * r.rtp, 0, 'f', 2);
    // A level the store holds but the options never offer.
    return QStringLiteral("Return to player at payout level %1: not worked out").arg(level);
}

QString returnToPlayerDetail(int level)
{
    for (const odds::LevelReturn& r : odds::kReturns)
        if (r.level == level)
            return QStringLiteral("Simulated by slots-math: %1 paid spins at %2 lines, %3 coin per line, seed %4; "
                                  "holds, redraws and free games included, no double up. 95 % interval %5 .. %6 %.")
                .arg(QLocale(QLocale::English).toString(static_cast<qulonglong>(odds::kSpins)))
                .arg(odds::kLines)
                .arg(odds::kBet)
                .arg(odds::kSeed)
                .arg(100 * r.rtpLow, 0, 'f', 2)
                .arg(100 * r.rtpHigh, 0, 'f', 2);
    return {};
}

PayTableWindow::PayTableWindow(MachineLink& machine, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowCloseButtonHint),
      machine_(machine)
{
    setObjectName(QStringLiteral("zelpays"));
    setWindowTitle(QStringLiteral("ZEL  PAYTABLE"));
    setWindowIcon(QIcon(QStringLiteral(":/pictures/icon.png")));
    setFont(layoutFont(kComic, 8.25));
    setFixedSize(px(7515), px(5685));

    auto* picture = new QLabel(this);
    picture->setObjectName(QStringLiteral("paytablepicture"));
    picture->setPixmap(QPixmap(QStringLiteral(":/pictures/paytable.png")));
    picture->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    picture->setGeometry(0, 0, width(), height());

    // Left of the Close button, on the picture's white strip under its lowest
    // boxes (they end at y 363), so it covers none of the picture's texts.
    auto* odds = makeLabel(this, QStringLiteral("lblreturn"), 90, 5460, 4350, 225,
                           returnToPlayerText(machine_.record().machinepay), layoutFont(kComic, 8.25));
    setTextColour(odds, kDarkBlue);
    odds->setToolTip(returnToPlayerDetail(machine_.record().machinepay));

    auto* close = makeButton(this, QStringLiteral("btnunloadpays"), 4500, 5295, 2475, 315,
                             QStringLiteral("Close Paytable"), layoutFont(kComic, 9.75));
    setTextColour(close, kBlue);
    connect(close, &QPushButton::clicked, this, &PayTableWindow::onClose);
}

void PayTableWindow::onClose() { QWidget::close(); }

void PayTableWindow::closeEvent(QCloseEvent* event)
{
    if (!unloaded_) {
        unloaded_ = true;
        machine_.windowClosed();
        Q_EMIT unloaded();
    }
    event->accept();
}

} // namespace slots::windows
