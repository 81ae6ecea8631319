// Sound output: the recording double, and the Qt player on a
// machine that may have no audio output at all.

#include <fcntl.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <QDataStream>
#include <QFile>
#include <QTemporaryDir>
#include <QUrl>
#include <gtest/gtest.h>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "guiapp.h"
#include "stderrcapture.h"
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

long long lineCount(const std::string& text) { return std::count(text.begin(), text.end(), '\n'); }

using Clock = std::chrono::steady_clock;
double msSince(Clock::time_point t) { return std::chrono::duration<double, std::milli>(Clock::now() - t).count(); }

// Plays every sound (117 in a loop) and an unknown one; returns the slowest play in ms.
double playAll(QtSoundPlayer& player)
{
    double slowest = 0;
    for (const int id : {124, 116, 999}) {
        const auto t = Clock::now();
        player.play(id);
        slowest = std::max(slowest, msSince(t));
    }
    for (const int id : kSoundIds) {
        const auto t = Clock::now();
        player.play(id, id == 117);
        slowest = std::max(slowest, msSince(t));
    }
    return slowest;
}

// A sound server address for the player alone, restored afterwards.
class ServerAddress {
public:
    explicit ServerAddress(const std::string& address)
    {
        if (const char* old = std::getenv("PULSE_SERVER")) {
            old_ = old;
            hadOld_ = true;
        }
        ::setenv("PULSE_SERVER", address.c_str(), 1);
    }
    ~ServerAddress()
    {
        if (hadOld_) {
            ::setenv("PULSE_SERVER", old_.c_str(), 1);
        } else {
            ::unsetenv("PULSE_SERVER");
        }
    }

private:
    std::string old_;
    bool hadOld_ = false;
};

TEST(QtSoundPlayer, WithoutASoundServerItIsSilentAndSaysSoInOneLine)
{
    guiApp();
#if SLOTS_TEST_HAVE_ASSETS
    slots_init_assets();  // the real sounds, as the machine loads them
#endif
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const ServerAddress nowhere("unix:" + dir.filePath(QStringLiteral("no-server")).toStdString());
    StderrCapture capture;
    const auto start = Clock::now();
    double slowestPlay = 0;
    {
        QtSoundPlayer player;
        EXPECT_FALSE(player.audioAvailable());
        slowestPlay = playAll(player);
#if SLOTS_TEST_HAVE_ASSETS
        EXPECT_EQ(player.current(), 117);
#endif
    }
    const double total = msSince(start);
    const std::string log = capture.finish();
    EXPECT_EQ(lineCount(log), 1) << log;
    EXPECT_NE(log.find("No audio output"), std::string::npos) << log;
    EXPECT_LT(total, 500.0);  // a missing socket fails at once
    EXPECT_LT(slowestPlay, 5.0);
}

// A server that takes the connection and never answers: the player waits for
// it about a second at start-up, and never again; plays return at once and
// closing does not hang.
TEST(QtSoundPlayer, AServerThatNeverAnswersHoldsNothingUp)
{
    guiApp();
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const std::string path = dir.filePath(QStringLiteral("mute")).toStdString();
    const int listener = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    ASSERT_GE(listener, 0);
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    std::strncpy(addr.sun_path, path.c_str(), sizeof addr.sun_path - 1);
    ASSERT_EQ(::bind(listener, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
    ASSERT_EQ(::listen(listener, 4), 0);  // connections wait in the backlog, unread
    const ServerAddress mute("unix:" + path);

    StderrCapture capture;
    const auto start = Clock::now();
    double constructed = 0, slowestPlay = 0, closing = 0;
    {
        QtSoundPlayer player(QStringLiteral("qrc:/nowhere/%1.wav"));
        constructed = msSince(start);
        EXPECT_FALSE(player.audioAvailable());
        slowestPlay = playAll(player);
        closing = msSince(start);
    }
    closing = msSince(start) - closing;
    ::close(listener);
    const std::string log = capture.finish();
    EXPECT_GE(constructed, 900.0);
    EXPECT_LT(constructed, 1500.0);
    EXPECT_LT(slowestPlay, 5.0);
    EXPECT_LT(closing, 500.0);
    // One line for the missing sounds, one for the silent server.
    EXPECT_EQ(lineCount(log), 2) << log;
    EXPECT_NE(log.find("does not answer"), std::string::npos) << log;
}

TEST(QtSoundPlayer, MissingAndMalformedSoundsPlayNothing)
{
    guiApp();
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    auto write = [&dir](int id, const QByteArray& bytes) {
        QFile f(dir.filePath(QStringLiteral("RESOURCE_ID_%1.wav").arg(id)));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    };
    for (const int id : {101, 117, 124}) write(id, silentWave(id == 117 ? 2205 : 441));
    write(102, silentWave(441).left(60));  // cut short
    QByteArray stereo = silentWave(441);
    stereo[22] = 2;  // two channels
    write(103, stereo);
    write(104, QByteArray("not a sound at all"));
    const QString pattern = QUrl::fromLocalFile(dir.path()).toString() + QStringLiteral("/RESOURCE_ID_%1.wav");
    const ServerAddress nowhere("unix:" + dir.filePath(QStringLiteral("no-server")).toStdString());

    StderrCapture capture;
    const auto start = Clock::now();
    {
        QtSoundPlayer player(pattern);
        for (const int id : {101, 117, 124}) EXPECT_TRUE(player.hasSound(id)) << id;
        for (const int id : {102, 103, 104, 105, 106}) EXPECT_FALSE(player.hasSound(id)) << id;

        player.play(124);
        EXPECT_EQ(player.current(), 124);
        player.play(117, true);
        EXPECT_EQ(player.current(), 117);
        player.play(102);  // unusable: nothing plays, and 117 has been cut
        EXPECT_EQ(player.current(), 0);
        player.play(101);
        player.play(101);  // the same sound again starts over
        EXPECT_EQ(player.current(), 101);
    }
    EXPECT_LT(msSince(start), 500.0);
    const std::string log = capture.finish();
    // One line for the sounds, with each reason once; one for the missing server.
    EXPECT_EQ(lineCount(log), 2) << log;
    EXPECT_NE(log.find("21 of 24 sounds stay silent"), std::string::npos) << log;
    EXPECT_NE(log.find("shorter than its RIFF header says: 102"), std::string::npos) << log;
    EXPECT_NE(log.find("not mono: 103"), std::string::npos) << log;
    EXPECT_NE(log.find("not a RIFF WAVE file: 104"), std::string::npos) << log;
    EXPECT_NE(log.find("not found: 106 107"), std::string::npos) << log;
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
