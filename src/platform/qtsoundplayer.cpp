#include "qtsoundplayer.h"

#include <QAudioDevice>
#include <QFile>
#include <QLoggingCategory>
#include <QMediaDevices>
#include <QSoundEffect>
#include <QStringList>
#include <QUrl>

namespace slots {

namespace {

Q_LOGGING_CATEGORY(lcSound, "slots.sound")

// Qt's PulseAudio back end logs this line when no sound server answers. We
// log one line of our own instead, so a machine without audio gets one line.
QtMessageHandler previousHandler = nullptr;

void dropPulseConnectFailure(QtMsgType type, const QMessageLogContext& context, const QString& text)
{
    if (text.startsWith(QLatin1String("PulseAudioService: pa_context_connect() failed"))) return;
    if (previousHandler) previousHandler(type, context, text);
}

// Whether the machine has any audio output. The first query of QMediaDevices
// connects to the sound server (a local socket: fails at once when absent).
bool probeAudioOutput()
{
    previousHandler = qInstallMessageHandler(dropPulseConnectFailure);
    const bool any = !QMediaDevices::audioOutputs().isEmpty();
    qInstallMessageHandler(previousHandler);
    previousHandler = nullptr;
    return any;
}

// Whether the file behind a sound's URL is there. A missing resource would make
// QSoundEffect log an error per sound; we skip it and play nothing for it.
bool soundExists(const QUrl& url)
{
    if (url.scheme() == QLatin1String("qrc")) return QFile::exists(QLatin1Char(':') + url.path());
    if (url.isLocalFile()) return QFile::exists(url.toLocalFile());
    return url.isValid();
}

} // namespace

QtSoundPlayer::QtSoundPlayer(const QString& pattern)
{
    audioAvailable_ = probeAudioOutput();
    QStringList missing;
    for (const int id : kSoundIds) {
        const QUrl url(pattern.arg(id));
        if (!soundExists(url)) {
            missing << QString::number(id);
            continue;
        }
        found_.insert(id);
        // Without an audio output a QSoundEffect logs a line per sound once it
        // has loaded, and could never play: make none.
        if (!audioAvailable_) continue;
        auto effect = std::make_unique<QSoundEffect>();
        effect->setSource(url);  // decoded in Qt's sample-loading thread
        effects_.emplace(id, std::move(effect));
    }
    if (!audioAvailable_) {
        qCInfo(lcSound, "No audio output device: the machine plays no sound.");
    } else if (!missing.isEmpty()) {
        qCInfo(lcSound, "%lld of %zu sounds not found (%s): they play nothing.",
               static_cast<long long>(missing.size()), kSoundIds.size(), qPrintable(missing.join(u' ')));
    }
}

QtSoundPlayer::~QtSoundPlayer() = default;

bool QtSoundPlayer::hasSound(int resourceId) const
{
    return found_.count(resourceId) != 0;
}

void QtSoundPlayer::play(int resourceId, bool loop)
{
    // At most one sound at a time: stop the one playing (even when it is the
    // same sound, which then starts again from its beginning). Each sound has
    // its own effect, so no source is ever changed while it plays.
    if (current_) current_->stop();
    const auto it = effects_.find(resourceId);
    current_ = it == effects_.end() ? nullptr : it->second.get();
    currentId_ = hasSound(resourceId) ? resourceId : 0;
    if (!current_) return;  // missing sound, or no audio output
    current_->setLoopCount(loop ? QSoundEffect::Infinite : 1);
    current_->play();  // asynchronous; a sound still loading starts when ready
}

} // namespace slots
