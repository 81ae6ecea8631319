// Sound output: the recording double, and the Qt player on a
// machine that may have no audio output at all.

#include <QDataStream>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QUrl>
#include <gtest/gtest.h>
#include <atomic>

#include "guiapp.h"
#include "platform/qtsoundplayer.h"
#if SLOTS_TEST_HAVE_ASSETS
#include "assets.h"
#endif
#include "platform/recordingsoundplayer.h"

namespace slots::test {
namespace {

TEST(RecordingSoundPlayer, RecordsEveryPlayInOrder)
{
    RecordingSoundPlayer player;
    SoundPlayer& asPlayer = player;
    EXPECT_TRUE(player.empty());
    EXPECT_EQ(player.last(), (RecordingSoundPlayer::Play{0, false}));
    asPlayer.play(124);
    asPlayer.play(118);
    asPlayer.play(117, true);
    asPlayer.play(124);
    const std::vector<RecordingSoundPlayer::Play> expected{{124, false}, {118, false}, {117, true}, {124, false}};
    EXPECT_EQ(player.plays(), expected);
    EXPECT_EQ(player.ids(), (std::vector<int>{124, 118, 117, 124}));
    EXPECT_EQ(player.last(), (RecordingSoundPlayer::Play{124, false}));
    player.clear();
    EXPECT_TRUE(player.empty());
}

TEST(SoundIds, AreTheTwentyFourResourcesWithout105)
{
    EXPECT_EQ(kSoundIds.size(), 24u);
    EXPECT_EQ(std::count(kSoundIds.begin(), kSoundIds.end(), 105), 0);
    EXPECT_EQ(kSoundIds.back(), 117);  // loaded last, as the machine lists them
}

// A short silent RIFF WAVE file: PCM, one channel, 8 bits, 11025 Hz.
QByteArray silentWave(int samples)
{
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    out.setByteOrder(QDataStream::LittleEndian);
    out.writeRawData("RIFF", 4);
    out << quint32(36 + samples);
    out.writeRawData("WAVEfmt ", 8);
    out << quint32(16) << quint16(1) << quint16(1) << quint32(11025) << quint32(11025) << quint16(1) << quint16(8);
    out.writeRawData("data", 4);
    out << quint32(samples);
    bytes.append(QByteArray(samples, char(0x80)));
    return bytes;
}

// Counts the log lines written while it lives.
class LogCounter {
public:
    LogCounter() { previous_ = qInstallMessageHandler(&LogCounter::handle); count_ = 0; }
    ~LogCounter() { qInstallMessageHandler(previous_); }
    int count() const { return count_; }

private:
    static void handle(QtMsgType type, const QMessageLogContext& context, const QString& text)
    {
        ++count_;
        if (previous_) previous_(type, context, text);
    }
    static inline std::atomic<int> count_{0};
    static inline QtMessageHandler previous_ = nullptr;
};

TEST(QtSoundPlayer, ConstructsAndPlaysAllSoundsPromptlyWithAtMostOneLogLine)
{
    guiApp();
#if SLOTS_TEST_HAVE_ASSETS
    slots_init_assets();  // the real sounds, as the machine loads them
#endif
    LogCounter log;
    QElapsedTimer clock;
    clock.start();
    QtSoundPlayer player;
    for (const int id : kSoundIds) player.play(id, id == 117);
    player.play(999);
    // Constructing and playing all 24 returns promptly, whatever the machine has.
    EXPECT_LT(clock.elapsed(), 2000);
    // Qt loads and reports in the background: give it time to say anything.
    QElapsedTimer settle;
    settle.start();
    while (settle.elapsed() < 700) QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    for (const int id : kSoundIds) player.play(id);
    QCoreApplication::processEvents();
    if (!player.audioAvailable()) {
        EXPECT_LE(log.count(), 1);
    }
}

TEST(QtSoundPlayer, MissingSoundsPlayNothing)
{
    guiApp();
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    for (const int id : {101, 117, 124}) {
        QFile f(dir.filePath(QStringLiteral("RESOURCE_ID_%1.wav").arg(id)));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(silentWave(id == 117 ? 2205 : 441));
    }
    const QString pattern = QUrl::fromLocalFile(dir.path()).toString() + QStringLiteral("/RESOURCE_ID_%1.wav");
    QElapsedTimer clock;
    clock.start();
    QtSoundPlayer player(pattern);
    EXPECT_TRUE(player.hasSound(101));
    EXPECT_TRUE(player.hasSound(117));
    EXPECT_TRUE(player.hasSound(124));
    EXPECT_FALSE(player.hasSound(102));
    EXPECT_FALSE(player.hasSound(105));

    player.play(124);
    EXPECT_EQ(player.current(), 124);
    player.play(117, true);
    EXPECT_EQ(player.current(), 117);
    player.play(102);  // missing: nothing plays, and 117 has been stopped
    EXPECT_EQ(player.current(), 0);
    player.play(101);
    player.play(101);  // the same sound again starts over
    EXPECT_EQ(player.current(), 101);
    QCoreApplication::processEvents();
    EXPECT_LT(clock.elapsed(), 3000);
}

TEST(QtSoundPlayer, DefaultPlaceIsTheEmbeddedResources)
{
    guiApp();
#if SLOTS_TEST_HAVE_ASSETS
    slots_init_assets();
    for (const int id : kSoundIds) {
        EXPECT_TRUE(QFile::exists(QStringLiteral(":/sounds/RESOURCE_ID_%1.wav").arg(id))) << id;
    }
#endif
    QtSoundPlayer player;
    for (const int id : kSoundIds) {
        EXPECT_EQ(player.hasSound(id), QFile::exists(QStringLiteral(":/sounds/RESOURCE_ID_%1.wav").arg(id))) << id;
    }
}

} // namespace
} // namespace slots::test
