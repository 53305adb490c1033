// Speed of the expense book on 1,000,000 vouchers in 10,000 ledgers of 100
// groups (five years of days): saving a voucher moved to another ledger with
// its two recomputations (indexed sums, so it does not grow with the table),
// a one-year report of every ledger and every group as the expense lists
// count it (a page of rows in one grouped query, and each level's total)
// beside one grouped SUM query of the sqlite3 command on the same file, read
// while the program has it closed, and the rewrite of every
// balance and total beside an UPDATE with sub-queries of the sqlite3 command
// and beside `ledger` balancing the same vouchers written as its journal;
// the ratios are printed.
//
// The file is built once in $MURVANE_BENCH_DIR/books or /tmp/murvane-bench-books
// and reused by later runs, the journal written beside it.
// Run: build/bench/bench_books [--benchmark_filter=...]
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QHash>
#include <QSaveFile>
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
// Rows of a list page (the expense lists show about this many on a desktop).
constexpr int kPageRows = 12;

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

std::unique_ptr<Database>& FixtureHolder() {
    static std::unique_ptr<Database> db;
    return db;
}

// The book, open in this program (which then holds the file locked).
Database& Fixture() {
    std::unique_ptr<Database>& db = FixtureHolder();
    if (!db) db = benchdata::OpenBuilt(FixtureFolder(), kFixtureMark, [] { return BuildFixture(FixtureFolder()); });
    return *db;
}

// Lets go of the file, so that the sqlite3 command may read and write it.
void CloseFixture() { FixtureHolder().reset(); }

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

// The keys of a query's first column, in its order.
QList<qint32> Keys(Database& db, const QString& sql, const QVariantList& values) {
    QList<qint32> keys;
    for (auto rs = db.OpenQuery(sql, values, dbOpenSnapshot); rs && !rs->Eof(); rs->MoveNext())
        keys << rs->Field(QStringLiteral("FLD1")).toInt();
    return keys;
}

// Sums the balances of `keys` a page at a time, as a list shows them.
qint64 Pages(const QList<qint32>& keys, const std::function<CentsByKey(const QList<qint32>&)>& page) {
    qint64 all = 0;
    for (qsizetype at = 0; at < keys.size(); at += kPageRows)
        for (const auto& [key, cents] : page(keys.mid(at, kPageRows))) all += cents;
    return all;
}

// One year's report as the lists count it: the book's total and every
// group's balance, then for every group its ledgers' total and their
// balances, each page of each list in one grouped query and the balances
// kept for the range, as the view keeps them.
double ReportSeconds(Database& db) {
    QElapsedTimer t;
    t.start();
    RangeBalances kept(kYearFrom, kYearTo);
    qint64 all = RangeCents(&db, kYearFrom, kYearTo);
    const QList<qint32> groups = Keys(db, QStringLiteral("SELECT FLD1 FROM TBL6 ORDER BY FLD2KEY"), {});
    all += Pages(groups, [&](const QList<qint32>& page) { return kept.Groups(&db, page); });
    for (qint32 group : groups) {
        all += kept.Groups(&db, {group})[group];
        const QList<qint32> ledgers = Keys(db, QStringLiteral("SELECT FLD1 FROM TBL4 WHERE FLD4 = ?"), {group});
        all += Pages(ledgers, [&](const QList<qint32>& page) { return kept.Ledgers(&db, page); });
    }
    benchmark::DoNotOptimize(all);
    return static_cast<double>(t.nsecsElapsed()) / 1e9;
}

void BM_OneYearReportOfEveryLedgerAndGroup(benchmark::State& state) {
    Database& db = Fixture();
    for (auto _ : state) state.SetIterationTime(ReportSeconds(db));
}
BENCHMARK(BM_OneYearReportOfEveryLedgerAndGroup)->Unit(benchmark::kMillisecond)->UseManualTime();

// The same year summed per ledger by the sqlite3 command in one grouped query
// (its own time of the statement; its rows counted, so that a command that
// could not read the file is never what is timed), and the program's report
// beside it in the same run, on a database opened afresh each time.
void BM_OneYearReport_Sqlite3CommandRatio(benchmark::State& state) {
    Fixture();  // built before the clock runs
    CloseFixture();
    if (benchdata::Sqlite3().isEmpty()) return state.SkipWithError("no sqlite3 command");
    const QString sql = QStringLiteral("SELECT FLD2, SUM(FLD3) FROM TBL5 WHERE FLD4 BETWEEN '%1' AND '%2' GROUP BY FLD2;")
                            .arg(kYearFrom.toString(Qt::ISODate), kYearTo.toString(Qt::ISODate));
    double program = 0, command = 0;
    for (auto _ : state) {
        program += ReportSeconds(Fixture());
        CloseFixture();  // the program holds the file while it has it open
        QString rows;
        const double millis = benchdata::Sqlite3Millis(FixtureFolder() + QStringLiteral("event.mvf"), sql, &rows);
        if (rows.count(u'\n') < kLedgers / 2) return state.SkipWithError("the sqlite3 command read no rows");
        command += millis / 1000.0;
        state.SetIterationTime(millis / 1000.0);
    }
    state.counters["program_ms"] = program * 1000.0 / static_cast<double>(state.iterations());
    state.counters["ratio"] = command > 0 ? program / command : 0;
}
BENCHMARK(BM_OneYearReport_Sqlite3CommandRatio)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);

// ---- Rewrite of the books ----

// Every stored balance and total set wrong alike, outside the timing, so that
// each side finds all 10,100 of them to write.
void SpoilTotals() {
    sqlite3* db = nullptr;
    const bool spoilt = sqlite3_open_v2((FixtureFolder() + QStringLiteral("event.mvf")).toUtf8().constData(), &db,
                                        SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK &&
                        benchdata::Exec(db, "UPDATE TBL4 SET FLD3 = -1; UPDATE TBL6 SET FLD3 = -1");
    if (!spoilt) std::fprintf(stderr, "could not spoil the totals: %s\n", sqlite3_errmsg(db));
    sqlite3_close(db);
}

// The program's rewrite of the spoilt totals as the dialog runs it: a
// database object of its own, the percentage worked out after every ledger
// and group, the file let go at the end.
double RewriteSeconds() {
    CloseFixture();
    SpoilTotals();
    QElapsedTimer t;
    t.start();
    qint64 shown = -1;
    BooksRewrite outcome;
    auto db = OpenEventDatabase();
    const bool ok = RewriteBooksTotals(
        db.get(), [&](int phase, qint64 done, qint64 total) { shown = phase * 1000 + (done * 200 + total) / (total * 2); },
        &outcome);
    db.reset();
    const double seconds = static_cast<double>(t.nsecsElapsed()) / 1e9;
    benchmark::DoNotOptimize(shown);
    if (!ok || outcome.ledgersWritten != kLedgers || outcome.groupsWritten != kGroups)
        std::fprintf(stderr, "the rewrite %s, writing %lld ledgers and %lld groups\n", ok ? "ended" : "failed",
                     static_cast<long long>(outcome.ledgersWritten), static_cast<long long>(outcome.groupsWritten));
    return seconds;
}

void BM_RewriteBooks_Sqlite3CommandRatio(benchmark::State& state) {
    Fixture();
    if (benchdata::Sqlite3().isEmpty()) return state.SkipWithError("no sqlite3 command");
    // The same exact sums in cents, every ledger then every group.
    const QString sql = QStringLiteral(
        "UPDATE TBL4 SET FLD3 = (SELECT coalesce(SUM(CAST(ROUND(FLD3 * 100) AS INTEGER)), 0) / 100.0 "
        "FROM TBL5 WHERE TBL5.FLD2 = TBL4.FLD1); "
        "UPDATE TBL6 SET FLD3 = (SELECT coalesce(SUM(CAST(ROUND(FLD3 * 100) AS INTEGER)), 0) / 100.0 "
        "FROM TBL4 WHERE TBL4.FLD4 = TBL6.FLD1);");
    // The two sides in turn, compared by their medians.
    std::vector<double> program, command;
    for (auto _ : state) {
        CloseFixture();
        SpoilTotals();
        command.push_back(benchdata::Sqlite3Millis(FixtureFolder() + QStringLiteral("event.mvf"), sql));
        program.push_back(RewriteSeconds() * 1000.0);  // last, so the file keeps exact totals
        state.SetIterationTime(program.back() / 1000.0);
    }
    const double ours = benchdata::Median(program), theirs = benchdata::Median(command);
    state.counters["program_ms"] = ours;
    state.counters["sqlite3_ms"] = theirs;
    state.counters["ratio"] = theirs > 0 ? ours / theirs : 0;
    state.SetLabel(theirs > 0 && ours / theirs <= 2.0 ? "goal met: within 2x" : "GOAL MISSED: within 2x");
}
BENCHMARK(BM_RewriteBooks_Sqlite3CommandRatio)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(7);

// The vouchers as a journal of `ledger`: one transaction each, booked to
// "<group>:<ledger>" against Cash, so that its balance report holds every
// ledger's balance and every group's total. Written afresh for every run:
// the benchmark that moves vouchers changes the book.
QString Journal() {
    const QString path = FixtureFolder() + QStringLiteral("vouchers.ledger");
    sqlite3* db = nullptr;
    sqlite3_stmt* st = nullptr;
    QSaveFile out(path);
    bool ok = out.open(QIODevice::WriteOnly) &&
              sqlite3_open_v2((FixtureFolder() + QStringLiteral("event.mvf")).toUtf8().constData(), &db,
                              SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK &&
              sqlite3_prepare_v2(db,
                                 "SELECT v.FLD4 || ' Voucher ' || v.FLD1 || char(10) || '    ' || g.FLD2 || ':' || "
                                 "l.FLD2 || '    ' || printf('%.2f', v.FLD3) || char(10) || '    Cash' || char(10) "
                                 "FROM TBL5 v JOIN TBL4 l ON l.FLD1 = v.FLD2 JOIN TBL6 g ON g.FLD1 = l.FLD4 ORDER BY v.FLD1",
                                 -1, &st, nullptr) == SQLITE_OK;
    while (ok && sqlite3_step(st) == SQLITE_ROW)
        ok = out.write(reinterpret_cast<const char*>(sqlite3_column_text(st, 0))) >= 0 && out.write("\n", 1) == 1;
    sqlite3_finalize(st);
    sqlite3_close(db);
    return ok && out.commit() ? path : QString();
}

// `ledger` run on the journal: its output and its seconds.
double LedgerSeconds(const QString& ledger, const QStringList& arguments, QByteArray* output = nullptr) {
    QElapsedTimer t;
    t.start();
    QProcess p;
    if (!output) p.setStandardOutputFile(QProcess::nullDevice());
    p.start(ledger, arguments);
    p.waitForFinished(-1);
    if (output) *output = p.readAllStandardOutput();
    return static_cast<double>(t.nsecsElapsed()) / 1e9;
}

// Ledgers whose balance by `ledger` differs from the one the program stored.
int LedgersDiffering(Database& db, const QString& ledger, const QString& journal) {
    QByteArray out;
    LedgerSeconds(ledger, {QStringLiteral("-f"), journal, QStringLiteral("balance"), QStringLiteral("--flat"),
                           QStringLiteral("--no-total"), QStringLiteral("--format"),
                           QStringLiteral("%(account)|%(quantity(display_total))\n"), QStringLiteral("^Group")},
                  &out);
    QHash<QString, qint64> theirs;
    for (const QByteArray& line : out.split('\n')) {
        const QString text = QString::fromUtf8(line);
        if (text.contains(u'|')) theirs.insert(text.section(u':', 1).section(u'|', 0, 0), AmountToCents(text.section(u'|', 1).toDouble()));
    }
    int differing = 0;
    auto rs = db.OpenRecordset(QStringLiteral("TBL4"));
    for (; !rs->Eof(); rs->MoveNext())
        if (theirs.value(FieldAsText(rs.get(), QStringLiteral("FLD2"))) != AmountToCents(FieldAsDouble(rs.get(), QStringLiteral("FLD3"))))
            ++differing;
    return differing;
}

void BM_RewriteBooks_LedgerRatio(benchmark::State& state) {
    Fixture();
    CloseFixture();
    const QString ledger = QStandardPaths::findExecutable(QStringLiteral("ledger"));
    if (ledger.isEmpty()) return state.SkipWithError("no ledger command (Debian package ledger)");
    const QString journal = Journal();
    if (journal.isEmpty()) return state.SkipWithError("could not write the journal");
    double program = 0, theirs = 0;
    for (auto _ : state) {
        theirs += LedgerSeconds(ledger, {QStringLiteral("-f"), journal, QStringLiteral("balance")});
        const double seconds = RewriteSeconds();
        program += seconds;
        state.SetIterationTime(seconds);
    }
    const int differing = LedgersDiffering(Fixture(), ledger, journal);
    if (differing != 0) {
        const std::string why = std::to_string(differing) + " balances differ from ledger's";
        return state.SkipWithError(why.c_str());
    }
    const auto n = static_cast<double>(state.iterations());
    state.counters["program_ms"] = program * 1000.0 / n;
    state.counters["ledger_ms"] = theirs * 1000.0 / n;
    state.counters["ledger_over_program"] = program > 0 ? theirs / program : 0;
    state.SetLabel(program > 0 && theirs / program >= 5.0 ? "goal met: 5x ahead" : "GOAL MISSED: 5x ahead");
}
BENCHMARK(BM_RewriteBooks_LedgerRatio)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(2);

}  // namespace

int main(int argc, char** argv) { return benchdata::RunWithoutWindows(argc, argv); }
