// Speed of "Backup" on a data folder whose organiser database holds
// 1,000,000 events, beside `cp` of the same files in the same run (goal:
// within 1.5x). The two sides run alternately (A B A B ...) five times and
// the medians are compared, so a busy machine slows both alike. Also the
// backup's two parts on their own: the engine's copy of the database, and
// the integrity check of that copy (which cp does not do).
//
// The data file is built once (bulk insert in one transaction) in
// build/bench-data/backup-1M/ and reused by later runs.
// Run: build/bin/bench_backup
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <random>
#include <vector>

#include "BenchData.h"
#include "base/AppState.h"
#include "storage/DataBackup.h"
#include "storage/SafeFile.h"
#include "storage/SettingsRecord.h"

namespace {

using namespace mv;

constexpr int kEvents = 1000000;
constexpr int kRounds = 5;
constexpr double kGoal = 1.5;
const char* const kMark = "backup-v1";

QString Folder() {
    return QDir(QCoreApplication::applicationDirPath() + QStringLiteral("/../bench-data/backup-1M")).absolutePath() +
           u'/';
}

bool Build(const QString& folder) {
    sqlite3* db = benchdata::BeginBulkFill(folder);
    if (!db) return false;
    std::mt19937 rng(7);
    benchdata::InsertEvents(db, kEvents, rng, QDate(2000, 1, 1), 9000, [](qint64 i) {
        return QStringLiteral("Event %1 with a description of some length").arg(i).toUtf8();
    });
    if (!benchdata::EndBulkFill(db, folder, {"TBL1"}, kMark)) return false;
    // The settings and the templates beside it, as in every data folder.
    App().ProgramFolder = folder;
    App().Settings.CurrentTemplateName = QStringLiteral("Classic Grid");
    QFile templates(folder + QStringLiteral("Tmplt.mvf"));
    return SaveSettings() && templates.open(QIODevice::WriteOnly) && templates.write(QByteArray(3000, 'x')) == 3000;
}

using benchdata::Median;
using benchdata::Millis;

void BM_Backup_1M_BesideCp(benchmark::State& state) {
    const QString folder = Folder();
    if (!benchdata::EnsureBuilt(folder, kMark, [&] { return Build(folder); }))
        return state.SkipWithError("no data file");
    const QString cp = QStandardPaths::findExecutable(QStringLiteral("cp"));
    const QString ours = folder + QStringLiteral("BackupMV");
    const QString theirs = folder + QStringLiteral("cp-copy");
    QDir().mkpath(theirs);
    QStringList files = DataFileNames(folder);
    for (QString& f : files) f = folder + f;
    std::vector<double> backup, copy;
    QString error;
    for (auto _ : state) {
        for (int i = 0; i < kRounds; ++i) {
            backup.push_back(Millis([&] {
                if (!BackupDataFiles(folder, ours, &error))
                    std::fprintf(stderr, "backup failed: %s\n", qPrintable(error));
            }));
            copy.push_back(Millis([&] { benchdata::RunQuiet(cp, files + QStringList{theirs}); }));
        }
        state.SetIterationTime(Median(backup) / 1000.0);
    }
    // The backup's parts: the check alone, on the copy it made.
    std::vector<double> check;
    for (int i = 0; i < kRounds; ++i)
        check.push_back(Millis([&] { benchmark::DoNotOptimize(DatabaseFileProblem(ours + QStringLiteral("/event.mvf"))); }));
    const double ratio = Median(backup) / Median(copy);
    state.counters["backup_ms"] = Median(backup);
    state.counters["cp_ms"] = Median(copy);
    state.counters["check_ms"] = Median(check);
    state.counters["ratio"] = ratio;
    state.SetLabel(ratio <= kGoal ? "goal met" : "GOAL MISSED");
    std::printf("\nbackup of %.0f MB (%d events): %.0f ms, of which the integrity check of the copy %.0f ms; "
                "cp of the same files %.0f ms; ratio %.2fx (goal within %.1fx: %s)\n",
                static_cast<double>(RegularFileSize(folder + QStringLiteral("event.mvf"))) / 1e6, kEvents,
                Median(backup), Median(check), Median(copy), ratio, kGoal, ratio <= kGoal ? "met" : "missed");
    std::fflush(stdout);
    QDir(theirs).removeRecursively();
    QDir(ours).removeRecursively();
}
BENCHMARK(BM_Backup_1M_BesideCp)->Unit(benchmark::kMillisecond)->Iterations(1)->UseManualTime();

}  // namespace

int main(int argc, char** argv) { return benchdata::RunWithoutWindows(argc, argv); }
