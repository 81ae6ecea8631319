#include "playerstore.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSettings>
#include <QStandardPaths>
#include <QStringList>
#include <QTemporaryFile>

#include <charconv>
#include <cmath>
#include <cstdio>
#include <limits>
#include <utility>
#include <vector>

// How the store behaves, and why.
//
// * Every access builds a QSettings on an explicit file path in IniFormat, so
//   nothing depends on QCoreApplication's organisation or application names,
//   and a test moves the whole store by pointing XDG_CONFIG_HOME elsewhere.
//
// * A write changes the QSettings object in memory and then calls sync() once.
//   Qt 6 writes an INI file through QSaveFile (a temporary file in the same
//   folder, then rename(2) over the old file; QSettings::isAtomicSyncRequired()
//   is true by default, so there is no direct-write fallback). A record is
//   therefore on disk whole or not at all, and a reader in another process sees
//   either the old file or the new one, never a half-written one, so a save cut
//   short never leaves a record of new and old keys. QSettings keeps the
//   keys of a section in alphabetical order in the file; the record's key
//   order is the order of our setValue calls, which no reader can see
//   any more since the record lands in one rename.
//
// * QSettings escapes values itself: "=", ";", "[", "]", "\\", quotes, "#",
//   "," (a list separator), a leading "@", leading or trailing blanks, line
//   breaks and tabs all round-trip, and non-ASCII text is stored as UTF-8.
//   Known limit of Qt's INI escaping: a control character other than
//   \a \b \f \n \r \t \v written as \xN (or NUL written as \0) and followed by a
//   hex (octal) digit reads back merged with that digit. No name a player can
//   type contains such a character; the options window may strip them.
//
// * Damaged files. QSettings reads what it can from binary garbage. Keys that
//   could never have been written by this program (names with control
//   characters or U+FFFD replacement characters, i.e. decoded garbage) are
//   dropped at the next write; every readable section and key is kept. When Qt
//   reports a FormatError (an unclosed "[section"), it would still rewrite the
//   file but could no longer tell us whether that write failed, so we rewrite
//   such a file ourselves: the salvaged keys plus the new ones go into a fresh
//   temporary file in the same folder, which then replaces the damaged file by
//   rename(2). A file that cannot be read at all (a folder in its place, no
//   read permission) is never written: QSaveFile would replace it by a file
//   holding only the new record and the other players would be lost.

namespace slots {

namespace {

// Keys that decoded garbage produces and this program never writes.
bool isJunkKey(const QString& key)
{
    for (const QChar c : key) {
        const char16_t u = c.unicode();
        if (u < 0x20 || u == 0x7f || u == 0xfffd || c.isSurrogate()) return true;
    }
    return key.isEmpty();
}

// The text of a stored value. A hand-edited value such as `a, b` comes back
// from QSettings as a list; it is joined again so that no text is lost.
QString variantText(const QVariant& v)
{
    if (!v.isValid()) return {};
    if (v.metaType().id() == QMetaType::QStringList) return v.toStringList().join(QStringLiteral(", "));
    return v.toString();
}

using Entries = std::vector<std::pair<QString, QString>>;  // "section/key", text

// A damaged file (FormatError): write salvaged keys and the new entries to a
// fresh file next to it, then put that file in its place in one rename.
bool rewriteDamaged(const QSettings& damaged, const QStringList& keys, const QString& path,
                    const Entries& entries)
{
    QTemporaryFile tmp(path + QStringLiteral(".XXXXXX"));
    if (!tmp.open()) return false;
    tmp.close();
    bool written = false;
    {
        QSettings fresh(tmp.fileName(), QSettings::IniFormat);
        if (fresh.status() != QSettings::NoError) return false;
        for (const QString& key : keys) {
            const QVariant value = damaged.value(key);
            if (!isJunkKey(key) && value.isValid()) fresh.setValue(key, value);
        }
        for (const auto& [key, text] : entries) fresh.setValue(key, text);
        fresh.sync();
        written = fresh.status() == QSettings::NoError;
    }
    if (!written) return false;
    if (std::rename(QFile::encodeName(tmp.fileName()).constData(),
                    QFile::encodeName(path).constData()) != 0) {
        return false;
    }
    tmp.setAutoRemove(false);
    return true;
}

// Writes all `entries` into the file of `application` in one atomic step.
bool writeEntries(const QString& application, const Entries& entries)
{
    const QString path = storeFilePath(application);
    QSettings settings(path, QSettings::IniFormat);
    // QSettings parses the sections of an INI file lazily: only a full listing
    // of the keys reveals a FormatError.
    const QStringList keys = settings.allKeys();
    switch (settings.status()) {
    case QSettings::AccessError:
        return false;  // unreadable: writing would drop whatever else it holds
    case QSettings::FormatError:
        return rewriteDamaged(settings, keys, path, entries);
    case QSettings::NoError:
        break;
    }
    for (const QString& key : keys) {
        if (isJunkKey(key)) settings.remove(key);
    }
    for (const auto& [key, text] : entries) settings.setValue(key, text);
    settings.sync();  // the one write of the file
    return settings.status() == QSettings::NoError;
}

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

template <typename T>
int readNumber(const QSettings& settings, const QString& section, const char* key, T& global)
{
    const auto value =
        parseStoredNumber(variantText(settings.value(section + QLatin1Char('/') + QLatin1String(key))),
                          std::numeric_limits<T>::min(), std::numeric_limits<T>::max());
    if (!value) return 1;
    global = static_cast<T>(*value);
    return 0;
}

} // namespace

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
    const QSettings settings(storeFilePath(application), QSettings::IniFormat);
    if (settings.status() == QSettings::AccessError) return {};
    return variantText(settings.value(section + QLatin1Char('/') + key));
}

bool writesetting(const QString& application, const QString& section, const QString& key,
                  const QString& value)
{
    return writeEntries(application, {{section + QLatin1Char('/') + key, value}});
}

// The reading rule, with the choices made where it was open:
//  - "Blanks around" is any white space QString::trimmed() removes (blank, tab,
//    line breaks, no-break space); blanks inside ("1 2") make it not a number.
//  - Accepted: an optional "+" or "-", ASCII digits with at most one ".",
//    digits on at least one side of it ("5.", ".5"), and an optional exponent
//    ("1e3" is 1000, "2.5E-1" is 0.25 and reads 0), as the original's Double
//    conversion accepts. The text is converted with std::from_chars, which is
//    exact and ignores the process locale (a German desktop still reads "12.5").
//  - Not a number: hexadecimal ("0x10", "&H10"), group separators ("1,000",
//    which QSettings would read as a list anyway), doubled signs ("--1",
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

int slotNumber(const std::string& playerslot)
{
    if (playerslot.size() == 1 && playerslot[0] >= '1' && playerslot[0] <= '6') {
        return playerslot[0] - '0';
    }
    return 0;
}

bool saveplayerrecord(const ModZEL& g)
{
    const int slot = slotNumber(g.playerslot);
    if (slot == 0) return false;
    const QString section = playerSection(slot) + QLatin1Char('/');
    // The record's key order; the values are the globals as decimal text.
    const Entries record{
        {section + QLatin1String(kRecordKeys[0]), QString::number(g.howmanyspins)},
        {section + QLatin1String(kRecordKeys[1]), QString::number(g.soundonoff)},
        {section + QLatin1String(kRecordKeys[2]), QString::number(g.machinepay)},
        {section + QLatin1String(kRecordKeys[3]), QString::number(g.winroll)},
        {section + QLatin1String(kRecordKeys[4]), QString::number(g.reelspeed)},
        {section + QLatin1String(kRecordKeys[5]), QString::number(g.amountinvested)},
        {section + QLatin1String(kRecordKeys[6]), QString::number(g.wager)},
        {section + QLatin1String(kRecordKeys[7]), QString::number(g.total)},
        {section + QLatin1String(kRecordKeys[8]), QString::number(g.bank)},
        {section + QLatin1String(kRecordKeys[9]), QString::number(g.games)},
        {section + QLatin1String(kRecordKeys[10]), QString::fromStdString(g.currentplayer)},
    };
    return writeEntries(QLatin1String(kPlayerApplication), record);
}

int loadplayerrecord(int slot, ModZEL& g)
{
    if (slot < 1 || slot > 6) return 10;  // no record: every number fails, nothing changes
    // One QSettings reads the file once: the eleven values come from one
    // version of the file. An unreadable file reads as an empty store.
    const QSettings settings(storeFilePath(QLatin1String(kPlayerApplication)), QSettings::IniFormat);
    const QString section = playerSection(slot);
    int failed = 0;
    failed += readNumber(settings, section, kRecordKeys[0], g.howmanyspins);
    failed += readNumber(settings, section, kRecordKeys[1], g.soundonoff);
    failed += readNumber(settings, section, kRecordKeys[2], g.machinepay);
    failed += readNumber(settings, section, kRecordKeys[3], g.winroll);
    failed += readNumber(settings, section, kRecordKeys[4], g.reelspeed);
    failed += readNumber(settings, section, kRecordKeys[5], g.amountinvested);
    failed += readNumber(settings, section, kRecordKeys[6], g.wager);
    failed += readNumber(settings, section, kRecordKeys[7], g.total);
    failed += readNumber(settings, section, kRecordKeys[8], g.bank);
    failed += readNumber(settings, section, kRecordKeys[9], g.games);
    g.currentplayer =
        variantText(settings.value(section + QLatin1Char('/') + QLatin1String(kRecordKeys[10])))
            .toStdString();
    return failed;
}

} // namespace slots
