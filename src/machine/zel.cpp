#include "zel.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QFont>
#include <QKeyEvent>
#include <QLabel>
#include <QLayout>
#include <QMenuBar>

#include "game/paytable.h"
#include "timings.h"
#include "twips.h"

namespace slots::machine {

namespace {

constexpr int kClientWidth = 811;  // 12165 twips
constexpr int kClientHeight = 602; // 9030 twips

QFont layoutFont(const QString& family, double points, bool bold = true) {
    QFont f(family);
    f.setPointSizeF(points);
    f.setBold(bold);
    return f;
}

const QString kComic = QStringLiteral("Comic Sans MS");
const QString kSans = QStringLiteral("MS Sans Serif");
const QString kTimes = QStringLiteral("Times New Roman");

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

void installFontSubstitutes() {
    QFont::insertSubstitution(kComic, QStringLiteral("Comic Neue"));
    QFont::insertSubstitution(kTimes, QStringLiteral("Liberation Serif"));
    QFont::insertSubstitution(kSans, QStringLiteral("Liberation Sans"));
}

QString zel::largeFontsTitle() { return QStringLiteral("               LARGE FONTS BEING USED !!!"); }

QString zel::largeFontsText() {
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

zel::zel(ZelServices services, QWidget* parent)
    : QMainWindow(parent), services_(std::move(services)), scope_(services_.clock) {
    installFontSubstitutes();
    buildWindow();
    // Made after the key preview filter, so the gate sees input first.
    gate_ = new InputGate(this);
}

zel::~zel() {
    if (qApp) qApp->removeEventFilter(this);
}

void zel::buildWindow() {
    setObjectName(QStringLiteral("zel"));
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

    linepics_ = new PictureList(QStringLiteral("linepics"), QStringLiteral(":/pictures/linepics"), 50, this);
    imageList1_ = new PictureList(QStringLiteral("ImageList1"), QStringLiteral(":/pictures/imagelist1"), 12, this);
    imageList2_ = new PictureList(QStringLiteral("ImageList2"), QStringLiteral(":/pictures/imagelist2"), 24, this);
    imagelistcards_ = new PictureList(QStringLiteral("imagelistcards"), QStringLiteral(":/pictures/cards"), 9, this);

    // Creation order is stacking order: the light-weight items (labels, marker
    // pictures) first, then the framed ones (reel windows, buttons, panels).
    for (int k = 1; k <= 6; ++k) {
        lineflash_[k] = new LineSegment(QStringLiteral("Lineflash_%1").arg(k), this);
        lineflash_[k]->setColour(palette().color(QPalette::WindowText));
        surface_->addSegment(lineflash_[k]);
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

void zel::buildHeader() {
    Lblcredit_ = makeLabel(surface_, QStringLiteral("Lblcredit"), twipsRect(3400, 150, 1095, 240),
                           layoutFont(kSans, 9.75), QColor(0xff, 0xff, 0xff), false);
    PANELBANK_ = makeLabel(surface_, QStringLiteral("PANELBANK"), twipsRect(1600, 450, 0, 0),
                           layoutFont(kComic, 14.25), QColor(0xff, 0xff, 0x00), true);
    lblwin_ = makeLabel(surface_, QStringLiteral("lblwin"), twipsRect(5800, 150, 855, 255), layoutFont(kSans, 9.75),
                        QColor(0xff, 0xff, 0xff), false);
    LABWIN_ = makeLabel(surface_, QStringLiteral("LABWIN"), twipsRect(4900, 420, 0, 0), layoutFont(kComic, 14.25),
                        QColor(0xff, 0xff, 0x00), true);
    LABWIN_->setText(QStringLiteral(" "));
    Lblcurrentwin_ = makeLabel(surface_, QStringLiteral("Lblcurrentwin"), twipsRect(7395, 480, 0, 0),
                               layoutFont(kSans, 13.5), QColor(0xff, 0xff, 0x00), true);
    Lblcurrentwin_->setText(QStringLiteral(" "));
    lbllast_ = makeLabel(surface_, QStringLiteral("lbllast"), twipsRect(7380, 500, 0, 0), layoutFont(kSans, 13.5),
                         QColor(0xff, 0xff, 0x00), true);
    LABTHISWIN_ = makePictureBox(surface_, QStringLiteral("LABTHISWIN"), twipsRect(7110, 160, 1875, 345),
                                 resourcePicture(picturePath(QStringLiteral("thiswin"))));
    LABTHISWIN_->hide();
    LABLASTBET_ = makePictureBox(surface_, QStringLiteral("LABLASTBET"), twipsRect(7110, 160, 1815, 345),
                                 resourcePicture(picturePath(QStringLiteral("lastbet"))));
    spinsleft_ = makeLabel(surface_, QStringLiteral("spinsleft"), twipsRect(1995, 7050, 0, 0),
                           layoutFont(kTimes, 27.75), QColor(0xff, 0x00, 0x00), true);
}

void zel::buildMarkers() {
    // Marker tops, top to bottom, and which marker stands there in each column.
    constexpr int tops[13] = {720, 1200, 1680, 2160, 2640, 3120, 3600, 4080, 4560, 5040, 5520, 6000, 6480};
    constexpr int leftColumn[13] = {4, 6, 2, 12, 8, 10, 1, 11, 9, 13, 3, 7, 5};
    constexpr int rightColumn[13] = {25, 14, 18, 15, 22, 21, 26, 20, 23, 17, 16, 19, 24};
    for (int row = 0; row < 13; ++row) {
        for (int side = 0; side < 2; ++side) {
            const int k = side == 0 ? leftColumn[row] : rightColumn[row];
            auto* m = new MarkerPicture(QStringLiteral("lin_%1").arg(k), k, surface_);
            m->setGeometry(twipsRect(side == 0 ? 130 : 11150, tops[row], 780, 405));
            m->setEnabled(k != 20);
            connect(m, &MarkerPicture::pointerMoved, this, &zel::lin_MouseMove);
            lin_[k] = m;
        }
    }
}

void zel::buildReels() {
    constexpr int lefts[6] = {0, 1010, 3040, 5080, 7120, 9150};
    for (int reel = 1; reel <= 5; ++reel) {
        const QPixmap strip = resourcePicture(picturePath(QStringLiteral("reel%1").arg(reel)));
        // Reel 2 starts four pixels up, as the machine always has.
        const int startTop = reel == 2 ? -60 : 0;
        auto* w = new ReelWindow(QStringLiteral("Picture%1").arg(reel), strip, QStringLiteral("reel%1").arg(reel),
                                 startTop, surface_);
        w->setGeometry(twipsRect(lefts[reel], 1025, 1875, 5625));
        reel_[reel] = w;
        for (int row = Top; row <= Bottom; ++row) {
            const int cell = cellOf(reel, row);
            auto* f = new PictureBox(w);
            f->setObjectName(QStringLiteral("flasher_%1").arg(cell));
            f->setGeometry(twipsRect(0, (row - 1) * 1875, 1875, 1875));
            f->setAutoFillBackground(true);
            QPalette pal = f->palette();
            pal.setColor(QPalette::Window, QApplication::palette().color(QPalette::Base));
            f->setPalette(pal);
            f->hide();
            flasher_[cell] = f;
        }
    }
}

void zel::buildButtons() {
    const char* lineFaces[6] = {"", "play1", "play5", "play10", "play15", "play25"};
    constexpr int lineLefts[6] = {0, 585, 1935, 3285, 4635, 5985};
    for (int k = 1; k <= 5; ++k) {
        payline_[k] = makeButton(surface_, QStringLiteral("payline_%1").arg(k), twipsRect(lineLefts[k], 6990, 1335, 600),
                                 QString::fromLatin1(lineFaces[k]));
        connect(payline_[k], &QAbstractButton::clicked, this, [this, k] { payline_Click(k); });
    }
    autoplayon_ = makeButton(surface_, QStringLiteral("autoplayon"), twipsRect(7335, 6990, 1335, 600),
                             QStringLiteral("autoon"));
    autoplayoff_ = makeButton(surface_, QStringLiteral("autoplayoff"), twipsRect(7335, 6990, 1335, 600),
                              QStringLiteral("autooff"));
    autoplayoff_->hide();
    COINSIN_ = makeButton(surface_, QStringLiteral("COINSIN"), twipsRect(8685, 6990, 1335, 600),
                          QStringLiteral("coinsin"));
    doublebutton_ = makeButton(surface_, QStringLiteral("doublebutton"), twipsRect(10035, 6990, 1395, 1200),
                               QStringLiteral("doubleup"));
    doublebutton_->setEnabled(false);

    const char* betFaces[7] = {"", "bet1", "bet2", "bet3", "bet5", "bet10", "bet20"};
    constexpr int betLefts[7] = {0, 600, 1935, 3285, 4635, 5985, 7335};
    for (int k = 1; k <= 6; ++k) {
        const QRect place = k == 1 ? twipsRect(600, 7590, 1320, 615) : twipsRect(betLefts[k], 7590, 1335, 600);
        play_[k] = makeButton(surface_, QStringLiteral("play_%1").arg(k), place, QString::fromLatin1(betFaces[k]));
        connect(play_[k], &QAbstractButton::clicked, this, [this, k] { play_Click(k); });
    }
    notes_ = makeButton(surface_, QStringLiteral("notes"), twipsRect(8685, 7590, 1335, 600), QStringLiteral("notes"));
    // Tab reaches only the note button.
    notes_->setFocusPolicy(Qt::StrongFocus);

    takewin_ = makeButton(surface_, QStringLiteral("takewin"), twipsRect(7455, 7050, 2140, 600),
                          QStringLiteral("takewin"));
    takewin_->hide();

    Btnreturn2game_ = new PictureButton(QStringLiteral("Btnreturn2game"), surface_);
    Btnreturn2game_->setGeometry(twipsRect(495, 7410, 10995, 405));
    Btnreturn2game_->setText(
        QStringLiteral("Move Mouse Curser Over Line Markers To View PayLines ( CLICK TO RETURN TO GAME )"));
    Btnreturn2game_->setFont(layoutFont(kTimes, 12));
    {
        QPalette pal = Btnreturn2game_->palette();
        pal.setColor(QPalette::ButtonText, QColor(0x00, 0x00, 0x80));
        pal.setColor(QPalette::Button, QColor(0xc0, 0xc0, 0xc0));
        Btnreturn2game_->setPalette(pal);
    }
    Btnreturn2game_->hide();

    connect(autoplayon_, &QAbstractButton::clicked, this, &zel::autoplayon_Click);
    connect(autoplayoff_, &QAbstractButton::clicked, this, &zel::autoplayoff_Click);
    connect(COINSIN_, &QAbstractButton::clicked, this, &zel::COINSIN_Click);
    connect(notes_, &QAbstractButton::clicked, this, &zel::notes_Click);
    connect(doublebutton_, &QAbstractButton::clicked, this, &zel::doublebutton_Click);
    connect(takewin_, &QAbstractButton::clicked, this, &zel::takewin_Click);
    connect(Btnreturn2game_, &QAbstractButton::clicked, this, &zel::Btnreturn2game_Click);
}

void zel::buildOverlays() {
    pannomoney_ = new QLabel(QStringLiteral("Not enough credit !"), surface_);
    pannomoney_->setObjectName(QStringLiteral("pannomoney"));
    pannomoney_->setGeometry(twipsRect(1905, 3390, 7110, 615));
    pannomoney_->setFont(layoutFont(kComic, 20.25));
    pannomoney_->setAlignment(Qt::AlignCenter);
    pannomoney_->setFrameStyle(QFrame::Panel | QFrame::Raised);
    pannomoney_->setLineWidth(2);
    pannomoney_->setAutoFillBackground(true);
    QPalette pal = pannomoney_->palette();
    pal.setColor(QPalette::Window, QColor(0xff, 0x00, 0x00));
    pal.setColor(QPalette::WindowText, QColor(0xff, 0xff, 0xff));
    pannomoney_->setPalette(pal);
    pannomoney_->hide();
}

void zel::buildGamblePanel() {
    pandouble_ = new PictureBox(surface_);
    pandouble_->setObjectName(QStringLiteral("pandouble"));
    pandouble_->setGeometry(twipsRect(3780, 1000, 3840, 5280));
    pandouble_->setFrameStyle(QFrame::Box | QFrame::Plain);
    pandouble_->setLineWidth(1);
    pandouble_->setAutoFillBackground(true);
    {
        QPalette pal = pandouble_->palette();
        pal.setColor(QPalette::Window, QColor(0x00, 0x00, 0xc0));
        pal.setColor(QPalette::WindowText, Qt::black);
        pandouble_->setPalette(pal);
    }
    pandouble_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    pandouble_->setPixmap(resourcePicture(picturePath(QStringLiteral("flags"))));
    QWidget* p = pandouble_;
    // Children are placed inside the one-pixel border.
    auto inside = [](QRect r) { return r.translated(1, 1); };

    makeLabel(p, QStringLiteral("risklab"), inside(twipsRect(480, 45, 2895, 540)), layoutFont(kComic, 18),
              QColor(0xc0, 0xc0, 0x00), false, Qt::AlignHCenter | Qt::AlignTop);
    makeLabel(p, QStringLiteral("lblsuit"), inside(twipsRect(240, 525, 2610, 405)), layoutFont(kTimes, 12),
              QColor(0xff, 0xff, 0x00), false)
        ->hide();
    makeLabel(p, QStringLiteral("lblblackred"), inside(twipsRect(240, 750, 2055, 255)), layoutFont(kTimes, 12),
              QColor(0xff, 0xff, 0x00), false);
    auto* holder = makePictureBox(p, QStringLiteral("piccardholder"), inside(twipsRect(1080, 1080, 1560, 2355)),
                                  resourcePicture(picturePath(QStringLiteral("joker"))));
    holder->setScaledContents(true);
    const QPoint suitPlaces[5] = {{}, {240, 1080}, {2680, 1080}, {240, 2640}, {2680, 2640}};
    for (int k = 1; k <= 4; ++k) {
        suitbet_[k] = new PictureButton(QStringLiteral("suitbet_%1").arg(k), p);
        suitbet_[k]->setGeometry(inside(twipsRect(suitPlaces[k].x(), suitPlaces[k].y(), 810, 810)));
        connect(suitbet_[k], &QAbstractButton::clicked, this, [this, k] { suitbet_Click(k); });
    }
    auto* betred = makeButton(p, QStringLiteral("betred"), inside(twipsRect(60, 3480, 1020, 450)), QStringLiteral("red"));
    auto* cancelbet = makeButton(p, QStringLiteral("cancelbet"), inside(twipsRect(1100, 3480, 1560, 450)),
                                 QStringLiteral("cancel"));
    auto* betblack = makeButton(p, QStringLiteral("betblack"), inside(twipsRect(2680, 3480, 1020, 450)),
                                QStringLiteral("black"));
    connect(betred, &QAbstractButton::clicked, this, &zel::betred_Click);
    connect(cancelbet, &QAbstractButton::clicked, this, &zel::cancelbet_Click);
    connect(betblack, &QAbstractButton::clicked, this, &zel::betblack_Click);
    auto* history = makeLabel(p, QStringLiteral("Lblpasthistory"), inside(twipsRect(600, 4440, 2535, 300)),
                              layoutFont(kComic, 12), QColor(0xff, 0xff, 0x00), false, Qt::AlignHCenter | Qt::AlignTop);
    history->setText(QStringLiteral("past history"));
    constexpr int historyLefts[6] = {0, 360, 960, 1560, 2160, 2760};
    for (int k = 1; k <= 5; ++k) {
        historypic_[k] = new PictureButton(QStringLiteral("historypic_%1").arg(k), p);
        historypic_[k]->setGeometry(inside(twipsRect(historyLefts[k], 3960, 495, 495)));
        historypic_[k]->setEnabled(false);
        historypic_[k]->hide();
    }
    makePictureBox(p, QStringLiteral("gamblewin"), inside(twipsRect(705, 5000, 2250, 450)),
                   resourcePicture(picturePath(QStringLiteral("win"))))
        ->hide();
    makePictureBox(p, QStringLiteral("gamblelose"), inside(twipsRect(720, 5000, 2250, 450)),
                   resourcePicture(picturePath(QStringLiteral("lose"))))
        ->hide();
    pandouble_->hide();

    // Panels lie in front of the reel windows, takewin in front of its row.
    pannomoney_->raise();
    pandouble_->raise();
    takewin_->raise();
}

void zel::buildTimers() {
    using namespace timings;
    auto make = [this](const char* name, int interval, void (zel::*tick)()) {
        auto* t = new ClockTimer(services_.clock, QString::fromLatin1(name), interval, this);
        t->setTick([this, tick] { (this->*tick)(); });
        return t;
    };
    tmrautospin_ = make("tmrautospin", kTmrautospin, &zel::tmrautospin_Timer);
    timerwild_ = make("timerwild", kTimerwild, &zel::timerwild_Timer);
    Timerwincounter_ = make("Timerwincounter", kTimerwincounter, &zel::Timerwincounter_Timer);
    Timerrespin_ = make("Timerrespin", kTimerrespin, &zel::Timerrespin_Timer);
    Timer4_ = make("Timer4", kTimer4, &zel::Timer4_Timer);
    Timerscatters_ = make("Timerscatters", kTimerscatters, &zel::Timerscatters_Timer);
    tmrlineflash_ = make("tmrlineflash", kTmrlineflash, &zel::tmrlineflash_Timer);
}

void zel::buildMenu() {
    QMenuBar* bar = menuBar();
    auto add = [this, bar](const char* name, const char* caption, void (zel::*handler)()) {
        QAction* a = bar->addAction(QString::fromLatin1(caption));
        a->setObjectName(QString::fromLatin1(name));
        connect(a, &QAction::triggered, this, [this, handler] { (this->*handler)(); });
        return a;
    };
    mnuabout_ = add("mnuabout", "&about", &zel::mnuabout_Click);
    mnuptble_ = add("mnuptble", "&Paytable", &zel::mnuptble_Click);
    Mnupaylines_ = add("Mnupaylines", "PayLines", &zel::Mnupaylines_Click);
    mnuplayer_ = add("mnuplayer", "Options", &zel::mnuplayer_Click);
    mnuexit_ = add("mnuexit", "&exit", &zel::mnuexit_Click);
}

PictureButton* zel::play(int k) const { return k >= 1 && k <= 6 ? play_[k] : nullptr; }
PictureButton* zel::payline(int k) const { return k >= 1 && k <= 5 ? payline_[k] : nullptr; }
MarkerPicture* zel::lin(int k) const { return k >= 1 && k <= 26 ? lin_[k] : nullptr; }
QLabel* zel::flasher(int k) const { return k >= 1 && k <= 15 ? flasher_[k] : nullptr; }
LineSegment* zel::Lineflash(int k) const { return k >= 1 && k <= 6 ? lineflash_[k] : nullptr; }
ReelWindow* zel::reelWindow(int reel) const { return reel >= 1 && reel <= 5 ? reel_[reel] : nullptr; }
StripItem* zel::reelStrip(int reel) const { return reel >= 1 && reel <= 5 ? reel_[reel]->strip() : nullptr; }
PictureButton* zel::suitbet(int k) const { return k >= 1 && k <= 4 ? suitbet_[k] : nullptr; }
PictureButton* zel::historypic(int k) const { return k >= 1 && k <= 5 ? historypic_[k] : nullptr; }
ClockTimer* zel::timer(const QString& name) const { return findChild<ClockTimer*>(name); }

void zel::sound(int resourceId, bool loop) {
    if (g_.soundonoff == -1) services_.sound.play(resourceId, loop);
}

void zel::showCredit() {
    PANELBANK_->setText(QString::number(g_.bank));
    Lblcredit_->setText(QString::fromStdString(dollarText(g_.bank)));
}

bool zel::IsScreenFontSmall() {
    g_.screendpi = services_.screenDpi ? services_.screenDpi() : 0;
    return g_.screendpi == 96;
}

bool zel::Form_Load() {
    if (!IsScreenFontSmall()) {
        // Nothing else runs and nothing is saved; the program ends with the box.
        auto end = services_.endProgram;
        if (services_.message)
            services_.message(largeFontsTitle(), largeFontsText(), [end] {
                if (end) end();
            });
        else if (end)
            end();
        return false;
    }
    move(0, 0);
    show();
    // The sounds are loaded by the player when it is made, before the window.
    static const std::string kFirstSlot = "1";
    g_.playerslot = kFirstSlot;
    g_.machinepay = 5;
    services_.records.load(1, g_);
    setWindowTitle(QStringLiteral("Current Player       ") + QString::fromStdString(g_.currentplayer));
    showCredit();
    unsetCursor();
    if (g_.machinepay == 0) g_.machinepay = 5;
    if (g_.reelspeed < 1) g_.reelspeed = 1;
    m_.linesplayed = 25;
    m_.betperline = 1;
    for (g_.lineindex = 1; g_.lineindex <= 25; ++g_.lineindex) {
        const int k = g_.lineindex;
        lin_[k]->setPicture(linepics_->picture(k > m_.linesplayed ? k + 25 : k));
        lin_[k]->setEnabled(false);
    }
    lin_[26]->setPicture(linepics_->picture(1));
    lin_[26]->setEnabled(false);
    if (g_.reelspeed < 1) g_.reelspeed = 1;
    sound(101);
    move(0, y());
    play_[1]->setFocus();
    return true;
}

void zel::requestClose() {
    if (exited_) return;
    gate_->deliver([this] { exitPath(); });
}

void zel::mnuexit_Click() { exitPath(); }

void zel::closeEvent(QCloseEvent* event) {
    if (exited_) {
        event->accept();
        return;
    }
    if (gate_->isClosed()) {
        // The spin is not settled yet: close once it is, so its win is saved.
        requestClose();
        event->ignore();
        return;
    }
    exitPath();
    event->accept();
}

void zel::exitPath() {
    if (exited_) return;
    exited_ = true;
    sound(124);
    // A stake still at risk in the gamble is collected, so closing never loses it.
    collectGambleOnExit();
    // So does what a free-game series has gathered; games not played are forfeited.
    creditSeriesAtExit();
    services_.records.save(g_);
    if (services_.restoreDisplayMode) services_.restoreDisplayMode();
    for (ClockTimer* t : {tmrlineflash_, Timerscatters_, Timer4_, timerwild_, tmrautospin_, Timerrespin_,
                          Timerwincounter_})
        t->stop();
    // No event pumping here: the program ends now, and nothing else may run.
    if (services_.endProgram) services_.endProgram();
}

bool zel::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress && watched->isWidgetType()) {
        auto* w = static_cast<QWidget*>(watched);
        // Once per key: at its first receiver, not again as it propagates up.
        const QWidget* first = QApplication::focusWidget() ? QApplication::focusWidget() : this;
        if (w == first && w->window() == this) {
            auto* key = static_cast<QKeyEvent*>(event);
            if (Form_KeyDown(key->key(), key->modifiers())) return true;
        }
    }
    return QMainWindow::eventFilter(watched, event);
}

} // namespace slots::machine
