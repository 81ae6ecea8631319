#include "instanceguard.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include "storefiles.h"

namespace slots {

namespace {

constexpr int kAnswerMillis = 1000;
const QByteArray kRequest = "raise\n";
const QByteArray kAnswer = "ok\n";

} // namespace

InstanceGuard::InstanceGuard(QString folder, QObject* parent) : QObject(parent), folder_(std::move(folder)) {}

InstanceGuard::~InstanceGuard()
{
    if (server_) server_->close();
    if (lockFd_ >= 0) ::close(lockFd_);  // drops the flock
}

QString InstanceGuard::lockPath() const { return folder_ + QStringLiteral("/zelslots.instance"); }

QString InstanceGuard::serverName(const QString& folder)
{
    QString canonical = QFileInfo(folder).canonicalFilePath();
    if (canonical.isEmpty()) canonical = QDir::cleanPath(QFileInfo(folder).absoluteFilePath());
    QCryptographicHash hash(QCryptographicHash::Sha256);
    hash.addData(QByteArray::number(::getuid()) + '\0');
    hash.addData(QFile::encodeName(canonical));
    return QStringLiteral("zelslots-") + QString::fromLatin1(hash.result().toHex().left(24));
}

InstanceGuard::Outcome InstanceGuard::acquire()
{
    if (lockFd_ >= 0 || outcome_ != Outcome::FirstUnsure || server_) return outcome_;

    QString unsure;
    const FileWrite folder = makeFolder(folder_);
    if (!folder.ok) {
        unsure = folder.reason;
    } else {
        // O_NONBLOCK: a FIFO in its place must not stop the start.
        const int fd = ::open(QFile::encodeName(lockPath()).constData(),
                              O_RDWR | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0600);
        struct stat st {};
        if (fd < 0) {
            unsure = reasonFromErrno(errno);
        } else if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
            ::close(fd);
            unsure = QStringLiteral("not a regular file");
        } else if (::flock(fd, LOCK_EX | LOCK_NB) == 0) {
            lockFd_ = fd;
        } else {
            const int error = errno;
            ::close(fd);
            if (error == EWOULDBLOCK) {
                // Another game holds the folder; the store is its own.
                const bool answered = askRunningGame();
                outcome_ = answered ? Outcome::AlreadyRunning : Outcome::AlreadyRunningUnreachable;
                message_ = answered ? QStringLiteral("The game is already running; it was asked to come to the front.")
                                    : QStringLiteral("The game is already running, but it did not answer.");
                return outcome_;
            }
            unsure = reasonFromErrno(error);
        }
    }

    if (lockFd_ < 0) {
        // Without the lock the socket is the only sign of a running game.
        if (askRunningGame()) {
            outcome_ = Outcome::AlreadyRunning;
            message_ = QStringLiteral("The game is already running; it was asked to come to the front.");
            return outcome_;
        }
        outcome_ = Outcome::FirstUnsure;
        message_ = QStringLiteral("The game cannot make sure that it runs only once on %1 (%2: %3). "
                                  "Two games at once would overwrite each other's players.")
                       .arg(folder_, lockPath(), unsure);
    } else {
        outcome_ = Outcome::First;
        message_.clear();
    }
    listen();
    return outcome_;
}

bool InstanceGuard::askRunningGame()
{
    QLocalSocket socket;
    socket.connectToServer(serverName(folder_));
    if (!socket.waitForConnected(kAnswerMillis)) return false;
    socket.write(kRequest);
    if (!socket.waitForBytesWritten(kAnswerMillis)) return false;
    QByteArray answer;
    while (!answer.contains('\n')) {
        if (!socket.waitForReadyRead(kAnswerMillis)) return false;
        answer += socket.readAll();
    }
    return answer == kAnswer;
}

void InstanceGuard::listen()
{
    const QString name = serverName(folder_);
    server_ = new QLocalServer(this);
    server_->setSocketOptions(QLocalServer::UserAccessOption);
    // A socket file left by a game that was killed. We hold the lock (or
    // nobody answered above), so no live game is behind it.
    if (!server_->listen(name)) {
        QLocalServer::removeServer(name);
        if (!server_->listen(name)) return;  // no coming forward on request, the game still runs
    }
    connect(server_, &QLocalServer::newConnection, this, [this] {
        while (QLocalSocket* client = server_->nextPendingConnection()) {
            connect(client, &QLocalSocket::disconnected, client, &QObject::deleteLater);
            connect(client, &QLocalSocket::readyRead, this, [this, client] {
                if (!client->canReadLine()) {
                    if (client->bytesAvailable() > 64) client->abort();  // not one of ours
                    return;
                }
                const QByteArray line = client->readLine();
                if (line == kRequest) {
                    client->write(kAnswer);
                    client->flush();
                    Q_EMIT activationRequested();
                }
                client->disconnectFromServer();
            });
        }
    });
}

} // namespace slots
