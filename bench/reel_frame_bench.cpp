// Cost of one frame of the reels: painting the five reel windows (blurred at
// full pace, and sharp in the bounce), and rendering a strip's blurred copy
// once at the start of a scroll. Runs on the platform Qt picks (offscreen
// without a display; under X11 the repaint includes putting the pixels on the
// server):
//   QT_QPA_PLATFORM=offscreen build/<dir>/bench/reel_frame_bench
//   DISPLAY=:N build/<dir>/bench/reel_frame_bench

#include <QApplication>
#include <benchmark/benchmark.h>

#include <array>
#include <memory>

#include "assets/assets.h"
#include "clock.h"
#include "game/random.h"
#include "machinewindow.h"
#include "memorystore.h"
#include "silentsound.h"
#include "ui/fonts.h"

namespace {

using slots::machine::MachineWindow;

// A machine window on a clock moved by hand, shown, with a spin at speed 1
// stopped at `atMs` into its scroll.
struct Machine {
    slots::machine::ManualClock clock;
    slots::SystemRandom random{11};
    slots::test::SilentSoundPlayer sound;
    slots::test::MemoryRecordStore records;
    std::unique_ptr<MachineWindow> window;

    explicit Machine(int atMs) {
        records.slots[1].bank = 1'000'000;
        records.slots[1].reelspeed = 1;
        window = std::make_unique<MachineWindow>(slots::machine::MachineServices{
            clock, random, sound, records, [] { return 96; }, [] {},
            [](QWidget*, const QString&, const QString&, std::function<void()>) {}, [](int) {}});
        window->start();
        QApplication::processEvents();
        window->betButton(1)->click();
        clock.advance(atMs);
        QApplication::processEvents();
    }
};

void paintFiveReels(benchmark::State& state, int atMs) {
    Machine m(atMs);
    std::array<int, 6> blur{};
    for (int r = 1; r <= 5; ++r)
        QObject::connect(m.window->reelWindow(r), &slots::machine::ReelWindow::painted,
                         [&blur, r](const slots::machine::ReelFrame& f) { blur[r] = f.blurPixels; });
    for (auto _ : state) {
        for (int r = 1; r <= 5; ++r) m.window->reelWindow(r)->repaint();
    }
    state.counters["blur1_px"] = blur[1];
    state.counters["blur5_px"] = blur[5];
}

// 100 ms in: every reel runs at full pace (141 px of blur at 60 Hz).
void BM_PaintFiveReelsAtFullPace(benchmark::State& state) { paintFiveReels(state, 100); }
BENCHMARK(BM_PaintFiveReelsAtFullPace)->Unit(benchmark::kMicrosecond);

// 190 ms in: reel 1 on its last step to the stop (a blur made at the frame),
// the others at full pace.
void BM_PaintFiveReelsOneComingIn(benchmark::State& state) { paintFiveReels(state, 190); }
BENCHMARK(BM_PaintFiveReelsOneComingIn)->Unit(benchmark::kMicrosecond);

// 1125 ms in: reel 5 in its bounce, the others at rest; all drawn sharp.
void BM_PaintFiveReelsSharp(benchmark::State& state) { paintFiveReels(state, 1125); }
BENCHMARK(BM_PaintFiveReelsSharp)->Unit(benchmark::kMicrosecond);

// One blurred copy of a strip (125 x 3625 px), as a scroll's start renders.
void BM_BlurOneStrip(benchmark::State& state) {
    Machine m(0);
    const QImage strip = m.window->reelStrip(1)->picture().toImage();
    for (auto _ : state) {
        QImage out = slots::machine::verticalBoxBlur(strip, static_cast<int>(state.range(0)));
        benchmark::DoNotOptimize(out.constBits());
    }
}
BENCHMARK(BM_BlurOneStrip)->Arg(16)->Arg(141)->Unit(benchmark::kMicrosecond);

// The blurred rows one reel window shows (375 of them), made at the frame.
void BM_BlurOneWindow(benchmark::State& state) {
    Machine m(0);
    const QImage strip = m.window->reelStrip(1)->picture().toImage();
    for (auto _ : state) {
        QImage out = slots::machine::verticalBoxBlur(strip, static_cast<int>(state.range(0)), 1200, 375);
        benchmark::DoNotOptimize(out.constBits());
    }
}
BENCHMARK(BM_BlurOneWindow)->Arg(16)->Arg(141)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    slots_init_assets();
    slots::ui::installFontSubstitutes();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
