// Which events the database says remind on a day: the kinds' day arithmetic
// written in SQL must give what RemindsOn gives, for the days where the
// calendar is awkward (the 31st in a shorter month, February, the leap day,
// the turn of the year) and for switched-off and time-less events.

#include <gtest/gtest.h>

#include <map>
#include <set>

#include "DatabaseTestSupport.h"
#include "storage/RemindingEvents.h"

namespace {

// The kind codes stored in FLD4 of TBL1 for the event kinds these tests use.
enum Code { Yes = 1, Daily = 2, DailyStartUp = 3, Hourly = 4, OnDate = 5, Weekly = 6, Monthly = 7, Quarterly = 8,
            HalfYearly = 9, Yearly = 10 };

// These kinds need a time in FLD7. Without one they do not remind, as the cases below show.
bool TimeKind(int type) { return type == Yes || type == Daily || type == Hourly; }

class RemindingEventsTest : public mvtest::DatabaseFixture {
protected:
    // The events of `type` the database finds for `day`, read in stretches
    // of about `stretch` index entries: number -> minute.
    std::map<qint32, int> Found(int type, const QDate& day, int stretch = mv::kRemindingStretch) {
        std::vector<mv::RemindingEvent> found;
        mv::RemindingScan scan(type, day);
        for (int i = 0; i < 10000 && !scan.Done(); ++i) EXPECT_TRUE(mv::ReadRemindingEvents(&Db(), scan, found, stretch));
        EXPECT_TRUE(scan.Done());
        std::map<qint32, int> out;
        for (const mv::RemindingEvent& e : found) {
            EXPECT_EQ(e.Type, type);
            EXPECT_TRUE(out.emplace(e.Key, e.Minute).second) << "event " << e.Key << " found twice";
        }
        return out;
    }
};

TEST_F(RemindingEventsTest, KindsOnTheirDays) {
    const struct Case {
        const char* name;
        int type;
        QDate dated, today;
        int off;
        const char* time;
        bool reminds;
    } cases[] = {
        {"weekly, same weekday three weeks on", Weekly, QDate(2026, 1, 1), QDate(2026, 1, 22), 0, "", true},
        {"weekly, same weekday across the year", Weekly, QDate(2025, 12, 25), QDate(2026, 1, 8), 0, "", true},
        {"weekly, another weekday", Weekly, QDate(2026, 1, 1), QDate(2026, 1, 21), 0, "", false},
        {"weekly, a week ahead", Weekly, QDate(2026, 1, 29), QDate(2026, 1, 22), 0, "", false},
        {"monthly on the 31st, in a 30-day month", Monthly, QDate(2026, 1, 31), QDate(2026, 4, 30), 0, "", false},
        {"monthly on the 31st, in February", Monthly, QDate(2026, 1, 31), QDate(2026, 2, 28), 0, "", false},
        {"monthly on the 31st, in March", Monthly, QDate(2026, 1, 31), QDate(2026, 3, 31), 0, "", true},
        {"monthly, next month's day before it starts", Monthly, QDate(2026, 2, 15), QDate(2026, 1, 15), 0, "", false},
        {"quarterly, three months on", Quarterly, QDate(2025, 11, 30), QDate(2026, 2, 28), 0, "", false},
        {"quarterly, across the year", Quarterly, QDate(2025, 11, 15), QDate(2026, 2, 15), 0, "", true},
        {"quarterly, two months on", Quarterly, QDate(2025, 12, 15), QDate(2026, 2, 15), 0, "", false},
        {"half-yearly, six months on", HalfYearly, QDate(2025, 8, 31), QDate(2026, 2, 28), 0, "", false},
        {"half-yearly, six months on, same day", HalfYearly, QDate(2025, 8, 15), QDate(2026, 2, 15), 0, "", true},
        {"half-yearly, three months on", HalfYearly, QDate(2025, 11, 15), QDate(2026, 2, 15), 0, "", false},
        {"yearly on the leap day, in a leap year", Yearly, QDate(2024, 2, 29), QDate(2028, 2, 29), 0, "", true},
        {"yearly on the leap day, on 28 February", Yearly, QDate(2024, 2, 29), QDate(2027, 2, 28), 0, "", false},
        {"yearly on the leap day, on 1 March", Yearly, QDate(2024, 2, 29), QDate(2027, 3, 1), 0, "", false},
        {"yearly, the same day of another month", Yearly, QDate(2025, 1, 15), QDate(2026, 2, 15), 0, "", false},
        {"yearly, next year", Yearly, QDate(2027, 1, 15), QDate(2026, 1, 15), 0, "", false},
        {"on date, its day", OnDate, QDate(2026, 1, 15), QDate(2026, 1, 15), 0, "", true},
        {"on date, the day after", OnDate, QDate(2026, 1, 15), QDate(2026, 1, 16), 0, "", false},
        {"daily at start-up, from a year ago", DailyStartUp, QDate(2025, 1, 15), QDate(2026, 1, 15), 0, "", true},
        {"daily at start-up, from tomorrow", DailyStartUp, QDate(2026, 1, 16), QDate(2026, 1, 15), 0, "", false},
        {"daily on time, from last week", Daily, QDate(2026, 1, 8), QDate(2026, 1, 15), 0, "09:30:00", true},
        {"daily on time, from next week", Daily, QDate(2026, 1, 22), QDate(2026, 1, 15), 0, "09:30:00", false},
        {"daily on time, without a time", Daily, QDate(2026, 1, 8), QDate(2026, 1, 15), 0, "", false},
        {"hourly, from the leap day", Hourly, QDate(2024, 2, 29), QDate(2026, 1, 15), 0, "23:59:00", true},
        {"on time, today", Yes, QDate(2026, 1, 15), QDate(2026, 1, 15), 0, "00:00:00", true},
        {"on time, switched off", Yes, QDate(2026, 1, 15), QDate(2026, 1, 15), 1, "10:00:00", false},
        {"weekly, switched off", Weekly, QDate(2026, 1, 8), QDate(2026, 1, 15), 1, "", false},
    };
    // Every case adds its record to the same table, so earlier records remain. Only this case's
    // key is checked in what was found.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const qint32 key = Add("TBL1", {{"FLD2", c.dated}, {"FLD3", QString(c.name)}, {"FLD4", c.type},
                                        {"FLD6", c.off}, {"FLD7", QString(c.time)}});
        const std::map<qint32, int> found = Found(c.type, c.today);
        EXPECT_EQ(found.count(key), c.reminds ? 1u : 0u);
        // Combines RemindsOn with the switched-off flag and the time requirement, the same
        // conditions the database query must apply.
        const bool rule = mv::RemindsOn(c.type, c.dated, c.today) && c.off == 0 && (!TimeKind(c.type) || *c.time);
        EXPECT_EQ(rule, c.reminds) << "the rule of the program agrees";
        if (c.reminds && *c.time) {
            // The minute is counted from midnight, so "09:30:00" gives 570.
            EXPECT_EQ(found.at(key), QTime::fromString(c.time, "HH:mm:ss").msecsSinceStartOfDay() / 60000);
        }
    }
}

// Every kind dated on every day of a winter and on the ends of the months
// of two years, asked for every day of a leap year and a few more, read in
// stretches of a few days (one day holding more events than a stretch): the
// database finds exactly the events the program's own rule names.
TEST_F(RemindingEventsTest, TheDatabaseAndTheProgramsRuleAgreeOnEveryDay) {
    std::set<QDate> dated;
    // Every day from 20 Nov 2023 to 10 Mar 2024, then the 28th to 31st of each month of 2023 and
    // 2024 where that date exists.
    for (QDate d(2023, 11, 20); d <= QDate(2024, 3, 10); d = d.addDays(1)) dated.insert(d);
    for (int year : {2023, 2024})
        for (int month = 1; month <= 12; ++month)
            for (int day = 28; day <= 31; ++day)
                if (QDate::isValid(year, month, day)) dated.insert(QDate(year, month, day));
    dated.insert(QDate(2020, 2, 29));

    struct Event {
        int type;
        QDate day;
        bool off, timed;
        int minute;
    };
    std::map<qint32, Event> events;
    ASSERT_TRUE(Db().BeginTrans());
    int i = 0;
    for (const QDate& d : dated) {
        for (int type = Yes; type <= Yearly; ++type, ++i) {
            // i grows with each event, so about one event in seven is switched off, one in five
            // has no time, and the minutes spread over the day through (i * 37) % 1440.
            const Event e{type, d, i % 7 == 3, i % 5 != 2, (i * 37) % (24 * 60)};
            const QString time = e.timed ? QTime(0, 0).addSecs(e.minute * 60).toString("HH:mm:ss") : QString();
            events[Add("TBL1", {{"FLD2", d}, {"FLD3", QString("event %1").arg(i)}, {"FLD4", type},
                                {"FLD6", e.off ? 1 : 0}, {"FLD7", time}})] = e;
        }
    }
    // Fifty weekly events on 4 Jan 2024 with times from 00:00 to 00:09. Read with a stretch of 40,
    // one day holds more entries than a stretch.
    for (int k = 0; k < 50; ++k) {  // more on one day than a stretch holds
        const QDate day(2024, 1, 4);
        events[Add("TBL1", {{"FLD2", day}, {"FLD4", Weekly}, {"FLD6", 0}, {"FLD7", "00:0" + QString::number(k % 10)}})] =
            {Weekly, day, false, true, k % 10};
    }
    ASSERT_TRUE(Db().CommitTrans());

    std::vector<QDate> days;
    for (QDate d(2024, 1, 1); d <= QDate(2024, 12, 31); d = d.addDays(1)) days.push_back(d);
    for (const QDate& d : {QDate(2023, 12, 31), QDate(2025, 2, 28), QDate(2025, 3, 1), QDate(2028, 2, 29)})
        days.push_back(d);
    int reminding = 0;
    for (const QDate& today : days) {
        for (int type = Yes; type <= Yearly; ++type) {
            std::map<qint32, int> expected;
            for (const auto& [key, e] : events)
                if (e.type == type && !e.off && (e.timed || !TimeKind(type)) && mv::RemindsOn(type, e.day, today))
                    expected[key] = e.timed ? e.minute : -1;
            const std::map<qint32, int> found = Found(type, today, 40);
            ASSERT_EQ(found, expected) << "type " << type << " on " << today.toString(Qt::ISODate).toStdString();
            reminding += static_cast<int>(found.size());
        }
    }
    // More than 10000 reminders over all days and kinds shows that the comparisons were not mostly
    // empty.
    EXPECT_GT(reminding, 10000) << "the days asked for are reminded of";
}

}  // namespace
