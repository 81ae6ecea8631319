#include "exact.h"

#include <algorithm>
#include <thread>
#include <vector>

#include "game/freegames.h"
#include "game/reels.h"

namespace slots::math {

namespace {

// Combinations by outcome, counted over the table.
std::vector<std::uint64_t> countOutcomes(const OutcomeTable& table, int threads) {
    const std::size_t kinds = table.outcomes().size();
    std::vector<std::vector<std::uint32_t>> parts(static_cast<std::size_t>(threads),
                                                  std::vector<std::uint32_t>(kinds));
    std::vector<std::thread> workers;
    for (int t = 0; t < threads; ++t)
        workers.emplace_back([&, t] {
            auto& counts = parts[static_cast<std::size_t>(t)];
            const std::uint16_t* ids = table.outcomeIds();
            const std::uint32_t first = static_cast<std::uint32_t>(std::uint64_t{kCombinations} * t / threads);
            const std::uint32_t last = static_cast<std::uint32_t>(std::uint64_t{kCombinations} * (t + 1) / threads);
            for (std::uint32_t i = first; i < last; ++i) ++counts[ids[i]];
        });
    for (auto& w : workers) w.join();
    std::vector<std::uint64_t> counts(kinds);
    for (const auto& part : parts)
        for (std::size_t k = 0; k < kinds; ++k) counts[k] += part[k];
    return counts;
}

// Line pays by symbol and run, counted line by line: the reels stop
// independently, so the combinations in which a line shows a run of `run` of
// `symbol` are the product of how many stops of each reel show it (or the
// wild) on the line, of how many of the next reel do not, and of all stops of
// the reels after that.
void addSymbolRunPays(ExactReport& r, int lines, int bet) {
    for (int line = 1; line <= lines; ++line)
        for (int symbol = 1; symbol <= kOrdinarySymbols; ++symbol) {
            std::array<std::int64_t, kReels + 1> showing{};
            for (int reel = 1; reel <= kReels; ++reel)
                for (int stop = 1; stop <= kStops; ++stop) {
                    const SymbolId s = reelStrip(reel).showing(stop, paylineRow(line, reel));
                    showing[static_cast<std::size_t>(reel)] += s == symbol || (reel > 1 && s == Eagle);
                }
            for (int run = 2; run <= kReels; ++run) {
                std::int64_t combinations = 1;
                for (int reel = 1; reel <= run; ++reel) combinations *= showing[static_cast<std::size_t>(reel)];
                if (run < kReels) combinations *= kStops - showing[static_cast<std::size_t>(run + 1)];
                for (int reel = run + 2; reel <= kReels; ++reel) combinations *= kStops;
                r.symbolRunPays[static_cast<std::size_t>(symbol)][static_cast<std::size_t>(run)] +=
                    combinations * linePay(symbol, run) * bet;
            }
        }
}

} // namespace

double ExactReport::gamesAddedPerFreeGame() const {
    double added = 0;
    for (int c = 3; c <= kReels; ++c) added += pScatters(c) * freeGamesTargetAdded(c);
    return added;
}

double ExactReport::freeGamesOfSeries(int scatters) const {
    // Each free game uses up one game of the series and adds its award: the
    // games announced at the start run out at 1 - added per game on average.
    return freeGamesAwarded(scatters) / (1.0 - gamesAddedPerFreeGame());
}

double ExactReport::freeGamesPerSeries() const {
    double games = 0, awards = 0;
    for (int c = 3; c <= kReels; ++c) {
        games += pScatters(c) * freeGamesOfSeries(c);
        awards += pScatters(c);
    }
    return awards > 0 ? games / awards : 0.0;
}

double ExactReport::rtpWithoutRedrawOrHolds() const {
    const double n = static_cast<double>(combinations);
    const double freeGameWin = (static_cast<double>(freeWildPays) * meanMultiplier +
                                static_cast<double>(freePlainPays)) / n;
    double seriesWin = 0;
    for (int c = 3; c <= kReels; ++c) seriesWin += pScatters(c) * freeGamesOfSeries(c) * freeGameWin;
    return baseRtp() + seriesWin / static_cast<double>(stake);
}

ExactReport exactReport(const OutcomeTable& table, int bet, int threads) {
    if (threads < 1) threads = static_cast<int>(std::thread::hardware_concurrency());
    threads = std::clamp(threads, 1, 64);
    const std::vector<std::uint64_t> counts = countOutcomes(table, threads);

    ExactReport r;
    r.lines = table.lines();
    r.bet = bet;
    r.stake = static_cast<std::int64_t>(table.lines()) * bet;
    for (std::size_t k = 0; k < counts.size(); ++k) {
        const Outcome& o = table.outcomes()[k];
        const auto n = static_cast<std::int64_t>(counts[k]);
        const std::int64_t win = std::int64_t{o.pay} * bet;
        const std::int64_t scatterPay = std::int64_t{scatterMultiplier(o.scatters)} * r.stake;
        r.combinations += counts[k];
        r.scatters[o.scatters] += counts[k];
        r.scatterPays += n * scatterPay;
        r.linePays += n * (win - scatterPay);
        if (win > 0) r.hits += counts[k];
        if (win > 2 * r.stake) r.overTwiceStake += counts[k];
        (o.wildInWin ? r.freeWildPays : r.freePlainPays) += n * win;
    }
    addSymbolRunPays(r, table.lines(), bet);

    // Mean multiplier of a free game in which a wild takes part, over the
    // rule's 25 equally likely draws.
    int sum = 0;
    for (int draw = 1; draw <= 25; ++draw) sum += table.multiplier(true, draw);
    r.meanMultiplier = sum / 25.0;
    return r;
}

ExactReport exactReport(int lines, int bet, int threads) { return exactReport(outcomeTable(lines), bet, threads); }

} // namespace slots::math
