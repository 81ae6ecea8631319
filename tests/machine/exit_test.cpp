// The exit path: close box, "&exit", termination signals, a close asked for in
// the middle of a spin, a save that fails on the way out, and the real store.

#include <QAction>
#include <QCoreApplication>
#include <QDir>
#include <QSettings>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <csignal>

#include "machinefixture.h"
#include "signalbridge.h"
#include "store/storedrecords.h"

namespace slots::test {
namespace {

class ExitTest : public MachineTest {
protected:
    // The exit path ran once: one save of its own, the screen restored, the
    // program ended, every timer stopped.
    void expectExitedOnce(std::size_t savesBefore) {
        EXPECT_TRUE(window->exited());
        EXPECT_EQ(records.saved.size(), savesBefore + 1);
        EXPECT_EQ(displayRestores, 1);
        EXPECT_EQ(programEnds, 1);
        EXPECT_EQ(exitStatus, 0);
        for (auto* t : window->findChildren<machine::ClockTimer*>()) EXPECT_FALSE(t->isEnabled()) << t->objectName().toStdString();
    }
};

TEST_F(ExitTest, ExitMenuSavesTheRecordRestoresTheScreenStopsTimersAndEnds) {
    PlayerRecord third = record(4321);
    records.slots[3] = third;
    start(record(10));
    inOptions([](MachineEngine& e) { e.choosePlayer(3); });
    const std::size_t saves = records.saved.size();
    window->timer(QStringLiteral("Timerwincounter"))->start();
    window->timer(QStringLiteral("tmrautospin"))->start();
    sound.clear();
    window->findChild<QAction*>(QStringLiteral("mnuexit"))->trigger();
    expectExitedOnce(saves);
    EXPECT_EQ(sound.ids(), (std::vector<int>{124}));
    EXPECT_EQ(records.saved.back().bank, 4321);
    EXPECT_EQ(records.saved.back().playerslot, "3");
    // Nothing runs any more: a second request and a play press do nothing.
    window->close();
    window->betButton(1)->click();
    EXPECT_EQ(records.saved.size(), saves + 1);
    EXPECT_EQ(player().games, 0);
}

TEST_F(ExitTest, CloseBoxRunsTheSamePathSilentlyWithSoundOff) {
    start(record(10, 0));
    EXPECT_TRUE(window->close());
    expectExitedOnce(0);
    EXPECT_TRUE(sound.empty());
}

TEST_F(ExitTest, ACloseDuringASpinWaitsUntilTheSpinIsSettledSoItsWinIsSaved) {
    start(record(1000));
    random.push({2, 5, 17, 1, 1, 1}); // bet 2: stake 50, win 20
    window->betButton(2)->click();
    clock.advance(200);
    EXPECT_FALSE(window->close()) << "refused for now";
    EXPECT_FALSE(window->exited());
    EXPECT_TRUE(records.saved.empty()) << "nothing is saved while the reels run";
    runUntilSettled();
    expectExitedOnce(1);
    EXPECT_EQ(records.saved.back().bank, 970);
    EXPECT_EQ(records.saved.back().games, 1);
    EXPECT_EQ(records.saved.back().total, 20);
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
                         &machine::MachineWindow::requestClose);
        std::raise(sig);
        for (int i = 0; i < 100 && !window->exited(); ++i) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        expectExitedOnce(0);
        EXPECT_EQ(records.saved.at(0).bank, 777);
        window.reset();
    }
}

TEST_F(ExitTest, AFailedSaveOnTheWayOutIsToldBeforeTheProgramEndsWithAFailingStatus) {
    start(record(500));
    records.failSaves = true;
    window->close();
    EXPECT_TRUE(window->exited());
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_TRUE(messages[0].second.contains(QStringLiteral("/store/zelslots.ini")));
    EXPECT_TRUE(messages[0].second.contains(QStringLiteral("disk full")));
    EXPECT_EQ(programEnds, 0) << "the box comes first";
    closeMessage();
    EXPECT_EQ(programEnds, 1);
    EXPECT_EQ(exitStatus, 1);
}

TEST_F(ExitTest, ASaveThatFailsDuringPlayIsToldOnceAndTriedAgainAtTheNextGame) {
    start(record(500));
    records.failSaves = true;
    for (int k = 0; k < 3; ++k) {
        random.push({2, 6, 1, 1, 1, 1});
        spin(1);
        // The box is modal: the player closes it to play on.
        if (pendingMessageClose) closeMessage();
    }
    ASSERT_EQ(messages.size(), 1u) << "one box for a run of failures";
    EXPECT_TRUE(messages[0].second.contains(QStringLiteral("disk full")));
    EXPECT_EQ(player().bank, 500 - 75) << "the game goes on";
    records.failSaves = false;
    random.push({2, 6, 1, 1, 1, 1});
    spin(1);
    EXPECT_EQ(records.slots[1].bank, 400) << "the next game's save writes it";
    EXPECT_EQ(messages.size(), 1u);
}

// The window on the real settings store.
class StoredExitTest : public ExitTest {
protected:
    ~StoredExitTest() override { window.reset(); }
    void startOnTheStore() {
        startOn(store_);
        ASSERT_TRUE(started);
    }
    TemporaryStoreFolder folder_;
    StoredRecords store_{defaultPlayerStore(), false};
};

TEST_F(StoredExitTest, FirstRunOnAnEmptyStoreWritesTheElevenKeysOnExit) {
    startOnTheStore();
    window->close();
    QSettings ini(folder_.path() + QStringLiteral("/zelslots.ini"), QSettings::IniFormat);
    ini.beginGroup(QStringLiteral("player1"));
    const std::pair<const char*, const char*> expected[] = {
        {"howmanyspins", "0"}, {"soundonoff", "0"}, {"machinepay", "5"}, {"winroll", "0"},
        {"reelspeed", "1"},    {"amountinvested", "0"}, {"wager", "0"}, {"total", "0"},
        {"bank", "0"},         {"games", "0"},        {"currentplayer", ""}};
    EXPECT_EQ(ini.childKeys().size(), 11);
    for (const auto& [key, value] : expected)
        EXPECT_EQ(ini.value(QString::fromLatin1(key)).toString(), QString::fromLatin1(value)) << key;
}

TEST_F(StoredExitTest, ADamagedStoreStartsAsAFirstRunAndIsWrittenWholeOnExit) {
    {
        QFile f(folder_.path() + QStringLiteral("/zelslots.ini"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QByteArray("\x00\xff[player1\nbank=\xfe\xfe\x01\n[[[\n=\n", 24));
    }
    startOnTheStore();
    EXPECT_EQ(player().bank, 0);
    EXPECT_EQ(player().machinepay, 5);
    EXPECT_EQ(player().reelspeed, 1);
    EXPECT_EQ(text("Lblcredit"), QStringLiteral("$ 0"));
    click(QStringLiteral("notes"));
    // The save kept the damaged file aside first, and the player hears of it once.
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_TRUE(messages[0].second.contains(QStringLiteral("zelslots.ini.damaged"))) << messages[0].second.toStdString();
    closeMessage();
    EXPECT_TRUE(QFile::exists(folder_.path() + QStringLiteral("/zelslots.ini.damaged")));
    for (int k = 0; k < 4; ++k) click(QStringLiteral("notes"));
    EXPECT_EQ(messages.size(), 1u);
    EXPECT_EQ(player().bank, 25000);
    window->close();
    StoredRecords again{defaultPlayerStore(), false};
    PlayerRecord back;
    again.load(1, back);
    EXPECT_EQ(back.bank, 25000);
    EXPECT_EQ(back.reelspeed, 1);
}

} // namespace
} // namespace slots::test
