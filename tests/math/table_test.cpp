// The outcome table against the rules themselves: every stop combination
// recorded reel by reel and scored as the game scores it, at every line count.

#include <gtest/gtest.h>

#include <algorithm>
#include <mutex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "exact.h"
#include "game/evaluation.h"
#include "game/freegames.h"
#include "game/machinestate.h"
#include "game/reels.h"
#include "outcometable.h"

namespace slots::math {
namespace {

constexpr std::array<int, 5> kLineCounts{1, 5, 10, 15, 25};

using RunPays = std::array<std::array<std::int64_t, 6>, kOrdinarySymbols + 1>;

std::string describe(const Outcome& o) {
    std::ostringstream s;
    s << "pay " << o.pay << ", scatters " << int{o.scatters} << ", holds " << int{o.holds} << ", wild in a win "
      << o.wildInWin;
    return s.str();
}

// What one worker found over its share of the combinations.
struct Sweep {
    std::uint64_t combinations = 0;
    std::uint64_t mismatches = 0;
    std::vector<std::string> firstMismatches;
    std::array<RunPays, kLineCounts.size()> runPays{};
};

// The combinations whose reel-1 stop is in `firstStops`, through the rules.
void sweep(const std::vector<int>& firstStops, Sweep& out) {
    std::array<const OutcomeTable*, kLineCounts.size()> tables{};
    for (std::size_t k = 0; k < kLineCounts.size(); ++k) tables[k] = &outcomeTable(kLineCounts[k]);
    PlayerRecord g;
    for (int s1 : firstStops)
        for (int s2 = 1; s2 <= kStops; ++s2)
            for (int s3 = 1; s3 <= kStops; ++s3)
                for (int s4 = 1; s4 <= kStops; ++s4)
                    for (int s5 = 1; s5 <= kStops; ++s5) {
                        MachineState m;
                        const std::array<int, 6> stops{0, s1, s2, s3, s4, s5};
                        for (int reel = 1; reel <= kReels; ++reel) recordStop(m, reel, stops[reel]);
                        const std::uint32_t combination = combinationIndex(s1, s2, s3, s4, s5);
                        ++out.combinations;
                        for (std::size_t k = 0; k < kLineCounts.size(); ++k) {
                            // Scoring reads the recorded reels and writes only the wins, so
                            // with the won lines cleared each line count scores as afresh.
                            m.linesplayed = static_cast<std::int16_t>(kLineCounts[k]);
                            m.linecount.fill(0);
                            scoreSpin(m, g);
                            Outcome rules;
                            rules.pay = static_cast<std::uint16_t>(m.spinwin);
                            rules.scatters = static_cast<std::uint8_t>(m.tables.scattercount);
                            for (int reel = 2; reel <= 4; ++reel)
                                if (m.holdreel[reel] > 0) rules.holds = static_cast<std::uint8_t>(rules.holds | 1 << reel);
                            rules.wildInWin = wildTakesPart(m);
                            const Outcome& table = tables[k]->at(combination);
                            if (!(table == rules) || m.spinwin != rules.pay) {
                                if (out.firstMismatches.size() < 5) {
                                    std::ostringstream s;
                                    s << kLineCounts[k] << " lines, stops " << s1 << ' ' << s2 << ' ' << s3 << ' '
                                      << s4 << ' ' << s5 << ": table " << describe(table) << "; rules "
                                      << describe(rules) << " (spinwin " << m.spinwin << ")";
                                    out.firstMismatches.push_back(s.str());
                                }
                                ++out.mismatches;
                            }
                            for (int line = 1; line <= kLineCounts[k]; ++line) {
                                if (m.winline[line] != line) continue;
                                const int symbol = reelStrip(1).showing(s1, paylineRow(line, 1));
                                const int run = m.linecount[line];
                                out.runPays[k][symbol][run] += linePay(symbol, run);
                            }
                        }
                    }
}

TEST(OutcomeTable, EveryCombinationIsWhatTheRulesMakeOfItAtEveryLineCount) {
    std::vector<int> firstStops;
    for (int s = 1; s <= kStops; ++s) firstStops.push_back(s);
    const int workers = std::max(1, static_cast<int>(std::thread::hardware_concurrency()));
    std::vector<Sweep> parts(static_cast<std::size_t>(workers));
    std::vector<std::thread> threads;
    for (int w = 0; w < workers; ++w)
        threads.emplace_back([&, w] {
            std::vector<int> mine;
            for (std::size_t i = static_cast<std::size_t>(w); i < firstStops.size(); i += static_cast<std::size_t>(workers))
                mine.push_back(firstStops[i]);
            sweep(mine, parts[static_cast<std::size_t>(w)]);
        });
    for (auto& t : threads) t.join();

    Sweep all;
    for (const Sweep& part : parts) {
        all.combinations += part.combinations;
        all.mismatches += part.mismatches;
        all.firstMismatches.insert(all.firstMismatches.end(), part.firstMismatches.begin(), part.firstMismatches.end());
        for (std::size_t k = 0; k < kLineCounts.size(); ++k)
            for (std::size_t s = 0; s < all.runPays[k].size(); ++s)
                for (std::size_t r = 0; r < all.runPays[k][s].size(); ++r) all.runPays[k][s][r] += part.runPays[k][s][r];
    }
    EXPECT_EQ(all.combinations, kCombinations);
    EXPECT_EQ(all.mismatches, 0u) << [&] {
        std::string text;
        for (const auto& m : all.firstMismatches) text += "\n  " + m;
        return text;
    }();

    // The pays by symbol and run are counted line by line, not off the table:
    // they too must be what the rules pay.
    for (std::size_t k = 0; k < kLineCounts.size(); ++k)
        EXPECT_EQ(exactReport(kLineCounts[k], 1).symbolRunPays, all.runPays[k]) << kLineCounts[k] << " lines";
}

} // namespace
} // namespace slots::math
