#pragma once
// The engine's player records over the settings store. Saves go to a worker
// thread: a durable save (write, fsync, rename, fsync of the folder) takes
// about ten milliseconds on a disk, and the GUI thread must not wait for it.
// Only the newest record of a slot that is still waiting is written, in the
// order the slots were saved; how a save went comes back on the GUI thread.
// Reads wait for the saves under way first, so they see the newest record.

#include <QObject>

#include <condition_variable>
#include <deque>
#include <mutex>
#include <optional>
#include <thread>

#include "game/recordstore.h"
#include "playerstore.h"

namespace slots {

class StoredRecords final : public QObject, public RecordStore {
    Q_OBJECT
public:
    // `background` false writes on the calling thread (tests, tools).
    explicit StoredRecords(PlayerStore& store, bool background = true);
    ~StoredRecords() override;

    int load(int slot, PlayerRecord& record) override;
    SaveOutcome save(const PlayerRecord& record, const ExtraKeys& extras) override;
    ExtraKeys readExtras(int slot) override;
    std::string playerName(int slot) override;
    SaveOutcome flush() override;
    std::string readNotice() override;
    std::optional<bool> autoplayNoticeSeen() override;
    bool writeNotice(const std::string& value) override;

    // What the first load of the run found wrong with the file, for one
    // message to the player; empty when nothing.
    QString loadProblem() const { return loadProblem_; }
    // Saves written so far (for the benchmark).
    long long written() const;

private:
    struct Job {
        PlayerRecord record;
        ExtraKeys extras;
    };
    void run();
    SaveOutcome write(const Job& job);
    void report(SaveOutcome outcome);

    PlayerStore& store_;
    bool background_;
    QString loadProblem_;
    bool loadedOnce_ = false;

    mutable std::mutex mutex_;
    std::condition_variable wake_, idle_;
    std::deque<Job> queue_;
    bool busy_ = false;
    bool stopping_ = false;
    std::optional<SaveOutcome> firstFailure_; // since the last flush
    long long written_ = 0;
    std::thread worker_;
};

} // namespace slots
