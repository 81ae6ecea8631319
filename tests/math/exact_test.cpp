// The enumeration through the rules against a count made here from the strip
// table, on one line where the count is simple.

#include <gtest/gtest.h>

#include "exact.h"
#include "handcount.h"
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
    // Top-level keys, in order.
    std::vector<std::string> keys;
    int depth = 0;
    for (std::size_t i = 0; i < json.size(); ++i) {
        const char c = json[i];
        if (c == '{' || c == '[') ++depth;
        if (c == '}' || c == ']') --depth;
        if (c == '"' && depth == 1) {
            const std::size_t end = json.find('"', i + 1);
            keys.push_back(json.substr(i + 1, end - i - 1));
            i = end;
        }
    }
    EXPECT_EQ(keys, (std::vector<std::string>{"combinations", "line_rtp", "scatter_rtp", "base_rtp", "hit_frequency",
                                              "p_scatters", "p_win_over_2x_stake", "return_share_by_symbol"}));
    EXPECT_EQ(depth, 0);

    double shares = static_cast<double>(r.scatterPays) / static_cast<double>(r.linePays + r.scatterPays);
    for (int s = 1; s <= kOrdinarySymbols; ++s)
        for (int run = 2; run <= 5; ++run) shares += r.returnShare(s, run);
    EXPECT_NEAR(shares, 1.0, 1e-12);
}

} // namespace
} // namespace slots::math
