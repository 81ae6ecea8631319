// The recall of the last games: after twelve games with a series and two
// gambles, the options window's "Last 10 Games" shows the last ten, newest
// first, with exactly their stops, wins, free games and cards; and they are in
// the store with the player.

#include <QApplication>
#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <gtest/gtest.h>

#include "game/recall.h"
#include "machinefixture.h"
#include "machinelink.h"
#include "spins.h"
#include "windows/recallwindow.h"
#include "windows/secondwindows.h"

namespace slots::test {
namespace {

constexpr Stops kNothing{2, 6, 1, 1, 1};
constexpr Stops kBeverlyThree{2, 5, 17, 1, 1}; // 10 a coin
constexpr Stops kThreeScatters{1, 3, 1, 5, 7}; // 5 x the stake, ten free games
constexpr Stops kTwoScatters{1, 3, 1, 1, 7};   // the stake
constexpr int kStands = 1;

class RecallTest : public MachineTest {
protected:
    void paid(const Stops& s, int button = 1) {
        for (int stop : s) random.push(stop);
        random.push(kStands);
        spin(button);
    }
    void freeGame(const Stops& s) {
        for (int stop : s) random.push(stop);
        random.push({25, kStands});
        while (!window->busy() && clock.now() < 600000) clock.advance(1);
        runUntilSettled();
    }
    void gamble(std::initializer_list<std::pair<const char*, int>> bets, bool takeWin) {
        click(QStringLiteral("doublebutton"));
        for (const auto& [button, card] : bets) {
            random.push(card);
            click(QString::fromLatin1(button));
        }
        if (takeWin) click(QStringLiteral("cancelbet"));
        clock.advance(3000);
    }
    static std::string stops(const Stops& s) {
        std::string out;
        for (int stop : s) out += (out.empty() ? "" : " ") + std::to_string(stop);
        return out;
    }
};

TEST_F(RecallTest, TheLastTenGamesWithTheirStopsWinsFreeGamesAndCards) {
    start(record(10000, 0));
    paid(kNothing);                  // game 1: falls out of the ten
    paid(kBeverlyThree);             // game 2: falls out too
    paid(kThreeScatters);            // game 3: the series
    for (int k = 1; k <= 9; ++k) freeGame(kNothing);
    freeGame(kTwoScatters);
    click(QStringLiteral("takewin"));
    gamble({{"suitbet_1", 2}}, false); // clubs drawn: lost
    paid(kBeverlyThree, 2);          // game 4: 20 won, doubled on red, then taken
    gamble({{"betred", 1}}, true);
    for (int game = 5; game <= 12; ++game) paid(game % 2 ? kNothing : kBeverlyThree);

    const Recall& recall = engine().recall();
    ASSERT_EQ(recall.size(), 10u);
    // The oldest kept is game 3.
    const RecalledGame& series = recall.front();
    EXPECT_EQ(series.spin.win, 125);
    EXPECT_EQ(series.freeGames.size(), 10u);
    EXPECT_EQ(series.freeGames.back().win, 25);
    EXPECT_EQ(series.seriesTotal, 150);
    EXPECT_EQ(series.gambleStake, 150);
    ASSERT_EQ(series.cards.size(), 1u);
    EXPECT_EQ(series.cards[0], (RecalledCard{GambleBet::Suit1, 2, false}));
    EXPECT_EQ(series.gambleResult, 0);
    const RecalledGame& doubled = recall[1];
    EXPECT_EQ(doubled.bet, 2);
    EXPECT_EQ(doubled.spin.win, 20);
    EXPECT_EQ(doubled.cards, (std::vector<RecalledCard>{{GambleBet::Red, 1, true}}));
    EXPECT_EQ(doubled.gambleResult, 40);
    EXPECT_GT(recall.back().time, 0) << "each game has its time";
    // And they are in the store with the player, as the engine keeps them.
    EXPECT_EQ(decodeRecall(records.extra(1, "recall")), recall);

    // The window, from the options: newest first, as the player reads it.
    machine::MachineWindowLink link(*window);
    windows::SecondWindows others(link, windows::WindowServices{
                                            [](const windows::MessageRequest&) { return QMessageBox::Ok; }, {}, {}});
    others.openOptions();
    ASSERT_NE(others.options(), nullptr);
    others.options()->findChild<QPushButton*>(QStringLiteral("btnrecall"))->click();
    QWidget* view = others.options()->recallWindow();
    ASSERT_NE(view, nullptr);
    EXPECT_TRUE(view->isVisible());
    auto panel = [view](int k) { return view->findChild<QFrame*>(QStringLiteral("recallgame_%1").arg(k)); };
    EXPECT_EQ(panel(11), nullptr);
    for (int k = 1; k <= 10; ++k) {
        SCOPED_TRACE(k);
        ASSERT_NE(panel(k), nullptr);
        const int game = 13 - k; // panel 1 is game 12
        const std::string said = panel(k)->accessibleDescription().toStdString() + ",";
        const Stops expected = game == 3 ? kThreeScatters : game == 4 ? kBeverlyThree : game % 2 ? kNothing : kBeverlyThree;
        EXPECT_NE(said.find("stops " + stops(expected) + ","), std::string::npos) << said;
        const int win = game == 3 ? 125 : game == 4 ? 20 : game % 2 ? 0 : 10;
        EXPECT_NE(said.find("win " + std::to_string(win) + ","), std::string::npos) << said;
    }
    const std::string seriesSaid = panel(10)->accessibleDescription().toStdString();
    EXPECT_NE(seriesSaid.find("free games [" + stops(kNothing) + " win 0 x1;"), std::string::npos) << seriesSaid;
    EXPECT_NE(seriesSaid.find("; " + stops(kTwoScatters) + " win 25 x1]"), std::string::npos) << seriesSaid;
    EXPECT_NE(seriesSaid.find("series 150"), std::string::npos);
    EXPECT_NE(seriesSaid.find("gamble 150 [clubs on hearts lost]"), std::string::npos) << seriesSaid;
    const std::string doubledSaid = panel(9)->accessibleDescription().toStdString();
    EXPECT_NE(doubledSaid.find("25 lines at 2"), std::string::npos) << doubledSaid;
    EXPECT_NE(doubledSaid.find("gamble 20 [hearts on red won]"), std::string::npos) << doubledSaid;
    EXPECT_NE(doubledSaid.find("gamble gave 40"), std::string::npos) << doubledSaid;

    // The reels are drawn from the stops: other stops, another picture.
    RecalledSpin a, b;
    a.stops = {2, 6, 1, 1, 1};
    b.stops = {2, 6, 1, 1, 2};
    EXPECT_EQ(windows::RecallWindow::reelsPicture(a, 20).toImage(), windows::RecallWindow::reelsPicture(a, 20).toImage());
    EXPECT_NE(windows::RecallWindow::reelsPicture(a, 20).toImage(), windows::RecallWindow::reelsPicture(b, 20).toImage());
    others.options()->close();
}

TEST(RecallText, RoundTripsAndADamagedGameIsLeftOut) {
    Recall games;
    for (int k = 0; k < 12; ++k) {
        RecalledGame g;
        g.time = 1'765'000'000 + k;
        g.lines = 25;
        g.bet = 1 + k % 3;
        g.spin.stops = {2, 6, 1, 1, static_cast<std::int8_t>(1 + k)};
        g.spin.win = k * 10;
        if (k == 5) {
            g.freeGames.push_back(RecalledSpin{{1, 3, 1, 1, 7}, 25, 3});
            g.freeGamesLeftOut = 7;
            g.seriesTotal = 300;
        }
        if (k == 6) {
            g.gambleStake = 60;
            g.cards = {{GambleBet::Black, 4, true}, {GambleBet::Suit3, 1, false}};
            g.gambleResult = 0;
        }
        games.push_back(g);
    }
    const std::string text = encodeRecall(games);
    Recall back = decodeRecall(text);
    ASSERT_EQ(back.size(), 10u) << "the ten newest";
    EXPECT_TRUE(std::equal(back.begin(), back.end(), games.begin() + 2));
    // One game damaged: it alone is left out.
    std::string damaged = encodeRecall(Recall(games.begin() + 2, games.end()));
    const std::size_t at = damaged.find("s=2.6.1.1.6");
    ASSERT_NE(at, std::string::npos);
    damaged.replace(at, 11, "s=2.6.1.1.x");
    back = decodeRecall(damaged);
    EXPECT_EQ(back.size(), 9u);
    for (const char* junk : {"", "|", "junk", "t=1;l=99;b=1;s=1.1.1.1.1/0/1", "t=1;l=25;b=1"})
        EXPECT_TRUE(decodeRecall(junk).empty()) << junk;
}

} // namespace
} // namespace slots::test
