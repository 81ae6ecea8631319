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

GambleSession enterGamble(MachineState& m, PlayerRecord& g) {
    GambleSession s;
    m.gamblestake = m.spinwin;
    if (m.lastcollect > 0) m.gamblestake = m.lastcollect;
    m.lastcollect = 0;
    checkedSub(g.bank, m.gamblestake);
    s.entered = m.gamblestake;
    s.atRisk = true;
    return s;
}

GambleOutcome placeGambleBet(GambleSession& s, GambleBet bet, MachineState& m, PlayerRecord& g,
                             std::int16_t& gamblecount, Random& rng) {
    GambleOutcome o;
    countCard(gamblecount);
    o.card = drawCard(rng);
    o.won = betWins(bet, o.card);
    if (!s.atRisk) return o;
    if (o.won) {
        multiplyStake(m.gamblestake, betFactor(bet));
    } else {
        checkedSub(g.total, s.entered);
        s.atRisk = false;
    }
    return o;
}

void collectGamble(GambleSession& s, MachineState& m, PlayerRecord& g) {
    if (!s.atRisk) return;
    checkedAdd(g.bank, m.gamblestake);
    checkedAdd(g.total, static_cast<long long>(m.gamblestake) - s.entered);
    s.atRisk = false;
}

} // namespace slots
