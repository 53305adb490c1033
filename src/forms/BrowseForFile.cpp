#include "forms/BrowseForFile.h"

#include "base/AppState.h"
#include "base/StdProc.h"
#include "forms/Seams.h"

namespace mv {

QString BrowseForFile(const QString& title, const QString& filter, const QString& defaultFolder,
                      QString& rememberedFolder) {
    const QString folder = rememberedFolder.isEmpty() ? defaultFolder : rememberedFolder;
    App().CentreNextDialog = 1;
    const QString chosen = TheDialogs().OpenFileName(title, filter, folder);
    App().CentreNextDialog = 0;
    if (chosen.trimmed().isEmpty()) return QString();
    rememberedFolder = FolderPart(chosen);
    return chosen;
}

}  // namespace mv
