// The game as the crash test kills it: the machine window, its engine and the
// settings store of the program, in a process of its own, played by a driver
// that turns autoplay on, lets series run and gambles between them. Time runs
// ten times faster than on the wall, and the reels stop where a pattern says
// so that series and wins come often. Only the driver, the clock and the draws
// differ from the game; nothing here is part of the game.
//
//   slots_kill_target play SEED      plays until killed; logs every save
//   slots_kill_target recover        starts, prints what it holds, ends
//
// The store is the one of $XDG_CONFIG_HOME. Each save is written at once and
// logged as
//   S <money>      the save begins (the player's money it holds)
//   D <ok>         it is on the disk
// and the recovery prints
//   R <money> <slot> <phase> <file read cleanly> <a stake at risk credited>

#include <QApplication>
#include <QAbstractButton>
#include <QTimer>

#include <cstdio>
#include <deque>
#include <random>
#include <string>

#include "assets/assets.h"
#include "clock.h"
#include "forwardingstore.h"
#include "game/engine.h"
#include "machinewindow.h"
#include "silentsound.h"
#include "store/playerstore.h"
#include "store/storedrecords.h"
#include "ui/fonts.h"

namespace {

using namespace slots;

// Wall time, ten times faster.
class FastClock final : public machine::Clock {
public:
    std::int64_t now() const override { return base_.now() * kFactor; }
    Id schedule(int ms, std::function<void()> fn) override { return base_.schedule(ms / kFactor, std::move(fn)); }
    void cancel(Id id) override { base_.cancel(id); }

private:
    static constexpr int kFactor = 10;
    machine::QtClock base_;
};

// Reels stop in a cycle of losses, wins and awards (none shows a wild, so no
// reel is held and every spin takes five stop draws); everything else is drawn.
class PatternRandom final : public Random {
public:
    explicit PatternRandom(unsigned seed) : engine_(seed) {}
    int draw(int n) override {
        if (n == 22) {
            static constexpr int patterns[4][5] = {{2, 6, 1, 1, 1}, {2, 5, 17, 1, 1}, {2, 6, 1, 1, 1}, {1, 3, 1, 5, 7}};
            const int pattern = static_cast<int>((reelDraws_ / 5) % 4);
            // Awards are rarer than the pattern would make them: one spin in eight.
            const int* stops = patterns[pattern == 3 && (reelDraws_ / 20) % 2 ? 0 : pattern];
            return stops[reelDraws_++ % 5];
        }
        return std::uniform_int_distribution<int>(1, n < 1 ? 1 : n)(engine_);
    }

private:
    std::mt19937 engine_;
    long long reelDraws_ = 0;
};

// The store, writing each save at once and logging what it holds.
class LoggedRecords final : public test::ForwardingRecordStore {
public:
    using ForwardingRecordStore::ForwardingRecordStore;
    SaveOutcome save(const PlayerRecord& r, const ExtraKeys& x) override {
        auto num = [&x](const char* key) {
            const auto it = x.find(key);
            return it == x.end() || it->second.empty() ? 0LL : std::stoll(it->second);
        };
        std::printf("S %lld\n", static_cast<long long>(r.bank) + num("seriestotal") + num("atrisk"));
        std::fflush(stdout);
        SaveOutcome o = inner_.save(r, x);
        o = inner_.flush();
        std::printf("D %d\n", o.ok ? 1 : 0);
        std::fflush(stdout);
        return o;
    }
};

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    slots_init_assets();
    ui::installFontSubstitutes();
    const std::string mode = argc > 1 ? argv[1] : "";
    const unsigned seed = argc > 2 ? static_cast<unsigned>(std::stoul(argv[2])) : 1u;

    PlayerStore playerStore(storeFolder());
    StoredRecords stored(playerStore);
    LoggedRecords records(stored);
    records.writeNotice("-1");
    FastClock clock;
    PatternRandom random(seed);
    test::SilentSoundPlayer sound;
    machine::MachineServices services{clock, random, sound, records, [] { return 96; }, [] {},
                                      [](QWidget*, const QString&, const QString&, std::function<void()> closed) {
                                          // Boxes are answered at once.
                                          QTimer::singleShot(0, [closed] {
                                              if (closed) closed();
                                          });
                                      },
                                      [](int status) { QCoreApplication::exit(status); }};
    machine::MachineWindow window(services);
    if (!window.start()) return 2;

    if (mode == "recover") {
        const MachineEngine& e = window.engine();
        PlayerRecord any;
        const bool clean = playerStore.load(1, any).clean;
        std::string phase(phaseName(e.phase()));
        for (char& c : phase)
            if (c == ' ') c = '_';
        const bool stake = e.recoveryNotice().find("at risk") != std::string::npos;
        std::printf("R %lld %d %s %d %d\n", static_cast<long long>(e.moneyHeld()), e.slot(), phase.c_str(),
                    clean ? 1 : 0, stake ? 1 : 0);
        std::fflush(stdout);
        return 0;
    }
    if (mode != "play") return 2;

    // The driver: autoplay, with a gamble after every few wins.
    std::mt19937 choose(seed * 31u + 7u);
    auto press = [&window](const char* name) {
        if (auto* b = window.findChild<QAbstractButton*>(QString::fromLatin1(name)))
            if (b->isVisible() && b->isEnabled()) b->click();
    };
    QTimer driver;
    QObject::connect(&driver, &QTimer::timeout, [&] {
        const MachineEngine& e = window.engine();
        if (window.busy() || window.messageOpen()) return;
        switch (e.phase()) {
        case Phase::Idle:
            if (e.record().bank < 2000) press("notes");
            if (e.gambleOffer() > 0) {
                press("doublebutton");
            } else if (!e.autoplay()) {
                if (choose() % 3 == 0) press("autoplayon");
                else press("play_1");
            } else if (choose() % 4 == 0) {
                press("autoplayoff");
            }
            break;
        case Phase::Gamble: {
            // A player thinks over each card.
            if (choose() % 20 != 0) break;
            const char* bets[] = {"betred", "betblack", "suitbet_1", "suitbet_3", "cancelbet"};
            press(bets[choose() % 5]);
            break;
        }
        case Phase::AwaitingCollect:
            press("takewin");
            break;
        default:
            break;
        }
    });
    driver.start(15);
    return app.exec();
}
