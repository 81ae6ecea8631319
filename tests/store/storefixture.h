#pragma once
// A fixture that moves the settings store into a fresh temporary folder.

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <QTemporaryDir>
#include <QThread>
#include <chrono>
#include <fcntl.h>
#include <functional>
#include <memory>
#include <gtest/gtest.h>
#include <unistd.h>

#include "store/playerstore.h"

// Texts in failure messages as text, not as arrays of UTF-16 units.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace slots::test {

class StoreTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir_.isValid());
        hadOld_ = qEnvironmentVariableIsSet("XDG_CONFIG_HOME");
        old_ = qgetenv("XDG_CONFIG_HOME");
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(configHome()));
    }
    void TearDown() override
    {
        if (hadOld_) qputenv("XDG_CONFIG_HOME", old_);
        else qunsetenv("XDG_CONFIG_HOME");
    }

    QString scratch() const { return dir_.path(); }
    QString configHome() const { return dir_.path() + QStringLiteral("/config"); }
    QString playersFile() const { return configHome() + QStringLiteral("/zelslots.ini"); }
    QString noticeFile() const { return configHome() + QStringLiteral("/zelslot.ini"); }

    // A copy of a file under a name of its own, for QSettings: it caches what
    // it read by path, size and time, which two quick rewrites may share.
    QString snapshot(const QString& path)
    {
        const QString copy = dir_.path() + QStringLiteral("/snapshot-%1.ini").arg(++snapshots_);
        QFile::copy(path, copy);
        return copy;
    }

    // Puts `bytes` as the player file, making the folder as needed.
    void writeRawPlayersFile(const QByteArray& bytes) const;
    QByteArray rawPlayersFile() const;

private:
    QTemporaryDir dir_;
    int snapshots_ = 0;
    bool hadOld_ = false;
    QByteArray old_;
};

// Runs `work` on a thread and waits at most `limit` for it. When it overruns,
// `unblock` is called so that the thread can end, and the answer is false.
inline bool finishesWithin(std::chrono::milliseconds limit, const std::function<void()>& work,
                           const std::function<void()>& unblock = {})
{
    // A QThread, so that Qt objects made by `work` (a local server) have their notifiers.
    std::unique_ptr<QThread> thread(QThread::create(work));
    thread->start();
    if (thread->wait(QDeadlineTimer(limit))) return true;
    if (unblock) unblock();
    thread->wait();
    return false;
}

// Lets a call stuck on a FIFO go on: opening the other end ends its wait.
inline void unblockFifo(const QString& path)
{
    const QByteArray name = QFile::encodeName(path);
    for (int flags : {O_WRONLY | O_NONBLOCK, O_RDONLY | O_NONBLOCK}) {
        const int fd = ::open(name.constData(), flags);
        if (fd >= 0) ::close(fd);
    }
}

inline void StoreTest::writeRawPlayersFile(const QByteArray& bytes) const
{
    QDir().mkpath(configHome());
    QFile f(playersFile());
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ASSERT_EQ(f.write(bytes), bytes.size());
}

inline QByteArray StoreTest::rawPlayersFile() const
{
    QFile f(playersFile());
    if (!f.open(QIODevice::ReadOnly)) return {};
    return f.readAll();
}

} // namespace slots::test
