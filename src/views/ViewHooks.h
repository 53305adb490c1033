#pragma once
// The named hooks of the record list view (how hooks work: RunHook in
// base/ModuleSet.h): the print engine and the reminder engine fill them.
// While one is empty its part of the view shows nothing.

#include <QDate>
#include <functional>

#include "base/AppState.h"

namespace mv {

struct ViewHooks {
    // The print engine: prints the events of the day (the "Print" button of
    // the events list).
    std::function<void(const QDate& day)> PrintDayEvents;
    // The reminder engine: how many reminders are scheduled and not closed
    // (shown in the titles of the events and notes lists).
    std::function<int()> ActiveReminderCount;
};

inline ViewHooks& TheViewHooks() { return Module<ViewHooks>(); }

}  // namespace mv
