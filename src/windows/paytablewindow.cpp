#include "paytablewindow.h"

#include <QCloseEvent>
#include <QIcon>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>

#include "controls3d.h"

namespace slots::windows {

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
