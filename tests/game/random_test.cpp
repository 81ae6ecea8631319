// The real source of chance: uniform and independent from draw to draw.

#include <gtest/gtest.h>

#include <array>
#include <cmath>

#include "game/random.h"

namespace slots {
namespace {

// Upper 99% point of chi-square with k degrees of freedom (Wilson-Hilferty).
double chiSquare99(int k) {
    const double z = 2.3263478740;
    const double a = 2.0 / (9.0 * k);
    return k * std::pow(1.0 - a + z * std::sqrt(a), 3.0);
}

TEST(SystemRandom, StopsAreUniform) {
    SystemRandom rng(12345);
    constexpr int kDraws = 220000;
    std::array<int, 23> counts{};
    for (int i = 0; i < kDraws; ++i) {
        const int v = rng.draw(22);
        ASSERT_GE(v, 1);
        ASSERT_LE(v, 22);
        ++counts[v];
    }
    const double expected = kDraws / 22.0;
    double chi = 0;
    for (int v = 1; v <= 22; ++v) chi += (counts[v] - expected) * (counts[v] - expected) / expected;
    EXPECT_LT(chi, chiSquare99(21));
}

TEST(SystemRandom, ReelsDrawnTogetherAreIndependent) {
    // Five draws in a row, as the reels take them within one spin: the pair
    // table of reel 1 against reel 2 (and 4 against 5) shows no dependence.
    SystemRandom rng(777);
    constexpr int kSpins = 200000;
    std::array<std::array<int, 23>, 23> pair12{}, pair45{};
    int same = 0;
    for (int i = 0; i < kSpins; ++i) {
        int s[5];
        for (int& x : s) x = rng.draw(22);
        ++pair12[s[0]][s[1]];
        ++pair45[s[3]][s[4]];
        same += s[0] == s[1];
    }
    for (const auto* table : {&pair12, &pair45}) {
        std::array<double, 23> rows{}, cols{};
        for (int a = 1; a <= 22; ++a)
            for (int b = 1; b <= 22; ++b) {
                rows[a] += (*table)[a][b];
                cols[b] += (*table)[a][b];
            }
        double chi = 0;
        for (int a = 1; a <= 22; ++a)
            for (int b = 1; b <= 22; ++b) {
                const double e = rows[a] * cols[b] / kSpins;
                chi += ((*table)[a][b] - e) * ((*table)[a][b] - e) / e;
            }
        EXPECT_LT(chi, chiSquare99(21 * 21));
    }
    // Equal neighbours about once in 22, not (as with a clock reseed) almost always.
    EXPECT_NEAR(same / double(kSpins), 1.0 / 22, 0.005);
}

TEST(SystemRandom, EdgesOfTheRange) {
    SystemRandom rng(1);
    for (int i = 0; i < 100; ++i) {
        EXPECT_EQ(rng.draw(1), 1);
        EXPECT_EQ(rng.draw(0), 1);
        EXPECT_EQ(rng.draw(-7), 1);
    }
    SystemRandom seeded(99), again(99);
    for (int i = 0; i < 50; ++i) EXPECT_EQ(seeded.draw(1000000), again.draw(1000000));
}

} // namespace
} // namespace slots
