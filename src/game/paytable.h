#pragma once
// Fixed game data: symbols, the fifteen cells, the 25 paylines and the pays.

#include <array>
#include <cstdint>
#include <span>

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

// Per reel: what one reel adds to a line's sum when it shows the line's symbol.
// 0 for a reel outside 1..5.
int reelweight(int reel);

// Coins per coin of line bet for a run of `run` symbols; 0 where nothing pays.
int linePay(int symbol, int run);
// Run length 2..5 that a line sum stands for; 0 for every other value.
int decodeLineSum(int sum);
// Scatter pay in stakes: 0, 0, 1, 5, 10, 20 for 0..5 scatters.
int scatterMultiplier(int count);
// Free games announced for 3, 4, 5 scatters: 10, 20, 30; else 0.
int freeGamesAwarded(int count);

// The payline tables. Out-of-range arguments give NoRow / 0 / an empty list.
Row paylineRow(int line, int reel);
int paylineCell(int line, int reel);
int cellOf(int reel, int row);
// Ascending line numbers through a reel's row (the transposed payline table).
std::span<const std::int8_t> linesThrough(int reel, int row);
// The reel (1..5) and row of a cell 1..15; {0, NoRow} outside.
struct CellPlace {
    int reel;
    Row row;
};
CellPlace placeOfCell(int cell);

} // namespace slots
