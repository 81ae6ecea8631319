// A table of damaged player files. The game loads one player and saves it;
// every other player must come out of that with the same keys, the file as it
// was must be kept as zelslots.ini.damaged, and the player is told once.
// Files that are not regular files are reported and left alone, fast.

#include <QDir>
#include <QFileInfo>
#include <cstring>
#include <QSettings>
#include <functional>
#include <map>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <unistd.h>

#include "storefixture.h"

namespace slots::test {
namespace {

using Keys = std::map<QString, QString>;

PlayerRecord baseRecord(int slot)
{
    PlayerRecord g;
    g.playerslot = std::to_string(slot);
    g.howmanyspins = static_cast<std::int16_t>(slot);
    g.soundonoff = -1;
    g.machinepay = 5;
    g.reelspeed = 2;
    g.amountinvested = 500 * slot;
    g.wager = 300 * slot;
    g.total = 200 * slot;
    g.bank = 1000 * slot + 11;
    g.games = 7 * slot;
    g.currentplayer = slot == 2 ? "bob" : "Name" + std::to_string(slot);
    return g;
}

// Six players as QSettings writes them (the files in the field).
QByteArray fieldFile(const QString& scratch)
{
    {
        QSettings s(scratch, QSettings::IniFormat);
        for (int slot = 1; slot <= 6; ++slot) {
            const PlayerRecord g = baseRecord(slot);
            const QString p = playerSection(slot) + "/";
            s.setValue(p + "howmanyspins", QString::number(g.howmanyspins));
            s.setValue(p + "soundonoff", QString::number(g.soundonoff));
            s.setValue(p + "machinepay", QString::number(g.machinepay));
            s.setValue(p + "winroll", QString::number(g.winroll));
            s.setValue(p + "reelspeed", QString::number(g.reelspeed));
            s.setValue(p + "amountinvested", QString::number(g.amountinvested));
            s.setValue(p + "wager", QString::number(g.wager));
            s.setValue(p + "total", QString::number(g.total));
            s.setValue(p + "bank", QString::number(g.bank));
            s.setValue(p + "games", QString::number(g.games));
            s.setValue(p + "currentplayer", QString::fromStdString(g.currentplayer));
        }
        s.setValue("player4/note", "kept by a newer game");
    }
    QFile f(scratch);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly));
    return f.readAll();
}

// The keys of a player as QSettings reads them from the file.
Keys keysOf(const QString& path, int slot)
{
    QSettings s(path, QSettings::IniFormat);
    s.beginGroup(playerSection(slot));
    Keys keys;
    for (const QString& key : s.childKeys()) keys[key] = s.value(key).toString();
    return keys;
}

QByteArray replaced(QByteArray bytes, const QByteArray& from, const QByteArray& to)
{
    EXPECT_TRUE(bytes.contains(from)) << from.constData();
    return bytes.replace(from, to);
}

template <std::size_t N>
QByteArray bytesOf(const char (&literal)[N])
{
    return QByteArray(literal, N - 1);
}

struct DamageCase {
    const char* name;
    std::function<QByteArray(const QByteArray&)> damage;
    int slot;                     // the player loaded and saved
    std::vector<int> lost;        // players whose keys the damage itself spoiled
    bool structural;              // the reader reports the file as not clean
};

const DamageCase kCases[] = {
    {"stray quote in player 2's name",
     [](const QByteArray& b) { return replaced(b, "currentplayer=bob\n", "currentplayer=\"bob\n"); }, 1, {}, true},
    {"stray quote, and player 2 saved",
     [](const QByteArray& b) { return replaced(b, "currentplayer=bob\n", "currentplayer=\"bob\n"); }, 2, {}, true},
    {"header Cplayer6]", [](const QByteArray& b) { return replaced(b, "[player6]", "Cplayer6]"); }, 5, {6}, true},
    {"header [player6 without ]", [](const QByteArray& b) { return replaced(b, "[player6]", "[player6"); }, 5, {6}, true},
    {"NUL byte before [player3]",
     [](const QByteArray& b) { return replaced(b, "\n[player3]", bytesOf("\n\0[player3]")); }, 2, {}, true},
    {"NULs over the start of [player3]",
     [](const QByteArray& b) { return replaced(b, "\n[player3]", bytesOf("\n\0\0\0\0ayer3]")); }, 2, {3}, true},
    {"header of player 4 lost in binary junk",
     [](const QByteArray& b) { return replaced(b, "[player4]\n", bytesOf("\x01\x02\xfe\xff\x03\n")); }, 3, {4}, true},
    {"binary junk lines inside player 4",
     [](const QByteArray& b) {
         return replaced(b, "\nbank=4011\n", bytesOf("\nbank=4011\n\x01\x02\x03\xfe\xff\x7f\n\xc3\x28 not UTF-8\n"));
     },
     1, {}, true},
    {"a line of text without = inside player 5",
     [](const QByteArray& b) { return replaced(b, "\ngames=35\n", "\ngames=35\nthis is not a key\n"); }, 6, {}, true},
    {"truncated in player 6", [](const QByteArray& b) { return b.left(b.indexOf("[player6]") + 44); }, 1, {6}, true},
    {"key repeated in player 1",
     [](const QByteArray& b) { return replaced(b, "[player1]\n", "[player1]\nbank=99\n"); }, 2, {}, true},
    {"bank 2147483648", [](const QByteArray& b) { return replaced(b, "bank=3011\n", "bank=2147483648\n"); }, 3, {}, false},
    {"games nan", [](const QByteArray& b) { return replaced(b, "games=28\n", "games=nan\n"); }, 4, {}, false},
    {"total 1,000", [](const QByteArray& b) { return replaced(b, "total=1000\n", "total=\"1,000\"\n"); }, 5, {}, false},
    {"wager in full-width digits",
     [](const QByteArray& b) { return replaced(b, "wager=1800\n", "wager=\xef\xbc\x91\xef\xbc\x98\xef\xbc\x90\xef\xbc\x90\n"); },
     6, {}, false},
};

TEST_F(StoreTest, DamagedFilesLoseNoOtherPlayerAndAreKeptAsACopy)
{
    const QByteArray field = fieldFile(scratch() + "/field.ini");
    for (const DamageCase& c : kCases) {
        SCOPED_TRACE(c.name);
        QDir(configHome()).removeRecursively();
        const QByteArray damaged = c.damage(field);
        writeRawPlayersFile(damaged);
        std::map<int, Keys> before;
        for (int slot = 1; slot <= 6; ++slot) before[slot] = keysOf(snapshot(scratch() + "/field.ini"), slot);

        PlayerStore store(configHome());
        PlayerRecord g = baseRecord(c.slot);
        g.bank = -1;  // a failed conversion keeps this
        const LoadResult loaded = store.load(c.slot, g);
        EXPECT_TRUE(loaded.readable);
        EXPECT_EQ(loaded.clean, !c.structural);
        EXPECT_EQ(!loaded.problem.isEmpty(), c.structural) << loaded.problem.toStdString();
        if (c.structural) {
            EXPECT_TRUE(loaded.problem.contains(playersFile())) << loaded.problem.toStdString();
        }
        EXPECT_EQ(store.takeDamageNotice(), "") << "nothing is rewritten by a load";
        // The loaded player is its own record, with nothing of a neighbour's.
        const PlayerRecord base = baseRecord(c.slot);
        const bool bankUnreadable = std::string(c.name) == "bank 2147483648";
        EXPECT_EQ(loaded.failed, c.structural ? 0 : 1);
        EXPECT_EQ(g.bank, bankUnreadable ? -1 : base.bank);
        EXPECT_EQ(g.games, base.games);
        EXPECT_EQ(g.wager, base.wager);
        EXPECT_EQ(g.total, base.total);
        EXPECT_EQ(g.amountinvested, base.amountinvested);
        EXPECT_EQ(g.howmanyspins, base.howmanyspins);
        EXPECT_EQ(g.currentplayer, base.currentplayer);

        g.bank = 777;
        g.games = 778;
        const SaveResult saved = store.save(g);
        ASSERT_TRUE(saved.ok) << saved.reason.toStdString();

        // The saved player, and every other player that the damage left alone.
        const QString rewritten = snapshot(playersFile());
        const QString copyOfDamaged = snapshot(playersFile() + ".damaged");
        for (int slot = 1; slot <= 6; ++slot) {
            const Keys after = keysOf(rewritten, slot);
            if (slot == c.slot) {
                EXPECT_EQ(after.at("bank"), "777");
                EXPECT_EQ(after.at("games"), "778");
                EXPECT_EQ(after.at("currentplayer"), QString::fromStdString(g.currentplayer));
            } else if (std::find(c.lost.begin(), c.lost.end(), slot) == c.lost.end()) {
                // Out-of-range text of a player not saved stays as it was.
                Keys expected = before[slot];
                const Keys raw = keysOf(copyOfDamaged, slot);
                for (auto& [key, value] : expected) {
                    if (raw.count(key) && raw.at(key) != value && !c.structural) value = raw.at(key);
                }
                EXPECT_EQ(after, expected) << "player " << slot;
            }
        }
        // The new file is whole: QSettings reads it without error, and so do we.
        QSettings check(rewritten, QSettings::IniFormat);
        (void)check.allKeys();
        EXPECT_EQ(check.status(), QSettings::NoError);
        PlayerRecord again;
        EXPECT_TRUE(store.load(c.slot, again).clean);

        // The file as it was is kept, and the player is told once.
        QFile copy(playersFile() + ".damaged");
        ASSERT_TRUE(copy.open(QIODevice::ReadOnly));
        EXPECT_EQ(copy.readAll(), damaged);
        const QString notice = store.takeDamageNotice();
        EXPECT_TRUE(notice.contains(playersFile())) << notice.toStdString();
        EXPECT_TRUE(notice.contains(playersFile() + ".damaged")) << notice.toStdString();
        EXPECT_EQ(store.takeDamageNotice(), "");
        ASSERT_TRUE(store.save(g).ok);
        EXPECT_EQ(store.takeDamageNotice(), "") << "a clean file is not copied again";
        EXPECT_EQ(QDir(configHome()).entryList(QDir::Files),
                  (QStringList{"zelslots.ini", "zelslots.ini.damaged"}));
    }
}

TEST_F(StoreTest, ANewerCopyOfADamagedFileReplacesTheOlderOne)
{
    PlayerStore store(configHome());
    writeRawPlayersFile("[player1]\nbank=\"1\n");
    ASSERT_TRUE(store.save(baseRecord(1)).ok);
    writeRawPlayersFile("[player1]\nbank=\"2\n");
    ASSERT_TRUE(store.save(baseRecord(1)).ok);
    QFile copy(playersFile() + ".damaged");
    ASSERT_TRUE(copy.open(QIODevice::ReadOnly));
    EXPECT_EQ(copy.readAll(), "[player1]\nbank=\"2\n");
    // Two rewrites before the caller asked: both are told, in one text.
    EXPECT_EQ(store.takeDamageNotice().count(playersFile() + ".damaged"), 2);
}

// --- Files that are not regular files ---------------------------------------

struct OddFile {
    const char* name;
    // Puts the odd thing at `path`; returns false (with a reason) when this machine cannot.
    std::function<bool(const QString& path, std::string& why)> make;
    // It is still there, untouched.
    std::function<bool(const QString& path)> intact;
};

bool isType(const QString& path, mode_t type)
{
    struct stat st {};
    return ::lstat(QFile::encodeName(path).constData(), &st) == 0 && (st.st_mode & S_IFMT) == type;
}

int g_socket = -1;

const OddFile kOddFiles[] = {
    {"folder", [](const QString& p, std::string&) { return QDir().mkpath(p); },
     [](const QString& p) { return isType(p, S_IFDIR); }},
    {"FIFO", [](const QString& p, std::string&) { return ::mkfifo(QFile::encodeName(p).constData(), 0600) == 0; },
     [](const QString& p) { return isType(p, S_IFIFO); }},
    {"socket",
     [](const QString& p, std::string& why) {
         g_socket = ::socket(AF_UNIX, SOCK_STREAM, 0);
         sockaddr_un addr{};
         addr.sun_family = AF_UNIX;
         const QByteArray name = QFile::encodeName(p);
         if (name.size() >= static_cast<qsizetype>(sizeof addr.sun_path)) {
             why = "socket path too long";
             return false;
         }
         std::memcpy(addr.sun_path, name.constData(), static_cast<std::size_t>(name.size()));
         return ::bind(g_socket, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0;
     },
     [](const QString& p) { return isType(p, S_IFSOCK); }},
    {"device node",
     [](const QString& p, std::string& why) {
         // A node of our own (the null device's numbers), never a system one.
         if (::mknod(QFile::encodeName(p).constData(), S_IFCHR | 0600, makedev(1, 3)) == 0) return true;
         why = "cannot make a device node here (needs root)";
         return false;
     },
     [](const QString& p) { return isType(p, S_IFCHR); }},
    {"dangling symlink", [](const QString& p, std::string&) { return QFile::link("nowhere.ini", p); },
     [](const QString& p) { return isType(p, S_IFLNK) && !QFileInfo::exists(p); }},
};

TEST_F(StoreTest, FilesThatAreNotRegularFilesAreReportedAndLeftAloneQuickly)
{
    for (const OddFile& odd : kOddFiles) {
        for (const char* application : {kPlayerApplication, kNoticeApplication}) {
            SCOPED_TRACE(std::string(odd.name) + " as " + application + ".ini");
            QDir(configHome()).removeRecursively();
            ASSERT_TRUE(QDir().mkpath(configHome()));
            const QString path = configHome() + "/" + application + ".ini";
            std::string why;
            if (!odd.make(path, why)) {
                std::printf("[ SKIPPED ROW ] %s: %s\n", odd.name, why.c_str());
                continue;
            }
            PlayerStore store(configHome());
            LoadResult loaded;
            SaveResult saved;
            QString notice = "unset";
            SaveResult noticeSaved;
            const bool inTime = finishesWithin(std::chrono::seconds(1), [&] {
                PlayerRecord g = baseRecord(1);
                loaded = store.load(1, g);
                saved = store.save(g);
                notice = store.readNotice();
                noticeSaved = store.writeNotice("-1");
            }, [&] { unblockFifo(path); });
            EXPECT_TRUE(inTime) << "a call hung on the " << odd.name;
            if (QString(application) == kPlayerApplication) {
                EXPECT_FALSE(loaded.readable);
                EXPECT_EQ(loaded.failed, 10);
                EXPECT_TRUE(loaded.problem.contains(path)) << loaded.problem.toStdString();
                EXPECT_FALSE(saved.ok);
                EXPECT_EQ(saved.path, path);
                EXPECT_FALSE(saved.reason.isEmpty());
                EXPECT_TRUE(noticeSaved.ok);
            } else {
                EXPECT_TRUE(loaded.readable);
                EXPECT_TRUE(saved.ok) << saved.reason.toStdString();
                EXPECT_EQ(notice, "");
                EXPECT_FALSE(noticeSaved.ok);
                EXPECT_EQ(noticeSaved.path, path);
            }
            const QString reason = QString(application) == kPlayerApplication ? saved.reason : noticeSaved.reason;
            if (std::string(odd.name) == "dangling symlink") {
                EXPECT_EQ(reason, "a symbolic link to a file that does not exist");
            } else {
                EXPECT_EQ(reason, "not a regular file");
            }
            EXPECT_TRUE(odd.intact(path));
            EXPECT_FALSE(QFile::exists(path + ".damaged"));
            EXPECT_EQ(store.takeDamageNotice(), "");
            if (g_socket >= 0) ::close(g_socket);
            g_socket = -1;
        }
    }
}

TEST_F(StoreTest, AConfigFolderThatIsAFileIsReportedOnLoadAndNotOverwritten)
{
    {
        QDir().mkpath(QFileInfo(configHome()).path());
        QFile blocker(configHome());
        ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
        blocker.write("not a folder");
    }
    PlayerStore store(configHome());
    PlayerRecord g;
    const LoadResult loaded = store.load(1, g);
    EXPECT_FALSE(loaded.readable);
    EXPECT_TRUE(loaded.problem.contains("not a folder")) << loaded.problem.toStdString();
    const SaveResult saved = store.save(baseRecord(1));
    EXPECT_FALSE(saved.ok);
    EXPECT_EQ(saved.reason, "a part of the path is not a folder");
    QFile blocker(configHome());
    ASSERT_TRUE(blocker.open(QIODevice::ReadOnly));
    EXPECT_EQ(blocker.readAll(), "not a folder");
}

TEST_F(StoreTest, AConfigFolderThatIsADanglingSymlinkIsReportedOnLoadAndLeftAlone)
{
    ASSERT_TRUE(QFile::link(scratch() + "/gone", configHome()));
    PlayerStore store(configHome());
    PlayerRecord g;
    const LoadResult loaded = store.load(1, g);
    EXPECT_FALSE(loaded.readable);
    EXPECT_TRUE(loaded.problem.contains("does not exist")) << loaded.problem.toStdString();
    EXPECT_FALSE(store.save(baseRecord(1)).ok);
    EXPECT_TRUE(QFileInfo(configHome()).isSymLink());
    EXPECT_FALSE(QFileInfo::exists(scratch() + "/gone"));
}

} // namespace
} // namespace slots::test
