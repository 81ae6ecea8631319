// Spins in real time on a private Xvfb, on the real clock: the reels are
// painted at the display's refresh, each frame shows every strip where the
// clock puts it between the scroll's steps, a fast strip is blurred by the
// distance it travels in a frame, and the scroll lasts no longer than its
// steps took when each was drawn as it came. The machine is shared: the
// tolerances leave room for the scheduler, and the spins are few.

#include <QApplication>
#include <QEventLoop>
#include <QScreen>
#include <QTimer>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <memory>
#include <sstream>
#include <vector>

#include "assets/assets.h"
#include "clock.h"
#include "machinewindow.h"
#include "memorystore.h"
#include "platform/recordingsoundplayer.h"
#include "scriptedrandom.h"
#include "task.h"
#include "timings.h"
#include "ui/fonts.h"
#include "xvfbserver.h"

namespace slots::test {
namespace {

using machine::ReelFrame;
constexpr int kStands = 1; // the payout-level draw that lets any result stand

struct Step {
    std::int64_t at = 0;
    std::array<int, 6> top{};
};

// Where the clock puts a strip `at` a moment after step i, on its way to step
// i + 1 due one sleep after it: linearly, except where the table jumps (a new
// pass or phase), which is met halfway at full pace; a late step holds the
// strip at the next position.
// A step taken in the same millisecond as a paint may come before or after
// it: `sameMsTaken` says which.
double expectedTop(const std::vector<Step>& steps, int reel, int sleep, int pace, std::int64_t at, bool sameMsTaken,
                   double* twipsPerMs, bool* fast) {
    *twipsPerMs = 0;
    *fast = false;
    std::size_t i = 0;
    while (i + 1 < steps.size() && (steps[i + 1].at < at || (sameMsTaken && steps[i + 1].at == at))) ++i;
    const int a = steps[i].top[reel];
    if (i + 1 >= steps.size()) return a;
    const int b = steps[i + 1].top[reel], d = b - a;
    const double f = std::clamp(static_cast<double>(at - steps[i].at) / sleep, 0.0, 1.0);
    if (d > pace || d < -machine::timings::kSettleStepTwips) {
        *twipsPerMs = static_cast<double>(pace) / sleep;
        *fast = true;
        return f < 0.5 ? a + pace * f : b - pace * (1 - f);
    }
    *twipsPerMs = std::abs(d) / static_cast<double>(sleep);
    *fast = d != 0 && 2 * std::abs(d) >= pace;
    return a + d * f;
}

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

// Runs `n` pauses of `ms` one after the other on the clock, as the scroll's
// steps do, calling `step` after each, and returns how long they took.
std::int64_t pauseChain(machine::Clock& clock, int n, int ms, const std::function<void(int)>& step) {
    machine::ClockScope scope(clock);
    const std::int64_t start = clock.now();
    std::int64_t end = -1;
    QEventLoop loop;
    auto chain = [&]() -> machine::Task {
        for (int i = 0; i < n; ++i) {
            step(i);
            co_await machine::pause(scope, ms);
        }
        end = clock.now();
        loop.quit();
    };
    QTimer::singleShot(n * ms * 3 + 2000, &loop, &QEventLoop::quit);
    chain().start();
    if (end < 0) loop.exec();
    return end < 0 ? -1 : end - start;
}

class ReelFramesOnXvfbTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (XvfbServer::executable().isEmpty())
            GTEST_SKIP() << "Xvfb is not installed (Debian package xvfb): the reels' frames were not timed";
        ASSERT_TRUE(server_.start(QStringLiteral("1024x768x24"))) << server_.error().toStdString();
        qputenv("DISPLAY", server_.display().toLocal8Bit());
        qputenv("QT_QPA_PLATFORM", "xcb");
        static int argc = 1;
        static char name[] = "machine_x11_tests";
        static char* argv[] = {name, nullptr};
        app_ = std::make_unique<QApplication>(argc, argv);
        ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb"));
        slots_init_assets();
        ui::installFontSubstitutes();
    }
    void TearDown() override {
        // The window and the application before the server.
        window_.reset();
        clock_.reset();
        app_.reset();
        server_.stop();
    }

    // A machine at this reel speed on the real clock, shown and idle.
    void startMachine(std::int16_t speed) {
        window_.reset();
        clock_ = std::make_unique<machine::QtClock>();
        PlayerRecord g;
        g.bank = 100000;
        g.soundonoff = -1;
        g.reelspeed = speed;
        g.machinepay = 5;
        g.winroll = 1;
        g.currentplayer = "Ann";
        records_.slots[1] = g;
        window_ = std::make_unique<machine::MachineWindow>(machine::MachineServices{
            *clock_, random_, sound_, records_, [] { return 96; }, [] {},
            [](QWidget*, const QString&, const QString&, std::function<void()>) {}, [](int) {}});
        ASSERT_TRUE(window_->start());
        QEventLoop settle;
        QTimer::singleShot(300, &settle, &QEventLoop::quit);
        settle.exec();
        const double hz = window_->reelWindow(1)->screen()->refreshRate();
        hz_ = hz;
        frameMs_ = 1000.0 / (hz >= 20 && hz <= 500 ? hz : 60.0);
    }

    struct Spin {
        std::int64_t pressed = 0, settled = -1;
        std::vector<Step> steps;
        std::array<std::vector<ReelFrame>, 6> frames;
        // The scroll alone: from its first step to the end of its last sleep
        // (a losing spin settles there).
        std::int64_t scrollMs() const { return settled - steps.front().at; }
    };

    // One losing spin in real time, every frame and every step logged.
    Spin spin() {
        Spin log;
        std::vector<QMetaObject::Connection> logs;
        for (int r = 1; r <= 5; ++r)
            logs.push_back(QObject::connect(window_->reelWindow(r), &machine::ReelWindow::painted,
                                            [&log, r](const ReelFrame& f) { log.frames[r].push_back(f); }));
        // Reel 5 moves at every step: its steps are the scroll's, each with the
        // moment it was taken.
        logs.push_back(QObject::connect(window_->reelStrip(5), &machine::StripItem::moved, [&] {
            Step s;
            const machine::StripItem* strip = window_->reelStrip(5);
            s.at = strip->moving() ? strip->course().from : clock_->now();
            for (int r = 1; r <= 5; ++r) s.top[r] = window_->reelStrip(r)->top();
            log.steps.push_back(s);
        }));
        QEventLoop spinning;
        logs.push_back(QObject::connect(window_.get(), &machine::MachineWindow::spinSettled, &spinning, [&] {
            log.settled = clock_->now();
            spinning.quit();
        }));
        QTimer::singleShot(15000, &spinning, &QEventLoop::quit);
        random_.push({3, 8, 15, 1, 10, kStands});
        log.pressed = clock_->now();
        window_->betButton(1)->click();
        if (window_->busy()) spinning.exec();
        for (const auto& c : logs) QObject::disconnect(c);
        return log;
    }

    // What the scroll took before its frames: the same sleeps on the same
    // clock, each step moving the five strips and so repainting them.
    std::int64_t stepsDrawnAsBefore(int steps, int sleepMs) {
        std::array<int, 6> rest{};
        for (int r = 1; r <= 5; ++r) rest[r] = window_->reelStrip(r)->top();
        const std::int64_t ms = pauseChain(*clock_, steps, sleepMs, [&](int i) {
            for (int r = 1; r <= 5; ++r) window_->reelStrip(r)->setTop(rest[r] + 1 - i % 2);
        });
        for (int r = 1; r <= 5; ++r) window_->reelStrip(r)->setTop(rest[r]);
        return ms;
    }

    // Each reel's frames from the press to its rest: at the refresh, each
    // where the clock put the strip at its paint, with a frame's travel as blur.
    void checkFrames(const Spin& log, const machine::timings::ScrollSpeed& row) {
        for (int r = 1; r <= 5; ++r) {
            SCOPED_TRACE(testing::Message() << "reel " << r);
            std::vector<ReelFrame> moving;
            const int rest = log.steps.back().top[r];
            for (const ReelFrame& f : log.frames[r]) {
                moving.push_back(f);
                if (f.topTwips == rest && f.blurPixels == 0 && f.at >= log.steps.front().at + row.sleepMs) break;
            }
            ASSERT_GT(moving.size(), 10u);
            std::vector<double> intervals;
            for (std::size_t i = 1; i < moving.size(); ++i)
                intervals.push_back(static_cast<double>(moving[i].at - moving[i - 1].at));
            const double span = static_cast<double>(moving.back().at - moving.front().at);
            std::printf("[ reels    ] speed %d reel %d: %zu frames in %.0f ms, median interval %.1f ms\n",
                        row.reelspeed, r, moving.size(), span, median(intervals));
            EXPECT_NEAR(median(intervals), frameMs_, 0.15 * frameMs_);
            EXPECT_GE(static_cast<double>(moving.size()), 0.8 * span / frameMs_) << "frames went missing";

            int off = 0, fastFrames = 0;
            for (const ReelFrame& f : moving) {
                bool matched = false;
                std::ostringstream seen;
                for (bool taken : {true, false}) {
                    double v = 0;
                    bool fast = false;
                    const double want = expectedTop(log.steps, r, row.sleepMs, row.stepTwips, f.at, taken, &v, &fast);
                    const long length = std::lround(v * frameMs_ / 15);
                    const int wantBlur = fast && length >= 2 ? static_cast<int>(length) : 0;
                    matched = matched || (std::abs(f.topPixels - std::lround(want / 15)) <= 1 &&
                                          std::abs(f.blurPixels - wantBlur) <= 1);
                    seen << " " << want / 15 << " px blur " << wantBlur;
                }
                if (!matched && ++off <= 3)
                    ADD_FAILURE() << "frame at " << f.at << " ms drawn at " << f.topPixels << " px blur " << f.blurPixels
                                  << ", the clock puts it at" << seen.str();
                fastFrames += f.blurPixels > 0;
            }
            EXPECT_EQ(off, 0) << "frames more than a pixel from where the clock put the strip, or blurred otherwise "
                                 "than by a frame's travel";
            EXPECT_GT(fastFrames, static_cast<int>(moving.size()) / 3);

            // Within a pass the strip travels from frame to frame the length of
            // its blur (at speed 1 nearly every frame crosses into a new pass).
            if (row.reelspeed != 10) continue;
            std::vector<double> travelOverBlur;
            for (std::size_t i = 1; i < moving.size(); ++i) {
                const int travel = moving[i].topPixels - moving[i - 1].topPixels;
                const int blur = moving[i].blurPixels;
                if (blur > 0 && moving[i - 1].blurPixels == blur && travel > 0 && travel < 2 * blur)
                    travelOverBlur.push_back(static_cast<double>(travel) / blur);
            }
            ASSERT_GT(travelOverBlur.size(), 20u);
            std::printf("[ reels    ] speed %d reel %d: travel from frame to frame over blur, median %.2f of %zu\n",
                        row.reelspeed, r, median(travelOverBlur), travelOverBlur.size());
            EXPECT_NEAR(median(travelOverBlur), 1.0, 0.15) << "blur against a frame's travel";
        }
    }

    XvfbServer server_;
    std::unique_ptr<QApplication> app_;
    std::unique_ptr<machine::QtClock> clock_;
    ScriptedRandom random_;
    RecordingSoundPlayer sound_;
    MemoryRecordStore records_;
    std::unique_ptr<machine::MachineWindow> window_;
    double hz_ = 0;
    double frameMs_ = 0;
};

// At full speed the scroll's steps are shortest and the frames weigh most:
// two spins, each after the same steps drawn as they were before the frames,
// the shorter of each compared (the machine is shared).
TEST_F(ReelFramesOnXvfbTest, AtSpeedOneTheFramesFollowTheClockAndTheScrollKeepsItsLength) {
    const machine::timings::ScrollSpeed& row = machine::timings::scrollSpeedFor(1);
    startMachine(1);
    std::int64_t before = std::numeric_limits<std::int64_t>::max(), scroll = before;
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(testing::Message() << "spin " << round + 1);
        before = std::min(before, stepsDrawnAsBefore(103, row.sleepMs));
        const Spin log = spin();
        ASSERT_GE(log.settled, 0) << "the spin did not end";
        ASSERT_EQ(log.steps.size(), 103u) << "reel 5 moves at every step";
        scroll = std::min(scroll, log.scrollMs());
        std::printf("[ reels    ] speed 1: press to settled %lld ms, scroll %lld ms; refresh %.1f Hz\n",
                    static_cast<long long>(log.settled - log.pressed), static_cast<long long>(log.scrollMs()), hz_);
        checkFrames(log, row);
    }
    std::printf("[ reels    ] speed 1: shortest scroll %lld ms, its 103 sleeps with each step drawn as before "
                "%lld ms (table 1133 ms)\n",
                static_cast<long long>(scroll), static_cast<long long>(before));
    // The frames paint less often than the steps did, so the scroll may come
    // out a little shorter; never shorter than its sleeps.
    EXPECT_GE(scroll, 1133);
    EXPECT_LE(static_cast<double>(scroll), 1.02 * static_cast<double>(before)) << "the frames stretch the scroll";
}

// At the slowest speed a pass spans many frames: the strip travels the length
// of its blur from one frame to the next.
TEST_F(ReelFramesOnXvfbTest, AtSpeedTenEachFrameTravelsTheLengthOfItsBlur) {
    startMachine(10);
    const Spin log = spin();
    ASSERT_GE(log.settled, 0) << "the spin did not end";
    ASSERT_EQ(log.steps.size(), 167u) << "reel 5 moves at every step";
    std::printf("[ reels    ] speed 10: press to settled %lld ms, scroll %lld ms (table 4676 ms); refresh %.1f Hz\n",
                static_cast<long long>(log.settled - log.pressed), static_cast<long long>(log.scrollMs()), hz_);
    EXPECT_GE(log.scrollMs(), 4676);
    checkFrames(log, machine::timings::scrollSpeedFor(10));
}

} // namespace
} // namespace slots::test
