#pragma once
// Data files for the benchmarks: an organiser database with the program's
// schema, filled in one bulk transaction through SQLite directly (the triggers
// keep the counts), then opened once by the program so that it balances its
// counts, and marked as complete so that later runs reuse it.
//
//     sqlite3* db = benchdata::BeginBulkFill(folder);
//     ... prepared INSERTs on db ...
//     return benchdata::EndBulkFill(db, folder, {"TBL1"}, "fixture-v1");

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QString>
#include <QStringList>
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <QDate>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <initializer_list>
#include <memory>
#include <random>
#include <vector>

#include "base/AppState.h"
#include "storage/TBLProc.h"

namespace benchdata {

inline bool Exec(sqlite3* db, const char* sql) { return sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK; }

// An empty `folder` with a new event.mvf of the program's schema, opened for
// a bulk fill inside a transaction; nullptr when it cannot be made.
inline sqlite3* BeginBulkFill(const QString& folder) {
    QDir(folder).removeRecursively();
    QDir().mkpath(folder);
    mv::App().ProgramFolder = folder;
    mv::OpenEventDatabase().reset();
    sqlite3* db = nullptr;
    if (sqlite3_open_v2((folder + QStringLiteral("event.mvf")).toUtf8().constData(), &db, SQLITE_OPEN_READWRITE,
                        nullptr) != SQLITE_OK) {
        sqlite3_close(db);
        return nullptr;
    }
    Exec(db, "PRAGMA synchronous = OFF");
    Exec(db, "BEGIN");
    return db;
}

// Events 1..count into TBL1 of a bulk fill: each on a day drawn from
// `daySpread` days after `firstDay`, with the text `text(i)` and a reminder
// type drawn from 0 to 10, at 09:05, as the editor stores them.
inline void InsertEvents(sqlite3* db, qint64 count, std::mt19937& rng, const QDate& firstDay, int daySpread,
                         const std::function<QByteArray(qint64)>& text) {
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db, "INSERT INTO TBL1 (FLD1, FLD2, FLD3, FLD4, FLD5, FLD6, FLD7, FLD8) "
                           "VALUES (?, ?, ?, ?, '', 0, '09:05:00', '')", -1, &st, nullptr);
    for (qint64 i = 1; i <= count; ++i) {
        const QByteArray day = firstDay.addDays(static_cast<int>(rng() % daySpread)).toString(Qt::ISODate).toLatin1();
        const QByteArray words = text(i);
        sqlite3_bind_int64(st, 1, i);
        sqlite3_bind_text(st, 2, day.constData(), static_cast<int>(day.size()), SQLITE_TRANSIENT);
        sqlite3_bind_text(st, 3, words.constData(), static_cast<int>(words.size()), SQLITE_TRANSIENT);
        sqlite3_bind_int(st, 4, static_cast<int>(rng() % 11));
        sqlite3_step(st);
        sqlite3_reset(st);
    }
    sqlite3_finalize(st);
}

// Commits and closes the fill, lets the program balance the counts of
// `tables` over their indexes (as it does the first time it needs them) and
// leaves the mark that says the folder is complete.
inline bool EndBulkFill(sqlite3* db, const QString& folder, std::initializer_list<const char*> tables, const char* mark) {
    const bool ok = Exec(db, "COMMIT");
    sqlite3_close(db);
    if (!ok) return false;
    {
        auto d = mv::OpenEventDatabase();
        for (const char* table : tables) {
            auto rs = d->OpenRecordset(QLatin1String(table));
            for (const char* index : {"FLD1", "FLD2", "FLD4"})
                if (rs->SetIndex(QLatin1String(index))) rs->RecordCount();
        }
    }
    QFile done(folder + QLatin1String(mark));
    return done.open(QIODevice::WriteOnly);
}

// Builds the folder with `build` unless its mark says it is complete.
inline bool EnsureBuilt(const QString& folder, const char* mark, const std::function<bool()>& build) {
    if (QFile::exists(folder + QLatin1String(mark))) return true;
    QElapsedTimer t;
    t.start();
    std::fprintf(stderr, "building the benchmark data in %s ...\n", qPrintable(folder));
    const bool ok = build();
    if (ok) std::fprintf(stderr, "built in %.1f s\n", static_cast<double>(t.elapsed()) / 1000.0);
    else std::fprintf(stderr, "could not build the benchmark data in %s\n", qPrintable(folder));
    return ok;
}

// Milliseconds taken by `work`.
inline double Millis(const std::function<void()>& work) {
    QElapsedTimer t;
    t.start();
    work();
    return static_cast<double>(t.nsecsElapsed()) / 1e6;
}

// Runs a command to its end, its output discarded (the peer programs).
inline void RunQuiet(const QString& program, const QStringList& arguments) {
    QProcess p;
    p.setStandardOutputFile(QProcess::nullDevice());
    p.setStandardErrorFile(QProcess::nullDevice());
    p.start(program, arguments);
    p.waitForFinished(-1);
}

// The middle of the values: what a busy machine's slow rounds do not move.
inline double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

// The sqlite3 command; empty when it is not installed.
inline QString Sqlite3() { return QStandardPaths::findExecutable(QStringLiteral("sqlite3")); }

// Runs SQL with the sqlite3 command on the file; the statements' own time as
// the command reports it (".timer on", summed over the statements), and its output.
inline double Sqlite3Millis(const QString& file, const QString& sql, QString* output = nullptr) {
    QProcess p;
    p.start(Sqlite3(), {file});
    // Read from its input, as a script: only then does the command time a statement.
    p.write((QStringLiteral(".timer on\n") + sql + u'\n').toUtf8());
    p.closeWriteChannel();
    p.waitForFinished(-1);
    const QString out = QString::fromUtf8(p.readAllStandardOutput());
    if (output) *output = out;
    static const QRegularExpression runTime(QStringLiteral("Run Time: real ([0-9.]+)"));
    double seconds = 0;
    bool timed = false;
    for (auto it = runTime.globalMatch(out); it.hasNext();) {
        seconds += it.next().captured(1).toDouble();
        timed = true;
    }
    if (!timed) std::fprintf(stderr, "sqlite3 said: %s %s\n", qPrintable(out), p.readAllStandardError().constData());
    return seconds * 1000.0;
}

// A fresh copy of the database `base` as event.mvf of the emptied `work`
// folder (ending in "/"); its path.
inline QString FreshCopy(const QString& base, const QString& work) {
    QDir(work).removeRecursively();
    QDir().mkpath(work);
    QFile::copy(base, work + QStringLiteral("event.mvf"));
    return work + QStringLiteral("event.mvf");
}

// Runs the sqlite3 command `cli` on the database with the script on its
// input; true when it ended well.
inline bool RunSqlite3(const QString& cli, const QString& database, const QByteArray& script) {
    QProcess p;
    p.setStandardOutputFile(QProcess::nullDevice());
    p.start(cli, {database});
    p.write(script);
    p.closeWriteChannel();
    p.waitForFinished(-1);
    return p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

// Our time and the peer command's over the rounds of a benchmark: each round
// printed with its ratio, their means and the ratio of the sums as counters.
struct PeerRounds {
    double ours = 0, theirs = 0;
    void Add(benchmark::State& state, double a, double b) {
        ours += a;
        theirs += b;
        state.SetIterationTime(a);
        std::fprintf(stderr, "round: ours %.2f s, sqlite3 command %.2f s, ratio %.2f\n", a, b, a / b);
    }
    void Report(benchmark::State& state) const {
        state.counters["ours_s"] = ours / static_cast<double>(state.iterations());
        state.counters["sqlite3_s"] = theirs / static_cast<double>(state.iterations());
        state.counters["ratio"] = ours / theirs;
    }
};

// The database of `folder`, built by `build` the first time; the caller keeps
// it open, as a list keeps its own.
inline std::unique_ptr<mv::Database> OpenBuilt(const QString& folder, const char* mark,
                                               const std::function<bool()>& build) {
    EnsureBuilt(folder, mark, build);
    mv::App().ProgramFolder = folder;
    return mv::OpenEventDatabase();
}

// The platform the benchmarks draw on: the one the caller chose (make bench
// runs them on an X server of their own, so the calendar's shape and repaint
// are real), else offscreen.
inline void DefaultToOffscreen() {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
}

// main() of a benchmark program that needs no windows.
inline int RunWithoutWindows(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    ::benchmark::Initialize(&argc, argv);
    if (::benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    ::benchmark::RunSpecifiedBenchmarks();
    ::benchmark::Shutdown();
    return 0;
}

}  // namespace benchdata
