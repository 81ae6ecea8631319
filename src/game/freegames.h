#pragma once
// Free games: the multiplier of a free game and the size of an award.

#include <concepts>

#include "machinestate.h"
#include "random.h"

namespace slots {

// Whether a wild lies on a counted cell of a winning played line.
bool wildTakesPart(const MachineState& m);

// Draws the multiplier of the current free game;
// the multiplier falls back to 1 when no wild takes part in a win.
void freespinbusiness(MachineState& m, Random& rng);

// The same for a known source of chance, whose draw can then be inlined.
template <class R>
    requires std::derived_from<R, Random>
void freespinbusiness(MachineState& m, R& rng) {
    const int r = rng.draw(25);
    // The chances are 1, 4, 9 and 11 in 25.
    m.freespinmultiplier = r == 1 ? 10 : r <= 5 ? 5 : r <= 14 ? 3 : 2;
    if (!wildTakesPart(m)) m.freespinmultiplier = 1;
}

// Games added to freespinstarget for an award of 3, 4, 5 scatters: 11, 21, 31; else 0.
int freeGamesTargetAdded(int scattercount);

// The counters of an award of free games (3 or more scatters): the series grows
// by 11, 21 or 31 games and takes in the awarding spin's win. Returns the
// number announced to the player (10, 20, 30), 0 when nothing is awarded.
int awardFreeGames(MachineState& m, PlayerRecord& g);

// After a free game (or the awarding spin) has been evaluated.
struct Continuation {
    bool showRemaining = false; // "Freespins Remaining" with `remaining`
    int remaining = 0;
    bool completed = false;     // the series has ended; collect is next
};
Continuation continueSeries(MachineState& m);

// Free games still to play, as the remaining-games text counts them.
inline int freeGamesRemaining(const MachineState& m) {
    return m.freespinstarget - 1 - m.freespinsplayed;
}

// Collect: the series total goes into the credit and the series counters end.
// Returns the amount collected.
std::int32_t collectSeries(MachineState& m, PlayerRecord& g);

} // namespace slots
