/*
 * Widget-free arithmetic for the month grid, plus the calendar's locale texts. StepsFromSunday
 * turns the Sunday heading's screen size into design-pixel steps, and ComputeMonthGrid feeds those
 * steps into the heading and day-cell positions. ComputeGridLines works later on the screen
 * rectangles of the laid-out labels. The remaining functions build week-day, month and clock texts
 * from QLocale().
 */
#include "base/MonthGrid.h"

#include <QLocale>

#include "base/StdProc.h"

namespace mv {

// Screen pixels divided by the scale give design pixels, rounded half to even: a 75 px wide Sunday
// at scale 1.5 gives an along step of 50. A zero or negative scale gives both steps 0. In a column
// the along step comes from Sunday's height.
GridSteps StepsFromSunday(int sundayWidthPx, int sundayHeightPx, double scaleX, double scaleY, bool vertical) {
    if (scaleX <= 0 || scaleY <= 0) return {};
    const double across = RoundHalfEven(sundayWidthPx / scaleX);
    const double down = RoundHalfEven(sundayHeightPx / scaleY);
    return vertical ? GridSteps{down, across} : GridSteps{across, down};
}

MonthGridResult ComputeMonthGrid(const MonthGridInput& in) {
    MonthGridResult out;
    const double x0 = in.Sunday.x(), y0 = in.Sunday.y();
    const double along = in.Steps.Along, across = in.Steps.Across;

    QPointF at(x0, y0);
    for (QPointF& heading : out.Headings) {
        heading = at;
        if (in.Vertical) at.ry() += along;
        else at.rx() += along;
    }
    const QPointF saturday = out.Headings[6];

    const QDate first(in.Year, in.Month, 1);
    out.DaysInMonth = first.isValid() ? first.daysInMonth() : 0;
    out.FirstWeekday = first.isValid() ? first.dayOfWeek() % 7 : 0;  // Qt counts Monday 1 .. Sunday 7
    // Day cells follow object index 11, so a 28-day month ends at cell 39 and a 31-day month at
    // 42.
    out.LastDayCell = 11 + out.DaysInMonth;

    // Day 1 sits one across step off the headings, under its own week day. With FirstWeekday 3 and
    // an along step of 40, a row layout puts it at x0 + 120.
    at = in.Vertical ? QPointF(x0 + across, y0 + out.FirstWeekday * along)
                     : QPointF(x0 + out.FirstWeekday * along, y0 + across);
    for (int i = 0; i < 31; ++i) {
        out.Cells[static_cast<size_t>(i)] = at;
        // The exact comparison holds because a wrap sets the coordinate back to x0 (or y0) itself.
        out.InSundayLine[static_cast<size_t>(i)] = in.Vertical ? at.y() == y0 : at.x() == x0;
        if (in.Vertical) {
            at.ry() += along;
            // A step may land up to 5 design pixels past Saturday and still stay in the week; any
            // further and the next week starts at Sunday's line. All 31 cells are placed, even
            // those past the month's end.
            if (at.y() > saturday.y() + 5) at = QPointF(at.x() + across, y0);
        } else {
            at.rx() += along;
            if (at.x() > saturday.x() + 5) at = QPointF(x0, at.y() + across);
        }
    }
    return out;
}

GridLines ComputeGridLines(const QRect& sunday, const QRect& saturday, const QRect& lastDay, bool vertical) {
    GridLines out;
    const int d = sunday.x(), top = sunday.y();
    const int h = sunday.height(), m = sunday.width();
    const int lastRight = lastDay.x() + lastDay.width();
    const int lastBottom = lastDay.y() + lastDay.height();
    // The right end of the horizontal lines is the last day's right edge in a column layout, or
    // Saturday's right edge in a row layout.
    const int f = vertical ? lastRight : saturday.x() + saturday.width();

    int e = top;
    for (int i = 0; i < 8; ++i) {
        // In a row layout the lines stop once one would lie more than 5 pixels below the last day
        // cell, so short months draw fewer weeks.
        if (!vertical && e > lastBottom + 5) break;
        out.Horizontal.push_back({QPoint(d, e), QPoint(f, e)});
        e += h;
    }
    // Vertical lines run down to the last horizontal line drawn, or stay at the top when none was
    // drawn.
    const int y2 = out.Horizontal.empty() ? top : out.Horizontal.back().From.y();
    int l = d;
    for (int i = 0; i < 8; ++i) {
        if (vertical && l > lastRight + 5) break;
        out.Vertical.push_back({QPoint(l, top), QPoint(l, y2)});
        l += m;
    }
    // The last vertical line is moved to the right end so it closes the grid even when Sunday
    // widths do not add up to it.
    if (!out.Vertical.empty()) {
        out.Vertical.back().From.setX(f);
        out.Vertical.back().To.setX(f);
    }
    return out;
}

// Only column 0 needs mapping, to Qt's Sunday 7. Columns 1..6 already match Qt's Monday..Saturday.
QString ShortWeekdayName(int column) {
    // Qt counts Monday 1 .. Sunday 7.
    return QLocale().dayName(column == 0 ? 7 : column, QLocale::ShortFormat);
}

QString MonthCaption(const QDate& shown, bool combineMonthYear) {
    if (!shown.isValid()) return QString();
    const QString month = QLocale().monthName(shown.month(), QLocale::LongFormat);
    // No blank follows the comma: "March,2025".
    return combineMonthYear ? month + u',' + QString::number(shown.year()) : month;
}

QString ClockText(const QTime& time) {
    if (!time.isValid()) return QString();
    // Hours 0 and 12 show as 12 and hour 13 as 1. Minutes are not padded, so 9:05 becomes "9:5".
    const int hour12 = time.hour() % 12 == 0 ? 12 : time.hour() % 12;
    const QLocale locale;
    return QStringLiteral("%1:%2 %3")
        .arg(hour12)
        .arg(time.minute())
        .arg(time.hour() < 12 ? locale.amText() : locale.pmText());
}

}  // namespace mv
