#pragma once
// The engine half of MachineLink: every player operation goes to the engine,
// and changed() lets the machine show what the engine now says.

#include "machinelink.h"

namespace slots::windows {

class EngineLink : public MachineLink {
public:
    explicit EngineLink(MachineEngine& engine) : engine_(engine) {}

    const PlayerRecord& record() const override { return engine_.record(); }
    bool openWindow(SecondWindow which) override { return done(engine_.openSecondWindow(which)); }
    void windowClosed() override { done(engine_.closeSecondWindow()); }
    bool saveRecord() override { return done(engine_.saveRecord()); }
    int choosePlayer(int slot) override {
        const int failed = engine_.choosePlayer(slot);
        changed();
        return failed;
    }
    bool namePlayer(const std::string& name) override { return done(engine_.namePlayer(name)); }
    bool deletePlayerDetails() override { return done(engine_.deletePlayerDetails()); }
    bool setPayoutLevel(std::int16_t level) override { return done(engine_.setPayoutLevel(level)); }
    bool setReelSpeed(std::int16_t speed) override { return done(engine_.setReelSpeed(speed)); }
    bool setSound(bool on) override { return done(engine_.setSound(on)); }
    bool setWinCounter(bool on) override { return done(engine_.setWinCounter(on)); }
    std::string playerName(int slot) override { return engine_.playerName(slot); }
    const Recall& recall() const override { return engine_.recall(); }

    MachineEngine& engine() { return engine_; }

protected:
    // The engine's state changed: the machine shows it.
    virtual void changed() {}

private:
    bool done(bool result) {
        changed();
        return result;
    }
    MachineEngine& engine_;
};

} // namespace slots::windows
