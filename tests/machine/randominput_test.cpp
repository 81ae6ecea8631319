// Random input at random moments: clicks on every control (through the input
// gate and straight), keys, menus, message boxes, the options window with its
// player slots, the pay table and the about window, closes and restarts, with
// virtual time running between them through spins, award waits, series,
// gambles and loss pauses. After every intent the player's money is where the
// books say: for every slot, credit + at risk + series so far = start +
// inserted - staked + credited; the books agree with the record's statistics;
// and the store agrees after each close. Every so often the machine must
// reach a state where a paid spin can start (or the credit is short) within
// a bounded time of idle input and the one decision a state may need.

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QRadioButton>
#include <QTest>
#include <gtest/gtest.h>

#include <random>

#include "machinefixture.h"
#include "machinelink.h"
#include "windows/secondwindows.h"

namespace slots::test {
namespace {

constexpr const char* kButtons[] = {
    "play_1",   "play_2",   "play_3",    "play_4",    "play_5",    "play_6",      "payline_1", "payline_2",
    "payline_3", "payline_4", "payline_5", "COINSIN",   "notes",     "autoplayon",  "autoplayoff", "doublebutton",
    "takewin",  "Btnreturn2game", "betred", "betblack", "cancelbet", "suitbet_1", "suitbet_2",  "suitbet_3",
    "suitbet_4"};
constexpr const char* kMenus[] = {"mnuabout", "mnuptble", "Mnupaylines", "mnuplayer", "mnuexit"};
constexpr const char* kOptionButtons[] = {"machine_1",   "machine_2",   "machine_3",    "machine_4",   "machine_5",
                                          "machine_6",   "Amtpayout_0", "Amtpayout_1",  "Amtpayout_2", "setspeed_0",
                                          "setspeed_2",  "setspeed_4",  "sounds_1",     "sounds_2",    "wincounter_1",
                                          "wincounter_2"};

class RandomInputTest : public ::testing::Test {
protected:
    RandomInputTest() { testApp(); }

    void open() {
        machine::MachineServices s{
            clock,
            draws,
            sound,
            records,
            [] { return 96; },
            [] {},
            [this](QWidget*, const QString&, const QString&, std::function<void()> closed) {
                boxes.push_back(std::move(closed));
            },
            [this](int) { ended = true; },
        };
        window = std::make_unique<machine::MachineWindow>(s);
        link = std::make_unique<machine::MachineWindowLink>(*window);
        windows::WindowServices ws{[this](const windows::MessageRequest&) {
                                       return pick() % 2 ? QMessageBox::Yes : QMessageBox::No;
                                   },
                                   {},
                                   [](const QString&) { return true; }};
        others = std::make_unique<windows::SecondWindows>(*link, ws);
        window->setMenuHandlers({[this] { others->openAbout(); }, [this] { others->openPayTable(); },
                                 [this] { others->openOptions(); }});
        ended = false;
        ASSERT_TRUE(window->start());
        // The slot the machine starts on: its books begin with what the store holds.
        ASSERT_EQ(window->engine().moneyHeld(), records.heldBy(window->engine().slot()));
    }
    void shut() {
        others.reset();
        link.reset();
        window.reset();
        boxes.clear();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    QWidget* widget(const char* name) const {
        if (QWidget* w = window->findChild<QWidget*>(QString::fromLatin1(name))) return w;
        if (others->options()) return others->options()->findChild<QWidget*>(QString::fromLatin1(name));
        return nullptr;
    }

    void closeBox() {
        if (boxes.empty()) return;
        auto close = std::move(boxes.front());
        boxes.erase(boxes.begin());
        if (close) close();
    }

    // One random intent of the player, or time passing.
    void intent() {
        const unsigned kind = pick() % 100;
        if (kind < 15) {
            // What a player would press: one of the controls shown and live now.
            std::vector<QAbstractButton*> live;
            for (const char* name : kButtons)
                if (auto* b = qobject_cast<QAbstractButton*>(widget(name)); b && b->isVisible() && b->isEnabled())
                    live.push_back(b);
            if (!live.empty()) QTest::mouseClick(live[pick() % live.size()], Qt::LeftButton);
        } else if (kind < 30) {
            // A click with the mouse: it waits in the input gate while the machine is busy.
            QWidget* w = widget(kButtons[pick() % std::size(kButtons)]);
            if (w && w->isVisible()) QTest::mouseClick(w, Qt::LeftButton);
        } else if (kind < 40) {
            // A click from code, at whatever moment, on whatever is there (even hidden).
            if (auto* b = qobject_cast<QAbstractButton*>(widget(kButtons[pick() % std::size(kButtons)]))) b->click();
        } else if (kind < 46) {
            if (auto* a = window->findChild<QAction*>(QString::fromLatin1(kMenus[pick() % std::size(kMenus)]))) {
                // The exit entry only now and then: most of the run is play.
                if (a->objectName() != QLatin1String("mnuexit") || pick() % 50 == 0) a->trigger();
            }
        } else if (kind < 52) {
            const Qt::Key keys[] = {Qt::Key_Space, Qt::Key_Space, Qt::Key_A, Qt::Key_Return};
            QWidget* target = QApplication::focusWidget() ? QApplication::focusWidget() : window.get();
            QTest::keyClick(target, keys[pick() % 4]);
        } else if (kind < 56) {
            closeBox();
        } else if (kind < 66) {
            optionsIntent();
        } else if (kind < 68) {
            if (auto* p = others->payTable()) p->close();
            if (auto* a = others->about()) a->close();
        } else if (kind < 69) {
            // Now and then the close box, or the end of the session.
            if (pick() % 10 == 0) {
                if (pick() % 2) window->close();
                else window->requestClose();
            }
        } else {
            const int spans[] = {0, 1, 5, 30, 150, 400, 1200, 3000};
            clock.advance(spans[pick() % std::size(spans)] + static_cast<int>(pick() % 50));
        }
        ++intents;
    }

    void optionsIntent() {
        windows::OptionsWindow* o = others->options();
        if (!o) return;
        const unsigned what = pick() % 10;
        if (what < 6) {
            if (auto* b = o->findChild<QAbstractButton*>(
                    QString::fromLatin1(kOptionButtons[pick() % std::size(kOptionButtons)])))
                b->click();
        } else if (what < 7) {
            o->nameBox()->setText(QStringLiteral("P%1").arg(pick() % 100));
            QTest::keyClick(o->nameBox(), Qt::Key_Return);
        } else if (what < 8) {
            if (auto* b = o->findChild<QAbstractButton*>(QStringLiteral("Btndeletedetails"))) b->click();
        } else if (what < 9) {
            if (auto* b = o->findChild<QAbstractButton*>(QStringLiteral("btnokplayer"))) b->click();
        } else {
            o->close();
        }
    }

    // The money of every slot is where the books say.
    void checkBooks(const char* after) {
        const MachineEngine& e = window->engine();
        ASSERT_TRUE(e.booksBalance()) << after << ": held " << e.moneyHeld() << ", books "
                                      << e.books().expectedHeld() << " in " << phaseName(e.phase());
        for (int slot = 1; slot <= 6; ++slot) {
            if (slot == e.slot()) continue;
            if (const MoneyBooks* b = e.booksOf(slot)) {
                ASSERT_EQ(records.heldBy(slot), b->expectedHeld()) << after << ": slot " << slot << " moved";
            }
        }
    }

    // A close has run: the store holds what the books say, and a new start
    // takes up exactly that.
    void checkClosedAndRestart() {
        const MachineEngine& e = window->engine();
        ASSERT_EQ(records.heldBy(e.slot()), e.books().expectedHeld()) << "the store disagrees after a close";
        ASSERT_TRUE(ended);
        ++restarts;
        shut();
        open();
    }

    // Idle input and the one decision a state may need: within a bounded
    // virtual time a paid spin can start, or the credit does not cover it.
    void checkNothingSticks() {
        for (int round = 0; round < 400; ++round) {
            // A close asked for while the machine was busy runs when it is not.
            if (window->exited()) return;
            const MachineEngine& e = window->engine();
            if (!window->busy() && boxes.empty() && e.phase() == Phase::Idle && !e.autoplay()) {
                ASSERT_TRUE(e.allows(Intent::Spin) || e.record().bank < e.stake());
                ASSERT_EQ(window->betButton(1)->isEnabled(), e.allows(Intent::Spin));
                return;
            }
            closeBox();
            if (auto* o = others->options()) o->close();
            if (auto* p = others->payTable()) p->close();
            if (auto* a = others->about()) a->close();
            if (auto* b = window->findChild<QAbstractButton*>(QStringLiteral("Btnreturn2game")); b && b->isVisible())
                b->click();
            if (e.phase() == Phase::AwaitingCollect) window->findChild<QAbstractButton*>(QStringLiteral("takewin"))->click();
            if (e.phase() == Phase::Gamble) window->findChild<QAbstractButton*>(QStringLiteral("cancelbet"))->click();
            if (e.autoplay()) window->findChild<QAbstractButton*>(QStringLiteral("autoplayoff"))->click();
            clock.advance(1500);
        }
        FAIL() << "stuck in " << phaseName(window->engine().phase()) << (window->busy() ? ", busy" : "");
    }

    machine::ManualClock clock;
    std::mt19937 pick;
    SystemRandom draws{1};
    RecordingSoundPlayer sound;
    MemoryRecordStore records;
    std::unique_ptr<machine::MachineWindow> window;
    std::unique_ptr<machine::MachineWindowLink> link;
    std::unique_ptr<windows::SecondWindows> others;
    std::vector<std::function<void()>> boxes;
    bool ended = false;
    long intents = 0;
    int restarts = 0;
};

TEST_F(RandomInputTest, TheBooksHoldAndNothingSticksWhateverThePlayerDoesWhenever) {
    constexpr int kSeeds = 20;
    constexpr int kIntentsPerSeed = 10000;
    long spins = 0, series = 0, gambles = 0, switches = 0;
    for (int seed = 1; seed <= kSeeds; ++seed) {
        SCOPED_TRACE(seed);
        pick.seed(static_cast<unsigned>(seed));
        draws = SystemRandom(static_cast<std::uint64_t>(seed) * 977u);
        records = MemoryRecordStore{};
        for (int slot = 1; slot <= 3; ++slot) {
            PlayerRecord r;
            r.bank = 2000 * slot;
            r.machinepay = static_cast<std::int16_t>(slot == 1 ? 2 : 5);
            r.reelspeed = 1;
            r.soundonoff = -1;
            r.currentplayer = "P" + std::to_string(slot);
            records.slots[slot] = r;
        }
        records.writeNotice(seed % 2 ? "-1" : "");
        open();
        for (int i = 0; i < kIntentsPerSeed; ++i) {
            const int gamesBefore = window->engine().record().games;
            const Phase phaseBefore = window->engine().phase();
            const int slotBefore = window->engine().slot();
            intent();
            if (window->exited()) {
                checkBooks("a close");
                if (HasFatalFailure()) return;
                checkClosedAndRestart();
                if (HasFatalFailure()) return;
                continue;
            }
            const MachineEngine& e = window->engine();
            spins += e.record().games != gamesBefore;
            series += phaseBefore != Phase::AwardPause && e.phase() == Phase::AwardPause;
            gambles += phaseBefore != Phase::Gamble && e.phase() == Phase::Gamble;
            switches += e.slot() != slotBefore;
            checkBooks("an intent");
            if (HasFatalFailure()) return;
            if (i % 1000 == 999) {
                checkNothingSticks();
                if (HasFatalFailure()) return;
                if (window->exited()) {
                    checkClosedAndRestart();
                    if (HasFatalFailure()) return;
                }
            }
        }
        checkNothingSticks();
        if (HasFatalFailure()) return;
        if (window->exited()) {
            checkClosedAndRestart();
            if (HasFatalFailure()) return;
            checkNothingSticks();
            if (HasFatalFailure()) return;
        }
        shut();
    }
    std::printf("random input: %ld intents, %ld paid spins, %ld series, %ld gambles, %ld player changes, %d restarts\n",
                intents, spins, series, gambles, switches, restarts);
    EXPECT_GE(intents, 200000);
    // The run went where it had to: spins, series, gambles, players, restarts.
    EXPECT_GT(spins, 2000);
    EXPECT_GT(series, 10);
    EXPECT_GT(gambles, 100);
    EXPECT_GT(switches, 20);
    EXPECT_GT(restarts, 20);
}

} // namespace
} // namespace slots::test
