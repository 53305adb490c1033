#pragma once
// The note editor (dialog 13): one daily note of TBL2 at a time, its day and
// its text of any length, on the record editor pattern
// (organiser/RecordEditor.h). The notes list opens it on its own record set
// as the events list opens the event editor; closed after a change, the
// editor sends the list its reload event. A save stamps the note with the
// clock time (FLD7).
//
//     ShowNoteEditor("ADDNOTE", listDate, 0, records);           // a new note on listDate
//     ShowNoteEditor("EDITNOTE", listDate, currentKey, records);  // the note under the cursor

#include <QDate>
#include <QString>

namespace mv {

class Recordset;  // storage/Database.h
class TForm;
struct FormEvent;

// The editor's elements: box 1 a Text1 element, box 2 a Text2 element; the
// Date button an MVButPicture1 button.
namespace noteeditor {
enum Box : int { Day = 1, Note = 2 };
enum Button : int { DateButton = 5, Prev = 6, Next = 7, Delete = 8, New = 9 };
}  // namespace noteeditor

// "ADDNOTE" starts a new note on `day`; "EDITNOTE" shows the note under the
// cursor of `records` and opens nothing on an empty record set. The caller
// keeps `records` open until the editor has closed (CloseNoteEditor).
void ShowNoteEditor(const QString& command, const QDate& day, qint64 key, Recordset& records);
bool NoteEditorOpen();
// A day clicked on the calendar while the editor is open goes into its day box.
void GiveNoteEditorDay(const QDate& day);
void CloseNoteEditor();
// The notes list's removal: the editor's question about the note under the
// cursor of `records`, then the delete.
bool RemoveNote(Recordset& records);

// The router's handler for dialog 13.
void NoteEditorEvent(TForm& form, FormEvent& e);

// For tests: the open window (or nullptr).
TForm* NoteEditorForm();

// A note as a question shows it: pieces of 60 characters, each but the last
// followed by "-" and a line break, no more than 480 characters.
QString NoteDisplayForm(const QString& note);

}  // namespace mv
