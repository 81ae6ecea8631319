// The clock, the timers, the task type and the input gate.

#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

#include "clock.h"
#include "inputgate.h"
#include "machinefixture.h"
#include "task.h"

namespace slots::machine {
namespace {

TEST(ManualClock, RunsDueCallbacksInTimeOrderIncludingThoseScheduledMeanwhile) {
    ManualClock clock;
    std::vector<std::pair<int, std::int64_t>> runs;
    clock.schedule(30, [&] { runs.push_back({3, clock.now()}); });
    clock.schedule(10, [&] {
        runs.push_back({1, clock.now()});
        clock.schedule(5, [&] { runs.push_back({2, clock.now()}); });  // due at 15
        clock.schedule(50, [&] { runs.push_back({4, clock.now()}); }); // due at 60, after the advance
    });
    const Clock::Id cancelled = clock.schedule(20, [&] { runs.push_back({99, clock.now()}); });
    clock.cancel(cancelled);
    clock.advance(40);
    EXPECT_EQ(runs, (std::vector<std::pair<int, std::int64_t>>{{1, 10}, {2, 15}, {3, 30}}));
    EXPECT_EQ(clock.now(), 40);
    clock.advance(20);
    ASSERT_EQ(runs.size(), 4u);
    EXPECT_EQ(runs.back(), (std::pair<int, std::int64_t>{4, 60}));
}

TEST(ClockTimer, TicksAtItsIntervalWhileEnabledAndEnablingAgainDoesNotRestartIt) {
    ManualClock clock;
    ClockTimer timer(clock, QStringLiteral("tmrlineflash"), 150);
    std::vector<std::int64_t> ticks;
    timer.setTick([&] { ticks.push_back(clock.now()); });
    EXPECT_FALSE(timer.isEnabled());
    clock.advance(500);
    EXPECT_TRUE(ticks.empty());

    timer.setEnabled(true);
    clock.advance(100);
    timer.setEnabled(true); // already running: no restart, next tick still at 150
    clock.advance(350);
    EXPECT_EQ(ticks, (std::vector<std::int64_t>{650, 800, 950}));

    timer.setEnabled(false);
    clock.advance(1000);
    EXPECT_EQ(ticks.size(), 3u);
}

TEST(ClockTimer, ATickThatStopsItsTimerIsTheLastOne) {
    ManualClock clock;
    ClockTimer timer(clock, QStringLiteral("Timerwincounter"), 50);
    int ticks = 0;
    timer.setTick([&] {
        if (++ticks == 3) timer.stop();
    });
    timer.start();
    clock.advance(1000);
    EXPECT_EQ(ticks, 3);
}

TEST(ClockScope, CallbacksOfAScopeThatIsGoneNeverRun) {
    ManualClock clock;
    bool ran = false;
    {
        ClockScope scope(clock);
        scope.schedule(10, [&] { ran = true; });
    }
    clock.advance(100);
    EXPECT_FALSE(ran);
    EXPECT_EQ(clock.pendingCount(), 0u);
}

Task inner(ClockScope& scope, std::vector<std::string>& log) {
    log.push_back("inner start");
    co_await pause(scope, 20);
    log.push_back("inner end");
}

Task outer(ClockScope& scope, std::vector<std::string>& log) {
    log.push_back("outer start");
    co_await inner(scope, log);
    co_await pause(scope, 5);
    log.push_back("outer end");
}

TEST(Task, ReadsTopToBottomWhileEveryWaitReturnsToTheCaller) {
    ManualClock clock;
    ClockScope scope(clock);
    std::vector<std::string> log;
    outer(scope, log).start();
    // start() returns at the first wait.
    EXPECT_EQ(log, (std::vector<std::string>{"outer start", "inner start"}));
    clock.advance(19);
    EXPECT_EQ(log.size(), 2u);
    clock.advance(1);
    EXPECT_EQ(log.back(), "inner end");
    clock.advance(4);
    EXPECT_EQ(log.back(), "inner end");
    clock.advance(1);
    EXPECT_EQ(log.back(), "outer end");
}

Task throwing(ClockScope& scope) {
    co_await pause(scope, 1);
    throw std::runtime_error("draw failed");
}
Task awaitingThrow(ClockScope& scope) { co_await throwing(scope); }

TEST(Task, AnErrorInsideAnAwaitedTaskReachesWhoeverResumedIt) {
    ManualClock clock;
    ClockScope scope(clock);
    awaitingThrow(scope).start();
    EXPECT_THROW(clock.advance(1), std::runtime_error);
}

class GateTest : public ::testing::Test {
protected:
    GateTest() { test::testApp(); }
};

TEST_F(GateTest, InputWhileClosedIsHeldAndDeliveredInOrderWhenItOpens) {
    InputGate gate;
    QWidget host;
    auto* a = new QPushButton(QStringLiteral("a"), &host);
    auto* b = new QPushButton(QStringLiteral("b"), &host);
    a->setGeometry(0, 0, 50, 20);
    b->setGeometry(60, 0, 50, 20);
    host.show();
    std::vector<std::string> clicks;
    QObject::connect(a, &QPushButton::clicked, [&] { clicks.push_back("a"); });
    QObject::connect(b, &QPushButton::clicked, [&] { clicks.push_back("b"); });

    gate.close();
    QTest::mouseClick(b, Qt::LeftButton);
    gate.deliver([&] { clicks.push_back("request"); });
    QTest::mouseClick(a, Qt::LeftButton);
    EXPECT_TRUE(clicks.empty());
    EXPECT_EQ(gate.heldCount(), 5u); // two presses, two releases, one request

    gate.close(); // nested closing: still held after one open
    gate.open();
    EXPECT_TRUE(clicks.empty());
    gate.open();
    EXPECT_EQ(clicks, (std::vector<std::string>{"b", "request", "a"}));
    EXPECT_EQ(gate.heldCount(), 0u);

    QTest::mouseClick(a, Qt::LeftButton); // open: straight through
    EXPECT_EQ(clicks.back(), "a");
    EXPECT_EQ(clicks.size(), 4u);
}

TEST_F(GateTest, InputThatClosesTheGateAgainLeavesTheRestWaiting) {
    InputGate gate;
    QWidget host;
    auto* a = new QPushButton(QStringLiteral("a"), &host);
    auto* b = new QPushButton(QStringLiteral("b"), &host);
    b->move(60, 0);
    host.show();
    std::vector<std::string> clicks;
    QObject::connect(a, &QPushButton::clicked, [&] {
        clicks.push_back("a");
        gate.close(); // as a click that starts a spin does
    });
    QObject::connect(b, &QPushButton::clicked, [&] { clicks.push_back("b"); });
    gate.close();
    QTest::mouseClick(a, Qt::LeftButton);
    QTest::mouseClick(b, Qt::LeftButton);
    gate.open();
    EXPECT_EQ(clicks, (std::vector<std::string>{"a"}));
    gate.open();
    EXPECT_EQ(clicks, (std::vector<std::string>{"a", "b"}));
}

} // namespace
} // namespace slots::machine
