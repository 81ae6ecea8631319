#include "frmzeloptions.h"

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
#include "store/playerstore.h"
#include "twips.h"

namespace slots::windows {

namespace {

constexpr int kClickSound = 124;
constexpr std::array<std::int16_t, 3> kPayoutLevels{5, 3, 2};
constexpr std::array<std::int16_t, 5> kReelSpeeds{1, 2, 4, 8, 10};
const QString kPlayerApplication = QStringLiteral("zelslots");

QString playerSectionOf(int slot) { return QStringLiteral("player") + QString::number(slot); }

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

frmzeloptions::frmzeloptions(MachineLink& machine, WindowServices services, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowCloseButtonHint),
      machine_link_(machine), services_(std::move(services))
{
    if (!services_.message) services_.message = platformMessageBox();
    buildWindow();
}

int frmzeloptions::visibleLength(const QString& text)
{
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    int count = 0;
    while (finder.toNextBoundary() != -1) ++count;
    return count;
}

void frmzeloptions::buildWindow()
{
    setObjectName(QStringLiteral("frmzeloptions"));
    setWindowTitle(QStringLiteral("ZEL Options"));
    setWindowIcon(QIcon(QStringLiteral(":/pictures/icon.png")));
    setFont(defaultWindowFont());
    setGeometry(px(930), px(1305), px(8580), px(4890));
    setFixedSize(px(8580), px(4890));

    const QFont times = layoutFont(kTimes, 9.75);
    const QFont plain = defaultWindowFont();

    Framemain_ = makeFrame(this, QStringLiteral("Framemain"), 0, 120, 8595, 4815, QStringLiteral("ZEL Options"));
    QWidget* fm = Framemain_;

    // A little left of its laid-out 240 twips, so that "Name" is not hidden
    // under the text box that sits in the gap of the label.
    lblplayername_ = makeLabel(fm, QStringLiteral("lblplayername"), 90, 360, 4200, 255,
                               padded("Input Player Name", 34) + QStringLiteral("Then Enter"), times);
    setTextColour(lblplayername_, kBlue);
    // In the gap of the label above, so created after it.
    player1_ = new QLineEdit(fm);
    player1_->setObjectName(QStringLiteral("player1"));
    player1_->setGeometry(twipsRect(1750, 240, 1455, 375));
    player1_->setFont(plain);
    player1_->installEventFilter(this);

    lblcurrentplayer_ = makeLabel(fm, QStringLiteral("lblcurrentplayer"), 100, 720, 3375, 300, {}, plain);
    giveBorder(lblcurrentplayer_);
    setTextColour(lblcurrentplayer_, kRed);

    auto* slotGroup = exclusiveGroup(this);
    const int rowTops[6] = {1200, 1560, 1920, 2280, 2640, 3000};
    for (int i = 1; i <= 6; ++i) {
        auto* option = makeOption(fm, QStringLiteral("machine_%1").arg(i), 100, rowTops[i - 1], 1500, 300,
                                  QStringLiteral(" "), layoutFont(kSans, 9.75, false));
        setTextColour(option, kRed);
        option->setFocusPolicy(Qt::ClickFocus);  // skipped by Tab
        slotGroup->addButton(option, i);
        machine_[i] = option;
    }

    const char* statNames[6] = {"lblgames", "lblwager", "lbltotalwon", "lblwinlose", "lblreturned", "lblinvested"};
    QLabel** statLabels[6] = {&lblgames_, &lblwager_, &lbltotalwon_, &lblwinlose_, &lblreturned_, &lblinvested_};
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
    lblfreespins_ = makeLabel(fm, QStringLiteral("lblfreespins"), 2010, 3360, 2500, 300, {}, plain);
    giveBorder(lblfreespins_);
    setTextColour(lblfreespins_, kDarkBlue);

    Btndeletedetails_ = makeButton(fm, QStringLiteral("Btndeletedetails"), 195, 3750, 4335, 430,
                                   QStringLiteral("Delete Current Player"), layoutFont(kComic, 14.25));
    setTextColour(Btndeletedetails_, kRed);
    btnokplayer_ = makeButton(fm, QStringLiteral("btnokplayer"), 180, 4280, 4335, 430,
                              QStringLiteral("O.K. Close and save changes"), layoutFont(kComic, 14.25));
    setTextColour(btnokplayer_, kBlue);

    QGroupBox* counter = makeFrame(fm, QStringLiteral("Framecounter"), 4710, 330, 1600, 930, QStringLiteral("Win Counter"));
    auto* counters = exclusiveGroup(this);
    wincounter_[1] = makeOption(counter, QStringLiteral("wincounter_1"), 105, 285, 1200, 250, {}, times);
    wincounter_[2] = makeOption(counter, QStringLiteral("wincounter_2"), 105, 600, 1200, 250, {}, times);
    counters->addButton(wincounter_[1], 1);
    counters->addButton(wincounter_[2], 2);

    QGroupBox* sound = makeFrame(fm, QStringLiteral("soundonof"), 4710, 1380, 1600, 1020, QStringLiteral("toggle sound"));
    auto* soundGroup = exclusiveGroup(this);
    sounds_[1] = makeOption(sound, QStringLiteral("sounds_1"), 105, 375, 1200, 300, QStringLiteral(" ON"), times);
    sounds_[2] = makeOption(sound, QStringLiteral("sounds_2"), 120, 630, 1300, 300, QStringLiteral(" OFF"), times);
    soundGroup->addButton(sounds_[1], 1);
    soundGroup->addButton(sounds_[2], 2);
    // The design state; marked before the click steps are connected.
    sounds_[1]->setChecked(true);

    QGroupBox* speed = makeFrame(fm, QStringLiteral("Framespeed"), 4710, 2350, 3690, 1335, QStringLiteral("Reel Speed"));
    auto* speeds = exclusiveGroup(this);
    const int speedLefts[5] = {120, 720, 1320, 1920, 2520};
    for (int k = 0; k < 5; ++k) {
        setspeed_[k] = makeOption(speed, QStringLiteral("setspeed_%1").arg(k), speedLefts[k], 360, 375, 300,
                                  QString::number(k + 1), layoutFont(kSans, 8.25, false));
        speeds->addButton(setspeed_[k], k);
    }
    fastslow_ = makeLabel(speed, QStringLiteral("fastslow"), 120, 720, 2895, 255,
                          padded("<<<Faster", 23) + QStringLiteral("Slower>>>"), times);
    setTextColour(fastslow_, kDarkBlue);
    speedlab_ = makeLabel(speed, QStringLiteral("speedlab"), 135, 960, 2535, 270, {}, times);
    setTextColour(speedlab_, kBlue);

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
        amtpayout_[k] = makeOption(payout, QStringLiteral("Amtpayout_%1").arg(k), payLefts[k], 360, payWidths[k], 300,
                                   QString::fromLatin1(payCaptions[k]), times);
        setTextColour(amtpayout_[k], kDarkBlue);
        payouts->addButton(amtpayout_[k], k);
    }

    // In front of Framemain.
    QGroupBox* screenSize = makeFrame(this, QStringLiteral("Frame1"), 6400, 455, 1980, 2070, QStringLiteral("Screen Size"));
    screenSize->raise();
    cmdorigonal_ = makeButton(screenSize, QStringLiteral("cmdorigonal"), 50, 300, 1900, 300,
                              QStringLiteral("Origonal Screen Size"), times);
    setTextColour(cmdorigonal_, kBlue);
    cmdlargescreen_ = makeButton(screenSize, QStringLiteral("cmdlargescreen"), 50, 800, 1900, 300,
                                 QStringLiteral("Large Size 800X600"), times);
    setTextColour(cmdlargescreen_, kBlue);
    Text1_ = new QPlainTextEdit(screenSize);
    Text1_->setObjectName(QStringLiteral("Text1"));
    Text1_->setGeometry(twipsRect(100, 1200, 1750, 705));
    Text1_->setFont(plain);
    Text1_->setPlainText(QStringLiteral("Note :- Some machines \nmay not support this \noption.\n"));
    {
        QPalette pal = Text1_->palette();
        pal.setColor(QPalette::Base, Qt::yellow);
        pal.setColor(QPalette::Text, kRed);
        pal.setColor(QPalette::WindowText, Qt::black);  // the border
        Text1_->setPalette(pal);
    }
    Text1_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    Text1_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // A single-line border and no inner margin, as the three short lines need
    // the whole width of the box.
    Text1_->setFrameStyle(QFrame::Box | QFrame::Plain);
    Text1_->setLineWidth(1);
    Text1_->document()->setDocumentMargin(0);

    // Click steps: run when an option becomes marked, by the player or by the program.
    const auto onMark = [this](QRadioButton* option, auto step) {
        connect(option, &QRadioButton::toggled, this, [this, step](bool on) {
            if (on) (this->*step.first)(step.second);
        });
    };
    for (int i = 1; i <= 6; ++i) onMark(machine_[i], std::pair{&frmzeloptions::machine_Click, i});
    for (int k = 0; k < 3; ++k) onMark(amtpayout_[k], std::pair{&frmzeloptions::Amtpayout_Click, k});
    for (int k = 0; k < 5; ++k) onMark(setspeed_[k], std::pair{&frmzeloptions::setspeed_Click, k});
    for (int i = 1; i <= 2; ++i) onMark(sounds_[i], std::pair{&frmzeloptions::sounds_Click, i});
    for (int i = 1; i <= 2; ++i) onMark(wincounter_[i], std::pair{&frmzeloptions::wincounter_Click, i});

    connect(Btndeletedetails_, &QPushButton::clicked, this, &frmzeloptions::Btndeletedetails_Click);
    connect(btnokplayer_, &QPushButton::clicked, this, &frmzeloptions::btnokplayer_Click);
    connect(cmdlargescreen_, &QPushButton::clicked, this, &frmzeloptions::cmdlargescreen_Click);
    connect(cmdorigonal_, &QPushButton::clicked, this, &frmzeloptions::cmdorigonal_Click);
}

void frmzeloptions::mark(QRadioButton* option)
{
    if (!option->isChecked()) option->setChecked(true);  // toggled() runs the click step
}

void frmzeloptions::clickSound()
{
    if (machine_link_.globals().soundonoff == -1) machine_link_.playSound(kClickSound);
}

void frmzeloptions::setSlotCaption(int slot, const QString& name)
{
    if (slot < 1 || slot > 6) return;
    machine_[slot]->setText(name.isEmpty() ? QStringLiteral("Vacant") : name.toUpper());
}

void frmzeloptions::writeStatistics(const StatisticTexts& t)
{
    lblgames_->setText(t.lblgames);
    lblwager_->setText(t.lblwager);
    lbltotalwon_->setText(t.lbltotalwon);
    lblwinlose_->setText(t.lblwinlose);
    if (t.lblreturned) lblreturned_->setText(*t.lblreturned);
    lblinvested_->setText(t.lblinvested);
    lblfreespins_->setText(t.lblfreespins);
    lblcurrentplayer_->setText(t.lblcurrentplayer);
}

void frmzeloptions::markSettings()
{
    const ModZEL& g = machine_link_.globals();
    if (g.winroll == 1) {
        wincounter_[1]->setText(QStringLiteral(" ON "));
        mark(wincounter_[1]);
    } else {
        wincounter_[2]->setText(QStringLiteral(" OFF"));
        mark(wincounter_[2]);
    }
    for (int k = 0; k < 5; ++k) {
        if (g.reelspeed == kReelSpeeds[k]) mark(setspeed_[k]);
    }
    for (int k = 0; k < 3; ++k) {
        if (g.machinepay == kPayoutLevels[k]) mark(amtpayout_[k]);
    }
    if (g.soundonoff == -1) mark(sounds_[1]);
    else if (g.soundonoff == 0) mark(sounds_[2]);
}

void frmzeloptions::Form_Load()
{
    ModZEL& g = machine_link_.globals();
    show();
    activateWindow();  // the name box takes the keys, also without a window manager
    clickSound();
    saveplayerrecord(g);
    // The names are read into a local: the current player's own record is
    // reloaded below when its slot is marked.
    for (int i = 1; i <= 6; ++i) {
        setSlotCaption(i, readsetting(kPlayerApplication, playerSectionOf(i), QStringLiteral("currentplayer")));
    }
    const int slot = slotNumber(g.playerslot);
    if (slot >= 1 && slot <= 6) mark(machine_[slot]);
    markSettings();
    writeStatistics(statisticTexts(StatisticStep::Opening, g));
}

void frmzeloptions::machine_Click(int index)
{
    if (index < 1 || index > 6) return;
    ModZEL& g = machine_link_.globals();
    g.playerslot = std::to_string(index);
    g.machinepay = 5;
    g.winroll = 0;
    g.reelspeed = 0;
    g.amountinvested = 0;
    g.wager = 0;
    g.total = 0;
    g.bank = 0;
    g.games = 0;
    g.howmanyspins = 0;
    g.currentplayer.clear();
    if (loadplayerrecord(index, g) > 0) g.reelspeed = 1;
    player1_->setFocus();
    machine_link_.showCredit();
    machine_link_.setCaption(padded("Current Player", 7) + shownName(g));
    setSlotCaption(index, QString::fromStdString(g.currentplayer));
    writeStatistics(statisticTexts(StatisticStep::SlotChosen, g));
    markSettings();
}

void frmzeloptions::Amtpayout_Click(int index)
{
    if (index < 0 || index > 2) return;
    machine_link_.globals().machinepay = kPayoutLevels[index];
}

void frmzeloptions::setspeed_Click(int index)
{
    if (index < 0 || index > 4) return;
    machine_link_.globals().reelspeed = kReelSpeeds[index];
    speedlab_->setText(padded("Current Speed =", 3) + QString::number(index + 1));
}

void frmzeloptions::sounds_Click(int index)
{
    if (index == 1) machine_link_.globals().soundonoff = -1;
    else if (index == 2) machine_link_.globals().soundonoff = 0;
}

void frmzeloptions::wincounter_Click(int index)
{
    if (index == 1) {
        machine_link_.globals().winroll = 1;
        wincounter_[1]->setText(QStringLiteral(" ON"));
        wincounter_[2]->setText(QString());
    } else if (index == 2) {
        machine_link_.globals().winroll = 0;
        wincounter_[2]->setText(QStringLiteral(" OFF"));
        wincounter_[1]->setText(QString());
    }
}

bool frmzeloptions::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == player1_ && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            player1_Enter();
            return true;  // swallowed: no line break, no beep
        }
    }
    return QWidget::eventFilter(watched, event);
}

void frmzeloptions::nameMessage(const QString& text)
{
    services_.message({kMessageTitle, text, QMessageBox::Information, QMessageBox::Ok, QMessageBox::Ok});
    player1_->clear();
    lblcurrentplayer_->setText(currentPlayerText(2, machine_link_.globals()));
}

void frmzeloptions::player1_Enter()
{
    const QString name = withoutControlCharacters(player1_->text());
    if (name.isEmpty()) {
        nameMessage(QStringLiteral("Nothing Entered"));
        return;
    }
    if (visibleLength(name) > kMaxNameLength) {
        nameMessage(QStringLiteral("Name Too Long"));
        return;
    }
    ModZEL& g = machine_link_.globals();
    g.currentplayer = name.toStdString();
    player1_->clear();
    lblcurrentplayer_->setText(currentPlayerText(2, g));
    machine_link_.showCredit();
    machine_link_.setCaption(padded("Current Player", 7) + shownName(g));
    setSlotCaption(slotNumber(g.playerslot), name);
    saveplayerrecord(g);
}

void frmzeloptions::Btndeletedetails_Click()
{
    const auto answer = services_.message({kMessageTitle,
                                           QStringLiteral("Are you sure you want to Delete Current Player's Details ?"),
                                           QMessageBox::Critical, QMessageBox::Yes | QMessageBox::No,
                                           QMessageBox::No});
    if (answer == QMessageBox::Yes) {
        ModZEL& g = machine_link_.globals();
        g.machinepay = 5;
        g.amountinvested = 0;
        g.games = 0;
        g.wager = 0;
        g.total = 0;
        g.bank = 0;
        g.howmanyspins = 0;
        saveplayerrecord(g);
        writeStatistics(statisticTexts(StatisticStep::Deletion, g));
        machine_link_.clearCredit();
    }
    close();
}

void frmzeloptions::btnokplayer_Click()
{
    ModZEL& g = machine_link_.globals();
    clickSound();
    saveplayerrecord(g);
    player1_->clear();
    machine_link_.setMachineEnabled(true);
    machine_link_.showMachine();
    machine_link_.hideHighlightBoxes();
    if (g.reelspeed == 0) g.reelspeed = 1;
    close();
}

void frmzeloptions::cmdlargescreen_Click()
{
    const DisplayControl& display = services_.display;
    if (!display.available()) {
        // No mode changes on this desktop: only the move and the close.
        machine_link_.moveMachine(0, 0);
        close();
        return;
    }
    if (display.screenSize() == QSize(800, 600)) {
        services_.message({kMessageTitle, QStringLiteral("Already 800 X 600 resolution !!\r"),
                           QMessageBox::Information, QMessageBox::Ok, QMessageBox::Ok});
    } else {
        display.setMode(800, 600);
        machine_link_.moveMachine(0, 0);
    }
    close();
}

void frmzeloptions::cmdorigonal_Click()
{
    if (services_.display.available()) services_.display.restoreNormal();
    machine_link_.moveMachine(0, 0);
    close();
}

void frmzeloptions::Form_QueryUnload()
{
    if (unloaded_) return;
    unloaded_ = true;
    ModZEL& g = machine_link_.globals();
    clickSound();
    machine_link_.setMachineEnabled(true);
    machine_link_.hideHighlightBoxes();
    machine_link_.disableDoubleButton();
    if (g.reelspeed == 0) g.reelspeed = 1;
    saveplayerrecord(g);
    player1_->clear();
    machine_link_.showMachine();
    hide();
    Q_EMIT unloaded();
}

void frmzeloptions::closeEvent(QCloseEvent* event)
{
    Form_QueryUnload();  // never refused
    event->accept();
}

} // namespace slots::windows
