// The sync account: kept in the data folder with its password in the
// secret service or, without one, in a file only the user reads; set up in
// its dialog with real keys and clicks while the server is asked on a worker
// thread (the engine's discovery through its seam); and the runner of the
// syncs: the database turns on the calendar's thread, one sync at a time, a
// failure said once until a sync succeeds again.
#include <QApplication>
#include <QDirIterator>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QSemaphore>
#include <QThread>
#include <sys/stat.h>

#include "core/MainMenu.h"
#include "forms/Seams.h"
#include "lists/MenuClass.h"
#include "maintenance/MaintenanceHooks.h"
#include "maintenance/SettingsDialog.h"
#include "maintenance/SyncAccountDialog.h"
#include "maintenance/SyncAccountStore.h"
#include "maintenance/SyncRunner.h"
#include "storage/Database.h"
#include "sync/Sync.h"
#include "MaintenanceFixture.h"
#include "RadicaleServer.h"
#include "support/FakeSecrets.h"

namespace {

using mvtest::FakeSecrets;
using mvtest::ModalAnswers;
namespace box = mv::syncbox;

constexpr char kSecret[] = "s3cret-Pa55";

// Builds one fully filled account that the tests save, compare against and hand to the runner. Its
// interval of 15 is what the runner's timer is later expected to use.
mv::SyncAccount Account() {
    mv::SyncAccount a;
    a.server = QUrl("https://dav.example.org/");
    a.user = "ada";
    a.password = kSecret;
    a.calendar = QUrl("https://dav.example.org/ada/work/");
    a.addressBook = QUrl("https://dav.example.org/ada/contacts/");
    a.trustedCertificate = "00ff";
    a.intervalMinutes = 15;
    return a;
}

// The files of the data folder that hold `text`, by name.
QStringList FilesHolding(const QString& folder, const QByteArray& text) {
    QStringList found;
    // Hidden files and subfolders are searched too, so a password left in a dot-file or a nested
    // folder is still found.
    QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        QFile f(path);
        // Only the file name is collected, not the path, so the tests compare against bare names
        // such as "SyncPassword". A file that cannot be opened is simply not listed.
        if (f.open(QIODevice::ReadOnly) && f.readAll().contains(text)) found << QFileInfo(path).fileName();
    }
    return found;
}

// Shared by the store, dialog and keyring tests. SyncRunnerTest also builds on it, so its SetUp
// and TearDown run for every test below.
class SyncAccountTest : public mvtest::MaintenanceFixture {
protected:
    // Both engine seams are replaced before any test runs. Saving in the dialog starts the runner,
    // and a dialog's ask would otherwise reach the network; an empty discovery is the default
    // answer.
    void SetUp() override {
        MaintenanceFixture::SetUp();
        // No test reaches a real server: the dialog's saving starts the syncs.
        mv::TheSyncEngine().synchronise = [](const mv::SyncAccount&, const mv::DatabaseTurn&,
                                             const std::atomic_bool*) { return mv::SyncReport{}; };
        ServerLists(mv::SyncDiscovery{});
    }
    // The dialogs are closed first. Then the gate gets enough permits that any discover or
    // synchronise still waiting on it can return. Only then does WaitForSync run, so it cannot
    // block forever on a held worker.
    void TearDown() override {
        mv::CloseSyncAccountDialog();
        mv::CloseSettingsDialog();
        // 100 permits is more than any test acquires, so leftover permits do no harm; a fresh
        // fixture gets a new semaphore.
        gate.release(100);
        mv::WaitForSync();
        MaintenanceFixture::TearDown();
    }
    mv::MTextBox* Box(int n) { return mv::SyncAccountDialogForm()->Text1[n]; }
    // QTest sends the key straight to the numbered box of the open dialog, whatever has the focus.
    void Key(int n, Qt::Key key, Qt::KeyboardModifiers mods = Qt::NoModifier) {
        QTest::keyClick(Box(n), key, mods);
    }
    void Type(int n, const QString& text) { QTest::keyClicks(Box(n), text); }
    // Reads the status label's caption, where the dialog reports asking, listing results and
    // failures.
    QString Status() { return mv::SyncAccountDialogForm()->Label1[mv::synclabel::Status]->Caption(); }
    // Runs the calendar's events until `done` holds (the worker's answer arrived).
    template <class F>
    bool Until(F done) {
        // There are at most 500 rounds, each running up to 10 ms of queued events and sleeping 2
        // ms. A worker's answer therefore gets roughly six seconds before the caller's ASSERT
        // fails.
        for (int i = 0; i < 500 && !done(); ++i) {
            QApplication::processEvents(QEventLoop::AllEvents, 10);
            QThread::msleep(2);
        }
        return done();
    }
    // The discovery the dialog reaches through the engine's seam: it waits
    // at the gate when `holdAtGate`, records what it was asked with.
    void ServerLists(mv::SyncDiscovery answer, bool holdAtGate = false) {
        // The account is recorded before the gate is waited on. So `asked` shows what the dialog
        // sent at the moment of asking, even if the boxes are edited while the worker is held.
        mv::TheSyncEngine().discover = [this, answer, holdAtGate](const mv::SyncAccount& a) {
            asked.push_back(a);
            if (holdAtGate) gate.acquire();
            return answer;
        };
    }
    // Two calendars, with "Home" listed before "Work", and one address book. The picking steps
    // below depend on this order.
    static mv::SyncDiscovery TwoCalendarsOneBook() {
        mv::SyncDiscovery d;
        d.calendars = {{QUrl("https://dav.example.org/ada/home/"), "Home"},
                       {QUrl("https://dav.example.org/ada/work/"), "Work"}};
        d.addressBooks = {{QUrl("https://dav.example.org/ada/contacts/"), "Contacts"}};
        return d;
    }

    // Appended on the discovery worker, and read only after Until has seen the asking end.
    std::vector<mv::SyncAccount> asked;
    // Starts with no permits. A seam told to hold at the gate blocks until the test or TearDown
    // releases it.
    QSemaphore gate;
};

// ---- the store ----------------------------------------------------------------

TEST_F(SyncAccountTest, KeepsTheAccountAndPutsThePasswordInTheSecretServiceOrElseInAFileOfItsOwn) {
    struct Case {
        const char* name;
        bool service;
        mv::PasswordPlace place;
        QStringList holding;  // the files that hold the password
    };
    const Case cases[] = {
        {"without a secret service", false, mv::PasswordPlace::DataFolderFile, {"SyncPassword"}},
        // Once the session has one, the file goes.
        {"with one", true, mv::PasswordPlace::SecretService, {}},
    };
    // The fake secret service is emptied and switched per case, so each save starts from the same
    // state.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FakeSecrets().Secrets.clear();
        FakeSecrets().Present = c.service;
        // With no service the password lands in a file of its own. With one, the password file is
        // expected to be gone and the service holds exactly the one secret.
        const mv::SyncAccountSave saved = mv::SaveSyncAccount(Account());
        ASSERT_TRUE(saved.ok) << saved.failure.toStdString();
        EXPECT_EQ(saved.passwordPlace, c.place);
        EXPECT_EQ(FilesHolding(dataDir(), kSecret), c.holding);
        EXPECT_EQ(FakeSecrets().Secrets.values(), c.service ? QStringList{kSecret} : QStringList{});

        const mv::SyncAccountLoad loaded = mv::LoadSyncAccount();
        EXPECT_EQ(loaded.passwordPlace, c.place);
        // The loaded fields are checked one by one against a fresh Account(), which includes the
        // password wherever it was kept.
        const mv::SyncAccount a = loaded.account, b = Account();
        EXPECT_EQ(a.server, b.server);
        EXPECT_EQ(a.user, b.user);
        EXPECT_EQ(a.password, b.password);
        EXPECT_EQ(a.calendar, b.calendar);
        EXPECT_EQ(a.addressBook, b.addressBook);
        EXPECT_EQ(a.trustedCertificate, b.trustedCertificate);
        EXPECT_EQ(a.intervalMinutes, 15);
    }
}

TEST_F(SyncAccountTest, ThePasswordFileIsTheUsersAloneAndHoldsThePasswordAlone) {
    // A file someone left open to others is not written into.
    mvtest::WriteBytes(mv::SyncPasswordPath(), "old");
    // The old file is made readable to group and others. The save must then leave it with mode
    // 0600 and holding only the new password, with no trace of "old".
    ASSERT_EQ(::chmod(QFile::encodeName(mv::SyncPasswordPath()).constData(), 0644), 0);
    ASSERT_TRUE(mv::SaveSyncAccount(Account()).ok);
    struct stat st {};
    ASSERT_EQ(::stat(QFile::encodeName(mv::SyncPasswordPath()).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    EXPECT_EQ(mvtest::ReadBytes(mv::SyncPasswordPath()), QByteArray(kSecret));
    // The account file keeps the settings only; the password never goes into it.
    EXPECT_FALSE(mvtest::ReadBytes(mv::SyncAccountPath()).contains(kSecret));
}

TEST_F(SyncAccountTest, AnAccountWithoutAServerIsForgottenWithItsPassword) {
    // The first save goes to the service. The second, made with the service absent, also writes
    // the file, so both places hold the password before an empty account is saved.
    FakeSecrets().Present = true;
    ASSERT_TRUE(mv::SaveSyncAccount(Account()).ok);
    FakeSecrets().Present = false;
    ASSERT_TRUE(mv::SaveSyncAccount(Account()).ok);  // now in the file as well
    // Saving an account without a server removes the kept account, the password file and the
    // service's secret alike.
    ASSERT_TRUE(mv::SaveSyncAccount(mv::SyncAccount{}).ok);
    EXPECT_FALSE(mv::SyncAccountKept());
    EXPECT_FALSE(QFile::exists(mv::SyncPasswordPath()));
    EXPECT_TRUE(FakeSecrets().Secrets.isEmpty());
    EXPECT_FALSE(mv::LoadSyncAccount().account.IsSet());
}

TEST_F(SyncAccountTest, AnUnreadableAccountFileIsSaidAndLeavesNoAccount) {
    // The account file holds text that is not valid JSON. Loading must not throw; it must return
    // an unset account and a failure text.
    mvtest::WriteBytes(mv::SyncAccountPath(), "{ not json");
    const mv::SyncAccountLoad loaded = mv::LoadSyncAccount();
    EXPECT_FALSE(loaded.account.IsSet());
    EXPECT_TRUE(loaded.failure.contains("cannot be read")) << loaded.failure.toStdString();
}

// ---- the dialog ---------------------------------------------------------------

TEST_F(SyncAccountTest, IsSetUpWithKeysAndClicksWhileTheServerIsAskedAndShowsItsValuesWhenOpenedAgain) {
    // The account dialog is reached the way a user would reach it, through its button in the
    // settings dialog.
    mv::ShowSettingsDialog();
    Click(mv::SettingsDialogForm()->MVButPicture1[mv::settingsbutton::SyncAccount]);
    ASSERT_TRUE(mv::SyncAccountDialogForm());
    EXPECT_EQ(mv::SyncAccountDialogForm()->TagNumber(), 34);
    EXPECT_EQ(Box(box::Password)->echoMode(), QLineEdit::Password);

    Type(box::Server, "https://dav.example.org/");
    Key(box::Server, Qt::Key_Return);
    Type(box::User, "ada");
    Key(box::User, Qt::Key_Return);
    Type(box::Password, kSecret);

    // The server answers slowly: the dialog goes on taking keys meanwhile.
    ServerLists(TwoCalendarsOneBook(), true);
    Key(box::Password, Qt::Key_F5);
    EXPECT_TRUE(mv::SyncAccountAsking());
    EXPECT_EQ(Status(), "Asking The Server ...");
    // Arrow keys and typing still work while the worker waits. This shows the ask does not block
    // the calendar's thread.
    Key(box::Password, Qt::Key_Up);
    Key(box::User, Qt::Key_End);
    Type(box::User, "x");
    EXPECT_EQ(Box(box::User)->text(), "adax");
    // Backspace removes the typed "x". The ask has already captured "ada", as the check of
    // asked[0] shows.
    Key(box::User, Qt::Key_Backspace);
    gate.release();
    ASSERT_TRUE(Until([] { return !mv::SyncAccountAsking(); }));
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].server, QUrl("https://dav.example.org/"));
    EXPECT_EQ(asked[0].user, "ada");
    EXPECT_EQ(asked[0].password, kSecret);
    EXPECT_TRUE(Status().contains("2 Calendar(s) And 1 Address Book(s)")) << Status().toStdString();
    // After a listing, the first calendar and the first address book are filled in.
    EXPECT_EQ(Box(box::Calendar)->text(), "Home");
    EXPECT_EQ(Box(box::AddressBook)->text(), "Contacts");

    // F4 opens the calendars; Down and Enter pick "Work".
    Box(box::Calendar)->setFocus();
    // The list opens on the current "Home". Its first row is "(Not Synced)", so Down moves to
    // "Work". For the address book below, Up from "Contacts" reaches "(Not Synced)".
    Key(box::Calendar, Qt::Key_F4);
    mv::MenuClass& list = mv::SyncAccountPickList();
    ASSERT_TRUE(list.moFrm && list.moFrm->isVisible());
    mvtest::SaveScreenshot(mv::SyncAccountDialogForm(), "sync-account-list");
    QTest::keyClick(list.moFrm->Text1[0], Qt::Key_Down);
    QTest::keyClick(list.moFrm->Text1[0], Qt::Key_Return);
    EXPECT_EQ(Box(box::Calendar)->text(), "Work");
    // A click on the address book's box lists them; the first row syncs no cards.
    Click(Box(box::AddressBook));
    ASSERT_TRUE(list.moFrm && list.moFrm->isVisible());
    QTest::keyClick(list.moFrm->Text1[0], Qt::Key_Up);
    QTest::keyClick(list.moFrm->Text1[0], Qt::Key_Return);
    EXPECT_EQ(Box(box::AddressBook)->text(), "(Not Synced)");

    Box(box::Interval)->setFocus();
    // With the cursor at the start, typing "30" must leave exactly "30".
    Box(box::Interval)->setCursorPosition(0);
    Type(box::Interval, "30");
    EXPECT_EQ(Box(box::Interval)->text(), "30");
    mvtest::SaveScreenshot(mv::SyncAccountDialogForm(), "sync-account");

    // No secret service here: saved after the question, then told where the password went.
    ModalAnswers::Queue({"Y"});
    ModalAnswers::Queue({"Enter"});
    // Return on the last box saves. "Y" answers the save question and "Enter" dismisses the
    // warning that the password went to a file, since the fake service is absent here.
    Key(box::Interval, Qt::Key_Return);
    EXPECT_EQ(ModalAnswers::Texts(),
              (QStringList{"Do You Really Want To Save The Sync Account ?", mv::PasswordInFileWarning()}));
    EXPECT_FALSE(mv::SyncAccountDialogForm());
    EXPECT_EQ(FilesHolding(dataDir(), kSecret), QStringList{"SyncPassword"});
    const mv::SyncAccount kept = mv::LoadSyncAccount().account;
    EXPECT_EQ(kept.calendar, QUrl("https://dav.example.org/ada/work/"));
    // "(Not Synced)" is kept as an empty address-book URL.
    EXPECT_TRUE(kept.addressBook.isEmpty());
    EXPECT_EQ(kept.intervalMinutes, 30);
    // The syncs start anew with it: every 30 minutes.
    EXPECT_EQ(mv::SyncTimerMinutes(), 30);

    // On reopening, the boxes are filled from the kept account. The calendar shows the path part
    // of its kept URL.
    mv::ShowSyncAccountDialog();
    EXPECT_EQ(Box(box::Server)->text(), "https://dav.example.org/");
    EXPECT_EQ(Box(box::User)->text(), "ada");
    EXPECT_EQ(Box(box::Password)->text(), kSecret);
    EXPECT_EQ(Box(box::Calendar)->text(), "/ada/work/");
    EXPECT_EQ(Box(box::AddressBook)->text(), "(Not Synced)");
    EXPECT_EQ(Box(box::Interval)->text(), "30");
    EXPECT_TRUE(Status().contains("No Secret Service")) << Status().toStdString();
    // Esc leaves without saving.
    Key(box::Server, Qt::Key_Escape);
    EXPECT_FALSE(mv::SyncAccountDialogForm());
    // Every queued answer was used, so no question or notice was skipped.
    EXPECT_EQ(ModalAnswers::Unanswered(), QStringList{});
}

TEST_F(SyncAccountTest, AnUntrustedCertificateIsShownByItsFingerprintAndTrustedWhenTheUserSaysSo) {
    // 32 bytes is the length of a SHA-256 digest, hex-encoded here into 64 characters.
    const QByteArray fingerprint = QByteArray(32, '\xab').toHex();
    mv::SyncDiscovery untrusted;
    untrusted.failure = "The server's certificate is not trusted";
    untrusted.untrustedCertificate = fingerprint;
    ServerLists(untrusted);
    mv::ShowSyncAccountDialog();
    // The trust box stays disabled until a certificate is shown.
    EXPECT_FALSE(Box(box::Trust)->isEnabled());
    Type(box::Server, "dav.example.org");
    Key(box::Server, Qt::Key_F5);
    ASSERT_TRUE(Until([] { return !mv::SyncAccountAsking(); }));
    // Typed without a scheme, the address is meant over TLS.
    EXPECT_EQ(asked.at(0).server, QUrl("https://dav.example.org"));
    // The first ask trusts nothing yet.
    EXPECT_TRUE(asked.at(0).trustedCertificate.isEmpty());
    const QString shown = mv::SyncAccountDialogForm()->Label1[mv::synclabel::Certificate]->Caption();
    EXPECT_EQ(shown, "SHA-256 " + mv::FingerprintText(fingerprint));
    // FingerprintText is expected to write the bytes in upper case and separated by colons.
    EXPECT_TRUE(shown.startsWith("SHA-256 AB:AB:")) << shown.toStdString();
    EXPECT_TRUE(Status().contains("Not Trusted"));
    ASSERT_TRUE(Box(box::Trust)->isEnabled());
    // Trust starts as "N"; the user must type "Y".
    EXPECT_EQ(Box(box::Trust)->text(), "N");
    mvtest::SaveScreenshot(mv::SyncAccountDialogForm(), "sync-account-certificate");

    Box(box::Trust)->setFocus();
    Key(box::Trust, Qt::Key_Y);
    EXPECT_EQ(Box(box::Trust)->text(), "Y");
    ServerLists(TwoCalendarsOneBook());
    Key(box::Trust, Qt::Key_F5);
    ASSERT_TRUE(Until([] { return !mv::SyncAccountAsking(); }));
    // The second ask carries the shown fingerprint as trusted, and the saved account keeps it.
    EXPECT_EQ(asked.at(1).trustedCertificate, fingerprint);
    ModalAnswers::Queue({"Y"});
    ModalAnswers::Queue({"Enter"});
    Click(mv::SyncAccountDialogForm()->MVButPicture1[mv::syncbutton::Accept]);
    EXPECT_EQ(mv::LoadSyncAccount().account.trustedCertificate, fingerprint);
}

TEST_F(SyncAccountTest, AFailureToReachTheServerIsShownInTheDialog) {
    mv::SyncDiscovery down;
    down.failure = "The server dav.example.org could not be reached.";
    ServerLists(down);
    mv::ShowSyncAccountDialog();
    // Nothing to ask without an address.
    Key(box::Server, Qt::Key_F5);
    EXPECT_EQ(Status(), "Please Enter The Server's Address First.");
    EXPECT_TRUE(asked.empty());
    // Nothing to pick before the server listed anything.
    Box(box::Calendar)->setFocus();
    // Before a listing there is nothing to pick, so F4 opens no list and asks the user to ask the
    // server first.
    Key(box::Calendar, Qt::Key_F4);
    EXPECT_FALSE(mv::SyncAccountPickList().moFrm && mv::SyncAccountPickList().moFrm->isVisible());
    EXPECT_TRUE(Status().startsWith("Ask The Server First"));
    Box(box::Server)->setFocus();
    Type(box::Server, "https://dav.example.org/");
    // The Ask button starts the same worker as F5.
    Click(mv::SyncAccountDialogForm()->MVButPicture1[mv::syncbutton::Ask]);
    ASSERT_TRUE(Until([] { return !mv::SyncAccountAsking(); }));
    EXPECT_EQ(Status(), down.failure);
}

// ---- the runner ---------------------------------------------------------------

class SyncRunnerTest : public SyncAccountTest {
protected:
    // The runner needs a kept account to sync. Each RecordsArrived call is counted.
    void SetUp() override {
        SyncAccountTest::SetUp();
        ASSERT_TRUE(mv::SaveSyncAccount(Account()).ok);
        mv::TheMaintenanceHooks().RecordsArrived = [this] { ++arrived; };
    }
    // The engine's sync through its seam: it runs `work` in one turn, then answers `report`.
    void EngineAnswers(mv::SyncReport report, std::function<bool(mv::Database&)> work = {}, bool holdAtGate = false) {
        // The stop flag is ignored. A false result from the turn becomes the failure "no
        // database", so a test would see its work refused.
        mv::TheSyncEngine().synchronise = [this, report, work, holdAtGate](
                                              const mv::SyncAccount& a, const mv::DatabaseTurn& turn,
                                              const std::atomic_bool*) {
            // With holdAtGate, the sync stays running until the test releases the gate.
            if (holdAtGate) gate.acquire();
            // Recorded so the test can check that synchronise ran off the test's thread.
            workerThread = QThread::currentThread();
            mv::SyncReport r = report;
            if (work && !turn(work)) r.failure = "no database";
            return r;
        };
    }
    void SyncAndWait(mv::SyncCause cause) {
        // SyncNow must accept the start; WaitForSync then blocks until the worker's report is
        // handled.
        ASSERT_TRUE(mv::SyncNow(cause));
        mv::WaitForSync();
    }
    int arrived = 0;
    QThread* workerThread = nullptr;
};

TEST_F(SyncRunnerTest, TheDatabaseIsWrittenOnTheCalendarsThreadWhileTheSyncRunsOnAWorker) {
    QThread* turnThread = nullptr;
    mv::SyncReport received;
    received.received = 1;
    // The work runs through the turn. It records the thread it ran on and stores one event that
    // the test then reads back.
    EngineAnswers(received, [&turnThread](mv::Database& db) {
        turnThread = QThread::currentThread();
        return mvtest::StoreRecord(db, QStringLiteral("TBL1"), {{"FLD2", QDate(2026, 1, 15)}, {"FLD3", "From the server"}}) > 0;
    });
    SyncAndWait(mv::SyncCause::StartUp);
    EXPECT_NE(workerThread, QThread::currentThread());
    // The test's thread is the calendar's thread: the turn ran there, not on the worker.
    EXPECT_EQ(turnThread, QThread::currentThread());
    // Events() is read only after WaitForSync, so the stored record is visible.
    EXPECT_EQ(Events(), QStringList{"From the server"});
    // Records came: the lists and the reminders hear of it.
    EXPECT_EQ(arrived, 1);
    // A successful start-up sync sends no notification.
    EXPECT_TRUE(mvtest::FakeNotifier().Sent.isEmpty());
}

TEST_F(SyncRunnerTest, AFailureNobodyAskedAboutIsSaidOnceUntilASyncSucceedsAgain) {
    mv::SyncReport down;
    down.failure = "The server could not be reached.";
    EngineAnswers(down);
    // Three failing timer syncs produce one notification, not three.
    for (int tick = 0; tick < 3; ++tick) SyncAndWait(mv::SyncCause::Timer);
    ASSERT_EQ(mvtest::FakeNotifier().Sent.size(), 1);
    EXPECT_EQ(mvtest::FakeNotifier().Sent[0][1], down.Text());
    EXPECT_EQ(arrived, 0);
    // The user's own sync always says how it went.
    ModalAnswers::Queue({"Enter"});
    // A user's sync shows its result in a box, not through the notifier.
    SyncAndWait(mv::SyncCause::User);
    EXPECT_EQ(ModalAnswers::Texts(), QStringList{down.Text()});

    EngineAnswers(mv::SyncReport{});
    // A success clears the remembered failure. The next two failures then notify once more, giving
    // 1 + 1 = 2 notifications in all.
    SyncAndWait(mv::SyncCause::Timer);
    EngineAnswers(down);
    SyncAndWait(mv::SyncCause::Timer);
    SyncAndWait(mv::SyncCause::Timer);
    EXPECT_EQ(mvtest::FakeNotifier().Sent.size(), 2);
    EXPECT_EQ(ModalAnswers::Unanswered(), QStringList{});
}

TEST_F(SyncRunnerTest, OneSyncAtATimeAndTheDatabaseIsNotReplacedMeanwhile) {
    EngineAnswers(mv::SyncReport{}, {}, true);
    // The engine waits at the gate, so the sync stays running while the checks below run.
    ASSERT_TRUE(mv::SyncNow(mv::SyncCause::StartUp));
    EXPECT_TRUE(mv::SyncRunning());
    EXPECT_TRUE(mv::DatabaseInUse());
    // A timer sync during a running one is refused silently. A user's sync is refused with the
    // notice below.
    EXPECT_FALSE(mv::SyncNow(mv::SyncCause::Timer));
    ModalAnswers::Queue({"Enter"});
    EXPECT_FALSE(mv::SyncNow(mv::SyncCause::User));
    EXPECT_EQ(ModalAnswers::Texts(), QStringList{"A Sync Is Running: Please Wait Until It Ends."});
    gate.release();
    mv::WaitForSync();
    EXPECT_FALSE(mv::SyncRunning());
    EXPECT_FALSE(mv::DatabaseInUse());
}

TEST_F(SyncRunnerTest, AStoppedSyncGivesUpTheTurnsItWaitsFor) {
    // The calendar is busy (it runs no events) when the stop comes: the
    // worker's turn is given up, never run later.
    bool ran = false;
    // The work sets `ran` only if the turn is actually run on this thread.
    EngineAnswers(mv::SyncReport{}, [&ran](mv::Database&) { return ran = true; }, true);
    ASSERT_TRUE(mv::SyncNow(mv::SyncCause::StartUp));
    gate.release();
    // The worker is released but no events are processed, so its turn stays queued when the stop
    // comes.
    QThread::msleep(50);
    mv::StopSyncRunner();
    // Processing events after the stop proves the given-up turn does not run late.
    QApplication::processEvents();
    EXPECT_FALSE(mv::SyncRunning());
    EXPECT_FALSE(ran);
}

TEST_F(SyncRunnerTest, StartsWithTheProgramWhenAnAccountIsKeptAndTheMenuOffersSyncNow) {
    EngineAnswers(mv::SyncReport{});
    // With an account kept, starting the runner begins a sync at once and sets the timer to the
    // account's 15 minutes.
    mv::StartSyncRunner();
    EXPECT_TRUE(mv::SyncRunning());
    EXPECT_EQ(mv::SyncTimerMinutes(), 15);
    mv::WaitForSync();

    const QStringList rows = mv::MainMenuRows();
    // Last, below the other programs' files: the rows above keep their commands.
    ASSERT_EQ(rows.size(), 16);
    EXPECT_EQ(rows.indexOf("Sync Now"), mv::menu::SyncNow);
    EXPECT_EQ(rows.indexOf("Import/Export"), mv::menu::ImportExport);
    // Chosen with the keys, it syncs and says how it went.
    mv::SyncReport done;
    done.received = 2;
    EngineAnswers(done);
    for (const char* row : {"Sync Now", "Settings"}) {
        mv::ShowMainMenu();
        mv::MenuClass& menu = mv::MainMenuList();
        ASSERT_TRUE(menu.moFrm);
        QTest::keyClick(menu.moFrm->Text1[0], Qt::Key_Home);
        // Home then Down, as many times as the row's index, reaches the row the way a user would.
        for (int i = 0; i < rows.indexOf(row); ++i) QTest::keyClick(menu.moFrm->Text1[0], Qt::Key_Down);
        // Only "Sync Now" shows a box, its report; "Settings" opens the settings dialog instead.
        if (QString(row) == "Sync Now") ModalAnswers::Queue({"Enter"});
        QTest::keyClick(menu.moFrm->Text1[0], Qt::Key_Return);
        mv::WaitForSync();
    }
    EXPECT_EQ(ModalAnswers::Texts(), QStringList{done.Text()});
    // Only the "Sync Now" pass received records, so arrived counts one.
    EXPECT_EQ(arrived, 1);
    EXPECT_TRUE(mv::SettingsDialogForm());
    ASSERT_TRUE(mv::SaveSyncAccount(mv::SyncAccount{}).ok);
    EXPECT_EQ(mv::MainMenuRows().size(), 15);
    EXPECT_FALSE(mv::MainMenuRows().contains("Sync Now"));
}

}  // namespace

namespace {

// The real secret service: the test runs itself again on a private session
// bus with an unlocked GNOME keyring, where the password goes to the keyring
// and into no file.
constexpr char kInKeyring[] = "MURVANE_TEST_IN_KEYRING_SESSION";

TEST_F(SyncAccountTest, TheDesktopsKeyringKeepsThePasswordAndNoFileDoes) {
    // The outer run has no marker variable, so it starts the child session and only checks the
    // child's result.
    if (!qEnvironmentVariableIsSet(kInKeyring)) {
        if (QStandardPaths::findExecutable("dbus-run-session").isEmpty() ||
            QStandardPaths::findExecutable("gnome-keyring-daemon").isEmpty())
            GTEST_SKIP() << "dbus-run-session and gnome-keyring-daemon are needed (Debian dbus-daemon, gnome-keyring)";
        // A fresh temporary home keeps the child's data folder and keyring away from the user's
        // own.
        QTemporaryDir home;
        QProcess run;
        run.setProcessEnvironment(mvtest::EnvironmentWith(
            {QStringLiteral("HOME=") + home.path(), QStringLiteral("XDG_DATA_HOME=") + home.path(),
             QString::fromLatin1(kInKeyring) + "=1", "DBUS_SESSION_BUS_ADDRESS", "DISPLAY"}));
        const QString self = QCoreApplication::applicationFilePath();
        // The shell unlocks a new keyring daemon by piping a password to it. It then replaces
        // itself with this test binary ($0 is `self`), filtered to this one test.
        run.start("dbus-run-session",
                  {"--", "sh", "-c",
                   "printf pw | gnome-keyring-daemon --unlock --components=secrets >/dev/null && exec \"$0\" "
                   "--gtest_filter=SyncAccountTest.TheDesktopsKeyringKeepsThePasswordAndNoFileDoes",
                   self});
        // The child gets up to a minute. Its combined output is shown if it fails.
        ASSERT_TRUE(run.waitForFinished(60000));
        const QByteArray said = run.readAllStandardOutput() + run.readAllStandardError();
        EXPECT_EQ(run.exitCode(), 0) << said.toStdString();
        EXPECT_TRUE(said.contains("[  PASSED  ] 1 test")) << said.toStdString();
        return;
    }
    // Inside the child, the real keyring-backed store replaces the fake.
    mv::SetSecretStore(std::make_unique<mv::KeychainSecretStore>());
    const mv::SyncAccountSave saved = mv::SaveSyncAccount(Account());
    ASSERT_TRUE(saved.ok) << saved.failure.toStdString();
    EXPECT_EQ(saved.passwordPlace, mv::PasswordPlace::SecretService);
    EXPECT_EQ(FilesHolding(dataDir(), kSecret), QStringList{});
    EXPECT_EQ(mv::LoadSyncAccount().account.password, kSecret);
    ASSERT_TRUE(mv::SaveSyncAccount(mv::SyncAccount{}).ok);
    // Saving the empty account must delete the keyring entry, which is keyed by the data folder.
    EXPECT_EQ(mv::KeychainSecretStore().Read("sync password for " + dataDir()), std::nullopt);
}

}  // namespace

namespace {

// The real engine asks a real Radicale: over plain HTTP it lists at once;
// over TLS with its self-signed certificate the fingerprint is shown first,
// and once trusted the same address lists.
TEST_F(SyncAccountTest, ARealServerListsItsCollectionsOnceItsCertificateIsTrusted) {
    // The real discovery replaces the fixture's empty answer.
    mv::TheSyncEngine().discover = mv::DiscoverCollections;
    // HTTP is tried first, then TLS. A server that cannot start skips the test with its reason.
    for (const bool tls : {false, true}) {
        SCOPED_TRACE(tls ? "https" : "http");
        mvtest::RadicaleServer server;
        if (!server.Start(tls)) GTEST_SKIP() << server.Why().toStdString();
        mv::ShowSyncAccountDialog();
        Type(box::Server, server.Root().toString());
        Key(box::Server, Qt::Key_Return);
        Type(box::User, "alice");
        Key(box::User, Qt::Key_Return);
        Type(box::Password, "secret");
        Key(box::Password, Qt::Key_F5);
        ASSERT_TRUE(Until([] { return !mv::SyncAccountAsking(); }));
        if (tls) {
            EXPECT_EQ(mv::SyncAccountDialogForm()->Label1[mv::synclabel::Certificate]->Caption(),
                      "SHA-256 " + mv::FingerprintText(server.Fingerprint()));
            // Over TLS, nothing is listed before the certificate is trusted, so the calendar shows
            // "(Not Synced)".
            EXPECT_EQ(Box(box::Calendar)->text(), "(Not Synced)");
            Box(box::Trust)->setFocus();
            Key(box::Trust, Qt::Key_Y);
            // A second ask with trust set to "Y" sends the fingerprint, and the same address now
            // lists "Work" and "Friends".
            Key(box::Trust, Qt::Key_F5);
            ASSERT_TRUE(Until([] { return !mv::SyncAccountAsking(); }));
        }
        EXPECT_EQ(Box(box::Calendar)->text(), "Work") << Status().toStdString();
        EXPECT_EQ(Box(box::AddressBook)->text(), "Friends");
        mv::CloseSyncAccountDialog();
    }
}

}  // namespace
