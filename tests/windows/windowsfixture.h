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
#include "store/playerstore.h"
#include "windows/controls3d.h"
#include "windows/machinelink.h"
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
        windows::installFontSubstitutes();
        return a;
    }();
    return *app;
}

// Remembers what the windows did to the machine window.
class RecordingMachine final : public windows::MachineLink {
public:
    ModZEL g;
    bool freeGames = false;
    bool gamblePanel = false;

    bool enabled = true;
    bool noMoneyHidden = false;
    bool doubleDisabled = false;
    int highlightHides = 0;
    int shows = 0;
    std::optional<QString> creditText;  // what PANELBANK/Lblcredit show; empty when cleared
    std::vector<std::int32_t> creditsShown;
    QString caption;
    std::vector<QPoint> moves;
    std::vector<int> sounds;

    ModZEL& globals() override { return g; }
    bool inFreeGames() const override { return freeGames; }
    bool gamblePanelShown() const override { return gamblePanel; }
    void hideNoMoneyPanel() override { noMoneyHidden = true; }
    void showCredit() override
    {
        creditsShown.push_back(g.bank);
        creditText = QString::fromStdString(dollarText(g.bank));
    }
    void clearCredit() override { creditText = QString(); }
    void setCaption(const QString& c) override { caption = c; }
    void hideHighlightBoxes() override { ++highlightHides; }
    void disableDoubleButton() override { doubleDisabled = true; }
    void setMachineEnabled(bool on) override { enabled = on; }
    void showMachine() override { ++shows; }
    void moveMachine(int x, int y) override { moves.emplace_back(x, y); }
    void playSound(int id) override { sounds.push_back(id); }
    QWidget* machineWidget() override { return nullptr; }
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
        // The state the machine window starts with on an empty store.
        machine.g.playerslot = "1";
        machine.g.machinepay = 5;
        machine.g.reelspeed = 1;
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
