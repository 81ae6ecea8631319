// One game per settings folder: two guards in this process, a real second
// process, a first process killed with SIGKILL, and lock files that are not files.

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <atomic>
#include <csignal>
#include <sys/stat.h>
#include <thread>

#include "store/instanceguard.h"
#include "storefixture.h"

namespace slots::test {
namespace {

using Outcome = InstanceGuard::Outcome;

class GuardTest : public StoreTest {
protected:
    static void SetUpTestSuite()
    {
        // The guard's local server needs an event loop in this thread.
        if (!QCoreApplication::instance()) {
            static int argc = 1;
            static char name[] = "store_tests";
            static char* argv[] = {name, nullptr};
            new QCoreApplication(argc, argv);
        }
    }

    // Runs the event loop until `done` or two seconds have passed.
    static bool spinUntil(const std::function<bool()>& done)
    {
        QElapsedTimer clock;
        clock.start();
        while (!done() && clock.elapsed() < 2000) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        return done();
    }

    // A guard taken on another thread while this one serves the first guard.
    Outcome secondGuardOnAThread(QString* message = nullptr)
    {
        std::atomic<bool> finished{false};
        Outcome outcome = Outcome::First;
        std::thread second([&] {
            InstanceGuard guard(configHome());
            outcome = guard.acquire();
            if (message) *message = guard.message();
            finished = true;
        });
        spinUntil([&] { return finished.load(); });
        second.join();
        return outcome;
    }
};

TEST_F(GuardTest, ASecondGuardAsksTheFirstToComeForwardAndMayNotUseTheStore)
{
    InstanceGuard first(configHome());
    ASSERT_EQ(first.acquire(), Outcome::First);
    EXPECT_TRUE(first.mayUseStore());
    EXPECT_EQ(first.message(), "");
    int requests = 0;
    QObject::connect(&first, &InstanceGuard::activationRequested, [&] { ++requests; });

    QString message;
    EXPECT_EQ(secondGuardOnAThread(&message), Outcome::AlreadyRunning);
    EXPECT_TRUE(message.contains("already running")) << message.toStdString();
    EXPECT_TRUE(spinUntil([&] { return requests == 1; }));
    EXPECT_EQ(secondGuardOnAThread(), Outcome::AlreadyRunning);
    EXPECT_TRUE(spinUntil([&] { return requests == 2; }));
}

TEST_F(GuardTest, AFirstGameThatDoesNotAnswerIsReportedAsUnreachable)
{
    InstanceGuard first(configHome());
    ASSERT_EQ(first.acquire(), Outcome::First);
    // This thread does not serve the first guard's socket while the second waits.
    InstanceGuard second(configHome());
    QElapsedTimer clock;
    clock.start();
    EXPECT_EQ(second.acquire(), Outcome::AlreadyRunningUnreachable);
    EXPECT_FALSE(second.mayUseStore());
    EXPECT_LT(clock.elapsed(), 3000);
    EXPECT_TRUE(second.message().contains("did not answer")) << second.message().toStdString();
}

TEST_F(GuardTest, TheLockIsFreeOnceTheFirstGuardIsGone)
{
    {
        InstanceGuard first(configHome());
        ASSERT_EQ(first.acquire(), Outcome::First);
    }
    InstanceGuard again(configHome());
    EXPECT_EQ(again.acquire(), Outcome::First);
}

TEST_F(GuardTest, ALockFileThatIsNoFileNeitherFreezesNorStopsTheGame)
{
    const struct {
        const char* name;
        std::function<bool(const QString&)> make;
    } cases[] = {
        {"folder", [](const QString& p) { return QDir().mkpath(p); }},
        {"FIFO", [](const QString& p) { return ::mkfifo(QFile::encodeName(p).constData(), 0600) == 0; }},
        {"dangling symlink", [](const QString& p) { return QFile::link("nowhere", p); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QDir(configHome()).removeRecursively();
        ASSERT_TRUE(QDir().mkpath(configHome()));
        InstanceGuard probe(configHome());
        ASSERT_TRUE(c.make(probe.lockPath()));
        Outcome outcome = Outcome::First;
        QString message;
        const bool inTime = finishesWithin(std::chrono::seconds(2), [&] {
            InstanceGuard guard(configHome());
            outcome = guard.acquire();
            message = guard.message();
        }, [&] { unblockFifo(probe.lockPath()); });
        EXPECT_TRUE(inTime);
        EXPECT_EQ(outcome, Outcome::FirstUnsure);
        EXPECT_TRUE(message.contains("cannot make sure")) << message.toStdString();
        EXPECT_TRUE(message.contains(probe.lockPath())) << message.toStdString();
    }
    // Without the lock, the socket still tells a second game that one runs.
    InstanceGuard first(configHome());
    ASSERT_EQ(first.acquire(), Outcome::FirstUnsure);
    EXPECT_TRUE(first.mayUseStore());
    EXPECT_EQ(secondGuardOnAThread(), Outcome::AlreadyRunning);
}

TEST_F(GuardTest, FoldersOfTheirOwnHaveGuardsOfTheirOwn)
{
    InstanceGuard one(configHome());
    InstanceGuard other(scratch() + "/other");
    EXPECT_EQ(one.acquire(), Outcome::First);
    EXPECT_EQ(other.acquire(), Outcome::First);
    EXPECT_NE(InstanceGuard::serverName(configHome()), InstanceGuard::serverName(scratch() + "/other"));
    // The same folder by another path is the same folder.
    EXPECT_EQ(InstanceGuard::serverName(configHome()), InstanceGuard::serverName(configHome() + "/../config"));
}

// --- Real processes ----------------------------------------------------------

class GuardProcess {
public:
    explicit GuardProcess(const QString& folder, int millis = 10000)
    {
        process_.start(SLOTS_STORE_HELPER, {"guard", folder, QString::number(millis)});
    }
    ~GuardProcess()
    {
        if (process_.state() != QProcess::NotRunning) {
            process_.kill();
            process_.waitForFinished(5000);
        }
    }
    // The next line it prints, or "" after `millis`.
    QString line(int millis = 5000)
    {
        QElapsedTimer clock;
        clock.start();
        while (!process_.canReadLine() && clock.elapsed() < millis) {
            process_.waitForReadyRead(static_cast<int>(std::max<qint64>(1, millis - clock.elapsed())));
            if (process_.state() == QProcess::NotRunning && !process_.canReadLine()) break;
        }
        return process_.canReadLine() ? QString::fromUtf8(process_.readLine()).trimmed() : QString();
    }
    void killHard()
    {
        ::kill(static_cast<pid_t>(process_.processId()), SIGKILL);
        process_.waitForFinished(5000);
    }
    bool finished(int millis) { return process_.waitForFinished(millis); }

private:
    QProcess process_;
};

TEST_F(GuardTest, ASecondProcessAsksTheFirstAndLeavesTheStoreAlone)
{
    GuardProcess first(configHome());
    ASSERT_EQ(first.line(), "outcome=First");
    ASSERT_EQ(first.line(), "ready");
    const QByteArray store = rawPlayersFile();
    ASSERT_FALSE(store.isEmpty()) << "the first process saves at start";

    GuardProcess second(configHome());
    EXPECT_EQ(second.line(), "outcome=AlreadyRunning");
    EXPECT_TRUE(second.finished(5000));
    EXPECT_EQ(first.line(), "activated");
    EXPECT_EQ(rawPlayersFile(), store);

    // A guard in this process sees the same.
    InstanceGuard here(configHome());
    EXPECT_NE(here.acquire(), Outcome::First);
    EXPECT_FALSE(here.mayUseStore());
}

TEST_F(GuardTest, AKilledFirstProcessLeavesTheLockFreeAtOnce)
{
    GuardProcess first(configHome());
    ASSERT_EQ(first.line(), "outcome=First");
    ASSERT_EQ(first.line(), "ready");
    first.killHard();

    QElapsedTimer clock;
    clock.start();
    InstanceGuard here(configHome());
    EXPECT_EQ(here.acquire(), Outcome::First);
    EXPECT_LT(clock.elapsed(), 500) << "nothing waits for a stale lock";

    // Its socket file is taken over: a second process reaches this one.
    int requests = 0;
    QObject::connect(&here, &InstanceGuard::activationRequested, [&] { ++requests; });
    QProcess second;
    second.start(SLOTS_STORE_HELPER, {"guard", configHome()});
    ASSERT_TRUE(second.waitForStarted(5000));
    EXPECT_TRUE(spinUntil([&] { return second.state() == QProcess::NotRunning; }));
    EXPECT_EQ(QString::fromUtf8(second.readAllStandardOutput()).trimmed(), "outcome=AlreadyRunning");
    EXPECT_EQ(requests, 1);
}

} // namespace
} // namespace slots::test
