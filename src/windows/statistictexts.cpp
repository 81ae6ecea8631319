#include "statistictexts.h"

#include "game/statistics.h"

namespace slots::windows {

namespace {

QString padded(const char* prefix, int blanks) { return QString::fromLatin1(prefix) + QString(blanks, u' '); }

} // namespace

QString shownName(const PlayerRecord& g) { return QString::fromStdString(g.currentplayer).toUpper(); }

QString currentPlayerText(int blanks, const PlayerRecord& g) { return padded("Current Player", blanks) + shownName(g); }

StatisticTexts statisticTexts(StatisticStep step, const PlayerRecord& g)
{
    StatisticTexts t;
    const auto num = [](long long v) { return QString::number(v); };

    if (step == StatisticStep::Deletion) {
        // The numbered texts with every figure 0; the return label its prefix alone.
        t.lblgames = padded("Games Played", 12) + num(0);
        t.lblwager = padded("Total Wagered", 11) + num(0);
        t.lbltotalwon = padded("Total Won", 19) + num(0);
        t.lblwinlose = padded("Winning/Losing", 11) + num(0);
        t.lblreturned = padded("Returned To Player", 5) + QStringLiteral("% ");
        t.lblinvested = padded("Total Invested", 13) + num(0);
        t.lblfreespins = padded("Freespins Won", 5) + num(0);
        t.lblcurrentplayer = currentPlayerText(3, g);
        return t;
    }

    const bool opening = step == StatisticStep::Opening;
    if (g.games == 0) {
        t.lblgames = padded("Games Played", opening ? 6 : 10);
        t.lblwager = padded("Total Wagered", opening ? 5 : 9);
        t.lbltotalwon = padded("Total Won", opening ? 6 : 10);
        t.lblwinlose = padded("Winning/Losing", opening ? 5 : 6);
        t.lblreturned = padded("Returned To Player", opening ? 5 : 1);
        t.lblinvested = padded("Total Invested", opening ? 6 : 5);
        t.lblfreespins = padded("Freespins Won", 5);
        t.lblcurrentplayer = currentPlayerText(4, g);
        return t;
    }

    t.lblgames = padded("Games Played", 12) + num(g.games);
    t.lblwager = padded("Total Wagered", 11) + num(g.wager);
    t.lbltotalwon = padded("Total Won", 19) + num(g.total);
    // In 64 bits: a credit and an investment near the limits still give their difference.
    t.lblwinlose = padded("Winning/Losing", 11) + num(static_cast<long long>(g.bank) - g.amountinvested);
    if (const auto percent = returnPercentage(g.total, g.wager)) {
        t.lblreturned = padded("Returned To Player", 5) + QStringLiteral("% ") + num(*percent);
    }
    t.lblinvested = padded("Total Invested", 13) + num(g.amountinvested);
    t.lblfreespins = padded("Freespins Won", opening ? 12 : 5) + num(g.howmanyspins);
    t.lblcurrentplayer = currentPlayerText(opening ? 4 : 3, g);
    return t;
}

} // namespace slots::windows
