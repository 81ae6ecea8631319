#include "machinestate.h"

#include <cstdlib>

namespace slots {

int slotNumber(const std::string& playerslot) {
    return playerslot.size() == 1 && playerslot[0] >= '1' && playerslot[0] <= '6' ? playerslot[0] - '0' : 0;
}

int betOfButton(int button) {
    constexpr int bets[] = {0, 1, 2, 3, 5, 10, 20};
    return button >= 1 && button <= 6 ? bets[button] : 0;
}

int buttonOfBet(int bet) {
    switch (bet) {
    case 1: return 1;
    case 2: return 2;
    case 3: return 3;
    case 5: return 4;
    case 10: return 5;
    case 20: return 6;
    default: return 0;
    }
}

std::string dollarText(long long cents) {
    std::string text = "$ ";
    unsigned long long magnitude = cents < 0 ? 0ULL - static_cast<unsigned long long>(cents)
                                             : static_cast<unsigned long long>(cents);
    if (cents < 0) text += '-';
    text += std::to_string(magnitude / 100);
    const unsigned fraction = static_cast<unsigned>(magnitude % 100);
    if (fraction != 0) {
        text += '.';
        text += static_cast<char>('0' + fraction / 10);
        if (fraction % 10 != 0) text += static_cast<char>('0' + fraction % 10);
    }
    return text;
}

} // namespace slots
