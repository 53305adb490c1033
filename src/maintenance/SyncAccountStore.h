#pragma once
// The sync account as the data folder keeps it: SyncAccount.json beside the
// other data files holds the server, the user, the chosen calendar and
// address book, the one trusted certificate and the interval; the password
// never stands there. It goes to the desktop's secret service when the
// session has one, else to SyncPassword, a file of the data folder that only
// the user may read, and the user is told so. Both files are replaced whole
// (storage/SafeFile.h). No widget: the settings and the command line share it.
//
//     SyncAccountLoad loaded = LoadSyncAccount();
//     if (loaded.account.IsSet()) Synchronise(loaded.account, turn);

#include <QString>
#include <memory>
#include <optional>

#include "sync/Sync.h"

namespace mv {

// Where passwords are kept: the desktop's secret service, behind a thin
// interface so that tests hand in their own.
class SecretStore {
public:
    virtual ~SecretStore() = default;
    // False (with `error`) when the session has no secret service or it refused.
    virtual bool Write(const QString& key, const QString& secret, QString* error) = 0;
    // The secret under `key`; nothing when there is none or no service.
    virtual std::optional<QString> Read(const QString& key) = 0;
    // Forgets the key; true when it is gone (or was never there).
    virtual bool Remove(const QString& key) = 0;
};

// The secret service through QtKeychain (libsecret or KWallet), waited for
// in a local event loop.
class KeychainSecretStore final : public SecretStore {
public:
    bool Write(const QString& key, const QString& secret, QString* error) override;
    std::optional<QString> Read(const QString& key) override;
    bool Remove(const QString& key) override;
};

// The store in use: the keychain unless a test installed another (ResetApp
// puts the keychain back).
SecretStore& TheSecretStore();
void SetSecretStore(std::unique_ptr<SecretStore> store);

enum class PasswordPlace { None, SecretService, DataFolderFile };

struct SyncAccountLoad {
    SyncAccount account;          // not IsSet() when no account is kept
    PasswordPlace passwordPlace = PasswordPlace::None;
    QString failure;              // the account file could not be read; the account is then empty
};

struct SyncAccountSave {
    bool ok = false;
    PasswordPlace passwordPlace = PasswordPlace::None;
    QString failure;  // why nothing was saved
};

// The files of the data folder (App().ProgramFolder).
QString SyncAccountPath();
QString SyncPasswordPath();

SyncAccountLoad LoadSyncAccount();
// True when the data folder keeps an account (without asking for its password).
bool SyncAccountKept();
// Keeps the account; an account without a server forgets the account and
// its password. The password goes to the secret service, else to the
// password file (0600), and the other place is cleared.
SyncAccountSave SaveSyncAccount(const SyncAccount& account);

// What the user is told when the password is kept in the data folder.
QString PasswordInFileWarning();

// A certificate's SHA-256 (hex, as the engine gives it) as the user
// compares it: upper-case pairs joined by ':'.
QString FingerprintText(const QByteArray& sha256Hex);

}  // namespace mv
