#pragma once
// The engine's player records over the settings store.

#include "game/recordstore.h"

namespace slots {

class StoredRecords final : public RecordStore {
public:
    int load(int slot, ModZEL& record) override;
    SaveOutcome save(const ModZEL& record) override;
    std::string playerName(int slot) override;
    std::string readNotice() override;
    bool writeNotice(const std::string& value) override;
};

} // namespace slots
