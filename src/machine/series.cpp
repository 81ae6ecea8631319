// Free games as the player sees them: the award, each game's win held on
// screen, the next game when the animations have run, Take Win; and the win
// counter and the scatter and wild animations.

#include <QAction>
#include <QLabel>
#include <QPainter>

#include "game/checked.h"
#include "game/freegames.h"
#include "machinewindow.h"
#include "timings.h"

namespace slots::machine {

namespace {

const QString kRemaining = QStringLiteral("     Freespins Remaining =  ");

} // namespace

Task MachineWindow::awardSequence() {
    using namespace timings;
    play(Sound::FreeGamesWon);
    // Until the clock's second has turned five times: 4 to 5 seconds. The
    // window takes the player's input meanwhile, though nothing the engine
    // allows in the award wait can start or fund a spin.
    const int wait = kFreeGameAwardWait - static_cast<int>(scope_.now() % 1000);
    gate_->open();
    co_await pause(scope_, wait);
    gate_->close();
    if (exited_) co_return;

    const Award award = engine_.awardWaitOver();
    autoplayTimer_->stop();
    const MachineState& m = engine_.game();
    p_.seriesCaptions = true;
    p_.freeGameWinShown = true;
    winLabel_->setText(QString::number(m.freespintotal));
    winDollarsLabel_->setText(QString::fromStdString(dollarText(m.spinwin)));
    freeGameWinLabel_->setText(QString::number(m.spinwin));
    freeGamesLabel_->setText(QStringLiteral("  Freegames Won = ") + QString::number(award.announced));
    present();

    if (engine_.record().soundonoff == -1) services_.sound.play(resourceOf(Sound::FreeGameMusic), true);
    // Input stays held: the spin still has the gate closed.
    co_await pause(scope_, kFreeGameAwardPause);
}

void MachineWindow::resumeSeries() {
    const MachineState& m = engine_.game();
    p_.seriesCaptions = true;
    p_.freeGameWinShown = true;
    showWin(m.freespintotal);
    freeGameWinLabel_->setText(QString());
    if (engine_.phase() == Phase::FreeSeries) {
        freeGamesLabel_->setText(kRemaining + QString::number(freeGamesRemaining(m)));
        // Nothing of a last game to show: the next one may start at once.
        p_.autotick = timings::kNothingToShowTicks;
        nextFreeGameTimer_->start();
        if (engine_.record().soundonoff == -1) services_.sound.play(resourceOf(Sound::FreeGameMusic), true);
    } else {
        freeGamesLabel_->setText(QStringLiteral("Freespins Completed          "));
    }
    present();
}

void MachineWindow::presentContinuation(const SpinSettled& s) {
    if (s.continuation.showRemaining)
        freeGamesLabel_->setText(kRemaining + QString::number(s.continuation.remaining));
    switch (s.end) {
    case SpinEnd::SeriesGoesOn:
        winCounterTimer_->start();
        break;
    case SpinEnd::SeriesCompleted: {
        const MachineState& m = engine_.game();
        freeGamesLabel_->setText(QStringLiteral("Freespins Completed          "));
        winLabel_->setText(QString::number(m.freespintotal));
        winDollarsLabel_->setText(QString::fromStdString(dollarText(m.spinwin)));
        freeGameWinLabel_->setText(QString::number(m.spinwin));
        break;
    }
    case SpinEnd::SeriesCollected:
        freeGamesLabel_->setText(QStringLiteral("Freespins Completed          "));
        autoplayTimer_->start();
        presentCollect(s.collected);
        // The counter runs on the last game's win until the next spin stops it.
        winCounterTimer_->start();
        break;
    default:
        break;
    }
    present();
}

// ---- The win counter ----

void MachineWindow::onWinCounterTick() {
    if (engine_.game().inFreeGames()) {
        freeGameHoldTick();
        return;
    }
    const RollTick tick = rollUpTick(p_.rollUp, engine_.game().spinwin, engine_.record().winroll);
    showWin(tick.shown);
    if (tick.finished) {
        // The win is already in the credit; the labels catch up now.
        showCredit();
        winCounterTimer_->stop();
    }
}

void MachineWindow::freeGameHoldTick() {
    const MachineState& m = engine_.game();
    // A free game's win is shown whole and held for a moment.
    p_.rollUp.count = m.spinwin;
    checkedAdd(p_.freeGameHold, 1);
    if (p_.freeGameHold >= timings::kFreeGameHoldTicks) {
        p_.freeGameHold = 0;
        showWin(m.freespintotal);
        winCounterTimer_->stop();
        freeGameWinLabel_->setText(QString::number(m.spinwin));
        p_.rollUp = RollUp{};
        nextFreeGameTimer_->start();
        return;
    }
    showWin(static_cast<long long>(m.freespintotal) - m.spinwin + p_.rollUp.count);
    freeGameWinLabel_->setText(QString::number(p_.rollUp.count));
}

void MachineWindow::onNextFreeGameTick() {
    // The next free game waits for the one before to be settled, and for the
    // animations of its result to have run.
    if (busy_ || !engine_.allows(Intent::NextFreeGame)) return;
    if (p_.autotick <= timings::kFreeGameReadyTicks) return;
    freeGamesLabel_->setText(kRemaining + QString::number(freeGamesRemaining(engine_.game())));
    freeGameWinLabel_->setText(QString());
    p_.autotick = 0;
    startFreeGame();
}

// ---- Take Win ----

void MachineWindow::onTakeWin() {
    if (!acceptsInput() || !engine_.allows(Intent::Collect)) return;
    presentCollect(engine_.collect());
    present();
}

void MachineWindow::presentCollect(std::int32_t amount) {
    // The till drawer also ends the free-game music.
    play(Sound::TillDrawer);
    p_.keycount = 0;
    p_.rollUp = RollUp{};
    p_.autotick = 0;
    showWin(amount);
    showCredit();
    p_.seriesCaptions = false;
    p_.freeGameWinShown = false;
    if (engine_.autoplay()) return;
    autoplayTimer_->stop();
    focusBetButton();
}

// ---- Feature animations ----

void MachineWindow::onScatterTick() {
    countAnimationTick(p_.autotick, lineFlashTimer_->isEnabled());
    const AnimationTick t = scatterTick(p_.frames, engine_.game());
    for (int i = 0; i < t.count; ++i) {
        QLabel* box = highlightBox(t.cells[i].cell);
        if (!box) continue;
        box->setPixmap(scatterFrames_->picture(t.cells[i].picture));
        box->show();
    }
}

void MachineWindow::onWildTick() {
    countAnimationTick(p_.autotick, lineFlashTimer_->isEnabled());
    const AnimationTick t = wildTick(p_.frames, engine_.game());
    // Visibility is the line flash's business: it uncovers a wild on a shown line.
    for (int i = 0; i < t.count; ++i)
        if (QLabel* box = highlightBox(t.cells[i].cell)) box->setPixmap(wildFrames_->picture(t.cells[i].picture));
}

void MachineWindow::onFreeGameWildTick() {
    countAnimationTick(p_.autotick, lineFlashTimer_->isEnabled());
    const AnimationTick t = freeWildTick(p_.frames, engine_.game());
    for (int i = 0; i < t.count; ++i) showBadgedWild(t.cells[i].cell, t.cells[i].picture, t.cells[i].badge);
}

void MachineWindow::showBadgedWild(int cell, int frame, int badge) {
    QLabel* box = highlightBox(cell);
    if (!box) return;
    QPixmap picture = wildFrames_->picture(frame);
    const QPixmap overlay = wildFrames_->picture(badge);
    if (!picture.isNull() && !overlay.isNull()) {
        // The badge's own background is transparent: the eagle shows through.
        QPainter p(&picture);
        p.drawPixmap(0, 0, overlay);
    }
    box->setPixmap(picture);
}

} // namespace slots::machine
