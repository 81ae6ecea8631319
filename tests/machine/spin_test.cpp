// Paid spins on virtual time with scripted draws: labels, credit, statistics,
// sounds, the scroll and the held reels.

#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

#include <map>
#include <set>

#include "machinefixture.h"
#include "game/reels.h"
#include "timings.h"

namespace slots::test {
namespace {

// Stops (reels 1..5) found from the strip table:
// 2 6 1 1 1 - nothing on any line, no scatter, no wild.
// 2 5 17 1 1 - three Beverly Hills on line 19 (bottom, top, bottom), nothing else.
// 1 3 1 5 1 - scatters on reel 1 (top) and reel 4 (bottom), no line win, no wild.
// 2 2 1 1 1 - a wild on top of reel 2.
constexpr int kStands = 1; // the payout-level draw that lets any result stand

class SpinTest : public MachineTest {
protected:
    // Started, with the start-up greeting out of the way.
    void start(const PlayerRecord& r) {
        MachineTest::start(r);
        sound.clear();
    }
};

TEST_F(SpinTest, ALosingSpin) {
    start(record(1000));
    random.push({2, 6, 1, 1, 1, kStands});
    window->betButton(1)->click();
    // While the reels scroll.
    EXPECT_TRUE(window->busy());
    EXPECT_EQ(text("LABWIN"), QStringLiteral("Good Luck"));
    EXPECT_EQ(text("lblwin"), QStringLiteral(" "));
    EXPECT_EQ(text("lbllast"), QStringLiteral("25"));
    EXPECT_EQ(text("PANELBANK"), QStringLiteral("975"));
    EXPECT_EQ(text("Lblcredit"), QStringLiteral("$ 9.75"));
    for (int k = 1; k <= 6; ++k) EXPECT_FALSE(window->betButton(k)->isEnabled());
    EXPECT_FALSE(control(QStringLiteral("COINSIN"))->isEnabled());
    EXPECT_FALSE(control(QStringLiteral("notes"))->isEnabled());
    EXPECT_FALSE(control(QStringLiteral("autoplayon"))->isEnabled());
    runUntilSettled();

    const PlayerRecord& g = player();
    EXPECT_EQ(g.bank, 975);
    EXPECT_EQ(g.games, 1);
    EXPECT_EQ(g.wager, 25);
    EXPECT_EQ(g.total, 0);
    EXPECT_EQ(game().spinwin, 0);
    EXPECT_EQ(window->presentation().autotick, 30);
    EXPECT_EQ(window->presentation().autodelay, 15);
    EXPECT_EQ(window->presentation().rollUp.step, 0);
    EXPECT_EQ(text("LABWIN"), QStringLiteral("No Win"));
    EXPECT_EQ(text("lblwin"), QString());
    EXPECT_EQ(sound.ids(), (std::vector<int>{124, 116, 116, 116, 116, 116}));
    EXPECT_FALSE(control(QStringLiteral("doublebutton"))->isEnabled());
    EXPECT_FALSE(window->timer(QStringLiteral("Timerwincounter"))->isEnabled());
    for (int k = 1; k <= 6; ++k) EXPECT_TRUE(window->betButton(k)->isEnabled());
    EXPECT_TRUE(control(QStringLiteral("autoplayon"))->isEnabled());
    for (int k = 1; k <= 26; ++k) EXPECT_FALSE(window->marker(k)->isEnabled());
    EXPECT_EQ(window->presentation().flash.blink, 27);
    const int stops[] = {0, 2, 6, 1, 1, 1};
    for (int reel = 1; reel <= 5; ++reel) EXPECT_EQ(window->reelStrip(reel)->top(), -1875 * stops[reel]);
}

TEST_F(SpinTest, AWinningSpinCountsUpAndOffersTheGamble) {
    start(record(1000));
    random.push({2, 5, 17, 1, 1, kStands});
    spin(2); // bet 2 on 25 lines: stake 50, line 19 pays 10 x 2
    const PlayerRecord& g = player();
    EXPECT_EQ(game().spinwin, 20);
    EXPECT_EQ(g.bank, 970) << "the win is credited when the reels stop";
    EXPECT_EQ(g.wager, 50);
    EXPECT_EQ(g.total, 20);
    EXPECT_EQ(g.games, 1);
    EXPECT_EQ(game().winline[19], 19);
    EXPECT_EQ(game().linecount[19], 3);
    EXPECT_EQ(sound.ids(), (std::vector<int>{124, 116, 116, 116, 116, 116, 103}));
    EXPECT_TRUE(control(QStringLiteral("doublebutton"))->isEnabled());
    EXPECT_TRUE(window->timer(QStringLiteral("tmrlineflash"))->isEnabled());
    EXPECT_FALSE(window->timer(QStringLiteral("Timerscatters"))->isEnabled());

    // The labels catch up through the roll-up: 1, 6, 11, 16, then the win.
    machine::ClockTimer* counter = window->timer(QStringLiteral("Timerwincounter"));
    ASSERT_TRUE(counter->isEnabled());
    EXPECT_EQ(text("PANELBANK"), QStringLiteral("950"));
    QStringList shown;
    while (counter->isEnabled() && shown.size() < 10) {
        clock.advance(machine::timings::kWinCounterTick);
        shown << text("LABWIN");
    }
    EXPECT_EQ(shown, (QStringList{"1", "6", "11", "16", "20"}));
    EXPECT_EQ(text("lblwin"), QStringLiteral("$ 0.2"));
    EXPECT_EQ(text("PANELBANK"), QStringLiteral("970"));
    EXPECT_EQ(text("Lblcredit"), QStringLiteral("$ 9.7"));
}

TEST_F(SpinTest, TwoScattersSoundTheirLandingsAndStartTheScatterAnimation) {
    start(record(1000));
    random.push({1, 3, 1, 5, 1, kStands});
    spin(1);
    EXPECT_EQ(game().tables.scattercount, 2);
    EXPECT_EQ(game().tables.scattercell[1], 1);
    EXPECT_EQ(game().tables.scattercell[4], 10);
    EXPECT_EQ(game().spinwin, 25) << "two scatters pay the stake once";
    EXPECT_EQ(player().bank, 1000);
    EXPECT_EQ(player().total, 25);
    // Reel 1 stops then lands its scatter; reel 4 lands its scatter because a
    // second one is in the spin; 25 coins take the 22..30 sound.
    EXPECT_EQ(sound.ids(), (std::vector<int>{124, 116, 119, 116, 116, 116, 122, 116, 104}));
    EXPECT_TRUE(window->timer(QStringLiteral("Timerscatters"))->isEnabled());
    EXPECT_TRUE(control(QStringLiteral("doublebutton"))->isEnabled());
}

TEST_F(SpinTest, ALoneScatterOnReelFiveSoundsNoLanding) {
    start(record(1000));
    random.push({2, 6, 1, 1, 7, kStands}); // reel 5 stop 7: J MO MR, scatter at the bottom
    spin(1);
    ASSERT_EQ(game().tables.scattercount, 1);
    ASSERT_EQ(game().tables.scattercell[5], 15);
    for (int id : sound.ids()) EXPECT_NE(id, 123);
}

// A stop of `reel` that shows a scatter (or none), with no wild in sight.
int stopShowing(int reel, bool scatter) {
    const ReelStrip& strip = reelStrip(reel);
    for (int stop = 1; stop <= 22; ++stop) {
        bool hasScatter = false, hasWild = false;
        for (int row = 1; row <= 3; ++row) {
            hasScatter |= strip.showing(stop, row) == MountRushmore;
            hasWild |= strip.showing(stop, row) == Eagle;
        }
        if (hasScatter == scatter && !hasWild) return stop;
    }
    ADD_FAILURE() << "reel " << reel << " has no such stop";
    return 1;
}

// Reels 1-3 sound a landing scatter always; reels 4 and 5 only when it is
// not the spin's only scatter.
TEST_F(SpinTest, ScatterLandingsByReel) {
    struct Case {
        std::vector<int> reels;
        std::vector<int> landings;
    };
    const Case cases[] = {
        {{1}, {119}},           {{2}, {120}},           {{3}, {121}},           {{4}, {}},
        {{5}, {}},              {{1, 2}, {119, 120}},   {{2, 3}, {120, 121}},   {{1, 4}, {119, 122}},
        {{3, 5}, {121, 123}},   {{4, 5}, {122, 123}},   {{2, 5}, {120, 123}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.reels));
        start(record(1000));
        for (int reel = 1; reel <= 5; ++reel) {
            const bool scatter = std::find(c.reels.begin(), c.reels.end(), reel) != c.reels.end();
            random.push({stopShowing(reel, scatter)});
        }
        random.push({kStands});
        spin(1);
        ASSERT_EQ(game().tables.scattercount, static_cast<int>(c.reels.size()));
        std::vector<int> landings;
        for (int id : sound.ids())
            if (id >= 119 && id <= 123) landings.push_back(id);
        EXPECT_EQ(landings, c.landings);
    }
}

TEST_F(SpinTest, WithSoundOffNothingPlays) {
    start(record(25, 0));
    random.push({1, 3, 1, 5, 1, kStands}); // two scatters win the stake back
    spin(1);
    window->betButton(2)->click(); // 50 is more than the credit
    EXPECT_TRUE(control(QStringLiteral("pannomoney"))->isVisible());
    EXPECT_TRUE(sound.empty());
}

TEST_F(SpinTest, NotEnoughCreditMovesNoMoneyAndAutoOnWaitsForTheCredit) {
    start(record(480));
    sound.clear();
    window->betButton(6)->click(); // 20 a line on 25 lines: 500
    EXPECT_FALSE(window->busy());
    EXPECT_EQ(random.drawsTaken(), 0);
    EXPECT_TRUE(control(QStringLiteral("pannomoney"))->isVisible());
    EXPECT_EQ(sound.ids(), (std::vector<int>{124, 125}));
    EXPECT_EQ(player().bank, 480);
    EXPECT_EQ(player().games, 0);
    EXPECT_EQ(player().wager, 0);
    EXPECT_EQ(game().betperline, 20);
    EXPECT_FALSE(engine().autoplay());
    for (int k = 1; k <= 6; ++k) EXPECT_TRUE(window->betButton(k)->isEnabled());
    EXPECT_TRUE(control(QStringLiteral("COINSIN"))->isEnabled());
    EXPECT_TRUE(control(QStringLiteral("autoplayon"))->isVisible());
    EXPECT_FALSE(control(QStringLiteral("autoplayon"))->isEnabled()) << "autoplay could not spin";

    // A coin brings the credit to exactly the stake: Auto On comes back at once.
    click(QStringLiteral("COINSIN"));
    EXPECT_EQ(player().bank, 500);
    EXPECT_TRUE(control(QStringLiteral("autoplayon"))->isEnabled());
    EXPECT_FALSE(control(QStringLiteral("pannomoney"))->isVisible());
    // Exactly the stake is enough.
    random.push({2, 6, 1, 1, 1, kStands});
    window->betButton(6)->click();
    EXPECT_FALSE(control(QStringLiteral("pannomoney"))->isVisible());
    EXPECT_EQ(player().bank, 0);
    runUntilSettled();
}

TEST_F(SpinTest, AHeldReelKeepsItsStopDoesNotMoveAndMakesNoStopSound) {
    start(record(1000));
    random.push({2, 2, 1, 1, 1, kStands}); // wild on top of reel 2
    spin(1);
    ASSERT_EQ(game().holdreel[2], 1);
    ASSERT_EQ(window->reelStrip(2)->top(), -3750);

    sound.clear();
    random.push({2, 1, 1, 1, kStands}); // reels 1, 3, 4, 5: reel 2 is not drawn
    window->betButton(1)->click();
    EXPECT_EQ(game().heldreel[2], 1);
    std::set<int> reel2Tops;
    while (window->busy()) {
        reel2Tops.insert(window->reelStrip(2)->top());
        clock.advance(1);
    }
    EXPECT_EQ(reel2Tops, std::set<int>{-3750});
    EXPECT_EQ(random.remaining(), 0u);
    int stopSounds = 0;
    for (int id : sound.ids()) stopSounds += id == 116;
    EXPECT_EQ(stopSounds, 4);
    EXPECT_EQ(game().holdreel[2], 0) << "held for exactly one spin";
    EXPECT_EQ(game().heldreel[2], 0);

    random.push({2, 6, 1, 1, 1, kStands}); // the spin after draws reel 2 again
    spin(1);
    EXPECT_EQ(window->reelStrip(2)->top(), -1875 * 6);
}

// Strip positions at the start of step i of the scroll, stepping the clock
// one sleep at a time.
class ScrollTest : public MachineTest {
protected:
    std::vector<std::array<int, 6>> positions(std::int16_t speed, std::initializer_list<int> stops) {
        PlayerRecord g = record(1000);
        g.reelspeed = speed;
        start(g);
        random.push(stops);
        random.push(kStands);
        const int sleep = machine::timings::scrollSpeedFor(speed).sleepMs;
        std::vector<std::array<int, 6>> out;
        window->betButton(1)->click();
        while (window->busy() && out.size() < 1000) {
            std::array<int, 6> p{};
            for (int r = 1; r <= 5; ++r) p[r] = window->reelStrip(r)->top();
            out.push_back(p);
            clock.advance(sleep);
        }
        spinMs = clock.now();
        return out;
    }
    std::int64_t spinMs = 0;
};

TEST_F(ScrollTest, SpeedOneFollowsTheTableWithTheBounce) {
    const auto p = positions(1, {2, 6, 1, 1, 1});
    const int T1 = -3750, T2 = -11250, T5 = -1875;
    // (6 + 4 x 6 passes) x 3 positions + 13 settle steps, 11 ms each.
    ASSERT_EQ(p.size(), 103u);
    EXPECT_EQ(spinMs, 103 * 11);
    // Phase 1: reel 1 runs 600 ahead of the others, which show its offset.
    EXPECT_EQ(p[0][1], T1 - 4050 + 600);
    EXPECT_EQ(p[0][5], T1 - 4050);
    EXPECT_EQ(p[1][3], T1 - 4050 + 1400);
    EXPECT_EQ(p[17][1], T1 - 4050 + 2800 + 600);
    // Phase 2: reel 1 creeps back 60 a step from its overshoot, then rests.
    EXPECT_EQ(p[18][1], T1 + 600 - 60);
    EXPECT_EQ(p[18][2], T2 - 4050 + 600);
    EXPECT_EQ(p[18][4], T2 - 4050);
    EXPECT_EQ(p[27][1], T1);
    EXPECT_EQ(p[35][1], T1);
    // Phase 5: reel 5 alone; then it settles 50 a step to its rest.
    EXPECT_EQ(p[72][5], T5 - 4050 + 600);
    EXPECT_EQ(p[90][5], T5 + 600);
    EXPECT_EQ(p[91][5], T5 + 550);
    EXPECT_EQ(p[102][5], T5);
    const int stops[] = {0, 2, 6, 1, 1, 1};
    for (int r = 1; r <= 5; ++r) EXPECT_EQ(window->reelStrip(r)->top(), -1875 * stops[r]);
}

TEST_F(ScrollTest, SpeedTenTakesElevenPositionsAPassAndLasts4676Ms) {
    const auto p = positions(10, {2, 6, 1, 1, 1});
    // 6 passes for reel 1, 2 for each other reel, 11 positions each, 13 settle steps.
    ASSERT_EQ(p.size(), 66u + 4 * 22 + 13);
    EXPECT_EQ(spinMs, (66 + 88 + 13) * 28);
    const int T1 = -3750, T3 = -1875;
    EXPECT_EQ(p[10][1], T1 - 4050 + 4000 + 600);
    EXPECT_EQ(p[66][1], T1 + 600 - 60);
    EXPECT_EQ(p[75][1], T1 + 600 - 600) << "ten settle steps fit in a phase of 22";
    EXPECT_EQ(p[88][3], T3 - 4050 + 600);
}

TEST_F(ScrollTest, ASpeedOutsideTheTableRunsAtTheSpeedOneRowAndStillStops) {
    for (std::int16_t speed : {std::int16_t{7}, std::int16_t{32767}}) {
        SCOPED_TRACE(speed);
        const auto p = positions(speed, {3, 4, 5, 6, 7});
        EXPECT_EQ(p.size(), 103u);
        for (int r = 1; r <= 5; ++r) EXPECT_EQ(window->reelStrip(r)->top(), -1875 * (r + 2));
        window.reset();
    }
}

TEST_F(SpinTest, InputDuringTheScrollWaitsAndTheWindowKeepsPainting) {
    start(record(1000));
    QPushButton outside(QStringLiteral("outside"));
    outside.show();
    int outsideClicks = 0;
    QObject::connect(&outside, &QPushButton::clicked, [&] { ++outsideClicks; });

    random.push({2, 6, 1, 1, 1, kStands});
    window->betButton(1)->click();
    clock.advance(300);
    QTest::mouseClick(&outside, Qt::LeftButton);
    QTest::mouseClick(window->betButton(3), Qt::LeftButton);
    EXPECT_EQ(outsideClicks, 0);

    // The click returned with the reels moving, and they draw where they are.
    ASSERT_TRUE(window->busy());
    const int topBefore = window->reelStrip(5)->top();
    const QImage before = window->reelWindow(5)->grab().toImage();
    clock.advance(11);
    const QImage after = window->reelWindow(5)->grab().toImage();
    EXPECT_NE(topBefore, window->reelStrip(5)->top());
    EXPECT_NE(before, after);

    runUntilSettled();
    EXPECT_EQ(outsideClicks, 1) << "held, then delivered";
    EXPECT_EQ(player().games, 1) << "the held click reached a locked play button";
    EXPECT_FALSE(window->busy());
}

TEST_F(SpinTest, FiveHundredSpinsWithTheRedrawRuleKeepTheStackAndTheBooks) {
    PlayerRecord g = record(1'000'000);
    g.machinepay = 2;
    SystemRandom rng(20240611);
    randomSource = &rng;
    start(g);

    const std::int32_t startBank = player().bank;
    long long stakes = 0, wins = 0;
    int spins = 0, discarded = 0;
    // Where on the stack spins settle, by the way they settle: after their
    // reels, or after the award of free games (a different coroutine resumes
    // there, and where the compiler does not turn the hand-over into a jump,
    // as under the sanitizers, its frame size shows).
    std::map<bool, std::set<const void*>> frames;
    const int buttons[] = {1, 2, 3, 4, 5, 6};
    QObject::connect(window.get(), &machine::MachineWindow::spinSettled, [&] {
        wins += game().spinwin;
        discarded += engine().lastSpin().discarded;
        // Free games are not paid spins: they play themselves, and their
        // series is collected at its end.
        if (player().games != spins) {
            ++spins;
            stakes += game().betperline * game().linesplayed;
            frames[game().inFreeGames()].insert(__builtin_frame_address(0));
        }
        if (game().inFreeGames()) return;
        auto* takewin = window->findChild<QAbstractButton*>(QStringLiteral("takewin"));
        if (takewin->isVisible()) takewin->click();
        // The next spin starts from the clock, as a timer-driven press would.
        if (spins < 500) clock.schedule(0, [&] { window->betButton(buttons[spins % 6])->click(); });
    });
    clock.schedule(0, [&] { window->betButton(1)->click(); });
    for (int guard = 0; guard < 100000 && spins < 500; ++guard) clock.advance(1000);
    for (int guard = 0; guard < 1000 && game().inFreeGames(); ++guard) clock.advance(1000);
    runUntilSettled();

    EXPECT_EQ(spins, 500);
    for (const auto& [award, depths] : frames)
        EXPECT_EQ(depths.size(), 1u) << "every spin settling " << (award ? "after an award" : "after its reels")
                                     << " settles at the same stack depth";
    EXPECT_GT(discarded, 0) << "the payout level threw results away";
    EXPECT_EQ(player().games, 500);
    EXPECT_EQ(player().wager, stakes);
    EXPECT_EQ(player().total, wins);
    EXPECT_EQ(player().bank, startBank - stakes + wins);
}

} // namespace
} // namespace slots::test
