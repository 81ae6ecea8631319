#pragma once
// Fixed game data: symbols, the fifteen cells, the 25 paylines and the pays.

#include <array>
#include <cstdint>
#include <span>
#include <cstddef>

namespace slots {

enum SymbolId : std::int8_t {
    NoSymbol = 0,
    J = 1,
    K = 2,
    BeverlyHills = 3,
    Flag = 4,
    UncleSam = 5,
    Q = 6,
    Hollywood = 7,
    Money = 8,
    Statesman = 9,
    StatueOfLiberty = 10,
    Eagle = 11,         // wild, reels 2 to 4 only
    MountRushmore = 12, // scatter
};

inline constexpr int kOrdinarySymbols = 10;
inline constexpr int kReels = 5;
inline constexpr int kRows = 3;
inline constexpr int kCells = 15;
inline constexpr int kLines = 25;

constexpr bool isOrdinary(int s) { return s >= 1 && s <= kOrdinarySymbols; }

// Rows of a reel window, top to bottom.
enum Row : std::int8_t { NoRow = 0, Top = 1, Middle = 2, Bottom = 3 };

struct CellPlace {
    int reel;
    Row row;
};

namespace detail {

inline constexpr std::array<int, 6> kReelWeight{0, 8, 7, 6, 10, 20};

// Rows of each payline on reels 1..5 (T=1, M=2, B=3).
inline constexpr std::array<std::array<std::int8_t, 5>, 26> kLineRows{{
    {0, 0, 0, 0, 0},
    {2, 2, 2, 2, 2}, // 1
    {1, 1, 1, 1, 1}, // 2
    {3, 3, 3, 3, 3}, // 3
    {1, 2, 3, 2, 1}, // 4
    {3, 2, 1, 2, 3}, // 5
    {1, 1, 2, 1, 1}, // 6
    {3, 3, 2, 3, 3}, // 7
    {2, 1, 1, 1, 2}, // 8
    {2, 3, 3, 3, 2}, // 9
    {2, 2, 1, 2, 2}, // 10
    {2, 2, 3, 2, 2}, // 11
    {1, 2, 2, 2, 1}, // 12
    {3, 2, 2, 2, 3}, // 13
    {1, 2, 1, 2, 1}, // 14
    {2, 1, 2, 1, 2}, // 15
    {3, 2, 3, 2, 3}, // 16
    {2, 3, 2, 3, 2}, // 17
    {1, 3, 1, 3, 1}, // 18
    {3, 1, 3, 1, 3}, // 19
    {2, 1, 3, 1, 2}, // 20
    {2, 3, 1, 3, 2}, // 21
    {2, 1, 2, 3, 2}, // 22
    {2, 3, 2, 1, 2}, // 23
    {1, 1, 1, 2, 3}, // 24
    {3, 3, 3, 2, 1}, // 25
}};

// Cells run down reel 1, up reel 2, down reel 3, up reel 4, down reel 5.
inline constexpr std::array<std::array<std::int8_t, 4>, 6> kCellOf{{
    {0, 0, 0, 0},
    {0, 1, 2, 3},
    {0, 6, 5, 4},
    {0, 7, 8, 9},
    {0, 12, 11, 10},
    {0, 13, 14, 15},
}};

struct RowLines {
    std::array<std::int8_t, kLines> lines{};
    int count = 0;
};

inline constexpr std::array<std::array<RowLines, 4>, 6> buildRowLines() {
    std::array<std::array<RowLines, 4>, 6> t{};
    for (int reel = 1; reel <= kReels; ++reel)
        for (int line = 1; line <= kLines; ++line) {
            RowLines& rl = t[reel][kLineRows[line][reel - 1]];
            rl.lines[rl.count++] = static_cast<std::int8_t>(line);
        }
    return t;
}
inline constexpr auto kRowLines = buildRowLines();

// Pays for runs 2..5 by symbol.
inline constexpr std::array<std::array<int, 6>, 11> kPays{{
    {0, 0, 0, 0, 0, 0},
    {0, 0, 0, 5, 20, 100},    // J
    {0, 0, 0, 15, 50, 175},   // K
    {0, 0, 2, 10, 20, 100},   // BeverlyHills
    {0, 0, 0, 100, 250, 800}, // Flag
    {0, 0, 0, 20, 40, 125},   // UncleSam
    {0, 0, 0, 10, 20, 100},   // Q
    {0, 0, 0, 50, 75, 150},   // Hollywood
    {0, 0, 0, 300, 600, 1500}, // Money
    {0, 0, 0, 20, 50, 150},   // Statesman
    {0, 0, 0, 100, 250, 800}, // StatueOfLiberty
}};

// Run length by line sum: the sums that include reel 1 and a run from it.
inline constexpr std::array<std::int8_t, 52> kRunOfSum = [] {
    std::array<std::int8_t, 52> t{};
    t[15] = t[25] = t[35] = t[45] = 2;
    t[21] = t[41] = 3;
    t[31] = 4;
    t[51] = 5;
    return t;
}();

} // namespace detail

// Per reel: what one reel adds to a line's sum when it shows the line's symbol
// (0 outside 1..5); the pays; the payline tables. Out-of-range arguments give
// NoRow, 0 or an empty list.
constexpr int reelweight(int reel) { return reel >= 1 && reel <= kReels ? detail::kReelWeight[reel] : 0; }

constexpr int linePay(int symbol, int run) {
    if (!isOrdinary(symbol) || run < 2 || run > 5) return 0;
    return detail::kPays[symbol][run];
}

constexpr int decodeLineSum(int sum) {
    return sum >= 0 && sum < static_cast<int>(detail::kRunOfSum.size()) ? detail::kRunOfSum[sum] : 0;
}

constexpr int scatterMultiplier(int count) {
    constexpr std::array<int, 6> pays{0, 0, 1, 5, 10, 20};
    return count >= 0 && count <= 5 ? pays[count] : 0;
}

constexpr int freeGamesAwarded(int count) {
    switch (count) {
    case 3: return 10;
    case 4: return 20;
    case 5: return 30;
    default: return 0;
    }
}

constexpr Row paylineRow(int line, int reel) {
    if (line < 1 || line > kLines || reel < 1 || reel > kReels) return NoRow;
    return static_cast<Row>(detail::kLineRows[line][reel - 1]);
}

constexpr int cellOf(int reel, int row) {
    if (reel < 1 || reel > kReels || row < 1 || row > kRows) return 0;
    return detail::kCellOf[reel][row];
}

constexpr int paylineCell(int line, int reel) { return cellOf(reel, paylineRow(line, reel)); }

constexpr std::span<const std::int8_t> linesThrough(int reel, int row) {
    if (reel < 1 || reel > kReels || row < 1 || row > kRows) return {};
    const detail::RowLines& rl = detail::kRowLines[reel][row];
    return {rl.lines.data(), static_cast<std::size_t>(rl.count)};
}

inline CellPlace placeOfCell(int cell) {
    for (int reel = 1; reel <= kReels; ++reel)
        for (int row = 1; row <= kRows; ++row)
            if (detail::kCellOf[reel][row] == cell) return {reel, static_cast<Row>(row)};
    return {0, NoRow};
}

} // namespace slots
