#include "exact.h"

#include <algorithm>
#include <thread>
#include <vector>

#include "game/evaluation.h"
#include "game/freegames.h"
#include "game/machinestate.h"
#include "game/reels.h"

namespace slots::math {

namespace {

// Hands the reels the stops of one combination, in reel order.
class ComboStops final : public Random {
public:
    std::array<int, kReels> stops{};
    int next = 0;
    int draw(int) override { return stops[static_cast<std::size_t>(next++ % kReels)]; }
};

// A draw fixed in advance, to read off what the multiplier rule gives for it.
class FixedDraw final : public Random {
public:
    explicit FixedDraw(int value) : value_(value) {}
    int draw(int) override { return value_; }

private:
    int value_;
};

void addInto(ExactReport& into, const ExactReport& part) {
    into.combinations += part.combinations;
    into.linePays += part.linePays;
    into.scatterPays += part.scatterPays;
    into.hits += part.hits;
    into.overTwiceStake += part.overTwiceStake;
    for (std::size_t c = 0; c < into.scatters.size(); ++c) into.scatters[c] += part.scatters[c];
    for (std::size_t s = 0; s < into.symbolRunPays.size(); ++s)
        for (std::size_t r = 0; r < into.symbolRunPays[s].size(); ++r)
            into.symbolRunPays[s][r] += part.symbolRunPays[s][r];
    into.freeWildPays += part.freeWildPays;
    into.freePlainPays += part.freePlainPays;
}

// All combinations whose reel-1 stop is `first`, drawn and scored by the rules.
ExactReport scoreFirstStop(int first, int lines, int bet, MachineState* wildWinner) {
    ExactReport part;
    MachineState m;
    ModZEL g;
    m.linesplayed = static_cast<std::int16_t>(lines);
    m.betperline = static_cast<std::int16_t>(bet);
    const std::int64_t stake = stakeOf(m);
    ComboStops stops;
    stops.stops[0] = first;
    for (int s2 = 1; s2 <= kStops; ++s2)
        for (int s3 = 1; s3 <= kStops; ++s3)
            for (int s4 = 1; s4 <= kStops; ++s4)
                for (int s5 = 1; s5 <= kStops; ++s5) {
                    stops.stops[1] = s2;
                    stops.stops[2] = s3;
                    stops.stops[3] = s4;
                    stops.stops[4] = s5;
                    stops.next = 0;
                    m.holdreel.fill(0);
                    m.heldreel.fill(0);
                    m.linecount.fill(0);
                    drawReels(m, stops);
                    scoreSpin(m, g);

                    const int scatters = m.tables.scattercount;
                    const std::int64_t scatterPay = static_cast<std::int64_t>(scatterMultiplier(scatters)) * stake;
                    const std::int64_t win = m.spinwin;
                    ++part.combinations;
                    ++part.scatters[static_cast<std::size_t>(scatters)];
                    part.scatterPays += scatterPay;
                    part.linePays += win - scatterPay;
                    if (win > 0) ++part.hits;
                    if (win > 2 * stake) ++part.overTwiceStake;
                    if (win == scatterPay) {
                        part.freePlainPays += win;
                        continue;
                    }
                    for (int line = 1; line <= lines; ++line) {
                        if (m.winline[static_cast<std::size_t>(line)] != line) continue;
                        const int symbol = reelStrip(1).showing(first, paylineRow(line, 1));
                        const int run = m.linecount[static_cast<std::size_t>(line)];
                        part.symbolRunPays[static_cast<std::size_t>(symbol)][static_cast<std::size_t>(run)] +=
                            static_cast<std::int64_t>(linePay(symbol, run)) * bet;
                    }
                    if (wildTakesPart(m)) {
                        part.freeWildPays += win;
                        if (wildWinner != nullptr && wildWinner->spinwin == 0) *wildWinner = m;
                    } else {
                        part.freePlainPays += win;
                    }
                }
    part.stake = stake;
    return part;
}

// Mean multiplier of a free game in which a wild takes part, read from the
// multiplier rule over each of its 25 equally likely draws.
double meanMultiplier(const MachineState& wildWinner) {
    double sum = 0;
    for (int r = 1; r <= 25; ++r) {
        MachineState m = wildWinner;
        FixedDraw draw(r);
        freespinbusiness(m, draw);
        sum += m.freespinmultiplier;
    }
    return sum / 25.0;
}

} // namespace

double ExactReport::rtpWithoutRedrawOrHolds() const {
    const double n = static_cast<double>(combinations);
    // Games a free game adds to its series on average (11, 21, 31 per award).
    double extra = 0;
    for (int c = 3; c <= kReels; ++c) extra += pScatters(c) * freeGamesTargetAdded(c);
    const double freeGameWin = (static_cast<double>(freeWildPays) * meanMultiplier +
                                static_cast<double>(freePlainPays)) / n;
    double seriesWin = 0;
    for (int c = 3; c <= kReels; ++c) seriesWin += pScatters(c) * freeGamesAwarded(c) / (1.0 - extra) * freeGameWin;
    return baseRtp() + seriesWin / static_cast<double>(stake);
}

ExactReport exactReport(int lines, int bet, int threads) {
    if (threads < 1) threads = static_cast<int>(std::thread::hardware_concurrency());
    threads = std::clamp(threads, 1, kStops);
    std::vector<ExactReport> parts(kStops + 1);
    std::vector<MachineState> wildWinners(kStops + 1);
    std::vector<std::thread> workers;
    for (int t = 0; t < threads; ++t)
        workers.emplace_back([&, t] {
            for (int first = 1 + t; first <= kStops; first += threads)
                parts[static_cast<std::size_t>(first)] =
                    scoreFirstStop(first, lines, bet, &wildWinners[static_cast<std::size_t>(first)]);
        });
    for (auto& w : workers) w.join();

    ExactReport report;
    report.lines = lines;
    report.bet = bet;
    report.stake = parts[1].stake;
    for (int first = 1; first <= kStops; ++first) addInto(report, parts[static_cast<std::size_t>(first)]);
    for (int first = 1; first <= kStops; ++first)
        if (wildWinners[static_cast<std::size_t>(first)].spinwin > 0) {
            report.meanMultiplier = meanMultiplier(wildWinners[static_cast<std::size_t>(first)]);
            break;
        }
    return report;
}

} // namespace slots::math
