#pragma once
// The kinds of record list the view shows, as one table: each kind's colour,
// titles, button bar, columns, source of records, find and the hand-over to
// its editor. The view itself (RecordListView.h) has no case for a kind; a
// new kind (the expense books) is a new row here, found by ListKindOf.

#include <QDate>
#include <QString>
#include <array>
#include <functional>
#include <memory>
#include <vector>

#include "base/Colours.h"
#include "forms/TForm.h"  // MenuClass holds its window in a QPointer
#include "lists/MenuClass.h"

namespace mv {

class Database;
class Recordset;

// The record list kinds, by the numbers the calendar and the view share.
namespace kind {
enum : int { Events = 1, Notes = 2, Cards = 3, Ledgers = 4, Vouchers = 5, Groups = 6 };
}

// What a button of the bar does. Keys act through these too: F5 presses the
// Find button, F2 the Date button, F8 and F9 the Add Ledger and Add Group
// buttons, Alt+D the Remove button, whichever number each has in a kind.
enum class BarAction { None, Add, Edit, Remove, Close, Print, Find, Date, AddLedger, AddGroup };

// The records a list shows and how the list walks them.
struct ListSource {
    std::unique_ptr<Recordset> records;  // null when nothing could be read
    QString index;                       // the index the list walks ("" for a query's order)
};

struct ListKind {
    int number = 0;
    Colour base = 0;  // the view's colour while the kind is shown
    // Title bar button 1 for the view's date.
    std::function<QString(const QDate& listDate)> title;
    // Button bar buttons 1 to 6: caption and action ("" hides the button).
    std::array<QString, 6> captions;
    std::array<BarAction, 6> actions{};

    // ---- the list ----
    // Columns, in the row colours given.
    std::function<std::vector<MenuFieldData>(Colour fore, Colour back)> fields;
    QString titleFont = QStringLiteral("MS SANS SERIF");
    // The records: the whole table in its order, or those holding the find text.
    std::function<ListSource(Database* db, const QString& findText)> source;
    bool datedFromListDate = false;  // the prompt starts on the first record of the view's day or later
    bool doneCheckBoxes = false;     // a done check box on every row, the view's day in red
    bool promptFollowsPointer = false;
    bool findBox = false;            // the incremental find box under the list
    QString returnField = QStringLiteral("FLD1");
    QString findLabel;  // the find dialog's word for what is searched

    // ---- the editor ----
    // Opens the editor: adding (`key` is the current record's, 0 when the list
    // is empty) or changing the current record. Empty until its editor exists.
    std::function<void(bool adding, const QDate& listDate, qint64 key, Recordset& records)> openEditor;
    // Asks, then removes the current record of `records`; true when removed.
    std::function<bool(Recordset& records)> remove;
    // Whether the editor is open; a day clicked meanwhile goes to it (or it
    // just takes the focus); closing the view closes it.
    std::function<bool()> editorOpen;
    std::function<void(const QDate& day)> giveEditorDay;
    std::function<void()> closeEditor;
};

// The kind of that number, or null for a kind the view does not show (yet).
const ListKind* ListKindOf(int number);

// The kind whose editor is open, or null. While one is, the view keeps its
// records: the editor works on them.
const ListKind* KindWithOpenEditor();

// The button (1 to 6) of a kind that does `action`; 0 when none does.
int ButtonFor(const ListKind& kind, BarAction action);

}  // namespace mv
