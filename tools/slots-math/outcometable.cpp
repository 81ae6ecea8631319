#include "outcometable.h"

#include <sys/mman.h>

#include <algorithm>
#include <cstdlib>
#include <exception>
#include <mutex>
#include <new>
#include <stdexcept>
#include <string>
#include <thread>

#include "fastrules.h"
#include "game/evaluation.h"
#include "game/freegames.h"
#include "game/machinestate.h"

namespace slots::math {

void OutcomeTable::Free::operator()(std::uint16_t* p) const { std::free(p); }

namespace {

// Outcomes as one number while the table is built: pay, scatters, holds of
// reels 2..4 and the wild flag side by side.
constexpr std::uint32_t keyOf(int pay, int scatters, int holds, bool wildInWin) {
    return static_cast<std::uint32_t>(pay) | static_cast<std::uint32_t>(scatters) << 16 |
           static_cast<std::uint32_t>(holds >> 2) << 19 | static_cast<std::uint32_t>(wildInWin) << 22;
}

Outcome outcomeOfKey(std::uint32_t key) {
    Outcome o;
    o.pay = static_cast<std::uint16_t>(key & 0xffff);
    o.scatters = static_cast<std::uint8_t>(key >> 16 & 7);
    o.holds = static_cast<std::uint8_t>((key >> 19 & 7) << 2);
    o.wildInWin = (key >> 22 & 1) != 0;
    return o;
}

// The largest pay a combination could have: every line at the top pay and
// five scatters. It must fit the key's 16 bits.
constexpr int largestPossiblePay() {
    int top = 0;
    for (int s = 1; s <= kOrdinarySymbols; ++s) top = std::max(top, linePay(s, 5));
    return top * kLines + scatterMultiplier(kReels) * kLines;
}
static_assert(largestPossiblePay() < (1 << 16));

// Outcome keys numbered in the order they are first met. Open addressing: a
// handful of thousand keys among five million combinations.
class KeyNumbers {
public:
    KeyNumbers() : slots_(1u << 14, kEmpty) {}

    std::uint16_t numberOf(std::uint32_t key) {
        if (key == lastKey_) return lastNumber_;
        const std::size_t mask = slots_.size() - 1;
        std::size_t i = hash(key) & mask;
        while (slots_[i] != kEmpty && keys_[slots_[i]] != key) i = (i + 1) & mask;
        if (slots_[i] == kEmpty) {
            if (keys_.size() > 0xffff) throw std::length_error("more distinct outcomes than the table can number");
            slots_[i] = static_cast<std::uint32_t>(keys_.size());
            keys_.push_back(key);
            if (keys_.size() * 2 > slots_.size()) grow();
            return numberOf(key);
        }
        lastKey_ = key;
        lastNumber_ = static_cast<std::uint16_t>(slots_[i]);
        return lastNumber_;
    }

    const std::vector<std::uint32_t>& keys() const { return keys_; }

private:
    static constexpr std::uint32_t kEmpty = ~std::uint32_t{0};
    static std::size_t hash(std::uint32_t key) { return (key * 0x9e3779b1u) >> 7; }

    void grow() {
        std::vector<std::uint32_t> bigger(slots_.size() * 2, kEmpty);
        const std::size_t mask = bigger.size() - 1;
        for (std::uint32_t n = 0; n < keys_.size(); ++n) {
            std::size_t i = hash(keys_[n]) & mask;
            while (bigger[i] != kEmpty) i = (i + 1) & mask;
            bigger[i] = n;
        }
        slots_.swap(bigger);
    }

    std::vector<std::uint32_t> slots_;
    std::vector<std::uint32_t> keys_;
    std::uint32_t lastKey_ = kEmpty;
    std::uint16_t lastNumber_ = 0;
};

constexpr std::uint32_t kPerFirstStop = kStops * kStops * kStops * kStops;

// The combinations whose reel-1 stop is `s1`, in order, as numbers of
// `numbers`. Only the lines that reels 1 and 2 leave payable are followed;
// their sums grow reel by reel and decode to a run as the rules decode them.
void scoreFirstStop(int s1, int lines, std::uint16_t* out, KeyNumbers& numbers) {
    const auto& records = fast::kStopRecords;
    const auto& scoring = fast::kScoringTables;
    const std::uint32_t played = lines >= kLines ? ~std::uint32_t{0} : ((std::uint32_t{1} << lines) - 1) << 1;
    const fast::StopRecord& r1 = records[1][static_cast<std::size_t>(s1)];

    // A payable line: where its sums sit, its symbol and its bit.
    struct Candidate {
        std::size_t at;
        int symbol;
        std::uint32_t bit;
    };
    std::array<Candidate, kLines> cands{};
    std::array<int, kLines> sum3{}, sum4{};
    // Whether a wild stands on the counted reels of a run of 2, 3 and 4 or 5.
    std::array<std::array<bool, 6>, kLines> wildUpTo{};

    for (int s2 = 1; s2 <= kStops; ++s2) {
        const fast::StopRecord& r2 = records[2][static_cast<std::size_t>(s2)];
        std::size_t n = 0;
        for (std::uint32_t payable = fast::kPayableLines[static_cast<std::size_t>(s1)][static_cast<std::size_t>(s2)] & played;
             payable != 0; payable &= payable - 1) {
            const int line = __builtin_ctz(payable);
            const int symbol = scoring.firstSymbol[static_cast<std::size_t>(s1)][static_cast<std::size_t>(line)];
            cands[n++] = {fast::sumIndex(symbol, line), symbol, std::uint32_t{1} << line};
        }
        for (int s3 = 1; s3 <= kStops; ++s3) {
            const fast::StopRecord& r3 = records[3][static_cast<std::size_t>(s3)];
            for (std::size_t c = 0; c < n; ++c)
                sum3[c] = r1.linesum[cands[c].at] + r2.linesum[cands[c].at] + r3.linesum[cands[c].at];
            for (int s4 = 1; s4 <= kStops; ++s4) {
                const fast::StopRecord& r4 = records[4][static_cast<std::size_t>(s4)];
                for (std::size_t c = 0; c < n; ++c) {
                    sum4[c] = sum3[c] + r4.linesum[cands[c].at];
                    const std::uint32_t bit = cands[c].bit;
                    const bool w2 = (r2.wildLines & bit) != 0;
                    const bool w3 = w2 || (r3.wildLines & bit) != 0;
                    const bool w4 = w3 || (r4.wildLines & bit) != 0;
                    wildUpTo[c] = {false, false, w2, w3, w4, w4};
                }
                const int scatters4 = r1.scatters + r2.scatters + r3.scatters + r4.scatters;
                const int holds = (r2.wild ? 1 << 2 : 0) | (r3.wild ? 1 << 3 : 0) | (r4.wild ? 1 << 4 : 0);
                for (int s5 = 1; s5 <= kStops; ++s5) {
                    const fast::StopRecord& r5 = records[5][static_cast<std::size_t>(s5)];
                    const int scatters = scatters4 + r5.scatters;
                    int pay = scatterMultiplier(scatters) * lines;
                    bool wildInWin = false;
                    for (std::size_t c = 0; c < n; ++c) {
                        const int sum = sum4[c] + r5.linesum[cands[c].at];
                        const int linePay = scoring.payOfSum[static_cast<std::size_t>(cands[c].symbol)][static_cast<std::size_t>(sum)];
                        if (linePay == 0) continue;
                        pay += linePay;
                        wildInWin = wildInWin || wildUpTo[c][static_cast<std::size_t>(scoring.runOfSum[static_cast<std::size_t>(sum)])];
                    }
                    *out++ = numbers.numberOf(keyOf(pay, scatters, holds, wildInWin));
                }
            }
        }
    }
}

// A draw fixed in advance, to read off what the multiplier rule gives for it.
class FixedDraw final : public Random {
public:
    explicit FixedDraw(int value) : value_(value) {}
    int draw(int) override { return value_; }

private:
    int value_;
};

// The multiplier rule over its 25 draws, applied to the machine as a spin of
// `stops` leaves it.
std::array<int, 26> multipliersAfter(const std::array<int, kReels + 1>* stops, int lines) {
    MachineState spun;
    spun.linesplayed = static_cast<std::int16_t>(lines);
    if (stops != nullptr) {
        PlayerRecord g;
        for (int reel = 1; reel <= kReels; ++reel) recordStop(spun, reel, (*stops)[static_cast<std::size_t>(reel)]);
        scoreSpin(spun, g);
    }
    std::array<int, 26> multipliers{};
    for (int r = 1; r <= 25; ++r) {
        MachineState m = spun;
        FixedDraw draw(r);
        freespinbusiness(m, draw);
        multipliers[static_cast<std::size_t>(r)] = m.freespinmultiplier;
    }
    return multipliers;
}

} // namespace

OutcomeTable buildOutcomeTable(int lines, int threads) {
    if (lines < 1 || lines > kLines) throw std::invalid_argument("lines out of 1.." + std::to_string(kLines));
    if (threads < 1) threads = static_cast<int>(std::thread::hardware_concurrency());
    threads = std::clamp(threads, 1, kStops);

    OutcomeTable table;
    table.lines_ = lines;
    // Whole huge pages where the system offers them: the spins look the table
    // up at random, and fewer page-table walks make that quicker.
    constexpr std::size_t kHugePage = std::size_t{1} << 21;
    const std::size_t bytes = (kCombinations * sizeof(std::uint16_t) + kHugePage - 1) / kHugePage * kHugePage;
    auto* ids = static_cast<std::uint16_t*>(std::aligned_alloc(kHugePage, bytes));
    if (ids == nullptr) throw std::bad_alloc();
    table.ids_.reset(ids);
    ::madvise(ids, bytes, MADV_HUGEPAGE);

    // Each worker scores a slice of reel-1 stops and numbers the outcomes in
    // the order it meets them; then all are renumbered in order of their keys,
    // so the table does not depend on how the work was split.
    std::vector<KeyNumbers> numbers(static_cast<std::size_t>(threads));
    // A worker's failure is passed on to the caller.
    auto eachWorker = [threads](auto work) {
        std::vector<std::exception_ptr> failures(static_cast<std::size_t>(threads));
        std::vector<std::thread> workers;
        for (int t = 0; t < threads; ++t)
            workers.emplace_back([&, t] {
                try {
                    work(t);
                } catch (...) {
                    failures[static_cast<std::size_t>(t)] = std::current_exception();
                }
            });
        for (auto& w : workers) w.join();
        for (const auto& failure : failures)
            if (failure) std::rethrow_exception(failure);
    };
    eachWorker([&](int t) {
        for (int s1 = 1 + t; s1 <= kStops; s1 += threads)
            scoreFirstStop(s1, lines, ids + static_cast<std::size_t>(s1 - 1) * kPerFirstStop,
                           numbers[static_cast<std::size_t>(t)]);
    });
    std::vector<std::uint32_t> keys;
    for (const KeyNumbers& n : numbers) keys.insert(keys.end(), n.keys().begin(), n.keys().end());
    std::sort(keys.begin(), keys.end());
    keys.erase(std::unique(keys.begin(), keys.end()), keys.end());
    if (keys.size() > (1u << 16)) throw std::length_error("more distinct outcomes than the table can number");
    for (std::uint32_t key : keys) table.outcomes_.push_back(outcomeOfKey(key));
    eachWorker([&](int t) {
        const KeyNumbers& mine = numbers[static_cast<std::size_t>(t)];
        std::vector<std::uint16_t> renumber(mine.keys().size());
        for (std::size_t n = 0; n < renumber.size(); ++n)
            renumber[n] = static_cast<std::uint16_t>(std::lower_bound(keys.begin(), keys.end(), mine.keys()[n]) -
                                                     keys.begin());
        for (int s1 = 1 + t; s1 <= kStops; s1 += threads) {
            std::uint16_t* slice = ids + static_cast<std::size_t>(s1 - 1) * kPerFirstStop;
            for (std::uint32_t i = 0; i < kPerFirstStop; ++i) slice[i] = renumber[slice[i]];
        }
    });

    // The multiplier rule read off a spin in which a wild takes part in a win,
    // and off one without a win.
    table.multipliers_[0] = multipliersAfter(nullptr, lines);
    table.multipliers_[1] = table.multipliers_[0];
    for (std::uint32_t i = 0; i < kCombinations; ++i)
        if (table.at(i).wildInWin) {
            const auto stops = stopsOf(i);
            table.multipliers_[1] = multipliersAfter(&stops, lines);
            break;
        }
    return table;
}

const OutcomeTable& outcomeTable(int lines) {
    static std::mutex mutex;
    static std::array<std::unique_ptr<OutcomeTable>, kLines + 1> tables;
    if (lines < 1 || lines > kLines) throw std::invalid_argument("lines out of 1.." + std::to_string(kLines));
    const std::lock_guard lock(mutex);
    auto& table = tables[static_cast<std::size_t>(lines)];
    if (!table) table = std::make_unique<OutcomeTable>(buildOutcomeTable(lines));
    return *table;
}

} // namespace slots::math
