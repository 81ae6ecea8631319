#include "optionswindow.h"

#include <QButtonGroup>
#include <QCloseEvent>
#include <QGroupBox>
#include <QIcon>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTextBoundaryFinder>

#include <string>

#include "controls3d.h"
#include "recallwindow.h"
#include "ui/titles.h"

namespace slots::windows {

namespace {

constexpr std::array<std::int16_t, 3> kPayoutLevels{5, 3, 2};
constexpr std::array<std::int16_t, 5> kReelSpeeds{1, 2, 4, 8, 10};

QString padded(const char* prefix, int blanks) { return QString::fromLatin1(prefix) + QString(blanks, u' '); }

// Control characters cannot be typed and the store does not keep every one of
// them intact; they are left out of a name.
QString withoutControlCharacters(const QString& text)
{
    QString out;
    out.reserve(text.size());
    for (const QChar c : text) {
        if (c.category() != QChar::Other_Control) out.append(c);
    }
    return out;
}

QButtonGroup* exclusiveGroup(QObject* owner)
{
    auto* group = new QButtonGroup(owner);
    group->setExclusive(true);
    return group;
}

} // namespace

OptionsWindow::OptionsWindow(MachineLink& machine, WindowServices services, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowCloseButtonHint),
      machine_(machine), services_(std::move(services))
{
    if (!services_.message) services_.message = platformMessageBox();
    buildWindow();
}

int OptionsWindow::visibleLength(const QString& text)
{
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    int count = 0;
    while (finder.toNextBoundary() != -1) ++count;
    return count;
}

void OptionsWindow::buildWindow()
{
    setObjectName(QStringLiteral("frmzeloptions"));
    setWindowTitle(QStringLiteral("ZEL Options"));
    setWindowIcon(QIcon(QStringLiteral(":/pictures/icon.png")));
    setFont(defaultWindowFont());
    setGeometry(px(930), px(1305), px(8580), px(4890));
    setFixedSize(px(8580), px(4890));

    const QFont times = layoutFont(kTimes, 9.75);
    const QFont plain = defaultWindowFont();

    mainFrame_ = makeFrame(this, QStringLiteral("Framemain"), 0, 120, 8595, 4815, QStringLiteral("ZEL Options"));
    QWidget* fm = mainFrame_;

    // A little left of its laid-out 240 twips, so that "Name" is not hidden
    // under the text box that sits in the gap of the label.
    nameCaption_ = makeLabel(fm, QStringLiteral("lblplayername"), 90, 360, 4200, 255,
                               padded("Input Player Name", 34) + QStringLiteral("Then Enter"), times);
    setTextColour(nameCaption_, kBlue);
    // In the gap of the label above, so created after it.
    nameBox_ = new QLineEdit(fm);
    nameBox_->setObjectName(QStringLiteral("player1"));
    nameBox_->setGeometry(twipsRect(1750, 240, 1455, 375));
    nameBox_->setFont(plain);
    nameBox_->installEventFilter(this);

    currentPlayerLabel_ = makeLabel(fm, QStringLiteral("lblcurrentplayer"), 100, 720, 3375, 300, {}, plain);
    giveBorder(currentPlayerLabel_);
    setTextColour(currentPlayerLabel_, kRed);

    auto* slotGroup = exclusiveGroup(this);
    const int rowTops[6] = {1200, 1560, 1920, 2280, 2640, 3000};
    for (int i = 1; i <= 6; ++i) {
        auto* option = makeOption(fm, QStringLiteral("machine_%1").arg(i), 100, rowTops[i - 1], 1500, 300,
                                  QStringLiteral(" "), layoutFont(kSans, 9.75, false));
        setTextColour(option, kRed);
        option->setFocusPolicy(Qt::ClickFocus);  // skipped by Tab
        slotGroup->addButton(option, i);
        slotOptions_[i] = option;
    }

    const char* statNames[6] = {"lblgames", "lblwager", "lbltotalwon", "lblwinlose", "lblreturned", "lblinvested"};
    QLabel** statLabels[6] = {&gamesLabel_, &wageredLabel_, &wonLabel_, &winLoseLabel_, &returnedLabel_, &investedLabel_};
    for (int r = 0; r < 6; ++r) {
        QLabel* label = makeLabel(fm, QString::fromLatin1(statNames[r]), 2000, rowTops[r], 2500, 300, {},
                                  layoutFont(kComic, 8.25, false));
        giveBorder(label);
        setTextColour(label, kDarkBlue);
        label->setAutoFillBackground(true);
        QPalette pal = label->palette();
        pal.setColor(QPalette::Window, Qt::white);
        label->setPalette(pal);
        *statLabels[r] = label;
    }
    freeSeriesLabel_ = makeLabel(fm, QStringLiteral("lblfreespins"), 2010, 3360, 2500, 300, {}, plain);
    giveBorder(freeSeriesLabel_);
    setTextColour(freeSeriesLabel_, kDarkBlue);

    deleteButton_ = makeButton(fm, QStringLiteral("Btndeletedetails"), 195, 3750, 4335, 430,
                                   QStringLiteral("Delete Current Player"), layoutFont(kComic, 14.25));
    setTextColour(deleteButton_, kRed);
    okButton_ = makeButton(fm, QStringLiteral("btnokplayer"), 180, 4280, 4335, 430,
                              QStringLiteral("O.K. Close and save changes"), layoutFont(kComic, 14.25));
    setTextColour(okButton_, kBlue);

    QGroupBox* counter = makeFrame(fm, QStringLiteral("Framecounter"), 4710, 330, 1600, 930, QStringLiteral("Win Counter"));
    auto* counters = exclusiveGroup(this);
    winCounterOptions_[1] = makeOption(counter, QStringLiteral("wincounter_1"), 105, 285, 1200, 250, {}, times);
    winCounterOptions_[2] = makeOption(counter, QStringLiteral("wincounter_2"), 105, 600, 1200, 250, {}, times);
    counters->addButton(winCounterOptions_[1], 1);
    counters->addButton(winCounterOptions_[2], 2);

    QGroupBox* sound = makeFrame(fm, QStringLiteral("soundonof"), 4710, 1380, 1600, 1020, QStringLiteral("toggle sound"));
    auto* soundGroup = exclusiveGroup(this);
    soundOptions_[1] = makeOption(sound, QStringLiteral("sounds_1"), 105, 375, 1200, 300, QStringLiteral(" ON"), times);
    soundOptions_[2] = makeOption(sound, QStringLiteral("sounds_2"), 120, 630, 1300, 300, QStringLiteral(" OFF"), times);
    soundGroup->addButton(soundOptions_[1], 1);
    soundGroup->addButton(soundOptions_[2], 2);
    // The design state; marked before the click steps are connected.
    soundOptions_[1]->setChecked(true);

    QGroupBox* speed = makeFrame(fm, QStringLiteral("Framespeed"), 4710, 2350, 3690, 1335, QStringLiteral("Reel Speed"));
    auto* speeds = exclusiveGroup(this);
    const int speedLefts[5] = {120, 720, 1320, 1920, 2520};
    for (int k = 0; k < 5; ++k) {
        speedOptions_[k] = makeOption(speed, QStringLiteral("setspeed_%1").arg(k), speedLefts[k], 360, 375, 300,
                                  QString::number(k + 1), layoutFont(kSans, 8.25, false));
        speeds->addButton(speedOptions_[k], k);
    }
    speedCaption_ = makeLabel(speed, QStringLiteral("fastslow"), 120, 720, 2895, 255,
                          padded("<<<Faster", 23) + QStringLiteral("Slower>>>"), times);
    setTextColour(speedCaption_, kDarkBlue);
    speedLabel_ = makeLabel(speed, QStringLiteral("speedlab"), 135, 960, 2535, 270, {}, times);
    setTextColour(speedLabel_, kBlue);

    // The three captions do not fit the laid-out 3660 twips with our fonts
    // ("Loose" and "Dream Machine !!" were cut off): the frame takes the rest
    // of Framemain's width and the options sit closer to their captions.
    QGroupBox* payout = makeFrame(fm, QStringLiteral("payout_1"), 4740, 3700, 3800, 735, QStringLiteral("Payout %"));
    payout->setStyleSheet(QStringLiteral("QRadioButton { spacing: 2px; }"));
    auto* payouts = exclusiveGroup(this);
    const int payLefts[3] = {60, 1050, 1860};
    const int payWidths[3] = {990, 780, 1860};
    const char* payCaptions[3] = {"Realistic", "Loose", "Dream Machine !!"};
    for (int k = 0; k < 3; ++k) {
        payoutOptions_[k] = makeOption(payout, QStringLiteral("Amtpayout_%1").arg(k), payLefts[k], 360, payWidths[k], 300,
                                   QString::fromLatin1(payCaptions[k]), times);
        setTextColour(payoutOptions_[k], kDarkBlue);
        payouts->addButton(payoutOptions_[k], k);
    }

    // In front of Framemain.
    QGroupBox* screenSize = makeFrame(this, QStringLiteral("Frame1"), 6400, 455, 1980, 2070, QStringLiteral("Screen Size"));
    screenSize->raise();
    originalSizeButton_ = makeButton(screenSize, QStringLiteral("cmdorigonal"), 50, 300, 1900, 300,
                              QStringLiteral("Origonal Screen Size"), times);
    setTextColour(originalSizeButton_, kBlue);
    largeSizeButton_ = makeButton(screenSize, QStringLiteral("cmdlargescreen"), 50, 800, 1900, 300,
                                 QStringLiteral("Large Size 800X600"), times);
    setTextColour(largeSizeButton_, kBlue);
    screenNote_ = new QPlainTextEdit(screenSize);
    screenNote_->setObjectName(QStringLiteral("Text1"));
    screenNote_->setGeometry(twipsRect(100, 1200, 1750, 705));
    screenNote_->setFont(plain);
    screenNote_->setPlainText(QStringLiteral("Note :- Some machines \nmay not support this \noption.\n"));
    {
        QPalette pal = screenNote_->palette();
        pal.setColor(QPalette::Base, Qt::yellow);
        pal.setColor(QPalette::Text, kRed);
        pal.setColor(QPalette::WindowText, Qt::black);  // the border
        screenNote_->setPalette(pal);
    }
    screenNote_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    screenNote_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // A single-line border and no inner margin, as the three short lines need
    // the whole width of the box.
    screenNote_->setFrameStyle(QFrame::Box | QFrame::Plain);
    screenNote_->setLineWidth(1);
    screenNote_->document()->setDocumentMargin(0);

    // Click steps: run when an option becomes marked, by the player or by the program.
    const auto onMark = [this](QRadioButton* option, auto step) {
        connect(option, &QRadioButton::toggled, this, [this, step](bool on) {
            if (on) (this->*step.first)(step.second);
        });
    };
    for (int i = 1; i <= 6; ++i) onMark(slotOptions_[i], std::pair{&OptionsWindow::onSlotChosen, i});
    for (int k = 0; k < 3; ++k) onMark(payoutOptions_[k], std::pair{&OptionsWindow::onPayoutChosen, k});
    for (int k = 0; k < 5; ++k) onMark(speedOptions_[k], std::pair{&OptionsWindow::onSpeedChosen, k});
    for (int i = 1; i <= 2; ++i) onMark(soundOptions_[i], std::pair{&OptionsWindow::onSoundChosen, i});
    for (int i = 1; i <= 2; ++i) onMark(winCounterOptions_[i], std::pair{&OptionsWindow::onWinCounterChosen, i});

    // Below the payout frame, its foot level with the OK button's (the window
    // ends just under them): the player's last games.
    recallButton_ = makeButton(fm, QStringLiteral("btnrecall"), 4740, 4450, 3800, 260, QStringLiteral("Last 10 Games"),
                               layoutFont(kTimes, 9.75));
    setTextColour(recallButton_, kBlue);
    connect(recallButton_, &QPushButton::clicked, this, &OptionsWindow::onRecall);
    connect(deleteButton_, &QPushButton::clicked, this, &OptionsWindow::onDeleteDetails);
    connect(okButton_, &QPushButton::clicked, this, &OptionsWindow::onOk);
    connect(largeSizeButton_, &QPushButton::clicked, this, &OptionsWindow::onLargeSize);
    connect(originalSizeButton_, &QPushButton::clicked, this, &OptionsWindow::onOriginalSize);
}

void OptionsWindow::mark(QRadioButton* option)
{
    if (!option->isChecked()) option->setChecked(true);  // toggled() runs the click step
}

void OptionsWindow::clickSound() { machine_.playSound(Sound::Click); }

void OptionsWindow::setSlotCaption(int slot, const QString& name)
{
    if (slot < 1 || slot > 6) return;
    slotOptions_[slot]->setText(name.isEmpty() ? QStringLiteral("Vacant") : name.toUpper());
}

void OptionsWindow::writeStatistics(const StatisticTexts& t)
{
    gamesLabel_->setText(t.lblgames);
    wageredLabel_->setText(t.lblwager);
    wonLabel_->setText(t.lbltotalwon);
    winLoseLabel_->setText(t.lblwinlose);
    if (t.lblreturned) returnedLabel_->setText(*t.lblreturned);
    investedLabel_->setText(t.lblinvested);
    freeSeriesLabel_->setText(t.lblfreespins);
    currentPlayerLabel_->setText(t.lblcurrentplayer);
}

void OptionsWindow::markSettings()
{
    const PlayerRecord& g = machine_.record();
    if (g.winroll == 1) {
        winCounterOptions_[1]->setText(QStringLiteral(" ON "));
        mark(winCounterOptions_[1]);
    } else {
        winCounterOptions_[2]->setText(QStringLiteral(" OFF"));
        mark(winCounterOptions_[2]);
    }
    for (int k = 0; k < 5; ++k) {
        if (g.reelspeed == kReelSpeeds[k]) mark(speedOptions_[k]);
    }
    for (int k = 0; k < 3; ++k) {
        if (g.machinepay == kPayoutLevels[k]) mark(payoutOptions_[k]);
    }
    if (g.soundonoff == -1) mark(soundOptions_[1]);
    else if (g.soundonoff == 0) mark(soundOptions_[2]);
}

void OptionsWindow::open()
{
    show();
    activateWindow();  // the name box takes the keys, also without a window manager
    clickSound();
    machine_.saveRecord();
    for (int i = 1; i <= 6; ++i) setSlotCaption(i, QString::fromStdString(machine_.playerName(i)));
    // Marking the current slot reloads its record, as choosing it would.
    const std::string& slot = machine_.record().playerslot;
    if (slot.size() == 1 && slot[0] >= '1' && slot[0] <= '6') mark(slotOptions_[slot[0] - '0']);
    markSettings();
    writeStatistics(statisticTexts(StatisticStep::Opening, machine_.record()));
}

void OptionsWindow::onSlotChosen(int slot)
{
    if (slot < 1 || slot > 6) return;
    machine_.choosePlayer(slot);
    nameBox_->setFocus();
    const PlayerRecord& g = machine_.record();
    machine_.showCredit();
    machine_.setCaption(padded("Current Player", 7) + shownName(g));
    setSlotCaption(slot, QString::fromStdString(g.currentplayer));
    writeStatistics(statisticTexts(StatisticStep::SlotChosen, g));
    markSettings();
}

void OptionsWindow::onPayoutChosen(int index)
{
    if (index >= 0 && index <= 2) machine_.setPayoutLevel(kPayoutLevels[index]);
}

void OptionsWindow::onSpeedChosen(int index)
{
    if (index < 0 || index > 4) return;
    machine_.setReelSpeed(kReelSpeeds[index]);
    speedLabel_->setText(padded("Current Speed =", 3) + QString::number(index + 1));
}

void OptionsWindow::onSoundChosen(int index)
{
    if (index == 1 || index == 2) machine_.setSound(index == 1);
}

void OptionsWindow::onWinCounterChosen(int index)
{
    if (index == 1) {
        machine_.setWinCounter(true);
        winCounterOptions_[1]->setText(QStringLiteral(" ON"));
        winCounterOptions_[2]->setText(QString());
    } else if (index == 2) {
        machine_.setWinCounter(false);
        winCounterOptions_[2]->setText(QStringLiteral(" OFF"));
        winCounterOptions_[1]->setText(QString());
    }
}

bool OptionsWindow::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == nameBox_ && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            onNameEntered();
            return true;  // swallowed: no line break, no beep
        }
    }
    return QWidget::eventFilter(watched, event);
}

void OptionsWindow::nameMessage(const QString& text)
{
    services_.message({ui::kMessageTitle, text, QMessageBox::Information, QMessageBox::Ok, QMessageBox::Ok});
    nameBox_->clear();
    currentPlayerLabel_->setText(currentPlayerText(2, machine_.record()));
}

void OptionsWindow::onNameEntered()
{
    const QString name = withoutControlCharacters(nameBox_->text());
    if (name.isEmpty()) {
        nameMessage(QStringLiteral("Nothing Entered"));
        return;
    }
    if (visibleLength(name) > kMaxNameLength) {
        nameMessage(QStringLiteral("Name Too Long"));
        return;
    }
    machine_.namePlayer(name.toStdString());
    const PlayerRecord& g = machine_.record();
    nameBox_->clear();
    currentPlayerLabel_->setText(currentPlayerText(2, g));
    machine_.showCredit();
    machine_.setCaption(padded("Current Player", 7) + shownName(g));
    const std::string& slot = g.playerslot;
    if (slot.size() == 1) setSlotCaption(slot[0] - '0', name);
}

void OptionsWindow::onDeleteDetails()
{
    const auto answer = services_.message({ui::kMessageTitle,
                                           QStringLiteral("Are you sure you want to Delete Current Player's Details ?"),
                                           QMessageBox::Critical, QMessageBox::Yes | QMessageBox::No,
                                           QMessageBox::No});
    if (answer == QMessageBox::Yes) {
        machine_.deletePlayerDetails();
        writeStatistics(statisticTexts(StatisticStep::Deletion, machine_.record()));
        machine_.clearCredit();
    }
    close();
}

void OptionsWindow::onOk()
{
    clickSound();
    machine_.saveRecord();
    nameBox_->clear();
    machine_.showMachine();
    machine_.hideHighlightBoxes();
    close();
}

void OptionsWindow::onLargeSize()
{
    const DisplayControl& display = services_.display;
    if (!display.available()) {
        // No mode changes on this desktop: only the move and the close.
        machine_.moveMachine(0, 0);
        close();
        return;
    }
    if (display.screenSize() == QSize(800, 600)) {
        services_.message({ui::kMessageTitle, QStringLiteral("Already 800 X 600 resolution !!\r"),
                           QMessageBox::Information, QMessageBox::Ok, QMessageBox::Ok});
    } else {
        display.setMode(800, 600);
        machine_.moveMachine(0, 0);
    }
    close();
}

void OptionsWindow::onOriginalSize()
{
    if (services_.display.available()) services_.display.restoreNormal();
    machine_.moveMachine(0, 0);
    close();
}

void OptionsWindow::onRecall()
{
    if (recall_) recall_->close();
    recall_ = new RecallWindow(machine_.recall(), this);
    recall_->show();
    recall_->activateWindow();
}

void OptionsWindow::closeSteps()
{
    if (unloaded_) return;
    unloaded_ = true;
    clickSound();
    machine_.hideHighlightBoxes();
    // The engine repairs a speed of 0, withdraws the gamble offer and saves.
    machine_.windowClosed();
    nameBox_->clear();
    machine_.showMachine();
    hide();
    Q_EMIT unloaded();
}

void OptionsWindow::closeEvent(QCloseEvent* event)
{
    closeSteps();  // never refused
    event->accept();
}

} // namespace slots::windows
