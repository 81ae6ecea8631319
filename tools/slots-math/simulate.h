#pragma once
// Paid spins played by the machine's full rules: holds carried from spin to
// spin, the payout level's redraw, free-game series with their multipliers and
// retriggers, wins credited as the machine credits them. No gamble.

#include <array>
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

// What a paid spin credits, in stakes, falls in one of these bins: 0, (0,1],
// (1,2], (2,5], (5,20], (20,100] and over 100.
inline constexpr int kCreditBins = 7;
inline constexpr std::array<int, kCreditBins - 1> kCreditBinTops{0, 1, 2, 5, 20, 100};

struct SimTotals {
    std::uint64_t spins = 0;      // paid spins
    std::uint64_t hits = 0;       // paid spins credited anything
    std::uint64_t series = 0;     // free-game series awarded by paid spins
    std::uint64_t freeGames = 0;  // free games played in them
    std::uint64_t credited = 0;   // cents credited, series totals included
    Wide creditedSquares = 0;     // sum over paid spins of (cents credited)^2
    std::array<std::uint64_t, kCreditBins> creditBins{}; // paid spins by credit in stakes
    std::uint64_t largestCredit = 0; // cents

    // One paid spin that credited `cents` (its series included) at `stake`.
    void count(std::int64_t cents, std::int64_t stake) {
        const auto c = static_cast<std::uint64_t>(cents > 0 ? cents : 0);
        ++spins;
        hits += c > 0;
        credited += c;
        creditedSquares += Wide{c} * c;
        std::size_t bin = 0;
        for (int top : kCreditBinTops) bin += c > static_cast<std::uint64_t>(top) * static_cast<std::uint64_t>(stake);
        ++creditBins[bin];
        largestCredit = c > largestCredit ? c : largestCredit;
    }

    void add(const SimTotals& o);
    bool operator==(const SimTotals&) const = default;
};

class FastRandom;

// One machine playing paid spins as the window plays them, through the rules
// in src/game: the reference the outcome table's spins are held to.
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
    PlayerRecord g_;
    Random& rng_;
    // rng_ when it is a FastRandom, whose draws the spin then inlines.
    FastRandom* fast_;
    bool holds_;
};

// The spins of chunk `chunk` (config.chunkSpins, or fewer for the last one)
// played through the rules by PaidSpinPlayer, as simulate plays them from the
// outcome table.
SimTotals referenceChunk(const SimConfig& config, std::uint64_t chunk, std::uint64_t spins);

// Plays config.spins paid spins from the outcome table on config.threads
// threads, each keeping several chunks going at once so that their table
// look-ups overlap. Stops early, within a few thousand spins, when `stop`
// becomes true; `progress` is called now and then on the calling thread with
// the paid spins done so far.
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
    std::array<double, kCreditBins> creditShare{}; // of paid spins, by credit in stakes
    double largestCreditStakes = 0;
};

SimFigures figuresOf(const SimTotals& totals, std::int64_t stake);

} // namespace slots::math
