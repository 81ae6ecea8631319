// The win counter's roll-up.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <vector>

#include "game/rollup.h"

namespace slots {
namespace {

std::vector<int> rollUp(int win, std::int16_t winroll) {
    RollUp r;
    r.step = 1;
    std::vector<int> shown;
    for (int tick = 0; tick < 1000; ++tick) {
        const RollTick t = rollUpTick(r, win, winroll);
        shown.push_back(t.shown);
        if (t.finished) {
            EXPECT_EQ(r.count, 0);
            return shown;
        }
    }
    ADD_FAILURE() << "roll-up of " << win << " never finished";
    return shown;
}

TEST(RollUp, CountsAWinOf230InItsSteps) {
    std::vector<int> expected;
    for (int v = 1; v <= 96; v += 5) expected.push_back(v);
    for (int v : {101, 111, 121, 136, 151, 191, 230}) expected.push_back(v);
    EXPECT_EQ(rollUp(230, 1), expected);
}

TEST(RollUp, SwitchedOffShowsTheWinAtOnce) {
    EXPECT_EQ(rollUp(230, 0), std::vector<int>{230});
    EXPECT_EQ(rollUp(1, 0), std::vector<int>{1});
}

TEST(RollUp, EveryWinEndsOnExactlyItsAmount) {
    for (int win : {1, 5, 99, 100, 101, 450, 451, 600, 601, 1500, 1501, 20000, 300000}) {
        const auto shown = rollUp(win, 1);
        EXPECT_EQ(shown.back(), win);
        // Rising strictly: no value is shown twice, the last one included.
        EXPECT_TRUE(std::adjacent_find(shown.begin(), shown.end(), std::greater_equal<int>()) == shown.end()) << win;
    }
}

// Wins that a step lands on exactly end on that tick: "reached" is at least,
// not beyond. The count of ticks is the count of values shown.
TEST(RollUp, AWinAStepLandsOnEndsOnThatTick) {
    struct Case {
        int win;
        int ticks;
    };
    // 1, 6: two ticks; 101 is the 21st value; 151 and 191 come after 101, 111, 121, 136.
    for (const Case c : {Case{6, 2}, Case{101, 21}, Case{151, 25}, Case{191, 26}}) {
        const auto shown = rollUp(c.win, 1);
        EXPECT_EQ(static_cast<int>(shown.size()), c.ticks) << c.win;
        EXPECT_EQ(shown.back(), c.win);
        EXPECT_NE(shown[shown.size() - 2], c.win) << c.win;
    }
}

TEST(RollUp, StepTable) {
    const std::pair<int, int> cases[] = {{-4, 0},    {0, 0},     {1, 5},     {100, 5},  {101, 10},
                                         {120, 10},  {121, 15},  {150, 15},  {151, 40}, {200, 40},
                                         {201, 50},  {300, 50},  {301, 80},  {450, 80}, {451, 60},
                                         {600, 60},  {601, 100}, {700, 100}, {701, 150}, {1000, 150},
                                         {1001, 200}, {1500, 200}, {1501, 500}};
    for (auto [count, step] : cases) EXPECT_EQ(rollStepFor(count), step) << count;
}

TEST(RollUp, StartingFromStepZeroShowsZeroUntilStopped) {
    RollUp r;
    for (int i = 0; i < 5; ++i) {
        const RollTick t = rollUpTick(r, 40, 1);
        EXPECT_FALSE(t.finished);
        EXPECT_EQ(t.shown, 0);
    }
}

} // namespace
} // namespace slots
