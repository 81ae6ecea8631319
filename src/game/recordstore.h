#pragma once
// Where the engine keeps player records between runs. The game uses the
// settings store; tests use records kept in memory.

#include <charconv>
#include <functional>
#include <optional>
#include <map>
#include <string>

#include "machinestate.h"

namespace slots {

struct SaveOutcome {
    bool ok = true;
    bool pending = false; // written in the background: the outcome comes later
    std::string file;     // the file that could not be written
    std::string reason;   // a short human reason ("disk full", "permission denied", ...)
    std::string notice;   // something the player should hear of (a damaged file kept aside)
};

// Keys of a player's section beyond the eleven of the record: what is owed
// during a game in progress, and the recall of the last games. An empty value
// removes its key.
using ExtraKeys = std::map<std::string, std::string>;

class RecordStore {
public:
    virtual ~RecordStore() = default;
    // Reads slot 1..6 into the record: a value that does not convert leaves
    // its field as it was. Returns the number of such values.
    virtual int load(int slot, PlayerRecord& record) = 0;
    // Writes the record of record.playerslot with its extra keys, whole or not at all.
    virtual SaveOutcome save(const PlayerRecord& record, const ExtraKeys& extras) = 0;
    virtual ExtraKeys readExtras(int /*slot*/) { return {}; }
    // The stored name of slot 1..6, empty for a vacant slot.
    virtual std::string playerName(int slot) = 0;
    // False for a store that keeps nothing beyond the record (the math report):
    // the engine then spares itself the extra keys.
    virtual bool keepsExtras() const { return true; }
    // Waits for the saves still under way; the first failure among them, if any.
    virtual SaveOutcome flush() { return {}; }
    // Told how a save that came back pending went, once it has.
    void onLaterOutcome(std::function<void(const SaveOutcome&)> fn) { later_ = std::move(fn); }

    // The one flag of the autoplay notice ("zelslot" / "notice" / "autoplay"):
    // its stored text, empty when missing. Kept in memory unless a store is behind.
    virtual std::string readNotice() { return notice_; }
    // The flag as the game reads it: seen when stored as any number but 0;
    // nothing when missing or not a number. Stores with their own reading
    // rule for numbers give it here.
    virtual std::optional<bool> autoplayNoticeSeen() {
        const std::string text = readNotice();
        if (text.empty()) return std::nullopt;
        long long value = 0;
        const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
        if (error != std::errc{} || end != text.data() + text.size()) return std::nullopt;
        return value != 0;
    }
    void rememberAutoplayNoticeSeen() { writeNotice("-1"); }
    virtual bool writeNotice(const std::string& value) {
        notice_ = value;
        return true;
    }

protected:
    void tellLater(const SaveOutcome& o) {
        if (later_) later_(o);
    }

private:
    std::function<void(const SaveOutcome&)> later_;
    std::string notice_;
};

} // namespace slots
