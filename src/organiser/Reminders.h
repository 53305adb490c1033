#pragma once
// The reminder engine: which of the events of TBL1 remind today, one slot
// per reminder that comes next, one engine timer (Timer1 element 1 of the
// timer form) that ticks every second while a reminder waits and shows the
// earliest one due, and the reminder window (dialog 16) that shows a slot,
// plays its sound and lets the user close it or have it come back after a
// number of minutes.
//
// The database answers which events remind today (storage/RemindingEvents.h);
// the engine keeps of each found time reminder only its event, type and due
// time, in the order they come due, and makes slots of the next ones when
// they are about to come; the start-up reminders shown together are one slot
// listing their events. Texts, sounds and pictures are read when a slot is
// shown, so a day of hundreds of thousands of reminders costs a few
// megabytes and a look at the first one per tick.
//
// A reminder is never early and never lost: every due time carries its day,
// so a reminder meant for after midnight waits for it; a scheduling later in
// the day replaces the reminders of the events it finds again, stops those of
// events no longer reminding today and leaves a shown window alone; a watch
// notices a new day (the day's reminders are scheduled) and a jump of the
// wall clock (suspend and resume: what fell due meanwhile comes at once,
// marked late with the time it was due).
//
//     ScheduleRemindersSoon(TheClock().Today(), 1);  // at start-up, once the calendar shows
//     RescheduleTodaysReminders();                    // after an event changed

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
    bool AtStartUp = false;   // a start-up kind not shown yet: comes at the first tick
    bool Combined = false;    // the one slot that lists the day's start-up reminders
    bool Live() const { return SlotState != State::Finished; }
};

// The reminder type text of a combined slot.
inline constexpr char kAllRemindersOfToday[] = "All Reminders of Today";

// Selects and schedules the reminders of `day` (today); `startUp` 1 adds the
// start-up kinds and the time reminders of today whose time has passed.
void ScheduleReminders(const QDate& day, int startUp);
// The same scheduling run from the event loop a reminder type at a time, so
// that no window waits for it; a ScheduleReminders meanwhile finishes it first.
void ScheduleRemindersSoon(const QDate& day, int startUp);
// True while such a scheduling has not finished.
bool ReminderSchedulingPending();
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
// Slot n (1 and up), or nullptr. Reminders found but not yet coming have no slot.
const ReminderSlot* Reminder(int n);
// The text slot n shows, read from its events: the event's description, or
// the numbered list of a combined slot ("1.Pay rent\r\n2.Team call\r\n").
QString ReminderText(int n);
// Reminders waiting to come, with a slot or not yet.
int WaitingReminderCount();
// The highest slot number (0 for none).
int ReminderSlotCount();
// The reminder window while it is shown, or nullptr (tests).
TForm* ReminderWindowForm();
// The watch of the wall clock: looks for a new day and a jump of the clock
// now, as its own timer does every few seconds.
void WatchReminderClock();

}  // namespace mv
