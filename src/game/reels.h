#pragma once
// The five reel strips, drawing a stop and recording what it shows.

#include <array>
#include <concepts>
#include <cstdint>

#include "machinestate.h"
#include "paytable.h"
#include "random.h"

namespace slots {

inline constexpr int kStripCells = 29;
inline constexpr int kStops = 22;
inline constexpr int kCellTwips = 1875;

// One strip picture: 29 cells top to bottom. Stop s shows cells s+1..s+3.
struct ReelStrip {
    std::array<SymbolId, kStripCells + 1> cells{}; // 1-based

    // Symbol of strip cell 1..29; NoSymbol outside.
    constexpr SymbolId cell(int c) const { return c >= 1 && c <= kStripCells ? cells[c] : NoSymbol; }
    // Symbol in row 1..3 (top, middle, bottom) at stop 1..22; NoSymbol outside.
    constexpr SymbolId showing(int stop, int row) const {
        if (stop < 1 || stop > kStops || row < 1 || row > kRows) return NoSymbol;
        return cells[stop + row];
    }
};

namespace detail {

using S = SymbolId;
inline constexpr S BH = BeverlyHills, HW = Hollywood, US = UncleSam, ST = Statesman,
            SL = StatueOfLiberty, FL = Flag, MO = Money, EA = Eagle, MR = MountRushmore;

inline constexpr std::array<std::array<S, kStripCells + 1>, kReels + 1> kStrips{{
    {},
    {NoSymbol, BH, MR, J, K, BH, HW, J, US, BH, Q, ST, BH, MR, J, ST, Q, SL, J, FL, K, HW, K, MO, MR, BH, US, Q, K, Q},
    {NoSymbol, K, BH, EA, K, Q, BH, J, Q, ST, MR, US, FL, Q, J, SL, K, BH, HW, SL, Q, J, MO, ST, BH, US, EA, K, Q, HW},
    {NoSymbol, HW, K, BH, Q, HW, FL, J, US, HW, ST, FL, EA, BH, HW, MR, Q, US, MO, SL, BH, US, J, K, FL, BH, US, Q, HW, K},
    {NoSymbol, FL, US, FL, ST, K, BH, ST, MR, US, FL, Q, EA, J, BH, K, HW, BH, J, MO, SL, BH, US, Q, HW, MO, EA, K, US, HW},
    {NoSymbol, K, BH, HW, K, Q, FL, US, J, MO, MR, US, BH, ST, Q, FL, J, HW, US, SL, MO, ST, K, J, BH, HW, Q, MO, ST, BH},
}};

inline constexpr std::array<ReelStrip, kReels + 1> kReelStrips{{
    {}, {kStrips[1]}, {kStrips[2]}, {kStrips[3]}, {kStrips[4]}, {kStrips[5]},
}};

} // namespace detail

// Strip of reel 1..5. Reel numbers outside give an empty strip.
constexpr const ReelStrip& reelStrip(int reel) {
    return reel >= 1 && reel <= kReels ? detail::kReelStrips[reel] : detail::kReelStrips[0];
}

// Rest position of a strip's top edge, in twips, for a stop.
constexpr std::int32_t restTop(int stop) { return -kCellTwips * stop; }

// Clears the marks of the previous spin (scatter and wild cells, line sums).
void clearSpinTables(SpinTables& t);

// Records reel `reel` standing at `stop` into the spin tables and the hold
// flag of the machine. Out-of-range reel or stop changes nothing.
void recordStop(MachineState& m, int reel, int stop);

// Draws (or holds) and records the five reels, as the reel chain does after
// clearing the previous spin's marks. Reels 2..4 with their hold flag set keep
// their stop and are marked held for this spin.
void drawReels(MachineState& m, Random& rng);

// The same for a known source of chance, whose draws can then be inlined.
template <class R>
    requires std::derived_from<R, Random>
void drawReels(MachineState& m, R& rng) {
    clearSpinTables(m.tables);
    for (int reel = 1; reel <= kReels; ++reel) {
        const bool holdable = reel >= 2 && reel <= 4;
        if (holdable && m.holdreel[reel] > 0 && m.reelstop[reel] >= 1) {
            m.heldreel[reel] = 1;
            recordStop(m, reel, m.reelstop[reel]);
        } else {
            recordStop(m, reel, rng.draw(kStops));
        }
    }
}

// Ends the hold lifecycle of a spin whose reels have scrolled: a held reel
// loses the hold it re-armed by showing its wild again, and the held flags go.
inline void finishHeldReels(MachineState& m) {
    for (int reel = 2; reel <= 4; ++reel) {
        if (m.heldreel[reel] > 0) m.holdreel[reel] = 0;
        m.heldreel[reel] = 0;
    }
}

} // namespace slots
