#pragma once
// The last ten games of the current player, newest first: when, lines and
// bet, the reels as they stopped (drawn with the symbols), the win, every free
// game of a series and every card of a gamble. Opened from the options window.
//
//  layout name     member              handler
//  recallwindow    RecallWindow itself
//  recallgame_k    the panel of game k (1 = newest); its accessible
//                  description lists what it shows, for tests and screen readers
//  btnclosereca    the close button        close()

#include <QWidget>

#include "game/recall.h"

class QVBoxLayout;

namespace slots::windows {

class RecallWindow final : public QWidget {
    Q_OBJECT
public:
    explicit RecallWindow(const Recall& games, QWidget* parent = nullptr);

    // The stops of a spin drawn as three rows of five symbols, `cell` pixels each.
    static QPixmap reelsPicture(const RecalledSpin& spin, int cell);
    // What a game's panel says, one line: "2026-12-13 14:05:09, 25 lines at 1,
    // stops 2 6 1 1 1, win 10, ...".
    static QString describe(const RecalledGame& g);

private:
    QWidget* gamePanel(const RecalledGame& g, int index);
};

} // namespace slots::windows
