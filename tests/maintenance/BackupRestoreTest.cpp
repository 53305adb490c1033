// "Backup" and "Restore" as the user meets them: where the backup goes, the
// questions and notices, the refusals, and a restore that the program takes
// up at once (the restored settings and templates are what it holds and
// later writes).
#include "core/MainMenu.h"
#include "lists/MenuClass.h"
#include "maintenance/BackupRestore.h"
#include "maintenance/SettingsDialog.h"
#include "storage/SettingsRecord.h"
#include "templates/TemplateProc.h"
#include "views/ListKinds.h"
#include "views/RecordListView.h"
#include "MaintenanceFixture.h"

namespace {

using mvtest::ModalAnswers;

// These are compared word for word with what the modal boxes showed, so any change to a message in
// the program has to be made here too.
constexpr char kCloseAll[] = "Please Close All Windows And Then Try Again.";
constexpr char kCopied[] = "All Files Successfully Copied.";
constexpr char kRestored[] = "Data Successfully Restored.";

class BackupRestoreTest : public mvtest::MaintenanceFixture {
protected:
    // The record list and dialog are closed before the base teardown, so a test that opened them,
    // or stopped midway, does not leave them open.
    void TearDown() override {
        mv::CloseRecordList();
        mv::CloseSettingsDialog();
        MaintenanceFixture::TearDown();
    }
    // The exact confirmation text, with the target folder on its own line and a blank line before
    // the question.
    QString Question(const QString& folder) {
        return "Target Folder Name\n" + folder + "\n\nReally Want To Backup Your Data?";
    }
    // A backup answered Yes and its notice confirmed.
    void BackUp() {
        // Both answers are queued before the call, in the order the modal boxes appear: Y to the
        // question, then Enter to the notice that the copy finished.
        ModalAnswers::Queue({"Y"});
        ModalAnswers::Queue({"Enter"});
        mv::BackupData();
    }
    void Restore() {
        ModalAnswers::Queue({"Y"});
        ModalAnswers::Queue({"Enter"});
        mv::RestoreData();
    }
    void SetUp() override {
        MaintenanceFixture::SetUp();
        // Every test starts with one event and a saved settings file, so a backup has both
        // Settings.mvf and event.mvf to copy.
        AddEvent("Dentist");
        ASSERT_TRUE(mv::SaveSettings());
    }
};

TEST_F(BackupRestoreTest, TheBackupGoesIntoBackupMVOfTheChosenFolderOrElseOfTheDataFolder) {
    QTemporaryDir chosen;
    struct Case {
        const char* name;
        QString setting;
        QString folder;  // where the backup lands
    };
    // An empty setting falls back to BackupMV in the data folder. Surrounding blanks and a
    // trailing slash are dropped, so "  <chosen>/ " gives "<chosen>/BackupMV".
    const Case cases[] = {
        {"empty: the data folder", "", dataDir() + "BackupMV"},
        {"an existing folder", chosen.path(), chosen.path() + "/BackupMV"},
        {"blanks around it", "  " + chosen.path() + "/ ", chosen.path() + "/BackupMV"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each pass clears the recorded boxes and deletes its target, so its texts and files come
        // from this case alone.
        ModalAnswers::Clear();
        QDir(c.folder).removeRecursively();
        mv::App().Settings.BackupFolder = c.setting;
        EXPECT_EQ(mv::WorkOutBackupFolder().folder, c.folder);
        BackUp();
        EXPECT_EQ(ModalAnswers::Texts(), (QStringList{Question(c.folder), kCopied}));
        EXPECT_EQ(ModalAnswers::Boxes().front().caption, "Backup Data");
        // QDir::Name sorts case-sensitively, so the capital S of Settings.mvf comes before
        // event.mvf.
        EXPECT_EQ(QDir(c.folder).entryList(QDir::Files, QDir::Name), (QStringList{"Settings.mvf", "event.mvf"}));
    }
}

TEST_F(BackupRestoreTest, ABackupFolderSettingNamingNoFolderIsReportedNotReplaced) {
    const QString missing = dataDir() + "unplugged-disk";
    mv::App().Settings.BackupFolder = missing;
    // The missing field names the setting's folder. Both commands then show only this notice, ask
    // no question, and create neither that folder nor the data folder's BackupMV.
    EXPECT_EQ(mv::WorkOutBackupFolder().missing, missing);
    for (auto command : {mv::BackupData, mv::RestoreData}) {
        ModalAnswers::Clear();
        ModalAnswers::Queue({"Enter"});
        command();
        EXPECT_EQ(ModalAnswers::Texts(),
                  QStringList{"The Default Backup Folder Does Not Exist:\n" + missing + "\nPlease Check It In Settings."});
    }
    EXPECT_FALSE(QFileInfo::exists(missing));
    EXPECT_FALSE(QFileInfo::exists(dataDir() + "BackupMV"));
}

TEST_F(BackupRestoreTest, BothAreRefusedWhileTheRecordListIsOpen) {
    // While the record list is open, both commands stop at the close-all notice before asking
    // anything.
    mv::ShowRecordList(mv::kind::Events, QDate(2026, 1, 15));
    ASSERT_TRUE(mv::RecordListOpen());
    for (auto command : {mv::BackupData, mv::RestoreData}) {
        ModalAnswers::Clear();
        ModalAnswers::Queue({"Enter"});
        command();
        EXPECT_EQ(ModalAnswers::Texts(), QStringList{kCloseAll});
    }
    EXPECT_FALSE(QFileInfo::exists(dataDir() + "BackupMV"));
}

// An editor holds the database without the list: the backup copies it as it
// stands; the restore, which replaces its file, waits.
TEST_F(BackupRestoreTest, AnOpenDatabaseIsBackedUpButNotReplaced) {
    // The database stays open for as long as held lives. Resetting it before Events() lets the
    // check read the event file that the refused restore left alone.
    auto held = mv::OpenEventDatabase();
    ASSERT_TRUE(held);
    BackUp();
    EXPECT_EQ(ModalAnswers::Texts().back(), kCopied);
    ModalAnswers::Clear();
    ModalAnswers::Queue({"Enter"});
    mv::RestoreData();
    EXPECT_EQ(ModalAnswers::Texts(), QStringList{kCloseAll});
    held.reset();
    EXPECT_EQ(Events(), QStringList{"Dentist"});
}

// Only N is queued: after No, no notice follows and no folder is made.
TEST_F(BackupRestoreTest, NoToTheQuestionCopiesNothing) {
    ModalAnswers::Queue({"N"});
    mv::BackupData();
    EXPECT_EQ(ModalAnswers::Texts(), QStringList{Question(dataDir() + "BackupMV")});
    EXPECT_FALSE(QFileInfo::exists(dataDir() + "BackupMV"));
}

TEST_F(BackupRestoreTest, ARestoreWithoutABackupFolderSaysSoAndChangesNothing) {
    const QByteArray settings = SettingsBytes();
    ModalAnswers::Queue({"Enter"});
    mv::RestoreData();
    // The check uses the program's exact wording, so its text is kept as it stands.
    EXPECT_EQ(ModalAnswers::Texts(), QStringList{"Could Not Found Backup Folder.\n" + dataDir() + "BackupMV\nAborting.."});
    EXPECT_EQ(ModalAnswers::Boxes().front().caption, "Restore Data");
    EXPECT_EQ(Events(), QStringList{"Dentist"});
    EXPECT_EQ(SettingsBytes(), settings);
}

TEST_F(BackupRestoreTest, ADamagedBackupIsRefusedBeforeTheQuestion) {
    BackUp();
    const QString backupDb = dataDir() + "BackupMV/event.mvf";
    QByteArray bytes = mvtest::ReadBytes(backupDb);
    // Overwrites the backup database from offset 4104 up to 8192, or to its end if shorter, with
    // one fixed byte. The restore must detect this and show a single notice, without asking the
    // overwrite question.
    for (qsizetype i = 4096 + 8; i < 8192 && i < bytes.size(); ++i) bytes[i] = '\x5a';
    mvtest::WriteBytes(backupDb, bytes);
    ModalAnswers::Clear();
    ModalAnswers::Queue({"Enter"});
    mv::RestoreData();
    ASSERT_EQ(ModalAnswers::Texts().size(), 1);
    EXPECT_TRUE(ModalAnswers::Texts().front().startsWith("Could Not Restore From\n" + dataDir() + "BackupMV\n"));
    EXPECT_TRUE(ModalAnswers::Texts().front().endsWith("\nNothing Was Changed."));
    EXPECT_EQ(Events(), QStringList{"Dentist"});
}

// Back up, change the data, restore: the event added since is gone, and the
// settings and templates of the backup are what the program holds; a later
// save of a setting keeps them.
TEST_F(BackupRestoreTest, ARestoreBringsBackTheDataAndTheProgramTakesItUp) {
    // Two templates, with "Second" at index 1 made current. The restore later has to bring back
    // both that name and that index.
    WriteTemplates({Fields(GridJson("Classic")), Fields(GridJson("Second"))});
    mv::LoadTemplates();
    mv::App().Settings.CurrentTemplateName = "Second";
    mv::App().Settings.RemindAfterMinutes = 15;
    ASSERT_TRUE(mv::SaveSettings());
    BackUp();
    ASSERT_EQ(ModalAnswers::Texts().back(), kCopied);

    // Everything changed after the backup: a second event, other reminder and stacking values, the
    // current template name, and a template file rewritten with one template.
    AddEvent("Plumber");
    mv::App().Settings.RemindAfterMinutes = 40;
    mv::App().Settings.CurrentTemplateName = "Classic";
    mv::App().Settings.AlwaysOnTop = 1;
    ASSERT_TRUE(mv::SaveSettings());
    mvtest::WriteBytes(TemplateFile(), {});
    WriteTemplates({Fields(GridJson("Only One"))});
    mv::LoadTemplates();
    ASSERT_EQ(Events(), (QStringList{"Dentist", "Plumber"}));

    ModalAnswers::Clear();
    // The dialog is open so the check below can show the restore closes it, since its boxes would
    // hold the replaced values.
    mv::ShowSettingsDialog();  // shows what is about to be replaced
    Restore();
    EXPECT_EQ(ModalAnswers::Texts(),
              (QStringList{"This will Overwrite All Existing Files.\n\n Source Folder Name\n" + dataDir() +
                               "BackupMV\n\nDo You Really Want To Proceed Ahead?",
                           kRestored}));
    // The restored values: only the first event, the saved reminder, AlwaysOnTop off (so the
    // calendar is bottommost again), and two templates with "Second" current.
    EXPECT_EQ(Events(), QStringList{"Dentist"});
    EXPECT_EQ(mv::App().Settings.RemindAfterMinutes, 15);
    EXPECT_EQ(mv::App().Settings.AlwaysOnTop, 0);
    EXPECT_EQ(mv::App().TemplateLines.size(), 2);
    EXPECT_EQ(mv::App().Settings.CurrentTemplateName, "Second");
    EXPECT_EQ(mv::App().CurrentTemplateIndex, 1);
    EXPECT_TRUE(Window().Bottommost());
    EXPECT_FALSE(mv::SettingsDialogForm()) << "its boxes showed the settings from before";

    // The next change of a setting writes the restored values, not those from before.
    ASSERT_TRUE(mv::SaveSettings());
    // The in-memory settings are cleared and reloaded from the file, proving the save wrote the
    // restored values. Afterwards the data folder must hold no file whose name contains a hyphen.
    mv::App().Settings = {};
    mv::LoadSettings();
    EXPECT_EQ(mv::App().Settings.RemindAfterMinutes, 15);
    EXPECT_EQ(mv::App().Settings.CurrentTemplateName, "Second");
    EXPECT_EQ(QDir(dataDir()).entryList({"*-*"}, QDir::Files), QStringList{});
}

TEST_F(BackupRestoreTest, TheMenuRowsRunTheCommands) {
    struct Case {
        const char* row;
        QStringList answers;
        QStringList texts;
    };
    const QString folder = dataDir() + "BackupMV";
    const Case cases[] = {
        {"Restore", {"Enter"}, {"Could Not Found Backup Folder.\n" + folder + "\nAborting.."}},
        {"Backup", {"N"}, {Question(folder)}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.row);
        ModalAnswers::Clear();
        ModalAnswers::Queue(c.answers);
        mv::ShowMainMenu();
        mv::MenuClass& menu = mv::MainMenuList();
        ASSERT_TRUE(menu.moFrm);
        // The row is found by its caption. Home, then Down once per row, then Return selects it,
        // as a user would.
        const int row = static_cast<int>(mv::MainMenuRows().indexOf(QString::fromLatin1(c.row)));
        QTest::keyClick(menu.moFrm->Text1[0], Qt::Key_Home);
        for (int i = 0; i < row; ++i) QTest::keyClick(menu.moFrm->Text1[0], Qt::Key_Down);
        QTest::keyClick(menu.moFrm->Text1[0], Qt::Key_Return);
        EXPECT_EQ(ModalAnswers::Texts(), c.texts);
    }
    mv::ShowMainMenu();
    // Settings is reached from the other end: End, then Up once for each row between the last one
    // and mv::menu::Settings.
    QTest::keyClick(mv::MainMenuList().moFrm->Text1[0], Qt::Key_End);
    const int last = static_cast<int>(mv::MainMenuRows().size()) - 1;
    for (int i = last; i > mv::menu::Settings; --i) QTest::keyClick(mv::MainMenuList().moFrm->Text1[0], Qt::Key_Up);
    QTest::keyClick(mv::MainMenuList().moFrm->Text1[0], Qt::Key_Return);
    EXPECT_TRUE(mv::SettingsDialogForm());
}

}  // namespace
