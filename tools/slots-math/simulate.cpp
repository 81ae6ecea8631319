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
#include "outcometable.h"
#include "tableplay.h"

namespace slots::math {

void SimTotals::add(const SimTotals& o) {
    spins += o.spins;
    hits += o.hits;
    series += o.series;
    freeGames += o.freeGames;
    credited += o.credited;
    creditedSquares += o.creditedSquares;
    for (std::size_t b = 0; b < creditBins.size(); ++b) creditBins[b] += o.creditBins[b];
    largestCredit = std::max(largestCredit, o.largestCredit);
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
    totals.count(credited, stakeOf(m_));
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

SimTotals referenceChunk(const SimConfig& config, std::uint64_t chunk, std::uint64_t spins) {
    FastRandom rng(config.seed, chunk);
    PaidSpinPlayer player(config, rng);
    SimTotals totals;
    for (std::uint64_t i = 0; i < spins; ++i) player.paidSpin(totals);
    return totals;
}

namespace {

// Chunks one thread plays at once at most. A spin's look-up mostly misses
// the cache; with several chunks in turn the next look-ups are already on
// their way while one chunk's spin is settled.
constexpr std::size_t kMaxLanes = 8;
// Rounds over the lanes between two updates of the spins done.
constexpr int kRoundsPerCount = 1 << 12;

// Hands out chunks to the threads and counts the spins they have done.
struct ChunkQueue {
    const SimConfig& config;
    std::uint64_t chunks;
    std::atomic<std::uint64_t> next{0};
    std::atomic<std::uint64_t> spinsDone{0};

    // Spins of the next chunk and its number; 0 spins when none is left.
    std::pair<std::uint64_t, std::uint64_t> take() {
        const std::uint64_t chunk = next.fetch_add(1);
        if (chunk >= chunks) return {0, chunk};
        const std::uint64_t first = chunk * config.chunkSpins;
        return {std::min(config.chunkSpins, config.spins - first), chunk};
    }
};

// One chunk in play: its own random stream and machine.
struct Lane {
    FastRandom rng;
    TablePlay play;
    std::uint64_t left;
    std::uint32_t pending = 0; // the drawn spin's combination, being fetched
};

SimTotals playChunks(ChunkQueue& queue, const OutcomeTable& table, std::size_t laneCount,
                     const std::atomic<bool>* stop) {
    SimTotals totals;
    std::vector<Lane> lanes;
    lanes.reserve(laneCount);
    auto start = [&](Lane* into) {
        const auto [spins, chunk] = queue.take();
        if (spins == 0) return false;
        Lane lane{FastRandom(queue.config.seed, chunk), TablePlay(queue.config, table), spins};
        lane.pending = lane.play.draw(lane.rng);
        table.prefetch(lane.pending);
        if (into != nullptr)
            *into = lane;
        else
            lanes.push_back(lane);
        return true;
    };
    while (lanes.size() < laneCount && start(nullptr)) {
    }
    // The stop flag is looked at every round, a few spins: with many more
    // threads than cores each must see it as soon as it next runs.
    bool stopped = false;
    while (!lanes.empty() && !stopped) {
        std::uint64_t done = 0;
        for (int round = 0; round < kRoundsPerCount && !lanes.empty(); ++round) {
            if (stop != nullptr && stop->load(std::memory_order_relaxed)) {
                stopped = true;
                break;
            }
            for (std::size_t i = 0; i < lanes.size();) {
                Lane& lane = lanes[i];
                if (lane.play.settle(table.at(lane.pending), lane.rng, totals)) {
                    ++done;
                    if (--lane.left == 0) {
                        if (!start(&lane)) {
                            lane = lanes.back();
                            lanes.pop_back();
                            continue;
                        }
                        ++i;
                        continue;
                    }
                }
                lane.pending = lane.play.draw(lane.rng);
                table.prefetch(lane.pending);
                ++i;
            }
        }
        queue.spinsDone += done;
    }
    return totals;
}

} // namespace

SimTotals simulate(const SimConfig& config, const std::atomic<bool>* stop,
                   const std::function<void(std::uint64_t)>& progress) {
    SimConfig c = config;
    c.chunkSpins = std::max<std::uint64_t>(config.chunkSpins, 1);
    ChunkQueue queue{c, c.spins / c.chunkSpins + (c.spins % c.chunkSpins != 0 ? 1 : 0)};
    const OutcomeTable& table = outcomeTable(c.lines);
    const int threads = c.threads >= 1 ? c.threads
                                       : std::max(1, static_cast<int>(std::thread::hardware_concurrency()));
    // As many lanes as keep every thread busy to the end, up to the most that help.
    const std::uint64_t perThread = (queue.chunks + static_cast<std::uint64_t>(threads) - 1) / static_cast<std::uint64_t>(threads);
    const std::size_t laneCount = static_cast<std::size_t>(std::clamp<std::uint64_t>(perThread, 1, kMaxLanes));

    std::atomic<int> running{threads};
    std::mutex mutex;
    SimTotals totals;
    auto work = [&] {
        const SimTotals mine = playChunks(queue, table, laneCount, stop);
        const std::lock_guard lock(mutex);
        totals.add(mine);
        --running;
    };
    std::vector<std::thread> workers;
    for (int t = 0; t < threads; ++t) workers.emplace_back(work);
    if (progress) {
        while (running.load() > 0) {
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
            progress(queue.spinsDone.load());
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
    for (std::size_t b = 0; b < f.creditShare.size(); ++b)
        f.creditShare[b] = static_cast<double>(t.creditBins[b]) / n;
    f.largestCreditStakes = static_cast<double>(t.largestCredit) / s;
    return f;
}

} // namespace slots::math
