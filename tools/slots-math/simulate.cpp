#include "simulate.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <mutex>
#include <thread>
#include <vector>

#include "fastrandom.h"
#include "game/freegames.h"
#include "game/machinestate.h"
#include "game/reels.h"
#include "game/spincycle.h"

namespace slots::math {

void SimTotals::add(const SimTotals& o) {
    spins += o.spins;
    hits += o.hits;
    series += o.series;
    freeGames += o.freeGames;
    credited += o.credited;
    creditedSquares += o.creditedSquares;
}

namespace {
// The statistics are the player's, not ours: they are kept in range so the
// book-keeping never meets its overflow rule.
constexpr std::int32_t kBank = 1'000'000'000;
} // namespace

PaidSpinPlayer::PaidSpinPlayer(const SimConfig& config, Random& rng)
    : rng_(rng), fast_(dynamic_cast<FastRandom*>(&rng)), holds_(config.holds) {
    m_.linesplayed = static_cast<std::int16_t>(config.lines);
    m_.betperline = static_cast<std::int16_t>(config.bet);
    g_.machinepay = static_cast<std::int16_t>(config.payout);
    g_.reelspeed = 1;
}

std::int64_t PaidSpinPlayer::paidSpin(SimTotals& totals) {
    g_.bank = kBank;
    g_.total = g_.wager = g_.games = 0;
    spin();
    std::int64_t credited = m_.spinwin;
    if (m_.inFreeGames()) {
        ++totals.series;
        // The awarding spin counts as the first game of the series.
        while (!continueSeries(m_).completed) {
            spin();
            ++totals.freeGames;
        }
        credited = collectSeries(m_, g_);
    }
    if (credited < 0) credited = 0;
    ++totals.spins;
    if (credited > 0) ++totals.hits;
    const auto c = static_cast<std::uint64_t>(credited);
    totals.credited += c;
    totals.creditedSquares += Wide{c} * c;
    return credited;
}

// Draw, score and book until a result stands, let the reels come to rest, and
// award free games for 3 or more scatters.
void PaidSpinPlayer::spin() {
    m_.linecount.fill(0);
    if (fast_ != nullptr)
        drawScoreAndBook(m_, g_, *fast_);
    else
        drawScoreAndBook(m_, g_, rng_);
    finishHeldReels(m_);
    if (!holds_) m_.holdreel.fill(0);
    awardFreeGames(m_, g_);
}

SimTotals simulateChunk(const SimConfig& config, std::uint64_t chunk, std::uint64_t spins) {
    FastRandom rng(config.seed, chunk);
    PaidSpinPlayer player(config, rng);
    SimTotals totals;
    for (std::uint64_t i = 0; i < spins; ++i) player.paidSpin(totals);
    return totals;
}

SimTotals simulate(const SimConfig& config, const std::atomic<bool>* stop,
                   const std::function<void(std::uint64_t)>& progress) {
    const std::uint64_t chunkSpins = config.chunkSpins >= 1 ? config.chunkSpins : 1;
    const std::uint64_t chunks = config.spins / chunkSpins + (config.spins % chunkSpins != 0 ? 1 : 0);
    std::atomic<std::uint64_t> nextChunk{0};
    std::atomic<std::uint64_t> spinsDone{0};
    std::atomic<int> running{0};
    std::mutex mutex;
    SimTotals totals;

    auto work = [&] {
        SimTotals mine;
        for (;;) {
            if (stop != nullptr && stop->load()) break;
            const std::uint64_t chunk = nextChunk.fetch_add(1);
            if (chunk >= chunks) break;
            const std::uint64_t first = chunk * chunkSpins;
            const std::uint64_t count = std::min(chunkSpins, config.spins - first);
            mine.add(simulateChunk(config, chunk, count));
            spinsDone += count;
        }
        const std::lock_guard lock(mutex);
        totals.add(mine);
        --running;
    };

    const int threads = config.threads >= 1 ? config.threads
                                            : std::max(1, static_cast<int>(std::thread::hardware_concurrency()));
    running = threads;
    std::vector<std::thread> workers;
    for (int t = 0; t < threads; ++t) workers.emplace_back(work);
    if (progress) {
        while (running.load() > 0) {
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
            progress(spinsDone.load());
        }
    }
    for (auto& w : workers) w.join();
    return totals;
}

SimFigures figuresOf(const SimTotals& t, std::int64_t stake) {
    SimFigures f;
    if (t.spins == 0 || stake <= 0) return f;
    const double n = static_cast<double>(t.spins);
    const double s = static_cast<double>(stake);
    // Results in stakes: mean and spread of credited / stake.
    const double mean = static_cast<double>(t.credited) / n / s;
    const double meanSquare = static_cast<double>(t.creditedSquares) / n / (s * s);
    const double variance = t.spins > 1 ? std::max(0.0, meanSquare - mean * mean) * n / (n - 1) : 0.0;
    f.rtp = mean;
    f.sd = std::sqrt(variance);
    const double half = 1.96 * f.sd / std::sqrt(n);
    f.rtpLow = mean - half;
    f.rtpHigh = mean + half;
    f.hitFrequency = static_cast<double>(t.hits) / n;
    f.freeSeriesPer1000 = 1000.0 * static_cast<double>(t.series) / n;
    f.meanFreeGamesPerSeries =
        t.series > 0 ? static_cast<double>(t.freeGames) / static_cast<double>(t.series) : 0.0;
    f.volatilityIndex = 1.645 * f.sd;
    return f;
}

} // namespace slots::math
