#pragma once
// Building spins with chosen stops, and finding stops that show a situation.

#include <array>
#include <functional>
#include <stdexcept>

#include "game/evaluation.h"
#include "game/reels.h"

namespace slots::test {

using Stops = std::array<int, 5>;

// A fresh machine with the five stops recorded and the spin scored.
inline MachineState scoredSpin(const Stops& stops, int lines = 25, int bet = 1) {
    MachineState m;
    PlayerRecord g;
    m.linesplayed = static_cast<std::int16_t>(lines);
    m.betperline = static_cast<std::int16_t>(bet);
    for (int reel = 1; reel <= 5; ++reel) recordStop(m, reel, stops[reel - 1]);
    scoreSpin(m, g);
    return m;
}

inline bool hasWild(const MachineState& m) {
    return m.tables.wildcell[2] || m.tables.wildcell[3] || m.tables.wildcell[4];
}

// First stops (in a fixed order) whose scored spin satisfies `wanted`.
inline Stops findStops(const std::function<bool(const MachineState&)>& wanted, int lines = 25,
                       int bet = 1) {
    Stops s{1, 1, 1, 1, 1};
    for (s[0] = 1; s[0] <= 22; ++s[0])
        for (s[1] = 1; s[1] <= 22; ++s[1])
            for (s[2] = 1; s[2] <= 22; ++s[2])
                for (s[3] = 1; s[3] <= 22; ++s[3])
                    for (s[4] = 1; s[4] <= 22; ++s[4])
                        if (wanted(scoredSpin(s, lines, bet))) return s;
    throw std::runtime_error("no stops show the wanted spin");
}

// A stop of `reel` whose rows satisfy `rows(top, middle, bottom)`.
inline int findStop(int reel, const std::function<bool(SymbolId, SymbolId, SymbolId)>& rows) {
    const ReelStrip& strip = reelStrip(reel);
    for (int stop = 1; stop <= 22; ++stop)
        if (rows(strip.showing(stop, 1), strip.showing(stop, 2), strip.showing(stop, 3))) return stop;
    throw std::runtime_error("no stop of the reel shows the wanted rows");
}

} // namespace slots::test
