// Two-way sync of events and cards with a real Radicale: a first sync of a
// thousand of each both ways, edits, conflicts and deletions on each side,
// seen by a second client of ours (a data folder of its own); the server
// stopped in the middle of a sync, and a wrong password.
#include <QCoreApplication>
#include <QThread>
#include <gtest/gtest.h>

#include "PlainDavProxy.h"
#include "RadicaleServer.h"
#include "SyncClient.h"
#include "storage/StorageTestSupport.h"
#include "support/TestSupport.h"
#include "sync/CollectionSync.h"
#include "sync/Sync.h"

namespace {

using mvtest::SyncClient;

std::string Lines(const QStringList& lines) { return lines.join('\n').toStdString(); }

// The UID of the resource that holds the line.
QByteArray UidOf(const QList<QByteArray>& resources, const QByteArray& line) {
    for (const QByteArray& r : resources)
        if (r.contains(line)) return r.mid(r.indexOf("UID:") + 4).split('\r').first();
    return {};
}

struct Counted {
    int sent, received, removedThere, removedHere, conflicts;
};
void ExpectCounts(const mv::SyncReport& r, Counted c) {
    EXPECT_TRUE(r.Ok()) << r.failure.toStdString();
    EXPECT_EQ(r.sent, c.sent) << r.Text().toStdString();
    EXPECT_EQ(r.received, c.received) << r.Text().toStdString();
    EXPECT_EQ(r.removedThere, c.removedThere) << r.Text().toStdString();
    EXPECT_EQ(r.removedHere, c.removedHere) << r.Text().toStdString();
    EXPECT_EQ(r.conflicts, c.conflicts) << r.Text().toStdString();
}

class SyncTest : public mvtest::AppFixture {
protected:
    void SetUp() override {
        AppFixture::SetUp();
        ui_ = mvtest::InstallRecordingUi();
        if (!server_.Start()) GTEST_SKIP() << server_.Why().toStdString();
    }
    // Both clients in step with the server, each holding `events` events and `cards` cards.
    void InStep(int events, int cards) {
        a_.AddEvents(events);
        a_.AddCards(cards);
        ASSERT_TRUE(a_.Sync(server_.Account()).Ok());
        ASSERT_TRUE(b_.Sync(server_.Account()).Ok());
        ASSERT_EQ(b_.Events(), a_.Events());
    }
    // `count` events (and cards) in the server's collections, as another program wrote them.
    void Seed(int count, bool cards = true) {
        for (int n = 1; n <= count; ++n) {
            ASSERT_TRUE(server_.Seed("calendar", QString("other-%1.ics").arg(n), QString(
                "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Other//Client//EN\r\nBEGIN:VEVENT\r\n"
                "UID:other-%1@example.org\r\nDTSTAMP:20260101T080000Z\r\nDTSTART:202603%2T%3\r\n"
                "SUMMARY:Meeting %1\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n")
                .arg(n).arg(n % 28 + 1, 2, 10, QChar('0')).arg(n % 2 ? "140000" : "091500").toUtf8()));
            if (cards) ASSERT_TRUE(server_.Seed("contacts", QString("other-%1.vcf").arg(n), QString(
                "BEGIN:VCARD\r\nVERSION:3.0\r\nUID:other-card-%1\r\nFN:Person %1\r\nN:%1;Person;;;\r\n"
                "TEL;TYPE=CELL:+47 400 %2\r\nEND:VCARD\r\n").arg(n).arg(1000 + n).toUtf8()));
        }
    }
    void ExpectSameEverywhere() {
        EXPECT_EQ(Lines(b_.Events()), Lines(a_.Events()));
        EXPECT_EQ(Lines(b_.Cards()), Lines(a_.Cards()));
        EXPECT_EQ(server_.Resources("calendar").size(), a_.Events().size());
        EXPECT_EQ(server_.Resources("contacts").size(), a_.Cards().size());
    }
    mvtest::RadicaleServer server_;
    SyncClient a_, b_;  // two data folders of ours
    std::shared_ptr<mvtest::RecordingUi> ui_;
};

// A thousand events and cards another program wrote into the server's
// collections come down; ours go up. (Radicale looks through the whole
// collection for each new resource it is sent, so what goes up here is kept
// small; the next test sends a thousand of each into empty collections.)
TEST_F(SyncTest, AThousandEventsAndCardsComeDownAndOursGoUpAndASecondClientHasTheSame) {
    Seed(1000);
    a_.AddEvents(50);
    a_.AddCards(50);
    ExpectCounts(a_.Sync(server_.Account()), {100, 2000, 0, 0, 0});
    ASSERT_EQ(a_.Events().size(), 1050);
    EXPECT_TRUE(a_.Events().contains("2026-03-06 14:00 0 Meeting 5")) << Lines(a_.Events().mid(0, 3));
    EXPECT_TRUE(a_.Cards().contains("Person 5 | +47 400 1005")) << Lines(a_.Cards().mid(0, 3));
    ExpectCounts(b_.Sync(server_.Account()), {0, 2100, 0, 0, 0});
    ExpectSameEverywhere();
    // In step: a second sync on either side moves nothing.
    const mv::SyncReport again = a_.Sync(server_.Account());
    ExpectCounts(again, {0, 0, 0, 0, 0});
    EXPECT_EQ(again.Text(), "Sync Done: Nothing Changed On Either Side.");
    ExpectCounts(b_.Sync(server_.Account()), {0, 0, 0, 0, 0});
    EXPECT_TRUE(ui_->notices.isEmpty());
}

// A thousand events and cards of ours go up into empty collections, batch
// after batch, and a second client takes all of them down.
TEST_F(SyncTest, AThousandOfOurEventsAndCardsGoUpAndASecondClientHasThem) {
    a_.AddEvents(1000);
    a_.AddCards(1000);
    ExpectCounts(a_.Sync(server_.Account()), {2000, 0, 0, 0, 0});
    ExpectCounts(b_.Sync(server_.Account()), {0, 2000, 0, 0, 0});
    ExpectSameEverywhere();
    ExpectCounts(a_.Sync(server_.Account()), {0, 0, 0, 0, 0});
}

TEST_F(SyncTest, AnEditOnEachSideTravelsToTheOther) {
    InStep(3, 3);
    a_.EditEvent("Event 1", "Event 1 moved to the afternoon");
    a_.EditCard("Card 1", "New number 040 998877");
    b_.EditEvent("Event 2", "Event 2 with a longer agenda\nsecond line");
    b_.EditCard("Card 2", "Moved to Oslo");
    ExpectCounts(a_.Sync(server_.Account()), {2, 0, 0, 0, 0});
    ExpectCounts(b_.Sync(server_.Account()), {2, 2, 0, 0, 0});
    ExpectCounts(a_.Sync(server_.Account()), {0, 2, 0, 0, 0});
    ExpectSameEverywhere();
    EXPECT_TRUE(a_.Events().join('\n').contains("Event 2 with a longer agenda\nsecond line"));
    EXPECT_TRUE(b_.Cards().contains("Card 1 | New number 040 998877"));
}

// The same record changed on both sides: the copy changed last wins, the
// other is kept as a new record on both sides.
struct Conflict {
    const char* name;
    bool oursLast;  // the first client's change was made after the second's reached the server
};

class SyncConflictTest : public SyncTest, public ::testing::WithParamInterface<Conflict> {};

TEST_P(SyncConflictTest, TheNewerChangeWinsAndTheOtherIsKeptAsACopy) {
    InStep(2, 0);
    const QByteArray uid = UidOf(server_.Resources("calendar"), "SUMMARY:Event 1");
    ASSERT_FALSE(uid.isEmpty());
    if (!GetParam().oursLast) a_.EditEvent("Event 1", "Ours");
    QThread::msleep(1100);  // the server's times are whole seconds
    b_.EditEvent("Event 1", "Theirs");
    ASSERT_TRUE(b_.Sync(server_.Account()).Ok());
    if (GetParam().oursLast) {
        QThread::msleep(1100);
        a_.EditEvent("Event 1", "Ours");
    }
    const mv::SyncReport r = a_.Sync(server_.Account());
    // The loser is received (theirs) or stays here and goes up as a new resource (ours).
    ExpectCounts(r, {GetParam().oursLast ? 2 : 1, 1, 0, 0, 1});
    EXPECT_TRUE(r.Text().contains("1 Changed On Both Sides (Both Copies Kept)")) << r.Text().toStdString();
    ASSERT_TRUE(b_.Sync(server_.Account()).Ok());
    ExpectSameEverywhere();
    QStringList texts;
    for (const QString& e : a_.Events()) texts << e.section(' ', 3);
    texts.sort();
    EXPECT_EQ(texts, QStringList({"Event 2", "Ours", "Theirs"}));
    // The winner keeps the event's UID; the loser is a new event.
    EXPECT_EQ(UidOf(server_.Resources("calendar"), GetParam().oursLast ? "SUMMARY:Ours" : "SUMMARY:Theirs"), uid);
}

INSTANTIATE_TEST_SUITE_P(, SyncConflictTest,
                         ::testing::Values(Conflict{"TheServersCopyIsNewer", false}, Conflict{"OursIsNewer", true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SyncTest, DeletionsTravelBothWaysAndAnEditOutweighsADeletion) {
    InStep(4, 3);
    a_.DeleteEvent("Event 1");
    a_.DeleteCard("Card 1");
    b_.DeleteEvent("Event 2");
    b_.DeleteCard("Card 2");
    // Deleted on one side, changed on the other: the change is kept.
    a_.DeleteEvent("Event 3");
    b_.EditEvent("Event 3", "Event 3 still on");
    ExpectCounts(a_.Sync(server_.Account()), {0, 0, 3, 0, 0});
    ExpectCounts(b_.Sync(server_.Account()), {1, 0, 2, 2, 0});
    ExpectCounts(a_.Sync(server_.Account()), {0, 1, 0, 2, 0});
    ExpectSameEverywhere();
    EXPECT_EQ(a_.Events().size(), 2);
    EXPECT_TRUE(a_.Events().join('\n').contains("Event 3 still on"));
    EXPECT_EQ(a_.Cards().size(), 1);
}

// The second client changes the event on the server while the first is
// sending its own change (or deletion) of it: the first's write meets a 412,
// and what is there is fetched and merged, never overwritten.
struct Meanwhile {
    const char* name;
    bool deleting;  // the first client deleted the event rather than changed it
};

class SyncMeanwhileTest : public SyncTest, public ::testing::WithParamInterface<Meanwhile> {};

TEST_P(SyncMeanwhileTest, AWriteThatMeetsAChangeMadeMeanwhileIsMergedNotOverwritten) {
    InStep(2, 0);
    mv::SyncAccount account = server_.Account();
    account.addressBook = QUrl();
    if (GetParam().deleting) a_.DeleteEvent("Event 1");
    else a_.EditEvent("Event 1", "Ours");
    QThread::msleep(1100);  // theirs is the newer change
    // Turns: the preparation, the removals there (none), then the plan of what to send.
    const mv::SyncReport r = a_.Sync(account, [&](int turn) {
        if (turn != 3) return;
        b_.EditEvent("Event 1", "Theirs");
        ASSERT_TRUE(b_.Sync(account).Ok());
    });
    ASSERT_TRUE(r.Ok()) << r.failure.toStdString();
    EXPECT_EQ(r.removedThere, 0);
    EXPECT_EQ(r.received, 1);
    EXPECT_EQ(r.conflicts, GetParam().deleting ? 0 : 1) << r.Text().toStdString();
    ASSERT_TRUE(b_.Sync(account).Ok());
    ExpectSameEverywhere();
    QStringList texts;
    for (const QString& e : a_.Events()) texts << e.section(' ', 3);
    texts.sort();
    EXPECT_EQ(texts, GetParam().deleting ? QStringList({"Event 2", "Theirs"}) : QStringList({"Event 2", "Ours", "Theirs"}));
}

INSTANTIATE_TEST_SUITE_P(, SyncMeanwhileTest,
                         ::testing::Values(Meanwhile{"Changed", false}, Meanwhile{"Deleted", true}),
                         [](const auto& info) { return std::string(info.param.name); });

// The server stops (or the user cancels) after the turn numbered `stopAt`
// began; what was applied is whole batches, and the next sync completes the rest.
struct Stop {
    const char* name;
    bool receiving;  // the second client takes the records down; else the first sends them up
    bool cancel;     // the user cancels rather than the server stopping
    int stopAt;
    int batches;  // applied before the stop
};
// A batch and a part of one to send.
constexpr int kSyncBatchPlus = mv::kSyncBatch + 50;

class SyncStopTest : public SyncTest, public ::testing::WithParamInterface<Stop> {};

TEST_P(SyncStopTest, AStopMidSyncLeavesWholeBatchesAndTheNextSyncCompletes) {
    const bool receiving = GetParam().receiving;
    const int total = receiving ? 1000 : kSyncBatchPlus;
    if (receiving) Seed(total, false);
    else a_.AddEvents(total);
    const SyncClient& client = receiving ? b_ : a_;
    mv::SyncAccount account = server_.Account();
    account.addressBook = QUrl();
    std::atomic_bool cancel = false;
    const mv::SyncReport cut = client.Sync(account, [&](int turn) {
        if (turn != GetParam().stopAt) return;
        if (GetParam().cancel) cancel = true;
        else server_.Stop();
    }, &cancel);
    const QString why = GetParam().cancel ? "The Sync Was Stopped." : "Could Not Reach The Server";
    EXPECT_TRUE(cut.failure.startsWith(why)) << cut.failure.toStdString();
    const int done = receiving ? cut.received : cut.sent;
    EXPECT_EQ(done, GetParam().batches * mv::kSyncBatch) << cut.Text().toStdString();
    EXPECT_TRUE(cut.Text().startsWith("Sync Stopped: " + why)) << cut.Text().toStdString();
    if (receiving) EXPECT_EQ(b_.Events().size(), done);
    else EXPECT_EQ(server_.Resources("calendar").size(), done);

    if (!GetParam().cancel) ASSERT_TRUE(server_.Restart()) << server_.Why().toStdString();
    ExpectCounts(client.Sync(account), {receiving ? 0 : total - done, receiving ? total - done : 0, 0, 0, 0});
    ASSERT_TRUE((receiving ? a_ : b_).Sync(account).Ok());
    ExpectSameEverywhere();
    EXPECT_EQ(b_.Events().size(), total);
}

// Turns: the preparation, one a batch received, the removals, the plan, one a batch sent.
INSTANTIATE_TEST_SUITE_P(, SyncStopTest,
                         ::testing::Values(Stop{"WhileReceiving", true, false, 3, 2},
                                           Stop{"WhileSending", false, false, 4, 1},
                                           Stop{"CancelledWhileReceiving", true, true, 3, 2},
                                           Stop{"CancelledWhileSending", false, true, 4, 1}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SyncTest, AWrongPasswordSaysSoAndChangesNothing) {
    a_.AddEvents(5);
    a_.AddCards(2);
    const QStringList events = a_.Events();
    mv::SyncAccount wrong = server_.Account();
    wrong.password = "guess";
    const mv::SyncReport r = a_.Sync(wrong);
    EXPECT_EQ(r.failure, "The Server Refused The User Name Or Password.");
    EXPECT_EQ(r.Text(), "Sync Failed: The Server Refused The User Name Or Password. Nothing Was Changed.");
    EXPECT_EQ(r.sent + r.received + r.removedHere + r.removedThere + r.conflicts, 0);
    EXPECT_EQ(a_.Events(), events);
    EXPECT_TRUE(server_.Resources("calendar").isEmpty());
    // With the right one it goes through.
    ExpectCounts(a_.Sync(server_.Account()), {7, 0, 0, 0, 0});
}

// A server without the sync-collection report: the collection's ctag says
// whether anything changed there, a listing of ETags says what.
TEST_F(SyncTest, WithoutTheSyncReportTheCtagAndTheETagsFindTheChanges) {
    mvtest::PlainDavProxy proxy;
    ASSERT_TRUE(proxy.Listen(server_.Root().port()));
    mv::SyncAccount account = server_.Account();
    account.server = proxy.Through(account.server);
    account.calendar = proxy.Through(account.calendar);
    account.addressBook = proxy.Through(account.addressBook);
    a_.AddEvents(3);
    a_.AddCards(2);
    ExpectCounts(a_.Sync(account), {5, 0, 0, 0, 0});
    ExpectCounts(b_.Sync(account), {0, 5, 0, 0, 0});
    b_.EditEvent("Event 1", "Event 1 moved");
    b_.DeleteCard("Card 1");
    ExpectCounts(b_.Sync(account), {1, 0, 1, 0, 0});
    ExpectCounts(a_.Sync(account), {0, 1, 0, 1, 0});
    ExpectCounts(a_.Sync(account), {0, 0, 0, 0, 0});
    ExpectSameEverywhere();
    EXPECT_TRUE(a_.Events().join('\n').contains("Event 1 moved"));
    EXPECT_GE(proxy.refused, 10);  // every sync of each collection asked first
}

// As the program runs it: the sync on a thread of its own, each database turn
// handed to the thread that holds the database and waited for.
TEST_F(SyncTest, ASyncOnAWorkerThreadHandsEachTurnToTheDatabasesThread) {
    a_.AddEvents(3);
    a_.AddCards(2);
    const mv::DatabaseTurn here = a_.Turn();
    QObject owner;  // lives on this thread
    int turns = 0;
    const mv::DatabaseTurn turn = [&](const std::function<bool(mv::Database&)>& work) {
        bool done = false;
        QMetaObject::invokeMethod(&owner, [&] {
            EXPECT_EQ(QThread::currentThread(), owner.thread());
            ++turns;
            done = here(work);
        }, Qt::BlockingQueuedConnection);
        return done;
    };
    mv::SyncReport r;
    std::unique_ptr<QThread> worker(QThread::create([&] { r = mv::Synchronise(server_.Account(), turn); }));
    worker->start();
    while (!worker->wait(10)) QCoreApplication::processEvents();
    ExpectCounts(r, {5, 0, 0, 0, 0});
    EXPECT_GT(turns, 0);
    EXPECT_EQ(server_.Resources("calendar").size(), 3);
}

TEST(SyncReportTest, TheTextSaysWhatTravelledOrWhyNothingDid) {
    struct Case {
        mv::SyncReport report;
        const char* text;
    } cases[] = {
        {{}, "Sync Done: Nothing Changed On Either Side."},
        {{"", 1, 2, 0, 3, 1, {}}, "Sync Done: 1 Record Sent, 2 Records Received, 3 Removed Here, "
                                  "1 Changed On Both Sides (Both Copies Kept)."},
        {{"No Network.", 0, 0, 0, 0, 0, {}}, "Sync Failed: No Network. Nothing Was Changed."},
        {{"No Network.", 0, 400, 0, 0, 0, {}}, "Sync Stopped: No Network. Done Before: 400 Records Received."},
    };
    for (const Case& c : cases) EXPECT_EQ(c.report.Text(), c.text);
}

}  // namespace
