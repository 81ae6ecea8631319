// The double-up gamble: a win, or a collected free-game total, risked on the
// colour or the suit of a face-down card, again and again, until a loss or
// TAKE WIN. The money is game/gamble.h; this file shows it.

#include <QAction>
#include <QLabel>

#include <algorithm>

#include "game/checked.h"
#include "timings.h"
#include "twips.h"
#include "zel.h"

namespace slots::machine {

namespace {

constexpr int kCardBack = 5;   // imagelistcards: the joker shown face down
constexpr int kIconOffset = 5; // imagelistcards: suit icon of card c is c + 5

// The result picture slides down the panel in steps of 10 twips from top 1
// without a pause in between, so only where it ends is ever seen.
constexpr int kResultLeft = 700;
constexpr int kResultLastTop = 1 + (4800 - 1) / 10 * 10;

// What a win would make of the stake: a product that does not fit leaves the
// stake as it is, and the label says so rather than promise the product.
long long stakeAfterWin(std::int32_t stake, int factor) {
    std::int32_t s = stake;
    checkedMul(s, factor);
    return s;
}

// The panel's labels have room for small stakes only; cut off, "Black/Red
// Win = 400" would read as 40. A label grows to show its whole text, within
// the panel, about its centre when its text is centred.
void fitToText(QLabel* label, const QWidget* panel) {
    const int need = label->fontMetrics().horizontalAdvance(label->text()) + 2;
    if (need <= label->width()) return;
    const QRect inner = panel->contentsRect();
    QRect r = label->geometry();
    if (label->alignment() & Qt::AlignHCenter) {
        const int centre = r.center().x();
        const int half = std::min({need / 2 + 1, centre - inner.left(), inner.right() - centre});
        r.setLeft(centre - half);
        r.setRight(centre + half);
    } else {
        r.setRight(std::min(r.left() + need - 1, inner.right()));
    }
    label->setGeometry(r);
}

} // namespace

const zel::GamblePanel& zel::gamblePanel() {
    if (!gamblePanel_.risklab) {
        auto label = [this](const char* name) { return pandouble_->findChild<QLabel*>(QString::fromLatin1(name)); };
        auto button = [this](const char* name) {
            return pandouble_->findChild<PictureButton*>(QString::fromLatin1(name));
        };
        gamblePanel_.risklab = label("risklab");
        gamblePanel_.lblblackred = label("lblblackred");
        gamblePanel_.lblsuit = label("lblsuit");
        gamblePanel_.piccardholder = label("piccardholder");
        gamblePanel_.gamblewin = label("gamblewin");
        gamblePanel_.gamblelose = label("gamblelose");
        gamblePanel_.betred = button("betred");
        gamblePanel_.betblack = button("betblack");
        gamblePanel_.cancelbet = button("cancelbet");
    }
    return gamblePanel_;
}

void zel::moveInPanel(QWidget* w, int leftTwips, int topTwips) {
    // Children of the panel lie inside its border.
    const int border = pandouble_->frameWidth();
    w->move(twipsPoint(leftTwips, topTwips) + QPoint(border, border));
}

void zel::slideResult(QLabel* picture) {
    picture->show();
    moveInPanel(picture, kResultLeft, kResultLastTop);
}

void zel::showStakeLabels() {
    const GamblePanel& p = gamblePanel();
    const std::int32_t stake = m_.gamblestake;
    p.risklab->setText(QStringLiteral("At Risk  ") + QString::number(stake));
    p.lblblackred->setText(QStringLiteral("Black/Red Win = ") + QString::number(stakeAfterWin(stake, 2)));
    p.lblsuit->setText(QStringLiteral("Suit Win = ") + QString::number(stakeAfterWin(stake, 4)));
    for (QLabel* l : {p.risklab, p.lblblackred, p.lblsuit}) fitToText(l, pandouble_);
    p.lblblackred->show();
    p.lblsuit->show();
}

void zel::doublebutton_Click() {
    // One gamble at a time; a click held back during a spin or the pause after
    // a loss finds the machine elsewhere.
    if (exited_ || spinRunning_ || gamble_.atRisk || gambleLosing_) return;
    const GamblePanel& p = gamblePanel();
    sound(124);

    p.piccardholder->setPixmap(imagelistcards_->picture(kCardBack));
    for (int k = 1; k <= 4; ++k) suitbet_[k]->setFace(imagelistcards_->picture(k + kIconOffset));

    for (int cell = 1; cell <= 15; ++cell) flasher_[cell]->hide();
    tmrlineflash_->stop();
    Timerscatters_->stop();
    Timer4_->stop();
    Timerwincounter_->stop();

    doublebutton_->setEnabled(false);
    COINSIN_->setEnabled(false);
    p.betred->setEnabled(true);
    p.betblack->setEnabled(true);
    p.cancelbet->setEnabled(true);
    pandouble_->show();
    pandouble_->raise();
    p.gamblewin->hide();
    p.gamblelose->hide();
    for (int k = 1; k <= 5; ++k) payline_[k]->setEnabled(false);
    for (int k = 1; k <= 6; ++k) play_[k]->setEnabled(false);
    // A spin started while an amount is at risk would wipe the stake: autoplay
    // and the payline view (whose return enables the play buttons) wait too.
    autoplayonWasEnabled_ = autoplayon_->isEnabled();
    paylinesMenuWasEnabled_ = Mnupaylines_->isEnabled();
    autoplayon_->setEnabled(false);
    Mnupaylines_->setEnabled(false);

    // The stake leaves the credit while it is at risk.
    gamble_ = enterGamble(m_, g_);

    LABWIN_->setText(QString::number(m_.gamblestake));
    lblwin_->setText(QString::fromStdString(dollarText(m_.gamblestake)));
    showStakeLabels();
    showCredit();

    // Keys are off while an amount is at risk.
    keyPreview_ = false;
}

void zel::betred_Click() { placeBet(GambleBet::Red, 108, 125); }
void zel::betblack_Click() { placeBet(GambleBet::Black, 103, 125); }

void zel::suitbet_Click(int index) {
    constexpr GambleBet bets[5] = {GambleBet::Red, GambleBet::Suit1, GambleBet::Suit2, GambleBet::Suit3,
                                   GambleBet::Suit4};
    constexpr int winSounds[5] = {0, 112, 111, 111, 107};
    if (index < 1 || index > 4) return;
    placeBet(bets[index], winSounds[index], 114);
}

void zel::placeBet(GambleBet bet, int winSound, int lossSound) {
    // The suit buttons stay enabled: a click on one that waited out the pause
    // after a loss reaches a hidden panel and must not draw a card.
    if (exited_ || !gamble_.atRisk) return;
    const GamblePanel& p = gamblePanel();
    sound(124);
    p.gamblewin->hide();
    p.risklab->setText(QStringLiteral("At Risk  ") + QString::number(m_.gamblestake));

    const GambleOutcome out = placeGambleBet(gamble_, bet, m_, g_, gamblecount_, services_.random);

    // Oldest card on the left, newest on the right.
    const HistoryLayout strip = historyLayout(gamblecount_);
    for (int k = 1; k <= 5; ++k)
        if (strip.left[k] != 0) moveInPanel(historypic_[k], strip.left[k], kHistoryTop);
    if (PictureButton* newest = historypic(strip.newest)) {
        newest->setFace(imagelistcards_->picture(out.card + kIconOffset));
        newest->show();
    }
    p.piccardholder->setPixmap(imagelistcards_->picture(out.card));

    if (!out.won) {
        gambleLost(lossSound).start();
        return;
    }
    sound(winSound);
    p.betred->setEnabled(true);
    p.betblack->setEnabled(true);
    p.cancelbet->setEnabled(true);
    showStakeLabels();
    slideResult(p.gamblewin);
}

Task zel::gambleLost(int lossSound) {
    const GamblePanel& p = gamblePanel();
    gambleLosing_ = true;
    doublebutton_->setEnabled(false);
    sound(lossSound);
    slideResult(p.gamblelose);
    p.lblblackred->hide();
    p.lblsuit->hide();
    p.risklab->setText(QStringLiteral("No Win  "));
    p.betred->setEnabled(false);
    p.betblack->setEnabled(false);
    p.cancelbet->setEnabled(false);

    // The machine holds still for the loss to sink in; what the player does
    // meanwhile waits and is handled afterwards.
    gate_->close();
    co_await pauseFor(timings::kGambleLostPause);

    pandouble_->hide();
    showCredit();
    LABWIN_->setText(QStringLiteral("No Win"));
    lblwin_->setText(QStringLiteral(" "));
    leaveGamble();
    gambleLosing_ = false;
    gate_->open();
}

void zel::cancelbet_Click() {
    if (exited_ || !gamble_.atRisk) return;
    pandouble_->hide();
    doublebutton_->setEnabled(false);
    // The credit gets the stake; `total` gets what the gamble added to or took
    // from the amount that went in.
    collectGamble(gamble_, m_, g_);
    sound(107);
    showCredit();
    LABWIN_->setText(QString::number(m_.gamblestake));
    lblwin_->setText(QString::fromStdString(dollarText(m_.gamblestake)));
    leaveGamble();
}

void zel::leaveGamble() {
    for (int k = 1; k <= 5; ++k) payline_[k]->setEnabled(true);
    for (int k = 1; k <= 6; ++k) play_[k]->setEnabled(true);
    COINSIN_->setEnabled(true);
    autoplayon_->setEnabled(autoplayonWasEnabled_);
    Mnupaylines_->setEnabled(paylinesMenuWasEnabled_);
    setFocus();
    keyPreview_ = true;
}

void zel::collectGambleOnExit() {
    if (gamble_.atRisk) collectGamble(gamble_, m_, g_);
}

} // namespace slots::machine
