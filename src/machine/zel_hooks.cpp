// Handlers of features that are built in their own files: free games, the
// feature animations, the line flash, payline selection, autoplay and keys,
// coins, the gamble and the other windows. Until a feature moves its handler
// into its own file, the handler here does nothing, so the machine plays paid
// spins without it.

#include "zel.h"

namespace slots::machine {

Task zel::freeGameAward() { co_return; }
Task zel::freeGameContinuation() { co_return; }
void zel::freeGameWinCounterTick() {}

void zel::Timerscatters_Timer() {}
void zel::Timer4_Timer() {}
void zel::timerwild_Timer() {}
void zel::tmrlineflash_Timer() {}
void zel::Timerrespin_Timer() {}
void zel::tmrautospin_Timer() {}

void zel::payline_Click(int) {}
void zel::lin_MouseMove(int, QPoint) {}
void zel::autoplayon_Click() {}
void zel::autoplayoff_Click() {}
void zel::COINSIN_Click() {}
void zel::notes_Click() {}
void zel::doublebutton_Click() {}
void zel::takewin_Click() {}
void zel::Btnreturn2game_Click() {}
void zel::betred_Click() {}
void zel::betblack_Click() {}
void zel::cancelbet_Click() {}
void zel::suitbet_Click(int) {}

// The other windows are opened by their own code.
void zel::mnuabout_Click() {
    if (menuHandlers_.about) menuHandlers_.about();
}
void zel::mnuptble_Click() {
    if (menuHandlers_.paytable) menuHandlers_.paytable();
}
void zel::mnuplayer_Click() {
    if (menuHandlers_.options) menuHandlers_.options();
}
void zel::Mnupaylines_Click() {}

bool zel::Form_KeyDown(int, Qt::KeyboardModifiers) { return false; }

} // namespace slots::machine
