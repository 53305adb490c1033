#pragma once
// The main menu's "Backup" and "Restore": the program's data files (every
// *.mvf of the data folder) copied into the backup folder after a question,
// and copied back after a sterner one, with a notice of what came of it.
// Refused while the record list view is open, a restore also while anything
// else holds the database. The copying is storage's (storage/DataBackup.h): consistent while
// the database is open, checked, all files or none. After a restore the
// program takes up what it restored (settings, templates, today's
// reminders), so nothing held from before is written over it later.

#include <QString>

namespace mv {

// Where backups go: "BackupMV" in the "Default Backup Folder" setting, or in
// the data folder when the setting is empty. A setting naming a folder that
// does not exist gives no folder: `missing` then holds the setting.
struct BackupPlace {
    QString folder;   // without a trailing "/"
    QString missing;  // the setting, when it names no existing folder
};
BackupPlace WorkOutBackupFolder();

void BackupData();
void RestoreData();

}  // namespace mv
