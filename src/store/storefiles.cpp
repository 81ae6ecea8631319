#include "storefiles.h"

#include <QFile>
#include <QFileInfo>

#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

namespace slots {

namespace {

// A store file is a few kilobytes; anything this large is not one of ours.
constexpr qsizetype kMaxFileSize = 16 * 1024 * 1024;

QByteArray encoded(const QString& path) { return QFile::encodeName(path); }

QString folderOf(const QString& path)
{
    const qsizetype slash = path.lastIndexOf(u'/');
    if (slash < 0) return QStringLiteral(".");
    if (slash == 0) return QStringLiteral("/");
    return path.left(slash);
}

QString nameOf(const QString& path) { return path.mid(path.lastIndexOf(u'/') + 1); }

int closeQuietly(int fd)
{
    const int saved = errno;
    const int r = ::close(fd);
    errno = saved;
    return r;
}

FileRead failed(QString reason)
{
    FileRead r;
    r.status = FileRead::Status::Failed;
    r.reason = std::move(reason);
    return r;
}

FileWrite writeFailed(int error) { return {false, reasonFromErrno(error)}; }

} // namespace

int FileSystem::openFile(const char* path, int flags, mode_t mode) { return ::open(path, flags, mode); }
ssize_t FileSystem::writeFile(int fd, const void* data, size_t size) { return ::write(fd, data, size); }
int FileSystem::syncFile(int fd) { return ::fsync(fd); }
int FileSystem::closeFile(int fd) { return ::close(fd); }
int FileSystem::renameFile(const char* from, const char* to) { return ::rename(from, to); }

FileSystem& FileSystem::posix()
{
    static FileSystem fs;
    return fs;
}

QString reasonFromErrno(int error)
{
    switch (error) {
    case ENOSPC: return QStringLiteral("disk full");
    case EDQUOT: return QStringLiteral("disk quota exceeded");
    case EROFS: return QStringLiteral("read-only file system");
    case EACCES:
    case EPERM: return QStringLiteral("permission denied");
    case ENOENT: return QStringLiteral("folder not found");
    case ENOTDIR: return QStringLiteral("a part of the path is not a folder");
    case EISDIR:
    case ENXIO:
    case ENODEV: return QStringLiteral("not a regular file");
    case ELOOP: return QStringLiteral("too many symbolic links");
    case ENAMETOOLONG: return QStringLiteral("file name too long");
    case EIO: return QStringLiteral("input/output error");
    case EMFILE:
    case ENFILE: return QStringLiteral("too many open files");
    case EFBIG: return QStringLiteral("file too large");
    case EBUSY:
    case ETXTBSY: return QStringLiteral("file busy");
    case EXDEV: return QStringLiteral("the file moved to another file system");
    default: return QString::fromLocal8Bit(std::strerror(error));
    }
}

FileRead readStoreFile(const QString& path)
{
    const QByteArray name = encoded(path);
    struct stat link {};
    if (::lstat(name.constData(), &link) != 0) {
        if (errno == ENOENT) {
            // A folder that is a symlink to nowhere is no first run: saving would fail.
            const QByteArray folder = encoded(folderOf(path));
            struct stat st {};
            if (::lstat(folder.constData(), &st) == 0 && S_ISLNK(st.st_mode) && ::stat(folder.constData(), &st) != 0) {
                return failed(QStringLiteral("the folder is a symbolic link to a folder that does not exist"));
            }
            FileRead r;
            r.target = path;
            return r;  // first run
        }
        return failed(reasonFromErrno(errno));
    }
    QString target = path;
    if (S_ISLNK(link.st_mode)) {
        char resolved[PATH_MAX];
        if (::realpath(name.constData(), resolved) == nullptr) {
            if (errno == ENOENT) return failed(QStringLiteral("a symbolic link to a file that does not exist"));
            return failed(reasonFromErrno(errno));
        }
        target = QFile::decodeName(resolved);
    }
    struct stat st {};
    if (::stat(encoded(target).constData(), &st) != 0) return failed(reasonFromErrno(errno));
    if (!S_ISREG(st.st_mode)) return failed(QStringLiteral("not a regular file"));

    // O_NONBLOCK: should it have become a FIFO since, open does not wait for a writer.
    const int fd = ::open(encoded(target).constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) return failed(reasonFromErrno(errno));
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        closeQuietly(fd);
        return failed(QStringLiteral("not a regular file"));
    }
    if (st.st_size > kMaxFileSize) {
        closeQuietly(fd);
        return failed(QStringLiteral("file too large"));
    }
    FileRead r;
    r.status = FileRead::Status::Read;
    r.target = target;
    r.mode = st.st_mode & 07777;
    r.owner = st.st_uid;
    r.group = st.st_gid;
    r.haveOwner = true;
    char buffer[16384];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0) {
            if (errno == EINTR) continue;
            const int error = errno;
            closeQuietly(fd);
            return failed(reasonFromErrno(error));
        }
        if (n == 0) break;
        r.bytes.append(buffer, n);
        if (r.bytes.size() > kMaxFileSize) {
            closeQuietly(fd);
            return failed(QStringLiteral("file too large"));
        }
    }
    ::close(fd);
    return r;
}

FileWrite makeFolder(const QString& folder)
{
    const QByteArray path = encoded(folder);
    struct stat st {};
    if (::stat(path.constData(), &st) == 0) {
        if (S_ISDIR(st.st_mode)) return {true, {}};
        return {false, QStringLiteral("%1 is not a folder").arg(folder)};
    }
    if (errno != ENOENT) return writeFailed(errno);
    const QString parent = folderOf(folder);
    if (parent != folder && parent != QStringLiteral(".")) {
        const FileWrite up = makeFolder(parent);
        if (!up.ok) return up;
    }
    if (::mkdir(path.constData(), 0700) != 0 && errno != EEXIST) return writeFailed(errno);
    return {true, {}};
}

FileWrite replaceFile(const QString& target, const QByteArray& bytes, const FileRead& old,
                      const WriteOptions& options)
{
    FileSystem& fs = options.fs ? *options.fs : FileSystem::posix();
    static std::atomic<unsigned> counter{0};
    const QByteArray finalName = encoded(target);

    QByteArray tmpName;
    int fd = -1;
    for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
        tmpName = finalName + ".tmp-" + QByteArray::number(::getpid()) + '-' + QByteArray::number(counter++);
        fd = fs.openFile(tmpName.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (fd < 0 && errno != EEXIST) return writeFailed(errno);
    }
    if (fd < 0) return writeFailed(EEXIST);

    auto fail = [&](int error) {
        if (fd >= 0) closeQuietly(fd);
        ::unlink(tmpName.constData());
        return writeFailed(error);
    };

    if (old.status == FileRead::Status::Read) {
        // The new file keeps the old one's permissions, and its owner when root saves.
        (void)::fchmod(fd, old.mode);
        if (old.haveOwner && ::geteuid() == 0) (void)::fchown(fd, old.owner, old.group);
    }

    qsizetype done = 0;
    while (done < bytes.size()) {
        const ssize_t n = fs.writeFile(fd, bytes.constData() + done, static_cast<size_t>(bytes.size() - done));
        if (n < 0) {
            if (errno == EINTR) continue;
            return fail(errno);
        }
        if (n == 0) return fail(EIO);
        done += n;
    }
    if (fs.syncFile(fd) != 0) return fail(errno);
    const int closed = fs.closeFile(fd);
    fd = -1;
    if (closed != 0) return fail(errno);
    if (fs.renameFile(tmpName.constData(), finalName.constData()) != 0) return fail(errno);

    if (options.syncFolder) {
        const int dir = ::open(encoded(folderOf(target)).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (dir >= 0) {
            const int r = fs.syncFile(dir);
            const int error = errno;
            ::close(dir);
            // The new file is in place; only a failing disk is worth a word.
            if (r != 0 && error == EIO) return writeFailed(EIO);
        }
    }
    return {true, {}};
}

void removeLeftoverTemporaries(const QString& target)
{
    const QByteArray folder = encoded(folderOf(target));
    const QByteArray prefix = encoded(nameOf(target)) + ".tmp-";
    DIR* dir = ::opendir(folder.constData());
    if (!dir) return;
    const pid_t self = ::getpid();
    while (const dirent* entry = ::readdir(dir)) {
        const QByteArray name(entry->d_name);
        if (!name.startsWith(prefix)) continue;
        // "<pid>-<n>", digits only.
        const QList<QByteArray> parts = name.mid(prefix.size()).split('-');
        if (parts.size() != 2) continue;
        bool pidOk = false, nOk = false;
        const long pid = parts[0].toLong(&pidOk);
        (void)parts[1].toULong(&nOk);
        if (!pidOk || !nOk || pid <= 0) continue;
        // Saves in this process run one at a time, so one of ours is a
        // leftover; another process's is one only when that process is gone.
        const bool gone = pid == self || (::kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH);
        if (!gone) continue;
        const QByteArray path = folder + '/' + name;
        struct stat st {};
        if (::lstat(path.constData(), &st) == 0 && !S_ISDIR(st.st_mode)) ::unlink(path.constData());
    }
    ::closedir(dir);
}

} // namespace slots
