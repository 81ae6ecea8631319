// The double-up gamble.

#include "zel.h"

namespace slots::machine {

void zel::doublebutton_Click() {}
void zel::betred_Click() {}
void zel::betblack_Click() {}
void zel::cancelbet_Click() {}
void zel::suitbet_Click(int) {}

} // namespace slots::machine
