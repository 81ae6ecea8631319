// The enumeration through the rules against a count made here from the strip
// table, on one line where the count is simple.

#include <gtest/gtest.h>

#include "exact.h"
#include "handcount.h"
#include "report.h"

namespace slots::math {
namespace {

// The test's two-letter names of the ordinary symbols, by SymbolId.
const std::map<int, std::string> kShortNames{
    {J, "J"},        {K, "K"},  {BeverlyHills, "BH"}, {Flag, "FL"},      {UncleSam, "US"},
    {Q, "Q"},        {Hollywood, "HW"}, {Money, "MO"}, {Statesman, "ST"}, {StatueOfLiberty, "SL"},
};

// The one-line enumeration at 1 coin, made once for the tests that read it.
const ExactReport& oneLineOneCoin() {
    static const ExactReport report = exactReport(1, 1);
    return report;
}

TEST(ExactOneLine, EveryFigureMatchesTheCountFromTheStripTable) {
    for (int bet : {1, 5}) {
        SCOPED_TRACE("bet " + std::to_string(bet));
        const ExactReport r = bet == 1 ? oneLineOneCoin() : exactReport(1, bet);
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
}

TEST(ExactOneLine, SameFiguresOnOneThreadOrMany) {
    const ExactReport& one = oneLineOneCoin();
    const ExactReport three = exactReport(1, 1, 3);
    EXPECT_EQ(one.linePays, three.linePays);
    EXPECT_EQ(one.scatterPays, three.scatterPays);
    EXPECT_EQ(one.hits, three.hits);
    EXPECT_EQ(one.symbolRunPays, three.symbolRunPays);
    EXPECT_EQ(one.freeWildPays, three.freeWildPays);
}

TEST(ExactReportOutput, JsonHasExactlyTheAgreedKeysAndSharesAddUpToTheWhole) {
    const ExactReport& r = oneLineOneCoin();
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
