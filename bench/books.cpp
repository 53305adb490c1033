// Speed of the expense book on 1,000,000 vouchers in 10,000 ledgers of 100
// groups (five years of days): saving a voucher moved to another ledger with
// its two recomputations (indexed sums, so it does not grow with the table),
// and a one-year report of every ledger and every group beside one grouped
// SUM query of the sqlite3 command on the same file; the ratio is printed.
//
// The file is built once in $MURVANE_BENCH_DIR/books or /tmp/murvane-bench-books
// and reused by later runs. Run: build/bench/bench_books [--benchmark_filter=...]
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QStandardPaths>
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <random>

#include "BenchData.h"
#include "base/AppState.h"
#include "storage/Books.h"
#include "storage/TBLProc.h"

namespace {

using namespace mv;

constexpr int kVouchers = 1000000;
constexpr int kLedgers = 10000;
constexpr int kGroups = 100;
const char* const kFixtureMark = "fixture-books-v1";
const QDate kFirstDay(2020, 1, 1);
const QDate kYearFrom(2023, 1, 1), kYearTo(2023, 12, 31);

QString FixtureFolder() {
    const QString dir = qEnvironmentVariable("MURVANE_BENCH_DIR", QStringLiteral("/tmp"));
    return QDir(dir).absolutePath() + QStringLiteral("/murvane-bench-books/");
}

void Insert(sqlite3* db, const char* sql, int count, const std::function<void(sqlite3_stmt*, int)>& bind) {
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db, sql, -1, &st, nullptr);
    for (int i = 1; i <= count; ++i) {
        bind(st, i);
        sqlite3_step(st);
        sqlite3_reset(st);
    }
    sqlite3_finalize(st);
}

bool BuildFixture(const QString& folder) {
    sqlite3* db = benchdata::BeginBulkFill(folder);
    if (!db) return false;
    std::mt19937 rng(42);
    Insert(db, "INSERT INTO TBL6 (FLD1, FLD2, FLD2KEY) VALUES (?, ?, ?)", kGroups, [](sqlite3_stmt* st, int g) {
        const QByteArray name = QStringLiteral("Group %1").arg(g).toUtf8();
        sqlite3_bind_int(st, 1, g);
        sqlite3_bind_text(st, 2, name.constData(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(st, 3, name.toLower().constData(), -1, SQLITE_TRANSIENT);
    });
    Insert(db, "INSERT INTO TBL4 (FLD1, FLD2, FLD4, FLD2KEY) VALUES (?, ?, ?, ?)", kLedgers, [](sqlite3_stmt* st, int l) {
        const QByteArray name = QStringLiteral("Ledger %1").arg(l).toUtf8();
        sqlite3_bind_int(st, 1, l);
        sqlite3_bind_text(st, 2, name.constData(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_int(st, 3, 1 + (l - 1) % kGroups);
        sqlite3_bind_text(st, 4, name.toLower().constData(), -1, SQLITE_TRANSIENT);
    });
    Insert(db, "INSERT INTO TBL5 (FLD1, FLD2, FLD3, FLD4, FLD5) VALUES (?, ?, ?, ?, 'Narration')", kVouchers,
           [&](sqlite3_stmt* st, int i) {
               const QByteArray day = kFirstDay.addDays(static_cast<int>(rng() % 1826)).toString(Qt::ISODate).toLatin1();
               sqlite3_bind_int(st, 1, i);
               sqlite3_bind_int(st, 2, 1 + static_cast<int>(rng() % kLedgers));
               sqlite3_bind_double(st, 3, static_cast<double>(rng() % 100000) / 100.0 - 200.0);
               sqlite3_bind_text(st, 4, day.constData(), static_cast<int>(day.size()), SQLITE_TRANSIENT);
           });
    // The stored totals, as the rewrite of books leaves them.
    benchdata::Exec(db, "UPDATE TBL4 SET FLD3 = (SELECT coalesce(SUM(CAST(ROUND(FLD3 * 100) AS INTEGER)), 0) / 100.0 "
                        "FROM TBL5 WHERE TBL5.FLD2 = TBL4.FLD1)");
    benchdata::Exec(db, "UPDATE TBL6 SET FLD3 = (SELECT coalesce(SUM(CAST(ROUND(FLD3 * 100) AS INTEGER)), 0) / 100.0 "
                        "FROM TBL4 WHERE TBL4.FLD4 = TBL6.FLD1)");
    return benchdata::EndBulkFill(db, folder, {"TBL4", "TBL5", "TBL6"}, kFixtureMark);
}

Database& Fixture() {
    static const std::unique_ptr<Database> db =
        benchdata::OpenBuilt(FixtureFolder(), kFixtureMark, [] { return BuildFixture(FixtureFolder()); });
    return *db;
}

// A voucher moved to another ledger and saved as the editor saves it: the
// voucher, both ledgers' balances and both groups' totals in one transaction.
void BM_SaveAVoucherMovedToAnotherLedger(benchmark::State& state) {
    Database& db = Fixture();
    auto rs = db.OpenRecordset(QStringLiteral("TBL5"));
    std::mt19937 rng(1);
    for (auto _ : state) {
        PositionOnKey(rs.get(), QStringLiteral("FLD1"), 1 + static_cast<qint32>(rng() % kVouchers));
        const qint32 from = FieldAsLong(rs.get(), QStringLiteral("FLD2"));
        const qint32 to = 1 + static_cast<qint32>(rng() % kLedgers);
        const bool ok = ChangeBooks(
            &db, [&] { return rs->Edit() && rs->SetField(QStringLiteral("FLD2"), to) && rs->Update(); },
            [&] { return RecomputeLedger(&db, to, from); });
        if (!ok) return state.SkipWithError("the save failed");
    }
}
BENCHMARK(BM_SaveAVoucherMovedToAnotherLedger)->Unit(benchmark::kMillisecond);

// One year's balance of every ledger and every group, one indexed sum each.
double ReportSeconds(Database& db) {
    QElapsedTimer t;
    t.start();
    qint64 all = 0;
    for (qint32 l = 1; l <= kLedgers; ++l) all += LedgerRangeCents(&db, l, kYearFrom, kYearTo);
    for (qint32 g = 1; g <= kGroups; ++g) all += GroupRangeCents(&db, g, kYearFrom, kYearTo);
    benchmark::DoNotOptimize(all);
    return static_cast<double>(t.nsecsElapsed()) / 1e9;
}

void BM_OneYearReportOfEveryLedgerAndGroup(benchmark::State& state) {
    Database& db = Fixture();
    for (auto _ : state) state.SetIterationTime(ReportSeconds(db));
}
BENCHMARK(BM_OneYearReportOfEveryLedgerAndGroup)->Unit(benchmark::kMillisecond)->UseManualTime();

// The same year summed per ledger by the sqlite3 command in one grouped query,
// and the program's report beside it in the same run.
void BM_OneYearReport_Sqlite3CommandRatio(benchmark::State& state) {
    Database& db = Fixture();
    const QString cli = QStandardPaths::findExecutable(QStringLiteral("sqlite3"));
    if (cli.isEmpty()) return state.SkipWithError("no sqlite3 command");
    const QString sql = QStringLiteral("SELECT FLD2, SUM(FLD3) FROM TBL5 WHERE FLD4 BETWEEN '%1' AND '%2' GROUP BY FLD2;")
                            .arg(kYearFrom.toString(Qt::ISODate), kYearTo.toString(Qt::ISODate));
    double program = 0, command = 0;
    for (auto _ : state) {
        program += ReportSeconds(db);
        QElapsedTimer t;
        t.start();
        QProcess p;
        p.setStandardOutputFile(QProcess::nullDevice());
        p.start(cli, {FixtureFolder() + QStringLiteral("event.mvf"), sql});
        p.waitForFinished(-1);
        const double seconds = static_cast<double>(t.nsecsElapsed()) / 1e9;
        command += seconds;
        state.SetIterationTime(seconds);
    }
    state.counters["program_ms"] = program * 1000.0 / static_cast<double>(state.iterations());
    state.counters["ratio"] = command > 0 ? program / command : 0;
}
BENCHMARK(BM_OneYearReport_Sqlite3CommandRatio)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);

}  // namespace

int main(int argc, char** argv) { return benchdata::RunWithoutWindows(argc, argv); }
