#pragma once
// The ledger editor (dialog 28; its list of ledgers dialog 29, of groups
// dialog 30): the ledgers of the expense book (TBL4) by name, each filed
// "Under" a group, on the record editor pattern through BookEditor
// (organiser/BookEditor.h). A ledger moved to another group takes its balance
// along: both groups' totals are recomputed with the move, in one
// transaction. "(Alt+C) Add Group" opens the group editor on a new group.
//
//     ShowLedgerEditor(BookOpening::FromList, "Travel", "Fuel");  // on Fuel, or a new ledger under Travel
//     ShowLedgerEditor(BookOpening::FromEditor, "", "");          // a new ledger, from the voucher editor

#include <QString>

#include "organiser/BookEditor.h"

namespace mv {

class MenuClass;
class TForm;
struct FormEvent;

namespace ledgereditor {
enum Box : int { Name = 1, Group = 2 };
inline constexpr int AddGroupButton = 4;                    // a picture button
inline constexpr int NameDropButton = 1, GroupDropButton = 2;  // label buttons
}  // namespace ledgereditor

void ShowLedgerEditor(BookOpening opening, const QString& groupName, const QString& ledgerName);
void CloseLedgerEditor();

// The router's handlers for dialog 28 and for its two lists (29 and 30).
void LedgerEditorEvent(TForm& form, FormEvent& e);
void LedgerEditorListEvent(TForm& form, FormEvent& e);

// For tests: the open window (or nullptr), its list and which list is open (29, 30 or 0).
TForm* LedgerEditorForm();
MenuClass& LedgerEditorList();
int LedgerEditorOpenList();

}  // namespace mv
