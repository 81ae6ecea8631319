#pragma once
// Game data the pictures have to agree with: strip order, line colours,
// pays. Kept here rather than shared with src/game so the generator can be
// built and run on its own.

#include <array>
#include <cstdint>

namespace assetgen {

enum class Sym { J, K, BeverlyHills, Flag, UncleSam, Q, Hollywood, Money, Statesman, Liberty, Eagle, Rushmore };
inline constexpr int kSymbolCount = 12;

inline constexpr int kCell = 125;
inline constexpr int kStripCells = 29;

// Top to bottom, cell 1 first.
inline constexpr std::array<std::array<Sym, kStripCells>, 5> kStrips = [] {
  using enum Sym;
  constexpr Sym BH = BeverlyHills, HW = Hollywood, US = UncleSam, ST = Statesman, SL = Liberty, FL = Flag,
                MO = Money, EA = Eagle, MR = Rushmore;
  return std::array<std::array<Sym, kStripCells>, 5>{{
      {BH, MR, J, K, BH, HW, J, US, BH, Q, ST, BH, MR, J, ST, Q, SL, J, FL, K, HW, K, MO, MR, BH, US, Q, K, Q},
      {K, BH, EA, K, Q, BH, J, Q, ST, MR, US, FL, Q, J, SL, K, BH, HW, SL, Q, J, MO, ST, BH, US, EA, K, Q, HW},
      {HW, K, BH, Q, HW, FL, J, US, HW, ST, FL, EA, BH, HW, MR, Q, US, MO, SL, BH, US, J, K, FL, BH, US, Q, HW, K},
      {FL, US, FL, ST, K, BH, ST, MR, US, FL, Q, EA, J, BH, K, HW, BH, J, MO, SL, BH, US, Q, HW, MO, EA, K, US, HW},
      {K, BH, HW, K, Q, FL, US, J, MO, MR, US, BH, ST, Q, FL, J, HW, US, SL, MO, ST, K, J, BH, HW, Q, MO, ST, BH},
  }};
}();

struct Rgb {
  int r, g, b;
};

// Colour of each payline, line 1 first; line 7 is red in play.
inline constexpr std::array<Rgb, 25> kLineColours{{
    {0, 255, 255},   {0, 255, 0},     {255, 192, 192}, {192, 0, 192},   {0, 0, 255},
    {192, 64, 0},    {255, 0, 0},     {192, 192, 255}, {0, 0, 192},     {255, 224, 192},
    {255, 0, 255},   {0, 128, 128},   {192, 192, 0},   {255, 192, 255}, {128, 64, 64},
    {128, 0, 0},     {0, 192, 192},   {255, 128, 0},   {255, 255, 0},   {192, 0, 192},
    {192, 0, 192},   {192, 0, 192},   {192, 0, 192},   {192, 0, 192},   {192, 0, 192},
}};

// Coins per coin of line bet for 2, 3, 4, 5 in a row (0: no pay).
struct PayRow {
  Sym sym;
  std::array<int, 4> pays;
};
// In the order the pay schedule shows them, four boxes to a row.
inline constexpr std::array<PayRow, 10> kPayTable{{
    {Sym::Money, {0, 300, 600, 1500}},
    {Sym::Liberty, {0, 100, 250, 800}},
    {Sym::Flag, {0, 100, 250, 800}},
    {Sym::Hollywood, {0, 50, 75, 150}},
    {Sym::UncleSam, {0, 20, 40, 125}},
    {Sym::Statesman, {0, 20, 50, 150}},
    {Sym::K, {0, 15, 50, 175}},
    {Sym::Q, {0, 10, 20, 100}},
    {Sym::J, {0, 5, 20, 100}},
    {Sym::BeverlyHills, {2, 10, 20, 100}},
}};

// Scatter pays as multiples of the whole stake, for 2..5 scatters.
inline constexpr std::array<int, 4> kScatterPays{1, 5, 10, 20};
// Free games for 3..5 scatters.
inline constexpr std::array<int, 3> kFreeGames{10, 20, 30};

}  // namespace assetgen
