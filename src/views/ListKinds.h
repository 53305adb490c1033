#pragma once
// The kinds of record list the view shows, as one table: each kind's colour,
// titles, button bar, columns, source of records, find, total and the
// hand-over to its editors. The view itself (RecordListView.h) has no case
// for a kind; a new kind is a new row here, found by ListKindOf. The events,
// notes and visiting cards are in ListKinds.cpp, the three levels of the
// expense book (groups, the ledgers of a group, the vouchers of a ledger) in
// ExpenseKinds.cpp.

#include <QDate>
#include <QString>
#include <array>
#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "base/Colours.h"
#include "forms/TForm.h"  // MenuClass holds its window in a QPointer
#include "lists/MenuClass.h"

namespace mv {

class Database;
class RangeBalances;
class Recordset;

// The record list kinds, by the numbers the calendar and the view share.
namespace kind {
enum : int { Events = 1, Notes = 2, Cards = 3, Ledgers = 4, Vouchers = 5, Groups = 6 };
}

// What a button of the bar does. Keys act through these too: F5 presses the
// Find button, F2 the Date button, F8 and F9 the Add Ledger and Add Group
// buttons, Alt+D the Remove button, whichever number each has in a kind.
// Down opens the list of the current record's children (a group's ledgers),
// Back returns to the level above. Export and Import have keys only (Ctrl+E,
// Ctrl+I): the list's records out to another program's file and in from one.
enum class BarAction {
    None, Add, Edit, Remove, Close, Print, Find, Date, AddLedger, AddGroup, Down, Back, Export, Import
};

// The record a level was left by, going down (a group, a ledger).
struct ChosenRecord {
    qint32 key = 0;
    QString name;
};

// What the view knows when a kind builds its list or acts.
struct ListContext {
    QDate listDate;
    // The date range of the expense book; the whole calendar while none is chosen.
    bool rangeActive = false;
    QDate from, to;
    // The range balances counted so far, kept until the range changes or the list reloads.
    std::shared_ptr<RangeBalances> balances;
    // The record chosen in the list of each kind on the way down.
    std::map<int, ChosenRecord> chosen;
    Database* db = nullptr;
    // The current record: its key (0 when the list is empty) and FLD2 as text;
    // the records stand on it.
    qint64 key = 0;
    QString name;
    Recordset* records = nullptr;
    // The list window as shown (its columns, its rows in order).
    MenuClass* list = nullptr;

    ChosenRecord Chosen(int kind) const {
        const auto it = chosen.find(kind);
        return it == chosen.end() ? ChosenRecord{} : it->second;
    }
};

// The records a list shows and how the list walks them.
struct ListSource {
    std::unique_ptr<Recordset> records;  // null when nothing could be read
    QString index;                       // the index the list walks ("" for a query's order)
    // A run of `count` records from where `records` stands (RecordRun), or
    // every record (Records; a negative count: as many as the records hold).
    ListMode mode = ListMode::Records;
    qint32 count = -1;
};

struct ListKind {
    int number = 0;
    Colour base = 0;  // the view's colour while the kind is shown
    // Title bar button 1.
    std::function<QString(const ListContext&)> title;
    // Button bar buttons 1 to 6: caption and action ("" hides the button).
    std::array<QString, 6> captions;
    std::array<BarAction, 6> actions{};

    // ---- the list ----
    // Columns, in the row colours given.
    std::function<std::vector<MenuFieldData>(const ListContext&, Colour fore, Colour back)> fields;
    QString titleFont = QStringLiteral("MS SANS SERIF");
    QString rowFont = QStringLiteral("MS SANS SERIF");
    int fontSize = 8;  // of the rows and the column titles
    // The records: the whole table in its order, or those holding the find text.
    std::function<ListSource(const ListContext&, const QString& findText)> source;
    bool datedFromListDate = false;  // the prompt starts on the first record of the view's day or later
    bool doneCheckBoxes = false;     // a done check box on every row, the view's day in red
    bool promptFollowsPointer = false;
    bool findBox = false;            // the incremental find box under the list
    QString returnField = QStringLiteral("FLD1");
    QString findLabel;  // the find dialog's word for what is searched
    // What Enter or a press on a row does.
    BarAction chooseAction = BarAction::Edit;
    // The levels of a book: the kind that Down opens and the kind Back returns to (0: none).
    int childKind = 0;
    int parentKind = 0;
    // The total in the button bar, in cents; empty for a kind without one.
    std::function<qint64(const ListContext&)> total;
    // A range total counted anew is kept until the range changes or the list reloads.
    bool keepRangeTotal = false;
    // The "Print" button and Ctrl+P: lays the list out and shows the preview
    // (PrintShownList for the list as shown; null for a kind that does not print).
    std::function<void(const ListKind&, const ListContext&)> print;
    // Ctrl+E writes the kind's records to another program's file (the expense
    // book: the level shown, in its range); Ctrl+I reads them in. Null for a
    // kind without.
    std::function<void(const ListContext&)> exportRecords;
    std::function<void()> importRecords;

    // ---- the editor ----
    // Opens the editor: adding (the context's key is the current record's, 0
    // when the list is empty) or changing the current record.
    std::function<void(bool adding, const ListContext&)> openEditor;
    // The Add Ledger and Add Group buttons.
    std::function<void(BarAction, const ListContext&)> addBook;
    // Asks, then removes the current record of `records`; true when removed.
    std::function<bool(Recordset& records)> remove;
    // Whether the editor is open; a day clicked meanwhile goes to it (or it
    // just takes the focus); closing the view closes it.
    std::function<bool()> editorOpen;
    std::function<void(const QDate& day)> giveEditorDay;
    std::function<void()> closeEditor;
};

// A column of a list: its cells' alignment and font, MS SANS SERIF 8 and left unless said.
struct ColumnLook {
    int align = 0;  // 0 left, 1 right
    QString font = QStringLiteral("MS SANS SERIF");
    int size = 8;
};
MenuFieldData Column(int width, const char* title, FieldType type, const char* name, Colour fore, Colour back,
                     ColumnLook look = {});

// A total in cents as the button bar shows it: empty for 0.
QString TotalText(qint64 cents);

// The kind of that number, or null for a kind the view does not show.
const ListKind* ListKindOf(int number);

// The expense book's levels (ExpenseKinds.cpp).
std::vector<ListKind> ExpenseKinds();

// The kind whose editor is open, or null. While one is, the view keeps its
// records: the editor works on them.
const ListKind* KindWithOpenEditor();

// The button (1 to 6) of a kind that does `action`; 0 when none does.
int ButtonFor(const ListKind& kind, BarAction action);

}  // namespace mv
