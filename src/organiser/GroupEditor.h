#pragma once
// The group editor (dialog 31, its list of groups dialog 32): the groups of
// the expense book (TBL6) by name, on the record editor pattern through
// BookEditor (organiser/BookEditor.h). A group's total is kept by the ledger
// and voucher editors; this editor only names groups and removes empty ones.
//
//     ShowGroupEditor(BookOpening::FromList, "Travel");  // on Travel, or a new group
//     ShowGroupEditor(BookOpening::FromEditor, "");     // a new group, from the ledger editor

#include <QString>

#include "organiser/BookEditor.h"

namespace mv {

class MenuClass;
class TForm;
struct FormEvent;

void ShowGroupEditor(BookOpening opening, const QString& name);
void CloseGroupEditor();

// The router's handlers for dialogs 31 and 32.
void GroupEditorEvent(TForm& form, FormEvent& e);
void GroupEditorListEvent(TForm& form, FormEvent& e);

// For tests: the open window (or nullptr) and its list of groups.
TForm* GroupEditorForm();
MenuClass& GroupEditorList();

}  // namespace mv
