#include "core/DataFolder.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QStandardPaths>

#include "base/Logging.h"
#include "base/StdProc.h"
#include "core/HelpWindow.h"
#include "storage/MurvaneDBProc.h"
#include "storage/SafeFile.h"
#include "templates/TemplateSource.h"

namespace mv {

namespace {

void Fail(SeedResult& result, const QString& file, const QString& reason) {
    qCInfo(lcCore) << "seeding" << file << "failed:" << reason;
    if (result.ok()) result.failure = file + QStringLiteral(": ") + reason;
}

// Copies one shipped file to `target` unless something is there already.
void SeedFile(const QString& source, const QString& target, SeedResult& result) {
    if (QFileInfo::exists(target) || QFileInfo(target).isSymLink()) return;
    QByteArray bytes;
    if (RegularFileSize(source) < 0 || !ReadWholeFile(source, bytes)) {
        Fail(result, source, QStringLiteral("cannot be read"));
        return;
    }
    QString error;
    if (ReplaceFileAtomically(target, bytes, nullptr, &error)) ++result.written;
    else Fail(result, target, error);
}

// Copies the shipped files of `from` (sub-folders included) that `to` lacks.
void SeedFolder(const QString& from, const QString& to, SeedResult& result) {
    if (!QDir().mkpath(to)) {
        Fail(result, to, QStringLiteral("the folder cannot be created"));
        return;
    }
    for (const QFileInfo& entry : QDir(from).entryInfoList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot)) {
        const QString target = WithTrailingSlash(to) + entry.fileName();
        if (entry.isDir()) SeedFolder(entry.filePath(), target, result);
        else SeedFile(entry.filePath(), target, result);
    }
}

bool HoldsLiveTemplate(const QString& path) {
    QStringList lines{QString()};
    ReadLineFile(path, lines, 0, QStringLiteral("DV"), 0);
    return !lines.first().isEmpty();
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
    if (own.isEmpty()) return QString();
    for (const QString& c : {own + QStringLiteral("/assets"), own + QStringLiteral("/../share/murvane")})
        if (QFileInfo(c + QStringLiteral("/templates")).isDir()) return WithTrailingSlash(QDir(c).absolutePath());
    return QString();
}

int WriteShippedTemplates(const QString& path, const QString& imagesFolder, const QString& assets, QString* error) {
    // The lines go to a scratch file first, which takes the template file's
    // place in one rename: a reader never sees half the templates.
    const QString scratch = path + QStringLiteral(".seed");
    QString why;
    int written = 0;
    if (!ReplaceFileAtomically(scratch, QByteArray(), nullptr, &why)) {
        if (error) *error = why;
        return 0;
    }
    QDir sources(PathInFolder(assets, QStringLiteral("templates")));
    for (const QFileInfo& json : sources.entryInfoList({QStringLiteral("*.json")}, QDir::Files, QDir::Name)) {
        QFile in(json.filePath());
        if (!in.open(QIODevice::ReadOnly)) {
            qCInfo(lcCore) << "shipped template" << json.filePath() << "cannot be read:" << in.errorString();
            continue;
        }
        const auto fields = TemplateFieldsFromJson(in.readAll(), imagesFolder);
        if (!fields) {
            qCInfo(lcCore) << "shipped template" << json.filePath() << "is not a template description";
            continue;
        }
        // Some templates and not the others would pass for a seeded file for ever.
        if (!AppendLine(scratch, JoinFields(*fields), QStringLiteral("DV"))) {
            why = QStringLiteral("the template \"%1\" could not be written").arg(json.completeBaseName());
            written = 0;
            break;
        }
        ++written;
    }
    if (written == 0 || !RenameOver(scratch, path, &why)) {
        QFile::remove(scratch);
        if (error) *error = why.isEmpty() ? QStringLiteral("no shipped template could be read") : why;
        return 0;
    }
    return written;
}

SeedResult SeedDataFolder(const QString& folder, const QString& assets) {
    SeedResult result;
    if (!QDir().mkpath(folder)) {
        Fail(result, folder, QStringLiteral("the folder cannot be created"));
        return result;
    }
    if (assets.isEmpty()) {
        qCInfo(lcCore) << "no shipped assets found beside" << ProgramPath() << "- nothing seeded";
        return result;
    }
    for (const char* media : {kImagesFolder, kSoundFolder, kPhotoFolder, kCardImagesFolder}) {
        const QString from = PathInFolder(assets, media);
        if (QFileInfo(from).isDir()) SeedFolder(from, PathInFolder(folder, media), result);
    }
    SeedFile(PathInFolder(assets, kHelpFileName), PathInFolder(folder, kHelpFileName), result);

    const QString templates = PathInFolder(folder, kTemplateFile);
    if (!HoldsLiveTemplate(templates)) {
        QString error;
        const int n =
            WriteShippedTemplates(templates, WithTrailingSlash(PathInFolder(folder, kImagesFolder)), assets, &error);
        if (n > 0) result.written += n;
        else Fail(result, templates, error);
    }
    return result;
}

}  // namespace mv
