// The INI reader and writer against QSettings, the format's reference: what
// QSettings writes we read the same, what we write QSettings reads the same,
// and a fresh file of ours is byte for byte the file QSettings would write.

#include <QDir>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <random>

#include "store/inifile.h"

namespace slots::test {
namespace {

using ini::Document;

// The bytes of a literal, NULs included.
template <std::size_t N>
QByteArray bytesOf(const char (&literal)[N])
{
    return QByteArray(literal, N - 1);
}

// Values that exercise every escape of the format.
const char* const kTrickyValues[] = {
    "",          " ",          "  both  ",   "plain",        "a=b",          "semi;colon",    "a, b",
    "a,b",       ",",          "\"",         "\"quoted\"",   "back\\slash",  "end\\",         "\\x41",
    "@at",       "@@two",      "@Variant(x)", "@ByteArray(y)", "@Invalid()",  "@",             "#hash",
    "[x]",       "%U0041",     "100%",       "a/b",          "tab\tx",       "line\nfeed",    "cr\rx",
    "\x01\x02",  "\x1f" "a",   "\x01" "7",   "bell\a",       "\x7f",         "Zo\xc3\xab",    "\xe6\x97\xa5",
    "\xf0\x9f\x8e\xb0 slots",  "123",        "-1",           "true",         "'single'",      "?",
    "x\x0b" "y", "\x0c",       " lead",      "trail ",       "\t",           "a\t",           "=",
};

QString tricky(const char* utf8) { return QString::fromUtf8(utf8); }

// The store's text of a QSettings value: a list is joined again with ", ".
QString textOf(const QVariant& v)
{
    if (v.metaType().id() == QMetaType::QStringList) return v.toStringList().join(QStringLiteral(", "));
    return v.toString();
}

// Random texts from an alphabet of the format's own characters, control
// characters, non-ASCII letters and a character beyond the BMP.
QString randomText(std::mt19937& gen)
{
    static const QString alphabet = QString::fromUtf8(" \t\"\\,;=@%[]#axF07nu\xc3\xa9\xe6\x97\xa5\xf0\x9f\x8e\xb0") +
                                    QChar(0) + QChar(1) + QChar(0x1b) + QChar(0x7f) + QChar(u'\n');
    std::uniform_int_distribution<int> length(0, 10);
    std::uniform_int_distribution<int> pick(0, static_cast<int>(alphabet.size()) - 1);
    QString s;
    const int n = length(gen);
    for (int i = 0; i < n; ++i) {
        const QChar c = alphabet.at(pick(gen));
        if (c.isHighSurrogate()) {
            s += c;
            s += alphabet.at(alphabet.indexOf(c) + 1);
        } else if (!c.isLowSurrogate()) {
            s += c;
        }
    }
    return s;
}

std::vector<QString> valueCases()
{
    std::vector<QString> values;
    for (const char* v : kTrickyValues) values.push_back(tricky(v));
    std::mt19937 gen(20240611);
    for (int i = 0; i < 400; ++i) values.push_back(randomText(gen));
    return values;
}

class IniFormat : public ::testing::Test {
protected:
    QString freshPath() { return dir_.filePath(QStringLiteral("f%1.ini").arg(++files_)); }

    static QByteArray read(const QString& path)
    {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    static void write(const QString& path, const QByteArray& bytes)
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }

    QTemporaryDir dir_;
    int files_ = 0;
};

TEST_F(IniFormat, WeReadWhatQSettingsWritesAsQSettingsReadsIt)
{
    const std::vector<QString> values = valueCases();
    const QString path = freshPath();
    {
        QSettings s(path, QSettings::IniFormat);
        for (std::size_t i = 0; i < values.size(); ++i) s.setValue(QStringLiteral("s/k%1").arg(i), values[i]);
        s.setValue("lists/two", QStringList{"a", " b ", "c,d"});
        s.setValue("lists/at", QStringList{"@x", "y"});
        s.setValue("General/x", "in a section named General");
        s.setValue("top", "before any section");
        s.setValue(QString::fromUtf8("odd keys/a b=c;d\xc3\xa9\xe6\x97\xa5%"), "k1");
        s.sync();
        ASSERT_EQ(s.status(), QSettings::NoError);
    }
    const Document doc = Document::parse(read(path));
    EXPECT_TRUE(doc.clean()) << doc.problems().front().what.toStdString();
    const QSettings reference(path, QSettings::IniFormat);
    for (std::size_t i = 0; i < values.size(); ++i) {
        const QString key = QStringLiteral("k%1").arg(i);
        const QString expected = reference.value("s/" + key).toString();
        EXPECT_EQ(doc.value("s", key).value_or("<missing>"), expected)
            << "value " << i << ": \"" << values[i].toStdString() << "\"";
    }
    EXPECT_EQ(doc.value("lists", "two"), "a,  b , c,d");
    EXPECT_EQ(doc.value("lists", "at"), "@x, y");
    EXPECT_EQ(doc.value("General", "x"), "in a section named General");
    EXPECT_EQ(doc.value("", "top"), "before any section");
    EXPECT_EQ(doc.keys("odd keys"), QStringList{QString::fromUtf8("a b=c;d\xc3\xa9\xe6\x97\xa5%")});
}

TEST_F(IniFormat, QSettingsReadsWhatWeWriteAndAFreshFileIsTheSameBytes)
{
    const std::vector<QString> values = valueCases();
    // QSettings orders the keys of a new section as text; so do we here.
    std::vector<std::pair<QString, QString>> keyed;
    for (std::size_t i = 0; i < values.size(); ++i) keyed.emplace_back(QStringLiteral("k%1").arg(i, 4, 10, QChar(u'0')), values[i]);
    Document ours;
    for (const auto& [key, value] : keyed) ours.set("s", key, value);
    const QString oursPath = freshPath();
    write(oursPath, ours.serialize());

    const QString theirsPath = freshPath();
    {
        QSettings s(theirsPath, QSettings::IniFormat);
        for (const auto& [key, value] : keyed) s.setValue("s/" + key, value);
    }
    EXPECT_EQ(ours.serialize(), read(theirsPath));

    const QSettings reference(oursPath, QSettings::IniFormat);
    EXPECT_EQ(reference.status(), QSettings::NoError);
    const Document again = Document::parse(read(oursPath));
    EXPECT_TRUE(again.clean());
    for (const auto& [key, value] : keyed) {
        EXPECT_EQ(reference.value("s/" + key).toString(), value) << "\"" << value.toStdString() << "\"";
        EXPECT_EQ(again.value("s", key), value) << "\"" << value.toStdString() << "\"";
    }
}

TEST_F(IniFormat, SectionAndKeyNamesRoundTripBothWays)
{
    const QString names[] = {"player1", "a b", "x=y", "semi;colon", "per%cent", "Zo\u00eb", "\u65e5\u672c",
                             "General", "[br]", "dot.dash-under_", "\U0001F3B0"};
    Document ours;
    for (const QString& section : names) {
        for (const QString& key : names) ours.set(section, key, section + "|" + key);
    }
    const QString path = freshPath();
    write(path, ours.serialize());
    QSettings reference(path, QSettings::IniFormat);
    ASSERT_EQ(reference.status(), QSettings::NoError);
    const Document again = Document::parse(read(path));
    for (const QString& section : names) {
        for (const QString& key : names) {
            EXPECT_EQ(reference.value(section + "/" + key).toString(), section + "|" + key);
            EXPECT_EQ(again.value(section, key), section + "|" + key);
        }
    }
}

// Hand-written value text (say from an editor): every line whose quotes are
// balanced and that does not end in a lone backslash reads as QSettings reads
// it. (Those two QSettings carries into the next line; we keep to the line.)
TEST_F(IniFormat, HandWrittenValuesReadAsQSettingsReadsThem)
{
    const QByteArray alphabet = " \t\"\\,;=@axnv07F(\xc3\xa9)";
    std::mt19937 gen(7);
    std::uniform_int_distribution<int> length(0, 12);
    std::uniform_int_distribution<int> pick(0, static_cast<int>(alphabet.size()) - 1);
    QByteArray file = "[s]\n";
    std::vector<int> kept;
    for (int i = 0; i < 3000; ++i) {
        QByteArray value;
        const int n = length(gen);
        for (int j = 0; j < n; ++j) {
            const char c = alphabet.at(pick(gen));
            if (static_cast<unsigned char>(c) >= 0x80) value += "\xc3\xa9";
            else value += c;
        }
        bool inQuotes = false, dangling = false;
        for (int j = 0; j < value.size(); ++j) {
            if (value[j] == '\\') {
                if (j + 1 < value.size()) ++j;
                else dangling = true;
            } else if (value[j] == '"') {
                inQuotes = !inQuotes;
            } else if (value[j] == ';' && !inQuotes) {
                break;
            }
        }
        if (inQuotes || dangling) continue;
        file += "k" + QByteArray::number(i) + "=" + value + "\n";
        kept.push_back(i);
    }
    const QString path = freshPath();
    write(path, file);
    const QSettings reference(path, QSettings::IniFormat);
    const Document doc = Document::parse(file);
    EXPECT_GT(kept.size(), 1000u);
    for (const int i : kept) {
        const QString key = QStringLiteral("k%1").arg(i);
        EXPECT_EQ(doc.value("s", key).value_or("<missing>"), textOf(reference.value("s/" + key))) << "line k" << i;
    }
}

// Damage costs at most its own line, unlike in QSettings.
TEST(IniDamage, AStrayQuoteCostsOnlyItsOwnLine)
{
    const Document doc = Document::parse("[player2]\ncurrentplayer=\"bob\nbank=5\n[player3]\nbank=7\n");
    EXPECT_FALSE(doc.clean());
    EXPECT_EQ(doc.value("player2", "currentplayer"), "bob");
    EXPECT_EQ(doc.value("player2", "bank"), "5");
    EXPECT_EQ(doc.value("player3", "bank"), "7");
    // Written back, the line is whole again and QSettings reads the same.
    const Document again = Document::parse(doc.serialize());
    EXPECT_TRUE(again.clean());
    EXPECT_EQ(again.value("player2", "currentplayer"), "bob");
    EXPECT_EQ(again.value("player3", "bank"), "7");
}

TEST(IniDamage, KeysUnderABrokenHeaderAreDroppedNotMerged)
{
    struct Case {
        const char* name;
        QByteArray bytes;
        const char* lostSection;
    };
    const Case cases[] = {
        {"header without [", "[player5]\nbank=5\nCplayer6]\nbank=6\n", "player6"},
        {"header without ]", "[player5]\nbank=5\n[player6\nbank=6\n", "player6"},
        {"header lost in junk", bytesOf("[player5]\nbank=5\n\x01\x02junk\nbank=6\n"), "player6"},
        {"junk with a bracket", bytesOf("[player5]\nbank=5\nx\x01]y\nbank=6\n"), "player6"},
    };
    for (const Case& c : cases) {
        const Document doc = Document::parse(c.bytes);
        EXPECT_FALSE(doc.clean()) << c.name;
        EXPECT_EQ(doc.value("player5", "bank"), "5") << c.name;
        EXPECT_FALSE(doc.value(c.lostSection, "bank")) << c.name;
        EXPECT_EQ(doc.keys("player5"), QStringList{"bank"}) << c.name;
    }
}

TEST(IniDamage, JunkInsideASectionCostsOnlyItsLine)
{
    const QByteArray bytes = bytesOf("[player1]\nbank=1\n\x01\x02\x03\xff\nwager=2\nthis line has no equals sign\ngames=3\n");
    const Document doc = Document::parse(bytes);
    EXPECT_FALSE(doc.clean());
    EXPECT_EQ(doc.problems().size(), 2u);
    EXPECT_EQ(doc.value("player1", "bank"), "1");
    EXPECT_EQ(doc.value("player1", "wager"), "2");
    EXPECT_EQ(doc.value("player1", "games"), "3");
}

TEST(IniDamage, AHeaderBehindNulBytesStillNamesItsSection)
{
    const Document doc = Document::parse(bytesOf("[player2]\nbank=2\n\0\0\0[player3]\nbank=3\n"));
    EXPECT_FALSE(doc.clean());
    EXPECT_EQ(doc.value("player2", "bank"), "2");
    EXPECT_EQ(doc.value("player3", "bank"), "3");
}

TEST(IniDamage, UntouchedCleanLinesAreWrittenBackByteForByte)
{
    const QByteArray bytes = "; a comment\n[future]\nlist = a, b\nobj=@Variant(\\0\\0\\0\\x7f)\n\n[player1]\nbank=  5 \n";
    Document doc = Document::parse(bytes);
    ASSERT_TRUE(doc.clean());
    doc.set("player1", "bank", "5");  // the same text: the line stays as it is
    EXPECT_EQ(doc.serialize(), "; a comment\n\n[future]\nlist = a, b\nobj=@Variant(\\0\\0\\0\\x7f)\n\n[player1]\nbank=  5 \n");
    doc.set("player1", "bank", "6");
    doc.set("player1", "name", " x ");
    EXPECT_TRUE(doc.serialize().endsWith("[player1]\nbank=6\nname=\" x \"\n"));
}

} // namespace
} // namespace slots::test
