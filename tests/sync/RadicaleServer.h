#pragma once
// A real Radicale server for the sync tests: started on a free loopback port
// with a throw-away storage folder (in memory when it can be), one user (alice, password "secret") who
// owns a calendar and an address book, and stopped with the object. With
// `tls` it speaks HTTPS with a self-signed certificate made for it.
//
//     RadicaleServer server;
//     if (!server.Start()) GTEST_SKIP() << server.Why();
//     mv::SyncAccount account = server.Account();

#include <QByteArray>
#include <QProcess>
#include <QString>
#include <QTemporaryDir>
#include <QUrl>
#include <memory>

#include "sync/Sync.h"

namespace mvtest {

class RadicaleServer {
public:
    RadicaleServer();
    ~RadicaleServer();
    // False when radicale is not installed or did not start; Why() says which.
    bool Start(bool tls = false);
    // Stops the server; Start() again serves the same storage on the same port.
    void Stop();
    bool Restart();
    bool Installed() const;
    QString Why() const { return why_; }

    QUrl Root() const;
    QUrl Calendar() const { return Root().resolved(QUrl(QStringLiteral("/alice/calendar/"))); }
    QUrl AddressBook() const { return Root().resolved(QUrl(QStringLiteral("/alice/contacts/"))); }
    // alice with her password and both collections chosen.
    mv::SyncAccount Account() const;
    QString StorageFolder() const { return dir_.path() + QStringLiteral("/storage"); }
    // Puts a resource into alice's collection as another program would have
    // written it there (the server takes it up at its next request).
    bool Seed(const QString& collection, const QString& name, const QByteArray& bytes) const;
    // The resources the server keeps in alice's collection ("calendar", "contacts"), read
    // from its storage folder: their file contents.
    QList<QByteArray> Resources(const QString& collection) const;
    // The SHA-256 (hex) of the server's certificate (tls only).
    QByteArray Fingerprint() const { return fingerprint_; }

private:
    bool Launch();
    QTemporaryDir dir_;  // in memory where the system has /dev/shm: the server syncs every write to disk
    std::unique_ptr<QProcess> process_;
    QString why_;
    quint16 port_ = 0;
    bool tls_ = false;
    QByteArray fingerprint_;
};

}  // namespace mvtest
