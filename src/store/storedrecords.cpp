#include "storedrecords.h"

#include <QMetaObject>

namespace slots {

namespace {

SaveOutcome outcomeOf(const SaveResult& r) {
    SaveOutcome o;
    o.ok = r.ok;
    o.file = r.path.toStdString();
    o.reason = r.reason.toStdString();
    return o;
}

} // namespace

StoredRecords::StoredRecords(PlayerStore& store, bool background) : store_(store), background_(background) {
    if (background_) worker_ = std::thread([this] { run(); });
}

StoredRecords::~StoredRecords() {
    if (!background_) return;
    {
        const std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    // What is still waiting is written before the program goes.
    worker_.join();
}

int StoredRecords::load(int slot, PlayerRecord& record) {
    flush();
    const LoadResult r = store_.load(slot, record);
    if (!loadedOnce_) {
        loadedOnce_ = true;
        loadProblem_ = r.problem;
    }
    return r.failed;
}

SaveOutcome StoredRecords::save(const PlayerRecord& record, const ExtraKeys& extras) {
    Job job{record, extras};
    if (!background_) return write(job);
    {
        const std::lock_guard lock(mutex_);
        // A record of the same slot still waiting is replaced where it stands:
        // only the newest matters, and the order of the slots is kept.
        bool replaced = false;
        for (Job& waiting : queue_) {
            if (slotNumber(waiting.record.playerslot) == slotNumber(record.playerslot)) {
                waiting = std::move(job);
                replaced = true;
                break;
            }
        }
        if (!replaced) queue_.push_back(std::move(job));
    }
    wake_.notify_one();
    SaveOutcome o;
    o.pending = true;
    return o;
}

ExtraKeys StoredRecords::readExtras(int slot) {
    flush();
    ExtraKeys out;
    for (const auto& [key, value] : store_.readExtras(slot)) out[key.toStdString()] = value.toStdString();
    return out;
}

std::string StoredRecords::playerName(int slot) {
    flush();
    return store_.playerName(slot).toStdString();
}

SaveOutcome StoredRecords::flush() {
    if (!background_) return {};
    std::unique_lock lock(mutex_);
    idle_.wait(lock, [this] { return queue_.empty() && !busy_; });
    SaveOutcome o = firstFailure_.value_or(SaveOutcome{});
    firstFailure_.reset();
    return o;
}

std::string StoredRecords::readNotice() { return store_.readNotice().toStdString(); }

std::optional<bool> StoredRecords::autoplayNoticeSeen() {
    // The flag is a 16-bit number by the store's reading rule.
    const auto stored = parseStoredNumber(store_.readNotice(), -32768, 32767);
    if (!stored) return std::nullopt;
    return *stored != 0;
}

bool StoredRecords::writeNotice(const std::string& value) {
    return store_.writeNotice(QString::fromStdString(value)).ok;
}

long long StoredRecords::written() const {
    const std::lock_guard lock(mutex_);
    return written_;
}

SaveOutcome StoredRecords::write(const Job& job) {
    StoredExtraKeys extras;
    for (const auto& [key, value] : job.extras) extras[QString::fromStdString(key)] = QString::fromStdString(value);
    SaveOutcome o = outcomeOf(store_.save(job.record, extras));
    o.notice = store_.takeDamageNotice().toStdString();
    {
        const std::lock_guard lock(mutex_);
        ++written_;
    }
    return o;
}

void StoredRecords::run() {
    std::unique_lock lock(mutex_);
    for (;;) {
        wake_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
        if (queue_.empty()) {
            if (stopping_) return;
            continue;
        }
        Job job = std::move(queue_.front());
        queue_.pop_front();
        busy_ = true;
        lock.unlock();
        const SaveOutcome o = write(job);
        lock.lock();
        busy_ = false;
        if (!o.ok && !firstFailure_) firstFailure_ = o;
        if (queue_.empty()) idle_.notify_all();
        // Told on the GUI thread, in the order the saves were made.
        QMetaObject::invokeMethod(this, [this, o] { report(o); }, Qt::QueuedConnection);
    }
}

void StoredRecords::report(SaveOutcome outcome) { tellLater(outcome); }

} // namespace slots
