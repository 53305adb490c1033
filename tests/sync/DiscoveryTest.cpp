// The discovery of the account's collections against a real Radicale: the
// well-known address and the principal lead to the calendars of events and
// the address books; a wrong password, a stopped server and a self-signed
// certificate each say why nothing was listed (the sync too, why nothing
// travelled). And the multistatus read whatever prefixes its namespaces have.
#include <gtest/gtest.h>

#include "RadicaleServer.h"
#include "SyncClient.h"
#include "support/TestSupport.h"
#include "sync/DavXml.h"
#include "sync/Sync.h"

namespace {

// Puts each collection on its own line as name, a space, then URL, so a whole list compares as one
// string and a mismatch prints every entry.
std::string Listed(const QList<mv::DavCollection>& collections) {
    std::string s;
    for (const mv::DavCollection& c : collections) s += (c.name + " " + c.url.toString() + "\n").toStdString();
    return s;
}

class DiscoveryTest : public mvtest::AppFixture {};

// Discovery must work both from the bare server root and from the user's principal path.
TEST_F(DiscoveryTest, TheServersAddressLeadsToTheCalendarsOfEventsAndTheAddressBooks) {
    mvtest::RadicaleServer server;
    if (!server.Start()) GTEST_SKIP() << server.Why().toStdString();
    mv::SyncAccount account = server.Account();
    // With no calendar or address book set, discovery has only the server address to go on.
    account.calendar = account.addressBook = QUrl();
    for (const QString& typed : {QStringLiteral("/"), QStringLiteral("/alice/")}) {
        account.server = server.Root().resolved(QUrl(typed));
        const mv::SyncDiscovery found = mv::DiscoverCollections(account);
        // ASSERT stops the whole test on the first address that fails, so the second address is
        // not tried against a broken state.
        ASSERT_TRUE(found.Ok()) << found.failure.toStdString();
        // The tasks calendar holds no events: it is not offered.
        EXPECT_EQ(Listed(found.calendars), "Work " + server.Calendar().toString().toStdString() + "\n");
        EXPECT_EQ(Listed(found.addressBooks), "Friends " + server.AddressBook().toString().toStdString() + "\n");
        // A plain HTTP server has no certificate, so none is reported.
        EXPECT_TRUE(found.untrustedCertificate.isEmpty());
    }
}

TEST_F(DiscoveryTest, AWrongPasswordOrAStoppedServerSaysWhyNothingWasListed) {
    mvtest::RadicaleServer server;
    if (!server.Start()) GTEST_SKIP() << server.Why().toStdString();
    mv::SyncAccount wrong = server.Account();
    wrong.password = QStringLiteral("guess");
    const mv::SyncDiscovery refused = mv::DiscoverCollections(wrong);
    // The exact sentence is checked because it is the text the user sees; both lists must stay
    // empty on refusal.
    EXPECT_EQ(refused.failure, "The Server Refused The User Name Or Password.");
    EXPECT_TRUE(refused.calendars.isEmpty() && refused.addressBooks.isEmpty());

    // With the server stopped, the same account that worked must fail with a reachability message
    // instead.
    server.Stop();
    const mv::SyncDiscovery gone = mv::DiscoverCollections(server.Account());
    EXPECT_TRUE(gone.failure.startsWith("Could Not Reach The Server:")) << gone.failure.toStdString();
    EXPECT_TRUE(gone.calendars.isEmpty());
}

// Start(true) makes the server use a freshly generated self-signed certificate.
TEST_F(DiscoveryTest, ASelfSignedCertificateIsTrustedOnlyByItsFingerprint) {
    mvtest::RadicaleServer server;
    if (!server.Start(true)) GTEST_SKIP() << server.Why().toStdString();
    mv::SyncAccount account = server.Account();
    const mv::SyncDiscovery untrusted = mv::DiscoverCollections(account);
    // Without a trusted fingerprint the discovery fails, and the failure carries the server's
    // fingerprint so the user can compare it.
    EXPECT_FALSE(untrusted.Ok());
    EXPECT_EQ(untrusted.untrustedCertificate, server.Fingerprint());
    EXPECT_TRUE(untrusted.failure.contains("Certificate Is Not Trusted")) << untrusted.failure.toStdString();
    EXPECT_TRUE(untrusted.failure.contains(QString::fromLatin1(server.Fingerprint())));

    // 32 bytes of 'a' hex-encode to 64 characters, the length of a SHA-256 fingerprint but not
    // this server's, so the server's fingerprint is still reported as untrusted.
    account.trustedCertificate = QByteArray(32, 'a').toHex();  // another certificate's
    EXPECT_EQ(mv::DiscoverCollections(account).untrustedCertificate, server.Fingerprint());

    // The sync says the same, and changes nothing.
    mvtest::SyncClient client;
    client.AddEvents(2);
    // The sync goes through the same certificate check as discovery.
    const mv::SyncReport refused = client.Sync(account);
    EXPECT_EQ(refused.untrustedCertificate, server.Fingerprint());
    EXPECT_TRUE(refused.Text().contains("Certificate Is Not Trusted")) << refused.Text().toStdString();
    // Nothing reached the server's calendar folder, so the two local events were not sent.
    EXPECT_TRUE(server.Resources("calendar").isEmpty());

    // The stored fingerprint is lowercase hex, so upper-casing it checks that the match ignores
    // case.
    account.trustedCertificate = server.Fingerprint().toUpper();
    const mv::SyncDiscovery trusted = mv::DiscoverCollections(account);
    ASSERT_TRUE(trusted.Ok()) << trusted.failure.toStdString();
    EXPECT_EQ(Listed(trusted.calendars), "Work " + server.Calendar().toString().toStdString() + "\n");
    EXPECT_TRUE(trusted.untrustedCertificate.isEmpty());
    const mv::SyncReport synced = client.Sync(account);
    EXPECT_TRUE(synced.Ok()) << synced.failure.toStdString();
    // Both events added to the client are sent once the certificate is trusted.
    EXPECT_EQ(synced.sent, 2);
}

// The document uses DAV: as the default namespace, X for CalDAV, and a response that declares its
// own D prefix for DAV:, so parsing must go by namespace URI, not by prefix.
TEST(DavXmlTest, AMultistatusIsReadWhateverPrefixesItsNamespacesHave) {
    const QByteArray xml = R"(<?xml version="1.0"?>
<multistatus xmlns="DAV:" xmlns:X="urn:ietf:params:xml:ns:caldav" xmlns:cs="http://calendarserver.org/ns/">
 <response><href>/cal/</href>
  <propstat><prop><resourcetype><collection/><X:calendar/></resourcetype><displayname>Home &amp; Work</displayname>
   <X:supported-calendar-component-set><X:comp name="VEVENT"/><X:comp name="vtodo"/></X:supported-calendar-component-set>
   <cs:getctag>42</cs:getctag></prop><status>HTTP/1.1 200 OK</status></propstat>
  <propstat><prop><getetag/></prop><status>HTTP/1.1 404 Not Found</status></propstat></response>
 <D:response xmlns:D="DAV:"><D:href>/cal/gone.ics</D:href><D:status>HTTP/1.1 404 Not Found</D:status></D:response>
 <response><href>/cal/a.ics</href><propstat><prop><getetag>"e1"</getetag>
  <X:calendar-data><![CDATA[BEGIN:VCALENDAR]]>
END:VCALENDAR</X:calendar-data></prop><status>HTTP/1.1 200 OK</status></propstat></response>
 <sync-token>http://radicale.org/ns/sync/7</sync-token>
</multistatus>)";
    mv::Multistatus m;
    ASSERT_TRUE(mv::ParseMultistatus(xml, m));
    ASSERT_EQ(m.responses.size(), 3);
    const mv::DavResponse& cal = m.responses[0];
    EXPECT_EQ(cal.href, "/cal/");
    // Types come back as {namespace}local names in document order.
    EXPECT_EQ(cal.types, QStringList({"{DAV:}collection", "{urn:ietf:params:xml:ns:caldav}calendar"}));
    // Component names are upper-cased, so "vtodo" reads as "VTODO".
    EXPECT_EQ(cal.components, QStringList({"VEVENT", "VTODO"}));
    EXPECT_EQ(cal.Prop("{DAV:}displayname"), "Home & Work");
    EXPECT_EQ(cal.Prop("{http://calendarserver.org/ns/}getctag"), "42");
    // Properties from a propstat whose status is 404 are dropped, while the 200 ones are kept.
    EXPECT_FALSE(cal.props.contains("{DAV:}getetag"));  // its propstat said 404
    EXPECT_EQ(m.responses[1].href, "/cal/gone.ics");
    // The response-level status is read as a number.
    EXPECT_EQ(m.responses[1].status, 404);
    EXPECT_EQ(m.responses[2].Prop("{DAV:}getetag"), "\"e1\"");
    // The CDATA section and the text after it join into one value.
    EXPECT_EQ(m.responses[2].Prop("{urn:ietf:params:xml:ns:caldav}calendar-data"), "BEGIN:VCALENDAR\nEND:VCALENDAR");
    EXPECT_EQ(m.syncToken, "http://radicale.org/ns/sync/7");
    // A document that is not a multistatus is rejected.
    EXPECT_FALSE(mv::ParseMultistatus("<html>not found</html>", m));
}

}  // namespace
