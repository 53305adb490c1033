#include "sync/DavClient.h"

#include <QBuffer>
#include <QEventLoop>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QSslError>

namespace mv {

namespace {

constexpr int kMostRedirects = 5;

QByteArray Fingerprint(const QSslCertificate& certificate) {
    return certificate.isNull() ? QByteArray() : certificate.digest(QCryptographicHash::Sha256).toHex();
}

}  // namespace

DavClient::DavClient(const SyncAccount& account, int timeoutMs)
    : authorization_("Basic " + (account.user + u':' + account.password).toUtf8().toBase64()),
      trusted_(account.trustedCertificate.toLower().replace(":", "")),
      timeoutMs_(timeoutMs) {
    // Each request says who asks; the manager must not answer a challenge itself.
    network_.setRedirectPolicy(QNetworkRequest::ManualRedirectPolicy);
}

DavReply DavClient::Send(const QByteArray& method, const QUrl& url, const QByteArray& body,
                         const DavHeaders& headers) {
    QUrl at = url;
    for (int hop = 0;; ++hop) {
        DavReply reply = SendOnce(method, at, body, headers);
        const bool redirect = reply.status == 301 || reply.status == 302 || reply.status == 303 ||
                              reply.status == 307 || reply.status == 308;
        if (!redirect || hop == kMostRedirects) return reply;
        const QUrl next = at.resolved(reply.url);
        // Never from an encrypted address to a plain one: the password would travel in the clear.
        if (!next.isValid() || (at.scheme() == u"https" && next.scheme() != u"https")) return reply;
        at = next;
    }
}

DavReply DavClient::SendOnce(const QByteArray& method, const QUrl& url, const QByteArray& body,
                             const DavHeaders& headers) {
    QNetworkRequest request(url);
    request.setRawHeader("Authorization", authorization_);
    request.setRawHeader("User-Agent", "Murvane/" MURVANE_VERSION);
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
    request.setTransferTimeout(timeoutMs_);
    for (const auto& [name, value] : headers) request.setRawHeader(name, value);
    QBuffer* data = new QBuffer();
    data->setData(body);
    data->open(QIODevice::ReadOnly);
    QNetworkReply* network = network_.sendCustomRequest(request, method, data);
    data->setParent(network);

    DavReply reply;
    QObject::connect(network, &QNetworkReply::sslErrors, network, [&](const QList<QSslError>& errors) {
        const QByteArray shown = Fingerprint(network->sslConfiguration().peerCertificate());
        if (!trusted_.isEmpty() && shown == trusted_) network->ignoreSslErrors(errors);
        else reply.untrustedCertificate = shown;
    });
    QEventLoop wait;
    QObject::connect(network, &QNetworkReply::finished, &wait, &QEventLoop::quit);
    if (!network->isFinished()) wait.exec(QEventLoop::ExcludeUserInputEvents);

    reply.status = network->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    reply.body = network->readAll();
    reply.etag = network->rawHeader("ETag");
    const QByteArray location = network->rawHeader("Location");
    reply.url = location.isEmpty() ? url : url.resolved(QUrl::fromEncoded(location));
    if (reply.status == 0) {
        reply.failure = !reply.untrustedCertificate.isEmpty()
                            ? QStringLiteral("The Server's Certificate Is Not Trusted (SHA-256 %1).")
                                  .arg(QString::fromLatin1(reply.untrustedCertificate))
                        : network->error() == QNetworkReply::OperationCanceledError
                            ? QStringLiteral("The Server Did Not Answer In Time.")
                            : QStringLiteral("Could Not Reach The Server: %1.").arg(network->errorString());
    }
    delete network;
    return reply;
}

DavReply DavClient::Xml(const QByteArray& method, const QUrl& url, const QByteArray& body, int depth) {
    return Send(method, url, body,
                {{"Content-Type", "application/xml; charset=utf-8"}, {"Depth", QByteArray::number(depth)}});
}

QString DavFailure(const DavReply& reply, const QString& what) {
    if (!reply.Answered()) return reply.failure;
    if (reply.status == 401) return QStringLiteral("The Server Refused The User Name Or Password.");
    if (reply.status == 403) return QStringLiteral("The Server Does Not Allow %1.").arg(what);
    if (reply.status == 404) return QStringLiteral("The Server Has No Such Collection (%1).").arg(what);
    return QStringLiteral("The Server Failed %1 (HTTP %2).").arg(what).arg(reply.status);
}

}  // namespace mv
