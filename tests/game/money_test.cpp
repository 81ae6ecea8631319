// Money text, fixed-width arithmetic and small figures of the machine state.

#include <gtest/gtest.h>

#include <climits>

#include "game/checked.h"
#include "game/machinestate.h"
#include "game/statistics.h"

namespace slots {
namespace {

TEST(DollarText, GeneralNumberOfDollars) {
    const std::pair<long long, const char*> cases[] = {
        {0, "$ 0"},           {5, "$ 0.05"},    {50, "$ 0.5"},     {250, "$ 2.5"},
        {1200, "$ 12"},       {1234, "$ 12.34"}, {123456, "$ 1234.56"}, {100000000, "$ 1000000"},
        {-5, "$ -0.05"},      {-1234, "$ -12.34"}, {INT32_MAX, "$ 21474836.47"},
        {INT32_MIN, "$ -21474836.48"}};
    for (auto [cents, text] : cases) EXPECT_EQ(dollarText(cents), text) << cents;
}

TEST(Checked, SixteenBitCounterAtItsLimitStays) {
    std::int16_t autotick = 32767;
    EXPECT_FALSE(checkedAdd(autotick, 1));
    EXPECT_EQ(autotick, 32767);
    std::int16_t low = -32768;
    EXPECT_FALSE(checkedSub(low, 1));
    EXPECT_EQ(low, -32768);
    std::int16_t x = 32766;
    EXPECT_TRUE(checkedAdd(x, 1));
    EXPECT_EQ(x, 32767);
}

TEST(Checked, ThirtyTwoBitMoneySkipsWhatDoesNotFit) {
    std::int32_t bank = INT32_MAX - 10;
    EXPECT_FALSE(checkedAdd(bank, 11));
    EXPECT_EQ(bank, INT32_MAX - 10);
    EXPECT_TRUE(checkedAdd(bank, 10));
    std::int32_t stake = 1 << 30;
    EXPECT_FALSE(checkedMul(stake, 2));
    EXPECT_EQ(stake, 1 << 30);
    EXPECT_FALSE(checkedMul(stake, LLONG_MAX));
    std::int32_t y = 5;
    EXPECT_FALSE(checkedAdd(y, LLONG_MAX));
    EXPECT_FALSE(checkedSet(y, 1LL << 40));
    EXPECT_EQ(y, 5);
}

TEST(MachineState, StakeAndButtons) {
    MachineState m;
    EXPECT_EQ(m.linesplayed, 25);
    EXPECT_EQ(m.betperline, 1);
    EXPECT_EQ(stakeOf(m), 25);
    m.betperline = 20;
    EXPECT_EQ(stakeOf(m), 500);
    m.linesplayed = 0;
    EXPECT_EQ(stakeOf(m), 0);
    const int bets[] = {0, 1, 2, 3, 5, 10, 20};
    for (int b = 1; b <= 6; ++b) {
        EXPECT_EQ(betOfButton(b), bets[b]);
        EXPECT_EQ(buttonOfBet(bets[b]), b);
    }
    EXPECT_EQ(betOfButton(0), 0);
    EXPECT_EQ(betOfButton(7), 0);
    EXPECT_EQ(buttonOfBet(4), 0);
}

TEST(Statistics, ReturnPercentageRoundsDown) {
    EXPECT_EQ(returnPercentage(40, 75), 53);
    EXPECT_EQ(returnPercentage(75, 75), 100);
    EXPECT_EQ(returnPercentage(0, 75), 0);
    EXPECT_EQ(returnPercentage(-1, 75), -2);
    EXPECT_FALSE(returnPercentage(10, 0).has_value());
}

} // namespace
} // namespace slots
