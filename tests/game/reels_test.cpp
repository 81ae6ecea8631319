// Recording reel stops into the line tables, and the hold after a wild.

#include <gtest/gtest.h>

#include <set>

#include "game/reels.h"
#include "scriptedrandom.h"

namespace slots {
namespace {

std::set<int> lines(int reel, int row) {
    auto s = linesThrough(reel, row);
    return {s.begin(), s.end()};
}

TEST(RecordStop, ScatterOnTopOfReelOneTouchesNoTableOfItsLines) {
    MachineState m;
    recordStop(m, 1, 1); // MR, J, K
    EXPECT_EQ(m.tables.scattercount, 1);
    EXPECT_EQ(m.tables.scattercell[1], 1);
    for (int line : {2, 4, 6, 12, 14, 18, 24})
        for (int s = 1; s <= 10; ++s) EXPECT_EQ(m.tables.linesum[s][line], 0) << line;
    const std::set<int> middle{1, 8, 9, 10, 11, 15, 17, 20, 21, 22, 23};
    EXPECT_EQ(lines(1, Middle), middle);
    for (int line = 1; line <= 25; ++line)
        EXPECT_EQ(m.tables.linesum[J][line], middle.count(line) ? 8 : 0) << line;
    EXPECT_EQ(m.reelstop[1], 1);
    EXPECT_EQ(m.reeltop[1], -1875);
}

TEST(RecordStop, WildAddsItsWeightToEveryTableAndArmsTheHold) {
    MachineState m;
    recordStop(m, 2, 2); // EA, K, Q
    const auto top = lines(2, Top);
    for (int line = 1; line <= 25; ++line) {
        const bool onWild = top.count(line) > 0;
        EXPECT_EQ(m.tables.wildline[line], onWild ? 7 : 0) << line;
        for (int s = 1; s <= 10; ++s) {
            int expected = onWild ? 7 : 0;
            if (s == K && lines(2, Middle).count(line)) expected += 7;
            if (s == Q && lines(2, Bottom).count(line)) expected += 7;
            EXPECT_EQ(m.tables.linesum[s][line], expected) << "symbol " << s << " line " << line;
        }
    }
    EXPECT_EQ(m.tables.wildcell[2], 6);
    EXPECT_EQ(m.holdreel[2], 1);
    EXPECT_EQ(m.tables.scattercount, 0);
}

TEST(RecordStop, LaterReelsWildSetsWildline) {
    // Reel 2 stop 2 has its wild on top, reel 4 stop 10 in the middle (Q EA J):
    // lines through both cells take reel 4's weight.
    MachineState m;
    recordStop(m, 2, 2);
    recordStop(m, 4, 10);
    int common = 0;
    for (int line = 1; line <= 25; ++line) {
        const bool on2 = paylineRow(line, 2) == Top, on4 = paylineRow(line, 4) == Middle;
        if (on2 && on4) {
            ++common;
            EXPECT_EQ(m.tables.wildline[line], 10) << line;
        }
    }
    EXPECT_GT(common, 0);
    EXPECT_EQ(m.tables.wildcell[4], 11);
}

TEST(RecordStop, BottomRowOfReelFourAtLastStopIsMoney) {
    MachineState m;
    recordStop(m, 4, 22); // Q HW MO
    for (int line : lines(4, Bottom)) EXPECT_EQ(m.tables.linesum[Money][line], 10);
    for (int line : lines(4, Top)) EXPECT_EQ(m.tables.linesum[Q][line], 10);
    for (int line : lines(4, Middle)) EXPECT_EQ(m.tables.linesum[Hollywood][line], 10);
}

TEST(RecordStop, OutOfRangeChangesNothing) {
    MachineState m;
    recordStop(m, 6, 1);
    recordStop(m, 0, 1);
    recordStop(m, 1, 23);
    recordStop(m, 1, 0);
    const MachineState fresh;
    EXPECT_EQ(m.tables.linesum, fresh.tables.linesum);
    EXPECT_EQ(m.reelstop, fresh.reelstop);
    EXPECT_EQ(m.tables.scattercount, 0);
}

TEST(Holds, AWildHoldsItsReelForExactlyOneSpin) {
    MachineState m;
    // Reel 2 lands on stop 2 with the wild on top.
    test::ScriptedRandom first{5, 2, 7, 7, 11};
    drawReels(m, first);
    EXPECT_EQ(m.holdreel[2], 1);
    EXPECT_EQ(m.heldreel[2], 0);
    finishHeldReels(m);
    EXPECT_EQ(m.holdreel[2], 1) << "a reel that was not held keeps its new hold";

    // Next spin: reel 2 is not drawn, keeps stop 2 and shows the wild again.
    test::ScriptedRandom second{6, 8, 7, 12};
    drawReels(m, second);
    EXPECT_EQ(second.drawsTaken(), 4);
    EXPECT_EQ(m.reelstop[2], 2);
    EXPECT_EQ(m.heldreel[2], 1);
    EXPECT_EQ(m.tables.wildcell[2], 6);
    EXPECT_TRUE(m.anyReelHeld());
    finishHeldReels(m);
    EXPECT_EQ(m.holdreel[2], 0);
    EXPECT_EQ(m.heldreel[2], 0);

    // The spin after that draws reel 2 anew.
    test::ScriptedRandom third{6, 3, 10, 12, 14};
    drawReels(m, third);
    EXPECT_EQ(third.drawsTaken(), 5);
    EXPECT_EQ(m.reelstop[2], 3);
    EXPECT_EQ(m.heldreel[2], 0);
}

TEST(Holds, ReelsOneAndFiveAreNeverHeld) {
    MachineState m;
    m.holdreel[1] = 1;
    m.holdreel[5] = 1;
    m.reelstop[1] = 4;
    m.reelstop[5] = 4;
    test::ScriptedRandom rng{1, 1, 1, 1, 1};
    drawReels(m, rng);
    EXPECT_EQ(rng.drawsTaken(), 5);
    EXPECT_FALSE(m.anyReelHeld());
}

TEST(DrawReels, ClearsThePreviousSpinsMarks) {
    MachineState m;
    test::ScriptedRandom rng{1, 2, 1, 1, 1, /* next spin */ 3, 3, 3, 3};
    drawReels(m, rng); // scatter on reel 1 top, wild on reel 2
    ASSERT_EQ(m.tables.scattercount, 1);
    finishHeldReels(m);
    drawReels(m, rng); // reel 2 held; 3, 3, 3, 3 elsewhere
    EXPECT_EQ(m.tables.scattercell[1], 0);
    EXPECT_EQ(m.tables.scattercount, 0);
    for (int line = 1; line <= 25; ++line) {
        int sum = 0;
        for (int s = 1; s <= 10; ++s) sum += m.tables.linesum[s][line];
        // Every line crosses each reel once: the ordinary symbols add up the
        // weights, and reel 2's wild adds its weight to all ten tables.
        const bool wildOnLine = paylineRow(line, 2) == Top;
        EXPECT_EQ(sum, 8 + 6 + 10 + 20 + (wildOnLine ? 70 : 7)) << line;
    }
}

} // namespace
} // namespace slots
