/*
 * Runs the backup and restore commands. Each command refuses while windows hold the data, resolves
 * the backup folder from the setting, asks the user, hands the copying to BackupDataFiles or
 * RestoreDataFiles, and reports the outcome in a notice. Restore also checks the backup's database
 * before asking anything. After a successful restore it closes the settings dialog and runs the
 * TakeUpDataFiles hook so the program reads the replaced files again.
 */
#include "maintenance/BackupRestore.h"

#include <QDir>

#include "base/AppState.h"
#include "base/StdProc.h"
#include "forms/MBIBFormModal.h"
#include "maintenance/MaintenanceHooks.h"
#include "maintenance/SettingsDialog.h"
#include "storage/DataBackup.h"
#include "storage/TBLProc.h"

namespace mv {

namespace {

constexpr double kNoticeWidth = 250;

QString Shown(const QString& folder) { return QDir::toNativeSeparators(folder); }

// True, after the notice asking to close them, while windows stand in the
// way: the record list view for a backup (the engine copies an open database
// consistently), anything holding the database for a restore (its file is
// replaced).
bool WindowsOpen(bool anyHolder) {
    // A backup waits only for the record list hook, while a restore waits on the wider
    // DatabaseInUse test.
    if (!(anyHolder ? DatabaseInUse() : RunHook(TheMaintenanceHooks().RecordListOpen))) return false;
    ShowNotice(kCloseAllWindows, kProgramTitle, kNoticeWidth);
    return true;
}

// The place, or the notice that the setting names no folder.
bool BackupFolderFor(const QString& title, QString& folder) {
    const BackupPlace place = WorkOutBackupFolder();
    if (!place.missing.isEmpty()) {
        ShowNotice(QStringLiteral("The Default Backup Folder Does Not Exist:\n") + Shown(place.missing) +
                       QStringLiteral("\nPlease Check It In Settings."),
                   title, kNoticeWidth);
        return false;
    }
    folder = place.folder;
    return true;
}

}  // namespace

BackupPlace WorkOutBackupFolder() {
    const QString setting = App().Settings.BackupFolder.trimmed();
    const QString base = setting.isEmpty() ? App().ProgramFolder : setting;
    // A base folder that does not exist gives no folder and returns the setting text as missing.
    if (!FolderExists(base)) return {QString(), setting};
    // The backup folder is the kBackupFolder name joined to the base, cleaned so no trailing
    // separator or doubled slash remains.
    return {QDir::cleanPath(PathInFolder(base, QString::fromLatin1(kBackupFolder))), QString()};
}

void BackupData() {
    if (WindowsOpen(false)) return;
    const QString title = QStringLiteral("Backup Data");
    // A zero result stops the backup before any folder is worked out or question asked.
    if (CanOpenDatabase() == 0) {
        ShowNotice(QStringLiteral("Could Not Open DB File.\nMay Be In Use Or Damaged.\nPurge Data And Try Again."),
                   title, kNoticeWidth);
        return;
    }
    QString folder;
    if (!BackupFolderFor(title, folder)) return;
    if (!AskSaveQuestion(QStringLiteral("Target Folder Name\n") + Shown(folder) +
                             QStringLiteral("\n\nReally Want To Backup Your Data?"),
                         title, 1))
        return;
    QString why;
    // The copy starts from the data folder App().ProgramFolder, and its failure reason is shown in
    // the notice.
    if (BackupDataFiles(App().ProgramFolder, folder, &why))
        ShowNotice(QStringLiteral("All Files Successfully Copied."), kProgramTitle, kNoticeWidth);
    else
        ShowNotice(QStringLiteral("Could Not Complete Backup.\n") + why +
                       QStringLiteral("\nThe Backup Folder Holds What It Held Before."),
                   kProgramTitle, kNoticeWidth);
}

void RestoreData() {
    if (WindowsOpen(true)) return;
    const QString title = QStringLiteral("Restore Data");
    QString folder;
    if (!BackupFolderFor(title, folder)) return;
    // The base folder exists at this point, but the backup folder inside it may never have been
    // made.
    if (!FolderExists(folder)) {
        ShowNotice(QStringLiteral("Could Not Found Backup Folder.\n") + Shown(folder) + QStringLiteral("\nAborting.."),
                   title, kNoticeWidth);
        return;
    }
    // The backup's database must be sound before anything is asked or touched.
    const QString database = PathInFolder(folder, QString::fromLatin1(kEventFile));
    // An empty problem text is the only case that lets the restore go on.
    const QString problem = FileExists(database) ? DatabaseFileProblem(database)
                                                 : QStringLiteral("The Backup Folder Holds No Database.");
    if (!problem.isEmpty()) {
        ShowNotice(QStringLiteral("Could Not Restore From\n") + Shown(folder) + u'\n' + problem +
                       QStringLiteral("\nNothing Was Changed."),
                   title, kNoticeWidth);
        return;
    }
    if (!AskDeleteQuestion(QStringLiteral("This will Overwrite All Existing Files.\n\n Source Folder Name\n") +
                               Shown(folder) + QStringLiteral("\n\nDo You Really Want To Proceed Ahead?"),
                           title, 1))
        return;
    QString why;
    // Copying goes from the backup folder back into the data folder, the reverse of BackupData.
    if (!RestoreDataFiles(folder, App().ProgramFolder, &why)) {
        ShowNotice(QStringLiteral("Could Not Restore Data.\n") + why + QStringLiteral("\nYour Data Is As It Was."),
                   title, kNoticeWidth);
        return;
    }
    // What the dialog shows, and what the program holds, came from the files just replaced.
    CloseSettingsDialog();
    // This runs only after the copy succeeded, so the program reads the restored files.
    RunHook(TheMaintenanceHooks().TakeUpDataFiles);
    ShowNotice(QStringLiteral("Data Successfully Restored."), kProgramTitle, kNoticeWidth);
}

}  // namespace mv
