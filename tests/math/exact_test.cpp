// The enumeration against a count made here from the strip table, on one line
// where the count is simple; against the figures counted before at 25 lines;
// and its free-game terms against their closed forms.

#include <gtest/gtest.h>

#include <cmath>

#include "exact.h"
#include "handcount.h"
#include "jsonkeys.h"
#include "oneline.h"
#include "report.h"

namespace slots::math {
namespace {

// The test's two-letter names of the ordinary symbols, by SymbolId.
const std::map<int, std::string> kShortNames{
    {J, "J"},        {K, "K"},  {BeverlyHills, "BH"}, {Flag, "FL"},      {UncleSam, "US"},
    {Q, "Q"},        {Hollywood, "HW"}, {Money, "MO"}, {Statesman, "ST"}, {StatueOfLiberty, "SL"},
};

TEST(ExactOneLine, EveryFigureMatchesTheCountFromTheStripTable) {
    const int bet = test::kOneLineBet;
    const ExactReport& r = test::oneLineReport();
    test::HandCount h = test::countOneLine(bet);

    EXPECT_EQ(r.combinations, h.combinations);
    EXPECT_EQ(r.stake, bet);
    EXPECT_EQ(r.linePays, h.linePays);
    EXPECT_EQ(r.scatterPays, h.scatterPays);
    EXPECT_EQ(r.hits, h.hits);
    EXPECT_EQ(r.overTwiceStake, h.overTwiceStake);
    for (int c = 0; c <= 5; ++c) EXPECT_EQ(r.scatters[c], h.scatters[c]) << c << " scatters";
    for (const auto& [symbol, name] : kShortNames)
        for (int run = 2; run <= 5; ++run)
            EXPECT_EQ(r.symbolRunPays[symbol][run], h.symbolRunPays[name][run]) << name << " x" << run;

    const double stakes = static_cast<double>(h.combinations) * bet;
    EXPECT_DOUBLE_EQ(r.baseRtp(), static_cast<double>(h.linePays + h.scatterPays) / stakes);
    EXPECT_DOUBLE_EQ(r.hitFrequency(), static_cast<double>(h.hits) / static_cast<double>(h.combinations));
}

TEST(ExactReportOutput, JsonHasExactlyTheAgreedKeysAndSharesAddUpToTheWhole) {
    const ExactReport& r = test::oneLineReport();
    const std::string json = exactJson(r);
    int depth = -1;
    const std::vector<std::string> keys = test::topLevelKeys(json, &depth);
    EXPECT_EQ(keys, (std::vector<std::string>{"combinations", "line_rtp", "scatter_rtp", "base_rtp", "hit_frequency",
                                              "p_scatters", "p_win_over_2x_stake", "return_share_by_symbol"}));
    EXPECT_EQ(depth, 0);

    double shares = static_cast<double>(r.scatterPays) / static_cast<double>(r.linePays + r.scatterPays);
    for (int s = 1; s <= kOrdinarySymbols; ++s)
        for (int run = 2; run <= 5; ++run) shares += r.returnShare(s, run);
    EXPECT_NEAR(shares, 1.0, 1e-12);
}

// At 25 lines and 1 coin, as the README lists them: a reel strip with two
// cells swapped, or a pay moved, changes some of these counts.
TEST(ExactTwentyFiveLines, CountsAreTheKnownOnes) {
    const ExactReport r = exactReport(25, 1);
    EXPECT_EQ(r.combinations, 5'153'632u);
    EXPECT_EQ(r.linePays, 71'692'874);
    EXPECT_EQ(r.scatterPays, 42'513'300);
    EXPECT_EQ(r.hits, 2'728'700u);
    EXPECT_EQ(r.overTwiceStake, 492'412u);
    EXPECT_EQ(r.scatters, (std::array<std::uint64_t, 6>{2'085'136, 2'098'854, 805'752, 149'796, 13'608, 486}));
    // Coins paid by runs of 2..5 of each symbol over all combinations.
    const std::map<int, std::array<std::int64_t, 4>> byRun{
        {J, {0, 2'150'610, 1'173'060, 926'100}},
        {K, {0, 2'934'360, 1'404'000, 491'400}},
        {BeverlyHills, {5'244'624, 4'502'960, 2'408'000, 1'204'000}},
        {Flag, {0, 6'503'200, 2'160'000, 691'200}},
        {UncleSam, {0, 1'647'360, 498'560, 246'000}},
        {Q, {0, 2'934'360, 842'400, 421'200}},
        {Hollywood, {0, 7'136'800, 1'356'000, 271'200}},
        {Money, {0, 10'982'400, 2'208'000, 552'000}},
        {Statesman, {0, 2'240'480, 804'000, 241'200}},
        {StatueOfLiberty, {0, 5'896'000, 1'407'000, 214'400}},
    };
    for (const auto& [symbol, pays] : byRun)
        for (int run = 2; run <= 5; ++run)
            EXPECT_EQ(r.symbolRunPays[symbol][run], pays[run - 2]) << kShortNames.at(symbol) << " x" << run;
}

// Award chances in whole combinations of 22^5, from the counts above.
constexpr std::int64_t kAll = 5'153'632;
constexpr std::int64_t kThree = 149'796, kFour = 13'608, kFive = 486;
// A free game adds 11, 21 or 31 games to its series for 3, 4, 5 scatters;
// the awards announce 10, 20 or 30.
constexpr std::int64_t kAddedTimesAll = 11 * kThree + 21 * kFour + 31 * kFive;
constexpr std::int64_t kAnnouncedTimesAll = 10 * kThree + 20 * kFour + 30 * kFive;

// A ratio of whole numbers, compared with what the report works out in doubles.
struct Ratio {
    long double num, den;
    double value() const { return static_cast<double>(num / den); }
};

bool closeTo(double measured, double exact) { return std::abs(measured - exact) <= 1e-12 * std::abs(exact); }

// The series term of a machine that never redraws or holds: each free game
// uses up one game and adds its award, so a series that announces A games
// lasts A / (1 - added per game) games on average.
struct SeriesTermCase {
    const char* name;
    double (*measured)(const ExactReport&);
    Ratio exact;
};

void PrintTo(const SeriesTermCase& c, std::ostream* os) { *os << c.name; }

class SeriesTerm : public testing::TestWithParam<SeriesTermCase> {};

TEST_P(SeriesTerm, IsTheClosedFormOfTheAwardChances) {
    const SeriesTermCase& c = GetParam();
    const double measured = c.measured(exactReport(25, 1));
    EXPECT_PRED2(closeTo, measured, c.exact.value()) << measured << " against " << c.exact.value();
}

INSTANTIATE_TEST_SUITE_P(
    FreeGames, SeriesTerm,
    testing::Values(
        SeriesTermCase{"GamesAddedPerFreeGame", [](const ExactReport& r) { return r.gamesAddedPerFreeGame(); },
                       {kAddedTimesAll, kAll}},
        SeriesTermCase{"SeriesOfThreeScatters", [](const ExactReport& r) { return r.freeGamesOfSeries(3); },
                       {10.0L * kAll, kAll - kAddedTimesAll}},
        SeriesTermCase{"SeriesOfFourScatters", [](const ExactReport& r) { return r.freeGamesOfSeries(4); },
                       {20.0L * kAll, kAll - kAddedTimesAll}},
        SeriesTermCase{"SeriesOfFiveScatters", [](const ExactReport& r) { return r.freeGamesOfSeries(5); },
                       {30.0L * kAll, kAll - kAddedTimesAll}},
        SeriesTermCase{"AnySeries", [](const ExactReport& r) { return r.freeGamesPerSeries(); },
                       {static_cast<long double>(kAnnouncedTimesAll) * kAll,
                        static_cast<long double>(kThree + kFour + kFive) * (kAll - kAddedTimesAll)}}),
    [](const testing::TestParamInfo<SeriesTermCase>& info) { return info.param.name; });

// The multiplier term at each line count: a free game in which a wild takes
// part draws 1..25 for x10 (1 draw), x5 (4), x3 (9) or x2 (11), a mean of 79/25.
class MultiplierTerm : public testing::TestWithParam<int> {};

TEST_P(MultiplierTerm, IsTheMeanOfTheDrawsAndMakesTheClosedFormReturn) {
    const int lines = GetParam();
    const ExactReport r = exactReport(lines, 1);
    const double mean = (1 * 10 + 4 * 5 + 9 * 3 + 11 * 2) / 25.0;
    EXPECT_PRED2(closeTo, r.meanMultiplier, mean);

    // Base return plus the series: awards by chance, games per award, and
    // the mean free game with the multiplier on the wins a wild takes part in.
    const long double freeGame =
        (static_cast<long double>(r.freeWildPays) * 79 / 25 + static_cast<long double>(r.freePlainPays)) / kAll;
    const long double series = static_cast<long double>(kAnnouncedTimesAll) / (kAll - kAddedTimesAll);
    const long double rtp =
        static_cast<long double>(r.linePays + r.scatterPays) / (static_cast<long double>(kAll) * r.stake) +
        series * freeGame / r.stake;
    EXPECT_PRED2(closeTo, r.rtpWithoutRedrawOrHolds(), static_cast<double>(rtp));
    // The multiplier matters: wins with a wild in them are a good part of the whole.
    EXPECT_GT(r.freeWildPays, (r.freeWildPays + r.freePlainPays) / 20);
}

INSTANTIATE_TEST_SUITE_P(Lines, MultiplierTerm, testing::Values(1, 5, 10, 15, 25));

} // namespace
} // namespace slots::math
