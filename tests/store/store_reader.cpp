// Child process of the atomic-save test: reads player record 1 through the
// store again and again for a while and checks that each read is one whole
// record. The saving test writes records whose eleven values all agree:
// every number is N and the name is "player-N" (N = 1000 or 2000).
// Prints "reads=R whole=W empty=E mixed=M" and exits 0.

#include <QCoreApplication>
#include <QElapsedTimer>
#include <cstdio>
#include <set>

#include "store/playerstore.h"

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const int millis = argc > 1 ? std::atoi(argv[1]) : 2000;
    long reads = 0, whole = 0, empty = 0, mixed = 0;
    std::set<int> seen;
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < millis) {
        slots::PlayerRecord g;
        g.howmanyspins = g.soundonoff = g.machinepay = g.winroll = g.reelspeed = -7;
        g.amountinvested = g.wager = g.total = g.bank = g.games = -7;
        const int failed = slots::loadplayerrecord(1, g);
        ++reads;
        if (failed == 10 && g.currentplayer.empty()) {
            ++empty;  // before the first save
            continue;
        }
        const int n = g.bank;
        const bool same = failed == 0 && g.howmanyspins == n && g.soundonoff == n && g.machinepay == n &&
                          g.winroll == n && g.reelspeed == n && g.amountinvested == n && g.wager == n &&
                          g.total == n && g.games == n && g.currentplayer == QStringLiteral("player-%1").arg(n).toStdString();
        if (same) {
            ++whole;
            seen.insert(n);
        } else {
            ++mixed;
        }
    }
    std::printf("reads=%ld whole=%ld empty=%ld mixed=%ld kinds=%zu\n", reads, whole, empty, mixed, seen.size());
    return 0;
}
