#pragma once
// One running program per data folder. The program that holds the lock file
// in the (symlinks resolved) data folder owns the folder for its whole life
// and listens on a socket in a private folder of the user's; a later start
// on the same folder hands that program a message (which opens today's
// record list) and ends. This also keeps the organiser database in one
// process. Called by main() before the start-up.

#include <QObject>
#include <QString>
#include <memory>

class QLocalServer;
class QLockFile;

namespace mv {

// What a start found when it claimed its data folder.
enum class FolderClaim {
    Owner,       // this program owns the folder (and listens for later starts when it can)
    HandedOver,  // another program owns it and was handed the message: this start ends
    Held,        // another program owns it but could not be reached in time: this start ends
    Unlockable,  // the folder cannot hold a lock (missing, not a folder, read-only): nobody owns it
};

// The folder with every symbolic link resolved, without a trailing "/"; the
// absolute path as given when the folder does not exist.
QString CanonicalFolder(const QString& folder);

// The hand-over socket of a data folder: named from a hash of its canonical
// path, in $XDG_RUNTIME_DIR when that is the user's private folder, else in
// a private (0700) folder of the user's in the temporary folder. Empty when
// no private folder can be had.
QString HandOverSocketPath(const QString& folder);

// The lock file's name inside the data folder.
inline constexpr char kFolderLockName[] = "murvane.lock";

class SingleInstance final : public QObject {
    Q_OBJECT
public:
    explicit SingleInstance(QObject* parent = nullptr);
    // Lets go of the folder: the socket and the lock file are removed.
    ~SingleInstance() override;

    // Claims the existing folder `folder`. The lock is taken at once when it
    // is free (a lock left by a program that ended without letting go is
    // cleared); when another program holds it, its socket is tried until it
    // answers or `waitMs` have passed (it may be starting up this moment).
    FolderClaim Claim(const QString& folder, int waitMs = 5000);
    // Claims the folder for a command of the command line: the lock alone,
    // waited for up to `waitMs` while another program holds it (Held after
    // that); no message is handed over and no later start is listened for.
    FolderClaim ClaimForCommand(const QString& folder, int waitMs);
    // True while the owner listens for later starts.
    bool Listening() const;
    // Messages of later starts received so far; each also calls OpenTodayListRequested().
    int MessagesReceived() const { return received_; }

private:
    void Listen(const QString& socketPath);
    void Accept();
    std::unique_ptr<QLockFile> lock_;
    QLocalServer* server_;
    int received_ = 0;
};

}  // namespace mv
