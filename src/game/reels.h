#pragma once
// The five reel strips, drawing a stop and recording what it shows.

#include <array>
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
    SymbolId cell(int c) const { return c >= 1 && c <= kStripCells ? cells[c] : NoSymbol; }
    // Symbol in row 1..3 (top, middle, bottom) at stop 1..22; NoSymbol outside.
    SymbolId showing(int stop, int row) const {
        if (stop < 1 || stop > kStops || row < 1 || row > kRows) return NoSymbol;
        return cells[stop + row];
    }
};

// Strip of reel 1..5. Reel numbers outside give an empty strip.
const ReelStrip& reelStrip(int reel);

// Rest position of a strip's top edge, in twips, for a stop.
constexpr std::int32_t restTop(int stop) { return -kCellTwips * stop; }

// A uniformly drawn stop 1..22.
int drawStop(Random& rng);

// Clears the marks of the previous spin (scatter and wild cells, line sums).
void clearSpinTables(SpinTables& t);

// Records reel `reel` standing at `stop` into the spin tables and the hold
// flag of the machine. Out-of-range reel or stop changes nothing.
void recordStop(MachineState& m, int reel, int stop);

// Draws (or holds) and records the five reels, as the reel chain does after
// clearing the previous spin's marks. Reels 2..4 with their hold flag set keep
// their stop and are marked held for this spin.
void drawReels(MachineState& m, Random& rng);

// Ends the hold lifecycle of a spin whose reels have scrolled: a held reel
// loses the hold it re-armed by showing its wild again, and the held flags go.
void finishHeldReels(MachineState& m);

} // namespace slots
