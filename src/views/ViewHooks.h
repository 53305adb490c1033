#pragma once
// The named hooks of the record list view (how hooks work: RunHook in
// base/ModuleSet.h): the reminder engine fills them. While one is empty its
// part of the view shows nothing.

#include <QDate>
#include <functional>

#include "base/AppState.h"

namespace mv {

struct ViewHooks {
    // The reminder engine: how many reminders are scheduled and not closed
    // (shown in the titles of the events and notes lists).
    std::function<int()> ActiveReminderCount;
};

inline ViewHooks& TheViewHooks() { return Module<ViewHooks>(); }

}  // namespace mv
