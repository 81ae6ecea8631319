#pragma once
// The options window: six player slots with their names and statistics, the
// win counter, reel speed, payout level and sound, and the screen-size
// buttons. Every change goes to the engine at once, which saves it.
//
//  layout name           member                 handler
//  -------------------   --------------------   ----------------------
//  frmzeloptions         OptionsWindow itself   open(), closeSteps()
//  Framemain             mainFrame_
//  lblplayername         nameCaption_
//  player1               nameBox_               onNameEntered() (Enter)
//  lblcurrentplayer      currentPlayerLabel_
//  machine_1..6          slotOptions_[i]        onSlotChosen(i)
//  lblgames              gamesLabel_
//  lblwager              wageredLabel_
//  lbltotalwon           wonLabel_
//  lblwinlose            winLoseLabel_
//  lblreturned           returnedLabel_
//  lblinvested           investedLabel_
//  lblfreespins          freeSeriesLabel_
//  Btndeletedetails      deleteButton_          onDeleteDetails()
//  btnokplayer           okButton_              onOk()
//  wincounter_1..2       winCounterOptions_[i]  onWinCounterChosen(i)
//  sounds_1..2           soundOptions_[i]       onSoundChosen(i)
//  setspeed_0..4         speedOptions_[k]       onSpeedChosen(k)
//  fastslow, speedlab    speedCaption_, speedLabel_
//  Amtpayout_0..2        payoutOptions_[k]      onPayoutChosen(k)
//  cmdorigonal           originalSizeButton_    onOriginalSize()
//  cmdlargescreen        largeSizeButton_       onLargeSize()
//  Text1                 screenNote_
//  btnrecall             recallButton_          onRecall()

#include <QPointer>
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

class OptionsWindow final : public QWidget {
    Q_OBJECT
public:
    OptionsWindow(MachineLink& machine, WindowServices services, QWidget* parent = nullptr);

    // The opening steps: show, save, slot captions, mark the current slot and
    // the player's settings, statistics.
    void open();

    // ---- Handlers (a click by the player and a mark from the program) ----
    void onSlotChosen(int slot);      // 1..6
    void onPayoutChosen(int index);   // 0..2
    void onSpeedChosen(int index);    // 0..4
    void onSoundChosen(int index);    // 1..2
    void onWinCounterChosen(int index); // 1..2
    // Enter in the name box: takes the typed name.
    void onNameEntered();
    void onDeleteDetails();
    void onOk();
    void onLargeSize();
    void onOriginalSize();
    // Shows the current player's last ten games.
    void onRecall();
    QWidget* recallWindow() const { return recall_; }

    // ---- Controls ----
    QRadioButton* slotOption(int slot) const { return slotOptions_.at(slot); }
    QRadioButton* payoutOption(int index) const { return payoutOptions_.at(index); }
    QRadioButton* speedOption(int index) const { return speedOptions_.at(index); }
    QRadioButton* soundOption(int index) const { return soundOptions_.at(index); }
    QRadioButton* winCounterOption(int index) const { return winCounterOptions_.at(index); }
    QLineEdit* nameBox() const { return nameBox_; }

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
    void closeSteps();
    void writeStatistics(const StatisticTexts& texts);
    void setSlotCaption(int slot, const QString& name);
    // Marks an option; its click step runs when it was not marked yet.
    static void mark(QRadioButton* option);
    void markSettings();
    void nameMessage(const QString& text);
    void clickSound();

    MachineLink& machine_;
    WindowServices services_;
    bool unloaded_ = false;

    QGroupBox* mainFrame_ = nullptr;
    QLabel* nameCaption_ = nullptr;
    QLineEdit* nameBox_ = nullptr;
    QLabel* currentPlayerLabel_ = nullptr;
    std::array<QRadioButton*, 7> slotOptions_{};
    QLabel* gamesLabel_ = nullptr;
    QLabel* wageredLabel_ = nullptr;
    QLabel* wonLabel_ = nullptr;
    QLabel* winLoseLabel_ = nullptr;
    QLabel* returnedLabel_ = nullptr;
    QLabel* investedLabel_ = nullptr;
    QLabel* freeSeriesLabel_ = nullptr;
    QPushButton* deleteButton_ = nullptr;
    QPushButton* okButton_ = nullptr;
    std::array<QRadioButton*, 3> winCounterOptions_{};
    std::array<QRadioButton*, 3> soundOptions_{};
    std::array<QRadioButton*, 5> speedOptions_{};
    QLabel* speedCaption_ = nullptr;
    QLabel* speedLabel_ = nullptr;
    std::array<QRadioButton*, 3> payoutOptions_{};
    QPushButton* originalSizeButton_ = nullptr;
    QPushButton* largeSizeButton_ = nullptr;
    QPlainTextEdit* screenNote_ = nullptr;
    QPushButton* recallButton_ = nullptr;
    QPointer<QWidget> recall_;
};

} // namespace slots::windows
