#pragma once
// The machine engine: the one writer of the game's phase and of the player's
// money. Every intent of the player (a bet, a line choice, money in, collect,
// the gamble, autoplay, a menu, a player change, closing) is an operation that
// is allowed in some phases and refused, changing nothing, in the others. The
// window presents the phase and plays the engine's steps on its clock; the
// math report drives the same operations with no clock at all.
//
// Money is conserved: for the current player at every moment
//   credit + amount at risk + uncollected series total
//     = start + inserted - staked + credited,
// with the four books on the right kept here, in 64 bits, exactly where the
// money moves (see MoneyBooks).

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>

#include "freegames.h"
#include "gamble.h"
#include "machinestate.h"
#include "random.h"
#include "recall.h"
#include "recordstore.h"

namespace slots {

enum class Phase : std::uint8_t {
    Idle,            // nothing running; a win may be on offer for the gamble
    Spinning,        // a paid spin or a free game is drawn and booked; the reels run
    AwardWait,       // three or more scatters: the 4 to 5 s before the award
    AwardPause,      // the award is shown; 2 s before the series goes on
    FreeSeries,      // between two free games
    AwaitingCollect, // the series has ended; Take Win collects it
    Gamble,          // an amount is at risk; a bet or TAKE WIN is awaited
    GambleLossPause, // 3 s after a lost bet
    PaylineView,     // the payline view is open
    WindowOpen,      // the options, pay-table or about window is open
    Closed,          // the program is ending; nothing more happens
};
inline constexpr int kPhaseCount = 11;

enum class Intent : std::uint8_t {
    Spin,           // a bet button or the space bar
    AutoplaySpin,   // autoplay's own press
    ReelsStopped,   // the reels have come to rest
    AwardWaitOver,
    AwardPauseOver,
    NextFreeGame,
    Collect,        // Take Win at the end of a series
    ChooseLines,
    InsertCoin,
    InsertNote,
    EnterGamble,
    GambleBet,
    GambleTakeWin,
    LossPauseOver,
    AutoplayOn,
    AutoplayOff,
    OpenPaylineView,
    ClosePaylineView,
    OpenWindow,
    CloseWindow,
    ChangePlayer,   // choose, name or reset a player, or change a setting (options window)
    Close,
};
inline constexpr int kIntentCount = 22;

std::string_view phaseName(Phase p);
std::string_view intentName(Intent i);

// The phase table: whether an intent may run in a phase at all. Some intents
// have a further condition (autoplay on or off, an amount on offer, the
// options window being the one open); MachineEngine::allows adds those.
bool phaseAllows(Phase phase, Intent intent);

enum class SecondWindow : std::uint8_t { PayTable, About, Options };

enum class Refusal : std::uint8_t {
    None,
    WrongPhase,      // not allowed in this phase (or under this autoplay state)
    NotEnoughCredit, // the credit does not cover the stake
    OverLimit,       // a note would take the credit above the limit
    BadArgument,     // a line count, bet or slot outside its range
};

// What one player slot's money did in this run. Kept in 64 bits: the books
// never overflow, whatever the 32-bit record does.
struct MoneyBooks {
    std::int64_t start = 0;    // credit when the slot was first loaded (or reset)
    std::int64_t inserted = 0; // coins and notes
    std::int64_t staked = 0;   // stakes of paid spins
    std::int64_t credited = 0; // wins that reached the credit or the series total,
                               // gamble wins less gamble losses
    std::int64_t expectedHeld() const { return start + inserted - staked + credited; }
};

struct SpinStart {
    Refusal refusal = Refusal::None;
    bool freeGame = false;
    int discarded = 0; // results the payout level threw away
    explicit operator bool() const { return refusal == Refusal::None; }
};

// How a spin (or the award pause) came to rest.
enum class SpinEnd : std::uint8_t {
    PaidSettled,     // a paid spin: its win is in the credit
    AwardWaits,      // three or more scatters: the award wait begins
    SeriesGoesOn,    // a free game (or the award) done; more to play
    SeriesCompleted, // the series has ended; Take Win is awaited
    SeriesCollected, // the series has ended and autoplay collected it
};

struct SpinSettled {
    Refusal refusal = Refusal::None;
    SpinEnd end = SpinEnd::PaidSettled;
    Continuation continuation; // for the series ends
    std::int32_t collected = 0; // SeriesCollected: what went into the credit
    explicit operator bool() const { return refusal == Refusal::None; }
};

struct Award {
    Refusal refusal = Refusal::None;
    int announced = 0; // 10, 20 or 30
    explicit operator bool() const { return refusal == Refusal::None; }
};

struct CardDrawn {
    Refusal refusal = Refusal::None;
    int card = 0; // 1..4
    bool won = false;
    explicit operator bool() const { return refusal == Refusal::None; }
};

struct MoneyIn {
    Refusal refusal = Refusal::None;
    explicit operator bool() const { return refusal == Refusal::None; }
};

class MachineEngine {
public:
    MachineEngine(RecordStore& store, Random& random);

    // ---- Start-up: player 1 with its settings repaired ----
    // A game that a crash (or a close) left in progress is restored: an
    // amount at risk is credited, a series goes on where it stopped.
    void start();
    // What start() restored, for one message to the player; empty when nothing.
    const std::string& recoveryNotice() const { return recoveryNotice_; }
    // Seconds since 1970, for the recall of the games; 0 when not set.
    void setWallClock(std::function<std::int64_t()> now) { wallClock_ = std::move(now); }
    // The current player's last games, oldest first.
    const Recall& recall() const { return recall_; }

    // ---- What the window presents ----
    Phase phase() const { return phase_; }
    bool allows(Intent intent) const;
    // What will be allowed once the second window closes (it opens from idle
    // and gives idle back), so the machine behind it can keep its looks.
    bool allowsOnReturn(Intent intent) const;
    const PlayerRecord& record() const { return record_; }
    const MachineState& game() const { return game_; }
    bool autoplay() const { return autoplay_; }
    // The amount Double Up would put at risk; 0 when the gamble is not offered.
    std::int32_t gambleOffer() const { return gambleOffer_; }
    // The amount at risk in the gamble (0 outside it).
    std::int32_t atRisk() const { return gamble_.atRisk ? game_.gamblestake : 0; }
    std::int32_t stake() const { return stakeOf(game_); }
    bool inSeries() const { return game_.inFreeGames() || phase_ == Phase::AwaitingCollect; }
    // The spin that runs now is a free game.
    bool spinIsFree() const { return phase_ == Phase::Spinning && spinFree_; }
    // The last spin was refused for credit and the credit still does not cover
    // the stake: autoplay cannot start.
    bool creditShort() const { return creditShort_ && record_.bank < stake(); }
    SecondWindow openWindow() const { return window_; }
    std::int16_t cardsDrawn() const { return cardsDrawn_; }
    // How the last spin or free game started (the results the payout level threw away).
    const SpinStart& lastSpin() const { return lastSpin_; }

    // ---- The books ----
    const MoneyBooks& books() const { return books_.at(slot_); }
    // The books of a slot played in this run; null for one that was not.
    const MoneyBooks* booksOf(int slot) const {
        const auto it = books_.find(slot);
        return it == books_.end() ? nullptr : &it->second;
    }
    // Money the player holds now: credit, at risk and the series total so far.
    std::int64_t moneyHeld() const;
    bool booksBalance() const { return moneyHeld() == books().expectedHeld(); }
    int slot() const { return slot_; }

    // ---- A spin ----
    // A bet button (1..6) pressed by the player, or by autoplay. The bet per
    // line is set even when the credit does not cover the stake.
    SpinStart spin(int betButton, bool byAutoplay = false);
    SpinSettled reelsStopped();
    Award awardWaitOver();
    SpinSettled awardPauseOver();
    SpinStart nextFreeGame();
    // Take Win at the end of a series: returns what went into the credit.
    std::int32_t collect();

    // ---- Between spins ----
    bool chooseLines(int lines);
    MoneyIn insertCoin();
    MoneyIn insertNote();
    bool setAutoplay(bool on);

    // ---- The gamble ----
    bool enterGamble();
    CardDrawn gambleBet(GambleBet bet);
    // TAKE WIN in the gamble: the stake goes into the credit.
    bool gambleTakeWin();
    bool lossPauseOver();

    // ---- Views and windows ----
    bool openPaylineView();
    bool closePaylineView();
    bool openSecondWindow(SecondWindow w);
    bool closeSecondWindow();

    // ---- The options window (only while it is open) ----
    // Saves the current record (the window does so when it opens).
    bool saveRecord();
    // Loads slot 1..6 as the current player: every number starts afresh
    // (payout 5, speed 0), the sound setting stays; a value that fails to
    // convert sets the speed to 1. Returns the number of such values; -1 when
    // refused (not in the options window, or the leaving player could not be saved).
    int choosePlayer(int slot);
    bool namePlayer(const std::string& name);
    // Credit and statistics back to 0, payout 5; name and settings stay.
    bool deletePlayerDetails();
    bool setPayoutLevel(std::int16_t level);
    bool setReelSpeed(std::int16_t speed);
    bool setSound(bool on);
    bool setWinCounter(bool on);
    // The stored name of a slot, for its caption.
    std::string playerName(int slot) { return store_.playerName(slot); }

    // Runs the step the clock would run next in this phase: the reels come to
    // rest, the award wait or pause ends, the next free game starts, the loss
    // pause ends. False when the phase waits for the player instead.
    bool advance();

    // ---- Closing ----
    // Settles what is owed (the spin's win, a series gathered so far, an
    // amount at risk), saves the record and ends every phase.
    void close();

    // ---- Saving ----
    const SaveOutcome& lastSave() const { return lastSave_; }
    // Told of every save and how it went.
    void onSave(std::function<void(const SaveOutcome&)> fn) { saved_ = std::move(fn); }

private:
    bool conditionHolds(Intent intent) const;
    MoneyBooks& ledger() { return books_[slot_]; }
    void openBooks(std::int64_t held);
    void save();
    void checkInvariants() const;
    // Saves and waits for the write: its real outcome.
    SaveOutcome saveNow();
    ExtraKeys extras() const;
    void loadRecall();
    RecalledGame* currentGame();
    RecalledSpin spinOf() const;
    void recover();
    SpinStart startSpin(bool freeGame);
    SpinSettled continueAfterGame();
    void creditToBank(std::int32_t amount);
    void collectGambleStake();
    std::int32_t collectTotal();

    RecordStore& store_;
    Random& random_;
    PlayerRecord record_;
    MachineState game_;
    GambleSession gamble_;
    Phase phase_ = Phase::Idle;
    SecondWindow window_ = SecondWindow::PayTable;
    std::int32_t gambleOffer_ = 0;
    std::int16_t cardsDrawn_ = 0;
    bool autoplay_ = false;
    bool spinFree_ = false;
    bool creditShort_ = false;
    int slot_ = 1;
    std::map<int, MoneyBooks> books_;
    SaveOutcome lastSave_;
    SpinStart lastSpin_;
    Recall recall_;
    bool gameOpen_ = false; // the last game of the recall still takes its series and gamble
    std::string recoveryNotice_;
    std::function<std::int64_t()> wallClock_;
    std::function<void(const SaveOutcome&)> saved_;
};

} // namespace slots
