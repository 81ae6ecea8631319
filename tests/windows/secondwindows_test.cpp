// The menu steps that open the pay-table, about and options windows, the two
// small windows, and the link opener.

#include <QCursor>
#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include <functional>

#include "windows/secondwindows.h"
#include "windows/url.h"
#include "windowsfixture.h"

namespace slots::test {
namespace {

using windows::SecondWindows;

class SecondWindowsTest : public WindowsTest {
protected:
    SecondWindows& menus()
    {
        if (!menus_) menus_ = std::make_unique<SecondWindows>(machine, services());
        return *menus_;
    }
    std::unique_ptr<SecondWindows> menus_;
};

struct MenuEntry {
    const char* name;
    std::function<void(SecondWindows&)> click;
    std::function<QWidget*(SecondWindows&)> window;
    // Click sounds with sound on: the options window clicks once more as it opens.
    std::vector<int> clicks;
};

const MenuEntry kEntries[] = {
    {"paytable", &SecondWindows::openPayTable, [](SecondWindows& s) -> QWidget* { return s.payTable(); }, {124}},
    {"about", &SecondWindows::openAbout, [](SecondWindows& s) -> QWidget* { return s.about(); }, {124}},
    {"options", &SecondWindows::openOptions, [](SecondWindows& s) -> QWidget* { return s.options(); }, {124, 124}},
};

TEST_F(SecondWindowsTest, EachEntryDisablesTheMachineUntilItsWindowCloses)
{
    for (const MenuEntry& e : kEntries) {
        for (const std::int16_t sound : {std::int16_t(-1), std::int16_t(0)}) {
            PlayerRecord g;
            g.soundonoff = sound;
            machine.playAs(g);
            machine.sounds.clear();
            e.click(menus());
            QWidget* w = e.window(menus());
            ASSERT_NE(w, nullptr) << e.name;
            EXPECT_TRUE(w->isVisible()) << e.name;
            EXPECT_FALSE(machine.enabled()) << e.name;
            EXPECT_EQ(machine.sounds, sound == -1 ? e.clicks : std::vector<int>{}) << e.name;
            // A second pick while one is open opens nothing more.
            e.click(menus());
            EXPECT_EQ(e.window(menus()), w);

            w->close();
            EXPECT_TRUE(machine.enabled()) << e.name;
            EXPECT_EQ(e.window(menus()), nullptr) << e.name;
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
    }
}

TEST_F(SecondWindowsTest, NothingOpensFromTheAwardToTheCollectNorWithAnAmountAtRisk)
{
    PlayerRecord g;
    g.soundonoff = -1;
    g.bank = 1000;
    machine.playAs(g);
    MachineEngine& engine = machine.machineEngine;
    // Three scatters: the award wait, then the series.
    machine.random.push({1, 3, 1, 5, 7, 1});
    ASSERT_TRUE(engine.spin(1));
    engine.reelsStopped();
    ASSERT_EQ(engine.phase(), Phase::AwardWait);
    auto tryAll = [&](const char* when) {
        for (const MenuEntry& e : kEntries) {
            e.click(menus());
            EXPECT_EQ(e.window(menus()), nullptr) << e.name << " " << when;
        }
        EXPECT_TRUE(machine.sounds.empty()) << when;
        EXPECT_TRUE(machine.enabled()) << when;
        EXPECT_FALSE(machine.noMoneyHidden) << when;
    };
    tryAll("in the award wait");
    engine.awardWaitOver();
    engine.awardPauseOver();
    tryAll("in the series");

    // A win put at risk.
    machine.playAs(g);
    machine.random.push({2, 5, 17, 1, 1, 1});
    ASSERT_TRUE(engine.spin(1));
    engine.reelsStopped();
    ASSERT_TRUE(engine.enterGamble());
    tryAll("with an amount at risk");
}

TEST_F(SecondWindowsTest, PayTableHidesTheNoCreditPanelAndClosesByItsButton)
{
    menus().openPayTable();
    EXPECT_TRUE(machine.noMoneyHidden);
    QWidget* w = menus().payTable();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->windowTitle(), "ZEL  PAYTABLE");
    EXPECT_EQ(w->size(), QSize(501, 379));
    auto* picture = w->findChild<QLabel*>(QStringLiteral("paytablepicture"));
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->pixmap().size(), QSize(500, 378));
    auto* close = w->findChild<QPushButton*>(QStringLiteral("btnunloadpays"));
    ASSERT_NE(close, nullptr);
    EXPECT_EQ(close->text(), "Close Paytable");
    EXPECT_EQ(close->geometry(), QRect(300, 353, 165, 21));
    QTest::mouseClick(close, Qt::LeftButton);
    EXPECT_TRUE(machine.enabled());
    EXPECT_EQ(menus().payTable(), nullptr);
}

TEST_F(SecondWindowsTest, AboutShowsTheTitleAndClosesByOk)
{
    menus().openAbout();
    QWidget* w = menus().about();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->windowTitle(), "About slots_zel");
    auto* title = w->findChild<QLabel*>(QStringLiteral("lblTitle"));
    ASSERT_NE(title, nullptr);
    EXPECT_TRUE(title->isVisible());
    EXPECT_TRUE(title->text().startsWith("slots_zel "));
    auto* icon = w->findChild<QLabel*>(QStringLiteral("picIcon"));
    ASSERT_NE(icon, nullptr);
    EXPECT_EQ(icon->pixmap().size(), QSize(35, 35));
    // The link button and the label beside it must show in the cut window.
    auto* link = w->findChild<QPushButton*>(QStringLiteral("cmdtarvo"));
    ASSERT_NE(link, nullptr);
    EXPECT_LE(link->geometry().bottom(), w->height());
    QTest::mouseClick(w->findChild<QPushButton*>(QStringLiteral("cmdok")), Qt::LeftButton);
    EXPECT_TRUE(machine.enabled());
    EXPECT_EQ(menus().about(), nullptr);
}

TEST_F(SecondWindowsTest, LinkButtonOpensTheSiteWithTheBusyPointerAndReportsAFailure)
{
    for (const bool succeeds : {true, false}) {
        opened.clear();
        messages.shown.clear();
        std::optional<Qt::CursorShape> pointerWhileOpening;
        std::optional<bool> pointerOverriddenAtMessage;
        windows::WindowServices s{[&](const windows::MessageRequest& r) {
                                      pointerOverriddenAtMessage = QGuiApplication::overrideCursor() != nullptr;
                                      return messages.fn()(r);
                                  },
                                  {},
                                  [&](const QString& address) {
                                      opened.push_back(address);
                                      if (const QCursor* c = QGuiApplication::overrideCursor()) pointerWhileOpening = c->shape();
                                      return succeeds;
                                  }};
        SecondWindows menus(machine, s);
        menus.openAbout();
        ASSERT_NE(menus.about(), nullptr);
        QTest::mouseClick(menus.about()->findChild<QPushButton*>(QStringLiteral("cmdtarvo")), Qt::LeftButton);

        ASSERT_EQ(opened.size(), 1u);
        EXPECT_TRUE(opened[0].startsWith("https://"));
        EXPECT_EQ(pointerWhileOpening, Qt::WaitCursor);
        EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
        if (succeeds) {
            EXPECT_TRUE(messages.shown.empty());
        } else {
            ASSERT_EQ(messages.shown.size(), 1u);
            EXPECT_EQ(messages.shown[0].title, "ExecuteLink");
            EXPECT_EQ(messages.shown[0].text, "error Opening Link to " + opened[0] + "\r\n\r\n0");
            EXPECT_EQ(messages.shown[0].icon, QMessageBox::NoIcon);
            EXPECT_EQ(messages.shown[0].buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
            EXPECT_EQ(pointerOverriddenAtMessage, false);
        }
        // The about window stays open after the link.
        EXPECT_NE(menus.about(), nullptr);
        menus.about()->close();
    }
}

TEST_F(SecondWindowsTest, OptionsFromTheMenuOpenOnTheCurrentPlayerAndTakeBackTheOffer)
{
    PlayerRecord zoe;
    zoe.currentplayer = "Zoe";
    zoe.bank = 250;
    machine.playAs(zoe, 5);
    // A win on offer for the gamble.
    machine.random.push({2, 5, 17, 1, 1, 1});
    MachineEngine& engine = machine.machineEngine;
    ASSERT_TRUE(engine.spin(1));
    engine.reelsStopped();
    ASSERT_EQ(engine.gambleOffer(), 10);
    menus().openOptions();
    auto* w = menus().options();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(engine.gambleOffer(), 0) << "the options may change the player";
    EXPECT_TRUE(w->slotOption(5)->isChecked());
    EXPECT_EQ(w->slotOption(5)->text(), "ZOE");
    EXPECT_EQ(machine.g().bank, 235);
    EXPECT_EQ(stored(5, "bank"), "235");
    EXPECT_EQ(w->windowTitle(), "ZEL Options");
    EXPECT_EQ(w->size(), QSize(572, 326));
}

} // namespace
} // namespace slots::test
