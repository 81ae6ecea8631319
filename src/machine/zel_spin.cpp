// The spin: the play buttons, the reel chain, the evaluation's display steps
// and the reel scroll. The money part of a spin is one call into src/game.

#include <QLabel>

#include "game/checked.h"
#include "game/evaluation.h"
#include "game/reels.h"
#include "timings.h"
#include "zel.h"

namespace slots::machine {

void zel::play_Click(int index) {
    // One spin at a time: the buttons that start one are locked while it runs,
    // and a press from code waits for the running spin to settle.
    if (exited_ || spinRunning_ || index < 1 || index > 6) return;
    playSpin(index).start();
}

void zel::enableSpinControls(bool on) {
    COINSIN_->setEnabled(on);
    notes_->setEnabled(on);
    for (int k = 1; k <= 6; ++k) play_[k]->setEnabled(on);
    for (int k = 1; k <= 5; ++k) payline_[k]->setEnabled(on);
}

Task zel::playSpin(int index) {
    spinRunning_ = true;
    spinEntryFrame_ = __builtin_frame_address(0);
    MachineState& m = m_;

    if (m.freespinmode != -1) {
        sound(124);
        m.autotick = 0;
        frames_ = AnimationFrames{};
        m.multiplierpic = 0;
        autoplayon_->setEnabled(false);
        if (m.freespinmode == 0) {
            m.lastcollect = 0;
            m.gamblestake = 0;
            m.freespintotal = 0;
            m.rollcount = 0;
        }
        if (!(m.freespinsplayed < m.freespinstarget)) {
            m.betperline = static_cast<std::int16_t>(betOfButton(index));
            if (g_.bank < stakeOf(m)) {
                sound(125);
                pannomoney_->show();
                enableSpinControls(true);
                m.autoplaymode = 0;
                autoplayon_->show();
                spinRunning_ = false;
                Q_EMIT spinSettled();
                co_return;
            }
            pannomoney_->hide();
        }
    }

    // Locked: nothing that could start or fund another spin can be pressed,
    // and the player's input waits until the spin is settled.
    gate_->close();
    enableSpinControls(false);
    tmrlineflash_->stop();
    Timerscatters_->stop();
    Timer4_->stop();
    doublebutton_->setEnabled(false);

    if (m.freespinmode == 0) {
        LABWIN_->setText(QStringLiteral("Good Luck"));
        lblwin_->setText(QStringLiteral(" "));
        lbllast_->setText(QString::number(stakeOf(m)));
        showCredit();
        Timerwincounter_->stop();
    }
    for (int reel = 1; reel <= 5; ++reel) m.tables.scattercell[reel] = 0;
    for (int line = 1; line <= kLines; ++line) m.linecount[line] = 0;

    co_await spinreel1();

    m.keycount = 0;
    autoplayon_->setEnabled(true);
    // The spin is settled: what the player did meanwhile is handled now, with
    // the play buttons still locked as they were.
    gate_->open();

    for (g_.lineindex = 1; g_.lineindex <= 26; ++g_.lineindex) lin_[g_.lineindex]->setEnabled(false);
    if (m.autoplaymode == 0) enableSpinControls(true);

    spinRunning_ = false;
    Q_EMIT spinSettled();

    if (m.spinwin > 0 || m.autoplaymode == 0 || exited_) co_return;
    // A losing autoplay spin starts the next at once, as a posted press so the
    // stack does not grow with the number of spins.
    const int next = buttonOfBet(m.betperline);
    scope_.schedule(0, [this, next] { play_Click(next); });
}

Task zel::spinreel1() {
    doublebutton_->setEnabled(false);
    pannomoney_->hide();
    tmrlineflash_->stop();
    Timerscatters_->stop();
    Timer4_->stop();
    timerwild_->stop();
    Timerrespin_->stop();
    // The marker loops leave lineindex at 27; the line flash goes on from there.
    for (g_.lineindex = 1; g_.lineindex <= m_.linesplayed; ++g_.lineindex) lin_[g_.lineindex]->show();
    for (; g_.lineindex <= 26; ++g_.lineindex) lin_[g_.lineindex]->show();
    for (int k = 1; k <= 6; ++k) lineflash_[k]->setVisible(false);
    for (int cell = 1; cell <= kCells; ++cell) {
        flasher_[cell]->hide();
        flasher_[cell]->setPixmap(imageList1_->picture(12));
    }
    // Draw, score and book, redrawn until a result stands (the payout level).
    lastDraw_ = drawScoreAndBook(m_, g_, services_.random);
    co_await evaluatespin();
}

Task zel::evaluatespin() {
    MachineState& m = m_;
    if (m.freespinmode == 0) showCredit();
    co_await scrollreels();
    finishHeldReels(m);

    if (m.freespinmode == 0 && m.tables.scattercount <= 2) {
        const int winSound = winSoundFor(m.spinwin);
        if (winSound != 0)
            sound(winSound);
        else
            m.rollstep = 0;
    }
    m.autodelay = 15;
    if (m.spinwin == 0) m.autotick = 30;
    if (m.tables.scattercount >= 2) Timerscatters_->start();
    if (m.tables.scattercount >= 3) co_await freeGameAward();

    for (m.loopindex = 1; m.loopindex <= m.linesplayed; ++m.loopindex) {
        const int n = m.loopindex;
        if (n > kLines) continue;
        if (m.tables.wildline[n] >= 1 && m.freespinsplayed == 0) Timer4_->start();
        if (m.tables.wildline[n] >= 1 && m.freespinmode == -1) timerwild_->start();
        if (m.linecount[n] >= 2) tmrlineflash_->start();
    }

    if (m.freespinmode == -1) {
        co_await freeGameContinuation();
        co_return;
    }
    checkedAdd(g_.bank, m.spinwin);
    if (m.spinwin == 0) {
        LABWIN_->setText(QStringLiteral("No Win"));
        lblwin_->setText(QString());
    } else {
        Timerwincounter_->start();
    }
    if (m.spinwin > 0 && m.freespinstarget == 0 && m.autoplaymode == 0) doublebutton_->setEnabled(true);
}

void zel::setStrip(int reel, int topTwips) { reel_[reel]->strip()->setTop(topTwips); }

Task zel::scrollreels() {
    using namespace timings;
    const ScrollSpeed& speed = scrollSpeedFor(g_.reelspeed);
    const MachineState& m = m_;
    const bool free = m.freespinmode == -1;
    auto held = [&m](int reel) { return reel >= 2 && reel <= 4 && m.heldreel[reel] > 0; };

    // Phase 1: reel 1 stops after six passes; the others run with it.
    {
        const int T = m.reeltop[1];
        for (int pass = 0; pass < kFirstReelPasses; ++pass) {
            for (int p = T - kScrollLeadTwips; p <= T; p += speed.stepTwips) {
                setStrip(1, p + kOvershootTwips);
                for (int r = 2; r <= 5; ++r)
                    if (!held(r)) setStrip(r, p);
                co_await pauseFor(speed.sleepMs);
            }
        }
    }
    int R = m.reeltop[1] + kOvershootTwips;
    if (!free) sound(116);
    if (m.tables.scattercell[1] != 0 && !free) sound(119);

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
                co_await pauseFor(speed.sleepMs);
            }
        }
        R = m.reeltop[k] + kOvershootTwips;
        if (!free && !held(k)) sound(116);
        const int landing[6] = {0, 119, 120, 121, 122, 123};
        // Reels 4 and 5 sound a landing only with a second scatter in the spin.
        const bool landingCounts = k <= 3 || m.tables.scattercount > 1;
        if (m.tables.scattercell[k] != 0 && landingCounts && !free) sound(landing[k]);
    }

    // Reel 5 settles back to its rest.
    for (int b = 0; b <= kOvershootTwips; b += kLastSettleStepTwips) {
        setStrip(5, R - b);
        co_await pauseFor(speed.sleepMs);
    }
}

} // namespace slots::machine
