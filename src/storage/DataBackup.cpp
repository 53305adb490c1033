#include "storage/DataBackup.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>
#include <sqlite3.h>

#include "base/Logging.h"
#include "base/StdProc.h"
#include "storage/Connection.h"
#include "storage/CrashLeftovers.h"
#include "storage/FileSet.h"
#include "storage/SafeFile.h"

namespace mv {

namespace {

bool IsDatabaseName(const QString& name) { return name.compare(QLatin1String(kEventFile), Qt::CaseInsensitive) == 0; }

// The name a data file takes in `folder`: the spelling a file there has in
// any letter case, else its own.
QString NameIn(const QString& folder, const QString& name) {
    return QFileInfo(PathInFolder(folder, name)).fileName();
}

// A new empty file "<target>.copy-XXXXXX" in `folder` for a copy on its way in.
QString NewCopyName(const QString& folder, const QString& target) {
    QTemporaryFile file(QDir(folder).filePath(target + QStringLiteral(".copy-XXXXXX")));
    file.setAutoRemove(false);
    return file.open() ? file.fileName() : QString();
}

// The engine's copy of a database that may be open, in this process or
// another: it reads inside one transaction, so it sees one committed state;
// a write another process left unfinished is rolled back first.
QString CopyDatabase(const QString& source, const QString& copy) {
    OpenStatus status;
    QString detail;
    const std::shared_ptr<Connection> conn = Connection::Acquire(source, false, status, detail);
    if (!conn) return detail.isEmpty() ? QStringLiteral("The Database Cannot Be Opened.") : detail;
    sqlite3* target = nullptr;
    int rc = sqlite3_open_v2(QFile::encodeName(copy).constData(), &target, SQLITE_OPEN_READWRITE, nullptr);
    QString why;
    if (rc == SQLITE_OK) {
        // A new file that counts only once it has been checked: no journal,
        // and one flush at the end instead of one per step.
        sqlite3_exec(target, "PRAGMA journal_mode = OFF; PRAGMA synchronous = OFF", nullptr, nullptr, nullptr);
        sqlite3_backup* backup = sqlite3_backup_init(target, "main", conn->db(), "main");
        if (backup) {
            // Waits for another program's write to end, as the connection's reads do.
            rc = sqlite3_backup_step(backup, -1);
            sqlite3_backup_finish(backup);
            if (rc == SQLITE_DONE) rc = SQLITE_OK;
        } else {
            rc = sqlite3_errcode(target);
        }
    }
    if (rc != SQLITE_OK) {
        why = rc == SQLITE_BUSY || rc == SQLITE_LOCKED
                  ? QStringLiteral("The Database Is Being Written By Another Program.")
                  : WriteFailureReason(rc, target);
    }
    sqlite3_close(target);
    return why;
}

// Rolls back what a journal left beside the database holds, so that it is
// never played into another file that takes the database's name.
QString SettleJournal(const QString& database) {
    const QString journal = database + QStringLiteral("-journal");
    if (RegularFileSize(journal) <= 0) return QString();
    OpenStatus status;
    QString detail;
    if (auto conn = Connection::Acquire(database, false, status, detail))
        conn->Exec(QStringLiteral("SELECT count(*) FROM sqlite_master"));
    return RegularFileSize(journal) > 0 ? QStringLiteral("An Unfinished Write Of The Database Cannot Be Rolled Back.")
                                        : QString();
}

// Makes a complete copy of each data file of `from` beside its namesake in
// `to`, the database through `copyDatabase`, the others byte for byte; the
// copies made so far are removed on failure.
bool CopyAll(const QString& from, const QString& to, const QStringList& names,
             QString (*copyDatabase)(const QString&, const QString&), QList<FileReplacement>& copies, QString& why) {
    for (const QString& name : names) {
        const QString target = NameIn(to, name);
        const QString copy = NewCopyName(to, target);
        if (copy.isEmpty()) {
            why = QStringLiteral("Could Not Create A File In ") + QDir::toNativeSeparators(to);
        } else {
            copies.append({target, copy});
            const QString source = QDir(from).filePath(name);
            if (IsDatabaseName(name)) why = copyDatabase(source, copy);
            else if (!CopyFileDurably(source, copy, &why)) why = name + QStringLiteral(": ") + why;
            // The copy keeps the permissions of the file it replaces: the settings hold the password.
            const QString old = QDir(to).filePath(target);
            if (why.isEmpty() && QFileInfo::exists(old)) QFile::setPermissions(copy, QFile::permissions(old));
        }
        if (!why.isEmpty()) {
            for (const FileReplacement& c : copies) QFile::remove(c.NewFile);
            copies.clear();
            return false;
        }
    }
    return true;
}

// The database among the copies must be on disk and sound before it counts.
QString CheckDatabaseCopy(const QList<FileReplacement>& copies) {
    for (const FileReplacement& c : copies) {
        if (!IsDatabaseName(c.Target)) continue;
        QString why;
        if (!SyncFile(c.NewFile, &why)) return why;
        why = DatabaseFileProblem(c.NewFile);
        if (!why.isEmpty()) return QStringLiteral("The Copy Of The Database Failed Its Check: ") + why;
    }
    return QString();
}

bool Failed(const QString& what, const QString& why, QString* error, const QList<FileReplacement>& copies = {}) {
    for (const FileReplacement& c : copies) QFile::remove(c.NewFile);
    qCInfo(lcStorage).noquote() << what << "failed -" << why;
    if (error) *error = why;
    return false;
}

}  // namespace

QStringList DataFileNames(const QString& folder) {
    QStringList names;
    const QDir dir(folder);
    for (const QFileInfo& info : dir.entryInfoList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name))
        if (!info.isSymLink() && info.fileName().endsWith(QLatin1String(".mvf"), Qt::CaseInsensitive))
            names << info.fileName();
    return names;
}

QString DatabaseFileProblem(const QString& path) {
    QString detail;
    if (!Connection::CanOpen(path, detail))
        return detail.isEmpty() ? QStringLiteral("It Does Not Open As The Organiser's Database.") : detail;
    sqlite3* db = nullptr;
    QString why;
    if (sqlite3_open_v2(QFile::encodeName(path).constData(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        // The quick check reads every page and checks its structure, which
        // is what a copy can spoil; the full check also compares every
        // index with its table, twenty times as long on a big file.
        sqlite3_stmt* check = nullptr;
        if (sqlite3_prepare_v2(db, "PRAGMA quick_check(1)", -1, &check, nullptr) == SQLITE_OK &&
            sqlite3_step(check) == SQLITE_ROW) {
            const QString result = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(check, 0)));
            if (result != QLatin1String("ok")) why = QStringLiteral("It Is Damaged (") + result + u')';
        } else {
            why = WriteFailureReason(sqlite3_errcode(db), db);
        }
        sqlite3_finalize(check);
    } else {
        why = WriteFailureReason(sqlite3_errcode(db), db);
    }
    sqlite3_close(db);
    return why;
}

bool BackupDataFiles(const QString& dataFolder, const QString& backupFolder, QString* error) {
    const QString what = QStringLiteral("backing up into ") + backupFolder;
    if (!QDir().mkpath(backupFolder))
        return Failed(what, QStringLiteral("Could Not Create ") + QDir::toNativeSeparators(backupFolder), error);
    // A backup cut short there before is undone first: the set stays whole.
    CleanCrashLeftovers(backupFolder);
    const QStringList names = DataFileNames(dataFolder);
    if (!std::any_of(names.begin(), names.end(), IsDatabaseName))
        return Failed(what, QStringLiteral("The Database Is Missing."), error);
    QList<FileReplacement> copies;
    QString why;
    if (!CopyAll(dataFolder, backupFolder, names, CopyDatabase, copies, why)) return Failed(what, why, error);
    FaultPoint("BackupData.AfterCopies");
    why = CheckDatabaseCopy(copies);
    if (!why.isEmpty()) return Failed(what, why, error, copies);
    if (!ReplaceFilesTogether(backupFolder, copies, &why)) return Failed(what, why, error);
    return true;
}

bool RestoreDataFiles(const QString& backupFolder, const QString& dataFolder, QString* error) {
    const QString what = QStringLiteral("restoring from ") + backupFolder;
    CleanCrashLeftovers(backupFolder);
    const QStringList names = DataFileNames(backupFolder);
    if (!std::any_of(names.begin(), names.end(), IsDatabaseName))
        return Failed(what, QStringLiteral("The Backup Holds No Database."), error);
    const QString database = PathInFolder(dataFolder, QString::fromLatin1(kEventFile));
    if (Connection::IsOpen(database)) return Failed(what, QStringLiteral("The Database Is In Use."), error);
    QString why = SettleJournal(database);
    if (!why.isEmpty()) return Failed(what, why, error);
    QList<FileReplacement> copies;
    const auto byteCopy = [](const QString& source, const QString& copy) {
        QString reason;
        return CopyFileDurably(source, copy, &reason) ? QString() : reason;
    };
    if (!CopyAll(backupFolder, dataFolder, names, byteCopy, copies, why)) return Failed(what, why, error);
    FaultPoint("RestoreData.AfterCopies");
    why = CheckDatabaseCopy(copies);
    if (!why.isEmpty()) return Failed(what, why, error, copies);
    if (!ReplaceFilesTogether(dataFolder, copies, &why)) return Failed(what, why, error);
    return true;
}

}  // namespace mv
