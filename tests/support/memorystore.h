#pragma once
// Player records kept in memory, with every save remembered and saves that can
// be made to fail.

#include <map>
#include <string>
#include <vector>

#include "game/recordstore.h"

namespace slots::test {

class MemoryRecordStore final : public RecordStore {
public:
    // Copies the eleven stored keys of a slot into the record, as a store would.
    int load(int slot, PlayerRecord& r) override {
        loads.push_back(slot);
        const auto it = slots.find(slot);
        if (it == slots.end()) return 10; // every number missing; the name reads empty
        const PlayerRecord& s = it->second;
        r.howmanyspins = s.howmanyspins;
        r.soundonoff = s.soundonoff;
        r.machinepay = s.machinepay;
        r.winroll = s.winroll;
        r.reelspeed = s.reelspeed;
        r.amountinvested = s.amountinvested;
        r.wager = s.wager;
        r.total = s.total;
        r.bank = s.bank;
        r.games = s.games;
        r.currentplayer = s.currentplayer;
        return 0;
    }
    SaveOutcome save(const PlayerRecord& r, const ExtraKeys& x) override {
        saved.push_back(r);
        if (failSaves) return {false, false, "/store/zelslots.ini", "disk full", {}};
        const int slot = r.playerslot.size() == 1 ? r.playerslot[0] - '0' : 0;
        if (slot < 1 || slot > 6) return {false, false, "/store/zelslots.ini", "no such player", {}};
        slots[slot] = r;
        for (const auto& [key, value] : x) {
            if (value.empty())
                extras[slot].erase(key);
            else
                extras[slot][key] = value;
        }
        return {};
    }
    ExtraKeys readExtras(int slot) override {
        const auto it = extras.find(slot);
        return it == extras.end() ? ExtraKeys{} : it->second;
    }
    // An extra key of a slot, empty when there is none.
    std::string extra(int slot, const std::string& key) const {
        const auto it = extras.find(slot);
        if (it == extras.end()) return {};
        const auto k = it->second.find(key);
        return k == it->second.end() ? std::string() : k->second;
    }
    std::string playerName(int slot) override {
        const auto it = slots.find(slot);
        return it == slots.end() ? std::string() : it->second.currentplayer;
    }

    // The money the store holds for a slot's player: credit, series so far and stake at risk.
    std::int64_t heldBy(int slot) const {
        const auto it = slots.find(slot);
        if (it == slots.end()) return 0;
        auto num = [&](const char* key) {
            const std::string v = extra(slot, key);
            return v.empty() ? 0LL : std::stoll(v);
        };
        return it->second.bank + num("seriestotal") + num("atrisk");
    }

    std::map<int, PlayerRecord> slots; // what is stored, by slot
    std::map<int, ExtraKeys> extras;
    std::vector<int> loads;
    std::vector<PlayerRecord> saved;
    bool failSaves = false;
};

} // namespace slots::test
