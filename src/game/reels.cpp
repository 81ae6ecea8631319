#include "reels.h"

namespace slots {

int drawStop(Random& rng) { return rng.draw(kStops); }

void clearSpinTables(SpinTables& t) { t = SpinTables{}; }

void recordStop(MachineState& m, int reel, int stop) {
    if (reel < 1 || reel > kReels || stop < 1 || stop > kStops) return;
    const detail::StopRecord& rec = detail::kStopRecords[reel][stop];
    auto& sums = m.tables.linesum;
    for (int sym = 0, i = 0; sym <= kOrdinarySymbols; ++sym)
        for (int line = 0; line <= kLines; ++line, ++i)
            sums[sym][line] = static_cast<std::int16_t>(sums[sym][line] + rec.linesum[i]);
    m.reelstop[reel] = static_cast<std::int16_t>(stop);
    m.reeltop[reel] = restTop(stop);
    if (rec.wildRow != NoRow) detail::markWild(m, reel, rec);
    if (rec.scatterCell != 0) {
        ++m.tables.scattercount;
        m.tables.scattercell[reel] = rec.scatterCell;
    }
}

void drawReels(MachineState& m, Random& rng) { detail::drawAndRecordReels(m, rng); }

} // namespace slots
