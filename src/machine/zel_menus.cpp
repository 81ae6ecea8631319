// The menu entries that open the other windows.

#include "zel.h"

namespace slots::machine {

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

} // namespace slots::machine
