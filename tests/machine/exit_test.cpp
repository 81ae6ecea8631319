// The exit path: close box, "&exit", termination signals, and a close asked
// for in the middle of a spin.

#include <QAction>
#include <QCoreApplication>
#include <QDir>
#include <QSettings>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <csignal>

#include "machinefixture.h"
#include "signalbridge.h"

namespace slots::test {
namespace {

class ExitTest : public MachineTest {
protected:
    void expectExitedOnce() {
        EXPECT_TRUE(window->exited());
        EXPECT_EQ(records.saved.size(), 1u);
        EXPECT_EQ(displayRestores, 1);
        EXPECT_EQ(programEnds, 1);
        for (auto* t : window->findChildren<machine::ClockTimer*>()) EXPECT_FALSE(t->isEnabled()) << t->objectName().toStdString();
    }
};

TEST_F(ExitTest, ExitMenuSavesTheRecordRestoresTheScreenStopsTimersAndEnds) {
    start(record(4321));
    window->globals().playerslot = "3";
    window->timer(QStringLiteral("Timerwincounter"))->start();
    window->timer(QStringLiteral("tmrautospin"))->start();
    sound.clear();
    window->findChild<QAction*>(QStringLiteral("mnuexit"))->trigger();
    expectExitedOnce();
    EXPECT_EQ(sound.ids(), (std::vector<int>{124}));
    ASSERT_EQ(records.saved.size(), 1u);
    EXPECT_EQ(records.saved[0].bank, 4321);
    EXPECT_EQ(records.saved[0].playerslot, "3");
    // Nothing runs any more: a second request and a play press do nothing.
    window->close();
    window->play(1)->click();
    EXPECT_EQ(records.saved.size(), 1u);
    EXPECT_EQ(window->globals().games, 0);
}

TEST_F(ExitTest, CloseBoxRunsTheSamePathSilentlyWithSoundOff) {
    start(record(10, 0));
    EXPECT_TRUE(window->close());
    expectExitedOnce();
    EXPECT_TRUE(sound.empty());
}

TEST_F(ExitTest, ACloseDuringASpinWaitsUntilTheSpinIsSettledSoItsWinIsSaved) {
    start(record(1000));
    random.push({2, 5, 17, 1, 1, 1}); // bet 2: stake 50, win 20
    window->play(2)->click();
    clock.advance(200);
    EXPECT_FALSE(window->close()) << "refused for now";
    EXPECT_FALSE(window->exited());
    EXPECT_TRUE(records.saved.empty());
    runUntilSettled();
    expectExitedOnce();
    ASSERT_EQ(records.saved.size(), 1u);
    EXPECT_EQ(records.saved[0].bank, 970);
    EXPECT_EQ(records.saved[0].games, 1);
    EXPECT_EQ(records.saved[0].total, 20);
}

TEST_F(ExitTest, TerminationSignalsRunTheExitPath) {
    for (int sig : {SIGTERM, SIGINT, SIGHUP}) {
        SCOPED_TRACE(sig);
        records.saved.clear();
        displayRestores = programEnds = 0;
        start(record(777));
        machine::SignalBridge bridge;
        ASSERT_TRUE(bridge.isActive());
        QObject::connect(&bridge, &machine::SignalBridge::terminationRequested, window.get(),
                         &machine::zel::requestClose);
        std::raise(sig);
        for (int i = 0; i < 100 && !window->exited(); ++i) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        expectExitedOnce();
        EXPECT_EQ(records.saved.at(0).bank, 777);
        window.reset();
    }
}

#ifdef SLOTS_HAVE_STORE
// The window on the real settings store: a first run writes the record of a
// first run when the player leaves.
TEST_F(ExitTest, FirstRunOnAnEmptyStoreWritesTheElevenKeysOnExit) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QByteArray old = qgetenv("XDG_CONFIG_HOME");
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(dir.path()));
    machine::StoredPlayerRecords store;
    machine::ZelServices s = services();
    window = std::make_unique<machine::zel>(
        machine::ZelServices{clock, random, sound, store, s.screenDpi, s.restoreDisplayMode, s.message, s.endProgram});
    ASSERT_TRUE(window->Form_Load());
    window->close();
    QSettings ini(dir.path() + QStringLiteral("/zelslots.ini"), QSettings::IniFormat);
    ini.beginGroup(QStringLiteral("player1"));
    const std::pair<const char*, const char*> expected[] = {
        {"howmanyspins", "0"}, {"soundonoff", "0"}, {"machinepay", "5"}, {"winroll", "0"},
        {"reelspeed", "1"},    {"amountinvested", "0"}, {"wager", "0"}, {"total", "0"},
        {"bank", "0"},         {"games", "0"},        {"currentplayer", ""}};
    EXPECT_EQ(ini.childKeys().size(), 11);
    for (const auto& [key, value] : expected)
        EXPECT_EQ(ini.value(QString::fromLatin1(key)).toString(), QString::fromLatin1(value)) << key;
    qputenv("XDG_CONFIG_HOME", old);
}

TEST_F(ExitTest, ADamagedStoreStartsAsAFirstRunAndIsWrittenWholeOnExit) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QByteArray old = qgetenv("XDG_CONFIG_HOME");
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(dir.path()));
    {
        QFile f(dir.path() + QStringLiteral("/zelslots.ini"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QByteArray("\x00\xff[player1\nbank=\xfe\xfe\x01\n[[[\n=\n", 24));
    }
    machine::StoredPlayerRecords store;
    machine::ZelServices s = services();
    window = std::make_unique<machine::zel>(
        machine::ZelServices{clock, random, sound, store, s.screenDpi, s.restoreDisplayMode, s.message, s.endProgram});
    ASSERT_TRUE(window->Form_Load());
    EXPECT_EQ(window->globals().bank, 0);
    EXPECT_EQ(window->globals().machinepay, 5);
    EXPECT_EQ(window->globals().reelspeed, 1);
    EXPECT_EQ(text("Lblcredit"), QStringLiteral("$ 0"));
    window->globals().bank = 250;
    window->close();
    machine::StoredPlayerRecords again;
    ModZEL back;
    again.load(1, back);
    EXPECT_EQ(back.bank, 250);
    EXPECT_EQ(back.reelspeed, 1);
    qputenv("XDG_CONFIG_HOME", old);
}
#endif

} // namespace
} // namespace slots::test
