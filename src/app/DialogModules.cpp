#include "app/DialogModules.h"

#include "base/Clock.h"
#include "base/DialogNumbers.h"
#include "core/AboutMurvane.h"
#include "core/CalendarEvent.h"
#include "core/CalendarWindow.h"
#include "core/CoreHooks.h"
#include "core/MainMVProc.h"
#include "core/MainMenu.h"
#include "core/Password.h"
#include "forms/DateDialogs.h"
#include "forms/FormHooks.h"
#include "lists/ListHooks.h"
#include "maintenance/BackupRestore.h"
#include "maintenance/MaintenanceHooks.h"
#include "maintenance/SettingsDialog.h"
#include "maintenance/Statistics.h"
#include "maintenance/SyncAccountDialog.h"
#include "organiser/CardEditor.h"
#include "organiser/EventEditor.h"
#include "organiser/Exchange.h"
#include "organiser/GroupEditor.h"
#include "organiser/LedgerEditor.h"
#include "organiser/NoteEditor.h"
#include "organiser/Reminders.h"
#include "organiser/VoucherEditor.h"
#include "printing/PrintPreview.h"
#include "templates/Designer.h"
#include "templates/Properties.h"
#include "templates/TemplateProc.h"
#include "templates/TemplateSource.h"
#include "views/ListKinds.h"
#include "views/RecordListView.h"
#include "views/ViewHooks.h"

namespace mv {

namespace {

constexpr DialogLine kDialogs[] = {
    {dlg::Calendar, CalendarEvent},              // core/CalendarEvent.h
    {dlg::CalendarDesign, DesignerEvent},        // templates/Designer.h
    {dlg::MainMenu, MainMenuEvent},              // core/MainMenu.h
    {dlg::Properties, PropertiesEvent},          // templates/Properties.h
    {dlg::PropertiesList1, PropertyListEvent},   // templates/Properties.h: the objects
    {dlg::PropertiesList2, PropertyListEvent},   // templates/Properties.h: the fonts
    {dlg::PropertiesList3, PropertyListEvent},   // templates/Properties.h: the sizes
    {dlg::EventEditor, EventEditorEvent},        // organiser/EventEditor.h
    {dlg::EventEditorList, EventEditorListEvent},  // organiser/EventEditor.h: the reminder type list
    {dlg::NoteEditor, NoteEditorEvent},          // organiser/NoteEditor.h
    {dlg::CardEditor, CardEditorEvent},          // organiser/CardEditor.h
    {dlg::Reminder, ReminderEvent},              // organiser/Reminders.h: the window and the engine's ticks
    {dlg::VoucherEditor, VoucherEditorEvent},    // organiser/VoucherEditor.h
    {dlg::VoucherEditorList, VoucherEditorListEvent},  // organiser/VoucherEditor.h: the ledgers
    {dlg::LedgerEditor, LedgerEditorEvent},      // organiser/LedgerEditor.h
    {dlg::LedgerEditorList1, LedgerEditorListEvent},  // organiser/LedgerEditor.h: the ledgers
    {dlg::LedgerEditorList2, LedgerEditorListEvent},  // organiser/LedgerEditor.h: the groups
    {dlg::GroupEditor, GroupEditorEvent},        // organiser/GroupEditor.h
    {dlg::GroupEditorList, GroupEditorListEvent},  // organiser/GroupEditor.h: the groups
    {dlg::TemplateList, TemplateBarEvent},       // templates/TemplateProc.h: the button bar
    {dlg::TemplateListList, TemplateListEvent},  // templates/TemplateProc.h: the list
    {dlg::DatePicker, DatePickerEvent},          // forms/DateDialogs.h
    {dlg::DateRange, DateRangeEvent},            // forms/DateDialogs.h
    {dlg::AboutBox, AboutBoxEvent},              // core/AboutMurvane.h
    {dlg::PrintPreview, PrintPreviewEvent},      // printing/PrintPreview.h
    {dlg::Statistics, StatisticsHandler},        // maintenance/Statistics.h
    {dlg::ListView, RecordListBarHandler},       // views/RecordListView.h: the button bar
    {dlg::ListView2, RecordListTitleHandler},    // views/RecordListView.h: the title bar
    {dlg::ListViewList, RecordListHandler},      // views/RecordListView.h: the list
    {dlg::SettingsDialog, SettingsHandler},      // maintenance/SettingsDialog.h
    {dlg::SyncAccount, SyncAccountHandler},      // maintenance/SyncAccountDialog.h
    {dlg::SyncAccountList, SyncAccountListHandler},  // maintenance/SyncAccountDialog.h: calendars, address books
};

}  // namespace

std::span<const DialogLine> DialogTable() { return kDialogs; }

void InstallDialogModules() {
    for (const DialogLine& line : kDialogs) RegisterDialog(line.number, line.handler);

    CoreHooks& core = TheCoreHooks();
    core.LoadTemplates = LoadTemplates;
    core.WriteShippedTemplates = WriteShippedTemplates;
    core.ShowTemplateList = ShowTemplateList;
    core.CloseMainMenu = CloseMainMenu;
    core.EnterDesigner = EnterDesigner;
    core.ClearUndoHistory = ClearUndoHistory;
    // The reminder engine: at start-up, after an event's save or its reminder
    // switched in the events list, and the count in the lists' titles.
    core.ScheduleReminders = ScheduleRemindersSoon;
    TheListHooks().RescheduleTodaysReminders = RescheduleTodaysReminders;
    TheViewHooks().ActiveReminderCount = ActiveReminderCount;
    core.OpenRecordList = ShowRecordList;
    // "Import/Export": the exchange's commands as a second menu, behind the password as the lists are.
    core.ShowExchangeMenu = [] {
        if (RecordListOpen() || AskPassword(0) == 1)
            ShowCommandMenu(QStringLiteral("Import/Export"), ExchangeMenuRows(), RunExchangeRow);
    };
    // The rewrite of the books, the purge, backup and restore wait until the list view is closed.
    MaintenanceHooks& maintenance = TheMaintenanceHooks();
    maintenance.RecordListOpen = RecordListOpen;
    // A change of "Keep Calendar Always On Top", and a restore of the data files.
    maintenance.StackCalendar = StackCalendar;
    maintenance.TakeUpDataFiles = TakeUpDataFiles;
    // A sync brought records: the list shows them (not under an open editor,
    // which works on the list's records and reloads it as it closes after a
    // change), and today's reminders follow them.
    maintenance.RecordsArrived = [] {
        if (RecordListOpen() && !KindWithOpenEditor()) ReloadRecordList();
        RescheduleTodaysReminders();
    };
    // A second start of the program shows today's events in this one.
    TheFormHooks().OpenTodayList = [] { ShowRecordList(kind::Events, TheClock().Today()); };
}

}  // namespace mv
