// The expense book's vouchers as CSV: all of them, one ledger's, one group's,
// within a date range, with texts that need quoting; read back by Python's
// csv module as the same rows.
#include <QProcess>
#include <gtest/gtest.h>

#include "interchange/VoucherCsv.h"
#include "storage/StorageTestSupport.h"
#include "storage/TBLProc.h"
#include "support/TestSupport.h"

namespace {

using Scope = mv::VoucherScope;

// Each test starts from a fresh event database holding two TBL6 records used as groups, three TBL4
// records that point at a group through FLD4 and are used as ledgers, and five TBL5 vouchers; the
// names and narrations carry commas, quotes and a line break so that quoting is exercised.
class VoucherCsvTest : public mvtest::AppFixture {
protected:
    // The base fixture is set up before the database is opened; if the open fails, ASSERT_TRUE
    // ends SetUp and every key below stays 0.
    void SetUp() override {
        AppFixture::SetUp();
        mvtest::InstallRecordingUi();
        db_ = mv::OpenEventDatabase();
        ASSERT_TRUE(db_);
        home_ = mvtest::StoreRecord(*db_, "TBL6", {{"FLD2", "Home"}});
        work_ = mvtest::StoreRecord(*db_, "TBL6", {{"FLD2", "Work, Travel"}});
        food_ = mvtest::StoreRecord(*db_, "TBL4", {{"FLD2", "Food"}, {"FLD4", home_}});
        rent_ = mvtest::StoreRecord(*db_, "TBL4", {{"FLD2", "Rent"}, {"FLD4", home_}});
        train_ = mvtest::StoreRecord(*db_, "TBL4", {{"FLD2", "Train \"Fast\""}, {"FLD4", work_}});
        // The vouchers are stored out of day order (3, 1, 2 December, then 30 November), so the
        // expected CSV, which runs from 30 November to 2 January, shows the rows are sorted by day
        // rather than by insertion.
        Voucher(food_, 12.5, {2026, 12, 3}, "Bread, milk");
        Voucher(rent_, 900, {2026, 12, 1}, "December");
        Voucher(train_, 48.1, {2026, 12, 2}, "Return \"Berlin\"\nticket");
        Voucher(food_, -20, {2026, 11, 30}, "Refund");
        Voucher(food_, 0.05, {2027, 1, 2}, "");
    }
    // The database is released before the base fixture tears down the application state it was
    // opened under.
    void TearDown() override {
        db_.reset();
        AppFixture::TearDown();
    }
    // A stored key of 0 fails the test; as this is a helper, the fatal assertion returns only from
    // this function and SetUp goes on.
    void Voucher(qint32 ledger, double amount, const QDate& day, const QString& narration) {
        ASSERT_NE(mvtest::StoreRecord(*db_, "TBL5", {{"FLD2", ledger}, {"FLD3", amount}, {"FLD4", day}, {"FLD5", narration}}),
                  0);
    }
    std::unique_ptr<mv::Database> db_;
    // Keys stay 0 until SetUp stores the records, and the cases table in the first test reads them
    // only after SetUp has run.
    qint32 home_ = 0, work_ = 0, food_ = 0, rent_ = 0, train_ = 0;
};

TEST_F(VoucherCsvTest, TheScopeAndTheRangeSelectTheRowsAndTextsAreQuoted) {
    // Lines end in CRLF; a field holding a comma, a quote or a line break is quoted with inner
    // quotes doubled, and the break inside the train narration stays a bare LF inside the quotes.
    const QByteArray head = "Day,Ledger,Group,Amount,Narration\r\n";
    const QByteArray refund = "2026-11-30,Food,Home,-20.00,Refund\r\n";
    const QByteArray rent = "2026-12-01,Rent,Home,900.00,December\r\n";
    const QByteArray train = "2026-12-02,\"Train \"\"Fast\"\"\",\"Work, Travel\",48.10,\"Return \"\"Berlin\"\"\nticket\"\r\n";
    const QByteArray bread = "2026-12-03,Food,Home,12.50,\"Bread, milk\"\r\n";
    // Amounts always carry two decimals (-20 gives -20.00, 48.1 gives 48.10), and an empty
    // narration leaves the row ending in a comma.
    const QByteArray cent = "2027-01-02,Food,Home,0.05,\r\n";
    // An empty scope and invalid dates mean no filter, as the "all" case shows by expecting every
    // voucher.
    struct Case {
        const char* name;
        Scope scope;
        QDate from, to;
        QByteArray csv;
    } cases[] = {
        {"all", {}, {}, {}, head + refund + rent + train + bread + cent},
        {"December", {}, {2026, 12, 1}, {2026, 12, 31}, head + rent + train + bread},
        {"one ledger", {Scope::Kind::Ledger, food_}, {}, {}, head + refund + bread + cent},
        {"one group in December", {Scope::Kind::Group, home_}, {2026, 12, 1}, {2026, 12, 31}, head + rent + bread},
        {"nothing in range", {}, {2030, 1, 1}, {2030, 1, 31}, head},
    };
    // SCOPED_TRACE puts the case name into any failure, and comparing std::string values makes
    // gtest print both texts in full.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(mv::VouchersToCsv(*db_, c.scope, c.from, c.to).toStdString(), c.csv.toStdString());
    }
    // Names match regardless of case, and the kind picks the table: "Home" is a group, so looking
    // it up as a ledger yields 0.
    EXPECT_EQ(mv::BookKeyByName(*db_, Scope::Kind::Group, "WORK, travel"), work_);
    EXPECT_EQ(mv::BookKeyByName(*db_, Scope::Kind::Ledger, "rent"), rent_);
    EXPECT_EQ(mv::BookKeyByName(*db_, Scope::Kind::Ledger, "Home"), 0);
}

TEST_F(VoucherCsvTest, PythonsCsvModuleReadsTheSameRows) {
    const QString path = dataDir() + "book.csv";
    // Exporting with an empty scope writes all five vouchers, which the report's count confirms.
    const mv::ExchangeReport r = mv::ExportVouchersCsv(path, {});
    ASSERT_TRUE(r.Ok()) << r.failure.toStdString();
    EXPECT_EQ(r.exported, 5);
    QProcess p;
    // Merged channels put Python's error output into the message printed when the exit code is not
    // 0.
    p.setProcessChannelMode(QProcess::MergedChannels);
    // newline='' lets the csv module keep the line break inside the quoted narration, and repr
    // prints each row as a list of strings.
    p.start("/usr/bin/python3",
            {"-c", "import csv,sys\nfor row in csv.reader(open(sys.argv[1], newline='', encoding='utf-8')):\n"
                   "    print(repr(row))",
             path});
    // If python3 cannot be started within 10 s, the test is skipped rather than failed.
    if (!p.waitForStarted(10000)) GTEST_SKIP() << "no Python: apt-get install python3";
    ASSERT_TRUE(p.waitForFinished(60000));
    ASSERT_EQ(p.exitCode(), 0) << p.readAll().toStdString();
    // trimmed drops the last newline; repr shows the narration's line break as \n and the double
    // quotes unescaped inside single-quoted strings.
    EXPECT_EQ(QString::fromUtf8(p.readAll()).trimmed().toStdString(),
              "['Day', 'Ledger', 'Group', 'Amount', 'Narration']\n"
              "['2026-11-30', 'Food', 'Home', '-20.00', 'Refund']\n"
              "['2026-12-01', 'Rent', 'Home', '900.00', 'December']\n"
              "['2026-12-02', 'Train \"Fast\"', 'Work, Travel', '48.10', 'Return \"Berlin\"\\nticket']\n"
              "['2026-12-03', 'Food', 'Home', '12.50', 'Bread, milk']\n"
              "['2027-01-02', 'Food', 'Home', '0.05', '']");
}

}  // namespace
