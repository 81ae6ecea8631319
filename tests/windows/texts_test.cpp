// What the pay table and the about window tell the player: the return at the
// player's payout level, as slots-math works it out, and that the money is
// play money; each line placed where it covers nothing.

#include <QFontMetrics>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QProcess>
#include <QPushButton>

#include "slots_odds.h"
#include "windows/secondwindows.h"
#include "windowsfixture.h"

namespace slots::test {
namespace {

using windows::SecondWindows;

class WindowTextsTest : public WindowsTest {
protected:
    SecondWindows& menus()
    {
        if (!menus_) menus_ = std::make_unique<SecondWindows>(machine, services());
        return *menus_;
    }
    // The pay table's return line for a player at payout level `level`.
    QLabel* payTableReturnAt(std::int16_t level)
    {
        PlayerRecord g;
        g.machinepay = level;
        machine.playAs(g);
        menus().openPayTable();
        if (!menus().payTable()) return nullptr;
        return menus().payTable()->findChild<QLabel*>(QStringLiteral("lblreturn"));
    }
    std::unique_ptr<SecondWindows> menus_;
};

// The return slots-math prints for `level`, run as the build ran it.
QJsonObject simulated(int level)
{
    QProcess tool;
    tool.start(QStringLiteral(SLOTS_MATH_PROGRAM),
               {QStringLiteral("simulate"), QStringLiteral("--payout"), QString::number(level),
                QStringLiteral("--spins"), QString::number(odds::kSpins), QStringLiteral("--seed"),
                QString::number(odds::kSeed), QStringLiteral("--lines"), QString::number(odds::kLines),
                QStringLiteral("--bet"), QString::number(odds::kBet), QStringLiteral("--json")});
    // A hundred million spins take seconds; far longer under the sanitizers.
    if (!tool.waitForFinished(240000) || tool.exitCode() != 0) return {};
    return QJsonDocument::fromJson(tool.readAllStandardOutput()).object();
}

TEST_F(WindowTextsTest, PayTableShowsTheReturnSlotsMathPrintsAtThePlayersLevel)
{
    for (const std::int16_t level : {std::int16_t(5), std::int16_t(3), std::int16_t(2)}) {
        const QJsonObject report = simulated(level);
        ASSERT_TRUE(report.contains(QStringLiteral("rtp"))) << "slots-math gave no return at level " << level;
        const double rtp = report.value(QStringLiteral("rtp")).toDouble();
        QLabel* line = payTableReturnAt(level);
        ASSERT_NE(line, nullptr) << level;
        EXPECT_EQ(line->text(),
                  QStringLiteral("Return to player at this payout level: %1 %").arg(100 * rtp, 0, 'f', 2))
            << level;
        // The run behind the figure, with the interval the tool gives it.
        const QJsonArray ci = report.value(QStringLiteral("rtp_ci95")).toArray();
        ASSERT_EQ(ci.size(), 2);
        EXPECT_TRUE(line->toolTip().contains(QStringLiteral("95 % interval %1 .. %2 %")
                                                 .arg(100 * ci[0].toDouble(), 0, 'f', 2)
                                                 .arg(100 * ci[1].toDouble(), 0, 'f', 2)))
            << line->toolTip().toStdString();
        menus().payTable()->close();
    }
}

TEST_F(WindowTextsTest, PayTableSaysSoForALevelWithoutFigures)
{
    // A store edited by hand can hold a level the options never offer.
    QLabel* line = payTableReturnAt(7);
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->text(), "Return to player at payout level 7: not worked out");
}

TEST_F(WindowTextsTest, PayTableReturnLineCoversNoneOfThePicturesTextsNorTheButton)
{
    QLabel* line = payTableReturnAt(5);
    ASSERT_NE(line, nullptr);
    QWidget* w = menus().payTable();
    auto* close = w->findChild<QPushButton*>(QStringLiteral("btnunloadpays"));
    ASSERT_NE(close, nullptr);
    const QRect r = line->geometry();
    EXPECT_TRUE(w->rect().contains(r)) << r.y() << "+" << r.height();
    EXPECT_FALSE(r.intersects(close->geometry()));
    EXPECT_LE(QFontMetrics(line->font()).horizontalAdvance(line->text()), r.width());
    EXPECT_LE(QFontMetrics(line->font()).height(), r.height());
    // Under the line the picture is its plain white ground: no text, no box.
    const QImage picture = QImage(QStringLiteral(":/pictures/paytable.png")).convertToFormat(QImage::Format_RGB32);
    ASSERT_FALSE(picture.isNull());
    int covered = 0;
    for (int y = r.top(); y <= r.bottom() && y < picture.height(); ++y)
        for (int x = r.left(); x <= r.right() && x < picture.width(); ++x)
            covered += picture.pixel(x, y) != qRgb(255, 255, 255);
    EXPECT_EQ(covered, 0) << "pixels of the picture under the return line";
}

TEST_F(WindowTextsTest, AboutSaysPlayMoneyOnlyOnALineOfItsOwn)
{
    menus().openAbout();
    QWidget* w = menus().about();
    ASSERT_NE(w, nullptr);
    auto* line = w->findChild<QLabel*>(QStringLiteral("lblplaymoney"));
    ASSERT_NE(line, nullptr);
    EXPECT_TRUE(line->isVisible());
    EXPECT_TRUE(line->text().contains(QStringLiteral("play money only"), Qt::CaseInsensitive));
    EXPECT_TRUE(line->text().contains(QStringLiteral("never pays out real money")));
    const QRect r = line->geometry();
    EXPECT_TRUE(w->rect().contains(r));
    EXPECT_LE(QFontMetrics(line->font()).horizontalAdvance(line->text()), r.width());
    EXPECT_LE(QFontMetrics(line->font()).height(), r.height());
    // Every other control keeps its place and none lies under the line.
    for (QWidget* other : w->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
        if (other == line) continue;
        EXPECT_FALSE(r.intersects(other->geometry())) << other->objectName().toStdString();
    }
}

} // namespace
} // namespace slots::test
