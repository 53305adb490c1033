// The events, daily notes and visiting cards lists, and the table of every
// kind (the expense book's levels come from ExpenseKinds.cpp).
#include "views/ListKinds.h"

#include "base/DateParse.h"
#include "base/StdProc.h"
#include "forms/TForm.h"
#include "lists/MenuCells.h"
#include "organiser/CardEditor.h"
#include "organiser/EventEditor.h"
#include "organiser/Exchange.h"
#include "organiser/NoteEditor.h"
#include "storage/Books.h"
#include "storage/Database.h"
#include "storage/TBLProc.h"
#include "views/ListPrints.h"
#include "views/ViewHooks.h"

namespace mv {

namespace {

// A table in its day or name order ("FLD2"), or the records holding the find text.
ListSource TableOrFind(Database* db, const QString& table, const QString& findText,
                       std::unique_ptr<Recordset> (*find)(Database*, const QString&)) {
    // Without a database the source is empty: its records are null, so the list has nothing to
    // walk.
    if (!db) return {};
    // With find text, the list walks the find function's records in the order the query returns
    // them (no index), rather than the table's FLD2 order.
    if (!findText.isEmpty()) return {find(db, findText), QString()};
    // Otherwise the whole table is walked by its FLD2 index; the defaults (Records mode, count -1)
    // mean as many records as the table holds.
    return {db->OpenRecordset(table), QStringLiteral("FLD2")};
}

ListKind EventsKind() {
    ListKind k;
    k.number = kind::Events;
    k.base = Rgb(250, 210, 172);
    k.title = [](const ListContext& c) {
        // The title is rebuilt on each call, so the day and the reminder count from the view hook
        // are current whenever the title bar is redrawn.
        return QStringLiteral("List of All Events  (Current Date:%1) (Active Reminders:%2)")
            .arg(ShortDateText(c.listDate))
            .arg(RunHook(TheViewHooks().ActiveReminderCount));
    };
    // Each caption pairs with the action at the same place in the actions array; ButtonFor counts
    // from that pairing.
    k.captions = {"(Alt+A) Add Event", "Edit Event", "Remove Event", "Close", "Print", "(F5)Find Event"};
    k.actions = {BarAction::Add, BarAction::Edit, BarAction::Remove, BarAction::Close, BarAction::Print,
                 BarAction::Find};
    k.fields = [](const ListContext&, Colour fore, Colour back) {
        return std::vector<MenuFieldData>{
            Column(130, "Done    Date       Time", FieldType::Computed, kFnDateWithTime, fore, back),
            Column(400, "(Days) Event", FieldType::Computed, kFnEventWithDays, fore, back),
            Column(90, "Reminder", FieldType::Computed, kFnRemindType, fore, back)};
    };
    k.titleFont = QStringLiteral("ARIAL");
    k.source = [](const ListContext& c, const QString& text) {
        return TableOrFind(c.db, QStringLiteral("TBL1"), text, FindEvents);
    };
    // The prompt starts on the first event of the view's day or later; this relies on FLD2 being
    // the index in day order.
    k.datedFromListDate = true;
    k.doneCheckBoxes = true;
    k.findLabel = QStringLiteral("Event");
    // Print lays out only the events of the list's day, leaving out those marked done (FLD6 is 1),
    // rather than the list as shown.
    k.print = [](const ListKind&, const ListContext& c) { PrintDayEvents(c.listDate); };
    k.exportRecords = [](const ListContext&) { ExportEventsCommand(); };
    k.importRecords = ImportEventsCommand;
    // The editor gets the current key (0 on an empty list) and the recordset the list stands on,
    // so records must be set whenever the editor opens.
    k.openEditor = [](bool adding, const ListContext& c) {
        ShowEventEditor(adding ? QStringLiteral("ADDEVENT") : QStringLiteral("EDITEVENT"), c.listDate, c.key,
                        *c.records);
    };
    k.editorOpen = EventEditorOpen;
    k.giveEditorDay = GiveEventEditorDay;
    k.closeEditor = CloseEventEditor;
    k.remove = RemoveEvent;
    return k;
}

ListKind NotesKind() {
    ListKind k;
    k.number = kind::Notes;
    k.base = Rgb(205, 210, 222);
    k.title = [](const ListContext& c) {
        return QStringLiteral("List of All Notes (Current Date:%1) (Active Reminders:%2)")
            .arg(ShortDateText(c.listDate))
            .arg(RunHook(TheViewHooks().ActiveReminderCount));
    };
    // The sixth button is hidden by its empty caption and None action; notes have no Print button,
    // though their print hook is set.
    k.captions = {"(Alt+A) Add Note", "Edit Note", "Remove Note", "Close", "(F5)Find Note", ""};
    k.actions = {BarAction::Add, BarAction::Edit, BarAction::Remove, BarAction::Close, BarAction::Find,
                 BarAction::None};
    // No ColumnLook is passed, so both columns take the defaults: MS SANS SERIF 8, left aligned.
    k.fields = [](const ListContext&, Colour fore, Colour back) {
        return std::vector<MenuFieldData>{Column(123, "Date", FieldType::Computed, kFnDateWithTimeForNote, fore, back),
                                          Column(310, "Note", FieldType::Text, "FLD3", fore, back)};
    };
    k.source = [](const ListContext& c, const QString& text) {
        return TableOrFind(c.db, QStringLiteral("TBL2"), text, FindNotes);
    };
    k.datedFromListDate = true;
    k.findLabel = QStringLiteral("Note");
    k.print = PrintShownList;
    k.openEditor = [](bool adding, const ListContext& c) {
        ShowNoteEditor(adding ? QStringLiteral("ADDNOTE") : QStringLiteral("EDITNOTE"), c.listDate, c.key,
                       *c.records);
    };
    k.editorOpen = NoteEditorOpen;
    k.giveEditorDay = GiveNoteEditorDay;
    k.closeEditor = CloseNoteEditor;
    k.remove = RemoveNote;
    return k;
}

ListKind CardsKind() {
    ListKind k;
    k.number = kind::Cards;
    k.base = Rgb(225, 210, 142);
    // Cards carry no date, so the title is fixed.
    k.title = [](const ListContext&) { return QStringLiteral("List of Visiting Cards"); };
    k.captions = {"(Alt+A) Add VCard", "Edit VCard", "Remove VCard", "Close", "(F5)Find PhNo", ""};
    k.actions = {BarAction::Add, BarAction::Edit, BarAction::Remove, BarAction::Close, BarAction::Find,
                 BarAction::None};
    k.fields = [](const ListContext&, Colour fore, Colour back) {
        return std::vector<MenuFieldData>{Column(200, "Name", FieldType::Text, "FLD2", fore, back),
                                          Column(220, "Ph No / Address / Email etc", FieldType::Text, "FLD3", fore, back)};
    };
    k.source = [](const ListContext& c, const QString& text) {
        return TableOrFind(c.db, QStringLiteral("TBL3"), text, FindCards);
    };
    // The find box searches by name: FLD2 is both the order the table is walked in and the field
    // the list returns.
    k.promptFollowsPointer = true;
    k.findBox = true;
    k.returnField = QStringLiteral("FLD2");
    k.findLabel = QStringLiteral("Phone No/Address/Email etc");
    k.print = PrintShownList;
    k.exportRecords = [](const ListContext&) { ExportCardsCommand(); };
    k.importRecords = ImportCardsCommand;
    k.openEditor = [](bool adding, const ListContext& c) {
        ShowCardEditor(adding ? QStringLiteral("ADDVCARD") : QStringLiteral("EDITVCARD"), c.key, *c.records);
    };
    k.editorOpen = CardEditorOpen;
    // The card editor takes no day; a day clicked while it is open only brings it forward.
    k.giveEditorDay = [](const QDate&) { RaiseCardEditor(); };
    k.closeEditor = CloseCardEditor;
    k.remove = RemoveCard;
    return k;
}

// Holds every kind in a fixed order: events, notes, cards, then the expense book's groups, ledgers
// and vouchers. The lookups below search it front to back.
struct ListKindTable {
    std::vector<ListKind> kinds = [] {
        std::vector<ListKind> all{EventsKind(), NotesKind(), CardsKind()};
        // The kinds are moved out of the temporary vector that ExpenseKinds returns.
        for (ListKind& k : ExpenseKinds()) all.push_back(std::move(k));
        return all;
    }();
};

}  // namespace

// The title and field name are read as Latin-1; the look supplies the cell alignment and font, or
// the defaults when none is given.
MenuFieldData Column(int width, const char* title, FieldType type, const char* name, Colour fore, Colour back,
                     ColumnLook look) {
    return {.Width = width, .Title = QString::fromLatin1(title), .TextAlign = look.align, .DataType = type,
            .FieldName = QString::fromLatin1(name), .RowFontName = look.font, .RowFontSize = look.size,
            .RowForeColor = fore, .RowBackColor = back};
}

// A zero total, even a real sum of zero, gives an empty text, so the bar shows nothing; any other
// amount is formatted and followed by a space.
QString TotalText(qint64 cents) { return cents == 0 ? QString() : FormatAmount(CentsText(cents)) + u' '; }

// Linear search by number; an unknown number such as 0 gives null.
const ListKind* ListKindOf(int number) {
    for (const ListKind& k : Module<ListKindTable>().kinds)
        if (k.number == number) return &k;
    return nullptr;
}

// Kinds without an editorOpen hook are skipped. All three expense levels share one check, so an
// open expense editor always reports the groups kind, which comes first of them in the table.
const ListKind* KindWithOpenEditor() {
    for (const ListKind& k : Module<ListKindTable>().kinds)
        if (k.editorOpen && k.editorOpen()) return &k;
    return nullptr;
}

// Buttons count from 1. For example, Find is the sixth action of events, so it is button 6, but
// the fifth of notes, so it is button 5. If an action appears twice, the lower button wins.
int ButtonFor(const ListKind& kind, BarAction action) {
    for (size_t i = 0; i < kind.actions.size(); ++i)
        if (kind.actions[i] == action) return static_cast<int>(i) + 1;
    // 0 means the action is not on this kind's bar.
    return 0;
}

}  // namespace mv
