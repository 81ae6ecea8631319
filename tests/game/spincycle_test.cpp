// Book-keeping of a spin and the payout-level redraw.

#include <gtest/gtest.h>

#include <climits>

#include "game/spincycle.h"
#include "scriptedrandom.h"
#include "spins.h"

namespace slots {
namespace {

using test::hasWild;
using test::ScriptedRandom;
using test::Stops;

void pushStops(ScriptedRandom& rng, const Stops& s, bool reel2Held = false) {
    for (int reel = 1; reel <= 5; ++reel)
        if (!(reel == 2 && reel2Held)) rng.push(s[reel - 1]);
}

// Spins at 25 lines and 1 coin (stake 25) with no wild, so no reel is held.
// Found once with test::findStops; each is checked below for what it must show.
const Stops kBigWin{1, 3, 20, 4, 1};
const Stops kLosing{2, 6, 1, 1, 1};
const Stops kExactlyTwice{1, 3, 20, 4, 2};
// A big win with reel 2's wild and no other wild.
const Stops kBigWinWithReelTwoWild{1, 1, 1, 3, 1};

const Stops& bigWin() { return kBigWin; }
const Stops& losing() { return kLosing; }
const Stops& exactlyTwice() { return kExactlyTwice; }

TEST(SpinFixtures, ShowWhatTheTestsNeed) {
    const MachineState big = test::scoredSpin(kBigWin);
    EXPECT_GT(big.spinwin, 50);
    EXPECT_FALSE(hasWild(big));
    EXPECT_LT(big.tables.scattercount, 3);
    const MachineState lose = test::scoredSpin(kLosing);
    EXPECT_EQ(lose.spinwin, 0);
    EXPECT_FALSE(hasWild(lose));
    EXPECT_EQ(lose.tables.scattercount, 0);
    const MachineState twice = test::scoredSpin(kExactlyTwice);
    EXPECT_EQ(twice.spinwin, 50);
    EXPECT_FALSE(hasWild(twice));
    const MachineState held = test::scoredSpin(kBigWinWithReelTwoWild);
    EXPECT_GT(held.spinwin, 50);
    EXPECT_NE(held.tables.wildcell[2], 0);
    EXPECT_EQ(held.tables.wildcell[3] + held.tables.wildcell[4], 0);
    EXPECT_LT(held.tables.scattercount, 3);
}

class SpinCycle : public ::testing::Test {
protected:
    MachineState m;
    PlayerRecord g;
    ScriptedRandom rng;
    void SetUp() override {
        g.bank = 1000;
        g.machinepay = 2;
        g.reelspeed = 1;
    }
};

TEST_F(SpinCycle, LosingPaidSpinBooksTheStake) {
    pushStops(rng, losing());
    rng.push(2); // the payout draw is taken even when nothing is at stake
    const SpinResult r = drawScoreAndBook(m, g, rng);
    EXPECT_EQ(r.discarded, 0);
    EXPECT_EQ(rng.remaining(), 0u);
    EXPECT_EQ(g.games, 1);
    EXPECT_EQ(g.wager, 25);
    EXPECT_EQ(g.bank, 975);
    EXPECT_EQ(g.total, 0);
    EXPECT_EQ(m.spinwin, 0);
}

TEST_F(SpinCycle, CreditOfExactlyTheStakeIsSpentToZero) {
    g.bank = 25;
    pushStops(rng, losing());
    rng.push(1);
    drawScoreAndBook(m, g, rng);
    EXPECT_EQ(g.bank, 0);
}

TEST_F(SpinCycle, BigWinIsRedrawnUnlessTheDrawAllowsIt) {
    const MachineState big = test::scoredSpin(bigWin());
    pushStops(rng, bigWin());
    rng.push(2); // not allowed at level 2: thrown away
    pushStops(rng, losing());
    rng.push(2);
    const SpinResult r = drawScoreAndBook(m, g, rng);
    EXPECT_EQ(r.discarded, 1);
    EXPECT_EQ(rng.remaining(), 0u);
    // Only the spin that stood is counted.
    EXPECT_EQ(g.games, 1);
    EXPECT_EQ(g.wager, 25);
    EXPECT_EQ(g.total, 0);
    EXPECT_EQ(g.bank, 975);
    EXPECT_EQ(m.spinwin, 0);
    EXPECT_EQ(m.reelstop[1], losing()[0]);

    MachineState m2;
    PlayerRecord g2 = g;
    ScriptedRandom allowed;
    pushStops(allowed, bigWin());
    allowed.push(1);
    EXPECT_EQ(drawScoreAndBook(m2, g2, allowed).discarded, 0);
    EXPECT_EQ(m2.spinwin, big.spinwin);
    EXPECT_EQ(g2.total, g.total + big.spinwin);
}

TEST_F(SpinCycle, WinOfExactlyTwiceTheStakeAlwaysStands) {
    pushStops(rng, exactlyTwice());
    rng.push(2);
    EXPECT_EQ(drawScoreAndBook(m, g, rng).discarded, 0);
    EXPECT_EQ(m.spinwin, 50);
    EXPECT_EQ(g.total, 50);
}

TEST_F(SpinCycle, BigWinWithAHeldReelAlwaysStands) {
    // A big win whose reel 2 would be held by a wild from the spin before.
    const Stops s = kBigWinWithReelTwoWild;
    m.holdreel[2] = 1;
    m.reelstop[2] = static_cast<std::int16_t>(s[1]);
    pushStops(rng, s, /*reel2Held=*/true);
    rng.push(2);
    EXPECT_EQ(drawScoreAndBook(m, g, rng).discarded, 0);
    EXPECT_EQ(m.heldreel[2], 1);
    EXPECT_GT(m.spinwin, 50);
}

TEST_F(SpinCycle, AnyNumberOfRedrawsRunsInALoop) {
    // A recursion per discarded result would overflow the stack long before this.
    constexpr int kDiscards = 100000;
    for (int i = 0; i < kDiscards; ++i) {
        pushStops(rng, bigWin());
        rng.push(2);
    }
    pushStops(rng, losing());
    rng.push(2);
    const SpinResult r = drawScoreAndBook(m, g, rng);
    EXPECT_EQ(r.discarded, kDiscards);
    EXPECT_EQ(g.games, 1);
    EXPECT_EQ(g.wager, 25);
    EXPECT_EQ(g.bank, 975);
    EXPECT_EQ(g.total, 0);
}

TEST_F(SpinCycle, DiscardedFreeGameLeavesCreditWagerAndGamesAlone) {
    m.freeGames = true;
    m.freespintotal = 300;
    g.games = 7;
    g.wager = 175;
    g.total = 90;
    pushStops(rng, bigWin());
    rng.push(20); // multiplier draw (no wild: stays 1)
    rng.push(2);  // discarded
    pushStops(rng, losing());
    rng.push(20);
    rng.push(2);
    const SpinResult r = drawScoreAndBook(m, g, rng);
    EXPECT_EQ(r.discarded, 1);
    EXPECT_EQ(g.bank, 1000);
    EXPECT_EQ(g.wager, 175);
    EXPECT_EQ(g.games, 7);
    EXPECT_EQ(g.total, 90);
    EXPECT_EQ(m.freespintotal, 300);
}

TEST_F(SpinCycle, FreeGameWinGoesToTotalAndSeriesTotal) {
    m.freeGames = true;
    m.freespintotal = 100;
    const MachineState big = test::scoredSpin(bigWin());
    pushStops(rng, bigWin());
    rng.push(1); // multiplier draw; no wild takes part, so it stays 1
    rng.push(1); // allowed
    drawScoreAndBook(m, g, rng);
    EXPECT_EQ(m.freespinmultiplier, 1);
    EXPECT_EQ(m.spinwin, big.spinwin);
    EXPECT_EQ(m.freespintotal, 100 + big.spinwin);
    EXPECT_EQ(g.total, big.spinwin);
    EXPECT_EQ(g.bank, 1000);
    EXPECT_EQ(g.games, 0);
}

TEST_F(SpinCycle, UndoTakesBackOnlyWhatWasBooked) {
    // A total at the top of its range cannot take the win; the undo must not
    // then subtract a win that was never added.
    g.total = INT32_MAX;
    pushStops(rng, bigWin());
    rng.push(2);
    pushStops(rng, losing());
    rng.push(2);
    drawScoreAndBook(m, g, rng);
    EXPECT_EQ(g.total, INT32_MAX);
    EXPECT_EQ(g.games, 1);
    EXPECT_EQ(g.bank, 975);
}

TEST_F(SpinCycle, DiscardedResultLeavesNoWinningLineBehind) {
    pushStops(rng, bigWin());
    rng.push(2);
    pushStops(rng, losing());
    rng.push(2);
    drawScoreAndBook(m, g, rng);
    for (int line = 1; line <= 25; ++line) {
        EXPECT_EQ(m.linecount[line], 0) << line;
        EXPECT_EQ(m.winline[line], 0) << line;
    }
}

TEST_F(SpinCycle, CountersAtTheirLimitStay) {
    g.games = INT32_MAX;
    pushStops(rng, losing());
    rng.push(1);
    drawScoreAndBook(m, g, rng);
    EXPECT_EQ(g.games, INT32_MAX);
    EXPECT_EQ(g.wager, 25);
}

TEST(RedrawRule, PayoutLevelsOutsideTheirRangeNeverAllowByLuck) {
    // A hand-edited level below 1 never lets a big win through by the draw,
    // but small wins still stand, so the redraw loop still ends.
    MachineState m;
    m.spinwin = 1000;
    PlayerRecord g;
    ScriptedRandom rng{1, 1};
    g.machinepay = 0;
    EXPECT_FALSE(resultStands(m, g, rng));
    g.machinepay = -3;
    EXPECT_FALSE(resultStands(m, g, rng));
    m.spinwin = 50;
    rng.push(1);
    EXPECT_TRUE(resultStands(m, g, rng));
}

} // namespace
} // namespace slots
