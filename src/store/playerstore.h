#pragma once
// Player records over the per-user settings store.
//
// The store is two INI files under the XDG config folder ($XDG_CONFIG_HOME,
// else ~/.config): application "zelslots" is zelslots.ini with sections
// [player1]..[player6]; application "zelslot" is zelslot.ini with [notice].

#include <QString>
#include <optional>

#include "game/machinestate.h"

namespace slots {

// Stored text of application/section/key; empty when missing or unreadable.
QString readsetting(const QString& application, const QString& section, const QString& key);
// Stores one text. Returns false when the store could not be written.
bool writesetting(const QString& application, const QString& section, const QString& key,
                  const QString& value);

// The reading rule for numbers: blanks around allowed, rounded to the nearest
// integer with halves to even; empty, not a number or outside [min, max] gives nothing.
std::optional<long long> parseStoredNumber(const QString& text, long long min, long long max);

// "1".."6" to 1..6; 0 for anything else.
int slotNumber(const std::string& playerslot);

// Writes the eleven keys of the record of slot `playerslot` from the globals,
// whole or not at all. Returns false when nothing could be written.
bool saveplayerrecord(const ModZEL& g);

// Reads the eleven keys of slot 1..6 into the globals. A value that is missing
// or does not convert leaves its global as it was; "currentplayer" becomes the
// stored text or empty. Returns the number of values that failed to convert.
int loadplayerrecord(int slot, ModZEL& g);

// --- Additions -------------------------------------------------------------

// The folder that holds the store files: $XDG_CONFIG_HOME, else ~/.config.
QString storeFolder();
// The file of one application, e.g. storeFilePath("zelslots") is
// storeFolder() + "/zelslots.ini".
QString storeFilePath(const QString& application);

// The names the store uses, for callers that read single keys.
inline constexpr const char* kPlayerApplication = "zelslots";  // [player1]..[player6]
inline constexpr const char* kNoticeApplication = "zelslot";   // [notice] autoplay
// The eleven record keys, in the order they are saved.
inline constexpr const char* kRecordKeys[11] = {
    "howmanyspins", "soundonoff", "machinepay", "winroll",  "reelspeed",    "amountinvested",
    "wager",        "total",      "bank",       "games",    "currentplayer"};
// The section of slot 1..6: "player1".."player6".
QString playerSection(int slot);

} // namespace slots
