/*
 * Opens the desktop's file-open or file-save dialog through TheDialogs, starting in the remembered
 * folder, or in the default one while none is remembered. Both entry points pass their dialog call
 * to Choose, which centres the dialog and records the chosen file's folder in the caller's
 * variable.
 */
#include "forms/BrowseForFile.h"

#include <QDir>
#include <functional>

#include "base/AppState.h"
#include "base/StdProc.h"
#include "forms/Seams.h"

namespace mv {

namespace {

// Asks the seam, centred; a choice makes its folder the remembered one.
QString Choose(QString& rememberedFolder, const std::function<QString()>& ask) {
    // The flag is set only around the call, so later dialogs are not centred.
    App().CentreNextDialog = 1;
    const QString chosen = ask();
    App().CentreNextDialog = 0;
    // A blank answer counts as a cancel and leaves the remembered folder as it was.
    if (chosen.trimmed().isEmpty()) return QString();
    rememberedFolder = FolderPart(chosen);
    return chosen;
}

}  // namespace

QString BrowseForFile(const QString& title, const QString& filter, const QString& defaultFolder,
                      QString& rememberedFolder) {
    const QString folder = rememberedFolder.isEmpty() ? defaultFolder : rememberedFolder;
    return Choose(rememberedFolder, [&] { return TheDialogs().OpenFileName(title, filter, folder); });
}

QString BrowseForNewFile(const QString& title, const QString& filter, const QString& defaultFolder,
                         QString& rememberedFolder, const QString& fileName) {
    const QString folder = rememberedFolder.isEmpty() ? defaultFolder : rememberedFolder;
    // The proposed name is joined to the start folder so the dialog opens there with the name
    // already filled in.
    return Choose(rememberedFolder,
                  [&] { return TheDialogs().SaveFileName(title, filter, QDir(folder).filePath(fileName)); });
}

}  // namespace mv
