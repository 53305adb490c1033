#pragma once
// The arithmetic of the month grid, free of widgets: where the seven
// week-day headings and the 31 day cells of a month go, given the Sunday
// heading's place and the steps between headings and between weeks, and
// where the grid lines run. The calendar window (LayoutMonth and DrawGrid,
// core/CalendarWindow.h) and the date picker (forms/DateDialogs.h) put their
// labels and lines there, so both lay a month out alike; tests check these
// numbers against a calendar.

#include <QDate>
#include <QPointF>
#include <QRect>
#include <QString>
#include <array>
#include <vector>

namespace mv {

// Steps of the grid in whole design pixels, from Sunday's size in screen
// pixels: along = from one heading to the next, across = from one week to the
// next. Headings in a row (vertical false) step by Sunday's width.
struct GridSteps {
    double Along = 0;
    double Across = 0;
};
GridSteps StepsFromSunday(int sundayWidthPx, int sundayHeightPx, double scaleX, double scaleY, bool vertical);

struct MonthGridInput {
    int Year = 2000;
    int Month = 1;
    QPointF Sunday;  // the Sunday heading's place, design pixels
    GridSteps Steps;
    bool Vertical = false;  // headings in a column, weeks to the right
};

struct MonthGridResult {
    std::array<QPointF, 7> Headings{};  // Sunday .. Saturday, design pixels
    std::array<QPointF, 31> Cells{};    // days 1 .. 31 (cells past the month's end included)
    std::array<bool, 31> InSundayLine{};  // the cell shares Sunday's left (row) or top (column)
    int DaysInMonth = 0;
    int FirstWeekday = 0;  // of day 1: 0 Sunday .. 6 Saturday
    int LastDayCell = 0;   // object index of the month's last day (39 to 42)
};

// Walks the cells as the calendar does: day 1 in its week-day's place one
// step across from the headings, then along the week, wrapping back to
// Sunday's line once a step passes Saturday's by more than 5 design pixels.
MonthGridResult ComputeMonthGrid(const MonthGridInput& in);

// The lines of the day grid, screen pixels.
struct GridLine {
    QPoint From, To;
};
struct GridLines {
    std::vector<GridLine> Horizontal;  // at most 8 (lines 5 to 12)
    std::vector<GridLine> Vertical;    // at most 8 (lines 13 to 20)
};
// From the rectangles of Sunday, Saturday and the month's last day cell:
// horizontal lines one Sunday height apart, vertical lines one Sunday width
// apart, the last vertical line moved to the right end of the horizontal ones.
GridLines ComputeGridLines(const QRect& sunday, const QRect& saturday, const QRect& lastDay, bool vertical);

// Texts of the calendar in the user's language.
// The abbreviated name of the week day in column 0 (Sunday) .. 6 (Saturday).
QString ShortWeekdayName(int column);
// "March" or, with the year combined, "March,2025".
QString MonthCaption(const QDate& shown, bool combineMonthYear);
// The clock's "h:m ampm": hour and minute without leading zeros, then the
// morning or afternoon designator ("9:5 AM").
QString ClockText(const QTime& time);

}  // namespace mv
