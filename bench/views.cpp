// Speed of the record list view on an event table of 1,000 and of 1,000,000
// records: opening the events list on a day, End, Page Down, a find that
// matches 10 records and one that matches none, and the reload after a save;
// and the find beside a LIKE scan by the sqlite3 command on the same file.
// The list reads one page, never the table, so both sizes should cost about
// the same except for the find, which has to look at every description.
// At the end the ratios are printed: each operation on a million records
// against the same on a thousand (the aim is 2x; a find reads every
// description, so its ratio is shown without one), and the finds against the
// sqlite3 command (aim 1.5x).
//
// The databases are built once (bulk insert in one transaction) under
// $MURVANE_BENCH_DIR or the temporary folder (murvane-bench-views-<count>).
// Run: make bench, or build/bin/bench_views [--benchmark_filter=...]
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <cstdio>
#include <map>
#include <random>

#include "BenchData.h"
#include "app/DialogModules.h"
#include "base/AppState.h"
#include "base/Clock.h"
#include "base/EventCodes.h"
#include "base/KeyCodes.h"
#include "forms/Fonts.h"
#include "forms/Router.h"
#include "forms/RunControlProc.h"
#include "forms/TForm.h"
#include "lists/MenuClass.h"
#include "storage/Database.h"
#include "storage/TBLProc.h"
#include "views/RecordListView.h"

namespace {

using namespace mv;

const QDate kFirstDay(2000, 1, 1);
constexpr int kDaySpread = 9000;
const QDate kOpenDay(2012, 6, 15);
constexpr int kMarked = 10;  // records whose description holds the marker word
const char* const kMarker = "Zebrafinch";
const char* const kAbsent = "Quokkaburrow";
const char* const kFixtureMark = "fixture-v1";

QString FolderFor(qint64 count) {
    const QString dir = qEnvironmentVariable("MURVANE_BENCH_DIR", QDir::tempPath());
    return QDir(dir).absolutePath() + QStringLiteral("/murvane-bench-views-%1/").arg(count);
}

// `count` events in one bulk transaction; `kMarked` of them, spread over the
// table, hold the marker.
bool BuildFixture(const QString& folder, qint64 count) {
    sqlite3* db = benchdata::BeginBulkFill(folder);
    if (!db) return false;
    std::mt19937 rng(7);
    const qint64 every = count / kMarked;
    benchdata::InsertEvents(db, count, rng, kFirstDay, kDaySpread, [every](qint64 i) {
        const QString word = i % every == 0 ? QString::fromLatin1(kMarker) : QStringLiteral("appointment");
        return QStringLiteral("Event %1, an %2 with a description of some length").arg(i).arg(word).toUtf8();
    });
    return benchdata::EndBulkFill(db, folder, {"TBL1"}, kFixtureMark);
}

// Points the program at the database of `count` events, building it once.
bool UseFixture(qint64 count) {
    const QString folder = FolderFor(count);
    if (!benchdata::EnsureBuilt(folder, kFixtureMark, [&] { return BuildFixture(folder, count); })) return false;
    App().ProgramFolder = folder;
    return true;
}

// A key pressed in the list window, as the router hands it to the view.
void Key(int code) {
    TForm* list = RecordListMenu().moFrm;
    if (!list) return;
    FormEvent e{ev::Text1KeyDown, 0, 1, code, 0, 0, 0, 0, 0};
    RouteFormEvent(*list, e);
}

// Closes the view and lets the retired windows go.
void CloseView() {
    CloseRecordList();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

bool OpenOn(benchmark::State& state) {
    if (!UseFixture(state.range(0))) {
        state.SkipWithError("the database could not be built");
        return false;
    }
    ShowRecordList(1, kOpenDay);
    if (RecordListMenu().RecordCount() != state.range(0)) {
        state.SkipWithError("the list does not hold every event");
        return false;
    }
    return true;
}

void BM_OpenEventsOnADay(benchmark::State& state) {
    if (!OpenOn(state)) return;
    CloseView();
    for (auto _ : state) {
        ShowRecordList(1, kOpenDay);
        state.PauseTiming();
        CloseView();
        state.ResumeTiming();
    }
}

void BM_End(benchmark::State& state) {
    if (!OpenOn(state)) return;
    MenuClass& list = RecordListMenu();
    for (auto _ : state) {
        Key(key::End);
        state.PauseTiming();
        const bool atEnd = list.GetMenuLastCi() == list.RecordCount() - 1;
        Key(key::Home);
        state.ResumeTiming();
        if (!atEnd) {
            state.SkipWithError("End did not reach the last event");
            break;
        }
    }
    CloseView();
}

void BM_PageDown(benchmark::State& state) {
    if (!OpenOn(state)) return;
    MenuClass& list = RecordListMenu();
    for (auto _ : state) {
        Key(key::Next);
        if (list.GetMenuLastCi() >= list.RecordCount() - 1) {
            state.PauseTiming();
            Key(key::Home);
            state.ResumeTiming();
        }
    }
    CloseView();
}

// The find as the view runs it once its question is answered.
void Find(benchmark::State& state, const char* text, qint32 expected) {
    if (!OpenOn(state)) return;
    for (auto _ : state) {
        BuildRecordList(QString::fromLatin1(text));
        if (RecordListMenu().RecordCount() != expected) {
            state.SkipWithError("the find found another number of events");
            break;
        }
    }
    CloseView();
}
void BM_FindTenMatches(benchmark::State& state) { Find(state, kMarker, kMarked); }
void BM_FindNoMatch(benchmark::State& state) { Find(state, kAbsent, 0); }

// An editor saved the event under the cursor and asks for the reload.
void BM_ReloadAfterSave(benchmark::State& state) {
    if (!OpenOn(state)) return;
    int n = 0;
    for (auto _ : state) {
        state.PauseTiming();
        MenuClass& list = RecordListMenu();
        list.GetMenuLastPrompt();  // the recordset stands on the current event
        Recordset* rs = RecordListRecords();
        if (!rs || !rs->Edit() || !rs->SetField(QStringLiteral("FLD5"), QStringLiteral("bell%1.wav").arg(++n % 2)) ||
            !rs->Update()) {
            state.SkipWithError("the save failed");
            break;
        }
        state.ResumeTiming();
        FormEvent e{ev::ListReload, 0, 0, 0, 0, 0, 0, 0, 0};
        RouteFormEvent(*RecordListButtonBar(), e);
    }
    CloseView();
}

// The same find with the sqlite3 command: a LIKE scan of the descriptions,
// plain or in the list's order (newest day first), the whole process timed
// (it opens the file afresh each time).
void Sqlite3Like(benchmark::State& state, const char* text, bool inListOrder) {
    const QString cli = QStandardPaths::findExecutable(QStringLiteral("sqlite3"));
    if (cli.isEmpty()) return state.SkipWithError("no sqlite3 command");
    if (!UseFixture(state.range(0))) return state.SkipWithError("the database could not be built");
    const QString sql = QStringLiteral("SELECT * FROM TBL1 WHERE FLD3 LIKE '%%1%'%2;")
                            .arg(QString::fromLatin1(text),
                                 inListOrder ? QStringLiteral(" ORDER BY FLD2 DESC, FLD1 DESC") : QString());
    for (auto _ : state) {
        QProcess p;
        p.setStandardOutputFile(QProcess::nullDevice());
        p.start(cli, {FolderFor(state.range(0)) + QStringLiteral("event.mvf"), sql});
        p.waitForFinished(-1);
    }
}
void BM_Sqlite3LikeTenMatches(benchmark::State& state) { Sqlite3Like(state, kMarker, false); }
void BM_Sqlite3LikeNoMatch(benchmark::State& state) { Sqlite3Like(state, kAbsent, false); }
void BM_Sqlite3LikeOrderedTenMatches(benchmark::State& state) { Sqlite3Like(state, kMarker, true); }
void BM_Sqlite3LikeOrderedNoMatch(benchmark::State& state) { Sqlite3Like(state, kAbsent, true); }

BENCHMARK(BM_OpenEventsOnADay)->Arg(1000)->Arg(1000000)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_End)->Arg(1000)->Arg(1000000)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(BM_PageDown)->Arg(1000)->Arg(1000000)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(BM_FindTenMatches)->Arg(1000)->Arg(1000000)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_FindNoMatch)->Arg(1000)->Arg(1000000)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ReloadAfterSave)->Arg(1000)->Arg(1000000)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Sqlite3LikeTenMatches)->Arg(1000)->Arg(1000000)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Sqlite3LikeNoMatch)->Arg(1000)->Arg(1000000)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Sqlite3LikeOrderedTenMatches)->Arg(1000000)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Sqlite3LikeOrderedNoMatch)->Arg(1000000)->Unit(benchmark::kMillisecond)->UseRealTime();

// The console report, and each run's time kept for the ratios.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs)
            if (!run.error_occurred && run.iterations > 0)
                seconds[run.benchmark_name()] = run.real_accumulated_time / static_cast<double>(run.iterations);
    }
    std::map<std::string, double> seconds;
};

void PrintRatio(const RatioReporter& r, const std::string& what, const std::string& a, const std::string& b,
                double limit) {
    const auto x = r.seconds.find(a), y = r.seconds.find(b);
    if (x == r.seconds.end() || y == r.seconds.end() || y->second <= 0) return;
    const double ratio = x->second / y->second;
    if (limit <= 0) std::printf("%-56s %7.2fx\n", what.c_str(), ratio);
    else std::printf("%-56s %7.2fx  (%s, aim %.1fx)\n", what.c_str(), ratio, ratio <= limit ? "within" : "OVER", limit);
}

// The offscreen platform says for every window raised that it cannot raise it.
void QuietRaise(QtMsgType type, const QMessageLogContext&, const QString& message) {
    if (!message.contains(QLatin1String("does not support raise"))) std::fprintf(stderr, "%s\n", qPrintable(message));
}

}  // namespace

int main(int argc, char** argv) {
    qInstallMessageHandler(QuietRaise);
    benchdata::DefaultToOffscreen();
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    QApplication app(argc, argv);
    InstallFontSubstitutions();
    SetModuleInstaller(InstallDialogModules);
    ResetApp();
    SetScreenSizeForTests({1024, 768});
    InitScreenMetrics();
    App().ColorSchemes[1] = {Rgb(250, 210, 172), 1, kBlack};
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::printf("\nRatios (real time):\n");
    for (const char* op : {"BM_OpenEventsOnADay", "BM_End", "BM_PageDown", "BM_FindTenMatches", "BM_FindNoMatch",
                           "BM_ReloadAfterSave"}) {
        const std::string name(op);
        PrintRatio(reporter, name.substr(3) + " 1,000,000 / 1,000", name + "/1000000/real_time",
                   name + "/1000/real_time", name.find("Find") != std::string::npos ? 0 : 2.0);
    }
    PrintRatio(reporter, "FindTenMatches / sqlite3 LIKE, 1,000,000", "BM_FindTenMatches/1000000/real_time",
               "BM_Sqlite3LikeTenMatches/1000000/real_time", 1.5);
    PrintRatio(reporter, "FindNoMatch / sqlite3 LIKE, 1,000,000", "BM_FindNoMatch/1000000/real_time",
               "BM_Sqlite3LikeNoMatch/1000000/real_time", 1.5);
    PrintRatio(reporter, "FindTenMatches / sqlite3 LIKE newest first, 1,000,000", "BM_FindTenMatches/1000000/real_time",
               "BM_Sqlite3LikeOrderedTenMatches/1000000/real_time", 1.5);
    PrintRatio(reporter, "FindNoMatch / sqlite3 LIKE newest first, 1,000,000", "BM_FindNoMatch/1000000/real_time",
               "BM_Sqlite3LikeOrderedNoMatch/1000000/real_time", 1.5);
    benchmark::Shutdown();
    CloseRecordList();
    return 0;
}
