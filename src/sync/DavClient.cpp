/*
 * Sends DAV requests over Qt Network and waits for them on a local event loop, up to four at a
 * time, with Basic authentication on each. SendAll runs a batch through SendOnce. SendOnce starts
 * each request with Start and fills its reply in Finish when it ends. SendAll then resends any
 * reply with a redirect status, one request at a time, to the address Finish resolved from
 * Location. A certificate the system rejects is let through only when its SHA-256 matches the
 * trusted one; otherwise the fingerprint goes into the reply and Finish turns it into the failure
 * text.
 */
#include "sync/DavClient.h"

#include <QBuffer>
#include <functional>
#include <QEventLoop>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QSslError>

namespace mv {

namespace {

// A request that keeps answering with redirects stops after this many resends and keeps the last
// redirect reply.
constexpr int kMostRedirects = 5;
// Requests under way at once; more wait their turn.
constexpr qsizetype kInFlight = 4;

// Lower-case hex with no separators, the same form the constructor gives the trusted value; a null
// certificate gives an empty fingerprint, which never equals a nonempty trusted one.
QByteArray Fingerprint(const QSslCertificate& certificate) {
    return certificate.isNull() ? QByteArray() : certificate.digest(QCryptographicHash::Sha256).toHex();
}

}  // namespace

// The header is "Basic " plus the base64 of the UTF-8 "user:password". The trusted fingerprint is
// lowered and its colons dropped, so "AB:CD" compares as "abcd".
DavClient::DavClient(const SyncAccount& account, int timeoutMs)
    : authorization_("Basic " + (account.user + u':' + account.password).toUtf8().toBase64()),
      trusted_(account.trustedCertificate.toLower().replace(":", "")),
      timeoutMs_(timeoutMs) {
    // Each request says who asks; the manager must not answer a challenge itself.
    network_.setRedirectPolicy(QNetworkRequest::ManualRedirectPolicy);
}

// One request through SendAll, so it gets the same redirect handling; the list holds exactly one
// reply.
DavReply DavClient::Send(const QByteArray& method, const QUrl& url, const QByteArray& body,
                         const DavHeaders& headers) {
    return SendAll({{method, url, body, headers}}).first();
}

QList<DavReply> DavClient::SendAll(const QList<DavRequest>& requests) {
    QList<DavReply> replies = SendOnce(requests);
    for (qsizetype i = 0; i < replies.size(); ++i) {
        DavRequest again = requests[i];
        // Each resend keeps the first request's method, body and headers; the loop ends at the
        // first status that is not a redirect.
        for (int hop = 0; hop < kMostRedirects; ++hop) {
            const int status = replies[i].status;
            if (status != 301 && status != 302 && status != 303 && status != 307 && status != 308) break;
            const QUrl next = replies[i].url;
            // Never from an encrypted address to a plain one: the password would travel in the clear.
            if (!next.isValid() || (again.url.scheme() == u"https" && next.scheme() != u"https")) break;
            again.url = next;
            replies[i] = SendOnce({again}).first();
        }
    }
    return replies;
}

QList<DavReply> DavClient::SendOnce(const QList<DavRequest>& requests) {
    QList<DavReply> replies(requests.size());
    QEventLoop wait;
    qsizetype next = 0, open = 0;
    // A few at a time: a request's time runs from when it is started.
    std::function<void()> start = [&] {
        while (open < kInFlight && next < requests.size()) {
            const qsizetype i = next++;
            ++open;
            QNetworkReply* network = Start(requests[i]);
            QObject::connect(network, &QNetworkReply::sslErrors, network, [this, network, &replies, i](const QList<QSslError>& errors) {
                const QByteArray shown = Fingerprint(network->sslConfiguration().peerCertificate());
                // A failing certificate is accepted only on an exact fingerprint match; otherwise
                // the fingerprint is kept so Finish can report it.
                if (!trusted_.isEmpty() && shown == trusted_) network->ignoreSslErrors(errors);
                else replies[i].untrustedCertificate = shown;
            });
            QObject::connect(network, &QNetworkReply::finished, &wait, [&, network, i] {
                Finish(network, requests[i], replies[i]);
                network->deleteLater();
                --open;
                start();
                // Quits only when no request is running and start found none left to begin.
                if (open == 0) wait.quit();
            });
        }
    };
    start();
    // Skipped for an empty list, where nothing was started and quit would never be called.
    if (open > 0) wait.exec(QEventLoop::ExcludeUserInputEvents);
    return replies;
}

QNetworkReply* DavClient::Start(const DavRequest& r) {
    QNetworkRequest request(r.url);
    request.setRawHeader("Authorization", authorization_);
    request.setRawHeader("User-Agent", "Murvane/" MURVANE_VERSION);
    // AlwaysNetwork keeps cached answers out, so ETags and reports come from the server.
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
    // When the transfer timeout fires, the reply is aborted, and Finish reports that the server
    // did not answer in time.
    request.setTransferTimeout(timeoutMs_);
    // Set after the defaults, so a request's own header of the same name replaces one of them.
    for (const auto& [name, value] : r.headers) request.setRawHeader(name, value);
    QBuffer* data = new QBuffer();
    data->setData(r.body);
    data->open(QIODevice::ReadOnly);
    // sendCustomRequest allows any verb, such as PROPFIND or REPORT. The buffer is parented to the
    // reply so it lives as long as the upload and is deleted with it.
    QNetworkReply* network = network_.sendCustomRequest(request, r.method, data);
    data->setParent(network);
    return network;
}

void DavClient::Finish(QNetworkReply* network, const DavRequest& request, DavReply& reply) {
    reply.status = network->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    // A reply that failed before opening has no body to read.
    if (network->isOpen()) reply.body = network->readAll();
    reply.etag = network->rawHeader("ETag");
    const QByteArray location = network->rawHeader("Location");
    // A relative Location is resolved against the request's address; SendAll uses this as the next
    // hop.
    reply.url = location.isEmpty() ? request.url : request.url.resolved(QUrl::fromEncoded(location));
    // Status 0 means no HTTP answer came; only then is a failure text written, with an untrusted
    // certificate named before a timeout or any other network error.
    if (reply.status != 0) return;
    reply.failure = !reply.untrustedCertificate.isEmpty()
                        ? QStringLiteral("The Server's Certificate Is Not Trusted (SHA-256 %1).")
                              .arg(QString::fromLatin1(reply.untrustedCertificate))
                    : network->error() == QNetworkReply::OperationCanceledError
                        ? QStringLiteral("The Server Did Not Answer In Time.")
                        : QStringLiteral("Could Not Reach The Server: %1.").arg(network->errorString());
}

// Depth is sent as a number, for example 1 for a collection and its direct members.
DavReply DavClient::Xml(const QByteArray& method, const QUrl& url, const QByteArray& body, int depth) {
    return Send(method, url, body,
                {{"Content-Type", "application/xml; charset=utf-8"}, {"Depth", QByteArray::number(depth)}});
}

QString DavFailure(const DavReply& reply, const QString& what) {
    // A reply with no answer already carries Finish's failure text; 401, 403 and 404 map to fixed
    // texts, and any other status is reported by number.
    if (!reply.Answered()) return reply.failure;
    if (reply.status == 401) return QStringLiteral("The Server Refused The User Name Or Password.");
    if (reply.status == 403) return QStringLiteral("The Server Does Not Allow %1.").arg(what);
    if (reply.status == 404) return QStringLiteral("The Server Has No Such Collection (%1).").arg(what);
    return QStringLiteral("The Server Failed %1 (HTTP %2).").arg(what).arg(reply.status);
}

}  // namespace mv
