// The gamble's cards, winning tests and history strip.

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <vector>

#include "game/gamble.h"
#include "scriptedrandom.h"

namespace slots {
namespace {

TEST(Gamble, WinningTests) {
    for (int c = 1; c <= 4; ++c) {
        EXPECT_EQ(betRedWins(c), c == Hearts || c == Diamonds) << c;
        EXPECT_EQ(betBlackWins(c), c == Clubs || c == Spades) << c;
        for (int suit = 1; suit <= 4; ++suit) EXPECT_EQ(suitBetWins(suit, c), suit == c);
    }
    EXPECT_FALSE(suitBetWins(0, 0));
    EXPECT_FALSE(suitBetWins(5, 5));
    test::ScriptedRandom rng{3};
    EXPECT_EQ(drawCard(rng), Diamonds);
}

TEST(Gamble, CardCountWrapsFromElevenToSix) {
    std::int16_t count = 0;
    const int expected[] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 6, 7, 8, 9, 10, 6};
    for (int e : expected) {
        countCard(count);
        EXPECT_EQ(count, e);
    }
}

TEST(Gamble, HistoryShowsOldestLeftNewestRight) {
    // Follow the five buttons over fifteen cards and check, after each card, that
    // reading them left to right gives the cards in the order they were drawn.
    std::array<int, 6> left{0, 360, 960, 1560, 2160, 2760};
    std::array<int, 6> card{};
    std::vector<int> drawn;
    std::int16_t count = 0;
    for (int n = 1; n <= 15; ++n) {
        countCard(count);
        const HistoryLayout h = historyLayout(count);
        for (int b = 1; b <= 5; ++b)
            if (h.left[b]) left[b] = h.left[b];
        card[h.newest] = n;
        drawn.push_back(n);
        std::vector<std::pair<int, int>> shown; // (left, card)
        for (int b = 1; b <= 5; ++b)
            if (card[b]) shown.emplace_back(left[b], card[b]);
        std::sort(shown.begin(), shown.end());
        std::vector<int> cards;
        for (auto [l, c] : shown) cards.push_back(c);
        const std::vector<int> last(drawn.end() - std::min<int>(5, drawn.size()), drawn.end());
        EXPECT_EQ(cards, last) << "after card " << n;
        if (n >= 5) {
            EXPECT_EQ(left[h.newest], 2760) << "newest card at the right end, card " << n;
        }
    }
}

TEST(Gamble, SeventhCardMovesButtonTwoToTheRightEnd) {
    const HistoryLayout h = historyLayout(7);
    EXPECT_EQ(h.newest, 2);
    EXPECT_EQ(h.left[2], 2760);
    EXPECT_EQ(h.left[3], 360);
    EXPECT_EQ(h.left[4], 960);
    EXPECT_EQ(h.left[5], 1560);
    EXPECT_EQ(h.left[1], 2160);
    EXPECT_EQ(historyLayout(3).newest, 3);
    EXPECT_EQ(historyLayout(3).left[3], 0) << "the first five cards do not move buttons";
    EXPECT_EQ(historyLayout(0).newest, 0);
    EXPECT_EQ(historyLayout(11).newest, 0);
}

TEST(Gamble, StakeThatWouldOverflowIsLeftUnchanged) {
    std::int32_t stake = 10;
    EXPECT_TRUE(multiplyStake(stake, 2));
    EXPECT_EQ(stake, 20);
    EXPECT_TRUE(multiplyStake(stake, 4));
    EXPECT_EQ(stake, 80);
    stake = INT32_MAX / 3;
    EXPECT_FALSE(multiplyStake(stake, 4));
    EXPECT_EQ(stake, INT32_MAX / 3);
    EXPECT_TRUE(multiplyStake(stake, 2));
}

} // namespace
} // namespace slots
