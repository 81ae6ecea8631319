#pragma once
// Player records over the per-user settings store.
//
// The store is two INI files under the XDG config folder ($XDG_CONFIG_HOME,
// else ~/.config): application "zelslots" is zelslots.ini with sections
// [player1]..[player6]; application "zelslot" is zelslot.ini with [notice].
// The files are read and written by our own INI code (inifile.h), in the
// format QSettings uses, and replaced atomically (storefiles.h).

#include <QString>
#include <map>
#include <mutex>
#include <optional>

#include "game/machinestate.h"

namespace slots {

class FileSystem;

// The outcome of a save: when it fails, the file is as it was and `reason`
// says why in a few words ("disk full", "permission denied", ...).
struct SaveResult {
    bool ok = false;
    QString path;
    QString reason;
};

struct LoadResult {
    int failed = 0;         // values that did not convert, as loadplayerrecord counts them
    bool readable = true;   // false: the file is there but could not be read; saves leave it alone
    bool clean = true;      // false: damaged lines were skipped; the next save keeps a copy first
    QString path;
    QString problem;        // one text for the player; empty when all is well
};

// Keys of a player's section beyond the eleven of the record.
using StoredExtraKeys = std::map<QString, QString>;

class PlayerStore {
public:
    struct Options {
        FileSystem* fileSystem = nullptr;  // the real one when null
        bool syncFolder = true;            // flush the folder after the rename
    };

    // The store in storeFolder(), looked up at each call.
    PlayerStore();
    explicit PlayerStore(QString folder);
    PlayerStore(QString folder, Options options);

    QString folder() const;
    QString filePath(const QString& application) const;

    // Reads slot 1..6 into `g`, as loadplayerrecord does.
    LoadResult load(int slot, PlayerRecord& g) const;
    // Writes the record of slot g.playerslot and, in the same file write, the
    // extra keys of that section (an empty value removes its key).
    SaveResult save(const PlayerRecord& g, const StoredExtraKeys& extras = {});
    StoredExtraKeys readExtras(int slot) const;
    QString playerName(int slot) const;

    QString readNotice() const;
    SaveResult writeNotice(const QString& value);

    // One key; nothing when it is missing or the file cannot be read.
    std::optional<QString> read(const QString& application, const QString& section, const QString& key) const;
    SaveResult write(const QString& application, const QString& section, const QString& key,
                     const QString& value);

    // When a save had to rewrite a damaged file, the text for the player that
    // names the file and the copy kept of it; empty otherwise. Given once.
    QString takeDamageNotice();

private:
    struct Change {
        QString key;
        std::optional<QString> value;  // nothing: remove the key
    };
    SaveResult update(const QString& application, const QString& section, const std::vector<Change>& changes);

    QString folder_;  // empty: storeFolder() at each call
    Options options_;
    std::mutex noticeMutex_;
    QString notice_;
};

// The store that the functions below use: storeFolder(), as it is at each call.
// Damage notices of their saves are taken from it.
PlayerStore& defaultPlayerStore();

// Stored text of application/section/key; empty when missing or unreadable.
QString readsetting(const QString& application, const QString& section, const QString& key);
// Stores one text. Returns false when the store could not be written.
bool writesetting(const QString& application, const QString& section, const QString& key,
                  const QString& value);

// The reading rule for numbers: blanks around allowed, rounded to the nearest
// integer with halves to even; empty, not a number or outside [min, max] gives nothing.
std::optional<long long> parseStoredNumber(const QString& text, long long min, long long max);


// Writes the eleven keys of the record of slot `playerslot` from the globals,
// whole or not at all. Returns false when nothing could be written.
bool saveplayerrecord(const PlayerRecord& g);

// Reads the eleven keys of slot 1..6 into the globals. A value that is missing
// or does not convert leaves its global as it was; "currentplayer" becomes the
// stored text or empty. Returns the number of values that failed to convert.
int loadplayerrecord(int slot, PlayerRecord& g);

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
