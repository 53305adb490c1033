// Scheduling the day's reminders at start-up over 1,000,000 events of which
// 1,000 carry reminders of every kind, beside `remind` (Debian package remind)
// on the same events written as a remind file and the sqlite3 command running
// the one scan query of the day. Prints the ratios at the end.
//
// The fixture is built once in $MURVANE_BENCH_DIR or /tmp/murvane-bench-reminders.
// Run: build/bin/bench_reminders [--benchmark_filter=...]
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <algorithm>
#include <cstdio>
#include <random>

#include "BenchData.h"
#include "app/DialogModules.h"
#include "base/AppState.h"
#include "base/Clock.h"
#include "organiser/Reminders.h"
#include "storage/TBLProc.h"

namespace {

using namespace mv;
using benchdata::RunQuiet;

// One million rows, each written both to the table and to the remind file.
constexpr int kEvents = 1000000;
// With kEvents this gives one reminder for every 1,000 events (every = 1000 in BuildFixture), at i
// = 1000, 2000, ... 1,000,000.
constexpr int kWithReminders = 1000;
// The fixed day every side is asked about, so scheduling, remind and the scan query all work on
// the same date.
const QDate kToday(2026, 1, 15);
const char* const kFixtureMark = "fixture-v1";

QString FixtureFolder() {
    const QString dir = qEnvironmentVariable("MURVANE_BENCH_DIR", QStringLiteral("/tmp/murvane-bench-reminders"));
    // The trailing slash lets callers append a file name directly, as in FixtureFolder() +
    // "events.rem".
    return QDir(dir).absolutePath() + u'/';
}

// The remind line of an event: the same day, kind and time.
QByteArray RemindLine(const QDate& day, int kind, const QTime& time, const QByteArray& text) {
    // The C locale keeps month names in English whatever the system locale is; for 2026-01-15 this
    // gives "15 Jan 2026".
    const QByteArray date = QLocale::c().toString(day, QStringLiteral("d MMM yyyy")).toLatin1();
    const QByteArray at = " AT " + time.toString(QStringLiteral("HH:mm")).toLatin1();
    const QByteArray dm = QByteArray::number(day.day());
    const QByteArray mon = QLocale::c().monthName(day.month(), QLocale::ShortFormat).toLatin1();
    QByteArray rem;
    switch (kind) {
    case 1: rem = date + at; break;                                       // Yes[On Time]
    case 2: case 4: rem = date + " *1" + at; break;                       // Daily[On Time], Hourly
    case 3: rem = date + " *1"; break;                                    // Daily[On StartUp]
    case 5: rem = date; break;                                            // On Date
    case 6: rem = date + " *7"; break;                                    // Weekly
    case 7: rem = dm; break;                                              // Monthly
    case 8: case 9:                                                       // Quarterly, Half-Yearly
        // For a quarterly event on 15 Jan this gives "15 SATISFY [(monnum($T) - 1) % 3 == 0]", so
        // it fires on the 15th of January, April, July and October.
        rem = dm + " SATISFY [(monnum($T) - " + QByteArray::number(day.month()) + ") % " +
              (kind == 8 ? "3" : "6") + " == 0]";
        break;
    case 10: rem = dm + ' ' + mon; break;                                 // Yearly
    default: rem = date; break;                                           // no reminder: the day's entry
    }
    // The whole line reads, for example, "REM 15 Jan 2026 AT 09:05 MSG Event 7 ...".
    return "REM " + rem + " MSG " + text + '\n';
}

bool BuildFixture(const QString& folder) {
    sqlite3* db = benchdata::BeginBulkFill(folder);
    if (!db) return false;
    QFile remind(folder + QStringLiteral("events.rem"));
    if (!remind.open(QIODevice::WriteOnly)) return false;
    sqlite3_stmt* st = nullptr;
    // The five placeholders are FLD1, FLD2, FLD3, FLD4 and FLD7, in that order. FLD5, FLD6 and
    // FLD8 take the constants '', 0 and ''.
    sqlite3_prepare_v2(db, "INSERT INTO TBL1 (FLD1, FLD2, FLD3, FLD4, FLD5, FLD6, FLD7, FLD8) "
                           "VALUES (?, ?, ?, ?, '', 0, ?, '')", -1, &st, nullptr);
    // A fixed seed gives the same days and times on every build, so the table and the remind file
    // always describe the same events.
    std::mt19937 rng(42);
    const QDate start(2000, 1, 1);
    const int every = kEvents / kWithReminders;
    for (int i = 1; i <= kEvents; ++i) {
        // Offsets from 0 to 9799 days after 2000-01-01.
        const QDate day = start.addDays(static_cast<int>(rng() % 9800));
        // i = 1000 gives kind 2, and i = 10000 gives kind 1. The kinds 1 to 10 occur 100 times
        // each; every other event gets kind 0.
        const int kind = i % every == 0 ? 1 + (i / every) % 10 : 0;
        const QTime time(static_cast<int>(rng() % 24), static_cast<int>(rng() % 60));
        const QByteArray dayText = day.toString(Qt::ISODate).toLatin1();
        const QByteArray timeText = time.toString(QStringLiteral("HH:mm:ss")).toLatin1();
        const QByteArray text = QStringLiteral("Event %1 with a description of some length").arg(i).toUtf8();
        sqlite3_bind_int(st, 1, i);
        // SQLITE_TRANSIENT makes sqlite copy the bytes, because dayText and the other arrays are
        // destroyed at the end of each pass through the loop.
        sqlite3_bind_text(st, 2, dayText.constData(), static_cast<int>(dayText.size()), SQLITE_TRANSIENT);
        sqlite3_bind_text(st, 3, text.constData(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
        sqlite3_bind_int(st, 4, kind);
        sqlite3_bind_text(st, 5, timeText.constData(), static_cast<int>(timeText.size()), SQLITE_TRANSIENT);
        sqlite3_step(st);
        // The reset lets the one prepared statement be reused; the next pass binds fresh values
        // over the old ones.
        sqlite3_reset(st);
        remind.write(RemindLine(day, kind, time, text));
    }
    sqlite3_finalize(st);
    return remind.flush() && benchdata::EndBulkFill(db, folder, {"TBL1"}, kFixtureMark);
}

bool Fixture() {
    // The static makes the build-or-check run once per process. Every later call returns the
    // stored result, a false one included.
    static const bool ready =
        benchdata::EnsureBuilt(FixtureFolder(), kFixtureMark, [] { return BuildFixture(FixtureFolder()); });
    return ready;
}

// One start-up scheduling on a fresh program state at 8:00 of the day.
int ScheduleOnce() {
    // A fresh state with its clock fixed at 8:00 on kToday means each run schedules the same
    // reminders.
    ResetApp(std::make_unique<FakeClock>(QDateTime(kToday, QTime(8, 0))));
    App().ProgramFolder = FixtureFolder();
    ScheduleReminders(kToday, 1);
    return ActiveReminderCount();
}

QString ScanQuery() {
    // This gives "... WHERE FLD2='2026-01-15' OR FLD4>=2;": the day's entries plus every event
    // whose kind is 2 or higher.
    return QStringLiteral("SELECT * FROM TBL1 WHERE FLD2='%1' OR FLD4>=2;").arg(kToday.toString(Qt::ISODate));
}

void RunRemind() {
    RunQuiet(QStringLiteral("remind"), {QStringLiteral("-q"), QStringLiteral("-r"),
                                        FixtureFolder() + QStringLiteral("events.rem"), kToday.toString(Qt::ISODate)});
}

void RunSqlite3() {
    RunQuiet(QStringLiteral("sqlite3"), {FixtureFolder() + QStringLiteral("event.mvf"), ScanQuery()});
}

void BM_ScheduleRemindersAtStartUp(benchmark::State& state) {
    // SkipWithError returns void, so it can stand in the return.
    if (!Fixture()) return state.SkipWithError("no fixture");
    int count = 0;
    for (auto _ : state) count = ScheduleOnce();
    state.counters["reminders"] = count;
}
// Real time is measured because the other two benchmarks spend their time in child processes,
// which this process's CPU time would not count.
BENCHMARK(BM_ScheduleRemindersAtStartUp)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_RemindCommand(benchmark::State& state) {
    if (!Fixture()) return state.SkipWithError("no fixture");
    if (QStandardPaths::findExecutable(QStringLiteral("remind")).isEmpty())
        return state.SkipWithError("remind is not installed (make bench installs it)");
    for (auto _ : state) RunRemind();
}
BENCHMARK(BM_RemindCommand)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_Sqlite3CommandScanQuery(benchmark::State& state) {
    if (!Fixture()) return state.SkipWithError("no fixture");
    for (auto _ : state) RunSqlite3();
}
BENCHMARK(BM_Sqlite3CommandScanQuery)->Unit(benchmark::kMillisecond)->UseRealTime();

// The best of five runs, in milliseconds.
template <class F>
double Best(F f) {
    // Starting this high means the first run always replaces it.
    double best = 1e18;
    for (int i = 0; i < 5; ++i) {
        QElapsedTimer t;
        t.start();
        f();
        // Nanoseconds to milliseconds: 12,345,678 ns becomes 12.3 ms.
        best = std::min(best, static_cast<double>(t.nsecsElapsed()) / 1e6);
    }
    return best;
}

}  // namespace

int main(int argc, char** argv) {
    // The offscreen default has to be set before the QApplication exists, because Qt chooses its
    // platform when the application is constructed.
    benchdata::DefaultToOffscreen();
    QApplication app(argc, argv);
    SetModuleInstaller(InstallDialogModules);
    ::benchmark::Initialize(&argc, argv);
    if (::benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    ::benchmark::RunSpecifiedBenchmarks();
    ::benchmark::Shutdown();
    // The ratios are printed only when the fixture exists and remind can be found.
    if (Fixture() && !QStandardPaths::findExecutable(QStringLiteral("remind")).isEmpty()) {
        const double ours = Best([] { ScheduleOnce(); });
        const double remind = Best(RunRemind);
        const double scan = Best(RunSqlite3);
        std::printf("best of 5: scheduling %.1f ms, remind %.1f ms, sqlite3 scan query %.1f ms\n", ours, remind, scan);
        // For example, scheduling at 40 ms, remind at 80 ms and the scan at 25 ms give 0.50 and
        // 1.60, so both goals are met.
        std::printf("scheduling / remind = %.2f (goal below 1), scheduling / sqlite3 = %.2f (goal at most 2)\n",
                    ours / remind, ours / scan);
    }
    // The exit status does not depend on whether the goals were met.
    return 0;
}
