// A spin as the player sees it: the press, the reels scrolling to the stops
// the engine drew, the stop sounds, and the close of the spin (the win sound,
// the animations, the award, the win in the credit).

#include <QLabel>
#include <QScreen>

#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

#include "game/evaluation.h"
#include "game/reels.h"
#include "machinewindow.h"
#include "pictures.h"
#include "timings.h"

namespace slots::machine {

namespace {

using Tops = std::array<int, kReels + 1>;

// The whole scroll, worked out before it starts so that each step knows the
// next one and the strips can be drawn on their way to it.
struct ScrollPlan {
    std::vector<Tops> steps; // every reel's top at each step, a sleep apart
    // Reel k's stop sounds play at the start of this step (reel 5's: of the settle).
    std::array<std::size_t, kReels + 1> stopsBefore{};
};

ScrollPlan planScroll(const timings::ScrollSpeed& speed, const std::array<std::int32_t, kReels + 1>& reeltop,
                      const std::array<bool, kReels + 1>& held, Tops tops) {
    using namespace timings;
    ScrollPlan plan;
    auto set = [&](int reel, int top) {
        if (!held[reel]) tops[reel] = top;
    };
    auto step = [&] { plan.steps.push_back(tops); };

    // Phase 1: reel 1 stops after six passes; the others run with it.
    {
        const int T = reeltop[1];
        for (int pass = 0; pass < kFirstReelPasses; ++pass) {
            for (int p = T - kScrollLeadTwips; p <= T; p += speed.stepTwips) {
                set(1, p + kOvershootTwips);
                for (int r = 2; r <= kReels; ++r) set(r, p);
                step();
            }
        }
    }
    int R = reeltop[1] + kOvershootTwips;
    plan.stopsBefore[1] = plan.steps.size();

    // Phases 2 to 5: reel k stops while reel k-1 creeps back to its rest.
    for (int k = 2; k <= kReels; ++k) {
        const int T = reeltop[k];
        int b = 0;
        for (int pass = 0; pass < speed.passes; ++pass) {
            for (int p = T - kScrollLeadTwips; p <= T; p += speed.stepTwips) {
                if (b < kOvershootTwips) {
                    b += kSettleStepTwips;
                    set(k - 1, R - b);
                }
                set(k, p + kOvershootTwips);
                for (int r = k + 1; r <= kReels; ++r) set(r, p);
                step();
            }
        }
        R = reeltop[k] + kOvershootTwips;
        plan.stopsBefore[k] = plan.steps.size();
    }

    // Reel 5 settles back to its rest.
    for (int b = 0; b <= kOvershootTwips; b += kLastSettleStepTwips) {
        set(kReels, R - b);
        step();
    }
    return plan;
}

// The course of one reel from step i to the next (none after the last step).
StripCourse courseOf(const ScrollPlan& plan, std::size_t i, int reel, const timings::ScrollSpeed& speed,
                     std::int64_t now) {
    if (i + 1 >= plan.steps.size()) return StripCourse{};
    return StripCourse{now, speed.sleepMs, plan.steps[i + 1][reel], speed.stepTwips};
}

// Milliseconds between two refreshes of the screen the window is on.
double frameInterval(const QWidget& window) {
    const QScreen* screen = window.screen();
    double hz = screen ? screen->refreshRate() : 0;
    if (!(hz >= timings::kMinRefreshHz && hz <= timings::kMaxRefreshHz)) hz = timings::kFallbackRefreshHz;
    return 1000.0 / hz;
}

// Calls tick at the display's refresh on the clock, from now until it goes.
// Frame n falls due at n intervals from the start, so timer lateness does not
// stretch the interval; frames missed behind a busy moment are skipped. A
// timer rather than QWindow::requestUpdate: on X11 without a compositor that
// is a 5 ms timer, not the vertical blank, and the clock lets tests run the
// frames on virtual time.
class FramePulse {
public:
    FramePulse(ClockScope& scope, double intervalMs, std::function<void()> tick)
        : scope_(scope), start_(scope.now()), interval_(intervalMs), tick_(std::move(tick)) {
        arm(0);
    }
    ~FramePulse() { scope_.cancel(pending_); }
    FramePulse(const FramePulse&) = delete;
    FramePulse& operator=(const FramePulse&) = delete;

private:
    void arm(std::int64_t n) {
        const std::int64_t due = start_ + std::llround(static_cast<double>(n) * interval_);
        const std::int64_t wait = std::max<std::int64_t>(0, due - scope_.now());
        pending_ = scope_.schedule(static_cast<int>(wait), [this, n] {
            pending_ = 0;
            const auto behind = static_cast<std::int64_t>(static_cast<double>(scope_.now() - start_) / interval_);
            arm(std::max(n + 1, behind + 1));
            if (tick_) tick_();
        });
    }

    ClockScope& scope_;
    std::int64_t start_;
    double interval_;
    std::function<void()> tick_;
    Clock::Id pending_ = 0;
};

} // namespace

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

Task MachineWindow::scrollReels() {
    using namespace timings;
    const ScrollSpeed& speed = scrollSpeedFor(engine_.record().reelspeed);
    const MachineState& m = engine_.game();
    const bool free = engine_.spinIsFree();
    std::array<bool, kReels + 1> held{};
    for (int r = 2; r <= 4; ++r) held[r] = m.heldreel[r] > 0;
    Tops from{};
    for (int r = 1; r <= kReels; ++r) from[r] = reelWindows_[r]->strip()->top();
    const ScrollPlan plan = planScroll(speed, m.reeltop, held, from);

    // Free games keep the reels quiet: their music plays on. Reels 4 and 5
    // sound a landing only with a second scatter in the spin.
    auto stopped = [&](int k) {
        if (!free && !held[k]) play(Sound::ReelStop);
        const bool landingCounts = k <= 3 || m.tables.scattercount > 1;
        if (m.tables.scattercell[k] != 0 && landingCounts && !free) play(scatterLanding(k));
    };

    // The frames: at the display's refresh, each strip drawn where the clock
    // puts it between its steps.
    const double frameMs = frameInterval(*reelWindows_[1]);
    for (int r = 1; r <= kReels; ++r) {
        reelWindows_[r]->startFrames(services_.clock, frameMs);
        const StripPose fullPace{0, static_cast<double>(speed.stepTwips) / speed.sleepMs, true};
        reelWindows_[r]->prepareBlur(reelWindows_[r]->blurPixels(fullPace));
    }
    FramePulse frames(scope_, frameMs, [this] {
        for (int r = 1; r <= kReels; ++r) reelWindows_[r]->frame();
    });

    for (std::size_t i = 0; i < plan.steps.size(); ++i) {
        for (int k = 1; k <= kReels; ++k)
            if (plan.stopsBefore[k] == i) stopped(k);
        const std::int64_t now = services_.clock.now();
        for (int r = 1; r <= kReels; ++r)
            reelWindows_[r]->strip()->setStep(plan.steps[i][r], courseOf(plan, i, r, speed, now));
        co_await slots::machine::pause(scope_, speed.sleepMs);
    }
    for (int r = 1; r <= kReels; ++r) reelWindows_[r]->stopFrames();
}

} // namespace slots::machine
