// The expense book's money: exact sums in cents whatever binary floating point
// makes of the amounts, typed amounts read or refused, the ledger and group
// totals recomputed from their sources, and a voucher change kept together
// with the totals it moves through a crash at any step.
#include <QVector>

#include "storage/Books.h"
#include "storage/SafeFile.h"
#include "DatabaseTestSupport.h"

namespace {

using namespace mv;

class BooksTest : public mvtest::DatabaseFixture {
protected:
    qint32 Group(const char* name) { return Add("TBL6", {{"FLD2", QString::fromLatin1(name)}}); }
    qint32 Ledger(const char* name, qint32 group) {
        return Add("TBL4", {{"FLD2", QString::fromLatin1(name)}, {"FLD4", group}});
    }
    qint32 Voucher(qint32 ledger, double amount, const QDate& day = QDate(2024, 3, 5)) {
        return Add("TBL5", {{"FLD2", ledger}, {"FLD3", amount}, {"FLD4", day}});
    }
    // A cell as another program reads it (the file closed by this one first).
    QString Look(const QString& sql) {
        db.reset();
        return Raw(sql);
    }
    // The stored total.
    QString Stored(const char* table, qint32 key) {
        return Look(QStringLiteral("SELECT printf('%.2f', FLD3) FROM %1 WHERE FLD1 = %2").arg(QLatin1String(table)).arg(key));
    }
    // What the stored totals should be: the sums of their sources, counted in cents.
    QString SumOfVouchers(qint32 ledger) {
        return Look(QStringLiteral("SELECT printf('%.2f', coalesce(SUM(CAST(ROUND(FLD3 * 100) AS INTEGER)), 0) / 100.0) "
                                  "FROM TBL5 WHERE FLD2 = %1").arg(ledger));
    }
    QString SumOfLedgers(qint32 group) {
        return Look(QStringLiteral("SELECT printf('%.2f', coalesce(SUM(CAST(ROUND(FLD3 * 100) AS INTEGER)), 0) / 100.0) "
                                  "FROM TBL4 WHERE FLD4 = %1").arg(group));
    }
    // Moves a voucher to another ledger and recomputes both, as the voucher editor saves.
    bool MoveVoucher(Database* d, qint32 voucher, qint32 to) {
        auto rs = d->OpenRecordset(QStringLiteral("TBL5"));
        PositionOnKey(rs.get(), QStringLiteral("FLD1"), voucher);
        const qint32 from = FieldAsLong(rs.get(), QStringLiteral("FLD2"));
        return ChangeBooks(
            d, [&] { return rs->Edit() && rs->SetField(QStringLiteral("FLD2"), to) && rs->Update(); },
            [&] { return RecomputeLedger(d, to, from); });
    }
};

TEST(MoneyTest, TypedAmountsAreReadExactlyOrRefused) {
    struct Case {
        const char* typed;
        bool read;
        qint64 cents;
    } const cases[] = {
        {"123", true, 12300},          {"-1500", true, -150000},      {"1,23,45,678", true, 1234567800},
        {"0.1", true, 10},             {"0.07", true, 7},             {"-0.01", true, -1},
        {"12,34,567.50", true, 123456750}, {".5", true, 50},          {" 42.42 ", true, 4242},
        {"9999999999999.99", true, 999999999999999}, {"-0", true, 0},
        {"12abc", false, 0},           {"abc", false, 0},             {"", false, 0},
        {"-", false, 0},               {".", false, 0},               {"1.005", false, 0},
        {"1e3", false, 0},             {"12345678901234", false, 0},  {"--5", false, 0},
        {"5-", false, 0},
    };
    for (const Case& c : cases) {
        qint64 cents = -777;
        QString error;
        EXPECT_EQ(ReadTypedAmount(QString::fromLatin1(c.typed), &cents, &error), c.read) << c.typed;
        if (c.read) EXPECT_EQ(cents, c.cents) << c.typed;
        else EXPECT_FALSE(error.isEmpty()) << c.typed;
    }
}

TEST(MoneyTest, CentsShowAndStoreWithoutANegativeZero) {
    EXPECT_EQ(CentsText(0), QStringLiteral("0.00"));
    EXPECT_EQ(CentsText(-5), QStringLiteral("-0.05"));
    EXPECT_EQ(CentsText(10000000), QStringLiteral("100000.00"));
    EXPECT_FALSE(std::signbit(CentsToAmount(0)));
    EXPECT_EQ(AmountToCents(0.1 + 0.2), 30);
    EXPECT_EQ(AmountToCents(1.15), 115);
    EXPECT_EQ(AmountToCents(-2.675 + 0.005), -267);
}

// Amounts whose binary sums drift away from the decimal one.
TEST_F(BooksTest, BalancesAreTheExactDecimalSums) {
    struct Case {
        const char* name;
        QVector<double> amounts;
        const char* balance;
    } const cases[] = {
        {"no vouchers", {}, "0.00"},
        {"tenths", {0.1, 0.2}, "0.30"},
        {"a receipt cancels an expense", {1500.10, -1500.10}, "0.00"},
        {"cents that cancel", {0.1, 0.2, -0.3}, "0.00"},
        {"sevens", {0.07, 0.07, 0.07}, "0.21"},
        {"large and small", {9999999999999.99, 0.01, -9999999999999.99}, "0.01"},
        {"a receipt", {-2.675 + 0.005}, "-2.67"},
    };
    const qint32 group = Group("Home");
    qint32 expectedGroup = 0;
    for (const Case& c : cases) {
        const qint32 ledger = Ledger(c.name, group);
        for (double a : c.amounts) Voucher(ledger, a);
        ASSERT_TRUE(RecomputeLedger(&Db(), ledger)) << c.name;
        EXPECT_EQ(Stored("TBL4", ledger), QLatin1String(c.balance)) << c.name;
        EXPECT_EQ(CentsText(LedgerVoucherCents(&Db(), ledger)), QLatin1String(c.balance)) << c.name;
        expectedGroup += LedgerVoucherCents(&Db(), ledger);
    }
    EXPECT_EQ(Stored("TBL6", group), CentsText(expectedGroup));
    EXPECT_EQ(Look(QStringLiteral("SELECT FLD3 FROM TBL4 WHERE FLD2 = 'a receipt cancels an expense'")),
              QStringLiteral("0.0"));  // +0, not -0.0
}

TEST_F(BooksTest, AMillionTenthsMakeExactlyOneHundredThousand) {
    const qint32 ledger = Ledger("Tea", Group("Office"));
    db.reset();
    ASSERT_TRUE(RawExec(QStringLiteral(
        "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 1000000) "
        "INSERT INTO TBL5 (FLD1, FLD2, FLD3, FLD4) SELECT i, %1, 0.1, '2024-01-01' FROM n").arg(ledger)));
    ASSERT_TRUE(RecomputeLedger(&Db(), ledger));
    EXPECT_EQ(Stored("TBL4", ledger), QStringLiteral("100000.00"));
    EXPECT_EQ(Look(QStringLiteral("SELECT FLD3 FROM TBL4 WHERE FLD1 = %1").arg(ledger)), QStringLiteral("100000.0"));
}

TEST_F(BooksTest, MovingAVoucherRecomputesBothLedgersAndBothGroups) {
    const qint32 groupA = Group("A"), groupB = Group("B");
    const qint32 a = Ledger("Rent", groupA), b = Ledger("Fuel", groupB), idle = Ledger("Idle", groupB);
    const qint32 moved = Voucher(a, 100);
    Voucher(a, 20.05);
    Voucher(b, 7);
    ASSERT_TRUE(RecomputeLedger(&Db(), a));
    ASSERT_TRUE(RecomputeLedger(&Db(), b));
    ASSERT_TRUE(MoveVoucher(&Db(), moved, b));
    EXPECT_EQ(Stored("TBL4", a), QStringLiteral("20.05"));
    EXPECT_EQ(Stored("TBL4", b), QStringLiteral("107.00"));
    EXPECT_EQ(Stored("TBL6", groupA), QStringLiteral("20.05"));
    EXPECT_EQ(Stored("TBL6", groupB), QStringLiteral("107.00"));  // the idle ledger, never booked, counts nothing
    EXPECT_EQ(Look(QStringLiteral("SELECT typeof(FLD3) FROM TBL4 WHERE FLD1 = %1").arg(idle)), QStringLiteral("null"));
}

TEST_F(BooksTest, ALedgerMovedToAnotherGroupTakesItsBalanceAlong) {
    const qint32 groupA = Group("A"), groupB = Group("B");
    const qint32 ledger = Ledger("Rent", groupA);
    Voucher(ledger, 300);
    ASSERT_TRUE(RecomputeLedger(&Db(), ledger));
    auto rs = Db().OpenRecordset(QStringLiteral("TBL4"));
    PositionOnKey(rs.get(), QStringLiteral("FLD1"), ledger);
    ASSERT_TRUE(ChangeBooks(
        &Db(), [&] { return rs->Edit() && rs->SetField(QStringLiteral("FLD4"), groupB) && rs->Update(); },
        [&] { return RecomputeGroup(&Db(), groupB) && RecomputeGroup(&Db(), groupA); }));
    EXPECT_EQ(Stored("TBL4", ledger), QStringLiteral("300.00"));
    EXPECT_EQ(Stored("TBL6", groupA), QStringLiteral("0.00"));
    EXPECT_EQ(Stored("TBL6", groupB), QStringLiteral("300.00"));
}

TEST_F(BooksTest, RangeSumsCountOnlyTheDaysInside) {
    const qint32 ledger = Ledger("Rent", Group("Home"));
    Voucher(ledger, 0.1, QDate(2024, 1, 31));
    Voucher(ledger, 0.2, QDate(2024, 2, 1));
    Voucher(ledger, 0.4, QDate(2024, 2, 29));
    Voucher(ledger, 0.8, QDate(2024, 3, 1));
    EXPECT_EQ(LedgerRangeCents(&Db(), ledger, QDate(2024, 2, 1), QDate(2024, 2, 29)), 60);
    EXPECT_EQ(LedgerRangeCents(&Db(), ledger, QDate(2023, 1, 1), QDate(2023, 12, 31)), 0);
    EXPECT_EQ(LedgerRangeCents(&Db(), ledger, QDate(2024, 1, 1), QDate(2024, 12, 31)), 150);
}

// A crash at any step of a voucher's move leaves every stored total equal to
// the sum of what it counts: the move and its recomputations are one.
TEST_F(BooksTest, ACrashWhileMovingAVoucherNeverLeavesTotalsOutOfStep) {
    for (const char* point : {"Books.AfterChange", "Books.AfterLedgerBalance", "Books.BeforeCommit"}) {
        SCOPED_TRACE(point);
        Db();  // the file exists from here on
        db.reset();
        ASSERT_TRUE(RawExec(QStringLiteral("DELETE FROM TBL5; DELETE FROM TBL4; DELETE FROM TBL6;")));
        const qint32 groupA = Group("A"), groupB = Group("B");
        const qint32 a = Ledger("Rent", groupA), b = Ledger("Fuel", groupB);
        const qint32 moved = Voucher(a, 100.1);
        Voucher(b, 0.2);
        ASSERT_TRUE(RecomputeLedger(&Db(), a));
        ASSERT_TRUE(RecomputeLedger(&Db(), b));
        db.reset();  // the child opens the file itself
        ASSERT_EQ(mvtest::RunStoppedAt(QLatin1String(point),
                                       [&] {
                                           auto d = OpenEventDatabase();
                                           MoveVoucher(d.get(), moved, b);
                                       }),
                  kFaultExitCode);
        EXPECT_EQ(Look(QStringLiteral("SELECT FLD2 FROM TBL5 WHERE FLD1 = %1").arg(moved)), QString::number(a));
        for (qint32 ledger : {a, b}) EXPECT_EQ(Stored("TBL4", ledger), SumOfVouchers(ledger));
        for (qint32 group : {groupA, groupB}) EXPECT_EQ(Stored("TBL6", group), SumOfLedgers(group));
        EXPECT_EQ(Stored("TBL4", a), QStringLiteral("100.10"));
    }
}

// ---- Rewrite of the books ----

class RewriteBooksTest : public BooksTest {
protected:
    // Every stored total of the file ("TBL4 3=12.30"), in record order.
    QStringList Totals() {
        return Look(QStringLiteral("SELECT group_concat(t || ' ' || FLD1 || '=' || coalesce(printf('%.2f', FLD3), 'null')) "
                                   "FROM (SELECT 'TBL4' AS t, FLD1, FLD3 FROM TBL4 UNION ALL "
                                   "SELECT 'TBL6', FLD1, FLD3 FROM TBL6 ORDER BY 1, 2)"))
            .split(u',');
    }
    // Every stored total equals the exact sum of what it counts.
    void ExpectTotalsAreTheExactSums() {
        const QString ledgers = Look(QStringLiteral("SELECT count(*) FROM TBL4"));
        for (int l = 1; l <= ledgers.toInt(); ++l) EXPECT_EQ(Stored("TBL4", l), SumOfVouchers(l)) << "ledger " << l;
        const QString groups = Look(QStringLiteral("SELECT count(*) FROM TBL6"));
        for (int g = 1; g <= groups.toInt(); ++g) EXPECT_EQ(Stored("TBL6", g), SumOfLedgers(g)) << "group " << g;
    }
};

// Stored totals gone wrong in every way the file can hold them; the rewrite
// sets each to the exact decimal sum, and writes only those that differ.
TEST_F(RewriteBooksTest, EveryTotalBecomesTheExactSumAndOnlyDifferingOnesAreWritten) {
    const qint32 home = Group("Home"), work = Group("Work"), empty = Group("Empty");
    struct Case {
        const char* name;
        qint32 group;
        QVector<double> amounts;
        const char* stored;   // the balance found in the file (raw SQL); nullptr: Null
        const char* balance;  // after the rewrite
    } const cases[] = {
        {"tenths drifted", home, {0.1, 0.2, 0.4}, "0.7000000000000001", "0.70"},
        {"cents that cancel", home, {0.1, 0.2, -0.3}, "5.55111512312578e-17", "0.00"},
        {"sevens", home, {0.07, 0.07, 0.07}, "0.21000000000000002", "0.21"},
        {"large and small", work, {9999999999999.99, 0.01, -9999999999999.99}, "0.0", "0.01"},
        {"already exact", work, {1500.10, -0.10}, "1500.0", "1500.00"},
        {"a voucher changed by another program", work, {20.05}, "20.05", "30.05"},
        {"no vouchers, stale balance", work, {}, "12.5", "0.00"},
        {"no vouchers, never booked", work, {}, nullptr, "0.00"},
    };
    for (const Case& c : cases) {
        const qint32 ledger = Ledger(c.name, c.group);
        for (double a : c.amounts) Voucher(ledger, a);
    }
    Voucher(777, 42.42);  // booked to a ledger that no longer exists: counts for no one
    db.reset();
    for (int i = 0; i < static_cast<int>(std::size(cases)); ++i)
        ASSERT_TRUE(RawExec(QStringLiteral("UPDATE TBL4 SET FLD3 = %1 WHERE FLD1 = %2")
                                .arg(cases[i].stored ? QLatin1String(cases[i].stored) : QLatin1String("NULL"))
                                .arg(i + 1)));
    // A voucher changed behind the program's back, and stale group totals (one with no ledgers).
    ASSERT_TRUE(RawExec(QStringLiteral("UPDATE TBL5 SET FLD3 = 30.05 WHERE FLD3 = 20.05; "
                                       "UPDATE TBL6 SET FLD3 = 99 WHERE FLD1 = %1; UPDATE TBL6 SET FLD3 = 0.1 + 0.2 WHERE FLD1 = %2")
                            .arg(empty).arg(work)));

    QStringList steps;
    BooksRewrite outcome;
    QString error;
    ASSERT_TRUE(RewriteBooksTotals(
        &Db(), [&](int phase, qint64 done, qint64 total) { steps << QStringLiteral("%1:%2/%3").arg(phase).arg(done).arg(total); },
        &outcome, &error))
        << error.toStdString();
    for (int i = 0; i < static_cast<int>(std::size(cases)); ++i)
        EXPECT_EQ(Stored("TBL4", i + 1), QLatin1String(cases[i].balance)) << cases[i].name;
    EXPECT_EQ(Stored("TBL6", home), QStringLiteral("0.91"));
    EXPECT_EQ(Stored("TBL6", work), QStringLiteral("1530.06"));
    EXPECT_EQ(Stored("TBL6", empty), QStringLiteral("0.00"));
    ExpectTotalsAreTheExactSums();
    // A Null balance reads as 0, which its empty sum equals: left unwritten.
    EXPECT_EQ(Look(QStringLiteral("SELECT typeof(FLD3) FROM TBL4 WHERE FLD1 = 8")), QStringLiteral("null"));
    EXPECT_EQ(outcome.ledgers, 8);
    EXPECT_EQ(outcome.ledgersWritten, 6);
    EXPECT_EQ(outcome.groups, 3);
    EXPECT_EQ(outcome.groupsWritten, 3);
    EXPECT_EQ(steps, (QStringList{"1:1/8", "1:2/8", "1:3/8", "1:4/8", "1:5/8", "1:6/8", "1:7/8", "1:8/8", "2:1/3",
                                  "2:2/3", "2:3/3"}));

    // A second rewrite finds nothing to write.
    ASSERT_TRUE(RewriteBooksTotals(&Db(), nullptr, &outcome));
    EXPECT_EQ(outcome.ledgersWritten + outcome.groupsWritten, 0);
}

TEST_F(RewriteBooksTest, AnEmptyBookIsRewrittenWithoutAStep) {
    BooksRewrite outcome;
    int steps = 0;
    ASSERT_TRUE(RewriteBooksTotals(&Db(), [&](int, qint64, qint64) { ++steps; }, &outcome));
    EXPECT_EQ(steps, 0);
    EXPECT_EQ(outcome.ledgers + outcome.groups, 0);
}

// The rewrite is one transaction: a crash at any step leaves every stored
// total as it was before, never some old and some new.
TEST_F(RewriteBooksTest, ACrashMidWayLeavesEveryOldTotal) {
    for (const char* point : {"Books.RewriteAfterFirstWrite", "Books.RewriteBetweenPhases", "Books.RewriteBeforeCommit"}) {
        SCOPED_TRACE(point);
        Db();
        db.reset();
        ASSERT_TRUE(RawExec(QStringLiteral("DELETE FROM TBL5; DELETE FROM TBL4; DELETE FROM TBL6;")));
        const qint32 a = Group("A"), b = Group("B");
        for (qint32 l : {Ledger("Rent", a), Ledger("Fuel", a), Ledger("Tea", b)}) {
            Voucher(l, 0.1);
            Voucher(l, 0.2 * l);
        }
        db.reset();
        ASSERT_TRUE(RawExec(QStringLiteral("UPDATE TBL4 SET FLD3 = FLD1 + 0.5; UPDATE TBL6 SET FLD3 = 7")));
        const QStringList before = Totals();
        ASSERT_EQ(mvtest::RunStoppedAt(QLatin1String(point),
                                       [] {
                                           auto d = OpenEventDatabase();
                                           RewriteBooksTotals(d.get(), nullptr);
                                       }),
                  kFaultExitCode);
        EXPECT_EQ(Totals(), before);
        ASSERT_TRUE(RewriteBooksTotals(&Db(), nullptr));  // the file still opens and rewrites
        ExpectTotalsAreTheExactSums();
    }
}

}  // namespace
