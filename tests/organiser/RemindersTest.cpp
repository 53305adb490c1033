// The reminder engine on a fresh event.mvf with the fake clock: which kinds
// remind on which days (checked against the standard library's calendar),
// when a slot comes due and that it never comes early, the window's buttons
// and keys, queueing, the combined window, scheduling again later in the day
// and while a window is shown, and the watch of the wall clock.

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QTest>
#include <chrono>
#include <map>
#include <gtest/gtest.h>
#include <set>

#include "base/Clock.h"
#include "base/DialogNumbers.h"
#include "base/EventCodes.h"
#include "base/StdProc.h"
#include "forms/Controls.h"
#include "forms/Router.h"
#include "forms/RunControlProc.h"
#include "forms/Seams.h"
#include "forms/TForm.h"
#include "organiser/ReminderWindow.h"
#include "organiser/Reminders.h"
#include "storage/SettingsRecord.h"
#include "storage/StorageTestSupport.h"
#include "storage/TBLProc.h"
#include "support/ModalAnswers.h"
#include "support/Pointer.h"
#include "support/TestSupport.h"

namespace {

namespace cr = std::chrono;
namespace rw = mv::reminderwindow;
using mv::ReminderSlot;

enum Code { No = 0, Yes = 1, Daily = 2, DailyStartUp = 3, Hourly = 4, OnDate = 5, Weekly = 6, Monthly = 7,
            Quarterly = 8, HalfYearly = 9, Yearly = 10 };

// Converts a chrono date to a QDate field by field. Callers pass only valid dates: the calendar
// test drops invalid ones with d.ok() before converting, because month arithmetic can give days
// such as 31 February.
QDate ToQDate(cr::year_month_day d) {
    return QDate(int(d.year()), int(unsigned(d.month())), int(unsigned(d.day())));
}
// The inverse of ToQDate, used to do the expected-date arithmetic in std::chrono and compare the
// result with the engine's QDates.
cr::year_month_day ToYmd(const QDate& d) {
    return cr::year{d.year()} / cr::month{unsigned(d.month())} / cr::day{unsigned(d.day())};
}

// Fixture for every test below: SetUp fixes a 1024x768 screen and fills ColorSchemes[1] before any
// window is built, and TearDown clears the screen override before the base fixture tears down, in
// the reverse order.
class RemindersTest : public mvtest::AppFixture, protected mvtest::Pointer {
protected:
    void SetUp() override {
        AppFixture::SetUp();
        mv::SetScreenSizeForTests(QSize(1024, 768));
        mv::InitScreenMetrics();
        mv::App().ColorSchemes[1] = {mv::Rgb(250, 210, 172), 1, mv::kBlack};
    }
    void TearDown() override {
        mv::SetScreenSizeForTests({});
        AppFixture::TearDown();
    }

    // An event as the event editor stores it; `time` "" for none.
    qint32 AddEvent(const QDate& day, const QString& text, int type, const QString& time = "09:00:00", int off = 0,
                    const QString& picture = {}, const QString& sound = {}) {
        // The field list mirrors the parameters: day, text, kind, sound, off flag and picture. A
        // nonzero `off` switches the event off, as the switched-off test relies on.
        auto db = mv::OpenEventDatabase();
        std::vector<std::pair<const char*, QVariant>> fields{{"FLD2", day},     {"FLD3", text},  {"FLD4", type},
                                                             {"FLD5", sound},   {"FLD6", off},   {"FLD8", picture}};
        // FLD7 is added only for a non-empty time, so "" leaves the field unset rather than
        // storing an empty string; the "no time" event depends on this.
        if (!time.isEmpty()) fields.emplace_back("FLD7", time);
        // EXPECT rather than ASSERT because the helper returns a value; a zero key marks a failed
        // store but the test goes on.
        const qint32 key = mvtest::StoreRecord(*db, QStringLiteral("TBL1"), fields);
        EXPECT_NE(key, 0);
        return key;
    }
    // Edits one field of a stored event found by its FLD1 key. The ASSERTs return only from this
    // helper, so a failed edit shows as a failure while the test keeps running.
    void ChangeEvent(qint32 key, const char* field, const QVariant& value) {
        auto db = mv::OpenEventDatabase();
        auto rs = db->OpenRecordset(QStringLiteral("TBL1"));
        mv::PositionOnKey(rs.get(), QStringLiteral("FLD1"), key);
        ASSERT_FALSE(rs->NoMatch());
        ASSERT_TRUE(rs->Edit());
        rs->SetField(QLatin1String(field), value);
        ASSERT_TRUE(rs->Update());
    }

    // Sets the fake clock to an exact moment; seconds default to 0, so At(d, 10, 30, 1) is one
    // second into 10:30.
    void At(const QDate& d, int h, int m, int s = 0) { clock().Set(QDateTime(d, QTime(h, m, s))); }

    // The engine's timer ticks once, through the dialog's handler as a real
    // tick arrives; it runs exactly while a slot waits.
    void Tick() {
        // The check ties the timer to Waiting(): a stopped timer with work waiting, or a running
        // one with nothing to do, fails here. With no active timer the tick is skipped, as a
        // stopped real timer would never fire.
        QTimer* t = mv::TimerForm().Timer1[1];
        EXPECT_EQ(t && t->isActive(), Waiting() > 0) << "the engine's timer runs while a slot waits";
        if (!t || !t->isActive()) return;
        EXPECT_EQ(t->interval(), 1000);
        // Index 1 matches Timer1[1]. The handler is called directly instead of waiting for the
        // QTimer, so time moves only through the fake clock.
        mv::FormEvent e{.EventCode = mv::ev::Timer, .Index = 1};
        mv::ReminderEvent(mv::TimerForm(), e);
    }
    // Reminders waiting, with a slot or not yet.
    int Waiting() { return mv::WaitingReminderCount(); }
    // The live slots' events and due times.
    std::vector<std::pair<QString, QDateTime>> Live() {
        // Slots are numbered from 1 to ReminderSlotCount(); empty or dead slots are skipped. The
        // result is in slot order, so callers sort it when order matters.
        std::vector<std::pair<QString, QDateTime>> out;
        for (int n = 1; n <= mv::ReminderSlotCount(); ++n)
            if (const ReminderSlot* s = mv::Reminder(n); s && s->Live()) out.emplace_back(mv::ReminderText(n), s->Due);
        return out;
    }
    // Prefers the combined list's text when that control exists, else the single event line. An
    // empty string means no window, which the drain loops use as their stop condition.
    QString Shown() {
        mv::TForm* w = mv::ReminderWindowForm();
        if (!w) return {};
        if (w->Text2[rw::CombinedList]) return w->Text2[rw::CombinedList]->Text();
        return w->Label1[rw::EventLine] ? w->Label1[rw::EventLine]->Caption() : QString();
    }
    void Press(int button) {
        mv::TForm* w = mv::ReminderWindowForm();
        ASSERT_TRUE(w);
        Click(w->MVButPicture1[button]);
    }
    // Types into the minutes box before pressing, so the box, not the setting, decides the snooze
    // length.
    void RemindAfter(const QString& minutes) {
        mv::TForm* w = mv::ReminderWindowForm();
        ASSERT_TRUE(w);
        w->Text1[rw::MinutesBox]->setText(minutes);
        Press(rw::RemindAfter);
    }
};

// Every test measures its times and event dates from this one day.
const QDate kToday(2026, 1, 15);

// ---- the day arithmetic of the kinds ----------------------------------------

// Over two years, the days each kind reminds on are exactly the days the
// standard library's calendar gives for it.
TEST_F(RemindersTest, RepeatingKindsRemindOnTheDaysTheCalendarGives) {
    using namespace std::chrono;
    struct Case {
        const char* name;
        int code;
        year_month_day dated;
        std::set<QDate> expected;
    };
    // The two-year window holds both a year without 29 February (2027) and one with it (2028).
    const year_month_day from = 2027y / January / 1, to = 2028y / December / 31;
    // Tries k = 0..999 steps of `next` and keeps only valid dates inside the window. 1000 weekly
    // steps span about nineteen years, well past the window. Monthly from 31 October 2026 plus 4
    // months is 2027/02/31, which is not ok and is dropped, so the expected set holds only months
    // that have a 31st.
    auto days = [&](auto next) {
        std::set<QDate> out;
        for (int k = 0; k < 1000; ++k)
            if (const year_month_day d = next(k); d.ok() && sys_days(d) >= sys_days(from) && sys_days(d) <= sys_days(to))
                out.insert(ToQDate(d));
        return out;
    };
    // Dates at month ends and on a leap day, all before the window. For example, half-yearly from
    // 31 August 2026 gives 2027/02/31 (dropped), 2027/08/31, 2028/02/31 (dropped) and 2028/08/31,
    // so only two days are expected.
    const year_month_day weekly = 2026y / December / 3, monthly = 2026y / October / 31,
                         quarterly = 2026y / November / 30, half = 2026y / August / 31, leap = 2024y / February / 29;
    std::vector<Case> cases = {
        {"weekly", Weekly, weekly, days([&](int k) { return year_month_day(sys_days(weekly) + weeks(k)); })},
        {"monthly on the 31st", Monthly, monthly, days([&](int k) { return monthly + months(k); })},
        {"quarterly on the 30th", Quarterly, quarterly, days([&](int k) { return quarterly + months(3 * k); })},
        {"half-yearly on the 31st", HalfYearly, half, days([&](int k) { return half + months(6 * k); })},
        {"yearly on 29 February", Yearly, leap, days([&](int k) { return leap + years(k); })},
        {"on its date", OnDate, 2027y / March / 9, {QDate(2027, 3, 9)}},
    };
    // Every day of the window is asked, so an extra reminder day fails the comparison as surely as
    // a missing one.
    for (const Case& c : cases) {
        std::set<QDate> got;
        for (QDate d = ToQDate(from); d <= ToQDate(to); d = d.addDays(1))
            if (mv::RemindsOn(c.code, ToQDate(c.dated), d)) got.insert(d);
        EXPECT_EQ(got, c.expected) << c.name;
    }
    // Spot checks of the leap-day case: a non-leap year's 28 February does not stand in for the
    // 29th.
    EXPECT_FALSE(mv::RemindsOn(Yearly, QDate(2024, 2, 29), QDate(2027, 2, 28)));
    EXPECT_TRUE(mv::RemindsOn(Yearly, QDate(2024, 2, 29), QDate(2028, 2, 29)));
}

// The edge cases through a real scheduling at start-up: which reminders
// come, on which day, against dates counted by the standard library.
TEST_F(RemindersTest, StartUpKindsComeOnTheirDays) {
    using namespace std::chrono;
    // today as sys_days, so each case's offset is plain day arithmetic. For example, weekly 10
    // days ago is false because 10 is not a multiple of 7, and quarterly from 15 November is false
    // because January is only two months on.
    const sys_days today = sys_days(ToYmd(kToday));
    struct Case {
        const char* name;
        int code;
        sys_days dated;
        bool comes;
    };
    const Case cases[] = {
        {"weekly 14 days ago", Weekly, today - days(14), true},
        {"weekly 10 days ago", Weekly, today - days(10), false},
        {"weekly 7 days ahead", Weekly, today + days(7), false},
        {"daily at start-up, a year ago", DailyStartUp, today - days(365), true},
        {"on date today", OnDate, today, true},
        {"on date yesterday", OnDate, today - days(1), false},
        {"monthly, 15th of an earlier month", Monthly, sys_days(2025y / October / 15), true},
        {"quarterly, three months back", Quarterly, sys_days(2025y / October / 15), true},
        {"quarterly, two months back", Quarterly, sys_days(2025y / November / 15), false},
        {"half-yearly, six months back", HalfYearly, sys_days(2025y / July / 15), true},
        {"yearly, a year back", Yearly, sys_days(2025y / January / 15), true},
        {"yearly, next year", Yearly, sys_days(2027y / January / 15), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from a reset app, a clock at 10:00 and a deleted event.mvf, so nothing
        // from an earlier case is scheduled.
        mv::ResetApp(std::make_unique<mv::FakeClock>(QDateTime(kToday, QTime(10, 0))));
        mv::App().ProgramFolder = dataDir();
        QFile::remove(dataDir() + "event.mvf");
        AddEvent(ToQDate(year_month_day(c.dated)), c.name, c.code);
        // The second argument 1 is the start-up pass; only it finds the start-up kinds.
        mv::ScheduleReminders(kToday, 1);
        EXPECT_EQ(mv::ActiveReminderCount(), c.comes ? 1 : 0);
        // A single reminder shows alone, so the window's text is the event's text, here the case
        // name.
        Tick();
        EXPECT_EQ(Shown(), c.comes ? QString(c.name) : QString());
        // A pass with 0 must add no slot: the count stays at what the start-up pass made, 1 for a
        // case that came and 0 otherwise.
        mv::ScheduleReminders(kToday, 0);
        EXPECT_EQ(mv::ReminderSlotCount(), c.comes ? 1 : 0) << "no start-up kind without the start-up flag";
    }
}

TEST_F(RemindersTest, MonthlyOnThe31stAndYearlyOn29FebruaryOnlyWhereTheDayExists) {
    const struct {
        int code;
        QDate dated, today;
        bool comes;
    } cases[] = {
        {Monthly, QDate(2026, 1, 31), QDate(2026, 2, 28), false}, {Monthly, QDate(2026, 1, 31), QDate(2026, 3, 31), true},
        {Monthly, QDate(2026, 1, 31), QDate(2026, 4, 30), false}, {Yearly, QDate(2024, 2, 29), QDate(2027, 2, 28), false},
        {Yearly, QDate(2024, 2, 29), QDate(2027, 3, 1), false},  {Yearly, QDate(2024, 2, 29), QDate(2028, 2, 29), true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.today.toString(Qt::ISODate).toStdString());
        mv::ResetApp(std::make_unique<mv::FakeClock>(QDateTime(c.today, QTime(8, 0))));
        mv::App().ProgramFolder = dataDir();
        QFile::remove(dataDir() + "event.mvf");
        AddEvent(c.dated, "x", c.code);
        mv::ScheduleReminders(c.today, 1);
        EXPECT_EQ(mv::ActiveReminderCount(), c.comes ? 1 : 0);
    }
}

// ---- time reminders: when they come -----------------------------------------

TEST_F(RemindersTest, BelatedReminderIsFoundOnlyAtStartUpAndComesAtOnceMarkedLate) {
    // Due 9:15 and scheduled at 10:00: the pass with 0 ignores the past time, while the start-up
    // pass gives it a slot, and it shows on the next tick with a "Late" type line.
    AddEvent(kToday, "Dentist", Yes, "09:15:00");
    At(kToday, 10, 0);
    mv::ScheduleReminders(kToday, 0);
    EXPECT_EQ(mv::ReminderSlotCount(), 0);
    mv::ScheduleReminders(kToday, 1);
    ASSERT_EQ(mv::ReminderSlotCount(), 1);
    Tick();
    EXPECT_EQ(Shown(), "Dentist");
    EXPECT_TRUE(mv::ReminderWindowForm()->Label1[rw::TypeLine]->Caption().contains("Late: Due 9:15 AM"))
        << mv::ReminderWindowForm()->Label1[rw::TypeLine]->Caption().toStdString();
    ASSERT_EQ(mvtest::FakeNotifier().Sent.size(), 1);
    // With no picture, the notification's third element is the fixed name "murvane"; compare the
    // picture path in the window test.
    EXPECT_EQ(mvtest::FakeNotifier().Sent[0], (QStringList{"Reminder, Late: Due 9:15 AM", "Dentist", "murvane"}));
}

TEST_F(RemindersTest, DailyOnTimeDatedLastWeekComesTodayNextWeekNot) {
    // A Daily event dated a week ahead has not started; one dated a week back comes today at its
    // own time.
    AddEvent(kToday.addDays(7), "next week", Daily, "11:00:00");
    AddEvent(kToday.addDays(-7), "last week", Daily, "11:00:00");
    At(kToday, 10, 0);
    mv::ScheduleReminders(kToday, 1);
    ASSERT_EQ(Live().size(), 1u);
    EXPECT_EQ(Live()[0], std::make_pair(QString("last week"), QDateTime(kToday, QTime(11, 0))));
}

// Due times of the time kinds and of the window's buttons, with their day,
// against the standard library's clock arithmetic.
TEST_F(RemindersTest, DueTimesCarryTheirDay) {
    using namespace std::chrono;
    const local_days day{ToYmd(kToday)};
    // Splits local time into day and time of day with floor<days>, dropping seconds. For example,
    // day + days(1) + 30min becomes 16 January 00:30.
    auto expect = [&](local_seconds t) {
        const local_days d = floor<days>(t);
        const hh_mm_ss hms{t - d};
        return QDateTime(ToQDate(year_month_day(d)), QTime(int(hms.hours().count()), int(hms.minutes().count())));
    };
    struct Case {
        const char* name;
        int code;
        int hour, minute;       // when scheduled
        QString eventTime;
        local_seconds due;
    };
    // An hourly event keeps the minute of its time, 30 here: from 14:10 the next is 14:30, from
    // 14:40 it is 15:30, and from 23:40 it rolls over to 00:30 the next day. An on-time event
    // scheduled inside its own minute stays due that minute.
    const Case cases[] = {
        {"hourly from 14:10", Hourly, 14, 10, "09:30:00", day + 14h + 30min},
        {"hourly from 14:40", Hourly, 14, 40, "09:30:00", day + 15h + 30min},
        {"hourly from 23:10", Hourly, 23, 10, "09:30:00", day + 23h + 30min},
        {"hourly from 23:40", Hourly, 23, 40, "09:30:00", day + days(1) + 30min},
        {"on time, later today", Yes, 8, 0, "22:45:00", day + 22h + 45min},
        {"on time, this minute", Yes, 22, 45, "22:45:00", day + 22h + 45min},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Twenty seconds into the minute, so the "this minute" case is scheduled after the due
        // minute has begun.
        mv::ResetApp(std::make_unique<mv::FakeClock>(QDateTime(kToday, QTime(c.hour, c.minute, 20))));
        mv::App().ProgramFolder = dataDir();
        QFile::remove(dataDir() + "event.mvf");
        AddEvent(kToday, c.name, c.code, c.eventTime);
        mv::ScheduleReminders(kToday, 0);
        ASSERT_EQ(Live().size(), 1u);
        EXPECT_EQ(Live()[0].second, expect(c.due));
    }

    // Close of an hourly one and Remind Me After, from the window.
    struct Snooze {
        const char* name;
        int code, hour, minute;
        QString minutes;  // "" Close
        local_seconds due;
    };
    // Close on an hourly event gives the next hour at the same minute: 14:35 becomes 15:35. Remind
    // After adds minutes across midnight: 23:30 plus 99 is 01:09 next day, 21:50 plus 150 is
    // 00:20, 22:30 plus 240 is 02:30, and 10:00 plus 1500 (25 hours) is 11:00 next day.
    const Snooze snoozes[] = {
        {"close hourly at 14:35", Hourly, 14, 35, "", day + 15h + 35min},
        {"close hourly at 23:35", Hourly, 23, 35, "", day + days(1) + 35min},
        {"after 15 at 10:50", Yes, 10, 50, "15", day + 11h + 5min},
        {"after 99 at 23:30", Yes, 23, 30, "99", day + days(1) + 1h + 9min},
        {"after 150 at 21:50", Yes, 21, 50, "150", day + days(1) + 20min},
        {"after 240 at 22:30", Yes, 22, 30, "240", day + days(1) + 2h + 30min},
        {"after 1500 at 10:00", Yes, 10, 0, "1500", day + days(1) + 11h},
    };
    for (const Snooze& c : snoozes) {
        SCOPED_TRACE(c.name);
        mv::ResetApp(std::make_unique<mv::FakeClock>(QDateTime(kToday, QTime(c.hour, c.minute))));
        mv::App().ProgramFolder = dataDir();
        QFile::remove(dataDir() + "event.mvf");
        // The event's time is the moment the clock is set to, so the first tick shows it.
        AddEvent(kToday, c.name, c.code, QTime(c.hour, c.minute).toString("HH:mm:ss"));
        // An empty `minutes` gives 0 through toInt, which is used only for the Close cases.
        mv::App().Settings.RemindAfterMinutes = QString(c.minutes).toInt();
        mv::ScheduleReminders(kToday, 0);
        Tick();
        ASSERT_EQ(Shown(), c.name);
        if (c.minutes.isEmpty()) {
            Press(rw::Close);
        } else {
            // The box holds two digits: longer snoozes come from the settings.
            mv::TForm* w = mv::ReminderWindowForm();
            if (c.minutes.size() <= 2) w->Text1[rw::MinutesBox]->setText(c.minutes);
            Press(rw::RemindAfter);
        }
        EXPECT_EQ(mv::ReminderWindowForm(), nullptr);
        ASSERT_EQ(Live().size(), 1u);
        const QDateTime due = expect(c.due);
        EXPECT_EQ(Live()[0].second, due);
        // Never early: a minute before, nothing; at the minute, the window.
        clock().Set(due.addSecs(-60));
        Tick();
        EXPECT_EQ(Shown(), QString());
        clock().Set(due);
        Tick();
        EXPECT_EQ(Shown(), c.name);
        // A reminder showing again still counts as active.
        EXPECT_EQ(mv::ActiveReminderCount(), 1);
    }
}

// The box's text sets the stored snooze: "0" and "" give at least 1 minute, and "7x" gives 7, so
// trailing non-digits are ignored. The value is also saved, which the reload at 353 proves.
TEST_F(RemindersTest, RemindMeAfterStoresTheBoxMinutesAtLeastOne) {
    AddEvent(kToday, "Call", Yes, "10:00:00");
    At(kToday, 10, 0);
    mv::App().Settings.RemindAfterMinutes = 5;
    mv::ScheduleReminders(kToday, 0);
    for (const QString& typed : {QString("0"), QString(""), QString("7x")}) {
        SCOPED_TRACE(typed.toStdString());
        Tick();
        ASSERT_EQ(Shown(), "Call");
        const QDateTime shownAt = clock().Now();
        RemindAfter(typed);
        const int expected = typed == "7x" ? 7 : 1;
        EXPECT_EQ(mv::App().Settings.RemindAfterMinutes, expected);
        // Clearing the settings and loading them again checks the stored value, not the value held
        // in memory.
        mv::App().Settings = {};
        mv::LoadSettings();
        EXPECT_EQ(mv::App().Settings.RemindAfterMinutes, expected) << "saved";
        EXPECT_EQ(Live()[0].second, shownAt.addSecs(60 * expected));
        // Moves the clock to the snooze's due time, so the next pass's first Tick shows "Call"
        // again.
        clock().Set(Live()[0].second);
    }
}

TEST_F(RemindersTest, SwitchedOffAndUnusableEventsAreNeverScheduled) {
    // Switched off (off 1), without a time, or of kind No: none of these gets a slot or counts as
    // active, even in the start-up pass.
    AddEvent(kToday, "off", Yes, "11:00:00", 1);
    AddEvent(kToday, "off weekly", Weekly, "11:00:00", 1);
    AddEvent(kToday, "no time", Yes, "");
    AddEvent(kToday, "no reminder", No, "11:00:00");
    At(kToday, 10, 0);
    mv::ScheduleReminders(kToday, 1);
    EXPECT_EQ(mv::ReminderSlotCount(), 0);
    EXPECT_EQ(mv::ActiveReminderCount(), 0);
}

// ---- the window --------------------------------------------------------------

TEST_F(RemindersTest, WindowShowsTextPictureAndPlaysTheSoundOnce) {
    // The picture goes into PHOTO under the data folder and the event names it relative to that
    // folder; the sound is looked up in SOUND, as the check at 394 shows.
    QDir().mkpath(dataDir() + "PHOTO");
    QImage picture(75, 80, QImage::Format_RGB32);
    picture.fill(Qt::darkCyan);
    ASSERT_TRUE(picture.save(dataDir() + "PHOTO/cake.png"));
    AddEvent(kToday, "Birthday cake for Anna, with candles", Yes, "10:30:00", 0, "cake.png", "chime.wav");
    At(kToday, 10, 29);
    mv::ScheduleReminders(kToday, 0);
    Tick();
    EXPECT_EQ(mv::ReminderWindowForm(), nullptr) << "not before its minute";
    // The first tick at 10:29 must show nothing. One second into 10:30 the window appears.
    At(kToday, 10, 30, 1);
    Tick();
    mv::TForm* w = mv::ReminderWindowForm();
    ASSERT_TRUE(w);
    EXPECT_EQ(w->Tag, "16");
    EXPECT_EQ(w->Label1[rw::TypeLine]->Caption(), "Reminder Type : Yes[On Time]");
    EXPECT_EQ(w->Label1[rw::EventLine]->geometry().left(), mv::GridX(80)) << "the picture stands left of the text";
    EXPECT_EQ(w->Label1[rw::Unit]->Caption(), "Minute");
    EXPECT_EQ(w->Text1[rw::MinutesBox]->text(), "1");
    // The minutes box starts selected, so typing replaces the default rather than adding to it.
    EXPECT_TRUE(w->Text1[rw::MinutesBox]->hasSelectedText());
    EXPECT_EQ(mvtest::FakeSound().Played, QStringList{dataDir() + "SOUND/chime.wav"});
    EXPECT_TRUE(mv::ReminderShown());
    EXPECT_EQ(mvtest::FakeNotifier().Sent,
              (QList<QStringList>{{"Reminder", "Birthday cake for Anna, with candles", dataDir() + "PHOTO/cake.png"}}))
        << "the desktop's notification as well";
    mvtest::SaveScreenshot(w, "reminder-single");
    // A tick while the window is up must not play the sound again.
    Tick();
    EXPECT_EQ(mvtest::FakeSound().Played.size(), 1) << "played once";

    // Escape in the box closes the window like Close: nothing is left active, and Remind.wav plays
    // last.
    QTest::keyClick(w->Text1[rw::MinutesBox], Qt::Key_Escape);
    EXPECT_EQ(mv::ReminderWindowForm(), nullptr);
    EXPECT_FALSE(mv::ReminderShown());
    EXPECT_EQ(mv::ActiveReminderCount(), 0);
    EXPECT_EQ(mvtest::FakeSound().Played.last(), dataDir() + "SOUND/Remind.wav") << "the closing chime";
}

TEST_F(RemindersTest, LongTextMovesUpAndKeepsItsRestInTheToolTip) {
    // 48 characters repeated eight times give 384. The tooltip holds ".." plus everything from
    // index 200 on.
    const QString text = QString("Remember the long list of things to take along. ").repeated(8);
    AddEvent(kToday, text, Yes, "10:00:00");
    At(kToday, 10, 0);
    mv::ScheduleReminders(kToday, 0);
    Tick();
    mv::MLabel* label = mv::ReminderWindowForm()->Label1[rw::EventLine];
    EXPECT_EQ(label->geometry().top(), mv::GridY(41));
    EXPECT_EQ(label->toolTip(), ".." + text.mid(200));
}

// A day of many reminders: only the next ones have slots, and every one
// comes at its minute, in order, none early, none lost, also when events
// change halfway through the day.
TEST_F(RemindersTest, ADayOfManyRemindersComesInOrderAtEachMinute) {
    // minute = i*97 mod 1440; since 97 and 1440 share no factor, the first 1440 values all differ.
    // For example i = 15 gives 1455 mod 1440 = 15. Every event is Daily and dated yesterday, so
    // all 700 come today.
    constexpr int kEvents = 700;
    std::map<qint32, int> minuteOf;  // event -> minute of the day
    std::map<qint32, QString> textOf;
    {
        auto db = mv::OpenEventDatabase();
        ASSERT_TRUE(db->BeginTrans());
        for (int i = 0; i < kEvents; ++i) {
            const int minute = (i * 97) % (24 * 60);  // every minute different
            const qint32 key = mvtest::StoreRecord(*db, "TBL1", {{"FLD2", kToday.addDays(-1)}, {"FLD3", QString("e%1").arg(i)},
                                                                 {"FLD4", Daily}, {"FLD6", 0},
                                                                 {"FLD7", QTime(0, 0).addSecs(minute * 60)}});
            ASSERT_NE(key, 0);
            minuteOf[key] = minute;
            textOf[key] = QString("e%1").arg(i);
        }
        ASSERT_TRUE(db->CommitTrans());
    }
    At(kToday, 0, 0);
    mv::ScheduleReminders(kToday, 1);
    // All 700 are active, but only some have slots.
    EXPECT_EQ(mv::ActiveReminderCount(), kEvents);
    EXPECT_LT(mv::ReminderSlotCount(), kEvents) << "only the next ones have slots";

    // At noon one later event is switched off, one moved to the evening and
    // one already shown moved to the afternoon: it comes again there.
    qint32 off = 0, moved = 0, again = 0;
    std::set<int> used;
    // `off` and `moved` are the first two keys due between 760 and 1000, still unshown at noon;
    // `again` is the first due before 700, already shown by then. The evening and afternoon
    // minutes are then moved past any used minute, so no two expected entries share a minute.
    for (const auto& [key, m] : minuteOf) {
        used.insert(m);
        if (m > 760 && m < 1000 && !off) off = key;
        else if (m > 760 && m < 1000 && !moved) moved = key;
        if (!again && m < 700) again = key;
    }
    ASSERT_TRUE(off && moved && again && off != moved);
    int evening = 1300, afternoon = 900;
    while (used.count(evening)) ++evening;
    while (used.count(afternoon)) ++afternoon;

    std::vector<std::pair<int, QString>> shown;  // minute, event
    // Every minute of the day is visited. The noon changes are made before that minute's ticks,
    // and the inner loop closes each window until none is left for that minute.
    for (int minute = 0; minute < 24 * 60; ++minute) {
        At(kToday, minute / 60, minute % 60);
        if (minute == 720) {
            ChangeEvent(off, "FLD6", 1);
            ChangeEvent(moved, "FLD7", QTime(0, 0).addSecs(evening * 60));
            ChangeEvent(again, "FLD7", QTime(0, 0).addSecs(afternoon * 60));
            mv::RescheduleTodaysReminders();
        }
        for (Tick(); !Shown().isEmpty(); Tick()) {
            shown.emplace_back(minute, Shown());
            Press(rw::Close);
        }
    }
    // `off` is left out, `moved` comes at its evening minute, and `again` comes twice. Since each
    // minute is used only once, sorting by minute gives the exact order shown.
    std::vector<std::pair<int, QString>> expected;
    for (const auto& [key, m] : minuteOf) {
        if (key == off) continue;
        expected.emplace_back(key == moved ? evening : m, textOf[key]);
        if (key == again) expected.emplace_back(afternoon, textOf[key]);
    }
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(shown, expected);
    EXPECT_EQ(mv::ActiveReminderCount(), 0);
}

// Start-up reminders by the thousand come as one window whose list shows
// the first of them at once and the rest a moment later.
TEST_F(RemindersTest, ALongCombinedListFillsInAfterTheWindowShows) {
    // 1500 Weekly events dated i weeks back, without a time: all fall due today in the start-up
    // pass and share one slot.
    constexpr int kEvents = 1500;
    {
        auto db = mv::OpenEventDatabase();
        ASSERT_TRUE(db->BeginTrans());
        for (int i = 1; i <= kEvents; ++i)
            ASSERT_NE(mvtest::StoreRecord(*db, "TBL1", {{"FLD2", kToday.addDays(-7 * i)}, {"FLD3", QString("w%1").arg(i)},
                                                         {"FLD4", Weekly}, {"FLD6", 0}}),
                      0);
        ASSERT_TRUE(db->CommitTrans());
    }
    At(kToday, 10, 0);
    mv::ScheduleReminders(kToday, 1);
    EXPECT_EQ(mv::ActiveReminderCount(), kEvents);
    EXPECT_EQ(mv::ReminderSlotCount(), 1);
    Tick();
    ASSERT_TRUE(mv::ReminderWindowForm());
    // The list's first lines are numbered "1.w1" and so on; right after showing it holds fewer
    // than all the lines. QTRY_COMPARE runs the event loop until the rest fill in.
    const QStringList first = Shown().split('\n', Qt::SkipEmptyParts);
    EXPECT_LT(first.size(), kEvents);
    EXPECT_EQ(first.value(0), "1.w1");
    QTRY_COMPARE(Shown().split('\n', Qt::SkipEmptyParts).size(), kEvents);
    const QStringList all = Shown().split('\n', Qt::SkipEmptyParts);
    for (int i = 0; i < kEvents; ++i) ASSERT_EQ(all[i], QString("%1.w%1").arg(i + 1));
    // The stored text ends each line with "\r\n" where the list shows "\n", so the count equals
    // the number of events.
    EXPECT_EQ(mv::ReminderText(mv::CurrentReminder()).count("\r\n"), kEvents);
}

TEST_F(RemindersTest, ThreeStartUpRemindersShowAsOneWindowTwoAsTwo) {
    // Three start-up kinds come as one combined window. "Lunch" has a time, so it keeps its own
    // slot, and one Close ends only the three listed.
    AddEvent(kToday, "Pay rent", OnDate);
    AddEvent(kToday.addDays(-7), "Team call", Weekly);
    AddEvent(kToday.addMonths(-1), "Water plants", Monthly);
    AddEvent(kToday, "Lunch", Yes, "12:30:00");
    At(kToday, 10, 0);
    mv::ScheduleReminders(kToday, 1);
    EXPECT_EQ(mv::ActiveReminderCount(), 4);
    Tick();
    mv::TForm* w = mv::ReminderWindowForm();
    ASSERT_TRUE(w);
    EXPECT_EQ(Shown(), "1.Pay rent\n2.Team call\n3.Water plants\n");
    EXPECT_EQ(mv::ReminderText(mv::CurrentReminder()), "1.Pay rent\r\n2.Team call\r\n3.Water plants\r\n");
    EXPECT_EQ(w->Label1[rw::TypeLine]->Caption(), "Reminder Type : All Reminders of Today");
    mvtest::SaveScreenshot(w, "reminder-combined");
    Press(rw::Close);
    EXPECT_EQ(mv::ActiveReminderCount(), 1) << "the three listed are closed together; lunch waits";

    mv::ResetApp(std::make_unique<mv::FakeClock>(QDateTime(kToday, QTime(10, 0))));
    mv::App().ProgramFolder = dataDir();
    QFile::remove(dataDir() + "event.mvf");
    // With just two start-up kinds there is no combined window: the second waits behind the first
    // and shows only after Close.
    AddEvent(kToday, "Pay rent", OnDate);
    AddEvent(kToday.addDays(-7), "Team call", Weekly);
    mv::ScheduleReminders(kToday, 1);
    Tick();
    EXPECT_EQ(Shown(), "Pay rent");
    Tick();
    EXPECT_EQ(Shown(), "Pay rent") << "the second waits for the first";
    Press(rw::Close);
    Tick();
    EXPECT_EQ(Shown(), "Team call");
}

TEST_F(RemindersTest, RemindersQueueBehindAWindowAndAModalBox) {
    AddEvent(kToday, "first", Yes, "10:00:00");
    AddEvent(kToday, "second", Yes, "10:00:00");
    At(kToday, 10, 0);
    mv::ScheduleReminders(kToday, 0);
    // While ModalDialogOpen is set, due reminders queue instead of showing; once it clears they
    // come one by one, and Remind After on the first lets the second show.
    mv::App().ModalDialogOpen = 1;
    Tick();
    EXPECT_EQ(Shown(), QString());
    EXPECT_EQ(Waiting(), 2) << "both queue behind the box";
    mv::App().ModalDialogOpen = 0;
    Tick();
    EXPECT_EQ(Shown(), "first");
    Press(rw::RemindAfter);
    Tick();
    EXPECT_EQ(Shown(), "second");
}

// ---- scheduling again -------------------------------------------------------

TEST_F(RemindersTest, SchedulingAgainKeepsEachReminderOnceWithItsText) {
    // "Missed" is late and shows at once; snoozing it makes 10:30 its due time, which the next
    // scheduling must keep rather than treating it as late again.
    const qint32 lunch = AddEvent(kToday, "Lunch", Yes, "12:30:00");
    const qint32 call = AddEvent(kToday, "Call", Yes, "11:00:00");
    const qint32 tea = AddEvent(kToday, "Tea", Daily, "16:00:00");
    AddEvent(kToday, "Missed", Yes, "08:00:00");
    At(kToday, 10, 0);
    mv::ScheduleReminders(kToday, 1);
    EXPECT_EQ(mv::ActiveReminderCount(), 4);
    Tick();
    ASSERT_EQ(Shown(), "Missed");
    RemindAfter("30");  // comes back at 10:30; the next scheduling must keep it

    mv::RescheduleTodaysReminders();
    EXPECT_EQ(mv::ActiveReminderCount(), 4) << "nothing doubled";
    // After moving "Lunch", switching off "Call" and renaming "Tea", scheduling again must reflect
    // each change. The live slots are sorted by time because Live() is in slot order.
    ChangeEvent(lunch, "FLD7", "13:15:00");
    ChangeEvent(call, "FLD6", 1);  // switched off in the list
    ChangeEvent(tea, "FLD3", "Green tea");
    mv::RescheduleTodaysReminders();
    using P = std::pair<QString, QDateTime>;
    std::vector<P> live = Live();
    std::sort(live.begin(), live.end(), [](const P& a, const P& b) { return a.second < b.second; });
    EXPECT_EQ(live, (std::vector<P>{{"Missed", QDateTime(kToday, QTime(10, 30))},
                                    {"Lunch", QDateTime(kToday, QTime(13, 15))},
                                    {"Green tea", QDateTime(kToday, QTime(16, 0))}}));
    EXPECT_EQ(mv::ActiveReminderCount(), 3);
    EXPECT_EQ(Waiting(), 3) << "the replaced slots stopped waiting";
}

TEST_F(RemindersTest, SchedulingWhileAReminderIsShownLeavesItOnScreen) {
    AddEvent(kToday, "Meeting", Yes, "10:00:00");
    AddEvent(kToday, "Later", Yes, "10:01:00");
    // Half a minute into 10:00, so "Meeting" shows on the first tick. Scheduling again must leave
    // it on screen and still counted, without adding a second copy.
    At(kToday, 10, 0, 30);
    mv::ScheduleReminders(kToday, 0);
    Tick();
    ASSERT_EQ(Shown(), "Meeting");
    mv::RescheduleTodaysReminders();
    EXPECT_EQ(Shown(), "Meeting");
    EXPECT_TRUE(mv::ReminderShown());
    EXPECT_EQ(mv::ActiveReminderCount(), 2);
    Press(rw::Close);
    At(kToday, 10, 1);
    Tick();
    EXPECT_EQ(Shown(), "Later") << "the queue goes on";
    Press(rw::Close);
    Tick();
    EXPECT_EQ(Shown(), QString()) << "the meeting is not shown twice";
    EXPECT_EQ(mv::ActiveReminderCount(), 0);
}

// ---- the wall clock ---------------------------------------------------------

TEST_F(RemindersTest, WakingOnANewDayShowsWhatFellDueAndSchedulesTheDay) {
    // At 22:00 only "Late film" is live: the weekly event dated six days back is not due today,
    // and tomorrow's events are not yet scheduled.
    const QDate tomorrow = kToday.addDays(1);
    AddEvent(kToday, "Late film", Yes, "23:30:00");
    AddEvent(tomorrow, "Early train", Yes, "07:00:00");
    AddEvent(tomorrow, "Breakfast", Yes, "09:00:00");
    AddEvent(kToday.addDays(-6), "Weekly review", Weekly);
    At(kToday, 22, 0);
    mv::ScheduleReminders(kToday, 1);
    EXPECT_EQ(Live().size(), 1u);

    // Asleep from 22:00 to 8:00 the next day: the wall clock jumps.
    At(tomorrow, 8, 0);
    // The jump to the next morning makes the watch show the missed "Late film" first, as late.
    // Then the new day's start-up pass brings "Early train" (already past) and the weekly review
    // (now seven days on), and "Breakfast" waits for 9:00.
    mv::WatchReminderClock();
    ASSERT_EQ(Shown(), "Late film");
    EXPECT_TRUE(mv::ReminderWindowForm()->Label1[rw::TypeLine]->Caption().contains("Late: Due"));
    Press(rw::Close);
    Tick();
    EXPECT_EQ(Shown(), "Early train") << "missed while asleep";
    Press(rw::Close);
    Tick();
    EXPECT_EQ(Shown(), "Weekly review") << "the new day's start-up kinds";
    Press(rw::Close);
    Tick();
    EXPECT_EQ(Shown(), QString());
    At(tomorrow, 9, 0);
    Tick();
    EXPECT_EQ(Shown(), "Breakfast");
}

TEST_F(RemindersTest, ARunningProgramSchedulesTheNextDayAfterMidnight) {
    AddEvent(kToday.addDays(-1), "Vitamins", Daily, "08:00:00");
    // Five seconds before midnight the start-up pass shows the missed 08:00 "Vitamins".
    At(kToday, 23, 59, 55);
    mv::ScheduleReminders(kToday, 1);
    Tick();
    EXPECT_EQ(Shown(), "Vitamins") << "missed today";
    Press(rw::Close);
    // Ten seconds later the date has changed: the new day's scheduling puts Vitamins at 08:00
    // tomorrow instead of treating it as missed.
    clock().Advance(10 * 1000);  // past midnight, the clock running as it should
    mv::WatchReminderClock();
    EXPECT_EQ(Shown(), QString()) << "tomorrow at eight, not now";
    At(kToday.addDays(1), 8, 0);
    Tick();
    EXPECT_EQ(Shown(), "Vitamins");
}

TEST_F(RemindersTest, AClockSetBackNeverBringsAReminderEarly) {
    AddEvent(kToday, "Noon", Yes, "12:00:00");
    // The due time stays 12:00 on the wall clock: after setting the clock back from 11:00 to 9:00
    // nothing shows, and the reminder comes only at 12:00.
    At(kToday, 11, 0);
    mv::ScheduleReminders(kToday, 0);
    mv::WatchReminderClock();
    At(kToday, 9, 0);
    mv::WatchReminderClock();
    Tick();
    EXPECT_EQ(Shown(), QString());
    At(kToday, 12, 0);
    Tick();
    EXPECT_EQ(Shown(), "Noon");
}

}  // namespace
