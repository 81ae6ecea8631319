// Simulation by the full rules: its free-game series counted as the machine
// counts them, its agreement with the enumeration where both apply, and its
// independence from the number of threads.

#include <gtest/gtest.h>

#include <cmath>
#include <initializer_list>

#include "exact.h"
#include "oneline.h"
#include "game/evaluation.h"
#include "game/reels.h"
#include "scriptedrandom.h"
#include "simulate.h"

namespace slots::math {
namespace {

using Stops = std::array<int, 5>;

// Three scatters (reels 1, 2, 3), no wild.
constexpr Stops kAward{1, 8, 13, 3, 3};
// No scatter, no wild.
constexpr Stops kPlain{2, 6, 1, 1, 2};

// What a combination wins at 25 lines and 1 coin, scored by the rules.
std::int32_t winOf(const Stops& stops) {
    slots::test::ScriptedRandom draws;
    for (int s : stops) draws.push(s);
    MachineState m;
    ModZEL g;
    drawReels(m, draws);
    scoreSpin(m, g);
    return m.spinwin;
}

// Draws for one spin that stands: its stops, the multiplier draw of a free
// game, then the payout level's draw, 1, which lets any result stand.
void pushSpin(slots::test::ScriptedRandom& draws, const Stops& stops, bool freeGame) {
    for (int s : stops) draws.push(s);
    if (freeGame) draws.push(1);
    draws.push(1);
}

struct SeriesCase {
    const char* name;
    std::vector<Stops> freeGames; // the free games, in order
    int awards;                   // games among them that show 3 scatters
};

class FreeGameSeries : public testing::TestWithParam<SeriesCase> {};

TEST_P(FreeGameSeries, PlaysTheAwardedGamesAndCreditsTheTotalOnce) {
    const SeriesCase& c = GetParam();
    ASSERT_EQ(winOf(kPlain), 0);
    ASSERT_GT(winOf(kAward), 0);

    SimConfig config;
    config.payout = 5;
    slots::test::ScriptedRandom draws;
    pushSpin(draws, kAward, false);
    for (const Stops& game : c.freeGames) pushSpin(draws, game, true);
    PaidSpinPlayer player(config, draws);
    SimTotals totals;
    const std::int64_t credited = player.paidSpin(totals);

    // Every scripted draw was used: the series is neither cut short nor played
    // past its end (a further draw would fail the script).
    EXPECT_EQ(draws.remaining(), 0u);
    EXPECT_EQ(totals.series, 1u);
    EXPECT_EQ(totals.freeGames, c.freeGames.size());
    // The awarding spin and each re-award count once, none of the plain games win.
    EXPECT_EQ(credited, std::int64_t{winOf(kAward)} * (1 + c.awards));
    EXPECT_EQ(totals.credited, static_cast<std::uint64_t>(credited));
    EXPECT_FALSE(player.machine().inFreeGames());
    EXPECT_EQ(player.machine().freespinstarget, 0);
}

std::vector<Stops> games(std::initializer_list<std::pair<int, Stops>> runs) {
    std::vector<Stops> out;
    for (const auto& [count, stops] : runs) out.insert(out.end(), static_cast<std::size_t>(count), stops);
    return out;
}

INSTANTIATE_TEST_SUITE_P(
    Series, FreeGameSeries,
    testing::Values(SeriesCase{"TenGames", games({{10, kPlain}}), 0},
                    // A re-award on game 3 adds 11 games to the 10.
                    SeriesCase{"ReawardOnGameThree", games({{2, kPlain}, {1, kAward}, {18, kPlain}}), 1},
                    // A re-award on the last game still adds its 11.
                    SeriesCase{"ReawardOnTheLastGame", games({{9, kPlain}, {1, kAward}, {11, kPlain}}), 1}),
    [](const testing::TestParamInfo<SeriesCase>& info) { return info.param.name; });

TEST(Simulation, WithoutRedrawOrHoldsAgreesWithTheEnumeration) {
    const ExactReport& exact = test::oneLineReport();
    SimConfig config;
    config.payout = 1;
    config.holds = false;
    config.lines = 1;
    config.bet = test::kOneLineBet;
    config.spins = 400'000;
    config.chunkSpins = 1 << 16;
    config.seed = 2024;
    const SimTotals totals = simulate(config);
    const SimFigures f = figuresOf(totals, test::kOneLineBet);
    const double expected = exact.rtpWithoutRedrawOrHolds();
    EXPECT_LE(f.rtpLow, expected);
    EXPECT_GE(f.rtpHigh, expected);
    // Proportions within 4.5 standard errors of the enumeration's.
    const auto near = [&](double measured, double p) {
        return std::abs(measured - p) <= 4.5 * std::sqrt(p * (1 - p) / static_cast<double>(totals.spins));
    };
    EXPECT_PRED2(near, f.hitFrequency, exact.hitFrequency());
    const double award = exact.pScatters(3) + exact.pScatters(4) + exact.pScatters(5);
    EXPECT_PRED2(near, f.freeSeriesPer1000 / 1000, award);
}

TEST(Simulation, SameSeedSameFiguresOnAnyNumberOfThreads) {
    SimConfig config;
    config.payout = 3;
    config.spins = 20'500;
    config.chunkSpins = 1000;
    config.seed = 77;
    config.threads = 1;
    const SimTotals one = simulate(config);
    EXPECT_EQ(one.spins, config.spins);
    for (int threads : {2, 3}) {
        config.threads = threads;
        EXPECT_EQ(simulate(config), one) << threads << " threads";
    }
    config.seed = 78;
    EXPECT_NE(simulate(config), one);
}

TEST(Simulation, StopsAtAChunkBoundaryWhenAsked) {
    SimConfig config;
    config.spins = 100'000;
    config.chunkSpins = 1000;
    config.threads = 2;
    std::atomic<bool> stop{true};
    EXPECT_EQ(simulate(config, &stop).spins, 0u);

    stop = false;
    std::uint64_t seen = 0;
    const SimTotals totals = simulate(config, &stop, [&](std::uint64_t done) {
        seen = done;
        if (done > 0) stop = true;
    });
    EXPECT_EQ(totals.spins % config.chunkSpins, 0u);
    EXPECT_LE(totals.spins, config.spins);
    EXPECT_LE(seen, totals.spins);
}

} // namespace
} // namespace slots::math
