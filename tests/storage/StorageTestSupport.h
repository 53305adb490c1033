#pragma once
// Helpers of the storage tests: a StorageUi that records what storage asked
// and told (and answers as told), raw file bytes, and running an operation in
// a child process that is stopped at a fault point.

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include <sys/wait.h>
#include <unistd.h>

#include "base/AppState.h"
#include "storage/SafeFile.h"
#include "storage/StorageUi.h"
#include "storage/TBLProc.h"

namespace mvtest {

class RecordingUi final : public mv::StorageUi {
public:
    bool answer = false;
    QList<mv::StorageMessage> asked, notices;
    QStringList progress;  // "load:<title>", "show:<ms>:<text>", "unload"

    bool Ask(const mv::StorageMessage& m) override {
        asked << m;
        return answer;
    }
    void Notice(const mv::StorageMessage& m) override { notices << m; }
    void LoadProgress(const QString& title, int width, int top) override {
        progress << QStringLiteral("load:%1:%2:%3").arg(title).arg(width).arg(top);
    }
    void ShowProgress(int ms, const QString& text) override { progress << QStringLiteral("show:%1:%2").arg(ms).arg(text); }
    void UnloadProgress() override { progress << QStringLiteral("unload"); }
};

// Installs a fresh recording UI into App() and returns it.
inline std::shared_ptr<RecordingUi> InstallRecordingUi() {
    auto ui = std::make_shared<RecordingUi>();
    mv::App().storageUi = ui;
    return ui;
}

inline QByteArray ReadBytes(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

inline void WriteBytes(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    if (f.open(QIODevice::WriteOnly | QIODevice::Truncate)) f.write(bytes);
}

// Runs `operation` in a forked child with the fault point armed; returns the
// child's exit code (mv::kFaultExitCode when it stopped at the point).
inline int RunStoppedAt(const QString& point, const std::function<void()>& operation) {
    const pid_t pid = ::fork();
    if (pid == 0) {
        mv::ArmFaultPoint(point);
        operation();
        ::_exit(0);
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// A record stored as a list or an editor would store it, under the next free
// record number; its key.
inline qint32 StoreRecord(mv::Database& db, const QString& table,
                          const std::vector<std::pair<const char*, QVariant>>& fields) {
    auto rs = db.OpenRecordset(table);
    const qint32 key = mv::GetNextRecordNo(QStringLiteral("event.mvf"), table);
    if (!rs || !rs->AddNew()) return 0;
    rs->SetField("FLD1", key);
    for (const auto& [name, value] : fields) rs->SetField(QLatin1String(name), value);
    return rs->Update() ? key : 0;
}

}  // namespace mvtest
