#pragma once
// One game per settings folder.
//
// The game takes the guard at start-up, before it touches the store. The
// guard holds an flock(2) on "zelslots.instance" in the store folder: the
// kernel drops it when the process ends, however it ends, so a killed game
// never leaves a stale lock. The first instance also listens on a local
// socket named after the folder; a second start asks it over that socket to
// bring its window to the front, and then must leave the store alone.

#include <QObject>
#include <QString>

class QLocalServer;

namespace slots {

class InstanceGuard : public QObject {
    Q_OBJECT
public:
    enum class Outcome {
        First,              // this is the only game on the folder
        FirstUnsure,        // goes on, but could not make sure it runs once
        AlreadyRunning,     // another game has the folder; it was asked to come forward
        AlreadyRunningUnreachable,  // another game has the folder and did not answer
    };

    // `folder` is the store folder (storeFolder() in the game).
    explicit InstanceGuard(QString folder, QObject* parent = nullptr);
    ~InstanceGuard() override;

    // Takes the guard. Waits at most about a second for a running game to answer.
    Outcome acquire();
    Outcome outcome() const { return outcome_; }
    // A sentence for the player about the outcome; empty for First.
    QString message() const { return message_; }
    // True when this process may use the store.
    bool mayUseStore() const { return outcome_ == Outcome::First || outcome_ == Outcome::FirstUnsure; }

    // The local socket name of a folder: derived from its canonical path and the user.
    static QString serverName(const QString& folder);
    QString lockPath() const;

Q_SIGNALS:
    // A second start asked this game to bring its window to the front.
    void activationRequested();

private:
    bool askRunningGame();
    void listen();

    QString folder_;
    int lockFd_ = -1;
    QLocalServer* server_ = nullptr;
    Outcome outcome_ = Outcome::FirstUnsure;
    QString message_;
};

} // namespace slots
