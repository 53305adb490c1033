#pragma once
// The named hooks of the maintenance dialogs (how hooks work: RunHook in
// base/ModuleSet.h): what they ask of the modules above them.

#include <functional>

#include "base/AppState.h"

namespace mv {

struct MaintenanceHooks {
    // The record list view: true while it is open. It holds the database
    // open, so the books are not rewritten nor the file purged meanwhile.
    std::function<bool()> RecordListOpen;
};

inline MaintenanceHooks& TheMaintenanceHooks() { return Module<MaintenanceHooks>(); }

}  // namespace mv
