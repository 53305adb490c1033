/*
 * Runs a real Radicale from a temporary folder for sync tests, creating its config, plain-text
 * user file and three collections (events, tasks, contacts) before it is launched, and optionally
 * a self-signed certificate whose SHA-256 fingerprint it keeps. Start writes the folder and calls
 * Launch; Stop and Restart reuse the same folder and port, and the helpers read or seed resource
 * files directly in the storage folder.
 */
#include "RadicaleServer.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QSslCertificate>
#include <QStandardPaths>
#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>

namespace mvtest {

namespace {

// Creates any missing parent folders first; it succeeds only if every byte was written.
bool Write(const QString& path, const QByteArray& bytes) {
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size();
}

// Listens on port 0 to get a port from the system and returns it once the probe closes; returns 0
// if listening fails.
quint16 FreePort() {
    QTcpServer probe;
    return probe.listen(QHostAddress::LocalHost, 0) ? probe.serverPort() : 0;
}

}  // namespace

namespace {
// Uses /dev/shm when it is a writable folder, and the system temporary folder otherwise.
QString TemporaryTemplate() {
    const QFileInfo memory(QStringLiteral("/dev/shm"));
    return memory.isDir() && memory.isWritable() ? QStringLiteral("/dev/shm/murvane-radicale-XXXXXX")
                                                 : QDir::tempPath() + QStringLiteral("/murvane-radicale-XXXXXX");
}
}  // namespace

RadicaleServer::RadicaleServer() : dir_(TemporaryTemplate()) {}
RadicaleServer::~RadicaleServer() { Stop(); }

bool RadicaleServer::Installed() const { return !QStandardPaths::findExecutable(QStringLiteral("radicale")).isEmpty(); }

bool RadicaleServer::Start(bool tls) {
    if (!Installed()) {
        why_ = QStringLiteral("radicale is not installed (Debian package radicale)");
        return false;
    }
    tls_ = tls;
    const QString root = dir_.path();
    // ROOT and PORT are placeholders, replaced once the port is chosen.
    QByteArray config = "[server]\nhosts = 127.0.0.1:PORT\n"
                        "[auth]\ntype = htpasswd\nhtpasswd_filename = ROOT/users\nhtpasswd_encryption = plain\n"
                        "[rights]\ntype = owner_only\n"
                        "[storage]\nfilesystem_folder = ROOT/storage\n"
                        "[logging]\nlevel = warning\n";
    if (tls) {
        QProcess openssl;
        openssl.start(QStringLiteral("openssl"),
                      {"req", "-x509", "-newkey", "rsa:2048", "-nodes", "-days", "2", "-subj", "/CN=localhost",
                       "-keyout", root + "/key.pem", "-out", root + "/cert.pem"});
        if (!openssl.waitForFinished(60000) || openssl.exitCode() != 0) {
            why_ = QStringLiteral("openssl could not make a certificate");
            return false;
        }
        const auto certificates = QSslCertificate::fromPath(root + "/cert.pem");
        if (certificates.isEmpty()) return false;
        // Stored as lowercase hex of the certificate's SHA-256 digest, the form that the tests
        // compare against.
        fingerprint_ = certificates.first().digest(QCryptographicHash::Sha256).toHex();
        // The TLS lines contain ROOT too, so they must be added before the placeholders are
        // replaced.
        config.replace("[server]\n", "[server]\nssl = True\ncertificate = ROOT/cert.pem\nkey = ROOT/key.pem\n");
    }
    port_ = FreePort();
    config.replace("ROOT", root.toUtf8()).replace("PORT", QByteArray::number(port_));
    // The collections exist before the server starts, as a user's would.
    const QString home = root + "/storage/collection-root/alice/";
    // The tasks calendar offers only VTODO, which lets discovery tests check that it is left out
    // of the event calendars.
    if (!Write(root + "/config", config) || !Write(root + "/users", "alice:secret\n") ||
        !Write(home + "calendar/.Radicale.props",
               R"({"C:supported-calendar-component-set": "VEVENT", "D:displayname": "Work", "tag": "VCALENDAR"})") ||
        !Write(home + "tasks/.Radicale.props",
               R"({"C:supported-calendar-component-set": "VTODO", "D:displayname": "Tasks", "tag": "VCALENDAR"})") ||
        !Write(home + "contacts/.Radicale.props", R"({"D:displayname": "Friends", "tag": "VADDRESSBOOK"})")) {
        why_ = QStringLiteral("could not write the server's folder");
        return false;
    }
    return Launch();
}

bool RadicaleServer::Launch() {
    process_ = std::make_unique<QProcess>();
    // Merging output and errors lets the failure message carry whatever Radicale printed.
    process_->setProcessChannelMode(QProcess::MergedChannels);
    process_->start(QStandardPaths::findExecutable(QStringLiteral("radicale")),
                    {QStringLiteral("--config"), dir_.path() + "/config"});
    if (!process_->waitForStarted(10000)) {
        why_ = QStringLiteral("radicale did not start");
        return false;
    }
    // Ready once it accepts a connection.
    for (int tries = 0; tries < 200; ++tries) {
        QTcpSocket probe;
        probe.connectToHost(QHostAddress::LocalHost, port_);
        if (probe.waitForConnected(100)) return true;
        // Stop polling at once if the process has already exited.
        if (process_->state() == QProcess::NotRunning) break;
        QThread::msleep(50);
    }
    why_ = QStringLiteral("radicale did not listen: ") + QString::fromUtf8(process_->readAll());
    Stop();
    return false;
}

// Asks the process to terminate, then kills it if it has not exited after 5 seconds.
void RadicaleServer::Stop() {
    if (!process_) return;
    process_->terminate();
    if (!process_->waitForFinished(5000)) {
        process_->kill();
        process_->waitForFinished(5000);
    }
    process_.reset();
}

// Keeps the folder and port, so stored resources outlive the restart.
bool RadicaleServer::Restart() {
    Stop();
    return Launch();
}

QUrl RadicaleServer::Root() const {
    return QUrl(QStringLiteral("%1://127.0.0.1:%2/").arg(tls_ ? "https" : "http").arg(port_));
}

bool RadicaleServer::Seed(const QString& collection, const QString& name, const QByteArray& bytes) const {
    return Write(StorageFolder() + "/collection-root/alice/" + collection + "/" + name, bytes);
}

QList<QByteArray> RadicaleServer::Resources(const QString& collection) const {
    QList<QByteArray> found;
    const QDir folder(StorageFolder() + "/collection-root/alice/" + collection);
    // Without QDir::Hidden, entryList skips the dot files that hold the collection's properties.
    for (const QString& name : folder.entryList(QDir::Files)) {  // the server's own files start with a dot
        QFile f(folder.filePath(name));
        if (f.open(QIODevice::ReadOnly)) found << f.readAll();
    }
    return found;
}

// The credentials and collection URLs match what Start wrote, so the account works without further
// setup.
mv::SyncAccount RadicaleServer::Account() const {
    mv::SyncAccount account;
    account.server = Root();
    account.user = QStringLiteral("alice");
    account.password = QStringLiteral("secret");
    account.calendar = Calendar();
    account.addressBook = AddressBook();
    return account;
}

}  // namespace mvtest
