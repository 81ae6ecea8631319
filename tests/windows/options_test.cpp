// The options window driven offscreen: slots and names, statistics, deletion,
// settings, closing, and the screen-size buttons.

#include <QAbstractButton>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include <memory>

#include "windows/optionswindow.h"
#include "windowsfixture.h"

namespace slots::test {
namespace {

using windows::OptionsWindow;

QString blanks(int n) { return QString(n, u' '); }

class OptionsTest : public WindowsTest {
protected:
    // Opens the window as its menu entry does: the engine first.
    OptionsWindow& open(windows::WindowServices with)
    {
        EXPECT_TRUE(machine.openWindow(SecondWindow::Options));
        window = std::make_unique<OptionsWindow>(machine, std::move(with));
        window->open();
        return *window;
    }
    OptionsWindow& open() { return open(services()); }
    QString text(const char* name) const
    {
        auto* label = window->findChild<QLabel*>(QString::fromLatin1(name));
        EXPECT_NE(label, nullptr) << name;
        return label ? label->text() : QString();
    }
    QRadioButton* option(const char* name) const
    {
        auto* o = window->findChild<QRadioButton*>(QString::fromLatin1(name));
        EXPECT_NE(o, nullptr) << name;
        return o;
    }
    QPushButton* button(const char* name) const { return window->findChild<QPushButton*>(QString::fromLatin1(name)); }
    // Types each code point as a key press carrying its text (QTest's own
    // helper knows ASCII only), then Enter.
    void typeName(const QString& name)
    {
        for (const char32_t c : name.toUcs4()) {
            QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString::fromUcs4(&c, 1));
            QApplication::sendEvent(window->nameBox(), &press);
        }
        QTest::keyClick(window->nameBox(), Qt::Key_Return);
    }
    // Which option of a group is marked, by object name; empty when none.
    QString markedOf(std::initializer_list<const char*> names) const
    {
        QString marked;
        for (const char* n : names) {
            if (window->findChild<QRadioButton*>(QString::fromLatin1(n))->isChecked()) marked = QString::fromLatin1(n);
        }
        return marked;
    }
    QString markedSpeed() const { return markedOf({"setspeed_0", "setspeed_1", "setspeed_2", "setspeed_3", "setspeed_4"}); }
    QString markedPayout() const { return markedOf({"Amtpayout_0", "Amtpayout_1", "Amtpayout_2"}); }
    QString markedSound() const { return markedOf({"sounds_1", "sounds_2"}); }
    QString markedCounter() const { return markedOf({"wincounter_1", "wincounter_2"}); }

    void playedAs(const char* name)
    {
        PlayerRecord g;
        g.currentplayer = name;
        g.bank = 500;
        g.games = 10;
        g.wager = 200;
        g.total = 150;
        g.amountinvested = 1000;
        g.howmanyspins = 2;
        g.winroll = 1;
        g.reelspeed = 4;
        g.machinepay = 2;
        g.soundonoff = -1;
        machine.playAs(g);
    }

    std::unique_ptr<OptionsWindow> window;
};

TEST_F(OptionsTest, FirstRunShowsSixVacantSlotsAndTheOpeningPrefixes)
{
    open();
    for (int i = 1; i <= 6; ++i) EXPECT_EQ(window->slotOption(i)->text(), QStringLiteral("Vacant")) << i;
    EXPECT_TRUE(window->slotOption(1)->isChecked());
    EXPECT_TRUE(window->isVisible());

    EXPECT_EQ(text("lblgames"), "Games Played" + blanks(6));
    EXPECT_EQ(text("lblwager"), "Total Wagered" + blanks(5));
    EXPECT_EQ(text("lbltotalwon"), "Total Won" + blanks(6));
    EXPECT_EQ(text("lblwinlose"), "Winning/Losing" + blanks(5));
    EXPECT_EQ(text("lblreturned"), "Returned To Player" + blanks(5));
    EXPECT_EQ(text("lblinvested"), "Total Invested" + blanks(6));
    EXPECT_EQ(text("lblfreespins"), "Freespins Won" + blanks(5));
    EXPECT_EQ(text("lblcurrentplayer"), "Current Player" + blanks(4));

    // The fresh player's settings are marked; the slot step ran for slot 1.
    EXPECT_EQ(markedSpeed(), "setspeed_0");
    EXPECT_EQ(text("speedlab"), "Current Speed =" + blanks(3) + "1");
    EXPECT_EQ(markedPayout(), "Amtpayout_0");
    EXPECT_EQ(markedSound(), "sounds_2");
    EXPECT_EQ(markedCounter(), "wincounter_2");
    EXPECT_EQ(option("wincounter_2")->text(), " OFF");
    EXPECT_EQ(option("wincounter_1")->text(), "");
    EXPECT_EQ(machine.caption, "Current Player" + blanks(7));
    EXPECT_EQ(machine.creditText, QStringLiteral("$ 0"));

    // Opening saved the record: the first run creates slot 1 with all eleven keys.
    EXPECT_EQ(stored(1, "machinepay"), "5");
    EXPECT_EQ(stored(1, "reelspeed"), "1");
    EXPECT_EQ(stored(1, "bank"), "0");
    EXPECT_EQ(stored(1, "soundonoff"), "0");
    EXPECT_TRUE(messages.shown.empty());
}

// Opened on a player with games: every figure with its opening padding, the
// return rounded down, or left empty when nothing was wagered.
TEST_F(OptionsTest, OpeningWithGamesShowsEveryFigureAndTheReturnRoundedDown)
{
    struct Case {
        std::int32_t games, wager, total;
        QString expected;
    };
    const Case cases[] = {
        {3, 75, 40, "Returned To Player" + blanks(5) + "% 53"},   // 53.3
        {1, 3, 2, "Returned To Player" + blanks(5) + "% 66"},     // 66.7 is not rounded up
        {4, 100, 250, "Returned To Player" + blanks(5) + "% 250"},
        {3, 0, 40, ""},  // cannot be computed: the label keeps its (empty) text
    };
    for (const Case& c : cases) {
        PlayerRecord g;
        g.games = c.games;
        g.wager = c.wager;
        g.total = c.total;
        g.bank = 500;
        g.amountinvested = 1000 + c.games;
        g.howmanyspins = 7;
        g.currentplayer = "Ann";
        machine.playAs(g);
        open();
        EXPECT_EQ(text("lblreturned"), c.expected) << c.wager;
        EXPECT_EQ(text("lblwinlose"), "Winning/Losing" + blanks(11) + QString::number(-500 - c.games));
        EXPECT_EQ(text("lblinvested"), "Total Invested" + blanks(13) + QString::number(1000 + c.games));
        EXPECT_EQ(text("lblfreespins"), "Freespins Won" + blanks(12) + "7");
        EXPECT_EQ(text("lblgames"), "Games Played" + blanks(12) + QString::number(c.games));
        EXPECT_EQ(text("lblwager"), "Total Wagered" + blanks(11) + QString::number(c.wager));
        EXPECT_EQ(text("lbltotalwon"), "Total Won" + blanks(19) + QString::number(c.total));
        EXPECT_EQ(text("lblcurrentplayer"), "Current Player" + blanks(4) + "ANN");
        window->close();
        window.reset();
    }
}

TEST_F(OptionsTest, NameEntryTakesTwelveCharactersAndRefusesMore)
{
    struct Case {
        QString typed;
        QString message;  // empty: the name is taken
    };
    const QString combining = QString(12, u'e').replace(QStringLiteral("e"), QStringLiteral("e\u0301"));
    const Case cases[] = {
        {QStringLiteral("Abcdefghijkl"), {}},
        {QStringLiteral("Abcdefghijklm"), QStringLiteral("Name Too Long")},
        {QString(), QStringLiteral("Nothing Entered")},
        // Twelve letters with accents made of two code points each: twelve as the player sees them.
        {combining, {}},
        {combining + QStringLiteral("x"), QStringLiteral("Name Too Long")},
    };
    for (const Case& c : cases) {
        PlayerRecord old;
        old.currentplayer = "Old";
        machine.playAs(old);
        open();
        messages.shown.clear();
        typeName(c.typed);
        EXPECT_TRUE(window->nameBox()->text().isEmpty());
        if (c.message.isEmpty()) {
            EXPECT_TRUE(messages.shown.empty());
            EXPECT_EQ(QString::fromStdString(machine.g().currentplayer), c.typed);
            EXPECT_EQ(stored(1, "currentplayer"), c.typed);
            EXPECT_EQ(text("lblcurrentplayer"), "Current Player" + blanks(2) + c.typed.toUpper());
            EXPECT_EQ(window->slotOption(1)->text(), c.typed.toUpper());
            EXPECT_EQ(machine.caption, "Current Player" + blanks(7) + c.typed.toUpper());
        } else {
            ASSERT_EQ(messages.shown.size(), 1u) << c.typed.toStdString();
            EXPECT_EQ(messages.shown[0].text, c.message);
            EXPECT_EQ(messages.shown[0].title, "Slots_zel");
            EXPECT_EQ(messages.shown[0].icon, QMessageBox::Information);
            EXPECT_EQ(messages.shown[0].buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
            EXPECT_EQ(machine.g().currentplayer, "Old");
            EXPECT_EQ(stored(1, "currentplayer"), "Old");
            EXPECT_EQ(text("lblcurrentplayer"), "Current Player" + blanks(2) + "OLD");
        }
        window->close();
        window.reset();
    }
}

TEST_F(OptionsTest, MixedCaseNameIsStoredAsTypedAndShownInCapitals)
{
    open();
    typeName(QStringLiteral("McLeod"));
    EXPECT_EQ(machine.g().currentplayer, "McLeod");
    EXPECT_EQ(stored(1, "currentplayer"), "McLeod");
    EXPECT_EQ(window->slotOption(1)->text(), "MCLEOD");
    // Keys other than Enter go into the box as typed.
    QTest::keyClicks(window->nameBox(), QStringLiteral("ab c"));
    EXPECT_EQ(window->nameBox()->text(), "ab c");
}

TEST_F(OptionsTest, NameWithTheStoreFormatsOwnCharactersComesBackExactly)
{
    const QString names[] = {
        // "=", ";", "[", "]", "\", both quotes and letters beyond ASCII.
        QStringLiteral("a=b;[x]\\\"'\u00c5\u0416"),
        // A list separator, a leading "@", a comment sign, blanks at both ends.
        QStringLiteral(" @a,b #c; "),
        QStringLiteral("[player2]"),
        QStringLiteral("\u5c71\u7530 \u0417\u043e\u044f \U0001F600"),
    };
    int slot = 1;
    for (const QString& name : names) {
        ASSERT_LE(OptionsWindow::visibleLength(name), 12) << name.toStdString();
        slot = slot % 6 + 1;
        machine.playAs(PlayerRecord{}, slot);
        open();
        typeName(name);
        ASSERT_EQ(QString::fromStdString(machine.g().currentplayer), name);
        window->close();
        window.reset();

        PlayerRecord fresh;
        EXPECT_EQ(loadplayerrecord(slot, fresh), 0) << name.toStdString();
        EXPECT_EQ(QString::fromStdString(fresh.currentplayer), name);
        // Reopened, the slot shows it in capitals and the other slots are untouched.
        open();
        EXPECT_EQ(window->slotOption(slot)->text(), name.toUpper());
        EXPECT_EQ(QString::fromStdString(machine.g().currentplayer), name);
        window->close();
        window.reset();
    }
    // Each in its own slot, 2 to 5, none disturbed by the later ones.
    for (int i = 0; i < 4; ++i) EXPECT_EQ(stored(i + 2, "currentplayer"), names[i]);
}

TEST_F(OptionsTest, ChoosingAVacantSlotAfterPlayGivesAFreshPlayerAndKeepsTheSound)
{
    playedAs("Ann");
    open();
    EXPECT_EQ(window->slotOption(1)->text(), "ANN");
    EXPECT_EQ(markedSound(), "sounds_1");

    window->slotOption(3)->click();
    const PlayerRecord& g = machine.g();
    EXPECT_EQ(g.playerslot, "3");
    EXPECT_EQ(g.bank, 0);
    EXPECT_EQ(g.games, 0);
    EXPECT_EQ(g.wager, 0);
    EXPECT_EQ(g.total, 0);
    EXPECT_EQ(g.amountinvested, 0);
    EXPECT_EQ(g.howmanyspins, 0);
    EXPECT_EQ(g.winroll, 0);
    EXPECT_EQ(g.reelspeed, 1);
    EXPECT_EQ(g.machinepay, 5);
    EXPECT_EQ(g.soundonoff, -1);
    EXPECT_EQ(g.currentplayer, "");

    EXPECT_EQ(machine.creditText, QStringLiteral("$ 0"));
    EXPECT_EQ(machine.caption, "Current Player" + blanks(7));
    EXPECT_EQ(window->slotOption(3)->text(), "Vacant");
    EXPECT_EQ(text("lblgames"), "Games Played" + blanks(10));
    EXPECT_EQ(text("lblwager"), "Total Wagered" + blanks(9));
    EXPECT_EQ(text("lbltotalwon"), "Total Won" + blanks(10));
    EXPECT_EQ(text("lblwinlose"), "Winning/Losing" + blanks(6));
    EXPECT_EQ(text("lblreturned"), "Returned To Player" + blanks(1));
    EXPECT_EQ(text("lblinvested"), "Total Invested" + blanks(5));
    EXPECT_EQ(text("lblfreespins"), "Freespins Won" + blanks(5));
    EXPECT_EQ(text("lblcurrentplayer"), "Current Player" + blanks(4));
    EXPECT_EQ(markedSpeed(), "setspeed_0");
    EXPECT_EQ(markedPayout(), "Amtpayout_0");
    EXPECT_EQ(markedCounter(), "wincounter_2");
    EXPECT_EQ(markedSound(), "sounds_1");

    // Back to slot 1: the record saved at opening comes back whole.
    window->slotOption(1)->click();
    EXPECT_EQ(g.bank, 500);
    EXPECT_EQ(g.reelspeed, 4);
    EXPECT_EQ(g.machinepay, 2);
    EXPECT_EQ(g.winroll, 1);
    EXPECT_EQ(g.currentplayer, "Ann");
    EXPECT_EQ(machine.creditText, QStringLiteral("$ 5"));
    EXPECT_EQ(machine.caption, "Current Player" + blanks(7) + "ANN");
    EXPECT_EQ(text("lblgames"), "Games Played" + blanks(12) + "10");
    EXPECT_EQ(text("lblwinlose"), "Winning/Losing" + blanks(11) + "-500");
    EXPECT_EQ(text("lblreturned"), "Returned To Player" + blanks(5) + "% 75");
    EXPECT_EQ(text("lblinvested"), "Total Invested" + blanks(13) + "1000");
    EXPECT_EQ(text("lblfreespins"), "Freespins Won" + blanks(5) + "2");
    EXPECT_EQ(text("lblcurrentplayer"), "Current Player" + blanks(3) + "ANN");
    EXPECT_EQ(markedSpeed(), "setspeed_2");
    EXPECT_EQ(text("speedlab"), "Current Speed =" + blanks(3) + "3");
    EXPECT_EQ(markedPayout(), "Amtpayout_2");
    EXPECT_EQ(markedCounter(), "wincounter_1");
    EXPECT_EQ(option("wincounter_1")->text(), " ON");
    EXPECT_EQ(option("wincounter_2")->text(), "");
}

TEST_F(OptionsTest, DamagedRecordSetsSpeedOneEvenWhenTheSpeedItselfWasRead)
{
    ASSERT_TRUE(writesetting("zelslots", "player2", "reelspeed", "8"));
    ASSERT_TRUE(writesetting("zelslots", "player2", "bank", "lots"));
    ASSERT_TRUE(writesetting("zelslots", "player2", "currentplayer", "Bo"));
    open();
    EXPECT_EQ(window->slotOption(2)->text(), "BO");
    window->slotOption(2)->click();
    EXPECT_EQ(machine.g().reelspeed, 1);
    EXPECT_EQ(machine.g().bank, 0);
    EXPECT_EQ(machine.g().currentplayer, "Bo");
}

TEST_F(OptionsTest, DeleteAsksWithTheStopIconAndNoAsDefaultThenCloses)
{
    for (const auto answer : {QMessageBox::No, QMessageBox::Yes}) {
        playedAs("Ann");
        machine.creditText = QStringLiteral("$ 5");
        open();
        messages.answers = {answer};
        QPointer<OptionsWindow> alive = window.get();
        button("Btndeletedetails")->click();

        ASSERT_EQ(messages.shown.size(), 1u);
        const auto& asked = messages.shown[0];
        EXPECT_EQ(asked.text, "Are you sure you want to Delete Current Player's Details ?");
        EXPECT_EQ(asked.title, "Slots_zel");
        EXPECT_EQ(asked.icon, QMessageBox::Critical);
        EXPECT_EQ(asked.buttons, QMessageBox::Yes | QMessageBox::No);
        EXPECT_EQ(asked.defaultButton, QMessageBox::No);
        // Either way the window closes and gives the machine back.
        EXPECT_FALSE(window->isVisible());
        EXPECT_TRUE(machine.enabled());

        const PlayerRecord& g = machine.g();
        if (answer == QMessageBox::No) {
            EXPECT_EQ(g.bank, 500);
            EXPECT_EQ(g.games, 10);
            EXPECT_EQ(stored(1, "bank"), "500");
            EXPECT_EQ(machine.creditText, QStringLiteral("$ 5"));
        } else {
            EXPECT_EQ(g.bank, 0);
            EXPECT_EQ(g.games, 0);
            EXPECT_EQ(g.wager, 0);
            EXPECT_EQ(g.total, 0);
            EXPECT_EQ(g.amountinvested, 0);
            EXPECT_EQ(g.howmanyspins, 0);
            EXPECT_EQ(g.machinepay, 5);
            // The name and the settings stay.
            EXPECT_EQ(g.currentplayer, "Ann");
            EXPECT_EQ(g.winroll, 1);
            EXPECT_EQ(g.reelspeed, 4);
            EXPECT_EQ(g.soundonoff, -1);
            EXPECT_EQ(stored(1, "bank"), "0");
            EXPECT_EQ(stored(1, "machinepay"), "5");
            EXPECT_EQ(stored(1, "currentplayer"), "Ann");
            EXPECT_EQ(machine.creditText, QString());
            EXPECT_EQ(text("lblgames"), "Games Played" + blanks(12) + "0");
            EXPECT_EQ(text("lblwager"), "Total Wagered" + blanks(11) + "0");
            EXPECT_EQ(text("lbltotalwon"), "Total Won" + blanks(19) + "0");
            EXPECT_EQ(text("lblwinlose"), "Winning/Losing" + blanks(11) + "0");
            EXPECT_EQ(text("lblreturned"), "Returned To Player" + blanks(5) + "% ");
            EXPECT_EQ(text("lblinvested"), "Total Invested" + blanks(13) + "0");
            EXPECT_EQ(text("lblfreespins"), "Freespins Won" + blanks(5) + "0");
            EXPECT_EQ(text("lblcurrentplayer"), "Current Player" + blanks(3) + "ANN");
            // The name stays on its slot for the next opening.
            window.reset();
            open();
            EXPECT_EQ(window->slotOption(1)->text(), "ANN");
        }
        window.reset();
        messages.shown.clear();
    }
}

TEST_F(OptionsTest, EverySettingTakesEffectAtOnce)
{
    open();
    const PlayerRecord& g = machine.g();
    struct Case {
        const char* option;
        std::int16_t PlayerRecord::*global;
        const char* key;
        std::int16_t value;
    };
    const Case cases[] = {
        {"Amtpayout_1", &PlayerRecord::machinepay, "machinepay", 3}, {"Amtpayout_2", &PlayerRecord::machinepay, "machinepay", 2},
        {"Amtpayout_0", &PlayerRecord::machinepay, "machinepay", 5}, {"setspeed_1", &PlayerRecord::reelspeed, "reelspeed", 2},
        {"setspeed_2", &PlayerRecord::reelspeed, "reelspeed", 4},    {"setspeed_3", &PlayerRecord::reelspeed, "reelspeed", 8},
        {"setspeed_4", &PlayerRecord::reelspeed, "reelspeed", 10},   {"setspeed_0", &PlayerRecord::reelspeed, "reelspeed", 1},
        {"sounds_1", &PlayerRecord::soundonoff, "soundonoff", -1},   {"sounds_2", &PlayerRecord::soundonoff, "soundonoff", 0},
        {"wincounter_1", &PlayerRecord::winroll, "winroll", 1},      {"wincounter_2", &PlayerRecord::winroll, "winroll", 0},
    };
    for (const Case& c : cases) {
        QTest::mouseClick(option(c.option), Qt::LeftButton, {}, QPoint(6, option(c.option)->height() / 2));
        EXPECT_TRUE(option(c.option)->isChecked()) << c.option;
        EXPECT_EQ(g.*c.global, c.value) << c.option;
        EXPECT_EQ(stored(1, c.key), QString::number(c.value)) << c.option << ": saved at once";
    }
    option("setspeed_3")->click();
    EXPECT_EQ(text("speedlab"), "Current Speed =" + blanks(3) + "4");
    option("wincounter_1")->click();
    EXPECT_EQ(option("wincounter_1")->text(), " ON");
    EXPECT_EQ(option("wincounter_2")->text(), "");
    option("wincounter_2")->click();
    EXPECT_EQ(option("wincounter_2")->text(), " OFF");
    EXPECT_EQ(option("wincounter_1")->text(), "");
}

TEST_F(OptionsTest, ClosingGivesTheMachineBackAndRunsItsStepsOnce)
{
    struct Case {
        const char* how;
        std::int16_t sound;
        std::vector<int> sounds;  // after opening
    };
    const Case cases[] = {{"ok", -1, {124, 124}}, {"ok", 0, {}}, {"closebox", -1, {124}}, {"closebox", 0, {}}};
    for (const Case& c : cases) {
        // Slot 2 stored with speed 0, chosen in the window: the close repairs
        // the speed to 1 and saves it.
        PlayerRecord one;
        one.soundonoff = c.sound;
        machine.playAs(one);
        PlayerRecord two;
        two.playerslot = "2";
        two.soundonoff = c.sound;
        two.reelspeed = 0;
        two.bank = 777;
        ASSERT_TRUE(machine.store.save(two, {}).ok);
        open();
        window->slotOption(2)->click();
        ASSERT_EQ(machine.g().reelspeed, 0);
        machine.sounds.clear();
        window->nameBox()->setText(QStringLiteral("half"));
        if (std::string(c.how) == "ok") button("btnokplayer")->click();
        else window->close();
        window->close();  // a second close request runs nothing more
        EXPECT_EQ(machine.sounds, c.sounds) << c.how;
        EXPECT_FALSE(window->isVisible());
        EXPECT_TRUE(machine.enabled());
        EXPECT_GE(machine.highlightHides, 1);
        EXPECT_TRUE(window->nameBox()->text().isEmpty());
        EXPECT_EQ(stored(2, "bank"), "777");
        EXPECT_EQ(stored(2, "reelspeed"), "1");
        window.reset();
    }
}

// Every button and option can be seen whole: none runs past the window's edge.
TEST_F(OptionsTest, EveryButtonLiesWholeInsideTheWindow)
{
    open();
    const QRect client = window->rect();
    const auto buttons = window->findChildren<QAbstractButton*>();
    ASSERT_FALSE(buttons.isEmpty());
    for (const QAbstractButton* b : buttons) {
        if (!b->isVisibleTo(window.get())) continue;
        const QRect inWindow(b->mapTo(window.get(), QPoint(0, 0)), b->size());
        EXPECT_TRUE(client.contains(inWindow))
            << b->objectName().toStdString() << " at " << inWindow.y() << ".." << inWindow.bottom() << " in a window "
            << client.height() << " high";
    }
}

TEST_F(OptionsTest, ScreenSizeButtons)
{
    struct Case {
        const char* button;
        QSize screen;
        bool canSwitch;
        std::vector<QSize> modeRequests;
        int restores;
        bool moved;
        QString message;
    };
    const Case cases[] = {
        {"cmdlargescreen", {1024, 768}, true, {{800, 600}}, 0, true, {}},
        {"cmdlargescreen", {1280, 600}, true, {{800, 600}}, 0, true, {}},
        {"cmdlargescreen", {800, 600}, true, {}, 0, false, QStringLiteral("Already 800 X 600 resolution !!\r")},
        {"cmdorigonal", {1024, 768}, true, {}, 1, true, {}},
        // Without mode changes (no X11 RandR) both buttons move and close only.
        {"cmdlargescreen", {800, 600}, false, {}, 0, true, {}},
        {"cmdorigonal", {800, 600}, false, {}, 0, true, {}},
    };
    for (const Case& c : cases) {
        display = RecordingDisplay{};
        display.screen = c.screen;
        machine.moves.clear();
        PlayerRecord two;
        two.reelspeed = 0;
        machine.playAs(two, 2);
        messages.shown.clear();
        open(windows::WindowServices{messages.fn(), c.canSwitch ? display.control() : windows::DisplayControl{}, {}});
        button(c.button)->click();
        EXPECT_EQ(display.modeRequests, c.modeRequests) << c.button << " " << c.screen.width();
        EXPECT_EQ(display.restores, c.restores);
        const std::vector<QPoint> moves = c.moved ? std::vector<QPoint>{QPoint(0, 0)} : std::vector<QPoint>{};
        EXPECT_EQ(machine.moves, moves);
        if (c.message.isEmpty()) {
            EXPECT_TRUE(messages.shown.empty());
        } else {
            ASSERT_EQ(messages.shown.size(), 1u);
            EXPECT_EQ(messages.shown[0].text, c.message);
            EXPECT_EQ(messages.shown[0].icon, QMessageBox::Information);
            EXPECT_EQ(messages.shown[0].title, "Slots_zel");
        }
        // The options close, with their closing steps: the speed repaired and saved.
        EXPECT_FALSE(window->isVisible());
        EXPECT_TRUE(machine.enabled());
        EXPECT_EQ(stored(2, "reelspeed"), "1");
        window.reset();
    }
}

} // namespace
} // namespace slots::test
