#pragma once
// The double-up gamble: cards, winning tests and the history strip.

#include <array>
#include <cstdint>

#include "random.h"

namespace slots {

enum Suit : int { Hearts = 1, Clubs = 2, Diamonds = 3, Spades = 4 };

int drawCard(Random& rng); // 1..4
constexpr bool isRedCard(int c) { return c == Hearts || c == Diamonds; }
constexpr bool isBlackCard(int c) { return c == Clubs || c == Spades; }
constexpr bool betRedWins(int c) { return isRedCard(c); }
constexpr bool betBlackWins(int c) { return isBlackCard(c); }
constexpr bool suitBetWins(int suit, int c) { return suit >= 1 && suit <= 4 && suit == c; }

// Counts one card: 1..10, wrapping from 11 back to 6.
void countCard(std::int16_t& gamblecount);

inline constexpr int kHistoryTop = 3960;
inline constexpr std::array<int, 5> kHistoryLefts{360, 960, 1560, 2160, 2760};

// Where the history buttons stand after card number `gamblecount` (1..10):
// the button that shows the new card, and the left edge of each button 1..5
// (0 = not moved by this card).
struct HistoryLayout {
    int newest = 0;
    std::array<int, 6> left{};
};
HistoryLayout historyLayout(int gamblecount);

// stake *= factor unless it would overflow; returns whether it changed.
bool multiplyStake(std::int32_t& stake, int factor);

} // namespace slots
