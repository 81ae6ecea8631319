// Player records in the settings store: layout, slots, names, the notice flag.

#include <QSettings>
#include <QStringList>

#include "storefixture.h"

namespace slots::test {
namespace {

// The machine's start-up over the store.
PlayerRecord startUp()
{
    PlayerRecord g;
    g.playerslot = std::string("1");  // not = "1": GCC 12 -O3 gives a false -Wrestrict
    g.machinepay = 5;
    loadplayerrecord(1, g);
    if (g.machinepay == 0) g.machinepay = 5;
    if (g.reelspeed < 1) g.reelspeed = 1;
    return g;
}

PlayerRecord sampleRecord(const std::string& slot)
{
    PlayerRecord g;
    g.playerslot = slot;
    g.howmanyspins = 3;
    g.soundonoff = -1;
    g.machinepay = 2;
    g.winroll = 1;
    g.reelspeed = 8;
    g.amountinvested = 50000;
    g.wager = 43210;
    g.total = 40123;
    g.bank = 46913;
    g.games = 1717;
    g.currentplayer = "Marge";
    return g;
}

void expectSameRecord(const PlayerRecord& a, const PlayerRecord& b)
{
    EXPECT_EQ(a.howmanyspins, b.howmanyspins);
    EXPECT_EQ(a.soundonoff, b.soundonoff);
    EXPECT_EQ(a.machinepay, b.machinepay);
    EXPECT_EQ(a.winroll, b.winroll);
    EXPECT_EQ(a.reelspeed, b.reelspeed);
    EXPECT_EQ(a.amountinvested, b.amountinvested);
    EXPECT_EQ(a.wager, b.wager);
    EXPECT_EQ(a.total, b.total);
    EXPECT_EQ(a.bank, b.bank);
    EXPECT_EQ(a.games, b.games);
    EXPECT_EQ(a.currentplayer, b.currentplayer);
}

TEST_F(StoreTest, FilesLiveUnderXdgConfigHome)
{
    EXPECT_EQ(storeFolder(), configHome());
    EXPECT_EQ(storeFilePath("zelslots"), playersFile());
    EXPECT_EQ(storeFilePath("zelslot"), noticeFile());
}

TEST_F(StoreTest, FirstRunReadsNothingAndCreatesNoFile)
{
    PlayerRecord g;
    g.machinepay = 5;
    EXPECT_EQ(loadplayerrecord(1, g), 10);  // ten numbers missing; the name never fails
    EXPECT_EQ(g.machinepay, 5);
    EXPECT_EQ(g.reelspeed, 0);
    EXPECT_EQ(g.bank, 0);
    EXPECT_EQ(g.currentplayer, "");
    EXPECT_EQ(readsetting("zelslots", "player1", "bank"), "");
    EXPECT_FALSE(QFile::exists(playersFile()));
}

TEST_F(StoreTest, FirstSaveOnAnEmptyStoreWritesTheElevenKeysOfAFirstRun)
{
    const PlayerRecord g = startUp();
    ASSERT_TRUE(saveplayerrecord(g));

    QSettings file(playersFile(), QSettings::IniFormat);
    ASSERT_EQ(file.status(), QSettings::NoError);
    EXPECT_EQ(file.childGroups(), QStringList{"player1"});
    file.beginGroup("player1");
    QStringList keys = file.childKeys();
    keys.sort();
    QStringList expectedKeys;
    for (const char* key : kRecordKeys) expectedKeys << key;
    expectedKeys.sort();
    EXPECT_EQ(keys, expectedKeys);
    const std::pair<const char*, const char*> expected[] = {
        {"howmanyspins", "0"}, {"soundonoff", "0"}, {"machinepay", "5"}, {"winroll", "0"},
        {"reelspeed", "1"},    {"amountinvested", "0"}, {"wager", "0"}, {"total", "0"},
        {"bank", "0"},         {"games", "0"},       {"currentplayer", ""},
    };
    for (const auto& [key, text] : expected) {
        const QVariant value = file.value(key);
        EXPECT_TRUE(value.isValid()) << key;
        EXPECT_EQ(value.toString(), QString(text)) << key;
        EXPECT_EQ(readsetting("zelslots", "player1", key), QString(text)) << key;
    }
    // Plain text a person can read: one "key=value" line per key.
    const QByteArray raw = rawPlayersFile();
    EXPECT_TRUE(raw.startsWith("[player1]\n")) << raw.constData();
    EXPECT_TRUE(raw.contains("\nmachinepay=5\n")) << raw.constData();
    EXPECT_TRUE(raw.contains("\ncurrentplayer=\n")) << raw.constData();
    EXPECT_FALSE(QFile::exists(playersFile() + ".lock"));
}

TEST_F(StoreTest, SaveThenLoadGivesTheSameRecord)
{
    const PlayerRecord saved = sampleRecord("1");
    ASSERT_TRUE(saveplayerrecord(saved));
    PlayerRecord loaded;
    EXPECT_EQ(loadplayerrecord(1, loaded), 0);
    expectSameRecord(loaded, saved);
    EXPECT_EQ(readsetting("zelslots", "player1", "soundonoff"), "-1");
    EXPECT_EQ(readsetting("zelslots", "player1", "bank"), "46913");
}

TEST_F(StoreTest, ExtremeValuesRoundTrip)
{
    PlayerRecord saved = sampleRecord("6");
    saved.howmanyspins = 32767;
    saved.soundonoff = -32768;
    saved.bank = 2147483647;
    saved.wager = -2147483647 - 1;
    ASSERT_TRUE(saveplayerrecord(saved));
    EXPECT_EQ(readsetting("zelslots", "player6", "wager"), "-2147483648");
    PlayerRecord loaded;
    EXPECT_EQ(loadplayerrecord(6, loaded), 0);
    expectSameRecord(loaded, saved);
}

TEST_F(StoreTest, SaveToSlotThreeThenLoadSlotsOneAndThree)
{
    const PlayerRecord player3 = sampleRecord("3");
    ASSERT_TRUE(saveplayerrecord(player3));

    QSettings file(playersFile(), QSettings::IniFormat);
    EXPECT_EQ(file.childGroups(), QStringList{"player3"});

    // The next start loads slot 1, which is still empty.
    const PlayerRecord next = startUp();
    EXPECT_EQ(next.bank, 0);
    EXPECT_EQ(next.machinepay, 5);
    EXPECT_EQ(next.reelspeed, 1);
    EXPECT_EQ(next.currentplayer, "");

    PlayerRecord loaded;
    EXPECT_EQ(loadplayerrecord(3, loaded), 0);
    expectSameRecord(loaded, player3);
}

TEST_F(StoreTest, SavingOnePlayerKeepsTheOthersAndForeignKeys)
{
    for (const char* slot : {"1", "2", "3", "4", "5", "6"}) {
        PlayerRecord g = sampleRecord(slot);
        g.bank = 1000 * (slot[0] - '0');
        g.currentplayer = std::string("P") + slot;
        ASSERT_TRUE(saveplayerrecord(g));
    }
    ASSERT_TRUE(writesetting("zelslots", "extra", "kept", "yes"));
    ASSERT_TRUE(writesetting("zelslots", "player4", "note", "hand-made"));

    PlayerRecord g = sampleRecord("4");
    g.bank = 4444;
    g.currentplayer = "Four";
    ASSERT_TRUE(saveplayerrecord(g));

    for (int slot = 1; slot <= 6; ++slot) {
        PlayerRecord loaded;
        EXPECT_EQ(loadplayerrecord(slot, loaded), 0);
        EXPECT_EQ(loaded.bank, slot == 4 ? 4444 : 1000 * slot) << slot;
        EXPECT_EQ(loaded.currentplayer, slot == 4 ? "Four" : "P" + std::to_string(slot));
    }
    EXPECT_EQ(readsetting("zelslots", "extra", "kept"), "yes");
    EXPECT_EQ(readsetting("zelslots", "player4", "note"), "hand-made");
}

TEST_F(StoreTest, AFailedConversionLeavesTheGlobalAsItWas)
{
    ASSERT_TRUE(writesetting("zelslots", "player2", "bank", "twelve"));
    ASSERT_TRUE(writesetting("zelslots", "player2", "reelspeed", "4"));
    PlayerRecord g = sampleRecord("2");
    EXPECT_EQ(loadplayerrecord(2, g), 9);
    EXPECT_EQ(g.bank, 46913);
    EXPECT_EQ(g.reelspeed, 4);
    EXPECT_EQ(g.games, 1717);
    EXPECT_EQ(g.currentplayer, "");  // missing name becomes empty
}

TEST_F(StoreTest, PlayerslotOtherThanOneToSixWritesNothing)
{
    for (const char* slot : {"", "0", "7", "01", "1 ", " 1", "a", "-1", "10", "\xd9\xa1"}) {
        PlayerRecord g = sampleRecord(slot);
        EXPECT_FALSE(saveplayerrecord(g)) << '"' << slot << '"';
    }
    EXPECT_FALSE(QFile::exists(playersFile()));
    EXPECT_EQ(slotNumber("1"), 1);
    EXPECT_EQ(slotNumber("6"), 6);
    EXPECT_EQ(slotNumber("0"), 0);
    EXPECT_EQ(slotNumber("7"), 0);

    PlayerRecord g = sampleRecord("1");
    EXPECT_EQ(loadplayerrecord(0, g), 10);
    EXPECT_EQ(loadplayerrecord(7, g), 10);
    expectSameRecord(g, sampleRecord("1"));
}

TEST_F(StoreTest, NamesRoundTripExactly)
{
    const char* const names[] = {
        "a=b",          "semi;colon",   "[player2]",   "x]",          "back\\slash", "\\x41",
        "\"quoted\"",   "it's",         "#hash",       ";comment",    " lead",       "trail ",
        "  both  ",     "Zo\xc3\xab",   "\xc3\x84rger", "\xd0\x98\xd0\xb2\xd0\xb0\xd0\xbd",
        "\xe6\x97\xa5\xe6\x9c\xac",     "\xf0\x9f\x8e\xb0 slots",      "a, b",        "a,b",
        "@Variant(x)",  "@at",          "%U0041",      "line\nfeed",  "tab\tx",      "123",
        "-1",           "true",         "",            " ",           "=",           "[",
        "&amp;",        "C:\\path\\",   "end\\",       "\"",          "100%",        "a/b",
    };
    for (const char* name : names) {
        PlayerRecord saved = sampleRecord("2");
        saved.currentplayer = name;
        ASSERT_TRUE(saveplayerrecord(saved)) << name;
        PlayerRecord loaded;
        EXPECT_EQ(loadplayerrecord(2, loaded), 0) << name;
        EXPECT_EQ(loaded.currentplayer, std::string(name));
        EXPECT_EQ(loaded.bank, saved.bank) << name;
        EXPECT_EQ(readsetting("zelslots", "player2", "currentplayer").toStdString(), std::string(name));

        // The file stays a readable INI file with one section.
        QSettings file(playersFile(), QSettings::IniFormat);
        EXPECT_EQ(file.status(), QSettings::NoError) << name;
        EXPECT_EQ(file.childGroups(), QStringList{"player2"}) << name;
    }
    // Non-ASCII text is stored as UTF-8, readable in an editor.
    PlayerRecord saved = sampleRecord("2");
    saved.currentplayer = "Zo\xc3\xab \xe6\x97\xa5\xe6\x9c\xac";
    ASSERT_TRUE(saveplayerrecord(saved));
    EXPECT_TRUE(rawPlayersFile().contains("currentplayer=Zo\xc3\xab \xe6\x97\xa5\xe6\x9c\xac\n"))
        << rawPlayersFile().constData();
}

TEST_F(StoreTest, AutoplayNoticeLivesInItsOwnFile)
{
    EXPECT_EQ(readsetting("zelslot", "notice", "autoplay"), "");
    ASSERT_TRUE(writesetting("zelslot", "notice", "autoplay", "-1"));
    EXPECT_EQ(readsetting("zelslot", "notice", "autoplay"), "-1");
    EXPECT_FALSE(QFile::exists(playersFile()));
    QFile f(noticeFile());
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("[notice]\nautoplay=-1\n"));
}

} // namespace
} // namespace slots::test
