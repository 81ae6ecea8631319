// A record is written whole or not at all: a reader never sees a mix of an old
// and a new record, neither in another thread reading the file's bytes nor in
// another process reading through the store.

#include <QElapsedTimer>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <atomic>
#include <map>
#include <thread>

#include "storefixture.h"

namespace slots::test {
namespace {

// Every value of the record is n; the name says n too. The two records differ
// in length so that an overwrite in place would show.
PlayerRecord uniformRecord(int n)
{
    PlayerRecord g;
    g.playerslot = std::string("1");  // not = "1": GCC 12 -O3 gives a false -Wrestrict
    g.howmanyspins = g.soundonoff = g.machinepay = g.winroll = g.reelspeed = static_cast<std::int16_t>(n);
    g.amountinvested = g.wager = g.total = g.bank = g.games = n;
    g.currentplayer = QStringLiteral("player-%1").arg(n).toStdString();  // (GCC 12 -O3 warns on string +)
    return g;
}

constexpr int kOld = 1000;
constexpr int kNew = 2000;

// Reads [player1] of the raw file: key -> text.
std::map<QString, QString> parseSection(const QByteArray& bytes)
{
    std::map<QString, QString> values;
    bool inSection = false;
    for (const QByteArray& line : bytes.split('\n')) {
        if (line.startsWith('[')) {
            inSection = line == "[player1]";
            continue;
        }
        const int eq = line.indexOf('=');
        if (inSection && eq > 0) values[QString::fromUtf8(line.left(eq))] = QString::fromUtf8(line.mid(eq + 1));
    }
    return values;
}

enum class Seen { Missing, Whole, Mixed };

Seen classify(const std::map<QString, QString>& v)
{
    if (v.empty()) return Seen::Missing;
    if (v.size() != 11) return Seen::Mixed;
    const QString n = v.at("bank");
    if (n != QString::number(kOld) && n != QString::number(kNew)) return Seen::Mixed;
    for (const char* key : kRecordKeys) {
        const QString expected = QString(key) == "currentplayer" ? "player-" + n : n;
        if (!v.count(key) || v.at(key) != expected) return Seen::Mixed;
    }
    return Seen::Whole;
}

TEST_F(StoreTest, AThreadReadingTheFileNeverSeesAHalfWrittenRecord)
{
    ASSERT_TRUE(saveplayerrecord(uniformRecord(kOld)));
    std::atomic<bool> stop{false};
    std::atomic<long> reads{0}, mixed{0}, missing{0};
    const QString path = playersFile();
    std::thread reader([&] {
        while (!stop.load()) {
            QFile f(path);
            if (!f.open(QIODevice::ReadOnly)) {
                ++missing;  // never expected: rename(2) replaces the file in one step
                continue;
            }
            const Seen seen = classify(parseSection(f.readAll()));
            ++reads;
            if (seen == Seen::Mixed) ++mixed;
            if (seen == Seen::Missing) ++missing;
        }
    });
    for (int i = 0; i < 400; ++i) ASSERT_TRUE(saveplayerrecord(uniformRecord(i % 2 ? kOld : kNew)));
    stop = true;
    reader.join();
    EXPECT_GT(reads.load(), 0);
    EXPECT_EQ(mixed.load(), 0);
    EXPECT_EQ(missing.load(), 0);
}

TEST_F(StoreTest, AnotherProcessReadingTheStoreNeverSeesAHalfOldRecord)
{
    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("XDG_CONFIG_HOME", configHome());
    child.setProcessEnvironment(env);
    child.start(QStringLiteral(SLOTS_STORE_READER), {QStringLiteral("1500")});
    ASSERT_TRUE(child.waitForStarted(5000));

    QElapsedTimer clock;
    clock.start();
    int saves = 0;
    while (clock.elapsed() < 1200) {
        ASSERT_TRUE(saveplayerrecord(uniformRecord(saves++ % 2 ? kOld : kNew)));
    }
    ASSERT_TRUE(child.waitForFinished(10000));
    ASSERT_EQ(child.exitCode(), 0);
    const QString report = QString::fromUtf8(child.readAllStandardOutput()).trimmed();
    const auto match = QRegularExpression(R"(reads=(\d+) whole=(\d+) empty=(\d+) mixed=(\d+) kinds=(\d+))").match(report);
    ASSERT_TRUE(match.hasMatch()) << report.toStdString();
    EXPECT_GT(match.captured(2).toLong(), 0) << report.toStdString();
    EXPECT_EQ(match.captured(4).toLong(), 0) << report.toStdString();
    EXPECT_GT(saves, 10);
}

} // namespace
} // namespace slots::test
