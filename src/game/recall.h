#pragma once
// The last games of a player, kept with the record so that a player can look
// back at what happened: when, lines and bet, the stops, the win, every free
// game of a series and every card of a gamble. Bounded: ten games, and at
// most kRecallFreeGames free games and kRecallCards cards each.

#include <array>
#include <cstdint>
#include <deque>
#include <string>
#include <string_view>
#include <vector>

#include "gamble.h"

namespace slots {

inline constexpr int kRecallGames = 10;
inline constexpr int kRecallFreeGames = 40;
inline constexpr int kRecallCards = 40;

struct RecalledSpin {
    std::array<std::int8_t, 5> stops{}; // 1..22 for reels 1..5
    std::int32_t win = 0;
    std::int16_t multiplier = 1;
    friend bool operator==(const RecalledSpin&, const RecalledSpin&) = default;
};

struct RecalledCard {
    GambleBet bet = GambleBet::Red;
    std::int8_t card = 0; // 1..4
    bool won = false;
    friend bool operator==(const RecalledCard&, const RecalledCard&) = default;
};

struct RecalledGame {
    std::int64_t time = 0;  // seconds since 1970, UTC
    std::int16_t lines = 0;
    std::int16_t bet = 0;
    RecalledSpin spin;       // the paid spin
    std::vector<RecalledSpin> freeGames;
    std::int32_t freeGamesLeftOut = 0; // played but beyond the bound
    std::int32_t seriesTotal = 0;      // what the series gathered
    std::int32_t gambleStake = 0;      // what went into the gamble (0: no gamble)
    std::vector<RecalledCard> cards;
    std::int32_t cardsLeftOut = 0;
    std::int32_t gambleResult = 0;     // what the gamble gave back (0: lost)
    friend bool operator==(const RecalledGame&, const RecalledGame&) = default;
};

using Recall = std::deque<RecalledGame>;

// Text for the store: one line of printable ASCII.
std::string encodeRecall(const Recall& games);
// The games of such a text; a game whose text is damaged is left out, and at
// most kRecallGames are kept (the newest).
Recall decodeRecall(std::string_view text);

} // namespace slots
