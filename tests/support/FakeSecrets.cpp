/*
 * An in-memory secret store for tests. While Present is false, Write fails with an error and Read
 * finds nothing. Remove always succeeds. FakeSecrets returns the instance installed as the app's
 * store.
 */
#include "support/FakeSecrets.h"

namespace mvtest {

bool FakeSecretStore::Write(const QString& key, const QString& secret, QString* error) {
    if (!Present) {
        if (error) *error = QStringLiteral("no secret service");
        return false;
    }
    Secrets.insert(key, secret);
    return true;
}

std::optional<QString> FakeSecretStore::Read(const QString& key) {
    if (!Present || !Secrets.contains(key)) return std::nullopt;
    return Secrets.value(key);
}

bool FakeSecretStore::Remove(const QString& key) {
    Secrets.remove(key);
    return true;
}

// The cast to a reference throws std::bad_cast if a different store is installed.
FakeSecretStore& FakeSecrets() { return dynamic_cast<FakeSecretStore&>(mv::TheSecretStore()); }

}  // namespace mvtest
