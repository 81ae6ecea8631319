// A spin as the player sees it: the press, the reels scrolling to the stops
// the engine drew, the stop sounds, and the close of the spin (the win sound,
// the animations, the award, the win in the credit).

#include <QLabel>

#include <algorithm>

#include "game/evaluation.h"
#include "game/reels.h"
#include "machinewindow.h"
#include "pictures.h"
#include "timings.h"

namespace slots::machine {

void MachineWindow::onBetButton(int k) {
    if (!acceptsInput()) return;
    startSpin(k, SpinCause::BetButton);
}

void MachineWindow::startSpin(int betButton, SpinCause cause) {
    // One spin at a time: a press from code waits for the running one to settle.
    if (busy_ || exited_) return;
    const SpinStart s = engine_.spin(betButton, cause == SpinCause::Autoplay);
    if (s.refusal == Refusal::NotEnoughCredit) {
        // The press itself clicks; then the machine says there is not enough.
        play(Sound::Click);
        refusedForCredit(cause);
        return;
    }
    if (!s) return;
    // The press: its click, and the pacing and the animations start afresh.
    play(Sound::Click);
    p_.autotick = 0;
    p_.frames = AnimationFrames{};
    lockForSpin(false);
    spinSequence(false).start();
}

void MachineWindow::startFreeGame() {
    if (busy_ || exited_) return;
    if (!engine_.nextFreeGame()) return;
    // The free game's multiplier picked its badge; its animation starts there.
    p_.frames.badge = badgeStart(engine_.game().freespinmultiplier);
    lockForSpin(true);
    spinSequence(true).start();
}

void MachineWindow::refusedForCredit(SpinCause cause) {
    // No money moves; the machine says so, and autoplay (if it ran) is over.
    p_.noCreditShown = true;
    if (cause == SpinCause::SpaceBar) {
        play(Sound::BattleHymn);
        setFocus();
    } else {
        play(Sound::FallingBuzz);
        autoplayTimer_->stop();
    }
    present();
}

void MachineWindow::lockForSpin(bool freeGame) {
    lineFlashTimer_->stop();
    scatterTimer_->stop();
    wildTimer_->stop();
    freeGameWildTimer_->stop();
    nextFreeGameTimer_->stop();
    stopLineFlash();
    if (!freeGame) {
        winLabel_->setText(QStringLiteral("Good Luck"));
        winDollarsLabel_->setText(QStringLiteral(" "));
        lastBetLabel_->setText(QString::number(engine_.stake()));
        // The stake has left the credit; the win joins it when the reels stop.
        showCredit();
        winCounterTimer_->stop();
    }
    hideNoCreditPanel();
    // Every marker shows again; the marker loop leaves the flash's blink at 27.
    for (int k = 1; k <= kMarkers; ++k) markers_[k]->show();
    p_.flash.blink = 27;
    for (int k = 1; k <= 6; ++k) lineSegments_[k]->setVisible(false);
    for (int cell = 1; cell <= kCells; ++cell) {
        highlightBoxes_[cell]->hide();
        highlightBoxes_[cell]->setPixmap(scatterFrames_->picture(pictures::kRestingTile));
    }
}

Task MachineWindow::spinSequence(bool freeGame) {
    busy_ = true;
    // The player's input waits until the spin is settled.
    gate_->close();
    present();
    co_await scrollReels();
    if (exited_) co_return;

    const SpinSettled settled = engine_.reelsStopped();
    closingSteps(freeGame);
    if (settled.end == SpinEnd::AwardWaits) {
        co_await awardSequence();
        if (exited_) co_return;
    }
    startFeatureTimers(freeGame);
    if (settled.end == SpinEnd::AwardWaits)
        presentContinuation(engine_.awardPauseOver());
    else if (settled.end == SpinEnd::PaidSettled) {
        const MachineState& m = engine_.game();
        if (m.spinwin == 0) {
            winLabel_->setText(QStringLiteral("No Win"));
            winDollarsLabel_->setText(QString());
        } else {
            winCounterTimer_->start();
        }
    } else {
        presentContinuation(settled);
    }
    settleSpin();
}

// What follows the reels' stop on every spin: the win sound of a paid spin,
// the pacing of autoplay and the scatter animation.
void MachineWindow::closingSteps(bool freeGame) {
    const MachineState& m = engine_.game();
    p_.rollUp.step = m.spinwin > 0 ? 1 : 0;
    // Free games and awards play no win sound: theirs are the series' own.
    if (!freeGame && m.tables.scattercount <= 2) {
        const int resource = winSoundFor(m.spinwin);
        if (resource != 0) play(soundOfResource(resource));
    }
    p_.autodelay = timings::kAutoplayDelayTicks;
    if (m.spinwin == 0) p_.autotick = timings::kNothingToShowTicks;
    if (m.tables.scattercount >= 2) scatterTimer_->start();
}

// The wild animations and the line flash, for the played lines that call for
// them: the paid spin's wild waves plain, a free game's (and an award's)
// carries its multiplier.
void MachineWindow::startFeatureTimers(bool freeGame) {
    const MachineState& m = engine_.game();
    const bool seriesWild = freeGame || m.inFreeGames();
    const int played = std::min<int>(m.linesplayed, kLines);
    for (int n = 1; n <= played; ++n) {
        if (m.tables.wildline[n] >= 1 && !freeGame) wildTimer_->start();
        if (m.tables.wildline[n] >= 1 && seriesWild) freeGameWildTimer_->start();
        if (m.linecount[n] >= 2) lineFlashTimer_->start();
    }
    // The flash begins its search at line 1.
    p_.flash.line = static_cast<std::int16_t>(m.linesplayed + 1);
}

void MachineWindow::settleSpin() {
    p_.keycount = 0;
    // What the player did meanwhile is handled now, against the controls as
    // the spin left them: a press held back starts nothing.
    gate_->open();
    // The markers' loop leaves the flash's blink at 27 once more.
    p_.flash.blink = 27;
    busy_ = false;
    present();
    Q_EMIT spinSettled();
    if (exited_ || engine_.game().spinwin > 0 || !engine_.autoplay()) return;
    // A losing autoplay spin presses the next at once, as a posted press so
    // the stack does not grow with the number of spins.
    scope_.schedule(0, [this] { autoplayPress(); });
}

void MachineWindow::autoplayPress() {
    // Autoplay may have ended, or the player taken a decision, since the post.
    if (busy_ || exited_ || !engine_.autoplay()) return;
    if (engine_.allows(Intent::AutoplaySpin))
        startSpin(currentBetButton(), SpinCause::Autoplay);
    else if (engine_.allows(Intent::NextFreeGame))
        startFreeGame();
}

void MachineWindow::setStrip(int reel, int topTwips) { reelWindows_[reel]->strip()->setTop(topTwips); }

Task MachineWindow::scrollReels() {
    using namespace timings;
    const ScrollSpeed& speed = scrollSpeedFor(engine_.record().reelspeed);
    const MachineState& m = engine_.game();
    const bool free = engine_.spinIsFree();
    auto held = [&m](int reel) { return reel >= 2 && reel <= 4 && m.heldreel[reel] > 0; };
    auto pause = [this](int ms) { return slots::machine::pause(scope_, ms); };

    // Phase 1: reel 1 stops after six passes; the others run with it.
    {
        const int T = m.reeltop[1];
        for (int pass = 0; pass < kFirstReelPasses; ++pass) {
            for (int p = T - kScrollLeadTwips; p <= T; p += speed.stepTwips) {
                setStrip(1, p + kOvershootTwips);
                for (int r = 2; r <= 5; ++r)
                    if (!held(r)) setStrip(r, p);
                co_await pause(speed.sleepMs);
            }
        }
    }
    int R = m.reeltop[1] + kOvershootTwips;
    // Free games keep the reels quiet: their music plays on.
    if (!free) play(Sound::ReelStop);
    if (m.tables.scattercell[1] != 0 && !free) play(scatterLanding(1));

    // Phases 2 to 5: reel k stops while reel k-1 creeps back to its rest.
    for (int k = 2; k <= 5; ++k) {
        const int T = m.reeltop[k];
        int b = 0;
        for (int pass = 0; pass < speed.passes; ++pass) {
            for (int p = T - kScrollLeadTwips; p <= T; p += speed.stepTwips) {
                if (b < kOvershootTwips) {
                    b += kSettleStepTwips;
                    if (!held(k - 1)) setStrip(k - 1, R - b);
                }
                if (!held(k)) setStrip(k, p + kOvershootTwips);
                for (int r = k + 1; r <= 5; ++r)
                    if (!held(r)) setStrip(r, p);
                co_await pause(speed.sleepMs);
            }
        }
        R = m.reeltop[k] + kOvershootTwips;
        if (!free && !held(k)) play(Sound::ReelStop);
        // Reels 4 and 5 sound a landing only with a second scatter in the spin.
        const bool landingCounts = k <= 3 || m.tables.scattercount > 1;
        if (m.tables.scattercell[k] != 0 && landingCounts && !free) play(scatterLanding(k));
    }

    // Reel 5 settles back to its rest.
    for (int b = 0; b <= kOvershootTwips; b += kLastSettleStepTwips) {
        setStrip(5, R - b);
        co_await pause(speed.sleepMs);
    }
}

} // namespace slots::machine
