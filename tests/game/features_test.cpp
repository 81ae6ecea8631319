// Free-game series counters, the gamble's money, the animation frames and money in.

#include <gtest/gtest.h>

#include <climits>
#include <vector>

#include "game/animation.h"
#include "game/credits.h"
#include "game/freegames.h"
#include "game/gamble.h"
#include "scriptedrandom.h"

namespace slots {
namespace {

// Plays the counters of one evaluated game of a series.
Continuation evaluated(MachineState& m, PlayerRecord& g, int scatters, int win) {
    m.tables.scattercount = static_cast<std::int16_t>(scatters);
    m.spinwin = win;
    awardFreeGames(m, g);
    return continueSeries(m);
}

TEST(FreeGames, ThreeScattersAwardTenGames) {
    MachineState m;
    PlayerRecord g;
    const Continuation first = [&] {
        m.tables.scattercount = 3;
        m.spinwin = 50;
        EXPECT_EQ(awardFreeGames(m, g), 10);
        return continueSeries(m);
    }();
    EXPECT_TRUE(m.freeGames);
    EXPECT_EQ(m.freespinstarget, 11);
    EXPECT_EQ(m.freespintotal, 50);
    EXPECT_EQ(g.howmanyspins, 1);
    EXPECT_EQ(m.freespinsplayed, 1);
    EXPECT_FALSE(first.showRemaining);
    EXPECT_FALSE(first.completed);
    EXPECT_EQ(freeGamesRemaining(m), 9) << "shown before the first free game";

    for (int k = 1; k <= 10; ++k) {
        const Continuation c = evaluated(m, g, 0, 0);
        EXPECT_TRUE(c.showRemaining);
        EXPECT_EQ(c.remaining, 10 - k) << "after free game " << k;
        EXPECT_EQ(c.completed, k == 10) << "after free game " << k;
    }
    EXPECT_FALSE(m.freeGames);
}

TEST(FreeGames, FourScattersOnFreeGameThreeExtendTheSeriesTo31) {
    MachineState m;
    PlayerRecord g;
    evaluated(m, g, 3, 40);
    int games = 0;
    for (;;) {
        ++games;
        const Continuation c = evaluated(m, g, games == 3 ? 4 : 0, 0);
        if (games == 3) {
            EXPECT_EQ(m.freespinstarget, 32);
            EXPECT_FALSE(c.showRemaining) << "a retrigger shows no remaining count";
        }
        if (c.completed) break;
        ASSERT_LT(games, 100);
    }
    EXPECT_EQ(games, 31);
    EXPECT_EQ(g.howmanyspins, 2);
}

TEST(FreeGames, CollectCreditsTheTotalAndEndsTheSeries) {
    MachineState m;
    PlayerRecord g;
    g.bank = 1000;
    m.freespintotal = 250;
    m.freespinsplayed = 11;
    m.freespinstarget = 11;
    EXPECT_EQ(collectSeries(m, g), 250);
    EXPECT_EQ(g.bank, 1250);
    EXPECT_EQ(m.lastcollect, 250);
    EXPECT_EQ(m.freespintotal, 0);
    EXPECT_EQ(m.freespinsplayed, 0);
    EXPECT_EQ(m.freespinstarget, 0);
}

TEST(FreeGames, NoAwardBelowThreeScatters) {
    MachineState m;
    PlayerRecord g;
    m.tables.scattercount = 2;
    m.spinwin = 25;
    EXPECT_EQ(awardFreeGames(m, g), 0);
    EXPECT_FALSE(m.freeGames);
    EXPECT_EQ(m.freespintotal, 0);
    EXPECT_EQ(g.howmanyspins, 0);
}

struct GambleFixture : ::testing::Test {
    MachineState m;
    PlayerRecord g;
    std::int16_t gamblecount = 0;
    test::ScriptedRandom rng;
    void wonSpin(int win) {
        m.spinwin = win;
        g.bank = 500 + win; // the win is already credited
        g.total = win;
    }
};

TEST_F(GambleFixture, RedOnAHeartDoublesAndCollectReturnsIt) {
    wonSpin(10);
    GambleSession s = enterGamble(m, g);
    EXPECT_EQ(m.gamblestake, 10);
    EXPECT_EQ(g.bank, 500);
    rng.push(Hearts);
    const GambleOutcome o = placeGambleBet(s, GambleBet::Red, m, g, gamblecount, rng);
    EXPECT_TRUE(o.won);
    EXPECT_EQ(o.card, Hearts);
    EXPECT_EQ(m.gamblestake, 20);
    collectGamble(s, m, g);
    EXPECT_EQ(g.bank, 520);
    EXPECT_EQ(g.total, 20) << "total holds what the gamble returned";
    collectGamble(s, m, g);
    EXPECT_EQ(g.bank, 520) << "a second collect takes nothing";
}

TEST_F(GambleFixture, SuitWinQuadruplesAndLossLosesWhatEntered) {
    wonSpin(10);
    GambleSession s = enterGamble(m, g);
    rng.push({Clubs, Spades, Hearts});
    EXPECT_TRUE(placeGambleBet(s, GambleBet::Suit2, m, g, gamblecount, rng).won);
    EXPECT_EQ(m.gamblestake, 40);
    EXPECT_TRUE(placeGambleBet(s, GambleBet::Black, m, g, gamblecount, rng).won);
    EXPECT_EQ(m.gamblestake, 80);
    EXPECT_FALSE(placeGambleBet(s, GambleBet::Black, m, g, gamblecount, rng).won);
    EXPECT_EQ(g.bank, 500) << "the credit stays as it was after entering";
    EXPECT_EQ(g.total, 0) << "the win that entered the gamble is gone from total";
    EXPECT_EQ(gamblecount, 3);
}

TEST_F(GambleFixture, CollectedSeriesTotalIsTheStake) {
    wonSpin(30); // the last free game's win
    m.lastcollect = 250;
    g.total = 250;
    GambleSession s = enterGamble(m, g);
    EXPECT_EQ(m.gamblestake, 250);
    EXPECT_EQ(m.lastcollect, 0);
    EXPECT_EQ(s.entered, 250);
    rng.push(Diamonds);
    placeGambleBet(s, GambleBet::Red, m, g, gamblecount, rng);
    collectGamble(s, m, g);
    EXPECT_EQ(g.total, 500);
}

TEST_F(GambleFixture, StakeThatWouldOverflowStaysOnAWin) {
    wonSpin(0);
    m.spinwin = INT32_MAX / 2 + 1;
    g.bank = m.spinwin;
    GambleSession s = enterGamble(m, g);
    rng.push(Hearts);
    EXPECT_TRUE(placeGambleBet(s, GambleBet::Red, m, g, gamblecount, rng).won);
    EXPECT_EQ(m.gamblestake, INT32_MAX / 2 + 1);
}

TEST_F(GambleFixture, LongSessionKeepsCreditAndTotalConsistentAndFair) {
    // Random sessions against a book kept by hand: the credit and total must
    // follow the draws, and colour and suit bets return their stake on average.
    SystemRandom draws(4242);
    g.bank = 0;
    g.total = 0;
    long long bank = 0, total = 0, staked[2] = {0, 0}, returned[2] = {0, 0};
    for (int session = 0; session < 20000; ++session) {
        const int win = draws.draw(50);
        m.spinwin = win;
        bank += win;
        total += win;
        g.bank = static_cast<std::int32_t>(bank);
        g.total = static_cast<std::int32_t>(total);
        GambleSession s = enterGamble(m, g);
        bank -= win;
        std::int32_t stake = win;
        const int bets = draws.draw(3);
        bool lost = false;
        for (int b = 0; b < bets && !lost; ++b) {
            const bool suit = draws.draw(2) == 2;
            const GambleBet bet = suit ? GambleBet(int(GambleBet::Suit1) + draws.draw(4) - 1)
                                       : (draws.draw(2) == 1 ? GambleBet::Red : GambleBet::Black);
            const GambleOutcome o = placeGambleBet(s, bet, m, g, gamblecount, draws);
            staked[suit] += stake;
            if (o.won) {
                stake *= suit ? 4 : 2;
                returned[suit] += stake;
            } else {
                lost = true;
                total -= win;
            }
            ASSERT_EQ(o.won, betWins(bet, o.card));
        }
        if (!lost) {
            collectGamble(s, m, g);
            bank += stake;
            total += stake - win;
        }
        ASSERT_EQ(g.bank, bank) << "session " << session;
        ASSERT_EQ(g.total, total) << "session " << session;
    }
    EXPECT_NEAR(double(returned[0]) / staked[0], 1.0, 0.05);
    EXPECT_NEAR(double(returned[1]) / staked[1], 1.0, 0.1);
}

TEST(Animation, ScatterFramesCycleOneToTen) {
    MachineState m;
    m.tables.scattercell[1] = 2;
    m.tables.scattercell[5] = 15;
    m.tables.scattercell[3] = 4; // not a cell of reel 3: ignored
    AnimationFrames f;
    std::vector<int> frames;
    for (int i = 0; i < 12; ++i) {
        const AnimationTick t = scatterTick(f, m);
        ASSERT_EQ(t.count, 2);
        EXPECT_EQ(t.cells[0].cell, 2);
        EXPECT_EQ(t.cells[1].cell, 15);
        frames.push_back(t.cells[0].picture);
    }
    EXPECT_EQ(frames, (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 1, 2}));
}

TEST(Animation, WildFramesCycleOneToEight) {
    MachineState m;
    m.tables.wildcell[4] = 11;
    AnimationFrames f;
    std::vector<int> frames;
    for (int i = 0; i < 9; ++i) frames.push_back(wildTick(f, m).cells[0].picture);
    EXPECT_EQ(frames, (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 1}));
}

TEST(Animation, FreeGameBadgeCyclesThroughItsFourPictures) {
    struct Case { int multiplier, pic, first; };
    for (const Case c : {Case{2, 32, 9}, Case{3, 36, 13}, Case{5, 40, 17}, Case{10, 44, 21}}) {
        MachineState m;
        m.tables.wildcell[3] = 8;
        m.freespinmultiplier = static_cast<std::int16_t>(c.multiplier);
        AnimationFrames f;
        f.badge = static_cast<std::int16_t>(c.pic);
        std::vector<int> badges, frames;
        for (int i = 0; i < 9; ++i) {
            const AnimationTick t = freeWildTick(f, m);
            ASSERT_EQ(t.count, 1);
            badges.push_back(t.cells[0].badge);
            frames.push_back(t.cells[0].picture);
        }
        const int b = c.first;
        EXPECT_EQ(badges, (std::vector<int>{b, b + 1, b + 2, b + 3, b, b + 1, b + 2, b + 3, b})) << c.multiplier;
        EXPECT_EQ(frames, (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 1, 2}));
    }
}

TEST(Animation, MultiplierOneOnlyCounts) {
    MachineState m;
    m.tables.wildcell[2] = 5;
    m.freespinmultiplier = 1;
    AnimationFrames f;
    EXPECT_EQ(freeWildTick(f, m).count, 0);
    std::int16_t autotick = 0;
    countAnimationTick(autotick, false);
    countAnimationTick(autotick, true);
    EXPECT_EQ(autotick, 1) << "the line flash counts while it runs";
}

TEST(Credits, NotesStopAtTheLimitCoinsDoNot) {
    PlayerRecord g;
    g.bank = 45000;
    EXPECT_TRUE(insertNote(g));
    EXPECT_EQ(g.bank, 50000);
    EXPECT_FALSE(insertNote(g));
    EXPECT_EQ(g.bank, 50000);
    insertCoin(g);
    EXPECT_EQ(g.bank, 50020);
    EXPECT_FALSE(insertNote(g));
    EXPECT_EQ(g.amountinvested, 5020);
}

} // namespace
} // namespace slots

namespace slots {
namespace {

TEST(FreeGames, ASeriesWhoseTargetCouldNotGrowStillEnds) {
    // Near the top of the 16-bit range a retrigger cannot add its games; the
    // series must still end once the target is reached, not run for ever.
    MachineState m;
    PlayerRecord g;
    m.freeGames = true;
    m.freespinstarget = 32760;
    m.freespinsplayed = 32759; // the last game of the series retriggers
    m.tables.scattercount = 3;
    m.spinwin = 0;
    awardFreeGames(m, g);
    EXPECT_EQ(m.freespinstarget, 32760) << "the retrigger could not be added";
    EXPECT_FALSE(continueSeries(m).completed);
    m.tables.scattercount = 0;
    EXPECT_TRUE(continueSeries(m).completed) << "the next game is past the target";
    EXPECT_FALSE(m.freeGames);
}

} // namespace
} // namespace slots
