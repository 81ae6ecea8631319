// The machine window as it is made and as start-up leaves it.

#include <QAction>
#include <QMenuBar>
#include <gtest/gtest.h>

#include "machinefixture.h"
#include "timings.h"

namespace slots::test {
namespace {

class WindowTest : public MachineTest {};

TEST_F(WindowTest, FirstRunOnAnEmptyStoreStartsWithTheDefaults) {
    startWithRecords();
    ASSERT_TRUE(started);
    const PlayerRecord& g = player();
    EXPECT_EQ(records.loads, (std::vector<int>{1}));
    EXPECT_EQ(g.playerslot, "1");
    EXPECT_EQ(g.machinepay, 5);
    EXPECT_EQ(g.reelspeed, 1);
    EXPECT_EQ(g.bank, 0);
    EXPECT_EQ(g.soundonoff, 0);
    EXPECT_EQ(game().linesplayed, 25);
    EXPECT_EQ(game().betperline, 1);
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Current Player       "));
    EXPECT_EQ(text("Lblcredit"), QStringLiteral("$ 0"));
    EXPECT_EQ(text("PANELBANK"), QStringLiteral("0"));
    EXPECT_TRUE(sound.empty()) << "start-up with sound off is silent";
    EXPECT_EQ(window->presentation().screenDpi, 96);
}

TEST_F(WindowTest, AStoredRecordIsShownAndRepairedAndSoundOnGreets) {
    PlayerRecord g = record(123456, -1, 0);
    g.machinepay = 0;
    g.currentplayer = "Zoë";
    start(g);
    EXPECT_EQ(text("Lblcredit"), QStringLiteral("$ 1234.56"));
    EXPECT_EQ(text("PANELBANK"), QStringLiteral("123456"));
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Current Player       Zoë"));
    EXPECT_EQ(player().machinepay, 5);
    EXPECT_EQ(player().reelspeed, 1);
    EXPECT_EQ(sound.plays(), (std::vector<RecordingSoundPlayer::Play>{{101, false}}));
    EXPECT_EQ(window->presentation().flash.blink, 26);
    EXPECT_TRUE(window->betButton(1)->hasFocus() || !window->isActiveWindow());
}

TEST_F(WindowTest, AScreenNotAt96DpiShowsTheMessageAndEndsWithoutTouchingTheRecord) {
    dpi = 120;
    startWithRecords();
    EXPECT_FALSE(started);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].first, QStringLiteral("               LARGE FONTS BEING USED !!!"));
    const QString expected = QStringLiteral(
        "You are still using Large Fonts!!,This Game Will Not Run Correctly.\r"
        "There is no facility in this software to change them.\r"
        "To Change Manually :-\rRight Click On DeskTop\rSelect Properties\rSelect Settings\r"
        "Click Advanced Button\rSelect SMALL Fonts (or 96 DPI)\rA Re-Boot Is Then Required\r\r"
        "To Change Back After Do The Reverse :-\r");
    EXPECT_EQ(messages[0].second, expected);
    EXPECT_EQ(programEnds, 0) << "the program ends when the box is closed";
    ASSERT_TRUE(pendingMessageClose);
    pendingMessageClose();
    EXPECT_EQ(programEnds, 1);
    EXPECT_TRUE(records.loads.empty());
    EXPECT_TRUE(records.saved.empty());
    EXPECT_FALSE(window->isVisible());
    EXPECT_EQ(window->presentation().screenDpi, 120);
}

TEST_F(WindowTest, ClientAreaReelsAndHighlightBoxesAreWhereTheLayoutPutsThem) {
    start(record(1000));
    EXPECT_EQ(window->surface()->size(), QSize(811, 602));
    EXPECT_EQ(window->surface()->mapTo(window.get(), QPoint(0, 0)).y(), window->menuBar()->height());
    const int lefts[] = {0, 67, 203, 339, 475, 610};
    for (int reel = 1; reel <= 5; ++reel) {
        SCOPED_TRACE(reel);
        auto* w = control(QStringLiteral("Picture%1").arg(reel));
        EXPECT_EQ(w->geometry(), QRect(lefts[reel], 68, 125, 375));
        EXPECT_EQ(window->reelStrip(reel)->top(), reel == 2 ? -60 : 0);
        EXPECT_EQ(window->reelStrip(reel)->objectName(), QStringLiteral("reel%1").arg(reel));
    }
    // Highlight boxes: down reels 1, 3, 5 and up reels 2, 4.
    const int cellsByReelAndRow[6][3] = {{}, {1, 2, 3}, {6, 5, 4}, {7, 8, 9}, {12, 11, 10}, {13, 14, 15}};
    for (int reel = 1; reel <= 5; ++reel) {
        for (int row = 0; row < 3; ++row) {
            QLabel* f = window->highlightBox(cellsByReelAndRow[reel][row]);
            EXPECT_EQ(f->parentWidget(), window->reelWindow(reel));
            EXPECT_EQ(f->geometry(), QRect(0, row * 125, 125, 125));
            EXPECT_FALSE(f->isVisible());
        }
    }
}

TEST_F(WindowTest, ControlsStartInTheirLaidOutStates) {
    start(record(1000));
    struct Expect {
        const char* name;
        QRect place;
        bool visible;
        bool enabled;
    };
    const Expect table[] = {
        {"payline_1", {39, 466, 89, 40}, true, true},  {"payline_5", {399, 466, 89, 40}, true, true},
        {"autoplayon", {489, 466, 89, 40}, true, true}, {"autoplayoff", {489, 466, 89, 40}, false, true},
        {"COINSIN", {579, 466, 89, 40}, true, true},    {"doublebutton", {669, 466, 93, 80}, true, false},
        {"play_1", {40, 506, 88, 41}, true, true},      {"play_6", {489, 506, 89, 40}, true, true},
        {"notes", {579, 506, 89, 40}, true, true},      {"takewin", {497, 470, 143, 40}, false, true},
        {"Btnreturn2game", {33, 494, 733, 27}, false, true},
        {"pannomoney", {127, 226, 474, 41}, false, true}, {"pandouble", {252, 67, 256, 352}, false, true},
        {"LABTHISWIN", {474, 11, 125, 23}, false, true}, {"LABLASTBET", {474, 11, 121, 23}, true, true},
        {"Lblcredit", {227, 10, 73, 16}, true, true},   {"lblwin", {387, 10, 57, 17}, true, true},
    };
    for (const Expect& e : table) {
        SCOPED_TRACE(e.name);
        QWidget* w = control(QString::fromLatin1(e.name));
        if (!w) continue;
        EXPECT_EQ(w->geometry(), e.place);
        EXPECT_EQ(w->isVisible(), e.visible);
        EXPECT_EQ(w->isEnabled(), e.enabled);
    }
    EXPECT_EQ(text("pannomoney"), QStringLiteral("Not enough credit !"));
    EXPECT_EQ(text("LABWIN"), QStringLiteral(" "));
    EXPECT_EQ(text("Lblpasthistory"), QStringLiteral("past history"));
    EXPECT_FALSE(control(QStringLiteral("historypic_3"))->isEnabled());
    for (int k = 1; k <= 6; ++k) EXPECT_FALSE(window->lineSegment(k)->isVisible());
    // Panels and takewin lie in front of what they cover.
    QWidget* surface = window->surface();
    const auto order = surface->children();
    EXPECT_GT(order.indexOf(control(QStringLiteral("pannomoney"))), order.indexOf(window->reelWindow(3)));
    EXPECT_GT(order.indexOf(control(QStringLiteral("takewin"))), order.indexOf(control(QStringLiteral("autoplayon"))));
    EXPECT_EQ(surface->childAt(QPoint(510, 480)), control(QStringLiteral("autoplayon")))
        << "takewin is hidden, so the pointer reaches autoplayon";
}

TEST_F(WindowTest, MarkersGetTheirPicturesAndAreDisabledByStartUp) {
    start(record(1000));
    for (int k = 1; k <= 26; ++k) {
        SCOPED_TRACE(k);
        auto* m = window->marker(k);
        EXPECT_EQ(m->objectName(), QStringLiteral("lin_%1").arg(k));
        EXPECT_FALSE(m->isEnabled());
        EXPECT_TRUE(m->isVisible());
        const QPixmap expected = window->markerPictures().picture(k == 26 ? 1 : k);
        ASSERT_FALSE(expected.isNull());
        EXPECT_EQ(m->pixmap().cacheKey(), expected.cacheKey());
        EXPECT_EQ(m->size(), QSize(45, 25)) << "the picture shrinks the marker";
    }
    EXPECT_EQ(window->marker(4)->pos(), QPoint(9, 48));
    EXPECT_EQ(window->marker(24)->pos(), QPoint(743, 432));
}

TEST_F(WindowTest, TimersPictureListsAndMenuAreThere) {
    start(record(1000));
    const std::pair<const char*, int> timers[] = {{"tmrautospin", 400}, {"timerwild", 100}, {"Timerwincounter", 50},
                                                  {"Timerrespin", 200}, {"Timer4", 100},    {"Timerscatters", 100},
                                                  {"tmrlineflash", 150}};
    for (const auto& [name, interval] : timers) {
        SCOPED_TRACE(name);
        machine::ClockTimer* t = window->timer(QString::fromLatin1(name));
        ASSERT_NE(t, nullptr);
        EXPECT_EQ(t->interval(), interval);
        EXPECT_FALSE(t->isEnabled());
    }
    EXPECT_EQ(window->markerPictures().count(), 50);
    EXPECT_EQ(window->scatterFrames().count(), 12);
    EXPECT_EQ(window->wildFrames().count(), 24);
    EXPECT_EQ(window->cardPictures().count(), 9);
    EXPECT_EQ(window->scatterFrames().picture(12).size(), QSize(125, 125));
    EXPECT_EQ(window->cardPictures().picture(9).size(), QSize(50, 50));
    EXPECT_TRUE(window->markerPictures().picture(0).isNull());
    EXPECT_TRUE(window->markerPictures().picture(51).isNull());

    QStringList captions, names;
    for (QAction* a : window->menuBar()->actions()) {
        captions << a->text();
        names << a->objectName();
        EXPECT_EQ(a->menu(), nullptr);
    }
    EXPECT_EQ(names, (QStringList{"mnuabout", "mnuptble", "Mnupaylines", "mnuplayer", "mnuexit"}));
    EXPECT_EQ(captions, (QStringList{"&about", "&Paytable", "PayLines", "Options", "&exit"}));
}

} // namespace
} // namespace slots::test

#include "machinelink.h"
#include "windows/secondwindows.h"

namespace slots::test {
namespace {

// The machine with its menu entries opening the real second windows.
class MenuTest : public WindowTest {
protected:
    void startWithMenus(const PlayerRecord& r) {
        start(r);
        link = std::make_unique<machine::MachineWindowLink>(*window);
        secondWindows = std::make_unique<windows::SecondWindows>(
            *link, windows::WindowServices{[](const windows::MessageRequest&) { return QMessageBox::Ok; }, {}, {}});
        window->setMenuHandlers({[this] { secondWindows->openAbout(); }, [this] { secondWindows->openPayTable(); },
                                 [this] { secondWindows->openOptions(); }});
    }
    std::unique_ptr<machine::MachineWindowLink> link;
    std::unique_ptr<windows::SecondWindows> secondWindows;
};

TEST_F(MenuTest, MenuEntriesOpenTheOtherWindowsOverADisabledMachine) {
    startWithMenus(record(1000));
    windows::SecondWindows& others = *secondWindows;
    sound.clear();
    window->findChild<QAction*>(QStringLiteral("mnuptble"))->trigger();
    ASSERT_NE(others.payTable(), nullptr);
    EXPECT_FALSE(window->isEnabled());
    EXPECT_EQ(sound.ids(), (std::vector<int>{124}));
    others.payTable()->close();
    QCoreApplication::processEvents();
    EXPECT_TRUE(window->isEnabled());
    EXPECT_EQ(engine().phase(), Phase::Idle);
    // The payline view is the machine's own: it opens no second window.
    window->findChild<QAction*>(QStringLiteral("Mnupaylines"))->trigger();
    EXPECT_TRUE(window->isEnabled());
    EXPECT_FALSE(others.anyOpen());
}

// Behind a second window the machine is disabled as a whole, yet its own
// controls keep their looks (a control greys only when disabled itself), and
// none of them answers.
TEST_F(MenuTest, BehindASecondWindowTheMachineKeepsItsLooksAndTakesNoClick) {
    startWithMenus(record(1000));
    windows::SecondWindows& others = *secondWindows;
    std::vector<QString> controls{QStringLiteral("COINSIN"), QStringLiteral("notes"), QStringLiteral("autoplayon")};
    for (int k = 1; k <= 6; ++k) controls.push_back(QStringLiteral("play_%1").arg(k));
    for (int k = 1; k <= 5; ++k) controls.push_back(QStringLiteral("payline_%1").arg(k));
    for (const char* entry : {"mnuabout", "mnuptble", "mnuplayer"}) {
        SCOPED_TRACE(entry);
        window->findChild<QAction*>(QString::fromLatin1(entry))->trigger();
        ASSERT_TRUE(others.anyOpen());
        EXPECT_FALSE(window->isEnabled());
        for (const QString& name : controls)
            EXPECT_FALSE(control(name)->testAttribute(Qt::WA_ForceDisabled)) << name.toStdString();
        control<QAbstractButton>(QStringLiteral("play_1"))->click();
        control<QAbstractButton>(QStringLiteral("COINSIN"))->click();
        EXPECT_EQ(player().games, 0);
        EXPECT_EQ(player().bank, 1000);
        EXPECT_EQ(engine().phase(), Phase::WindowOpen);
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w != window.get() && w->isVisible()) w->close();
        QCoreApplication::processEvents();
        ASSERT_FALSE(others.anyOpen());
        EXPECT_TRUE(window->isEnabled());
    }
}

} // namespace
} // namespace slots::test
