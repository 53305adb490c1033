#pragma once
// The event editor (dialog 11, its reminder type list dialog 12): one event
// of TBL1 at a time, its description, reminder type, reminder time, sound,
// picture and day, on the record editor pattern (organiser/RecordEditor.h).
// The events list opens it on its own record set, so moving in the editor
// moves the list's cursor; closed after a change, the editor sends the list
// its reload event. After an event with a reminder at a time is saved,
// today's reminders are scheduled again (ListHooks::RescheduleTodaysReminders).
//
//     ShowEventEditor("ADDEVENT", listDate, 0, records);           // a new event on listDate
//     ShowEventEditor("EDITEVENT", listDate, currentKey, records);  // the record under the cursor

#include <QDate>
#include <QString>

namespace mv {

class MenuClass;
class Recordset;  // storage/Database.h
class TForm;
struct FormEvent;

// The editor's elements: Text1 boxes, MVButPicture1 buttons, Label1 labels.
namespace eventeditor {
enum Box : int { Description = 1, ReminderType, Hour, Minute, AmPm, Sound, Picture, Day };
enum Button : int { BrowseSound = 4, BrowsePicture = 5, DateButton = 6, Prev = 7, Next = 8, Delete = 9, New = 10 };
enum Label : int { HourHead = 21, MinuteHead = 22, AmPmHead = 23, Weekday = 24, ReminderMark = 25 };
// The drop button of the reminder type box (a label button of set 31) and the picture box (Picture1).
inline constexpr int DropButton = 1;
inline constexpr int PictureBox = 1;
}  // namespace eventeditor

// "ADDEVENT" starts a new record on `day`; "EDITEVENT" shows the record whose
// FLD1 is `key` (the caller's record set is positioned on it), and opens
// nothing on an empty record set. The editor moves the caller's cursor; the
// caller keeps `records` open until the editor has closed (CloseEventEditor).
void ShowEventEditor(const QString& command, const QDate& day, qint64 key, Recordset& records);
bool EventEditorOpen();
// A day clicked on the calendar while the editor is open: the date goes into
// its date box, the focus to the editor.
void GiveEventEditorDay(const QDate& day);
void CloseEventEditor();
// The events list's removal: the editor's question about the event under the
// cursor of `records` (its first 50 characters), then the delete.
bool RemoveEvent(Recordset& records);

// The router's handlers for dialogs 11 and 12.
void EventEditorEvent(TForm& form, FormEvent& e);
void EventEditorListEvent(TForm& form, FormEvent& e);

// For tests: the open window (or nullptr) and the reminder type list.
TForm* EventEditorForm();
MenuClass& EventEditorTypeList();

}  // namespace mv
