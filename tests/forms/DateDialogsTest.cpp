// The date picker and the date range dialog, opened for real and answered
// with real clicks and key presses while they wait (mvtest::ModalForms): the
// picker's months against ncal, navigation, the today marker, the hover
// frame, every way to close it; the range dialog's type-over, validation,
// keys, and the picker opened from it.

#include <QApplication>
#include <QTest>
#include <functional>
#include <gtest/gtest.h>

#include "base/DialogNumbers.h"
#include "base/MonthGrid.h"
#include "forms/Controls.h"
#include "forms/DateDialogs.h"
#include "forms/Router.h"
#include "forms/RunControlProc.h"
#include "forms/TForm.h"
#include "support/ModalAnswers.h"
#include "support/Ncal.h"
#include "support/Pointer.h"
#include "support/TestSupport.h"

namespace {

using mv::MLabel;
using mv::MTextBox;
using mv::TForm;
using mvtest::ModalForms;
namespace picker = mv::picker;
namespace range = mv::range;

// kRangeBack is installed as colour scheme 1 in SetUp, and the range dialog's background and its
// unfocused fields are expected to show it. kRed is both Sunday's day colour in the picker and the
// background of a range field that waits for type-over, where it appears with white text.
constexpr mv::Colour kRangeBack = mv::Rgb(250, 210, 172);
constexpr mv::Colour kRed = mv::Rgb(210, 0, 0);

// The clock says 15 January 2026, 10:00; the screen is 1024 x 768.
class DateDialogsTest : public mvtest::AppFixture, protected mvtest::Pointer {
protected:
    // The base fixture runs first. The screen is then fixed at 1024 x 768 so that App().Screen's
    // scales, which RowAndColumn reads, are known. Both schemes are set before any dialog opens.
    void SetUp() override {
        AppFixture::SetUp();
        UseScreen({1024, 768});
        // The schemes as the program's start sets them.
        mv::App().ColorSchemes[0] = {mv::kSilver, 1, mv::kBlack};
        mv::App().ColorSchemes[1] = {kRangeBack, 1, mv::kBlack};
    }
    // An empty QSize clears the screen override before the base teardown. Without this, a test
    // that switched to 1920 x 1080 would leave that size behind for the next test.
    void TearDown() override {
        mv::SetScreenSizeForTests({});
        AppFixture::TearDown();
    }
    // Setting the size alone changes nothing the layout sees; InitScreenMetrics must run after it
    // to recompute App().Screen, including ScaleX and ScaleY, from the new size.
    static void UseScreen(QSize size) {
        mv::SetScreenSizeForTests(size);
        mv::InitScreenMetrics();
    }

    // Day labels sit consecutively from FirstDay, so day 1 is Label1[FirstDay] and day 31 is
    // Label1[FirstDay + 30].
    static MLabel& Label(TForm& f, int index) { return *f.Label1[index]; }
    static MLabel& Day(TForm& f, int day) { return Label(f, picker::FirstDay + day - 1); }
    // A null widget counts as not shown. isHidden looks only at the widget's own hidden flag, so
    // the answer does not depend on whether the form itself is visible yet.
    static bool Shown(const QWidget* w) { return w && !w->isHidden(); }
    static QString MonthShown(TForm& picker) { return Label(picker, picker::MonthLabel).Caption(); }
    // Only a press is sent, at the widget's centre in global coordinates, with no release. The
    // picker is expected to close on the press alone.
    static void Press(QWidget* w) {
        const QPoint at = w->mapToGlobal(w->rect().center());
        Send(w, QEvent::MouseButtonPress, at, Qt::LeftButton, Qt::LeftButton);
    }
    static void Next(TForm& picker) { Click(picker.ButLabel1[picker::NextMonth]); }
    static void Previous(TForm& picker) { Click(picker.ButLabel1[picker::PreviousMonth]); }
    // A key pressed where the focus is.
    static void Key(Qt::Key key, Qt::KeyboardModifiers mods = Qt::NoModifier) {
        QWidget* focus = QApplication::focusWidget();
        ASSERT_TRUE(focus);
        QTest::keyClick(focus, key, mods);
    }
    // keyClicks sends one key event per character. The range dialog's type-over therefore sees the
    // first character on its own before the rest arrive.
    static void Type(const QString& text) {
        QWidget* focus = QApplication::focusWidget();
        ASSERT_TRUE(focus);
        QTest::keyClicks(focus, text);
    }

    // Opens the picker on `start`, runs `answer` on it while it waits, and
    // gives back what PickDate returned.
    static QDate Pick(const QString& start, std::function<void(TForm&)> answer) {
        // The answer must be queued before PickDate is called, because PickDate blocks in the
        // picker's modal wait and the queued answer is what runs inside that wait. An entry still
        // queued afterwards means the picker never reached its wait.
        ModalForms::Queue(std::move(answer));
        const QDate picked = mv::PickDate(start, 280, 190);
        EXPECT_TRUE(ModalForms::Unanswered().empty());
        return picked;
    }
    // Row (0 = first week) and column of a day's cell, from its place.
    static std::pair<int, int> RowAndColumn(TForm& f, int day) {
        // The position is derived from geometry rather than from any stored row or column. Steps
        // come from the Sunday heading's size and are multiplied by the screen scale to give
        // pixels; lround absorbs rounding. The heading sits one step above the first week, hence
        // row - 1. For example, a cell two column steps right of Sunday and one row step below it
        // gives {0, 2}.
        const QRect sunday = Label(f, picker::Sunday).geometry();
        const QRect cell = Day(f, day).geometry();
        const auto& s = mv::App().Screen;
        const mv::GridSteps steps = mv::StepsFromSunday(sunday.width(), sunday.height(), s.ScaleX, s.ScaleY, false);
        const int column = static_cast<int>(std::lround((cell.x() - sunday.x()) / (steps.Along * s.ScaleX)));
        const int row = static_cast<int>(std::lround((cell.y() - sunday.y()) / (steps.Across * s.ScaleY)));
        return {row - 1, column};
    }
    static int ShownLines(TForm& f, int first, int last) {
        // Each shown line adds 1, as bool converts to 0 or 1. The range from first to last is
        // inclusive.
        int n = 0;
        for (int i = first; i <= last; ++i) n += Shown(f.Line1[i]);
        return n;
    }
};

// ---- the date picker ----------------------------------------------------------

TEST_F(DateDialogsTest, PickerLaysOutThirtyYearsOfMonthsAsNcalDoes) {
    // Expected gives 360 months from January 2000, each mapping day numbers to ncal's (row,
    // column) place. The picker starts on 1/1/2000 and Next is clicked once per month, so the k-th
    // expected month meets the picker after k clicks.
    const mvtest::NcalGrid expected = mvtest::NcalWeeksInRows(2000, 30 * 12);
    ASSERT_EQ(expected.size(), 30u * 12);
    int checked = 0;
    Pick("1/1/2000", [&](TForm& f) {
        for (const auto& [month, days] : expected) {
            const auto [year, m] = month;
            const QString name = QStringLiteral("%1-%2").arg(year).arg(m);
            ASSERT_EQ(MonthShown(f), QDate(year, m, 1).toString("MMMM yyyy")) << name.toStdString();
            // Last is the month's length, for example 28 for February 2015, so labels 29 to 31
            // must then be hidden.
            const int last = static_cast<int>(days.size());
            for (const auto& [day, place] : days) {
                ASSERT_EQ(RowAndColumn(f, day), place) << name.toStdString() << "-" << day;
                ASSERT_EQ(Day(f, day).Caption(), QString::number(day));
                // On the clock's date, 15 January 2026, the Today marker stands in for the day
                // label, so only that one cell is expected hidden.
                const bool coveredByToday = year == 2026 && m == 1 && day == 15;
                ASSERT_EQ(Shown(&Day(f, day)), !coveredByToday) << name.toStdString() << "-" << day;
                ++checked;
            }
            for (int day = last + 1; day <= 31; ++day) ASSERT_FALSE(Shown(&Day(f, day))) << day;
            ASSERT_EQ(Shown(f.Label1[picker::Today]), year == 2026 && m == 1) << name.toStdString();
            Next(f);
        }
        // After 360 Next clicks from January 2000 the picker shows January 2030; Esc closes it.
        EXPECT_EQ(MonthShown(f), "January 2030");
        Key(Qt::Key_Escape);
    });
    // Thirty years of 365 days plus the eight leap days of 2000, 2004, ..., 2028 gives 10950 + 8 =
    // 10958.
    EXPECT_EQ(checked, 10958);  // the days of 2000 to 2029
}

TEST_F(DateDialogsTest, FourFiveAndSixWeekRows) {
    // Rows follow from (firstColumn + days) rounded up to whole weeks: 0 + 28 gives 4 rows, 4 + 29
    // = 33 gives 5, and 6 + 31 = 37 gives 6.
    const struct {
        const char* start;
        int firstColumn;
        int rows;
    } cases[] = {
        {"2/1/2015", 0, 4},   // 28 days from a Sunday
        {"2/1/2026", 0, 4},   // the same again
        {"2/1/2024", 4, 5},   // 29 days from a Thursday
        {"3/1/2025", 6, 6},   // 31 days from a Saturday
        {"8/1/2026", 6, 6},   // the same
        {"11/1/2025", 6, 6},  // 30 days from a Saturday
        {"5/1/2026", 5, 6},   // 31 days from a Friday
        {"4/1/2026", 3, 5},   // 30 days from a Wednesday
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.start);
        Pick(c.start, [&](TForm& f) {
            // The case's start string is parsed as M/d/yyyy only to learn the month's length.
            const int days = QDate::fromString(c.start, "M/d/yyyy").daysInMonth();
            EXPECT_EQ(RowAndColumn(f, 1), std::pair(0, c.firstColumn));
            EXPECT_EQ(RowAndColumn(f, days).first, c.rows - 1);
            for (int day = 1; day <= 31; ++day) EXPECT_EQ(Shown(&Day(f, day)), day <= days) << day;
            // The grid: a line above the headings and one below each row; eight down, the last at Saturday's right.
            EXPECT_EQ(ShownLines(f, 5, 12), c.rows + 2);
            EXPECT_EQ(ShownLines(f, 13, 20), 8);
            // QRect::right() is x + width - 1, so the last vertical line starts on the first pixel
            // past Saturday's heading.
            EXPECT_EQ(f.Line1[20]->X1(), Label(f, picker::Saturday).geometry().right() + 1);
            // The shown horizontal lines run from index 5 to 5 + rows + 1. The first vertical line
            // must end where the line under the last week begins; with 4 rows that is Line1[10].
            EXPECT_EQ(f.Line1[13]->Y2(), f.Line1[5 + c.rows + 1]->Y1());
            Key(Qt::Key_Escape);
        });
    }
}

TEST_F(DateDialogsTest, HeadingsAndSundaysInTheLanguagesLookOfTheWeek) {
    Pick("3/1/2026", [&](TForm& f) {
        QStringList headings;
        for (int i = picker::Sunday; i <= picker::Saturday; ++i) headings << Label(f, i).Caption();
        EXPECT_EQ(headings, QStringList({"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"}));
        EXPECT_EQ(MonthShown(f), "March 2026");
        // 1 March 2026 is a Sunday: days 1, 8, 15 take Sunday's red, the others the day's black.
        for (int day : {1, 8, 15, 29}) EXPECT_EQ(Day(f, day).ForeColor(), kRed) << day;
        // Days that are not Sundays, Saturday 7 and 14 included, keep black. Only Sunday's column
        // is red.
        for (int day : {2, 7, 14, 31}) EXPECT_EQ(Day(f, day).ForeColor(), mv::kBlack) << day;
        EXPECT_EQ(Label(f, picker::Sunday + 1).ForeColor(), mv::Rgb(8, 24, 140));  // Monday
        Key(Qt::Key_Escape);
    });
}

TEST_F(DateDialogsTest, NavigationCrossesYearEnds) {
    const struct {
        const char* start;
        // Each step clicks Next or Previous once. For example, -15 from March 2026 walks back
        // fifteen months to December 2024, and 14 from November 2026 reaches January 2028.
        int steps;  // positive: Next, negative: Previous
        const char* shown;
        int day;  // then clicked
        QDate picked;
    } cases[] = {
        {"12/10/2025", 1, "January 2026", 1, QDate(2026, 1, 1)},
        {"1/10/2026", -1, "December 2025", 31, QDate(2025, 12, 31)},
        {"12/31/1999", 1, "January 2000", 2, QDate(2000, 1, 2)},
        {"1/31/2026", 1, "February 2026", 28, QDate(2026, 2, 28)},
        {"3/15/2026", -15, "December 2024", 24, QDate(2024, 12, 24)},
        {"11/1/2026", 14, "January 2028", 5, QDate(2028, 1, 5)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.start);
        const QDate picked = Pick(c.start, [&](TForm& f) {
            // The conditional expression only chooses which arrow to click for each step.
            for (int i = 0; i < std::abs(c.steps); ++i) c.steps > 0 ? Next(f) : Previous(f);
            EXPECT_EQ(MonthShown(f), c.shown);
            // Starting on the 31st and moving into February still shows February, so paging moves
            // by month whatever the start day.
            Press(&Day(f, c.day));
        });
        EXPECT_EQ(picked, c.picked);
    }
}

TEST_F(DateDialogsTest, TodayMarkerOnlyInTheCurrentMonth) {
    // The marker depends on month and year together: 15 January of 2025 or 2027, and 15 February
    // or December, show no marker.
    const struct {
        const char* start;
        bool marked;
    } cases[] = {
        {"1/3/2026", true}, {"1/15/2025", false}, {"2/15/2026", false}, {"12/15/2025", false}, {"1/15/2027", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.start);
        Pick(c.start, [&](TForm& f) {
            MLabel& today = Label(f, picker::Today);
            EXPECT_EQ(Shown(&today), c.marked);
            EXPECT_EQ(Shown(&Day(f, 15)), !c.marked);
            if (c.marked) {
                EXPECT_EQ(today.Caption(), "15");
                const QRect cell = Day(f, 15).geometry();
                // The marker covers the day cell, grown by one pixel to the right and one down.
                EXPECT_EQ(today.geometry(), QRect(cell.topLeft(), cell.size() + QSize(1, 1)));
                EXPECT_EQ(today.ForeColor(), mv::Rgb(0, 255, 0));
            }
            Key(Qt::Key_Escape);
        });
    }
    // Walking into the current month and out again.
    Pick("12/1/2025", [&](TForm& f) {
        Next(f);
        EXPECT_TRUE(Shown(f.Label1[picker::Today]));
        Next(f);
        EXPECT_FALSE(Shown(f.Label1[picker::Today]));
        EXPECT_TRUE(Shown(&Day(f, 15)));
        Key(Qt::Key_Escape);
    });
}

TEST_F(DateDialogsTest, EveryWayToClose) {
    // Start is the date the picker opens on, and today is the fixture clock's date. Closing
    // without choosing a day returns start, not today.
    const QDate start(2026, 3, 5), today(2026, 1, 15);
    const struct {
        const char* name;
        std::function<void(TForm&)> steps;
        QDate picked;
    } cases[] = {
        {"a day", [](TForm& f) { Press(&Day(f, 20)); }, QDate(2026, 3, 20)},
        {"a day of the next month", [](TForm& f) { Next(f); Press(&Day(f, 30)); }, QDate(2026, 4, 30)},
        {"the today marker", [](TForm& f) { Previous(f); Previous(f); Press(f.Label1[picker::Today]); }, today},
        {"Esc", [](TForm&) { Key(Qt::Key_Escape); }, start},
        {"Esc after moving on", [](TForm& f) { Next(f); Key(Qt::Key_Escape); }, start},
        {"the month caption", [](TForm& f) { Press(f.Label1[picker::MonthLabel]); }, start},
        {"the title strip", [](TForm& f) { Press(f.Label1[picker::TitleStrip]); }, start},
        {"the background", [](TForm& f) { Press(&f); }, start},
        {"the background below the last week",
         [](TForm& f) {
             // The press lands three pixels above the form's bottom edge at mid-width. That is
             // below the last week row, where no day label lies.
             Send(&f, QEvent::MouseButtonPress, f.mapToGlobal(QPoint(f.width() / 2, f.height() - 3)), Qt::LeftButton,
                  Qt::LeftButton);
         },
         start},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QDate picked = Pick("3/5/2026", [&](TForm& f) {
            // ModalDialogOpen is 1 during the wait and must be back to 0 after every way of
            // closing.
            EXPECT_EQ(mv::App().ModalDialogOpen, 1);
            c.steps(f);
        });
        EXPECT_EQ(picked, c.picked);
        EXPECT_EQ(mv::App().ModalDialogOpen, 0);
    }
}

TEST_F(DateDialogsTest, HeadingsKeysAndWheelLeaveThePickerOpen) {
    // stillOpen processes pending events first, so a close that one of the inputs had queued would
    // already have happened. Open then guards the final Press, so a day is only pressed on a
    // picker that is still waiting.
    const QDate picked = Pick("3/5/2026", [&](TForm& f) {
        bool open = true;
        auto stillOpen = [&](const char* what) {
            QCoreApplication::processEvents();
            EXPECT_TRUE(f.InModalWait()) << what;
            open = open && f.InModalWait();
        };
        Press(f.Label1[picker::Sunday]);
        stillOpen("Sunday heading");
        Press(f.Label1[picker::Sunday + 3]);
        stillOpen("Wednesday heading");
        Key(Qt::Key_Return);
        stillOpen("Enter");
        Key(Qt::Key_A);
        stillOpen("A");
        // A negative wheel delta goes through the form's hook. The month must stay March, so the
        // wheel does not page.
        mv::TrackHookProcInTForm(-120);
        stillOpen("wheel");
        EXPECT_EQ(MonthShown(f), "March 2026");
        if (open) Press(&Day(f, 9));
    });
    EXPECT_EQ(picked, QDate(2026, 3, 9));
}

TEST_F(DateDialogsTest, EmptyOrInvalidStartShowsTodaysMonth) {
    // The starts cover a blank, spaces only, numbers out of range, a day that does not exist (30
    // February) and plain text. Each falls back to January 2026, and Esc then returns the clock's
    // date.
    for (const char* start : {"", "   ", "99/99/99", "2/30/2026", "hello"}) {
        SCOPED_TRACE(start);
        const QDate picked = Pick(start, [](TForm& f) {
            EXPECT_EQ(MonthShown(f), "January 2026");
            Key(Qt::Key_Escape);
        });
        EXPECT_EQ(picked, QDate(2026, 1, 15));
    }
    // Any form the date parser reads opens its month.
    for (const char* start : {"2026-07-04", "Jul/4/2026", "4 July 2026", "7/4/26"}) {
        SCOPED_TRACE(start);
        EXPECT_EQ(Pick(start, [](TForm& f) {
                      EXPECT_EQ(MonthShown(f), "July 2026");
                      Key(Qt::Key_Escape);
                  }),
                  QDate(2026, 7, 4));
    }
}

TEST_F(DateDialogsTest, HoverFrameFollowsThePointerFromDayToDay) {
    Pick("1/3/2026", [&](TForm& f) {
        // The frame is shown only after two moves over the same day label: the first move onto a
        // new day hides it, and the second places it there.
        QWidget& frame = *f.Shape1[picker::HoverFrame];
        // Wherever the pointer was as the picker opened, the title hides the frame.
        Move(f.Label1[picker::TitleStrip]);
        EXPECT_FALSE(Shown(&frame));
        Move(&Day(f, 5));
        EXPECT_TRUE(Shown(&frame));
        EXPECT_EQ(frame.geometry(), Day(f, 5).geometry());
        Move(&Day(f, 5));
        EXPECT_TRUE(Shown(&frame));
        // Onto another day: hidden first, there with the next move.
        Move(&Day(f, 6));
        EXPECT_FALSE(Shown(&frame));
        Move(&Day(f, 6));
        EXPECT_TRUE(Shown(&frame));
        EXPECT_EQ(frame.geometry(), Day(f, 6).geometry());
        // The today marker counts as a day.
        Move(f.Label1[picker::Today]);
        Move(f.Label1[picker::Today]);
        EXPECT_EQ(frame.geometry(), f.Label1[picker::Today]->geometry());
        // Any other label hides it.
        for (int other : {picker::Sunday + 5, int(picker::MonthLabel), int(picker::TitleStrip)}) {
            Move(&Day(f, 7));
            Move(&Day(f, 7));
            ASSERT_TRUE(Shown(&frame));
            Move(f.Label1[other]);
            EXPECT_FALSE(Shown(&frame)) << other;
        }
        Key(Qt::Key_Escape);
    });
}

TEST_F(DateDialogsTest, PickerLooksAtBothScreenSizes) {
    // The expected rectangle comes from GridRect after UseScreen has changed the metrics, so it
    // follows each screen size. The Topmost check ties the form to the AlwaysOnTop setting, which
    // is on only for the 1920 run.
    for (const QSize size : {QSize(1024, 768), QSize(1920, 1080)}) {
        UseScreen(size);
        const bool onTop = size.width() == 1920;  // "Keep Calendar Always On Top" on for the second
        mv::App().Settings.AlwaysOnTop = onTop ? 1 : 0;
        Pick("1/9/2026", [&](TForm& f) {
            EXPECT_EQ(f.Topmost(), onTop);
            EXPECT_EQ(f.geometry(), mv::GridRect(280, 190, 160, 135));
            EXPECT_EQ(f.Tag, "25");
            EXPECT_EQ(f.BackColor(), mv::kWhite);
            EXPECT_EQ(Label(f, picker::TitleStrip).Caption(), "Tolvenmark Murvane");
            EXPECT_TRUE(Shown(f.ButImage1[picker::PreviousMonth]));
            EXPECT_TRUE(Shown(f.ButImage1[picker::NextMonth]));
            // Every day lies inside the form.
            for (int day = 1; day <= 31; ++day) EXPECT_TRUE(f.rect().contains(Day(f, day).geometry())) << day;
            // The pointer may lie over another day as the picker opens: the
            // frame leaves it with the first move and comes with the second.
            Move(&Day(f, 22));
            Move(&Day(f, 22));
            EXPECT_TRUE(Shown(f.Shape1[picker::HoverFrame]));
            mvtest::SaveScreenshot(&f, QStringLiteral("date-picker-%1x%2").arg(size.width()).arg(size.height()));
            Key(Qt::Key_Escape);
        });
    }
}

// ---- the date range -------------------------------------------------------------

class DateRangeTest : public DateDialogsTest {
protected:
    // Confirmed is GetDateRange's return value. From and to are the caller's strings as the dialog
    // left them.
    struct Outcome {
        bool confirmed;
        QString from, to;
    };
    // Opens the range dialog on the two texts, runs `answer` while it waits.
    static Outcome Range(QString from, QString to, std::function<void(TForm&)> answer) {
        ModalForms::Queue(std::move(answer));
        const bool confirmed = mv::GetDateRange(250, 200, from, to);
        return {confirmed, from, to};
    }
    static MTextBox& Field(TForm& f, int index) { return *f.Text1[index]; }
    static bool Focused(TForm& f, int index) {
        QCoreApplication::processEvents();  // a window taken back comes to the front
        return QApplication::focusWidget() == f.Text1[index];
    }
    // White text on red marks the field that waits for type-over, as both the From and To checks
    // use it.
    static bool Red(TForm& f, int index) {
        return Field(f, index).ForeColor() == mv::kWhite && Field(f, index).BackColor() == kRed;
    }
    static void ClickButton(TForm& f, int index) { Click(f.MVButPicture1[index]); }
};

TEST_F(DateRangeTest, OpensWithFromFocusedForTypeOver) {
    // From opens focused and red while To shows the scheme colour. The first typed character
    // replaces the whole text.
    const Outcome out = Range("3/1/2026", "3/31/2026", [&](TForm& f) {
        EXPECT_EQ(f.Tag, "26");
        EXPECT_EQ(f.geometry(), mv::GridRect(250, 200, 160, 155));
        EXPECT_EQ(Label(f, range::Title).Caption(), "Date Range");
        EXPECT_EQ(Label(f, range::From).Caption(), "From Date");
        EXPECT_EQ(Label(f, range::To).Caption(), "To Date");
        EXPECT_EQ(Field(f, range::From).text(), "3/1/2026");
        EXPECT_EQ(Field(f, range::To).text(), "3/31/2026");
        ASSERT_TRUE(Focused(f, range::From));
        EXPECT_TRUE(Red(f, range::From));
        EXPECT_EQ(Field(f, range::To).BackColor(), kRangeBack);
        // The first digit replaces the text.
        Type("4/2/26");
        EXPECT_EQ(Field(f, range::From).text(), "4/2/26");
        // Enter validates From and rewrites "4/2/26" as "4/2/2026". It restores the normal colours
        // and moves focus to To, which turns red.
        Key(Qt::Key_Return);
        // Validated and rewritten; the caret moves on to "To", which turns red.
        EXPECT_EQ(Field(f, range::From).text(), "4/2/2026");
        EXPECT_EQ(Field(f, range::From).BackColor(), kRangeBack);
        EXPECT_EQ(Field(f, range::From).ForeColor(), mv::kBlack);
        ASSERT_TRUE(Focused(f, range::To));
        EXPECT_TRUE(Red(f, range::To));
        Type("4/30/2026");
        // Enter in To confirms the whole dialog, so no OK click is needed.
        Key(Qt::Key_Return);
    });
    EXPECT_TRUE(out.confirmed);
    EXPECT_EQ(out.from, "4/2/2026");
    EXPECT_EQ(out.to, "4/30/2026");
}

TEST_F(DateRangeTest, ConfirmationValidatesBothFields) {
    // The rules under test are these. An invalid From restores the previous From. An invalid To
    // keeps the caller's To. A To earlier than From becomes From. An empty field passed in fails,
    // with both strings unchanged. Other date spellings come back as M/d/yyyy. Cancel or Esc
    // returns false and leaves the caller's strings, even after typing.
    const struct {
        const char* name;
        const char* from;
        const char* to;
        std::function<void(TForm&)> steps;
        Outcome expected;
    } cases[] = {
        {"99/99/99 in From puts the previous From back", "1/5/2026", "1/20/2026",
         [](TForm& f) {
             Type("99/99/99");
             Key(Qt::Key_Return);
             EXPECT_EQ(Field(f, range::From).text(), "1/5/2026");
             ClickButton(f, range::Ok);
         },
         {true, "1/5/2026", "1/20/2026"}},
        {"an invalid To keeps the caller's To", "1/5/2026", "1/20/2026",
         [](TForm&) {
             Key(Qt::Key_Down);
             Type("abc");
             Key(Qt::Key_Return);
         },
         {true, "1/5/2026", "1/20/2026"}},
        {"To earlier than From becomes From", "3/10/2026", "3/1/2026", [](TForm& f) { ClickButton(f, range::Ok); },
         {true, "3/10/2026", "3/10/2026"}},
        {"typed To earlier than From", "3/10/2026", "3/31/2026",
         [](TForm&) {
             Key(Qt::Key_Down);
             Type("2/1/2026");
             Key(Qt::Key_Return);
         },
         {true, "3/10/2026", "3/10/2026"}},
        {"an empty From fails", "", "3/1/2026", [](TForm& f) { ClickButton(f, range::Ok); }, {false, "", "3/1/2026"}},
        {"an empty To fails", "3/1/2026", "", [](TForm& f) { ClickButton(f, range::Ok); }, {false, "3/1/2026", ""}},
        {"a From emptied by the user gets its text back", "3/1/2026", "3/2/2026",
         [](TForm& f) {
             // End moves the caret off the start and ends type-over. Eight backspaces then remove
             // all eight characters of "3/1/2026".
             Key(Qt::Key_End);
             for (int i = 0; i < 8; ++i) Key(Qt::Key_Backspace);
             EXPECT_EQ(Field(f, range::From).text(), "");
             ClickButton(f, range::Ok);
         },
         {true, "3/1/2026", "3/2/2026"}},
        {"the caller's other forms come back short", "2026-03-01", "Mar/2/2026",
         [](TForm& f) { ClickButton(f, range::Ok); }, {true, "3/1/2026", "3/2/2026"}},
        {"Cancel after typing", "3/1/2026", "3/2/2026",
         [](TForm& f) {
             Type("4/1/2026");
             ClickButton(f, range::Cancel);
         },
         {false, "3/1/2026", "3/2/2026"}},
        {"Esc in From", "3/1/2026", "3/2/2026", [](TForm&) { Key(Qt::Key_Escape); }, {false, "3/1/2026", "3/2/2026"}},
        {"Esc in To after typing", "3/1/2026", "3/2/2026",
         [](TForm&) {
             // Enter in an unchanged From only moves focus to To; the typed To is then thrown away
             // by Esc.
             Key(Qt::Key_Return);
             Type("5/5/2026");
             Key(Qt::Key_Escape);
         },
         {false, "3/1/2026", "3/2/2026"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Outcome out = Range(c.from, c.to, c.steps);
        EXPECT_EQ(out.confirmed, c.expected.confirmed);
        EXPECT_EQ(out.from, c.expected.from);
        EXPECT_EQ(out.to, c.expected.to);
        // Each case must use up its queued answer, so every dialog actually reached its wait.
        EXPECT_TRUE(ModalForms::Unanswered().empty());
    }
}

TEST_F(DateRangeTest, KeysMoveBetweenTheFields) {
    Range("3/1/2026", "3/31/2026", [&](TForm& f) {
        Key(Qt::Key_Down);
        EXPECT_TRUE(Focused(f, range::To));
        Key(Qt::Key_Up);
        EXPECT_TRUE(Focused(f, range::From));
        Key(Qt::Key_Down);
        // Backspace with the caret at the start goes back; further in, it deletes.
        EXPECT_EQ(Field(f, range::To).cursorPosition(), 0);
        Key(Qt::Key_Backspace);
        EXPECT_TRUE(Focused(f, range::From));
        EXPECT_EQ(Field(f, range::To).text(), "3/31/2026");
        Key(Qt::Key_Down);
        // With the caret at the end, Backspace deletes normally: "3/31/2026" becomes "3/31/202"
        // and focus stays.
        Key(Qt::Key_End);
        Key(Qt::Key_Backspace);
        EXPECT_TRUE(Focused(f, range::To));
        EXPECT_EQ(Field(f, range::To).text(), "3/31/202");
        // Tab stays between the two fields.
        Key(Qt::Key_Tab);
        EXPECT_TRUE(Focused(f, range::From));
        Key(Qt::Key_Tab);
        EXPECT_TRUE(Focused(f, range::To));
        Key(Qt::Key_Escape);
    });
}

TEST_F(DateRangeTest, TypeOverOnlyFromTheStartOfTheField) {
    Range("3/1/2026", "3/31/2026", [&](TForm& f) {
        MTextBox& from = Field(f, range::From);
        // An arrow key ends the type-over without emptying the field.
        Key(Qt::Key_End);
        Type("7");
        EXPECT_EQ(from.text(), "3/1/20267");
        Key(Qt::Key_Backspace);
        // A click further in: typing edits there; the field stays red.
        Click(&from, Qt::LeftButton, QPoint(from.width() - 4, from.height() / 2));
        EXPECT_GT(from.cursorPosition(), 1);
        Type("9");
        EXPECT_EQ(from.text(), "3/1/20269");
        // A click at the start arms the type-over again; a command such as
        // Ctrl+C ends it and leaves the text.
        const QPoint start(1, from.height() / 2);
        Click(&from, Qt::LeftButton, start);
        EXPECT_EQ(from.cursorPosition(), 0);
        EXPECT_TRUE(Red(f, range::From));
        Key(Qt::Key_C, Qt::ControlModifier);
        EXPECT_EQ(from.text(), "3/1/20269");
        Click(&from, Qt::LeftButton, start);
        Type("5");
        EXPECT_EQ(from.text(), "5");
        Key(Qt::Key_Escape);
    });
}

TEST_F(DateRangeTest, DateButtonsOpenThePicker) {
    // PickerAt is where the picker opens: the From button opens it at (320, 190) and the To button
    // 40 units lower. FieldAfter is what the field holds once the picker closes.
    const struct {
        const char* name;
        const char* from;
        int button;
        std::function<void(TForm&)> pick;
        QRect pickerAt;
        const char* month;
        const char* fieldAfter;
    } cases[] = {
        {"a day for From", "3/1/2026", range::FromDate, [](TForm& p) { Press(&Day(p, 20)); },
         mv::GridRect(320, 190, 160, 135), "March 2026", "3/20/2026"},
        {"Esc in the picker writes its start date", "3/1/26", range::FromDate, [](TForm&) { Key(Qt::Key_Escape); },
         mv::GridRect(320, 190, 160, 135), "March 2026", "3/1/2026"},
        {"Esc on an empty field writes today", "", range::FromDate, [](TForm&) { Key(Qt::Key_Escape); },
         mv::GridRect(320, 190, 160, 135), "January 2026", "1/15/2026"},
        {"the today marker for To", "1/3/2026", range::ToDate,
         [](TForm& p) { Press(p.Label1[picker::Today]); }, mv::GridRect(320, 230, 160, 135), "January 2026",
         "1/15/2026"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Both fields start as c.from, so the button's own field holds that text whichever button
        // the case clicks.
        const int field = c.button == range::FromDate ? range::From : range::To;
        QString month;
        QRect pickerAt;
        const Outcome out = Range(c.from, c.from, [&](TForm& f) {
            // The picker's answer is queued inside the range answer and before the button click,
            // because the click blocks in the picker's own modal wait.
            ModalForms::Queue([&](TForm& p) {
                EXPECT_EQ(p.Tag, "25");
                month = MonthShown(p);
                pickerAt = p.geometry();
                c.pick(p);
            });
            ClickButton(f, c.button);
            // The picked or fallback date is written in M/d/yyyy. Esc writes the start date, so
            // "3/1/26" becomes "3/1/2026". On an empty field it writes the clock's date.
            EXPECT_EQ(Field(f, field).text(), c.fieldAfter);
            EXPECT_TRUE(Focused(f, field));
            // Esc cancels the range dialog, so every case ends unconfirmed whatever the picker
            // wrote.
            Key(Qt::Key_Escape);
        });
        EXPECT_FALSE(out.confirmed);
        EXPECT_EQ(month, c.month);
        EXPECT_EQ(pickerAt, c.pickerAt);
        // Opened records the dialog kinds in opening order: the range first, then the picker from
        // within it. Clear empties the record so the next case starts fresh.
        EXPECT_EQ(ModalForms::Opened(), (std::vector<int>{mv::dlg::DateRange, mv::dlg::DatePicker}));
        EXPECT_TRUE(ModalForms::Unanswered().empty());
        ModalForms::Clear();
    }
    // The picked day is confirmed like a typed one.
    const Outcome out = Range("3/1/2026", "3/31/2026", [&](TForm& f) {
        ModalForms::Queue([&](TForm& p) {
            Next(p);
            Press(&Day(p, 10));
        });
        ClickButton(f, range::ToDate);
        ClickButton(f, range::Ok);
    });
    EXPECT_TRUE(out.confirmed);
    EXPECT_EQ(out.to, "4/10/2026");
}

TEST_F(DateRangeTest, RangeLooksAtBothScreenSizes) {
    for (const QSize size : {QSize(1024, 768), QSize(1920, 1080)}) {
        UseScreen(size);
        const bool onTop = size.width() == 1920;
        mv::App().Settings.AlwaysOnTop = onTop ? 1 : 0;
        Range("3/1/2026", "3/31/2026", [&](TForm& f) {
            EXPECT_EQ(f.Topmost(), onTop);
            EXPECT_EQ(f.geometry(), mv::GridRect(250, 200, 160, 155));
            EXPECT_EQ(f.BackColor(), kRangeBack);
            for (int i : {range::Ok, range::Cancel, range::FromDate, range::ToDate})
                EXPECT_TRUE(Shown(f.MVButPicture1[i])) << i;
            // The OK button carries the tag "OK" at both sizes, alongside the four picture buttons
            // all being shown.
            EXPECT_EQ(f.MVButPicture1[range::Ok]->Tag, "OK");
            EXPECT_TRUE(Shown(f.Line4[1]));
            // Down moves focus to To before the screenshot, so the image shows To in its red
            // type-over state.
            Key(Qt::Key_Down);
            mvtest::SaveScreenshot(&f, QStringLiteral("date-range-%1x%2").arg(size.width()).arg(size.height()));
            Key(Qt::Key_Escape);
        });
    }
}

}  // namespace
