// Time of one save of a player record: read, parse, write a temporary file,
// fsync it, rename it over the store file, fsync the folder. The game saves
// after every game on the GUI thread, so the figure that matters is the
// median and the tail of one save against a 16.7 ms frame.
//
//   build/<dir>/bench/store_bench --benchmark_counters_tabular=true
//
// The store goes in a fresh folder under SLOTS_BENCH_DIR, else the current
// folder: run it from a folder on the disk the game's ~/.config is on.

#include <benchmark/benchmark.h>

#include <QDir>
#include <QTemporaryDir>
#include <algorithm>
#include <chrono>
#include <vector>

#include "store/playerstore.h"
#include "store/storefiles.h"

namespace {

// Every call as on disk, except fsync, which returns at once: what the
// save costs besides waiting for the disk.
class NoSyncFileSystem : public slots::FileSystem {
public:
    int syncFile(int) override { return 0; }
};

slots::PlayerRecord record(int slot, int bank)
{
    slots::PlayerRecord g;
    g.playerslot = std::to_string(slot);
    g.machinepay = 5;
    g.reelspeed = 2;
    g.amountinvested = 50000;
    g.wager = 43210;
    g.total = 40123;
    g.bank = bank;
    g.games = 1717;
    g.currentplayer = "Player " + std::to_string(slot);
    return g;
}

QString benchRoot()
{
    const QByteArray dir = qgetenv("SLOTS_BENCH_DIR");
    return dir.isEmpty() ? QDir::currentPath() : QString::fromLocal8Bit(dir);
}

// Saves player 3 of a full store again and again; reports the median, the
// 99th percentile and the slowest save in microseconds.
void runSaves(benchmark::State& state, slots::PlayerStore::Options options, bool withExtras)
{
    QTemporaryDir dir(benchRoot() + "/store_bench-XXXXXX");
    if (!dir.isValid()) {
        state.SkipWithError("cannot make a folder for the store");
        return;
    }
    slots::PlayerStore store(dir.path(), options);
    for (int slot = 1; slot <= 6; ++slot) store.save(record(slot, 1000 * slot));
    const slots::StoredExtraKeys extras{{"owed", "series 7 of 20, x3, 1250"},
                                  {"recall", "1250|0|500|0|0|2500|0|0|125|0"}};
    std::vector<double> micros;
    int n = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        const slots::SaveResult r = store.save(record(3, ++n), withExtras ? extras : slots::StoredExtraKeys{});
        const auto end = std::chrono::steady_clock::now();
        if (!r.ok) {
            state.SkipWithError(qPrintable(r.reason));
            break;
        }
        const double us = std::chrono::duration<double, std::micro>(end - start).count();
        micros.push_back(us);
        state.SetIterationTime(us / 1e6);
    }
    if (micros.empty()) return;
    std::sort(micros.begin(), micros.end());
    auto at = [&](double q) { return micros[std::min(micros.size() - 1, static_cast<std::size_t>(q * micros.size()))]; };
    state.counters["median_us"] = at(0.5);
    state.counters["p99_us"] = at(0.99);
    state.counters["max_us"] = micros.back();
}

void BM_Save(benchmark::State& state) { runSaves(state, {nullptr, true}, false); }
void BM_SaveWithExtras(benchmark::State& state) { runSaves(state, {nullptr, true}, true); }
void BM_SaveNoFolderSync(benchmark::State& state) { runSaves(state, {nullptr, false}, false); }
void BM_SaveNoSyncAtAll(benchmark::State& state)
{
    static NoSyncFileSystem fs;
    runSaves(state, {&fs, false}, false);
}

void BM_Load(benchmark::State& state)
{
    QTemporaryDir dir(benchRoot() + "/store_bench-XXXXXX");
    slots::PlayerStore store(dir.path());
    for (int slot = 1; slot <= 6; ++slot) store.save(record(slot, 1000 * slot));
    for (auto _ : state) {
        slots::PlayerRecord g;
        benchmark::DoNotOptimize(store.load(3, g).failed);
    }
}

BENCHMARK(BM_Save)->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(2000);
BENCHMARK(BM_SaveWithExtras)->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(2000);
BENCHMARK(BM_SaveNoFolderSync)->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(2000);
BENCHMARK(BM_SaveNoSyncAtAll)->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(2000);
BENCHMARK(BM_Load)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
