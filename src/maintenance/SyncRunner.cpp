#include "maintenance/SyncRunner.h"

#include <QCoreApplication>
#include <QMutex>
#include <QObject>
#include <QPointer>
#include <QSemaphore>
#include <QThread>
#include <QTimer>
#include <memory>

#include "base/AppState.h"
#include "forms/MBIBFormModal.h"
#include "forms/Seams.h"
#include "maintenance/MaintenanceHooks.h"
#include "maintenance/SyncAccountStore.h"
#include "storage/TBLProc.h"

namespace mv {

namespace {

// A turn handed from the worker to the calendar's thread. The worker gives
// up waiting when the sync is cancelled; the calendar then skips the work,
// or the worker waits for the work already under way, so `work` never
// outlives the worker's frame.
struct PendingTurn {
    std::function<bool(Database&)> work;
    QMutex lock;
    bool abandoned = false;
    bool result = false;
    QSemaphore done;
};

struct SyncRunnerState {
    QObject home;  // on the calendar's thread: the turns and the results arrive here
    QTimer timer;
    std::unique_ptr<QThread> worker;
    std::atomic_bool cancel{false};
    // Reading the password may wait on the secret service, running other
    // events meanwhile: a second start then finds the first one under way.
    bool starting = false;
    bool failureSaid = false;  // a failure nobody asked about is said once, until a sync succeeds
    SyncRunnerState() {
        timer.setTimerType(Qt::VeryCoarseTimer);
        QObject::connect(&timer, &QTimer::timeout, &home, [] { SyncNow(SyncCause::Timer); });
    }
    ~SyncRunnerState() {
        timer.stop();
        cancel = true;
        // The turns it still asks for are given up, not run.
        if (worker) worker->wait();
    }
};

SyncRunnerState& State() { return Module<SyncRunnerState>(); }

bool TurnOnCalendarThread(QObject* home, const std::atomic_bool* cancel, const std::function<bool(Database&)>& work) {
    auto turn = std::make_shared<PendingTurn>();
    turn->work = work;
    QMetaObject::invokeMethod(
        home,
        [turn, cancel] {
            QMutexLocker hold(&turn->lock);
            if (!turn->abandoned && !cancel->load()) turn->result = RunDatabaseTurnHere(turn->work);
            turn->done.release();
        },
        Qt::QueuedConnection);
    while (!turn->done.tryAcquire(1, 50)) {
        if (!cancel->load()) continue;
        QMutexLocker hold(&turn->lock);
        if (turn->done.tryAcquire()) return turn->result;
        turn->abandoned = true;
        return false;
    }
    return turn->result;
}

void Finished(const SyncReport& report, SyncCause cause) {
    SyncRunnerState& s = State();
    if (s.worker) {
        s.worker->wait();
        s.worker.reset();
    }
    if (report.received > 0 || report.removedHere > 0 || report.conflicts > 0)
        RunHook(TheMaintenanceHooks().RecordsArrived);
    if (s.cancel) return;  // stopped: the program ends or the account changes
    if (report.Ok()) {
        s.failureSaid = false;
        if (cause == SyncCause::User) ShowNotice(report.Text(), kProgramTitle, 300);
        return;
    }
    QString text = report.Text();
    if (!report.untrustedCertificate.isEmpty())
        text += QStringLiteral("\nThe Server's Certificate Is Not Trusted: Open \"Sync Account\" In The Settings.");
    if (cause == SyncCause::User) {
        ShowNotice(text, kProgramTitle, 300);
    } else if (!s.failureSaid) {
        TheNotifier().Notify(kProgramTitle, text, QStringLiteral("dialog-warning"));
    }
    s.failureSaid = true;
}

}  // namespace

SyncEngine& TheSyncEngine() { return Module<SyncEngine>(); }

bool RunDatabaseTurnHere(const std::function<bool(Database&)>& work) {
    std::unique_ptr<Database> db = OpenEventDatabase();
    return db && work(*db);
}

namespace {

// Starts the sync of a loaded account on a worker thread; false (with a
// notice when the user asked) when there is no account or nothing to run it.
bool StartSync(const SyncAccountLoad& loaded, SyncCause cause) {
    SyncRunnerState& s = State();
    const bool asked = cause == SyncCause::User;
    if (s.worker) return false;
    if (!loaded.account.IsSet()) {
        if (asked)
            ShowNotice(loaded.failure.isEmpty()
                           ? QStringLiteral("No Sync Account Is Set Up: See \"Sync Account\" In The Settings.")
                           : loaded.failure,
                       kProgramTitle, 280);
        return false;
    }
    const auto synchronise = TheSyncEngine().synchronise;
    if (!synchronise) return false;
    s.cancel = false;
    QPointer<QObject> home(&s.home);
    const std::atomic_bool* cancel = &s.cancel;
    const SyncAccount account = loaded.account;
    s.worker.reset(QThread::create([home, cancel, account, synchronise, cause] {
        const DatabaseTurn turn = [home, cancel](const std::function<bool(Database&)>& work) {
            return home && TurnOnCalendarThread(home, cancel, work);
        };
        const SyncReport report = synchronise(account, turn, cancel);
        if (home) QMetaObject::invokeMethod(home, [report, cause] { Finished(report, cause); }, Qt::QueuedConnection);
    }));
    s.worker->start();
    return true;
}

}  // namespace

void StartSyncRunner() {
    SyncRunnerState& s = State();
    s.timer.stop();
    // The account is read once: its password may mean a wait on the secret service.
    s.starting = true;
    const SyncAccountLoad loaded = LoadSyncAccount();
    s.starting = false;
    if (!loaded.account.IsSet()) return;
    if (loaded.account.intervalMinutes > 0) {
        s.timer.setInterval(std::chrono::minutes(loaded.account.intervalMinutes));
        s.timer.start();
    }
    StartSync(loaded, SyncCause::StartUp);
}

void StopSyncRunner() {
    SyncRunnerState& s = State();
    s.timer.stop();
    s.cancel = true;
    WaitForSync();
}

bool SyncNow(SyncCause cause) {
    SyncRunnerState& s = State();
    const bool asked = cause == SyncCause::User;
    if (s.worker || s.starting) {
        if (asked) ShowNotice(QStringLiteral("A Sync Is Running: Please Wait Until It Ends."), kProgramTitle, 250);
        return false;
    }
    s.starting = true;
    const SyncAccountLoad loaded = LoadSyncAccount();
    s.starting = false;
    return StartSync(loaded, cause);
}

bool SyncRunning() { return State().worker != nullptr || State().starting; }

int SyncTimerMinutes() {
    const QTimer& timer = State().timer;
    return timer.isActive() ? timer.interval() / 60000 : 0;
}

void WaitForSync() {
    while (SyncRunning()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(1);
    }
}

}  // namespace mv
