#pragma once
// The options window: six player slots with their names and statistics, the
// win counter, reel speed, payout level and sound, and the screen-size buttons.
// Every setting changes the shared globals at once; the record is saved when
// the window opens, when a name is entered, when details are deleted and when
// the window closes.

#include <QWidget>

#include <array>

#include "machinelink.h"
#include "services.h"
#include "statistictexts.h"

class QButtonGroup;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;

namespace slots::windows {

class frmzeloptions final : public QWidget {
    Q_OBJECT
public:
    frmzeloptions(MachineLink& machine, WindowServices services, QWidget* parent = nullptr);

    // The opening steps: show, save, slot captions, mark the current slot and
    // the player's settings, statistics.
    void Form_Load();

    // ---- Handlers (a click by the player and a mark from the program) ----
    void machine_Click(int index);    // 1..6
    void Amtpayout_Click(int index);  // 0..2
    void setspeed_Click(int index);   // 0..4
    void sounds_Click(int index);     // 1..2
    void wincounter_Click(int index); // 1..2
    // Enter in `player1`: takes the typed name.
    void player1_Enter();
    void Btndeletedetails_Click();
    void btnokplayer_Click();
    void cmdlargescreen_Click();
    void cmdorigonal_Click();

    // ---- Controls ----
    QRadioButton* machine(int index) const { return machine_.at(index); }
    QRadioButton* Amtpayout(int index) const { return amtpayout_.at(index); }
    QRadioButton* setspeed(int index) const { return setspeed_.at(index); }
    QRadioButton* sounds(int index) const { return sounds_.at(index); }
    QRadioButton* wincounter(int index) const { return wincounter_.at(index); }
    QLineEdit* player1() const { return player1_; }

    // Characters as the player sees them (grapheme clusters).
    static int visibleLength(const QString& text);
    static constexpr int kMaxNameLength = 12;

Q_SIGNALS:
    // The closing steps have run; the window is hidden.
    void unloaded();

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildWindow();
    void Form_QueryUnload();
    void writeStatistics(const StatisticTexts& texts);
    void setSlotCaption(int slot, const QString& name);
    // Marks an option; its click step runs when it was not marked yet.
    static void mark(QRadioButton* option);
    void markSettings();
    void nameMessage(const QString& text);
    void clickSound();

    MachineLink& machine_link_;
    WindowServices services_;
    bool unloaded_ = false;

    QGroupBox* Framemain_ = nullptr;
    QLabel* lblplayername_ = nullptr;
    QLineEdit* player1_ = nullptr;
    QLabel* lblcurrentplayer_ = nullptr;
    std::array<QRadioButton*, 7> machine_{};
    QLabel* lblgames_ = nullptr;
    QLabel* lblwager_ = nullptr;
    QLabel* lbltotalwon_ = nullptr;
    QLabel* lblwinlose_ = nullptr;
    QLabel* lblreturned_ = nullptr;
    QLabel* lblinvested_ = nullptr;
    QLabel* lblfreespins_ = nullptr;
    QPushButton* Btndeletedetails_ = nullptr;
    QPushButton* btnokplayer_ = nullptr;
    std::array<QRadioButton*, 3> wincounter_{};
    std::array<QRadioButton*, 3> sounds_{};
    std::array<QRadioButton*, 5> setspeed_{};
    QLabel* fastslow_ = nullptr;
    QLabel* speedlab_ = nullptr;
    std::array<QRadioButton*, 3> amtpayout_{};
    QPushButton* cmdorigonal_ = nullptr;
    QPushButton* cmdlargescreen_ = nullptr;
    QPlainTextEdit* Text1_ = nullptr;
};

} // namespace slots::windows
