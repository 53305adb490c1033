// The commands for scripts, run as a user's script runs them: the program in
// its own process with no display at all, its output and exit code read.
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include "base/AppState.h"
#include "base/Clock.h"
#include "core/PasswordHash.h"
#include "forms/SingleInstance.h"
#include "maintenance/SyncAccountStore.h"
#include "storage/SettingsRecord.h"
#include "storage/StorageTestSupport.h"
#include "storage/TBLProc.h"
#include "RadicaleServer.h"
#include "support/FakeSecrets.h"
#include "support/TestSupport.h"

namespace {

// The exit code is -1 unless Finish saw the process end normally. out and err hold its standard
// output and standard error, decoded as UTF-8.
struct Outcome {
    int code = -1;
    QString out, err;
};

// No display, no Wayland, no platform chosen: a command that made a window
// would end on "could not connect to display".
const QStringList kNoDisplay{"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"};

// Starts the program with an environment built from kNoDisplay and returns at once. The caller
// gets the running process and has to hand it to Finish, which deletes it.
QProcess* Start(const QStringList& args, QObject* parent = nullptr) {
    auto* p = new QProcess(parent);
    p->setProcessEnvironment(mvtest::EnvironmentWith(kNoDisplay));
    p->start(MURVANE_APP, args);
    return p;
}

Outcome Finish(QProcess* p) {
    // Closing standard input gives a command that reads a password the end of its input, so it
    // does not wait forever for a line that never comes.
    p->closeWriteChannel();
    p->waitForFinished(60000);
    // A crash counts as -1, so a test that expects 0 or 1 cannot pass on a crashed run. Both
    // streams are read only after the process has ended, so each holds everything the process
    // wrote.
    Outcome o{p->exitStatus() == QProcess::NormalExit ? p->exitCode() : -1, QString::fromUtf8(p->readAllStandardOutput()),
              QString::fromUtf8(p->readAllStandardError())};
    // Deleting here means p must not be used after Finish returns.
    delete p;
    return o;
}

Outcome Murvane(const QStringList& args, const QByteArray& input = {}) {
    QProcess* p = Start(args);
    // The input is written before Finish closes standard input, so the command can read it as
    // typed lines. An empty input writes nothing, and the command sees end of input at once.
    p->write(input);
    return Finish(p);
}

std::string Shown(const Outcome& o) {
    // Shown builds the message printed when a check fails, holding the exit code and both streams.
    return QStringLiteral("exit %1\nout: %2\nerr: %3").arg(o.code).arg(o.out, o.err).toStdString();
}

// The calendar most tests import first. As the next test shows, it adds 5 events to an empty
// folder.
const QString kFixture = QStringLiteral(MURVANE_TEST_DATA_DIR "/ics/python-icalendar.ics");

TEST(CommandLine, HelpListsTheCommandsWithoutADisplay) {
    const Outcome o = Murvane({"--help"});
    EXPECT_EQ(o.code, 0) << Shown(o);
    // Each command and option name must appear in the help text, and the run must still end with 0
    // even though there is no display.
    for (const char* command : {"--export-ics", "--import-ics", "--export-vcf", "--import-vcf", "--export-csv",
                                "--ledger", "--group", "--agenda", "--sync", "--from", "--to", "--data-dir"})
        EXPECT_TRUE(o.out.contains(command)) << command << '\n' << Shown(o);
}

TEST(CommandLine, ImportExportAndAgendaRunWithoutADisplay) {
    QTemporaryDir dir;
    const QString data = dir.path() + "/data";
    Outcome o = Murvane({"--data-dir", data, "--import-ics", kFixture});
    ASSERT_EQ(o.code, 0) << Shown(o);
    EXPECT_TRUE(o.out.startsWith("Events Added: 5   Updated: 0   Unchanged: 0   Skipped: 0")) << Shown(o);
    // A second import of the same file adds nothing and counts all 5 events as Unchanged, so the
    // events already stored are recognised.
    o = Murvane({"--data-dir", data, "--import-ics", kFixture});
    EXPECT_TRUE(o.out.startsWith("Events Added: 0   Updated: 0   Unchanged: 5")) << Shown(o);

    const QString file = dir.path() + "/december.ics";
    // Of the 5 events, the range 2026-12-01 to 2026-12-15 takes 3, and the written file must hold
    // exactly that many VEVENT blocks.
    o = Murvane({"--data-dir", data, "--export-ics", file, "--from", "2026-12-01", "--to", "2026-12-15"});
    ASSERT_EQ(o.code, 0) << Shown(o);
    EXPECT_EQ(o.out.trimmed(), "Events Exported: 3");
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll().count("BEGIN:VEVENT"), 3);

    // Two days starting 2026-12-14 list one event each, with the day's name and the time before
    // each title.
    o = Murvane({"--data-dir", data, "--agenda", "2", "--from", "2026-12-14"});
    ASSERT_EQ(o.code, 0) << Shown(o);
    EXPECT_EQ(o.out.toStdString(),
              "2026-12-14 Monday\n"
              "  09:30  Dentist  [Yes[On Time]]\n"
              "2026-12-15 Tuesday\n"
              "  10:00  Team meeting  [Weekly]\n");
    // Monthly on the 1st, yearly on 21 March: the reminders of days long after the events' own.
    o = Murvane({"--data-dir", data, "--agenda", "--from", "2027-03-01"});
    EXPECT_EQ(o.out.toStdString(), "2027-03-01 Monday\n  00:00  Pay the rent  [Monthly]\n") << Shown(o);
}

TEST(CommandLine, CardsGoInAndOutAsVCard) {
    QTemporaryDir dir;
    const QString data = dir.path() + "/data";
    Outcome o = Murvane({"--data-dir", data, "--import-vcf", QStringLiteral(MURVANE_TEST_DATA_DIR "/vcf/vobject-made.vcf")});
    ASSERT_EQ(o.code, 0) << Shown(o);
    EXPECT_TRUE(o.out.contains("Cards Added: 3   Cards Updated: 0")) << Shown(o);
    const QString file = dir.path() + "/cards.vcf";
    o = Murvane({"--data-dir", data, "--export-vcf", file});
    ASSERT_EQ(o.code, 0) << Shown(o);
    EXPECT_EQ(o.out.trimmed(), "Cards Exported: 3");
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll().count("BEGIN:VCARD"), 3);
    // Importing a calendar file as vCard must fail with exit 1 and say so on standard error.
    o = Murvane({"--data-dir", data, "--import-vcf", kFixture});
    EXPECT_EQ(o.code, 1) << Shown(o);
    EXPECT_TRUE(o.err.contains("This Is Not A vCard File.")) << Shown(o);
}

TEST(CommandLine, TheVouchersOfAGroupGoOutAsCsv) {
    QTemporaryDir dir;
    const QString data = dir.path() + "/data";
    ASSERT_EQ(Murvane({"--data-dir", data, "--import-ics", kFixture}).code, 0);  // makes the organiser
    {
        // Resets the test's own program state and points it at the folder the child process wrote,
        // with a trailing slash, so the records below go into the same database.
        mv::ResetApp();
        mv::App().ProgramFolder = data + "/";
        auto db = mv::OpenEventDatabase();
        ASSERT_TRUE(db);
        // Each StoreRecord must return a non-zero result, and the records are stored in this
        // order. They give the single CSV row checked below: Home as the group, Food as the
        // ledger, 12.5 on 2026-12-03.
        for (const auto& [table, fields] : std::vector<std::pair<const char*, std::vector<std::pair<const char*, QVariant>>>>{
                 {"TBL6", {{"FLD2", "Home"}}},
                 {"TBL4", {{"FLD2", "Food"}, {"FLD4", 1}}},
                 {"TBL5", {{"FLD2", 1}, {"FLD3", 12.5}, {"FLD4", QDate(2026, 12, 3)}, {"FLD5", "Bread, milk"}}}})
            ASSERT_NE(mvtest::StoreRecord(*db, table, fields), 0);
    }
    const QString file = dir.path() + "/home.csv";
    // The group is given as "home" but the data holds "Home", so the name must match without
    // regard to case.
    Outcome o = Murvane({"--data-dir", data, "--export-csv", file, "--group", "home", "--from", "2026-12-01"});
    ASSERT_EQ(o.code, 0) << Shown(o);
    EXPECT_EQ(o.out.trimmed(), "Vouchers Exported: 1");
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // Lines end in CRLF, the amount has two decimals, and a narration containing a comma is
    // quoted.
    EXPECT_EQ(f.readAll().toStdString(), "Day,Ledger,Group,Amount,Narration\r\n2026-12-03,Food,Home,12.50,\"Bread, milk\"\r\n");
    // A ledger name that is not in the data ends with exit 1 and names the ledger on standard
    // error.
    o = Murvane({"--data-dir", data, "--export-csv", file, "--ledger", "Fuel"});
    EXPECT_EQ(o.code, 1) << Shown(o);
    EXPECT_TRUE(o.err.contains("no ledger named \"Fuel\"")) << Shown(o);
}

TEST(CommandLine, FailuresEndNonZeroWithAClearMessage) {
    QTemporaryDir dir;
    const QString data = dir.path() + "/data";
    ASSERT_EQ(Murvane({"--data-dir", data, "--import-ics", kFixture}).code, 0);
    QFile junk(dir.path() + "/junk.ics");
    ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
    // A few bytes that are no calendar text at all.
    junk.write(QByteArray("\x7f" "ELF\x02\x01\x01\0\0\0", 10));
    junk.close();
    struct Case {
        const char* name;
        QStringList args;
        // The expected exit code: 1 when the command fails while running, 64 when the arguments
        // are wrong.
        int code;
        const char* says;
    } cases[] = {
        {"a file that is not there", {"--data-dir", data, "--import-ics", dir.path() + "/none.ics"}, 1,
         "Could Not Read"},
        {"a file that is no calendar", {"--data-dir", data, "--import-ics", junk.fileName()}, 1,
         "This Is Not An iCalendar File."},
        {"a folder that cannot be written", {"--data-dir", data, "--export-ics", "/proc/no/such.ics"}, 1,
         "Could Not Write"},
        {"no data", {"--data-dir", dir.path() + "/empty", "--agenda"}, 1, "no organiser data in"},
        {"a day that is no day", {"--data-dir", data, "--export-ics", "x.ics", "--from", "31.12.2026"}, 64,
         "YYYY-MM-DD"},
        {"two commands", {"--data-dir", data, "--agenda", "--import-ics", kFixture}, 64, "give one of"},
        {"days out of range", {"--data-dir", data, "--agenda", "0"}, 64, "from 1 to 366"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Outcome o = Murvane(c.args);
        EXPECT_EQ(o.code, c.code) << Shown(o);
        EXPECT_TRUE(o.err.contains(c.says)) << Shown(o);
    }
    // The agenda run against the empty folder failed, and it must not have created the event file
    // while failing.
    EXPECT_FALSE(QFile::exists(dir.path() + "/empty/event.mvf")) << "a failed command made no data";
}

// Keeps a sync account in the data folder, its password in the folder's file.
void KeepSyncAccount(const QString& data, const mv::SyncAccount& account) {
    // Starts from a fresh state, creates the folder in case no import has made it yet, and
    // installs the fake secret store before saving, so the account goes into this folder only.
    mv::ResetApp();
    QDir().mkpath(data);
    mv::App().ProgramFolder = data + "/";
    mv::SetSecretStore(std::make_unique<mvtest::FakeSecretStore>());
    ASSERT_TRUE(mv::SaveSyncAccount(account).ok);
    // The second reset drops the test's hold on the folder, so the child processes that follow
    // find only what was saved.
    mv::ResetApp();
}

TEST(CommandLine, SyncEndsNonZeroSayingWhyNothingTravelled) {
    QTemporaryDir dir;
    const QString data = dir.path() + "/data";
    Outcome o = Murvane({"--data-dir", data, "--sync"});
    EXPECT_EQ(o.code, 1) << Shown(o);
    EXPECT_TRUE(o.err.contains("no sync account in")) << Shown(o);

    // Port 9 of this machine: nobody answers there.
    mv::SyncAccount nobody;
    nobody.server = QUrl("http://127.0.0.1:9/");
    nobody.calendar = QUrl("http://127.0.0.1:9/alice/calendar/");
    KeepSyncAccount(data, nobody);
    {
        auto calendar = std::make_unique<mv::SingleInstance>();
        // This process now owns the folder the way a running calendar would, and keeps it until
        // calendar goes out of scope at the closing brace.
        ASSERT_EQ(calendar->Claim(data, 0), mv::FolderClaim::Owner);
        // With --wait 0 the sync gives up at once, with exit 2, and says why.
        o = Murvane({"--data-dir", data, "--sync", "--wait", "0"});
        EXPECT_EQ(o.code, 2) << Shown(o);
        EXPECT_TRUE(o.err.contains("the calendar still runs on")) << Shown(o);
    }
    // Now the folder is free and the sync really tries the server, which fails with exit 1. The
    // reason goes to standard error and nothing goes to standard output.
    o = Murvane({"--data-dir", data, "--sync"});
    EXPECT_EQ(o.code, 1) << Shown(o);
    EXPECT_FALSE(o.err.trimmed().isEmpty()) << Shown(o);
    EXPECT_TRUE(o.out.isEmpty()) << Shown(o);
}

// The events of one folder reach a second folder through a real server, and
// a wrong password carries nothing.
TEST(CommandLine, SyncCarriesTheEventsToASecondFolderThroughARealServer) {
    mvtest::RadicaleServer server;
    // Without a server the test is skipped, and the reason is shown.
    if (!server.Start()) GTEST_SKIP() << server.Why().toStdString();
    QTemporaryDir dir;
    const QString first = dir.path() + "/first", second = dir.path() + "/second", wrong = dir.path() + "/wrong";
    ASSERT_EQ(Murvane({"--data-dir", first, "--import-ics", kFixture}).code, 0);
    KeepSyncAccount(first, server.Account());
    Outcome o = Murvane({"--data-dir", first, "--sync"});
    ASSERT_EQ(o.code, 0) << Shown(o);
    EXPECT_FALSE(o.out.trimmed().isEmpty()) << Shown(o);

    // The second folder gets the same account but holds no events of its own, so the events it
    // later lists can only have come from the server.
    KeepSyncAccount(second, server.Account());
    o = Murvane({"--data-dir", second, "--sync"});
    ASSERT_EQ(o.code, 0) << Shown(o);
    o = Murvane({"--data-dir", second, "--agenda", "2", "--from", "2026-12-14"});
    EXPECT_TRUE(o.out.contains("Dentist")) << Shown(o);
    EXPECT_TRUE(o.out.contains("Team meeting")) << Shown(o);

    mv::SyncAccount impostor = server.Account();
    impostor.password = "not the password";
    // The folder holds the server's account with a different password. The sync must end with exit
    // 1, and nothing may reach the folder.
    KeepSyncAccount(wrong, impostor);
    o = Murvane({"--data-dir", wrong, "--sync"});
    EXPECT_EQ(o.code, 1) << Shown(o);
    EXPECT_FALSE(o.err.trimmed().isEmpty()) << Shown(o);
    o = Murvane({"--data-dir", wrong, "--agenda", "2", "--from", "2026-12-14"});
    EXPECT_FALSE(o.out.contains("Dentist")) << Shown(o);
}

// A folder guarded by a password shows nothing to a script that does not know it.
TEST(CommandLine, APasswordGuardsTheCommandsAsItGuardsTheLists) {
    QTemporaryDir dir;
    const QString data = dir.path() + "/data";
    ASSERT_EQ(Murvane({"--data-dir", data, "--import-ics", kFixture}).code, 0);
    mv::ResetApp();
    mv::App().ProgramFolder = data + "/";
    // The settings hold the hash of the password, and the commands check what they read from
    // standard input against it.
    mv::App().Settings.PasswordText = mv::HashPassword("Secret1");
    ASSERT_TRUE(mv::SaveSettings());

    const QStringList agenda{"--data-dir", data, "--agenda", "--from", "2026-12-14"};
    // The typed text differs only in the case of its first letter. It is refused with exit 3, and
    // no event is shown.
    Outcome o = Murvane(agenda, "secret1\n");
    EXPECT_EQ(o.code, 3) << Shown(o);
    EXPECT_TRUE(o.err.contains("wrong password")) << Shown(o);
    EXPECT_FALSE(o.out.contains("Dentist")) << Shown(o);
    o = Murvane(agenda, "Secret1\n");
    EXPECT_EQ(o.code, 0) << Shown(o);
    EXPECT_TRUE(o.out.contains("Dentist")) << Shown(o);
}

// While the calendar owns the folder, an import waits for it and says why;
// the agenda only reads and answers at once.
TEST(CommandLine, ACommandWaitsForTheRunningCalendarAndSaysWhy) {
    QTemporaryDir dir;
    const QString data = dir.path() + "/data";
    ASSERT_EQ(Murvane({"--data-dir", data, "--import-ics", kFixture}).code, 0);
    auto calendar = std::make_unique<mv::SingleInstance>();
    ASSERT_EQ(calendar->Claim(data, 0), mv::FolderClaim::Owner);

    // With --wait 0 the import fails at once with exit 2 while the folder is claimed. The agenda
    // right after it only reads, so it runs in spite of the claim.
    Outcome o = Murvane({"--data-dir", data, "--import-ics", kFixture, "--wait", "0"});
    EXPECT_EQ(o.code, 2) << Shown(o);
    EXPECT_TRUE(o.err.contains("the calendar still runs on")) << Shown(o);
    o = Murvane({"--data-dir", data, "--agenda", "--from", "2026-12-14"});
    EXPECT_EQ(o.code, 0) << Shown(o);
    EXPECT_TRUE(o.out.contains("Dentist")) << Shown(o);

    // Started without waiting for it to end, so this test can release the folder while the import
    // is still waiting.
    QProcess* waiting = Start({"--data-dir", data, "--import-ics", kFixture, "--wait", "60"});
    QByteArray said;
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            // readAllStandardError takes what has arrived so far, so the pieces are added up until
            // the wait message shows or the process has ended, for up to 30 s.
            said += waiting->readAllStandardError();
            return said.contains("waiting up to 60 s") || waiting->state() == QProcess::NotRunning;
        },
        30000));
    ASSERT_TRUE(said.contains("the calendar is running on")) << said.toStdString();
    // Releasing the claim lets the waiting import go on. Finish then waits for it to end, for up
    // to 60 s.
    calendar.reset();  // the calendar closes
    o = Finish(waiting);
    EXPECT_EQ(o.code, 0) << Shown(o);
    // The folder already held all 5 events, so the late import counts them as Unchanged.
    EXPECT_TRUE(o.out.contains("Unchanged: 5")) << Shown(o);
}

}  // namespace
