#include "reels.h"

namespace slots {

void clearSpinTables(SpinTables& t) { t = SpinTables{}; }

void recordStop(MachineState& m, int reel, int stop) {
    if (reel < 1 || reel > kReels || stop < 1 || stop > kStops) return;
    SpinTables& t = m.tables;
    const auto weight = static_cast<std::int16_t>(reelweight(reel));
    m.reelstop[reel] = static_cast<std::int16_t>(stop);
    m.reeltop[reel] = restTop(stop);
    const ReelStrip& strip = reelStrip(reel);
    for (int row = Top; row <= Bottom; ++row) {
        const SymbolId s = strip.showing(stop, row);
        const auto lines = linesThrough(reel, row);
        if (isOrdinary(s)) {
            for (std::int8_t line : lines) t.linesum[s][line] = static_cast<std::int16_t>(t.linesum[s][line] + weight);
        } else if (s == Eagle) {
            // The wild stands for every ordinary symbol on its lines.
            for (std::int8_t line : lines) {
                for (int sym = 1; sym <= kOrdinarySymbols; ++sym)
                    t.linesum[sym][line] = static_cast<std::int16_t>(t.linesum[sym][line] + weight);
                t.wildline[line] = weight;
            }
            t.wildcell[reel] = static_cast<std::int16_t>(cellOf(reel, row));
            m.holdreel[reel] = 1;
        } else if (s == MountRushmore) {
            ++t.scattercount;
            t.scattercell[reel] = static_cast<std::int16_t>(cellOf(reel, row));
        }
    }
}

void drawReels(MachineState& m, Random& rng) { drawReels<Random>(m, rng); }

} // namespace slots
