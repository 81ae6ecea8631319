// Checks the embedded assets against the sizes and formats the game relies on:
// every path is present, nothing extra hides in the folders, pictures have
// their exact pixel sizes and transparency, sounds their exact WAVE format.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QtEndian>
#include <algorithm>
#include <cstdlib>
#include <vector>

#include "assets.h"

namespace {

class Assets : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { slots_init_assets(); }
};

QString num2(int n) { return QString::asprintf("%02d", n); }

// --- pictures -------------------------------------------------------------

struct PictureCase {
  QString path;
  int width;
  int height;
  bool seeThrough;  // laid over another picture, so it needs transparent pixels
};

std::vector<PictureCase> pictureCases() {
  std::vector<PictureCase> c = {
      {QStringLiteral(":/pictures/background.png"), 820, 595, false},
      {QStringLiteral(":/pictures/thiswin.png"), 125, 23, false},
      {QStringLiteral(":/pictures/lastbet.png"), 121, 23, false},
      {QStringLiteral(":/pictures/flags.png"), 254, 350, false},
      {QStringLiteral(":/pictures/win.png"), 150, 30, false},
      {QStringLiteral(":/pictures/lose.png"), 150, 30, false},
      {QStringLiteral(":/pictures/joker.png"), 100, 153, false},
      {QStringLiteral(":/pictures/icon.png"), 32, 32, false},
      {QStringLiteral(":/pictures/about.png"), 35, 35, false},
      {QStringLiteral(":/pictures/paytable.png"), 500, 378, false},
      {QStringLiteral(":/pictures/buttons/doubleup.png"), 90, 80, false},
      {QStringLiteral(":/pictures/buttons/takewin.png"), 160, 40, false},
      {QStringLiteral(":/pictures/buttons/red.png"), 64, 26, false},
      {QStringLiteral(":/pictures/buttons/cancel.png"), 100, 26, false},
      {QStringLiteral(":/pictures/buttons/black.png"), 64, 26, false},
  };
  for (int r = 1; r <= 5; ++r) c.push_back({QStringLiteral(":/pictures/reel%1.png").arg(r), 125, 3625, false});
  for (int k = 1; k <= 50; ++k) c.push_back({QStringLiteral(":/pictures/linepics/%1.png").arg(num2(k)), 45, 25, false});
  for (int k = 1; k <= 12; ++k)
    c.push_back({QStringLiteral(":/pictures/imagelist1/%1.png").arg(num2(k)), 125, 125, false});
  for (int k = 1; k <= 24; ++k)
    c.push_back({QStringLiteral(":/pictures/imagelist2/%1.png").arg(num2(k)), 125, 125, k >= 9});
  for (int k = 1; k <= 9; ++k) {
    const bool large = k <= 5;
    c.push_back({QStringLiteral(":/pictures/cards/%1.png").arg(num2(k)), large ? 100 : 50, large ? 153 : 50, false});
  }
  for (const char* name : {"bet1", "bet2", "bet3", "bet5", "bet10", "bet20", "play1", "play5", "play10", "play15",
                           "play25", "autoon", "autooff", "coinsin", "notes"})
    c.push_back({QStringLiteral(":/pictures/buttons/%1.png").arg(QLatin1String(name)), 90, 40, false});
  return c;
}

bool hasTransparentPixel(const QImage& img) {
  const QImage argb = img.convertToFormat(QImage::Format_ARGB32);
  for (int y = 0; y < argb.height(); ++y)
    for (int x = 0; x < argb.width(); ++x)
      if (qAlpha(argb.pixel(x, y)) == 0) return true;
  return false;
}

bool hasOpaquePixel(const QImage& img) {
  const QImage argb = img.convertToFormat(QImage::Format_ARGB32);
  for (int y = 0; y < argb.height(); ++y)
    for (int x = 0; x < argb.width(); ++x)
      if (qAlpha(argb.pixel(x, y)) == 255) return true;
  return false;
}

TEST_F(Assets, EveryPictureIsAPngOfItsExactSize) {
  for (const PictureCase& c : pictureCases()) {
    SCOPED_TRACE(c.path.toStdString());
    QImageReader reader(c.path);
    EXPECT_EQ(reader.format(), QByteArray("png"));
    const QImage img = reader.read();
    ASSERT_FALSE(img.isNull()) << reader.errorString().toStdString();
    EXPECT_EQ(img.width(), c.width);
    EXPECT_EQ(img.height(), c.height);
    EXPECT_TRUE(hasOpaquePixel(img)) << "nothing drawn";
  }
}

TEST_F(Assets, OverlaysAreSeeThroughAndTilesAreSolid) {
  for (const PictureCase& c : pictureCases()) {
    SCOPED_TRACE(c.path.toStdString());
    const QImage img(c.path);
    ASSERT_FALSE(img.isNull());
    if (c.seeThrough) {
      EXPECT_TRUE(img.hasAlphaChannel());
      EXPECT_TRUE(hasTransparentPixel(img));
    } else if (c.path.contains(QLatin1String("imagelist")) || c.path.contains(QLatin1String("reel")) ||
               c.path.endsWith(QLatin1String("background.png"))) {
      // Reel cells and frames replace what is under them; a hole would show
      // whatever the window had painted there before.
      EXPECT_FALSE(hasTransparentPixel(img));
    }
  }
}

TEST_F(Assets, LinePicturesForPlayedAndUnplayedLinesDiffer) {
  // A played line's marker is coloured, the unplayed one grey: the game tells
  // them apart only by picture.
  for (int k = 1; k <= 25; ++k) {
    SCOPED_TRACE(k);
    const QImage played(QStringLiteral(":/pictures/linepics/%1.png").arg(num2(k)));
    const QImage unplayed(QStringLiteral(":/pictures/linepics/%1.png").arg(num2(k + 25)));
    ASSERT_FALSE(played.isNull());
    ASSERT_FALSE(unplayed.isNull());
    EXPECT_NE(played.convertToFormat(QImage::Format_ARGB32), unplayed.convertToFormat(QImage::Format_ARGB32));
    const QColor centreGrey = unplayed.pixelColor(4, 12);
    EXPECT_LE(std::abs(centreGrey.red() - centreGrey.blue()), 8) << "unplayed plate should be grey";
  }
}

TEST_F(Assets, ResourceFoldersHoldExactlyTheListedFiles) {
  struct Folder {
    QString dir;
    QStringList names;
  };
  auto numbered = [](int n) {
    QStringList l;
    for (int k = 1; k <= n; ++k) l << num2(k) + QStringLiteral(".png");
    return l;
  };
  QStringList buttons = {QStringLiteral("autooff.png"), QStringLiteral("autoon.png"), QStringLiteral("bet1.png"),
                         QStringLiteral("bet10.png"),   QStringLiteral("bet2.png"),   QStringLiteral("bet20.png"),
                         QStringLiteral("bet3.png"),    QStringLiteral("bet5.png"),   QStringLiteral("black.png"),
                         QStringLiteral("cancel.png"),  QStringLiteral("coinsin.png"), QStringLiteral("doubleup.png"),
                         QStringLiteral("notes.png"),   QStringLiteral("play1.png"),  QStringLiteral("play10.png"),
                         QStringLiteral("play15.png"),  QStringLiteral("play25.png"), QStringLiteral("play5.png"),
                         QStringLiteral("red.png"),     QStringLiteral("takewin.png")};
  QStringList sounds;
  for (int id = 101; id <= 125; ++id)
    if (id != 105) sounds << QStringLiteral("RESOURCE_ID_%1.wav").arg(id);
  const Folder folders[] = {
      {QStringLiteral(":/pictures/linepics"), numbered(50)},
      {QStringLiteral(":/pictures/imagelist1"), numbered(12)},
      {QStringLiteral(":/pictures/imagelist2"), numbered(24)},
      {QStringLiteral(":/pictures/cards"), numbered(9)},
      {QStringLiteral(":/pictures/buttons"), buttons},
      {QStringLiteral(":/sounds"), sounds},
  };
  for (const Folder& f : folders) {
    SCOPED_TRACE(f.dir.toStdString());
    QStringList found = QDir(f.dir).entryList(QDir::Files, QDir::Name);
    QStringList want = f.names;
    found.sort();
    want.sort();
    EXPECT_EQ(found, want);
  }
}

// --- sounds ---------------------------------------------------------------

struct SoundCase {
  int id;
  qint64 bytes;
  quint32 rate;
  quint16 bits;
};

const SoundCase kSounds[] = {
    {101, 2696, 11025, 8},    {102, 6132, 11025, 8},    {103, 7844, 11025, 8},   {104, 7844, 11025, 8},
    {106, 19456, 11025, 8},   {107, 21496, 11025, 8},   {108, 21508, 11025, 8},  {109, 26068, 11025, 8},
    {110, 26632, 11025, 8},   {111, 32336, 11025, 8},   {112, 35660, 11025, 16}, {113, 54296, 11025, 8},
    {114, 153796, 11025, 8},  {115, 639284, 44100, 8},  {116, 12420, 44100, 8},  {117, 203648, 11025, 8},
    {118, 73856, 22050, 8},   {119, 23152, 44100, 8},   {120, 20600, 44100, 8},  {121, 19292, 44100, 8},
    {122, 18088, 44100, 8},   {123, 16148, 44100, 8},   {124, 4512, 22050, 16},  {125, 5668, 11025, 8},
};

struct Wave {
  quint16 format = 0, channels = 0, blockAlign = 0, bits = 0;
  quint32 rate = 0, byteRate = 0, riffSize = 0;
  std::vector<int> samples;  // centred: 8-bit as -128..127, 16-bit as is
  bool ok = false;
};

// Reads a canonical PCM file: RIFF, a 16-byte fmt chunk, then the data chunk.
Wave readWave(const QByteArray& b) {
  Wave w;
  if (b.size() < 44 || b.mid(0, 4) != "RIFF" || b.mid(8, 4) != "WAVE" || b.mid(12, 4) != "fmt " ||
      b.mid(36, 4) != "data")
    return w;
  const auto* d = reinterpret_cast<const uchar*>(b.constData());
  w.riffSize = qFromLittleEndian<quint32>(d + 4);
  if (qFromLittleEndian<quint32>(d + 16) != 16) return w;
  w.format = qFromLittleEndian<quint16>(d + 20);
  w.channels = qFromLittleEndian<quint16>(d + 22);
  w.rate = qFromLittleEndian<quint32>(d + 24);
  w.byteRate = qFromLittleEndian<quint32>(d + 28);
  w.blockAlign = qFromLittleEndian<quint16>(d + 32);
  w.bits = qFromLittleEndian<quint16>(d + 34);
  const quint32 dataSize = qFromLittleEndian<quint32>(d + 40);
  if (dataSize != quint32(b.size() - 44)) return w;
  const int step = w.bits / 8;
  if (step != 1 && step != 2) return w;
  for (quint32 i = 0; i + step <= dataSize; i += step)
    w.samples.push_back(step == 1 ? int(d[44 + i]) - 128 : int(qFromLittleEndian<qint16>(d + 44 + i)));
  w.ok = true;
  return w;
}

QByteArray soundBytes(int id) {
  QFile f(QStringLiteral(":/sounds/RESOURCE_ID_%1.wav").arg(id));
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

TEST_F(Assets, EverySoundIsMonoPcmWithItsExactFormatAndSize) {
  for (const SoundCase& s : kSounds) {
    SCOPED_TRACE(s.id);
    const QByteArray bytes = soundBytes(s.id);
    EXPECT_EQ(bytes.size(), s.bytes);
    const Wave w = readWave(bytes);
    ASSERT_TRUE(w.ok) << "not a canonical PCM WAVE file";
    EXPECT_EQ(w.riffSize, quint32(s.bytes - 8));
    EXPECT_EQ(w.format, 1);
    EXPECT_EQ(w.channels, 1);
    EXPECT_EQ(w.rate, s.rate);
    EXPECT_EQ(w.bits, s.bits);
    EXPECT_EQ(w.blockAlign, s.bits / 8);
    EXPECT_EQ(w.byteRate, s.rate * (s.bits / 8));
  }
}

TEST_F(Assets, SoundsAreAudibleAndNeverClip) {
  for (const SoundCase& s : kSounds) {
    SCOPED_TRACE(s.id);
    const Wave w = readWave(soundBytes(s.id));
    ASSERT_TRUE(w.ok);
    const int fullScale = s.bits == 8 ? 128 : 32768;
    const auto [lo, hi] = std::minmax_element(w.samples.begin(), w.samples.end());
    // Touching either rail means the waveform was cut off.
    EXPECT_GT(*lo, -fullScale + 1);
    EXPECT_LT(*hi, fullScale - 1);
    // And loud enough to hear: a peak of at least a third of full scale.
    EXPECT_GE(std::max(-*lo, *hi), fullScale / 3);
  }
}

TEST_F(Assets, OneShotSoundsEndInSilence) {
  // A sound cut off at full swing ends in a click.
  for (const SoundCase& s : kSounds) {
    if (s.id == 117) continue;  // the loop runs straight on into its start
    SCOPED_TRACE(s.id);
    const Wave w = readWave(soundBytes(s.id));
    ASSERT_TRUE(w.ok);
    const int fullScale = s.bits == 8 ? 128 : 32768;
    EXPECT_LE(std::abs(w.samples.back()), fullScale / 64);
    EXPECT_LE(std::abs(w.samples.front()), fullScale / 64);
  }
}

TEST_F(Assets, FreeGameMusicLoopsWithoutAJumpAtTheSeam) {
  const Wave w = readWave(soundBytes(117));
  ASSERT_TRUE(w.ok);
  ASSERT_GT(w.samples.size(), 2u);
  // The step from the last sample back to the first must look like any
  // ordinary step inside the music, not like a cut.
  std::vector<int> steps;
  for (std::size_t i = 1; i < w.samples.size(); ++i) steps.push_back(std::abs(w.samples[i] - w.samples[i - 1]));
  std::nth_element(steps.begin(), steps.begin() + steps.size() * 99 / 100, steps.end());
  const int typical = steps[steps.size() * 99 / 100];
  EXPECT_LE(std::abs(w.samples.front() - w.samples.back()), std::max(typical, 2));
}

}  // namespace
