#pragma once
// A recording machine window, scripted message-box answers and a settings
// store in a fresh temporary folder.

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QMessageBox>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <deque>
#include <ostream>
#include <optional>
#include <string>
#include <vector>

#include "assets/assets.h"
#include "game/engine.h"
#include "scriptedrandom.h"
#include "store/playerstore.h"
#include "store/storedrecords.h"
#include "ui/fonts.h"
#include "windows/enginelink.h"
#include "windows/services.h"

// Readable failures.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace slots::test {

inline QApplication& testApp()
{
    static int argc = 1;
    static char name[] = "windows_tests";
    static char* argv[] = {name, nullptr};
    static QApplication* app = [] {
        auto* a = new QApplication(argc, argv);
        slots_init_assets();
        ui::installFontSubstitutes();
        return a;
    }();
    return *app;
}

// A machine over a real engine on the store of the test's folder, that
// remembers what the windows did to the machine window.
class RecordingMachine final : public windows::EngineLink {
public:
    RecordingMachine() : EngineLink(machineEngine) {}

    // Starts the engine on the store, as the machine window does.
    void start() { machineEngine.start(); }
    // Puts `r` into slot `slot` of the store and makes it the current player.
    void playAs(PlayerRecord r, int slot = 1)
    {
        r.playerslot = std::to_string(slot);
        // A fresh player: nothing of a game in progress.
        const ExtraKeys none{{"seriestotal", ""}, {"seriesplayed", ""}, {"seriestarget", ""}, {"seriesbet", ""},
                             {"serieslines", ""}, {"atrisk", ""},       {"atriskentered", ""}};
        ASSERT_TRUE(store.save(r, none).ok);
        machineEngine.start();
        if (slot == 1) return;
        ASSERT_TRUE(machineEngine.openSecondWindow(SecondWindow::Options));
        machineEngine.choosePlayer(slot);
        ASSERT_TRUE(machineEngine.closeSecondWindow());
    }
    const PlayerRecord& g() const { return machineEngine.record(); }
    // The machine takes input unless a second window has it.
    bool enabled() const { return machineEngine.phase() != Phase::WindowOpen; }

    bool noMoneyHidden = false;
    int highlightHides = 0;
    int shows = 0;
    std::optional<QString> creditText;  // what PANELBANK/Lblcredit show; empty when cleared
    QString caption;
    std::vector<QPoint> moves;
    std::vector<int> sounds;

    void hideNoMoneyPanel() override { noMoneyHidden = true; }
    void showCredit() override { creditText = QString::fromStdString(dollarText(g().bank)); }
    void clearCredit() override { creditText = QString(); }
    void setCaption(const QString& c) override { caption = c; }
    void hideHighlightBoxes() override { ++highlightHides; }
    void showMachine() override { ++shows; }
    void moveMachine(int x, int y) override { moves.emplace_back(x, y); }
    void playSound(Sound s) override
    {
        if (g().soundonoff == -1) sounds.push_back(resourceOf(s));
    }
    QWidget* machineWidget() override { return nullptr; }

    StoredRecords store{defaultPlayerStore(), false};
    ScriptedRandom random;
    MachineEngine machineEngine{store, random};
};

// Answers message boxes from a script and keeps every request.
class ScriptedMessages {
public:
    std::vector<windows::MessageRequest> shown;
    std::deque<QMessageBox::StandardButton> answers;

    windows::MessageFn fn()
    {
        return [this](const windows::MessageRequest& r) {
            shown.push_back(r);
            if (answers.empty()) return QMessageBox::Ok;
            const auto a = answers.front();
            answers.pop_front();
            return a;
        };
    }
};

// A display that records the mode requests.
struct RecordingDisplay {
    QSize screen{1024, 768};
    std::vector<QSize> modeRequests;
    int restores = 0;

    windows::DisplayControl control()
    {
        return {[this] { return screen; }, [this](int w, int h) { modeRequests.emplace_back(w, h); },
                [this] { ++restores; }};
    }
};

// Moves the settings store into a fresh temporary folder.
class WindowsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        testApp();
        ASSERT_TRUE(dir_.isValid());
        hadOld_ = qEnvironmentVariableIsSet("XDG_CONFIG_HOME");
        old_ = qgetenv("XDG_CONFIG_HOME");
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(dir_.path()));
        // The machine as it starts on an empty store.
        machine.start();
    }
    void TearDown() override
    {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        if (hadOld_) qputenv("XDG_CONFIG_HOME", old_);
        else qunsetenv("XDG_CONFIG_HOME");
    }

    windows::WindowServices services()
    {
        return {messages.fn(), display.control(), [this](const QString& address) {
                    opened.push_back(address);
                    return openSucceeds;
                }};
    }

    static QString stored(int slot, const char* key)
    {
        return readsetting(QStringLiteral("zelslots"), QStringLiteral("player%1").arg(slot), QString::fromLatin1(key));
    }

    RecordingMachine machine;
    ScriptedMessages messages;
    RecordingDisplay display;
    std::vector<QString> opened;
    bool openSucceeds = true;

private:
    QTemporaryDir dir_;
    bool hadOld_ = false;
    QByteArray old_;
};

} // namespace slots::test
