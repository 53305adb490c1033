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

}  // namespace
