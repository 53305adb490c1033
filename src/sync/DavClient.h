#pragma once
// HTTP for the DAV server through Qt Network, one blocking request at a time
// on the calling thread (a local event loop waits for the answer). Basic
// authentication goes with every request; redirects are followed with the
// same method and body. The server's certificate is checked as the system
// checks it; a certificate that fails the check is accepted only when its
// SHA-256 is the one the user trusted, else the reply says so and carries
// the fingerprint.

#include <QByteArray>
#include <QList>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPair>
#include <QString>
#include <QUrl>

#include "sync/Sync.h"

namespace mv {

struct DavReply {
    int status = 0;          // the HTTP status; 0 when no answer came
    QByteArray body;
    QByteArray etag;         // the ETag header as sent
    QUrl url;                // the address that answered, after redirects
    QString failure;         // why no answer came
    QByteArray untrustedCertificate;
    bool Answered() const { return status != 0; }
    bool Success() const { return status >= 200 && status < 300; }
};

using DavHeaders = QList<QPair<QByteArray, QByteArray>>;

struct DavRequest {
    QByteArray method;
    QUrl url;
    QByteArray body;
    DavHeaders headers;
};

class DavClient {
public:
    // `timeoutMs`: how long a request may go without any data before it fails.
    explicit DavClient(const SyncAccount& account, int timeoutMs = 30000);
    DavReply Send(const QByteArray& method, const QUrl& url, const QByteArray& body = {},
                  const DavHeaders& headers = {});
    // The requests at once (the server takes a few at a time); the replies in their order.
    QList<DavReply> SendAll(const QList<DavRequest>& requests);
    // PROPFIND and REPORT with an XML body.
    DavReply Xml(const QByteArray& method, const QUrl& url, const QByteArray& body, int depth);

private:
    QList<DavReply> SendOnce(const QList<DavRequest>& requests);
    QNetworkReply* Start(const DavRequest& request);
    static void Finish(QNetworkReply* network, const DavRequest& request, DavReply& reply);
    QNetworkAccessManager network_;
    QByteArray authorization_, trusted_;
    int timeoutMs_;
};

// Why a request did not succeed, in the user's words ("The Server Refused
// The User Name Or Password."); `what` names the request ("Reading The Calendar").
QString DavFailure(const DavReply& reply, const QString& what);

}  // namespace mv
