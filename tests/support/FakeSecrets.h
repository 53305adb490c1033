#pragma once
// A secret service for tests: every AppFixture test has one, with no
// service (the password then goes to the data folder's file) until the test
// switches it on.
//     mvtest::FakeSecrets().Present = true;
//     ... save the account ...
//     EXPECT_EQ(mvtest::FakeSecrets().Secrets.size(), 1);

#include <QMap>

#include "maintenance/SyncAccountStore.h"

namespace mvtest {

class FakeSecretStore final : public mv::SecretStore {
public:
    bool Write(const QString& key, const QString& secret, QString* error) override;
    std::optional<QString> Read(const QString& key) override;
    bool Remove(const QString& key) override;
    bool Present = false;  // whether the session has a secret service
    QMap<QString, QString> Secrets;
};

// The fake installed for this test.
FakeSecretStore& FakeSecrets();

}  // namespace mvtest
