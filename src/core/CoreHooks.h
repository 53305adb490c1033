#pragma once
// The named hooks of core (how hooks work: RunHook in base/ModuleSet.h):
// the calendar, the main menu and the start-up reach the templates, the
// designer and the record list view through them, never through an include.
// A module not built yet leaves its hook empty.

#include <QDate>
#include <QString>
#include <functional>

#include "base/AppState.h"

namespace mv {

struct CoreHooks {
    // The template store: reads Tmplt.mvf into TemplateLines (start-up).
    std::function<void()> LoadTemplates;
    // The template store: the shipped templates of `assets` as a new template
    // file at `path` (seeding the data folder); how many, 0 with `error` set.
    std::function<int(const QString& path, const QString& imagesFolder, const QString& assets, QString* error)>
        WriteShippedTemplates;
    // The reminder engine: schedules the reminders of `day` (start-up: 1 at
    // the start of the program, with the start-up kinds and the missed ones)
    // from the event loop, in slices.
    std::function<void(const QDate& day, int startUp)> ScheduleReminders;
    // The template list window (main menu "Change Template").
    std::function<void()> ShowTemplateList;
    // The designer: design mode (main menu "Design Template"), and its undo
    // history, forgotten before a template is applied.
    std::function<void()> EnterDesigner;
    std::function<void()> ClearUndoHistory;
    // The record list view: opens the list of a kind (1 events, 2 notes,
    // 3 visiting cards, 6 expense records) for a date.
    std::function<void(int listMode, const QDate& date)> OpenRecordList;
    // The exchange with other programs' files: its menu (main menu "Import/Export").
    std::function<void()> ShowExchangeMenu;
    // The main menu: closed when the calendar returns to normal mode and at
    // the end of the program (the calendar window lies under the menu).
    std::function<void()> CloseMainMenu;
};

inline CoreHooks& TheCoreHooks() { return Module<CoreHooks>(); }

}  // namespace mv
