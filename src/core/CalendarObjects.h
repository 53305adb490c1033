#pragma once
// The 51 objects of the calendar window by index, which of them a template
// stores, and the seven settings that belong to a template as a whole. No
// widgets here: the window (CalendarWindow.h) and the template record
// (TemplateRecord.h) both build on these numbers.

#include <array>

#include "base/AppState.h"

namespace mv {

// Object indexes: stored in every template and used as control indexes on
// the calendar window. Never renumber.
namespace obj {
enum : int {
    Month = 1,
    Year = 2,
    WeekDayName = 3,
    Sunday = 4,
    Monday = 5,
    Friday = 9,
    Saturday = 10,
    Today = 11,
    FirstDay = 12,  // day 1; days 2 to 31 are 13 to 42
    LastDay = 42,
    Heading = 43,
    FootLine = 44,
    PrevMonth = 45,
    NextMonth = 46,
    Background1 = 47,
    Background2 = 48,
    Background3 = 49,
    Background4 = 50,
    Time = 51,
};
constexpr int kLast = 51;
}  // namespace obj

// The objects a template carries a record for, in record order: ten labels
// and six images.
inline constexpr std::array<int, 16> kStoredObjects{1, 2, 3, 4, 10, 11, 12, 43, 44, 45, 46, 47, 48, 49, 50, 51};

constexpr bool IsImageObject(int index) { return index >= obj::PrevMonth && index <= obj::Background4; }
constexpr bool IsStoredObject(int index) {
    for (int i : kStoredObjects)
        if (i == index) return true;
    return false;
}
// Day cell index of a day of the month (1 to 31).
constexpr int DayCell(int day) { return obj::FirstDay + day - 1; }

// Settings of the template as a whole.
struct TemplateSettings {
    int TemplateBorder = 0;    // 1: a white one-pixel frame along the window's edges
    int ArrangeWeekDays = 0;   // 0: headings in a row, weeks downwards; 1: headings in a column
    int ShowGrid = 0;          // 1: grid lines around the day cells
    Colour GridBorderColor = 0;
    int UpdateDays = 0;        // 1: days in Sunday's column (row) take Sunday's look
    int CombineMonthYear = 0;  // 1: the month object reads "March,2025"
    int ShortWeekDayName = 0;  // 1: object 3 shows the abbreviated week-day name
};

}  // namespace mv
