#include "core/DataFolder.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QStandardPaths>

#include "core/HelpWindow.h"
#include "base/StdProc.h"
#include "storage/MurvaneDBProc.h"
#include "templates/TemplateSource.h"

namespace mv {

namespace {

// Copies the files of `from` (sub-folders included) into `to`, keeping what is there.
void CopyFolder(const QString& from, const QString& to) {
    QDir source(from);
    QDir().mkpath(to);
    for (const QFileInfo& entry : source.entryInfoList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot)) {
        const QString target = WithTrailingSlash(to) + entry.fileName();
        if (entry.isDir()) CopyFolder(entry.filePath(), target);
        else if (!QFileInfo::exists(target)) QFile::copy(entry.filePath(), target);
    }
}

}  // namespace

QString ResolveProgramFolder(const QString& overrideDir) {
    if (!overrideDir.trimmed().isEmpty()) return WithTrailingSlash(QDir(overrideDir.trimmed()).absolutePath());
    const QString own = ProgramPath();
    if (!own.isEmpty() && (FileExists(PathInFolder(own, kEventFile)) || FileExists(PathInFolder(own, kSettingsFile))))
        return WithTrailingSlash(own);
    return WithTrailingSlash(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation)) + QStringLiteral("murvane/");
}

QString ShippedAssetsFolder() {
    const QString own = ProgramPath();
    const QStringList candidates{own + QStringLiteral("/assets"), own + QStringLiteral("/../share/murvane"),
                                 QStringLiteral(MURVANE_ASSETS_DIR)};
    for (const QString& c : candidates)
        if (QFileInfo(c + QStringLiteral("/templates")).isDir()) return WithTrailingSlash(QDir(c).absolutePath());
    return QString();
}

int WriteShippedTemplates(const QString& folder, const QString& assets) {
    const QString file = PathInFolder(folder, kTemplateFile);
    if (!QFileInfo::exists(file)) {
        QFile create(file);
        if (!create.open(QIODevice::WriteOnly)) return 0;
    }
    const QString images = WithTrailingSlash(PathInFolder(folder, kImagesFolder));
    QDir sources(PathInFolder(assets, QStringLiteral("templates")));
    int written = 0;
    for (const QFileInfo& json : sources.entryInfoList({QStringLiteral("*.json")}, QDir::Files, QDir::Name)) {
        QFile in(json.filePath());
        if (!in.open(QIODevice::ReadOnly)) continue;
        const auto fields = TemplateFieldsFromJson(in.readAll(), images);
        if (fields && AppendLine(file, JoinFields(*fields), QStringLiteral("DV"))) ++written;
    }
    return written;
}

bool SeedNewDataFolder(const QString& folder, const QString& assets) {
    if (QFileInfo::exists(folder) || !QDir().mkpath(folder)) return false;
    if (!assets.isEmpty()) {
        for (const char* media : {kImagesFolder, kSoundFolder, kPhotoFolder, kCardImagesFolder}) {
            const QString from = PathInFolder(assets, media);
            if (QFileInfo(from).isDir()) CopyFolder(from, WithTrailingSlash(folder) + media);
        }
        const QString help = PathInFolder(assets, kHelpFileName);
        if (FileExists(help)) QFile::copy(help, WithTrailingSlash(folder) + kHelpFileName);
        WriteShippedTemplates(folder, assets);
    }
    return true;
}

}  // namespace mv
