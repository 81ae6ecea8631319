// The engine's records over the store, written on a worker thread: the caller
// never waits for the disk, the newest record of each slot lands in order,
// reads see it, and how a save went comes back on the caller's thread.

#include <QCoreApplication>
#include <QElapsedTimer>
#include <gtest/gtest.h>

#include <atomic>
#include <cerrno>
#include <condition_variable>
#include <mutex>

#include "storefixture.h"
#include "store/storedrecords.h"
#include "store/storefiles.h"

namespace slots::test {
namespace {

QCoreApplication& coreApp() {
    static int argc = 1;
    static char name[] = "store_tests";
    static char* argv[] = {name, nullptr};
    if (!QCoreApplication::instance()) new QCoreApplication(argc, argv);
    return *QCoreApplication::instance();
}

PlayerRecord player(int slot, std::int32_t bank) {
    PlayerRecord g;
    g.playerslot = std::to_string(slot);
    g.bank = bank;
    g.machinepay = 5;
    g.reelspeed = 1;
    return g;
}

// Writes wait until the test lets them go, or fail with an errno.
class HeldFileSystem final : public FileSystem {
public:
    ssize_t writeFile(int fd, const void* data, size_t size) override {
        std::unique_lock lock(mutex);
        ++writesStarted;
        started.notify_all();
        released.wait(lock, [this] { return open; });
        if (failWith != 0) {
            errno = failWith;
            return -1;
        }
        return FileSystem::writeFile(fd, data, size);
    }
    void release() {
        {
            const std::lock_guard lock(mutex);
            open = true;
        }
        released.notify_all();
    }
    void waitForWrite() {
        std::unique_lock lock(mutex);
        started.wait(lock, [this] { return writesStarted > 0; });
    }
    std::mutex mutex;
    std::condition_variable started, released;
    int writesStarted = 0;
    bool open = false;
    int failWith = 0;
};

class StoredRecordsTest : public StoreTest {
protected:
    void SetUp() override {
        StoreTest::SetUp();
        coreApp();
        QDir().mkpath(configHome());
    }
};

TEST_F(StoredRecordsTest, ASaveReturnsAtOnceWhileTheDiskIsBusyAndLandsWhenItIsDone) {
    HeldFileSystem fs;
    PlayerStore store(configHome(), {&fs, true});
    StoredRecords records(store);
    std::vector<SaveOutcome> told;
    records.onLaterOutcome([&](const SaveOutcome& o) { told.push_back(o); });

    const SaveOutcome first = records.save(player(1, 100), {});
    EXPECT_TRUE(first.pending);
    fs.waitForWrite(); // the worker is inside the write, held
    // Meanwhile the caller goes on: more saves of two slots, none waits.
    for (int bank = 101; bank <= 150; ++bank) EXPECT_TRUE(records.save(player(1, bank), {}).pending);
    EXPECT_TRUE(records.save(player(2, 700), {}).pending);
    EXPECT_TRUE(records.save(player(1, 151), {{"atrisk", "20"}}).pending);
    fs.release();
    EXPECT_TRUE(records.flush().ok);

    // The newest record of each slot, with its extras.
    PlayerRecord back;
    EXPECT_EQ(store.load(1, back).failed, 0);
    EXPECT_EQ(back.bank, 151);
    EXPECT_EQ(store.readExtras(1).at(QStringLiteral("atrisk")), QStringLiteral("20"));
    PlayerRecord two;
    store.load(2, two);
    EXPECT_EQ(two.bank, 700);
    // The slot-1 saves that waited were written as one.
    EXPECT_LE(records.written(), 3);
    // How each write went is told on this thread, once events run.
    EXPECT_TRUE(told.empty());
    QCoreApplication::processEvents();
    EXPECT_EQ(told.size(), static_cast<std::size_t>(records.written()));
    for (const SaveOutcome& o : told) EXPECT_TRUE(o.ok);
}

TEST_F(StoredRecordsTest, AFailedWriteIsToldWithItsReasonAndByFlush) {
    HeldFileSystem fs;
    fs.failWith = ENOSPC;
    fs.release();
    PlayerStore store(configHome(), {&fs, true});
    StoredRecords records(store);
    std::vector<SaveOutcome> told;
    records.onLaterOutcome([&](const SaveOutcome& o) { told.push_back(o); });
    records.save(player(1, 100), {});
    const SaveOutcome flushed = records.flush();
    EXPECT_FALSE(flushed.ok);
    EXPECT_EQ(flushed.reason, "disk full");
    EXPECT_NE(flushed.file.find("zelslots.ini"), std::string::npos);
    QCoreApplication::processEvents();
    ASSERT_EQ(told.size(), 1u);
    EXPECT_FALSE(told[0].ok);
    // A later flush with nothing new to write reports no old failure.
    EXPECT_TRUE(records.flush().ok);
}

TEST_F(StoredRecordsTest, ReadsWaitForTheSavesUnderWay) {
    HeldFileSystem fs;
    PlayerStore store(configHome(), {&fs, true});
    StoredRecords records(store);
    PlayerRecord named = player(3, 300);
    named.currentplayer = "Bo";
    records.save(named, {{"recall", "x"}});
    std::atomic<bool> released{false};
    std::thread later([&] {
        fs.waitForWrite();
        released = true;
        fs.release();
    });
    PlayerRecord back;
    EXPECT_EQ(records.load(3, back), 0) << "the load waited for the write";
    EXPECT_TRUE(released);
    EXPECT_EQ(back.bank, 300);
    EXPECT_EQ(records.playerName(3), "Bo");
    EXPECT_EQ(records.readExtras(3).at("recall"), "x");
    later.join();
}

TEST_F(StoredRecordsTest, WhatIsStillWaitingIsWrittenBeforeTheStoreGoes) {
    {
        PlayerStore store(configHome());
        StoredRecords records(store);
        for (int bank = 1; bank <= 20; ++bank) records.save(player(4, bank), {});
    }
    PlayerRecord back;
    PlayerStore(configHome()).load(4, back);
    EXPECT_EQ(back.bank, 20);
}

} // namespace
} // namespace slots::test
