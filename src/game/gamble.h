#pragma once
// The double-up gamble: cards, winning tests and the history strip.

#include <array>
#include <cstdint>

#include "machinestate.h"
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

// The money of one gamble, from entering it to a loss or a collect.
struct GambleSession {
    std::int32_t entered = 0; // the amount that went in: the collected total or the spin's win
    bool atRisk = false;
};

// Enters the gamble: the stake is the last collected series total when there
// is one, else the spin's win; it leaves the credit while it is at risk.
GambleSession enterGamble(MachineState& m, PlayerRecord& g);

enum class GambleBet { Red, Black, Suit1, Suit2, Suit3, Suit4 };
constexpr bool betWins(GambleBet bet, int card) {
    switch (bet) {
    case GambleBet::Red: return betRedWins(card);
    case GambleBet::Black: return betBlackWins(card);
    case GambleBet::Suit1: return suitBetWins(1, card);
    case GambleBet::Suit2: return suitBetWins(2, card);
    case GambleBet::Suit3: return suitBetWins(3, card);
    case GambleBet::Suit4: return suitBetWins(4, card);
    }
    return false;
}
constexpr int betFactor(GambleBet bet) { return bet == GambleBet::Red || bet == GambleBet::Black ? 2 : 4; }

struct GambleOutcome {
    int card = 0;   // 1..4
    bool won = false;
};

// One bet: counts and draws a card; a win multiplies the stake (unless that
// would overflow), a loss ends the session and takes the stake out of `total`
// too, so the statistic keeps what the gamble really returned.
GambleOutcome placeGambleBet(GambleSession& s, GambleBet bet, MachineState& m, PlayerRecord& g,
                             std::int16_t& gamblecount, Random& rng);

// Takes the stake: back into the credit, and `total` corrected by what the
// gamble added to or took from the amount that entered it.
void collectGamble(GambleSession& s, MachineState& m, PlayerRecord& g);

} // namespace slots
