// Speed of the math report: the enumeration of all stop combinations at 25
// lines (wanted under 0.5 s), and paid spins by the full rules (wanted at least
// 10 million a second per core, on every core at once).
//
//   build-math/bench/math_bench --benchmark_counters_tabular=true

#include <benchmark/benchmark.h>

#include <thread>

#include "exact.h"
#include "simulate.h"

namespace {

void BM_Exact25Lines(benchmark::State& state) {
    for (auto _ : state) {
        const auto report = slots::math::exactReport(25, 1);
        benchmark::DoNotOptimize(report.linePays);
    }
}
BENCHMARK(BM_Exact25Lines)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);

// Paid spins at a payout level on `threads` threads (0: one per core);
// "per_core" is spins per second of wall time divided by the threads used.
void BM_Simulate(benchmark::State& state) {
    slots::math::SimConfig config;
    config.payout = static_cast<int>(state.range(0));
    config.threads = static_cast<int>(state.range(1));
    config.spins = 8 * config.chunkSpins;
    const int threads = config.threads > 0 ? config.threads
                                           : static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
    std::uint64_t spins = 0;
    for (auto _ : state) {
        const auto totals = slots::math::simulate(config);
        spins += totals.spins;
        benchmark::DoNotOptimize(totals.credited);
    }
    state.counters["spins_per_s"] = benchmark::Counter(static_cast<double>(spins), benchmark::Counter::kIsRate);
    state.counters["per_core"] =
        benchmark::Counter(static_cast<double>(spins) / threads, benchmark::Counter::kIsRate);
    state.counters["threads"] = threads;
}
BENCHMARK(BM_Simulate)
    ->ArgNames({"payout", "threads"})
    ->Args({5, 1})
    ->Args({5, 0})
    ->Args({3, 0})
    ->Args({2, 0})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

} // namespace

BENCHMARK_MAIN();
