// A save cut short by SIGKILL at a random moment leaves the old record or the
// new one, whole, never a mix and never another player changed; its temporary
// file goes at the next save.

#include <QProcess>
#include <QSettings>
#include <chrono>
#include <csignal>
#include <random>
#include <thread>

#include "store/inifile.h"
#include "storefixture.h"

namespace slots::test {
namespace {

PlayerRecord player(int slot)
{
    PlayerRecord g;
    g.playerslot = std::to_string(slot);
    g.machinepay = 3;
    g.reelspeed = 2;
    g.bank = 100 * slot;
    g.wager = 10 * slot;
    g.games = slot;
    g.currentplayer = "Player " + std::to_string(slot);
    return g;
}

// The record the helper saves: every number n, the name "rec-n".
bool isUniform(const ini::Document& doc, int slot, int n)
{
    for (const char* key : kRecordKeys) {
        const QString expected = QString(key) == "currentplayer" ? QString("rec-%1").arg(n) : QString::number(n);
        if (doc.value(playerSection(slot), key) != expected) return false;
    }
    return true;
}

QStringList temporaries(const QString& folder)
{
    return QDir(folder).entryList({"*.tmp-*"}, QDir::Files | QDir::Hidden);
}

TEST_F(StoreTest, SavesKilledAtRandomMomentsLeaveOneWholeRecordAndNoOtherChange)
{
    PlayerStore store(configHome());
    for (const int slot : {1, 2, 4, 5, 6}) ASSERT_TRUE(store.save(player(slot)).ok);
    PlayerRecord three = player(3);
    ASSERT_TRUE(store.save(three).ok);
    const ini::Document initial = ini::Document::parse(rawPlayersFile());

    std::mt19937 gen(12345);
    std::uniform_int_distribution<int> micros(0, 20000);
    constexpr int kKills = 40;
    int cutMidSave = 0;
    int oldRecord = 0;
    int newRecord = 0;
    for (int i = 0; i < kKills; ++i) {
        QProcess child;
        child.start(SLOTS_STORE_HELPER, {"saveloop", configHome(), "3"});
        ASSERT_TRUE(child.waitForStarted(5000));
        ASSERT_TRUE(child.waitForReadyRead(5000)) << "the saving child did not start";
        ASSERT_EQ(child.readLine().trimmed(), "ready");
        std::this_thread::sleep_for(std::chrono::microseconds(micros(gen)));
        ::kill(static_cast<pid_t>(child.processId()), SIGKILL);
        ASSERT_TRUE(child.waitForFinished(5000));
        ASSERT_EQ(child.exitStatus(), QProcess::CrashExit);

        const QByteArray bytes = rawPlayersFile();
        const ini::Document doc = ini::Document::parse(bytes);
        ASSERT_TRUE(doc.clean()) << "kill " << i << ":\n" << bytes.toStdString();
        QSettings reference(snapshot(playersFile()), QSettings::IniFormat);
        (void)reference.allKeys();
        EXPECT_EQ(reference.status(), QSettings::NoError);
        const bool isOld = isUniform(doc, 3, 1000) || isUniform(doc, 3, 2000);
        EXPECT_TRUE(isOld) << "kill " << i << ": player 3 is not one whole record";
        (isUniform(doc, 3, 1000) ? oldRecord : newRecord) += 1;
        for (const int slot : {1, 2, 4, 5, 6}) {
            for (const char* key : kRecordKeys) {
                EXPECT_EQ(doc.value(playerSection(slot), key), initial.value(playerSection(slot), key))
                    << "kill " << i << ", player " << slot << ", " << key;
            }
        }
        if (!temporaries(configHome()).isEmpty()) ++cutMidSave;
        // The next save of the game clears what the cut save left.
        ASSERT_TRUE(store.save(player(1)).ok);
        EXPECT_EQ(temporaries(configHome()), QStringList{}) << "kill " << i;
    }
    std::printf("[ KILLS ] %d kills: %d in the middle of a save (temporary file left), "
                "player 3 left as record 1000: %d, as 2000: %d\n",
                kKills, cutMidSave, oldRecord, newRecord);
    EXPECT_GT(cutMidSave, 0) << "no kill landed while a temporary file existed";
}

} // namespace
} // namespace slots::test
