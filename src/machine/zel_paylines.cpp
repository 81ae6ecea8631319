// The payline display: the winning-line flash, choosing the lines and the
// payline view.

#include <QAction>
#include <QLabel>

#include "game/paylinedisplay.h"
#include "timings.h"
#include "zel.h"

namespace slots::machine {

namespace {

QColor colourOf(Rgb c) { return QColor(c.r, c.g, c.b); }

// Lines played for each of the five payline buttons.
constexpr int kLinesOfButton[6] = {0, 1, 5, 10, 15, 25};

} // namespace

int zel::placeLine(int line, bool forPointer) {
    const PaylinePath& path = paylinePath(line);
    const QColor colour = colourOf(forPointer ? path.pointer : path.flash);
    for (int i = 1; i <= path.segments; ++i) {
        const Segment& s = path.seg[i - 1];
        lineflash_[i]->setPoints(QPoint(s.x1, s.y1), QPoint(s.x2, s.y2));
        lineflash_[i]->setColour(colour);
    }
    return path.segments;
}

void zel::tmrlineflash_Timer() {
    // The timer fell due while the last tick still waits: it runs once that
    // wait is over, as a busy window gets its timer late, not twice.
    if (flashPausing_) {
        flashTickOwed_ = true;
        return;
    }
    const FlashFrame f = lineFlashTick(m_, g_);
    if (f.stop) {
        tmrlineflash_->stop();
        return;
    }
    const int n = placeLine(f.line, false);
    // Only the line's own segments: a longer line's tail stays as it was.
    for (int i = 1; i <= n; ++i) lineflash_[i]->setVisible(f.segmentsVisible);
    if (lin(f.line)) lin(f.line)->setVisible(f.markerVisible);
    if (f.line == 1) lin_[26]->setVisible(f.markerVisible);
    for (int cell = 1; cell <= kCells; ++cell)
        if (f.cell[cell] >= 0) flasher_[cell]->setVisible(f.cell[cell] == 1);
    lineFlashPause();
}

void zel::lineFlashPause() {
    flashPausing_ = true;
    // Input already waiting is handled before the wait holds new input back.
    scope_.schedule(0, [this] {
        gate_->close();
        scope_.schedule(timings::kLineFlashPause, [this] { lineFlashPauseEnd(); });
    });
}

void zel::lineFlashPauseEnd() {
    flashPausing_ = false;
    // Held input first (it may stop the flash or change the lines played),
    // then the tick that fell due meanwhile.
    gate_->open();
    if (flashTickOwed_) {
        flashTickOwed_ = false;
        if (tmrlineflash_->isEnabled() && !exited_) tmrlineflash_Timer();
    }
}

void zel::payline_Click(int index) {
    if (index >= 1 && index <= 5) m_.linesplayed = static_cast<std::int16_t>(kLinesOfButton[index]);
    // The loops count with the shared lineindex; the flash reads what they
    // leave behind (16).
    for (g_.lineindex = 1; g_.lineindex <= kLines; ++g_.lineindex)
        lin_[g_.lineindex]->setPicture(linepics_->picture(g_.lineindex));
    lin_[26]->setPicture(linepics_->picture(1));
    for (g_.lineindex = static_cast<std::int16_t>(m_.linesplayed + 1); g_.lineindex <= kLines; ++g_.lineindex)
        lin_[g_.lineindex]->setPicture(linepics_->picture(g_.lineindex + kLines));
    for (g_.lineindex = 1; g_.lineindex <= kCells; ++g_.lineindex) flasher_[g_.lineindex]->hide();
}

void zel::lin_MouseMove(int index, QPoint) {
    const int line = lineOfMarker(index);
    if (line == 0) return;
    const int n = placeLine(line, true);
    for (int i = 1; i <= 6; ++i) lineflash_[i]->setVisible(i <= n);
}

void zel::Mnupaylines_Click() {
    tmrlineflash_->stop();
    tmrautospin_->stop();
    for (int i = 1; i <= 6; ++i) lineflash_[i]->setVisible(false);
    // Hiding the reel windows hides their strips with them; the whole of a
    // line then shows over the background.
    for (int reel = 1; reel <= 5; ++reel) reel_[reel]->hide();
    for (int k = 1; k <= 26; ++k) {
        lin_[k]->setEnabled(true);
        lin_[k]->show();
    }
    for (int cell = 1; cell <= kCells; ++cell) flasher_[cell]->hide();
    keyPreview_ = false;
    for (int k = 1; k <= 6; ++k) play_[k]->hide();
    for (int k = 1; k <= 5; ++k) payline_[k]->hide();
    for (PictureButton* b : {COINSIN_, doublebutton_, notes_, autoplayon_, autoplayoff_}) b->hide();
    for (QAction* a : {mnuplayer_, mnuabout_, mnuptble_, Mnupaylines_}) a->setVisible(false);
    Btnreturn2game_->show();
}

void zel::Btnreturn2game_Click() {
    tmrlineflash_->start();
    if (m_.autoplaymode > 0) tmrautospin_->start();
    for (int i = 1; i <= 6; ++i) lineflash_[i]->setVisible(false);
    for (int reel = 1; reel <= 5; ++reel) reel_[reel]->show();
    for (int cell = 1; cell <= kCells; ++cell) flasher_[cell]->hide();
    keyPreview_ = true;
    for (int k = 1; k <= 6; ++k) {
        play_[k]->show();
        play_[k]->setEnabled(true);
    }
    for (int k = 1; k <= 5; ++k) {
        payline_[k]->show();
        payline_[k]->setEnabled(true);
    }
    COINSIN_->show();
    doublebutton_->show();
    autoplayon_->setVisible(m_.autoplaymode <= 0);
    autoplayoff_->setVisible(m_.autoplaymode > 0);
    autoplayon_->setEnabled(true);
    notes_->show();
    notes_->setEnabled(true);
    COINSIN_->setEnabled(true);
    for (QAction* a : {mnuplayer_, mnuabout_, mnuptble_, Mnupaylines_}) a->setVisible(true);
    Btnreturn2game_->hide();
    for (int k = 1; k <= 26; ++k) {
        lin_[k]->setEnabled(false);
        lin_[k]->show();
    }
}

} // namespace slots::machine
