#include "gamble.h"

#include "checked.h"

namespace slots {

int drawCard(Random& rng) { return rng.draw(4); }

void countCard(std::int16_t& gamblecount) {
    checkedAdd(gamblecount, 1);
    if (gamblecount > 10) gamblecount = 6;
}

HistoryLayout historyLayout(int gamblecount) {
    HistoryLayout h;
    if (gamblecount >= 1 && gamblecount <= 5) {
        h.newest = gamblecount;
    } else if (gamblecount >= 6 && gamblecount <= 10) {
        const int k = gamblecount - 5;
        h.newest = k;
        int slot = 0;
        // Oldest first: the buttons after k, then those before it.
        for (int i = 1; i <= 4; ++i) {
            const int button = (k + i - 1) % 5 + 1;
            h.left[button] = kHistoryLefts[slot++];
        }
        h.left[k] = kHistoryLefts[4];
    }
    return h;
}

bool multiplyStake(std::int32_t& stake, int factor) { return checkedMul(stake, factor); }

} // namespace slots
