// The desktop notification of a reminder, sent to a stand-in notification
// service on a private session bus that the test starts (dbus-daemon), and
// silence where there is no service or no bus.

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QObject>
#include <QProcess>
#include <QTest>
#include <gtest/gtest.h>

#include "forms/Seams.h"
#include "support/TestSupport.h"

namespace {

// What a desktop's notification daemon offers, recording each call.
class FakeNotificationService : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.Notifications")
public:
    // Each call is stored in the order received, with four fields per entry, so tests can compare
    // whole lists.
    QList<QStringList> Calls;  // application, icon, summary, body
public Q_SLOTS:
    // The slot's signature matches the notification interface's Notify, so an exported slot
    // answers the real method name over the bus.
    uint Notify(const QString& app, uint replaces, const QString& icon, const QString& summary, const QString& body,
                const QStringList& actions, const QVariantMap& hints, int timeout) {
        Q_UNUSED(replaces);
        Q_UNUSED(actions);
        Q_UNUSED(hints);
        Q_UNUSED(timeout);
        Calls.append({app, icon, summary, body});
        // The returned id is the running count, so ids start at 1 and increase with each call.
        return uint(Calls.size());
    }
};

class NotificationsTest : public mvtest::AppFixture {
protected:
    void SetUp() override {
        AppFixture::SetUp();
        bus.setProgram("dbus-daemon");
        // --print-address=1 writes the bus address to standard output, which SetUp then reads as
        // the first line.
        bus.setArguments({"--session", "--nofork", "--nopidfile", "--print-address=1"});
        bus.start();
        ASSERT_TRUE(bus.waitForStarted(5000)) << "dbus-daemon is needed (Debian package dbus-daemon)";
        // The address line may arrive after the process has started, so this waits up to five
        // seconds for it.
        ASSERT_TRUE(QTest::qWaitFor([&] { return bus.canReadLine(); }, 5000));
        address = QString::fromUtf8(bus.readLine()).trimmed();
        ASSERT_FALSE(address.isEmpty());
    }
    void TearDown() override {
        // The service connection has the fixed name "service"; dropping it lets the next test
        // connect afresh under the same name.
        QDBusConnection::disconnectFromBus("service");
        bus.terminate();
        bus.waitForFinished(5000);
        AppFixture::TearDown();
    }
    void OfferService(FakeNotificationService& service) {
        QDBusConnection conn = QDBusConnection::connectToBus(address, "service");
        ASSERT_TRUE(conn.isConnected());
        // Registering the well-known name fails if another connection already owns it on this bus.
        ASSERT_TRUE(conn.registerService("org.freedesktop.Notifications"));
        // ExportAllSlots makes Notify callable as a bus method on the standard object path.
        ASSERT_TRUE(conn.registerObject("/org/freedesktop/Notifications", &service, QDBusConnection::ExportAllSlots));
    }
    QProcess bus;
    QString address;
};

TEST_F(NotificationsTest, TheServiceOnTheBusReceivesTheReminder) {
    FakeNotificationService service;
    OfferService(service);
    {
        // The notifier lives in an inner scope; both calls are awaited before it is destroyed.
        mv::RealDesktopNotifier notifier(address);
        notifier.Notify("Reminder", "Dentist at 9:15", "murvane");
        // The third argument is passed through as the icon, whether a name or a file path.
        notifier.Notify("Reminder, Late: Due 9:15 AM", "Call Anna", "/data/PHOTO/anna.png");
        ASSERT_TRUE(QTest::qWaitFor([&] { return service.Calls.size() == 2; }, 5000));
    }
    // The application name is the program title for every call, independent of the arguments.
    EXPECT_EQ(service.Calls[0], (QStringList{"Tolvenmark Murvane", "murvane", "Reminder", "Dentist at 9:15"}));
    EXPECT_EQ(service.Calls[1],
              (QStringList{"Tolvenmark Murvane", "/data/PHOTO/anna.png", "Reminder, Late: Due 9:15 AM", "Call Anna"}));
}

TEST_F(NotificationsTest, NoServiceAndNoBusAreSilence) {
    mv::RealDesktopNotifier withoutService(address);
    withoutService.Notify("Reminder", "nobody listens", "murvane");
    // A bus address with no listener must leave Notify quiet rather than failing the test.
    mv::RealDesktopNotifier withoutBus("unix:path=/nonexistent/bus");
    withoutBus.Notify("Reminder", "no bus", "murvane");
    // A short wait lets any queued delivery attempts finish before the service is offered.
    QTest::qWait(100);
    // Still a working bus afterwards: the service appears and hears the next one.
    FakeNotificationService service;
    OfferService(service);
    // The same notifier, created while no service existed, reaches the service once it registers.
    withoutService.Notify("Reminder", "now someone listens", "murvane");
    ASSERT_TRUE(QTest::qWaitFor([&] { return service.Calls.size() == 1; }, 5000));
    EXPECT_EQ(service.Calls[0][3], "now someone listens");
}

}  // namespace

#include "NotificationsTest.moc"
