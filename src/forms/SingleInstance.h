#pragma once
// One running program per data folder: a second start hands the running one
// a message (which opens today's record list) and exits. This also keeps the
// organiser database in one process.

#include <QObject>
#include <QString>

class QLocalServer;

namespace mv {

// The name both starts agree on for a data folder.
QString InstanceKey(const QString& dataFolder);

// Asks a running program with this key to open today's list. True when one
// answered: the caller then ends.
bool HandOverToRunningInstance(const QString& key, int timeoutMs = 1000);

// Listens for later starts; each message calls OpenTodayListRequested().
class InstanceServer final : public QObject {
    Q_OBJECT
public:
    explicit InstanceServer(QObject* parent = nullptr);
    ~InstanceServer() override;
    bool Listen(const QString& key);
    int MessagesReceived() const { return received_; }
private:
    void Accept();
    QLocalServer* server_;
    int received_ = 0;
};

}  // namespace mv
