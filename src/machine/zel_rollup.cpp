// The win counter in normal play: counts a paid spin's win up in the win
// labels and shows the credit when it is done.

#include <QLabel>

#include "game/rollup.h"
#include "zel.h"

namespace slots::machine {

void zel::Timerwincounter_Timer() {
    if (m_.freespinmode == -1) {
        freeGameWinCounterTick();
        return;
    }
    const RollTick tick = rollUpTick(m_, g_.winroll);
    LABWIN_->setText(QString::number(tick.shown));
    lblwin_->setText(QString::fromStdString(dollarText(tick.shown)));
    if (tick.finished) {
        // The win is already in the credit; the labels catch up now.
        showCredit();
        Timerwincounter_->stop();
    }
}

} // namespace slots::machine
