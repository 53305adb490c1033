#pragma once
// The runner of the syncs in the program: one at start-up and every N
// minutes while an account is kept, and one whenever the user asks (the main
// menu's "Sync Now"). Each runs on a worker thread; the database is written
// on the calendar's thread, in the turns the engine asks for, so the
// calendar and the lists never freeze. One sync at a time. A failure of a
// sync nobody asked for is said once (a desktop notification) until a sync
// succeeds again; the user's own sync always says how it went. After a sync
// that brought records, an open record list reloads and today's reminders
// are scheduled anew.
//
// The engine (sync/Sync.h) is reached through TheSyncEngine(): the real one
// unless a test put its own.

#include <QString>
#include <atomic>
#include <functional>

#include "sync/Sync.h"

namespace mv {

struct SyncEngine {
    std::function<SyncDiscovery(const SyncAccount&)> discover = DiscoverCollections;
    std::function<SyncReport(const SyncAccount&, const DatabaseTurn&, const std::atomic_bool*)> synchronise =
        Synchronise;
};
SyncEngine& TheSyncEngine();

// Why a sync runs.
enum class SyncCause { StartUp, Timer, User };

// Reads the kept account; when there is one, syncs now and then every N
// minutes. Called at start-up and after the account was saved.
void StartSyncRunner();
// Stops the timer and a running sync (at its next batch), and waits for it.
void StopSyncRunner();
// Starts a sync with the kept account; false when none could start (no
// account, or one runs: the user is told).
bool SyncNow(SyncCause cause);
// True while a sync runs.
bool SyncRunning();
// Minutes between two syncs as the timer runs now; 0 when it does not.
int SyncTimerMinutes();
// Waits (running the calendar's events) until no sync runs; tests and the end of the program.
void WaitForSync();

// Runs `work` with the organiser's database on this thread (the calendar's
// own, or the command line's).
bool RunDatabaseTurnHere(const std::function<bool(Database&)>& work);

}  // namespace mv
