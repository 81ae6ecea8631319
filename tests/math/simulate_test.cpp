// Simulation by the full rules: its free-game series counted as the machine
// counts them, the outcome table's spins the same as the rules' spin by spin,
// its agreement with the enumeration where both apply, and its independence
// from the number of threads.

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <initializer_list>
#include <tuple>

#include "exact.h"
#include "fastrandom.h"
#include "oneline.h"
#include "game/evaluation.h"
#include "game/reels.h"
#include "outcometable.h"
#include "scriptedrandom.h"
#include "simulate.h"
#include "engineplay.h"
#include "tableplay.h"

namespace slots::math {

// Readable figures in failure messages.
void PrintTo(const SimTotals& t, std::ostream* os) {
    *os << "{spins " << t.spins << ", hits " << t.hits << ", series " << t.series << ", free games " << t.freeGames
        << ", credited " << t.credited << ", largest " << t.largestCredit << ", bins";
    for (auto b : t.creditBins) *os << ' ' << b;
    *os << '}';
}

namespace {

using Stops = std::array<int, 5>;

// Exactly three scatters (reels 1, 2, 3), no wild.
constexpr Stops kAward{1, 8, 13, 3, 3};
// Four scatters (reels 1 to 4), no wild.
constexpr Stops kAwardOfFour{1, 8, 13, 5, 3};
// No scatter, no wild.
constexpr Stops kPlain{2, 6, 1, 1, 2};

// A combination at 25 lines and 1 coin, scored by the rules.
MachineState spun(const Stops& stops) {
    slots::test::ScriptedRandom draws;
    for (int s : stops) draws.push(s);
    MachineState m;
    PlayerRecord g;
    drawReels(m, draws);
    scoreSpin(m, g);
    return m;
}
std::int32_t winOf(const Stops& stops) { return spun(stops).spinwin; }
int scattersOf(const Stops& stops) { return spun(stops).tables.scattercount; }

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
};

// A paid spin played by the rules or from the outcome table, on scripted draws.
struct PaidSpinOn {
    std::int64_t credited = 0;
    bool seriesOver = false;
};
enum class Path { Rules, Table };

PaidSpinOn playPaidSpin(Path path, const SimConfig& config, slots::test::ScriptedRandom& draws, SimTotals& totals) {
    PaidSpinOn r;
    if (path == Path::Rules) {
        PaidSpinPlayer player(config, draws);
        r.credited = player.paidSpin(totals);
        r.seriesOver = !player.machine().inFreeGames() && player.machine().freespinstarget == 0;
    } else {
        TablePlay play(config, outcomeTable(config.lines));
        r.credited = play.paidSpin(draws, totals);
        r.seriesOver = !play.inSeries();
    }
    return r;
}

void PrintTo(const SeriesCase& c, std::ostream* os) { *os << c.name; }
void PrintTo(Path p, std::ostream* os) { *os << (p == Path::Rules ? "rules" : "table"); }

class FreeGameSeries : public testing::TestWithParam<std::tuple<Path, SeriesCase>> {};

TEST_P(FreeGameSeries, PlaysTheAwardedGamesAndCreditsTheTotalOnce) {
    const auto& [path, c] = GetParam();
    ASSERT_EQ(winOf(kPlain), 0);
    ASSERT_EQ(scattersOf(kPlain), 0);
    ASSERT_EQ(scattersOf(kAward), 3);
    ASSERT_EQ(scattersOf(kAwardOfFour), 4);

    SimConfig config;
    config.payout = 5;
    slots::test::ScriptedRandom draws;
    pushSpin(draws, kAward, false);
    std::int64_t expected = winOf(kAward);
    for (const Stops& game : c.freeGames) {
        pushSpin(draws, game, true);
        expected += winOf(game);
    }
    SimTotals totals;
    const PaidSpinOn spin = playPaidSpin(path, config, draws, totals);

    // Every scripted draw was used: the series is neither cut short nor played
    // past its end (a further draw would fail the script).
    EXPECT_EQ(draws.remaining(), 0u);
    EXPECT_EQ(totals.series, 1u);
    EXPECT_EQ(totals.freeGames, c.freeGames.size());
    // The awarding spin and each re-award count once; the plain games win nothing.
    EXPECT_EQ(spin.credited, expected);
    EXPECT_EQ(totals.credited, static_cast<std::uint64_t>(expected));
    EXPECT_TRUE(spin.seriesOver);
}

std::vector<Stops> games(std::initializer_list<std::pair<int, Stops>> runs) {
    std::vector<Stops> out;
    for (const auto& [count, stops] : runs) out.insert(out.end(), static_cast<std::size_t>(count), stops);
    return out;
}

INSTANTIATE_TEST_SUITE_P(
    Series, FreeGameSeries,
    testing::Combine(
        testing::Values(Path::Rules, Path::Table),
        testing::Values(SeriesCase{"TenGames", games({{10, kPlain}})},
                        // Exactly three scatters on game 3 add 11 games to the 10.
                        SeriesCase{"ThreeScattersOnGameThreeAddEleven", games({{2, kPlain}, {1, kAward}, {18, kPlain}})},
                        // A re-award on the last game still adds its 11.
                        SeriesCase{"ThreeScattersOnTheLastGameAddEleven",
                                   games({{9, kPlain}, {1, kAward}, {11, kPlain}})},
                        // Four scatters add 21.
                        SeriesCase{"FourScattersOnGameFiveAddTwentyOne",
                                   games({{4, kPlain}, {1, kAwardOfFour}, {26, kPlain}})})),
    [](const testing::TestParamInfo<std::tuple<Path, SeriesCase>>& info) {
        return std::string(std::get<0>(info.param) == Path::Rules ? "Rules" : "Table") + "_" +
               std::get<1>(info.param).name;
    });

// The outcome table's spins against the rules' on the same seeded draws, paid
// spin by paid spin: what each credits, the series it starts and the free
// games they play, and at the end where the two random streams stand.
struct LockstepCase {
    const char* name;
    int payout;
    int lines;
    int bet;
    bool holds;
    std::uint64_t spins;
    std::uint64_t seed;
};

void PrintTo(const LockstepCase& c, std::ostream* os) { *os << c.name; }

SimConfig configOf(const LockstepCase& c) {
    SimConfig config;
    config.payout = c.payout;
    config.lines = c.lines;
    config.bet = c.bet;
    config.holds = c.holds;
    return config;
}

// Plays both paths paid spin by paid spin on streams of the same seed; true
// when every spin credited the same and the series and free games agree.
template <class Reference>
void expectLockstep(const LockstepCase& c, Reference& reference, FastRandom& referenceDraws, const char* what) {
    FastRandom tableDraws = referenceDraws;
    TablePlay table(configOf(c), outcomeTable(c.lines));
    SimTotals byReference, byTable;
    for (std::uint64_t i = 0; i < c.spins; ++i) {
        const std::int64_t expected = reference.paidSpin(byReference);
        const std::int64_t credited = table.paidSpin(tableDraws, byTable);
        if (credited != expected || byTable.series != byReference.series ||
            byTable.freeGames != byReference.freeGames) {
            ADD_FAILURE() << "paid spin " << i << ": credited " << credited << " (" << what << " " << expected
                          << "), series " << byTable.series << " (" << byReference.series << "), free games "
                          << byTable.freeGames << " (" << byReference.freeGames << ")";
            return;
        }
    }
    EXPECT_EQ(byTable, byReference);
    EXPECT_EQ(tableDraws.next(), referenceDraws.next());
    // The spins met series and redraws, not only plain spins.
    EXPECT_GT(byReference.series, 0u);
}

class TableAgainstRules : public testing::TestWithParam<LockstepCase> {};

TEST_P(TableAgainstRules, EveryPaidSpinCreditsTheSame) {
    const LockstepCase& c = GetParam();
    FastRandom draws(c.seed, 3);
    PaidSpinPlayer rules(configOf(c), draws);
    expectLockstep(c, rules, draws, "rules");
}

INSTANTIATE_TEST_SUITE_P(
    Spins, TableAgainstRules,
    testing::Values(LockstepCase{"Realistic25Lines", 5, 25, 1, true, 1'000'000, 1},
                    LockstepCase{"DreamMachineTenLinesThreeCoins", 2, 10, 3, true, 300'000, 7},
                    LockstepCase{"LooseOneLineTwentyCoins", 3, 1, 20, true, 300'000, 11},
                    LockstepCase{"NoRedrawNoHolds15Lines", 1, 15, 5, false, 300'000, 3}),
    [](const testing::TestParamInfo<LockstepCase>& info) { return info.param.name; });

// The outcome table against the machine engine's own operations (a paid spin,
// then the engine's steps until it is idle, as autoplay plays), on the same
// seeded draws, paid spin by paid spin, over millions of spins.
class TableAgainstEngine : public testing::TestWithParam<LockstepCase> {};

TEST_P(TableAgainstEngine, EveryPaidSpinCreditsTheSame) {
    const LockstepCase& c = GetParam();
    FastRandom draws(c.seed, 5);
    EnginePlay engine(configOf(c), draws);
    expectLockstep(c, engine, draws, "engine");
    EXPECT_TRUE(engine.engine().booksBalance());
}

INSTANTIATE_TEST_SUITE_P(
    Spins, TableAgainstEngine,
    testing::Values(LockstepCase{"Realistic25Lines", 5, 25, 1, true, 2'000'000, 21},
                    LockstepCase{"DreamMachineFiveLinesTenCoins", 2, 5, 10, true, 500'000, 22},
                    LockstepCase{"LooseFifteenLinesTwoCoins", 3, 15, 2, true, 500'000, 23}),
    [](const testing::TestParamInfo<LockstepCase>& info) { return info.param.name; });

// A paid spin's credit lands in its bin by whole stakes, edges included in the
// lower bin: 0, (0,1], (1,2], (2,5], (5,20], (20,100], over 100.
TEST(CreditBins, EachCreditFallsInItsBinByStakes) {
    struct Case {
        std::int64_t cents;
        std::size_t bin;
    };
    constexpr std::int64_t stake = 25;
    SimTotals totals;
    std::array<std::uint64_t, kCreditBins> expected{};
    for (const Case& c : {Case{0, 0}, Case{1, 1}, Case{25, 1}, Case{26, 2}, Case{50, 2}, Case{51, 3}, Case{125, 3},
                          Case{126, 4}, Case{500, 4}, Case{501, 5}, Case{2500, 5}, Case{2501, 6}, Case{90000, 6}}) {
        SimTotals one;
        one.count(c.cents, stake);
        std::array<std::uint64_t, kCreditBins> alone{};
        alone[c.bin] = 1;
        EXPECT_EQ(one.creditBins, alone) << c.cents << " cents";
        totals.add(one);
        ++expected[c.bin];
    }
    EXPECT_EQ(totals.creditBins, expected);
    EXPECT_EQ(totals.largestCredit, 90000u);
    const SimFigures f = figuresOf(totals, stake);
    EXPECT_DOUBLE_EQ(f.largestCreditStakes, 3600.0);
    EXPECT_DOUBLE_EQ(f.creditShare[6], 2.0 / 13);
}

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

TEST(Simulation, SameSeedSameFiguresOnAnyNumberOfThreadsAndAsTheRulesPlayEachChunk) {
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
    // Chunk by chunk through the rules, the last one short.
    SimTotals byRules;
    for (std::uint64_t chunk = 0; chunk * config.chunkSpins < config.spins; ++chunk)
        byRules.add(referenceChunk(config, chunk, std::min(config.chunkSpins, config.spins - chunk * config.chunkSpins)));
    EXPECT_EQ(one, byRules);
    config.seed = 78;
    EXPECT_NE(simulate(config), one);
}

TEST(Simulation, StopsWithinAChunkWhenAsked) {
    SimConfig config;
    config.spins = 100'000;
    config.chunkSpins = 1000;
    config.threads = 2;
    std::atomic<bool> stop{true};
    EXPECT_EQ(simulate(config, &stop).spins, 0u);

    // One chunk far longer than the wait for the first progress call.
    config.spins = config.chunkSpins = 200'000'000;
    config.threads = 1;
    outcomeTable(config.lines);
    stop = false;
    std::uint64_t seen = 0;
    const auto start = std::chrono::steady_clock::now();
    const SimTotals totals = simulate(config, &stop, [&](std::uint64_t done) {
        seen = done;
        stop = true;
    });
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    EXPECT_GT(totals.spins, 0u);
    EXPECT_LT(totals.spins, config.chunkSpins);
    EXPECT_LE(seen, totals.spins);
    EXPECT_LT(seconds, 1.0);
}

} // namespace
} // namespace slots::math
