// The free-game multiplier: drawn odds and whether a wild takes part in a win.

#include <gtest/gtest.h>

#include "game/animation.h"
#include "game/freegames.h"
#include "scriptedrandom.h"
#include "spins.h"

namespace slots {
namespace {

// A machine whose only wild is at `cell` on `reel`, with line `line` won by `count` symbols.
MachineState withWinningLine(int reel, int cell, int line, int count) {
    MachineState m;
    m.tables.wildcell[reel] = static_cast<std::int16_t>(cell);
    m.linecount[line] = static_cast<std::int16_t>(count);
    m.winline[line] = static_cast<std::int16_t>(line);
    return m;
}

TEST(Multiplier, DrawMapsToMultiplierAndBadge) {
    struct Case { int draw, multiplier, pic; };
    const Case cases[] = {{1, 10, 44}, {2, 5, 40}, {5, 5, 40}, {6, 3, 36},
                          {14, 3, 36}, {15, 2, 32}, {25, 2, 32}};
    for (const Case& c : cases) {
        // Line 1 (middle row) won with 3 symbols and reel 3's wild in its middle cell.
        MachineState m = withWinningLine(3, cellOf(3, Middle), 1, 3);
        test::ScriptedRandom rng{c.draw};
        freespinbusiness(m, rng);
        EXPECT_EQ(m.freespinmultiplier, c.multiplier) << c.draw;
        EXPECT_EQ(badgeStart(m.freespinmultiplier), c.pic) << c.draw;
    }
}

TEST(Multiplier, OnlyACountedWildOnAWinningLineTakesPart) {
    struct Case {
        const char* what;
        int reel, cell, line, count;
        bool takesPart;
    };
    const Case cases[] = {
        {"reel 2 wild in a run of two", 2, cellOf(2, Middle), 1, 2, true},
        {"reel 3 wild beyond a run of two", 3, cellOf(3, Middle), 1, 2, false},
        {"reel 3 wild in a run of three", 3, cellOf(3, Middle), 1, 3, true},
        {"reel 4 wild beyond a run of three", 4, cellOf(4, Middle), 1, 3, false},
        {"reel 4 wild in a run of four", 4, cellOf(4, Middle), 1, 4, true},
        {"reel 4 wild in a run of five", 4, cellOf(4, Middle), 1, 5, true},
        {"wild off the winning line", 2, cellOf(2, Top), 1, 5, false},
        {"wild on a line that did not win", 2, cellOf(2, Middle), 1, 0, false},
    };
    for (const Case& c : cases) {
        MachineState m = withWinningLine(c.reel, c.cell, c.line, c.count);
        EXPECT_EQ(wildTakesPart(m), c.takesPart) << c.what;
        test::ScriptedRandom rng{1};
        freespinbusiness(m, rng);
        EXPECT_EQ(m.freespinmultiplier, c.takesPart ? 10 : 1) << c.what;
    }
}

TEST(Multiplier, LinesAbovePlayedAreNotExamined) {
    MachineState m = withWinningLine(2, cellOf(2, Top), 2, 3); // line 2 runs along the top
    m.linesplayed = 1;
    EXPECT_FALSE(wildTakesPart(m));
    m.linesplayed = 5;
    EXPECT_TRUE(wildTakesPart(m));
}

TEST(Award, TargetGrowsByOneMoreThanAnnounced) {
    EXPECT_EQ(freeGamesTargetAdded(2), 0);
    EXPECT_EQ(freeGamesTargetAdded(3), 11);
    EXPECT_EQ(freeGamesTargetAdded(4), 21);
    EXPECT_EQ(freeGamesTargetAdded(5), 31);
    EXPECT_EQ(freeGamesTargetAdded(6), 0);
}

} // namespace
} // namespace slots
