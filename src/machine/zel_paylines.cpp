// The payline display: the winning-line flash, choosing the lines and the
// payline view.

#include "zel.h"

namespace slots::machine {

void zel::tmrlineflash_Timer() {}
void zel::payline_Click(int) {}
void zel::lin_MouseMove(int, QPoint) {}
void zel::Btnreturn2game_Click() {}
void zel::Mnupaylines_Click() {}

} // namespace slots::machine
