// Free games, the free-game win hold and collect, the feature animations,
// coins and notes, the keyboard and autoplay.

#include <QAction>
#include <QLabel>
#include <QPainter>

#include "game/animation.h"
#include "game/checked.h"
#include "game/credits.h"
#include "game/freegames.h"
#include "store/playerstore.h"
#include "timings.h"
#include "zel.h"

namespace slots::machine {

namespace {

QString coinsText(long long cents) { return QString::number(cents); }
QString dollars(long long cents) { return QString::fromStdString(dollarText(cents)); }

QString noticeText() {
    const char* lines[] = {" ..............PLEASE READ.................",
                           " When you use this function all other Functions are",
                           "   unavailable to you until you turn the Autoplay OFF ",
                           " To turn Autoplay OFF Click on the Autoplayoff button.",
                           "  ",
                           "  This message will not appear again"};
    QString text;
    for (const char* line : lines) {
        if (!text.isEmpty()) text += QChar(13);
        text += QString::fromLatin1(line);
    }
    return text;
}

QString noteLimitText() {
    return QStringLiteral("Sorry... You've reached the limit, ") + QChar(13) +
           QStringLiteral("Please lose some more first") + QChar(13) + QStringLiteral("(Shouldn't take toooo long !!!)");
}

const QString kTitle = QStringLiteral("Slots_zel");
const QString kRemaining = QStringLiteral("     Freespins Remaining =  ");

} // namespace

// ---- Free games ----

Task zel::freeGameAward() {
    using namespace timings;
    MachineState& m = m_;
    sound(118);
    awardWinPending_ = true;
    // Until the clock's second has turned five times: 4 to 5 seconds. The
    // window takes the player's input meanwhile; every control that could
    // start a spin is locked.
    const int wait = kFreeGameAwardWait - static_cast<int>(scope_.now() % 1000);
    const bool held = gate_->isClosed();
    if (held) gate_->open();
    co_await pauseFor(wait);
    if (held) gate_->close();
    if (exited_) co_return;

    const int announced = awardFreeGames(m, g_);
    awardWinPending_ = false;
    tmrautospin_->stop();

    LABLASTBET_->hide();
    lbllast_->hide();
    LABTHISWIN_->show();
    Lblcurrentwin_->show();
    LABWIN_->setText(coinsText(m.freespintotal));
    lblwin_->setText(dollars(m.spinwin));
    Lblcurrentwin_->setText(coinsText(m.spinwin));
    for (QAction* a : {Mnupaylines_, mnuplayer_, mnuabout_, mnuptble_}) a->setEnabled(false);
    notes_->hide();
    autoplayon_->hide();
    autoplayoff_->hide();
    autoplayon_->setEnabled(false);
    autoplayoff_->setEnabled(false);
    keyPreview_ = false;
    for (int k = 1; k <= 6; ++k) play_[k]->hide();
    for (int k = 1; k <= 5; ++k) payline_[k]->hide();
    COINSIN_->hide();
    doublebutton_->hide();
    spinsleft_->setText(QStringLiteral("  Freegames Won = ") + QString::number(announced));
    spinsleft_->show();

    sound(117, true);
    // Input stays held: the spin still has the gate closed.
    co_await pauseFor(kFreeGameAwardPause);
}

Task zel::freeGameContinuation() {
    MachineState& m = m_;
    if (exited_) co_return;
    spinsleft_->show();
    const Continuation c = continueSeries(m);
    if (c.showRemaining) spinsleft_->setText(kRemaining + QString::number(c.remaining));
    if (!c.completed) {
        Timerwincounter_->start();
        co_return;
    }
    spinsleft_->setText(QStringLiteral("Freespins Completed          "));
    if (m.autoplaymode == 10) {
        tmrautospin_->start();
        takewin_Click();
        Timerwincounter_->start();
        co_return;
    }
    LABWIN_->setText(coinsText(m.freespintotal));
    lblwin_->setText(dollars(m.spinwin));
    Lblcurrentwin_->setText(coinsText(m.spinwin));
    takewin_->setEnabled(true);
    takewin_->show();
}

void zel::freeGameWinCounterTick() {
    MachineState& m = m_;
    // A free game's win is shown whole and held for a moment.
    m.rollcount = m.spinwin;
    checkedAdd(freeGameHold_, 1);
    if (freeGameHold_ >= kFreeGameHoldTicks) {
        freeGameHold_ = 0;
        LABWIN_->setText(coinsText(m.freespintotal));
        lblwin_->setText(dollars(m.freespintotal));
        Timerwincounter_->stop();
        Lblcurrentwin_->setText(coinsText(m.spinwin));
        m.rollcount = 0;
        m.rollstep = 0;
        takewin_->setEnabled(false);
        Timerrespin_->start();
        return;
    }
    const long long shown = static_cast<long long>(m.freespintotal) - m.spinwin + m.rollcount;
    LABWIN_->setText(coinsText(shown));
    lblwin_->setText(dollars(shown));
    Lblcurrentwin_->setText(coinsText(m.rollcount));
}

void zel::Timerrespin_Timer() {
    // The next free game waits for the one before to be settled.
    if (spinRunning_) return;
    MachineState& m = m_;
    const int button = buttonOfBet(m.betperline);
    if (m.autotick <= 20) return;
    spinsleft_->setText(kRemaining + QString::number(freeGamesRemaining(m)));
    Lblcurrentwin_->setText(QString());
    m.autotick = 0;
    play_Click(button);
    keyPreview_ = false;
}

void zel::takewin_Click() {
    MachineState& m = m_;
    sound(112);
    const std::int32_t collected = collectSeries(m, g_);
    LABWIN_->setText(coinsText(collected));
    lblwin_->setText(dollars(collected));
    showCredit();

    spinsleft_->hide();
    for (int k = 1; k <= 6; ++k) {
        play_[k]->setEnabled(true);
        play_[k]->show();
    }
    for (int k = 1; k <= 5; ++k) {
        payline_[k]->show();
        payline_[k]->setEnabled(true);
    }
    LABLASTBET_->show();
    lbllast_->show();
    LABTHISWIN_->hide();
    Lblcurrentwin_->hide();
    notes_->show();
    COINSIN_->show();
    doublebutton_->show();

    if (m.autoplaymode > 0) {
        for (QAction* a : {Mnupaylines_, mnuplayer_, mnuabout_, mnuptble_}) a->setEnabled(false);
        autoplayoff_->show();
        autoplayoff_->setEnabled(true);
        autoplayon_->hide();
        return;
    }
    for (QAction* a : {Mnupaylines_, mnuplayer_, mnuabout_, mnuptble_}) a->setEnabled(true);
    autoplayon_->show();
    autoplayon_->setEnabled(true);
    autoplayoff_->hide();
    COINSIN_->show();
    COINSIN_->setEnabled(true);
    notes_->setEnabled(true);
    tmrautospin_->stop();
    doublebutton_->show();
    doublebutton_->setEnabled(true);
    takewin_->hide();
    keyPreview_ = true;
    if (PictureButton* b = play(buttonOfBet(m.betperline))) b->setFocus();
}

void zel::creditSeriesAtExit() {
    MachineState& m = m_;
    if (awardWinPending_) {
        // Left mid-award: the awarding spin's win belongs to the series. It
        // moves there, so the rest of that spin cannot credit it again.
        checkedAdd(m.freespintotal, m.spinwin);
        m.spinwin = 0;
        awardWinPending_ = false;
    }
    // Outside a series the total is 0: every paid spin clears it.
    if (m.freespintotal != 0) collectSeries(m, g_);
}

// ---- Feature animations ----

void zel::Timerscatters_Timer() {
    countAnimationTick(m_, tmrlineflash_->isEnabled());
    const AnimationTick t = scatterTick(frames_, m_);
    for (int i = 0; i < t.count; ++i) {
        QLabel* box = flasher(t.cells[i].cell);
        if (!box) continue;
        box->setPixmap(imageList1_->picture(t.cells[i].picture));
        box->show();
    }
}

void zel::Timer4_Timer() {
    countAnimationTick(m_, tmrlineflash_->isEnabled());
    const AnimationTick t = wildTick(frames_, m_);
    // Visibility is the line flash's business: it uncovers a wild on a shown line.
    for (int i = 0; i < t.count; ++i)
        if (QLabel* box = flasher(t.cells[i].cell)) box->setPixmap(imageList2_->picture(t.cells[i].picture));
}

void zel::timerwild_Timer() {
    countAnimationTick(m_, tmrlineflash_->isEnabled());
    const AnimationTick t = freeWildTick(frames_, m_);
    for (int i = 0; i < t.count; ++i) showBadgedWild(t.cells[i].cell, t.cells[i].picture, t.cells[i].badge);
}

void zel::showBadgedWild(int cell, int frame, int badge) {
    QLabel* box = flasher(cell);
    if (!box) return;
    QPixmap picture = imageList2_->picture(frame);
    const QPixmap overlay = imageList2_->picture(badge);
    if (!picture.isNull() && !overlay.isNull()) {
        // The badge's own background is transparent: the eagle shows through.
        QPainter p(&picture);
        p.drawPixmap(0, 0, overlay);
    }
    box->setPixmap(picture);
}

// ---- Money in ----

void zel::COINSIN_Click() {
    pannomoney_->hide();
    insertCoin(g_);
    showCredit();
    setFocus();
    keyPreview_ = true;
}

void zel::notes_Click() {
    if (m_.freespinmode == -1) return;
    sound(124);
    if (insertNote(g_)) {
        pannomoney_->hide();
        showCredit();
        keyPreview_ = true;
        return;
    }
    if (services_.message) services_.message(kTitle, noteLimitText(), {});
}

// ---- Keyboard ----

bool zel::Form_KeyDown(int key, Qt::KeyboardModifiers modifiers) {
    if (!keyPreview_) return false;
    // Only typed characters reach the key handler; shortcuts and the keys
    // that move the focus are left to the window.
    if (modifiers & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) return false;
    int ascii = 0;
    if (key == Qt::Key_Return || key == Qt::Key_Enter)
        ascii = 13;
    else if (key == Qt::Key_Escape)
        ascii = 27;
    else if (key == Qt::Key_Backspace)
        ascii = 8;
    else if (key >= 0x20 && key <= 0xff)
        ascii = key;
    if (ascii == 0) return false;
    return Form_KeyPress(ascii);
}

bool zel::Form_KeyPress(int keyAscii) {
    MachineState& m = m_;
    if (m.freespinmode == -1) return false;
    // A key never starts a spin inside a running one.
    if (spinRunning_) return true;
    if (g_.bank < stakeOf(m)) {
        sound(114);
        pannomoney_->show();
        setFocus();
        return true;
    }
    autoplayon_->setEnabled(false);
    checkedAdd(m.keycount, 1);
    if (m.keycount >= 2) return true;
    if (keyAscii == 32) {
        play_Click(buttonOfBet(m.betperline));
        // The spin runs on; its end clears keycount and gives autoplay back.
        if (spinRunning_) return true;
    }
    // Any other character reaches the focused control as a blank, which no
    // control of the window acts on: it is taken here.
    m.keycount = 0;
    autoplayon_->setEnabled(true);
    return true;
}

// ---- Autoplay ----

void zel::autoplayon_Click() {
    keyPreview_ = false;
    if (const auto stored = parseStoredNumber(services_.records.readNotice(), -32768, 32767))
        noticeshown_ = static_cast<int>(*stored);
    if (noticeshown_ == 0 && services_.message) {
        services_.message(kTitle, noticeText(), [this] { startAutoplay(); });
        return;
    }
    startAutoplay();
}

void zel::startAutoplay() {
    if (exited_) return;
    noticeshown_ = -1;
    services_.records.writeNotice(QStringLiteral("-1"));
    tmrautospin_->start();
    for (QAction* a : {Mnupaylines_, mnuplayer_, mnuabout_, mnuptble_}) a->setEnabled(false);
    const int button = buttonOfBet(m_.betperline);
    if (button == 0) return;
    m_.autoplaymode = 10;
    autoplayoff_->show();
    autoplayoff_->setEnabled(true);
    autoplayon_->hide();
    play_Click(button);
}

void zel::autoplayoff_Click() {
    MachineState& m = m_;
    for (QAction* a : {Mnupaylines_, mnuplayer_, mnuabout_, mnuptble_}) a->setEnabled(true);
    m.autoplaymode = 0;
    autoplayon_->show();
    autoplayoff_->hide();
    // During a spin the controls come back at its end, when it sees autoplay off.
    if (!spinRunning_) enableSpinControls(true);
    tmrautospin_->stop();
    keyPreview_ = true;
    if (PictureButton* b = play(buttonOfBet(m.betperline))) b->setFocus();
}

void zel::tmrautospin_Timer() {
    // Never a press while a spin runs: it would start one inside it.
    if (spinRunning_) return;
    MachineState& m = m_;
    if (m.autoplaymode > 0 && m.autotick >= m.autodelay) {
        m.autotick = 0;
        m.autodelay = 0;
        play_Click(buttonOfBet(m.betperline));
    }
}

} // namespace slots::machine
