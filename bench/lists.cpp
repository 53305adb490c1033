// Speed of the list engine over a "POPU" list of visiting cards in name
// order, with 1,000 and with 1,000,000 records: showing the first page, End,
// Page Down, a type-ahead search of a name in the last tenth, and the lines
// moved by holding the down zone for one second. Only one page of rows exists
// and only one page of records is read, so the sizes should cost the same.
//
// The databases are built once and kept in the temporary folder
// (murvane-bench-lists-<count>), since a million records take a while.
#include <QApplication>
#include <QDir>
#include <QMouseEvent>
#include <QTimer>
#include <benchmark/benchmark.h>
#include <map>

#include "BenchData.h"
#include "CardListView.h"
#include "base/AppState.h"
#include "base/Clock.h"
#include "base/EventCodes.h"
#include "forms/Fonts.h"
#include "forms/Router.h"
#include "forms/RunControlProc.h"
#include "forms/TForm.h"
#include "lists/MenuClass.h"
#include "storage/TBLProc.h"

namespace {

constexpr int kOwner = 10;

// A name that sorts anywhere: seven letters from a scrambled number, then the number.
QString CardName(qint64 i) {
    quint32 key = static_cast<quint32>(i * 2654435761u);
    QString name;
    for (int k = 0; k < 7; ++k) {
        name += QChar('A' + key % 26);
        key /= 26;
    }
    return name + QStringLiteral(" %1").arg(i);
}

QString FolderFor(qint64 count) {
    const QString folder = QDir::tempPath() + QStringLiteral("/murvane-bench-lists-%1/").arg(count);
    QDir().mkpath(folder);
    mv::App().ProgramFolder = folder;
    auto db = mv::OpenEventDatabase();
    if (db && mv::CountRecords(db.get(), "TBL3", "") != count) {
        db->BeginTrans();
        auto rs = db->OpenRecordset("TBL3");
        for (qint64 i = mv::CountRecords(db.get(), "TBL3", ""); i < count; ++i) {
            rs->AddNew();
            rs->SetField("FLD1", static_cast<qint32>(i + 1));
            rs->SetField("FLD2", CardName(i));
            rs->SetField("FLD3", QStringLiteral("Phone %1").arg(i));
            rs->Update();
        }
        db->CommitTrans();
    }
    return folder;
}

// The visiting-card list of the record list view, owner 10, with its find box.
struct CardList {
    explicit CardList(qint64 count) {
        mv::App().ProgramFolder = FolderFor(count);
        db = mv::OpenEventDatabase();
    }
    ~CardList() {
        menu.UnLoadMenuClass();
        mv::UnregisterDialog(kOwner);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    void Show() {
        // The owner's events go to the list that is shown.
        mv::RegisterDialog(kOwner, [this](mv::TForm&, mv::FormEvent& e) { menu.PassEventToMenu(e); });
        rs = db->OpenRecordset("TBL3");
        benchcards::ShowCardList(menu, rs.get(), mv::CountRecords(db.get(), "TBL3", ""), kOwner);
    }
    void Hide() {
        menu.UnLoadMenuClass();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        rs.reset();
    }
    void Key(int code) {
        int keyCode = code;
        menu.GetMenu_KeyDown(0, keyCode, 0);
    }
    void Type(QChar c) { benchcards::TypeIntoFindBox(menu, c); }
    std::unique_ptr<mv::Database> db;
    std::unique_ptr<mv::Recordset> rs;
    mv::MenuClass menu;
};

std::map<qint64, std::unique_ptr<CardList>>& Lists() {
    static std::map<qint64, std::unique_ptr<CardList>> lists;
    return lists;
}

CardList& ListOf(qint64 count) {
    auto& slot = Lists()[count];
    if (!slot) slot = std::make_unique<CardList>(count);
    mv::App().ProgramFolder = FolderFor(count);
    return *slot;
}

void BM_GetMenuFirstPage(benchmark::State& state) {
    CardList& list = ListOf(state.range(0));
    for (auto _ : state) {
        list.Show();
        state.PauseTiming();
        list.Hide();
        state.ResumeTiming();
    }
}

void BM_EndToLastRecord(benchmark::State& state) {
    CardList& list = ListOf(state.range(0));
    list.Show();
    for (auto _ : state) {
        list.Key(35);
        state.PauseTiming();
        const bool atEnd = list.menu.GetMenuLastCi() == list.menu.RecordCount() - 1;
        list.Key(36);
        if (!atEnd) {
            state.SkipWithError("End did not reach the end");
            break;
        }
        state.ResumeTiming();
    }
    list.Hide();
}

void BM_PageDown(benchmark::State& state) {
    CardList& list = ListOf(state.range(0));
    list.Show();
    for (auto _ : state) {
        list.Key(34);
        if (list.menu.ChkPromptAtBOT() && list.menu.GetMenuLastCi() >= list.menu.RecordCount() - 1) {
            state.PauseTiming();
            list.Key(36);
            state.ResumeTiming();
        }
    }
    list.Hide();
}

void BM_TypeAheadSearch(benchmark::State& state) {
    const qint64 count = state.range(0);
    CardList& list = ListOf(count);
    list.Show();
    // A name in the last tenth of the name order.
    auto probe = list.db->OpenRecordset("TBL3");
    probe->SetIndex("FLD2");
    probe->SetAbsolutePosition(count * 95 / 100);
    const QString target = probe->Field("FLD2").toString();
    const QString typed = target.left(6);
    for (auto _ : state) {
        for (QChar c : typed) list.Type(c);
        state.PauseTiming();
        const QString found = list.menu.GetMenuLastPrompt();
        list.Key(36);  // Home empties the find box
        if (found.left(6) != typed) {
            state.SkipWithError(qPrintable("found " + found + " for " + typed));
            break;
        }
        state.ResumeTiming();
    }
    list.Hide();
}

// Lines moved while the down zone is held for one second of real time.
void BM_HoldDownZoneOneSecond(benchmark::State& state) {
    CardList& list = ListOf(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        list.Show();
        mv::MLabel* zone = list.menu.moFrm->Label2[2];
        QTimer::singleShot(1000, zone, [zone] {
            QMouseEvent up(QEvent::MouseButtonRelease, QPointF(2, 2), zone->mapToGlobal(QPointF(2, 2)),
                           Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
            QApplication::sendEvent(zone, &up);
        });
        state.ResumeTiming();
        QMouseEvent down(QEvent::MouseButtonPress, QPointF(2, 2), zone->mapToGlobal(QPointF(2, 2)), Qt::LeftButton,
                         Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(zone, &down);
        state.PauseTiming();
        state.counters["lines"] = list.menu.GetMenuLastCi();
        list.Hide();
        state.ResumeTiming();
    }
}

BENCHMARK(BM_GetMenuFirstPage)->Arg(1000)->Arg(1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EndToLastRecord)->Arg(1000)->Arg(1000000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PageDown)->Arg(1000)->Arg(1000000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TypeAheadSearch)->Arg(1000)->Arg(1000000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_HoldDownZoneOneSecond)->Arg(1000)->Arg(1000000)->Iterations(3)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    benchdata::DefaultToOffscreen();
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    QApplication app(argc, argv);
    mv::InstallFontSubstitutions();
    mv::ResetApp();
    mv::SetScreenSizeForTests({1024, 768});
    mv::InitScreenMetrics();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    Lists().clear();
    benchmark::Shutdown();
    return 0;
}
