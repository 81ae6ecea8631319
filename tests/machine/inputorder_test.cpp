// Clicks at awkward moments: each case once moved or lost money, or left the
// machine in a state no phase describes. The engine refuses what a phase does
// not allow, message boxes are modal, and the window shows what the phase says.

#include <QAction>
#include <QApplication>
#include <QTest>
#include <gtest/gtest.h>

#include "machinefixture.h"
#include "spins.h"
#include "timings.h"

namespace slots::test {
namespace {

constexpr Stops kThreeScatters{1, 3, 1, 5, 7}; // the award of ten free games, no line win
constexpr Stops kNothing{2, 6, 1, 1, 1};
constexpr Stops kBeverlyThree{2, 5, 17, 1, 1}; // line 19 pays 10 a coin
constexpr int kStands = 1;

class InputOrderTest : public MachineTest {
protected:
    void start(std::int32_t bank) {
        PlayerRecord r = record(bank, 0);
        MachineTest::start(r);
        ASSERT_TRUE(started);
    }
    void pushPaid(const Stops& s) {
        for (int stop : s) random.push(stop);
        random.push(kStands);
    }
    void pushFree(const Stops& s) {
        for (int stop : s) random.push(stop);
        random.push({25, kStands});
    }
    QAction* menu(const char* name) const { return window->findChild<QAction*>(QString::fromLatin1(name)); }
    // Presses a control with the mouse, as a player does: through the input gate.
    void mouseClick(const char* name) { QTest::mouseClick(control(QString::fromLatin1(name)), Qt::LeftButton); }
    void untilAwardWait() {
        while (engine().phase() != Phase::AwardWait && clock.now() < 60000) clock.advance(1);
        ASSERT_EQ(engine().phase(), Phase::AwardWait);
        clock.advance(500); // in the wait, with the player's input let through
        ASSERT_FALSE(window->inputGate().isClosed());
    }
    // Plays the series out: its free games lose, and the machine starts each.
    void playSeries(int games = 10) {
        runUntilSettled();
        for (int k = 0; k < games; ++k) {
            pushFree(kNothing);
            while (!window->busy() && clock.now() < 600000) clock.advance(1);
            runUntilSettled();
        }
    }
    void expectBooks() {
        EXPECT_TRUE(engine().booksBalance()) << "held " << engine().moneyHeld() << ", books say "
                                              << engine().books().expectedHeld();
    }
    int menuOpens = 0;
};

// Case 1: the notice of the first Auto On was not modal; closed late, it
// started autoplay in the middle of a series or a gamble and wiped what was
// owed. Now it is modal to the machine, and autoplay starts only where a paid
// spin could.
TEST_F(InputOrderTest, TheAutoplayNoticeIsModalAndClosingItStartsAutoplayOnlyWhereASpinCan) {
    start(10000);
    click(QStringLiteral("autoplayon"));
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_TRUE(window->messageOpen());
    // Nothing of the machine answers while the box is open.
    pushPaid(kThreeScatters);
    window->betButton(1)->click();
    click(QStringLiteral("COINSIN"));
    click(QStringLiteral("notes"));
    menu("Mnupaylines")->trigger();
    EXPECT_FALSE(window->busy());
    EXPECT_EQ(player().bank, 10000);
    EXPECT_EQ(engine().phase(), Phase::Idle);
    EXPECT_EQ(random.drawsTaken(), 0);
    // Closed: autoplay starts from an idle machine and its first spin is paid.
    // Under autoplay losing games follow each other at once: every draw is
    // scripted up front.
    for (int k = 0; k < 10; ++k) pushFree(kNothing);
    pushPaid(kNothing);
    closeMessage();
    EXPECT_TRUE(engine().autoplay());
    EXPECT_TRUE(window->busy());
    EXPECT_EQ(player().games, 1);
    expectBooks();
    // It awards a series; autoplay plays it, collects it and spins on.
    while (player().games < 2 && clock.now() < 600000) clock.advance(10);
    EXPECT_EQ(player().bank, 10000 - 25 + 125 - 25);
    expectBooks();

    // A notice closed when no paid spin may start (an amount at risk) starts nothing.
    click(QStringLiteral("autoplayoff"));
    runUntilSettled();
    records.writeNotice("");
    pushPaid(kBeverlyThree);
    for (int guard = 0; guard < 10000 && !window->betButton(1)->isEnabled(); ++guard) clock.advance(10);
    ASSERT_TRUE(window->betButton(1)->isEnabled());
    spin(1);
    click(QStringLiteral("doublebutton"));
    ASSERT_EQ(engine().phase(), Phase::Gamble);
    const std::int32_t atRisk = engine().atRisk();
    click(QStringLiteral("autoplayon")); // disabled in the gamble: nothing
    EXPECT_TRUE(messages.size() == 1u);
    EXPECT_EQ(engine().atRisk(), atRisk);
    EXPECT_FALSE(engine().autoplay());
    expectBooks();
}

// Case 2: the options opened in the award wait, another player was chosen,
// and that player collected the first one's series.
TEST_F(InputOrderTest, OptionsRefusedInTheAwardWaitSoTheSeriesStaysWithItsPlayer) {
    records.slots[2] = record(700, 0);
    start(10000);
    window->setMenuHandlers({{}, {}, [this] { ++menuOpens; }});
    chooseLines(10);
    pushPaid(kThreeScatters);
    window->betButton(1)->click();
    untilAwardWait();
    EXPECT_FALSE(menu("mnuplayer")->isEnabled());
    menu("mnuplayer")->trigger();
    EXPECT_EQ(menuOpens, 0);
    EXPECT_FALSE(window->engine().openSecondWindow(SecondWindow::Options)) << "the engine refuses it too";
    playSeries();
    click(QStringLiteral("takewin"));
    EXPECT_EQ(player().playerslot, "1");
    EXPECT_EQ(player().bank, 10000 - 10 + 50);
    EXPECT_EQ(records.slots[1].bank, 10000 - 10 + 50);
    EXPECT_EQ(records.slots[2].bank, 700) << "player 2 is untouched";
    expectBooks();
}

// Case 3: the payline view opened in the award wait; its way back enabled
// play, lines, coins and notes in the middle of the series, and a free game
// started early left Timerrespin running to press a paid spin after it.
TEST_F(InputOrderTest, ThePaylineViewRefusedInTheAwardWaitAndNoTimerPressesAfterTheSeries) {
    start(10000);
    chooseLines(10);
    pushPaid(kThreeScatters);
    window->betButton(1)->click();
    untilAwardWait();
    menu("Mnupaylines")->trigger();
    EXPECT_EQ(engine().phase(), Phase::AwardWait);
    EXPECT_FALSE(control(QStringLiteral("Btnreturn2game"))->isVisible());
    click(QStringLiteral("Btnreturn2game"));
    window->lineButton(5)->click();
    window->betButton(1)->click();
    EXPECT_EQ(game().linesplayed, 10) << "the lines played stay for the free games";
    playSeries();
    ASSERT_EQ(engine().phase(), Phase::AwaitingCollect);
    // Waiting for the collect, no timer starts anything.
    const int draws = random.drawsTaken();
    clock.advance(30000);
    EXPECT_EQ(random.drawsTaken(), draws);
    EXPECT_EQ(game().freespintotal, 50);
    click(QStringLiteral("takewin"));
    EXPECT_EQ(player().bank, 10000 - 10 + 50);
    EXPECT_FALSE(window->timer(QStringLiteral("Timerrespin"))->isEnabled() && engine().allows(Intent::NextFreeGame));
    clock.advance(30000);
    EXPECT_EQ(random.drawsTaken(), draws) << "no paid spin pressed by a leftover timer";
    expectBooks();
}

// Case 4: a click on Auto On held during a winning spin was delivered when
// the reels stopped: Double Up came up under autoplay, and autoplay's next
// press took the stake at risk.
TEST_F(InputOrderTest, AHeldAutoOnClickNeverLeavesTheGambleOnOfferUnderAutoplay) {
    start(1000);
    records.writeNotice("-1");
    pushPaid(kBeverlyThree);
    window->betButton(1)->click();
    clock.advance(200);
    ASSERT_TRUE(window->inputGate().isClosed());
    mouseClick("autoplayon"); // held with the reels running
    runUntilSettled();
    // Either autoplay did not start, or it did and nothing is on offer.
    const bool offered = control(QStringLiteral("doublebutton"))->isEnabled();
    EXPECT_FALSE(engine().autoplay() && offered);
    EXPECT_EQ(engine().gambleOffer() > 0, offered);
    if (offered) {
        click(QStringLiteral("doublebutton"));
        EXPECT_EQ(engine().phase(), Phase::Gamble);
        EXPECT_EQ(engine().atRisk(), 10);
        // Autoplay cannot start while the amount is at risk.
        click(QStringLiteral("autoplayon"));
        EXPECT_FALSE(engine().autoplay());
        click(QStringLiteral("cancelbet"));
    }
    EXPECT_EQ(player().bank, 1000 - 25 + 10);
    expectBooks();
    // And Auto On, pressed now, runs: nothing stalls.
    pushPaid(kNothing);
    click(QStringLiteral("autoplayon"));
    EXPECT_TRUE(engine().autoplay());
    EXPECT_TRUE(window->busy());
    EXPECT_EQ(engine().gambleOffer(), 0);
    click(QStringLiteral("autoplayoff"));
    runUntilSettled();
    EXPECT_EQ(random.remaining(), 0u);
}

// Case 5: autoplay ended for lack of credit left Auto Off shown, the menus
// grey and the space bar dead until Auto Off or money was pressed.
TEST_F(InputOrderTest, AutoplayEndedForLackOfCreditGivesEverythingBack) {
    start(50);
    records.writeNotice("-1");
    pushPaid(kNothing);
    pushPaid(kNothing);
    click(QStringLiteral("autoplayon"));
    clock.advance(10000);
    ASSERT_EQ(player().bank, 0);
    EXPECT_FALSE(engine().autoplay());
    EXPECT_FALSE(control(QStringLiteral("autoplayoff"))->isVisible());
    EXPECT_TRUE(control(QStringLiteral("autoplayon"))->isVisible());
    for (const char* name : {"Mnupaylines", "mnuplayer", "mnuabout", "mnuptble"}) EXPECT_TRUE(menu(name)->isEnabled()) << name;
    EXPECT_TRUE(window->keyPreview());
    // The space bar answers at once: not enough credit.
    sound.clear();
    QTest::keyClick(window.get(), Qt::Key_Space);
    EXPECT_TRUE(control(QStringLiteral("pannomoney"))->isVisible());
}

// Case 6: the posted press of the next autoplay spin did not look at
// autoplay again: Auto Off clicked between the spin's end and that press got
// one more paid spin.
TEST_F(InputOrderTest, AutoOffBetweenASpinsEndAndThePostedPressStopsAutoplay) {
    start(1000);
    records.writeNotice("-1");
    pushPaid(kNothing);
    bool clicked = false;
    QObject::connect(window.get(), &machine::MachineWindow::spinSettled, [&] {
        if (clicked) return;
        clicked = true;
        // The losing spin has just posted the next press.
        window->findChild<QAbstractButton*>(QStringLiteral("autoplayoff"))->click();
    });
    click(QStringLiteral("autoplayon"));
    clock.advance(10000);
    EXPECT_TRUE(clicked);
    EXPECT_EQ(player().games, 1);
    EXPECT_EQ(random.remaining(), 0u);
    EXPECT_FALSE(window->busy());
    expectBooks();
}

// Case 7: PayLines chosen during a spin opened the view at the spin's end with
// all 26 markers disabled.
TEST_F(InputOrderTest, ThePaylineViewOpensOnlyBetweenSpinsAndAlwaysWithLiveMarkers) {
    start(1000);
    pushPaid(kNothing);
    window->betButton(1)->click();
    clock.advance(100);
    menu("Mnupaylines")->trigger();
    EXPECT_NE(engine().phase(), Phase::PaylineView);
    runUntilSettled();
    EXPECT_EQ(engine().phase(), Phase::Idle);
    menu("Mnupaylines")->trigger();
    ASSERT_EQ(engine().phase(), Phase::PaylineView);
    for (int k = 1; k <= 26; ++k) EXPECT_TRUE(window->marker(k)->isEnabled()) << k;
    click(QStringLiteral("Btnreturn2game"));
    for (int k = 1; k <= 26; ++k) EXPECT_FALSE(window->marker(k)->isEnabled()) << k;
}

} // namespace
} // namespace slots::test
