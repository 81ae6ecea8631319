#pragma once
// Short names of the symbols as the strip tables write them.

#include <string_view>

#include "game/paytable.h"

namespace slots::test {

inline SymbolId symbolFromShortName(std::string_view s) {
    if (s == "J") return J;
    if (s == "Q") return Q;
    if (s == "K") return K;
    if (s == "BH") return BeverlyHills;
    if (s == "HW") return Hollywood;
    if (s == "US") return UncleSam;
    if (s == "ST") return Statesman;
    if (s == "SL") return StatueOfLiberty;
    if (s == "FL") return Flag;
    if (s == "MO") return Money;
    if (s == "EA") return Eagle;
    if (s == "MR") return MountRushmore;
    return NoSymbol;
}

} // namespace slots::test
