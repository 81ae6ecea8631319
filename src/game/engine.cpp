#include "engine.h"

#include <cassert>
#include <charconv>
#include <climits>
#include <optional>

#include "checked.h"
#include "credits.h"
#include "evaluation.h"
#include "reels.h"
#include "spincycle.h"

namespace slots {

namespace {

using P = Phase;
using I = Intent;

constexpr int idx(Phase p) { return static_cast<int>(p); }
constexpr int idx(Intent i) { return static_cast<int>(i); }

// Which phases each intent may run in. Read across: one row per intent.
constexpr std::array<std::array<bool, kPhaseCount>, kIntentCount> buildPhaseTable() {
    std::array<std::array<bool, kPhaseCount>, kIntentCount> t{};
    auto allow = [&t](Intent i, std::initializer_list<Phase> phases) {
        for (Phase p : phases) t[idx(i)][idx(p)] = true;
    };
    allow(I::Spin, {P::Idle});
    allow(I::AutoplaySpin, {P::Idle});
    allow(I::ReelsStopped, {P::Spinning});
    allow(I::AwardWaitOver, {P::AwardWait});
    allow(I::AwardPauseOver, {P::AwardPause});
    allow(I::NextFreeGame, {P::FreeSeries});
    allow(I::Collect, {P::AwaitingCollect});
    allow(I::ChooseLines, {P::Idle});
    allow(I::InsertCoin, {P::Idle});
    // The note stays in the player's hand during the gamble, as the coin does not.
    allow(I::InsertNote, {P::Idle, P::Gamble});
    allow(I::EnterGamble, {P::Idle});
    allow(I::GambleBet, {P::Gamble});
    allow(I::GambleTakeWin, {P::Gamble});
    allow(I::LossPauseOver, {P::GambleLossPause});
    allow(I::AutoplayOn, {P::Idle});
    allow(I::AutoplayOff, {P::Idle, P::Spinning});
    allow(I::OpenPaylineView, {P::Idle});
    allow(I::ClosePaylineView, {P::PaylineView});
    allow(I::OpenWindow, {P::Idle});
    allow(I::CloseWindow, {P::WindowOpen});
    allow(I::ChangePlayer, {P::WindowOpen});
    for (int p = 0; p < kPhaseCount; ++p)
        if (static_cast<Phase>(p) != P::Closed) t[idx(I::Close)][p] = true;
    return t;
}

constexpr auto kPhaseTable = buildPhaseTable();

SpinSettled settledAs(SpinEnd end, Refusal refusal = Refusal::None) {
    SpinSettled s;
    s.refusal = refusal;
    s.end = end;
    return s;
}
SpinSettled refusedSettle() { return settledAs(SpinEnd::PaidSettled, Refusal::WrongPhase); }

} // namespace

std::string_view phaseName(Phase p) {
    switch (p) {
    case P::Idle: return "idle";
    case P::Spinning: return "spinning";
    case P::AwardWait: return "award wait";
    case P::AwardPause: return "award pause";
    case P::FreeSeries: return "free series";
    case P::AwaitingCollect: return "awaiting collect";
    case P::Gamble: return "gamble";
    case P::GambleLossPause: return "gamble loss pause";
    case P::PaylineView: return "payline view";
    case P::WindowOpen: return "window open";
    case P::Closed: return "closed";
    }
    return "?";
}

std::string_view intentName(Intent i) {
    switch (i) {
    case I::Spin: return "spin";
    case I::AutoplaySpin: return "autoplay spin";
    case I::ReelsStopped: return "reels stopped";
    case I::AwardWaitOver: return "award wait over";
    case I::AwardPauseOver: return "award pause over";
    case I::NextFreeGame: return "next free game";
    case I::Collect: return "collect";
    case I::ChooseLines: return "choose lines";
    case I::InsertCoin: return "coin";
    case I::InsertNote: return "note";
    case I::EnterGamble: return "enter gamble";
    case I::GambleBet: return "gamble bet";
    case I::GambleTakeWin: return "gamble take win";
    case I::LossPauseOver: return "loss pause over";
    case I::AutoplayOn: return "autoplay on";
    case I::AutoplayOff: return "autoplay off";
    case I::OpenPaylineView: return "open payline view";
    case I::ClosePaylineView: return "close payline view";
    case I::OpenWindow: return "open window";
    case I::CloseWindow: return "close window";
    case I::ChangePlayer: return "change player or setting";
    case I::Close: return "close";
    }
    return "?";
}

bool phaseAllows(Phase phase, Intent intent) {
    assert(idx(phase) < kPhaseCount && idx(intent) < kIntentCount);
    return kPhaseTable[idx(intent)][idx(phase)];
}

MachineEngine::MachineEngine(RecordStore& store, Random& random) : store_(store), random_(random) {
    record_.playerslot = "1";
    record_.machinepay = 5;
    openBooks(0);
    // A save written in the background tells how it went when it has.
    store_.onLaterOutcome([this](const SaveOutcome& o) {
        lastSave_ = o;
        if (saved_) saved_(o);
    });
}

bool MachineEngine::conditionHolds(Intent intent) const {
    switch (intent) {
    case I::Spin:
    case I::ChooseLines:
    case I::InsertCoin:
    case I::OpenPaylineView:
    case I::OpenWindow:
    case I::AutoplayOn:
        return !autoplay_;
    case I::InsertNote:
        return phase_ != P::Idle || !autoplay_;
    case I::AutoplaySpin:
        return autoplay_;
    case I::AutoplayOff:
        // A free game runs on whatever autoplay was; its button is hidden.
        return autoplay_ && !(phase_ == P::Spinning && spinFree_);
    case I::EnterGamble:
        return !autoplay_ && gambleOffer_ > 0;
    case I::ChangePlayer:
        return window_ == SecondWindow::Options;
    default:
        return true;
    }
}

bool MachineEngine::allows(Intent intent) const { return phaseAllows(phase_, intent) && conditionHolds(intent); }

bool MachineEngine::allowsOnReturn(Intent intent) const {
    if (phase_ != P::WindowOpen) return allows(intent);
    return phaseAllows(P::Idle, intent) && conditionHolds(intent);
}

std::int64_t MachineEngine::moneyHeld() const {
    return static_cast<std::int64_t>(record_.bank) + atRisk() + game_.freespintotal;
}

void MachineEngine::openBooks(std::int64_t held) {
    const int slot = slotNumber(record_.playerslot);
    slot_ = slot >= 1 && slot <= 6 ? slot : 1;
    // A slot's books open the first time it is played in this run.
    if (books_.find(slot_) == books_.end()) books_[slot_] = MoneyBooks{held, 0, 0, 0};
}

// What is owed during a game in progress goes into the store with the record,
// in the same write, so that a crash loses at most the game being played.
ExtraKeys MachineEngine::extras() const {
    ExtraKeys x;
    const bool series = game_.inFreeGames() || phase_ == P::AwaitingCollect;
    auto put = [&x](const char* key, bool present, long long value) {
        x[key] = present ? std::to_string(value) : std::string();
    };
    put("seriestotal", series, game_.freespintotal);
    put("seriesplayed", series, game_.freespinsplayed);
    put("seriestarget", series, game_.freespinstarget);
    put("seriesbet", series, game_.betperline);
    put("serieslines", series, game_.linesplayed);
    put("atrisk", gamble_.atRisk, game_.gamblestake);
    put("atriskentered", gamble_.atRisk, gamble_.entered);
    x["recall"] = encodeRecall(recall_);
    return x;
}

// What must hold whenever the engine hands its state to the store: a break
// here is a fault of the program, never of the player's input.
void MachineEngine::checkInvariants() const {
    assert(booksBalance() && "the money held equals the books");
    assert((phase_ == P::Gamble) == gamble_.atRisk && "an amount is at risk exactly while the gamble runs");
    assert(!(autoplay_ && (phase_ == P::Gamble || phase_ == P::GambleLossPause || phase_ == P::PaylineView)) &&
           "autoplay never gambles nor shows the lines");
    assert(slot_ >= 1 && slot_ <= 6);
}

void MachineEngine::save() {
    checkInvariants();
    lastSave_ = store_.save(record_, store_.keepsExtras() ? extras() : ExtraKeys{});
    if (!lastSave_.pending && saved_) saved_(lastSave_);
}

SaveOutcome MachineEngine::saveNow() {
    save();
    if (lastSave_.pending) lastSave_ = store_.flush();
    return lastSave_;
}

void MachineEngine::loadRecall() {
    const ExtraKeys x = store_.readExtras(slot_);
    const auto it = x.find("recall");
    recall_ = it == x.end() ? Recall{} : decodeRecall(it->second);
    gameOpen_ = false;
}

RecalledGame* MachineEngine::currentGame() { return gameOpen_ && !recall_.empty() ? &recall_.back() : nullptr; }

RecalledSpin MachineEngine::spinOf() const {
    RecalledSpin s;
    for (int r = 1; r <= kReels; ++r) s.stops[static_cast<std::size_t>(r - 1)] = static_cast<std::int8_t>(game_.reelstop[r]);
    s.win = game_.spinwin;
    s.multiplier = spinFree_ ? game_.freespinmultiplier : 1;
    return s;
}

void MachineEngine::start() {
    record_ = PlayerRecord{};
    record_.playerslot = "1";
    record_.machinepay = 5;
    store_.load(1, record_);
    if (record_.machinepay == 0) record_.machinepay = 5;
    if (record_.reelspeed < 1) record_.reelspeed = 1;
    game_ = MachineState{};
    game_.linesplayed = 25;
    game_.betperline = 1;
    gamble_ = GambleSession{};
    gambleOffer_ = 0;
    autoplay_ = false;
    books_.clear();
    slot_ = 1;
    phase_ = P::Idle;
    recover();
    openBooks(static_cast<std::int64_t>(record_.bank) + game_.freespintotal);
    loadRecall();
}

namespace {

std::optional<long long> extraNumber(const ExtraKeys& x, const char* key, long long min, long long max) {
    const auto it = x.find(key);
    if (it == x.end() || it->second.empty()) return std::nullopt;
    long long v = 0;
    const auto [end, error] = std::from_chars(it->second.data(), it->second.data() + it->second.size(), v);
    if (error != std::errc() || end != it->second.data() + it->second.size() || v < min || v > max)
        return std::nullopt;
    return v;
}

std::string cents(long long c) {
    return "$" + std::to_string(c / 100) + "." + (c % 100 < 10 ? "0" : "") + std::to_string(c % 100);
}

} // namespace

// A game left in progress by a crash: what was at risk goes into that
// player's credit, and a series goes on where it stopped (the machine then
// starts as that player). Each step is one write of the record with its
// extras, so a crash during the recovery never pays twice.
void MachineEngine::recover() {
    recoveryNotice_.clear();
    int seriesSlot = 0;
    for (int slot = 1; slot <= 6; ++slot) {
        const ExtraKeys x = store_.readExtras(slot);
        const auto stake = extraNumber(x, "atrisk", 1, INT32_MAX);
        const auto entered = extraNumber(x, "atriskentered", 0, INT32_MAX);
        if (stake && entered) {
            PlayerRecord owner;
            if (slot == 1) {
                owner = record_;
            } else {
                owner.playerslot = std::to_string(slot);
                owner.machinepay = 5;
                store_.load(slot, owner);
            }
            if (checkedAdd(owner.bank, *stake)) checkedAdd(owner.total, *stake - *entered);
            ExtraKeys cleared = x;
            cleared["atrisk"] = "";
            cleared["atriskentered"] = "";
            store_.save(owner, cleared);
            store_.flush();
            if (slot == 1) record_ = owner;
            recoveryNotice_ += "The gamble of " + (owner.currentplayer.empty() ? "player " + std::to_string(slot)
                                                                               : owner.currentplayer) +
                               " was cut short: the " + cents(*stake) + " at risk is in the credit.\n";
        }
        if (extraNumber(x, "seriestarget", 1, 32767) && seriesSlot == 0) seriesSlot = slot;
    }
    if (seriesSlot == 0) return;
    if (seriesSlot != 1) {
        const std::int16_t sound = record_.soundonoff;
        record_ = PlayerRecord{};
        record_.playerslot = std::to_string(seriesSlot);
        record_.machinepay = 5;
        record_.soundonoff = sound;
        if (store_.load(seriesSlot, record_) > 0 || record_.reelspeed < 1) record_.reelspeed = 1;
        slot_ = seriesSlot;
    }
    const ExtraKeys x = store_.readExtras(seriesSlot);
    const auto total = extraNumber(x, "seriestotal", 0, INT32_MAX);
    const auto played = extraNumber(x, "seriesplayed", 0, 32767);
    const auto target = extraNumber(x, "seriestarget", 1, 32767);
    const auto bet = extraNumber(x, "seriesbet", 1, 20);
    const auto lines = extraNumber(x, "serieslines", 1, 25);
    if (!total || !played || !target || !bet || !lines || betOfButton(buttonOfBet(static_cast<int>(*bet))) == 0 ||
        (*lines != 1 && *lines != 5 && *lines != 10 && *lines != 15 && *lines != 25))
        return;
    game_.freespintotal = static_cast<std::int32_t>(*total);
    game_.freespinsplayed = static_cast<std::int16_t>(*played);
    game_.freespinstarget = static_cast<std::int16_t>(*target);
    game_.betperline = static_cast<std::int16_t>(*bet);
    game_.linesplayed = static_cast<std::int16_t>(*lines);
    const std::string who = record_.currentplayer.empty() ? "player " + std::to_string(seriesSlot) : record_.currentplayer;
    if (game_.freespinsplayed < game_.freespinstarget) {
        game_.freeGames = true;
        phase_ = P::FreeSeries;
        recoveryNotice_ += "The free games of " + who + " go on: " +
                           std::to_string(freeGamesRemaining(game_) + 1) + " to play, " +
                           cents(game_.freespintotal) + " won so far.\n";
    } else {
        phase_ = P::AwaitingCollect;
        recoveryNotice_ += "The free games of " + who + " had ended: " + cents(game_.freespintotal) +
                           " waits for Take Win.\n";
    }
}

// ---- A spin ----

SpinStart MachineEngine::spin(int betButton, bool byAutoplay) {
    const int bet = betOfButton(betButton);
    assert(bet != 0 && "bet buttons are 1..6");
    const Intent intent = byAutoplay ? I::AutoplaySpin : I::Spin;
    if (!allows(intent)) return {Refusal::WrongPhase};
    if (bet == 0) return {Refusal::BadArgument};
    game_.betperline = static_cast<std::int16_t>(bet);
    if (record_.bank < stakeOf(game_)) {
        // The machine says so and autoplay ends; no money moves.
        autoplay_ = false;
        creditShort_ = true;
        return {Refusal::NotEnoughCredit};
    }
    creditShort_ = false;
    // A new spin takes back what the last one offered.
    gambleOffer_ = 0;
    game_.lastcollect = 0;
    game_.gamblestake = 0;
    return startSpin(false);
}

SpinStart MachineEngine::nextFreeGame() {
    if (!allows(I::NextFreeGame)) return {Refusal::WrongPhase};
    return startSpin(true);
}

SpinStart MachineEngine::startSpin(bool freeGame) {
    MachineState& m = game_;
    m.tables.scattercell.fill(0);
    m.linecount.fill(0);
    const std::int32_t bankBefore = record_.bank;
    const std::int32_t seriesBefore = m.freespintotal;
    SpinStart s;
    s.freeGame = freeGame;
    s.discarded = drawScoreAndBook(m, record_, random_).discarded;
    // The stake left the credit, and a free game's win joined the series total.
    ledger().staked += static_cast<std::int64_t>(bankBefore) - record_.bank;
    ledger().credited += static_cast<std::int64_t>(m.freespintotal) - seriesBefore;
    spinFree_ = freeGame;
    phase_ = P::Spinning;
    lastSpin_ = s;
    if (!freeGame) {
        RecalledGame g;
        g.time = wallClock_ ? wallClock_() : 0;
        g.lines = m.linesplayed;
        g.bet = m.betperline;
        g.spin = spinOf();
        recall_.push_back(std::move(g));
        while (recall_.size() > kRecallGames) recall_.pop_front();
        gameOpen_ = true;
    } else if (RecalledGame* g = currentGame()) {
        if (g->freeGames.size() < kRecallFreeGames)
            g->freeGames.push_back(spinOf());
        else
            checkedAdd(g->freeGamesLeftOut, 1);
    }
    return s;
}

SpinSettled MachineEngine::reelsStopped() {
    if (!allows(I::ReelsStopped)) return refusedSettle();
    MachineState& m = game_;
    finishHeldReels(m);
    if (m.tables.scattercount >= 3) {
        phase_ = P::AwardWait;
        return settledAs(SpinEnd::AwardWaits);
    }
    if (spinFree_) return continueAfterGame();
    creditToBank(m.spinwin);
    if (m.spinwin > 0 && m.freespinstarget == 0 && !autoplay_) gambleOffer_ = m.spinwin;
    phase_ = P::Idle;
    save();
    return settledAs(SpinEnd::PaidSettled);
}

void MachineEngine::creditToBank(std::int32_t amount) {
    if (checkedAdd(record_.bank, amount)) ledger().credited += amount;
}

Award MachineEngine::awardWaitOver() {
    if (!allows(I::AwardWaitOver)) return {Refusal::WrongPhase};
    const std::int32_t seriesBefore = game_.freespintotal;
    Award a;
    a.announced = awardFreeGames(game_, record_);
    ledger().credited += static_cast<std::int64_t>(game_.freespintotal) - seriesBefore;
    if (RecalledGame* g = currentGame()) g->seriesTotal = game_.freespintotal;
    phase_ = P::AwardPause;
    save();
    return a;
}

SpinSettled MachineEngine::awardPauseOver() {
    if (!allows(I::AwardPauseOver)) return refusedSettle();
    return continueAfterGame();
}

SpinSettled MachineEngine::continueAfterGame() {
    SpinSettled s;
    s.continuation = continueSeries(game_);
    if (RecalledGame* g = currentGame()) g->seriesTotal = game_.freespintotal;
    if (!s.continuation.completed) {
        phase_ = P::FreeSeries;
        s.end = SpinEnd::SeriesGoesOn;
        save();
        return s;
    }
    phase_ = P::AwaitingCollect;
    if (autoplay_) {
        // Under autoplay the machine takes the win itself and plays on.
        s.collected = collect();
        s.end = SpinEnd::SeriesCollected;
        return s;
    }
    s.end = SpinEnd::SeriesCompleted;
    save();
    return s;
}

std::int32_t MachineEngine::collect() {
    if (!allows(I::Collect)) return 0;
    const std::int32_t total = collectTotal();
    save();
    return total;
}

std::int32_t MachineEngine::collectTotal() {
    const std::int32_t total = game_.freespintotal;
    const std::int32_t bankBefore = record_.bank;
    collectSeries(game_, record_);
    if (!fits<std::int32_t>(static_cast<long long>(bankBefore) + total)) {
        // The credit could not take it: the series total is lost to the
        // overflow rule, and the books say so.
        ledger().credited -= total;
    }
    game_.freespintotal = 0;
    gambleOffer_ = autoplay_ ? 0 : game_.lastcollect;
    phase_ = P::Idle;
    return total;
}

// ---- Between spins ----

bool MachineEngine::chooseLines(int lines) {
    const bool known = lines == 1 || lines == 5 || lines == 10 || lines == 15 || lines == 25;
    assert(known && "the payline buttons play 1, 5, 10, 15 or 25 lines");
    if (!allows(I::ChooseLines) || !known) return false;
    game_.linesplayed = static_cast<std::int16_t>(lines);
    return true;
}

MoneyIn MachineEngine::insertCoin() {
    if (!allows(I::InsertCoin)) return {Refusal::WrongPhase};
    const std::int32_t before = record_.bank;
    slots::insertCoin(record_);
    ledger().inserted += static_cast<std::int64_t>(record_.bank) - before;
    save();
    return {};
}

MoneyIn MachineEngine::insertNote() {
    if (!allows(I::InsertNote)) return {Refusal::WrongPhase};
    const std::int32_t before = record_.bank;
    if (!slots::insertNote(record_)) return {Refusal::OverLimit};
    ledger().inserted += static_cast<std::int64_t>(record_.bank) - before;
    save();
    return {};
}

bool MachineEngine::setAutoplay(bool on) {
    if (!allows(on ? I::AutoplayOn : I::AutoplayOff)) return false;
    autoplay_ = on;
    // Autoplay never gambles.
    if (on) gambleOffer_ = 0;
    return true;
}

// ---- The gamble ----

bool MachineEngine::enterGamble() {
    if (!allows(I::EnterGamble)) return false;
    // The amount on offer is the one that goes in: the collected series
    // total or the spin's win.
    std::int32_t bank = record_.bank;
    if (!checkedSub(bank, gambleOffer_)) return false;
    record_.bank = bank;
    game_.lastcollect = 0;
    game_.gamblestake = gambleOffer_;
    gambleOffer_ = 0;
    gamble_ = GambleSession{game_.gamblestake, true};
    phase_ = P::Gamble;
    if (RecalledGame* g = currentGame()) g->gambleStake = game_.gamblestake;
    save();
    return true;
}

CardDrawn MachineEngine::gambleBet(GambleBet bet) {
    if (!allows(I::GambleBet)) return {Refusal::WrongPhase};
    const std::int32_t stakeBefore = game_.gamblestake;
    const GambleOutcome o = placeGambleBet(gamble_, bet, game_, record_, cardsDrawn_, random_);
    if (RecalledGame* g = currentGame()) {
        if (g->cards.size() < kRecallCards)
            g->cards.push_back({bet, static_cast<std::int8_t>(o.card), o.won});
        else
            checkedAdd(g->cardsLeftOut, 1);
        if (!o.won) g->gambleResult = 0;
    }
    if (o.won) {
        ledger().credited += static_cast<std::int64_t>(game_.gamblestake) - stakeBefore;
    } else {
        ledger().credited -= stakeBefore;
        phase_ = P::GambleLossPause;
        gameOpen_ = false;
    }
    save();
    return {Refusal::None, o.card, o.won};
}

void MachineEngine::collectGambleStake() {
    const std::int32_t bankBefore = record_.bank;
    const std::int32_t stake = game_.gamblestake;
    collectGamble(gamble_, game_, record_);
    // A stake the credit cannot take is lost to the overflow rule.
    if (!fits<std::int32_t>(static_cast<long long>(bankBefore) + stake)) ledger().credited -= stake;
}

bool MachineEngine::gambleTakeWin() {
    if (!allows(I::GambleTakeWin)) return false;
    if (RecalledGame* g = currentGame()) g->gambleResult = game_.gamblestake;
    gameOpen_ = false;
    collectGambleStake();
    phase_ = P::Idle;
    save();
    return true;
}

bool MachineEngine::lossPauseOver() {
    if (!allows(I::LossPauseOver)) return false;
    phase_ = P::Idle;
    return true;
}

// ---- Views and windows ----

bool MachineEngine::openPaylineView() {
    if (!allows(I::OpenPaylineView)) return false;
    phase_ = P::PaylineView;
    return true;
}

bool MachineEngine::closePaylineView() {
    if (!allows(I::ClosePaylineView)) return false;
    phase_ = P::Idle;
    return true;
}

bool MachineEngine::openSecondWindow(SecondWindow w) {
    if (!allows(I::OpenWindow)) return false;
    window_ = w;
    // The options may change the player: whatever was on offer is gone.
    if (w == SecondWindow::Options) {
        gambleOffer_ = 0;
        save();
    }
    phase_ = P::WindowOpen;
    return true;
}

bool MachineEngine::closeSecondWindow() {
    if (!allows(I::CloseWindow)) return false;
    if (window_ == SecondWindow::Options) {
        gambleOffer_ = 0;
        if (record_.reelspeed == 0) record_.reelspeed = 1;
        save();
    }
    phase_ = P::Idle;
    return true;
}

// ---- The options window ----

bool MachineEngine::saveRecord() {
    if (!allows(I::ChangePlayer)) return false;
    save();
    return lastSave_.ok;
}

int MachineEngine::choosePlayer(int slot) {
    assert(slot >= 1 && slot <= 6 && "six player slots");
    if (!allows(I::ChangePlayer) || slot < 1 || slot > 6) return -1;
    // The player leaving is written first: a switch never loses what is not saved.
    if (!saveNow().ok) return -1;
    const std::int16_t sound = record_.soundonoff;
    record_ = PlayerRecord{};
    record_.playerslot = std::to_string(slot);
    record_.machinepay = 5;
    record_.soundonoff = sound;
    const int failed = store_.load(slot, record_);
    if (failed > 0) record_.reelspeed = 1;
    openBooks(record_.bank);
    loadRecall();
    return failed;
}

bool MachineEngine::namePlayer(const std::string& name) {
    if (!allows(I::ChangePlayer)) return false;
    record_.currentplayer = name;
    save();
    return true;
}

bool MachineEngine::deletePlayerDetails() {
    if (!allows(I::ChangePlayer)) return false;
    record_.machinepay = 5;
    record_.amountinvested = 0;
    record_.games = 0;
    record_.wager = 0;
    record_.total = 0;
    record_.bank = 0;
    record_.howmanyspins = 0;
    // The player gave the credit up: the slot's books start again at 0.
    books_[slot_] = MoneyBooks{};
    save();
    return true;
}

bool MachineEngine::setPayoutLevel(std::int16_t level) {
    assert((level == 5 || level == 3 || level == 2) && "three payout levels");
    if (!allows(I::ChangePlayer) || (level != 5 && level != 3 && level != 2)) return false;
    record_.machinepay = level;
    save();
    return true;
}

bool MachineEngine::setReelSpeed(std::int16_t speed) {
    const bool known = speed == 1 || speed == 2 || speed == 4 || speed == 8 || speed == 10;
    assert(known && "five reel speeds");
    if (!allows(I::ChangePlayer) || !known) return false;
    record_.reelspeed = speed;
    save();
    return true;
}

bool MachineEngine::setSound(bool on) {
    if (!allows(I::ChangePlayer)) return false;
    record_.soundonoff = on ? -1 : 0;
    save();
    return true;
}

bool MachineEngine::setWinCounter(bool on) {
    if (!allows(I::ChangePlayer)) return false;
    record_.winroll = on ? 1 : 0;
    save();
    return true;
}

bool MachineEngine::advance() {
    switch (phase_) {
    case P::Spinning: return bool(reelsStopped());
    case P::AwardWait: return bool(awardWaitOver());
    case P::AwardPause: return bool(awardPauseOver());
    case P::FreeSeries: return bool(nextFreeGame());
    case P::GambleLossPause: return lossPauseOver();
    default: return false;
    }
}

// ---- Closing ----

void MachineEngine::close() {
    if (!allows(I::Close)) return;
    // The steps the clock would still have run, at once: the spin comes to
    // rest, an award is made, and whatever is owed reaches the credit.
    if (phase_ == P::Spinning) reelsStopped();
    if (phase_ == P::AwardWait) awardWaitOver();
    if (phase_ == P::AwardPause) awardPauseOver();
    if (phase_ == P::Gamble) {
        if (RecalledGame* g = currentGame()) g->gambleResult = game_.gamblestake;
        collectGambleStake();
        phase_ = P::Idle;
    }
    // A series with games still to play stays in the store with its total and
    // goes on at the next start; one that has ended is collected now.
    if (phase_ == P::AwaitingCollect) collectTotal();
    autoplay_ = false;
    saveNow();
    phase_ = P::Closed;
}

} // namespace slots
