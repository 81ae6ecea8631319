#pragma once
// A store that hands every call to another one: a base for stores that watch
// or time what the machine asks of the real one.

#include "game/recordstore.h"

namespace slots::test {

class ForwardingRecordStore : public RecordStore {
public:
    explicit ForwardingRecordStore(RecordStore& inner) : inner_(inner) {
        // Outcomes of background saves reach whoever listens to this store.
        inner_.onLaterOutcome([this](const SaveOutcome& o) { tellLater(o); });
    }
    int load(int slot, PlayerRecord& r) override { return inner_.load(slot, r); }
    SaveOutcome save(const PlayerRecord& r, const ExtraKeys& x) override { return inner_.save(r, x); }
    ExtraKeys readExtras(int slot) override { return inner_.readExtras(slot); }
    std::string playerName(int slot) override { return inner_.playerName(slot); }
    bool keepsExtras() const override { return inner_.keepsExtras(); }
    SaveOutcome flush() override { return inner_.flush(); }
    std::string readNotice() override { return inner_.readNotice(); }
    std::optional<bool> autoplayNoticeSeen() override { return inner_.autoplayNoticeSeen(); }
    bool writeNotice(const std::string& v) override { return inner_.writeNotice(v); }

protected:
    RecordStore& inner_;
};

} // namespace slots::test
