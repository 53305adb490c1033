#pragma once
// The reminder window's look (dialog 16, one form shown again for every
// reminder): the time line, the event text or the numbered list of a
// combined reminder, the picture, the type line, Close, Remind Me After and
// its minutes box. The engine (organiser/Reminders.h) decides what it shows.

#include <QDateTime>
#include <QString>

namespace mv {

class TForm;

namespace reminderwindow {
enum Label : int { TimeLine = 1, EventLine = 2, TypeLine = 3, Unit = 4 };
enum Button : int { Close = 1, RemindAfter = 2 };
inline constexpr int MinutesBox = 1;    // Text1
inline constexpr int CombinedList = 1;  // Text2
}  // namespace reminderwindow

struct ReminderLook {
    QString EventText, TypeText, PicturePath;
    bool Combined = false;
    QDateTime LateDue;  // when it was due, for a reminder shown late; invalid when on time
    int Minutes = 1;    // the Remind Me After minutes
};

// Rebuilds the window's controls from nothing for one reminder, places it
// and shows it above every window with the minutes box focused.
void BuildReminderWindow(TForm& form, const ReminderLook& look);
// Draws button 1 or 2 sunken (down) or raised.
void PaintReminderButton(TForm& form, int index, bool down);

}  // namespace mv
