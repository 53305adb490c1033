// The collections of the account: the principal found from the server's
// address (RFC 6764's well-known addresses first, then the address as
// typed), its calendar and address book home sets, and the calendars (of
// events) and address books each home set holds.
#include <QSet>

#include "sync/DavClient.h"
#include "sync/DavXml.h"
#include "sync/Sync.h"

namespace mv {

namespace {

const QString kPrincipal = DavName(kDav, "current-user-principal");
const QString kCalendarHome = DavName(kCalDav, "calendar-home-set");
const QString kAddressBookHome = DavName(kCardDav, "addressbook-home-set");
const QString kDisplayName = DavName(kDav, "displayname");

// The principal's address, or empty with `failure` set when the server
// refused (a candidate that merely is not there is passed over).
QUrl FindPrincipal(DavClient& client, const QUrl& server, QString& failure, QByteArray& untrusted) {
    const QList<QUrl> candidates = {server.resolved(QUrl(QStringLiteral("/.well-known/caldav"))),
                                    server.resolved(QUrl(QStringLiteral("/.well-known/carddav"))), server};
    const QByteArray body = PropfindBody({kPrincipal});
    for (const QUrl& at : candidates) {
        const DavReply reply = client.Xml("PROPFIND", at, body, 0);
        Multistatus answer;
        if (reply.Success() && ParseMultistatus(reply.body, answer)) {
            for (const DavResponse& r : answer.responses)
                if (const QString p = r.Prop(kPrincipal); !p.isEmpty()) return reply.url.resolved(QUrl(p));
            continue;
        }
        // Not found, not allowed there, not DAV: the next address may be.
        if (reply.Answered() && reply.status != 401) continue;
        failure = DavFailure(reply, QStringLiteral("Finding The Account"));
        untrusted = reply.untrustedCertificate;
        return {};
    }
    failure = QStringLiteral("The Server Does Not Say Where The User's Calendars Are (No CalDAV Or CardDAV At %1).")
                  .arg(server.toDisplayString());
    return {};
}

QString LastPart(const QUrl& url) {
    const QStringList parts = url.path().split(u'/', Qt::SkipEmptyParts);
    return parts.isEmpty() ? url.toDisplayString() : parts.last();
}

// The collections in the home set; false with `failure` set when it could not be listed.
bool ListHome(DavClient& client, const QUrl& home, SyncDiscovery& found) {
    const DavReply reply =
        client.Xml("PROPFIND", home,
                   PropfindBody({DavName(kDav, "resourcetype"), kDisplayName,
                                 DavName(kCalDav, "supported-calendar-component-set")}),
                   1);
    Multistatus answer;
    if (!reply.Success() || !ParseMultistatus(reply.body, answer)) {
        found.failure = DavFailure(reply, QStringLiteral("Listing The Collections"));
        return false;
    }
    for (const DavResponse& r : answer.responses) {
        const QUrl url = reply.url.resolved(QUrl(r.href));
        const QString shown = r.Prop(kDisplayName).trimmed();
        const DavCollection collection{url, shown.isEmpty() ? LastPart(url) : shown};
        // A calendar that says what it holds is listed only when it holds events.
        if (r.types.contains(DavName(kCalDav, "calendar")) &&
            (r.components.isEmpty() || r.components.contains(QStringLiteral("VEVENT"))))
            found.calendars << collection;
        else if (r.types.contains(DavName(kCardDav, "addressbook")))
            found.addressBooks << collection;
    }
    return true;
}

}  // namespace

SyncDiscovery DiscoverCollections(const SyncAccount& account) {
    SyncDiscovery found;
    if (!account.IsSet()) {
        found.failure = QStringLiteral("No Server Address Is Given.");
        return found;
    }
    DavClient client(account);
    const QUrl principal = FindPrincipal(client, account.server, found.failure, found.untrustedCertificate);
    if (principal.isEmpty()) return found;
    const DavReply reply = client.Xml("PROPFIND", principal, PropfindBody({kCalendarHome, kAddressBookHome}), 0);
    Multistatus answer;
    if (!reply.Success() || !ParseMultistatus(reply.body, answer)) {
        found.failure = DavFailure(reply, QStringLiteral("Reading The Account"));
        return found;
    }
    QList<QUrl> homes;
    for (const DavResponse& r : answer.responses)
        for (const QString& set : {kCalendarHome, kAddressBookHome})
            if (const QString h = r.Prop(set); !h.isEmpty() && !homes.contains(reply.url.resolved(QUrl(h))))
                homes << reply.url.resolved(QUrl(h));
    if (homes.isEmpty()) {
        found.failure = QStringLiteral("The Server Keeps No Calendars Or Address Books For This User.");
        return found;
    }
    for (const QUrl& home : homes)
        if (!ListHome(client, home, found)) return found;
    return found;
}

}  // namespace mv
