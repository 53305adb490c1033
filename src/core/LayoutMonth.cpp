// The month on the calendar window: headings, day cells, today and the grid,
// placed by the arithmetic of MonthGrid.h.
#include <QLocale>
#include <cmath>

#include "core/CalendarWindow.h"
#include "base/MonthGrid.h"
#include "base/Clock.h"
#include "forms/RunControlProc.h"
#include "forms/StdProc1.h"
#include "forms/TForm.h"

namespace mv {

namespace {

// The position goes through GridX and GridY, while the width and height are used exactly as given.
void PlaceLabel(MLabel& label, const QPointF& design, int width, int height) {
    label.setGeometry(GridX(design.x()), GridY(design.y()), width, height);
}

// A label that is missing counts as not visible, the same as one that is hidden.
bool Visible(const QWidget* w) { return w && !w->isHidden(); }

}  // namespace

// Returns at once when the calendar form or any label from Sunday to LastDay is missing, so every
// later dereference of label(i) is of a real label.
void LayoutMonth() {
    TForm* form = CalendarForm();
    if (!form) return;
    CalendarState& cal = Cal();
    const TemplateSettings& settings = cal.Settings;
    const auto& screen = App().Screen;
    auto label = [form](int i) { return form->Label1[i]; };
    for (int i = obj::Sunday; i <= obj::LastDay; ++i)
        if (!label(i)) return;

    cal.LastDayCell = 0;
    // These flags are read before the next line hides every label, because the end of the layout
    // hides labels again according to them.
    const bool sundayShown = Visible(label(obj::Sunday));
    const bool saturdayShown = Visible(label(obj::Saturday));
    const bool todayShown = Visible(label(obj::Today));
    for (int i = obj::Sunday; i <= obj::LastDay; ++i) label(i)->hide();

    MLabel& sunday = *label(obj::Sunday);
    MLabel& saturday = *label(obj::Saturday);
    const bool vertical = settings.ArrangeWeekDays == 1;
    const int w = sunday.width(), h = sunday.height();
    const GridSteps steps = StepsFromSunday(w, h, screen.ScaleX, screen.ScaleY, vertical);
    cal.StepAlong = steps.Along;
    cal.StepAcross = steps.Across;

    const QDate shown = App().ShownDate;
    const QDate today = TheClock().Today();
    MonthGridInput in;
    in.Year = shown.year();
    in.Month = shown.month();
    // Sunday's window position is divided by the screen scale, so ComputeMonthGrid works in design
    // units, as PlaceLabel expects.
    in.Sunday = QPointF(sunday.x() / screen.ScaleX, sunday.y() / screen.ScaleY);
    in.Steps = steps;
    in.Vertical = vertical;
    const MonthGridResult layout = ComputeMonthGrid(in);

    // Week-day headings, Sunday first, abbreviated in the user's language.
    for (int i = obj::Sunday; i <= obj::Saturday; ++i) {
        MLabel& heading = *label(i);
        heading.SetCaption(ShortWeekdayName(i - obj::Sunday));
        PlaceLabel(heading, layout.Headings[static_cast<size_t>(i - obj::Sunday)], i == obj::Sunday ? w : w + 1, h);
        // Only Monday to Friday copy Saturday's look, so the Sunday and Saturday headings keep
        // their own.
        if (i > obj::Sunday && i < obj::Saturday) CopyLabelLook(heading, saturday, true);
    }

    const bool currentMonth = shown.year() == today.year() && shown.month() == today.month();
    MLabel& dayOne = *label(obj::FirstDay);
    // Later days copy day one's look in the loop below, so the keeper's style reaches every day
    // cell.
    if (MLabel* keeper = DayStyleKeeper()) CopyLabelStyle(dayOne, *keeper, false);
    MLabel& todayLabel = *label(obj::Today);
    int todayCell = 0;
    for (int day = 1; day <= 31; ++day) {
        const int index = DayCell(day);
        MLabel& cell = *label(index);
        const size_t k = static_cast<size_t>(day - 1);
        // Cells past DaysInMonth are still placed but left blank. In a 30-day month, day 31 gets
        // an empty caption and is hidden later if it lies beyond LastDayCell.
        cell.SetCaption(day <= layout.DaysInMonth ? QString::number(day) : QString());
        PlaceLabel(cell, layout.Cells[k], w + 1, h + 1);
        if (day > 1) CopyLabelLook(cell, dayOne, false);
        // Day one never takes this branch and only gets Saturday's alignment here; its Sunday
        // style is applied after the loop.
        if (day > 1 && layout.InSundayLine[k] && settings.UpdateDays == 1) CopyLabelStyle(cell, sunday, false);
        else cell.SetAlignment(saturday.Alignment());
        // Today's label covers today's cell only in the current month with Sunday shown; todayCell
        // keeps that cell so it can be hidden below the label.
        if (day == today.day() && sundayShown && currentMonth) {
            todayLabel.setGeometry(cell.geometry());
            todayLabel.SetCaption(QString::number(day));
            // With the grid on and alignment 0, the label is shifted one pixel right and made one
            // narrower, so a cell at x 40 and width 31 gives x 41 and width 30.
            if (settings.ShowGrid == 1 && todayLabel.Alignment() == 0)
                todayLabel.setGeometry(todayLabel.x() + 1, todayLabel.y(), todayLabel.width() - 1, todayLabel.height());
            todayLabel.SetAlignment(saturday.Alignment());
            todayCell = index;
        }
    }
    cal.LastDayCell = layout.LastDayCell;

    // Everything is shown first and then hidden again by the saved flags; a hidden Sunday heading
    // also hides every day cell.
    for (int i = obj::Sunday; i <= obj::LastDay; ++i) label(i)->show();
    for (int i = cal.LastDayCell + 1; i <= obj::LastDay; ++i) label(i)->hide();
    if (!sundayShown) sunday.hide();
    if (!saturdayShown) saturday.hide();
    if (!todayShown) todayLabel.hide();
    if (!saturdayShown)
        for (int i = obj::Monday; i <= obj::Friday; ++i) label(i)->hide();
    if (!sundayShown)
        for (int i = obj::FirstDay; i <= obj::LastDay; ++i) label(i)->hide();

    // This is done after the loop, so the days that copied day one's look do not inherit Sunday's
    // style.
    if (layout.InSundayLine[0] && settings.UpdateDays == 1) CopyLabelStyle(dayOne, sunday, false);

    if (todayCell) label(todayCell)->hide();
    // With Sunday hidden, today's label shows today's day number even in another month. The
    // weekday name is skipped when that day does not exist in the shown month, such as the 31st
    // while a 30-day month is shown.
    if (!sundayShown || currentMonth) {
        todayLabel.show();
        todayLabel.SetCaption(QString::number(today.day()));
        const QDate named(shown.year(), shown.month(), today.day());
        if (MLabel* weekDay = form->Label1[obj::WeekDayName]; weekDay && named.isValid())
            weekDay->SetCaption(QLocale().dayName(
                named.dayOfWeek(), settings.ShortWeekDayName == 1 ? QLocale::ShortFormat : QLocale::LongFormat));
    } else {
        todayLabel.hide();
    }
    // The grid is drawn last because DrawGrid reads the LastDayCell set above.
    DrawGrid();
}

void DrawGrid() {
    TForm* form = CalendarForm();
    if (!form) return;
    const CalendarState& cal = Cal();
    if (Visible(form->Line1[5]))
        for (int i = 5; i <= 20; ++i)
            if (MLine* line = form->Line1[i]) line->hide();
    // No grid is drawn unless ShowGrid is on and LastDayCell is from 30 to 42.
    if (cal.Settings.ShowGrid == 0 || cal.LastDayCell < 30 || cal.LastDayCell > 42) return;
    MLabel* sunday = form->Label1[obj::Sunday];
    MLabel* saturday = form->Label1[obj::Saturday];
    MLabel* lastDay = form->Label1[cal.LastDayCell];
    if (!sunday || !saturday || !lastDay) return;
    const GridLines lines = ComputeGridLines(sunday->geometry(), saturday->geometry(), lastDay->geometry(),
                                             cal.Settings.ArrangeWeekDays == 1);
    ShowGridLines(*form, lines, cal.Settings.GridBorderColor);
}

}  // namespace mv
