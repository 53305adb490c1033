// A client nobody here wrote: vdirsyncer syncs the Radicale calendar to a
// folder of its own. It sees the events we sent, and an event it creates
// comes down to us.
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "RadicaleServer.h"
#include "SyncClient.h"
#include "storage/StorageTestSupport.h"
#include "support/TestSupport.h"

namespace {

// Pairs a vdirsyncer filesystem folder with the Radicale calendar through a written config,
// skipping the test when vdirsyncer or Radicale is missing.
class VdirsyncerTest : public mvtest::AppFixture {
protected:
    void SetUp() override {
        AppFixture::SetUp();
        ui_ = mvtest::InstallRecordingUi();
        if (QStandardPaths::findExecutable("vdirsyncer").isEmpty())
            GTEST_SKIP() << "vdirsyncer is not installed (Debian package vdirsyncer)";
        if (!server_.Start()) GTEST_SKIP() << server_.Why().toStdString();
        // The local folder is made before vdirsyncer runs, and the config points its filesystem
        // storage there.
        QDir().mkpath(Folder());
        mvtest::WriteBytes(dir_.path() + "/config", QString(R"([general]
status_path = "%1/status/"

[pair murvane]
a = "murvane_local"
b = "murvane_remote"
collections = null

[storage murvane_local]
type = "filesystem"
path = "%2/"
fileext = ".ics"

[storage murvane_remote]
type = "caldav"
url = "%3"
username = "alice"
password = "secret"
)").arg(dir_.path(), Folder(), server_.Calendar().toString()).toUtf8());
    }
    QString Folder() const { return dir_.path() + "/calendar"; }
    // Runs vdirsyncer with its own configuration; its output when it fails.
    void Vdirsyncer(const QStringList& arguments) {
        QProcess p;
        // Merged channels put both stdout and stderr into the failure message.
        p.setProcessChannelMode(QProcess::MergedChannels);
        p.start("vdirsyncer", QStringList{"-c", dir_.path() + "/config"} + arguments);
        // A failed assertion here only returns from this helper; the test goes on to its next
        // step.
        ASSERT_TRUE(p.waitForFinished(120000));
        ASSERT_EQ(p.exitCode(), 0) << p.readAll().toStdString();
    }
    // The SUMMARY lines of the folder's events, sorted.
    QStringList Summaries() const {
        QStringList found;
        const QDir folder(Folder());
        for (const QString& name : folder.entryList({"*.ics"}, QDir::Files))
            for (const QByteArray& line : mvtest::ReadBytes(folder.filePath(name)).split('\n'))
                if (line.startsWith("SUMMARY:")) found << QString::fromUtf8(line.mid(8).trimmed());
        found.sort();
        return found;
    }
    mvtest::RadicaleServer server_;
    mvtest::SyncClient ours_;
    QTemporaryDir dir_;
    std::shared_ptr<mvtest::RecordingUi> ui_;
};

TEST_F(VdirsyncerTest, AnotherClientSeesOurEventsAndOneItMakesComesDown) {
    ours_.AddEvents(3);
    ASSERT_TRUE(ours_.Sync(server_.Account()).Ok());
    // Discovery runs once before the first sync, as vdirsyncer needs it for the pair.
    Vdirsyncer({"discover"});
    Vdirsyncer({"sync"});
    EXPECT_EQ(Summaries(), QStringList({"Event 1", "Event 2", "Event 3"}));

    // Our change reaches it; its new event and its deletion reach us.
    ours_.EditEvent("Event 1", "Event 1 at noon");
    ASSERT_TRUE(ours_.Sync(server_.Account()).Ok());
    // The new event and the removal of Event 3's file are made straight in vdirsyncer's folder, so
    // the next vdirsyncer sync carries both to Radicale.
    mvtest::WriteBytes(Folder() + "/made-elsewhere.ics",
                       "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Someone//Else//EN\r\nBEGIN:VEVENT\r\n"
                       "UID:made-elsewhere@example.org\r\nDTSTAMP:20260110T080000Z\r\nDTSTART:20260115T100000\r\n"
                       "SUMMARY:Made in another client\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n");
    const QDir folder(Folder());
    for (const QString& name : folder.entryList({"*.ics"}, QDir::Files))
        if (mvtest::ReadBytes(folder.filePath(name)).contains("SUMMARY:Event 3")) QFile::remove(folder.filePath(name));
    Vdirsyncer({"sync"});
    EXPECT_EQ(Summaries(), QStringList({"Event 1 at noon", "Event 2", "Made in another client"}));

    const mv::SyncReport r = ours_.Sync(server_.Account());
    EXPECT_TRUE(r.Ok()) << r.failure.toStdString();
    // The event made elsewhere is the one received, and Event 3 is the one removed here.
    EXPECT_EQ(r.received, 1);
    EXPECT_EQ(r.removedHere, 1);
    QStringList texts;
    // The type field (section 2) is dropped; the floating DTSTART 20260115T100000 shows as 10:00,
    // and Event 1 keeps its 2026-01-02 10:30.
    for (const QString& e : ours_.Events()) texts << e.section(' ', 0, 1) + " " + e.section(' ', 3);
    EXPECT_EQ(texts, QStringList({"2026-01-02 10:30 Event 1 at noon", "2026-01-03 11:30 Event 2",
                                  "2026-01-15 10:00 Made in another client"}));
}

}  // namespace
