#pragma once
// The named hooks of the list engine (how hooks work: RunHook in
// base/ModuleSet.h): the record lists call the organiser through them.

#include <functional>

#include "base/AppState.h"

namespace mv {

struct ListHooks {
    // The reminder engine schedules today's reminders again: an event's done
    // flag changed in the event list, or the event editor saved an event
    // with a reminder at a time.
    std::function<void()> RescheduleTodaysReminders;
};

inline ListHooks& TheListHooks() { return Module<ListHooks>(); }

}  // namespace mv
