#pragma once
// A machine window on virtual time: manual clock, scripted draws, recorded
// sounds and player records kept in memory.

#include <QAbstractButton>
#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "assets/assets.h"
#include "clock.h"
#include "machinewindow.h"
#include "memorystore.h"
#include "platform/recordingsoundplayer.h"
#include "scriptedrandom.h"
#include "ui/fonts.h"

namespace slots::test {

inline QApplication& testApp() {
    static int argc = 1;
    static char name[] = "machine_tests";
    static char* argv[] = {name, nullptr};
    static QApplication* app = [] {
        auto* a = new QApplication(argc, argv);
        slots_init_assets();
        ui::installFontSubstitutes();
        return a;
    }();
    return *app;
}

// The settings store moved into a fresh folder for as long as it lives.
class TemporaryStoreFolder {
public:
    TemporaryStoreFolder() : old_(qgetenv("XDG_CONFIG_HOME")) {
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(dir_.path()));
    }
    ~TemporaryStoreFolder() { qputenv("XDG_CONFIG_HOME", old_); }
    QString path() const { return dir_.path(); }

private:
    QTemporaryDir dir_;
    QByteArray old_;
};

class MachineTest : public ::testing::Test {
protected:
    MachineTest() { testApp(); }

    // Builds the window and runs its start-up with this record in slot 1.
    void start(const PlayerRecord& record) {
        records.slots[1] = record;
        startWithRecords();
    }
    void startWithRecords() {
        window = std::make_unique<machine::MachineWindow>(services());
        started = window->start();
    }
    // Builds the window over another store (the real one) and runs its start-up.
    void startOn(RecordStore& store) {
        machine::MachineServices s = services();
        window = std::make_unique<machine::MachineWindow>(machine::MachineServices{
            clock, *randomSource, sound, store, s.screenDpi, s.restoreDisplayMode, s.message, s.endProgram});
        started = window->start();
    }
    machine::MachineServices services() {
        return machine::MachineServices{
            clock,
            *randomSource,
            sound,
            records,
            [this] { return dpi; },
            [this] { ++displayRestores; },
            [this](QWidget*, const QString& title, const QString& text, std::function<void()> closed) {
                messages.push_back({title, text});
                pendingMessageClose = std::move(closed);
            },
            [this](int status) {
                ++programEnds;
                exitStatus = status;
            },
        };
    }
    // Closes the message box the machine shows last, as the player would.
    void closeMessage() {
        ASSERT_TRUE(pendingMessageClose) << "no message box is open";
        auto close = std::move(pendingMessageClose);
        pendingMessageClose = nullptr;
        close();
    }

    static PlayerRecord record(std::int32_t bank, std::int16_t sound = -1, std::int16_t speed = 1) {
        PlayerRecord g;
        g.bank = bank;
        g.soundonoff = sound;
        g.reelspeed = speed;
        g.machinepay = 5;
        g.winroll = 1;
        g.currentplayer = "Ann";
        return g;
    }

    const MachineEngine& engine() const { return window->engine(); }
    const PlayerRecord& player() const { return window->engine().record(); }
    const MachineState& game() const { return window->engine().game(); }

    // Presses a bet button and runs virtual time until the spin has settled.
    void spin(int button, std::int64_t limitMs = 60000) {
        window->betButton(button)->click();
        runUntilSettled(limitMs);
    }
    void runUntilSettled(std::int64_t limitMs = 60000) {
        const std::int64_t end = clock.now() + limitMs;
        while (window->busy() && clock.now() < end) clock.advance(1);
        ASSERT_FALSE(window->busy()) << "spin did not settle";
    }
    // Chooses the lines played with the payline button of that count.
    void chooseLines(int lines) {
        const int button = lines == 1 ? 1 : lines == 5 ? 2 : lines == 10 ? 3 : lines == 15 ? 4 : 5;
        click(QStringLiteral("payline_%1").arg(button));
        ASSERT_EQ(game().linesplayed, lines);
    }
    // A player change through the options window's operations on the engine.
    template <typename Change>
    void inOptions(Change change) {
        MachineEngine& e = window->engine();
        ASSERT_TRUE(e.openSecondWindow(SecondWindow::Options));
        change(e);
        ASSERT_TRUE(e.closeSecondWindow());
        window->present();
    }

    template <typename T = QWidget>
    T* control(const QString& name) const {
        T* c = window->findChild<T*>(name);
        EXPECT_NE(c, nullptr) << name.toStdString();
        return c;
    }
    void click(const QString& name) const {
        if (auto* b = control<QAbstractButton>(name)) b->click();
    }
    QString text(const QString& label) const {
        const QLabel* l = control<QLabel>(label);
        return l ? l->text() : QString();
    }

    machine::ManualClock clock;
    ScriptedRandom random;
    Random* randomSource = &random;
    RecordingSoundPlayer sound;
    MemoryRecordStore records;
    int dpi = 96;
    int displayRestores = 0;
    int programEnds = 0;
    int exitStatus = -1;
    std::vector<std::pair<QString, QString>> messages;
    std::function<void()> pendingMessageClose;
    std::unique_ptr<machine::MachineWindow> window;
    bool started = false;
};

} // namespace slots::test
