// The events in and out of iCalendar files: a round trip through an empty
// data folder, a second import that changes nothing, the recurrence rules of
// other programs mapped onto the reminder kinds, files written by Python's
// icalendar and by calcurse, our files read back by both, and files that are
// not what they claim.
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "base/AppState.h"
#include "interchange/EventRecords.h"
#include "interchange/IcsEvents.h"
#include "storage/StorageTestSupport.h"
#include "storage/TBLProc.h"
#include "support/TestSupport.h"

namespace {

using mv::EventRecord;
using mv::ExchangeReport;

// Both Python checks and the icalendar test run this exact interpreter rather than the first
// python3 on the path, so the module has to be installed for this one.
constexpr char kPython[] = "/usr/bin/python3";  // Debian's, where python3-icalendar is

// Builds a record field by field; the defaults leave the event switched on, with no sound and no
// picture.
EventRecord Event(const QDate& day, const QTime& time, const QString& text, int type, bool off = false,
                  const QString& sound = {}, const QString& picture = {}) {
    EventRecord e;
    e.day = day;
    e.time = time;
    e.text = text;
    e.type = type;
    e.off = off;
    e.sound = sound;
    e.picture = picture;
    return e;
}

// One event of every reminder kind, a switched-off one, media, and texts
// that need escaping.
std::vector<EventRecord> Book() {
    // Kinds 0 to 10 appear once each, so a full export counts 11. The list is not in day order
    // (the Dentist on the 14th comes second), which is why imports are compared against
    // ByDay(Book()).
    return {
        Event({2026, 12, 1}, {0, 0}, "Buy Stamps", 0),
        Event({2026, 12, 14}, {9, 30}, "Dentist, Dr. Brown; Room 4", 1, false, "/home/ann/sounds/bell.wav"),
        Event({2026, 12, 2}, {7, 15}, "Pills", 2),
        Event({2026, 12, 3}, {8, 0}, "Read The Mail", 3),
        Event({2026, 12, 4}, {10, 45}, "Stretch", 4),
        Event({2026, 12, 5}, {12, 0}, "Lunch With Zoë\nAt The Café", 5, false, {}, "/home/ann/photos/zoe.jpg"),
        Event({2026, 12, 6}, {18, 0}, "Choir", 6),
        Event({2026, 12, 7}, {9, 0}, "Pay Rent", 7, true),
        Event({2026, 12, 8}, {9, 0}, "Water Meter", 8),
        Event({2026, 12, 9}, {9, 0}, "Car Service", 9),
        Event({2026, 12, 10}, {9, 0}, "Ann's Birthday", 10, false, "/home/ann/sounds/song one.ogg",
              "/home/ann/photos/ann.png"),
    };
}

// A short name for the shared helper, so the comparisons below stay on one line.
QByteArray Read(const QString& path) { return mvtest::ReadBytes(path); }

// DTSTAMP records when a file was written, so two exports differ there even when nothing else
// changed. Splitting on LF leaves each CR at its line's end, and joining with LF restores the file
// byte for byte apart from the dropped lines.
QByteArray WithoutStamps(QByteArray ics) {
    QList<QByteArray> lines = ics.split('\n');
    lines.removeIf([](const QByteArray& l) { return l.startsWith("DTSTAMP:"); });
    return lines.join('\n');
}

// The text of a calendar with these VEVENT bodies (lines joined by CR LF),
// their UIDs numbered from `firstUid`.
QByteArray Calendar(const QList<QByteArray>& events, int firstUid = 1) {
    // Every VEVENT gets the same fixed DTSTAMP and a UID "case-N". Here n starts one below
    // firstUid and is raised before use, so Calendar({a, b}, 10) numbers them case-10 and case-11.
    // Bodies must not end in CR LF, since one is added after each.
    QByteArray text = "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//test//EN\r\n";
    int n = firstUid - 1;
    for (const QByteArray& body : events)
        text += "BEGIN:VEVENT\r\nUID:case-" + QByteArray::number(++n) + "\r\nDTSTAMP:20260101T000000Z\r\n" + body +
                "\r\nEND:VEVENT\r\n";
    return text + "END:VCALENDAR\r\n";
}

// Each test gets the fixture's data folder and a recording UI; several tests check that its
// notices stay empty, showing that import and export raised no notice.
class IcsEventsTest : public mvtest::AppFixture {
protected:
    void SetUp() override {
        AppFixture::SetUp();
        ui_ = mvtest::InstallRecordingUi();
    }

    // Record numbers start at the table's next free number and rise by one per event. The && chain
    // stops at the first failing step. A failed ASSERT leaves this helper rather than the test,
    // but the test is still marked failed.
    static void Store(const std::vector<EventRecord>& events) {
        auto db = mv::OpenEventDatabase();
        ASSERT_TRUE(db);
        auto rs = db->OpenRecordset("TBL1");
        qint32 key = mv::GetNextRecordNo("event.mvf", "TBL1");
        for (const EventRecord& e : events) {
            ASSERT_TRUE(rs->AddNew() && rs->SetField("FLD1", key++) && mv::SetEventFields(*rs, e) && rs->Update());
        }
    }
    // An event database that cannot be opened gives an empty list, so comparisons fail on size
    // instead of using a null database.
    static std::vector<EventRecord> Events() {
        auto db = mv::OpenEventDatabase();
        return db ? mv::ReadEvents(*db) : std::vector<EventRecord>{};
    }
    // Each call overwrites the same in.ics in the data folder, so the file from an earlier call is
    // gone.
    ExchangeReport Import(const QByteArray& text) {
        const QString path = dataDir() + "in.ics";
        mvtest::WriteBytes(path, text);
        return mv::ImportEventsIcs(path);
    }
    std::shared_ptr<mvtest::RecordingUi> ui_;
};

// Sizes are asserted first so the index stays in range. Then events are compared pair by pair in
// order, and on a mismatch every field of the imported event is printed.
void ExpectSameEvents(const std::vector<EventRecord>& got, const std::vector<EventRecord>& want) {
    ASSERT_EQ(got.size(), want.size());
    for (size_t i = 0; i < got.size(); ++i)
        EXPECT_TRUE(got[i].SameAs(want[i])) << "event " << i << ": " << got[i].text.toStdString() << " / type "
                                            << got[i].type << " off " << got[i].off << " at "
                                            << got[i].day.toString(Qt::ISODate).toStdString() << ' '
                                            << got[i].time.toString().toStdString() << " sound "
                                            << got[i].sound.toStdString() << " picture "
                                            << got[i].picture.toStdString();
}

// A stable sort keeps events of the same day in their given order. Events() is expected to come
// back in day order, so wanted lists are sorted the same way.
std::vector<EventRecord> ByDay(std::vector<EventRecord> events) {
    std::stable_sort(events.begin(), events.end(), [](const auto& a, const auto& b) { return a.day < b.day; });
    return events;
}

TEST_F(IcsEventsTest, ARoundTripThroughAnEmptyFolderGivesTheSameFileAndEvents) {
    Store(Book());
    const QString first = dataDir() + "first.ics";
    const ExchangeReport out = mv::ExportEventsIcs(first);
    ASSERT_TRUE(out.Ok()) << out.failure.toStdString();
    EXPECT_EQ(out.exported, 11);

    QTemporaryDir other;
    // Pointing the program folder at a new temporary directory makes the import land in a database
    // holding none of the stored events, so all 11 must be added.
    mv::App().ProgramFolder = other.path() + "/";
    const ExchangeReport in = mv::ImportEventsIcs(first);
    ASSERT_TRUE(in.Ok()) << in.failure.toStdString();
    EXPECT_EQ(in.added, 11);
    EXPECT_EQ(in.noted, 0) << in.Text("Events").toStdString();
    // Matching the day-ordered book shows the import kept every kind, off flag, text, sound and
    // picture.
    ExpectSameEvents(Events(), ByDay(Book()));

    const QString second = other.path() + "/second.ics";
    ASSERT_TRUE(mv::ExportEventsIcs(second).Ok());
    // The second export equals the first apart from stamps, which shows that UIDs, escapes and
    // media links survive the round trip.
    EXPECT_EQ(WithoutStamps(Read(second)).toStdString(), WithoutStamps(Read(first)).toStdString());
    EXPECT_TRUE(ui_->notices.isEmpty());
}

TEST_F(IcsEventsTest, AnEventKeepsItsUidFromOneExportToTheNextAndADateRangeSelects) {
    Store(Book());
    ASSERT_TRUE(mv::ExportEventsIcs(dataDir() + "a.ics").Ok());
    // The range runs from the 5th to the 7th inclusive, so it picks the three events on days 5, 6
    // and 7.
    ASSERT_TRUE(mv::ExportEventsIcs(dataDir() + "b.ics", {2026, 12, 5}, {2026, 12, 7}).Ok());
    // trimmed() drops the CR that splitting on LF leaves behind.
    auto uids = [](const QByteArray& ics) {
        QStringList found;
        for (const QByteArray& line : ics.split('\n'))
            if (line.startsWith("UID:")) found << QString::fromUtf8(line.mid(4).trimmed());
        return found;
    };
    const QStringList all = uids(Read(dataDir() + "a.ics")), some = uids(Read(dataDir() + "b.ics"));
    EXPECT_EQ(all.size(), 11);
    // Putting the UIDs into a set checks that all 11 are distinct.
    EXPECT_EQ(QSet<QString>(all.begin(), all.end()).size(), 11);
    ASSERT_EQ(some.size(), 3);
    // Every UID of the partial export appears in the full one, so an event's UID does not depend
    // on which other events are exported with it.
    for (const QString& uid : some) EXPECT_TRUE(all.contains(uid)) << uid.toStdString();
}

TEST_F(IcsEventsTest, ASecondImportOfTheSameFileChangesNothing) {
    // Both fixtures import into the same data folder. The second pass therefore starts with the
    // first file's events already stored, and its counts concern only its own file.
    for (const char* fixture : {"python-icalendar.ics", "calcurse-export.ics"}) {
        SCOPED_TRACE(fixture);
        const QString path = QStringLiteral(MURVANE_TEST_DATA_DIR "/ics/") + fixture;
        const ExchangeReport first = mv::ImportEventsIcs(path);
        ASSERT_TRUE(first.Ok()) << first.failure.toStdString();
        const std::vector<EventRecord> after = Events();
        // On the second import every event must be recognised: nothing is added or updated, and as
        // many are unchanged as the first import added.
        const ExchangeReport second = mv::ImportEventsIcs(path);
        ASSERT_TRUE(second.Ok());
        EXPECT_EQ(second.added, 0);
        EXPECT_EQ(second.updated, 0);
        EXPECT_EQ(second.unchanged, first.added);
        ExpectSameEvents(Events(), after);
    }
}

TEST_F(IcsEventsTest, OurExportOfEventsWithOddUidsImportsAgainAsTheSameEvents) {
    // UIDs with control characters, as a careless writer leaves them: the
    // export of what came in must be known again by a second import.
    const QByteArray odd = "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//test//EN\r\n"
                           "BEGIN:VEVENT\r\nUID:a@b\r!\r\nDTSTART:20261214T093000\r\nSUMMARY:Return\r\nEND:VEVENT\r\n"
                           "BEGIN:VEVENT\r\nUID:c\x01@d \x02\r\nDTSTART:20261215T093000\r\nSUMMARY:Bell\r\nEND:VEVENT\r\n"
                           "END:VCALENDAR\r\n";
    ExchangeReport r = Import(odd);
    ASSERT_TRUE(r.Ok()) << r.failure.toStdString();
    ASSERT_EQ(r.added, 2) << r.Text("Events").toStdString();
    const QString exported = dataDir() + "out.ics";
    ASSERT_TRUE(mv::ExportEventsIcs(exported).Ok());
    // Reimporting our own export must match both events to what is stored, so the odd UIDs are
    // written in a form that reads back as the same UIDs.
    r = mv::ImportEventsIcs(exported);
    ASSERT_TRUE(r.Ok()) << r.failure.toStdString();
    EXPECT_EQ(r.added, 0);
    EXPECT_EQ(r.unchanged, 2);
    // The original file, imported once more after the export and reimport, must still find both
    // events, leaving two in all.
    r = Import(odd);
    EXPECT_EQ(r.added, 0);
    EXPECT_EQ(Events().size(), 2u);
}

TEST_F(IcsEventsTest, AChangedEventInTheFileUpdatesItsEvent) {
    // Both calendars number their single event case-1, so the second import finds it by UID and
    // rewrites its day, time and text instead of adding a new event.
    ASSERT_TRUE(Import(Calendar({"DTSTART:20261214T093000\r\nSUMMARY:Dentist"})).Ok());
    const ExchangeReport r = Import(Calendar({"DTSTART:20261215T100000\r\nSUMMARY:Dentist, Moved"}));
    EXPECT_EQ(r.updated, 1);
    EXPECT_EQ(r.added, 0);
    // With no alarm and no rule, the event comes back as kind 0.
    ExpectSameEvents(Events(), {Event({2026, 12, 15}, {10, 0}, "Dentist, Moved", 0)});
}

// Rules of other programs: those of a reminder kind map onto it, the others
// onto the nearest kind with the rule kept at the description's end.
TEST_F(IcsEventsTest, RecurrenceRulesBecomeTheNearestReminderKind) {
    // This VALARM has a zero trigger, so it fires at the start. It begins with CR LF so that,
    // appended to a body, it adds new lines.
    const QByteArray alarm = "\r\nBEGIN:VALARM\r\nACTION:DISPLAY\r\nDESCRIPTION:x\r\nTRIGGER:PT0S\r\nEND:VALARM";
    struct Case {
        const char* name;
        QByteArray body;
        int type;
        bool off;
        const char* kept;  // written at the description's end; empty for nothing
    } cases[] = {
        {"once with an alarm", "DTSTART:20261214T093000" + alarm, 1, false, ""},
        {"once, no alarm", "DTSTART:20261214T093000", 0, false, ""},
        {"whole day with an alarm", "DTSTART;VALUE=DATE:20261214" + alarm, 5, false, ""},
        {"daily at a time", "DTSTART:20261214T093000\r\nRRULE:FREQ=DAILY" + alarm, 2, false, ""},
        {"daily, whole day", "DTSTART;VALUE=DATE:20261214\r\nRRULE:FREQ=DAILY" + alarm, 3, false, ""},
        {"hourly", "DTSTART:20261214T093000\r\nRRULE:FREQ=HOURLY" + alarm, 4, false, ""},
        {"weekly on its own day", "DTSTART:20261214T093000\r\nRRULE:FREQ=WEEKLY;BYDAY=MO" + alarm, 6, false, ""},
        {"monthly, no alarm", "DTSTART;VALUE=DATE:20261214\r\nRRULE:FREQ=MONTHLY", 7, true, ""},
        {"every 3 months", "DTSTART;VALUE=DATE:20261214\r\nRRULE:FREQ=MONTHLY;INTERVAL=3" + alarm, 8, false, ""},
        {"every 6 months", "DTSTART;VALUE=DATE:20261214\r\nRRULE:FREQ=MONTHLY;INTERVAL=6" + alarm, 9, false, ""},
        {"yearly on its day", "DTSTART;VALUE=DATE:20261214\r\nRRULE:FREQ=YEARLY;BYMONTH=12;BYMONTHDAY=14" + alarm,
         10, false, ""},
        {"weekly, ten times", "DTSTART:20261214T093000\r\nRRULE:FREQ=WEEKLY;COUNT=10" + alarm, 6, false,
         "[Repeats: RRULE:FREQ=WEEKLY;COUNT=10]"},
        {"every 2 weeks", "DTSTART:20261214T093000\r\nRRULE:FREQ=WEEKLY;INTERVAL=2" + alarm, 6, false,
         "[Repeats: RRULE:FREQ=WEEKLY;INTERVAL=2]"},
        {"weekdays", "DTSTART:20261214T093000\r\nRRULE:FREQ=WEEKLY;BYDAY=MO,TU,WE,TH,FR" + alarm, 6, false,
         "[Repeats: RRULE:FREQ=WEEKLY;BYDAY=MO,TU,WE,TH,FR]"},
        {"every 4 months", "DTSTART;VALUE=DATE:20261214\r\nRRULE:FREQ=MONTHLY;INTERVAL=4" + alarm, 8, false,
         "[Repeats: RRULE:FREQ=MONTHLY;INTERVAL=4]"},
        {"daily until", "DTSTART:20261214T093000\r\nRRULE:FREQ=DAILY;UNTIL=20261220T093000" + alarm, 2, false,
         "[Repeats: RRULE:FREQ=DAILY;UNTIL=20261220T093000]"},
        {"every 15 minutes", "DTSTART:20261214T093000\r\nRRULE:FREQ=MINUTELY;INTERVAL=15" + alarm, 4, false,
         "[Repeats: RRULE:FREQ=MINUTELY;INTERVAL=15]"},
        {"with an exception", "DTSTART;VALUE=DATE:20261214\r\nRRULE:FREQ=YEARLY\r\nEXDATE;VALUE=DATE:20271214" + alarm,
         10, false, "[EXDATE;VALUE=DATE:20271214]"},
        {"alarm before", "DTSTART:20261214T093000\r\nBEGIN:VALARM\r\nACTION:DISPLAY\r\nDESCRIPTION:x\r\n"
                         "TRIGGER:-PT15M\r\nEND:VALARM", 1, false, "[Alarm: TRIGGER:-PT15M]"},
    };
    // ParseIcs is called directly, so no database is touched. In the table, an alarm makes a
    // one-off event kind 1 (kind 5 for a whole day), no alarm gives kind 0, and the monthly rule
    // without an alarm comes in as kind 7 switched off.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        mv::ExchangeReport report;
        std::vector<mv::IcsEvent> events;
        ASSERT_TRUE(mv::ParseIcs(Calendar({c.body + "\r\nSUMMARY:Check"}), events, report));
        ASSERT_EQ(events.size(), 1u);
        const EventRecord& e = events[0].event;
        EXPECT_EQ(e.type, c.type);
        EXPECT_EQ(e.off, c.off);
        // *c.kept is the first character, so an empty string means the text is just the summary.
        // Otherwise the kept rule follows on a new line and counts as one note.
        EXPECT_EQ(e.text.toStdString(), *c.kept ? std::string("Check\n") + c.kept : std::string("Check"));
        EXPECT_EQ(report.noted, *c.kept ? 1 : 0);
    }
}

TEST_F(IcsEventsTest, FilesWrittenByOtherProgramsImportAsTheirEvents) {
    struct Case {
        const char* file;
        std::vector<EventRecord> events;  // by day
    } cases[] = {
        {"python-icalendar.ics",
         {Event({2026, 3, 21}, {0, 0}, "Anniversary", 10, true),
          Event({2026, 12, 1}, {0, 0}, "Pay the rent", 7),
          Event({2026, 12, 14}, {9, 30}, "Dentist", 1),
          Event({2026, 12, 15}, {10, 0},
                "Team meeting\nRoom 4, bring the figures; coffee provided\n[Repeats: RRULE:FREQ=WEEKLY;COUNT=10]", 6),
          Event({2026, 12, 20}, {16, 0}, "Café with Zoë", 0)}},
        {"calcurse-export.ics",
         {Event({2026, 12, 1}, {0, 0}, "Water the plants", 7, true),
          Event({2026, 12, 16}, {14, 0}, "Budget review", 0),
          Event({2026, 12, 18}, {8, 15}, "Morning run\n[Repeats: RRULE:FREQ=DAILY;UNTIL=20261224T081500]", 2, true),
          Event({2026, 12, 21}, {18, 0}, "Choir practice\n[Repeats: RRULE:FREQ=WEEKLY;INTERVAL=2]", 6, true),
          Event({2026, 12, 25}, {0, 0}, "Christmas", 10, true)}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        // Each file imports into a fresh temporary folder, so the added count and the event list
        // concern that file alone.
        QTemporaryDir folder;
        mv::App().ProgramFolder = folder.path() + "/";
        const ExchangeReport r = mv::ImportEventsIcs(QStringLiteral(MURVANE_TEST_DATA_DIR "/ics/") + c.file);
        ASSERT_TRUE(r.Ok()) << r.failure.toStdString();
        EXPECT_EQ(r.added, static_cast<qint64>(c.events.size()));
        ExpectSameEvents(Events(), c.events);
    }
}

// Files that are not what they claim: a clear message and nothing changed,
// or the events taken with what did not fit said.
TEST_F(IcsEventsTest, HostileFilesAreRefusedWholeOrTakenWithANote) {
    // One stored event stands for existing data; every refused file must leave it exactly as
    // before.
    Store({Event({2026, 1, 1}, {9, 0}, "Already Here", 1)});
    const std::vector<EventRecord> before = Events();
    QByteArray junk(64 * 1024, '\0');
    // Seeding with 7 makes the 64 KiB of junk the same bytes on every run.
    QRandomGenerator rng(7);
    for (char& b : junk) b = static_cast<char>(rng.bounded(256));
    // Two complete events. Keeping two thirds of the bytes ends the text before END:VCALENDAR,
    // which the cut-off case needs.
    const QByteArray whole = Calendar({"DTSTART:20261214T093000\r\nSUMMARY:One", "DTSTART:20261215T093000\r\nSUMMARY:Two"});
    struct Refused {
        const char* name;
        QByteArray bytes;
        const char* says;
    } refused[] = {
        {"binary junk", junk, "This Is Not An iCalendar File."},
        {"empty", "", "This Is Not An iCalendar File."},
        {"cut off", whole.left(whole.size() * 2 / 3), "The File Is Cut Off"},
        {"junk after a header", "BEGIN:VCALENDAR\r\n" + junk, "This Is Not An iCalendar File."},
    };
    // Each refusal must begin with its reason and end by saying no event changed. The stored event
    // is checked after every attempt.
    for (const Refused& c : refused) {
        SCOPED_TRACE(c.name);
        const ExchangeReport r = Import(c.bytes);
        EXPECT_TRUE(r.failure.startsWith(c.says)) << r.failure.toStdString();
        EXPECT_TRUE(r.failure.endsWith("No Event Was Changed.")) << r.failure.toStdString();
        ExpectSameEvents(Events(), before);
    }

    // A description of 10 MB is cut to what the editor takes.
    const QByteArray huge = "DTSTART:20261214T093000\r\nSUMMARY:Big\r\nDESCRIPTION:Big " + QByteArray(10 << 20, 'x');
    ExchangeReport r = Import(Calendar({huge}));
    ASSERT_TRUE(r.Ok()) << r.failure.toStdString();
    EXPECT_EQ(r.added, 1);
    // Big falls on 14 December, after the stored 1 January event, so it is last.
    EXPECT_EQ(Events().back().text.size(), mv::kEventTextLength);
    EXPECT_TRUE(r.Text("Events").contains("Description Cut To 5000 Characters"));

    // A line folded inside a character of two bytes, and a time zone no one knows.
    r = Import(Calendar({"DTSTART:20261216T093000\r\nSUMMARY:Caf\xC3\r\n \xA9 au lait",
                         "DTSTART;TZID=Mars/Olympus_Mons:20261217T101500\r\nSUMMARY:Landing"},
                        10));
    ASSERT_TRUE(r.Ok()) << r.failure.toStdString();
    EXPECT_EQ(r.added, 2) << r.Text("Events").toStdString();
    // In day order the four events are the stored one (1 Jan), Big (14 Dec), the café event (16
    // Dec) and Landing (17 Dec), which fixes indexes 2 and 3.
    const std::vector<EventRecord> now = Events();
    ASSERT_EQ(now.size(), 4u);
    EXPECT_EQ(now[2].text.toStdString(), "Café au lait");
    EXPECT_EQ(now[3].text.toStdString(), "Landing\n[Time Zone Mars/Olympus_Mons Not Known Here: Time As Written]");
    // The unknown zone leaves 10:15 as written, and a line saying so is added to the text.
    EXPECT_EQ(now[3].time, QTime(10, 15));
    // The cut and time-zone notes go into the report only; the UI got no notice.
    EXPECT_TRUE(ui_->notices.isEmpty());
}

// ---- Read back by programs nobody here wrote ----

QString RunProgram(const QString& program, const QStringList& args, int* exitCode = nullptr) {
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(program, args);
    p.waitForFinished(60000);
    if (exitCode) *exitCode = p.exitCode();
    return QString::fromUtf8(p.readAll());
}

// A zero exit from "import <module>" means the module loads in that interpreter.
bool PythonHas(const char* module) {
    int code = -1;
    RunProgram(kPython, {"-c", QStringLiteral("import %1").arg(module)}, &code);
    return code == 0;
}

TEST_F(IcsEventsTest, PythonsIcalendarReadsTheSameEventsDaysTimesAndRules) {
    // Without the module the test is skipped rather than failed.
    if (!PythonHas("icalendar")) GTEST_SKIP() << "Python's icalendar is missing: apt-get install python3-icalendar";
    Store(Book());
    const QString path = dataDir() + "book.ics";
    ASSERT_TRUE(mv::ExportEventsIcs(path).Ok());
    // For each VEVENT the script prints, joined by '|': the start, the rule, the count of alarms,
    // the description (else the summary) with newlines as '/', and the attachment URIs.
    const char* script = R"(
import sys
from icalendar import Calendar
cal = Calendar.from_ical(open(sys.argv[1], 'rb').read())
for e in cal.walk('VEVENT'):
    start = e.decoded('dtstart')
    rule = e.get('rrule')
    alarms = [a for a in e.walk('VALARM')]
    attach = e.get('attach')
    attach = [str(a) for a in (attach if isinstance(attach, list) else [attach] if attach else [])]
    print('|'.join([start.isoformat(), rule.to_ical().decode() if rule else '', str(len(alarms)),
                    str(e.get('description', e.get('summary'))).replace('\n', '/'), ' '.join(attach)]))
)";
    int code = -1;
    const QString out = RunProgram(kPython, {"-c", script, path}, &code);
    ASSERT_EQ(code, 0) << out.toStdString();
    // Kinds 0, 3 and 5 to 10 print a date only, and kinds 1, 2 and 4 a date and time. The
    // switched-off event and the kind-0 event carry no alarm. Paths come back as file URIs with
    // the space encoded. Lines are in day order, so the Dentist on the 14th comes last.
    const QStringList want = {
        "2026-12-01||0|Buy Stamps|",
        "2026-12-02T07:15:00|FREQ=DAILY|1|Pills|",
        "2026-12-03|FREQ=DAILY|1|Read The Mail|",
        "2026-12-04T10:45:00|FREQ=HOURLY|1|Stretch|",
        "2026-12-05||1|Lunch With Zoë/At The Café|file:///home/ann/photos/zoe.jpg",
        "2026-12-06|FREQ=WEEKLY|1|Choir|",
        "2026-12-07|FREQ=MONTHLY|0|Pay Rent|",
        "2026-12-08|FREQ=MONTHLY;INTERVAL=3|1|Water Meter|",
        "2026-12-09|FREQ=MONTHLY;INTERVAL=6|1|Car Service|",
        "2026-12-10|FREQ=YEARLY|1|Ann's Birthday|file:///home/ann/sounds/song%20one.ogg "
        "file:///home/ann/photos/ann.png",
        "2026-12-14T09:30:00||1|Dentist, Dr. Brown; Room 4|file:///home/ann/sounds/bell.wav",
    };
    // trimmed() drops the final newline before the lines are compared.
    EXPECT_EQ(out.trimmed().split('\n').join('\n').toStdString(), want.join('\n').toStdString());
}

TEST_F(IcsEventsTest, CalcurseListsTheSameEventsDaysTimesAndRules) {
    if (QStandardPaths::findExecutable("calcurse").isEmpty()) GTEST_SKIP() << "calcurse is missing: apt-get install calcurse";
    Store(Book());
    const QString path = dataDir() + "book.ics";
    ASSERT_TRUE(mv::ExportEventsIcs(path).Ok());
    QTemporaryDir home;
    const QString dir = home.path();
    int code = -1;
    // -D and -C put calcurse's data and configuration in the temporary folder, so the import
    // writes its apts file there.
    const QString report = RunProgram("calcurse", {"-D", dir, "-C", dir, "-i", path}, &code);
    // calcurse knows no hourly repetition: the one hourly event is all it
    // leaves out, as the log it leaves in /tmp says (taken away here).
    EXPECT_TRUE(report.contains("1 skipped")) << report.toStdString();
    // The report names its log file; the log is read for the reason of the skip.
    const QString log = QRegularExpression("See (\\S+) for details").match(report).captured(1);
    EXPECT_TRUE(mvtest::ReadBytes(log).contains("rrule frequency not supported")) << report.toStdString();
    // Only a path containing calcurse_log is removed, so an unexpected capture deletes nothing
    // else.
    if (log.contains("calcurse_log")) QFile::remove(log);
    QStringList stored = QString::fromUtf8(mvtest::ReadBytes(dir + "/apts")).trimmed().split('\n');
    // Each line begins MM/DD/YYYY and all fall in one year, so sorting the text puts them in day
    // order.
    stored.sort();
    const QStringList want = {
        "12/01/2026 [1] Buy Stamps",
        "12/02/2026 @ 07:15 -> 12/02/2026 @ 07:15 {1D} !Pills",
        "12/03/2026 [1] {1D} Read The Mail",
        "12/05/2026 [1] Lunch With Zoë",
        "12/06/2026 [1] {1W} Choir",
        "12/07/2026 [1] {1M} Pay Rent",
        "12/08/2026 [1] {3M} Water Meter",
        "12/09/2026 [1] {6M} Car Service",
        "12/10/2026 [1] {1Y} Ann's Birthday",
        "12/14/2026 @ 09:30 -> 12/14/2026 @ 09:30!Dentist, Dr. Brown; Room 4",
    };
    // Without calcurse's references to its notes (">hash"); "!" marks an alarm.
    QStringList plain;
    // Removes each " >hash" note reference from a stored line.
    for (const QString& line : stored) plain << QString(line).remove(QRegularExpression(" >[0-9a-f]+"));
    EXPECT_EQ(plain.join('\n').toStdString(), want.join('\n').toStdString());
    // Its own listing of a day shows the events that fall on it.
    const QString day = RunProgram("calcurse", {"-D", dir, "-C", dir, "-Q", "--from", "01/10/2027", "--days", "1"});
    EXPECT_TRUE(!day.contains("Ann's Birthday") && day.contains("Pills") && day.contains("Read The Mail"))
        << day.toStdString();
}

}  // namespace
