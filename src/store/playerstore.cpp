#include "playerstore.h"

#include <QDir>
#include <QRegularExpression>
#include <QStandardPaths>

#include <charconv>
#include <cmath>
#include <limits>
#include <vector>

#include "inifile.h"
#include "storefiles.h"

// How the store behaves, and why.
//
// * Every call reads the file afresh (it is a few kilobytes): what one call
//   reads is one version of the file, and nothing is cached between calls.
//
// * A save reads the file, changes its keys in memory and replaces the file
//   in one rename (storefiles.h). Keys and sections the save does not touch
//   are written back byte for byte, so a newer version's keys survive.
//
// * A file that cannot be read (no permission, a folder or a FIFO in its
//   place, a symlink to nowhere) is never written: a save would lose whatever
//   it holds. The save fails with the reason instead.
//
// * A file with damaged lines is read line by line (inifile.h); before a save
//   rewrites it, the file as it was is kept as "<file>.damaged" (the newest
//   copy only), and takeDamageNotice() gives the player one text about it.
//   The same goes for a record number whose stored text does not convert
//   ("2147483648", "nan"): the save would overwrite that text.

namespace slots {

namespace {

// Halves to the even neighbour, as the machine's conversion does ("12.5" is 12,
// "13.5" is 14). Exact for doubles, whatever the FPU rounding mode is.
double roundHalfEven(double x)
{
    const double lower = std::floor(x);
    const double diff = x - lower;
    if (diff < 0.5) return lower;
    if (diff > 0.5) return lower + 1.0;
    return std::fmod(lower, 2.0) == 0.0 ? lower : lower + 1.0;
}


// Record keys 0..4 are 16-bit globals, 5..9 are 32-bit, 10 is the name.
std::optional<long long> parseRecordNumber(int index, const QString& text)
{
    if (index < 5) {
        return parseStoredNumber(text, std::numeric_limits<std::int16_t>::min(),
                                 std::numeric_limits<std::int16_t>::max());
    }
    return parseStoredNumber(text, std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max());
}

int recordKeyIndex(const QString& key)
{
    for (int i = 0; i < 11; ++i) {
        if (key == QLatin1String(kRecordKeys[i])) return i;
    }
    return -1;
}

bool isPlayerSection(const QString& section)
{
    for (int slot = 1; slot <= 6; ++slot) {
        if (section == playerSection(slot)) return true;
    }
    return false;
}

template <typename T>
int readNumber(const ini::Document& doc, const QString& section, int index, T& global)
{
    const auto value = parseRecordNumber(index, doc.value(section, QLatin1String(kRecordKeys[index])).value_or(QString()));
    if (!value) return 1;
    global = static_cast<T>(*value);
    return 0;
}

QString describe(const ini::Problem& p)
{
    return p.line > 0 ? QStringLiteral("line %1: %2").arg(p.line).arg(p.what) : p.what;
}

// All saves of this process, one at a time: a temporary file of ours that
// exists while no save runs is a leftover.
std::mutex& saveMutex()
{
    static std::mutex m;
    return m;
}

} // namespace

PlayerStore::PlayerStore() = default;

PlayerStore::PlayerStore(QString folder) : folder_(std::move(folder)) {}

PlayerStore::PlayerStore(QString folder, Options options) : folder_(std::move(folder)), options_(options) {}

QString PlayerStore::folder() const { return folder_.isEmpty() ? storeFolder() : folder_; }

QString PlayerStore::filePath(const QString& application) const
{
    return folder() + QLatin1Char('/') + application + QStringLiteral(".ini");
}

LoadResult PlayerStore::load(int slot, PlayerRecord& g) const
{
    LoadResult result;
    result.path = filePath(QLatin1String(kPlayerApplication));
    if (slot < 1 || slot > 6) {
        result.failed = 10;  // no record: every number fails, nothing changes
        return result;
    }
    const FileRead file = readStoreFile(result.path);
    ini::Document doc;
    if (file.status == FileRead::Status::Failed) {
        result.readable = false;
        result.problem = QStringLiteral("The player file %1 could not be read (%2). The game starts without it "
                                        "and will not write over it.")
                             .arg(result.path, file.reason);
    } else if (file.status == FileRead::Status::Read) {
        doc = ini::Document::parse(file.bytes);
        if (!doc.clean()) {
            result.clean = false;
            result.problem = QStringLiteral("The player file %1 is damaged (%2). The game uses what it could read; "
                                            "the file as it is will be kept as %3 when the game next saves.")
                                 .arg(result.path, describe(doc.problems().front()),
                                      file.target + QStringLiteral(".damaged"));
        }
    }
    const QString section = playerSection(slot);
    int failed = 0;
    failed += readNumber(doc, section, 0, g.howmanyspins);
    failed += readNumber(doc, section, 1, g.soundonoff);
    failed += readNumber(doc, section, 2, g.machinepay);
    failed += readNumber(doc, section, 3, g.winroll);
    failed += readNumber(doc, section, 4, g.reelspeed);
    failed += readNumber(doc, section, 5, g.amountinvested);
    failed += readNumber(doc, section, 6, g.wager);
    failed += readNumber(doc, section, 7, g.total);
    failed += readNumber(doc, section, 8, g.bank);
    failed += readNumber(doc, section, 9, g.games);
    g.currentplayer = doc.value(section, QLatin1String(kRecordKeys[10])).value_or(QString()).toStdString();
    result.failed = failed;
    return result;
}

SaveResult PlayerStore::save(const PlayerRecord& g, const StoredExtraKeys& extras)
{
    const int slot = slotNumber(g.playerslot);
    if (slot == 0) {
        return {false, filePath(QLatin1String(kPlayerApplication)),
                QStringLiteral("no player slot \"%1\"").arg(QString::fromStdString(g.playerslot))};
    }
    const QString values[11] = {
        QString::number(g.howmanyspins), QString::number(g.soundonoff), QString::number(g.machinepay),
        QString::number(g.winroll),      QString::number(g.reelspeed),  QString::number(g.amountinvested),
        QString::number(g.wager),        QString::number(g.total),      QString::number(g.bank),
        QString::number(g.games),        QString::fromStdString(g.currentplayer),
    };
    std::vector<Change> changes;
    for (int i = 0; i < 11; ++i) changes.push_back({QLatin1String(kRecordKeys[i]), values[i]});
    for (const auto& [key, value] : extras) {
        if (key.isEmpty() || recordKeyIndex(key) >= 0) {
            return {false, filePath(QLatin1String(kPlayerApplication)),
                    QStringLiteral("the extra key \"%1\" is not allowed").arg(key)};
        }
        changes.push_back({key, value.isEmpty() ? std::nullopt : std::optional<QString>(value)});
    }
    return update(QLatin1String(kPlayerApplication), playerSection(slot), changes);
}

StoredExtraKeys PlayerStore::readExtras(int slot) const
{
    StoredExtraKeys extras;
    if (slot < 1 || slot > 6) return extras;
    const FileRead file = readStoreFile(filePath(QLatin1String(kPlayerApplication)));
    if (file.status != FileRead::Status::Read) return extras;
    const ini::Document doc = ini::Document::parse(file.bytes);
    const QString section = playerSection(slot);
    for (const QString& key : doc.keys(section)) {
        if (recordKeyIndex(key) < 0) {
            if (auto value = doc.value(section, key)) extras[key] = *value;
        }
    }
    return extras;
}

QString PlayerStore::playerName(int slot) const
{
    return read(QLatin1String(kPlayerApplication), playerSection(slot), QLatin1String(kRecordKeys[10]))
        .value_or(QString());
}

QString PlayerStore::readNotice() const
{
    return read(QLatin1String(kNoticeApplication), QStringLiteral("notice"), QStringLiteral("autoplay"))
        .value_or(QString());
}

SaveResult PlayerStore::writeNotice(const QString& value)
{
    return write(QLatin1String(kNoticeApplication), QStringLiteral("notice"), QStringLiteral("autoplay"), value);
}

std::optional<QString> PlayerStore::read(const QString& application, const QString& section,
                                         const QString& key) const
{
    const FileRead file = readStoreFile(filePath(application));
    if (file.status != FileRead::Status::Read) return std::nullopt;
    return ini::Document::parse(file.bytes).value(section, key);
}

SaveResult PlayerStore::write(const QString& application, const QString& section, const QString& key,
                              const QString& value)
{
    if (key.isEmpty()) return {false, filePath(application), QStringLiteral("no key")};
    return update(application, section, {{key, value}});
}

QString PlayerStore::takeDamageNotice()
{
    std::lock_guard lock(noticeMutex_);
    return std::exchange(notice_, QString());
}

SaveResult PlayerStore::update(const QString& application, const QString& section,
                               const std::vector<Change>& changes)
{
    std::lock_guard lock(saveMutex());
    const QString path = filePath(application);
    const FileRead file = readStoreFile(path);
    if (file.status == FileRead::Status::Failed) return {false, path, file.reason};
    if (file.status == FileRead::Status::Missing) {
        const FileWrite made = makeFolder(folder());
        if (!made.ok) return {false, path, made.reason};
    }

    ini::Document doc = ini::Document::parse(file.bytes);
    QString lost = doc.clean() ? QString() : describe(doc.problems().front());
    for (const Change& change : changes) {
        const int index = recordKeyIndex(change.key);
        if (lost.isEmpty() && index >= 0 && index < 10 && isPlayerSection(section)) {
            const auto old = doc.value(section, change.key);
            if (old && !old->trimmed().isEmpty() && !parseRecordNumber(index, *old) && old != change.value) {
                lost = QStringLiteral("[%1] %2 held \"%3\", which is not a number it can hold")
                           .arg(section, change.key, *old);
            }
        }
        if (change.value) doc.set(section, change.key, *change.value);
        else doc.remove(section, change.key);
    }

    const WriteOptions options{options_.fileSystem, options_.syncFolder};
    const QString target = file.target.isEmpty() ? path : file.target;
    removeLeftoverTemporaries(target);
    const QString copy = target + QStringLiteral(".damaged");
    const bool keepCopy = !lost.isEmpty() && file.status == FileRead::Status::Read;
    if (keepCopy) {
        removeLeftoverTemporaries(copy);
        const FileWrite kept = replaceFile(copy, file.bytes, file, options);
        if (!kept.ok) {
            return {false, path, QStringLiteral("could not keep a copy of the damaged file as %1 (%2)").arg(copy, kept.reason)};
        }
    }
    const FileWrite written = replaceFile(target, doc.serialize(), file, options);
    if (!written.ok) return {false, path, written.reason};
    if (keepCopy) {
        const QString text = QStringLiteral("The file %1 could not be read cleanly (%2). The game saved what it "
                                            "could read, and kept the file as it was as %3.")
                                 .arg(path, lost, copy);
        std::lock_guard noticeLock(noticeMutex_);
        notice_ = notice_.isEmpty() ? text : notice_ + QLatin1Char('\n') + text;
    }
    return {true, path, QString()};
}

PlayerStore& defaultPlayerStore()
{
    static PlayerStore store;
    return store;
}

QString storeFolder()
{
    QString folder = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    if (folder.isEmpty()) folder = QDir::homePath() + QStringLiteral("/.config");
    return folder;
}

QString storeFilePath(const QString& application)
{
    return storeFolder() + QLatin1Char('/') + application + QStringLiteral(".ini");
}

QString playerSection(int slot)
{
    return QStringLiteral("player") + QString::number(slot);
}

QString readsetting(const QString& application, const QString& section, const QString& key)
{
    return defaultPlayerStore().read(application, section, key).value_or(QString());
}

bool writesetting(const QString& application, const QString& section, const QString& key,
                  const QString& value)
{
    return defaultPlayerStore().write(application, section, key, value).ok;
}

// The reading rule, with the choices made where it was open:
//  - "Blanks around" is any white space QString::trimmed() removes (blank, tab,
//    line breaks, no-break space); blanks inside ("1 2") make it not a number.
//  - Accepted: an optional "+" or "-", ASCII digits with at most one ".",
//    digits on at least one side of it ("5.", ".5"), and an optional exponent
//    ("1e3" is 1000, "2.5E-1" is 0.25 and reads 0), as a Basic-style Double
//    conversion accepts. The text is converted with std::from_chars, which is
//    exact and ignores the process locale (a German desktop still reads "12.5").
//  - Not a number: hexadecimal ("0x10", "&H10"), group separators ("1,000",
//    which the INI format reads as a list anyway), doubled signs ("--1",
//    "+-1"), "nan", "inf", words, and digits of other scripts ("١٢", "１２"):
//    this program only ever writes ASCII digits.
//  - A value too large or too small for a double ("1e400", "1e-400") is not a
//    number either; after rounding, anything outside [min, max] is out of range
//    ("32767.5" rounds to 32768, out of range for a 16-bit global).
std::optional<long long> parseStoredNumber(const QString& text, long long min, long long max)
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty()) return std::nullopt;
    static const QRegularExpression grammar(
        QStringLiteral(R"(\A[+-]?(?:[0-9]+\.?[0-9]*|\.[0-9]+)(?:[eE][+-]?[0-9]+)?\z)"));
    if (!grammar.match(trimmed).hasMatch()) return std::nullopt;

    QByteArray ascii = trimmed.toLatin1();
    if (ascii.startsWith('+')) ascii.remove(0, 1);  // from_chars takes no "+"
    double value = 0.0;
    const char* const end = ascii.constData() + ascii.size();
    const auto [stop, error] = std::from_chars(ascii.constData(), end, value);
    if (error != std::errc() || stop != end || !std::isfinite(value)) return std::nullopt;

    const double rounded = roundHalfEven(value);
    // Outside long long's range the cast below would be undefined.
    constexpr double kTwoTo63 = 9223372036854775808.0;
    if (!(rounded >= -kTwoTo63 && rounded < kTwoTo63)) return std::nullopt;
    const auto whole = static_cast<long long>(rounded);
    if (whole < min || whole > max) return std::nullopt;
    return whole;
}



bool saveplayerrecord(const PlayerRecord& g)
{
    return defaultPlayerStore().save(g).ok;
}

int loadplayerrecord(int slot, PlayerRecord& g)
{
    return defaultPlayerStore().load(slot, g).failed;
}

} // namespace slots
