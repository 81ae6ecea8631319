#include "inifile.h"

#include <QDataStream>
#include <QIODevice>
#include <QStringDecoder>
#include <QVariant>

#include <set>

namespace slots::ini {

namespace {

constexpr char kHexDigits[] = "0123456789ABCDEF";

bool isHexDigit(char16_t c)
{
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

int hexValue(char c)
{
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return c - 'A' + 10;
}

// A control byte never stands raw in a file QSettings writes: it escapes them.
bool isControlByte(char c)
{
    const auto u = static_cast<unsigned char>(c);
    return u < 0x20 && c != '\t';
}

bool isValidUtf8(QByteArrayView bytes)
{
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    (void)QString(decoder(bytes));
    return !decoder.hasError();
}

bool isBlank(char c) { return c == ' ' || c == '\t'; }

QByteArrayView trimmedBlanks(QByteArrayView v)
{
    while (!v.isEmpty() && isBlank(v.front())) v = v.sliced(1);
    while (!v.isEmpty() && isBlank(v.back())) v.chop(1);
    return v;
}

// One line as QSettings delimits it: a ";" outside quotes ends it, "\" takes
// the next byte with it, and '"' toggles quoting.
struct Scanned {
    QByteArrayView content;
    qsizetype equals = -1;
    bool unmatchedQuote = false;
    bool danglingBackslash = false;
};

Scanned scanLine(QByteArrayView line)
{
    Scanned s;
    s.content = line;
    bool inQuotes = false;
    qsizetype i = 0;
    const qsizetype n = line.size();
    while (i < n) {
        const char c = line[i++];
        if (c == '=') {
            if (!inQuotes && s.equals == -1) s.equals = i - 1;
        } else if (c == '\\') {
            if (i < n) ++i;
            else s.danglingBackslash = true;
        } else if (c == '"') {
            inQuotes = !inQuotes;
        } else if (c == ';' && !inQuotes) {
            s.content = line.first(i - 1);
            break;
        }
    }
    s.unmatchedQuote = inQuotes;
    return s;
}

void chopTrailingBlanks(QString& s, qsizetype limit)
{
    qsizetype n = s.size() - 1;
    while (n >= limit && (s.at(n) == u' ' || s.at(n) == u'\t')) s.truncate(n--);
}

// QSettings' unescaping of a value: escapes, quotes, and "," between items
// of a list. Returns true for a list.
bool unescapeValue(QByteArrayView str, QString& text, QStringList& list)
{
    static const char escapeCodes[][2] = {{'a', '\a'}, {'b', '\b'}, {'f', '\f'},  {'n', '\n'},
                                          {'r', '\r'}, {'t', '\t'}, {'v', '\v'},  {'"', '"'},
                                          {'?', '?'},  {'\'', '\''}, {'\\', '\\'}};
    bool isList = false;
    bool inQuotes = false;
    bool quoted = false;  // the current item had quotes: its blanks are kept
    char32_t escapeVal = 0;
    qsizetype i = 0;
    const qsizetype n = str.size();
    qsizetype chopLimit = 0;

    enum class St { SkipSpaces, Normal, Hex, Oct, End } st = St::SkipSpaces;
    while (st != St::End) {
        switch (st) {
        case St::SkipSpaces:
            while (i < n && isBlank(str[i])) ++i;
            st = St::Normal;
            break;
        case St::Normal: {
            chopLimit = text.size();
            st = St::End;
            bool restart = false;
            while (i < n && !restart) {
                const char c = str[i];
                if (c == '\\') {
                    ++i;
                    if (i >= n) {
                        if (isList) list.append(text);
                        return isList;
                    }
                    const char e = str[i++];
                    bool simple = false;
                    for (const auto& code : escapeCodes) {
                        if (e == code[0]) {
                            text += QLatin1Char(code[1]);
                            simple = true;
                            break;
                        }
                    }
                    if (simple) {
                        restart = true;  // back to Normal: resets the chop limit
                        st = St::Normal;
                        break;
                    }
                    if (e == 'x') {
                        escapeVal = 0;
                        if (i >= n) {
                            if (isList) list.append(text);
                            return isList;
                        }
                        if (isHexDigit(static_cast<unsigned char>(str[i]))) {
                            st = St::Hex;
                            restart = true;
                            break;
                        }
                    } else if (e >= '0' && e <= '7') {
                        escapeVal = static_cast<char32_t>(e - '0');
                        st = St::Oct;
                        restart = true;
                        break;
                    }
                    // Any other escaped byte is skipped.
                    chopLimit = text.size();
                } else if (c == '"') {
                    ++i;
                    quoted = true;
                    inQuotes = !inQuotes;
                    if (!inQuotes) {
                        st = St::SkipSpaces;
                        restart = true;
                    }
                } else if (c == ',' && !inQuotes) {
                    if (!quoted) chopTrailingBlanks(text, chopLimit);
                    if (!isList) {
                        isList = true;
                        list.clear();
                    }
                    list.append(text);
                    text.clear();
                    quoted = false;
                    ++i;
                    st = St::SkipSpaces;
                    restart = true;
                } else {
                    qsizetype j = i + 1;
                    while (j < n && str[j] != '\\' && str[j] != '"' && str[j] != ',') ++j;
                    text += QString::fromUtf8(str.sliced(i, j - i));
                    i = j;
                }
            }
            if (!restart) {
                if (!quoted) chopTrailingBlanks(text, chopLimit);
                st = St::End;
            }
            break;
        }
        case St::Hex:
            if (i >= n) {
                text += QChar(char16_t(escapeVal));
                st = St::End;
                break;
            }
            if (isHexDigit(static_cast<unsigned char>(str[i]))) {
                escapeVal = (escapeVal << 4) + static_cast<char32_t>(hexValue(str[i]));
                ++i;
            } else {
                text += QChar(char16_t(escapeVal));
                st = St::Normal;
            }
            break;
        case St::Oct:
            if (i >= n) {
                text += QChar(char16_t(escapeVal));
                st = St::End;
                break;
            }
            if (str[i] >= '0' && str[i] <= '7') {
                escapeVal = (escapeVal << 3) + static_cast<char32_t>(str[i] - '0');
                ++i;
            } else {
                text += QChar(char16_t(escapeVal));
                st = St::Normal;
            }
            break;
        case St::End:
            break;
        }
    }
    if (isList) list.append(text);
    return isList;
}

// "@x(a b c)" -> {a, b, c}, as QSettings splits the arguments of a geometry value.
QStringList splitArgs(const QString& s, qsizetype idx)
{
    QStringList result;
    QString item;
    for (++idx; idx < s.size(); ++idx) {
        const QChar c = s.at(idx);
        if (c == u')') {
            result.append(item);
        } else if (c == u' ') {
            result.append(item);
            item.clear();
        } else {
            item.append(c);
        }
    }
    return result;
}

// QSettings' stringToVariant(s).toString().
QString variantTextOf(const QString& s, bool* present)
{
    if (present) *present = true;
    if (!s.startsWith(u'@')) return s;
    if (s.endsWith(u')')) {
        if (s.startsWith(QLatin1String("@ByteArray("))) {
            return QString::fromUtf8(QStringView(s).sliced(11).chopped(1).toLatin1());
        }
        if (s.startsWith(QLatin1String("@String("))) return QStringView(s).sliced(8).chopped(1).toString();
        if (s.startsWith(QLatin1String("@Variant(")) || s.startsWith(QLatin1String("@DateTime("))) {
            const bool dateTime = s.at(1) == u'D';
            QByteArray a = QStringView(s).sliced(dateTime ? 10 : 9).toLatin1();
            QDataStream stream(&a, QIODevice::ReadOnly);
            stream.setVersion(dateTime ? QDataStream::Qt_5_6 : QDataStream::Qt_4_0);
            QVariant v;
            stream >> v;
            if (present) *present = v.isValid();
            return v.toString();
        }
        if (s.startsWith(QLatin1String("@Rect("))) {
            if (splitArgs(s, 5).size() == 4) return {};
        } else if (s.startsWith(QLatin1String("@Size("))) {
            if (splitArgs(s, 5).size() == 2) return {};
        } else if (s.startsWith(QLatin1String("@Point("))) {
            if (splitArgs(s, 6).size() == 2) return {};
        } else if (s == QLatin1String("@Invalid()")) {
            if (present) *present = false;
            return {};
        }
    }
    if (s.startsWith(QLatin1String("@@"))) return s.sliced(1);
    return s;
}

} // namespace

QByteArray escapedKey(const QString& key)
{
    QByteArray result;
    result.reserve(key.size() * 3 / 2);
    for (const QChar qc : key) {
        uint ch = qc.unicode();
        if (ch == '/') {
            result += '\\';
        } else if ((ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z') || (ch >= '0' && ch <= '9') || ch == '_' ||
                   ch == '-' || ch == '.') {
            result += static_cast<char>(ch);
        } else if (ch <= 0xFF) {
            result += '%';
            result += kHexDigits[ch / 16];
            result += kHexDigits[ch % 16];
        } else {
            result += "%U";
            char hex[4];
            for (int i = 3; i >= 0; --i) {
                hex[i] = kHexDigits[ch % 16];
                ch >>= 4;
            }
            result.append(hex, 4);
        }
    }
    return result;
}

QString unescapedKey(QByteArrayView bytes)
{
    const QString decoded = QString::fromUtf8(bytes);
    const qsizetype size = decoded.size();
    QString result;
    result.reserve(size);
    qsizetype i = 0;
    while (i < size) {
        const QChar c = decoded.at(i);
        if (c == u'\\') {
            result += u'/';
            ++i;
            continue;
        }
        if (c != u'%' || i == size - 1) {
            result += c;
            ++i;
            continue;
        }
        qsizetype first = i + 1;
        qsizetype digits = 2;
        if (decoded.at(i + 1) == u'U') {
            ++first;
            digits = 4;
        }
        if (first + digits > size) {
            result += u'%';
            ++i;
            continue;
        }
        bool ok = false;
        const ushort ch = QStringView(decoded).sliced(first, digits).toUShort(&ok, 16);
        if (!ok) {
            result += u'%';
            ++i;
            continue;
        }
        result += QChar(ch);
        i = first + digits;
    }
    return result;
}

QByteArray escapedValue(const QString& value)
{
    // A NUL would end the text for some readers, so QSettings wraps such a text.
    const QString str = value.contains(QChar(0))   ? QStringLiteral("@String(") + value + QLatin1Char(')')
                        : value.startsWith(u'@') ? QLatin1Char('@') + value
                                                 : value;
    QByteArray result;
    result.reserve(str.size() * 3 / 2 + 2);
    bool needsQuotes = false;
    bool escapeNextIfDigit = false;
    for (qsizetype i = 0; i < str.size(); ++i) {
        const char16_t ch = str.at(i).unicode();
        if (ch == ';' || ch == ',' || ch == '=') needsQuotes = true;
        if (escapeNextIfDigit && isHexDigit(ch)) {
            result += "\\x" + QByteArray::number(ch, 16);
            continue;
        }
        escapeNextIfDigit = false;
        switch (ch) {
        case 0:
            result += "\\0";
            escapeNextIfDigit = true;
            break;
        case '\a': result += "\\a"; break;
        case '\b': result += "\\b"; break;
        case '\f': result += "\\f"; break;
        case '\n': result += "\\n"; break;
        case '\r': result += "\\r"; break;
        case '\t': result += "\\t"; break;
        case '\v': result += "\\v"; break;
        case '"':
        case '\\':
            result += '\\';
            result += static_cast<char>(ch);
            break;
        default:
            if (ch <= 0x1F) {
                result += "\\x" + QByteArray::number(ch, 16);
                escapeNextIfDigit = true;
            } else if (ch < 0x80) {
                result += static_cast<char>(ch);
            } else {
                // A run of non-ASCII characters in one go, so that a surrogate
                // pair becomes one UTF-8 sequence.
                qsizetype j = i + 1;
                while (j < str.size() && str.at(j).unicode() >= 0x80) ++j;
                result += QStringView(str).sliced(i, j - i).toUtf8();
                i = j - 1;
            }
        }
    }
    if (needsQuotes || (!result.isEmpty() && (result.front() == ' ' || result.back() == ' '))) {
        result.prepend('"');
        result += '"';
    }
    return result;
}

QString valueText(QByteArrayView bytes, bool* present)
{
    QString text;
    QStringList list;
    if (!unescapeValue(bytes, text, list)) return variantTextOf(text, present);
    if (present) *present = true;
    // QSettings gives a list of texts, unless an item looks like a typed value:
    // then a list of variants, which has no text.
    for (QString& item : list) {
        if (item.startsWith(u'@')) {
            if (item.size() >= 2 && item.at(1) == u'@') {
                item.remove(0, 1);
            } else {
                return {};
            }
        }
    }
    return list.join(QStringLiteral(", "));
}

// --- Reading ---------------------------------------------------------------

class Parser {
public:
    explicit Parser(Document& doc) : doc_(doc) {}

    void run(QByteArrayView bytes)
    {
        if (bytes.startsWith("\xef\xbb\xbf")) bytes = bytes.sliced(3);
        int lineNo = 0;
        qsizetype pos = 0;
        while (pos < bytes.size()) {
            ++lineNo;
            qsizetype end = pos;
            while (end < bytes.size() && bytes[end] != '\n' && bytes[end] != '\r') ++end;
            const QByteArrayView line = bytes.sliced(pos, end - pos);
            if (end == bytes.size() && !trimmedBlanks(line).isEmpty()) {
                problem(lineNo, QStringLiteral("the file ends in the middle of a line"));
            }
            takeLine(line, lineNo);
            if (end + 1 < bytes.size() && bytes[end] == '\r' && bytes[end + 1] == '\n') ++end;
            pos = end + 1;
        }
        closeRun();
    }

private:
    void problem(int line, const QString& what) { doc_.problems_.push_back({line, what}); }

    void takeLine(QByteArrayView raw, int lineNo)
    {
        QByteArrayView line = raw;
        while (!line.isEmpty() && isBlank(line.front())) line = line.sliced(1);
        if (line.isEmpty()) return;

        bool control = false;
        for (const char c : line) control = control || isControlByte(c);
        const bool utf8 = isValidUtf8(line);

        if (control || !utf8) {
            // A header with stray bytes around it (say a block of NULs before it)
            // still names its section.
            QByteArrayView inner = line;
            auto junk = [](char c) { return isControlByte(c) || isBlank(c); };
            while (!inner.isEmpty() && junk(inner.front())) inner = inner.sliced(1);
            while (!inner.isEmpty() && junk(inner.back())) inner.chop(1);
            bool innerControl = false;
            for (const char c : inner) innerControl = innerControl || isControlByte(c);
            if (utf8 && !innerControl && inner.startsWith('[') && inner.endsWith(']') && inner.size() > 2) {
                problem(lineNo, QStringLiteral("stray bytes around a section header"));
                header(inner, lineNo, false);
                return;
            }
            problem(lineNo, control ? QStringLiteral("unreadable bytes") : QStringLiteral("text that is not UTF-8"));
            junkLine(line, lineNo);
            return;
        }

        if (line.front() == ';') {
            addItem(Document::Entry{QString(), QString(), true, line.toByteArray(), true});
            return;
        }
        if (line.front() == '[') {
            header(line, lineNo, true);
            return;
        }

        const Scanned s = scanLine(line);
        if (s.equals <= 0) {
            problem(lineNo, QStringLiteral("a line that is neither a key nor a section"));
            junkLine(line, lineNo);
            return;
        }
        const QByteArrayView keyBytes = trimmedBlanks(s.content.first(s.equals));
        if (keyBytes.isEmpty()) {
            problem(lineNo, QStringLiteral("a value without a key"));
            junkLine(line, lineNo);
            return;
        }
        Document::Entry entry;
        entry.key = unescapedKey(keyBytes);
        entry.text = valueText(s.content.sliced(s.equals + 1), &entry.present);
        entry.line = line.toByteArray();
        entry.keepLine = !s.unmatchedQuote && !s.danglingBackslash;
        if (s.unmatchedQuote) problem(lineNo, QStringLiteral("a quote that is not closed"));
        if (s.danglingBackslash) problem(lineNo, QStringLiteral("a line that ends in a backslash"));

        if (orphan_) {
            if (!orphanReported_) {
                problem(lineNo, QStringLiteral("keys under a damaged section header"));
                orphanReported_ = true;
            }
            return;
        }
        if (inRun_) {
            run_.push_back(std::move(entry));
            return;
        }
        addItem(std::move(entry), lineNo);
    }

    void header(QByteArrayView line, int lineNo, bool exact)
    {
        closeRun();
        const Scanned s = scanLine(line);
        const qsizetype close = s.content.indexOf(']');
        if (close < 0 || s.unmatchedQuote) {
            problem(lineNo, QStringLiteral("a damaged section header"));
            startOrphans();
            return;
        }
        if (exact && !trimmedBlanks(line.sliced(close + 1)).isEmpty()) {
            problem(lineNo, QStringLiteral("text after a section header"));
            exact = false;
        }
        const QByteArray name = trimmedBlanks(s.content.sliced(1, close - 1)).toByteArray();
        QString section;
        if (name.compare("general", Qt::CaseInsensitive) == 0) {
            section.clear();
        } else if (name.compare("%general", Qt::CaseInsensitive) == 0) {
            section = QString::fromLatin1(name.sliced(1));
        } else {
            section = unescapedKey(name);
        }
        orphan_ = false;
        if (Document::Section* existing = doc_.find(section)) {
            problem(lineNo, QStringLiteral("section [%1] appears twice").arg(section));
            current_ = static_cast<std::size_t>(existing - doc_.sections_.data());
        } else {
            doc_.sections_.push_back({section, exact ? line.first(close + 1).toByteArray() : QByteArray(), {}});
            current_ = doc_.sections_.size() - 1;
        }
        hasCurrent_ = true;
    }

    // A line that is not a key. One naming a section ("Cplayer6]") takes the
    // keys after it out of the section before it; other junk starts a run of
    // keys that are kept unless they repeat keys the section already has,
    // which shows that a header was lost in the junk.
    void junkLine(QByteArrayView line, int lineNo)
    {
        if (line.contains('[') || line.contains(']')) {
            closeRun();
            startOrphans();
            return;
        }
        if (!orphan_ && !inRun_) {
            inRun_ = true;
            runLine_ = lineNo;
        }
    }

    void startOrphans()
    {
        orphan_ = true;
        orphanReported_ = false;
    }

    void closeRun()
    {
        if (!inRun_) return;
        inRun_ = false;
        std::vector<Document::Entry> run = std::move(run_);
        run_.clear();
        bool repeats = false;
        if (hasCurrent_) {
            std::set<QString> seen;
            for (const auto& item : doc_.sections_[current_].items) {
                if (!item.key.isEmpty()) seen.insert(item.key);
            }
            for (const auto& e : run) repeats = repeats || seen.count(e.key) > 0;
        }
        if (repeats) {
            problem(runLine_, QStringLiteral("keys after a damaged line repeat keys of the section before it"));
            return;
        }
        for (auto& e : run) addItem(std::move(e));
    }

    void addItem(Document::Entry entry, int lineNo = 0)
    {
        if (!hasCurrent_) {
            doc_.sections_.push_back({QString(), QByteArray(), {}});
            current_ = doc_.sections_.size() - 1;
            hasCurrent_ = true;
        }
        auto& items = doc_.sections_[current_].items;
        if (!entry.key.isEmpty()) {
            for (auto it = items.begin(); it != items.end(); ++it) {
                if (it->key == entry.key) {
                    problem(lineNo, QStringLiteral("key %1 appears twice in [%2]")
                                        .arg(entry.key, doc_.sections_[current_].name));
                    items.erase(it);  // the later one counts, as in QSettings
                    break;
                }
            }
        }
        items.push_back(std::move(entry));
    }

    Document& doc_;
    std::size_t current_ = 0;
    bool hasCurrent_ = false;
    bool orphan_ = false;
    bool orphanReported_ = false;
    bool inRun_ = false;
    int runLine_ = 0;
    std::vector<Document::Entry> run_;
};

Document Document::parse(QByteArrayView bytes)
{
    Document doc;
    Parser(doc).run(bytes);
    return doc;
}

// --- Writing ---------------------------------------------------------------

QByteArray Document::serialize() const
{
    QByteArray out;
    bool first = true;
    for (std::size_t s = 0; s < sections_.size(); ++s) {
        const Section& section = sections_[s];
        const bool headerless = s == 0 && section.name.isEmpty() && section.header.isEmpty();
        if (headerless && section.items.empty()) continue;
        if (!first) out += '\n';
        first = false;
        if (!headerless) {
            if (!section.header.isEmpty()) {
                out += section.header;
            } else if (section.name.isEmpty()) {
                out += "[General]";
            } else {
                const QByteArray name = escapedKey(section.name);
                out += name.compare("general", Qt::CaseInsensitive) == 0 ? QByteArray("[%General]")
                                                                          : '[' + name + ']';
            }
            out += '\n';
        }
        for (const Entry& e : section.items) {
            if (e.keepLine) {
                out += e.line;
            } else {
                out += escapedKey(e.key);
                out += '=';
                out += e.present ? escapedValue(e.text) : QByteArray("@Invalid()");
            }
            out += '\n';
        }
    }
    return out;
}

// --- Access ----------------------------------------------------------------

Document::Section* Document::find(const QString& name)
{
    for (auto& s : sections_) {
        if (s.name == name) return &s;
    }
    return nullptr;
}

const Document::Section* Document::find(const QString& name) const
{
    for (const auto& s : sections_) {
        if (s.name == name) return &s;
    }
    return nullptr;
}

Document::Section& Document::sectionFor(const QString& name)
{
    if (Section* s = find(name)) return *s;
    sections_.push_back({name, QByteArray(), {}});
    return sections_.back();
}

std::optional<QString> Document::value(const QString& section, const QString& key) const
{
    if (key.isEmpty()) return std::nullopt;
    if (const Section* s = find(section)) {
        for (const Entry& e : s->items) {
            if (e.key == key) return e.present ? std::optional<QString>(e.text) : std::nullopt;
        }
    }
    return std::nullopt;
}

QStringList Document::keys(const QString& section) const
{
    QStringList result;
    if (const Section* s = find(section)) {
        for (const Entry& e : s->items) {
            if (!e.key.isEmpty()) result << e.key;
        }
    }
    return result;
}

QStringList Document::sections() const
{
    QStringList result;
    for (const Section& s : sections_) result << s.name;
    return result;
}

void Document::set(const QString& section, const QString& key, const QString& text)
{
    if (key.isEmpty()) return;
    Section& s = sectionFor(section);
    for (Entry& e : s.items) {
        if (e.key == key) {
            if (e.present && e.text == text && e.keepLine) return;  // keep the line as it is
            e.text = text;
            e.present = true;
            e.keepLine = false;
            return;
        }
    }
    s.items.push_back(Entry{key, text, true, QByteArray(), false});
}

void Document::remove(const QString& section, const QString& key)
{
    if (Section* s = find(section)) {
        std::erase_if(s->items, [&](const Entry& e) { return e.key == key; });
    }
}

} // namespace slots::ini
