// The double-up gamble on virtual time with scripted cards: entering it, the
// bets, the history strip, the loss and its pause, the collect, the close with
// an amount at risk, and a long random session that keeps the books.

#include <QAction>
#include <QTest>
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <random>

#include "game/gamble.h"
#include "game/reels.h"
#include "machinefixture.h"
#include "timings.h"
#include "ui/twips.h"

namespace slots::test {
namespace {

using machine::PictureButton;

// Reel stops 2 5 17 1 1: three Beverly Hills on line 19, paying 10 a coin of
// the bet per line, and nothing else.
constexpr std::initializer_list<int> kWinningStops = {2, 5, 17, 1, 1};
constexpr int kStands = 1;
constexpr int kLostPause = machine::timings::kGambleLostPause;

constexpr int kHearts = 1, kClubs = 2, kDiamonds = 3, kSpades = 4;

class GambleTest : public MachineTest {
protected:
    void start(const PlayerRecord& r) {
        MachineTest::start(r);
        // ASSERT in a helper returns only from the helper, so a failed check here does not stop
        // the calling test. The card checks below compare pictures, so two equal card pictures
        // would let a wrong card pass unnoticed.
        ASSERT_TRUE(started);
        // The tests tell cards apart by their pictures.
        ASSERT_FALSE(window->cardPictures().picture(1).isNull());
        ASSERT_NE(window->cardPictures().picture(1).toImage(), window->cardPictures().picture(2).toImage());
    }
    // A paid spin at play button `button` that wins 10 x its bet per line.
    void winningSpin(int button = 1) {
        // The five reel stops and then kStands are queued for the spin's draws in that order. With
        // play button 1 the stake is 25 and the win is 10; with button 2 the stake is 50 and the
        // win is 20.
        random.push(kWinningStops);
        random.push(kStands);
        spin(button);
    }
    PictureButton* button(const QString& name) const { return control<PictureButton>(name); }
    QLabel* label(const QString& name) const { return control<QLabel>(name); }
    bool shown(const QString& name) const { return !control(name)->isHidden(); }
    void enter() { button(QStringLiteral("doublebutton"))->click(); }
    // A bet by its button; the card is the next scripted draw.
    void bet(const QString& name, int card) {
        // The card goes into the queue before the click because the click draws it at once. The
        // shown card and the stake are then checked right after the click returns.
        random.push(card);
        button(name)->click();
    }
    // QPixmap has no equality operator, so pictures are converted to QImage and compared pixel for
    // pixel. Picture 5 is the face-down joker, and pictures k+5 are the small suit icons used on
    // the suit buttons and in the history strip.
    QImage card(int k) const { return window->cardPictures().picture(k).toImage(); }
    QImage cardShown() const { return label(QStringLiteral("piccardholder"))->pixmap().toImage(); }
    // Where a child of the gamble panel stands, in pixels inside its border.
    QPoint inPanel(int leftTwips, int topTwips) const {
        // Children of the panel label are placed inside its frame, so the frame width is added to
        // the converted twips. For example, inPanel(700, 4791) is the end of the win or lose
        // banner's slide.
        const int border = control<QLabel>(QStringLiteral("pandouble"))->frameWidth();
        return ui::twipsPoint(leftTwips, topTwips) + QPoint(border, border);
    }
    // The icons of the history strip read left to right, as suit numbers.
    std::vector<int> historyRead() const {
        // Button numbers do not follow the strip's left-to-right order once the strip wraps, so
        // each visible button is paired with its x position and the pairs are sorted.
        std::vector<std::pair<int, int>> seen; // (x, suit)
        for (int k = 1; k <= 5; ++k) {
            const PictureButton* b = window->historyButton(k);
            if (b->isHidden()) continue;
            // The suit stays 0 if the face matches none of the four suit icons, so a wrong or
            // blank icon shows up as 0 in the compared vector.
            int suit = 0;
            for (int c = 1; c <= 4; ++c)
                if (b->face().toImage() == card(c + 5)) suit = c;
            seen.emplace_back(b->x(), suit);
        }
        std::sort(seen.begin(), seen.end());
        std::vector<int> out;
        for (auto [x, suit] : seen) out.push_back(suit);
        return out;
    }
    // The space bar typed into the window itself.
    void pressSpace() {
        // The window is activated and focused so that the key click reaches the window's own key
        // handling rather than some child control.
        window->activateWindow();
        window->setFocus();
        QTest::keyClick(window.get(), Qt::Key_Space);
    }
    void expectSpinControls(bool enabled) {
        // Checks six play buttons, five payline buttons and the coins-in button; the message names
        // the button that broke the expectation.
        for (int k = 1; k <= 6; ++k) EXPECT_EQ(window->betButton(k)->isEnabled(), enabled) << "play " << k;
        for (int k = 1; k <= 5; ++k) EXPECT_EQ(window->lineButton(k)->isEnabled(), enabled) << "payline " << k;
        EXPECT_EQ(button(QStringLiteral("COINSIN"))->isEnabled(), enabled);
    }
};

TEST_F(GambleTest, WinTenRedOnAHeartCollectedPaysTwentyAndCountsTen) {
    start(record(1000));
    // The bank goes from 1000 to 1000 - 25 + 10 = 985, and the 10 already counts in total.
    winningSpin(1); // stake 25, win 10
    ASSERT_EQ(game().spinwin, 10);
    ASSERT_EQ(player().bank, 985);
    ASSERT_EQ(player().total, 10);
    ASSERT_TRUE(button(QStringLiteral("doublebutton"))->isEnabled());
    // One tick of the win counter starts the roll-up, so the check below that entering the gamble
    // disables this timer means something.
    window->timer(QStringLiteral("Timerwincounter"))->fire(); // the roll-up is under way
    sound.clear();

    // Entering moves the 10 won out of the credit: 985 - 10 = 975.
    enter();
    EXPECT_TRUE((engine().atRisk() > 0));
    EXPECT_TRUE(shown(QStringLiteral("pandouble")));
    EXPECT_EQ(player().bank, 975) << "the stake leaves the credit";
    EXPECT_EQ(text("PANELBANK"), QStringLiteral("975"));
    // The credit shows 975 as $ 9.75, so one unit is one cent.
    EXPECT_EQ(text("Lblcredit"), QStringLiteral("$ 9.75"));
    EXPECT_EQ(text("LABWIN"), QStringLiteral("10"));
    EXPECT_EQ(text("lblwin"), QStringLiteral("$ 0.1"));
    EXPECT_EQ(text("risklab"), QStringLiteral("At Risk  10"));
    // The labels offer double the amount at risk for a colour bet and four times it for a suit
    // bet: 20 and 40.
    EXPECT_EQ(text("lblblackred"), QStringLiteral("Black/Red Win = 20"));
    EXPECT_EQ(text("lblsuit"), QStringLiteral("Suit Win = 40"));
    EXPECT_TRUE(shown(QStringLiteral("lblsuit")));
    EXPECT_EQ(cardShown(), card(5)) << "face down: the joker";
    for (int k = 1; k <= 4; ++k) EXPECT_EQ(window->suitButton(k)->face().toImage(), card(k + 5));
    EXPECT_FALSE(shown(QStringLiteral("gamblewin")));
    EXPECT_FALSE(shown(QStringLiteral("gamblelose")));
    for (const char* t : {"Timerwincounter", "tmrlineflash", "Timerscatters", "Timer4"})
        EXPECT_FALSE(window->timer(QString::fromLatin1(t))->isEnabled()) << t;
    for (int cell = 1; cell <= 15; ++cell) EXPECT_TRUE(window->highlightBox(cell)->isHidden());
    EXPECT_FALSE(button(QStringLiteral("doublebutton"))->isEnabled());
    expectSpinControls(false);
    EXPECT_EQ(sound.ids(), (std::vector<int>{124}));

    sound.clear();
    // Red wins on a heart, so the 10 at risk becomes 20, and the offers become 40 and 80.
    bet(QStringLiteral("betred"), kHearts);
    EXPECT_EQ(game().gamblestake, 20);
    EXPECT_EQ(text("risklab"), QStringLiteral("At Risk  20"));
    EXPECT_EQ(text("lblblackred"), QStringLiteral("Black/Red Win = 40"));
    EXPECT_EQ(text("lblsuit"), QStringLiteral("Suit Win = 80"));
    EXPECT_EQ(cardShown(), card(kHearts));
    EXPECT_TRUE(shown(QStringLiteral("gamblewin")));
    EXPECT_EQ(control(QStringLiteral("gamblewin"))->pos(), inPanel(700, 4791)) << "the end of its slide";
    EXPECT_EQ(sound.ids(), (std::vector<int>{124, 108}));
    EXPECT_EQ(player().bank, 975) << "nothing is credited while at risk";
    EXPECT_EQ(engine().cardsDrawn(), 1);
    EXPECT_EQ(historyRead(), (std::vector<int>{kHearts}));

    sound.clear();
    // Collecting credits the whole 20: bank 975 + 20 = 995. Total rises only by the gain over the
    // 10 that went in, ending at 20.
    button(QStringLiteral("cancelbet"))->click();
    EXPECT_FALSE((engine().atRisk() > 0));
    EXPECT_EQ(player().bank, 975 + 20);
    EXPECT_EQ(player().total, 10 + 10) << "the statistic holds what the gamble returned";
    EXPECT_EQ(text("PANELBANK"), QStringLiteral("995"));
    EXPECT_EQ(text("LABWIN"), QStringLiteral("20"));
    EXPECT_EQ(text("lblwin"), QStringLiteral("$ 0.2"));
    EXPECT_EQ(sound.ids(), (std::vector<int>{107}));
    EXPECT_FALSE(shown(QStringLiteral("pandouble")));
    EXPECT_FALSE(button(QStringLiteral("doublebutton"))->isEnabled());
    expectSpinControls(true);
    EXPECT_EQ(game().gamblestake, 20) << "kept until the next spin";

    // The next spin clears it and starts from the collected credit.
    random.push({2, 6, 1, 1, 1, kStands});
    spin(1);
    EXPECT_EQ(game().gamblestake, 0);
    EXPECT_EQ(player().bank, 995 - 25);
}

// Every bet against every card: what wins, by how much, with which sound, and
// what a win or a loss leaves in the credit and in `total`.
TEST_F(GambleTest, EveryBetAgainstEveryCard) {
    // wins is indexed by card number; index 0 is unused so that wins[c] reads directly for c =
    // 1..4.
    struct Bet {
        const char* button;
        int factor;
        int winSound, lossSound;
        bool wins[5]; // by card 1..4
    };
    // Red wins on cards 1 and 3, black on 2 and 4, and each suit button only on its own card.
    // Colour bets pay 2 and suit bets pay 4.
    const Bet bets[] = {
        {"betred", 2, 108, 125, {false, true, false, true, false}},
        {"betblack", 2, 103, 125, {false, false, true, false, true}},
        {"suitbet_1", 4, 112, 114, {false, true, false, false, false}},
        {"suitbet_2", 4, 111, 114, {false, false, true, false, false}},
        {"suitbet_3", 4, 111, 114, {false, false, false, true, false}},
        {"suitbet_4", 4, 107, 114, {false, false, false, false, true}},
    };
    // The large credit covers 24 rounds, each costing 25 and returning 10 before the gamble.
    start(record(100000));
    for (const Bet& b : bets) {
        for (int c = 1; c <= 4; ++c) {
            SCOPED_TRACE(std::string(b.button) + " on card " + std::to_string(c));
            winningSpin(1);
            enter();
            // Read after entering, so the 10 at risk is already out of bank.
            const std::int32_t bank = player().bank;
            const std::int32_t total = player().total;
            sound.clear();
            bet(QString::fromLatin1(b.button), c);
            EXPECT_EQ(cardShown(), card(c));
            // The draw counter runs past 5 before it wraps, so the card lands on button cardsDrawn
            // - 5 once the counter exceeds 5. For example, a counter of 7 means button 2.
            EXPECT_EQ(window->historyButton(engine().cardsDrawn() > 5 ? engine().cardsDrawn() - 5 : engine().cardsDrawn())
                          ->face()
                          .toImage(),
                      card(c + 5));
            if (b.wins[c]) {
                EXPECT_EQ(game().gamblestake, 10 * b.factor);
                EXPECT_EQ(sound.ids(), (std::vector<int>{124, b.winSound}));
                EXPECT_TRUE(shown(QStringLiteral("gamblewin")));
                EXPECT_FALSE(shown(QStringLiteral("gamblelose")));
                for (const char* name : {"betred", "betblack", "cancelbet"})
                    EXPECT_TRUE(button(QString::fromLatin1(name))->isEnabled()) << name;
                button(QStringLiteral("cancelbet"))->click();
                EXPECT_EQ(player().bank, bank + 10 * b.factor);
                // The 10 won by the spin is already in total, so a collect adds only the gain: 10
                // after a colour bet (20 - 10) and 30 after a suit bet (40 - 10).
                EXPECT_EQ(player().total, total + 10 * (b.factor - 1));
            } else {
                EXPECT_EQ(game().gamblestake, 10);
                EXPECT_EQ(sound.ids(), (std::vector<int>{124, b.lossSound}));
                EXPECT_TRUE(shown(QStringLiteral("gamblelose")));
                EXPECT_EQ(control(QStringLiteral("gamblelose"))->pos(), inPanel(700, 4791));
                EXPECT_FALSE(shown(QStringLiteral("gamblewin")));
                // After the pause the bank is unchanged, because the stake left at entry, and
                // total loses the 10.
                clock.advance(kLostPause);
                EXPECT_EQ(player().bank, bank);
                EXPECT_EQ(player().total, total - 10) << "the win that went in is not a win";
            }
            EXPECT_FALSE((engine().atRisk() > 0));
            EXPECT_FALSE(shown(QStringLiteral("pandouble")));
        }
    }
}

TEST_F(GambleTest, ALossRightAfterEnteringHoldsTheMachineThreeSecondsAndKeepsTheCredit) {
    start(record(1000));
    winningSpin(1);
    enter();
    ASSERT_EQ(player().bank, 975);
    const int drawsBefore = random.drawsTaken();
    sound.clear();
    // Black loses on a diamond, so the 10 at risk is gone.
    bet(QStringLiteral("betblack"), kDiamonds);

    EXPECT_FALSE((engine().atRisk() > 0));
    EXPECT_EQ(player().bank, 975);
    // Total goes from the spin's 10 back to 0.
    EXPECT_EQ(player().total, 0);
    EXPECT_EQ(sound.ids(), (std::vector<int>{124, 125}));
    EXPECT_EQ(text("risklab"), QStringLiteral("No Win  "));
    EXPECT_FALSE(shown(QStringLiteral("lblblackred")));
    EXPECT_FALSE(shown(QStringLiteral("lblsuit")));
    for (const char* name : {"betred", "betblack", "cancelbet", "doublebutton"})
        EXPECT_FALSE(button(QString::fromLatin1(name))->isEnabled()) << name;

    // The pause: the panel stays, the suit buttons with it, and input waits.
    clock.advance(kLostPause - 1);
    EXPECT_TRUE(shown(QStringLiteral("pandouble")));
    for (int k = 1; k <= 4; ++k) EXPECT_TRUE(window->suitButton(k)->isEnabled()) << k;
    expectSpinControls(false);
    EXPECT_TRUE(window->inputGate().isClosed());
    // Clicks made during the pause are kept by the input gate rather than dropped or acted on,
    // hence at least two held.
    QTest::mouseClick(window->suitButton(3), Qt::LeftButton);
    QTest::mouseClick(button(QStringLiteral("doublebutton")), Qt::LeftButton);
    EXPECT_GE(window->inputGate().heldCount(), 2u);

    // The last millisecond ends the pause, and the held clicks are released.
    clock.advance(1);
    EXPECT_FALSE(shown(QStringLiteral("pandouble")));
    EXPECT_EQ(text("LABWIN"), QStringLiteral("No Win"));
    EXPECT_EQ(text("lblwin"), QStringLiteral(" "));
    EXPECT_EQ(text("PANELBANK"), QStringLiteral("975"));
    expectSpinControls(true);
    EXPECT_FALSE(window->inputGate().isClosed());
    // The held clicks reached a hidden panel and a disabled gamble button.
    EXPECT_EQ(random.drawsTaken(), drawsBefore + 1);
    EXPECT_EQ(player().bank, 975);
    EXPECT_EQ(sound.ids(), (std::vector<int>{124, 125}));
}

TEST_F(GambleTest, HistoryStripKeepsTheLastFiveCardsOldestLeftAndTheSeventhMovesButtonTwoRight) {
    start(record(1000));
    winningSpin(1);
    enter();
    // Each card is bet on its own colour, so the gamble goes on.
    const int cards[] = {kHearts, kClubs, kDiamonds, kSpades, kSpades, kHearts, kClubs,
                         kDiamonds, kHearts, kSpades, kClubs, kClubs, kHearts, kDiamonds};
    std::vector<int> drawn;
    for (std::size_t n = 0; n < std::size(cards); ++n) {
        const int c = cards[n];
        SCOPED_TRACE(n + 1);
        bet(c == kHearts || c == kDiamonds ? QStringLiteral("betred") : QStringLiteral("betblack"), c);
        ASSERT_TRUE((engine().atRisk() > 0));
        drawn.push_back(c);
        // Up to five of the most recent cards, oldest first, which is what historyRead returns
        // when the oldest is leftmost.
        const std::vector<int> lastFive(drawn.end() - std::min<std::size_t>(5, drawn.size()), drawn.end());
        EXPECT_EQ(historyRead(), lastFive);
        for (int k = 1; k <= 5; ++k) {
            if (!window->historyButton(k)->isHidden()) {
                // All visible history buttons sit on one row, 3960 twips down the panel.
                EXPECT_EQ(window->historyButton(k)->y(), inPanel(0, 3960).y());
            }
        }
        // The growing stake is read whole, not cut off at the label's edge.
        const QRect inner = control<QLabel>(QStringLiteral("pandouble"))->contentsRect();
        for (const char* name : {"risklab", "lblblackred", "lblsuit"}) {
            const QLabel* l = label(QString::fromLatin1(name));
            EXPECT_LE(l->fontMetrics().horizontalAdvance(l->text()), l->width()) << name << " " << l->text().toStdString();
            EXPECT_TRUE(inner.contains(l->geometry())) << name;
        }

        // After seven cards, buttons 3, 4, 5 and 1 hold cards 3 to 6 at 600-twip steps from 360.
        // Button 2, which held card 2, moves to the right end at 2760 with the newest card.
        if (n + 1 == 7) {
            EXPECT_EQ(engine().cardsDrawn(), 7);
            EXPECT_EQ(window->historyButton(2)->pos(), inPanel(2760, 3960));
            EXPECT_EQ(window->historyButton(2)->face().toImage(), card(kClubs + 5));
            EXPECT_EQ(window->historyButton(3)->pos(), inPanel(360, 3960));
            EXPECT_EQ(window->historyButton(4)->pos(), inPanel(960, 3960));
            EXPECT_EQ(window->historyButton(5)->pos(), inPanel(1560, 3960));
            EXPECT_EQ(window->historyButton(1)->pos(), inPanel(2160, 3960));
        }
    }
    // The counter counts 1..10, then card 11 brings it back to 6. Cards 12, 13 and 14 bring it to
    // 7, 8 and 9.
    EXPECT_EQ(engine().cardsDrawn(), 9) << "14 cards: 1..10, then 6..9";
    // Fourteen doublings of 10: 10 x 2^14 = 163,840.
    EXPECT_EQ(game().gamblestake, 10 << 14);
    for (int k = 1; k <= 5; ++k) EXPECT_FALSE(window->historyButton(k)->isEnabled()) << "pictures, not buttons";
}

TEST_F(GambleTest, AfterACollectedFreeGameTotalThatTotalIsTheStake) {
    start(record(1000));
    // A series of ten free games: the award pays 125, the last game 25, the
    // others nothing. TAKE WIN collects 150.
    random.push({1, 3, 1, 5, 7, kStands});
    spin(1);
    ASSERT_TRUE(game().inFreeGames());
    for (int k = 1; k <= 10; ++k) {
        if (k < 10)
            random.push({2, 6, 1, 1, 1});
        else
            random.push({1, 3, 1, 1, 7}); // two scatters: the stake, 25
        random.push({25, kStands});
        while (!window->busy()) clock.advance(1);
        runUntilSettled();
    }
    ASSERT_EQ(engine().phase(), Phase::AwaitingCollect);
    ASSERT_EQ(game().spinwin, 25);
    const std::int32_t bankBefore = player().bank;
    // TAKE WIN collects the series total of 125 + 25 = 150, although spinwin holds only the last
    // game's 25.
    button(QStringLiteral("takewin"))->click();
    ASSERT_EQ(player().bank, bankBefore + 150);
    ASSERT_TRUE(button(QStringLiteral("doublebutton"))->isEnabled());
    const std::int32_t bank = player().bank;
    const std::int32_t total = player().total;

    enter();
    // The stake is the collected 150, not spinwin's 25, and entering clears lastcollect so the
    // collect is used only once.
    EXPECT_EQ(game().gamblestake, 150);
    EXPECT_EQ(game().lastcollect, 0);
    EXPECT_EQ(text("risklab"), QStringLiteral("At Risk  150"));
    EXPECT_EQ(text("LABWIN"), QStringLiteral("150"));
    EXPECT_EQ(text("lblwin"), QStringLiteral("$ 1.5"));
    EXPECT_EQ(player().bank, bank - 150);
    // A spade suit bet wins 4 x 150 = 600.
    bet(QStringLiteral("suitbet_4"), kSpades);
    button(QStringLiteral("cancelbet"))->click();
    EXPECT_EQ(player().bank, bank - 150 + 600);
    EXPECT_EQ(player().total, total + 450) << "gained 600 - 150, not 600 - 25";

    // Entered again from a plain win: the collect was used up.
    winningSpin(2);
    enter();
    EXPECT_EQ(game().gamblestake, 20);
}

TEST_F(GambleTest, AProductThatWouldOverflowLeavesTheStakeAndTheLabelsSaySo) {
    start(record(1000));
    winningSpin(1); // 10
    enter();
    // Thirteen suits won: 10 x 4^13 = 671,088,640, whose quadruple does not fit.
    for (int k = 0; k < 13; ++k) bet(QStringLiteral("suitbet_1"), kHearts);
    // 10 x 4^13 = 671,088,640. Its quadruple, 2,684,354,560, exceeds INT_MAX (2,147,483,647),
    // while its double, 1,342,177,280, still fits.
    ASSERT_EQ(game().gamblestake, 671'088'640);
    EXPECT_EQ(text("lblblackred"), QStringLiteral("Black/Red Win = 1342177280"));
    // When a product would not fit, the label shows the current stake itself instead of the
    // product.
    EXPECT_EQ(text("lblsuit"), QStringLiteral("Suit Win = 671088640"));
    bet(QStringLiteral("suitbet_1"), kHearts);
    EXPECT_EQ(game().gamblestake, 671'088'640) << "a product that does not fit is not made";
    bet(QStringLiteral("betred"), kHearts);
    ASSERT_EQ(game().gamblestake, 1'342'177'280);
    EXPECT_EQ(text("lblblackred"), QStringLiteral("Black/Red Win = 1342177280"));
    EXPECT_EQ(text("lblsuit"), QStringLiteral("Suit Win = 1342177280"));
    // Doubling 1,342,177,280 would give 2,684,354,560, so the stake stays the same even though red
    // wins.
    bet(QStringLiteral("betred"), kHearts);
    EXPECT_EQ(game().gamblestake, 1'342'177'280);
    EXPECT_TRUE(engine().booksBalance());
    button(QStringLiteral("cancelbet"))->click();
    // 975 + 1,342,177,280 = 1,342,178,255 still fits in 32 bits. Total is the 10 from the spin
    // plus the gain of 1,342,177,270.
    EXPECT_EQ(player().bank, 975 + 1'342'177'280);
    EXPECT_EQ(player().total, 1'342'177'280);
}

TEST_F(GambleTest, NothingCanStartASpinWhileAnAmountIsAtRisk) {
    start(record(1000));
    winningSpin(1);
    QAction* paylinesMenu = window->findChild<QAction*>(QStringLiteral("Mnupaylines"));
    ASSERT_TRUE(paylinesMenu->isEnabled());
    ASSERT_TRUE(button(QStringLiteral("autoplayon"))->isEnabled());
    enter();
    const int games = player().games;

    EXPECT_FALSE(button(QStringLiteral("autoplayon"))->isEnabled());
    EXPECT_FALSE(paylinesMenu->isEnabled()) << "its way back enables the play buttons";
    // Keys are off: the space bar that spins the reels reaches no key handler.
    EXPECT_FALSE(window->keyPreview());
    pressSpace();
    QTest::mouseClick(window->betButton(1), Qt::LeftButton);
    QTest::mouseClick(button(QStringLiteral("autoplayon")), Qt::LeftButton);
    // Two seconds of virtual time give any deferred start from these inputs the chance to run
    // before the checks.
    clock.advance(2000);
    EXPECT_FALSE(window->busy());
    EXPECT_EQ(player().games, games);
    EXPECT_TRUE((engine().atRisk() > 0));
    EXPECT_EQ(game().gamblestake, 10);

    // After a win the suit buttons are still there to press.
    bet(QStringLiteral("betred"), kDiamonds);
    for (int k = 1; k <= 4; ++k) EXPECT_TRUE(window->suitButton(k)->isEnabled()) << k;
    button(QStringLiteral("cancelbet"))->click();
    EXPECT_TRUE(button(QStringLiteral("autoplayon"))->isEnabled());
    EXPECT_TRUE(paylinesMenu->isEnabled());
    EXPECT_TRUE(window->keyPreview());
    // Keys are back: the space bar spins at the current bet.
    random.push({2, 6, 1, 1, 1, kStands});
    pressSpace();
    EXPECT_TRUE(window->busy());
    runUntilSettled();
    EXPECT_EQ(player().games, games + 1);

    // And the same after a loss, once its pause is over.
    winningSpin(1);
    enter();
    // The clubs suit button loses on a heart, which starts the pause.
    bet(QStringLiteral("suitbet_2"), kHearts);
    // During the pause the menu and the keys stay off.
    EXPECT_FALSE(paylinesMenu->isEnabled());
    EXPECT_FALSE(window->keyPreview());
    clock.advance(kLostPause);
    EXPECT_TRUE(button(QStringLiteral("autoplayon"))->isEnabled());
    EXPECT_TRUE(paylinesMenu->isEnabled());
    EXPECT_TRUE(window->keyPreview());
    const int beforeSpace = player().games;
    random.push({2, 6, 1, 1, 1, kStands});
    pressSpace();
    EXPECT_TRUE(window->busy()) << "the space bar spins after a lost gamble too";
    runUntilSettled();
    EXPECT_EQ(player().games, beforeSpace + 1);
}

// However the gamble ends, the keys drive the machine again: the space bar
// spins at once.
TEST_F(GambleTest, KeysSpinAgainAfterEveryEndOfTheGamble) {
    // Three ways the gamble ends: collecting without a bet, collecting after a win, and losing
    // with its pause.
    enum class End { TakeWinUnplayed, TakeWinAfterAWin, Loss };
    for (const End end : {End::TakeWinUnplayed, End::TakeWinAfterAWin, End::Loss}) {
        SCOPED_TRACE(static_cast<int>(end));
        start(record(1000));
        winningSpin(1);
        enter();
        switch (end) {
        case End::TakeWinUnplayed:
            button(QStringLiteral("cancelbet"))->click();
            break;
        case End::TakeWinAfterAWin:
            bet(QStringLiteral("betred"), kDiamonds);
            button(QStringLiteral("cancelbet"))->click();
            break;
        case End::Loss:
            bet(QStringLiteral("betred"), kClubs);
            clock.advance(kLostPause);
            break;
        }
        // Each of the three ends returns the engine to Idle before the space bar is pressed.
        ASSERT_EQ(engine().phase(), Phase::Idle);
        const int games = player().games;
        random.push({2, 6, 1, 1, 1, kStands});
        pressSpace();
        EXPECT_TRUE(window->busy());
        runUntilSettled();
        EXPECT_EQ(player().games, games + 1);
    }
}

// Auto On refused for a short credit stays refused through a gamble that
// leaves the credit short, and comes back when the gamble's win covers the
// stake the player asked for.
TEST_F(GambleTest, AutoOnAfterTheGambleFollowsTheCreditNotTheGamble) {
    // Each case is run from a fresh start with a credit of 30.
    struct Case {
        int betButton; // pressed without the credit: 25 or 50
        bool wins;     // red on a heart, or red on a club
        bool autoOnAfter;
    };
    for (const Case c : {Case{1, true, true}, Case{1, false, false}, Case{2, true, false}}) {
        SCOPED_TRACE(::testing::Message() << "bet " << c.betButton << (c.wins ? " won" : " lost"));
        start(record(30));
        // 30 - 25 + 10 = 15, which is short of both 25 (button 1) and 50 (button 2).
        winningSpin(1); // 30 - 25 + 10
        ASSERT_EQ(player().bank, 15);
        window->betButton(c.betButton)->click();
        ASSERT_TRUE(shown(QStringLiteral("pannomoney")));
        EXPECT_FALSE(button(QStringLiteral("autoplayon"))->isEnabled()) << "before the gamble";
        enter();
        bet(QStringLiteral("betred"), c.wins ? kHearts : kClubs);
        if (c.wins) button(QStringLiteral("cancelbet"))->click();
        else clock.advance(kLostPause);
        // A win collects 20 onto the 5 left after entering, giving 25, which covers button 1's 25
        // but not button 2's 50. A loss leaves 5.
        EXPECT_EQ(player().bank, c.wins ? 25 : 5);
        EXPECT_EQ(button(QStringLiteral("autoplayon"))->isEnabled(), c.autoOnAfter) << "after the gamble";
    }
}

TEST_F(GambleTest, ClosingWithAnAmountAtRiskCollectsItFirst) {
    struct Way {
        const char* name;
        // Each way closes the window by a different route: the close box, the exit menu, or
        // requestClose.
        std::function<void(machine::MachineWindow&)> close;
    };
    const Way ways[] = {
        {"close box", [](machine::MachineWindow& w) { w.close(); }},
        {"exit menu", [](machine::MachineWindow& w) { w.findChild<QAction*>(QStringLiteral("mnuexit"))->trigger(); }},
        {"signal", [](machine::MachineWindow& w) { w.requestClose(); }},
    };
    for (const Way& way : ways) {
        SCOPED_TRACE(way.name);
        records.saved.clear();
        start(record(1000));
        winningSpin(1);
        enter();
        // Black wins on a spade, so 20 is at risk when the window closes.
        bet(QStringLiteral("betblack"), kSpades); // 20 at risk
        const std::size_t saves = records.saved.size();
        way.close(*window);
        // Closing saves exactly once, with the 20 already collected: bank 975 + 20 and total 10 +
        // 10.
        ASSERT_EQ(records.saved.size(), saves + 1);
        EXPECT_EQ(records.saved.back().bank, 975 + 20);
        EXPECT_EQ(records.saved.back().total, 10 + 10);
        EXPECT_FALSE((engine().atRisk() > 0));
        // The window is destroyed so that the next start builds a fresh one.
        window.reset();
    }

    // A close during the pause after a loss waits for it, and the loss stands.
    records.saved.clear();
    start(record(1000));
    winningSpin(1);
    enter();
    bet(QStringLiteral("betred"), kSpades);
    ASSERT_EQ(records.saved.back().bank, 975) << "the loss is saved at once";
    const std::size_t saves = records.saved.size();
    // A close during the pause saves nothing and does not exit yet.
    window->close();
    EXPECT_EQ(records.saved.size(), saves);
    EXPECT_FALSE(window->exited());
    // When the pause ends, the deferred close exits and saves once more with the loss kept: bank
    // 975 and total 0.
    clock.advance(kLostPause);
    EXPECT_TRUE(window->exited());
    ASSERT_EQ(records.saved.size(), saves + 1);
    EXPECT_EQ(records.saved.back().bank, 975);
    EXPECT_EQ(records.saved.back().total, 0);
}

// Card draws come from a seeded generator and are recorded; every paid spin
// stops on the line-19 win, so each spin offers the gamble.
class SessionRandom final : public Random {
public:
    explicit SessionRandom(std::uint64_t seed) : engine_(seed) {}
    int draw(int n) override {
        if (n == 4) {
            cards.push_back(std::uniform_int_distribution<int>(1, 4)(engine_));
            return cards.back();
        }
        if (n == kStops) return winningStops_[next_++ % 5];
        return 1;
    }
    std::vector<int> cards;

private:
    std::mt19937_64 engine_;
    const int winningStops_[5] = {2, 5, 17, 1, 1};
    std::size_t next_ = 0;
};

TEST_F(GambleTest, ALongRandomSessionKeepsCreditAndTotalTrueAndEachBetReturnsItsStake) {
    // Fixed seeds make the cards, and through chooser the bets and collects, repeat exactly on
    // every run.
    SessionRandom cardsAndReels(20240611);
    randomSource = &cardsAndReels;
    start(record(10'000'000, 0));
    // A separate generator for the player's choices, so the choices do not disturb the card
    // sequence.
    std::mt19937 chooser(7);
    auto chance = [&chooser](double p) { return std::uniform_real_distribution<double>(0, 1)(chooser) < p; };

    long long bank = player().bank, total = player().total;
    long long colourBets = 0, colourReturned = 0, suitBets = 0, suitReturned = 0;
    int collects = 0, losses = 0;
    std::array<int, 5> suits{};
    const int betOfButton[7] = {0, 1, 2, 3, 5, 10, 20};

    for (int session = 0; session < 2500; ++session) {
        // A play button from 1 to 6. betOfButton maps it to a bet per line: for example, button 4
        // bets 5 a line, stakes 125 and wins 50.
        const int b = 1 + static_cast<int>(chooser() % 6);
        window->betButton(b)->click();
        // Jumps the clock to the next due timer, at least 1 ms at a time, until the machine is
        // idle or no timer is pending (a negative nextDue).
        while (window->busy() && clock.nextDue() >= 0)
            clock.advance(std::max<std::int64_t>(1, clock.nextDue() - clock.now()));
        ASSERT_FALSE(window->busy());
        // The line-19 win pays 10 x the bet per line, and the stake is 25 x the bet per line.
        const long long win = 10LL * betOfButton[b];
        ASSERT_EQ(game().spinwin, win);
        bank += win - 25LL * betOfButton[b];
        total += win;

        enter();
        ASSERT_TRUE((engine().atRisk() > 0));
        // The stake at entry is the spin's win, since no collect is pending.
        long long stake = win;
        bank -= stake;
        ASSERT_EQ(player().bank, bank);
        for (;;) {
            const bool colour = chance(0.5);
            const int choice = colour ? 1 + static_cast<int>(chooser() % 2) : 1 + static_cast<int>(chooser() % 4);
            const std::size_t before = cardsAndReels.cards.size();
            if (colour)
                button(choice == 1 ? QStringLiteral("betred") : QStringLiteral("betblack"))->click();
            else
                window->suitButton(choice)->click();
            ASSERT_EQ(cardsAndReels.cards.size(), before + 1);
            const int c = cardsAndReels.cards.back();
            ++suits[c];
            const bool red = c == 1 || c == 3;
            // Cards 1 and 3 are red. A colour bet wins when its colour matches the card's colour,
            // and a suit bet only on its own card.
            const bool won = colour ? (choice == 1) == red : choice == c;
            const int factor = colour ? 2 : 4;
            (colour ? colourBets : suitBets) += 1;
            if (won) (colour ? colourReturned : suitReturned) += factor;
            ASSERT_EQ((engine().atRisk() > 0), won);
            if (!won) {
                ++losses;
                // A loss removes the spin's win from total; the bank already gave up the stake at
                // entry.
                total -= win;
                clock.advance(kLostPause);
                break;
            }
            stake *= factor;
            ASSERT_EQ(game().gamblestake, stake);
            // Stakes above 100,000,000 are always collected, so a doubled or quadrupled stake
            // never nears the 32-bit limit. Otherwise 3 in 10 wins are collected at random.
            if (stake > 100'000'000 || chance(0.3)) {
                ++collects;
                button(QStringLiteral("cancelbet"))->click();
                bank += stake;
                // Total gains only what the gamble added beyond the spin's win.
                total += stake - win;
                break;
            }
        }
        ASSERT_EQ(player().bank, bank) << "session " << session;
        ASSERT_EQ(player().total, total) << "session " << session;
        ASSERT_EQ(text("PANELBANK"), QString::number(bank));
    }
    EXPECT_TRUE(sound.empty()) << "sound is off";
    EXPECT_GT(collects, 300);
    EXPECT_GT(losses, 1000);

    // A colour bet pays 2 with chance 1/2, a suit bet 4 with chance 1/4: each
    // returns its stake on average (standard deviation 1 and sqrt 3 a bet).
    ASSERT_GT(colourBets, 1500);
    ASSERT_GT(suitBets, 1500);
    const double colourMean = double(colourReturned) / colourBets;
    const double suitMean = double(suitReturned) / suitBets;
    EXPECT_NEAR(colourMean, 1.0, 4.5 / std::sqrt(double(colourBets)));
    EXPECT_NEAR(suitMean, 1.0, 4.5 * std::sqrt(3.0) / std::sqrt(double(suitBets)));
    // Each bet draws one card, so n is also the number of cards drawn. Each suit's share then has
    // mean 0.25 and variance 0.25 x 0.75 = 0.1875 per card.
    const double n = double(colourBets + suitBets);
    for (int c = 1; c <= 4; ++c) EXPECT_NEAR(suits[c] / n, 0.25, 4.5 * std::sqrt(0.1875 / n)) << "suit " << c;
}

} // namespace
} // namespace slots::test
