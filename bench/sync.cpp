// Speed of the sync against a real Radicale (started here on a loopback port,
// its storage in memory where the system has /dev/shm): 10,000 events another
// client put into the calendar taken down by a first sync into an empty data
// folder, then a sync of that folder with nothing changed (the goal: each
// within a few seconds). Beside them, 250 events of ours sent up into an empty
// calendar: Radicale reads its whole collection for every new resource it is
// sent, so a first sync up costs what the server makes it cost.
//
// $MURVANE_BENCH_EVENTS sets another count for the first two.
// Run: build/bin/bench_sync
#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <memory>

#include "BenchData.h"
#include "RadicaleServer.h"
#include "interchange/EventRecords.h"
#include "storage/Database.h"
#include "sync/Sync.h"

namespace {

using namespace mv;

int Events() {
    const int n = qEnvironmentVariableIntValue("MURVANE_BENCH_EVENTS");
    return n > 0 ? n : 10000;
}

// The server, started once with the events in its calendar; null when it cannot run.
mvtest::RadicaleServer* Server() {
    static std::unique_ptr<mvtest::RadicaleServer> server = [] {
        auto s = std::make_unique<mvtest::RadicaleServer>();
        for (int n = 1; n <= Events(); ++n)
            s->Seed(QStringLiteral("calendar"), QStringLiteral("other-%1.ics").arg(n),
                    QStringLiteral("BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Other//Client//EN\r\nBEGIN:VEVENT\r\n"
                                   "UID:other-%1@example.org\r\nDTSTAMP:20260101T080000Z\r\nDTSTART:2026%2T093000\r\n"
                                   "SUMMARY:Meeting %1 in room %3\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n")
                        .arg(n)
                        .arg(QDate(2026, 1, 1).addDays(n % 365).toString(QStringLiteral("MMdd")))
                        .arg(n % 40)
                        .toUtf8());
        return s->Start() ? std::move(s) : nullptr;
    }();
    return server.get();
}

DatabaseTurn TurnOn(const QString& folder) {
    return [path = folder + QStringLiteral("/event.mvf")](const std::function<bool(Database&)>& work) {
        auto db = OpenDatabaseFile(path, true);
        return db && work(*db);
    };
}

SyncAccount CalendarOnly(const QUrl& calendar) {
    SyncAccount account = Server()->Account();
    account.calendar = calendar;
    account.addressBook = QUrl();
    return account;
}

void BM_FirstSyncDown(benchmark::State& state) {
    if (!Server()) return state.SkipWithError("radicale could not be started");
    for (auto _ : state) {
        QTemporaryDir folder;
        QElapsedTimer t;
        t.start();
        const SyncReport r = Synchronise(CalendarOnly(Server()->Calendar()), TurnOn(folder.path()));
        state.SetIterationTime(static_cast<double>(t.nsecsElapsed()) / 1e9);
        if (!r.Ok() || r.received != Events()) return state.SkipWithError(r.Text().toStdString().c_str());
    }
    state.SetLabel(QStringLiteral("%1 events").arg(Events()).toStdString());
}
BENCHMARK(BM_FirstSyncDown)->Unit(benchmark::kSecond)->Iterations(2)->UseManualTime();

void BM_SyncWithNothingChanged(benchmark::State& state) {
    if (!Server()) return state.SkipWithError("radicale could not be started");
    QTemporaryDir folder;
    const SyncAccount account = CalendarOnly(Server()->Calendar());
    if (!Synchronise(account, TurnOn(folder.path())).Ok()) return state.SkipWithError("the first sync failed");
    for (auto _ : state) {
        QElapsedTimer t;
        t.start();
        const SyncReport r = Synchronise(account, TurnOn(folder.path()));
        state.SetIterationTime(static_cast<double>(t.nsecsElapsed()) / 1e9);
        if (!r.Ok() || r.received + r.sent != 0) return state.SkipWithError(r.Text().toStdString().c_str());
    }
    state.SetLabel(QStringLiteral("%1 events").arg(Events()).toStdString());
}
BENCHMARK(BM_SyncWithNothingChanged)->Unit(benchmark::kSecond)->Iterations(3)->UseManualTime();

void BM_FirstSyncUp(benchmark::State& state) {
    if (!Server()) return state.SkipWithError("radicale could not be started");
    constexpr int kUp = 250;
    int round = 0;
    for (auto _ : state) {
        const QString name = QStringLiteral("up-%1").arg(++round);
        Server()->Seed(name, QStringLiteral(".Radicale.props"), R"({"tag": "VCALENDAR"})");
        QTemporaryDir folder;
        {
            auto db = OpenDatabaseFile(folder.path() + QStringLiteral("/event.mvf"), true);
            auto rs = db ? db->OpenRecordset(QStringLiteral("TBL1")) : nullptr;
            if (!rs || !db->BeginTrans()) return state.SkipWithError("no database");
            for (int n = 1; n <= kUp; ++n) {
                EventRecord e{0, QDate(2026, 1, 1).addDays(n), QTime(10, 0), QStringLiteral("Ours %1").arg(n)};
                if (!rs->AddNew() || !rs->SetField(QStringLiteral("FLD1"), n) || !SetEventFields(*rs, e) || !rs->Update())
                    return state.SkipWithError("could not store the events");
            }
            db->CommitTrans();
        }
        QElapsedTimer t;
        t.start();
        const SyncReport r =
            Synchronise(CalendarOnly(Server()->Root().resolved(QUrl(QStringLiteral("/alice/%1/").arg(name)))),
                        TurnOn(folder.path()));
        state.SetIterationTime(static_cast<double>(t.nsecsElapsed()) / 1e9);
        if (!r.Ok() || r.sent != kUp) return state.SkipWithError(r.Text().toStdString().c_str());
    }
    state.SetLabel(QStringLiteral("%1 events").arg(kUp).toStdString());
}
BENCHMARK(BM_FirstSyncUp)->Unit(benchmark::kSecond)->Iterations(1)->UseManualTime();

}  // namespace

int main(int argc, char** argv) { return benchdata::RunWithoutWindows(argc, argv); }
