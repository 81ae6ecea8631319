// Scoring a drawn spin: line runs through the sums, scatter pays, played lines.

#include <gtest/gtest.h>

#include "game/evaluation.h"
#include "game/reels.h"
#include "game/random.h"
#include "spins.h"

namespace slots {
namespace {

using test::findStop;
using test::scoredSpin;

// Stops that show no wild off the middle row and no scatter on reels 2..5, so
// line 1 alone decides a one-line spin (one scatter on reel 1 pays nothing).
bool quiet(int reel, SymbolId x) { return x != Eagle && (reel == 1 || x != MountRushmore); }
int middle(int reel, SymbolId s) {
    return findStop(reel, [reel, s](SymbolId t, SymbolId m, SymbolId b) {
        return m == s && quiet(reel, t) && quiet(reel, b);
    });
}
// A quiet stop whose middle row is neither `a` nor the wild.
int middleNot(int reel, SymbolId a) {
    return findStop(reel, [reel, a](SymbolId t, SymbolId m, SymbolId b) {
        return m != a && quiet(reel, m) && quiet(reel, t) && quiet(reel, b);
    });
}

struct LineCase {
    const char* name;
    test::Stops stops;
    int sum;      // line 1's sum in the table of reel 1's symbol
    int run;
    int win;      // at 3 coins per line
};

void PrintTo(const LineCase& c, std::ostream* os) { *os << c.name; }

class LineOne : public ::testing::TestWithParam<LineCase> {};

TEST_P(LineOne, SumRunAndPay) {
    const LineCase& c = GetParam();
    const MachineState m = scoredSpin(c.stops, 1, 3);
    const SymbolId first = reelStrip(1).showing(c.stops[0], Middle);
    EXPECT_EQ(m.tables.linesum[first][1], c.sum);
    EXPECT_EQ(m.spinwin, c.win);
    EXPECT_EQ(m.winline[1], c.win > 0 ? 1 : 0);
    EXPECT_EQ(m.linecount[1], c.win > 0 ? c.run : 0);
}

INSTANTIATE_TEST_SUITE_P(
    Runs, LineOne,
    ::testing::Values(
        LineCase{"KingWildKing", {middle(1, K), middle(2, Eagle), middle(3, K), middleNot(4, K), middleNot(5, K)}, 21, 3, 45},
        LineCase{"QueensWithGapPayNothing", {middle(1, Q), middle(2, Q), middleNot(3, Q), middle(4, Q), middle(5, Q)}, 45, 2, 0},
        LineCase{"BeverlyHillsWithGapPaysTwo", {middle(1, BeverlyHills), middle(2, BeverlyHills), middleNot(3, BeverlyHills), middle(4, BeverlyHills), middle(5, BeverlyHills)}, 45, 2, 6},
        LineCase{"MissingReelFourPaysThree", {middle(1, J), middle(2, J), middle(3, J), middleNot(4, J), middle(5, J)}, 41, 3, 15},
        LineCase{"FiveMoney", {middle(1, Money), middle(2, Money), middle(3, Money), middle(4, Money), middle(5, Money)}, 51, 5, 4500},
        LineCase{"FourFlags", {middle(1, Flag), middle(2, Flag), middle(3, Flag), middle(4, Flag), middleNot(5, Flag)}, 31, 4, 750}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Scoring, ScatterOnReelOneOfALineMakesItPayNothing) {
    // Reel 1 shows the scatter at the bottom; reels 2..5 show one symbol along
    // line 3 (bottom row), with reel 2's wild where the strip allows.
    const int r1 = findStop(1, [](SymbolId, SymbolId, SymbolId b) { return b == MountRushmore; });
    auto bottom = [](SymbolId s) { return [s](SymbolId, SymbolId, SymbolId b) { return b == s; }; };
    const test::Stops stops{r1, findStop(2, bottom(Q)), findStop(3, bottom(Q)), findStop(4, bottom(Q)),
                            findStop(5, bottom(Q))};
    const MachineState m = scoredSpin(stops, 25, 1);
    for (int line = 1; line <= 25; ++line) {
        if (paylineRow(line, 1) != Bottom) continue;
        // Without reel 1's weight, every table holds only what reels 2..5 added.
        int fromOtherReels = 0;
        for (int reel = 2; reel <= 5; ++reel) {
            const SymbolId s = reelStrip(reel).showing(stops[reel - 1], paylineRow(line, reel));
            fromOtherReels += s == Eagle ? 10 * reelweight(reel) : isOrdinary(s) ? reelweight(reel) : 0;
        }
        int all = 0;
        for (int s = 1; s <= 10; ++s) all += m.tables.linesum[s][line];
        EXPECT_EQ(all, fromOtherReels) << "line " << line;
        EXPECT_EQ(m.winline[line], 0) << "line " << line;
    }
    EXPECT_EQ(m.tables.linesum[Q][3], 7 + 6 + 10 + 20);
}

TEST(Scoring, TwoScattersPayTheWholeStakeOnce) {
    // Ten lines at two coins: 20 coins, whatever the lines do.
    const auto stops = test::findStops(
        [](const MachineState& m) {
            int lineWins = 0;
            for (int line = 1; line <= 25; ++line) lineWins += m.winline[line];
            return m.tables.scattercount == 2 && lineWins == 0;
        },
        10, 2);
    const MachineState m = scoredSpin(stops, 10, 2);
    EXPECT_EQ(m.spinwin, 20);
}

TEST(Scoring, LinesAbovePlayedAreNeverScored) {
    // Five Money along line 7 (bottom, bottom, middle, bottom, bottom) with 5 lines played.
    auto rowIs = [](int row, SymbolId s) {
        return [row, s](SymbolId t, SymbolId m, SymbolId b) { return (row == 1 ? t : row == 2 ? m : b) == s; };
    };
    const test::Stops stops{findStop(1, rowIs(3, Money)), findStop(2, rowIs(3, Money)),
                            findStop(3, rowIs(2, Money)), findStop(4, rowIs(3, Money)),
                            findStop(5, rowIs(3, Money))};
    const MachineState five = scoredSpin(stops, 5, 1);
    EXPECT_EQ(five.tables.linesum[Money][7], 51);
    EXPECT_EQ(five.winline[7], 0);
    EXPECT_EQ(five.linecount[7], 0);
    const MachineState all = scoredSpin(stops, 25, 1);
    EXPECT_EQ(all.winline[7], 7);
    EXPECT_EQ(all.linecount[7], 5);
    EXPECT_GE(all.spinwin, 1500);
}

// An independent scorer straight from the symbols: the run of reel 1's
// symbol (or wilds) from the left, and the scatters anywhere.
int referenceWin(const test::Stops& stops, int lines, int bet) {
    auto sym = [&](int reel, int line) {
        return reelStrip(reel).showing(stops[reel - 1], paylineRow(line, reel));
    };
    int scatters = 0;
    for (int reel = 1; reel <= 5; ++reel)
        for (int row = 1; row <= 3; ++row) scatters += reelStrip(reel).showing(stops[reel - 1], row) == MountRushmore;
    int win = scatterMultiplier(scatters) * bet * lines;
    for (int line = 1; line <= lines; ++line) {
        const SymbolId first = sym(1, line);
        if (!isOrdinary(first)) continue;
        int run = 1;
        while (run < 5 && (sym(run + 1, line) == first || sym(run + 1, line) == Eagle)) ++run;
        win += linePay(first, run) * bet;
    }
    return win;
}

TEST(Scoring, AgreesWithADirectCountOnManyRandomSpins) {
    SystemRandom rng(20261213);
    const int lineChoices[] = {1, 5, 10, 15, 25};
    const int bets[] = {1, 2, 3, 5, 10, 20};
    for (int i = 0; i < 20000; ++i) {
        const test::Stops stops{rng.draw(22), rng.draw(22), rng.draw(22), rng.draw(22), rng.draw(22)};
        const int lines = lineChoices[rng.draw(5) - 1], bet = bets[rng.draw(6) - 1];
        ASSERT_EQ(scoredSpin(stops, lines, bet).spinwin, referenceWin(stops, lines, bet))
            << stops[0] << " " << stops[1] << " " << stops[2] << " " << stops[3] << " " << stops[4]
            << " lines " << lines << " bet " << bet;
    }
}

TEST(Scoring, PaidSpinResetsTheFreeGameFiguresButAFreeGameKeepsThem) {
    MachineState m;
    PlayerRecord g;
    m.freespintotal = 70;
    m.freespinmultiplier = 3;
    m.gamblestake = 40;
    m.winline[4] = 4;
    scoreSpin(m, g);
    EXPECT_EQ(m.freespintotal, 0);
    EXPECT_EQ(m.freespinmultiplier, 1);
    EXPECT_EQ(m.gamblestake, 0);
    EXPECT_EQ(m.winline[4], 0);
    EXPECT_EQ(g.reelspeed, 1) << "a speed of 0 is raised to 1";

    m.freeGames = true;
    m.freespintotal = 70;
    m.freespinmultiplier = 3;
    scoreSpin(m, g);
    EXPECT_EQ(m.freespintotal, 70);
    EXPECT_EQ(m.freespinmultiplier, 3);
}

TEST(WinSound, BandsByAmount) {
    const std::pair<int, int> cases[] = {
        {0, 0},     {1, 101},   {5, 101},   {6, 102},   {10, 102},  {11, 103},  {21, 103},
        {22, 104},  {30, 104},  {31, 103},  {35, 103},  {40, 103},  {41, 106},  {50, 106},
        {51, 107},  {100, 107}, {101, 108}, {120, 108}, {121, 109}, {150, 109}, {151, 110},
        {200, 110}, {201, 111}, {300, 111}, {301, 112}, {450, 112}, {451, 113}, {600, 113},
        {601, 114}, {750, 114}, {751, 115}, {1000000, 115}, {-5, 0}};
    for (auto [win, sound] : cases) EXPECT_EQ(winSoundFor(win), sound) << win;
}

} // namespace
} // namespace slots
