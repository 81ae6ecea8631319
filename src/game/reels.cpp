#include "reels.h"

namespace slots {

namespace {

using S = SymbolId;
constexpr S BH = BeverlyHills, HW = Hollywood, US = UncleSam, ST = Statesman,
            SL = StatueOfLiberty, FL = Flag, MO = Money, EA = Eagle, MR = MountRushmore;

constexpr std::array<std::array<S, kStripCells + 1>, kReels + 1> kStrips{{
    {},
    {NoSymbol, BH, MR, J, K, BH, HW, J, US, BH, Q, ST, BH, MR, J, ST, Q, SL, J, FL, K, HW, K, MO, MR, BH, US, Q, K, Q},
    {NoSymbol, K, BH, EA, K, Q, BH, J, Q, ST, MR, US, FL, Q, J, SL, K, BH, HW, SL, Q, J, MO, ST, BH, US, EA, K, Q, HW},
    {NoSymbol, HW, K, BH, Q, HW, FL, J, US, HW, ST, FL, EA, BH, HW, MR, Q, US, MO, SL, BH, US, J, K, FL, BH, US, Q, HW, K},
    {NoSymbol, FL, US, FL, ST, K, BH, ST, MR, US, FL, Q, EA, J, BH, K, HW, BH, J, MO, SL, BH, US, Q, HW, MO, EA, K, US, HW},
    {NoSymbol, K, BH, HW, K, Q, FL, US, J, MO, MR, US, BH, ST, Q, FL, J, HW, US, SL, MO, ST, K, J, BH, HW, Q, MO, ST, BH},
}};

const std::array<ReelStrip, kReels + 1> kReelStrips = [] {
    std::array<ReelStrip, kReels + 1> r{};
    for (int reel = 1; reel <= kReels; ++reel) r[reel].cells = kStrips[reel];
    return r;
}();

} // namespace

const ReelStrip& reelStrip(int reel) {
    return reel >= 1 && reel <= kReels ? kReelStrips[reel] : kReelStrips[0];
}

int drawStop(Random& rng) { return rng.draw(kStops); }

void clearSpinTables(SpinTables& t) { t = SpinTables{}; }

void recordStop(MachineState& m, int reel, int stop) {
    if (reel < 1 || reel > kReels || stop < 1 || stop > kStops) return;
    SpinTables& t = m.tables;
    const std::int16_t weight = static_cast<std::int16_t>(reelweight(reel));
    m.reelstop[reel] = static_cast<std::int16_t>(stop);
    m.reeltop[reel] = restTop(stop);
    const ReelStrip& strip = reelStrip(reel);
    for (int row = Top; row <= Bottom; ++row) {
        const SymbolId s = strip.showing(stop, row);
        const auto lines = linesThrough(reel, row);
        if (isOrdinary(s)) {
            for (std::int8_t line : lines) t.linesum[s][line] += weight;
        } else if (s == Eagle) {
            for (std::int8_t line : lines) {
                for (int sym = 1; sym <= kOrdinarySymbols; ++sym) t.linesum[sym][line] += weight;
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

void drawReels(MachineState& m, Random& rng) {
    clearSpinTables(m.tables);
    for (int reel = 1; reel <= kReels; ++reel) {
        const bool holdable = reel >= 2 && reel <= 4;
        if (holdable && m.holdreel[reel] > 0 && m.reelstop[reel] >= 1) {
            m.heldreel[reel] = 1;
            recordStop(m, reel, m.reelstop[reel]);
        } else {
            recordStop(m, reel, drawStop(rng));
        }
    }
}

void finishHeldReels(MachineState& m) {
    for (int reel = 2; reel <= 4; ++reel) {
        if (m.heldreel[reel] > 0) m.holdreel[reel] = 0;
        m.heldreel[reel] = 0;
    }
}

} // namespace slots
