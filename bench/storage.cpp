// Speed of the storage layer on an organiser database of 1,000,000 events and
// 1,000,000 vouchers (50 groups, 1,000 ledgers of 1,000 vouchers each): the
// access operations a list or an editor uses, opening the file, and inserting
// 100,000 events through AddNew/Update beside the sqlite3 command.
//
// The big file is built once (bulk insert in one transaction) in
// $MURVANE_BENCH_DIR or /tmp/murvane-bench-storage and reused by later runs.
// Run: build/bench/bench_storage [--benchmark_filter=...]
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <cstdio>
#include <random>

#include "BenchData.h"
#include "base/AppState.h"
#include "storage/TBLProc.h"

namespace {

using namespace mv;
using benchdata::RunQuiet;

// Sizes of the fixture. Each voucher's ledger is drawn at random from 1 to kLedgers, so a ledger
// holds about 1,000 vouchers on average rather than exactly 1,000.
constexpr int kEvents = 1000000;
constexpr int kVouchers = 1000000;
constexpr int kLedgers = 1000;
// Ledger l belongs to group 1 + (l - 1) % kGroups, so each of the 50 groups gets exactly 20
// ledgers.
constexpr int kGroups = 50;
// Passed as the Arg of the three insert benchmarks and read back there through state.range(0).
constexpr int kInserted = 100000;
// The benchmarks below test for a file of this name inside the fixture folder before deciding
// whether Fixture() must build the file.
const char* const kFixtureMark = "fixture-v1";

QString FixtureFolder() {
    const QString dir = qEnvironmentVariable("MURVANE_BENCH_DIR", QStringLiteral("/tmp/murvane-bench-storage"));
    // The absolute path resolves a relative variable against the working directory. The trailing
    // slash lets callers append "event.mvf" or the mark directly; for example "bench" becomes
    // "<cwd>/bench/".
    return QDir(dir).absolutePath() + u'/';
}

using benchdata::Exec;

// Creates event.mvf with the program's schema, then fills it with one bulk
// transaction (the triggers keep the counts), then lets the program balance them.
bool BuildFixture(const QString& folder) {
    sqlite3* db = benchdata::BeginBulkFill(folder);
    // A null handle means the bulk fill could not start, and nothing is built.
    if (!db) return false;
    sqlite3_stmt* st = nullptr;
    // The fixed seed makes every build produce the same days, ledgers and amounts. InsertEvents
    // draws from this same generator before the voucher loop does, so reordering the two changes
    // every voucher.
    std::mt19937 rng(42);
    const QDate start(2000, 1, 1);
    // Event days fall within 9,000 days of 2000-01-01, about 24.6 years.
    benchdata::InsertEvents(db, kEvents, rng, start, 9000, [](qint64 i) {
        return QStringLiteral("Event %1 with a description of some length").arg(i).toUtf8();
    });
    sqlite3_prepare_v2(db, "INSERT INTO TBL6 (FLD1, FLD2, FLD3, FLD2KEY) VALUES (?, ?, 0, ?)", -1, &st, nullptr);
    for (int g = 1; g <= kGroups; ++g) {
        const QByteArray name = QStringLiteral("Group %1").arg(g).toUtf8();
        sqlite3_bind_int(st, 1, g);
        sqlite3_bind_text(st, 2, name.constData(), -1, SQLITE_TRANSIENT);
        // The key column holds the lowercased name, so "Group 7" gives "group 7". SQLITE_TRANSIENT
        // is needed because the lowercased copy is a temporary that dies once this call returns.
        sqlite3_bind_text(st, 3, name.toLower().constData(), -1, SQLITE_TRANSIENT);
        sqlite3_step(st);
        // The reset lets the one prepared statement be rebound and stepped again for the next row.
        sqlite3_reset(st);
    }
    sqlite3_finalize(st);
    sqlite3_prepare_v2(db, "INSERT INTO TBL4 (FLD1, FLD2, FLD3, FLD4, FLD2KEY) VALUES (?, ?, 0, ?, ?)", -1, &st,
                       nullptr);
    for (int l = 1; l <= kLedgers; ++l) {
        const QByteArray name = QStringLiteral("Ledger %1").arg(l).toUtf8();
        sqlite3_bind_int(st, 1, l);
        sqlite3_bind_text(st, 2, name.constData(), -1, SQLITE_TRANSIENT);
        // For example, ledgers 1, 51, 101 … 951 all land in group 1.
        sqlite3_bind_int(st, 3, 1 + (l - 1) % kGroups);
        sqlite3_bind_text(st, 4, name.toLower().constData(), -1, SQLITE_TRANSIENT);
        sqlite3_step(st);
        sqlite3_reset(st);
    }
    sqlite3_finalize(st);
    sqlite3_prepare_v2(db, "INSERT INTO TBL5 (FLD1, FLD2, FLD3, FLD4, FLD5) VALUES (?, ?, ?, ?, 'Narration')", -1,
                       &st, nullptr);
    for (int i = 1; i <= kVouchers; ++i) {
        const QByteArray day = start.addDays(static_cast<int>(rng() % 9000)).toString(Qt::ISODate).toLatin1();
        sqlite3_bind_int(st, 1, i);
        sqlite3_bind_int(st, 2, 1 + static_cast<int>(rng() % kLedgers));
        // rng() % 100000 gives 0 to 99999. Dividing by 100 and subtracting 200 gives amounts from
        // -200.00 to 799.99, so 12345 becomes -76.55.
        sqlite3_bind_double(st, 3, static_cast<double>(rng() % 100000) / 100.0 - 200.0);
        // The ISO day is plain ASCII text such as "2013-04-02", so its byte size is its exact
        // length.
        sqlite3_bind_text(st, 4, day.constData(), static_cast<int>(day.size()), SQLITE_TRANSIENT);
        sqlite3_step(st);
        sqlite3_reset(st);
    }
    sqlite3_finalize(st);
    // The four tables named are the ones filled above. The build counts as done only when this
    // returns true.
    return benchdata::EndBulkFill(db, folder, {"TBL1", "TBL4", "TBL5", "TBL6"}, kFixtureMark);
}

// The big database, built on first use; its database object stays open, as a list's does.
Database& Fixture() {
    // The static local opens the database once per process and keeps it until exit. Each benchmark
    // calls Fixture() before its timed loop, so the one-time build never falls inside a timing.
    static const std::unique_ptr<Database> db =
        benchdata::OpenBuilt(FixtureFolder(), kFixtureMark, [] { return BuildFixture(FixtureFolder()); });
    return *db;
}

void BM_GetNextRecordNo(benchmark::State& state) {
    // This call is made for its side effect only. GetNextRecordNo names the file instead of taking
    // the database, so the file must exist before the loop.
    Fixture();
    for (auto _ : state) benchmark::DoNotOptimize(GetNextRecordNo(QStringLiteral("event.mvf"), QStringLiteral("TBL1")));
}
BENCHMARK(BM_GetNextRecordNo)->Unit(benchmark::kMicrosecond);

void BM_SeekRecordByNumber(benchmark::State& state) {
    // One recordset is opened outside the loop and reused, so each iteration times only the seek
    // on a random event number from 1 to kEvents.
    auto rs = Fixture().OpenRecordset(QStringLiteral("TBL1"));
    std::mt19937 rng(1);
    for (auto _ : state)
        benchmark::DoNotOptimize(SeekRecord(rs.get(), QStringLiteral("FLD1"), QStringLiteral("="),
                                            1 + static_cast<qint32>(rng() % kEvents), QString()));
}
BENCHMARK(BM_SeekRecordByNumber)->Unit(benchmark::kMicrosecond);

void BM_SeekEventByDay(benchmark::State& state) {
    auto rs = Fixture().OpenRecordset(QStringLiteral("TBL1"));
    // With the FLD2 index set, the ">=" seek compares days. The random day uses the fixture's
    // 9,000-day spread, so most seeks land on an event.
    rs->SetIndex(QStringLiteral("FLD2"));
    std::mt19937 rng(2);
    for (auto _ : state) {
        rs->Seek(QStringLiteral(">="), QDate(2000, 1, 1).addDays(static_cast<int>(rng() % 9000)));
        benchmark::DoNotOptimize(rs->NoMatch());
    }
}
BENCHMARK(BM_SeekEventByDay)->Unit(benchmark::kMicrosecond);

void BM_PositionOnKey(benchmark::State& state) {
    auto rs = Fixture().OpenRecordset(QStringLiteral("TBL5"));
    std::mt19937 rng(3);
    for (auto _ : state) {
        // The ledger is random from 1 to 1000. NoMatch is read so the seek's outcome is used.
        PositionOnKey(rs.get(), QStringLiteral("FLD2"), 1 + static_cast<qint32>(rng() % kLedgers));
        benchmark::DoNotOptimize(rs->NoMatch());
    }
}
BENCHMARK(BM_PositionOnKey)->Unit(benchmark::kMicrosecond);

void BM_PositionOnKeyInDateRange(benchmark::State& state) {
    auto rs = Fixture().OpenRecordset(QStringLiteral("TBL5"));
    std::mt19937 rng(4);
    for (auto _ : state) {
        // With about 1,000 vouchers spread over 9,000 days, a ledger holds about 40 vouchers in
        // the one-year window of 2010 (1000 × 365 / 9000).
        PositionOnKeyInDateRange(rs.get(), QStringLiteral("FLD2"), 1 + static_cast<qint32>(rng() % kLedgers),
                                 QStringLiteral("FLD4"), QDate(2010, 1, 1), QDate(2010, 12, 31));
        benchmark::DoNotOptimize(rs->NoMatch());
    }
}
BENCHMARK(BM_PositionOnKeyInDateRange)->Unit(benchmark::kMicrosecond);

void BM_CountRecordsOfOneLedger(benchmark::State& state) {
    Database& db = Fixture();
    std::mt19937 rng(5);
    // For ledger 37 the condition is " WHERE FLD2=37".
    for (auto _ : state)
        benchmark::DoNotOptimize(CountRecords(&db, QStringLiteral("TBL5"),
                                              QStringLiteral(" WHERE FLD2=%1").arg(1 + rng() % kLedgers)));
}
BENCHMARK(BM_CountRecordsOfOneLedger)->Unit(benchmark::kMicrosecond);

void BM_SumFieldOfOneLedger(benchmark::State& state) {
    Database& db = Fixture();
    std::mt19937 rng(6);
    for (auto _ : state)
        benchmark::DoNotOptimize(SumField(&db, QStringLiteral("TBL5"), QStringLiteral("FLD3"),
                                          QStringLiteral(" WHERE FLD2=%1").arg(1 + rng() % kLedgers)));
}
BENCHMARK(BM_SumFieldOfOneLedger)->Unit(benchmark::kMicrosecond);

void BM_SumFieldOfOneLedgerInARange(benchmark::State& state) {
    Database& db = Fixture();
    std::mt19937 rng(7);
    // The window covers five of the fixture's years, about 200 vouchers per ledger.
    for (auto _ : state)
        benchmark::DoNotOptimize(SumField(&db, QStringLiteral("TBL5"), QStringLiteral("FLD3"),
                                          VoucherRangeCondition(1 + static_cast<qint32>(rng() % kLedgers),
                                                                QDate(2005, 1, 1), QDate(2009, 12, 31))));
}
BENCHMARK(BM_SumFieldOfOneLedgerInARange)->Unit(benchmark::kMicrosecond);

// A group's balance in a range, as a row of the groups list computes it: the
// vouchers of its 20 ledgers in five of the 25 years.
void BM_SumFieldOfOneGroupInARange(benchmark::State& state) {
    Database& db = Fixture();
    std::mt19937 rng(10);
    for (auto _ : state)
        benchmark::DoNotOptimize(SumField(
            &db, QStringLiteral("TBL5"), QStringLiteral("FLD3"),
            QStringLiteral(" WHERE FLD2 IN (SELECT FLD1 From TBL4 WHERE FLD4=%1) AND ").arg(1 + rng() % kGroups) +
                DateRangeCondition(QStringLiteral("FLD4"), QDate(2005, 1, 1), QDate(2009, 12, 31))));
}
BENCHMARK(BM_SumFieldOfOneGroupInARange)->Unit(benchmark::kMicrosecond);

void BM_CountRecordsOfAWholeTable(benchmark::State& state) {
    Database& db = Fixture();
    // An empty condition counts all 1,000,000 events.
    for (auto _ : state) benchmark::DoNotOptimize(CountRecords(&db, QStringLiteral("TBL1"), QString()));
}
BENCHMARK(BM_CountRecordsOfAWholeTable)->Unit(benchmark::kMicrosecond);

void BM_OpenTableRecordsetAndMoveLast(benchmark::State& state) {
    Database& db = Fixture();
    for (auto _ : state) {
        // Opening the recordset, setting the index and moving to the last row all happen inside
        // the timed loop. The recordset is destroyed at the end of each iteration, so closing is
        // timed too.
        auto rs = db.OpenRecordset(QStringLiteral("TBL1"));
        rs->SetIndex(QStringLiteral("FLD2"));
        rs->MoveLast();
        benchmark::DoNotOptimize(FieldAsLong(rs.get(), QStringLiteral("FLD1")));
    }
}
BENCHMARK(BM_OpenTableRecordsetAndMoveLast)->Unit(benchmark::kMicrosecond);

// What the list engine does on a million rows: jump by the thumb, page, find its place.
void BM_SetPercentPositionThenReadAPage(benchmark::State& state) {
    auto rs = Fixture().OpenRecordset(QStringLiteral("TBL1"));
    rs->SetIndex(QStringLiteral("FLD2"));
    std::mt19937 rng(8);
    for (auto _ : state) {
        // The percentage runs from 0.00 to 99.99 in steps of 0.01, so 5000 gives 50.00.
        rs->SetPercentPosition(static_cast<double>(rng() % 10000) / 100.0);
        // At most 20 rows are read, which is one page. The read stops early when a jump near the
        // end reaches Eof.
        for (int row = 0; row < 20 && !rs->Eof(); ++row, rs->MoveNext())
            benchmark::DoNotOptimize(rs->Field(QStringLiteral("FLD3")));
    }
}
BENCHMARK(BM_SetPercentPositionThenReadAPage)->Unit(benchmark::kMicrosecond);

void BM_MoveFarAndAbsolutePosition(benchmark::State& state) {
    auto rs = Fixture().OpenRecordset(QStringLiteral("TBL1"));
    rs->SetIndex(QStringLiteral("FLD2"));
    // Starting in the middle leaves 500,000 rows on either side.
    rs->SetAbsolutePosition(kEvents / 2);
    std::mt19937 rng(9);
    for (auto _ : state) {
        // Steps run from -200,000 to 199,999. One step from the middle stays inside the table, but
        // the walk drifts: from 950,000 a step of +100,000 passes the end.
        const qint64 step = static_cast<qint64>(rng() % 400000) - 200000;
        rs->Move(step);
        // Leaving the table puts the recordset at Eof or Bof, so it is put back in the middle
        // before the position is read.
        if (rs->Eof() || rs->Bof()) rs->SetAbsolutePosition(kEvents / 2);
        benchmark::DoNotOptimize(rs->AbsolutePosition());
    }
}
BENCHMARK(BM_MoveFarAndAbsolutePosition)->Unit(benchmark::kMicrosecond);

void BM_BookmarkRoundTrip(benchmark::State& state) {
    auto rs = Fixture().OpenRecordset(QStringLiteral("TBL1"));
    rs->SetIndex(QStringLiteral("FLD2"));
    rs->SetAbsolutePosition(kEvents / 3);
    // The bookmark of row 333,333 is taken once. Each iteration times the move to the first row
    // plus the return to this mark.
    const QByteArray mark = rs->Bookmark();
    for (auto _ : state) {
        rs->MoveFirst();
        benchmark::DoNotOptimize(rs->SetBookmark(mark));
    }
}
BENCHMARK(BM_BookmarkRoundTrip)->Unit(benchmark::kMicrosecond);

// Opening and closing the big file when no other holder has it open.
void BM_OpenAndCloseTheBigFileCold(benchmark::State& state) {
    const QString folder = FixtureFolder();
    // Fixture() runs only when the mark file is missing, so a prebuilt file is timed without this
    // benchmark opening it first.
    if (!QFile::exists(folder + QLatin1String(kFixtureMark))) Fixture();
    // A second program folder naming the same file, so the fixture's open connection is not shared.
    const QString alias = QDir::tempPath() + QStringLiteral("/murvane-bench-alias/");
    QDir().mkpath(alias);
    // The old entry is removed first because QFile::link does not overwrite an existing entry and
    // returns false.
    QFile::remove(alias + QStringLiteral("event.mvf"));
    QFile::link(folder + QStringLiteral("event.mvf"), alias + QStringLiteral("event.mvf"));
    const QString saved = App().ProgramFolder;
    // OpenEventDatabase works on event.mvf in ProgramFolder, as the insert benchmarks below rely
    // on. Pointing that folder at the alias makes each open reach the big file by another path.
    App().ProgramFolder = alias;
    for (auto _ : state) {
        // The database goes out of scope at the end of each iteration, so the close is timed along
        // with the open.
        auto db = OpenEventDatabase();
        benchmark::DoNotOptimize(db.get());
    }
    // The folder is restored after the loop so that later benchmarks do not open the alias.
    App().ProgramFolder = saved;
    state.SetLabel("OpenEventDatabase + checks + close");
}
BENCHMARK(BM_OpenAndCloseTheBigFileCold)->Unit(benchmark::kMicrosecond);

// What the sqlite3 command does when it opens a file: open, read the schema, close.
void BM_RawSqliteOpenReadSchemaClose(benchmark::State& state) {
    const QByteArray path = (FixtureFolder() + QStringLiteral("event.mvf")).toUtf8();
    if (!QFile::exists(FixtureFolder() + QLatin1String(kFixtureMark))) Fixture();
    for (auto _ : state) {
        sqlite3* db = nullptr;
        // Without SQLITE_OPEN_CREATE the file must already exist, which is why the fixture check
        // comes before the loop.
        sqlite3_open_v2(path.constData(), &db, SQLITE_OPEN_READWRITE, nullptr);
        // SQLite reads the schema lazily when the first statement is prepared, so this query makes
        // the read happen inside the timing.
        Exec(db, "SELECT count(*) FROM sqlite_master");
        sqlite3_close(db);
    }
    state.SetLabel("sqlite3_open_v2 + schema + close");
}
BENCHMARK(BM_RawSqliteOpenReadSchemaClose)->Unit(benchmark::kMicrosecond);

void BM_Sqlite3CommandOpensTheBigFile(benchmark::State& state) {
    const QString cli = QStandardPaths::findExecutable(QStringLiteral("sqlite3"));
    if (cli.isEmpty()) return state.SkipWithError("no sqlite3 command");
    Fixture();
    for (auto _ : state)
        RunQuiet(cli, {FixtureFolder() + QStringLiteral("event.mvf"), QStringLiteral("SELECT 1")});
    state.SetLabel("whole process");
}
// Real time is used because the work runs in a child process whose CPU time this process does not
// see. A fixed 20 iterations bounds the run time.
BENCHMARK(BM_Sqlite3CommandOpensTheBigFile)->Unit(benchmark::kMillisecond)->Iterations(20)->UseRealTime();

// ---- Inserting 100,000 events ----

QString EventText(int i) { return QStringLiteral("Imported event %1 with a description of some length").arg(i); }
// Days repeat every 3,000 events from 2020-01-01: event 1 and event 3001 both fall on 2020-01-02.
QDate EventDay(int i) { return QDate(2020, 1, 1).addDays(i % 3000); }

void InsertThroughRecordset(benchmark::State& state, bool oneTransaction) {
    const int n = static_cast<int>(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        // Each iteration gets a fresh, empty database in a temporary folder, created while timing
        // is paused.
        QTemporaryDir dir;
        const QString saved = App().ProgramFolder;
        App().ProgramFolder = dir.path() + u'/';
        auto db = OpenEventDatabase();
        auto rs = db->OpenRecordset(QStringLiteral("TBL1"));
        state.ResumeTiming();
        // With one transaction, all n Updates share a single commit. Otherwise each Update stands
        // on its own.
        if (oneTransaction) db->BeginTrans();
        for (int i = 1; i <= n; ++i) {
            rs->AddNew();
            rs->SetField(QStringLiteral("FLD1"), i);
            rs->SetField(QStringLiteral("FLD2"), EventDay(i));
            rs->SetField(QStringLiteral("FLD3"), EventText(i));
            rs->SetField(QStringLiteral("FLD4"), i % 11);
            rs->SetField(QStringLiteral("FLD6"), 0);
            rs->SetField(QStringLiteral("FLD7"), QStringLiteral("9:5 pm"));
            if (!rs->Update()) state.SkipWithError("an insert failed");
        }
        if (oneTransaction) db->CommitTrans();
        state.PauseTiming();
        // The recordset and database are released before the QTemporaryDir leaves scope and
        // deletes the folder holding the file.
        rs.reset();
        db.reset();
        App().ProgramFolder = saved;
        state.ResumeTiming();
    }
    // kIsRate divides n × iterations by the elapsed time, so 100,000 events in 2 s reports 50,000
    // events/s.
    state.counters["events/s"] = benchmark::Counter(static_cast<double>(n) * static_cast<double>(state.iterations()),
                                                    benchmark::Counter::kIsRate);
}

void BM_Insert_AddNewUpdate_OneTransaction(benchmark::State& state) { InsertThroughRecordset(state, true); }
// A single real-time iteration is used because each run inserts 100,000 rows into a new file.
BENCHMARK(BM_Insert_AddNewUpdate_OneTransaction)->Arg(kInserted)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

// As the editors save: every record its own durable transaction.
void BM_Insert_AddNewUpdate_EachDurable(benchmark::State& state) { InsertThroughRecordset(state, false); }
BENCHMARK(BM_Insert_AddNewUpdate_EachDurable)->Arg(kInserted)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

void BM_Insert_Sqlite3Command_OneTransaction(benchmark::State& state) {
    const QString cli = QStandardPaths::findExecutable(QStringLiteral("sqlite3"));
    if (cli.isEmpty()) return state.SkipWithError("no sqlite3 command");
    const int n = static_cast<int>(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        QTemporaryDir dir;
        const QString saved = App().ProgramFolder;
        App().ProgramFolder = dir.path() + u'/';
        // The database is opened only to create the file with the program's schema, then closed at
        // once, so the command finds an existing, unlocked file.
        OpenEventDatabase().reset();  // the same schema, triggers included
        App().ProgramFolder = saved;
        QFile script(dir.path() + QStringLiteral("/insert.sql"));
        script.open(QIODevice::WriteOnly);
        script.write("BEGIN;\n");
        for (int i = 1; i <= n; ++i) {
            // Each arg fills the lowest remaining placeholder in turn. For i = 1 this gives (1,
            // '2020-01-02', 'Imported event 1 with a description of some length', 1, 0,
            // '21:05:00'), and the text contains no quote that would need escaping.
            script.write(QStringLiteral("INSERT INTO TBL1 (FLD1, FLD2, FLD3, FLD4, FLD6, FLD7) "
                                        "VALUES (%1, '%2', '%3', %4, 0, '21:05:00');\n")
                             .arg(i)
                             .arg(EventDay(i).toString(Qt::ISODate), EventText(i))
                             .arg(i % 11)
                             .toUtf8());
        }
        script.write("COMMIT;\n");
        script.close();
        // Only the command run is timed. Creating the file and writing the script happen while
        // timing is paused.
        state.ResumeTiming();
        // The script wraps every insert between BEGIN and COMMIT, so the command makes a single
        // commit, as the OneTransaction recordset case does.
        RunQuiet(cli, {dir.path() + QStringLiteral("/event.mvf"), QStringLiteral(".read ") + script.fileName()});
    }
    state.counters["events/s"] = benchmark::Counter(static_cast<double>(n) * static_cast<double>(state.iterations()),
                                                    benchmark::Counter::kIsRate);
}
BENCHMARK(BM_Insert_Sqlite3Command_OneTransaction)->Arg(kInserted)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

}  // namespace

// Every benchmark above is registered through BENCHMARK and run from here.
int main(int argc, char** argv) { return benchdata::RunWithoutWindows(argc, argv); }
