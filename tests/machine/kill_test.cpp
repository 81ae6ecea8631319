// The game killed for real (SIGKILL, which it cannot handle) at random moments
// of autoplay, series and gambles, at least thirty times in a row on one store.
// After each kill a fresh start must find the file whole, every other player
// as it was, and exactly the money of the game's last step on the disk (or of
// the step whose write the kill cut, if that write had landed).

#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <random>

#include "store/playerstore.h"

namespace slots::test {
namespace {

struct Run {
    QString output;
    int status = -1;
};

class KillTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(dir_.isValid()); }

    QProcessEnvironment environment() const {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), dir_.path());
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        return env;
    }
    // Starts the game playing and kills it after `ms` of wall time.
    QString playAndKill(unsigned seed, int ms) {
        QProcess p;
        p.setProcessEnvironment(environment());
        p.start(QStringLiteral(SLOTS_KILL_TARGET), {QStringLiteral("play"), QString::number(seed)});
        EXPECT_TRUE(p.waitForStarted(10000));
        p.waitForFinished(ms); // plays meanwhile; it never ends by itself
        p.kill();              // SIGKILL
        EXPECT_TRUE(p.waitForFinished(10000));
        return QString::fromUtf8(p.readAllStandardOutput());
    }
    QString recover() {
        QProcess p;
        p.setProcessEnvironment(environment());
        p.start(QStringLiteral(SLOTS_KILL_TARGET), {QStringLiteral("recover")});
        EXPECT_TRUE(p.waitForFinished(30000));
        EXPECT_EQ(p.exitCode(), 0);
        return QString::fromUtf8(p.readAllStandardOutput());
    }

    QTemporaryDir dir_;
};

TEST_F(KillTest, ThirtyKillsDuringPlayLoseAtMostTheGameInProgress) {
    // Five other players, who never play here.
    PlayerStore store(dir_.path());
    std::vector<PlayerRecord> others;
    for (int slot = 2; slot <= 6; ++slot) {
        PlayerRecord g;
        g.playerslot = std::to_string(slot);
        g.bank = 1000 * slot + 7;
        g.games = slot;
        g.currentplayer = "P" + std::to_string(slot);
        ASSERT_TRUE(store.save(g).ok);
        others.push_back(g);
    }
    PlayerRecord first;
    first.playerslot = "1";
    first.bank = 5000;
    first.reelspeed = 1;
    first.machinepay = 5;
    ASSERT_TRUE(store.save(first).ok);

    std::mt19937 timing(20261213);
    long long held = 5000;
    int cutWrites = 0, runsWithSaves = 0, seriesRestored = 0, stakesCredited = 0;
    for (unsigned kill = 1; kill <= 30; ++kill) {
        SCOPED_TRACE(kill);
        const int ms = 300 + static_cast<int>(timing() % 2500);
        const QStringList log = playAndKill(kill, ms).split(QLatin1Char('\n'), Qt::SkipEmptyParts);

        // What may be on the disk: the money of the last save that finished,
        // or of the one the kill cut if its rename had happened.
        std::vector<long long> allowed;
        long long lastDone = held;
        long long cut = -1;
        for (const QString& line : log) {
            if (line.startsWith(QLatin1String("S "))) cut = line.mid(2).toLongLong();
            if (line.startsWith(QLatin1String("D ")) && cut >= 0) {
                ASSERT_EQ(line, QStringLiteral("D 1")) << "a save failed";
                lastDone = cut;
                cut = -1;
            }
        }
        allowed.push_back(lastDone);
        if (cut >= 0) {
            allowed.push_back(cut);
            ++cutWrites;
        }
        runsWithSaves += log.size() > 1;

        // The recovery may save (a stake into the credit) before it reports.
        QString restored;
        for (const QString& line : recover().split(QLatin1Char('\n'), Qt::SkipEmptyParts))
            if (line.startsWith(QLatin1String("R "))) restored = line.trimmed();
        const QStringList r = restored.split(QLatin1Char(' '));
        ASSERT_EQ(r.size(), 6) << restored.toStdString();
        ASSERT_EQ(r[0], QStringLiteral("R"));
        const long long money = r[1].toLongLong();
        EXPECT_TRUE(std::find(allowed.begin(), allowed.end(), money) != allowed.end())
            << "restored " << money << ", the last step held " << lastDone << " (cut: " << cut << ")";
        EXPECT_EQ(r[2], QStringLiteral("1")) << "the player who played";
        EXPECT_EQ(r[4], QStringLiteral("1")) << "the file reads cleanly";
        seriesRestored += r[3] == QLatin1String("free_series") || r[3] == QLatin1String("awaiting_collect");
        stakesCredited += r[5] == QLatin1String("1");
        held = money;

        // Every other player is as they were.
        for (const PlayerRecord& g : others) {
            PlayerRecord back;
            const LoadResult l = store.load(std::stoi(g.playerslot), back);
            EXPECT_EQ(l.failed, 0);
            EXPECT_EQ(back.bank, g.bank);
            EXPECT_EQ(back.games, g.games);
            EXPECT_EQ(back.currentplayer, g.currentplayer);
            EXPECT_TRUE(store.readExtras(std::stoi(g.playerslot)).empty());
        }
    }
    std::printf("kills: 30, runs that saved: %d, kills inside a write: %d, series restored: %d, stakes credited: %d\n",
                runsWithSaves, cutWrites, seriesRestored, stakesCredited);
    EXPECT_GE(runsWithSaves, 25) << "the game played between the kills";
    EXPECT_GE(seriesRestored, 1) << "some kills landed inside a series";
    EXPECT_GE(stakesCredited, 1) << "some kills landed inside a gamble";
}

} // namespace
} // namespace slots::test
