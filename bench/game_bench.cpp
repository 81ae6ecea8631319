// Cost of the rules on one spin: scoring a drawn spin over 25 lines, and the
// whole draw-score-book path.

#include <benchmark/benchmark.h>

#include <vector>

#include "game/evaluation.h"
#include "game/reels.h"
#include "game/spincycle.h"

namespace {

std::vector<slots::MachineState> drawnSpins(int n) {
    slots::SystemRandom rng(42);
    std::vector<slots::MachineState> spins(static_cast<std::size_t>(n));
    for (auto& m : spins) {
        slots::drawReels(m, rng);
        slots::finishHeldReels(m);
    }
    return spins;
}

void BM_ScoreDrawnSpin25Lines(benchmark::State& state) {
    auto spins = drawnSpins(1024);
    slots::PlayerRecord g;
    g.reelspeed = 1;
    std::size_t i = 0;
    for (auto _ : state) {
        slots::MachineState& m = spins[i++ & 1023];
        slots::scoreSpin(m, g);
        benchmark::DoNotOptimize(m.spinwin);
    }
}
BENCHMARK(BM_ScoreDrawnSpin25Lines);

void BM_DrawAndRecordFiveReels(benchmark::State& state) {
    slots::SystemRandom rng(7);
    slots::MachineState m;
    for (auto _ : state) {
        slots::drawReels(m, rng);
        slots::finishHeldReels(m);
        benchmark::DoNotOptimize(m.tables);
    }
}
BENCHMARK(BM_DrawAndRecordFiveReels);

void BM_PaidSpinWithRedraw(benchmark::State& state) {
    slots::SystemRandom rng(9);
    slots::MachineState m;
    slots::PlayerRecord g;
    g.machinepay = 5;
    g.bank = 2000000000;
    for (auto _ : state) {
        slots::drawScoreAndBook(m, g, rng);
        slots::finishHeldReels(m);
        if (g.bank < 1000000) g.bank = 2000000000;
        benchmark::DoNotOptimize(m.spinwin);
    }
}
BENCHMARK(BM_PaidSpinWithRedraw);

} // namespace

BENCHMARK_MAIN();
