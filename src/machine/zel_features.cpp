// Free games, the free-game win hold and collect, the feature animations,
// coins and notes, the keyboard and autoplay.

#include "zel.h"

namespace slots::machine {

Task zel::freeGameAward() { co_return; }
Task zel::freeGameContinuation() { co_return; }
void zel::freeGameWinCounterTick() {}
void zel::Timerscatters_Timer() {}
void zel::Timer4_Timer() {}
void zel::timerwild_Timer() {}
void zel::Timerrespin_Timer() {}
void zel::tmrautospin_Timer() {}
void zel::autoplayon_Click() {}
void zel::autoplayoff_Click() {}
void zel::COINSIN_Click() {}
void zel::notes_Click() {}
void zel::takewin_Click() {}
bool zel::Form_KeyDown(int, Qt::KeyboardModifiers) { return false; }

} // namespace slots::machine
