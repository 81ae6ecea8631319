#pragma once
// Where the engine keeps player records between runs. The game uses the
// settings store; tests use records kept in memory.

#include <string>

#include "machinestate.h"

namespace slots {

struct SaveOutcome {
    bool ok = true;
    std::string file;   // the file that could not be written
    std::string reason; // a short human reason ("disk full", "permission denied", ...)
};

class RecordStore {
public:
    virtual ~RecordStore() = default;
    // Reads slot 1..6 into the record: a value that does not convert leaves
    // its field as it was. Returns the number of such values.
    virtual int load(int slot, ModZEL& record) = 0;
    // Writes the record of record.playerslot, whole or not at all.
    virtual SaveOutcome save(const ModZEL& record) = 0;
    // The stored name of slot 1..6, empty for a vacant slot.
    virtual std::string playerName(int slot) = 0;

    // The one flag of the autoplay notice ("zelslot" / "notice" / "autoplay"):
    // its stored text, empty when missing. Kept in memory unless a store is behind.
    virtual std::string readNotice() { return notice_; }
    virtual bool writeNotice(const std::string& value) {
        notice_ = value;
        return true;
    }

private:
    std::string notice_;
};

} // namespace slots
