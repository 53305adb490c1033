#pragma once
// The visiting card editor (dialog 15): one card of TBL3 at a time, its
// unique name, its phone, address and e-mail line and the path of its
// scanned image, on the record editor pattern (organiser/RecordEditor.h).
// The cards list opens it on its own record set; the editor looks names up
// on a database object of its own. Ctrl+click in a box copies the word at
// the caret to the clipboard; the Import button brings names and phone
// numbers in from a text file (organiser/CardImport.h).
//
//     ShowCardEditor("ADDVCARD", 0, records);           // a new card
//     ShowCardEditor("EDITVCARD", currentKey, records);  // the card under the cursor

#include <QString>

namespace mv {

class Recordset;  // storage/Database.h
class TForm;
struct FormEvent;

// The editor's elements: Text1 boxes, MVButPicture1 buttons, the picture box (Picture1).
namespace cardeditor {
enum Box : int { Name = 1, Phone = 2, Image = 3 };
enum Button : int { Import = 4, Browse = 5, Prev = 6, Next = 7, Delete = 8, New = 9 };
inline constexpr int PictureBox = 1;
}  // namespace cardeditor

// "ADDVCARD" starts a new card; "EDITVCARD" shows the card under the cursor
// of `records` and opens nothing on an empty record set. The caller keeps
// `records` open until the editor has closed (CloseCardEditor).
void ShowCardEditor(const QString& command, qint64 key, Recordset& records);
bool CardEditorOpen();
// The editor takes the focus (a day clicked on the calendar means nothing to a card).
void RaiseCardEditor();
void CloseCardEditor();
// The cards list's removal: the editor's question about the card under the
// cursor of `records`, then the delete.
bool RemoveCard(Recordset& records);

// The router's handler for dialog 15.
void CardEditorEvent(TForm& form, FormEvent& e);

// For tests: the open window (or nullptr).
TForm* CardEditorForm();

// The word around the caret (0-based): the characters left and right of it
// up to a blank or one of . , " = ; ? - ) [ ] ` : !
QString WordAtCaret(const QString& text, int caret);

}  // namespace mv
