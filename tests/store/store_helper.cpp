// A second process for the store tests. Commands (FOLDER is the store folder):
//   guard FOLDER [MILLIS]   takes the instance guard and prints "outcome=NAME";
//                           the first instance then saves slot 1 (as the game
//                           would), prints "ready", prints "activated" for each
//                           request to come forward, and quits after MILLIS.
//                           Other outcomes leave the store alone and quit.
//   saveloop FOLDER SLOT    saves records A and B to SLOT in turn, for ever;
//                           prints "ready" after the first save.
//   save FOLDER SLOT BANK   one save; prints "ok" or "failed: REASON".
//   load FOLDER SLOT        prints "bank=N name=TEXT", then "problem: TEXT" if any.
// In the loop, record N has every number equal to N and the name "rec-N".

#include <QCoreApplication>
#include <QTimer>
#include <cstdio>
#include <cstdlib>

#include "store/instanceguard.h"
#include "store/playerstore.h"

namespace {

slots::PlayerRecord uniform(int slot, int n)
{
    slots::PlayerRecord g;
    g.playerslot = std::to_string(slot);
    g.howmanyspins = g.soundonoff = g.machinepay = g.winroll = g.reelspeed = static_cast<std::int16_t>(n);
    g.amountinvested = g.wager = g.total = g.bank = g.games = n;
    g.currentplayer = "rec-" + std::to_string(n);
    return g;
}

const char* outcomeName(slots::InstanceGuard::Outcome o)
{
    switch (o) {
    case slots::InstanceGuard::Outcome::First: return "First";
    case slots::InstanceGuard::Outcome::FirstUnsure: return "FirstUnsure";
    case slots::InstanceGuard::Outcome::AlreadyRunning: return "AlreadyRunning";
    case slots::InstanceGuard::Outcome::AlreadyRunningUnreachable: return "AlreadyRunningUnreachable";
    }
    return "?";
}

void say(const char* text)
{
    std::printf("%s\n", text);
    std::fflush(stdout);
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    if (args.size() < 2) return 2;
    const QString command = args[0];
    const QString folder = args[1];

    if (command == "guard") {
        slots::InstanceGuard guard(folder);
        const auto outcome = guard.acquire();
        std::printf("outcome=%s\n", outcomeName(outcome));
        std::fflush(stdout);
        if (!guard.mayUseStore()) return 0;
        slots::PlayerStore store(folder);
        if (!store.save(uniform(1, 1)).ok) say("save failed");
        QObject::connect(&guard, &slots::InstanceGuard::activationRequested, [] { say("activated"); });
        QTimer::singleShot(args.size() > 2 ? args[2].toInt() : 10000, &app, &QCoreApplication::quit);
        say("ready");
        return app.exec();
    }
    if (command == "saveloop" && args.size() > 2) {
        slots::PlayerStore store(folder);
        const int slot = args[2].toInt();
        bool first = true;
        for (long i = 0;; ++i) {
            if (!store.save(uniform(slot, i % 2 ? 2000 : 1000)).ok) {
                say("save failed");
                return 1;
            }
            if (first) say("ready");
            first = false;
        }
    }
    if (command == "save" && args.size() > 3) {
        slots::PlayerStore store(folder);
        const slots::SaveResult r = store.save(uniform(args[2].toInt(), args[3].toInt()));
        std::printf("%s\n", r.ok ? "ok" : qPrintable("failed: " + r.reason));
        return 0;
    }
    if (command == "load" && args.size() > 2) {
        slots::PlayerStore store(folder);
        slots::PlayerRecord g;
        const slots::LoadResult r = store.load(args[2].toInt(), g);
        std::printf("bank=%d name=%s\n", g.bank, g.currentplayer.c_str());
        if (!r.problem.isEmpty()) std::printf("problem: %s\n", qPrintable(r.problem));
        return 0;
    }
    return 2;
}
