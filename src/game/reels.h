#pragma once
// The five reel strips, drawing a stop and recording what it shows.

#include <array>
#include <concepts>
#include <cstdint>
#include <cstring>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "machinestate.h"
#include "paytable.h"
#include "random.h"

namespace slots {

inline constexpr int kStripCells = 29;
inline constexpr int kStops = 22;
inline constexpr int kCellTwips = 1875;

// One strip picture: 29 cells top to bottom. Stop s shows cells s+1..s+3.
struct ReelStrip {
    std::array<SymbolId, kStripCells + 1> cells{}; // 1-based

    // Symbol of strip cell 1..29; NoSymbol outside.
    constexpr SymbolId cell(int c) const { return c >= 1 && c <= kStripCells ? cells[c] : NoSymbol; }
    // Symbol in row 1..3 (top, middle, bottom) at stop 1..22; NoSymbol outside.
    constexpr SymbolId showing(int stop, int row) const {
        if (stop < 1 || stop > kStops || row < 1 || row > kRows) return NoSymbol;
        return cells[stop + row];
    }
};

namespace detail {

using S = SymbolId;
inline constexpr S BH = BeverlyHills, HW = Hollywood, US = UncleSam, ST = Statesman,
            SL = StatueOfLiberty, FL = Flag, MO = Money, EA = Eagle, MR = MountRushmore;

inline constexpr std::array<std::array<S, kStripCells + 1>, kReels + 1> kStrips{{
    {},
    {NoSymbol, BH, MR, J, K, BH, HW, J, US, BH, Q, ST, BH, MR, J, ST, Q, SL, J, FL, K, HW, K, MO, MR, BH, US, Q, K, Q},
    {NoSymbol, K, BH, EA, K, Q, BH, J, Q, ST, MR, US, FL, Q, J, SL, K, BH, HW, SL, Q, J, MO, ST, BH, US, EA, K, Q, HW},
    {NoSymbol, HW, K, BH, Q, HW, FL, J, US, HW, ST, FL, EA, BH, HW, MR, Q, US, MO, SL, BH, US, J, K, FL, BH, US, Q, HW, K},
    {NoSymbol, FL, US, FL, ST, K, BH, ST, MR, US, FL, Q, EA, J, BH, K, HW, BH, J, MO, SL, BH, US, Q, HW, MO, EA, K, US, HW},
    {NoSymbol, K, BH, HW, K, Q, FL, US, J, MO, MR, US, BH, ST, Q, FL, J, HW, US, SL, MO, ST, K, J, BH, HW, Q, MO, ST, BH},
}};

inline constexpr std::array<ReelStrip, kReels + 1> kReelStrips{{
    {}, {kStrips[1]}, {kStrips[2]}, {kStrips[3]}, {kStrips[4]}, {kStrips[5]},
}};

} // namespace detail

// Strip of reel 1..5. Reel numbers outside give an empty strip.
constexpr const ReelStrip& reelStrip(int reel) {
    return reel >= 1 && reel <= kReels ? detail::kReelStrips[reel] : detail::kReelStrips[0];
}

// Rest position of a strip's top edge, in twips, for a stop.
constexpr std::int32_t restTop(int stop) { return -kCellTwips * stop; }

// A uniformly drawn stop 1..22.
int drawStop(Random& rng);

namespace detail {

// What a stop writes, worked out once per reel and stop, so that recording a
// stop is a few plain additions: the weight it adds to each line sum (an
// ordinary symbol to its own table, the wild to all ten), kept as bytes since
// a reel adds at most 20 and five reels at most 51, in the order of
// SpinTables::linesum; and where its wild and its scatter stand.
inline constexpr std::size_t kSumCount = (kOrdinarySymbols + 1) * (kLines + 1);
using StopSums = std::array<std::uint8_t, (kSumCount + 15) / 16 * 16>; // whole vectors

struct StopRecord {
    alignas(16) StopSums linesum{};
    // The wildline entries its wild writes, 0 on the other lines.
    std::array<std::int16_t, kLines + 1> wildline{};
    std::int8_t wildRow = NoRow;
    std::int8_t wildCell = 0;
    std::int8_t scatterCell = 0;
};

using StopRecords = std::array<std::array<StopRecord, kStops + 1>, kReels + 1>;

// Stop 0 of each reel is left empty: it adds nothing and marks nothing.
constexpr StopRecords buildStopRecords() {
    StopRecords t{};
    for (int reel = 1; reel <= kReels; ++reel)
        for (int stop = 1; stop <= kStops; ++stop) {
            StopRecord& rec = t[reel][stop];
            std::array<std::array<std::int16_t, kLines + 1>, kOrdinarySymbols + 1> sums{};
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
                    rec.wildline = {}; // markWild marks the lines of the last wild row only
                    for (std::int8_t line : linesThrough(reel, row))
                        rec.wildline[line] = static_cast<std::int16_t>(weight);
                }
                if (s == MountRushmore) rec.scatterCell = static_cast<std::int8_t>(cellOf(reel, row));
            }
            for (int sym = 0, i = 0; sym <= kOrdinarySymbols; ++sym)
                for (int line = 0; line <= kLines; ++line, ++i)
                    rec.linesum[i] = static_cast<std::uint8_t>(sums[sym][line]);
        }
    return t;
}

// Fixed at compile time: no first-use guard on the spin's path.
inline constexpr StopRecords kStopRecords = buildStopRecords();

// Only reels 2..4 carry the wild, which lets a spin merge their wild lines at once.
constexpr bool wildOnlyOnMiddleReels() {
    for (int stop = 0; stop <= kStops; ++stop)
        if (kStopRecords[1][stop].wildRow != NoRow || kStopRecords[5][stop].wildRow != NoRow) return false;
    return true;
}
static_assert(wildOnlyOnMiddleReels());

// wildline as reels 2, 3 and 4 mark it in turn from cleared: on each line the
// last of them whose wild stands on it.
inline void writeWildLines(SpinTables& t, const StopRecord& r2, const StopRecord& r3, const StopRecord& r4) {
#if defined(__SSE2__)
    auto* out = reinterpret_cast<unsigned char*>(t.wildline.data());
    const __m128i zero = _mm_setzero_si128();
    auto block = [&](std::size_t i) {
        auto at = [i](const StopRecord& r) {
            return _mm_loadu_si128(reinterpret_cast<const __m128i*>(r.wildline.data() + i));
        };
        const __m128i p2 = at(r2), p3 = at(r3), p4 = at(r4);
        const __m128i upTo3 = _mm_or_si128(p3, _mm_and_si128(_mm_cmpeq_epi16(p3, zero), p2));
        const __m128i upTo4 = _mm_or_si128(p4, _mm_and_si128(_mm_cmpeq_epi16(p4, zero), upTo3));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + 2 * i), upTo4);
    };
    constexpr std::size_t n = kLines + 1;
    for (std::size_t i = 0; i + 8 <= n; i += 8) block(i);
    if (n % 8 != 0) block(n - 8);
#else
    for (std::size_t line = 0; line < t.wildline.size(); ++line) {
        const std::int16_t w = r4.wildline[line] != 0 ? r4.wildline[line] : r3.wildline[line];
        t.wildline[line] = w != 0 ? w : r2.wildline[line];
    }
#endif
}

// The marks of a wild: the lines it stands on, its cell and the hold it arms.
inline void markWild(MachineState& m, int reel, const StopRecord& rec) {
    const auto weight = static_cast<std::int16_t>(reelweight(reel));
    for (std::int8_t line : linesThrough(reel, rec.wildRow)) m.tables.wildline[line] = weight;
    m.tables.wildcell[reel] = rec.wildCell;
    m.holdreel[reel] = 1;
}

// The line sums of five stops (0 for none), written over the whole table.
inline void writeLineSums(SpinTables& t, const std::array<int, kReels + 1>& stops) {
    static_assert(sizeof(t.linesum) == kSumCount * sizeof(std::int16_t), "line sums are one flat block");
    const std::uint8_t* a = kStopRecords[1][stops[1]].linesum.data();
    const std::uint8_t* b = kStopRecords[2][stops[2]].linesum.data();
    const std::uint8_t* c = kStopRecords[3][stops[3]].linesum.data();
    const std::uint8_t* d = kStopRecords[4][stops[4]].linesum.data();
    const std::uint8_t* e = kStopRecords[5][stops[5]].linesum.data();
#if defined(__SSE2__)
    // Added as bytes and widened straight into the table, sixteen at a time;
    // the last block overlaps the one before so nothing past the table is touched.
    auto* out = reinterpret_cast<unsigned char*>(&t.linesum);
    const __m128i zero = _mm_setzero_si128();
    auto block = [&](std::size_t i) {
        auto at = [i](const std::uint8_t* p) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i)); };
        __m128i s = _mm_add_epi8(_mm_add_epi8(at(a), at(b)), _mm_add_epi8(at(c), at(d)));
        s = _mm_add_epi8(s, at(e));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + 2 * i), _mm_unpacklo_epi8(s, zero));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + 2 * i + 16), _mm_unpackhi_epi8(s, zero));
    };
    for (std::size_t i = 0; i + 16 <= kSumCount; i += 16) block(i);
    if (kSumCount % 16 != 0) block(kSumCount - 16);
#else
    std::array<std::int16_t, kSumCount> sums;
    for (std::size_t i = 0; i < kSumCount; ++i)
        sums[i] = static_cast<std::uint8_t>(a[i] + b[i] + c[i] + d[i] + e[i]);
    std::memcpy(&t.linesum, sums.data(), sizeof(t.linesum));
#endif
}

// The stops drawReels records (0 for a reel that records nothing); draws in
// reel order, skipping held reels.
template <class R>
std::array<int, kReels + 1> drawStops(MachineState& m, R& rng) {
    std::array<int, kReels + 1> stops{};
    for (int reel = 1; reel <= kReels; ++reel) {
        const bool holdable = reel >= 2 && reel <= 4;
        if (holdable && m.holdreel[reel] > 0 && m.reelstop[reel] >= 1) {
            m.heldreel[reel] = 1;
            // A kept stop outside the strip records nothing, as recordStop would.
            stops[reel] = m.reelstop[reel] <= kStops ? m.reelstop[reel] : 0;
        } else {
            const int stop = rng.draw(kStops);
            stops[reel] = stop >= 1 && stop <= kStops ? stop : 0;
        }
    }
    return stops;
}

// drawReels, returning the stops it recorded.
template <class R>
std::array<int, kReels + 1> drawAndRecordReels(MachineState& m, R& rng) {
    // The same as clearing the tables and recording the five stops in turn;
    // the line sums are written in one pass over the five stops' additions.
    const std::array<int, kReels + 1> stops = drawStops(m, rng);
    SpinTables& t = m.tables;
    writeLineSums(t, stops);
    writeWildLines(t, kStopRecords[2][stops[2]], kStopRecords[3][stops[3]], kStopRecords[4][stops[4]]);
    t.wildcell.fill(0);
    t.scattercell.fill(0);
    t.scattercount = 0;
    for (int reel = 1; reel <= kReels; ++reel) {
        const int stop = stops[reel];
        if (stop == 0) continue;
        const StopRecord& rec = kStopRecords[reel][stop];
        m.reelstop[reel] = static_cast<std::int16_t>(stop);
        m.reeltop[reel] = restTop(stop);
        // The marks start cleared, so a stop without a scatter may write its 0.
        t.scattercell[reel] = rec.scatterCell;
        t.scattercount = static_cast<std::int16_t>(t.scattercount + (rec.scatterCell != 0));
        // The same for the wild's cell and hold, its lines being written above.
        t.wildcell[reel] = rec.wildCell;
        m.holdreel[reel] = rec.wildRow != NoRow ? std::int16_t{1} : m.holdreel[reel];
    }
    return stops;
}

} // namespace detail

// Clears the marks of the previous spin (scatter and wild cells, line sums).
void clearSpinTables(SpinTables& t);

// Records reel `reel` standing at `stop` into the spin tables and the hold
// flag of the machine. Out-of-range reel or stop changes nothing.
void recordStop(MachineState& m, int reel, int stop);

// Draws (or holds) and records the five reels, as the reel chain does after
// clearing the previous spin's marks. Reels 2..4 with their hold flag set keep
// their stop and are marked held for this spin.
void drawReels(MachineState& m, Random& rng);

// The same for a known source of chance, whose draws can then be inlined.
template <class R>
    requires std::derived_from<R, Random>
void drawReels(MachineState& m, R& rng) {
    detail::drawAndRecordReels(m, rng);
}

// Ends the hold lifecycle of a spin whose reels have scrolled: a held reel
// loses the hold it re-armed by showing its wild again, and the held flags go.
inline void finishHeldReels(MachineState& m) {
    for (int reel = 2; reel <= 4; ++reel) {
        if (m.heldreel[reel] > 0) m.holdreel[reel] = 0;
        m.heldreel[reel] = 0;
    }
}

} // namespace slots
