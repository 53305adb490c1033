/*
 * Keeps the sync account in the data folder: the settings go to a JSON file, and the password goes
 * to the secret store, or else to a private password file. The JSON's "password" field names which
 * of the two holds it. Saving tries the secret store first, then the file, and clears the other
 * place. An account that is not set removes the keychain item and both files. Loading reads the
 * JSON, then fetches the password from the place it names. The secret store sits in a per-module
 * slot that tests may replace, and each keychain job is waited for in a local event loop.
 */
#include "maintenance/SyncAccountStore.h"

#include <QEventLoop>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <qt6keychain/keychain.h>

#include "base/AppState.h"
#include "storage/SafeFile.h"

namespace mv {

namespace {

// The keychain service every item is filed under; the item's key from SecretKey tells one data
// folder from another.
constexpr const char* kService = "Tolvenmark Murvane";

// Held through Module<>, so TheSecretStore and SetSecretStore share one instance; it starts as the
// keychain.
struct SecretStoreSlot {
    std::unique_ptr<SecretStore> store = std::make_unique<KeychainSecretStore>();
};

// One item per data folder: two folders may sync with two accounts.
QString SecretKey() { return QStringLiteral("sync password for ") + App().ProgramFolder; }

// Runs a keychain job to its end; true when it ended without an error.
bool RunJob(QKeychain::Job& job, QString* error) {
    // The job lives on the caller's stack, so it must not delete itself once it finishes.
    job.setAutoDelete(false);
    QEventLoop loop;
    // Connected before start(), so the finished signal always ends the loop, even when the job
    // ends quickly.
    QObject::connect(&job, &QKeychain::Job::finished, &loop, &QEventLoop::quit);
    job.start();
    // Only user input is held back: timers and queued calls still run during the wait, so callers
    // may be entered again before this returns.
    loop.exec(QEventLoop::ExcludeUserInputEvents);
    if (job.error() == QKeychain::NoError) return true;
    if (error) *error = job.errorString();
    return false;
}

// The text stored in the JSON's "password" field; PlaceFromName reads it back, and any other or
// missing text means None.
const char* PlaceName(PasswordPlace place) {
    switch (place) {
    case PasswordPlace::SecretService: return "secret service";
    case PasswordPlace::DataFolderFile: return "file";
    case PasswordPlace::None: break;
    }
    return "none";
}

PasswordPlace PlaceFromName(const QString& name) {
    if (name == QLatin1String("secret service")) return PasswordPlace::SecretService;
    if (name == QLatin1String("file")) return PasswordPlace::DataFolderFile;
    return PasswordPlace::None;
}

// True when the file is absent afterwards, whether it was never there or was removed.
bool RemoveIfThere(const QString& path) { return !QFile::exists(path) || RemoveFile(path); }

// The password file: the password's UTF-8 bytes alone, for the user's eyes only.
bool WritePasswordFile(const QString& password, QString* error) {
    const QString path = SyncPasswordPath();
    // A file left readable by others is not reused: the new one is made 0600.
    constexpr QFile::Permissions kOthers = QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup |
                                           QFile::ReadOther | QFile::WriteOther | QFile::ExeOther;
    // A file that group or others may read or write is deleted first; if that fails, the save
    // reports the error instead of reusing it.
    if (QFile::exists(path) && (QFile::permissions(path) & kOthers) && !RemoveFile(path, error))
        return false;
    return ReplaceFileAtomically(path, password.toUtf8(), nullptr, error);
}

}  // namespace

bool KeychainSecretStore::Write(const QString& key, const QString& secret, QString* error) {
    QKeychain::WritePasswordJob job(QString::fromLatin1(kService));
    job.setKey(key);
    job.setTextData(secret);
    return RunJob(job, error);
}

std::optional<QString> KeychainSecretStore::Read(const QString& key) {
    QKeychain::ReadPasswordJob job(QString::fromLatin1(kService));
    job.setKey(key);
    // Any job error, a missing entry included, gives nothing, and the error text is dropped.
    if (!RunJob(job, nullptr)) return std::nullopt;
    return job.textData();
}

bool KeychainSecretStore::Remove(const QString& key) {
    QKeychain::DeletePasswordJob job(QString::fromLatin1(kService));
    job.setKey(key);
    QString error;
    // An entry that was never there counts as removed.
    return RunJob(job, &error) || job.error() == QKeychain::EntryNotFound;
}

SecretStore& TheSecretStore() { return *Module<SecretStoreSlot>().store; }

void SetSecretStore(std::unique_ptr<SecretStore> store) { Module<SecretStoreSlot>().store = std::move(store); }

QString SyncAccountPath() { return App().ProgramFolder + QStringLiteral("SyncAccount.json"); }
QString SyncPasswordPath() { return App().ProgramFolder + QStringLiteral("SyncPassword"); }

SyncAccountLoad LoadSyncAccount() {
    SyncAccountLoad out;
    QByteArray bytes;
    // No file is the plain "no account" case: an empty account and no failure text, unlike a file
    // that cannot be read or parsed.
    if (!QFile::exists(SyncAccountPath())) return out;
    QJsonParseError parse{};
    // A failed read and a failed parse both leave a non-object document, so both report the same
    // failure.
    const QJsonDocument doc =
        ReadWholeFile(SyncAccountPath(), bytes) ? QJsonDocument::fromJson(bytes, &parse) : QJsonDocument();
    if (!doc.isObject()) {
        out.failure = QStringLiteral("The sync account file %1 cannot be read.").arg(SyncAccountPath());
        return out;
    }
    const QJsonObject o = doc.object();
    SyncAccount& a = out.account;
    a.server = QUrl(o.value(QLatin1String("server")).toString());
    a.user = o.value(QLatin1String("user")).toString();
    a.calendar = QUrl(o.value(QLatin1String("calendar")).toString());
    a.addressBook = QUrl(o.value(QLatin1String("addressBook")).toString());
    a.trustedCertificate = o.value(QLatin1String("trustedCertificate")).toString().toLatin1();
    // A missing or negative interval becomes 0.
    a.intervalMinutes = std::max(0, o.value(QLatin1String("intervalMinutes")).toInt());
    out.passwordPlace = PlaceFromName(o.value(QLatin1String("password")).toString());
    if (out.passwordPlace == PasswordPlace::SecretService) {
        // A password the store no longer has loads as empty; this is not reported as a failure.
        a.password = TheSecretStore().Read(SecretKey()).value_or(QString());
    } else if (out.passwordPlace == PasswordPlace::DataFolderFile) {
        QByteArray secret;
        if (ReadWholeFile(SyncPasswordPath(), secret)) a.password = QString::fromUtf8(secret);
    }
    return out;
}

bool SyncAccountKept() { return QFile::exists(SyncAccountPath()); }

SyncAccountSave SaveSyncAccount(const SyncAccount& account) {
    SyncAccountSave out;
    // Forgetting ignores whether the keychain removal worked; only a file that is still there
    // makes it fail.
    if (!account.IsSet()) {
        TheSecretStore().Remove(SecretKey());
        if (!RemoveIfThere(SyncPasswordPath()) || !RemoveIfThere(SyncAccountPath())) {
            out.failure = QStringLiteral("The sync account could not be removed from %1.").arg(App().ProgramFolder);
            return out;
        }
        out.ok = true;
        return out;
    }
    QString error;
    // With no password, both places are cleared and passwordPlace stays None, so the JSON records
    // "none".
    if (account.password.isEmpty()) {
        TheSecretStore().Remove(SecretKey());
        RemoveIfThere(SyncPasswordPath());
    } else if (TheSecretStore().Write(SecretKey(), account.password, &error)) {
        out.passwordPlace = PasswordPlace::SecretService;
        RemoveIfThere(SyncPasswordPath());
    } else if (WritePasswordFile(account.password, &error)) {
        out.passwordPlace = PasswordPlace::DataFolderFile;
    } else {
        out.failure = QStringLiteral("The password could not be kept (%1).").arg(error);
        return out;
    }
    QJsonObject o;
    o.insert(QLatin1String("server"), account.server.toString());
    o.insert(QLatin1String("user"), account.user);
    o.insert(QLatin1String("calendar"), account.calendar.toString());
    o.insert(QLatin1String("addressBook"), account.addressBook.toString());
    o.insert(QLatin1String("trustedCertificate"), QString::fromLatin1(account.trustedCertificate));
    o.insert(QLatin1String("intervalMinutes"), std::max(0, account.intervalMinutes));
    // This is written after the password was stored, so it names the place actually used.
    o.insert(QLatin1String("password"), QString::fromLatin1(PlaceName(out.passwordPlace)));
    if (!ReplaceFileAtomically(SyncAccountPath(), QJsonDocument(o).toJson(), nullptr, &error)) {
        out.failure = QStringLiteral("The sync account could not be written to %1 (%2).").arg(SyncAccountPath(), error);
        return out;
    }
    out.ok = true;
    return out;
}

QString PasswordInFileWarning() {
    return QStringLiteral("This Desktop Has No Secret Service: The Password Is Kept In\n%1\nReadable By You Alone, "
                          "But Not Encrypted.")
        .arg(SyncPasswordPath());
}

QString FingerprintText(const QByteArray& sha256Hex) {
    // Decodes the hex and re-encodes it with ':' between bytes, for example "ab01ff" becoming
    // "AB:01:FF".
    return QString::fromLatin1(QByteArray::fromHex(sha256Hex).toHex(':')).toUpper();
}

}  // namespace mv
