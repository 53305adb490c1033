#include "app/DialogModules.h"

#include "base/DialogNumbers.h"
#include "core/AboutMurvane.h"
#include "core/CalendarEvent.h"
#include "core/CoreHooks.h"
#include "core/MainMenu.h"
#include "forms/DateDialogs.h"
#include "organiser/EventEditor.h"
#include "templates/Designer.h"
#include "templates/TemplateProc.h"
#include "templates/TemplateSource.h"

namespace mv {

namespace {

constexpr DialogLine kDialogs[] = {
    {dlg::Calendar, CalendarEvent},              // core/CalendarEvent.h
    {dlg::CalendarDesign, DesignerEvent},        // templates/Designer.h
    {dlg::MainMenu, MainMenuEvent},              // core/MainMenu.h
    {dlg::EventEditor, EventEditorEvent},        // organiser/EventEditor.h
    {dlg::EventEditorList, EventEditorListEvent},  // organiser/EventEditor.h: the reminder type list
    {dlg::TemplateList, TemplateBarEvent},       // templates/TemplateProc.h: the button bar
    {dlg::TemplateListList, TemplateListEvent},  // templates/TemplateProc.h: the list
    {dlg::DatePicker, DatePickerEvent},          // forms/DateDialogs.h
    {dlg::DateRange, DateRangeEvent},            // forms/DateDialogs.h
    {dlg::AboutBox, AboutBoxEvent},              // core/AboutMurvane.h
};

}  // namespace

std::span<const DialogLine> DialogTable() { return kDialogs; }

void InstallDialogModules() {
    for (const DialogLine& line : kDialogs) RegisterDialog(line.number, line.handler);

    // Hooks of modules not built yet stay empty: the record list view's OpenRecordList and
    // OpenTodayList, the reminder engine's RescheduleTodaysReminders (the event list's done flag
    // and the event editor's saves call it).
    CoreHooks& core = TheCoreHooks();
    core.LoadTemplates = LoadTemplates;
    core.WriteShippedTemplates = WriteShippedTemplates;
    core.ShowTemplateList = ShowTemplateList;
    core.CloseMainMenu = CloseMainMenu;
    core.EnterDesigner = EnterDesigner;
    core.ClearUndoHistory = ClearUndoHistory;
}

}  // namespace mv
