// The fixed tables: strips, paylines, cells and pays, checked against an
// independent transcription of the published tables.

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "game/paytable.h"
#include "game/reels.h"
#include "symbols.h"

namespace slots {
namespace {

struct StopRow {
    int stop;
    int top;
    const char* reels[5];
};

// Top, middle and bottom symbols of every stop of every reel.
const StopRow kStopTable[] = {
    {1, -1875, {"MR J K", "BH EA K", "K BH Q", "US FL ST", "BH HW K"}},
    {2, -3750, {"J K BH", "EA K Q", "BH Q HW", "FL ST K", "HW K Q"}},
    {3, -5625, {"K BH HW", "K Q BH", "Q HW FL", "ST K BH", "K Q FL"}},
    {4, -7500, {"BH HW J", "Q BH J", "HW FL J", "K BH ST", "Q FL US"}},
    {5, -9375, {"HW J US", "BH J Q", "FL J US", "BH ST MR", "FL US J"}},
    {6, -11250, {"J US BH", "J Q ST", "J US HW", "ST MR US", "US J MO"}},
    {7, -13125, {"US BH Q", "Q ST MR", "US HW ST", "MR US FL", "J MO MR"}},
    {8, -15000, {"BH Q ST", "ST MR US", "HW ST FL", "US FL Q", "MO MR US"}},
    {9, -16875, {"Q ST BH", "MR US FL", "ST FL EA", "FL Q EA", "MR US BH"}},
    {10, -18750, {"ST BH MR", "US FL Q", "FL EA BH", "Q EA J", "US BH ST"}},
    {11, -20625, {"BH MR J", "FL Q J", "EA BH HW", "EA J BH", "BH ST Q"}},
    {12, -22500, {"MR J ST", "Q J SL", "BH HW MR", "J BH K", "ST Q FL"}},
    {13, -24375, {"J ST Q", "J SL K", "HW MR Q", "BH K HW", "Q FL J"}},
    {14, -26250, {"ST Q SL", "SL K BH", "MR Q US", "K HW BH", "FL J HW"}},
    {15, -28125, {"Q SL J", "K BH HW", "Q US MO", "HW BH J", "J HW US"}},
    {16, -30000, {"SL J FL", "BH HW SL", "US MO SL", "BH J MO", "HW US SL"}},
    {17, -31875, {"J FL K", "HW SL Q", "MO SL BH", "J MO SL", "US SL MO"}},
    {18, -33750, {"FL K HW", "SL Q J", "SL BH US", "MO SL BH", "SL MO ST"}},
    {19, -35625, {"K HW K", "Q J MO", "BH US J", "SL BH US", "MO ST K"}},
    {20, -37500, {"HW K MO", "J MO ST", "US J K", "BH US Q", "ST K J"}},
    {21, -39375, {"K MO MR", "MO ST BH", "J K FL", "US Q HW", "K J BH"}},
    {22, -41250, {"MO MR BH", "ST BH US", "K FL BH", "Q HW MO", "J BH HW"}},
};

TEST(ReelStrips, EveryStopShowsTheSymbolsOfTheStopTable) {
    for (const StopRow& row : kStopTable) {
        EXPECT_EQ(restTop(row.stop), row.top) << "stop " << row.stop;
        for (int reel = 1; reel <= 5; ++reel) {
            std::istringstream words(row.reels[reel - 1]);
            std::string word;
            for (int r = 1; r <= 3; ++r) {
                words >> word;
                EXPECT_EQ(reelStrip(reel).showing(row.stop, r), test::symbolFromShortName(word))
                    << "reel " << reel << " stop " << row.stop << " row " << r;
            }
        }
    }
}

TEST(ReelStrips, CarryTheSpecialSymbolsWhereTheGameNeedsThem) {
    // Scatters: three on reel 1, one on each other reel. Wilds only on reels 2..4.
    const int scatters[] = {0, 3, 1, 1, 1, 1};
    for (int reel = 1; reel <= 5; ++reel) {
        int wild = 0, scatter = 0;
        for (int c = 2; c <= 25; ++c) {
            wild += reelStrip(reel).cell(c) == Eagle;
            scatter += reelStrip(reel).cell(c) == MountRushmore;
        }
        EXPECT_EQ(scatter, scatters[reel]) << "reel " << reel;
        EXPECT_EQ(wild, reel >= 2 && reel <= 4 ? 1 : 0) << "reel " << reel;
    }
}

// Cells 1 and 26..29 never come to rest, so no stop shows them: a wrong one
// would only be seen while the reel scrolls.
TEST(ReelStrips, ScrollOnlyCellsHoldTheirSymbols) {
    const std::pair<int, const char*> rows[] = {
        {1, "BH K HW FL K"}, {26, "US EA US EA Q"}, {27, "Q K Q K MO"}, {28, "K Q HW US ST"}, {29, "Q HW K HW BH"},
    };
    for (const auto& [cell, symbols] : rows) {
        std::istringstream words(symbols);
        std::string word;
        for (int reel = 1; reel <= 5; ++reel) {
            words >> word;
            EXPECT_EQ(reelStrip(reel).cell(cell), test::symbolFromShortName(word)) << "reel " << reel << " cell " << cell;
        }
    }
}

struct LineRow {
    int line;
    const char* rows;
    int cells[5];
};

const LineRow kLineTable[] = {
    {1, "MMMMM", {2, 5, 8, 11, 14}},
    {2, "TTTTT", {1, 6, 7, 12, 13}},
    {3, "BBBBB", {3, 4, 9, 10, 15}},
    {4, "TMBMT", {1, 5, 9, 11, 13}},
    {5, "BMTMB", {3, 5, 7, 11, 15}},
    {6, "TTMTT", {1, 6, 8, 12, 13}},
    {7, "BBMBB", {3, 4, 8, 10, 15}},
    {8, "MTTTM", {2, 6, 7, 12, 14}},
    {9, "MBBBM", {2, 4, 9, 10, 14}},
    {10, "MMTMM", {2, 5, 7, 11, 14}},
    {11, "MMBMM", {2, 5, 9, 11, 14}},
    {12, "TMMMT", {1, 5, 8, 11, 13}},
    {13, "BMMMB", {3, 5, 8, 11, 15}},
    {14, "TMTMT", {1, 5, 7, 11, 13}},
    {15, "MTMTM", {2, 6, 8, 12, 14}},
    {16, "BMBMB", {3, 5, 9, 11, 15}},
    {17, "MBMBM", {2, 4, 8, 10, 14}},
    {18, "TBTBT", {1, 4, 7, 10, 13}},
    {19, "BTBTB", {3, 6, 9, 12, 15}},
    {20, "MTBTM", {2, 6, 9, 12, 14}},
    {21, "MBTBM", {2, 4, 7, 10, 14}},
    {22, "MTMBM", {2, 6, 8, 10, 14}},
    {23, "MBMTM", {2, 4, 8, 12, 14}},
    {24, "TTTMB", {1, 6, 7, 11, 15}},
    {25, "BBBMT", {3, 4, 9, 11, 13}},
};

TEST(Paylines, RowsAndCellsFollowTheLineTable) {
    for (const LineRow& l : kLineTable) {
        for (int reel = 1; reel <= 5; ++reel) {
            const char r = l.rows[reel - 1];
            const Row expected = r == 'T' ? Top : r == 'M' ? Middle : Bottom;
            EXPECT_EQ(paylineRow(l.line, reel), expected) << "line " << l.line << " reel " << reel;
            EXPECT_EQ(paylineCell(l.line, reel), l.cells[reel - 1]) << "line " << l.line << " reel " << reel;
            EXPECT_EQ(cellOf(reel, expected), l.cells[reel - 1]);
        }
    }
}

TEST(Paylines, CellsAreNumberedDownAndUpTheReels) {
    const int grid[3][5] = {{1, 6, 7, 12, 13}, {2, 5, 8, 11, 14}, {3, 4, 9, 10, 15}};
    std::set<int> seen;
    for (int row = 1; row <= 3; ++row)
        for (int reel = 1; reel <= 5; ++reel) {
            const int cell = grid[row - 1][reel - 1];
            EXPECT_EQ(cellOf(reel, row), cell);
            EXPECT_EQ(placeOfCell(cell).reel, reel);
            EXPECT_EQ(placeOfCell(cell).row, row);
            seen.insert(cell);
        }
    EXPECT_EQ(seen.size(), 15u);
}

TEST(Paylines, RowLinesAreTheTransposedTable) {
    const std::vector<int> top{2, 6, 8, 15, 19, 20, 22, 24};
    const std::vector<int> middle{1, 4, 5, 10, 11, 12, 13, 14, 16};
    const std::vector<int> bottom{3, 7, 9, 17, 18, 21, 23, 25};
    auto list = [](int reel, int row) {
        auto s = linesThrough(reel, row);
        return std::vector<int>(s.begin(), s.end());
    };
    EXPECT_EQ(list(2, Top), top);
    EXPECT_EQ(list(2, Middle), middle);
    EXPECT_EQ(list(2, Bottom), bottom);
    // Every reel's three rows share out the 25 lines, each list ascending.
    for (int reel = 1; reel <= 5; ++reel) {
        std::multiset<int> all;
        for (int row = 1; row <= 3; ++row) {
            auto l = list(reel, row);
            EXPECT_TRUE(std::is_sorted(l.begin(), l.end()));
            for (int line : l) {
                all.insert(line);
                EXPECT_EQ(paylineRow(line, reel), row);
            }
        }
        EXPECT_EQ(all.size(), 25u);
        EXPECT_EQ(std::set<int>(all.begin(), all.end()).size(), 25u);
    }
}

TEST(PayTable, LineSumsDecodeToRunsAndNothingElse) {
    const std::map<int, int> paying{{15, 2}, {25, 2}, {35, 2}, {45, 2}, {21, 3}, {41, 3}, {31, 4}, {51, 5}};
    for (int sum = -5; sum <= 80; ++sum) {
        auto it = paying.find(sum);
        EXPECT_EQ(decodeLineSum(sum), it == paying.end() ? 0 : it->second) << "sum " << sum;
    }
    // The weights are chosen so that no set of reels 2..5 alone reaches a paying sum.
    const int w[] = {7, 6, 10, 20};
    for (int mask = 0; mask < 16; ++mask) {
        int sum = 0;
        for (int b = 0; b < 4; ++b)
            if (mask & (1 << b)) sum += w[b];
        EXPECT_EQ(decodeLineSum(sum), 0) << "reels-2-to-5 sum " << sum;
    }
}

TEST(PayTable, LinePays) {
    struct Case { int symbol; int pays[4]; };
    const Case cases[] = {
        {Money, {0, 300, 600, 1500}},          {StatueOfLiberty, {0, 100, 250, 800}},
        {Flag, {0, 100, 250, 800}},            {Hollywood, {0, 50, 75, 150}},
        {Statesman, {0, 20, 50, 150}},         {UncleSam, {0, 20, 40, 125}},
        {K, {0, 15, 50, 175}},                 {Q, {0, 10, 20, 100}},
        {J, {0, 5, 20, 100}},                  {BeverlyHills, {2, 10, 20, 100}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(linePay(c.symbol, 1), 0);
        for (int run = 2; run <= 5; ++run) EXPECT_EQ(linePay(c.symbol, run), c.pays[run - 2]) << c.symbol;
        EXPECT_EQ(linePay(c.symbol, 6), 0);
    }
    for (int run = 0; run <= 6; ++run) {
        EXPECT_EQ(linePay(Eagle, run), 0);
        EXPECT_EQ(linePay(MountRushmore, run), 0);
        EXPECT_EQ(linePay(13, run), 0);
        EXPECT_EQ(linePay(0, run), 0);
    }
}

TEST(PayTable, ScatterPaysAndAwards) {
    const int mult[] = {0, 0, 1, 5, 10, 20};
    const int games[] = {0, 0, 0, 10, 20, 30};
    for (int n = 0; n <= 5; ++n) {
        EXPECT_EQ(scatterMultiplier(n), mult[n]);
        EXPECT_EQ(freeGamesAwarded(n), games[n]);
    }
    for (int n : {-1, 6, 100}) {
        EXPECT_EQ(scatterMultiplier(n), 0);
        EXPECT_EQ(freeGamesAwarded(n), 0);
    }
}

TEST(OutOfRange, LookupsGiveDefinedResults) {
    EXPECT_EQ(paylineRow(0, 1), NoRow);
    EXPECT_EQ(paylineRow(26, 1), NoRow);
    EXPECT_EQ(paylineRow(1, 6), NoRow);
    EXPECT_EQ(paylineCell(26, 3), 0);
    EXPECT_EQ(paylineCell(1, 0), 0);
    EXPECT_EQ(cellOf(6, 1), 0);
    EXPECT_EQ(cellOf(1, 4), 0);
    EXPECT_TRUE(linesThrough(6, 1).empty());
    EXPECT_TRUE(linesThrough(1, 0).empty());
    EXPECT_EQ(placeOfCell(16).reel, 0);
    EXPECT_EQ(reelweight(6), 0);
    EXPECT_EQ(reelStrip(6).showing(1, 1), NoSymbol);
    EXPECT_EQ(reelStrip(1).showing(23, 1), NoSymbol);
    EXPECT_EQ(reelStrip(1).showing(0, 1), NoSymbol);
    EXPECT_EQ(reelStrip(1).cell(30), NoSymbol);
}

} // namespace
} // namespace slots
