#pragma once
// The reminder engine: which of the events of TBL1 remind today, one slot
// per scheduled reminder, one engine timer (Timer1 element 1 of the timer
// form) that ticks every second while a slot waits and shows the earliest one
// due, and the reminder window (dialog 16) that shows a slot, plays its sound
// and lets the user close it or have it come back after a number of minutes.
// Slots are kept in the order they come due, so a day of hundreds of
// thousands of reminders costs a look at the first one per tick; the sound
// and picture files are found when the slot is shown.
//
// A reminder is never early and never lost: every due time carries its day,
// so a reminder meant for after midnight waits for it; a scheduling later in
// the day replaces the slots of the events it finds again, stops those of
// events no longer reminding today and leaves a shown window alone; a watch
// notices a new day (the day's reminders are scheduled) and a jump of the
// wall clock (suspend and resume: what fell due meanwhile comes at once,
// marked late with the time it was due).
//
//     ScheduleReminders(TheClock().Today(), 1);   // at start-up
//     RescheduleTodaysReminders();                 // after an event changed

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>
#include <vector>

namespace mv {

class TForm;
struct FormEvent;

// One scheduled reminder.
struct ReminderSlot {
    enum class State { Waiting, Shown, Finished };
    State SlotState = State::Finished;
    QList<qint32> EventKeys;  // FLD1 of the event; every listed event of a combined slot
    int TypeCode = 0;         // the reminder type code; 0 for a combined slot
    QDateTime ScheduledDue;   // when the scheduling set it due
    QDateTime Due;            // when it comes due next (moved by Remind Me After and Hourly)
    QString EventText;
    QString SoundFile, PictureFile;  // FLD5 and FLD8 as stored; resolved when shown
    bool AtStartUp = false;   // a start-up kind not shown yet: comes at the first tick
    bool Combined = false;    // the one slot that lists the day's start-up reminders
    bool Live() const { return SlotState != State::Finished; }
};

// The reminder type text of a combined slot.
inline constexpr char kAllRemindersOfToday[] = "All Reminders of Today";

// Selects and schedules the reminders of `day` (today); `startUp` 1 adds the
// start-up kinds and the time reminders of today whose time has passed.
void ScheduleReminders(const QDate& day, int startUp);
// ScheduleReminders(today, 0): an event was saved or its reminder switched.
void RescheduleTodaysReminders();
// The tick of the engine's timer: unless a window or a modal box is open
// (the reminders queue), shows the earliest waiting slot that is due.
void ReminderTick();
// Shows the slot CurrentReminder() in the reminder window.
void ShowReminderWindow();
// For CurrentReminder(): 1 Close, 0 Remind Me After (the minutes box's number).
void CloseReminderWindow(int dismiss);

// The router's handler of dialog 16: the window's buttons and keys, and the
// ticks of the engine's timer.
void ReminderEvent(TForm& form, FormEvent& e);

// Reminders scheduled and not closed (a combined slot counts every reminder it
// lists; closing an hourly one does not lower it).
int ActiveReminderCount();
// The slot shown now or last; 0 before any.
int CurrentReminder();
bool ReminderShown();
// Slot n (1 and up), or nullptr.
const ReminderSlot* Reminder(int n);
// The highest slot number (0 for none).
int ReminderSlotCount();
// The reminder window while it is shown, or nullptr (tests).
TForm* ReminderWindowForm();
// The watch of the wall clock: looks for a new day and a jump of the clock
// now, as its own timer does every few seconds.
void WatchReminderClock();

}  // namespace mv
