#include "reels.h"

namespace slots {

int drawStop(Random& rng) { return rng.draw(kStops); }

void clearSpinTables(SpinTables& t) { t = SpinTables{}; }

namespace {

// What a stop writes, worked out once per reel and stop, so that recording a
// stop is a few plain additions: the weight it adds to each line sum (an
// ordinary symbol to its own table, the wild to all ten), kept as bytes since
// a reel adds at most 20 and five reels at most 51; and where its wild and
// its scatter stand.
constexpr std::size_t kSumCount = (kOrdinarySymbols + 1) * (kLines + 1);
using StopSums = std::array<std::uint8_t, (kSumCount + 15) / 16 * 16>; // whole vectors

struct StopRecord {
    alignas(16) StopSums linesum{};
    std::int8_t wildRow = NoRow;
    std::int8_t wildCell = 0;
    std::int8_t scatterCell = 0;
};

using StopRecords = std::array<std::array<StopRecord, kStops + 1>, kReels + 1>;

// Stop 0 of each reel is left empty: it adds nothing and marks nothing.
StopRecords buildStopRecords() {
    StopRecords t{};
    for (int reel = 1; reel <= kReels; ++reel)
        for (int stop = 1; stop <= kStops; ++stop) {
            StopRecord& rec = t[reel][stop];
            decltype(SpinTables::linesum) sums{};
            const int weight = reelweight(reel);
            for (int row = Top; row <= Bottom; ++row) {
                const SymbolId s = reelStrip(reel).showing(stop, row);
                for (std::int8_t line : linesThrough(reel, row))
                    for (int sym = 1; sym <= kOrdinarySymbols; ++sym)
                        if (sym == s || s == Eagle)
                            sums[sym][line] = static_cast<std::int16_t>(sums[sym][line] + weight);
                if (s == Eagle) {
                    rec.wildRow = static_cast<std::int8_t>(row);
                    rec.wildCell = static_cast<std::int8_t>(cellOf(reel, row));
                }
                if (s == MountRushmore) rec.scatterCell = static_cast<std::int8_t>(cellOf(reel, row));
            }
            for (int sym = 0, i = 0; sym <= kOrdinarySymbols; ++sym)
                for (int line = 0; line <= kLines; ++line, ++i)
                    rec.linesum[i] = static_cast<std::uint8_t>(sums[sym][line]);
        }
    return t;
}

// Built on first use, so that a spin drawn during start-up finds it ready.
const StopRecords& stopRecords() {
    static const StopRecords records = buildStopRecords();
    return records;
}

// The marks of a wild: the lines it stands on, its cell and the hold it arms.
void markWild(MachineState& m, int reel, const StopRecord& rec) {
    const auto weight = static_cast<std::int16_t>(reelweight(reel));
    for (std::int8_t line : linesThrough(reel, rec.wildRow)) m.tables.wildline[line] = weight;
    m.tables.wildcell[reel] = rec.wildCell;
    m.holdreel[reel] = 1;
}

} // namespace

void recordStop(MachineState& m, int reel, int stop) {
    if (reel < 1 || reel > kReels || stop < 1 || stop > kStops) return;
    const StopRecord& rec = stopRecords()[reel][stop];
    auto& sums = m.tables.linesum;
    for (int sym = 0, i = 0; sym <= kOrdinarySymbols; ++sym)
        for (int line = 0; line <= kLines; ++line, ++i)
            sums[sym][line] = static_cast<std::int16_t>(sums[sym][line] + rec.linesum[i]);
    m.reelstop[reel] = static_cast<std::int16_t>(stop);
    m.reeltop[reel] = restTop(stop);
    if (rec.wildRow != NoRow) markWild(m, reel, rec);
    if (rec.scatterCell != 0) {
        ++m.tables.scattercount;
        m.tables.scattercell[reel] = rec.scatterCell;
    }
}

void drawReels(MachineState& m, Random& rng) {
    // The same as clearing the tables and recording the five stops in turn;
    // the line sums are written in one pass over the five stops' additions.
    std::array<int, kReels + 1> stops{};
    for (int reel = 1; reel <= kReels; ++reel) {
        const bool holdable = reel >= 2 && reel <= 4;
        if (holdable && m.holdreel[reel] > 0 && m.reelstop[reel] >= 1) {
            m.heldreel[reel] = 1;
            // A kept stop outside the strip records nothing, as recordStop would.
            stops[reel] = m.reelstop[reel] <= kStops ? m.reelstop[reel] : 0;
        } else {
            const int stop = drawStop(rng);
            stops[reel] = stop >= 1 && stop <= kStops ? stop : 0;
        }
    }
    const StopRecords& records = stopRecords();
    const StopSums& a = records[1][stops[1]].linesum;
    const StopSums& b = records[2][stops[2]].linesum;
    const StopSums& c = records[3][stops[3]].linesum;
    const StopSums& d = records[4][stops[4]].linesum;
    const StopSums& e = records[5][stops[5]].linesum;
    alignas(16) StopSums sums;
    for (std::size_t i = 0; i < sums.size(); ++i)
        sums[i] = static_cast<std::uint8_t>(a[i] + b[i] + c[i] + d[i] + e[i]);
    SpinTables& t = m.tables;
    for (int sym = 0, i = 0; sym <= kOrdinarySymbols; ++sym)
        for (int line = 0; line <= kLines; ++line, ++i) t.linesum[sym][line] = sums[i];
    t.wildline.fill(0);
    t.wildcell.fill(0);
    t.scattercell.fill(0);
    t.scattercount = 0;
    for (int reel = 1; reel <= kReels; ++reel) {
        const int stop = stops[reel];
        if (stop == 0) continue;
        const StopRecord& rec = records[reel][stop];
        m.reelstop[reel] = static_cast<std::int16_t>(stop);
        m.reeltop[reel] = restTop(stop);
        // The marks start cleared, so a stop without a scatter may write its 0.
        t.scattercell[reel] = rec.scatterCell;
        t.scattercount = static_cast<std::int16_t>(t.scattercount + (rec.scatterCell != 0));
        if (rec.wildRow != NoRow) markWild(m, reel, rec);
    }
}

void finishHeldReels(MachineState& m) {
    for (int reel = 2; reel <= 4; ++reel) {
        if (m.heldreel[reel] > 0) m.holdreel[reel] = 0;
        m.heldreel[reel] = 0;
    }
}

} // namespace slots
