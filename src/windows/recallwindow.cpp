#include "recallwindow.h"

#include <QDateTime>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include <array>

#include "game/machinestate.h"
#include "game/reels.h"
#include "ui/fonts.h"

namespace slots::windows {

namespace {

constexpr int kCell = 30;       // a symbol of the paid spin, in pixels
constexpr int kSmallCell = 18;  // a symbol of a free game
constexpr int kFreeGamesPerRow = 5;

QString money(long long cents) { return QString::fromStdString(dollarText(cents)); }

QString betName(GambleBet b) {
    switch (b) {
    case GambleBet::Red: return QStringLiteral("red");
    case GambleBet::Black: return QStringLiteral("black");
    case GambleBet::Suit1: return QStringLiteral("hearts");
    case GambleBet::Suit2: return QStringLiteral("clubs");
    case GambleBet::Suit3: return QStringLiteral("diamonds");
    case GambleBet::Suit4: return QStringLiteral("spades");
    }
    return {};
}

QString suitName(int card) {
    const char* names[5] = {"", "hearts", "clubs", "diamonds", "spades"};
    return card >= 1 && card <= 4 ? QString::fromLatin1(names[card]) : QString();
}

QString stopsText(const RecalledSpin& s) {
    QStringList stops;
    for (const std::int8_t stop : s.stops) stops << QString::number(stop);
    return stops.join(QLatin1Char(' '));
}

// The strip picture of a reel, loaded once.
const QPixmap& strip(int reel) {
    static std::array<QPixmap, 6> strips;
    QPixmap& p = strips[static_cast<std::size_t>(reel)];
    if (p.isNull()) p = QPixmap(QStringLiteral(":/pictures/reel%1.png").arg(reel));
    return p;
}

QLabel* text(const QString& t, QWidget* parent, bool bold = false) {
    auto* l = new QLabel(t, parent);
    l->setTextFormat(Qt::PlainText);
    l->setFont(ui::layoutFont(ui::kSans, 9, bold));
    return l;
}

} // namespace

QPixmap RecallWindow::reelsPicture(const RecalledSpin& spin, int cell) {
    QPixmap out(5 * cell + 4, 3 * cell);
    out.fill(Qt::black);
    QPainter p(&out);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    const int source = kCellTwips / 15; // a strip cell is 125 pixels
    for (int reel = 1; reel <= kReels; ++reel) {
        const int stop = spin.stops[static_cast<std::size_t>(reel - 1)];
        if (stop < 1 || stop > kStops) continue;
        // Stop s shows strip cells s + 1 to s + 3, top to bottom.
        const QRect from(0, stop * source, source, 3 * source);
        p.drawPixmap(QRect((reel - 1) * (cell + 1), 0, cell, 3 * cell), strip(reel), from);
    }
    return out;
}

QString RecallWindow::describe(const RecalledGame& g) {
    QStringList parts;
    parts << (g.time > 0 ? QDateTime::fromSecsSinceEpoch(g.time).toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"))
                         : QStringLiteral("time unknown"));
    parts << QStringLiteral("%1 lines at %2").arg(g.lines).arg(g.bet);
    parts << QStringLiteral("stops %1").arg(stopsText(g.spin));
    parts << QStringLiteral("win %1").arg(g.spin.win);
    if (!g.freeGames.empty() || g.seriesTotal > 0) {
        QStringList games;
        for (const RecalledSpin& f : g.freeGames)
            games << QStringLiteral("%1 win %2 x%3").arg(stopsText(f)).arg(f.win).arg(f.multiplier);
        parts << QStringLiteral("free games [%1]").arg(games.join(QStringLiteral("; ")));
        if (g.freeGamesLeftOut > 0) parts << QStringLiteral("%1 more free games").arg(g.freeGamesLeftOut);
        parts << QStringLiteral("series %1").arg(g.seriesTotal);
    }
    if (g.gambleStake > 0) {
        QStringList cards;
        for (const RecalledCard& c : g.cards)
            cards << QStringLiteral("%1 on %2 %3").arg(suitName(c.card), betName(c.bet),
                                                      c.won ? QStringLiteral("won") : QStringLiteral("lost"));
        parts << QStringLiteral("gamble %1 [%2]").arg(g.gambleStake).arg(cards.join(QStringLiteral("; ")));
        if (g.cardsLeftOut > 0) parts << QStringLiteral("%1 more cards").arg(g.cardsLeftOut);
        parts << QStringLiteral("gamble gave %1").arg(g.gambleResult);
    }
    return parts.join(QStringLiteral(", "));
}

QWidget* RecallWindow::gamePanel(const RecalledGame& g, int index) {
    auto* panel = new QFrame;
    panel->setObjectName(QStringLiteral("recallgame_%1").arg(index));
    panel->setFrameStyle(QFrame::Box | QFrame::Plain);
    panel->setAccessibleDescription(describe(g));
    auto* rows = new QVBoxLayout(panel);
    rows->setContentsMargins(6, 4, 6, 4);

    const QString when = g.time > 0
                             ? QDateTime::fromSecsSinceEpoch(g.time).toString(QStringLiteral("ddd d MMM yyyy, hh:mm:ss"))
                             : QStringLiteral("time unknown");
    rows->addWidget(text(QStringLiteral("%1   %2 lines at %3 a line (%4)")
                             .arg(when)
                             .arg(g.lines)
                             .arg(g.bet)
                             .arg(money(static_cast<long long>(g.lines) * g.bet)),
                         panel, true));

    auto* spinRow = new QHBoxLayout;
    auto* reels = new QLabel(panel);
    reels->setPixmap(reelsPicture(g.spin, kCell));
    spinRow->addWidget(reels);
    QString result = g.spin.win > 0 ? QStringLiteral("Won %1").arg(money(g.spin.win)) : QStringLiteral("No win");
    if (g.seriesTotal > 0)
        result += QStringLiteral("\nFree games: %1, gathering %2")
                      .arg(static_cast<long long>(g.freeGames.size()) + g.freeGamesLeftOut)
                      .arg(money(g.seriesTotal));
    spinRow->addWidget(text(result, panel));
    spinRow->addStretch();
    rows->addLayout(spinRow);

    if (!g.freeGames.empty()) {
        auto* grid = new QGridLayout;
        grid->setHorizontalSpacing(8);
        for (std::size_t i = 0; i < g.freeGames.size(); ++i) {
            const RecalledSpin& f = g.freeGames[i];
            auto* cell = new QWidget(panel);
            auto* column = new QVBoxLayout(cell);
            column->setContentsMargins(0, 0, 0, 0);
            column->setSpacing(1);
            auto* pic = new QLabel(cell);
            pic->setPixmap(reelsPicture(f, kSmallCell));
            column->addWidget(pic);
            QString caption = f.win > 0 ? money(f.win) : QStringLiteral("-");
            if (f.multiplier > 1) caption += QStringLiteral(" (x%1)").arg(f.multiplier);
            column->addWidget(text(caption, cell));
            grid->addWidget(cell, static_cast<int>(i) / kFreeGamesPerRow, static_cast<int>(i) % kFreeGamesPerRow);
        }
        rows->addLayout(grid);
        if (g.freeGamesLeftOut > 0)
            rows->addWidget(text(QStringLiteral("... and %1 more free games").arg(g.freeGamesLeftOut), panel));
    }

    if (g.gambleStake > 0) {
        auto* cards = new QHBoxLayout;
        cards->addWidget(text(QStringLiteral("Double up with %1:").arg(money(g.gambleStake)), panel));
        for (const RecalledCard& c : g.cards) {
            auto* card = new QLabel(panel);
            const QPixmap icon(QStringLiteral(":/pictures/cards/%1.png").arg(c.card + 5, 2, 10, QLatin1Char('0')));
            card->setPixmap(icon.scaled(22, 22, Qt::KeepAspectRatio, Qt::SmoothTransformation));
            card->setToolTip(QStringLiteral("%1 on %2").arg(suitName(c.card), betName(c.bet)));
            cards->addWidget(card);
            cards->addWidget(text(QStringLiteral("on %1: %2").arg(betName(c.bet), c.won ? QStringLiteral("won")
                                                                                       : QStringLiteral("lost")),
                                  panel));
        }
        if (g.cardsLeftOut > 0) cards->addWidget(text(QStringLiteral("(+%1)").arg(g.cardsLeftOut), panel));
        cards->addWidget(text(g.gambleResult > 0 ? QStringLiteral("took %1").arg(money(g.gambleResult))
                                                 : QStringLiteral("lost it"),
                              panel, true));
        cards->addStretch();
        rows->addLayout(cards);
    }
    return panel;
}

RecallWindow::RecallWindow(const Recall& games, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowCloseButtonHint) {
    setObjectName(QStringLiteral("recallwindow"));
    setWindowTitle(QStringLiteral("Last 10 Games"));
    setWindowIcon(QIcon(QStringLiteral(":/pictures/icon.png")));
    setAttribute(Qt::WA_DeleteOnClose);
    resize(640, 560);

    auto* outer = new QVBoxLayout(this);
    auto* scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* list = new QWidget(scroll);
    auto* column = new QVBoxLayout(list);
    if (games.empty()) column->addWidget(text(QStringLiteral("No games played yet."), list));
    int index = 1;
    for (auto it = games.rbegin(); it != games.rend(); ++it) column->addWidget(gamePanel(*it, index++));
    column->addStretch();
    scroll->setWidget(list);
    outer->addWidget(scroll);

    auto* close = new QPushButton(QStringLiteral("Close"), this);
    close->setObjectName(QStringLiteral("btnclosereca"));
    connect(close, &QPushButton::clicked, this, &QWidget::close);
    outer->addWidget(close, 0, Qt::AlignRight);
}

} // namespace slots::windows
