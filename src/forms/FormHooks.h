#pragma once
// The named hooks of the widget layer (how hooks work: RunHook in
// base/ModuleSet.h); the single-instance server calls the one there is.

#include <functional>

#include "base/AppState.h"

namespace mv {

struct FormHooks {
    // A second start of the program asks the running one for today's record
    // list (the record list view, once it exists).
    std::function<void()> OpenTodayList;
};

inline FormHooks& TheFormHooks() { return Module<FormHooks>(); }

}  // namespace mv
