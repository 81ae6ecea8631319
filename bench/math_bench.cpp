// Speed of the math report: building the outcome table of 25 lines, the
// enumeration's figures read off it (wanted under 20 ms), and paid spins looked
// up in it (wanted at least 50 million a second on both cores of this machine).
// The table is built before the timed loops of the last two, as slots-math
// builds it before it starts counting.
//
//   build/<dir>/bench/math_bench --benchmark_counters_tabular=true

#include <benchmark/benchmark.h>

#include <thread>

#include "exact.h"
#include "outcometable.h"
#include "simulate.h"

namespace {

void BM_BuildTable(benchmark::State& state) {
    const int lines = static_cast<int>(state.range(0));
    std::size_t bytes = 0, outcomes = 0;
    for (auto _ : state) {
        const auto table = slots::math::buildOutcomeTable(lines);
        bytes = table.bytes();
        outcomes = table.outcomes().size();
        benchmark::DoNotOptimize(table.outcomeIds());
    }
    state.counters["MB"] = static_cast<double>(bytes) / 1e6;
    state.counters["outcomes"] = static_cast<double>(outcomes);
}
BENCHMARK(BM_BuildTable)->ArgName("lines")->Arg(25)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);

void BM_Exact25Lines(benchmark::State& state) {
    const auto& table = slots::math::outcomeTable(25);
    for (auto _ : state) {
        const auto report = slots::math::exactReport(table, 1);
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
    config.spins = 16 * config.chunkSpins;
    slots::math::outcomeTable(config.lines);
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
    ->UseRealTime()
    ->MinTime(2.0);

} // namespace

BENCHMARK_MAIN();
