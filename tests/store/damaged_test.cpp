// A damaged or unreadable store starts the game as a first run, without a crash,
// and a later save works where it can without losing readable players.

#include <QDir>
#include <QSettings>
#include <random>
#include <unistd.h>

#include "storefixture.h"

namespace slots::test {
namespace {

QByteArray garbage(std::size_t size, unsigned seed)
{
    std::mt19937 gen(seed);
    std::uniform_int_distribution<int> byte(0, 255);
    QByteArray bytes(static_cast<qsizetype>(size), '\0');
    for (char& c : bytes) c = static_cast<char>(byte(gen));
    return bytes;
}

PlayerRecord record(const std::string& slot, std::int32_t bank, const std::string& name)
{
    PlayerRecord g;
    g.playerslot = slot;
    g.machinepay = 3;
    g.reelspeed = 2;
    g.bank = bank;
    g.games = 12;
    g.currentplayer = name;
    return g;
}

// A fresh machine's globals after loading slot 1.
void expectFirstRun(const PlayerRecord& g)
{
    EXPECT_EQ(g.bank, 0);
    EXPECT_EQ(g.games, 0);
    EXPECT_EQ(g.machinepay, 5);
    EXPECT_EQ(g.reelspeed, 0);
    EXPECT_EQ(g.soundonoff, 0);
    EXPECT_EQ(g.currentplayer, "");
}

PlayerRecord loadAtStartUp()
{
    PlayerRecord g;
    g.playerslot = std::string("1");  // not = "1": GCC 12 -O3 gives a false -Wrestrict
    g.machinepay = 5;
    loadplayerrecord(1, g);
    return g;
}

void expectCleanFile(const QString& path)
{
    QSettings file(path, QSettings::IniFormat);
    EXPECT_EQ(file.status(), QSettings::NoError);
    for (const QString& key : file.allKeys()) {
        EXPECT_TRUE(key.startsWith("player")) << key.toStdString();
    }
}

TEST_F(StoreTest, BinaryGarbageStartsAsAFirstRunAndIsReplacedByTheNextSave)
{
    for (unsigned seed = 1; seed <= 20; ++seed) {
        writeRawPlayersFile(garbage(4096, seed));
        expectFirstRun(loadAtStartUp());
        EXPECT_EQ(readsetting("zelslots", "player1", "bank"), "");

        const PlayerRecord saved = record("1", 777, "After");
        ASSERT_TRUE(saveplayerrecord(saved)) << "seed " << seed;
        PlayerRecord loaded;
        EXPECT_EQ(loadplayerrecord(1, loaded), 0) << "seed " << seed;
        EXPECT_EQ(loaded.bank, 777);
        EXPECT_EQ(loaded.currentplayer, "After");
        expectCleanFile(playersFile());
        QFile::remove(playersFile());
    }
}

TEST_F(StoreTest, GarbageBetweenSectionsKeepsTheReadablePlayers)
{
    QByteArray bytes = "[player2]\nbank=222\ncurrentplayer=Two\n\n";
    // Noise without "[", "\\" or quotes, which would open a section, continue
    // a line or a quoted value and so swallow the header of player 4.
    bytes += garbage(1000, 7).replace('[', '(').replace('\\', '/').replace('"', '\'');
    bytes += "\n[player4]\nbank=444\ncurrentplayer=Four\n";
    writeRawPlayersFile(bytes);
    PlayerRecord before;
    loadplayerrecord(4, before);
    ASSERT_EQ(before.bank, 444) << "the noise swallowed player 4 already";

    ASSERT_TRUE(saveplayerrecord(record("1", 111, "One")));
    expectCleanFile(playersFile());
    for (const auto& [slot, bank, name] :
         {std::tuple{1, 111, "One"}, std::tuple{2, 222, "Two"}, std::tuple{4, 444, "Four"}}) {
        PlayerRecord g;
        loadplayerrecord(slot, g);
        EXPECT_EQ(g.bank, bank) << slot;
        EXPECT_EQ(g.currentplayer, name) << slot;
    }
}

TEST_F(StoreTest, AnUnclosedSectionHeaderIsRewrittenWithTheReadableRest)
{
    // Qt reports a FormatError for this file; the store rewrites it itself.
    const QByteArray asWritten = "[player2]\nbank=222\ncurrentplayer=Two\n[player3\nbank=333\n"
                                "[player5]\nbank=555\n";
    writeRawPlayersFile(asWritten);
    {
        QSettings probe(playersFile(), QSettings::IniFormat);
        ASSERT_EQ(probe.status(), QSettings::FormatError);
    }
    PlayerRecord g;
    loadplayerrecord(2, g);
    EXPECT_EQ(g.bank, 222);

    ASSERT_TRUE(saveplayerrecord(record("1", 111, "One")));
    QSettings file(playersFile(), QSettings::IniFormat);
    EXPECT_EQ(file.status(), QSettings::NoError);
    PlayerRecord one, two, five;
    EXPECT_EQ(loadplayerrecord(1, one), 0);
    EXPECT_EQ(one.bank, 111);
    loadplayerrecord(2, two);
    EXPECT_EQ(two.bank, 222);
    EXPECT_EQ(two.currentplayer, "Two");
    loadplayerrecord(5, five);
    EXPECT_EQ(five.bank, 555);
    // No temporary files are left behind; the damaged file is kept as it was.
    EXPECT_EQ(QDir(configHome()).entryList(QDir::Files), (QStringList{"zelslots.ini", "zelslots.ini.damaged"}));
    QFile copy(playersFile() + ".damaged");
    ASSERT_TRUE(copy.open(QIODevice::ReadOnly));
    EXPECT_EQ(copy.readAll(), asWritten);
}

TEST_F(StoreTest, AnEmptyOrTruncatedFileIsAFirstRun)
{
    writeRawPlayersFile("");
    expectFirstRun(loadAtStartUp());
    writeRawPlayersFile("[player1]\nbank=12");  // cut off in the middle of a record
    PlayerRecord g = loadAtStartUp();
    EXPECT_EQ(g.bank, 12);
    EXPECT_EQ(g.machinepay, 5);
    ASSERT_TRUE(saveplayerrecord(record("1", 5, "x")));
}

TEST_F(StoreTest, AFolderInPlaceOfTheFileReadsAsAFirstRunAndRefusesTheSave)
{
    ASSERT_TRUE(QDir().mkpath(playersFile()));
    expectFirstRun(loadAtStartUp());
    EXPECT_EQ(readsetting("zelslots", "player1", "bank"), "");
    EXPECT_FALSE(saveplayerrecord(record("1", 5, "x")));
    EXPECT_FALSE(writesetting("zelslots", "player1", "bank", "5"));
    EXPECT_TRUE(QFileInfo(playersFile()).isDir());
    // The other application's file is not affected.
    EXPECT_TRUE(writesetting("zelslot", "notice", "autoplay", "-1"));
    EXPECT_EQ(readsetting("zelslot", "notice", "autoplay"), "-1");
}

TEST_F(StoreTest, AConfigFolderThatIsAFileReadsAsAFirstRunAndRefusesTheSave)
{
    QFile blocker(configHome());
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.write("not a folder");
    blocker.close();
    expectFirstRun(loadAtStartUp());
    EXPECT_FALSE(saveplayerrecord(record("1", 5, "x")));
}

TEST_F(StoreTest, AnUnreadableFileIsAFirstRunAndIsNotOverwritten)
{
    if (::geteuid() == 0) GTEST_SKIP() << "running as root: file permissions do not stop root";
    ASSERT_TRUE(saveplayerrecord(record("2", 222, "Two")));
    ASSERT_TRUE(QFile::setPermissions(playersFile(), QFileDevice::Permissions{}));
    expectFirstRun(loadAtStartUp());
    // Writing would replace the file with one record and lose player 2.
    EXPECT_FALSE(saveplayerrecord(record("1", 111, "One")));
    ASSERT_TRUE(QFile::setPermissions(playersFile(), QFileDevice::ReadOwner | QFileDevice::WriteOwner));
    PlayerRecord two;
    loadplayerrecord(2, two);
    EXPECT_EQ(two.bank, 222);
}

TEST_F(StoreTest, AReadOnlyFolderRefusesTheSaveAndKeepsTheOldRecord)
{
    if (::geteuid() == 0) GTEST_SKIP() << "running as root: file permissions do not stop root";
    ASSERT_TRUE(saveplayerrecord(record("1", 111, "One")));
    ASSERT_TRUE(QFile::setPermissions(configHome(), QFileDevice::ReadOwner | QFileDevice::ExeOwner));
    EXPECT_FALSE(saveplayerrecord(record("1", 999, "Nine")));
    ASSERT_TRUE(QFile::setPermissions(configHome(), QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                        QFileDevice::ExeOwner));
    PlayerRecord one;
    loadplayerrecord(1, one);
    EXPECT_EQ(one.bank, 111);
}

} // namespace
} // namespace slots::test
