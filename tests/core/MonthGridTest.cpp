// The month grid: where headings and day cells go, which days are shown,
// today, the grid lines, checked on the real window and against ncal.
#include "core/CalendarFixture.h"
#include "base/MonthGrid.h"
#include "support/Ncal.h"

using namespace mv;
using mvtest::CalendarFixture;

TEST(MonthGridArithmetic, StepsComeFromSundaysSizeInWholeDesignPixels) {
    // 90 x 36 screen pixels at 3 x 2.25: 30 across, 16 down.
    EXPECT_EQ(StepsFromSunday(90, 36, 3, 2.25, false).Along, 30);
    EXPECT_EQ(StepsFromSunday(90, 36, 3, 2.25, false).Across, 16);
    EXPECT_EQ(StepsFromSunday(90, 36, 3, 2.25, true).Along, 16);
    EXPECT_EQ(StepsFromSunday(90, 36, 3, 2.25, true).Across, 30);
    // 50.5 rounds to the even 50.
    EXPECT_EQ(StepsFromSunday(101, 10, 2, 1, false).Along, 50);
}

TEST(MonthGridArithmetic, MonthStartingOnSaturdayUsesSixWeekRows) {
    MonthGridInput in;
    in.Year = 2025;
    in.Month = 3;  // 1 March 2025 is a Saturday
    in.Sunday = QPointF(20, 40);
    in.Steps = {30, 16};
    const MonthGridResult r = ComputeMonthGrid(in);
    EXPECT_EQ(r.FirstWeekday, 6);
    EXPECT_EQ(r.Cells[0], QPointF(20 + 6 * 30, 56));  // day 1: seventh column, first week
    EXPECT_EQ(r.Cells[1], QPointF(20, 72));           // day 2: Sunday's left, next row
    EXPECT_TRUE(r.InSundayLine[1]);
    EXPECT_EQ(r.Cells[30], QPointF(20 + 1 * 30, 40 + 6 * 16));  // day 31: sixth week row
    EXPECT_EQ(r.LastDayCell, 42);
}

TEST(MonthGridArithmetic, GridLinesStopBelowTheLastWeekAndEndAtSaturday) {
    // Sunday 90 x 36 at (60, 90); Saturday six steps to the right; the last
    // day in the fifth week row.
    const QRect sunday(60, 90, 90, 36), saturday(60 + 6 * 90, 90, 91, 36), last(150, 90 + 5 * 36, 91, 37);
    const GridLines lines = ComputeGridLines(sunday, saturday, last, false);
    ASSERT_EQ(lines.Horizontal.size(), 7u);  // heading row and five weeks: seven lines
    EXPECT_EQ(lines.Horizontal.front().From, QPoint(60, 90));
    EXPECT_EQ(lines.Horizontal.back().To, QPoint(60 + 6 * 90 + 91, 90 + 6 * 36));
    ASSERT_EQ(lines.Vertical.size(), 8u);
    EXPECT_EQ(lines.Vertical[1].From, QPoint(150, 90));
    EXPECT_EQ(lines.Vertical.back().From.x(), 60 + 6 * 90 + 91);  // moved to the right end
    EXPECT_EQ(lines.Vertical.back().To.y(), 90 + 6 * 36);
}

TEST(MonthGridArithmetic, CaptionsInTheUsersLanguage) {
    EXPECT_EQ(MonthCaption(QDate(2025, 3, 9), false), "March");
    EXPECT_EQ(MonthCaption(QDate(2025, 3, 9), true), "March,2025");
    EXPECT_EQ(ClockText(QTime(9, 5)), "9:5 AM");
    EXPECT_EQ(ClockText(QTime(0, 0)), "12:0 AM");
    EXPECT_EQ(ClockText(QTime(21, 30)), "9:30 PM");
}

class LayoutMonthTest : public CalendarFixture {
protected:
    void SetUp() override {
        CalendarFixture::SetUp();
        BuildCalendarWindow();
    }
    // Row (0 = first week) and column of a day's cell, from its place on the window.
    std::pair<int, int> RowAndColumn(int day, bool vertical) {
        const QRect sunday = Label(obj::Sunday).geometry();
        const QRect cell = Label(DayCell(day)).geometry();
        const double along = Cal().StepAlong, across = Cal().StepAcross;
        const auto& s = App().Screen;
        const int dx = static_cast<int>(std::lround((cell.x() - sunday.x()) / ((vertical ? across : along) * s.ScaleX)));
        const int dy = static_cast<int>(std::lround((cell.y() - sunday.y()) / ((vertical ? along : across) * s.ScaleY)));
        return vertical ? std::pair{dy, dx - 1} : std::pair{dy - 1, dx};
    }
};

TEST_F(LayoutMonthTest, EveryMonthFrom1900To2100AgreesWithNcal) {
    for (const bool vertical : {false, true}) {
        SCOPED_TRACE(vertical ? "week days in a column" : "week days in a row");
        UseTemplate(GridJson("Grid", vertical ? R"(, "arrangeWeekDays": 1)" : ""));
        const mvtest::NcalGrid expected =
            vertical ? mvtest::NcalWeeksInColumns(1900, 201 * 12) : mvtest::NcalWeeksInRows(1900, 201 * 12);
        ASSERT_EQ(expected.size(), 201u * 12);
        int checked = 0;
        for (const auto& [month, days] : expected) {
            ShowMonth(month.first, month.second);
            ASSERT_EQ(Cal().LastDayCell, 11 + static_cast<int>(days.size())) << month.first << "-" << month.second;
            for (const auto& [day, place] : days) {
                // ncal: (week row, column) in rows, (week day, week) in columns.
                const auto want = vertical ? std::pair{place.first, place.second} : place;
                ASSERT_EQ(RowAndColumn(day, vertical), want) << month.first << "-" << month.second << "-" << day;
                ASSERT_EQ(Label(DayCell(day)).Caption(), QString::number(day));
                ++checked;
            }
        }
        EXPECT_EQ(checked, 73414);  // the days of 201 years, 49 of them leap years
    }
}

TEST_F(LayoutMonthTest, FebruaryOfALeapYearEndsAtCell40) {
    UseTemplate(GridJson("Grid"));
    ShowMonth(2024, 2);
    EXPECT_EQ(Cal().LastDayCell, 40);
    for (int day = 1; day <= 29; ++day) {
        EXPECT_TRUE(Shown(DayCell(day))) << day;
        EXPECT_EQ(Label(DayCell(day)).Caption(), QString::number(day));
    }
    EXPECT_FALSE(Shown(41));
    EXPECT_FALSE(Shown(42));
}

TEST_F(LayoutMonthTest, HeadingsReadSundayToSaturdayAbbreviated) {
    UseTemplate(GridJson("Grid"));
    QStringList headings;
    for (int i = obj::Sunday; i <= obj::Saturday; ++i) headings << Label(i).Caption();
    EXPECT_EQ(headings, QStringList({"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"}));
    // Monday to Friday take Saturday's look; Sunday keeps its own.
    EXPECT_EQ(Label(obj::Monday).BackColor(), Rgb(0x30, 0x30, 0x30));
    EXPECT_EQ(Label(obj::Sunday).ForeColor(), Rgb(255, 0, 0));
}

TEST_F(LayoutMonthTest, UpdateDaysGivesSundayColumnSundaysLookButDayOnesFont) {
    struct Case {
        const char* name;
        int updateDays;
    };
    for (const Case c : {Case{"UpdateDays 0", 0}, Case{"UpdateDays 1", 1}}) {
        SCOPED_TRACE(c.name);
        UseTemplate(GridJson("Grid").replace(R"("updateDays": 1)", c.updateDays ? R"("updateDays": 1)" : R"("updateDays": 0)"));
        ShowMonth(2026, 2);  // 1 February 2026 is a Sunday: days 1, 8, 15, 22 in Sunday's column
        for (int day : {1, 8, 22}) {
            MLabel& cell = Label(DayCell(day));
            EXPECT_EQ(cell.ForeColor(), c.updateDays ? Rgb(255, 0, 0) : Rgb(0xe0, 0xe0, 0xe0)) << day;
            EXPECT_EQ(cell.BackColor(), c.updateDays ? Rgb(0x20, 0x20, 0x20) : Rgb(0x10, 0x10, 0x10)) << day;
            EXPECT_EQ(cell.Alignment(), 2) << day;  // Sunday's and Saturday's are both centred
            EXPECT_EQ(cell.font().bold(), c.updateDays == 1) << day;
            EXPECT_EQ(cell.font().family(), "DejaVu Sans") << day;
            EXPECT_DOUBLE_EQ(cell.font().pointSizeF(), mv::CalendarFontSize(9)) << day;
        }
        EXPECT_EQ(Label(DayCell(2)).ForeColor(), Rgb(0xe0, 0xe0, 0xe0));
        // A month where day 1 is not a Sunday gives day 1 its own look back.
        ShowMonth(2026, 1);
        EXPECT_EQ(Label(DayCell(1)).ForeColor(), Rgb(0xe0, 0xe0, 0xe0));
        EXPECT_EQ(Label(DayCell(4)).ForeColor(), c.updateDays ? Rgb(255, 0, 0) : Rgb(0xe0, 0xe0, 0xe0));
    }
}

TEST_F(LayoutMonthTest, TodayCoversItsCellOnlyInTheCurrentMonth) {
    UseTemplate(GridJson("Grid"));  // the clock says 15 January 2026
    EXPECT_TRUE(Shown(obj::Today));
    EXPECT_FALSE(Shown(DayCell(15)));
    EXPECT_EQ(Label(obj::Today).Caption(), "15");
    // The grid is on and Today is centred, so it sits exactly on the cell.
    EXPECT_EQ(Label(obj::Today).geometry(), Label(DayCell(15)).geometry());
    EXPECT_EQ(Label(obj::WeekDayName).Caption(), "Thursday");

    ShowMonth(2026, 3);
    EXPECT_FALSE(Shown(obj::Today));
    EXPECT_TRUE(Shown(DayCell(15)));
}

TEST_F(LayoutMonthTest, HiddenSaturdayHidesTheWeekdayHeadings) {
    UseTemplate(GridJson("Grid").replace(R"("10": {"rect")", R"("10": {"visible": 0, "rect")"));
    for (int i = obj::Monday; i <= obj::Saturday; ++i) EXPECT_FALSE(Shown(i)) << i;
    EXPECT_TRUE(Shown(obj::Sunday));
    EXPECT_TRUE(Shown(DayCell(2)));
}

TEST_F(LayoutMonthTest, HiddenSundayLeavesAStandAloneDateInEveryMonth) {
    UseTemplate(GridJson("Grid").replace(R"("4":  {"rect")", R"("4":  {"visible": 0, "rect")")
                    .replace(R"("11": {"rect": [20, 40, 30, 16])", R"("11": {"rect": [200, 100, 40, 30])"));
    for (int i = obj::FirstDay; i <= obj::LastDay; ++i) ASSERT_FALSE(Shown(i)) << i;
    for (const QDate month : {QDate(2026, 1, 1), QDate(2026, 5, 1)}) {
        ShowMonth(month.year(), month.month());
        EXPECT_TRUE(Shown(obj::Today));
        EXPECT_EQ(Label(obj::Today).Caption(), "15");
        EXPECT_EQ(Label(obj::Today).pos(), QPoint(600, 225));  // its own place, not a cell's
    }
    // 15 May 2026 is a Friday: the week-day name follows the shown month.
    EXPECT_EQ(Label(obj::WeekDayName).Caption(), "Friday");
    // February has no 31st: a 31st of the month keeps the last name.
    clock().Set(QDateTime(QDate(2026, 1, 31), QTime(10, 0)));
    ShowMonth(2026, 2);
    EXPECT_EQ(Label(obj::Today).Caption(), "31");
    EXPECT_EQ(Label(obj::WeekDayName).Caption(), "Friday");
}

TEST_F(LayoutMonthTest, GridLinesFrameTheShownWeeks) {
    UseTemplate(GridJson("Grid"));
    ShowMonth(2026, 2);  // four full weeks: heading row and four week rows
    TForm& w = Window();
    int horizontal = 0, vertical = 0;
    for (int i = 5; i <= 12; ++i) horizontal += !w.Line1[i]->isHidden();
    for (int i = 13; i <= 20; ++i) vertical += !w.Line1[i]->isHidden();
    EXPECT_EQ(horizontal, 6);
    EXPECT_EQ(vertical, 8);
    EXPECT_EQ(w.Line1[5]->Color(), Rgb(0x40, 0x40, 0x40));
    EXPECT_EQ(w.Line1[20]->X1(), Label(obj::Saturday).geometry().right() + 1);

    ShowMonth(2026, 3);  // 31 days from a Sunday: five week rows
    horizontal = 0;
    for (int i = 5; i <= 12; ++i) horizontal += !w.Line1[i]->isHidden();
    EXPECT_EQ(horizontal, 7);
}

TEST_F(LayoutMonthTest, CombinedMonthAndYear) {
    UseTemplate(GridJson("Grid", R"(, "combineMonthYear": 1)"));
    App().ShownDate = QDate(2025, 3, 1);
    SetMonthCaptions();
    EXPECT_EQ(Label(obj::Month).Caption(), "March,2025");
    EXPECT_EQ(Label(obj::Year).Caption(), "2025");
}
