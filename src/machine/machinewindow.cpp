// The machine window's construction, start-up, closing, menus and the one
// function that shows every control as the engine's phase says.

#include "machinewindow.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDateTime>
#include <QKeyEvent>
#include <QLabel>
#include <QLayout>
#include <QMenuBar>

#include <cassert>

#include "controlnames.h"
#include "game/paytable.h"
#include "pictures.h"
#include "timings.h"
#include "ui/fonts.h"
#include "ui/titles.h"
#include "ui/twips.h"

namespace slots::machine {

using ui::kComic;
using ui::kSans;
using ui::kTimes;
using ui::layoutFont;
using ui::twipsRect;

namespace {

constexpr int kClientWidth = 811;  // 12165 twips
constexpr int kClientHeight = 602; // 9030 twips

QString named(const char* pattern, int index) { return QString::fromLatin1(pattern).arg(index); }
QString named(const char* name) { return QString::fromLatin1(name); }

QString picturePath(const QString& name) { return QStringLiteral(":/pictures/%1.png").arg(name); }

// A transparent label. Labels that size themselves to their text are given
// room to the right edge of their parent instead, so a longer text is never
// cut; they let the pointer through to what lies below.
QLabel* makeLabel(QWidget* parent, const QString& name, QRect placePx, const QFont& font, const QColor& colour,
                  bool autoSize, Qt::Alignment align = Qt::AlignLeft | Qt::AlignTop) {
    auto* l = new QLabel(parent);
    l->setObjectName(name);
    l->setFont(font);
    QPalette pal = l->palette();
    pal.setColor(QPalette::WindowText, colour);
    l->setPalette(pal);
    l->setAlignment(align);
    if (autoSize) {
        const int height = QFontMetrics(font).height() + 2;
        placePx.setWidth(parent->width() > placePx.left() ? parent->width() - placePx.left() : placePx.width());
        placePx.setHeight(height);
        l->setAttribute(Qt::WA_TransparentForMouseEvents);
    }
    l->setGeometry(placePx);
    return l;
}

QLabel* makePictureBox(QWidget* parent, const QString& name, QRect placePx, const QPixmap& picture) {
    auto* l = new PictureBox(parent);
    l->setObjectName(name);
    l->setGeometry(placePx);
    l->setPixmap(picture);
    l->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    return l;
}

PictureButton* makeButton(QWidget* parent, const QString& name, QRect placePx, const QString& face) {
    auto* b = new PictureButton(name, parent);
    b->setGeometry(placePx);
    b->setFace(resourcePicture(QStringLiteral(":/pictures/buttons/%1.png").arg(face)));
    return b;
}

} // namespace

QString MachineWindow::largeFontsTitle() { return QStringLiteral("               LARGE FONTS BEING USED !!!"); }

QString MachineWindow::largeFontsText() {
    const char* lines[] = {"You are still using Large Fonts!!,This Game Will Not Run Correctly.",
                           "There is no facility in this software to change them.",
                           "To Change Manually :-",
                           "Right Click On DeskTop",
                           "Select Properties",
                           "Select Settings",
                           "Click Advanced Button",
                           "Select SMALL Fonts (or 96 DPI)",
                           "A Re-Boot Is Then Required",
                           "",
                           "To Change Back After Do The Reverse :-"};
    QString text;
    for (const char* line : lines) text += QString::fromUtf8(line) + QChar(13);
    return text;
}

MachineWindow::MachineWindow(MachineServices services, QWidget* parent)
    : QMainWindow(parent), services_(std::move(services)), scope_(services_.clock),
      engine_(services_.store, services_.random) {
    buildWindow();
    // Made after the key filter, so the gate sees input first.
    gate_ = new InputGate(this);
    engine_.onSave([this](const SaveOutcome& o) { reportSave(o); });
}

MachineWindow::~MachineWindow() {
    if (qApp) qApp->removeEventFilter(this);
}

void MachineWindow::buildWindow() {
    setObjectName(named(names::kWindow));
    setWindowTitle(initialCaption());
    setWindowIcon(QIcon(picturePath(QStringLiteral("icon"))));
    setFont(layoutFont(kComic, 8.25));
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::white);
    pal.setColor(QPalette::WindowText, Qt::white);
    setPalette(pal);

    surface_ = new MachineSurface(this);
    surface_->setFixedSize(kClientWidth, kClientHeight);
    surface_->setBackgroundPicture(resourcePicture(picturePath(QStringLiteral("background"))));
    setCentralWidget(surface_);
    // Fixed size: the client area stays 811 x 602 below the menu bar.
    layout()->setSizeConstraint(QLayout::SetFixedSize);

    markerPictures_ = new PictureList(named(names::kMarkerPictures), QStringLiteral(":/pictures/linepics"),
                                      pictures::kMarkerPictures, this);
    scatterFrames_ = new PictureList(named(names::kScatterFrames), QStringLiteral(":/pictures/imagelist1"),
                                     pictures::kScatterFramePictures, this);
    wildFrames_ = new PictureList(named(names::kWildFrames), QStringLiteral(":/pictures/imagelist2"),
                                  pictures::kWildFramePictures, this);
    cardPictures_ = new PictureList(named(names::kCardPictures), QStringLiteral(":/pictures/cards"),
                                    pictures::kCardPictures, this);

    // Creation order is stacking order: the light-weight items (labels, marker
    // pictures) first, then the framed ones (reel windows, buttons, panels).
    for (int k = 1; k <= 6; ++k) {
        lineSegments_[k] = new LineSegment(named(names::kLineSegment, k), this);
        lineSegments_[k]->setColour(palette().color(QPalette::WindowText));
        surface_->addSegment(lineSegments_[k]);
    }
    buildHeader();
    buildMarkers();
    buildReels();
    buildButtons();
    buildOverlays();
    buildGamblePanel();
    buildTimers();
    buildMenu();

    // Key preview: the window's key handler sees key presses before its controls.
    qApp->installEventFilter(this);
}

void MachineWindow::buildHeader() {
    creditDollarsLabel_ = makeLabel(surface_, named(names::kCreditDollars), twipsRect(3400, 150, 1095, 240),
                                    layoutFont(kSans, 9.75), QColor(0xff, 0xff, 0xff), false);
    creditCentsLabel_ = makeLabel(surface_, named(names::kCreditCents), twipsRect(1600, 450, 0, 0),
                                  layoutFont(kComic, 14.25), QColor(0xff, 0xff, 0x00), true);
    winDollarsLabel_ = makeLabel(surface_, named(names::kWinDollars), twipsRect(5800, 150, 855, 255),
                                 layoutFont(kSans, 9.75), QColor(0xff, 0xff, 0xff), false);
    winLabel_ = makeLabel(surface_, named(names::kWin), twipsRect(4900, 420, 0, 0), layoutFont(kComic, 14.25),
                          QColor(0xff, 0xff, 0x00), true);
    winLabel_->setText(QStringLiteral(" "));
    freeGameWinLabel_ = makeLabel(surface_, named(names::kFreeGameWin), twipsRect(7395, 480, 0, 0),
                                  layoutFont(kSans, 13.5), QColor(0xff, 0xff, 0x00), true);
    freeGameWinLabel_->setText(QStringLiteral(" "));
    lastBetLabel_ = makeLabel(surface_, named(names::kLastBet), twipsRect(7380, 500, 0, 0), layoutFont(kSans, 13.5),
                              QColor(0xff, 0xff, 0x00), true);
    thisWinCaption_ = makePictureBox(surface_, named(names::kThisWinCaption), twipsRect(7110, 160, 1875, 345),
                                     resourcePicture(picturePath(QStringLiteral("thiswin"))));
    thisWinCaption_->hide();
    lastBetCaption_ = makePictureBox(surface_, named(names::kLastBetCaption), twipsRect(7110, 160, 1815, 345),
                                     resourcePicture(picturePath(QStringLiteral("lastbet"))));
    freeGamesLabel_ = makeLabel(surface_, named(names::kFreeGames), twipsRect(1995, 7050, 0, 0),
                                layoutFont(kTimes, 27.75), QColor(0xff, 0x00, 0x00), true);
}

void MachineWindow::buildMarkers() {
    for (int k = 1; k <= kMarkers; ++k) {
        auto* m = new MarkerPicture(named(names::kMarker, k), k, surface_);
        const MarkerPlace place = markerPlace(k);
        m->setGeometry(twipsRect(place.left, place.top, 780, 405));
        // The layout leaves one marker disabled; start-up disables them all.
        m->setEnabled(k != 20);
        connect(m, &MarkerPicture::pointerMoved, this, &MachineWindow::onMarkerPointed);
        markers_[k] = m;
    }
}

void MachineWindow::buildReels() {
    constexpr int lefts[6] = {0, 1010, 3040, 5080, 7120, 9150};
    for (int reel = 1; reel <= 5; ++reel) {
        const QPixmap strip = resourcePicture(picturePath(QStringLiteral("reel%1").arg(reel)));
        // Reel 2 starts four pixels up, as the machine always has.
        const int startTop = reel == 2 ? -60 : 0;
        auto* w = new ReelWindow(named(names::kReelWindow, reel), strip, named(names::kReelStrip, reel), startTop,
                                 surface_);
        w->setGeometry(twipsRect(lefts[reel], 1025, 1875, 5625));
        reelWindows_[reel] = w;
        for (int row = Top; row <= Bottom; ++row) {
            const int cell = cellOf(reel, row);
            auto* f = new PictureBox(w);
            f->setObjectName(named(names::kHighlightBox, cell));
            f->setGeometry(twipsRect(0, (row - 1) * 1875, 1875, 1875));
            f->setAutoFillBackground(true);
            QPalette pal = f->palette();
            pal.setColor(QPalette::Window, QApplication::palette().color(QPalette::Base));
            f->setPalette(pal);
            f->hide();
            highlightBoxes_[cell] = f;
        }
    }
}

void MachineWindow::buildButtons() {
    const char* lineFaces[6] = {"", "play1", "play5", "play10", "play15", "play25"};
    constexpr int lineLefts[6] = {0, 585, 1935, 3285, 4635, 5985};
    for (int k = 1; k <= 5; ++k) {
        lineButtons_[k] = makeButton(surface_, named(names::kLineButton, k), twipsRect(lineLefts[k], 6990, 1335, 600),
                                     QString::fromLatin1(lineFaces[k]));
        connect(lineButtons_[k], &QAbstractButton::clicked, this, [this, k] { onLineButton(k); });
    }
    autoplayOnButton_ = makeButton(surface_, named(names::kAutoplayOn), twipsRect(7335, 6990, 1335, 600),
                                   QStringLiteral("autoon"));
    autoplayOffButton_ = makeButton(surface_, named(names::kAutoplayOff), twipsRect(7335, 6990, 1335, 600),
                                    QStringLiteral("autooff"));
    autoplayOffButton_->hide();
    coinButton_ = makeButton(surface_, named(names::kCoinButton), twipsRect(8685, 6990, 1335, 600),
                             QStringLiteral("coinsin"));
    doubleUpButton_ = makeButton(surface_, named(names::kDoubleUp), twipsRect(10035, 6990, 1395, 1200),
                                 QStringLiteral("doubleup"));
    doubleUpButton_->setEnabled(false);

    const char* betFaces[7] = {"", "bet1", "bet2", "bet3", "bet5", "bet10", "bet20"};
    constexpr int betLefts[7] = {0, 600, 1935, 3285, 4635, 5985, 7335};
    for (int k = 1; k <= 6; ++k) {
        const QRect place = k == 1 ? twipsRect(600, 7590, 1320, 615) : twipsRect(betLefts[k], 7590, 1335, 600);
        betButtons_[k] = makeButton(surface_, named(names::kBetButton, k), place, QString::fromLatin1(betFaces[k]));
        connect(betButtons_[k], &QAbstractButton::clicked, this, [this, k] { onBetButton(k); });
    }
    noteButton_ = makeButton(surface_, named(names::kNoteButton), twipsRect(8685, 7590, 1335, 600),
                             QStringLiteral("notes"));
    // Tab reaches only the note button.
    noteButton_->setFocusPolicy(Qt::StrongFocus);

    takeWinButton_ = makeButton(surface_, named(names::kTakeWin), twipsRect(7455, 7050, 2140, 600),
                                QStringLiteral("takewin"));
    takeWinButton_->hide();

    returnToGameButton_ = new PictureButton(named(names::kReturnToGame), surface_);
    returnToGameButton_->setGeometry(twipsRect(495, 7410, 10995, 405));
    returnToGameButton_->setText(
        QStringLiteral("Move Mouse Curser Over Line Markers To View PayLines ( CLICK TO RETURN TO GAME )"));
    returnToGameButton_->setFont(layoutFont(kTimes, 12));
    {
        QPalette pal = returnToGameButton_->palette();
        pal.setColor(QPalette::ButtonText, QColor(0x00, 0x00, 0x80));
        pal.setColor(QPalette::Button, QColor(0xc0, 0xc0, 0xc0));
        returnToGameButton_->setPalette(pal);
    }
    returnToGameButton_->hide();

    connect(autoplayOnButton_, &QAbstractButton::clicked, this, &MachineWindow::onAutoplayOn);
    connect(autoplayOffButton_, &QAbstractButton::clicked, this, &MachineWindow::onAutoplayOff);
    connect(coinButton_, &QAbstractButton::clicked, this, &MachineWindow::onCoinInserted);
    connect(noteButton_, &QAbstractButton::clicked, this, &MachineWindow::onNoteInserted);
    connect(doubleUpButton_, &QAbstractButton::clicked, this, &MachineWindow::onDoubleUp);
    connect(takeWinButton_, &QAbstractButton::clicked, this, &MachineWindow::onTakeWin);
    connect(returnToGameButton_, &QAbstractButton::clicked, this, &MachineWindow::onReturnToGame);
}

void MachineWindow::buildOverlays() {
    noCreditPanel_ = new QLabel(QStringLiteral("Not enough credit !"), surface_);
    noCreditPanel_->setObjectName(named(names::kNoCreditPanel));
    noCreditPanel_->setGeometry(twipsRect(1905, 3390, 7110, 615));
    noCreditPanel_->setFont(layoutFont(kComic, 20.25));
    noCreditPanel_->setAlignment(Qt::AlignCenter);
    noCreditPanel_->setFrameStyle(QFrame::Panel | QFrame::Raised);
    noCreditPanel_->setLineWidth(2);
    noCreditPanel_->setAutoFillBackground(true);
    QPalette pal = noCreditPanel_->palette();
    pal.setColor(QPalette::Window, QColor(0xff, 0x00, 0x00));
    pal.setColor(QPalette::WindowText, QColor(0xff, 0xff, 0xff));
    noCreditPanel_->setPalette(pal);
    noCreditPanel_->hide();
}

void MachineWindow::buildGamblePanel() {
    auto* panel = new PictureBox(surface_);
    gamble_.panel = panel;
    panel->setObjectName(named(names::kGamblePanel));
    panel->setGeometry(twipsRect(3780, 1000, 3840, 5280));
    panel->setFrameStyle(QFrame::Box | QFrame::Plain);
    panel->setLineWidth(1);
    panel->setAutoFillBackground(true);
    {
        QPalette pal = panel->palette();
        pal.setColor(QPalette::Window, QColor(0x00, 0x00, 0xc0));
        pal.setColor(QPalette::WindowText, Qt::black);
        panel->setPalette(pal);
    }
    panel->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    panel->setPixmap(resourcePicture(picturePath(QStringLiteral("flags"))));
    QWidget* p = panel;
    // Children are placed inside the one-pixel border.
    auto inside = [](QRect r) { return r.translated(1, 1); };

    gamble_.riskLabel = makeLabel(p, named(names::kRisk), inside(twipsRect(480, 45, 2895, 540)),
                                  layoutFont(kComic, 18), QColor(0xc0, 0xc0, 0x00), false,
                                  Qt::AlignHCenter | Qt::AlignTop);
    gamble_.suitWinLabel = makeLabel(p, named(names::kSuitWin), inside(twipsRect(240, 525, 2610, 405)),
                                     layoutFont(kTimes, 12), QColor(0xff, 0xff, 0x00), false);
    gamble_.suitWinLabel->hide();
    gamble_.colourWinLabel = makeLabel(p, named(names::kColourWin), inside(twipsRect(240, 750, 2055, 255)),
                                       layoutFont(kTimes, 12), QColor(0xff, 0xff, 0x00), false);
    gamble_.card = makePictureBox(p, named(names::kCard), inside(twipsRect(1080, 1080, 1560, 2355)),
                                  resourcePicture(picturePath(QStringLiteral("joker"))));
    gamble_.card->setScaledContents(true);
    const QPoint suitPlaces[5] = {{}, {240, 1080}, {2680, 1080}, {240, 2640}, {2680, 2640}};
    for (int k = 1; k <= 4; ++k) {
        gamble_.suitButtons[k] = new PictureButton(named(names::kSuitButton, k), p);
        gamble_.suitButtons[k]->setGeometry(inside(twipsRect(suitPlaces[k].x(), suitPlaces[k].y(), 810, 810)));
        connect(gamble_.suitButtons[k], &QAbstractButton::clicked, this, [this, k] { onSuitBet(k); });
    }
    gamble_.redButton = makeButton(p, named(names::kRed), inside(twipsRect(60, 3480, 1020, 450)), QStringLiteral("red"));
    gamble_.takeWinButton = makeButton(p, named(names::kGambleTakeWin), inside(twipsRect(1100, 3480, 1560, 450)),
                                       QStringLiteral("cancel"));
    gamble_.blackButton = makeButton(p, named(names::kBlack), inside(twipsRect(2680, 3480, 1020, 450)),
                                     QStringLiteral("black"));
    connect(gamble_.redButton, &QAbstractButton::clicked, this, &MachineWindow::onBetRed);
    connect(gamble_.takeWinButton, &QAbstractButton::clicked, this, &MachineWindow::onGambleTakeWin);
    connect(gamble_.blackButton, &QAbstractButton::clicked, this, &MachineWindow::onBetBlack);
    auto* history = makeLabel(p, named(names::kHistoryCaption), inside(twipsRect(600, 4440, 2535, 300)),
                              layoutFont(kComic, 12), QColor(0xff, 0xff, 0x00), false, Qt::AlignHCenter | Qt::AlignTop);
    history->setText(QStringLiteral("past history"));
    for (int k = 1; k <= 5; ++k) {
        gamble_.historyButtons[k] = new PictureButton(named(names::kHistoryButton, k), p);
        gamble_.historyButtons[k]->setGeometry(inside(twipsRect(kHistoryLefts[k - 1], kHistoryTop, 495, 495)));
        gamble_.historyButtons[k]->setEnabled(false);
        gamble_.historyButtons[k]->hide();
    }
    gamble_.winBanner = makePictureBox(p, named(names::kWinBanner), inside(twipsRect(705, 5000, 2250, 450)),
                                       resourcePicture(picturePath(QStringLiteral("win"))));
    gamble_.winBanner->hide();
    gamble_.loseBanner = makePictureBox(p, named(names::kLoseBanner), inside(twipsRect(720, 5000, 2250, 450)),
                                        resourcePicture(picturePath(QStringLiteral("lose"))));
    gamble_.loseBanner->hide();
    panel->hide();

    // Panels lie in front of the reel windows, takewin in front of its row.
    noCreditPanel_->raise();
    panel->raise();
    takeWinButton_->raise();
}

void MachineWindow::buildTimers() {
    using namespace timings;
    auto make = [this](const char* name, int interval, void (MachineWindow::*tick)()) {
        auto* t = new ClockTimer(services_.clock, named(name), interval, this);
        t->setTick([this, tick] { (this->*tick)(); });
        return t;
    };
    autoplayTimer_ = make(names::kAutoplayTimer, kAutoplayTick, &MachineWindow::onAutoplayTick);
    freeGameWildTimer_ = make(names::kFreeGameWildTimer, kAnimationTick, &MachineWindow::onFreeGameWildTick);
    winCounterTimer_ = make(names::kWinCounterTimer, kWinCounterTick, &MachineWindow::onWinCounterTick);
    nextFreeGameTimer_ = make(names::kNextFreeGameTimer, kNextFreeGameTick, &MachineWindow::onNextFreeGameTick);
    wildTimer_ = make(names::kWildTimer, kAnimationTick, &MachineWindow::onWildTick);
    scatterTimer_ = make(names::kScatterTimer, kAnimationTick, &MachineWindow::onScatterTick);
    lineFlashTimer_ = make(names::kLineFlashTimer, kLineFlashTick, &MachineWindow::onLineFlashTick);
}

void MachineWindow::buildMenu() {
    QMenuBar* bar = menuBar();
    auto add = [this, bar](const char* name, const char* caption, void (MachineWindow::*handler)()) {
        QAction* a = bar->addAction(QString::fromLatin1(caption));
        a->setObjectName(named(name));
        connect(a, &QAction::triggered, this, [this, handler] { (this->*handler)(); });
        return a;
    };
    aboutEntry_ = add(names::kAboutEntry, "&about", &MachineWindow::onAboutEntry);
    payTableEntry_ = add(names::kPayTableEntry, "&Paytable", &MachineWindow::onPayTableEntry);
    paylinesEntry_ = add(names::kPaylinesEntry, "PayLines", &MachineWindow::onPaylinesEntry);
    optionsEntry_ = add(names::kOptionsEntry, "Options", &MachineWindow::onOptionsEntry);
    exitEntry_ = add(names::kExitEntry, "&exit", &MachineWindow::onExitEntry);
}

// ---- Controls ----

namespace {
// Control k of a 1-based array. An index outside is the program's fault: it
// stops a checked build and gives nullptr otherwise.
template <typename T, std::size_t N>
T* numbered(const std::array<T*, N>& controls, int k, int last) {
    Q_ASSERT_X(k >= 1 && k <= last && static_cast<std::size_t>(last) < N, "numbered control", "index out of range");
    return k >= 1 && k <= last && static_cast<std::size_t>(last) < N ? controls[k] : nullptr;
}
} // namespace

PictureButton* MachineWindow::betButton(int k) const { return numbered(betButtons_, k, 6); }
PictureButton* MachineWindow::lineButton(int k) const { return numbered(lineButtons_, k, 5); }
MarkerPicture* MachineWindow::marker(int k) const { return numbered(markers_, k, kMarkers); }
QLabel* MachineWindow::highlightBox(int cell) const { return numbered(highlightBoxes_, cell, kCells); }
LineSegment* MachineWindow::lineSegment(int k) const { return numbered(lineSegments_, k, 6); }
ReelWindow* MachineWindow::reelWindow(int reel) const { return numbered(reelWindows_, reel, kReels); }
StripItem* MachineWindow::reelStrip(int reel) const {
    ReelWindow* w = reelWindow(reel);
    return w ? w->strip() : nullptr;
}
PictureButton* MachineWindow::suitButton(int k) const { return numbered(gamble_.suitButtons, k, 4); }
PictureButton* MachineWindow::historyButton(int k) const { return numbered(gamble_.historyButtons, k, 5); }
ClockTimer* MachineWindow::timer(const QString& name) const { return findChild<ClockTimer*>(name); }

// ---- Small steps shared by the features ----

void MachineWindow::play(Sound s) {
    if (engine_.record().soundonoff == -1) services_.sound.play(resourceOf(s));
}

void MachineWindow::showCreditOf(long long cents) {
    creditCentsLabel_->setText(QString::number(cents));
    creditDollarsLabel_->setText(QString::fromStdString(dollarText(cents)));
}

void MachineWindow::showCredit() { showCreditOf(engine_.record().bank); }

void MachineWindow::clearCredit() {
    creditCentsLabel_->clear();
    creditDollarsLabel_->clear();
}

void MachineWindow::showWin(long long cents) {
    winLabel_->setText(QString::number(cents));
    winDollarsLabel_->setText(QString::fromStdString(dollarText(cents)));
}

void MachineWindow::hideNoCreditPanel() {
    p_.noCreditShown = false;
    noCreditPanel_->hide();
}

void MachineWindow::hideHighlightBoxes() {
    for (int cell = 1; cell <= kCells; ++cell) highlightBoxes_[cell]->hide();
}

int MachineWindow::currentBetButton() const { return buttonOfBet(engine_.game().betperline); }

void MachineWindow::focusBetButton() {
    if (PictureButton* b = betButton(currentBetButton())) b->setFocus();
}

void MachineWindow::message(const QString& title, const QString& text, std::function<void()> closed) {
    if (!services_.message) {
        if (closed) closed();
        return;
    }
    // Modal to the machine: nothing of it takes input until the box is closed.
    ++messagesOpen_;
    services_.message(this, title, text, [this, closed = std::move(closed)] {
        --messagesOpen_;
        if (closed) closed();
    });
}

// ---- Start-up ----

bool MachineWindow::start() {
    p_.screenDpi = services_.screenDpi ? services_.screenDpi() : 0;
    if (p_.screenDpi != 96) {
        // Nothing else runs and nothing is saved; the program ends with the box.
        message(largeFontsTitle(), largeFontsText(), [this] {
            if (services_.endProgram) services_.endProgram(1);
        });
        return false;
    }
    move(0, 0);
    show();
    // The sounds are loaded by the player when it is made, before the window.
    engine_.setWallClock([] { return QDateTime::currentSecsSinceEpoch(); });
    engine_.start();
    setWindowTitle(QStringLiteral("Current Player       ") + QString::fromStdString(engine_.record().currentplayer));
    // The start-up marker loop leaves the flash's blink at 26.
    p_.flash.blink = 26;
    showCredit();
    unsetCursor();
    for (int k = 1; k <= kLines; ++k)
        markers_[k]->setPicture(
            markerPictures_->picture(pictures::markerPicture(k, k <= engine_.game().linesplayed)));
    markers_[kMarkers]->setPicture(markerPictures_->picture(pictures::markerPicture(1, true)));
    present();
    play(Sound::TwoNotes);
    move(0, y());
    betButtons_[1]->setFocus();
    // A game a crash left in progress: what was restored, and a series goes on.
    if (engine_.inSeries()) resumeSeries();
    showNotice(QString::fromStdString(engine_.recoveryNotice()));
    return true;
}

// ---- Closing ----

void MachineWindow::requestClose() {
    if (exited_) return;
    gate_->deliver([this] { exitPath(); });
}

void MachineWindow::onExitEntry() { exitPath(); }

void MachineWindow::closeEvent(QCloseEvent* event) {
    if (exited_) {
        event->accept();
        return;
    }
    if (gate_->isClosed()) {
        // The machine is in a timed stretch: close once it is over.
        requestClose();
        event->ignore();
        return;
    }
    exitPath();
    event->accept();
}

void MachineWindow::exitPath() {
    if (exited_) return;
    exited_ = true;
    play(Sound::Click);
    // The engine settles what is owed (a spin's win, a series gathered so
    // far, an amount at risk) and saves the record.
    engine_.close();
    if (services_.restoreDisplayMode) services_.restoreDisplayMode();
    for (ClockTimer* t : {lineFlashTimer_, scatterTimer_, wildTimer_, freeGameWildTimer_, autoplayTimer_,
                          nextFreeGameTimer_, winCounterTimer_})
        t->stop();
    const SaveOutcome& saved = engine_.lastSave();
    if (!saved.ok) {
        // The player hears of it before the window goes, and the status says so.
        message(ui::kMessageTitle,
                QStringLiteral("Your credit could not be saved in %1 (%2). The last saved credit stands.")
                    .arg(QString::fromStdString(saved.file), QString::fromStdString(saved.reason)),
                [this] {
                    if (services_.endProgram) services_.endProgram(1);
                });
        return;
    }
    // No event pumping here: the program ends now, and nothing else may run.
    if (services_.endProgram) services_.endProgram(0);
}

void MachineWindow::reportSave(const SaveOutcome& o) {
    if (!o.notice.empty() && !exited_) showNotice(QString::fromStdString(o.notice));
    // One box for a run of failures: the next save point tries again, and
    // only a save that works ends the run.
    if (o.ok) {
        saveFailing_ = false;
        return;
    }
    if (exited_ || saveFailing_) return;
    saveFailing_ = true;
    message(ui::kMessageTitle,
            QStringLiteral("The game could not be saved in %1 (%2). It goes on and tries again after the next game.")
                .arg(QString::fromStdString(o.file), QString::fromStdString(o.reason)));
}

void MachineWindow::showNotice(const QString& text) {
    if (!text.trimmed().isEmpty()) message(ui::kMessageTitle, text.trimmed());
}

// ---- Menus ----

void MachineWindow::onAboutEntry() {
    if (acceptsInput() && menuHandlers_.about) menuHandlers_.about();
}
void MachineWindow::onPayTableEntry() {
    if (acceptsInput() && menuHandlers_.payTable) menuHandlers_.payTable();
}
void MachineWindow::onOptionsEntry() {
    if (acceptsInput() && menuHandlers_.options) menuHandlers_.options();
}

// ---- Keys ----

bool MachineWindow::keyPreview() const { return !busy_ && engine_.allows(Intent::Spin) && acceptsInput(); }

bool MachineWindow::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress && watched->isWidgetType()) {
        auto* w = static_cast<QWidget*>(watched);
        // Once per key: at its first receiver, not again as it propagates up.
        const QWidget* first = QApplication::focusWidget() ? QApplication::focusWidget() : this;
        if (w == first && w->window() == this) {
            auto* key = static_cast<QKeyEvent*>(event);
            if (onKeyDown(key->key(), key->modifiers())) return true;
        }
    }
    return QMainWindow::eventFilter(watched, event);
}

// ---- The one place that shows the controls ----

void MachineWindow::present() {
    const MachineEngine& e = engine_;
    const Phase phase = e.phase();
    const bool view = phase == Phase::PaylineView;
    // The free-game screen: from the award until the collect.
    const bool series = e.game().inFreeGames() || phase == Phase::AwaitingCollect;
    const bool game = !series && !view;
    // Controls are locked while a spin's presentation runs, whatever the
    // engine would allow in between its steps.
    const bool open = !busy_ && !exited_;
    // Behind a second window the machine is disabled as a whole; its own
    // controls show what they will do once it closes, ungreyed.
    auto allows = [&e, open](Intent i) { return open && e.allowsOnReturn(i); };

    for (int k = 1; k <= 6; ++k) {
        betButtons_[k]->setVisible(game);
        betButtons_[k]->setEnabled(allows(Intent::Spin));
    }
    for (int k = 1; k <= 5; ++k) {
        lineButtons_[k]->setVisible(game);
        lineButtons_[k]->setEnabled(allows(Intent::ChooseLines));
    }
    coinButton_->setVisible(game);
    coinButton_->setEnabled(allows(Intent::InsertCoin));
    noteButton_->setVisible(game);
    noteButton_->setEnabled(allows(Intent::InsertNote));
    autoplayOnButton_->setVisible(game && !e.autoplay());
    autoplayOnButton_->setEnabled(allows(Intent::AutoplayOn) && !e.creditShort());
    autoplayOffButton_->setVisible(game && e.autoplay());
    // Auto Off stays pressable while autoplay spins; the series hides it.
    autoplayOffButton_->setEnabled(!exited_ && !series);
    doubleUpButton_->setVisible(game);
    doubleUpButton_->setEnabled(allows(Intent::EnterGamble));
    takeWinButton_->setVisible(phase == Phase::AwaitingCollect);
    // Held still while a free game's win is on screen; ready when the series ends.
    takeWinButton_->setEnabled(!exited_ && (!series || phase == Phase::AwaitingCollect));

    freeGamesLabel_->setVisible(series);
    thisWinCaption_->setVisible(p_.seriesCaptions);
    freeGameWinLabel_->setVisible(p_.freeGameWinShown);
    lastBetCaption_->setVisible(!p_.seriesCaptions);
    lastBetLabel_->setVisible(!p_.seriesCaptions);
    noCreditPanel_->setVisible(p_.noCreditShown);

    const bool gambling = phase == Phase::Gamble || phase == Phase::GambleLossPause;
    gamble_.panel->setVisible(gambling);
    for (PictureButton* b : {gamble_.redButton, gamble_.blackButton, gamble_.takeWinButton})
        b->setEnabled(!exited_ && phase == Phase::Gamble);
    if (gambling) gamble_.panel->raise();

    for (int reel = 1; reel <= kReels; ++reel) reelWindows_[reel]->setVisible(!view);
    for (int k = 1; k <= kMarkers; ++k) markers_[k]->setEnabled(view);
    returnToGameButton_->setVisible(view);

    for (QAction* a : {aboutEntry_, payTableEntry_, optionsEntry_}) {
        a->setVisible(!view);
        a->setEnabled(open && e.allows(Intent::OpenWindow));
    }
    paylinesEntry_->setVisible(!view);
    paylinesEntry_->setEnabled(open && e.allows(Intent::OpenPaylineView));
    // A second window has the machine to itself; its timers go on.
    setEnabled(phase != Phase::WindowOpen);
}

} // namespace slots::machine
