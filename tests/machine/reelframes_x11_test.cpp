// A spin in real time on a private Xvfb, on the real clock: the reels are
// painted at the display's refresh, each frame shows every strip where the
// clock puts it between the scroll's steps, a fast strip is blurred by the
// distance it travels in a frame, and the scroll lasts no longer than its
// steps took when each was drawn as it came. The machine is shared: tolerances are loose where
// the scheduler has a say, and each spin is short.

#include <QApplication>
#include <QEventLoop>
#include <QScreen>
#include <QTimer>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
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
        qputenv("QT_LOGGING_RULES", "qt.multimedia*=false");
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
        app_.reset();
        server_.stop();
    }

    XvfbServer server_;
    std::unique_ptr<QApplication> app_;
};

TEST_F(ReelFramesOnXvfbTest, ASpinIsPaintedAtTheRefreshWhereTheClockPutsTheStrips) {
    for (std::int16_t speed : {std::int16_t{1}, std::int16_t{10}}) {
        SCOPED_TRACE(testing::Message() << "reel speed " << speed);
        const machine::timings::ScrollSpeed& row = machine::timings::scrollSpeedFor(speed);
        machine::QtClock clock;
        ScriptedRandom random;
        RecordingSoundPlayer sound;
        MemoryRecordStore records;
        ModZEL g;
        g.bank = 1000;
        g.soundonoff = -1;
        g.reelspeed = speed;
        g.machinepay = 5;
        g.winroll = 1;
        g.currentplayer = "Ann";
        records.slots[1] = g;
        auto window = std::make_unique<machine::MachineWindow>(machine::MachineServices{
            clock, random, sound, records, [] { return 96; }, [] {},
            [](QWidget*, const QString&, const QString&, std::function<void()>) {}, [](int) {}});
        ASSERT_TRUE(window->start());
        // Shown and idle before the spin.
        QEventLoop settle;
        QTimer::singleShot(300, &settle, &QEventLoop::quit);
        settle.exec();

        const double hz = window->reelWindow(1)->screen()->refreshRate();
        const double frameMs = 1000.0 / (hz >= 20 && hz <= 500 ? hz : 60.0);

        std::array<std::vector<ReelFrame>, 6> frames;
        std::vector<QMetaObject::Connection> logs;
        for (int r = 1; r <= 5; ++r)
            logs.push_back(QObject::connect(window->reelWindow(r), &machine::ReelWindow::painted,
                             [&frames, r](const ReelFrame& f) { frames[r].push_back(f); }));
        // Reel 5 moves at every step: its steps are the scroll's, each with the
        // moment it was taken.
        std::vector<Step> steps;
        logs.push_back(QObject::connect(window->reelStrip(5), &machine::StripItem::moved, [&] {
            Step s;
            const machine::StripItem* strip = window->reelStrip(5);
            s.at = strip->moving() ? strip->course().from : clock.now();
            for (int r = 1; r <= 5; ++r) s.top[r] = window->reelStrip(r)->top();
            steps.push_back(s);
        }));
        QEventLoop spinning;
        std::int64_t settledAt = -1;
        QObject::connect(window.get(), &machine::MachineWindow::spinSettled, &spinning, [&] {
            settledAt = clock.now();
            spinning.quit();
        });
        QTimer::singleShot(15000, &spinning, &QEventLoop::quit);

        random.push({3, 8, 15, 1, 10, kStands});
        const std::int64_t pressed = clock.now();
        window->betButton(1)->click();
        if (window->busy()) spinning.exec();
        ASSERT_FALSE(window->busy()) << "the spin did not end";
        for (const auto& c : logs) QObject::disconnect(c);
        ASSERT_FALSE(steps.empty());
        // From the press to the settled spin, and the scroll alone: from its
        // first step to the end of its last sleep (a losing spin settles there).
        const std::int64_t spinMs = settledAt - pressed;
        const std::int64_t scrollMs = settledAt - steps.front().at;
        const std::size_t stepCount = steps.size();
        ASSERT_EQ(stepCount, speed == 1 ? 103u : 167u) << "reel 5 moves at every step";

        // What the scroll took before its frames: the same sleeps on the same
        // clock, each step moving the five strips and so repainting them. The
        // frames must not stretch it; they paint less often than the steps
        // did, so the scroll may come out a little shorter, never shorter
        // than its sleeps.
        const auto n = static_cast<int>(stepCount);
        const std::int64_t beforeMs = pauseChain(clock, n, row.sleepMs, [&](int i) {
            for (int r = 1; r <= 5; ++r) window->reelStrip(r)->setTop(steps.back().top[r] + (i % 2));
        });
        window.reset();
        std::printf("[ reels    ] speed %d: press to settled %lld ms, scroll %lld ms; its %d sleeps with each step "
                    "drawn as before %lld ms (table %d ms); refresh %.1f Hz\n",
                    speed, static_cast<long long>(spinMs), static_cast<long long>(scrollMs), n,
                    static_cast<long long>(beforeMs), n * row.sleepMs, hz);
        EXPECT_GE(scrollMs, static_cast<std::int64_t>(n) * row.sleepMs);
        EXPECT_LE(static_cast<double>(scrollMs), 1.02 * static_cast<double>(beforeMs)) << "the frames stretch the scroll";

        for (int r = 1; r <= 5; ++r) {
            SCOPED_TRACE(testing::Message() << "reel " << r);
            // The frames while the reel moves: from the press to its rest.
            std::vector<ReelFrame> moving;
            const int rest = steps.back().top[r];
            for (const ReelFrame& f : frames[r]) {
                moving.push_back(f);
                if (f.topTwips == rest && f.blurPixels == 0 && f.at >= steps.front().at + row.sleepMs) break;
            }
            ASSERT_GT(moving.size(), 10u);
            std::vector<double> intervals;
            for (std::size_t i = 1; i < moving.size(); ++i)
                intervals.push_back(static_cast<double>(moving[i].at - moving[i - 1].at));
            const double span = static_cast<double>(moving.back().at - moving.front().at);
            std::printf("[ reels    ] speed %d reel %d: %zu frames in %.0f ms, median interval %.1f ms\n", speed, r,
                        moving.size(), span, median(intervals));
            EXPECT_NEAR(median(intervals), frameMs, 0.15 * frameMs);
            EXPECT_GE(static_cast<double>(moving.size()), 0.8 * span / frameMs) << "frames went missing";

            // Each frame: where the clock put the strip at its paint, with the
            // blur of a frame's travel at its speed.
            int off = 0, fastFrames = 0;
            for (const ReelFrame& f : moving) {
                bool matched = false;
                std::ostringstream seen;
                for (bool taken : {true, false}) {
                    double v = 0;
                    bool fast = false;
                    const double want = expectedTop(steps, r, row.sleepMs, row.stepTwips, f.at, taken, &v, &fast);
                    const long length = std::lround(v * frameMs / 15);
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
            std::vector<double> travelOverBlur;
            for (std::size_t i = 1; i < moving.size(); ++i) {
                const int travel = moving[i].topPixels - moving[i - 1].topPixels;
                const int blur = moving[i].blurPixels;
                if (blur > 0 && moving[i - 1].blurPixels == blur && travel > 0 && travel < 2 * blur)
                    travelOverBlur.push_back(static_cast<double>(travel) / blur);
            }
            if (speed == 10) {
                ASSERT_GT(travelOverBlur.size(), 20u);
                EXPECT_NEAR(median(travelOverBlur), 1.0, 0.15) << "blur against a frame's travel";
            }
        }
    }
}

} // namespace
} // namespace slots::test
