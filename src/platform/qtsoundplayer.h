#pragma once
// The real sound output: one QSoundEffect per built-in sound, loaded once.

#include <QString>
#include <map>
#include <memory>
#include <set>

#include "soundplayer.h"

class QSoundEffect;

namespace slots {

class QtSoundPlayer final : public SoundPlayer {
public:
    // Where sound n is found: %1 is replaced by n. The default is the sounds
    // embedded by slots_assets (call slots_init_assets() before constructing
    // the player, or the resources are not registered yet and every sound is
    // missing); tests pass a folder of their own.
    static constexpr const char* kResourcePattern = "qrc:/sounds/RESOURCE_ID_%1.wav";

    // Loads every sound of kSoundIds that exists (loading goes on in Qt's
    // worker thread). Needs a QGuiApplication (or QCoreApplication) and must be
    // used and destroyed on the thread that made it, before the application.
    explicit QtSoundPlayer(const QString& pattern = QString::fromLatin1(kResourcePattern));
    ~QtSoundPlayer() override;
    QtSoundPlayer(const QtSoundPlayer&) = delete;
    QtSoundPlayer& operator=(const QtSoundPlayer&) = delete;

    // Stops the sound that is playing, then starts sound `resourceId` from its
    // beginning, once or (loop) until the next play. Returns at once. A sound
    // that is missing, unknown or undecodable plays nothing (the one playing
    // is still stopped, as a new play always replaces it). Never plays on a
    // machine without audio output.
    void play(int resourceId, bool loop = false) override;

    // False when the machine had no audio output at construction: nothing
    // will ever play (hot-plugged devices are not picked up).
    bool audioAvailable() const { return audioAvailable_; }
    // True when sound `resourceId` exists at its place and was handed to Qt
    // for loading.
    bool hasSound(int resourceId) const;
    // The sound asked for last (started, or on a machine without audio
    // output, skipped); 0 before the first play or after a play of a sound
    // that does not exist.
    int current() const { return currentId_; }

private:
    std::set<int> found_;                                    // sounds that exist
    std::map<int, std::unique_ptr<QSoundEffect>> effects_;  // only with audio output
    QSoundEffect* current_ = nullptr;
    int currentId_ = 0;
    bool audioAvailable_ = false;
};

} // namespace slots
