#include "engineplay.h"

namespace slots::math {

namespace {
// Far from the 32-bit limits, so the books never meet the overflow rule.
constexpr std::int32_t kBank = 1'000'000'000;
} // namespace

int EnginePlay::NoStore::load(int, PlayerRecord& r) {
    r.bank = kBank;
    r.machinepay = static_cast<std::int16_t>(config_.payout);
    r.reelspeed = 1;
    return 0;
}

EnginePlay::EnginePlay(const SimConfig& config, Random& rng)
    : config_(config), store_(config_), engine_(store_, rng), betButton_(buttonOfBet(config.bet)) {
    engine_.start();
    engine_.chooseLines(config.lines);
    engine_.setAutoplay(true);
}

std::int64_t EnginePlay::paidSpin(SimTotals& totals) {
    const std::int64_t before = engine_.books().credited;
    if (!engine_.spin(betButton_, true)) return 0;
    bool series = false;
    while (engine_.phase() != Phase::Idle) {
        const Phase p = engine_.phase();
        if (p == Phase::AwardPause && !series) {
            series = true;
            ++totals.series;
        }
        if (p == Phase::FreeSeries) ++totals.freeGames;
        if (!engine_.advance()) break;
    }
    const std::int64_t credited = engine_.books().credited - before;
    totals.count(credited, engine_.stake());
    return credited;
}

} // namespace slots::math
