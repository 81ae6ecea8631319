#pragma once
// The INI text of the store files: a reader and a writer of our own that read
// every file Qt's QSettings (IniFormat) writes as QSettings reads it, and write
// files QSettings reads back the same.
//
// Unlike QSettings, the reader takes a file one line at a time: a damaged line
// (an unmatched quote, a control byte, bytes that are not UTF-8, no "=") costs
// at most its own key. Keys after a header that cannot be read belong to no
// known section and are dropped rather than merged into the section before it.
// Every such finding is listed, so the caller knows the file was not clean.

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

namespace slots::ini {

// Key and section names as QSettings escapes them: letters, digits, "_-."
// as they are, "/" as "\", other characters as %XX or %UXXXX.
QByteArray escapedKey(const QString& key);
QString unescapedKey(QByteArrayView bytes);

// A text value as QSettings writes a QString: a leading "@" doubled (a text
// holding NUL wrapped as "@String(...)"), escapes
// for "\\", '"' and control characters, UTF-8 for the rest, and quotes around
// values holding ";", ",", "=" or blanks at either end.
QByteArray escapedValue(const QString& text);

// What QSettings' value(key).toString() gives for the bytes after "=" (a list
// such as `a, b` is joined again with ", "). `present` is false for
// "@Invalid()", which QSettings reads as no value.
QString valueText(QByteArrayView bytes, bool* present = nullptr);

struct Problem {
    int line = 0;  // 1-based
    QString what;
};

class Document {
public:
    static Document parse(QByteArrayView bytes);
    // The file text. Lines that were read cleanly are written back byte for
    // byte; changed, new and damaged-but-kept keys are written as QSettings would.
    QByteArray serialize() const;

    bool clean() const { return problems_.empty(); }
    const std::vector<Problem>& problems() const { return problems_; }

    // The text of a key; nothing when the key is missing.
    std::optional<QString> value(const QString& section, const QString& key) const;
    // The keys of a section in file order.
    QStringList keys(const QString& section) const;
    QStringList sections() const;

    void set(const QString& section, const QString& key, const QString& text);
    void remove(const QString& section, const QString& key);

private:
    struct Entry {
        QString key;          // empty for a comment line
        QString text;
        bool present = true;  // false for "@Invalid()"
        QByteArray line;      // the line as read, without leading blanks and line end
        bool keepLine = false;
    };
    struct Section {
        QString name;         // "" is QSettings' [General] (keys before any header)
        QByteArray header;    // as read; empty when it must be written anew
        std::vector<Entry> items;
    };

    Section* find(const QString& name);
    const Section* find(const QString& name) const;
    Section& sectionFor(const QString& name);

    std::vector<Section> sections_;
    std::vector<Problem> problems_;

    friend class Parser;
};

} // namespace slots::ini
