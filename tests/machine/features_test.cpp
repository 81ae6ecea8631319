// Free-game series, the roll-up and collect, the feature animations, money in,
// the space bar and autoplay, on virtual time with scripted draws.

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QImage>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include <array>
#include <cstdio>

#include "game/evaluation.h"
#include "game/reels.h"
#include "machinefixture.h"
#include "spins.h"
#include "store/storedrecords.h"
#include "timings.h"

namespace slots::test {
namespace {

using Stops = std::array<int, 5>;

// Stops (reels 1..5) found from the strip table:
constexpr Stops kThreeScatters{1, 3, 1, 5, 7}; // scatters on reels 1, 4, 5; no wild, no line win
constexpr Stops kFourScatters{1, 3, 12, 5, 7};  // scatters on reels 1, 3, 4, 5; no wild, no line win
constexpr Stops kTwoScatters{1, 3, 1, 1, 7};    // scatters in cells 1 and 15; no wild, no line win
constexpr Stops kNothing{2, 6, 1, 1, 1};        // no win, no scatter, no wild
constexpr Stops kWildOnReel3{2, 3, 9, 1, 1};    // the only wild at the bottom of reel 3, in three-of-a-kinds
constexpr Stops kWildOffTheWin{13, 2, 2, 1, 1}; // a wild on top of reel 2; the only win (line 7) misses it
constexpr Stops kLineNoWild{2, 5, 17, 13, 21};  // five of a kind on line 19, no wild, no scatter
// Draws are queued in the order the machine takes them. A paid spin takes five stops and then this
// payout-level draw; a free game takes the multiplier draw before it.
constexpr int kStands = 1;     // the payout-level draw that lets any result stand
constexpr int kTimesTwo = 25;  // the multiplier draw for x2
constexpr int kTimesFive = 2;  // the multiplier draw for x5

// What the rules pay for these stops, before any multiplier.
std::int32_t baseWin(const Stops& stops, int lines, int bet) { return test::scoredSpin(stops, lines, bet).spinwin; }

// Prefix of the remaining-games label, compared as kRemaining plus the count. With nine games left
// the label reads this text followed by "9".
const QString kRemaining = QStringLiteral("     Freespins Remaining =  ");

// Helpers over MachineTest that queue scripted draws in the order the machine takes them and step
// the virtual clock.
class FeaturesTest : public MachineTest {
protected:
    // Clears the sound record after the line choice, so each count(id) covers only what happens
    // after setup.
    void start(const PlayerRecord& r, int lines = 10) {
        MachineTest::start(r);
        chooseLines(lines);
        sound.clear();
    }
    // Queues the five reel stops in reel order, reel 1 first.
    void push(const Stops& s) {
        for (int stop : s) random.push(stop);
    }
    // Queues a paid spin's draws: five stops, then one payout-level draw.
    void pushPaid(const Stops& s) {
        push(s);
        random.push(kStands);
    }
    // A free game takes one more draw than a paid spin. The multiplier draw comes before the
    // payout-level draw, so swapping them would misread both.
    void pushFree(const Stops& s, int multiplierDraw = kTimesTwo) {
        push(s);
        random.push({multiplierDraw, kStands});
    }
    // Runs the clock until the machine starts a spin by itself.
    void runUntilSpinStarts(std::int64_t limitMs = 20000) {
        // The limit stops the loop if no spin ever starts. Stepping 1 ms finds the start to the
        // millisecond. ASSERT_TRUE here leaves only this helper; the calling test keeps running.
        const std::int64_t end = clock.now() + limitMs;
        while (!window->busy() && clock.now() < end) clock.advance(1);
        ASSERT_TRUE(window->busy()) << "no spin started";
    }
    // One free game, started by the machine; returns the remaining-games text
    // shown as it started.
    QString freeGame(const Stops& s, int multiplierDraw = kTimesTwo) {
        // Reads the label as the game starts, because on settling it can change to the "Freegames
        // Won" announcement or "Freespins Completed".
        pushFree(s, multiplierDraw);
        runUntilSpinStarts();
        const QString shown = text(QStringLiteral("spinsleft"));
        runUntilSettled();
        return shown;
    }
    // A paid spin at bet 1 that awards ten free games, run through the award.
    void awardTenGames() {
        // At bet 1 on the default 10 lines the stake is 10, so the bank drops from 10000 to 9990.
        pushPaid(kThreeScatters);
        spin(1);
    }
    bool visible(const char* name) { return control(QString::fromLatin1(name))->isVisible(); }
    bool enabled(const char* name) { return control(QString::fromLatin1(name))->isEnabled(); }
    // Returns false for an action that is not found, so a misspelt name reads as a disabled menu.
    bool menuEnabled(const char* name) {
        auto* a = window->findChild<QAction*>(QString::fromLatin1(name));
        return a && a->isEnabled();
    }
    machine::ClockTimer* timer(const char* name) { return window->timer(QString::fromLatin1(name)); }
    // Counts how many times sound `id` was played since the last sound.clear().
    int count(int id) const {
        int n = 0;
        for (int x : sound.ids()) n += x == id;
        return n;
    }
    // Types a key where the player's keys go.
    void typeKey(Qt::Key key) {
        // Sends the key where Qt would deliver it: the focus widget, or the window when nothing
        // has focus.
        QWidget* target = QApplication::focusWidget() ? QApplication::focusWidget() : window.get();
        QTest::keyClick(target, key);
    }
    // Time from now until the first of `id` is played (stepping 1 ms).
    std::int64_t untilSound(int id, std::int64_t limitMs = 20000) {
        // Returns the time waited. If the sound never plays, it returns limitMs and does not fail.
        const std::int64_t start = clock.now();
        while (count(id) == 0 && clock.now() - start < limitMs) clock.advance(1);
        return clock.now() - start;
    }
};

// ---- The series ----

TEST_F(FeaturesTest, ThreeScattersOnAPaidSpinAwardTenFreeGamesThatPlayThemselvesToCollect) {
    start(record(10000));
    pushPaid(kThreeScatters);
    // Clicks the bet button directly rather than calling spin(1), so the test can stop inside the
    // award.
    window->betButton(1)->click();
    // Sound 118 marks the point from which the award's wait is timed.
    untilSound(118);
    const std::int64_t awardStart = clock.now();
    // The award's wait: the window takes input, nothing has changed yet.
    clock.advance(100);
    // The wait keeps the input gate open. Only the free-games screen closes it (see below).
    EXPECT_FALSE(window->inputGate().isClosed()) << "the wait lets the player's input through";
    EXPECT_EQ(text("spinsleft"), QString());
    EXPECT_FALSE(game().freeGames);
    while (text("spinsleft").isEmpty() && clock.now() - awardStart < 6000) clock.advance(1);
    const std::int64_t wait = clock.now() - awardStart;
    EXPECT_GT(wait, 4000);
    EXPECT_LE(wait, 5000);
    // The screen of the free games, and the 2-second pause with input held.
    EXPECT_EQ(text("spinsleft"), QStringLiteral("  Freegames Won = 10"));
    EXPECT_TRUE(window->inputGate().isClosed());
    EXPECT_EQ(sound.last(), (RecordingSoundPlayer::Play{117, true}));
    runUntilSettled();
    // The hold with input closed lasts exactly 2000 ms after the screen appears.
    EXPECT_EQ(clock.now() - awardStart - wait, 2000);

    const MachineState& m = game();
    // Three scatters at bet 1 on 10 lines pay 50, five times the stake of 10.
    EXPECT_EQ(m.spinwin, 50);
    EXPECT_EQ(m.freespintotal, 50);
    // The award spin counts as game 1 of a target of 11, which leaves ten free games.
    EXPECT_EQ(m.freespinstarget, 11);
    EXPECT_EQ(m.freespinsplayed, 1);
    EXPECT_TRUE(m.freeGames);
    EXPECT_EQ(player().howmanyspins, 1);
    // 10000 minus the stake of 10. The 50 is added only when the player collects.
    EXPECT_EQ(player().bank, 9990) << "the award's win waits in the series total";
    for (int id = 101; id <= 115; ++id) EXPECT_EQ(count(id), 0) << "no win sound for an award: " << id;
    EXPECT_EQ(text("LABWIN"), QStringLiteral("50"));
    // Money is in cents: a win of 50 shows as "$ 0.5".
    EXPECT_EQ(text("lblwin"), QStringLiteral("$ 0.5"));
    EXPECT_EQ(text("Lblcurrentwin"), QStringLiteral("50"));
    EXPECT_TRUE(visible("LABTHISWIN"));
    EXPECT_FALSE(visible("LABLASTBET"));
    EXPECT_FALSE(visible("lbllast"));
    for (const char* hidden : {"notes", "autoplayon", "autoplayoff", "COINSIN", "doublebutton", "takewin"})
        EXPECT_FALSE(visible(hidden)) << hidden;
    for (int k = 1; k <= 6; ++k) EXPECT_FALSE(window->betButton(k)->isVisible());
    for (int k = 1; k <= 5; ++k) EXPECT_FALSE(window->lineButton(k)->isVisible());
    for (const char* menu : {"Mnupaylines", "mnuplayer", "mnuabout", "mnuptble"}) EXPECT_FALSE(menuEnabled(menu));
    EXPECT_FALSE(window->keyPreview());
    // The win counter keeps running through the hold that separates the games.
    EXPECT_TRUE(timer("Timerwincounter")->isEnabled());

    // Ten free games, each held 21 counter ticks before the next.
    for (int k = 1; k <= 10; ++k) {
        SCOPED_TRACE(k);
        const std::int64_t settled = clock.now();
        pushFree(kNothing);
        runUntilSpinStarts();
        EXPECT_GE(clock.now() - settled, 21 * machine::timings::kWinCounterTick);
        EXPECT_EQ(text("spinsleft"), kRemaining + QString::number(10 - k));
        runUntilSettled();
        EXPECT_EQ(m.freespinsplayed, k + 1);
        // kNothing wins nothing, so the series total stays at the award's 50.
        EXPECT_EQ(text("LABWIN"), QStringLiteral("50"));
        if (k < 10) {
            EXPECT_EQ(text("spinsleft"), kRemaining + QString::number(10 - k));
            EXPECT_TRUE(m.freeGames);
        }
    }
    // After game 10, freespinsplayed reaches the target of 11 and the series ends.
    EXPECT_EQ(text("spinsleft"), QStringLiteral("Freespins Completed          "));
    EXPECT_FALSE(m.freeGames);
    EXPECT_TRUE(visible("takewin"));
    EXPECT_TRUE(enabled("takewin"));
    EXPECT_EQ(text("lblwin"), QStringLiteral("$ 0")) << "the last game's win, as the machine shows it";
    EXPECT_EQ(player().games, 1) << "free games are not counted";
    EXPECT_EQ(player().wager, 10);
    EXPECT_EQ(count(116), 5) << "free games scroll silently";
    // Nothing moves until the player collects.
    clock.advance(10000);
    EXPECT_FALSE(window->busy());
    EXPECT_EQ(player().bank, 9990);

    window->findChild<QAbstractButton*>(QStringLiteral("takewin"))->click();
    EXPECT_EQ(sound.last(), (RecordingSoundPlayer::Play{112, false}));
    // 9990 plus the series total of 50 gives 10040.
    EXPECT_EQ(player().bank, 10040);
    EXPECT_EQ(text("PANELBANK"), QStringLiteral("10040"));
    EXPECT_EQ(text("LABWIN"), QStringLiteral("50"));
    EXPECT_EQ(text("lblwin"), QStringLiteral("$ 0.5"));
    // The collect records lastcollect and resets all three series counters to zero.
    EXPECT_EQ(m.lastcollect, 50);
    EXPECT_EQ(m.freespintotal, 0);
    EXPECT_EQ(m.freespinstarget, 0);
    EXPECT_EQ(m.freespinsplayed, 0);
    EXPECT_FALSE(visible("spinsleft"));
    EXPECT_FALSE(visible("takewin"));
    EXPECT_TRUE(visible("doublebutton"));
    EXPECT_TRUE(enabled("doublebutton")) << "the collected total can be gambled";
    for (const char* shown : {"notes", "COINSIN", "autoplayon", "LABLASTBET", "lbllast"})
        EXPECT_TRUE(visible(shown)) << shown;
    for (const char* on : {"notes", "COINSIN", "autoplayon"}) EXPECT_TRUE(enabled(on)) << on;
    EXPECT_FALSE(visible("LABTHISWIN"));
    EXPECT_FALSE(visible("Lblcurrentwin"));
    for (int k = 1; k <= 6; ++k) EXPECT_TRUE(window->betButton(k)->isVisible() && window->betButton(k)->isEnabled());
    for (int k = 1; k <= 5; ++k) EXPECT_TRUE(window->lineButton(k)->isVisible() && window->lineButton(k)->isEnabled());
    for (const char* menu : {"Mnupaylines", "mnuplayer", "mnuabout", "mnuptble"}) EXPECT_TRUE(menuEnabled(menu));
    EXPECT_TRUE(window->keyPreview());
}

// Three scatters retrigger a free game as they award one from a paid spin;
// four give twice as many games. Each retrigger's scatter pay joins the total.
TEST_F(FeaturesTest, EveryAwardingScatterCountRetriggersAFreeGame) {
    // announced is the "Freegames Won" count on the label. gamesInAll counts the free games
    // played, not the paid award spin. total is the series total at the end.
    struct Case {
        Stops stops;
        int announced;
        int gamesInAll;
        std::int32_t total;
    };
    // Three scatters give 10 + 1 + 10 = 21 free games and a total of 50 + 50. Four give 10 + 1 +
    // 20 = 31 and a total of 50 + 100.
    for (const Case& c : {Case{kThreeScatters, 10, 21, 50 + 50}, Case{kFourScatters, 20, 31, 50 + 100}}) {
        SCOPED_TRACE(c.announced);
        start(record(10000));
        awardTenGames();
        freeGame(kNothing);
        freeGame(c.stops);
        EXPECT_EQ(text("spinsleft"), QStringLiteral("  Freegames Won = %1").arg(c.announced));
        EXPECT_EQ(player().howmanyspins, 2);
        // Two free games have been played: kNothing and the retriggering one.
        int played = 2;
        // The cap of 40 stops the loop if the series never ends.
        while (game().freeGames && played < 40) {
            freeGame(kNothing);
            ++played;
        }
        EXPECT_EQ(played, c.gamesInAll);
        EXPECT_EQ(game().freespintotal, c.total);
        window->findChild<QAbstractButton*>(QStringLiteral("takewin"))->click();
        // The paid stake of 10 is gone, and the series total comes back on collect.
        EXPECT_EQ(player().bank, 10000 - 10 + c.total);
    }
}

TEST_F(FeaturesTest, FourScattersOnFreeGameThreeMakeTheSeriesEndAfterFreeGame31) {
    start(record(10000));
    awardTenGames();
    freeGame(kNothing);
    freeGame(kNothing);
    // The third free game starts with 11 - 3 - 1 = 7 games left.
    EXPECT_EQ(freeGame(kFourScatters), kRemaining + QStringLiteral("7"));
    const MachineState& m = game();
    // 11 + 20 + 1 = 32: the retrigger adds the 20 announced games plus one.
    EXPECT_EQ(m.freespinstarget, 32);
    // The award spin plus three free games.
    EXPECT_EQ(m.freespinsplayed, 4);
    EXPECT_EQ(text("spinsleft"), QStringLiteral("  Freegames Won = 20")) << "the label announces 20";
    // howmanyspins went from 1 after the award to 2 with the retrigger.
    EXPECT_EQ(player().howmanyspins, 2);
    // The retrigger's scatter pay (10 x stake) joins the total once.
    EXPECT_EQ(m.freespintotal, 50 + 100);
    // Sound 118 played once for the award and once for the retrigger.
    EXPECT_EQ(count(118), 2);

    // Three free games are played so far. The label at the start of game n shows 31 - n.
    int played = 3;
    while (m.freeGames && played < 40) {
        SCOPED_TRACE(played + 1);
        EXPECT_EQ(freeGame(kNothing), kRemaining + QString::number(31 - (played + 1)));
        ++played;
    }
    EXPECT_EQ(played, 31);
    EXPECT_EQ(text("spinsleft"), QStringLiteral("Freespins Completed          "));
    window->findChild<QAbstractButton*>(QStringLiteral("takewin"))->click();
    // The paid stake of 10 is lost, and the series total of 150 is collected.
    EXPECT_EQ(player().bank, 10000 - 10 + 150);
}

// draw is the multiplier draw given to pushFree. multiplier is the freespinmultiplier the machine
// must settle on.
struct MultiplierCase {
    const char* name;
    Stops stops;
    int draw;
    int multiplier;
};

// Each case checks the multiplier against the unmultiplied win that scoredSpin computes for the
// same stops, lines and bet.
TEST_F(FeaturesTest, TheMultiplierAppliesToTheWholeWinOnlyWhenAWildTakesPart) {
    const MultiplierCase cases[] = {
        {"wild of reel 3 in a three of a kind", kWildOnReel3, kTimesFive, 5},
        {"wild of reel 2 on a played line that does not win", kWildOffTheWin, kTimesFive, 1},
        {"a line win without a wild", kLineNoWild, 1, 1},
    };
    for (const MultiplierCase& c : cases) {
        SCOPED_TRACE(c.name);
        // 25 lines at bet 1, so the award spin's stake is 25.
        start(record(10000), 25);
        awardTenGames();
        const std::int32_t totalBefore = game().freespintotal;
        const std::int32_t wonBefore = player().total;
        freeGame(c.stops, c.draw);
        const MachineState& m = game();
        // The win before any multiplier, computed from the rules for 25 lines at bet 1.
        const std::int32_t base = baseWin(c.stops, 25, 1);
        // A zero base would make every multiplier check pass trivially, so the case must win.
        ASSERT_GT(base, 0);
        EXPECT_EQ(m.freespinmultiplier, c.multiplier);
        EXPECT_EQ(m.spinwin, base * c.multiplier);
        EXPECT_EQ(m.freespintotal, totalBefore + base * c.multiplier);
        // The player's total of wins rises at once, even though the bank waits for the collect.
        EXPECT_EQ(player().total, wonBefore + base * c.multiplier);
        EXPECT_EQ(player().bank, 10000 - 25) << "free-game wins wait for the collect";
        // Drops the window and replaces the draws and records, so the next case starts on a fresh
        // machine.
        window.reset();
        random = ScriptedRandom{};
        records = MemoryRecordStore{};
    }
}

// ---- Roll-up and the free-game hold ----

TEST_F(FeaturesTest, TheWinCountsUpTickByTickAndThenShowsTheCredit) {
    // Runs once with the roll-up on (winroll 1) and once with it off (winroll 0).
    for (std::int16_t winroll : {std::int16_t{1}, std::int16_t{0}}) {
        SCOPED_TRACE(winroll);
        PlayerRecord g = record(5000);
        g.winroll = winroll;
        start(g, 25);
        pushPaid(kLineNoWild);
        // Bet 2 on 25 lines stakes 50, so the win is twice the bet-1 base win.
        window->betButton(2)->click();
        while (window->busy()) clock.advance(1);
        const std::int32_t win = game().spinwin;
        ASSERT_EQ(win, 2 * baseWin(kLineNoWild, 25, 1));
        ASSERT_GT(win, 150);
        // The bank after the stake of 50 is taken and the win is credited.
        const QString credit = QString::number(5000 - 50 + win);
        EXPECT_NE(text("PANELBANK"), credit) << "the credit waits for the count";

        // What the counter shows: the roll-up's own steps, one per tick.
        QStringList expected;
        // Builds the expected sequence from rollUpTick, starting with step 1: one shown value per
        // tick until it reports finished.
        RollUp r;
        r.step = 1;
        for (;;) {
            const RollTick t = rollUpTick(r, win, winroll);
            expected << QString::number(t.shown);
            if (t.finished) break;
        }
        machine::ClockTimer* counter = timer("Timerwincounter");
        QStringList shown;
        // The cap of 100 entries ends the loop if the counter never stops.
        while (counter->isEnabled() && shown.size() < 100) {
            clock.advance(machine::timings::kWinCounterTick);
            shown << text("LABWIN");
            // While the counter still runs, the credit must not yet be shown.
            if (counter->isEnabled()) {
                EXPECT_NE(text("PANELBANK"), credit) << "credit before the end";
            }
        }
        EXPECT_EQ(shown, expected);
        // With the roll-up off, the counter shows the whole win in a single tick.
        EXPECT_EQ(shown.size() == 1, winroll == 0);
        EXPECT_EQ(text("lblwin"), QString::fromStdString(dollarText(win)));
        EXPECT_EQ(text("PANELBANK"), credit);
        // The roll-up count is cleared once the count finishes.
        EXPECT_EQ(window->presentation().rollUp.count, 0);
        window.reset();
    }
}

TEST_F(FeaturesTest, AFreeGameWinIsHeld21TicksThenTheNextGameMayStart) {
    start(record(10000), 25);
    awardTenGames();
    // At bet 1 on 25 lines, the stake and so this win are 25.
    freeGame(kTwoScatters); // two scatters pay the stake: 25
    const MachineState& m = game();
    ASSERT_EQ(m.spinwin, 25);
    machine::ClockTimer* counter = timer("Timerwincounter");
    machine::ClockTimer* respin = timer("Timerrespin");
    ASSERT_TRUE(counter->isEnabled());
    for (int tick = 1; tick <= 20; ++tick) {
        counter->fire();
        // The award at 25 lines paid 125 (five times the stake of 25). Adding this game's 25 gives
        // 150.
        EXPECT_EQ(text("LABWIN"), QString::number(125 + 25)) << "the series total, tick " << tick;
        EXPECT_EQ(text("Lblcurrentwin"), QStringLiteral("25"));
        EXPECT_FALSE(respin->isEnabled());
    }
    // The 21st tick ends the hold: the counter stops and Timerrespin starts.
    counter->fire();
    EXPECT_FALSE(counter->isEnabled());
    EXPECT_TRUE(respin->isEnabled());
    // The 150-cent series total, shown in dollars.
    EXPECT_EQ(text("lblwin"), QStringLiteral("$ 1.5"));
    EXPECT_EQ(window->presentation().rollUp.count, 0);
    EXPECT_EQ(window->presentation().rollUp.step, 0);
    // Timerrespin waits for the animations to have counted more than 20 ticks
    // since the game settled: the scatter animation counts one every 100 ms.
    pushFree(kNothing);
    // Records autotick before each step, so the last value read is the one seen as the spin
    // started.
    std::int16_t lastCount = 0;
    while (!window->busy() && clock.now() < 60000) {
        lastCount = window->presentation().autotick;
        clock.advance(1);
    }
    ASSERT_TRUE(window->busy());
    EXPECT_EQ(lastCount, 21) << "the first tick of Timerrespin that finds more than 20";
    EXPECT_EQ(text("Lblcurrentwin"), QString());
    EXPECT_FALSE(respin->isEnabled()) << "the reel start stops it";
    // While that game runs, no tick of any timer starts another.
    const int draws = random.drawsTaken();
    respin->fire();
    timer("tmrautospin")->fire();
    counter->fire();
    EXPECT_EQ(random.drawsTaken(), draws);
    runUntilSettled();
    // Every scripted draw was used, and nothing asked for more.
    EXPECT_EQ(random.remaining(), 0u);
}

// ---- Animations ----

TEST_F(FeaturesTest, ScatterCellsCycleTheirTenFramesAndCountAutoplayTicks) {
    start(record(10000), 25);
    pushPaid(kTwoScatters);
    // A paid spin at bet 1 on 25 lines that lands two scatters.
    spin(1);
    machine::ClockTimer* scatters = timer("Timerscatters");
    ASSERT_TRUE(scatters->isEnabled());
    ASSERT_FALSE(timer("tmrlineflash")->isEnabled());
    // autotick's value before the animation; each tick below must add exactly one.
    const std::int16_t ticks = window->presentation().autotick;
    std::vector<int> frames;
    for (int tick = 1; tick <= 12; ++tick) {
        clock.advance(machine::timings::kAnimationTick);
        EXPECT_EQ(window->presentation().autotick, ticks + tick);
        for (int cell : {1, 15}) {
            QLabel* box = window->highlightBox(cell);
            EXPECT_TRUE(box->isVisible());
            int shown = 0;
            // Finds the frame on show by comparing pixmap cache keys against pictures 1 to 12. It
            // stays 0 if none matches.
            for (int k = 1; k <= 12; ++k)
                if (box->pixmap().cacheKey() == window->scatterFrames().picture(k).cacheKey()) shown = k;
            if (cell == 1) frames.push_back(shown);
            else EXPECT_EQ(shown, frames.back());
        }
        for (int cell = 2; cell <= 14; ++cell) EXPECT_FALSE(window->highlightBox(cell)->isVisible()) << cell;
    }
    // Frames 1 to 10, then back to 1: twelve ticks show 1..10, 1, 2.
    EXPECT_EQ(frames, (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 1, 2}));
    // The next spin starts the animation again from the first frame.
    pushPaid(kTwoScatters);
    spin(1);
    clock.advance(machine::timings::kAnimationTick);
    // After one tick of the new spin, frame 1 is on show again.
    EXPECT_EQ(window->highlightBox(1)->pixmap().cacheKey(), window->scatterFrames().picture(1).cacheKey());
}

TEST_F(FeaturesTest, AWildInAFreeGameWinCarriesItsMultiplierBadgeOverTheWavingFrames) {
    start(record(10000), 25);
    awardTenGames();
    freeGame(kWildOnReel3, kTimesFive);
    ASSERT_EQ(game().freespinmultiplier, 5);
    machine::ClockTimer* wild = timer("timerwild");
    ASSERT_TRUE(wild->isEnabled());
    std::vector<int> badges, frames;
    // Cell 9 holds the wild of kWildOnReel3.
    QLabel* box = window->highlightBox(9);
    // Nine fires. The badge cycles 17 to 20 and the eagle frame cycles 1 to 7.
    for (int tick = 0; tick < 9; ++tick) {
        wild->fire();
        badges.push_back(window->presentation().frames.badge);
        frames.push_back(window->presentation().frames.freewildframe);
    }
    EXPECT_EQ(badges, (std::vector<int>{17, 18, 19, 20, 17, 18, 19, 20, 17}));
    EXPECT_EQ(frames, (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 1, 2}));

    // The box shows the eagle where the badge is transparent, the badge where it is not.
    const QImage shown = box->pixmap().toImage().convertToFormat(QImage::Format_ARGB32);
    const QImage eagle = window->wildFrames().picture(2).toImage().convertToFormat(QImage::Format_ARGB32);
    const QImage badge = window->wildFrames().picture(17).toImage().convertToFormat(QImage::Format_ARGB32);
    ASSERT_EQ(shown.size(), eagle.size());
    int clear = 0, solid = 0;
    for (int y = 0; y < shown.height(); ++y)
        for (int x = 0; x < shown.width(); ++x) {
            const QRgb b = badge.pixel(x, y);
            // Partly transparent badge pixels are not checked, since they may blend the two
            // pictures.
            if (qAlpha(b) == 0) {
                ++clear;
                EXPECT_EQ(shown.pixel(x, y), eagle.pixel(x, y)) << x << "," << y;
            } else if (qAlpha(b) == 255) {
                ++solid;
                EXPECT_EQ(shown.pixel(x, y), b) << x << "," << y;
            }
            // Returns at the first failing pixel, so one bad image does not flood the log.
            if (testing::Test::HasFailure()) return;
        }
    // Both branches must have run, or the image comparison proved nothing.
    EXPECT_GT(clear, 0);
    EXPECT_GT(solid, 0);

    // Multiplier 1 (the wild takes no part in the win): the timer only counts.
    window.reset();
    random = ScriptedRandom{};
    records = MemoryRecordStore{};
    start(record(10000), 25);
    awardTenGames();
    freeGame(kWildOffTheWin, kTimesFive);
    ASSERT_EQ(game().freespinmultiplier, 1);
    wild = timer("timerwild");
    ASSERT_TRUE(wild->isEnabled());
    // Cell 6 holds kWildOffTheWin's wild on top of reel 2.
    QLabel* reel2Top = window->highlightBox(6);
    const QPixmap before = reel2Top->pixmap();
    const std::int16_t ticks = window->presentation().autotick;
    wild->fire();
    // The fire adds one to autotick unless the line-flash timer is running, in which case it adds
    // nothing.
    EXPECT_EQ(window->presentation().autotick, ticks + (timer("tmrlineflash")->isEnabled() ? 0 : 1));
    // With a multiplier of 1 the picture is not redrawn, so its cache key is unchanged.
    EXPECT_EQ(reel2Top->pixmap().cacheKey(), before.cacheKey());
}

// ---- Money in ----

TEST_F(FeaturesTest, NotesStopAt50000CentsCoinsDoNot) {
    start(record(45000));
    QAbstractButton* notes = control<QAbstractButton>(QStringLiteral("notes"));
    QAbstractButton* coins = control<QAbstractButton>(QStringLiteral("COINSIN"));
    // A note adds 5000 cents, bringing the bank to the 50000 limit.
    notes->click();
    EXPECT_EQ(player().bank, 50000);
    EXPECT_EQ(player().amountinvested, 5000);
    EXPECT_EQ(text("Lblcredit"), QStringLiteral("$ 500"));
    EXPECT_TRUE(messages.empty());
    // A second note at the limit is refused with a message, and the bank stays at 50000.
    notes->click();
    EXPECT_EQ(player().bank, 50000);
    ASSERT_EQ(messages.size(), 1u);
    // Each message is stored as a (title, text) pair.
    EXPECT_EQ(messages[0].first, QStringLiteral("Slots_zel"));
    EXPECT_EQ(messages[0].second, QStringLiteral("Sorry... You've reached the limit, \rPlease lose some more first\r"
                                                 "(Shouldn't take toooo long !!!)"));
    // The box is modal: nothing of the machine takes a click until it is closed.
    coins->click();
    EXPECT_EQ(player().bank, 50000);
    closeMessage();
    // A coin adds 20 even past 50000, and counts as money invested.
    coins->click();
    EXPECT_EQ(player().bank, 50020);
    EXPECT_EQ(player().amountinvested, 5020);
    EXPECT_EQ(text("PANELBANK"), QStringLiteral("50020"));
    // Above the limit, notes are still refused.
    notes->click();
    EXPECT_EQ(player().bank, 50020);
    EXPECT_EQ(messages.size(), 2u);
    // Each of the three note clicks sounds, refused or not. The one counted coin click adds no
    // sound.
    EXPECT_EQ(sound.ids(), (std::vector<int>{124, 124, 124})) << "the note button sounds, the coin does not";
}

TEST_F(FeaturesTest, MoneyInHidesTheNoCreditPanelAndNotesDoNothingInFreeGames) {
    // A bank of 5 cannot cover a stake of 10, so clicking bet 1 shows the no-credit panel.
    start(record(5));
    window->betButton(1)->click(); // 10 needed
    ASSERT_TRUE(visible("pannomoney"));
    control<QAbstractButton>(QStringLiteral("COINSIN"))->click();
    EXPECT_FALSE(visible("pannomoney"));
    // 5 plus the coin's 20 gives 25.
    EXPECT_EQ(player().bank, 25);

    // Adds credit before the award spin is played.
    click(QStringLiteral("notes"));
    awardTenGames();
    sound.clear();
    const std::int32_t bank = player().bank;
    // During the free games, a note click changes nothing and plays no sound.
    control<QAbstractButton>(QStringLiteral("notes"))->click();
    EXPECT_EQ(player().bank, bank);
    EXPECT_TRUE(sound.empty());
}

// ---- Keyboard ----

TEST_F(FeaturesTest, TheSpaceBarSpinsAtTheCurrentBetAndOtherKeysAreTaken) {
    start(record(149));
    pushPaid(kNothing);
    // 149 - 50 = 99 is left after this spin.
    spin(4); // bet 5 on 10 lines: 50
    pushPaid(kNothing);
    sound.clear();
    // Space repeats bet 5, so a second stake of 50 leaves 49.
    typeKey(Qt::Key_Space);
    EXPECT_TRUE(window->busy());
    EXPECT_EQ(game().betperline, 5);
    EXPECT_EQ(player().bank, 149 - 100);
    // keycount is 1 while the key's spin runs and returns to 0 once it settles.
    EXPECT_EQ(window->presentation().keycount, 1);
    EXPECT_FALSE(enabled("autoplayon"));
    runUntilSettled();
    EXPECT_EQ(window->presentation().keycount, 0);
    EXPECT_TRUE(enabled("autoplayon"));

    // Any key other than space starts nothing, and the game count stays at 2.
    typeKey(Qt::Key_A);
    EXPECT_FALSE(window->busy());
    EXPECT_EQ(player().games, 2);
    EXPECT_EQ(window->presentation().keycount, 0);
    EXPECT_TRUE(enabled("autoplayon"));

    // Not enough credit (49 for a stake of 50): the panel and its sound, no spin.
    sound.clear();
    typeKey(Qt::Key_Space);
    EXPECT_FALSE(window->busy());
    EXPECT_TRUE(visible("pannomoney"));
    // The only sound played is the no-credit sound, 114.
    EXPECT_EQ(sound.ids(), (std::vector<int>{114}));
    EXPECT_EQ(player().games, 2);
}

TEST_F(FeaturesTest, NoKeyTimerOrAutoplayPressStartsASpinInsideARunningOne) {
    start(record(10000));
    // Stores the notice as already shown, so Auto On opens no message box.
    records.writeNotice("-1");
    pushPaid(kThreeScatters);
    window->betButton(1)->click();
    untilSound(118);
    clock.advance(100);
    ASSERT_FALSE(window->inputGate().isClosed());
    // The award's wait lets input through: none of it may start a spin.
    typeKey(Qt::Key_Space);
    timer("tmrautospin")->fire();
    window->betButton(1)->click();
    click(QStringLiteral("autoplayon"));
    click(QStringLiteral("COINSIN"));
    for (const char* menu : {"Mnupaylines", "mnuplayer", "mnuabout", "mnuptble"}) EXPECT_FALSE(menuEnabled(menu));
    EXPECT_EQ(player().games, 1);
    EXPECT_FALSE(engine().autoplay());
    // The stake was taken once, and the coin click added nothing.
    EXPECT_EQ(player().bank, 9990);
    // The award spin used exactly its six draws; nothing else drew.
    EXPECT_EQ(random.remaining(), 0u);
    runUntilSettled();
    EXPECT_TRUE(game().inFreeGames());

    // In free games the keys do nothing at all.
    sound.clear();
    // In free games space neither spins nor shows the no-credit panel, and it plays nothing.
    typeKey(Qt::Key_Space);
    EXPECT_FALSE(visible("pannomoney"));
    EXPECT_TRUE(sound.empty());
}

// ---- Autoplay ----

TEST_F(FeaturesTest, AutoplaySpinsOnAfterALossAtOnceAndAfterAWinOnceFifteenTicksHaveRun) {
    // 10075 - 75 = 10000 after the first spin at 3 a line on 25 lines.
    start(record(10075), 25);
    records.writeNotice("-1");
    pushPaid(kNothing);
    spin(3); // the bet is now 3 a line: 75 a spin
    // Three autoplay spins are queued: a loss, then two wins of the stake.
    pushPaid(kNothing);
    pushPaid(kTwoScatters); // wins the stake, 75
    pushPaid(kTwoScatters);
    control<QAbstractButton>(QStringLiteral("autoplayon"))->click();
    EXPECT_TRUE(messages.empty());
    EXPECT_TRUE(engine().autoplay());
    EXPECT_TRUE(visible("autoplayoff"));
    EXPECT_FALSE(visible("autoplayon"));
    EXPECT_TRUE(timer("tmrautospin")->isEnabled());
    EXPECT_FALSE(window->keyPreview());
    for (const char* menu : {"Mnupaylines", "mnuplayer", "mnuabout", "mnuptble"}) EXPECT_FALSE(menuEnabled(menu));
    // When each spin starts (its stake is booked) and settles, stepping 1 ms.
    std::vector<std::int64_t> starts{clock.now()}, settles;
    // The second settle is the first scatter win. While autoplay runs, the gamble and the bet
    // buttons must stay locked.
    QObject::connect(window.get(), &machine::MachineWindow::spinSettled, [&] {
        settles.push_back(clock.now());
        if (settles.size() == 2) {
            EXPECT_EQ(game().spinwin, 75);
            EXPECT_FALSE(enabled("doublebutton")) << "no gamble in autoplay";
            for (int k = 1; k <= 6; ++k) EXPECT_FALSE(window->betButton(k)->isEnabled());
        }
    });
    // Steps 1 ms until three spins settle, capped at 120 s of virtual time.
    while (settles.size() < 3 && clock.now() < 120000) {
        const std::int32_t games = player().games;
        clock.advance(1);
        if (player().games != games) starts.push_back(clock.now());
    }
    // Stops autoplay before a fourth spin, since no more draws are queued.
    control<QAbstractButton>(QStringLiteral("autoplayoff"))->click();
    ASSERT_EQ(settles.size(), 3u);
    ASSERT_EQ(starts.size(), 3u);
    // After the loss the next spin starts at once; after the win it waits for
    // fifteen ticks of the scatter animation and the autoplay timer.
    EXPECT_EQ(starts[1], settles[0]);
    // After the win the wait is at least fifteen animation ticks, and at most one autoplay tick
    // longer.
    EXPECT_GE(starts[2] - settles[1], 15 * machine::timings::kAnimationTick);
    EXPECT_LE(starts[2] - settles[1], 15 * machine::timings::kAnimationTick + machine::timings::kAutoplayTick);
    // The manual spin plus three autoplay spins.
    EXPECT_EQ(player().games, 4);
    EXPECT_EQ(game().betperline, 3);
}

// A win made under autoplay is credited, never offered for the gamble: not
// while autoplay runs, and not once Auto Off is pressed after it.
TEST_F(FeaturesTest, AWinMadeUnderAutoplayIsNeverOfferedForTheGamble) {
    start(record(1000), 25);
    records.writeNotice("-1");
    // Two scatters on 25 lines at bet 1 pay the stake of 25.
    pushPaid(kTwoScatters); // wins the stake, 25
    bool stopped = false;
    QObject::connect(window.get(), &machine::MachineWindow::spinSettled, [&] {
        if (stopped) return;
        stopped = true;
        EXPECT_EQ(game().spinwin, 25);
        EXPECT_FALSE(enabled("doublebutton")) << "no gamble in autoplay";
        // Presses Auto Off from inside the settle handler, so autoplay ends right as the win
        // lands.
        control<QAbstractButton>(QStringLiteral("autoplayoff"))->click();
    });
    control<QAbstractButton>(QStringLiteral("autoplayon"))->click();
    clock.advance(10000);
    ASSERT_TRUE(stopped);
    EXPECT_FALSE(engine().autoplay());
    EXPECT_EQ(player().games, 1);
    // 1000 - 25 + 25: the win is credited, not held for a gamble.
    EXPECT_EQ(player().bank, 1000);
    // No gamble offer is left. Clicking the disabled button keeps the engine idle with nothing at
    // risk.
    EXPECT_EQ(engine().gambleOffer(), 0);
    EXPECT_FALSE(enabled("doublebutton"));
    control<QAbstractButton>(QStringLiteral("doublebutton"))->click();
    EXPECT_EQ(engine().phase(), Phase::Idle);
    EXPECT_EQ(engine().atRisk(), 0);
}

TEST_F(FeaturesTest, AutoplayEndsWhenTheCreditNoLongerCoversTheStake) {
    // 225 - 75 = 150 after the manual spin. The two autoplay spins take it to 0.
    start(record(225), 25);
    records.writeNotice("-1");
    pushPaid(kNothing);
    spin(3); // 75 a spin
    pushPaid(kNothing);
    pushPaid(kNothing);
    control<QAbstractButton>(QStringLiteral("autoplayon"))->click();
    clock.advance(10000);
    EXPECT_FALSE(window->busy());
    EXPECT_EQ(player().games, 3);
    EXPECT_EQ(player().bank, 0);
    EXPECT_FALSE(engine().autoplay());
    EXPECT_TRUE(visible("pannomoney"));
    // Autoplay ends with sound 125 once the bank cannot cover the stake.
    EXPECT_EQ(sound.last().id, 125);
    // Everything is back as without autoplay: buttons, menus and the keys.
    EXPECT_TRUE(visible("autoplayon"));
    EXPECT_FALSE(visible("autoplayoff"));
    EXPECT_FALSE(timer("tmrautospin")->isEnabled());
    for (int k = 1; k <= 6; ++k) EXPECT_TRUE(window->betButton(k)->isEnabled());
    EXPECT_TRUE(enabled("COINSIN"));
    for (const char* menu : {"Mnupaylines", "mnuplayer", "mnuabout", "mnuptble"}) EXPECT_TRUE(menuEnabled(menu));
    EXPECT_TRUE(window->keyPreview());
    // Auto On waits for a credit that carries the stake, and comes back with it.
    EXPECT_FALSE(enabled("autoplayon"));
    // Three coins give 60, still short of 75. The fourth gives 80.
    for (int k = 0; k < 3; ++k) click(QStringLiteral("COINSIN"));
    EXPECT_FALSE(enabled("autoplayon"));
    click(QStringLiteral("COINSIN"));
    EXPECT_EQ(player().bank, 80);
    EXPECT_TRUE(enabled("autoplayon"));
}

TEST_F(FeaturesTest, AutoplayOffDuringASpinGivesTheButtonsBackWhenTheSpinEnds) {
    start(record(10500), 25);
    records.writeNotice("-1");
    pushPaid(kNothing);
    spin(6);
    pushPaid(kNothing);
    control<QAbstractButton>(QStringLiteral("autoplayon"))->click();
    // 200 ms into the first autoplay spin.
    clock.advance(200);
    ASSERT_TRUE(window->busy());
    control<QAbstractButton>(QStringLiteral("autoplayoff"))->click();
    EXPECT_FALSE(engine().autoplay());
    EXPECT_TRUE(visible("autoplayon"));
    EXPECT_FALSE(visible("autoplayoff"));
    EXPECT_FALSE(timer("tmrautospin")->isEnabled());
    // Even with autoplay off, the bet buttons and coin stay locked until the running spin settles.
    for (int k = 1; k <= 6; ++k) EXPECT_FALSE(window->betButton(k)->isEnabled()) << "not while the reels run";
    EXPECT_FALSE(enabled("COINSIN"));
    runUntilSettled();
    for (int k = 1; k <= 6; ++k) EXPECT_TRUE(window->betButton(k)->isEnabled());
    EXPECT_TRUE(enabled("COINSIN"));
    EXPECT_TRUE(enabled("notes"));
    EXPECT_TRUE(window->keyPreview());
    clock.advance(5000);
    // The manual spin plus the single autoplay spin. After the loss, no new spin follows.
    EXPECT_EQ(player().games, 2) << "the lost spin did not start another";
}

TEST_F(FeaturesTest, UnderAutoplayTheSeriesIsCollectedWithoutAPressAndAutoplayGoesOn) {
    start(record(10000));
    records.writeNotice("-1");
    // Losing spins under autoplay follow each other at once, free games too:
    // every draw is scripted up front.
    pushPaid(kThreeScatters);
    for (int k = 1; k <= 9; ++k) pushFree(kNothing);
    // At bet 1 on 10 lines, two scatters pay the stake of 10.
    pushFree(kTwoScatters); // the last free game wins 10
    pushPaid(kTwoScatters);  // and so does the paid spin after the series
    // A snapshot taken at the first settle after a collect. Every field but playsOn starts
    // opposite to its expected value, so a missed snapshot fails.
    struct AtCompletion {
        bool seen = false;
        std::int32_t bank = 0, lastcollect = 0;
        bool takewin = true, spinsleft = true, autoplayoff = false, autospin = false, counter = false;
        bool doubleShown = false, doubleEnabled = true, playsOn = false;
        RecordingSoundPlayer::Play sound;
    } at;
    QObject::connect(window.get(), &machine::MachineWindow::spinSettled, [&] {
        // Only the first settle with a nonzero lastcollect is recorded.
        if (at.seen || game().lastcollect == 0) return;
        at.seen = true;
        at.bank = player().bank;
        at.lastcollect = game().lastcollect;
        at.takewin = visible("takewin");
        at.spinsleft = visible("spinsleft");
        at.autoplayoff = visible("autoplayoff") && enabled("autoplayoff");
        at.autospin = timer("tmrautospin")->isEnabled();
        at.counter = timer("Timerwincounter")->isEnabled();
        at.doubleShown = visible("doublebutton");
        at.doubleEnabled = enabled("doublebutton");
        at.playsOn = true;
        // playsOn is true only if all six bet buttons are both visible and enabled.
        for (int k = 1; k <= 6; ++k) at.playsOn = at.playsOn && window->betButton(k)->isVisible() && window->betButton(k)->isEnabled();
        for (int k = 1; k <= 6; ++k) EXPECT_TRUE(window->betButton(k)->isVisible());
        at.sound = sound.last();
    });
    control<QAbstractButton>(QStringLiteral("autoplayon"))->click();
    runUntilSettled();
    ASSERT_TRUE(game().inFreeGames());
    // The award stops autoplay's timer, and Auto Off is hidden during the series.
    EXPECT_FALSE(timer("tmrautospin")->isEnabled()) << "the award stops autoplay's timer";
    EXPECT_FALSE(visible("autoplayoff"));
    // Steps 100 ms at a time until the next paid spin starts, capped at 60 s.
    for (int guard = 0; guard < 600 && player().games < 2; ++guard) clock.advance(100);
    runUntilSettled();

    ASSERT_TRUE(at.seen);
    // The award's 50 plus the last free game's 10.
    EXPECT_EQ(at.lastcollect, 50 + 10);
    EXPECT_EQ(at.bank, 10000 - 10 + 60);
    EXPECT_EQ(at.sound, (RecordingSoundPlayer::Play{112, false}));
    EXPECT_FALSE(at.takewin);
    EXPECT_FALSE(at.spinsleft);
    EXPECT_TRUE(at.autoplayoff);
    EXPECT_TRUE(at.autospin);
    EXPECT_TRUE(at.counter);
    EXPECT_TRUE(at.doubleShown);
    EXPECT_FALSE(at.doubleEnabled);
    // Shown again; still locked, as autoplay keeps them while it runs.
    EXPECT_FALSE(at.playsOn);
    // Autoplay went on by itself.
    EXPECT_EQ(player().games, 2);
    EXPECT_TRUE(engine().autoplay());
    // The paid spin after the series stakes 10 and wins 10.
    EXPECT_EQ(player().bank, 10000 - 10 + 60 - 10 + 10);
    EXPECT_EQ(random.remaining(), 0u);
}

TEST_F(FeaturesTest, TenThousandAutoplaySpinsKeepTheStackAndTheBooks) {
    PlayerRecord g = record(2'000'000);
    // Sound is off for this long run.
    g.soundonoff = 0;
    // A seeded SystemRandom replaces the scripted draws, so the long run repeats the same way.
    SystemRandom rng(20240612);
    randomSource = &rng;
    start(g, 25);
    records.writeNotice("-1");
    const std::int32_t startBank = player().bank;

    long long stakes = 0, wins = 0;
    int paid = 0, free = 0, series = 0;
    std::uintptr_t low = UINTPTR_MAX, high = 0;
    std::int32_t lastGames = 0;
    QObject::connect(window.get(), &machine::MachineWindow::spinSettled, [&] {
        // Where on the stack the spin settles.
        const auto frame = reinterpret_cast<std::uintptr_t>(__builtin_frame_address(0));
        low = std::min(low, frame);
        high = std::max(high, frame);
        wins += game().spinwin;
        // A change in player().games marks a paid spin with a booked stake. Any other settle is a
        // free game.
        if (player().games != lastGames) {
            lastGames = player().games;
            ++paid;
            stakes += stakeOf(game());
        } else {
            ++free;
        }
        // A settle with freespinsplayed at 1 is an award spin, so it counts one series.
        if (game().freespinsplayed == 1) ++series;
    });
    control<QAbstractButton>(QStringLiteral("autoplayon"))->click();
    int settledBefore = 0, quiet = 0;
    // quiet counts consecutive seconds with no settle. 60 of them mean autoplay stalled.
    while (paid < 10000 && quiet < 60) {
        clock.advance(1000);
        quiet = paid + free == settledBefore ? quiet + 1 : 0;
        settledBefore = paid + free;
    }
    ASSERT_LT(quiet, 60) << "autoplay stalled after " << paid << " paid spins";
    control<QAbstractButton>(QStringLiteral("autoplayoff"))->click();
    // Let a series under way finish; it is collected by itself.
    for (int guard = 0; guard < 1000 && (window->busy() || game().inFreeGames()); ++guard)
        clock.advance(1000);
    runUntilSettled();
    // Collects a series that is still shown as waiting to be taken.
    if (control(QStringLiteral("takewin"))->isVisible())
        control<QAbstractButton>(QStringLiteral("takewin"))->click();

    std::printf("autoplay run: %d paid spins, %d free games in %d series, %lld s of play\n", paid, free, series,
                static_cast<long long>(clock.now() / 1000));
    EXPECT_GE(paid, 10000);
    EXPECT_GT(free, 0);
    EXPECT_GT(series, 0);
    // All settles fall within 4096 bytes of stack.
    EXPECT_LT(high - low, 4096u) << "spins settle at a bounded stack depth";
    // The records must agree with what the handler counted: games, stakes, wins and the bank.
    EXPECT_EQ(player().games, paid);
    EXPECT_EQ(player().wager, stakes);
    EXPECT_EQ(player().total, wins);
    EXPECT_EQ(player().bank, startBank - stakes + wins);
    EXPECT_EQ(game().freespintotal, 0);
}

// ---- The notice ----

class NoticeTest : public FeaturesTest {
protected:
    // Resets the base class's window in the destructor body. Members are destroyed after the body,
    // so the window goes before folder_ and store_.
    ~NoticeTest() override { window.reset(); }
    // Saves a record with a bank of 100000 in slot "1", starts the machine on that store, and
    // clears start-up messages.
    void open() {
        window.reset();
        PlayerRecord rich = record(100000);
        rich.playerslot = "1";
        store_.save(rich, {});
        startOn(store_);
        ASSERT_TRUE(started);
        messages.clear();
    }
    // Reads the notice/autoplay key of zelslot.ini in the test folder.
    QString stored() {
        QSettings ini(folder_.path() + QStringLiteral("/zelslot.ini"), QSettings::IniFormat);
        return ini.value(QStringLiteral("notice/autoplay")).toString();
    }
    void store(const QString& value) {
        QSettings ini(folder_.path() + QStringLiteral("/zelslot.ini"), QSettings::IniFormat);
        ini.setValue(QStringLiteral("notice/autoplay"), value);
    }
    // Presses Auto On, closes the notice if its box is open and holding autoplay back, then stops
    // autoplay after 100 ms.
    void autoplayOnThenOff() {
        pushPaid(kNothing);
        control<QAbstractButton>(QStringLiteral("autoplayon"))->click();
        if (pendingMessageClose && !window->busy() && !messages.empty()) {
            auto close = std::move(pendingMessageClose);
            pendingMessageClose = nullptr;
            close();
        }
        clock.advance(100);
        control<QAbstractButton>(QStringLiteral("autoplayoff"))->click();
        runUntilSettled();
    }
    TemporaryStoreFolder folder_;
    StoredRecords store_{defaultPlayerStore(), false};
};

TEST_F(NoticeTest, TheAutoplayNoticeShowsOncePerStore) {
    open();
    pushPaid(kNothing);
    control<QAbstractButton>(QStringLiteral("autoplayon"))->click();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].first, QStringLiteral("Slots_zel"));
    EXPECT_EQ(messages[0].second,
              QStringLiteral(" ..............PLEASE READ.................\r"
                             " When you use this function all other Functions are\r"
                             "   unavailable to you until you turn the Autoplay OFF \r"
                             " To turn Autoplay OFF Click on the Autoplayoff button.\r"
                             "  \r"
                             "  This message will not appear again"));
    // Autoplay waits for the box.
    EXPECT_FALSE(window->busy());
    // Nothing is stored until the box is closed.
    EXPECT_EQ(stored(), QString());
    pendingMessageClose();
    // Closing the box stores "-1" and lets autoplay start.
    EXPECT_EQ(stored(), QStringLiteral("-1"));
    EXPECT_TRUE(window->busy());
    clock.advance(100);
    control<QAbstractButton>(QStringLiteral("autoplayoff"))->click();
    runUntilSettled();

    // Not again: in this window, nor in the next one on the same store.
    autoplayOnThenOff();
    open();
    autoplayOnThenOff();
    EXPECT_TRUE(messages.empty());

    // Removed from the store: shown again. Damaged: the value in memory stands.
    struct Case {
        const char* stored;
        bool fresh; // a new window, so the value in memory is 0
        bool shown;
    };
    // "0" shows the notice again. A bad value ("junk") shows it only on a fresh window, and "7" on
    // a fresh window does not. Every case leaves "-1" stored.
    const Case cases[] = {{"0", false, true}, {"-1", false, false}, {"junk", false, false},
                          {"junk", true, true}, {"", true, true},    {"7", true, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.stored) + (c.fresh ? " fresh" : " kept"));
        if (c.fresh) open();
        store(QString::fromLatin1(c.stored));
        messages.clear();
        autoplayOnThenOff();
        EXPECT_EQ(messages.size(), c.shown ? 1u : 0u);
        EXPECT_EQ(stored(), QStringLiteral("-1"));
    }
}

// ---- Closing ----

TEST_F(FeaturesTest, ClosingDuringASeriesKeepsItForTheNextStartAndAnEndedOneIsCollected) {
    // Closes the window during the award's wait, during a free game's hold, and after the series
    // has ended.
    enum class When { AwardWait, Hold, Completed };
    for (When when : {When::AwardWait, When::Hold, When::Completed}) {
        SCOPED_TRACE(static_cast<int>(when));
        // A fresh store and fresh draws for each moment.
        records = MemoryRecordStore{};
        random = ScriptedRandom{};
        start(record(10000));
        pushPaid(kThreeScatters);
        window->betButton(1)->click();
        if (when == When::AwardWait) {
            untilSound(118);
            // One second into the award's wait.
            clock.advance(1000);
        } else {
            runUntilSettled();
            // At bet 1 on 10 lines, this free game wins 10.
            freeGame(kTwoScatters); // 10
            if (when == When::Completed)
                for (int k = 2; k <= 10; ++k) freeGame(kNothing);
            // 300 ms on, inside the hold, or waiting for the collect once the series has ended.
            clock.advance(300); // in the hold, or waiting for the collect
        }
        // The award's 50 alone, or 50 plus the first free game's 10.
        const std::int32_t gathered = when == When::AwardWait ? 50 : 60;
        EXPECT_TRUE(window->close());
        if (when == When::Completed) {
            // An ended series is paid into the saved bank, and no series total is left behind.
            EXPECT_EQ(records.slots[1].bank, 10000 - 10 + gathered) << "an ended series is collected";
            EXPECT_TRUE(records.extra(1, "seriestotal").empty());
        } else {
            // An unfinished series keeps its total in the record, and the bank keeps only the lost
            // stake.
            EXPECT_EQ(records.slots[1].bank, 10000 - 10);
            EXPECT_EQ(records.extra(1, "seriestotal"), std::to_string(gathered)) << "kept for the next start";
        }
        // What was still running cannot pay it twice.
        clock.advance(20000);
        EXPECT_EQ(engine().moneyHeld(), 10000 - 10 + gathered);
        EXPECT_TRUE(engine().booksBalance());

        // The next start goes on with the series, or simply starts.
        window.reset();
        // Starts a new window on the saved records.
        startWithRecords();
        ASSERT_TRUE(started);
        EXPECT_EQ(engine().moneyHeld(), 10000 - 10 + gathered);
        if (when == When::Completed) {
            EXPECT_EQ(engine().phase(), Phase::Idle);
            EXPECT_TRUE(messages.empty() || messages.back().second.isEmpty());
        } else {
            EXPECT_EQ(engine().phase(), Phase::FreeSeries);
            ASSERT_FALSE(messages.empty());
            // The message offers to go on with the series.
            EXPECT_TRUE(messages.back().second.contains(QStringLiteral("go on"))) << messages.back().second.toStdString();
            closeMessage();
            EXPECT_TRUE(control(QStringLiteral("spinsleft"))->isVisible());
            EXPECT_FALSE(window->betButton(1)->isVisible());
            // The machine starts the next free game by itself.
            pushFree(kNothing);
            while (!window->busy() && clock.now() < 600000) clock.advance(1);
            EXPECT_TRUE(window->busy());
            runUntilSettled();
            EXPECT_EQ(engine().moneyHeld(), 10000 - 10 + gathered);
        }
        window.reset();
        messages.clear();
    }
}

} // namespace
} // namespace slots::test
