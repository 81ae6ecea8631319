// The payline display: line paths, marker places and the winning-line flash.

#include <gtest/gtest.h>

#include <algorithm>
#include <regex>
#include <string>
#include <vector>

#include "game/paylinedisplay.h"

namespace slots {
namespace {

struct PathText {
    int line, segments;
    const char* points; // "(x1, y1) to (x2, y2); ..."
    const char* colour; // "r, g, b" or "r, g, b in the flash; r, g, b when drawn for the pointer"
};

// The line table as published, points and colours in words.
const PathText kPathTable[] = {
    {1, 1, "(870, 3825) to (11160, 3825)", "0, 255, 255"},
    {2, 1, "(870, 1920) to (11160, 1920)", "0, 255, 0"},
    {3, 1, "(870, 5750) to (11160, 5750)", "255, 192, 192"},
    {4, 2, "(6000, 5750) to (870, 870); (6000, 5750) to (11160, 870)", "192, 0, 192"},
    {5, 2, "(6000, 1920) to (870, 6690); (6000, 1920) to (11160, 6690)", "0, 0, 255"},
    {6, 4, "(720, 1450) to (4000, 1450); (4000, 1450) to (6000, 3850); (6000, 3850) to (8000, 1450); (8000, 1450) to (11160, 1450)", "192, 64, 0"},
    {7, 4, "(870, 6200) to (4000, 6200); (4000, 6200) to (6000, 3850); (6000, 3850) to (8000, 6200); (8000, 6200) to (11160, 6200)", "255, 0, 0 in the flash; 0, 0, 0 when drawn for the pointer"},
    {8, 5, "(870, 3000) to (2000, 3000); (2000, 3000) to (4000, 1920); (4000, 1920) to (8000, 1920); (8000, 1920) to (9600, 3000); (9600, 3000) to (11160, 3000)", "192, 192, 255"},
    {9, 5, "(870, 4600) to (2000, 4600); (2000, 4600) to (4000, 5750); (4000, 5750) to (8000, 5750); (8000, 5750) to (9600, 4600); (9600, 4600) to (11160, 4600)", "0, 0, 192"},
    {10, 4, "(870, 3350) to (4000, 3350); (4000, 3350) to (6000, 1920); (6000, 1920) to (8000, 3350); (8000, 3350) to (11160, 3350)", "255, 224, 192"},
    {11, 4, "(870, 4300) to (4000, 4300); (4000, 4300) to (6000, 5750); (6000, 5750) to (8000, 4300); (8000, 4300) to (11160, 4300)", "255, 0, 255"},
    {12, 5, "(870, 2200) to (2000, 2200); (2000, 2200) to (4000, 3350); (4000, 3350) to (8000, 3350); (8000, 3350) to (9600, 2200); (9600, 2200) to (11160, 2200)", "0, 128, 128"},
    {13, 5, "(870, 5450) to (2000, 5450); (2000, 5450) to (4000, 4300); (4000, 4300) to (8000, 4300); (8000, 4300) to (9600, 5450); (9600, 5450) to (11160, 5450)", "192, 192, 0"},
    {14, 6, "(870, 1420) to (2000, 1420); (2000, 1420) to (4000, 3825); (4000, 3825) to (6000, 1860); (6000, 1860) to (8000, 3825); (8000, 3825) to (10100, 1420); (11160, 1420) to (10100, 1420)", "255, 192, 255"},
    {15, 6, "(870, 3825) to (2000, 3825); (2000, 3825) to (4000, 1860); (4000, 1860) to (6000, 3825); (6000, 3825) to (8000, 1860); (8000, 1860) to (10100, 3825); (10100, 3825) to (11160, 2520)", "128, 64, 64"},
    {16, 6, "(870, 5750) to (2000, 5750); (4000, 3825) to (2000, 5750); (4000, 3825) to (6000, 5750); (6000, 5750) to (8000, 3825); (8000, 3825) to (10100, 5750); (10100, 5750) to (11160, 5750)", "128, 0, 0"},
    {17, 6, "(870, 3825) to (2000, 3825); (2000, 3825) to (4000, 5750); (4000, 5750) to (6000, 3825); (6000, 3825) to (8000, 5750); (8000, 5750) to (10100, 3825); (10100, 3825) to (11160, 5070)", "0, 192, 192"},
    {18, 6, "(870, 1920) to (2000, 1920); (2000, 1920) to (4000, 5750); (4000, 5750) to (6000, 1860); (6000, 1860) to (8000, 5750); (8000, 5750) to (10100, 1920); (10100, 1920) to (11160, 1920)", "255, 128, 0"},
    {19, 6, "(870, 6200) to (2000, 6200); (2000, 6200) to (4000, 1860); (4000, 1860) to (6000, 5750); (6000, 5750) to (8000, 1860); (8000, 1860) to (10100, 6200); (10100, 6200) to (11160, 6200)", "255, 255, 0"},
    {20, 6, "(870, 4300) to (2000, 4300); (2000, 4300) to (4000, 1860); (4000, 1860) to (6000, 5750); (6000, 5750) to (8000, 1860); (8000, 1860) to (10100, 4300); (10100, 4300) to (11160, 4300)", "192, 0, 192"},
    {21, 6, "(870, 3350) to (2000, 3350); (2000, 3350) to (4000, 5750); (4000, 5750) to (6000, 1890); (6000, 1890) to (8000, 5750); (8000, 5750) to (10100, 3350); (10100, 3350) to (11160, 3350)", "192, 0, 192"},
    {22, 5, "(870, 3000) to (2000, 3000); (2000, 3000) to (4000, 1890); (4000, 1890) to (8000, 5750); (8000, 5750) to (10100, 3000); (10100, 3000) to (11160, 3000)", "192, 0, 192"},
    {23, 5, "(870, 4600) to (2000, 4600); (2000, 4600) to (4000, 5755); (4000, 5750) to (8000, 1890); (8000, 1890) to (10100, 4600); (10100, 4600) to (11160, 4600)", "192, 0, 192"},
    {24, 2, "(870, 1920) to (6000, 1920); (6000, 1890) to (11160, 6500)", "192, 0, 192"},
    {25, 2, "(870, 5750) to (6000, 5750); (6000, 5750) to (11160, 1100)", "192, 0, 192"},
};

TEST(PaylinePaths, MatchThePublishedTable) {
    const std::regex seg(R"(\((\d+), (\d+)\) to \((\d+), (\d+)\))");
    const std::regex rgb(R"((\d+), (\d+), (\d+))");
    for (const PathText& t : kPathTable) {
        const PaylinePath& p = paylinePath(t.line);
        ASSERT_EQ(p.segments, t.segments) << "line " << t.line;
        const std::string points = t.points;
        int i = 0;
        for (auto it = std::sregex_iterator(points.begin(), points.end(), seg); it != std::sregex_iterator(); ++it, ++i) {
            const Segment want{std::stoi((*it)[1]), std::stoi((*it)[2]), std::stoi((*it)[3]), std::stoi((*it)[4])};
            EXPECT_EQ(p.seg[i], want) << "line " << t.line << " segment " << i + 1;
        }
        EXPECT_EQ(i, t.segments);
        const std::string colour = t.colour;
        std::vector<Rgb> colours;
        for (auto it = std::sregex_iterator(colour.begin(), colour.end(), rgb); it != std::sregex_iterator(); ++it)
            colours.push_back({static_cast<std::uint8_t>(std::stoi((*it)[1])), static_cast<std::uint8_t>(std::stoi((*it)[2])),
                               static_cast<std::uint8_t>(std::stoi((*it)[3]))});
        ASSERT_FALSE(colours.empty());
        EXPECT_EQ(p.flash, colours.front()) << "line " << t.line;
        EXPECT_EQ(p.pointer, colours.back()) << "line " << t.line;
    }
    EXPECT_EQ(paylinePath(7).flash, (Rgb{255, 0, 0}));
    EXPECT_EQ(paylinePath(7).pointer, (Rgb{0, 0, 0}));
    EXPECT_EQ(paylinePath(0).segments, 0);
    EXPECT_EQ(paylinePath(26).segments, 0);
}

TEST(PaylinePaths, RunBetweenTheMarkerColumnsThroughTheirRows) {
    const int reelCentre[] = {0, 1948, 3978, 6018, 8058, 10088};
    for (int line = 1; line <= 25; ++line) {
        const PaylinePath& p = paylinePath(line);
        int minX = 100000, maxX = 0;
        for (int i = 0; i < p.segments; ++i) {
            minX = std::min({minX, p.seg[i].x1, p.seg[i].x2});
            maxX = std::max({maxX, p.seg[i].x1, p.seg[i].x2});
        }
        EXPECT_EQ(minX, line == 6 ? 720 : 870) << line;
        EXPECT_EQ(maxX, 11160) << line;
        // At each reel centre the path lies in the band of the line's row.
        for (int reel = 1; reel <= 5; ++reel) {
            const int x = reelCentre[reel];
            bool found = false;
            for (int i = 0; i < p.segments && !found; ++i) {
                const Segment& s = p.seg[i];
                if (x < std::min(s.x1, s.x2) || x > std::max(s.x1, s.x2) || s.x1 == s.x2) continue;
                const double y = s.y1 + double(s.y2 - s.y1) * (x - s.x1) / (s.x2 - s.x1);
                const Row row = paylineRow(line, reel);
                const double lo = row == Top ? 1025 : row == Middle ? 2900 : 4775;
                EXPECT_GE(y, lo) << "line " << line << " reel " << reel;
                EXPECT_LE(y, lo + 1875) << "line " << line << " reel " << reel;
                found = true;
            }
            EXPECT_TRUE(found) << "line " << line << " reel " << reel;
        }
    }
}

TEST(Markers, PlacesAndLines) {
    const int left[13] = {4, 6, 2, 12, 8, 10, 1, 11, 9, 13, 3, 7, 5};
    const int right[13] = {25, 14, 18, 15, 22, 21, 26, 20, 23, 17, 16, 19, 24};
    for (int i = 0; i < 13; ++i) {
        EXPECT_EQ(markerPlace(left[i]).left, 130);
        EXPECT_EQ(markerPlace(left[i]).top, 720 + 480 * i);
        EXPECT_EQ(markerPlace(right[i]).left, 11150);
        EXPECT_EQ(markerPlace(right[i]).top, 720 + 480 * i);
    }
    EXPECT_EQ(markerPlace(0).left, 0);
    EXPECT_EQ(markerPlace(27).top, 0);
    EXPECT_EQ(lineOfMarker(26), 1);
    EXPECT_EQ(lineOfMarker(14), 14);
    EXPECT_EQ(lineOfMarker(27), 0);
}

// A machine just after a spin that won on the given lines with the given counts.
struct Flash : ::testing::Test {
    MachineState m;
    LineFlash flash;
    std::int16_t autotick = 0;
    FlashFrame tick() { return lineFlashTick(flash, autotick, m); }
    void won(int line, int count) {
        m.winline[line] = static_cast<std::int16_t>(line);
        m.linecount[line] = static_cast<std::int16_t>(count);
    }
    void afterSpin() {
        flash.blink = 27; // the spin start's marker loops leave it there
        flash.line = static_cast<std::int16_t>(m.linesplayed + 1);
    }
};

TEST_F(Flash, LinesThreeAndSevenTakeTurns) {
    won(3, 3);
    won(7, 4);
    afterSpin();
    struct Want { int line; bool drawn; };
    const Want order[] = {{3, false}, {3, false}, {7, true}, {7, false}, {3, true},
                          {3, false}, {7, true},  {7, false}, {3, true}};
    for (const Want& w : order) {
        const FlashFrame f = tick();
        ASSERT_FALSE(f.stop);
        EXPECT_EQ(f.line, w.line);
        EXPECT_EQ(f.segmentsVisible, w.drawn);
        EXPECT_EQ(f.markerVisible, !w.drawn);
    }
    EXPECT_EQ(autotick, 9);
}

TEST_F(Flash, OnlyTheCountedCellsAreTouched) {
    won(1, 3); // middle row: cells 2, 5, 8 on reels 1..3
    afterSpin();
    tick();
    const FlashFrame f = tick();     // second tick of the first pass: hidden
    const FlashFrame drawn = tick(); // then drawn and hidden in turn
    for (int cell = 1; cell <= 15; ++cell) {
        const bool counted = cell == 2 || cell == 5 || cell == 8;
        EXPECT_EQ(f.cell[cell], counted ? 0 : -1) << cell;
        EXPECT_EQ(drawn.cell[cell], counted ? 1 : -1) << cell;
    }
    EXPECT_TRUE(drawn.segmentsVisible);
}

TEST_F(Flash, CountedWildStaysCovered) {
    won(1, 4);
    m.tables.wildcell[3] = 8; // reel 3's wild in the middle row
    afterSpin();
    for (int n = 0; n < 6; ++n) {
        const FlashFrame f = tick();
        EXPECT_EQ(f.cell[8], 1) << n;
        EXPECT_EQ(f.cell[2], f.segmentsVisible ? 1 : 0) << n;
    }
}

TEST_F(Flash, LineOneBlinksBothMarkersAndFewerLinesNarrowThePresentation) {
    won(1, 3);
    won(12, 3);
    afterSpin();
    EXPECT_EQ(tick().line, 1);
    EXPECT_EQ(tick().line, 1);
    EXPECT_EQ(tick().line, 12);
    // Ten lines now: line 12 is no longer presented.
    m.linesplayed = 10;
    flash.blink = 16; // line selection's loops leave it there
    const FlashFrame f = tick();
    EXPECT_EQ(f.line, 1);
    EXPECT_FALSE(f.segmentsVisible) << "selection's leftover hides the next tick";
    for (int n = 0; n < 8; ++n) EXPECT_EQ(tick().line, 1);
}

TEST_F(Flash, NoWinningLineStopsAtOnce) {
    won(14, 3);
    m.linesplayed = 10;
    afterSpin();
    const FlashFrame f = tick();
    EXPECT_TRUE(f.stop);
    EXPECT_EQ(autotick, 1);
    EXPECT_EQ(flash.blink, 27) << "a stopped tick changes nothing else";
}

TEST_F(Flash, AutotickAtItsLimitStaysAndThePresentationGoesOn) {
    won(2, 5);
    afterSpin();
    autotick = 32767;
    const FlashFrame f = tick();
    EXPECT_EQ(autotick, 32767);
    EXPECT_EQ(f.line, 2);
}

} // namespace
} // namespace slots
