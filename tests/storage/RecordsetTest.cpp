// Recordsets against a model of the index order: walking, far moves,
// positions, percentages, bookmarks and seeks over thousands of records with
// many equal keys (so the counts are split into several buckets), kept exact
// through inserts, deletes and key changes; then the edit semantics and the
// updatable result sets.
#include <algorithm>
#include <numeric>
#include <random>
#include <tuple>

#include "storage/Schema.h"
#include "DatabaseTestSupport.h"

namespace {

using namespace mv;

// Checks recordsets against in-memory models of index order. Key compares as a std::tuple, day
// first and then number, so a sorted vector of Keys lists records in the order index FLD2 is
// expected to give, with records on the same day ordered by number.
class RecordsetTest : public mvtest::DatabaseFixture {
protected:
    using Key = std::tuple<QDate, qint32>;  // index "FLD2" of TBL1: day, then record number

    // Adds events 1..n (numbers from `first`) on days among the first `days`
    // of 2005, all in one transaction; returns them as model keys.
    std::vector<Key> AddEvents(int first, int n, int days, std::mt19937& rng) {
        Database& d = Db();
        d.BeginTrans();
        auto rs = d.OpenRecordset(QStringLiteral("TBL1"));
        std::vector<Key> added;
        for (int i = first; i < first + n; ++i) {
            // The day is an offset of rng() % days from 1 Jan 2005, so with days = 40 every event
            // falls between 1 Jan and 9 Feb. With 5000 events that averages about 125 records per
            // day, which is where the many equal keys come from.
            const QDate day = QDate(2005, 1, 1).addDays(static_cast<int>(rng() % static_cast<unsigned>(days)));
            rs->AddNew();
            rs->SetField(QStringLiteral("FLD1"), i);
            rs->SetField(QStringLiteral("FLD2"), day);
            EXPECT_TRUE(rs->Update());
            added.emplace_back(day, i);
        }
        EXPECT_TRUE(d.CommitTrans());
        return added;
    }

    // Reads FLD1, the record number, which identifies the current record in every comparison with
    // a model.
    static qint32 Number(Recordset& rs) { return FieldAsLong(&rs, QStringLiteral("FLD1")); }

    // Every way of reaching a record agrees with the model order.
    void ExpectOrder(Recordset& rs, const std::vector<qint32>& model, std::mt19937& rng) {
        const qint64 n = static_cast<qint64>(model.size());
        // ASSERT here returns only from this helper, so a wrong count skips the walks below rather
        // than failing them one by one.
        ASSERT_EQ(rs.RecordCount(), n);
        std::vector<qint32> walked;
        for (rs.MoveFirst(); !rs.Eof(); rs.MoveNext()) walked.push_back(Number(rs));
        ASSERT_EQ(walked, model);
        // Stepping back from past the end is expected to land on the last record.
        rs.MovePrevious();
        EXPECT_EQ(Number(rs), model.back());
        walked.clear();
        // Walks backwards from the last record; the list is reversed so it can be compared with
        // the same forward model.
        for (rs.MoveLast(); !rs.Bof(); rs.MovePrevious()) walked.push_back(Number(rs));
        std::reverse(walked.begin(), walked.end());
        ASSERT_EQ(walked, model);

        // The steps range from one record to the whole count in both directions. The steps n and
        // -n always leave the range, since any start lies in 0..n-1, so they test the Eof and Bof
        // outcomes.
        const qint64 deltas[] = {1, -1, 5, -5, 63, 64, 65, -64, -65, 700, -700, 2500, -2500, n, -n};
        for (int trial = 0; trial < 40; ++trial) {
            // The start lies in 0..n-1; an empty model would make this a modulo by zero, so
            // callers pass at least one record.
            const qint64 from = static_cast<qint64>(rng() % static_cast<unsigned>(n));
            // There are 15 deltas, so the 40 trials cycle through them and use each one at least
            // twice.
            const qint64 delta = deltas[trial % std::size(deltas)];
            ASSERT_TRUE(rs.SetAbsolutePosition(from));
            ASSERT_EQ(Number(rs), model[static_cast<size_t>(from)]) << from;
            ASSERT_EQ(rs.AbsolutePosition(), from);
            rs.Move(delta);
            const qint64 to = from + delta;
            // The trace is set after the move, so any failure below reports the start and the
            // step.
            SCOPED_TRACE(QStringLiteral("from %1 by %2").arg(from).arg(delta).toStdString());
            if (to < 0) {
                EXPECT_TRUE(rs.Bof());
            } else if (to >= n) {
                EXPECT_TRUE(rs.Eof());
            } else {
                EXPECT_EQ(Number(rs), model[static_cast<size_t>(to)]);
                EXPECT_EQ(rs.AbsolutePosition(), to);
            }
        }
        // The expected position truncates toward zero: with n = 5000, 37.5% gives 1875.
        rs.SetPercentPosition(37.5);
        const qint64 at = static_cast<qint64>(37.5 * static_cast<double>(n) / 100.0);
        EXPECT_EQ(rs.AbsolutePosition(), at);
        // Converting the position back gives at * 100 / n, which is exactly 37.5 when n = 5000 but
        // only close to it for other counts.
        EXPECT_DOUBLE_EQ(rs.PercentPosition(), static_cast<double>(at) * 100.0 / static_cast<double>(n));
        const QByteArray mark = rs.Bookmark();
        rs.MoveFirst();
        // A bookmark taken at the percent position has to bring the recordset back there after it
        // has moved away.
        ASSERT_TRUE(rs.SetBookmark(mark));
        EXPECT_EQ(Number(rs), model[static_cast<size_t>(at)]);
    }

    // Takes the keys by value and sorts the copy, then keeps only the numbers, in index order.
    static std::vector<qint32> Numbers(std::vector<Key> keys) {
        std::sort(keys.begin(), keys.end());
        std::vector<qint32> out;
        for (const Key& k : keys) out.push_back(std::get<1>(k));
        return out;
    }
};

TEST_F(RecordsetTest, DayIndexWalksPositionsAndSeeksLikeTheModel) {
    std::mt19937 rng(7);
    // 5000 events over 40 days, so each day holds many equal index keys.
    const std::vector<Key> keys = AddEvents(1, 5000, 40, rng);
    const std::vector<qint32> model = Numbers(keys);
    auto rs = Db().OpenRecordset(QStringLiteral("TBL1"));
    ASSERT_TRUE(rs->SetIndex(QStringLiteral("FLD2")));
    EXPECT_EQ(rs->Index(), QStringLiteral("FLD2"));
    ExpectOrder(*rs, model, rng);

    std::vector<Key> sorted = keys;
    std::sort(sorted.begin(), sorted.end());
    // The day of the middle record in index order.
    const QDate day = std::get<0>(sorted[2500]);
    // Numbers start at 1, so Key(day, 0) sorts before every record of that day and lower_bound
    // finds the first of them.
    const auto firstOfDay = std::lower_bound(sorted.begin(), sorted.end(), Key(day, 0));
    rs->Seek(QStringLiteral(">="), day);
    ASSERT_FALSE(rs->NoMatch());
    EXPECT_EQ(Number(*rs), std::get<1>(*firstOfDay));
    // Seeks with the day given as text. There is a match only if some event falls on 1 Jan, which
    // is the case exactly when the earliest model day is 1 Jan.
    rs->Seek(QStringLiteral("="), QStringLiteral("Jan/1/2005"));
    EXPECT_EQ(rs->NoMatch(), std::get<0>(sorted.front()) != QDate(2005, 1, 1));
    rs->Seek(QStringLiteral("<="), day);
    // Key(day, INT_MAX) sorts after every record of the day, so one step back from upper_bound
    // gives the last record of that day.
    const auto lastOfDay = std::upper_bound(sorted.begin(), sorted.end(), Key(day, INT_MAX)) - 1;
    EXPECT_EQ(Number(*rs), std::get<1>(*lastOfDay));
    // 2010 is later than every event, so both this seek and the ">" seek below find nothing.
    rs->Seek(QStringLiteral("="), QDate(2010, 1, 1));
    EXPECT_TRUE(rs->NoMatch());
    EXPECT_EQ(Number(*rs), std::get<1>(*lastOfDay));  // a failed seek leaves the position
    rs->Seek(QStringLiteral(">"), QDate(2010, 1, 1));
    EXPECT_TRUE(rs->NoMatch());

    // Counts are kept in buckets, not by reading the table.
    rs.reset();
    // Releases the recordset and then the database before Raw reads the counts table directly.
    // More than two rows for the index shows that the counts are split.
    db.reset();
    EXPECT_GT(Raw(QStringLiteral("SELECT count(*) FROM mv_rank WHERE ix = 'TBL1.FLD2'")).toInt(), 2);
}

TEST_F(RecordsetTest, CountsAndPositionsStayExactThroughInsertsDeletesAndKeyChanges) {
    std::mt19937 rng(11);
    std::vector<Key> keys = AddEvents(1, 4000, 25, rng);
    auto rs = Db().OpenRecordset(QStringLiteral("TBL1"));
    rs->SetIndex(QStringLiteral("FLD2"));
    EXPECT_EQ(rs->RecordCount(), 4000);  // the counts are balanced before the changes

    Db().BeginTrans();
    auto byNumber = Db().OpenRecordset(QStringLiteral("TBL1"));
    // Deletes numbers 7, 14, …, 3997 (571 records), each located by a Seek for its number on a
    // second recordset.
    for (qint32 n = 7; n <= 4000; n += 7) {
        byNumber->Seek(QStringLiteral("="), n);
        ASSERT_TRUE(byNumber->Delete());
    }
    Db().CommitTrans();
    std::erase_if(keys, [](const Key& k) { return std::get<1>(k) % 7 == 0; });
    // 3000 more events on 1 to 3 Jan only. This leaves 4000 − 571 + 3000 = 6429 records, checked
    // through the recordset opened before any of the writes.
    const std::vector<Key> more = AddEvents(5001, 3000, 3, rng);  // piles onto three days
    keys.insert(keys.end(), more.begin(), more.end());
    ExpectOrder(*rs, Numbers(keys), rng);

    // Moving a record to another day keeps it current at its new place.
    ASSERT_TRUE(rs->SetAbsolutePosition(10));
    const qint32 moved = Number(*rs);
    ASSERT_TRUE(rs->Edit());
    // 6 June 2006 is later than every 2005 event, so the edited record moves to the end of the
    // index. After Update it stays current at position keys.size() - 1.
    ASSERT_TRUE(rs->SetField(QStringLiteral("FLD2"), QDate(2006, 6, 6)));
    ASSERT_TRUE(rs->Update());
    EXPECT_EQ(Number(*rs), moved);
    EXPECT_EQ(rs->AbsolutePosition(), static_cast<qint64>(keys.size()) - 1);
    for (Key& k : keys)
        if (std::get<1>(k) == moved) std::get<0>(k) = QDate(2006, 6, 6);
    ExpectOrder(*rs, Numbers(keys), rng);
}

TEST_F(RecordsetTest, CountsFollowSingleWritesAWriteThatFailsAndARollback) {
    std::mt19937 rng(5);
    std::vector<Key> keys = AddEvents(1, 5000, 40, rng);
    auto rs = Db().OpenRecordset(QStringLiteral("TBL1"));
    rs->SetIndex(QStringLiteral("FLD2"));
    ASSERT_EQ(rs->RecordCount(), 5000);  // the counts are loaded (and balanced) before the writes
    auto byNumber = Db().OpenRecordset(QStringLiteral("TBL1"));
    const QDate middle = QDate(2005, 1, 20);

    // One record in, one out, one moved to another day: each counted where it lies.
    ASSERT_TRUE(byNumber->AddNew());
    byNumber->SetField(QStringLiteral("FLD1"), 6000);
    byNumber->SetField(QStringLiteral("FLD2"), middle);
    ASSERT_TRUE(byNumber->Update());
    keys.emplace_back(middle, 6000);
    byNumber->Seek(QStringLiteral("="), 2500);
    ASSERT_TRUE(byNumber->Delete());
    std::erase_if(keys, [](const Key& k) { return std::get<1>(k) == 2500; });
    byNumber->Seek(QStringLiteral("="), 10);
    ASSERT_TRUE(byNumber->Edit());
    byNumber->SetField(QStringLiteral("FLD2"), QDate(2004, 6, 1));
    ASSERT_TRUE(byNumber->Update());
    for (Key& k : keys)
        if (std::get<1>(k) == 10) std::get<0>(k) = QDate(2004, 6, 1);
    ExpectOrder(*rs, Numbers(keys), rng);

    // A record number already in use: nothing is written, nothing counted.
    ASSERT_TRUE(byNumber->AddNew());
    byNumber->SetField(QStringLiteral("FLD1"), 11);
    byNumber->SetField(QStringLiteral("FLD2"), middle);
    EXPECT_FALSE(byNumber->Update());
    ui->notices.clear();
    // Records added and then undone leave the counts as they were.
    ASSERT_TRUE(Db().BeginTrans());
    AddEvents(7000, 10, 40, rng);
    ASSERT_TRUE(Db().Rollback());
    ExpectOrder(*rs, Numbers(keys), rng);
}

TEST_F(RecordsetTest, VoucherIndexOrdersByLedgerDayAndAmount) {
    std::mt19937 rng(3);
    using VKey = std::tuple<qint32, QDate, double, qint32>;
    std::vector<VKey> keys;
    Db().BeginTrans();
    auto rs = Db().OpenRecordset(QStringLiteral("TBL5"));
    for (int i = 1; i <= 3000; ++i) {
        const qint32 ledger = 1 + static_cast<qint32>(rng() % 5);
        const QDate day = QDate(2005, 3, 1).addDays(static_cast<int>(rng() % 10));
        // rng() % 4 gives 0 to 3, so the amount is -2.5, 0, 2.5 or 5.0.
        const double amount = static_cast<double>(rng() % 4) * 2.5 - 2.5;
        rs->AddNew();
        rs->SetField(QStringLiteral("FLD1"), i);
        rs->SetField(QStringLiteral("FLD2"), ledger);
        rs->SetField(QStringLiteral("FLD3"), amount);
        rs->SetField(QStringLiteral("FLD4"), day);
        ASSERT_TRUE(rs->Update());
        keys.emplace_back(ledger, day, amount, i);
    }
    Db().CommitTrans();
    std::sort(keys.begin(), keys.end());
    std::vector<qint32> model;
    for (const VKey& k : keys) model.push_back(std::get<3>(k));
    // The index is set on the same recordset that did the adds, after the commit.
    ASSERT_TRUE(rs->SetIndex(QStringLiteral("FLD2")));
    ExpectOrder(*rs, model, rng);

    // Seeks with a partial key, ledger 3 and a day. The model's probe uses an amount of -1e9 and
    // number 0, which are below any stored value, so lower_bound finds the first record at or
    // after ledger 3 on 4 Mar.
    rs->Seek(QStringLiteral(">="), 3, QDate(2005, 3, 4));
    const auto first = std::lower_bound(keys.begin(), keys.end(), VKey(3, QDate(2005, 3, 4), -1e9, 0));
    ASSERT_FALSE(rs->NoMatch());
    EXPECT_EQ(Number(*rs), std::get<3>(*first));
    // Seeks on the ledger alone. In the model, the year-1000 date and -1e9 amount place the probe
    // before every ledger-4 record.
    rs->Seek(QStringLiteral("="), 4);
    const auto firstOfLedger = std::lower_bound(keys.begin(), keys.end(), VKey(4, QDate(1000, 1, 1), -1e9, 0));
    EXPECT_EQ(Number(*rs), std::get<3>(*firstOfLedger));
    // Amounts are multiples of 2.5, which double holds exactly, so the database sum can be
    // compared with plain equality.
    EXPECT_EQ(SumField(&Db(), QStringLiteral("TBL5"), QStringLiteral("FLD3"), QStringLiteral(" WHERE FLD2=4")),
              std::accumulate(keys.begin(), keys.end(), 0.0, [](double sum, const VKey& k) {
                  return std::get<0>(k) == 4 ? sum + std::get<2>(k) : sum;
              }));
}

TEST_F(RecordsetTest, NameIndexWalksInCaseFreeOrder) {
    for (const char* name : {"bob", "Alice", "\u00C1lvaro", "Zed", "carl", "ALICE"}) Add("TBL3", {{"FLD2", QString::fromUtf8(name)}});
    auto rs = Db().OpenRecordset(QStringLiteral("TBL3"));
    rs->SetIndex(QStringLiteral("FLD2"));
    QStringList names;
    for (rs->MoveFirst(); !rs->Eof(); rs->MoveNext()) names << FieldAsText(rs.get(), QStringLiteral("FLD2"));
    // Case is ignored, so Alice and ALICE sit together, in the order they were added. Á is not
    // folded into A, so Álvaro comes after Zed.
    EXPECT_EQ(names, (QStringList{QStringLiteral("Alice"), QStringLiteral("ALICE"), QStringLiteral("bob"),
                                  QStringLiteral("carl"), QStringLiteral("Zed"), QStringLiteral("\u00C1lvaro")}));
}

TEST_F(RecordsetTest, AddEditAndDeleteKeepTheOldEnginesPositions) {
    // Five records on 1 to 5 Jan, each with FLD3 set to its day number as text.
    for (int day = 1; day <= 5; ++day) Add("TBL2", {{"FLD2", QDate(2005, 1, day)}, {"FLD3", QString::number(day)}});
    auto rs = Db().OpenRecordset(QStringLiteral("TBL2"));
    rs->SetIndex(QStringLiteral("FLD2"));
    rs->Seek(QStringLiteral("="), QDate(2005, 1, 3));

    // AddNew: the current record stays; LastModified names the new one.
    ASSERT_TRUE(rs->AddNew());
    EXPECT_EQ(rs->EditMode(), dbEditAdd);
    rs->SetField(QStringLiteral("FLD1"), 99);
    rs->SetField(QStringLiteral("FLD2"), QDate(2005, 1, 4));
    rs->SetField(QStringLiteral("FLD3"), QStringLiteral("added"));
    EXPECT_EQ(FieldAsText(rs.get(), QStringLiteral("FLD3")), QStringLiteral("added"));  // the record being added
    ASSERT_TRUE(rs->Update());
    EXPECT_EQ(rs->EditMode(), dbEditNone);
    // After Update the current record is still the one found by the seek, 3 Jan, not the new
    // record.
    EXPECT_EQ(FieldAsText(rs.get(), QStringLiteral("FLD3")), QStringLiteral("3"));
    rs->SetBookmark(rs->LastModified());
    EXPECT_EQ(FieldAsLong(rs.get(), QStringLiteral("FLD1")), 99);

    // CancelUpdate drops the pending change.
    rs->Edit();
    rs->SetField(QStringLiteral("FLD3"), QStringLiteral("never"));
    rs->CancelUpdate();
    EXPECT_EQ(FieldAsText(rs.get(), QStringLiteral("FLD3")), QStringLiteral("added"));

    // Delete: the record reads empty until a move, which goes on from its place.
    rs->Seek(QStringLiteral("="), QDate(2005, 1, 2));
    ASSERT_TRUE(rs->Delete());
    EXPECT_TRUE(rs->Field(QStringLiteral("FLD3")).isNull());
    EXPECT_FALSE(rs->Edit());
    rs->MoveNext();
    EXPECT_EQ(FieldAsText(rs.get(), QStringLiteral("FLD3")), QStringLiteral("3"));
    // The last record is 5 Jan. Once it is deleted, the previous record is the added one, which
    // comes after the original 4 Jan record.
    rs->MoveLast();
    ASSERT_TRUE(rs->Delete());
    rs->MovePrevious();
    EXPECT_EQ(FieldAsText(rs.get(), QStringLiteral("FLD3")), QStringLiteral("added"));
    rs->MoveLast();
    rs->MoveNext();
    EXPECT_TRUE(rs->Eof());
    EXPECT_FALSE(rs->Bof());
    // Five records, plus one added, minus two deleted.
    EXPECT_EQ(rs->RecordCount(), 4);
    EXPECT_FALSE(rs->SetBookmark(QByteArray("nonsense")));

    // An empty table is at both ends at once.
    auto empty = Db().OpenRecordset(QStringLiteral("TBL6"));
    EXPECT_TRUE(empty->Bof() && empty->Eof());
    empty->MoveLast();
    EXPECT_TRUE(empty->Bof() && empty->Eof());
    EXPECT_EQ(empty->AbsolutePosition(), -1);
    EXPECT_EQ(empty->PercentPosition(), 0.0);
}

TEST_F(RecordsetTest, ResultSetsOfOneTableAreUpdatableAndOthersReadOnly) {
    // Six meetings on 2 to 7 Feb, plus a holiday on 9 Feb that the LIKE filter leaves out.
    for (int i = 1; i <= 6; ++i)
        Add("TBL1", {{"FLD2", QDate(2005, 2, i)}, {"FLD3", QStringLiteral("meeting %1").arg(i)}});
    Add("TBL1", {{"FLD2", QDate(2005, 2, 9)}, {"FLD3", QStringLiteral("holiday")}});
    auto found = OpenEventDatabase()->OpenRecordset(QStringLiteral(
        "Select * From TBL1 Where FLD3 LIKE '*MEETING*' ORDER BY FLD2 DESC"), dbOpenDynaset);
    ASSERT_TRUE(found);
    EXPECT_FALSE(found->IsOpen());  // its database object closed at once, and the recordset with it

    // The pattern is upper case and the stored text lower case, yet six records are expected, so
    // the match must ignore case.
    auto rs = Db().OpenRecordset(QStringLiteral("Select * From TBL1 Where FLD3 LIKE '*MEETING*' ORDER BY FLD2 DESC"),
                                 dbOpenDynaset);
    ASSERT_TRUE(rs);
    EXPECT_EQ(rs->Type(), dbOpenDynaset);
    // Moves to the last record before reading RecordCount.
    rs->MoveLast();
    EXPECT_EQ(rs->RecordCount(), 6);
    rs->MoveFirst();
    EXPECT_EQ(FieldAsText(rs.get(), QStringLiteral("FLD3")), QStringLiteral("meeting 6"));
    // Sorted by day, newest first, so two steps on from meeting 6 is meeting 4.
    rs->Move(2);
    const QByteArray third = rs->Bookmark();
    ASSERT_TRUE(rs->Edit());
    rs->SetField(QStringLiteral("FLD3"), QStringLiteral("meeting four, moved"));
    ASSERT_TRUE(rs->Update());
    // The edit is written through to TBL1 itself.
    EXPECT_EQ(CountRecords(&Db(), QStringLiteral("TBL1"), QStringLiteral(" WHERE FLD3 = 'meeting four, moved'")), 1);
    rs->MoveFirst();
    ASSERT_TRUE(rs->SetBookmark(third));
    ASSERT_TRUE(rs->Delete());
    // Deleting meeting 4 and moving on lands on meeting 3. The table keeps 7 − 1 = 6 records.
    rs->MoveNext();
    EXPECT_EQ(FieldAsText(rs.get(), QStringLiteral("FLD3")), QStringLiteral("meeting 3"));
    EXPECT_EQ(rs->RecordCount(), 5);
    EXPECT_EQ(CountRecords(&Db(), QStringLiteral("TBL1"), QString()), 6);

    // A grouped query gives a read-only snapshot. Five meeting days and the holiday remain, each
    // counted once.
    auto totals = Db().OpenRecordset(QStringLiteral("SELECT FLD2, Count(*) As [n] FROM TBL1 GROUP BY FLD2"));
    ASSERT_TRUE(totals);
    EXPECT_EQ(totals->Type(), dbOpenSnapshot);
    EXPECT_EQ(totals->RecordCount(), 6);
    EXPECT_EQ(FieldAsLong(totals.get(), QStringLiteral("n")), 1);
    EXPECT_FALSE(totals->AddNew());
    EXPECT_FALSE(totals->Edit());
    // SQL that cannot run yields no recordset.
    EXPECT_FALSE(Db().OpenRecordset(QStringLiteral("SELECT nonsense FROM nowhere")));
}

}  // namespace
