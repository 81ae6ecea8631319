#pragma once
// The player's record and the game's state, with the widths the rules depend
// on. What only the window shows (flash, roll-up, animation frames, pacing)
// is the window's own (machine/machinewindow.h, Presentation).

#include <array>
#include <cstdint>
#include <string>

#include "paytable.h"

namespace slots {

// What the player chose in the options window; saved with the record.
struct PlayerSettings {
    std::int16_t winroll = 0;    // 0 = show wins at once, else count them up
    std::int16_t reelspeed = 0;  // 1, 2, 4, 8 or 10
    std::int16_t machinepay = 0; // payout level 5, 3 or 2
    std::int16_t soundonoff = 0; // -1 on, 0 off; the store's own values, kept as stored
    bool soundOn() const { return soundonoff == -1; }
};

// One player as the store keeps them: the statistics, the credit, the name,
// the settings, and the slot they are kept in.
struct PlayerRecord : PlayerSettings {
    std::int32_t bank = 0;           // credit, cents
    std::int32_t games = 0;          // paid games played
    std::int32_t wager = 0;          // total staked, cents
    std::int32_t total = 0;          // total won, cents
    std::int32_t amountinvested = 0; // money inserted, cents
    std::int16_t howmanyspins = 0;   // free-game series won
    std::string currentplayer;       // UTF-8
    std::string playerslot;          // "1".."6"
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

// The game the engine owns: what is played, the series, the gamble's money,
// the reels and the tables of the last spin.
struct MachineState {
    std::int16_t linesplayed = 25;
    std::int16_t betperline = 1;
    std::int32_t spinwin = 0;
    bool freeGames = false;             // from the award until the series has ended
    std::int16_t freespinsplayed = 0;
    std::int16_t freespinstarget = 0;
    std::int16_t freespinmultiplier = 0;
    std::int32_t freespintotal = 0;
    std::int32_t gamblestake = 0;
    std::int32_t lastcollect = 0;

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

    bool inFreeGames() const { return freeGames; }
    bool anyReelHeld() const { return heldreel[2] > 0 || heldreel[3] > 0 || heldreel[4] > 0; }
};

// Stake of a spin in cents; 0 when bet or lines are out of their ranges.
inline std::int32_t stakeOf(const MachineState& m) {
    if (m.betperline < 1 || m.linesplayed < 1) return 0;
    return static_cast<std::int32_t>(m.betperline) * m.linesplayed;
}

// The slot of a record's "playerslot": "1".."6" to 1..6; 0 for anything else.
int slotNumber(const std::string& playerslot);

// Bet per line of play button 1..6 and back; 0 for anything else.
int betOfButton(int button);
int buttonOfBet(int bet);

// The credit text: "$ " and the cents as dollars, no grouping, no trailing zeros.
std::string dollarText(long long cents);

} // namespace slots
