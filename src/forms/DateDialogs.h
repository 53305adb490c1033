#pragma once
// The date dialogs other dialogs open to obtain dates, both modal, both at a
// design-grid position the caller gives:
// - the date picker (dialog 25) shows one month as a little calendar, laid
//   out by the calendar's own month arithmetic (base/MonthGrid.h), and gives
//   the day the user clicks;
// - the date range (dialog 26) asks for a "From Date" and a "To Date", each
//   typed (read by ParseUserDate) or picked with the picker.
// Month and week-day names follow the user's language.
//
//     const QDate day = PickDate(dayBox.text(), 280, 190);
//     QString from = "3/1/2026", to = "3/31/2026";
//     if (GetDateRange(250, 200, from, to)) ... // from and to in the short date form

#include <QDate>
#include <QString>

namespace mv {

class TForm;
struct FormEvent;

// The picker's control elements (Label1 unless named otherwise).
namespace picker {
enum : int {
    MonthLabel = 1, TitleStrip = 2, Sunday = 4, Saturday = 10, Today = 11, FirstDay = 12, LastDay = 42,
    HoverFrame = 1, OuterFrame = 2,              // Shape1
    PreviousMonth = 1, NextMonth = 2,            // label buttons of set 31
    FirstGridLine = 5, LastGridLine = 20,        // Line1: 5 to 12 across, 13 to 20 down
    LookKeeper = 1,                              // Label2, hidden: the look of a day
};
}  // namespace picker

// The date range dialog's control elements.
namespace range {
enum : int {
    From = 1, To = 2,                        // Text1, and Label1 for their captions
    Title = 3,                               // Label1
    Ok = 1, Cancel = 2, FromDate = 3, ToDate = 4,  // MVButPicture1
};
}  // namespace range

// Opens the picker on the month of `startText` (today's month when the text
// is not a date) and waits. Returns the day clicked, today when the today
// marker is clicked, else (Esc, a click on the title or the background) the
// start date.
QDate PickDate(const QString& startText, double left, double top);

// Opens the date range dialog with the caller's texts and waits. True when
// confirmed with two valid dates; only then are the texts replaced, by the
// two dates in the short date form, "To" no earlier than "From".
bool GetDateRange(double left, double top, QString& fromText, QString& toText);

// The router's handlers for dialogs 25 and 26.
void DatePickerEvent(TForm& form, FormEvent& e);
void DateRangeEvent(TForm& form, FormEvent& e);

}  // namespace mv
