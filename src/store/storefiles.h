#pragma once
// Reading and replacing the store's files safely.
//
// Reads never block: a FIFO, device, socket or folder in place of a file is
// reported as "not a regular file" and never opened for reading. Writes go to
// a temporary file in the target's folder (created with O_EXCL), which is
// written, flushed to disk, and renamed over the target; then the folder is
// flushed, so a power cut leaves the old file or the new one. No lock files.

#include <QByteArray>
#include <QString>
#include <sys/types.h>

namespace slots {

// The calls of a save that can fail, so that tests can make them fail.
// Each returns what the POSIX call returns and sets errno the same way.
class FileSystem {
public:
    virtual ~FileSystem() = default;
    virtual int openFile(const char* path, int flags, mode_t mode);
    virtual ssize_t writeFile(int fd, const void* data, size_t size);
    virtual int syncFile(int fd);
    virtual int closeFile(int fd);
    virtual int renameFile(const char* from, const char* to);

    static FileSystem& posix();
};

// A short reason for the player, from errno ("disk full", "permission denied").
QString reasonFromErrno(int error);

struct FileRead {
    enum class Status { Missing, Read, Failed } status = Status::Missing;
    QByteArray bytes;
    QString target;   // the file to replace: the path, or where its symlink points
    QString reason;   // when Failed
    mode_t mode = 0600;
    uid_t owner = 0;
    gid_t group = 0;
    bool haveOwner = false;
};

// Reads the file at `path`, following a symlink only to a regular file.
// Missing: no file and no link (the folder may be missing too).
FileRead readStoreFile(const QString& path);

struct FileWrite {
    bool ok = false;
    QString reason;
};

struct WriteOptions {
    FileSystem* fs = nullptr;  // posix() when null
    bool syncFolder = true;    // off only to measure what it costs
};

// Replaces `target` by `bytes` in one rename. The temporary file is
// "<target>.tmp-<pid>-<n>"; it is removed when anything fails.
FileWrite replaceFile(const QString& target, const QByteArray& bytes, const FileRead& old,
                      const WriteOptions& options);

// Removes temporary files of saves that were cut short: our pattern next to
// `target`, made by this process or by one that no longer runs.
void removeLeftoverTemporaries(const QString& target);

// Makes the folder and its parents (mode 0700 for new ones).
FileWrite makeFolder(const QString& folder);

} // namespace slots
