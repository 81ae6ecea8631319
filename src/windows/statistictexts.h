#pragma once
// The statistic texts of the options window. Each step writes its own
// prefixes, and they differ in their blanks.

#include <QString>

#include <optional>

#include "game/machinestate.h"

namespace slots::windows {

enum class StatisticStep {
    Opening,     // the window opens
    SlotChosen,  // a player slot is chosen
    Deletion,    // the current player's details are deleted
};

struct StatisticTexts {
    QString lblgames;
    QString lblwager;
    QString lbltotalwon;
    QString lblwinlose;
    // Nothing when the percentage cannot be computed (wager 0 with games
    // played): the label keeps its text.
    std::optional<QString> lblreturned;
    QString lblinvested;
    QString lblfreespins;
    QString lblcurrentplayer;
};

StatisticTexts statisticTexts(StatisticStep step, const PlayerRecord& g);

// The name as the windows show it: in capitals.
QString shownName(const PlayerRecord& g);
// "Current Player" and `blanks` blanks, then the name in capitals.
QString currentPlayerText(int blanks, const PlayerRecord& g);

} // namespace slots::windows
