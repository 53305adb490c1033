#pragma once
// Dialog numbers: the `Tag` of every form and the key of the router's table.
// Stored nowhere, but shared by every module; never renumber.

namespace mv::dlg {

enum : int {
    Calendar = 1,
    CalendarDesign = 2,
    MainMenu = 3,
    Properties = 4,
    PropertiesList1 = 5,
    PropertiesList2 = 6,
    PropertiesList3 = 7,
    ListView = 8,
    ListView2 = 9,
    ListViewList = 10,
    EventEditor = 11,
    EventEditorList = 12,
    NoteEditor = 13,
    CardEditor = 15,
    Reminder = 16,
    TemplateList = 17,
    TemplateListList = 18,
    VoucherEditor = 19,
    VoucherEditorList = 20,
    PrintPreview = 23,
    SettingsDialog = 24,
    DatePicker = 25,
    DateRange = 26,
    AboutBox = 27,
    LedgerEditor = 28,
    LedgerEditorList1 = 29,
    LedgerEditorList2 = 30,
    GroupEditor = 31,
    GroupEditorList = 32,
    Statistics = 33,
    SyncAccount = 34,
    SyncAccountList = 35,
};

}  // namespace mv::dlg
