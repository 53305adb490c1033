#include "forms/SingleInstance.h"

#include <QCryptographicHash>
#include <QDir>
#include <QLocalServer>
#include <QLocalSocket>

#include "forms/Router.h"

namespace mv {

namespace {
constexpr char kOpenToday[] = "OPEN-TODAY\n";
}

QString InstanceKey(const QString& dataFolder) {
    const QByteArray folder = QDir(dataFolder).absolutePath().toUtf8();
    const QByteArray hash = QCryptographicHash::hash(folder, QCryptographicHash::Sha1).toHex().left(16);
    return QStringLiteral("tolvenmark-murvane-%1-%2").arg(QString::fromLocal8Bit(qgetenv("USER")), hash);
}

bool HandOverToRunningInstance(const QString& key, int timeoutMs) {
    QLocalSocket socket;
    socket.connectToServer(key);
    if (!socket.waitForConnected(timeoutMs)) return false;
    socket.write(kOpenToday);
    socket.waitForBytesWritten(timeoutMs);
    socket.disconnectFromServer();
    return true;
}

InstanceServer::InstanceServer(QObject* parent) : QObject(parent), server_(new QLocalServer(this)) {
    connect(server_, &QLocalServer::newConnection, this, &InstanceServer::Accept);
}

InstanceServer::~InstanceServer() = default;

bool InstanceServer::Listen(const QString& key) {
    server_->setSocketOptions(QLocalServer::UserAccessOption);
    if (server_->listen(key)) return true;
    // A socket left behind by a program that crashed: nobody answers on it.
    QLocalServer::removeServer(key);
    return server_->listen(key);
}

void InstanceServer::Accept() {
    while (QLocalSocket* socket = server_->nextPendingConnection()) {
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] {
            const QByteArray message = socket->readAll();
            if (!message.startsWith(kOpenToday)) return;
            ++received_;
            OpenTodayListRequested();
        });
    }
}

}  // namespace mv
