#pragma once
// The named hooks of the maintenance dialogs (how hooks work: RunHook in
// base/ModuleSet.h): what they ask of the modules above them.

#include <QString>
#include <functional>

#include "base/AppState.h"
#include "maintenance/SyncRunner.h"
#include "storage/TBLProc.h"

namespace mv {

struct MaintenanceHooks {
    // The record list view: true while it is open. It holds the database
    // open, so the books are not rewritten nor the file purged meanwhile.
    std::function<bool()> RecordListOpen;
    // The calendar window: above or below the other windows, as "Keep
    // Calendar Always On Top" says now (the settings dialog changed it).
    std::function<void()> StackCalendar;
    // The start-up's reading of the data files, again after a restore
    // replaced them: templates, settings, the calendar, today's reminders.
    std::function<void()> TakeUpDataFiles;
    // A sync brought records from the server: an open record list shows
    // them, today's reminders are scheduled anew.
    std::function<void()> RecordsArrived;
};

inline MaintenanceHooks& TheMaintenanceHooks() { return Module<MaintenanceHooks>(); }

// What replaces or rewrites the database waits while the record list view,
// or anything else, holds it open, or a sync writes to it between its
// turns; the user is asked to close them.
inline const QString kCloseAllWindows = QStringLiteral("Please Close All Windows And Then Try Again.");
inline bool DatabaseInUse() {
    return RunHook(TheMaintenanceHooks().RecordListOpen) || IsEventDatabaseOpen() || SyncRunning();
}

}  // namespace mv
