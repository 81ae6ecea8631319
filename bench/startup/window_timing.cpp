// Times the machine window for real: start-up to first paint, resident memory
// after start-up, and the wall-clock length of one spin at reel speeds 1 and 10.
// Run by bench/startup/window_timing.sh; not a test.

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <vector>

#include "assets/assets.h"
#include "clock.h"
#include "game/random.h"
#include "machinewindow.h"
#include "memorystore.h"
#include "silentsound.h"
#include "ui/fonts.h"

namespace {

QElapsedTimer gSinceStart;

long residentKiB() {
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly)) return -1;
    for (const QByteArray& line : f.readAll().split('\n'))
        if (line.startsWith("VmRSS:")) return line.mid(6).trimmed().split(' ').value(0).toLong();
    return -1;
}

} // namespace

int main(int argc, char** argv) {
    gSinceStart.start();
    QApplication app(argc, argv);
    slots_init_assets();
    slots::ui::installFontSubstitutes();
    slots::machine::QtClock clock;
    slots::SystemRandom random;
    slots::test::SilentSoundPlayer sound;
    slots::test::MemoryRecordStore records;
    records.slots[1].bank = 1'000'000;
    records.slots[1].reelspeed = 1;
    slots::machine::MachineServices services{clock, random, sound, records, [] { return 96; }, [] {},
                                             [](QWidget*, const QString&, const QString&, std::function<void()>) {},
                                             [](int status) { QCoreApplication::exit(status); }};
    slots::machine::MachineWindow window(services);

    qint64 firstPaintMs = -1;
    QObject::connect(window.surface(), &slots::machine::MachineSurface::painted, &app, [&] {
        if (firstPaintMs < 0) firstPaintMs = gSinceStart.elapsed();
    });
    window.start();

    const int runs = argc > 1 ? std::max(1, std::atoi(argv[argc - 1])) : 5;
    struct Plan {
        int speed;
        std::vector<qint64> ms;
    };
    std::vector<Plan> plans{{1, {}}, {10, {}}};
    std::size_t plan = 0;
    QElapsedTimer spinTimer;
    long rssAfterStart = -1;

    auto next = [&] {
        if (plan >= plans.size()) {
            QCoreApplication::exit(0);
            return;
        }
        slots::MachineEngine& engine = window.engine();
        engine.openSecondWindow(slots::SecondWindow::Options);
        engine.setReelSpeed(static_cast<std::int16_t>(plans[plan].speed));
        engine.closeSecondWindow();
        window.present();
        spinTimer.start();
        window.betButton(1)->click();
    };
    QObject::connect(&window, &slots::machine::MachineWindow::spinSettled, &app, [&] {
        plans[plan].ms.push_back(spinTimer.elapsed());
        if (static_cast<int>(plans[plan].ms.size()) >= runs) ++plan;
        QTimer::singleShot(50, &app, next);
    });
    // Measure once start-up has settled: the first paint and the fonts are in.
    QTimer::singleShot(500, &app, [&] {
        rssAfterStart = residentKiB();
        next();
    });
    app.exec();

    std::printf("start-up to first paint: %lld ms\n", static_cast<long long>(firstPaintMs));
    std::printf("resident memory after start-up: %.1f MiB\n", rssAfterStart / 1024.0);
    const double nominal[] = {1133, 4676};
    for (std::size_t i = 0; i < plans.size(); ++i) {
        auto ms = plans[i].ms;
        std::sort(ms.begin(), ms.end());
        double sum = 0;
        for (qint64 v : ms) sum += static_cast<double>(v);
        std::printf("one spin at reel speed %d: median %lld ms, mean %.0f ms, min %lld, max %lld over %zu spins "
                    "(sleeps alone: %.0f ms; about %.1f s expected)\n",
                    plans[i].speed, static_cast<long long>(ms[ms.size() / 2]), sum / ms.size(),
                    static_cast<long long>(ms.front()), static_cast<long long>(ms.back()), ms.size(), nominal[i],
                    i == 0 ? 1.1 : 4.7);
    }
    return 0;
}
