// The payline display: the winning-line flash, choosing the lines played and
// the payline view.

#include <QAction>
#include <QLabel>

#include "machinewindow.h"
#include "pictures.h"
#include "timings.h"

namespace slots::machine {

namespace {

QColor colourOf(Rgb c) { return QColor(c.r, c.g, c.b); }

// Lines played for each of the five payline buttons.
constexpr int kLinesOfButton[6] = {0, 1, 5, 10, 15, 25};

} // namespace

int MachineWindow::placeLine(int line, bool forPointer) {
    const PaylinePath& path = paylinePath(line);
    const QColor colour = colourOf(forPointer ? path.pointer : path.flash);
    for (int i = 1; i <= path.segments; ++i) {
        const Segment& s = path.seg[i - 1];
        lineSegments_[i]->setPoints(QPoint(s.x1, s.y1), QPoint(s.x2, s.y2));
        lineSegments_[i]->setColour(colour);
    }
    return path.segments;
}

void MachineWindow::onLineFlashTick() {
    // The timer fell due while the last tick still waits: it runs once that
    // wait is over, as a busy window gets its timer late, not twice.
    if (flashPausing_) {
        flashTickOwed_ = true;
        return;
    }
    const FlashFrame f = lineFlashTick(p_.flash, p_.autotick, engine_.game());
    if (f.stop) {
        // No played line has won any more (the lines changed, the series was
        // collected): the flash ends as every other stop does, with nothing left.
        stopLineFlash();
        return;
    }
    const int n = placeLine(f.line, false);
    // Only the line's own segments: a longer line's tail stays as it was.
    for (int i = 1; i <= n; ++i) lineSegments_[i]->setVisible(f.segmentsVisible);
    if (MarkerPicture* m = marker(f.line)) m->setVisible(f.markerVisible);
    if (f.line == 1) markers_[kMarkers]->setVisible(f.markerVisible);
    for (int cell = 1; cell <= kCells; ++cell)
        if (f.cell[cell] >= 0) highlightBoxes_[cell]->setVisible(f.cell[cell] == 1);
    lineFlashPause();
}

void MachineWindow::lineFlashPause() {
    flashPausing_ = true;
    // Input already waiting is handled before the wait holds new input back.
    scope_.schedule(0, [this] {
        gate_->close();
        scope_.schedule(timings::kLineFlashPause, [this] { lineFlashPauseEnd(); });
    });
}

void MachineWindow::lineFlashPauseEnd() {
    flashPausing_ = false;
    // Held input first (it may stop the flash or change the lines played),
    // then the tick that fell due meanwhile.
    gate_->open();
    if (flashTickOwed_) {
        flashTickOwed_ = false;
        if (lineFlashTimer_->isEnabled() && !exited_) onLineFlashTick();
    }
}

void MachineWindow::stopLineFlash() {
    lineFlashTimer_->stop();
    flashTickOwed_ = false;
    // Nothing of the last line stays behind: its segments go and its marker
    // (and line 1's second one) comes back.
    for (int k = 1; k <= 6; ++k) lineSegments_[k]->setVisible(false);
    for (int k = 1; k <= kMarkers; ++k) markers_[k]->show();
}

void MachineWindow::onLineButton(int k) {
    if (!acceptsInput() || busy_ || k < 1 || k > 5) return;
    if (!engine_.chooseLines(kLinesOfButton[k])) return;
    const int played = engine_.game().linesplayed;
    for (int line = 1; line <= kLines; ++line)
        markers_[line]->setPicture(markerPictures_->picture(pictures::markerPicture(line, line <= played)));
    markers_[kMarkers]->setPicture(markerPictures_->picture(pictures::markerPicture(1, true)));
    // The marker loops leave the flash's blink at 16: its next tick hides the line.
    p_.flash.blink = 16;
    hideHighlightBoxes();
}

void MachineWindow::onMarkerPointed(int k, QPoint) {
    if (engine_.phase() != Phase::PaylineView) return;
    const int line = lineOfMarker(k);
    if (line == 0) return;
    const int n = placeLine(line, true);
    for (int i = 1; i <= 6; ++i) lineSegments_[i]->setVisible(i <= n);
}

void MachineWindow::onPaylinesEntry() {
    if (!acceptsInput() || busy_ || !engine_.openPaylineView()) return;
    stopLineFlash();
    autoplayTimer_->stop();
    hideHighlightBoxes();
    // Hiding the reel windows hides their strips with them; the whole of a
    // line then shows over the background.
    present();
}

void MachineWindow::onReturnToGame() {
    if (!acceptsInput() || !engine_.closePaylineView()) return;
    // The winning lines of the last spin are presented again.
    lineFlashTimer_->start();
    if (engine_.autoplay()) autoplayTimer_->start();
    for (int k = 1; k <= 6; ++k) lineSegments_[k]->setVisible(false);
    hideHighlightBoxes();
    for (int k = 1; k <= kMarkers; ++k) markers_[k]->show();
    present();
}

} // namespace slots::machine
