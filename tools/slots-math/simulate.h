#pragma once
// Paid spins played by the machine's full rules: holds carried from spin to
// spin, the payout level's redraw, free-game series with their multipliers and
// retriggers, wins credited as the machine credits them. No gamble.

#include <atomic>
#include <cstdint>
#include <functional>

#include "game/machinestate.h"
#include "game/random.h"

namespace slots::math {

struct SimConfig {
    int payout = 5;
    std::uint64_t spins = 10'000'000;
    std::uint64_t seed = 1;
    int lines = 25;
    int bet = 1;
    int threads = 0;   // 0: one per core
    bool holds = true; // false: every hold is dropped after each spin
    // Paid spins are played in chunks of this many, each from a fresh machine
    // with its own random stream drawn from (seed, chunk number), so the
    // figures do not depend on how many threads share the chunks.
    std::uint64_t chunkSpins = std::uint64_t{1} << 20;
};

__extension__ using Wide = unsigned __int128;

struct SimTotals {
    std::uint64_t spins = 0;      // paid spins
    std::uint64_t hits = 0;       // paid spins credited anything
    std::uint64_t series = 0;     // free-game series awarded by paid spins
    std::uint64_t freeGames = 0;  // free games played in them
    std::uint64_t credited = 0;   // cents credited, series totals included
    Wide creditedSquares = 0;     // sum over paid spins of (cents credited)^2

    void add(const SimTotals& o);
    bool operator==(const SimTotals&) const = default;
};

class FastRandom;

// One machine playing paid spins as the window plays them.
class PaidSpinPlayer {
public:
    PaidSpinPlayer(const SimConfig& config, Random& rng);

    // A paid spin and the free-game series it may award, counted into
    // `totals`; returns the cents it credits.
    std::int64_t paidSpin(SimTotals& totals);

    const MachineState& machine() const { return m_; }

private:
    void spin();

    MachineState m_;
    ModZEL g_;
    Random& rng_;
    // rng_ when it is a FastRandom, whose draws the spin then inlines.
    FastRandom* fast_;
    bool holds_;
};

// The spins of chunk `chunk` (config.chunkSpins, or fewer for the last one).
SimTotals simulateChunk(const SimConfig& config, std::uint64_t chunk, std::uint64_t spins);

// Plays config.spins paid spins on config.threads threads. Stops early, at
// chunk boundaries, when `stop` becomes true; `progress` is called now and
// then on the calling thread with the paid spins done so far.
SimTotals simulate(const SimConfig& config, const std::atomic<bool>* stop = nullptr,
                   const std::function<void(std::uint64_t)>& progress = {});

struct SimFigures {
    double rtp = 0;
    double rtpLow = 0, rtpHigh = 0; // 95% interval
    double hitFrequency = 0;
    double freeSeriesPer1000 = 0;
    double meanFreeGamesPerSeries = 0;
    double sd = 0;                  // of one paid spin's result, in stakes
    double volatilityIndex = 0;
};

SimFigures figuresOf(const SimTotals& totals, std::int64_t stake);

} // namespace slots::math
