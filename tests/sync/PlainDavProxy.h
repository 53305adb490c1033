#pragma once
// A server in front of Radicale that refuses the sync-collection report, as
// a CalDAV server without RFC 6578 does; every other request goes through
// as it is. It serves on this thread: the sync's own waiting runs it.

#include <QObject>
#include <QTcpServer>
#include <QUrl>

namespace mvtest {

class PlainDavProxy : public QObject {
public:
    // Listens on a free loopback port and passes requests to `port`.
    bool Listen(quint16 port);
    // The address with the proxy's port in place of the server's.
    QUrl Through(QUrl url) const;
    int refused = 0;  // sync-collection reports refused

private:
    void Serve(class QTcpSocket* client);
    QTcpServer server_;
    quint16 target_ = 0;
};

}  // namespace mvtest
