// The machine engine: its phase table, the money of spins, series and the
// gamble, closing in every phase, and the books under random intents.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <random>

#include "game/engine.h"
#include "memorystore.h"
#include "scriptedrandom.h"
#include "spins.h"

namespace slots {
namespace {

constexpr int kLineCounts[] = {1, 5, 10, 15, 25};

using test::MemoryRecordStore;
using test::ScriptedRandom;
using test::Stops;

constexpr Stops kNothing{2, 6, 1, 1, 1};        // no win, no scatter, no wild
constexpr Stops kBeverlyThree{2, 5, 17, 1, 1};  // three Beverly Hills on line 19: 10 a coin
constexpr Stops kThreeScatters{1, 3, 1, 5, 7};  // three scatters, no wild, no line win
constexpr Stops kTwoScatters{1, 3, 1, 1, 7};    // two scatters: the stake once
constexpr int kStands = 1;
constexpr int kTimesTwo = 25;

class EngineTest : public ::testing::Test {
public:
    EngineTest() : engine(store, random) {}

    void startWith(std::int32_t bank) {
        PlayerRecord r;
        r.bank = bank;
        r.machinepay = 5;
        r.reelspeed = 1;
        r.currentplayer = "Ann";
        store.slots[1] = r;
        engine.start();
    }
    void pushPaid(const Stops& s) {
        for (int stop : s) random.push(stop);
        random.push(kStands);
    }
    void pushFree(const Stops& s) {
        for (int stop : s) random.push(stop);
        random.push({kTimesTwo, kStands});
    }
    // A paid spin at bet button 1 with these stops, run to rest.
    SpinSettled paidSpin(const Stops& s) {
        pushPaid(s);
        EXPECT_TRUE(engine.spin(1));
        EXPECT_TRUE(engine.booksBalance());
        return engine.reelsStopped();
    }

    MemoryRecordStore store;
    ScriptedRandom random;
    MachineEngine engine;
};

TEST(PhaseTable, EachIntentRunsOnlyInItsPhases) {
    struct Row {
        Intent intent;
        std::vector<Phase> phases;
    };
    const Row rows[] = {
        {Intent::Spin, {Phase::Idle}},
        {Intent::ReelsStopped, {Phase::Spinning}},
        {Intent::NextFreeGame, {Phase::FreeSeries}},
        {Intent::Collect, {Phase::AwaitingCollect}},
        {Intent::InsertCoin, {Phase::Idle}},
        {Intent::InsertNote, {Phase::Idle, Phase::Gamble}},
        {Intent::GambleBet, {Phase::Gamble}},
        {Intent::AutoplayOff, {Phase::Idle, Phase::Spinning}},
        {Intent::OpenWindow, {Phase::Idle}},
        {Intent::OpenPaylineView, {Phase::Idle}},
        {Intent::ChangePlayer, {Phase::WindowOpen}},
    };
    for (const Row& r : rows) {
        for (int p = 0; p < kPhaseCount; ++p) {
            const auto phase = static_cast<Phase>(p);
            const bool listed = std::find(r.phases.begin(), r.phases.end(), phase) != r.phases.end();
            EXPECT_EQ(phaseAllows(phase, r.intent), listed) << intentName(r.intent) << " in " << phaseName(phase);
        }
    }
    for (int i = 0; i < kIntentCount; ++i)
        EXPECT_FALSE(phaseAllows(Phase::Closed, static_cast<Intent>(i))) << intentName(static_cast<Intent>(i));
    // Menus and views never open from the award wait to the collect, nor with money at risk.
    for (Phase p : {Phase::Spinning, Phase::AwardWait, Phase::AwardPause, Phase::FreeSeries, Phase::AwaitingCollect,
                    Phase::Gamble, Phase::GambleLossPause})
        for (Intent i : {Intent::OpenWindow, Intent::OpenPaylineView, Intent::AutoplayOn, Intent::Spin})
            EXPECT_FALSE(phaseAllows(p, i)) << intentName(i) << " in " << phaseName(p);
}

TEST_F(EngineTest, LosingAndWinningSpinsMoveTheMoneyAtTheirSteps) {
    startWith(1000);
    pushPaid(kNothing);
    ASSERT_TRUE(engine.spin(2));
    EXPECT_EQ(engine.phase(), Phase::Spinning);
    EXPECT_EQ(engine.record().bank, 950);
    EXPECT_FALSE(engine.spin(2)) << "no spin inside a spin";
    EXPECT_FALSE(engine.insertCoin());
    EXPECT_EQ(engine.reelsStopped().end, SpinEnd::PaidSettled);
    EXPECT_EQ(engine.phase(), Phase::Idle);
    EXPECT_EQ(engine.gambleOffer(), 0);

    const SpinSettled won = paidSpin(kBeverlyThree);
    EXPECT_EQ(won.end, SpinEnd::PaidSettled);
    EXPECT_EQ(engine.game().spinwin, 10);
    EXPECT_EQ(engine.record().bank, 950 - 25 + 10);
    EXPECT_EQ(engine.gambleOffer(), 10);
    EXPECT_EQ(engine.books().staked, 75);
    EXPECT_EQ(engine.books().credited, 10);
    EXPECT_TRUE(engine.booksBalance());
    EXPECT_EQ(store.slots[1].bank, 935) << "saved as soon as the spin settled";
}

TEST_F(EngineTest, NotEnoughCreditSetsTheBetEndsAutoplayAndMovesNoMoney) {
    startWith(100);
    ASSERT_TRUE(engine.setAutoplay(true));
    const SpinStart s = engine.spin(6, true); // 20 x 25 = 500
    EXPECT_EQ(s.refusal, Refusal::NotEnoughCredit);
    EXPECT_EQ(engine.game().betperline, 20);
    EXPECT_FALSE(engine.autoplay());
    EXPECT_TRUE(engine.creditShort());
    EXPECT_EQ(engine.record().bank, 100);
    EXPECT_EQ(engine.phase(), Phase::Idle);
    EXPECT_EQ(random.drawsTaken(), 0);
    // Money that covers the stake again lets autoplay start.
    for (int i = 0; i < 20; ++i) engine.insertCoin();
    EXPECT_FALSE(engine.creditShort());
}

TEST_F(EngineTest, ASeriesRunsFromTheAwardToTheCollectWithTheBooksBalancedAtEveryStep) {
    startWith(10000);
    EXPECT_TRUE(engine.chooseLines(10));
    EXPECT_EQ(paidSpin(kThreeScatters).end, SpinEnd::AwardWaits);
    EXPECT_EQ(engine.phase(), Phase::AwardWait);
    EXPECT_EQ(engine.record().bank, 9990) << "the award's win is not in the credit";
    EXPECT_TRUE(engine.booksBalance());
    for (Intent i : {Intent::OpenWindow, Intent::OpenPaylineView, Intent::AutoplayOn, Intent::InsertCoin})
        EXPECT_FALSE(engine.allows(i)) << intentName(i);

    const Award a = engine.awardWaitOver();
    EXPECT_EQ(a.announced, 10);
    EXPECT_EQ(engine.game().freespintotal, 50);
    EXPECT_EQ(engine.record().howmanyspins, 1);
    EXPECT_TRUE(engine.booksBalance());
    EXPECT_EQ(engine.awardPauseOver().end, SpinEnd::SeriesGoesOn);

    for (int k = 1; k <= 10; ++k) {
        SCOPED_TRACE(k);
        ASSERT_EQ(engine.phase(), Phase::FreeSeries);
        pushFree(k == 4 ? kTwoScatters : kNothing);
        ASSERT_TRUE(engine.nextFreeGame());
        EXPECT_TRUE(engine.spinIsFree());
        EXPECT_FALSE(engine.setAutoplay(false));
        const SpinSettled s = engine.reelsStopped();
        EXPECT_EQ(s.end, k < 10 ? SpinEnd::SeriesGoesOn : SpinEnd::SeriesCompleted);
        EXPECT_TRUE(engine.booksBalance());
    }
    EXPECT_EQ(engine.phase(), Phase::AwaitingCollect);
    EXPECT_EQ(engine.game().freespintotal, 60);
    EXPECT_EQ(engine.record().games, 1) << "free games are not counted";
    EXPECT_EQ(engine.collect(), 60);
    EXPECT_EQ(engine.record().bank, 9990 + 60);
    EXPECT_EQ(engine.gambleOffer(), 60) << "the collected total can be gambled";
    EXPECT_EQ(engine.phase(), Phase::Idle);
    EXPECT_TRUE(engine.booksBalance());
}

TEST_F(EngineTest, UnderAutoplayTheSeriesIsCollectedAtItsEndAndNothingIsOffered) {
    startWith(10000);
    engine.chooseLines(10);
    ASSERT_TRUE(engine.setAutoplay(true));
    pushPaid(kThreeScatters);
    ASSERT_TRUE(engine.spin(1, true));
    engine.reelsStopped();
    engine.awardWaitOver();
    engine.awardPauseOver();
    SpinSettled last;
    for (int k = 1; k <= 10; ++k) {
        pushFree(kNothing);
        ASSERT_TRUE(engine.nextFreeGame());
        last = engine.reelsStopped();
    }
    EXPECT_EQ(last.end, SpinEnd::SeriesCollected);
    EXPECT_EQ(last.collected, 50);
    EXPECT_EQ(engine.phase(), Phase::Idle);
    EXPECT_EQ(engine.gambleOffer(), 0);
    EXPECT_TRUE(engine.autoplay());
    EXPECT_TRUE(engine.allows(Intent::AutoplaySpin));
    EXPECT_FALSE(engine.allows(Intent::Spin)) << "the player's buttons wait while autoplay runs";
}

TEST_F(EngineTest, TheGambleRisksTheOfferAndEndsByLossOrTakeWin) {
    startWith(1000);
    paidSpin(kBeverlyThree);
    ASSERT_EQ(engine.gambleOffer(), 10);
    ASSERT_TRUE(engine.enterGamble());
    EXPECT_EQ(engine.phase(), Phase::Gamble);
    EXPECT_EQ(engine.atRisk(), 10);
    EXPECT_EQ(engine.record().bank, 975);
    EXPECT_FALSE(engine.setAutoplay(true));
    EXPECT_FALSE(engine.spin(1));
    EXPECT_TRUE(engine.booksBalance());

    random.push(Hearts);
    const CardDrawn red = engine.gambleBet(GambleBet::Red);
    EXPECT_TRUE(red.won);
    EXPECT_EQ(engine.atRisk(), 20);
    EXPECT_TRUE(engine.booksBalance());
    EXPECT_TRUE(engine.gambleTakeWin());
    EXPECT_EQ(engine.record().bank, 995);
    EXPECT_EQ(engine.record().total, 20) << "the statistic holds the gambled result";
    EXPECT_EQ(engine.phase(), Phase::Idle);
    EXPECT_EQ(engine.gambleOffer(), 0);

    paidSpin(kBeverlyThree);
    ASSERT_TRUE(engine.enterGamble());
    random.push(Clubs);
    EXPECT_FALSE(engine.gambleBet(GambleBet::Suit1).won);
    EXPECT_EQ(engine.phase(), Phase::GambleLossPause);
    EXPECT_EQ(engine.atRisk(), 0);
    EXPECT_FALSE(engine.gambleTakeWin()) << "nothing left to take";
    EXPECT_TRUE(engine.booksBalance());
    EXPECT_TRUE(engine.lossPauseOver());
    EXPECT_EQ(engine.record().bank, 995 - 25);
}

struct CloseCase {
    const char* name;
    std::function<void(EngineTest&)> reach;
    std::int32_t bank;   // credit once closed
    std::int32_t series; // a series total kept for the next start (0: none)
};

TEST_F(EngineTest, ClosingInAnyPhaseSettlesWhatIsOwedAndKeepsASeriesForTheNextStart) {
    const CloseCase cases[] = {
        {"a winning spin still running", [](EngineTest& t) {
             t.pushPaid(kBeverlyThree);
             t.engine.spin(1);
         }, 1000 - 25 + 10, 0},
        {"the award wait", [](EngineTest& t) { t.paidSpin(kThreeScatters); }, 1000 - 25, 125},
        {"two free games into the series", [](EngineTest& t) {
             t.paidSpin(kThreeScatters);
             t.engine.awardWaitOver();
             t.engine.awardPauseOver();
             for (const Stops& s : {kTwoScatters, kNothing}) {
                 t.pushFree(s);
                 t.engine.nextFreeGame();
                 t.engine.reelsStopped();
             }
         }, 1000 - 25, 125 + 25},
        {"an amount at risk", [](EngineTest& t) {
             t.paidSpin(kBeverlyThree);
             t.engine.enterGamble();
         }, 1000 - 25 + 10, 0},
        {"the pause after a lost bet", [](EngineTest& t) {
             t.paidSpin(kBeverlyThree);
             t.engine.enterGamble();
             t.random.push(Spades);
             t.engine.gambleBet(GambleBet::Red);
         }, 1000 - 25, 0},
    };
    for (const CloseCase& c : cases) {
        SCOPED_TRACE(c.name);
        store = MemoryRecordStore{};
        random = ScriptedRandom{};
        startWith(1000);
        c.reach(*this);
        engine.close();
        EXPECT_EQ(engine.phase(), Phase::Closed);
        EXPECT_EQ(engine.record().bank, c.bank);
        EXPECT_EQ(store.slots[1].bank, c.bank);
        EXPECT_EQ(store.extra(1, "seriestotal"), c.series ? std::to_string(c.series) : std::string());
        EXPECT_TRUE(store.extra(1, "atrisk").empty());
        EXPECT_TRUE(engine.booksBalance());
        EXPECT_FALSE(engine.spin(1));
        EXPECT_FALSE(engine.insertCoin());
        // The next start goes on with the series where it stopped.
        engine.start();
        EXPECT_EQ(engine.phase(), c.series ? Phase::FreeSeries : Phase::Idle);
        EXPECT_EQ(engine.moneyHeld(), c.bank + c.series);
        EXPECT_TRUE(engine.booksBalance());
        EXPECT_EQ(engine.recoveryNotice().empty(), c.series == 0);
    }
}

TEST_F(EngineTest, PlayerChangesNeedTheOptionsWindowAndEachSlotKeepsItsOwnBooks) {
    startWith(500);
    PlayerRecord other;
    other.bank = 7000;
    other.reelspeed = 4;
    other.soundonoff = 0;
    store.slots[3] = other;
    EXPECT_FALSE(engine.setPayoutLevel(2)) << "only from the options window";
    EXPECT_EQ(engine.choosePlayer(3), -1);
    ASSERT_TRUE(engine.openSecondWindow(SecondWindow::PayTable));
    EXPECT_FALSE(engine.setPayoutLevel(2)) << "the pay table changes nothing";
    ASSERT_TRUE(engine.closeSecondWindow());

    engine.insertCoin();
    ASSERT_TRUE(engine.openSecondWindow(SecondWindow::Options));
    EXPECT_EQ(engine.phase(), Phase::WindowOpen);
    EXPECT_FALSE(engine.spin(1));
    EXPECT_EQ(engine.choosePlayer(3), 0);
    EXPECT_EQ(engine.record().bank, 7000);
    EXPECT_EQ(engine.record().playerslot, "3");
    EXPECT_EQ(engine.books().start, 7000);
    EXPECT_TRUE(engine.booksBalance());
    EXPECT_TRUE(engine.setPayoutLevel(2));
    EXPECT_EQ(store.slots[3].machinepay, 2) << "a setting is saved at once";
    // A vacant slot: a fresh player with the sound kept; every failed value sets speed 1.
    const int failed = engine.choosePlayer(5);
    EXPECT_GT(failed, 0);
    EXPECT_EQ(engine.record().bank, 0);
    EXPECT_EQ(engine.record().reelspeed, 1);
    EXPECT_EQ(engine.record().machinepay, 5);
    EXPECT_EQ(engine.record().soundonoff, 0);
    EXPECT_EQ(engine.choosePlayer(1), 0);
    EXPECT_EQ(engine.record().bank, 520);
    EXPECT_EQ(engine.books().inserted, 20) << "slot 1 kept its books of this run";
    EXPECT_TRUE(engine.deletePlayerDetails());
    EXPECT_EQ(engine.record().bank, 0);
    EXPECT_TRUE(engine.booksBalance());
    EXPECT_TRUE(engine.closeSecondWindow());
    EXPECT_EQ(engine.phase(), Phase::Idle);
}

TEST_F(EngineTest, AFailedSaveIsToldAndTheGameGoesOn) {
    startWith(1000);
    std::vector<SaveOutcome> told;
    engine.onSave([&told](const SaveOutcome& o) {
        if (!o.ok) told.push_back(o);
    });
    store.failSaves = true;
    paidSpin(kNothing);
    ASSERT_EQ(told.size(), 1u);
    EXPECT_EQ(told[0].reason, "disk full");
    EXPECT_EQ(engine.phase(), Phase::Idle);
    store.failSaves = false;
    paidSpin(kNothing);
    EXPECT_EQ(told.size(), 1u);
    EXPECT_EQ(store.slots[1].bank, 950) << "the next save point writes it";
}

// Random intents in random order, with the automatic steps among them: the
// books balance after every one, and from any phase the steps that need no
// decision lead back to a phase where the player can act.
// Arguments outside what any control can give are the program's fault: a
// checked build stops at once; a release build refuses and changes nothing.
TEST_F(EngineTest, ArgumentsNoControlCanGiveBreakAContract) {
    startWith(500);
    ASSERT_TRUE(engine.openSecondWindow(SecondWindow::Options));
    const struct {
        const char* what;
        std::function<bool(MachineEngine&)> call;
    } cases[] = {
        {"bet button 7", [](MachineEngine& e) { return bool(e.spin(7)); }},
        {"7 lines", [](MachineEngine& e) { return e.chooseLines(7); }},
        {"player 7", [](MachineEngine& e) { return e.choosePlayer(7) >= 0; }},
        {"payout level 4", [](MachineEngine& e) { return e.setPayoutLevel(4); }},
        {"reel speed 3", [](MachineEngine& e) { return e.setReelSpeed(3); }},
    };
    for (const auto& c : cases) {
#ifdef NDEBUG
        const PlayerRecord before = engine.record();
        EXPECT_FALSE(c.call(engine)) << c.what;
        EXPECT_EQ(engine.record().machinepay, before.machinepay) << c.what;
        EXPECT_EQ(engine.record().reelspeed, before.reelspeed) << c.what;
        EXPECT_EQ(engine.record().playerslot, before.playerslot) << c.what;
#else
        EXPECT_DEATH(c.call(engine), "") << c.what;
#endif
    }
}

TEST(EngineUnderRandomIntents, KeepsTheBooksAndNeverSticks) {
    // What the runs went through, so that a run that never reaches a series
    // or a gamble cannot pass for one that did.
    int spins = 0, series = 0, gambles = 0, closes = 0;
    for (std::uint64_t seed = 1; seed <= 40; ++seed) {
        SCOPED_TRACE(seed);
        test::MemoryRecordStore store;
        PlayerRecord start;
        start.bank = 2000;
        start.machinepay = 2;
        store.slots[1] = start;
        SystemRandom draws(seed);
        MachineEngine engine(store, draws);
        engine.start();
        std::mt19937 pick(static_cast<unsigned>(seed));
        for (int step = 0; step < 3000; ++step) {
            switch (pick() % 24) {
            case 0: case 1: case 2: spins += bool(engine.spin(1 + static_cast<int>(pick() % 6), pick() % 4 == 0)); break;
            case 3: case 4: engine.reelsStopped(); break;
            case 5: series += bool(engine.awardWaitOver()); break;
            case 6: engine.awardPauseOver(); break;
            case 7: case 8: engine.nextFreeGame(); break;
            case 9: engine.collect(); break;
            case 10: engine.chooseLines(kLineCounts[pick() % 5]); break;
            case 11: engine.insertCoin(); break;
            case 12: engine.insertNote(); break;
            case 13: gambles += engine.enterGamble(); break;
            case 14: engine.gambleBet(static_cast<GambleBet>(pick() % 6)); break;
            case 15: engine.gambleTakeWin(); break;
            case 16: engine.lossPauseOver(); break;
            case 17: engine.setAutoplay(pick() % 2 == 0); break;
            case 18: engine.openPaylineView(); break;
            case 19: engine.closePaylineView(); break;
            case 20: engine.openSecondWindow(static_cast<SecondWindow>(pick() % 3)); break;
            case 21: engine.closeSecondWindow(); break;
            case 22: engine.choosePlayer(1 + static_cast<int>(pick() % 6)); break;
            case 23:
                if (pick() % 50 == 0) {
                    engine.close();
                    ++closes;
                    ASSERT_TRUE(engine.booksBalance());
                    engine.start();
                }
                break;
            }
            ASSERT_TRUE(engine.booksBalance()) << "after step " << step << " in " << phaseName(engine.phase());
        }
        // Nothing sticks: the automatic steps and one decision reach a paid spin.
        for (int guard = 0; guard < 200 && engine.phase() != Phase::Idle; ++guard) {
            if (engine.allows(Intent::ReelsStopped)) engine.reelsStopped();
            else if (engine.allows(Intent::AwardWaitOver)) engine.awardWaitOver();
            else if (engine.allows(Intent::AwardPauseOver)) engine.awardPauseOver();
            else if (engine.allows(Intent::NextFreeGame)) engine.nextFreeGame();
            else if (engine.allows(Intent::Collect)) engine.collect();
            else if (engine.allows(Intent::GambleTakeWin)) engine.gambleTakeWin();
            else if (engine.allows(Intent::LossPauseOver)) engine.lossPauseOver();
            else if (engine.allows(Intent::ClosePaylineView)) engine.closePaylineView();
            else if (engine.allows(Intent::CloseWindow)) engine.closeSecondWindow();
        }
        ASSERT_EQ(engine.phase(), Phase::Idle);
        engine.setAutoplay(false);
        EXPECT_TRUE(engine.allows(Intent::Spin));
        EXPECT_TRUE(engine.booksBalance());
    }
    EXPECT_GT(spins, 1000);
    EXPECT_GT(series, 5);
    EXPECT_GT(gambles, 100);
    EXPECT_GT(closes, 10);
}

} // namespace
} // namespace slots

namespace slots {
namespace {

// A session of random intents; after each one the program is taken to have
// crashed: a new engine starts on a copy of the store. It must hold exactly
// what the store held, and a second start must not pay anything twice.
TEST(EngineCrashes, AfterAnyIntentTheNextStartRestoresTheLastSavedMoneyOnce) {
    int restoredSeries = 0, restoredStakes = 0;
    for (std::uint64_t seed = 1; seed <= 12; ++seed) {
        SCOPED_TRACE(seed);
        test::MemoryRecordStore store;
        PlayerRecord first;
        first.bank = 5000;
        first.machinepay = 2;
        store.slots[1] = first;
        SystemRandom draws(seed);
        MachineEngine engine(store, draws);
        engine.start();
        std::mt19937 pick(static_cast<unsigned>(seed) * 7u);
        for (int step = 0; step < 800; ++step) {
            switch (pick() % 12) {
            case 0: case 1: engine.spin(1 + static_cast<int>(pick() % 3)); break;
            case 2: case 3: engine.reelsStopped(); break;
            case 4: engine.awardWaitOver(); engine.awardPauseOver(); break;
            case 5: case 6: engine.nextFreeGame(); break;
            case 7: engine.collect(); break;
            case 8: engine.enterGamble(); break;
            case 9: engine.gambleBet(static_cast<GambleBet>(pick() % 6)); break;
            case 10: engine.gambleTakeWin(); engine.lossPauseOver(); break;
            case 11: engine.insertNote(); break;
            }
            // Whenever the engine has saved, the store holds what the player holds
            // at that moment; between saves it holds the last settled state.
            const int slot = engine.slot();
            const std::int64_t saved = store.heldBy(slot);

            test::MemoryRecordStore copy = store;
            SystemRandom other(seed + 1000);
            MachineEngine restarted(copy, other);
            restarted.start();
            ASSERT_EQ(restarted.moneyHeld(), saved) << "after step " << step << " in " << phaseName(engine.phase());
            ASSERT_TRUE(restarted.booksBalance());
            restoredSeries += restarted.phase() == Phase::FreeSeries || restarted.phase() == Phase::AwaitingCollect;
            restoredStakes += copy.extra(slot, "atrisk").empty() && !store.extra(slot, "atrisk").empty();
            EXPECT_TRUE(copy.extra(slot, "atrisk").empty()) << "the stake is in the credit now";
            // Started again (as after a crash during the recovery): nothing twice.
            MachineEngine again(copy, other);
            again.start();
            ASSERT_EQ(again.moneyHeld(), saved);
        }
    }
    EXPECT_GT(restoredSeries, 50) << "crashes inside series were tried";
    EXPECT_GT(restoredStakes, 50) << "crashes with an amount at risk were tried";
}

// A recovery whose save fails leaves everything as it was for the next try.
TEST(EngineCrashes, ARecoveryThatCannotBeSavedIsTriedAgainAndPaysOnce) {
    test::MemoryRecordStore store;
    PlayerRecord first;
    first.bank = 975;
    store.slots[1] = first;
    store.extras[1]["atrisk"] = "40";
    store.extras[1]["atriskentered"] = "10";
    ScriptedRandom none;
    store.failSaves = true;
    MachineEngine failing(store, none);
    failing.start();
    EXPECT_EQ(store.slots[1].bank, 975);
    EXPECT_EQ(store.extra(1, "atrisk"), "40");
    store.failSaves = false;
    MachineEngine next(store, none);
    next.start();
    EXPECT_EQ(next.record().bank, 1015);
    EXPECT_EQ(next.record().total, 30);
    EXPECT_EQ(store.slots[1].bank, 1015);
    EXPECT_TRUE(store.extra(1, "atrisk").empty());
    EXPECT_NE(next.recoveryNotice().find("$0.40"), std::string::npos) << next.recoveryNotice();
    MachineEngine third(store, none);
    third.start();
    EXPECT_EQ(third.record().bank, 1015);
    EXPECT_TRUE(third.recoveryNotice().empty());
}

// A series left by the player of slot 4: the machine starts as that player and
// the series goes on; the other players are untouched.
TEST(EngineCrashes, ASeriesOfAnotherSlotGoesOnAsThatPlayer) {
    test::MemoryRecordStore store;
    PlayerRecord one, four;
    one.bank = 100;
    four.bank = 300;
    four.currentplayer = "Dee";
    four.reelspeed = 4;
    store.slots[1] = one;
    store.slots[4] = four;
    store.extras[4] = {{"seriestotal", "250"}, {"seriesplayed", "4"}, {"seriestarget", "11"},
                       {"seriesbet", "2"},     {"serieslines", "10"}};
    ScriptedRandom draws;
    MachineEngine engine(store, draws);
    engine.start();
    EXPECT_EQ(engine.slot(), 4);
    EXPECT_EQ(engine.record().currentplayer, "Dee");
    EXPECT_EQ(engine.phase(), Phase::FreeSeries);
    EXPECT_EQ(engine.game().freespintotal, 250);
    EXPECT_EQ(engine.game().betperline, 2);
    EXPECT_EQ(engine.game().linesplayed, 10);
    EXPECT_EQ(freeGamesRemaining(engine.game()), 6);
    EXPECT_NE(engine.recoveryNotice().find("Dee"), std::string::npos);
    EXPECT_TRUE(engine.booksBalance());
    // Six more games and the last one ends it.
    for (int k = 0; k < 7; ++k) {
        for (int stop : {2, 6, 1, 1, 1}) draws.push(stop);
        draws.push({25, 1});
        ASSERT_TRUE(engine.nextFreeGame()) << k;
        engine.reelsStopped();
    }
    EXPECT_EQ(engine.phase(), Phase::AwaitingCollect);
    EXPECT_EQ(engine.collect(), 250);
    EXPECT_EQ(store.slots[4].bank, 550);
    EXPECT_TRUE(store.extra(4, "seriestotal").empty());
    EXPECT_EQ(store.slots[1].bank, 100);
}

// Damaged extras are no claim: a series or a stake whose keys do not read
// is left alone, and nothing is credited.
TEST(EngineCrashes, DamagedExtrasCreditNothing) {
    const std::map<std::string, std::string> broken[] = {
        {{"atrisk", "lots"}, {"atriskentered", "10"}},
        {{"atrisk", "-5"}, {"atriskentered", "10"}},
        {{"atrisk", "40"}},
        {{"seriestotal", "250"}, {"seriesplayed", "4"}, {"seriestarget", "11"}, {"seriesbet", "4"}, {"serieslines", "10"}},
        {{"seriestotal", "250"}, {"seriesplayed", "4"}, {"seriestarget", "11"}, {"seriesbet", "2"}, {"serieslines", "7"}},
        {{"seriestotal", "x"}, {"seriesplayed", "4"}, {"seriestarget", "11"}, {"seriesbet", "2"}, {"serieslines", "10"}},
    };
    for (const auto& x : broken) {
        test::MemoryRecordStore store;
        PlayerRecord one;
        one.bank = 100;
        store.slots[1] = one;
        store.extras[1] = x;
        ScriptedRandom none;
        MachineEngine engine(store, none);
        engine.start();
        EXPECT_EQ(engine.phase(), Phase::Idle);
        EXPECT_EQ(engine.moneyHeld(), 100);
    }
}

} // namespace
} // namespace slots
