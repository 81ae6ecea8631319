#pragma once
// The machine window's view of the player-record store: load one record into
// the globals, save the current one. The game uses the settings store; tests
// use a record kept in memory.

#include <QString>

#include "game/machinestate.h"

namespace slots::machine {

class PlayerRecords {
public:
    virtual ~PlayerRecords() = default;
    // Reads slot 1..6 into the globals; a value that does not convert leaves
    // its global as it was. Returns the number of such values.
    virtual int load(int slot, ModZEL& g) = 0;
    // Writes the record of g.playerslot from the globals, whole or not at all.
    virtual bool save(const ModZEL& g) = 0;

    // The autoplay notice flag ("zelslot" / "notice" / "autoplay"): its stored
    // text, empty when missing. Kept in memory unless a store is behind.
    virtual QString readNotice() { return notice_; }
    virtual bool writeNotice(const QString& value) {
        notice_ = value;
        return true;
    }

private:
    QString notice_;
};

// The records of the per-user settings store.
class StoredPlayerRecords final : public PlayerRecords {
public:
    int load(int slot, ModZEL& g) override;
    bool save(const ModZEL& g) override;
    QString readNotice() override;
    bool writeNotice(const QString& value) override;
};

} // namespace slots::machine
