// A save that fails says why, and leaves the old file as it was: failures
// made through the file-system seam, a real full and read-only file system
// (a tmpfs in a mount namespace of a child process), a read-only folder.
// Also: symlinks, stale lock files, leftovers of cut saves, extra keys.

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QSettings>
#include <QStandardPaths>
#include <functional>
#include <cerrno>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>

#include "store/storefiles.h"
#include "storefixture.h"

namespace slots::test {
namespace {

PlayerRecord record(int slot, std::int32_t bank)
{
    PlayerRecord g;
    g.playerslot = std::to_string(slot);
    g.machinepay = 5;
    g.bank = bank;
    g.currentplayer = "P" + std::to_string(slot);
    return g;
}

QByteArray contents(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

QStringList filesIn(const QString& folder)
{
    return QDir(folder).entryList(QDir::Files | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
}

// Fails one kind of call once with a given errno; the rest go to the disk.
class FailingFileSystem : public FileSystem {
public:
    enum class Call { Open, Write, Sync, Close, Rename };
    FailingFileSystem(Call call, int error) : call_(call), error_(error) {}

    int openFile(const char* path, int flags, mode_t mode) override
    {
        return fail(Call::Open) ? -1 : FileSystem::openFile(path, flags, mode);
    }
    ssize_t writeFile(int fd, const void* data, size_t size) override
    {
        // A short write first, as a filling disk gives.
        if (call_ == Call::Write && !failed_ && size > 4 && !shortDone_) {
            shortDone_ = true;
            return FileSystem::writeFile(fd, data, 4);
        }
        return fail(Call::Write) ? -1 : FileSystem::writeFile(fd, data, size);
    }
    int syncFile(int fd) override { return fail(Call::Sync) ? -1 : FileSystem::syncFile(fd); }
    int closeFile(int fd) override
    {
        if (fail(Call::Close)) {
            FileSystem::closeFile(fd);  // as NFS does: the descriptor is gone, the error stays
            errno = error_;
            return -1;
        }
        return FileSystem::closeFile(fd);
    }
    int renameFile(const char* from, const char* to) override
    {
        return fail(Call::Rename) ? -1 : FileSystem::renameFile(from, to);
    }

private:
    bool fail(Call call)
    {
        if (call != call_ || failed_) return false;
        failed_ = true;
        errno = error_;
        return true;
    }
    Call call_;
    int error_;
    bool failed_ = false;
    bool shortDone_ = false;
};

TEST_F(StoreTest, AFailedSaveSaysWhyAndKeepsTheOldFile)
{
    using Call = FailingFileSystem::Call;
    const struct {
        Call call;
        int error;
        const char* reason;
    } cases[] = {
        {Call::Write, ENOSPC, "disk full"},
        {Call::Write, EDQUOT, "disk quota exceeded"},
        {Call::Write, EIO, "input/output error"},
        {Call::Open, EACCES, "permission denied"},
        {Call::Open, EROFS, "read-only file system"},
        {Call::Open, ENOSPC, "disk full"},  // no inodes left: the same to the player
        {Call::Sync, EIO, "input/output error"},
        {Call::Close, EDQUOT, "disk quota exceeded"},
        {Call::Rename, EROFS, "read-only file system"},
        {Call::Rename, ENOENT, "folder not found"},
        {Call::Rename, EISDIR, "not a regular file"},
    };
    ASSERT_TRUE(PlayerStore(configHome()).save(record(1, 111)).ok);
    const QByteArray before = rawPlayersFile();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.reason);
        FailingFileSystem fs(c.call, c.error);
        PlayerStore store(configHome(), {&fs, true});
        const SaveResult result = store.save(record(1, 999));
        EXPECT_FALSE(result.ok);
        EXPECT_EQ(result.path, playersFile());
        EXPECT_EQ(result.reason, c.reason);
        EXPECT_EQ(rawPlayersFile(), before);
        EXPECT_EQ(filesIn(configHome()), QStringList{"zelslots.ini"}) << "no temporary file is left";
        // The next save point tries again, and then it works.
        EXPECT_TRUE(store.save(record(1, 111)).ok);
    }
}

TEST_F(StoreTest, ACopyOfADamagedFileThatCannotBeWrittenStopsTheSave)
{
    writeRawPlayersFile("[player1]\nbank=\"1\n[player2]\nbank=2\n");
    const QByteArray before = rawPlayersFile();
    FailingFileSystem fs(FailingFileSystem::Call::Write, ENOSPC);  // the copy is written first
    PlayerStore store(configHome(), {&fs, true});
    const SaveResult result = store.save(record(1, 5));
    EXPECT_FALSE(result.ok);
    EXPECT_TRUE(result.reason.contains("disk full")) << result.reason.toStdString();
    EXPECT_TRUE(result.reason.contains(playersFile() + ".damaged")) << result.reason.toStdString();
    EXPECT_EQ(rawPlayersFile(), before);
    EXPECT_EQ(store.takeDamageNotice(), "");
}

TEST_F(StoreTest, TheTargetReplacedByAFolderWhileRunningRefusesTheSave)
{
    PlayerStore store(configHome());
    ASSERT_TRUE(store.save(record(1, 111)).ok);
    PlayerRecord g;
    store.load(1, g);
    ASSERT_TRUE(QFile::remove(playersFile()));
    ASSERT_TRUE(QDir().mkpath(playersFile() + "/inside"));
    const SaveResult result = store.save(record(1, 222));
    EXPECT_FALSE(result.ok);
    EXPECT_EQ(result.reason, "not a regular file");
    EXPECT_TRUE(QFileInfo(playersFile() + "/inside").isDir());
}

// Permissions: a read-only folder, and a file nobody may read. Root passes
// every permission check, so as root a child runs the store as `nobody`.
TEST_F(StoreTest, PermissionsRefuseTheSaveWithTheirReasonAndKeepTheFile)
{
    PlayerStore store(configHome());
    ASSERT_TRUE(store.save(record(1, 111)).ok);
    ASSERT_TRUE(store.save(record(2, 222)).ok);
    const QByteArray before = rawPlayersFile();
    const QByteArray file = QFile::encodeName(playersFile());
    const QByteArray folder = QFile::encodeName(configHome());

    // Runs "load" or "save" as the user the permissions apply to.
    std::function<QString(const QStringList&)> run;
    if (::geteuid() != 0) {
        run = [&](const QStringList& args) {
            QProcess child;
            child.start(SLOTS_STORE_HELPER, args);
            child.waitForFinished(10000);
            return QString::fromUtf8(child.readAllStandardOutput()).trimmed();
        };
    } else {
        if (QStandardPaths::findExecutable("setpriv").isEmpty()) GTEST_SKIP() << "setpriv is missing: cannot drop root";
        constexpr uid_t nobody = 65534;
        ASSERT_EQ(::chmod(QFile::encodeName(scratch()).constData(), 0711), 0);
        ASSERT_EQ(::chown(folder.constData(), nobody, nobody), 0);
        ASSERT_EQ(::chown(file.constData(), nobody, nobody), 0);
        run = [&](const QStringList& args) {
            QProcess child;
            child.start("setpriv", QStringList{"--reuid=65534", "--regid=65534", "--clear-groups", SLOTS_STORE_HELPER} + args);
            child.waitForFinished(10000);
            return QString::fromUtf8(child.readAllStandardOutput()).trimmed();
        };
        if (run({"load", configHome(), "1"}).isEmpty()) GTEST_SKIP() << "could not run a child as nobody";
    }

    ASSERT_EQ(::chmod(folder.constData(), 0500), 0);
    EXPECT_EQ(run({"save", configHome(), "1", "999"}), "failed: permission denied");
    EXPECT_EQ(run({"load", configHome(), "1"}), "bank=111 name=P1");
    ASSERT_EQ(::chmod(folder.constData(), 0700), 0);
    EXPECT_EQ(rawPlayersFile(), before);
    EXPECT_EQ(filesIn(configHome()), QStringList{"zelslots.ini"});

    ASSERT_EQ(::chmod(file.constData(), 0), 0);
    const QString loaded = run({"load", configHome(), "2"});
    EXPECT_TRUE(loaded.startsWith("bank=0 name=\nproblem: ")) << loaded.toStdString();
    EXPECT_TRUE(loaded.contains("permission denied")) << loaded.toStdString();
    EXPECT_EQ(run({"save", configHome(), "1", "999"}), "failed: permission denied");
    ASSERT_EQ(::chmod(file.constData(), 0600), 0);
    EXPECT_EQ(rawPlayersFile(), before) << "a file that could not be read is never written over";
}

// A small tmpfs in a mount namespace of its own (root, or a user namespace):
// a full disk, no inodes left, and a read-only remount, each on a real file system.
TEST_F(StoreTest, AFullOrReadOnlyFileSystemRefusesTheSaveWithItsReason)
{
    if (QStandardPaths::findExecutable("unshare").isEmpty()) GTEST_SKIP() << "unshare is missing";
    const QString mnt = scratch() + "/mnt";
    ASSERT_TRUE(QDir().mkpath(mnt));
    const QString script = R"SH(
set -u
h="$1"; d="$2"
try() { echo "$1: $("$h" "${@:2}")"; }
mount -t tmpfs -o size=8k,nr_inodes=64 tmpfs "$d" || exit 3
try first save "$d" 1 100
try other save "$d" 2 200
dd if=/dev/zero of="$d/filler" bs=1k count=64 2>/dev/null
try full save "$d" 1 101
try load-full load "$d" 1
rm -f "$d/filler"
umount "$d"
mount -t tmpfs -o size=1m,nr_inodes=4 tmpfs "$d" || exit 3
try inodes-first save "$d" 1 100
i=0; while touch "$d/f$i" 2>/dev/null; do i=$((i+1)); done
try inodes save "$d" 1 102
try load-inodes load "$d" 1
rm -f "$d"/f*
mount -o remount,ro "$d"
try readonly save "$d" 1 103
try load-readonly load "$d" 1
)SH";
    QProcess child;
    child.start("unshare", {"--user", "--map-root-user", "--mount", "bash", "-c", script, "bash",
                            SLOTS_STORE_HELPER, mnt});
    ASSERT_TRUE(child.waitForFinished(20000));
    if (child.exitCode() == 3 || child.exitStatus() != QProcess::NormalExit) {
        GTEST_SKIP() << "no tmpfs in a mount namespace here: " << child.readAllStandardError().toStdString();
    }
    const QString out = QString::fromUtf8(child.readAllStandardOutput());
    if (!out.contains("first: ok")) GTEST_SKIP() << "unshare did not run: " << child.readAllStandardError().toStdString();
    EXPECT_TRUE(out.contains("full: failed: disk full\n")) << out.toStdString();
    EXPECT_TRUE(out.contains("load-full: bank=100 name=rec-100\n")) << out.toStdString();
    EXPECT_TRUE(out.contains("inodes-first: ok\n")) << out.toStdString();
    EXPECT_TRUE(out.contains("inodes: failed: disk full\n")) << out.toStdString();
    EXPECT_TRUE(out.contains("load-inodes: bank=100 name=rec-100\n")) << out.toStdString();
    EXPECT_TRUE(out.contains("readonly: failed: read-only file system\n")) << out.toStdString();
    EXPECT_TRUE(out.contains("load-readonly: bank=100 name=rec-100\n")) << out.toStdString();
}

// --- Symlinks, lock files, leftovers -------------------------------------------

TEST_F(StoreTest, ASymlinkToARegularFileIsWrittenThroughAndStaysALink)
{
    const QString real = scratch() + "/elsewhere/players.ini";
    ASSERT_TRUE(QDir().mkpath(scratch() + "/elsewhere"));
    {
        QFile f(real);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("[player2]\nbank=222\n");
    }
    ASSERT_TRUE(QFile::setPermissions(real, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup));
    ASSERT_TRUE(QDir().mkpath(configHome()));
    ASSERT_TRUE(QFile::link(real, playersFile()));
    PlayerStore store(configHome());
    ASSERT_TRUE(store.save(record(1, 111)).ok);
    EXPECT_TRUE(QFileInfo(playersFile()).isSymLink());
    EXPECT_EQ(QFileInfo(playersFile()).symLinkTarget(), real);
    PlayerRecord one, two;
    store.load(1, one);
    store.load(2, two);
    EXPECT_EQ(one.bank, 111);
    EXPECT_EQ(two.bank, 222);
    EXPECT_TRUE(contents(real).contains("bank=111"));
    EXPECT_EQ(QFile::permissions(real), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadUser |
                                            QFileDevice::WriteUser | QFileDevice::ReadGroup)
        << "the old file's mode is kept";
}

TEST_F(StoreTest, ASymlinkToADeviceIsRefusedAndTheNodeIsUntouched)
{
    // A node of our own where we may make one; else the system's null device,
    // which a process without root could not replace anyway.
    QString node = scratch() + "/null-node";
    if (::mknod(QFile::encodeName(node).constData(), S_IFCHR | 0666, makedev(1, 3)) != 0) node = "/dev/null";
    ASSERT_TRUE(QDir().mkpath(configHome()));
    ASSERT_TRUE(QFile::link(node, playersFile()));
    PlayerStore store(configHome());
    PlayerRecord g;
    const LoadResult loaded = store.load(1, g);
    EXPECT_FALSE(loaded.readable);
    const SaveResult saved = store.save(record(1, 111));
    EXPECT_FALSE(saved.ok);
    EXPECT_EQ(saved.reason, "not a regular file");
    struct stat st {};
    ASSERT_EQ(::stat(QFile::encodeName(node).constData(), &st), 0);
    EXPECT_TRUE(S_ISCHR(st.st_mode));
    EXPECT_EQ(major(st.st_rdev), 1u);
    EXPECT_EQ(minor(st.st_rdev), 3u);
    EXPECT_TRUE(QFileInfo(playersFile()).isSymLink());
}

TEST_F(StoreTest, StaleLockFilesAndFoldersOfOlderVersionsAreIgnored)
{
    for (const bool asFolder : {false, true}) {
        SCOPED_TRACE(asFolder ? "lock folder" : "empty lock file");
        QDir(configHome()).removeRecursively();
        ASSERT_TRUE(QDir().mkpath(configHome()));
        for (const QString& lock : {playersFile() + ".lock", noticeFile() + ".lock"}) {
            if (asFolder) {
                ASSERT_TRUE(QDir().mkpath(lock));
            } else {
                QFile f(lock);
                ASSERT_TRUE(f.open(QIODevice::WriteOnly));  // empty and new: "held" for 30 s by QLockFile's rule
            }
        }
        const bool inTime = finishesWithin(std::chrono::seconds(1), [&] {
            PlayerStore store(configHome());
            EXPECT_TRUE(store.save(record(1, 111)).ok);
            EXPECT_TRUE(store.writeNotice("-1").ok);
            PlayerRecord g;
            EXPECT_EQ(store.load(1, g).failed, 0);
            EXPECT_EQ(g.bank, 111);
            EXPECT_EQ(store.readNotice(), "-1");
        });
        EXPECT_TRUE(inTime);
    }
}

TEST_F(StoreTest, LeftoverTemporaryFilesOfCutSavesGoAtTheNextSave)
{
    // A process that has ended, for a pid that no longer runs.
    const pid_t dead = ::fork();
    if (dead == 0) ::_exit(0);
    ASSERT_GT(dead, 0);
    ::waitpid(dead, nullptr, 0);

    ASSERT_TRUE(QDir().mkpath(configHome()));
    const QString ours = QString("zelslots.ini.tmp-%1-7").arg(::getpid());
    const QString deadOnes = QString("zelslots.ini.tmp-%1-0").arg(dead);
    const QString noticeOne = QString("zelslot.ini.tmp-%1-3").arg(dead);
    const QString live = "zelslots.ini.tmp-1-0";  // pid 1 runs
    const QStringList notOurs = {"zelslots.ini.tmp-x-1", "zelslots.ini.backup", "zelslots.ini.tmp-1", "other.tmp-5-5"};
    for (const QString& name : QStringList{ours, deadOnes, noticeOne, live} + notOurs) {
        QFile f(configHome() + "/" + name);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("[player1]\nbank=half a sav");
    }
    PlayerStore store(configHome());
    ASSERT_TRUE(store.save(record(1, 111)).ok);
    ASSERT_TRUE(store.writeNotice("-1").ok);
    QStringList expected = QStringList{"zelslot.ini", "zelslots.ini", live} + notOurs;
    expected.sort();
    EXPECT_EQ(filesIn(configHome()), expected);
}

// --- Extra keys of a player's section ---------------------------------------

TEST_F(StoreTest, ExtraKeysAreSavedWithTheRecordInOneWriteAndReadBack)
{
    PlayerStore store(configHome());
    ASSERT_TRUE(store.save(record(2, 222), {{"owed", "series 10 of 20, x3"}, {"recall", "1|2|3"}}).ok);
    ASSERT_TRUE(store.save(record(3, 333), {{"owed", "stake 50"}}).ok);
    EXPECT_EQ(store.readExtras(2), (StoredExtraKeys{{"owed", "series 10 of 20, x3"}, {"recall", "1|2|3"}}));
    EXPECT_EQ(store.readExtras(3), (StoredExtraKeys{{"owed", "stake 50"}}));
    EXPECT_EQ(store.readExtras(1), StoredExtraKeys{});

    // An empty value removes its key; keys not named stay; the record is replaced whole.
    ASSERT_TRUE(store.save(record(2, 2222), {{"owed", ""}}).ok);
    EXPECT_EQ(store.readExtras(2), (StoredExtraKeys{{"recall", "1|2|3"}}));
    PlayerRecord g;
    EXPECT_EQ(store.load(2, g).failed, 0);
    EXPECT_EQ(g.bank, 2222);
    EXPECT_EQ(store.playerName(2), "P2");
    EXPECT_EQ(store.playerName(3), "P3");

    // QSettings sees the same keys.
    QSettings reference(snapshot(playersFile()), QSettings::IniFormat);
    EXPECT_EQ(reference.value("player2/recall").toString(), "1|2|3");
    EXPECT_EQ(reference.value("player3/owed").toString(), "stake 50");
    EXPECT_FALSE(reference.contains("player2/owed"));

    // An extra key may not stand in for a record key.
    const SaveResult clash = store.save(record(2, 1), {{"bank", "5"}});
    EXPECT_FALSE(clash.ok);
    EXPECT_FALSE(clash.reason.isEmpty());
    store.load(2, g);
    EXPECT_EQ(g.bank, 2222);
}

TEST_F(StoreTest, ExtrasAndRecordLandTogetherOrNotAtAll)
{
    PlayerStore good(configHome());
    ASSERT_TRUE(good.save(record(1, 1), {{"owed", "old"}}).ok);
    FailingFileSystem fs(FailingFileSystem::Call::Rename, EIO);
    PlayerStore failing(configHome(), {&fs, true});
    EXPECT_FALSE(failing.save(record(1, 2), {{"owed", "new"}}).ok);
    PlayerRecord g;
    good.load(1, g);
    EXPECT_EQ(g.bank, 1);
    EXPECT_EQ(good.readExtras(1), (StoredExtraKeys{{"owed", "old"}}));
}

} // namespace
} // namespace slots::test
