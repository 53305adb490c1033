// Speed against its goals, each figure beside a reference taken in the same
// run: our find and purge beside the same work done by the sqlite3 command on
// the same file; type-ahead and paging in a list of 1,000,000 cards beside
// the same on 1,000 cards; the month change of a full-screen calendar against
// a fixed bound; start-up and memory beside the figures they had. Each row
// runs its two sides alternately (A B A B ...) five times and compares the
// medians, so a machine that is busy slows both sides alike.
//
// The data files (1,000, 100,000 and 1,000,000 records each of events, notes,
// cards and vouchers) are made once through the program's own storage layer,
// in one transaction each, and kept in build/bench-data/ for later runs.
//
// Run: make bench, or build/bin/bench_speed_goals [--benchmark_filter=Find]
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QKeyEvent>
#include <QWindow>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <random>

#include "BenchData.h"
#include "CardListView.h"
#include "app/DialogModules.h"
#include "base/AppState.h"
#include "base/Clock.h"
#include "core/CalendarEvent.h"
#include "core/CalendarWindow.h"
#include "core/DataFolder.h"
#include "core/MainMVProc.h"
#include "core/TemplateRecord.h"
#include "forms/DesktopSession.h"
#include "forms/Fonts.h"
#include "forms/Router.h"
#include "forms/RunControlProc.h"
#include "forms/TForm.h"
#include "lists/MenuClass.h"
#include "organiser/Reminders.h"
#include "storage/SafeFile.h"
#include "storage/TBLProc.h"
#include "templates/TemplateProc.h"

namespace {

using namespace mv;

constexpr int kRounds = 5;              // A B pairs per row
constexpr char kDataMark[] = "complete-v1";
const QString kFindText = QStringLiteral("ZÜRICH");  // stored as "Zürich" in about 1 % of the texts

// ---- Timing ----

using benchdata::Median;
using benchdata::Millis;

struct Outcome {
    QString work, ours, beside;  // what is measured, and what stands beside it
    double oursMs = 0, besideMs = 0;
    double goal = 0;             // a ratio, or milliseconds / megabytes when `absolute`
    bool absolute = false;
    QString unit = QStringLiteral("ms");
    bool Met() const { return absolute ? oursMs <= goal : besideMs > 0 && oursMs / besideMs <= goal; }
};

std::vector<Outcome>& Outcomes() {
    static std::vector<Outcome> all;
    return all;
}

// Runs the two sides alternately, `prepare` untimed before each; reports the
// medians on the benchmark's state and keeps them for the table.
void Compare(benchmark::State& state, Outcome row, const std::function<double()>& ours,
             const std::function<double()>& beside) {
    std::vector<double> a, b;
    for (auto _ : state) {
        for (int i = 0; i < kRounds; ++i) {
            a.push_back(ours());
            if (beside) b.push_back(beside());
        }
        state.SetIterationTime(Median(a) / 1000.0);
    }
    row.oursMs = Median(a);
    row.besideMs = Median(b);
    state.counters["ours_" + row.unit.toStdString()] = row.oursMs;
    if (beside) {
        state.counters["beside_" + row.unit.toStdString()] = row.besideMs;
        state.counters["ratio"] = row.besideMs > 0 ? row.oursMs / row.besideMs : 0;
    }
    state.counters["goal"] = row.goal;
    state.SetLabel(row.Met() ? "goal met" : "GOAL MISSED");
    Outcomes().push_back(row);
}

void PrintTable() {
    if (Outcomes().empty()) return;
    std::printf("\n%-58s %12s %-30s %12s %8s %-16s %s\n", "Work", "Ours", "Beside it", "", "Ratio", "Goal", "");
    for (const Outcome& o : Outcomes()) {
        const QString ours = QStringLiteral("%1 %2").arg(o.oursMs, 0, 'f', o.oursMs < 10 ? 2 : 0).arg(o.unit);
        const QString beside =
            o.besideMs > 0 ? QStringLiteral("%1 %2").arg(o.besideMs, 0, 'f', o.besideMs < 10 ? 2 : 0).arg(o.unit)
                           : QString();
        const QString ratio = o.besideMs > 0 ? QStringLiteral("%1x").arg(o.oursMs / o.besideMs, 0, 'f', 2) : QString();
        const QString goal = o.absolute ? QStringLiteral("under %1 %2").arg(o.goal).arg(o.unit)
                                        : QStringLiteral("within %1x").arg(o.goal);
        std::printf("%-58s %12s %-30s %12s %8s %-16s %s\n", qPrintable(o.work), qPrintable(ours), qPrintable(o.beside),
                    qPrintable(beside), qPrintable(ratio), qPrintable(goal), o.Met() ? "met" : "MISSED");
    }
    std::fflush(stdout);
}

// ---- The data files ----

QString BenchDataFolder() {
    // Programs of the build tree live in build/bin.
    return QDir(QCoreApplication::applicationDirPath() + QStringLiteral("/../bench-data")).absolutePath() + u'/';
}

QString FolderOf(int records) { return BenchDataFolder() + QString::number(records) + u'/'; }

const QStringList& Words() {
    static const QStringList words = [] {
        QStringList w;
        for (const char* s : {"Meeting", "Call", "Lunch", "Dinner", "Visit", "Doctor", "Dentist", "Bank", "Office",
                              "Report", "Review", "Train", "Flight", "Hotel", "Garden", "Market", "School", "Parents",
                              "Birthday", "Anniversary", "Insurance", "Tax", "Car", "Service", "Plumber", "Painter",
                              "Library", "Concert", "Theatre", "Cinema", "Football", "Tennis", "Swimming", "Walk",
                              "Anna", "Bernard", "Chloé", "Dmitri", "Émile", "Fatima", "Gustav", "Hélène", "Ivan",
                              "Paris", "London", "Berlin", "Wien", "Köln", "Genève", "Lyon", "Madrid", "Oslo",
                              "With", "At", "For", "About", "Before", "After", "The", "New", "Old", "Big", "Small"})
            w << QString::fromUtf8(s);
        return w;
    }();
    return words;
}

// A text of 4 to 9 words; about one in a hundred names Zürich.
QString Sentence(std::mt19937& rng) {
    const QStringList& words = Words();
    const int n = 4 + static_cast<int>(rng() % 6);
    const int zurich = rng() % 100 == 0 ? static_cast<int>(rng() % n) : -1;
    QStringList out;
    for (int i = 0; i < n; ++i)
        out << (i == zurich ? QStringLiteral("Zürich") : words[static_cast<int>(rng() % words.size())]);
    return out.join(u' ');
}

// A name that sorts anywhere: seven letters from a scrambled number, then the number.
QString CardName(qint64 i) {
    quint32 key = static_cast<quint32>(i * 2654435761u);
    QString name;
    for (int k = 0; k < 7; ++k) {
        name += QChar((k == 0 ? 'A' : 'a') + key % 26);
        key /= 26;
    }
    return name + QStringLiteral(" %1").arg(i);
}

// Adds `n` records to the table through a recordset; `fill` sets the fields of record i.
bool AddRecords(Database& db, const char* table, int n, const std::function<void(Recordset&, int)>& fill) {
    auto rs = db.OpenRecordset(QLatin1String(table));
    if (!rs) return false;
    for (int i = 1; i <= n; ++i) {
        rs->AddNew();
        rs->SetField(QStringLiteral("FLD1"), i);
        fill(*rs, i);
        if (!rs->Update()) return false;
    }
    return true;
}

// The organiser database with `n` events, notes, cards and vouchers (and the
// groups and ledgers the vouchers are booked to), made by the storage layer.
bool MakeDataFile(const QString& folder, int n) {
    QDir(folder).removeRecursively();
    QDir().mkpath(folder);
    App().ProgramFolder = folder;
    auto db = OpenEventDatabase();
    if (!db || !db->BeginTrans()) return false;
    std::mt19937 rng(20240611u + static_cast<unsigned>(n));
    const QDate start(2000, 1, 1);
    auto day = [&] { return start.addDays(static_cast<int>(rng() % 9000)); };
    const int groups = n >= 100000 ? 50 : 5, ledgers = n >= 100000 ? 1000 : 20;
    const bool ok =
        AddRecords(*db, "TBL6", groups,
                   [](Recordset& rs, int i) {
                       rs.SetField(QStringLiteral("FLD2"), QStringLiteral("Group %1").arg(i));
                       rs.SetField(QStringLiteral("FLD3"), 0.0);
                   }) &&
        AddRecords(*db, "TBL4", ledgers,
                   [&](Recordset& rs, int i) {
                       rs.SetField(QStringLiteral("FLD2"), QStringLiteral("Ledger %1").arg(i));
                       rs.SetField(QStringLiteral("FLD3"), 0.0);
                       rs.SetField(QStringLiteral("FLD4"), 1 + (i - 1) % groups);
                   }) &&
        AddRecords(*db, "TBL1", n,
                   [&](Recordset& rs, int) {
                       rs.SetField(QStringLiteral("FLD2"), day());
                       rs.SetField(QStringLiteral("FLD3"), Sentence(rng));
                       rs.SetField(QStringLiteral("FLD4"), static_cast<int>(rng() % 11));
                       rs.SetField(QStringLiteral("FLD6"), 0);
                       rs.SetField(QStringLiteral("FLD7"), QStringLiteral("9:5 pm"));
                   }) &&
        AddRecords(*db, "TBL2", n,
                   [&](Recordset& rs, int) {
                       rs.SetField(QStringLiteral("FLD2"), day());
                       rs.SetField(QStringLiteral("FLD3"), Sentence(rng) + u'\n' + Sentence(rng));
                       rs.SetField(QStringLiteral("FLD7"), QStringLiteral("10:30 am"));
                   }) &&
        AddRecords(*db, "TBL3", n,
                   [&](Recordset& rs, int i) {
                       rs.SetField(QStringLiteral("FLD2"), CardName(i));
                       rs.SetField(QStringLiteral("FLD3"), QStringLiteral("Phone %1, %2").arg(i).arg(Sentence(rng)));
                   }) &&
        AddRecords(*db, "TBL5", n, [&](Recordset& rs, int) {
            rs.SetField(QStringLiteral("FLD2"), 1 + static_cast<int>(rng() % ledgers));
            rs.SetField(QStringLiteral("FLD3"), static_cast<double>(rng() % 100000) / 100.0 - 200.0);
            rs.SetField(QStringLiteral("FLD4"), day());
            rs.SetField(QStringLiteral("FLD5"), Sentence(rng).left(100));
        });
    if (!ok || !db->CommitTrans()) return false;
    // The counts are put in order the first time they are used; do it now.
    for (const char* table : {"TBL1", "TBL2", "TBL3", "TBL4", "TBL5", "TBL6"}) {
        auto rs = db->OpenRecordset(QLatin1String(table));
        for (const char* index : {"FLD1", "FLD2", "FLD4"})
            if (rs->SetIndex(QLatin1String(index))) rs->RecordCount();
    }
    db.reset();
    QFile mark(folder + QLatin1String(kDataMark));
    return mark.open(QIODevice::WriteOnly);
}

// The folder holding the data file of that size, made when missing.
QString DataFolder(int n) {
    const QString folder = FolderOf(n);
    if (!QFile::exists(folder + QLatin1String(kDataMark))) {
        std::fprintf(stderr, "making the data file of %d records in %s ...\n", n, qPrintable(folder));
        const double ms = Millis([&] {
            if (!MakeDataFile(folder, n)) std::fprintf(stderr, "could not make the data file in %s\n", qPrintable(folder));
        });
        std::fprintf(stderr, "made in %.1f s\n", ms / 1000.0);
    }
    return folder;
}

// ---- The sqlite3 command ----

using benchdata::Sqlite3;
using benchdata::Sqlite3Millis;

// ---- Find ----

void Find(benchmark::State& state, int n) {
    if (Sqlite3().isEmpty()) return state.SkipWithError("no sqlite3 command");
    const QString folder = DataFolder(n);
    qint64 hits = 0;
    QString theirs;
    Outcome row{QStringLiteral("case-free find of a word in %L1 events, newest first").arg(n),
                QStringLiteral("FindEvents"), QStringLiteral("sqlite3: LIKE table scan"), 0, 0, 1.5};
    Compare(
        state, row,
        [&] {
            App().ProgramFolder = folder;
            auto db = OpenEventDatabase();  // as the list opens its own
            return Millis([&] {
                auto rs = FindEvents(db.get(), kFindText);
                hits = rs ? rs->RecordCount() : -1;
                for (int i = 0; rs && i < 20 && !rs->Eof(); ++i, rs->MoveNext())
                    benchmark::DoNotOptimize(rs->Field(QStringLiteral("FLD3")));
            });
        },
        [&] {
            return Sqlite3Millis(folder + QStringLiteral("event.mvf"),
                                 QStringLiteral("SELECT count(*) FROM TBL1 WHERE FLD3 LIKE '%Zürich%';"), &theirs);
        });
    state.counters["hits"] = static_cast<double>(hits);
    state.counters["sqlite3_hits"] = theirs.section(u'\n', 0, 0).toDouble();
}

void BM_Find_1M(benchmark::State& state) { Find(state, 1000000); }
void BM_Find_100k(benchmark::State& state) { Find(state, 100000); }

// ---- Purge ----

void BM_Purge_1M(benchmark::State& state) {
    if (Sqlite3().isEmpty()) return state.SkipWithError("no sqlite3 command");
    const QString source = DataFolder(1000000) + QStringLiteral("event.mvf");
    const QString folder = BenchDataFolder() + QStringLiteral("purge/");
    QDir(folder).removeRecursively();
    QDir().mkpath(folder);
    if (!QFile::copy(source, folder + QStringLiteral("event.mvf"))) return state.SkipWithError("could not copy");
    const QString copy = folder + QStringLiteral("vacuumed.db");
    QString error;
    Outcome row{QStringLiteral("purge of a file of 1,000,000 records each"), QStringLiteral("PurgeEventDatabase"),
                QStringLiteral("sqlite3: VACUUM INTO"), 0, 0, 1.2};
    Compare(
        state, row,
        [&] {
            App().ProgramFolder = folder;
            const double ms = Millis([&] {
                if (!PurgeEventDatabase(&error)) std::fprintf(stderr, "purge failed: %s\n", qPrintable(error));
            });
            WaitForFilesLetGo();  // the old file is gone before the command runs
            return ms;
        },
        [&] {
            QFile::remove(copy);
            const double ms =
                Sqlite3Millis(folder + QStringLiteral("event.mvf"), QStringLiteral("VACUUM INTO '%1';").arg(copy));
            QFile::remove(copy);
            return ms;
        });
    QDir(folder).removeRecursively();
}

// ---- Lists of cards ----

// The visiting-card list of the record list view, with its find box, on the
// cards of one data file. Two lists shown at once need owners of their own:
// the router hands a find box's keys to the owner its window names.
struct CardList {
    explicit CardList(int n, int owner = 10) : folder(DataFolder(n)), owner(owner) {
        App().ProgramFolder = folder;
        db = OpenEventDatabase();
        RegisterDialog(owner, [this](TForm&, FormEvent& e) { menu.PassEventToMenu(e); });
        rs = db->OpenRecordset(QStringLiteral("TBL3"));
        benchcards::ShowCardList(menu, rs.get(), CountRecords(db.get(), QStringLiteral("TBL3"), QString()), owner);
    }
    ~CardList() {
        menu.UnLoadMenuClass();
        UnregisterDialog(owner);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    void Key(int code) { menu.GetMenu_KeyDown(0, code, 0); }
    void Type(QChar c) { benchcards::TypeIntoFindBox(menu, c); }
    // Names spread over the whole order, the last tenth included.
    QStringList Targets(int count) {
        QStringList names;
        auto probe = db->OpenRecordset(QStringLiteral("TBL3"));
        probe->SetIndex(QStringLiteral("FLD2"));
        const qint64 n = probe->RecordCount();
        for (int k = 0; k < count; ++k) {
            probe->SetAbsolutePosition(n * (5 + 10 * k) / (10 * count) + n / 200);
            names << probe->Field(QStringLiteral("FLD2")).toString();
        }
        return names;
    }
    QString folder;
    int owner;
    std::unique_ptr<Database> db;
    std::unique_ptr<Recordset> rs;
    MenuClass menu;
};

// Milliseconds to type the first six letters of a name, each search with the
// page of rows it fills (the window's painting, alike for both lists, is left
// to the month change); the median over the names, so that a name that
// waited for the processor counts no more than one that did not. `found`
// turns false when a name was not found.
double TypeAhead(CardList& list, const QStringList& names, bool& found) {
    std::vector<double> each;
    for (const QString& name : names) {
        const QString typed = name.left(6);
        each.push_back(Millis([&] {
            for (QChar c : typed) list.Type(c);
        }));
        if (!list.menu.GetMenuLastPrompt().startsWith(typed, Qt::CaseInsensitive)) found = false;
        list.Key(36);  // Home empties the find box
    }
    return Median(each);
}

void BM_TypeAhead_1M_vs_1k(benchmark::State& state) {
    CardList big(1000000, 10), small(1000, 11);
    const QStringList bigNames = big.Targets(10), smallNames = small.Targets(10);
    bool found = true;
    Outcome row{QStringLiteral("type-ahead of 6 letters in a list of 1,000,000 cards"), QStringLiteral("1,000,000 cards"),
                QStringLiteral("the same in 1,000 cards"), 0, 0, 2.0};
    Compare(
        state, row, [&] { return TypeAhead(big, bigNames, found); },
        [&] { return TypeAhead(small, smallNames, found); });
    if (!found) state.SkipWithError("a name was not found");
}

// Page Down 30 times from the top: the median of the thirty.
double Paging(CardList& list) {
    list.Key(36);
    std::vector<double> each;
    for (int i = 0; i < 30; ++i) each.push_back(Millis([&] { list.Key(34); }));
    return Median(each);
}

void BM_Paging_1M_vs_1k(benchmark::State& state) {
    CardList big(1000000, 10), small(1000, 11);
    Outcome row{QStringLiteral("Page Down in a list of 1,000,000 cards"), QStringLiteral("1,000,000 cards"),
                QStringLiteral("the same in 1,000 cards"), 0, 0, 2.0};
    Compare(state, row, [&] { return Paging(big); }, [&] { return Paging(small); });
}

// ---- Month change ----

void UseTemplate(const QString& name) {
    AppState& app = App();
    for (int i = 0; i < app.TemplateLines.size(); ++i)
        if (TemplateField(app.TemplateLines[i], tf::Name) == name) app.CurrentTemplateIndex = i;
    ApplyTemplate();
}

// "Classic Grid" over the whole 1920 x 1080 screen with its background
// picture hidden: text and grid lines on the see-through colour.
void FullScreenSeeThroughCalendar(const QString& folder) {
    AppState& app = App();
    app.ProgramFolder = folder;
    app.ColorSchemes[0] = {kSilver, 1, kBlack};
    app.ColorSchemes[1] = {Rgb(250, 210, 172), 1, kBlack};
    app.ShownDate = QDate(2026, 3, 18);
    SeedDataFolder(folder, ShippedAssetsFolder());
    LoadTemplates();
    BuildCalendarWindow();
    UseTemplate(QStringLiteral("Classic Grid"));
    QStringList fields = TemplateFields(app.TemplateLines[app.CurrentTemplateIndex]);
    fields[tf::Left] = QStringLiteral("0");
    fields[tf::Top] = QStringLiteral("0");
    fields[tf::Width] = QStringLiteral("640");
    fields[tf::Height] = QStringLiteral("480");
    const int background = ObjectFieldOffset(obj::Background1);
    fields[background + imf::Width] = QStringLiteral("640");
    fields[background + imf::Height] = QStringLiteral("480");
    fields[background + imf::Visible] = QStringLiteral("0");
    for (int object : {obj::Sunday, obj::Saturday, obj::Today, obj::FirstDay}) {
        fields[ObjectFieldOffset(object) + lf::Width] = QStringLiteral("80");
        fields[ObjectFieldOffset(object) + lf::Height] = QStringLiteral("50");
    }
    app.TemplateLines[app.CurrentTemplateIndex] = MakeLocatedLine(1, 0, fields.join(QChar(127)));
    ApplyTemplate();
}

// Until the screen shows everything asked so far: Qt paints what is due and
// hands it to the display server; the server applies the shape and the
// picture, and what it exposes in doing so is painted in its turn.
void Settle() {
    for (int i = 0; i < 2; ++i) {
        QCoreApplication::processEvents();
        WaitForDisplay();
    }
}

void BM_MonthChange_FullScreen(benchmark::State& state) {
    const QString folder = BenchDataFolder() + QStringLiteral("calendar/");
    QDir().mkpath(folder);
    FullScreenSeeThroughCalendar(folder);
    TForm& window = *CalendarForm();
    for (int i = 0; i < 100 && !(window.windowHandle() && window.windowHandle()->isExposed()); ++i) Settle();
    Settle();
    Outcome row{QStringLiteral("month change at 1920 x 1080, see-through, with the repaint"),
                QStringLiteral("next month, shape, repaint"), QString(), 0, 0, 8.0, true};
    Compare(
        state, row,
        [&] {
            // The mean of twelve changes, so every length of month comes round;
            // each until the server has shown it, as a press on the month arrow.
            return Millis([&] {
                       for (int i = 0; i < 12; ++i) {
                           const QDate shown = App().ShownDate;
                           App().ShownDate = QDate(shown.year(), shown.month(), 1).addMonths(1);
                           RefreshMonth();
                           Settle();
                       }
                   }) /
                   12.0;
        },
        nullptr);
    state.counters["width"] = window.width();
    state.counters["height"] = window.height();
}

// ---- Start-up and memory, each in a process of its own ----

// The peak resident memory of this process, in megabytes.
double PeakMegabytes() {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly)) return 0;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmHWM:")) return line.mid(6).trimmed().split(' ').first().toDouble() / 1024.0;
    return 0;
}

// The clock of the program without its deliberate waits.
class NoWaitClock final : public Clock {
public:
    void Wait(int) override {}
};

// What a child process prints: "<milliseconds> <megabytes>".
std::pair<double, double> RunChild(const QString& mode, const QString& folder) {
    QProcess p;
    p.start(QCoreApplication::applicationFilePath(), {mode, folder});
    p.waitForFinished(-1);
    const QStringList parts = QString::fromUtf8(p.readAllStandardOutput()).trimmed().split(u' ');
    if (parts.size() != 2) {
        std::fprintf(stderr, "%s said: %s\n", qPrintable(mode), p.readAllStandardError().constData());
        return {0, 0};
    }
    return {parts[0].toDouble(), parts[1].toDouble()};
}

// In a child process: the program's start-up on the folder until the
// calendar is shown; with `browse` then the day's reminders found, the card
// list of the folder paged, searched and run to its end, and a find among
// the events.
int ChildMain(int argc, char** argv, bool browse) {
    QElapsedTimer t;
    t.start();
    benchdata::DefaultToOffscreen();
    QApplication app(argc, argv);
    SetModuleInstaller(InstallDialogModules);
    const QString folder = QString::fromLocal8Bit(argv[2]);
    InstallFontSubstitutions();
    ResetApp(std::make_unique<NoWaitClock>());
    SetScreenSizeForTests({1920, 1080});
    Main(folder, ShippedAssetsFolder());
    QCoreApplication::processEvents();
    const double startMs = static_cast<double>(t.nsecsElapsed()) / 1e6;
    if (browse) {
        // The day's reminders found as well, as they are a moment after the calendar shows.
        while (ReminderSchedulingPending()) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        auto db = OpenEventDatabase();
        auto found = FindEvents(db.get(), kFindText);
        CardList list(1000000);
        for (int i = 0; i < 10; ++i) list.Key(34);
        list.Key(35);
        bool ok = true;
        TypeAhead(list, list.Targets(3), ok);
    }
    std::printf("%.2f %.1f\n", startMs, PeakMegabytes());
    return 0;
}

void BM_StartToCalendar(benchmark::State& state) {
    const QString folder = DataFolder(1000000);
    // 117 ms before; 89-168 ms when first measured.
    Outcome row{QStringLiteral("start to calendar with 1,000,000 records each (no wait)"),
                QStringLiteral("a new process"), QString(), 0, 0, 168, true};
    Compare(state, row, [&] { return RunChild(QStringLiteral("--start-child"), folder).first; }, nullptr);
}

void BM_Memory(benchmark::State& state) {
    const QString folder = DataFolder(1000000);
    // 53.3 MB before the type-ahead seek, the finds' new plan and the purge's new check.
    Outcome row{QStringLiteral("peak memory: start, reminders, card list paged and searched, a find"),
                QStringLiteral("1,000,000 records each"), QString(), 0, 0, 56, true, QStringLiteral("MB")};
    Compare(state, row, [&] { return RunChild(QStringLiteral("--memory-child"), folder).second; }, nullptr);
}

BENCHMARK(BM_Find_1M)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Find_100k)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Purge_1M)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TypeAhead_1M_vs_1k)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MonthChange_FullScreen)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StartToCalendar)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Paging_1M_vs_1k)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Memory)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

// The offscreen platform says so each time a window is raised, lowered or shaped.
void QuietPlatform(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    if (message.startsWith(QLatin1String("This plugin does not support"))) return;
    std::fprintf(stderr, "%s\n", qPrintable(qFormatLogMessage(type, context, message)));
}

int main(int argc, char** argv) {
    qInstallMessageHandler(QuietPlatform);
    if (argc == 3 && (qstrcmp(argv[1], "--start-child") == 0 || qstrcmp(argv[1], "--memory-child") == 0))
        return ChildMain(argc, argv, qstrcmp(argv[1], "--memory-child") == 0);
    benchdata::DefaultToOffscreen();
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    QApplication app(argc, argv);
    SetModuleInstaller(InstallDialogModules);  // seeding writes the templates through a hook
    InstallFontSubstitutions();
    ResetApp();
    SetScreenSizeForTests({1920, 1080});
    InitScreenMetrics();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    PrintTable();
    benchmark::Shutdown();
    return 0;
}
