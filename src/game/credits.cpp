#include "credits.h"

#include "checked.h"

namespace slots {

void insertCoin(PlayerRecord& g) {
    if (checkedAdd(g.bank, kCoinCents)) checkedAdd(g.amountinvested, kCoinCents);
}

bool insertNote(PlayerRecord& g) {
    if (static_cast<long long>(g.bank) + kNoteCents > kNoteCreditLimit) return false;
    checkedAdd(g.bank, kNoteCents);
    checkedAdd(g.amountinvested, kNoteCents);
    return true;
}

} // namespace slots
