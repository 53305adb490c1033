// Speed of the card import: a file of 1,000,000 lines (half of them new
// names, half the names of cards already stored written in capitals) into a
// card table of 100,000, beside the sqlite3 command doing the same work its
// own way: `.import` of the file into a staging table, then one case-free
// upsert statement. Each round imports into a fresh copy of the same
// database with one and then the other, so both meet the same disk; the
// ratio of their times is printed.
//
// The base database and the file are built once in $MURVANE_BENCH_DIR (or
// /tmp/murvane-bench-cards). $MURVANE_BENCH_LINES sets another line count.
// Run: build/bench/bench_cards
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <cstdio>

#include "BenchData.h"
#include "base/AppState.h"
#include "interchange/CardImport.h"
#include "storage/TBLProc.h"

namespace {

using namespace mv;

constexpr int kStored = 100000;

qint64 Lines() { return qEnvironmentVariableIntValue("MURVANE_BENCH_LINES") > 0 ? qEnvironmentVariableIntValue("MURVANE_BENCH_LINES") : 1000000; }

QString Folder() {
    const QString dir = qEnvironmentVariable("MURVANE_BENCH_DIR", QStringLiteral("/tmp/murvane-bench-cards"));
    return QDir(dir).absolutePath() + u'/';
}
QString BaseFile() { return Folder() + QStringLiteral("base/event.mvf"); }
QString ImportFile() { return Folder() + QStringLiteral("cards-%1.txt").arg(Lines()); }
QString WorkFolder() { return Folder() + QStringLiteral("work/"); }

QByteArray StoredName(qint64 i) { return "Card Holder " + QByteArray::number(i); }

bool BuildBase() {
    if (QFile::exists(BaseFile())) return true;
    QDir().mkpath(Folder() + QStringLiteral("base"));
    App().ProgramFolder = Folder() + QStringLiteral("base/");
    OpenEventDatabase().reset();
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(BaseFile().toUtf8().constData(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) return false;
    sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db, "INSERT INTO TBL3 (FLD1, FLD2, FLD3, FLD4, FLD2KEY) VALUES (?, ?, '0', '', ?)", -1, &st,
                       nullptr);
    for (int i = 1; i <= kStored; ++i) {
        const QByteArray name = StoredName(i);
        sqlite3_bind_int(st, 1, i);
        sqlite3_bind_text(st, 2, name.constData(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(st, 3, name.toLower().constData(), -1, SQLITE_TRANSIENT);
        sqlite3_step(st);
        sqlite3_reset(st);
    }
    sqlite3_finalize(st);
    const bool ok = sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK;
    sqlite3_close(db);
    return ok;
}

// Every other line updates a stored card, its name in capitals.
bool BuildFile() {
    if (QFile::exists(ImportFile())) return true;
    QFile file(ImportFile());
    if (!file.open(QIODevice::WriteOnly)) return false;
    for (qint64 i = 0; i < Lines(); ++i) {
        const QByteArray name = i % 2 ? StoredName(i / 2 % kStored + 1).toUpper() : "New Card " + QByteArray::number(i);
        file.write(name + '\t' + QByteArray::number(9000000 + i) + '\n');
    }
    return true;
}

QString FreshCopy() { return benchdata::FreshCopy(BaseFile(), WorkFolder()); }

// The command's way: the file into a staging table, then one upsert on the
// folded name (lower() folds ASCII only; the names here are ASCII).
QString Sqlite3Script() {
    return QStringLiteral(
               "CREATE UNIQUE INDEX bench_name ON TBL3(FLD2KEY);\n"
               "CREATE TEMP TABLE staging(name TEXT, phone TEXT);\n"
               ".mode tabs\n"
               ".import %1 staging\n"
               "BEGIN;\n"
               "INSERT INTO TBL3 (FLD1, FLD2, FLD3, FLD4, FLD2KEY)\n"
               "  SELECT (SELECT IFNULL(MAX(FLD1), 0) FROM TBL3) + rowid, substr(name, 1, 50),\n"
               "         substr(IFNULL(phone, ''), 1, 250), '', lower(substr(name, 1, 50))\n"
               "  FROM staging WHERE trim(name) <> '' ORDER BY rowid\n"
               "  ON CONFLICT(FLD2KEY) DO UPDATE SET FLD3 = excluded.FLD3;\n"
               "COMMIT;\n")
        .arg(ImportFile());
}

qint64 CardCount(const QString& database) {
    sqlite3* db = nullptr;
    qint64 n = -1;
    if (sqlite3_open_v2(database.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(db, "SELECT COUNT(*) FROM TBL3", -1, &st, nullptr);
        if (sqlite3_step(st) == SQLITE_ROW) n = sqlite3_column_int64(st, 0);
        sqlite3_finalize(st);
    }
    sqlite3_close(db);
    return n;
}

void BM_ImportCards_OursThenSqlite3Command(benchmark::State& state) {
    const QString cli = QStandardPaths::findExecutable(QStringLiteral("sqlite3"));
    if (cli.isEmpty()) return state.SkipWithError("no sqlite3 command");
    if (!BuildBase() || !BuildFile()) return state.SkipWithError("could not build the fixture");
    benchdata::PeerRounds rounds;
    qint64 oursCards = 0, theirCards = 0;
    for (auto _ : state) {
        const QString copy = FreshCopy();
        App().ProgramFolder = WorkFolder();
        QElapsedTimer t;
        t.start();
        const CardImportReport report = ImportCardFile(ImportFile());
        const double a = static_cast<double>(t.nsecsElapsed()) / 1e9;
        if (report.outcome != CardImportReport::Outcome::Done) return state.SkipWithError("our import failed");
        oursCards = CardCount(copy);

        FreshCopy();
        t.restart();
        if (!benchdata::RunSqlite3(cli, copy, Sqlite3Script().toUtf8()))
            return state.SkipWithError("the sqlite3 command failed");
        const double b = static_cast<double>(t.nsecsElapsed()) / 1e9;
        theirCards = CardCount(copy);
        rounds.Add(state, a, b);
    }
    rounds.Report(state);
    state.counters["cards"] = static_cast<double>(oursCards);
    state.counters["cards_sqlite3"] = static_cast<double>(theirCards);
    state.SetLabel(QStringLiteral("%1 lines into %2 cards").arg(Lines()).arg(kStored).toStdString());
}
BENCHMARK(BM_ImportCards_OursThenSqlite3Command)->Unit(benchmark::kSecond)->Iterations(3)->UseManualTime();

}  // namespace

int main(int argc, char** argv) { return benchdata::RunWithoutWindows(argc, argv); }
