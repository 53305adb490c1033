// The calendar in normal mode, driven by real mouse events and timer ticks:
// day presses, month navigation, the hover frame, dragging with the lock and
// the pull back onto the screen, and the clock with the turn at midnight.

#include <QApplication>
#include <QCursor>
#include <QMouseEvent>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>
#include <vector>

#include "core/CalendarEvent.h"
#include "core/CalendarWindow.h"
#include "core/CoreHooks.h"
#include "core/MainMVProc.h"
#include "core/MainMenu.h"
#include "base/AppState.h"
#include "base/Clock.h"
#include "forms/Controls.h"
#include "forms/RunControlProc.h"
#include "forms/TForm.h"
#include "CalendarEventFixture.h"

namespace {

using mv::obj::Background3;
using mv::obj::Background4;
using mv::obj::FirstDay;
using mv::obj::Month;
using mv::obj::NextMonth;
using mv::obj::PrevMonth;
using mv::obj::Sunday;
using mv::obj::Today;

// Records one call of the OpenRecordList hook. operator== and PrintTo let gtest compare rows and
// print any that differ.
struct Opened {
    int mode;
    QDate date;
    bool operator==(const Opened&) const = default;
};
void PrintTo(const Opened& o, std::ostream* os) { *os << o.mode << " " << o.date.toString(Qt::ISODate).toStdString(); }

class CalendarEventTest : public mvtest::CalendarEventFixture {
protected:
    void SetUp() override {
        CalendarEventFixture::SetUp();
        // The hook is replaced, so day presses are recorded in call order instead of opening a
        // list window.
        mv::TheCoreHooks().OpenRecordList = [this](int mode, const QDate& date) { opened.push_back({mode, date}); };
    }
    std::vector<Opened> opened;
};

// The arrows show the 1st of the next or previous month. Day 31 is FirstDay + 30 because FirstDay
// holds day 1.
TEST_F(CalendarEventTest, NextMonthFromDecemberIsJanuaryOfTheNextYear) {
    ShowAt(QDate(2024, 12, 20));
    Click(Image(NextMonth));
    EXPECT_EQ(mv::App().ShownDate, QDate(2025, 1, 1));
    EXPECT_EQ(Label(Month).Caption(), "January");
    EXPECT_EQ(Label(mv::obj::Year).Caption(), "2025");
    EXPECT_EQ(Label(FirstDay + 30).Caption(), "31");
    Click(Image(PrevMonth));
    Click(Image(PrevMonth));
    EXPECT_EQ(mv::App().ShownDate, QDate(2024, 11, 1));
    EXPECT_EQ(Label(Month).Caption(), "November");
    EXPECT_TRUE(Label(FirstDay + 30).isHidden()) << "November has no 31st";
    EXPECT_TRUE(opened.empty());
}

// Going back from January of year 100 or of year 1, or forward from December 9999, leaves the
// shown date unchanged, day included. Any other arrow press goes to the 1st of the next month.
TEST_F(CalendarEventTest, TheArrowsStopAtTheFirstAndLastMonthDatesHold) {
    const struct {
        const char* name;
        QDate shown;
        int image;
        QDate expected;
    } cases[] = {
        {"back from January of year 100 stays", {100, 1, 10}, PrevMonth, {100, 1, 10}},
        {"forward from January of year 100", {100, 1, 10}, NextMonth, {100, 2, 1}},
        {"forward from December 9999 stays", {9999, 12, 5}, NextMonth, {9999, 12, 5}},
        {"back from December 9999", {9999, 12, 5}, PrevMonth, {9999, 11, 1}},
        {"back from January of year 1 stays", {1, 1, 1}, PrevMonth, {1, 1, 1}},
        {"forward from January of year 1", {1, 1, 1}, NextMonth, {1, 2, 1}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ShowAt(c.shown);
        Click(Image(c.image));
        EXPECT_EQ(mv::App().ShownDate, c.expected);
        EXPECT_EQ(Label(FirstDay).Caption(), "1") << "the calendar still shows a month";
        EXPECT_FALSE(Label(FirstDay).isHidden());
        Click(Image(c.image == PrevMonth ? NextMonth : PrevMonth));
        EXPECT_TRUE(mv::App().ShownDate.isValid()) << "and the other arrow still works";
    }
}

TEST_F(CalendarEventTest, PressOnADayOpensItsListByTheDateRules) {
    // The clock is fixed at 15 January 2026 while March 2026 is shown, so today and the shown date
    // can be told apart in the results.
    clock().Set(QDateTime(QDate(2026, 1, 15), QTime(10, 0)));
    ShowAt(QDate(2026, 3, 1));
    struct Case {
        const char* what;
        int lastMode;
        int index;
        bool gridShown;
        Opened expected;
    };
    // Columns are the mode last used, the pressed label, whether the Sunday heading (used as the
    // sign that the grid is shown) is visible, and the expected call. Modes 0, 1, 3 and 6 open
    // mode 1, while mode 2 stays 2. The mode used is then stored as LastListMode.
    const Case cases[] = {
        {"day 1 of the shown month", 0, FirstDay, true, {1, QDate(2026, 3, 1)}},
        {"day 14", 1, FirstDay + 13, true, {1, QDate(2026, 3, 14)}},
        {"notes stay notes", 2, FirstDay + 30, true, {2, QDate(2026, 3, 31)}},
        {"cards shown last open events", 3, FirstDay + 4, true, {1, QDate(2026, 3, 5)}},
        {"today with the grid is today", 6, Today, true, {1, QDate(2026, 1, 15)}},
        {"today without the grid is the shown date", 1, Today, false, {1, QDate(2026, 3, 1)}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        opened.clear();
        mv::App().LastListMode = c.lastMode;
        Label(Sunday).setVisible(c.gridShown);
        Label(Today).show();
        Click(&Label(c.index));
        ASSERT_EQ(opened.size(), 1u);
        EXPECT_EQ(opened[0], c.expected);
        EXPECT_EQ(mv::App().LastListMode, c.expected.mode);
    }
    opened.clear();
    // The two background images open modes 3 and 6 on today's date, whatever month is shown.
    Image(Background3)->show();
    Image(Background4)->show();
    Click(Image(Background3));
    Click(Image(Background4));
    EXPECT_EQ(opened, (std::vector<Opened>{{3, QDate(2026, 1, 15)}, {6, QDate(2026, 1, 15)}}));
    // The right button on a day opens the menu, never a list.
    opened.clear();
    Click(&Label(FirstDay), Qt::RightButton);
    EXPECT_TRUE(opened.empty());
    EXPECT_TRUE(mv::MenuShown());
}

// A move onto a new day first hides the frame. A second move onto the same day places the frame on
// that day's label. Moving off the days, or hiding the grid, hides the frame.
TEST_F(CalendarEventTest, HoverFrameFollowsTheMouseOverTheDays) {
    mv::MShape* frame = mv::HoverFrame();
    ASSERT_TRUE(frame);
    Move(&Label(FirstDay + 4));
    EXPECT_FALSE(frame->isHidden());
    EXPECT_EQ(frame->geometry(), Label(FirstDay + 4).geometry());
    Move(&Label(FirstDay + 4));
    EXPECT_FALSE(frame->isHidden()) << "a move on the same day leaves it";
    Move(&Label(FirstDay + 5));
    EXPECT_TRUE(frame->isHidden()) << "the first move onto another day hides it";
    Move(&Label(FirstDay + 5));
    EXPECT_EQ(frame->geometry(), Label(FirstDay + 5).geometry());
    Move(&Label(Month));
    EXPECT_TRUE(frame->isHidden());
    Label(Sunday).hide();
    Move(&Label(FirstDay + 5));
    EXPECT_TRUE(frame->isHidden()) << "without the day grid there is no frame";
}

TEST_F(CalendarEventTest, DragPastTheRightEdgeAndBelowTheWorkAreaSnapsBack) {
    mv::TForm* form = &Window();
    const QSize size = form->size();
    Drag(&Label(Month), QPoint(400, 300));
    // The right edge touches the screen's, the bottom the top of the task bar.
    EXPECT_EQ(form->x() + size.width(), 1920);
    EXPECT_EQ(form->y() + size.height(), kWorkAreaBottom);
    EXPECT_EQ(form->size(), size);
    // A drag that stays on the screen is left where it ends.
    Drag(&Label(Month), QPoint(-100, -50));
    // From the snapped position, a move of 100 left and 50 up stays inside the work area, so it is
    // kept exactly.
    EXPECT_EQ(form->pos(), QPoint(1920 - size.width() - 100, kWorkAreaBottom - size.height() - 50));
    // Past the top-left corner the window stops at 0, 0.
    Drag(&Label(Month), QPoint(-2000, -2000));
    EXPECT_EQ(form->pos(), QPoint(0, 0));
    // A drag that starts on the window itself ends the same way.
    Drag(form, QPoint(3000, 3000), QPoint(2, 2));
    EXPECT_EQ(form->pos(), QPoint(1920 - size.width(), kWorkAreaBottom - size.height()));
}

TEST_F(CalendarEventTest, LockedCalendarDoesNotMoveButItsDaysStillOpen) {
    // With the lock on, dragging neither the month label nor the form moves the window. A click on
    // day 10 still opens day 10 of the shown month.
    mv::App().Settings.CalendarLocked = 1;
    mv::TForm* form = &Window();
    const QPoint before = form->pos();
    Drag(&Label(Month), QPoint(150, 80));
    EXPECT_EQ(form->pos(), before);
    Drag(form, QPoint(150, 80), QPoint(3, 3));
    EXPECT_EQ(form->pos(), before);
    Click(&Label(FirstDay + 9));
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0].date, QDate(mv::App().ShownDate.year(), mv::App().ShownDate.month(), 10));
}

TEST(ClampToScreen, KeepsTheWindowOnTheScreenInDesignPixels) {
    mv::SetScreenSizeForTests({800, 600});
    mv::InitScreenMetrics();
    mv::SetWorkAreaForTests(QRect(0, 0, 800, 560));
    struct Case {
        double left, top, width, height, wantLeft, wantTop;
    };
    // The case comments divide by 1.25, so in design pixels the screen is 640 wide and the work
    // area 448 high. 500 + 200 passes 640, so the left edge becomes 440. 400 + 100 passes 448, so
    // the top becomes 348.
    const Case cases[] = {
        {100, 100, 200, 100, 100, 100},   // inside: unchanged
        {500, 100, 200, 100, 440, 100},   // right edge at 640
        {100, 400, 200, 100, 100, 348},   // bottom at the work area (560 / 1.25 = 448)
        {-30, -5, 200, 100, 0, 0},        // never negative
        {10, 10, 700, 500, 0, 0},         // larger than the screen: the top-left corner shows
    };
    for (const Case& c : cases) {
        double left = c.left, top = c.top;
        mv::ClampToScreen(left, top, c.width, c.height);
        EXPECT_DOUBLE_EQ(left, c.wantLeft) << c.left << "," << c.top;
        EXPECT_DOUBLE_EQ(top, c.wantTop) << c.left << "," << c.top;
    }
    // Clearing both overrides keeps these sizes from reaching later tests.
    mv::SetWorkAreaForTests({});
    mv::SetScreenSizeForTests({});
}

class ClockTest : public mvtest::CalendarEventFixture {
protected:
    // One real tick of the clock timer.
    void Tick(const QDateTime& at) {
        clock().Set(at);
        QTimer* timer = mv::TimerForm().Timer2[1];
        ASSERT_TRUE(timer);
        int ticks = 0;
        // Slots run in connection order, so this counter runs after the calendar's own tick
        // handler. When it counts, that handler has already run.
        auto counter = QObject::connect(timer, &QTimer::timeout, [&] { ++ticks; });
        // A 1 ms interval makes the tick come at once. The interval is 1000 afterwards, so the
        // tick itself restored the one-second period.
        timer->start(1);
        ASSERT_TRUE(QTest::qWaitFor([&] { return ticks > 0; }, 2000));
        QObject::disconnect(counter);
        EXPECT_EQ(timer->interval(), 1000);
        EXPECT_TRUE(timer->isActive());
    }
    QString ClockCaption() { return Label(mv::obj::Time).Caption(); }
};

TEST_F(ClockTest, CaptionFollowsTheMinuteWhicheverSecondATickLandsOn) {
    mv::StartClockTimer();
    // The caption is set to x first, so the first tick has to write it. The caption is 12-hour
    // time with unpadded minutes, midnight showing as 12:0, and each tick takes it from the
    // clock's time.
    Label(mv::obj::Time).SetCaption("x");
    const QDate day(2026, 1, 15);
    Tick(QDateTime(day, QTime(9, 5, 1)));
    EXPECT_EQ(ClockCaption(), "9:5 AM");
    Tick(QDateTime(day, QTime(9, 6, 3)));
    EXPECT_EQ(ClockCaption(), "9:6 AM") << "a tick that missed the minute's first seconds still shows it";
    Tick(QDateTime(day, QTime(21, 10, 59)));
    EXPECT_EQ(ClockCaption(), "9:10 PM");
    Tick(QDateTime(day.addDays(1), QTime(0, 0, 0)));
    EXPECT_EQ(ClockCaption(), "12:0 AM");
}

TEST_F(ClockTest, OnTheFirstTickOfANewDayTheCalendarTurnsToIt) {
    mv::StartClockTimer();
    ShowAt(QDate(2025, 11, 1));
    Tick(QDateTime(QDate(2026, 1, 15), QTime(23, 59, 59)));
    EXPECT_EQ(mv::App().ShownDate, QDate(2025, 11, 1)) << "not before midnight";
    // The first tick on a new date shows today itself, not the 1st of its month. A month browsed
    // to later on that date stays until the next date's first tick turns it again.
    Tick(QDateTime(QDate(2026, 1, 16), QTime(0, 0, 41)));
    EXPECT_EQ(mv::App().ShownDate, QDate(2026, 1, 16));
    EXPECT_EQ(Label(Month).Caption(), "January");
    EXPECT_FALSE(Label(Today).isHidden());
    EXPECT_EQ(Label(Today).Caption(), "16");
    ShowAt(QDate(2026, 2, 1));
    Tick(QDateTime(QDate(2026, 1, 16), QTime(0, 1, 0)));
    EXPECT_EQ(mv::App().ShownDate, QDate(2026, 2, 1)) << "a month browsed to stays until the next day";
    // A machine asleep over midnight wakes in the small hours: the day turns
    // on its first tick.
    Tick(QDateTime(QDate(2026, 1, 17), QTime(3, 12, 30)));
    EXPECT_EQ(mv::App().ShownDate, QDate(2026, 1, 17));
}

}  // namespace
