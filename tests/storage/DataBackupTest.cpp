// Copies of the data files into a backup folder and back: consistent while
// the database is open or a write was cut short, checked before they count,
// and replaced all together, so that a failure or a kill at any step leaves
// either the old set or the new one whole.
#include <QDir>
#include <QRegularExpression>

#include "base/DVCodec.h"
#include "storage/Books.h"
#include "storage/CrashLeftovers.h"
#include "storage/DataBackup.h"
#include "storage/FileSet.h"
#include "storage/MurvaneDBProc.h"
#include "storage/SettingsRecord.h"
#include "DatabaseTestSupport.h"

namespace {

using namespace mv;
using mvtest::ReadBytes;
using mvtest::WriteBytes;

// The three data files of a folder, as bytes (the database as its records).
struct DataSet {
    QStringList events;  // FLD3 of every event, by number
    QByteArray settings, templates;
    bool operator==(const DataSet&) const = default;
};

class DataBackupTest : public mvtest::DatabaseFixture {
protected:
    QString backupDir() const { return dataDir() + QStringLiteral("BackupMV/"); }
    void AddEvent(const QString& text) { Add("TBL1", {{"FLD2", QDate(2026, 3, 5)}, {"FLD3", text}}); }
    // Settings and templates that say which set they belong to.
    void WriteLineFiles(const QString& mark) {
        App().Settings.CurrentTemplateName = mark;
        ASSERT_TRUE(SaveSettings());
        WriteBytes(dataDir() + QStringLiteral("Tmplt.mvf"),
                   EncodeLine(mark + kFieldSeparator, QStringLiteral("DV")).toLatin1() + "\r\n");
    }
    static QStringList EventsOf(const QString& path) {
        QStringList texts;
        sqlite3* raw = nullptr;
        if (sqlite3_open_v2(path.toUtf8().constData(), &raw, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
            sqlite3_stmt* st = nullptr;
            sqlite3_prepare_v2(raw, "SELECT FLD3 FROM TBL1 ORDER BY FLD1", -1, &st, nullptr);
            while (st && sqlite3_step(st) == SQLITE_ROW)
                texts << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
            sqlite3_finalize(st);
        }
        sqlite3_close(raw);
        return texts;
    }
    static DataSet SetIn(const QString& folder) {
        return {EventsOf(folder + QStringLiteral("event.mvf")), ReadBytes(folder + QStringLiteral("Settings.mvf")),
                ReadBytes(folder + QStringLiteral("Tmplt.mvf"))};
    }
    static QStringList Files(const QString& folder) {
        return QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
    }
    // A data folder holding set "Old" and a backup holding set "New".
    void OldDataAndNewBackup(DataSet& oldSet, DataSet& newSet) {
        AddEvent(QStringLiteral("new 1"));
        AddEvent(QStringLiteral("new 2"));
        WriteLineFiles(QStringLiteral("New"));
        db.reset();
        ASSERT_TRUE(BackupDataFiles(dataDir(), backupDir()));
        newSet = SetIn(backupDir());
        ASSERT_TRUE(RawExec(QStringLiteral("DELETE FROM TBL1")));
        AddEvent(QStringLiteral("old"));
        WriteLineFiles(QStringLiteral("Old"));
        db.reset();
        oldSet = SetIn(dataDir());
        ASSERT_NE(oldSet, newSet);
    }
};

TEST_F(DataBackupTest, ABackupCopiesEveryDataFileWhileTheDatabaseIsOpenAndTheCopyIsSound) {
    AddEvent(QStringLiteral("Dentist"));
    WriteLineFiles(QStringLiteral("Gold"));
    WriteBytes(dataDir() + QStringLiteral("notes.txt"), "not a data file");
    WriteBytes(dataDir() + QStringLiteral("Extra.MVF"), "\x41\x42\r\n");
    Db();  // the program holds the database open, as a list does
    QString error;
    ASSERT_TRUE(BackupDataFiles(dataDir(), backupDir(), &error)) << error.toStdString();
    EXPECT_EQ(Files(backupDir()), (QStringList{"Extra.MVF", "Settings.mvf", "Tmplt.mvf", "event.mvf"}));
    db.reset();  // the program's lock keeps other readers out
    EXPECT_EQ(SetIn(backupDir()), SetIn(dataDir()));
    EXPECT_EQ(ReadBytes(backupDir() + "Extra.MVF"), "\x41\x42\r\n");
    EXPECT_EQ(DatabaseFileProblem(backupDir() + "event.mvf"), QString());
    // Settings hold the password: the copies are the user's alone.
    EXPECT_EQ(QFile::permissions(backupDir() + "Settings.mvf") & (QFile::ReadOther | QFile::ReadGroup), 0);

    // A second backup replaces the files of the same names, in whatever case they are spelt.
    ASSERT_TRUE(QFile::rename(backupDir() + "event.mvf", backupDir() + "EVENT.MVF"));
    AddEvent(QStringLiteral("Plumber"));
    db.reset();
    ASSERT_TRUE(BackupDataFiles(dataDir(), backupDir(), &error)) << error.toStdString();
    EXPECT_EQ(Files(backupDir()), (QStringList{"EVENT.MVF", "Extra.MVF", "Settings.mvf", "Tmplt.mvf"}));
    EXPECT_EQ(EventsOf(backupDir() + "EVENT.MVF"), (QStringList{"Dentist", "Plumber"}));
}

// A writer killed with its change half on disk (its pages spilled into the
// file, the old ones in its journal): a copy of the bytes would hold half a
// change; the backup holds the last committed state and passes the check.
TEST_F(DataBackupTest, ABackupWhileAWriteIsUnderWayGivesACopyThatOpens) {
    AddEvent(QStringLiteral("kept"));
    db.reset();
    const QByteArray before = ReadBytes(dbPath());
    ASSERT_EQ(mvtest::RunStoppedAt(QStringLiteral("Books.BeforeCommit"),
                                   [] {
                                       auto d = OpenEventDatabase();
                                       const QString text(4000, u'x');
                                       ChangeBooks(
                                           d.get(),
                                           [&] {
                                               // More than the engine's cache holds: pages go to the file.
                                               for (int i = 0; i < 6000; ++i)
                                                   mvtest::StoreRecord(*d, QStringLiteral("TBL1"),
                                                                       {{"FLD2", QDate(2026, 1, 1)}, {"FLD3", text}});
                                               return true;
                                           },
                                           [] { return true; });
                                   }),
              kFaultExitCode);
    ASSERT_GT(RegularFileSize(dbPath() + "-journal"), 0) << "the write left its journal";
    ASSERT_GT(RegularFileSize(dbPath()), before.size()) << "the write reached the file";

    QString error;
    ASSERT_TRUE(BackupDataFiles(dataDir(), backupDir(), &error)) << error.toStdString();
    EXPECT_EQ(DatabaseFileProblem(backupDir() + "event.mvf"), QString());
    EXPECT_EQ(EventsOf(backupDir() + "event.mvf"), QStringList{"kept"});
    EXPECT_EQ(EventsOf(dbPath()), QStringList{"kept"});
}

// Another program writing while the backup starts: the backup waits for its
// commit and copies one whole state, never a page of each.
TEST_F(DataBackupTest, ABackupWaitsForAnotherProgramsWriteToEnd) {
    AddEvent(QStringLiteral("kept"));
    db.reset();
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::close(ready[0]);
        sqlite3* raw = nullptr;
        sqlite3_open_v2(dbPath().toUtf8().constData(), &raw, SQLITE_OPEN_READWRITE, nullptr);
        sqlite3_exec(raw, "PRAGMA cache_size = 100; BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
        const QByteArray insert = "INSERT INTO TBL1 (FLD1, FLD3) VALUES (?, '" + QByteArray(4000, 'w') + "')";
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(raw, insert.constData(), -1, &st, nullptr);
        for (int i = 100; i < 2100; ++i) {
            sqlite3_bind_int(st, 1, i);
            sqlite3_step(st);
            sqlite3_reset(st);
        }
        sqlite3_finalize(st);
        // Its pages are in the file now and it holds the file exclusively.
        const bool signalled = ::write(ready[1], "x", 1) == 1;
        ::usleep(400000);
        const int rc = sqlite3_exec(raw, "COMMIT", nullptr, nullptr, nullptr);
        sqlite3_close(raw);
        ::_exit(signalled && rc == SQLITE_OK ? 0 : 1);
    }
    ::close(ready[1]);
    char byte = 0;
    ASSERT_EQ(::read(ready[0], &byte, 1), 1);
    ::close(ready[0]);
    QString error;
    const bool backedUp = BackupDataFiles(dataDir(), backupDir(), &error);
    int status = 0;
    ::waitpid(pid, &status, 0);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the other program's write";
    ASSERT_TRUE(backedUp) << error.toStdString();
    EXPECT_EQ(DatabaseFileProblem(backupDir() + "event.mvf"), QString());
    EXPECT_EQ(EventsOf(backupDir() + "event.mvf").size(), 2001) << "the write whole, after its commit";
}

// Named like a backup's copy or a restore's old file, but not what the
// program writes there: kept at the start.
TEST_F(DataBackupTest, LookAlikesOfCopiesAndOldFilesAreKept) {
    WriteBytes(dataDir() + "Own.mvf.aside-Ab12Cd", QByteArray("\x01\x02 binary", 9));
    WriteBytes(dataDir() + "notes.mvf.copy-Zz99Yy", "hello world");
    WriteBytes(dataDir() + "event.mvf.copy-Qq11Ww", "SQLite format 3" + QByteArray(1, '\0') + QByteArray(100, 'x'));
    CleanCrashLeftovers(dataDir());
    EXPECT_EQ(Files(dataDir()), (QStringList{"Own.mvf.aside-Ab12Cd", "notes.mvf.copy-Zz99Yy"}));
}

TEST_F(DataBackupTest, AFailedBackupSaysWhyAndKeepsTheEarlierOne) {
    AddEvent(QStringLiteral("first"));
    WriteLineFiles(QStringLiteral("First"));
    db.reset();
    ASSERT_TRUE(BackupDataFiles(dataDir(), backupDir()));
    const DataSet earlier = SetIn(backupDir());

    // The data changes, then the database turns out damaged inside.
    AddEvent(QStringLiteral("second"));
    WriteLineFiles(QStringLiteral("Second"));
    db.reset();
    QByteArray bytes = ReadBytes(dbPath());
    ASSERT_GT(bytes.size(), 8192);
    for (qsizetype i = 4096 + 8; i < 8192; ++i) bytes[i] = '\x5a';
    WriteBytes(dbPath(), bytes);
    QString error;
    EXPECT_FALSE(BackupDataFiles(dataDir(), backupDir(), &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_EQ(SetIn(backupDir()), earlier);
    EXPECT_EQ(Files(backupDir()), (QStringList{"Settings.mvf", "Tmplt.mvf", "event.mvf"}));

    // No database at all: nothing to back up.
    QFile::remove(dbPath());
    EXPECT_FALSE(BackupDataFiles(dataDir(), backupDir(), &error));
    EXPECT_EQ(error, "The Database Is Missing.");
    EXPECT_EQ(SetIn(backupDir()), earlier);
}

TEST_F(DataBackupTest, ARestorePutsTheBackupInPlaceAndKeepsWhatItLacks) {
    DataSet oldSet, newSet;
    OldDataAndNewBackup(oldSet, newSet);
    WriteBytes(dataDir() + QStringLiteral("Own.mvf"), "mine\r\n");
    QString error;
    ASSERT_TRUE(RestoreDataFiles(backupDir(), dataDir(), &error)) << error.toStdString();
    EXPECT_EQ(SetIn(dataDir()), newSet);
    EXPECT_EQ(ReadBytes(dataDir() + "Own.mvf"), "mine\r\n");
    EXPECT_EQ(Files(dataDir()).filter(QRegularExpression("-|journal")), QStringList{});
}

TEST_F(DataBackupTest, ARestoreRefusesAnUnsoundBackupAnOpenDatabaseAndChangesNothing) {
    DataSet oldSet, newSet;
    OldDataAndNewBackup(oldSet, newSet);
    QString error;

    Db();
    EXPECT_FALSE(RestoreDataFiles(backupDir(), dataDir(), &error));
    EXPECT_EQ(error, "The Database Is In Use.");
    db.reset();
    EXPECT_EQ(SetIn(dataDir()), oldSet);

    const QString backupDb = backupDir() + "event.mvf";
    const QByteArray good = ReadBytes(backupDb);
    QByteArray bad = good;
    for (qsizetype i = 4096 + 8; i < 8192; ++i) bad[i] = '\x5a';
    WriteBytes(backupDb, bad);
    EXPECT_FALSE(DatabaseFileProblem(backupDb).isEmpty());
    EXPECT_FALSE(RestoreDataFiles(backupDir(), dataDir(), &error));
    EXPECT_TRUE(error.startsWith("The Copy Of The Database Failed Its Check")) << error.toStdString();
    EXPECT_EQ(SetIn(dataDir()), oldSet);

    QFile::remove(backupDb);
    EXPECT_FALSE(RestoreDataFiles(backupDir(), dataDir(), &error));
    EXPECT_EQ(error, "The Backup Holds No Database.");
    EXPECT_EQ(SetIn(dataDir()), oldSet);
    EXPECT_EQ(Files(dataDir()), (QStringList{"Settings.mvf", "Tmplt.mvf", "event.mvf"}));
}

// A write of the old database cut short leaves its journal; it belongs to
// the old file and must never be played into the restored one.
TEST_F(DataBackupTest, ARestoreSettlesAJournalTheOldDatabaseLeft) {
    DataSet oldSet, newSet;
    OldDataAndNewBackup(oldSet, newSet);
    ASSERT_EQ(mvtest::RunStoppedAt(QStringLiteral("Books.BeforeCommit"),
                                   [] {
                                       auto d = OpenEventDatabase();
                                       ChangeBooks(
                                           d.get(),
                                           [&] {
                                               for (int i = 0; i < 6000; ++i)
                                                   mvtest::StoreRecord(*d, QStringLiteral("TBL1"),
                                                                       {{"FLD3", QString(4000, u'y')}});
                                               return true;
                                           },
                                           [] { return true; });
                                   }),
              kFaultExitCode);
    ASSERT_GT(RegularFileSize(dbPath() + "-journal"), 0);
    ASSERT_TRUE(RestoreDataFiles(backupDir(), dataDir()));
    EXPECT_EQ(SetIn(dataDir()), newSet);
    EXPECT_FALSE(QFile::exists(dbPath() + "-journal"));
    EXPECT_EQ(DatabaseFileProblem(dbPath()), QString());
}

// Killed at each step, then started again: the data folder holds the old set
// or the new one, whole, and nothing of the restore is left lying about.
TEST_F(DataBackupTest, ARestoreKilledAtEachStepLeavesTheOldOrTheNewDataWhole) {
    struct Step {
        const char* point;
        bool isNew;  // the restore had committed
    };
    const Step steps[] = {{"RestoreData.AfterCopies", false}, {"ReplaceFiles.AfterJournal", false},
                          {"ReplaceFiles.AfterAside", false}, {"ReplaceFiles.AfterRename", false},
                          {"ReplaceFiles.BeforeCommit", false}, {"ReplaceFiles.AfterCommit", true}};
    DataSet oldSet, newSet;
    OldDataAndNewBackup(oldSet, newSet);
    const QByteArray oldDatabase = ReadBytes(dbPath());
    for (const Step& s : steps) {
        SCOPED_TRACE(s.point);
        ASSERT_EQ(mvtest::RunStoppedAt(QLatin1String(s.point), [&] { RestoreDataFiles(backupDir(), dataDir()); }),
                  kFaultExitCode);
        CleanCrashLeftovers(dataDir());  // the next start
        EXPECT_EQ(SetIn(dataDir()), s.isNew ? newSet : oldSet);
        EXPECT_EQ(DatabaseFileProblem(dbPath()), QString());
        EXPECT_EQ(Files(dataDir()), (QStringList{"Settings.mvf", "Tmplt.mvf", "event.mvf"}));
        // Back to the old data for the next step.
        WriteBytes(dbPath(), oldDatabase);
        WriteLineFiles(QStringLiteral("Old"));
        ASSERT_EQ(SetIn(dataDir()), oldSet);
    }
}

TEST_F(DataBackupTest, ABackupKilledAtEachStepLeavesTheEarlierBackupOrTheNewOneWhole) {
    struct Step {
        const char* point;
        bool isNew;
    };
    const Step steps[] = {{"BackupData.AfterCopies", false}, {"ReplaceFiles.AfterAside", false},
                          {"ReplaceFiles.AfterRename", false}, {"ReplaceFiles.AfterCommit", true}};
    DataSet earlier, current;
    OldDataAndNewBackup(current, earlier);  // the backup holds "New", the data folder "Old"
    const QByteArray earlierDatabase = ReadBytes(backupDir() + "event.mvf");
    for (const Step& s : steps) {
        SCOPED_TRACE(s.point);
        ASSERT_EQ(mvtest::RunStoppedAt(QLatin1String(s.point), [&] { BackupDataFiles(dataDir(), backupDir()); }),
                  kFaultExitCode);
        CleanCrashLeftovers(backupDir());  // as the next backup or restore does first
        EXPECT_EQ(SetIn(backupDir()), s.isNew ? current : earlier);
        EXPECT_EQ(Files(backupDir()), (QStringList{"Settings.mvf", "Tmplt.mvf", "event.mvf"}));
        WriteBytes(backupDir() + "event.mvf", earlierDatabase);
        WriteBytes(backupDir() + "Settings.mvf", earlier.settings);
        WriteBytes(backupDir() + "Tmplt.mvf", earlier.templates);
    }
}

}  // namespace
