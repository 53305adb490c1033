#pragma once
// The record list view: the one browser for stored records. Three windows
// on the design grid, all 640 wide: a title bar (dialog 9) whose buttons
// switch between the kinds, the list (dialog 10, a MenuClass over the kind's
// records) and a button bar (dialog 8) that adds, edits, removes, finds and
// closes. One kind at a time (ListKinds.h: events, daily notes, visiting
// cards, and the expense book's three levels: groups, the ledgers of a group,
// the vouchers of a ledger, gone down into with Enter and left with Back,
// within a date range, with a total in the button bar). Opened from a day
// click, the background pictures and a second start (through core's and the
// widget layer's hooks); the password is asked before the view opens.
// Editors opened from it send event 60 when they close after a change, which
// rebuilds the list.

#include <QDate>
#include <QString>

namespace mv {

class MenuClass;
class Recordset;
class TForm;
struct FormEvent;
struct ListKind;

// Opens the view (or switches it) on that kind for that date. Asks for the
// password first when the view is not open; does nothing for a kind the view
// does not show. While the event editor is open the day goes to the editor
// instead.
void ShowRecordList(int listKind, const QDate& date);
// (Re)builds the list of the current kind: the whole list for an empty text,
// else the records holding the text. The text is kept for later rebuilds.
void BuildRecordList(const QString& findText);
// The find question for `label`; on an empty list it shows the whole list again.
void FindInRecordList(const QString& label);
// Rebuilds the list with the kept find text (an editor saved or deleted).
void ReloadRecordList();
// "Close" (Esc in a list without a level above): closes the view and forgets
// the find text, the range and the chosen group and ledger.
void CloseRecordList();

// The router's handlers: button bar (8), title bar (9), list (10).
void RecordListBarHandler(TForm& form, FormEvent& e);
void RecordListTitleHandler(TForm& form, FormEvent& e);
void RecordListHandler(TForm& form, FormEvent& e);

// ---- for the calendar's hooks and for tests ----
bool RecordListOpen();
int RecordListKind();
QDate RecordListDate();
QString RecordListFindText();
MenuClass& RecordListMenu();
TForm* RecordListTitleBar();
TForm* RecordListButtonBar();
// The records behind the list (null while closed).
Recordset* RecordListRecords();

}  // namespace mv
