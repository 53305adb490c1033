#pragma once
// Copies of the program's data files (every *.mvf of a folder: the organiser
// database event.mvf, Settings.mvf, Tmplt.mvf) into a backup folder and back.
// The database is copied through the engine's online backup, so the copy is
// consistent even while the program holds the file open or another writer
// was cut short; a copy counts only once it opens and passes the engine's
// integrity check. Either way the files of the receiving folder are replaced
// all together (FileSet.h): a failure or a crash leaves the old set whole.
// Called by the backup and restore commands; never talks to the user.

#include <QString>
#include <QStringList>

namespace mv {

// The data files of `folder` (names ending in ".mvf" in any letter case,
// regular files), sorted.
QStringList DataFileNames(const QString& folder);

// Why the database file at `path` is no usable organiser database: it does
// not open as one, or the engine's integrity check finds damage. Empty when
// it is sound. Only reads.
QString DatabaseFileProblem(const QString& path);

// Copies every data file of `dataFolder` into `backupFolder` (created when
// missing), replacing the files of those names there all together. False
// with `error` set (one line, in the user's words) when the backup folder's
// files were left as they were.
bool BackupDataFiles(const QString& dataFolder, const QString& backupFolder, QString* error = nullptr);

// Copies every data file of `backupFolder` into `dataFolder` all together,
// after checking that the backup's database is sound; the data files the
// backup lacks stay. The database must not be open. False with `error` set
// when the data folder's files were left as they were.
bool RestoreDataFiles(const QString& backupFolder, const QString& dataFolder, QString* error = nullptr);

}  // namespace mv
