// The double-up gamble as the player sees it: the panel, the card, the bets'
// labels and the history strip. The money is the engine's.

#include <QLabel>

#include <algorithm>

#include "game/checked.h"
#include "machinewindow.h"
#include "pictures.h"
#include "timings.h"
#include "ui/twips.h"

namespace slots::machine {

namespace {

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

void MachineWindow::moveInPanel(QWidget* w, int leftTwips, int topTwips) {
    // Children of the panel lie inside its border.
    const int border = gamble_.panel->frameWidth();
    w->move(ui::twipsPoint(leftTwips, topTwips) + QPoint(border, border));
}

void MachineWindow::slideResult(QLabel* banner) {
    banner->show();
    moveInPanel(banner, kResultLeft, kResultLastTop);
}

void MachineWindow::showStakeLabels() {
    const std::int32_t stake = engine_.atRisk();
    gamble_.riskLabel->setText(QStringLiteral("At Risk  ") + QString::number(stake));
    gamble_.colourWinLabel->setText(QStringLiteral("Black/Red Win = ") + QString::number(stakeAfterWin(stake, 2)));
    gamble_.suitWinLabel->setText(QStringLiteral("Suit Win = ") + QString::number(stakeAfterWin(stake, 4)));
    for (QLabel* l : {gamble_.riskLabel, gamble_.colourWinLabel, gamble_.suitWinLabel}) fitToText(l, gamble_.panel);
    gamble_.colourWinLabel->show();
    gamble_.suitWinLabel->show();
}

void MachineWindow::onDoubleUp() {
    if (!acceptsInput() || busy_ || !engine_.enterGamble()) return;
    play(Sound::Click);
    gamble_.card->setPixmap(cardPictures_->picture(pictures::kCardBack));
    for (int k = 1; k <= 4; ++k) gamble_.suitButtons[k]->setFace(cardPictures_->picture(pictures::suitIcon(k)));

    hideHighlightBoxes();
    stopLineFlash();
    scatterTimer_->stop();
    wildTimer_->stop();
    winCounterTimer_->stop();
    gamble_.winBanner->hide();
    gamble_.loseBanner->hide();

    showWin(engine_.atRisk());
    showStakeLabels();
    // The stake has left the credit while it is at risk.
    showCredit();
    present();
}

void MachineWindow::onBetRed() { placeBet(GambleBet::Red, Sound::OrganRun, Sound::FallingBuzz); }
void MachineWindow::onBetBlack() { placeBet(GambleBet::Black, Sound::FourBellsInC, Sound::FallingBuzz); }

void MachineWindow::onSuitBet(int k) {
    constexpr GambleBet bets[5] = {GambleBet::Red, GambleBet::Suit1, GambleBet::Suit2, GambleBet::Suit3,
                                   GambleBet::Suit4};
    constexpr Sound winSounds[5] = {Sound::Click, Sound::TillDrawer, Sound::BrassScale, Sound::BrassScale,
                                    Sound::BrassFlourish};
    if (k < 1 || k > 4) return;
    placeBet(bets[k], winSounds[k], Sound::BattleHymn);
}

void MachineWindow::placeBet(GambleBet bet, Sound winSound, Sound lossSound) {
    // The suit buttons stay enabled: a click on one after the gamble has
    // ended reaches no amount at risk and draws no card.
    if (!acceptsInput() || !engine_.allows(Intent::GambleBet)) return;
    play(Sound::Click);
    gamble_.winBanner->hide();
    gamble_.riskLabel->setText(QStringLiteral("At Risk  ") + QString::number(engine_.atRisk()));

    const CardDrawn drawn = engine_.gambleBet(bet);
    if (!drawn) return;

    // Oldest card on the left, newest on the right.
    const HistoryLayout strip = historyLayout(engine_.cardsDrawn());
    for (int k = 1; k <= 5; ++k)
        if (strip.left[k] != 0) moveInPanel(gamble_.historyButtons[k], strip.left[k], kHistoryTop);
    if (PictureButton* newest = historyButton(strip.newest)) {
        newest->setFace(cardPictures_->picture(pictures::suitIcon(drawn.card)));
        newest->show();
    }
    gamble_.card->setPixmap(cardPictures_->picture(pictures::cardFace(drawn.card)));

    if (!drawn.won) {
        gambleLost(lossSound).start();
        return;
    }
    play(winSound);
    showStakeLabels();
    slideResult(gamble_.winBanner);
    present();
}

Task MachineWindow::gambleLost(Sound lossSound) {
    play(lossSound);
    slideResult(gamble_.loseBanner);
    gamble_.colourWinLabel->hide();
    gamble_.suitWinLabel->hide();
    gamble_.riskLabel->setText(QStringLiteral("No Win  "));
    present();

    // The machine holds still for the loss to sink in; what the player does
    // meanwhile waits and is handled afterwards.
    gate_->close();
    co_await pause(scope_, timings::kGambleLostPause);
    if (exited_) co_return;

    engine_.lossPauseOver();
    showCredit();
    winLabel_->setText(QStringLiteral("No Win"));
    winDollarsLabel_->setText(QStringLiteral(" "));
    leaveGamble();
    gate_->open();
}

void MachineWindow::onGambleTakeWin() {
    if (!acceptsInput() || !engine_.allows(Intent::GambleTakeWin)) return;
    const std::int32_t stake = engine_.atRisk();
    engine_.gambleTakeWin();
    play(Sound::BrassFlourish);
    showCredit();
    showWin(stake);
    leaveGamble();
}

void MachineWindow::leaveGamble() {
    setFocus();
    present();
}

} // namespace slots::machine
