/*
 * Stands between the sync client and Radicale on a loopback port, collects each HTTP request until
 * its headers and body are complete, and refuses sync-collection REPORTs with a 403
 * supported-report error. Every other request is copied to the target port on a new connection,
 * and the reply is streamed back until upstream closes.
 */
#include "PlainDavProxy.h"

#include <QTcpSocket>

namespace mvtest {

bool PlainDavProxy::Listen(quint16 port) {
    target_ = port;
    connect(&server_, &QTcpServer::newConnection, this, [this] {
        while (QTcpSocket* client = server_.nextPendingConnection()) Serve(client);
    });
    // Port 0 lets the system pick a free port; Through reads it back afterwards.
    return server_.listen(QHostAddress::LocalHost, 0);
}

QUrl PlainDavProxy::Through(QUrl url) const {
    url.setPort(server_.serverPort());
    return url;
}

void PlainDavProxy::Serve(QTcpSocket* client) {
    // The buffer is shared by the lambda, so bytes that arrive in several readyRead calls add up
    // across them.
    auto request = std::make_shared<QByteArray>();
    connect(client, &QTcpSocket::disconnected, client, &QObject::deleteLater);
    connect(client, &QTcpSocket::readyRead, client, [this, client, request] {
        *request += client->readAll();
        // Example: headers ending at offset 300 with "Content-Length: 120" wait until the buffer
        // holds 300 + 4 + 120 = 424 bytes.
        const qsizetype end = request->indexOf("\r\n\r\n");
        if (end < 0) return;
        qsizetype length = 0;
        for (const QByteArray& line : request->left(end).split('\n'))
            if (line.toLower().startsWith("content-length:")) length = line.mid(15).trimmed().toLongLong();
        if (request->size() < end + 4 + length) return;
        // After the request is complete, later readyRead signals must not handle or forward it a
        // second time.
        client->disconnect(client, &QTcpSocket::readyRead, nullptr, nullptr);
        if (request->startsWith("REPORT") && request->mid(end).contains("sync-collection")) {
            ++refused;
            const QByteArray body = "<?xml version=\"1.0\"?><D:error xmlns:D=\"DAV:\"><D:supported-report/></D:error>";
            client->write("HTTP/1.1 403 Forbidden\r\nContent-Type: application/xml\r\nConnection: close\r\n"
                          "Content-Length: " + QByteArray::number(body.size()) + "\r\n\r\n" + body);
            client->disconnectFromHost();
            return;
        }
        // Radicale answers one request a connection and then closes it.
        auto* upstream = new QTcpSocket(client);
        connect(upstream, &QTcpSocket::connected, upstream, [upstream, request] { upstream->write(*request); });
        connect(upstream, &QTcpSocket::readyRead, client, [client, upstream] { client->write(upstream->readAll()); });
        // Bytes still buffered when upstream closes are sent on before the client is closed.
        connect(upstream, &QTcpSocket::disconnected, client, [client, upstream] {
            client->write(upstream->readAll());
            client->disconnectFromHost();
        });
        upstream->connectToHost(QHostAddress::LocalHost, target_);
    });
}

}  // namespace mvtest
