#pragma once
// The machine's state: the shared globals of the player and the core variables
// of the machine window, with the widths the rules depend on.

#include <array>
#include <cstdint>
#include <string>

#include "paytable.h"

namespace slots {

// Shared by the machine window and the options window; the player record.
struct ModZEL {
    std::int32_t bank = 0;           // credit, cents
    std::int32_t games = 0;          // paid games played
    std::int32_t wager = 0;          // total staked, cents
    std::int32_t total = 0;          // total won, cents
    std::int32_t amountinvested = 0; // money inserted, cents
    std::int16_t howmanyspins = 0;   // free-game series won
    std::int16_t winroll = 0;        // 0 = show wins at once
    std::int16_t reelspeed = 0;      // 1, 2, 4, 8 or 10
    std::int16_t machinepay = 0;     // payout level 5, 3 or 2
    std::int16_t soundonoff = 0;     // -1 on, 0 off
    std::string currentplayer;       // UTF-8
    std::string playerslot;          // "1".."6"
    std::int32_t screendpi = 0;
    std::int16_t lineindex = 0;      // shared marker loop index and blink phase
};

// Per-spin tables filled by the reel stops and read by the scoring.
struct SpinTables {
    // linesum[symbol][line], symbols 1..10, lines 1..25 (index 0 unused).
    std::array<std::array<std::int16_t, kLines + 1>, kOrdinarySymbols + 1> linesum{};
    std::array<std::int16_t, kLines + 1> wildline{};
    std::array<std::int16_t, kReels + 1> wildcell{};
    std::array<std::int16_t, kReels + 1> scattercell{};
    std::int16_t scattercount = 0;
};

// Core variables of the machine window.
struct MachineState {
    std::int16_t linesplayed = 25;
    std::int16_t loopindex = 0;
    std::int16_t flashphase = 0;        // position within the flashed line: 1 or 5
    std::int16_t betperline = 1;
    std::int32_t spinwin = 0;
    std::int16_t rollstep = 0;
    std::int16_t freespinmode = 0;      // -1 in a free-game series
    std::int16_t freespinsplayed = 0;
    std::int16_t freespinstarget = 0;
    std::int16_t freespinmultiplier = 0;
    std::int32_t freespintotal = 0;
    std::int16_t multiplierpic = 0;
    std::int16_t autoplaymode = 0;      // 10 while autoplay is on
    std::int16_t autodelay = 0;
    std::int16_t autotick = 0;
    std::int16_t keycount = 0;
    std::int32_t gamblestake = 0;
    std::int32_t lastcollect = 0;
    std::int32_t rollcount = 0;

    // Reels: current stop 1..22 (0 before the first spin) and rest position.
    std::array<std::int16_t, kReels + 1> reelstop{};
    std::array<std::int32_t, kReels + 1> reeltop{};
    // Hold flags of reels 2..4: hold = keep the stop at the next draw,
    // held = kept in the current spin.
    std::array<std::int16_t, kReels + 1> holdreel{};
    std::array<std::int16_t, kReels + 1> heldreel{};

    SpinTables tables;
    std::array<std::int16_t, kLines + 1> linecount{};
    std::array<std::int16_t, kLines + 1> winline{};

    bool inFreeGames() const { return freespinmode == -1; }
    bool anyReelHeld() const { return heldreel[2] > 0 || heldreel[3] > 0 || heldreel[4] > 0; }
};

// Stake of a spin in cents; 0 when bet or lines are out of their ranges.
inline std::int32_t stakeOf(const MachineState& m) {
    if (m.betperline < 1 || m.linesplayed < 1) return 0;
    return static_cast<std::int32_t>(m.betperline) * m.linesplayed;
}

// Bet per line of play button 1..6 and back; 0 for anything else.
int betOfButton(int button);
int buttonOfBet(int bet);

// The credit text: "$ " and the cents as dollars, no grouping, no trailing zeros.
std::string dollarText(long long cents);

} // namespace slots
