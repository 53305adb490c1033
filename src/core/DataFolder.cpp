/*
 * Finds the program's data folder and fills it from the shipped assets without overwriting
 * anything. SeedDataFolder creates the folder, copies the media folders and the help file, then
 * writes the shipped templates through a hook when the template file holds none. Each file written
 * raises the count; only the first failure is kept, and every failure is logged.
 */
#include "core/DataFolder.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QStandardPaths>

#include "base/Logging.h"
#include "base/StdProc.h"
#include "core/CoreHooks.h"
#include "core/HelpWindow.h"
#include "storage/MurvaneDBProc.h"
#include "storage/SafeFile.h"

namespace mv {

namespace {

// Every failure is logged, but result.failure records only the first one.
void Fail(SeedResult& result, const QString& file, const QString& reason) {
    qCInfo(lcCore) << "seeding" << file << "failed:" << reason;
    if (result.ok()) result.failure = file + QStringLiteral(": ") + reason;
}

// Copies one shipped file to `target` unless something is there already.
void SeedFile(const QString& source, const QString& target, SeedResult& result) {
    // exists() follows symbolic links and is false for a broken one, so isSymLink also leaves a
    // dangling link untouched.
    if (QFileInfo::exists(target) || QFileInfo(target).isSymLink()) return;
    QByteArray bytes;
    // A negative size from RegularFileSize counts as unreadable, just as a failed read does.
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

// The file counts as holding a live template only when ReadLineFile leaves a non-empty first line;
// a missing or empty file leaves the placeholder empty.
bool HoldsLiveTemplate(const QString& path) {
    QStringList lines{QString()};
    ReadLineFile(path, lines, 0, QStringLiteral("DV"), 0);
    return !lines.first().isEmpty();
}

}  // namespace

// Order: a non-blank override, made absolute; then the program's own folder when it holds the
// event file or the settings file; otherwise "murvane/" under the generic data location.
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
    // The first candidate that contains a "templates" folder wins; an empty result makes
    // SeedDataFolder seed nothing.
    for (const QString& c : {own + QStringLiteral("/assets"), own + QStringLiteral("/../share/murvane")})
        if (QFileInfo(c + QStringLiteral("/templates")).isDir()) return WithTrailingSlash(QDir(c).absolutePath());
    return QString();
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
    // The template file is written only when it holds no live template; a result of 0 from the
    // hook is recorded as a failure with the hook's error text.
    if (!HoldsLiveTemplate(templates)) {
        QString error;
        const int n = RunHook(TheCoreHooks().WriteShippedTemplates, templates,
                              WithTrailingSlash(PathInFolder(folder, kImagesFolder)), assets, &error);
        if (n > 0) result.written += n;
        else Fail(result, templates, error);
    }
    return result;
}

}  // namespace mv
