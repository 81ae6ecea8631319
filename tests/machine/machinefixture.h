#pragma once
// A machine window on virtual time: manual clock, scripted draws, recorded
// sounds and a player record kept in memory.

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "clock.h"
#include "playerrecords.h"
#include "platform/recordingsoundplayer.h"
#include "scriptedrandom.h"
#include "zel.h"

#ifdef SLOTS_HAVE_ASSETS
#include "assets/assets.h"
#endif

namespace slots::test {

inline QApplication& testApp() {
    static int argc = 1;
    static char name[] = "machine_tests";
    static char* argv[] = {name, nullptr};
    static QApplication* app = [] {
        auto* a = new QApplication(argc, argv);
#ifdef SLOTS_HAVE_ASSETS
        slots_init_assets();
#endif
        return a;
    }();
    return *app;
}

class MemoryRecords final : public machine::PlayerRecords {
public:
    int load(int slot, ModZEL& g) override {
        loads.push_back(slot);
        if (!stored) return 11;
        const std::string keepSlot = g.playerslot;
        const auto dpi = g.screendpi;
        const auto index = g.lineindex;
        g = *stored;
        g.playerslot = keepSlot;
        g.screendpi = dpi;
        g.lineindex = index;
        return 0;
    }
    bool save(const ModZEL& g) override {
        saved.push_back(g);
        return true;
    }
    std::optional<ModZEL> stored;
    std::vector<int> loads;
    std::vector<ModZEL> saved;
};

class MachineTest : public ::testing::Test {
protected:
    MachineTest() { testApp(); }

    // Builds the window and runs its start-up with the stored record.
    void start(const ModZEL& record) {
        records.stored = record;
        startWithRecords();
    }
    void startWithRecords() {
        window = std::make_unique<machine::zel>(services());
        started = window->Form_Load();
    }
    machine::ZelServices services() {
        return machine::ZelServices{
            clock,
            *randomSource,
            sound,
            records,
            [this] { return dpi; },
            [this] { ++displayRestores; },
            [this](const QString& title, const QString& text, std::function<void()> closed) {
                messages.push_back({title, text});
                pendingMessageClose = std::move(closed);
            },
            [this] { ++programEnds; },
        };
    }

    static ModZEL record(std::int32_t bank, std::int16_t sound = -1, std::int16_t speed = 1) {
        ModZEL g;
        g.bank = bank;
        g.soundonoff = sound;
        g.reelspeed = speed;
        g.machinepay = 5;
        g.winroll = 1;
        g.currentplayer = "Ann";
        return g;
    }

    // Presses a play button and runs virtual time until the spin has settled.
    void spin(int button, std::int64_t limitMs = 60000) {
        window->play(button)->click();
        runUntilSettled(limitMs);
    }
    void runUntilSettled(std::int64_t limitMs = 60000) {
        const std::int64_t end = clock.now() + limitMs;
        while (window->spinRunning() && clock.now() < end) clock.advance(1);
        ASSERT_FALSE(window->spinRunning()) << "spin did not settle";
    }

    template <typename T = QWidget>
    T* control(const QString& name) const {
        T* c = window->findChild<T*>(name);
        EXPECT_NE(c, nullptr) << name.toStdString();
        return c;
    }
    QString text(const QString& label) const {
        const QLabel* l = control<QLabel>(label);
        return l ? l->text() : QString();
    }

    machine::ManualClock clock;
    ScriptedRandom random;
    Random* randomSource = &random;
    RecordingSoundPlayer sound;
    MemoryRecords records;
    int dpi = 96;
    int displayRestores = 0;
    int programEnds = 0;
    std::vector<std::pair<QString, QString>> messages;
    std::function<void()> pendingMessageClose;
    std::unique_ptr<machine::zel> window;
    bool started = false;
};

} // namespace slots::test
