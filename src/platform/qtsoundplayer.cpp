#include "qtsoundplayer.h"

#include <QFile>
#include <QLoggingCategory>
#include <QStringList>
#include <QUrl>

#include "pulseoutput.h"
#include "soundmixer.h"
#include "wavefile.h"

namespace slots {

namespace {

Q_LOGGING_CATEGORY(lcSound, "slots.sound")

// Larger files are not ours: refuse them before reading them into memory.
constexpr qint64 kMaxSoundBytes = 32 * 1024 * 1024;

// The file behind a sound's URL ("qrc:" for the embedded sounds).
QString soundPath(const QUrl& url)
{
    if (url.scheme() == QLatin1String("qrc")) return QLatin1Char(':') + url.path();
    if (url.isLocalFile()) return url.toLocalFile();
    return url.toString();  // a plain path
}

// The samples of one sound at the output rate; empty with `why` set when the
// file is missing or not a sound we can play.
audio::SoundMixer::Samples loadSound(const QString& path, QString& why)
{
    QFile file(path);
    if (!file.exists()) {
        why = QStringLiteral("not found");
        return {};
    }
    if (file.size() > kMaxSoundBytes) {
        why = QStringLiteral("larger than %1 MiB").arg(kMaxSoundBytes >> 20);
        return {};
    }
    if (!file.open(QIODevice::ReadOnly)) {
        why = file.errorString();
        return {};
    }
    const QByteArray bytes = file.readAll();
    audio::Pcm pcm;
    std::string error;
    if (!audio::decodeWave({reinterpret_cast<const std::uint8_t*>(bytes.constData()), std::size_t(bytes.size())},
                           pcm, error)) {
        why = QString::fromStdString(error);
        return {};
    }
    return audio::resample(pcm.samples, pcm.rate, QtSoundPlayer::kOutputRate);
}

} // namespace

QtSoundPlayer::QtSoundPlayer(const QString& pattern)
{
    std::vector<audio::SoundMixer::Samples> sounds;
    std::map<QString, QStringList> unusable;  // why -> the sounds
    for (const int id : kSoundIds) {
        QString why;
        audio::SoundMixer::Samples samples = loadSound(soundPath(QUrl(pattern.arg(id))), why);
        if (samples.empty()) {
            unusable[why] << QString::number(id);
            continue;
        }
        index_.emplace(id, int(sounds.size()));
        sounds.push_back(std::move(samples));
    }
    if (!unusable.empty()) {
        QStringList reasons;
        for (const auto& [why, ids] : unusable) reasons << why + QLatin1String(": ") + ids.join(u' ');
        qCInfo(lcSound, "%zu of %zu sounds stay silent (%s).", kSoundIds.size() - sounds.size(), kSoundIds.size(),
               qPrintable(reasons.join(QStringLiteral("; "))));
    }
    mixer_ = std::make_unique<audio::SoundMixer>(std::move(sounds));
    audio::SoundMixer* mixer = mixer_.get();
    output_ = std::make_unique<audio::PulseOutput>(
        [mixer](std::int16_t* out, std::size_t frames) { mixer->render(out, frames); },
        [](const std::string& line) { qCInfo(lcSound, "%s", line.c_str()); },
        audio::PulseOutput::Settings{kOutputRate});
    audioAvailable_ = output_->waitWhileOpening(std::chrono::milliseconds(1000)) == audio::PulseOutput::State::Open;
}

QtSoundPlayer::~QtSoundPlayer() = default;

bool QtSoundPlayer::hasSound(int resourceId) const
{
    return index_.count(resourceId) != 0;
}

void QtSoundPlayer::play(int resourceId, bool loop)
{
    const auto it = index_.find(resourceId);
    currentId_ = it == index_.end() ? 0 : resourceId;
    mixer_->start(it == index_.end() ? -1 : it->second, loop);
    output_->reopenIfClosed();
}

} // namespace slots
