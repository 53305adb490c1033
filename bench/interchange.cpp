// Speed of the iCalendar import: a file of 100,000 events (every reminder
// kind, a third with an alarm) into an empty organiser, beside the sqlite3
// command inserting the same rows (the events and their UIDs) in one
// transaction from a prepared script. Each round starts both from a fresh copy
// of the same empty database; the ratio of their times is printed (the goal:
// within 3x).
//
// The file, the script and the empty database are built once in
// $MURVANE_BENCH_DIR (or /tmp/murvane-bench-ics). $MURVANE_BENCH_EVENTS sets
// another event count. Run: build/bin/bench_interchange
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <benchmark/benchmark.h>

#include <cstdio>

#include "BenchData.h"
#include "base/AppState.h"
#include "interchange/IcsEvents.h"
#include "storage/EventUids.h"
#include "storage/StoredForms.h"
#include "storage/TBLProc.h"

namespace {

using namespace mv;

int Events() {
    const int n = qEnvironmentVariableIntValue("MURVANE_BENCH_EVENTS");
    return n > 0 ? n : 100000;
}

QString Folder() {
    const QString dir = qEnvironmentVariable("MURVANE_BENCH_DIR", QStringLiteral("/tmp/murvane-bench-ics"));
    return QDir(dir).absolutePath() + u'/';
}
QString BaseFile() { return Folder() + QStringLiteral("base/event.mvf"); }
QString IcsFile() { return Folder() + QStringLiteral("events-%1.ics").arg(Events()); }
QString ScriptFile() { return Folder() + QStringLiteral("events-%1.sql").arg(Events()); }
QString WorkFolder() { return Folder() + QStringLiteral("work/"); }

QString Quoted(QString text) { return u'\'' + text.replace(u'\'', QStringLiteral("''")) + u'\''; }

std::vector<EventRecord> Book() {
    std::vector<EventRecord> events;
    const QDate first(2020, 1, 1);
    for (int i = 0; i < Events(); ++i) {
        EventRecord e;
        e.key = i + 1;
        e.day = first.addDays(i % 3000);
        e.time = QTime(i % 24, i % 60);
        e.text = QStringLiteral("Event Number %1, Room %2; Bring The Papers").arg(i).arg(i % 40);
        e.type = i % kReminderTypeCount;
        e.off = i % 3 == 0;
        events.push_back(e);
    }
    return events;
}

// The empty organiser, the calendar file (with UIDs of its own), and the
// sqlite3 script that inserts the same rows.
bool Build() {
    if (QFile::exists(BaseFile()) && QFile::exists(IcsFile()) && QFile::exists(ScriptFile())) return true;
    QDir().mkpath(Folder() + QStringLiteral("base"));
    App().ProgramFolder = Folder() + QStringLiteral("base/");
    {
        auto db = OpenEventDatabase();
        if (!db || !EnsureEventUidTable(*db)) return false;
    }
    const std::vector<EventRecord> events = Book();
    QHash<qint32, QString> uids;
    for (const EventRecord& e : events) uids.insert(e.key, QStringLiteral("bench-%1@murvane").arg(e.key));
    QFile ics(IcsFile());
    if (!ics.open(QIODevice::WriteOnly) || ics.write(EventsToIcs(events, uids, QDateTime::currentDateTimeUtc())) < 0)
        return false;
    QFile script(ScriptFile());
    if (!script.open(QIODevice::WriteOnly)) return false;
    script.write("BEGIN;\n");
    for (const EventRecord& e : events) {
        const bool reminds = e.type != 0;
        script.write(QStringLiteral("INSERT INTO TBL1 (FLD1, FLD2, FLD3, FLD4, FLD5, FLD6, FLD7, FLD8) "
                                    "VALUES (%1, '%2', %3, %4, '', %5, '%6', '');\n"
                                    "INSERT INTO mv_event_uid (event, uid) VALUES (%1, %7);\n")
                         .arg(e.key)
                         .arg(StoredDayText(e.day), Quoted(e.text))
                         .arg(e.type)
                         .arg(reminds && e.off ? 1 : 0)
                         .arg(StoredTimeText(e.time), Quoted(uids.value(e.key)))
                         .toUtf8());
    }
    script.write("COMMIT;\n");
    return true;
}

QString FreshCopy() { return benchdata::FreshCopy(BaseFile(), WorkFolder()); }

QByteArray Script() {
    QFile f(ScriptFile());
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void BM_ImportIcs_OursThenSqlite3Command(benchmark::State& state) {
    const QString cli = benchdata::Sqlite3();
    if (cli.isEmpty()) return state.SkipWithError("no sqlite3 command");
    if (!Build()) return state.SkipWithError("could not build the fixture");
    const QByteArray script = Script();
    benchdata::PeerRounds rounds;
    for (auto _ : state) {
        FreshCopy();
        App().ProgramFolder = WorkFolder();
        QElapsedTimer t;
        t.start();
        const ExchangeReport report = ImportEventsIcs(IcsFile());
        const double a = static_cast<double>(t.nsecsElapsed()) / 1e9;
        if (!report.Ok() || report.added != Events()) return state.SkipWithError("our import failed");

        const QString copy = FreshCopy();
        t.restart();
        if (!benchdata::RunSqlite3(cli, copy, script)) return state.SkipWithError("the sqlite3 command failed");
        const double b = static_cast<double>(t.nsecsElapsed()) / 1e9;
        rounds.Add(state, a, b);
    }
    rounds.Report(state);
    state.SetLabel(QStringLiteral("%1 events").arg(Events()).toStdString());
}
BENCHMARK(BM_ImportIcs_OursThenSqlite3Command)->Unit(benchmark::kSecond)->Iterations(3)->UseManualTime();

}  // namespace

int main(int argc, char** argv) { return benchdata::RunWithoutWindows(argc, argv); }
