#pragma once
// Paid spins played from the outcome table by the same rules and the same
// draws as PaidSpinPlayer plays them through src/game: reels 1..5 drawn in
// order with held reels skipped, a free game's multiplier draw, then the
// payout level's draw, all again when the result is redrawn.

#include <array>
#include <concepts>
#include <cstdint>

#include "game/checked.h"
#include "game/freegames.h"
#include "game/paytable.h"
#include "game/random.h"
#include "outcometable.h"
#include "simulate.h"

namespace slots::math {

class TablePlay {
public:
    TablePlay(const SimConfig& config, const OutcomeTable& table)
        : table_(&table), bet_(config.bet), payout_(config.payout), stake_(config.bet * config.lines),
          holds_(config.holds) {}

    // Draws the stops of the next spin, keeping those of held reels, and
    // returns the combination to look up.
    template <class R>
        requires std::derived_from<R, Random>
    std::uint32_t draw(R& rng) {
        held_ = holding_;
        std::uint32_t combination = 0;
        for (int reel = 1; reel <= kReels; ++reel) {
            const bool kept = (held_ >> reel & 1) != 0;
            if (!kept) stops_[static_cast<std::size_t>(reel)] = rng.draw(kStops);
            combination = combination * kStops + static_cast<std::uint32_t>(stops_[static_cast<std::size_t>(reel)] - 1);
        }
        return combination;
    }

    // Plays out the spin just drawn, whose outcome is `o`: books it, or throws
    // it away under the payout level's rule (the next draw is then its redraw),
    // and moves the free-game series on. True when a paid spin has ended, with
    // what it credited counted into `totals`.
    template <class R>
        requires std::derived_from<R, Random>
    bool settle(const Outcome& o, R& rng, SimTotals& totals) {
        std::int32_t win = static_cast<std::int32_t>(o.pay) * bet_;
        if (inSeries_) checkedMul(win, table_->multiplier(o.wildInWin, rng.draw(25)));
        const int level = payout_ >= 1 ? payout_ : 1;
        const bool lucky = rng.draw(level) == 1 && payout_ >= 1;
        if (!lucky && held_ == 0 && win > 2 * stake_) {
            // Taken back with the holds it armed; its redraw draws every reel.
            holding_ = 0;
            return false;
        }
        // A held reel's hold ends with this spin; a reel showing the wild now
        // holds at the next.
        holding_ = holds_ ? static_cast<std::uint8_t>(o.holds & ~held_) : std::uint8_t{0};

        if (!inSeries_) {
            if (o.scatters < 3) {
                totals.count(win, stake_);
                return true;
            }
            // The awarding spin is the series' first game.
            inSeries_ = true;
            target_ = 0;
            played_ = 0;
            seriesTotal_ = 0;
            checkedAdd(target_, freeGamesTargetAdded(o.scatters));
            checkedAdd(seriesTotal_, win);
            checkedAdd(played_, 1);
            ++totals.series;
            return false;
        }
        ++totals.freeGames;
        checkedAdd(seriesTotal_, win);
        if (o.scatters >= 3) checkedAdd(target_, freeGamesTargetAdded(o.scatters));
        const bool reawarded = o.scatters >= 3;
        checkedAdd(played_, 1);
        if (reawarded || played_ < target_) return false;
        inSeries_ = false;
        totals.count(seriesTotal_, stake_);
        return true;
    }

    bool inSeries() const { return inSeries_; }

    // A whole paid spin with its series; returns what it credited.
    template <class R>
        requires std::derived_from<R, Random>
    std::int64_t paidSpin(R& rng, SimTotals& totals) {
        const std::uint64_t before = totals.credited;
        while (!settle(table_->at(draw(rng)), rng, totals)) {
        }
        return static_cast<std::int64_t>(totals.credited - before);
    }

private:
    const OutcomeTable* table_;
    int bet_;
    int payout_;
    std::int32_t stake_;
    bool holds_;
    // Reels 2..4 (bit per reel) that hold at the next spin, and those held in this one.
    std::uint8_t holding_ = 0;
    std::uint8_t held_ = 0;
    std::array<int, kReels + 1> stops_{};
    bool inSeries_ = false;
    std::int16_t target_ = 0;
    std::int16_t played_ = 0;
    std::int32_t seriesTotal_ = 0;
};

} // namespace slots::math
