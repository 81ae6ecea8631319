#pragma once
// Paid spins played by the machine engine itself, as autoplay plays them: a
// paid spin, the steps the engine takes until it is idle again (the series
// with its awards, and its collect), no gamble. What a paid spin credits is
// what the engine's own books count. Slower than the outcome table; the
// tests hold the table to it spin by spin.

#include <cstdint>

#include "game/engine.h"
#include "game/random.h"
#include "simulate.h"

namespace slots::math {

class EnginePlay {
public:
    EnginePlay(const SimConfig& config, Random& rng);
    // One paid spin with all it leads to, counted into `totals`; the cents credited.
    std::int64_t paidSpin(SimTotals& totals);
    const MachineEngine& engine() const { return engine_; }

private:
    // Keeps nothing: the player's statistics stay in memory.
    class NoStore final : public RecordStore {
    public:
        explicit NoStore(const SimConfig& config) : config_(config) {}
        int load(int, PlayerRecord& r) override;
        SaveOutcome save(const PlayerRecord&, const ExtraKeys&) override { return {}; }
        std::string playerName(int) override { return {}; }
        bool keepsExtras() const override { return false; }

    private:
        const SimConfig& config_;
    };

    SimConfig config_;
    NoStore store_;
    MachineEngine engine_;
    int betButton_ = 1;
};

} // namespace slots::math
