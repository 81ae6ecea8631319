// What saving after every game costs: the machine window plays 10,000 paid
// spins of autoplay (free-game series included) on a virtual clock, as fast as
// the machine can present them, over the game's own store in a fresh folder,
// and over a store that keeps nothing. Every save the window asks for is timed
// on the GUI thread, where a long one would stall a frame.
//
//   QT_QPA_PLATFORM=offscreen build/<dir>/bench/startup/autoplay_bench [SPINS]
//
// The store goes in a fresh folder under SLOTS_BENCH_DIR, else the current
// folder: run it from a folder on the disk the game's ~/.config is on.

#include <QApplication>
#include <QAbstractButton>
#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <vector>

#include "assets/assets.h"
#include "clock.h"
#include "forwardingstore.h"
#include "game/engine.h"
#include "game/random.h"
#include "machinewindow.h"
#include "memorystore.h"
#include "silentsound.h"
#include "store/playerstore.h"
#include "store/storedrecords.h"
#include "ui/fonts.h"

namespace {

using namespace slots;
using Clock = std::chrono::steady_clock;

// Times each save the window asks for, on the calling thread.
class TimedStore final : public test::ForwardingRecordStore {
public:
    using ForwardingRecordStore::ForwardingRecordStore;
    SaveOutcome save(const PlayerRecord& g, const ExtraKeys& x) override {
        const auto t0 = Clock::now();
        SaveOutcome o = inner_.save(g, x);
        callsUs.push_back(std::chrono::duration<double, std::micro>(Clock::now() - t0).count());
        return o;
    }

    std::vector<double> callsUs;
};

struct Run {
    double wallMs = 0;
    double flushMs = 0;
    long long games = 0;
    std::vector<double> callsUs;
};

Run play(RecordStore& store, int spins) {
    TimedStore timed(store);
    PlayerRecord start;
    start.playerslot = "1";
    start.bank = 2'000'000'000;
    start.machinepay = 5;
    start.reelspeed = 1;
    start.winroll = 1;
    start.soundonoff = 0;
    start.currentplayer = "Bench";
    timed.save(start, {});
    timed.flush();
    timed.callsUs.clear();
    timed.writeNotice("-1");

    machine::ManualClock clock;
    SystemRandom random(20261213);
    test::SilentSoundPlayer sound;
    machine::MachineServices services{clock, random, sound, timed, [] { return 96; }, [] {},
                                      [](QWidget*, const QString&, const QString&, std::function<void()> closed) {
                                          if (closed) closed();
                                      },
                                      [](int) {}};
    machine::MachineWindow window(services);
    Run run;
    if (!window.start()) {
        std::fprintf(stderr, "autoplay_bench: the window did not start\n");
        return run;
    }
    const MachineEngine& e = window.engine();
    const long long gamesBefore = e.record().games;
    auto* autoOn = window.findChild<QAbstractButton*>(QStringLiteral("autoplayon"));

    const auto t0 = Clock::now();
    autoOn->click();
    // Free games count in `games` too; paid spins are what the run counts.
    long long paid = 0;
    std::int64_t lastStake = e.books().staked;
    while (paid < spins) {
        const std::int64_t next = clock.nextDue();
        if (next < 0) break;
        clock.advance(std::max<std::int64_t>(0, next - clock.now()));
        QCoreApplication::processEvents();
        if (e.books().staked != lastStake) {
            lastStake = e.books().staked;
            ++paid;
        }
        if (!e.autoplay() && e.phase() == Phase::Idle && !window.busy()) autoOn->click();
    }
    run.wallMs = std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
    const auto f0 = Clock::now();
    timed.flush();
    run.flushMs = std::chrono::duration<double, std::milli>(Clock::now() - f0).count();
    run.games = e.record().games - gamesBefore;
    run.callsUs = timed.callsUs;
    return run;
}

void report(const char* name, Run r, long long written) {
    std::sort(r.callsUs.begin(), r.callsUs.end());
    auto at = [&r](double q) {
        return r.callsUs.empty() ? 0.0 : r.callsUs[static_cast<std::size_t>(q * (r.callsUs.size() - 1))];
    };
    std::printf("%-28s %9.0f ms %7lld games %7zu saves asked", name, r.wallMs, r.games, r.callsUs.size());
    if (written >= 0) std::printf(" %7lld written", written);
    std::printf("  GUI thread per save: median %.1f us, p99 %.1f us, max %.1f us; flush at the end %.1f ms\n",
                at(0.5), at(0.99), r.callsUs.empty() ? 0.0 : r.callsUs.back(), r.flushMs);
}

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    slots_init_assets();
    ui::installFontSubstitutes();
    const int spins = argc > 1 ? std::max(1, std::atoi(argv[1])) : 10000;
    const QByteArray root = qgetenv("SLOTS_BENCH_DIR");
    const QString base = root.isEmpty() ? QDir::currentPath() : QString::fromLocal8Bit(root);

    {
        test::MemoryRecordStore memory;
        report("store in memory", play(memory, spins), -1);
    }
    {
        QTemporaryDir dir(base + QStringLiteral("/autoplay_bench-XXXXXX"));
        PlayerStore disk(dir.path());
        StoredRecords records(disk);
        const Run r = play(records, spins);
        report("game's store, on disk", r, records.written());
    }
    return 0;
}
