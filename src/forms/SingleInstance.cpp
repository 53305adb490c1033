/*
 * Keeps one program per data folder by combining a lock file with a local socket. Claim takes a
 * QLockFile in the canonical folder and, once it holds it, listens on a socket whose path comes
 * from a hash of that folder. A start that finds the lock held connects to that socket instead,
 * writes one line and gives up the folder. The owner's Accept reads each connection and, for that
 * line, counts it and emits OpenTodayListRequested. ClaimForCommand takes the lock alone and never
 * listens. lock_ stays set only while this object owns the folder.
 */
#include "forms/SingleInstance.h"

#include <QCryptographicHash>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLockFile>
#include <QThread>
#include <sys/stat.h>
#include <unistd.h>

#include "base/Logging.h"
#include "forms/Router.h"

namespace mv {

namespace {

// The whole hand-over message: the receiver only checks that what it read begins with this line.
constexpr char kOpenToday[] = "OPEN-TODAY\n";

// A folder only this user can enter: a real folder (not a link), owned by
// the user, closed to group and others.
bool IsPrivateFolder(const QString& path) {
    struct stat st {};
    // lstat does not follow a link, so a symlink at the path fails S_ISDIR instead of leading to
    // another user's folder.
    if (path.isEmpty() || ::lstat(QFile::encodeName(path).constData(), &st) != 0) return false;
    // 077 masks every group and other permission bit; mode 0700 passes, 0755 fails.
    return S_ISDIR(st.st_mode) && st.st_uid == ::geteuid() && (st.st_mode & 077) == 0;
}

QString PrivateRuntimeFolder() {
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (IsPrivateFolder(runtime)) return runtime;
    // Named by the user's number, not by USER, which su, sudo and services
    // leave unset or set to someone else.
    const QString own = QDir::tempPath() + QStringLiteral("/murvane-") + QString::number(::geteuid());
    ::mkdir(QFile::encodeName(own).constData(), 0700);
    // mkdir's result is ignored because the folder may already exist; this check decides, so a
    // folder of the same name made by another user is refused.
    if (IsPrivateFolder(own)) return own;
    qCInfo(lcForms) << "no private folder for the hand-over socket:" << own << "belongs to someone else";
    return QString();
}

bool HandOver(const QString& socketPath, int timeoutMs) {
    if (socketPath.isEmpty()) return false;
    QLocalSocket socket;
    socket.connectToServer(socketPath);
    // Fails when nobody listens yet, which sends Claim round its loop again.
    if (!socket.waitForConnected(timeoutMs)) return false;
    socket.write(kOpenToday);
    // True once the bytes have left this side; no reply is awaited.
    const bool sent = socket.waitForBytesWritten(timeoutMs);
    socket.disconnectFromServer();
    return sent;
}

}  // namespace

QString CanonicalFolder(const QString& folder) {
    const QFileInfo info(folder);
    const QString canonical = info.canonicalFilePath();
    // canonicalFilePath is empty for a missing path, so the cleaned absolute path is used;
    // "a/../b" under /home/u gives "/home/u/b".
    return canonical.isEmpty() ? QDir::cleanPath(info.absoluteFilePath()) : canonical;
}

QString HandOverSocketPath(const QString& folder) {
    const QString dir = PrivateRuntimeFolder();
    if (dir.isEmpty()) return QString();
    // Links to the same folder share one canonical path and so one socket; only 24 hex digits of
    // the digest are kept.
    const QByteArray hash =
        QCryptographicHash::hash(CanonicalFolder(folder).toUtf8(), QCryptographicHash::Sha256).toHex().left(24);
    return dir + QStringLiteral("/murvane-") + QString::fromLatin1(hash);
}

SingleInstance::SingleInstance(QObject* parent) : QObject(parent), server_(new QLocalServer(this)) {
    connect(server_, &QLocalServer::newConnection, this, &SingleInstance::Accept);
}

SingleInstance::~SingleInstance() {
    server_->close();
    // lock_ is null unless this object owns the folder, since every other outcome resets it.
    if (lock_) lock_->unlock();
}

FolderClaim SingleInstance::Claim(const QString& folder, int waitMs) {
    const QString canonical = CanonicalFolder(folder);
    if (!QFileInfo(canonical).isDir()) return FolderClaim::Unlockable;
    lock_ = std::make_unique<QLockFile>(canonical + u'/' + QLatin1String(kFolderLockName));
    // Held for the program's whole life: only a lock whose program has ended is stale.
    lock_->setStaleLockTime(0);
    const QString socket = HandOverSocketPath(canonical);
    const QDeadlineTimer deadline(waitMs);
    for (;;) {
        // A zero timeout lets the loop do the waiting, trying the socket between attempts.
        if (lock_->tryLock(0)) {
            Listen(socket);
            return FolderClaim::Owner;
        }
        // Any error except another holder (no permission, vanished folder) will not clear by
        // waiting.
        if (lock_->error() != QLockFile::LockFailedError) {
            qCInfo(lcForms) << "the data folder" << canonical << "cannot hold a lock; error" << lock_->error();
            lock_.reset();
            return FolderClaim::Unlockable;
        }
        // Each try may take up to 250 ms to connect plus 250 ms to write, so waitMs can be overrun
        // by about half a second.
        if (HandOver(socket, 250)) {
            lock_.reset();
            return FolderClaim::HandedOver;
        }
        // Checked after the hand-over try, so even waitMs 0 tries the socket once.
        if (deadline.hasExpired()) {
            lock_.reset();
            return FolderClaim::Held;
        }
        QThread::msleep(20);
    }
}

FolderClaim SingleInstance::ClaimForCommand(const QString& folder, int waitMs) {
    const QString canonical = CanonicalFolder(folder);
    if (!QFileInfo(canonical).isDir()) return FolderClaim::Unlockable;
    lock_ = std::make_unique<QLockFile>(canonical + u'/' + QLatin1String(kFolderLockName));
    lock_->setStaleLockTime(0);
    // Here tryLock does the waiting itself, since nothing is sent meanwhile.
    if (lock_->tryLock(waitMs)) return FolderClaim::Owner;
    const bool held = lock_->error() == QLockFile::LockFailedError;
    lock_.reset();
    return held ? FolderClaim::Held : FolderClaim::Unlockable;
}

bool SingleInstance::Listening() const { return server_->isListening(); }

void SingleInstance::Listen(const QString& socketPath) {
    if (socketPath.isEmpty()) return;
    // The folder is ours now: whatever lies at the socket's place was left by
    // a program that ended without cleaning up, or put there by something else.
    QLocalServer::removeServer(socketPath);
    // Only the same user may connect to the socket.
    server_->setSocketOptions(QLocalServer::UserAccessOption);
    if (!server_->listen(socketPath))
        qCInfo(lcForms) << "later starts cannot reach this program:" << socketPath << server_->errorString();
}

void SingleInstance::Accept() {
    while (QLocalSocket* socket = server_->nextPendingConnection()) {
        // Each accepted socket deletes itself once its connection closes.
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] {
            const QByteArray message = socket->readAll();
            // Other data is ignored and not counted.
            if (!message.startsWith(kOpenToday)) return;
            ++received_;
            OpenTodayListRequested();
        });
    }
}

}  // namespace mv
