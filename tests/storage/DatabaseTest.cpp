// The access layer on event.mvf: creation and the schema as other programs
// see it, record numbers, key positioning, counts and sums, field readers,
// stored forms, safe finds, damaged and unusable files, and the purge.
#include <QDir>
#include <QFileInfo>
#include <functional>
#include <QProcess>
#include <QStandardPaths>

#include <sys/stat.h>
#include <unistd.h>

#include "storage/CrashLeftovers.h"
#include "storage/SafeFile.h"
#include "storage/Schema.h"
#include "DatabaseTestSupport.h"

namespace {

using namespace mv;
using mvtest::ReadBytes;
using mvtest::WriteBytes;

class DatabaseTest : public mvtest::DatabaseFixture {};

QString RunSqlite3(const QString& file, const QString& sql) {
    QProcess p;
    p.start(QStandardPaths::findExecutable(QStringLiteral("sqlite3")), {file, sql});
    p.waitForFinished(20000);
    return QString::fromUtf8(p.readAllStandardOutput()).trimmed();
}

TEST_F(DatabaseTest, AMissingFileIsCreatedWithTheSchemaAndTheSqlite3CommandWorksOnIt) {
    ASSERT_FALSE(QFile::exists(dbPath()));
    Add("TBL3", {{"FLD2", QStringLiteral("Smith")}, {"FLD3", QStringLiteral("555-1234")}});
    db.reset();
    EXPECT_EQ(Raw(QStringLiteral("PRAGMA journal_mode")), QStringLiteral("delete"));
    EXPECT_EQ(Raw(QStringLiteral("SELECT FLD2KEY FROM TBL3")), QStringLiteral("smith"));
    EXPECT_EQ(Raw(QStringLiteral("SELECT group_concat(name, ' ') FROM (SELECT name FROM sqlite_master "
                                 "WHERE type = 'index' AND name LIKE 'TBL%' ORDER BY name)")),
              QStringLiteral("TBL1_FLD2 TBL1_FLD4_REMIND TBL2_FLD2 TBL3_FLD2 TBL4_FLD2 TBL4_FLD4 TBL5_FLD2 TBL5_FLD4_SUMS TBL6_FLD2"));
    EXPECT_TRUE(ui->notices.isEmpty());

    if (QStandardPaths::findExecutable(QStringLiteral("sqlite3")).isEmpty()) GTEST_SKIP() << "no sqlite3 command";
    EXPECT_EQ(RunSqlite3(dbPath(), QStringLiteral("PRAGMA integrity_check")), QStringLiteral("ok"));
    EXPECT_EQ(RunSqlite3(dbPath(), QStringLiteral("SELECT FLD2 FROM TBL3 WHERE FLD2KEY = 'smith'")),
              QStringLiteral("Smith"));
    // Records written by the command are counted like the program's own.
    RunSqlite3(dbPath(), QStringLiteral("INSERT INTO TBL1 (FLD1, FLD2, FLD3) VALUES (5, '2005-12-05', 'typed in')"));
    EXPECT_EQ(CountRecords(&Db(), QStringLiteral("TBL1"), QString()), 1);
    EXPECT_EQ(GetNextRecordNo(QStringLiteral("event.mvf"), QStringLiteral("TBL1")), 6);
}

TEST_F(DatabaseTest, AnEmptyFileIsTakenAsMissing) {
    WriteBytes(dbPath(), QByteArray());
    EXPECT_EQ(CanOpenDatabase(), 0);
    EXPECT_TRUE(OpenEventDatabase());
    EXPECT_EQ(CanOpenDatabase(), 1);
    EXPECT_TRUE(ui->notices.isEmpty());
}

TEST_F(DatabaseTest, NextRecordNumber) {
    EXPECT_EQ(GetNextRecordNo(QStringLiteral("event.mvf"), QStringLiteral("TBL1")), 1);
    auto rs = Db().OpenRecordset(QStringLiteral("TBL1"));
    for (int key : {1, 2, 7}) {
        rs->AddNew();
        rs->SetField(QStringLiteral("FLD1"), key);
        ASSERT_TRUE(rs->Update());
    }
    EXPECT_EQ(GetNextRecordNo(QStringLiteral("event.mvf"), QStringLiteral("TBL1")), 8);
    rs->Seek(QStringLiteral("="), 7);
    ASSERT_TRUE(rs->Delete());
    EXPECT_EQ(GetNextRecordNo(QStringLiteral("event.mvf"), QStringLiteral("TBL1")), 3);
    EXPECT_EQ(GetNextRecordNo(QStringLiteral("event.mvf"), QStringLiteral("TBL9")), 0);
}

TEST_F(DatabaseTest, PositionOnKeyStandsOnTheFirstRecordOfTheKeyOrSetsNoMatch) {
    auto rs = Db().OpenRecordset(QStringLiteral("TBL4"));
    PositionOnKey(rs.get(), QStringLiteral("FLD4"), 2);
    EXPECT_TRUE(rs->NoMatch());  // empty table

    const qint32 a = Add("TBL4", {{"FLD2", QStringLiteral("Rent")}, {"FLD4", 2}});
    Add("TBL4", {{"FLD2", QStringLiteral("Food")}, {"FLD4", 5}});
    Add("TBL4", {{"FLD2", QStringLiteral("Fuel")}, {"FLD4", 2}});
    PositionOnKey(rs.get(), QStringLiteral("FLD4"), 2);
    EXPECT_FALSE(rs->NoMatch());
    EXPECT_EQ(FieldAsLong(rs.get(), QStringLiteral("FLD1")), a);
    rs->MoveNext();
    EXPECT_EQ(FieldAsText(rs.get(), QStringLiteral("FLD2")), QStringLiteral("Fuel"));

    PositionOnKey(rs.get(), QStringLiteral("FLD4"), 3);  // none, though 5 exists
    EXPECT_TRUE(rs->NoMatch());
    PositionOnKey(rs.get(), QStringLiteral("FLD4"), 9);
    EXPECT_TRUE(rs->NoMatch());
}

TEST_F(DatabaseTest, PositionOnKeyInDateRange) {
    Add("TBL5", {{"FLD2", 1}, {"FLD3", 10.0}, {"FLD4", QDate(2005, 11, 10)}});
    const qint32 dec5 = Add("TBL5", {{"FLD2", 1}, {"FLD3", 20.0}, {"FLD4", QDate(2005, 12, 5)}});
    Add("TBL5", {{"FLD2", 1}, {"FLD3", 30.0}, {"FLD4", QDate(2005, 12, 20)}});
    Add("TBL5", {{"FLD2", 2}, {"FLD3", 40.0}, {"FLD4", QDate(2005, 12, 1)}});
    Add("TBL5", {{"FLD2", 3}, {"FLD3", 50.0}, {"FLD4", QDate(2005, 11, 1)}});
    auto rs = Db().OpenRecordset(QStringLiteral("TBL5"));
    const QString ix = QStringLiteral("FLD2"), day = QStringLiteral("FLD4");

    PositionOnKeyInDateRange(rs.get(), ix, 1, day, QDate(2005, 12, 1), QDate(2005, 12, 31));
    ASSERT_FALSE(rs->NoMatch());
    EXPECT_EQ(FieldAsLong(rs.get(), QStringLiteral("FLD1")), dec5);

    struct Case {
        const char* name;
        qint32 ledger;
        QDate from, to;
    };
    const Case none[] = {
        {"from after to", 1, QDate(2005, 12, 31), QDate(2005, 12, 1)},
        {"after the ledger's last voucher", 1, QDate(2006, 1, 1), QDate(2006, 1, 31)},
        {"only November vouchers, December asked", 3, QDate(2005, 12, 1), QDate(2005, 12, 31)},
        {"no such ledger", 7, QDate(1000, 1, 1), QDate(2072, 1, 1)},
    };
    for (const Case& c : none) {
        PositionOnKeyInDateRange(rs.get(), ix, c.ledger, day, c.from, c.to);
        EXPECT_TRUE(rs->NoMatch()) << c.name;
    }
}

TEST_F(DatabaseTest, NamesAreLookedUpWithoutRegardToLetterCase) {
    const qint32 smith = Add("TBL3", {{"FLD2", QStringLiteral("Smith")}});
    const qint32 emile = Add("TBL3", {{"FLD2", QStringLiteral("\u00C9mile Zola")}});
    auto rs = Db().OpenRecordset(QStringLiteral("TBL3"));
    EXPECT_EQ(FindRecordNoByText(rs.get(), QStringLiteral("SMITH"), QStringLiteral("FLD2")), smith);
    EXPECT_EQ(FieldAsText(rs.get(), QStringLiteral("FLD2")), QStringLiteral("Smith"));  // stored as typed
    EXPECT_EQ(FindRecordNoByText(rs.get(), QStringLiteral("\u00E9MILE ZOLA"), QStringLiteral("FLD2")), emile);
    EXPECT_EQ(FindRecordNoByText(rs.get(), QStringLiteral("Smyth"), QStringLiteral("FLD2")), 0);
    EXPECT_EQ(FindRecordNoByText(rs.get(), QStringLiteral("  "), QStringLiteral("FLD2")), 0);
    EXPECT_EQ(SeekRecord(rs.get(), QStringLiteral("FLD2"), QStringLiteral("="), 0, QStringLiteral("smith")), 1);
    EXPECT_EQ(SeekRecord(rs.get(), QStringLiteral("FLD1"), QStringLiteral("="), emile, QString()), 1);
    EXPECT_EQ(FieldAsText(rs.get(), QStringLiteral("FLD2")), QStringLiteral("\u00C9mile Zola"));
    // Number key 0 searches the text key, so a record numbered 0 is not found by number.
    EXPECT_EQ(SeekRecord(rs.get(), QStringLiteral("FLD1"), QStringLiteral("="), 0, QString()), 0);
    EXPECT_EQ(GetFld2ByRecordNo(rs.get(), smith), QStringLiteral("Smith"));
    EXPECT_EQ(GetFld2ByRecordNo(rs.get(), 0), QString());
    EXPECT_EQ(GetFld2ByRecordNo(rs.get(), 99), QString());
    EXPECT_EQ(GetFld2ByRecordNo(nullptr, smith), QString());
}

TEST_F(DatabaseTest, NullFieldsReadAsZero) {
    const qint32 key = Add("TBL1", {});
    Add("TBL4", {{"FLD2", QStringLiteral("New Ledger")}});  // no balance written
    auto rs = Db().OpenRecordset(QStringLiteral("TBL1"));
    rs->Seek(QStringLiteral("="), key);
    ASSERT_FALSE(rs->NoMatch());
    for (const char* f : {"FLD2", "FLD3", "FLD4", "FLD5", "FLD6", "FLD7", "FLD8"}) {
        EXPECT_TRUE(rs->Field(QLatin1String(f)).isNull()) << f;
        EXPECT_EQ(FieldAsLong(rs.get(), QLatin1String(f)), 0) << f;
        EXPECT_EQ(FieldAsDouble(rs.get(), QLatin1String(f)), 0.0) << f;
        EXPECT_EQ(FieldAsText(rs.get(), QLatin1String(f)), QString()) << f;
        EXPECT_EQ(FieldAsDate(rs.get(), QLatin1String(f)), kZeroDate) << f;
    }
    EXPECT_EQ(FieldAsLong(rs.get(), QStringLiteral("NOFIELD")), 0);
    EXPECT_EQ(FieldAsLong(nullptr, QStringLiteral("FLD1")), 0);
    EXPECT_EQ(LookupFieldByRecordNo(&Db(), QStringLiteral("TBL4"), QStringLiteral("FLD1"), 1, QStringLiteral("FLD3")),
              0.0);
    EXPECT_EQ(SumField(&Db(), QStringLiteral("TBL4"), QStringLiteral("FLD3"), QString()), 0.0);
    EXPECT_EQ(SumField(&Db(), QStringLiteral("TBL5"), QStringLiteral("FLD3"), QString()), 0.0);
}

TEST_F(DatabaseTest, DaysAndTimesAreStoredAsIsoTextAndReadBackAsValues) {
    const qint32 key = Add("TBL1", {{"FLD2", QStringLiteral("Dec/5/2005")},
                                    {"FLD3", QStringLiteral("Dentist")},
                                    {"FLD4", 2},
                                    {"FLD7", QStringLiteral("9:5 pm")}});
    db.reset();  // another program reads the file only once the organiser has let go of it
    EXPECT_EQ(Raw(QStringLiteral("SELECT FLD2 || ' ' || FLD7 FROM TBL1")), QStringLiteral("2005-12-05 21:05:00"));
    auto rs = Db().OpenRecordset(QStringLiteral("TBL1"));
    rs->Seek(QStringLiteral("="), key);
    EXPECT_EQ(rs->Field(QStringLiteral("FLD2")), QVariant(QDate(2005, 12, 5)));
    EXPECT_EQ(rs->Field(QStringLiteral("FLD7")), QVariant(QTime(21, 5)));
    EXPECT_EQ(FieldAsDate(rs.get(), QStringLiteral("FLD2")), QDate(2005, 12, 5));
    EXPECT_EQ(FieldAsText(rs.get(), QStringLiteral("FLD2")), QStringLiteral("12/5/2005"));
    EXPECT_EQ(ReminderTypeText(FieldAsLong(rs.get(), QStringLiteral("FLD4"))), QStringLiteral("Daily[On Time]"));

    ASSERT_TRUE(rs->Edit());
    EXPECT_TRUE(rs->SetField(QStringLiteral("FLD7"), QStringLiteral("12:30 am")));
    EXPECT_FALSE(rs->SetField(QStringLiteral("FLD7"), QStringLiteral("25:00")));
    EXPECT_FALSE(rs->SetField(QStringLiteral("FLD2"), QStringLiteral("Feb/30/2005")));
    EXPECT_FALSE(rs->SetField(QStringLiteral("FLD4"), QStringLiteral("many")));
    EXPECT_FALSE(rs->SetField(QStringLiteral("FLD9"), 1));
    ASSERT_TRUE(rs->Update());
    EXPECT_EQ(rs->Field(QStringLiteral("FLD7")), QVariant(QTime(0, 30)));
    EXPECT_EQ(rs->Field(QStringLiteral("FLD2")), QVariant(QDate(2005, 12, 5)));  // untouched
}

TEST_F(DatabaseTest, ValuesOutsideTheirFieldAreRefusedWithAClearError) {
    const QString pathOf150 = QStringLiteral("/m/") + QString(147, u'p');
    QString emoji150;
    for (int i = 0; i < 150; ++i) emoji150 += QStringLiteral("\U0001F3B5");  // 300 UTF-16 units, 150 characters
    struct Case {
        const char* table;
        const char* field;
        QVariant value;
        QString refusal;  // empty: accepted and stored as given
    };
    const QString byte = QStringLiteral("The Reminder Type Must Be A Whole Number From 0 To 255.");
    const QString sixteen = QStringLiteral("The Reminder Switch Must Be A Whole Number From -32768 To 32767.");
    const QString key = QStringLiteral("The Group Must Be A Whole Number From -2147483648 To 2147483647.");
    const Case cases[] = {
        {"TBL1", "FLD4", 255, QString()},
        {"TBL1", "FLD4", 256, byte},
        {"TBL1", "FLD4", -1, byte},
        {"TBL1", "FLD4", QStringLiteral("many"), byte},
        {"TBL1", "FLD6", -32768, QString()},
        {"TBL1", "FLD6", 32768, sixteen},
        {"TBL1", "FLD5", pathOf150, QString()},
        {"TBL1", "FLD5", emoji150, QString()},
        {"TBL1", "FLD5", pathOf150 + u'x',
         QStringLiteral("The Sound File Path Holds At Most 150 Characters; This One Has 151.")},
        {"TBL1", "FLD8", QString(200, u'q'),
         QStringLiteral("The Picture Path Holds At Most 150 Characters; This One Has 200.")},
        {"TBL3", "FLD2", QString(50, u'n'), QString()},
        {"TBL3", "FLD2", QString(51, u'n'), QStringLiteral("The Name Holds At Most 50 Characters; This One Has 51.")},
        {"TBL4", "FLD4", Q_INT64_C(2147483647), QString()},
        {"TBL4", "FLD4", Q_INT64_C(2147483648), key},
        {"TBL5", "FLD3", QStringLiteral("ten"), QStringLiteral("The Amount Must Be A Number.")},
        {"TBL5", "FLD4", QStringLiteral("Feb/30/2005"), QStringLiteral("The Day Must Be A Date.")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.table) + "." + c.field + " = " + c.value.toString().left(20).toStdString());
        ui->notices.clear();
        auto rs = Db().OpenRecordset(QLatin1String(c.table));
        const qint32 number = GetNextRecordNo(QStringLiteral("event.mvf"), QLatin1String(c.table));
        ASSERT_TRUE(rs->AddNew());
        ASSERT_TRUE(rs->SetField(QStringLiteral("FLD1"), number));
        EXPECT_EQ(rs->SetField(QLatin1String(c.field), c.value), c.refusal.isEmpty());
        ASSERT_TRUE(rs->Update());
        rs->Seek(QStringLiteral("="), number);
        ASSERT_FALSE(rs->NoMatch());
        if (c.refusal.isEmpty()) {
            EXPECT_TRUE(ui->notices.isEmpty());
            EXPECT_EQ(rs->Field(QLatin1String(c.field)).toString(), c.value.toString());
            continue;
        }
        // Never stored as it is: the field is left as it was (for a new record
        // Null, which index fields keep as 0).
        EXPECT_EQ(FieldAsText(rs.get(), QLatin1String(c.field)).toInt(), 0);
        EXPECT_NE(FieldAsText(rs.get(), QLatin1String(c.field)), c.value.toString());
        ASSERT_EQ(ui->notices.size(), 1);
        EXPECT_EQ(ui->notices.first().Kind, StorageMessageKind::Failure);
        EXPECT_EQ(ui->notices.first().Text, QStringLiteral("Could Not Save The Value.\n") + c.refusal);
    }
    // A key of a number no field can hold finds nothing.
    auto rs = Db().OpenRecordset(QStringLiteral("TBL1"));
    rs->Seek(QStringLiteral(">="), Q_INT64_C(1) << 40);
    EXPECT_TRUE(rs->NoMatch());
}

TEST_F(DatabaseTest, CountsAndSums) {
    const qint32 rent = Add("TBL4", {{"FLD2", QStringLiteral("Rent")}, {"FLD4", 1}});
    const qint32 food = Add("TBL4", {{"FLD2", QStringLiteral("Food")}, {"FLD4", 1}});
    Add("TBL4", {{"FLD2", QStringLiteral("Gifts")}, {"FLD4", 2}});
    Add("TBL5", {{"FLD2", rent}, {"FLD3", 500.0}, {"FLD4", QDate(2004, 3, 1)}});
    Add("TBL5", {{"FLD2", rent}, {"FLD3", 500.0}, {"FLD4", QDate(2004, 4, 1)}});
    Add("TBL5", {{"FLD2", food}, {"FLD3", 42.5}, {"FLD4", QDate(2004, 3, 31)}});
    Add("TBL5", {{"FLD2", food}, {"FLD3", -2.5}, {"FLD4", QDate(2004, 3, 15)}});
    Database* d = &Db();
    const QString t5 = QStringLiteral("TBL5"), amount = QStringLiteral("FLD3");
    const QDate from(2004, 3, 1), to(2004, 3, 31);

    EXPECT_EQ(CountRecords(d, t5, QString()), 4);
    EXPECT_EQ(CountRecords(d, t5, QStringLiteral(" WHERE FLD2=99")), 0);
    EXPECT_EQ(CountRecords(d, t5, VoucherRangeCondition(food, from, to)), 2);
    EXPECT_EQ(SumField(d, t5, amount, QStringLiteral(" WHERE FLD2=") + QString::number(rent)), 1000.0);
    EXPECT_EQ(SumField(d, t5, amount, VoucherRangeCondition(food, from, to)), 40.0);
    EXPECT_EQ(SumField(d, t5, amount, QStringLiteral(" WHERE ") + DateRangeCondition(QStringLiteral("FLD4"), from, to)),
              540.0);
    EXPECT_EQ(SumField(d, t5, amount,
                       QStringLiteral(" WHERE FLD2 IN (SELECT FLD1 From TBL4 WHERE FLD4=1) And ") +
                           DateRangeCondition(QStringLiteral("FLD4"), from, to)),
              540.0);
    EXPECT_EQ(SumField(d, t5, amount, QStringLiteral(" WHERE FLD2=99")), 0.0);
    // Failures count nothing.
    EXPECT_EQ(CountRecords(d, QStringLiteral("TBL9"), QString()), 0);
    EXPECT_EQ(CountRecords(d, t5, QStringLiteral(" WHERE NOFIELD=1")), 0);
    EXPECT_EQ(SumField(nullptr, t5, amount, QString()), 0.0);
    EXPECT_TRUE(ui->notices.isEmpty());
}

TEST_F(DatabaseTest, FindsMatchTheTypedTextLiterallyAndLeaveTheTablesAlone) {
    const char* texts[] = {"'; DROP TABLE TBL1; --", "Big 50%_off Sale", "500 off", "50x_off", "\u00C9t\u00E9 \u00E0 Paris"};
    QDate day(2005, 1, 1);
    for (const char* t : texts) {
        Add("TBL1", {{"FLD2", day}, {"FLD3", QString::fromUtf8(t)}});
        day = day.addDays(1);
    }
    struct Case {
        QString find;
        QStringList found;  // newest day first
    };
    const Case cases[] = {
        {QStringLiteral("'; DROP TABLE TBL1; --"), {QStringLiteral("'; DROP TABLE TBL1; --")}},
        {QStringLiteral("50%_off"), {QStringLiteral("Big 50%_off Sale")}},
        {QStringLiteral("\u00E9T\u00C9"), {QStringLiteral("\u00C9t\u00E9 \u00E0 Paris")}},
        {QStringLiteral("off"), {QStringLiteral("50x_off"), QStringLiteral("500 off"), QStringLiteral("Big 50%_off Sale")}},
        {QStringLiteral("*"), {}},
    };
    for (const Case& c : cases) {
        auto rs = FindEvents(&Db(), c.find);
        ASSERT_TRUE(rs) << c.find.toStdString();
        QStringList found;
        for (; !rs->Eof(); rs->MoveNext()) found << FieldAsText(rs.get(), QStringLiteral("FLD3"));
        EXPECT_EQ(found, c.found) << c.find.toStdString();
        EXPECT_EQ(rs->RecordCount(), c.found.size());
    }
    EXPECT_EQ(CountRecords(&Db(), QStringLiteral("TBL1"), QString()), 5);
}

TEST_F(DatabaseTest, CardNoteAndVoucherFinds) {
    Add("TBL3", {{"FLD2", QStringLiteral("zed")}, {"FLD3", QStringLiteral("Tel 100")}});
    Add("TBL3", {{"FLD2", QStringLiteral("Adam")}, {"FLD3", QStringLiteral("tel 200")}});
    Add("TBL3", {{"FLD2", QStringLiteral("Bob")}, {"FLD3", QStringLiteral("mail only")}});
    Add("TBL2", {{"FLD2", QDate(2005, 1, 1)}, {"FLD3", QStringLiteral("old note")}});
    Add("TBL2", {{"FLD2", QDate(2005, 2, 1)}, {"FLD3", QStringLiteral("new NOTE")}});
    Add("TBL5", {{"FLD2", 1}, {"FLD4", QDate(2005, 3, 2)}, {"FLD5", QStringLiteral("Taxi home")}});
    Add("TBL5", {{"FLD2", 1}, {"FLD4", QDate(2005, 3, 1)}, {"FLD5", QStringLiteral("taxi out")}});
    Add("TBL5", {{"FLD2", 1}, {"FLD4", QDate(2005, 4, 1)}, {"FLD5", QStringLiteral("Taxi later")}});
    Add("TBL5", {{"FLD2", 2}, {"FLD4", QDate(2005, 3, 1)}, {"FLD5", QStringLiteral("Taxi other ledger")}});
    auto texts = [](std::unique_ptr<Recordset> rs, const char* field) {
        QStringList out;
        for (; rs && !rs->Eof(); rs->MoveNext()) out << FieldAsText(rs.get(), QLatin1String(field));
        return out;
    };
    EXPECT_EQ(texts(FindCards(&Db(), QStringLiteral("TEL")), "FLD2"), (QStringList{QStringLiteral("Adam"), QStringLiteral("zed")}));
    EXPECT_EQ(texts(FindNotes(&Db(), QStringLiteral("note")), "FLD3"),
              (QStringList{QStringLiteral("new NOTE"), QStringLiteral("old note")}));
    EXPECT_EQ(texts(FindVouchers(&Db(), 1, QStringLiteral("TAXI"), QDate(2005, 3, 1), QDate(2005, 3, 31)), "FLD5"),
              (QStringList{QStringLiteral("taxi out"), QStringLiteral("Taxi home")}));
    EXPECT_TRUE(texts(FindCards(nullptr, QStringLiteral("x")), "FLD2").isEmpty());
}

TEST_F(DatabaseTest, FindsKeepTheirRecordsAndOrderNewestFirstTiesByTheHigherNumber) {
    // Added so that neither the record numbers nor the days alone give the order.
    const std::pair<QVariant, const char*> events[] = {
        {QDate(2005, 3, 1), "Lunch in Z\u00FCrich"},    // 1
        {QDate(2005, 3, 3), "Z\u00DCRICH airport"},     // 2
        {QDate(2005, 3, 1), "z\u00FCrich again"},       // 3
        {QDate(2005, 3, 2), "Zurich without the dots"},  // 4
        {QDate(2005, 3, 3), "Meeting in z\u00FCRICH"},  // 5
        {QDate(2004, 12, 31), "Old ZZ\u00DCrich trip"}, // 6
        {QDate(2005, 3, 2), "Nothing here"},             // 7
        {QVariant(), "Z\u00FCrich, no day"},            // 8: after every dated one
    };
    for (const auto& [day, text] : events) Add("TBL1", {{"FLD2", day}, {"FLD3", QString::fromUtf8(text)}});
    const std::pair<QDate, const char*> notes[] = {
        {QDate(2006, 1, 2), "Z\u00FCrich\nsecond line"}, {QDate(2006, 1, 1), "not here"},
        {QDate(2006, 1, 2), "via Z\u00DCRICH"},         {QDate(2006, 1, 5), "ends in z\u00FCrich"}};
    for (const auto& [day, text] : notes) Add("TBL2", {{"FLD2", day}, {"FLD3", QString::fromUtf8(text)}});
    const std::pair<const char*, const char*> cards[] = {
        {"bob", "Z\u00FCrich office"}, {"Alice", "z\u00FCrich"}, {"BOB", "Z\u00DCRICH home"},
        {"Carl", "Bern"},               {"Bob", "near Z\u00FCrich"}};
    for (const auto& [name, text] : cards) Add("TBL3", {{"FLD2", QString::fromUtf8(name)}, {"FLD3", QString::fromUtf8(text)}});
    // Text stored by another tool, with bytes that are not UTF-8 around the word.
    db.reset();
    ASSERT_TRUE(RawExec(QStringLiteral(
        "INSERT INTO TBL1 (FLD1, FLD2, FLD3) VALUES (9, '2005-03-02', CAST(x'FF7AC3BC72696368FF' AS TEXT))")));

    using Find = std::unique_ptr<Recordset> (*)(Database*, const QString&);
    struct Case {
        const char* what;
        Find find;
        QString text;
        QList<qint32> numbers;
    };
    const Case cases[] = {
        {"events", FindEvents, QStringLiteral("Z\u00DCRICH"), {5, 2, 9, 3, 1, 6, 8}},
        {"events, lower case", FindEvents, QStringLiteral("z\u00FCrich"), {5, 2, 9, 3, 1, 6, 8}},
        {"events without the dots", FindEvents, QStringLiteral("zurich"), {4}},
        {"notes", FindNotes, QStringLiteral("Z\u00DCRICH"), {4, 3, 1}},
        {"cards by name, equal names by number", FindCards, QStringLiteral("Z\u00DCRICH"), {2, 1, 3, 5}},
    };
    for (const Case& c : cases) {
        auto rs = c.find(&Db(), c.text);
        ASSERT_TRUE(rs) << c.what;
        QList<qint32> found;
        for (; !rs->Eof(); rs->MoveNext()) found << FieldAsLong(rs.get(), QStringLiteral("FLD1"));
        EXPECT_EQ(found, c.numbers) << c.what;
    }
}

TEST_F(DatabaseTest, DatabaseObjectsShareOneConnectionClosedWithTheLast) {
    auto first = OpenEventDatabase();
    auto second = OpenEventDatabase();
    ASSERT_TRUE(first && second);
    auto rs = second->OpenRecordset(QStringLiteral("TBL1"));
    EXPECT_TRUE(IsEventDatabaseOpen());
    // Held for exclusive use: another program cannot read it meanwhile.
    EXPECT_EQ(Raw(QStringLiteral("SELECT count(*) FROM TBL1")), QString());
    first.reset();
    EXPECT_TRUE(IsEventDatabaseOpen());
    second->Close();
    EXPECT_FALSE(IsEventDatabaseOpen());
    EXPECT_EQ(Raw(QStringLiteral("SELECT count(*) FROM TBL1")), QStringLiteral("0"));
    EXPECT_EQ(QDir(dataDir()).entryList(QDir::Files), QStringList{QStringLiteral("event.mvf")});  // no journal left
    // A recordset left behind reads as closed and writes nothing.
    EXPECT_FALSE(rs->IsOpen());
    EXPECT_TRUE(rs->Eof());
    EXPECT_EQ(rs->RecordCount(), 0);
    EXPECT_FALSE(rs->AddNew());
    EXPECT_FALSE(rs->Update());
    EXPECT_FALSE(IsEventDatabaseOpen());
}

TEST_F(DatabaseTest, TransactionsKeepOrUndoTheirRecords) {
    Database& d = Db();
    ASSERT_TRUE(d.BeginTrans());
    Add("TBL2", {{"FLD3", QStringLiteral("undone")}});
    ASSERT_TRUE(d.Rollback());
    EXPECT_EQ(CountRecords(&d, QStringLiteral("TBL2"), QString()), 0);
    ASSERT_TRUE(d.BeginTrans());
    Add("TBL2", {{"FLD3", QStringLiteral("kept")}});
    ASSERT_TRUE(d.CommitTrans());
    EXPECT_EQ(CountRecords(&d, QStringLiteral("TBL2"), QString()), 1);
}

// ---- Files the program must not touch ----

class UnusableFileTest : public mvtest::DatabaseFixture {
protected:
    // Opening leaves the file byte for byte, gives no database, and says why once.
    void ExpectRefused(const QString& reason) {
        const QByteArray before = ReadBytes(dbPath());
        EXPECT_FALSE(OpenEventDatabase());
        EXPECT_FALSE(OpenEventDatabase());
        EXPECT_EQ(CanOpenDatabase(), 0);
        EXPECT_EQ(GetNextRecordNo(QStringLiteral("event.mvf"), QStringLiteral("TBL1")), 0);
        EXPECT_EQ(ReadBytes(dbPath()), before);
        ASSERT_EQ(ui->notices.size(), 1);
        EXPECT_TRUE(ui->notices.first().Text.startsWith(QStringLiteral("Could Not Read DB File event.mvf.")));
        EXPECT_TRUE(ui->notices.first().Text.contains(reason)) << ui->notices.first().Text.toStdString();
        QString error;
        EXPECT_FALSE(PurgeEventDatabase(&error));
        EXPECT_EQ(ReadBytes(dbPath()), before);
    }
    void MakeDatabaseWithRecords(int events) {
        Database& d = Db();
        d.BeginTrans();
        auto rs = d.OpenRecordset(QStringLiteral("TBL1"));
        for (int i = 1; i <= events; ++i) {
            rs->AddNew();
            rs->SetField(QStringLiteral("FLD1"), i);
            rs->SetField(QStringLiteral("FLD3"), QString(200, QChar(u'a' + i % 26)));
            rs->Update();
        }
        d.CommitTrans();
        rs.reset();
        db.reset();
    }
};

TEST_F(UnusableFileTest, RandomBytes) {
    QByteArray noise;
    for (int i = 0; i < 8192; ++i) noise += static_cast<char>((i * 7919 + 13) % 251);
    WriteBytes(dbPath(), noise);
    ExpectRefused(QStringLiteral("Not A Database"));
}

TEST_F(UnusableFileTest, FileCutOffByAFailedCopy) {
    MakeDatabaseWithRecords(2000);
    const QByteArray whole = ReadBytes(dbPath());
    WriteBytes(dbPath(), whole.left(whole.size() / 2));
    ExpectRefused(QStringLiteral("Cut Off"));
}

TEST_F(UnusableFileTest, TableWithoutOneOfItsFields) {
    MakeDatabaseWithRecords(3);
    ASSERT_TRUE(RawExec(QStringLiteral("DROP TRIGGER mv_TBL1_update; ALTER TABLE TBL1 DROP COLUMN FLD8;")));
    ExpectRefused(QStringLiteral("Table TBL1 Has No Field FLD8."));
}

TEST_F(UnusableFileTest, SomeOtherProgramsDatabase) {
    ASSERT_TRUE(RawExec(QStringLiteral("CREATE TABLE TBL1 (FLD1 INTEGER); INSERT INTO TBL1 VALUES (1);")));
    ExpectRefused(QStringLiteral("Not A Tolvenmark Murvane DB File"));
}

TEST_F(UnusableFileTest, MissingBookkeepingIsAddedBackWithoutTouchingRecords) {
    MakeDatabaseWithRecords(3000);
    ASSERT_TRUE(RawExec(QStringLiteral("DROP TRIGGER mv_TBL1_insert; DROP TABLE mv_rank; DROP INDEX TBL5_FLD4_SUMS;")));
    ASSERT_TRUE(RawExec(QStringLiteral("INSERT INTO TBL1 (FLD1, FLD3) VALUES (5000, 'added meanwhile')")));
    auto rs = Db().OpenRecordset(QStringLiteral("TBL1"));
    ASSERT_TRUE(rs);
    EXPECT_EQ(rs->RecordCount(), 3001);
    rs->SetPercentPosition(50);
    EXPECT_EQ(rs->AbsolutePosition(), 1500);
    EXPECT_EQ(FieldAsLong(rs.get(), QStringLiteral("FLD1")), 1501);
    EXPECT_TRUE(ui->notices.isEmpty());
    db.reset();
    EXPECT_EQ(Raw(QStringLiteral("SELECT sql FROM sqlite_master WHERE name = 'TBL5_FLD4_SUMS'")),
              QStringLiteral("CREATE INDEX TBL5_FLD4_SUMS ON TBL5(FLD4, FLD2, FLD3)"));
}

// A file made before the reminder index gets it at the next opening; the
// counts are kept as they are, not rebuilt.
TEST_F(UnusableFileTest, AMissingQueryIndexIsAddedWithoutRecounting) {
    MakeDatabaseWithRecords(3000);
    const QString counts = QStringLiteral("SELECT group_concat(id || ':' || cnt, ' ') FROM mv_rank");
    ASSERT_TRUE(RawExec(QStringLiteral("DROP INDEX TBL1_FLD4_REMIND; UPDATE mv_rank SET cnt = cnt + 1 WHERE id = "
                                       "(SELECT min(id) FROM mv_rank WHERE ix = 'TBL1.FLD1');")));
    const QString before = Raw(counts);
    Db();
    db.reset();
    EXPECT_EQ(Raw(QStringLiteral("SELECT sql FROM sqlite_master WHERE name = 'TBL1_FLD4_REMIND'")),
              QStringLiteral("CREATE INDEX TBL1_FLD4_REMIND ON TBL1(FLD4, FLD2, FLD6, FLD7)"));
    EXPECT_EQ(Raw(counts), before) << "a count made wrong on purpose shows nothing was recounted";
    EXPECT_TRUE(ui->notices.isEmpty());
}

TEST_F(UnusableFileTest, AFileHeldByAnotherProgramIsReportedAsInUse) {
    MakeDatabaseWithRecords(3);
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(dbPath().toUtf8().constData(), &other), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
    EXPECT_FALSE(OpenEventDatabase());
    ASSERT_EQ(ui->notices.size(), 1);
    EXPECT_TRUE(ui->notices.first().Text.contains(QStringLiteral("In Use By Another Program")));
    sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    EXPECT_EQ(CountRecords(&Db(), QStringLiteral("TBL1"), QString()), 3);
}

// The six tables as another tool would make them: plain columns, no
// application id, none of the layer's indexes, counts or name keys.
const char* const kToolMadeTables =
    "CREATE TABLE TBL1 (FLD1 INTEGER, FLD2 DATE, FLD3 TEXT, FLD4 INTEGER, FLD5 TEXT, FLD6 INTEGER, FLD7 TEXT, "
    "FLD8 TEXT);"
    "CREATE TABLE TBL2 (FLD1 INTEGER, FLD2 DATE, FLD3 TEXT, FLD7 TEXT);"
    "CREATE TABLE TBL3 (FLD1 INTEGER, FLD2 TEXT, FLD3 TEXT, FLD4 TEXT);"
    "CREATE TABLE TBL4 (FLD1 INTEGER, FLD2 TEXT, FLD3 REAL, FLD4 INTEGER);"
    "CREATE TABLE TBL5 (FLD1 INTEGER, FLD2 INTEGER, FLD3 REAL, FLD4 DATE, FLD5 TEXT);"
    "CREATE TABLE TBL6 (FLD1 INTEGER, FLD2 TEXT, FLD3 REAL);"
    "INSERT INTO TBL1 VALUES (3, '2005-12-05', 'Dentist', 2, NULL, 0, '21:05:00', NULL);"
    "INSERT INTO TBL3 VALUES (1, 'M\u00FCller', '555-1234', NULL), (2, 'Smith', NULL, NULL);"
    "INSERT INTO TBL6 VALUES (1, 'Home', 0);"
    "INSERT INTO TBL4 VALUES (1, 'Rent', 500, 1);"
    "INSERT INTO TBL5 VALUES (1, 1, 500, '2004-03-01', 'March');";

bool MakeWithTheSqlite3Command(const QString& file, const QString& sql) {
    QProcess p;
    p.start(QStandardPaths::findExecutable(QStringLiteral("sqlite3")), {file, sql});
    return p.waitForFinished(20000) && p.exitCode() == 0;
}

TEST_F(UnusableFileTest, SixTablesMadeByTheSqlite3CommandAreAdoptedWithEveryRecord) {
    if (QStandardPaths::findExecutable(QStringLiteral("sqlite3")).isEmpty()) GTEST_SKIP() << "no sqlite3 command";
    ASSERT_TRUE(MakeWithTheSqlite3Command(dbPath(), QString::fromUtf8(kToolMadeTables)));
    EXPECT_EQ(CanOpenDatabase(), 1);
    Database& d = Db();
    EXPECT_TRUE(ui->notices.isEmpty());
    EXPECT_EQ(CountRecords(&d, QStringLiteral("TBL3"), QString()), 2);
    EXPECT_EQ(SumField(&d, QStringLiteral("TBL5"), QStringLiteral("FLD3"), VoucherRangeCondition(1, QDate(2004, 3, 1), QDate(2004, 3, 31))),
              500.0);
    auto cards = d.OpenRecordset(QStringLiteral("TBL3"));
    EXPECT_EQ(FindRecordNoByText(cards.get(), QStringLiteral("m\u00DCLLER"), QStringLiteral("FLD2")), 1);
    auto events = d.OpenRecordset(QStringLiteral("TBL1"));
    EXPECT_EQ(FieldAsLong(events.get(), QStringLiteral("FLD1")), 3);
    EXPECT_EQ(events->Field(QStringLiteral("FLD2")), QVariant(QDate(2005, 12, 5)));
    EXPECT_EQ(GetNextRecordNo(QStringLiteral("event.mvf"), QStringLiteral("TBL1")), 4);
    Add("TBL3", {{"FLD2", QStringLiteral("Zola")}});
    EXPECT_EQ(cards->RecordCount(), 3);
    cards.reset();
    events.reset();
    db.reset();
    // Now the organiser's own file.
    EXPECT_EQ(Raw(QStringLiteral("PRAGMA application_id")), QString::number(kApplicationId));
    EXPECT_EQ(Raw(QStringLiteral("PRAGMA integrity_check")), QStringLiteral("ok"));
    EXPECT_EQ(Raw(QStringLiteral("SELECT FLD2KEY FROM TBL3 WHERE FLD1 = 1")), QStringLiteral("m\u00FCller"));
    EXPECT_EQ(CanOpenDatabase(), 1);
}

TEST_F(UnusableFileTest, ToolMadeTablesWithAFieldTheOrganiserDoesNotKnowAreLeftAlone) {
    ASSERT_TRUE(RawExec(QString::fromUtf8(kToolMadeTables) + QStringLiteral("ALTER TABLE TBL3 ADD COLUMN PHOTO BLOB;")));
    ExpectRefused(QStringLiteral("Table TBL3 Has A Field PHOTO The Organiser Does Not Know."));
}

TEST_F(UnusableFileTest, ACheckWritesNothingToTheFile) {
    struct Case {
        const char* name;
        std::function<void()> make;
    };
    const Case cases[] = {
        {"the organiser's file without its counts", [&] {
             MakeDatabaseWithRecords(50);
             ASSERT_TRUE(RawExec(QStringLiteral("DROP TRIGGER mv_TBL1_insert; DROP TABLE mv_rank;")));
         }},
        {"six tables made by another tool", [&] { ASSERT_TRUE(RawExec(QString::fromUtf8(kToolMadeTables))); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QFile::remove(dbPath());
        c.make();
        const QByteArray before = ReadBytes(dbPath());
        const QDateTime modified = QFileInfo(dbPath()).lastModified();
        const QStringList files = QDir(dataDir()).entryList(QDir::Files);
        EXPECT_EQ(CanOpenDatabase(), 1);
        EXPECT_EQ(ReadBytes(dbPath()), before);
        EXPECT_EQ(QFileInfo(dbPath()).lastModified(), modified);
        EXPECT_EQ(QDir(dataDir()).entryList(QDir::Files), files);
        EXPECT_TRUE(ui->notices.isEmpty());
    }
}

// Runs the checks of a read-only data folder; returns which failed (0: none).
int ReadOnlyFolderChecks(mvtest::RecordingUi& ui) {
    int failed = 0;
    auto d = OpenEventDatabase();
    if (!d) return 1;
    auto rs = d->OpenRecordset(QStringLiteral("TBL3"));
    if (!rs || rs->RecordCount() != 1 || FieldAsText(rs.get(), QStringLiteral("FLD2")) != u"Kept") failed |= 2;
    rs->AddNew();
    rs->SetField(QStringLiteral("FLD2"), QStringLiteral("New"));
    if (rs->Update()) failed |= 4;
    if (ui.notices.size() != 1 || !ui.notices.first().Text.contains(QStringLiteral("Read-Only"))) failed |= 8;
    if (rs->RecordCount() != 1) failed |= 16;
    return failed;
}

TEST_F(UnusableFileTest, ReadOnlyFolderReadsButRefusesWritesWithANotice) {
    Add("TBL3", {{"FLD2", QStringLiteral("Kept")}});
    db.reset();
    const QByteArray before = ReadBytes(dbPath());
    if (::geteuid() == 0) {
        // Permissions do not bind the super-user: check as another user.
        ::chmod(dataDir().toUtf8().constData(), 0755);
        ::chmod(dbPath().toUtf8().constData(), 0644);
        const pid_t pid = ::fork();
        if (pid == 0) {
            if (::setgid(65534) != 0 || ::setuid(65534) != 0) ::_exit(100);
            ::_exit(ReadOnlyFolderChecks(*ui));
        }
        int status = 0;
        ::waitpid(pid, &status, 0);
        ASSERT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), 0);
    } else {
        ::chmod(dataDir().toUtf8().constData(), 0555);
        EXPECT_EQ(ReadOnlyFolderChecks(*ui), 0);
        ::chmod(dataDir().toUtf8().constData(), 0755);
    }
    EXPECT_EQ(ReadBytes(dbPath()), before);
}

// Runs `check` as a user that permissions bind (nobody, when this is the
// super-user) and returns what it returned.
QString AsBoundUser(const std::function<QString()>& check) {
    if (::geteuid() != 0) return check();
    int out[2];
    if (::pipe(out) != 0) return QStringLiteral("no pipe");
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::close(out[0]);
        if (::setgid(65534) != 0 || ::setuid(65534) != 0) ::_exit(100);
        const QByteArray text = check().toUtf8();
        const bool written = ::write(out[1], text.constData(), text.size()) == text.size();
        ::_exit(written ? 0 : 101);
    }
    ::close(out[1]);
    QByteArray text;
    char buffer[512];
    for (ssize_t n; (n = ::read(out[0], buffer, sizeof buffer)) > 0;) text.append(buffer, n);
    ::close(out[0]);
    int status = 0;
    ::waitpid(pid, &status, 0);
    return QString::fromUtf8(text);
}

TEST_F(UnusableFileTest, TheNoticeNamesWhatStandsInTheWayNotAReadOnlyFile) {
    const QString base = dataDir();
    ::chmod(QFile::encodeName(base).constData(), 0755);
    WriteBytes(base + "a-file", "x");
    ASSERT_TRUE(QFile::link(base + "nowhere", base + "dangling"));
    QDir().mkpath(base + "link-folder");
    ASSERT_TRUE(QFile::link(base + "gone/event.mvf", base + "link-folder/event.mvf"));
    QDir().mkpath(base + "unreadable");
    WriteBytes(base + "unreadable/event.mvf", "not read");
    ::chmod(QFile::encodeName(base + "unreadable/event.mvf").constData(), 0);
    QDir().mkpath(base + "read-only");
    ::chmod(QFile::encodeName(base + "read-only").constData(), 0555);
    const struct {
        const char* name;
        QString folder;
        QString notice;
    } cases[] = {
        {"the data folder is a file", base + "a-file/",
         "Could Not Create DB File event.mvf.\nIts Folder " + base + "a-file Is A File, Not A Folder."},
        {"the data folder is a link to nothing", base + "dangling/",
         "Could Not Create DB File event.mvf.\nIts Folder " + base + "dangling Is A Link To " + base +
             "nowhere, Which Does Not Exist."},
        {"event.mvf is a link to nothing", base + "link-folder/",
         "Could Not Create DB File event.mvf.\nIt Is A Link To " + base + "gone/event.mvf, Which Does Not Exist."},
        {"event.mvf cannot be read", base + "unreadable/",
         "Could Not Open DB File event.mvf.\nYou Have No Permission To Read It."},
        {"a new file in a read-only folder", base + "read-only/",
         "Could Not Create DB File event.mvf.\nIts Folder " + base + "read-only Is Read-Only."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString notice = AsBoundUser([&] {
            ui->notices.clear();
            App().ProgramFolder = c.folder;
            const bool opened = OpenEventDatabase() != nullptr;
            return opened || ui->notices.size() != 1 ? QStringLiteral("opened or not one notice")
                                                      : ui->notices.first().Text;
        });
        EXPECT_EQ(notice.toStdString(), c.notice.toStdString());
    }
    ::chmod(QFile::encodeName(base + "read-only").constData(), 0755);
    ::chmod(QFile::encodeName(base + "unreadable/event.mvf").constData(), 0600);
}

TEST_F(UnusableFileTest, AFullDiskRefusesTheInsertWithANoticeAndKeepsEveryEarlierRecord) {
    Database& d = Db();
    ASSERT_TRUE(d.Execute(QStringLiteral("PRAGMA max_page_count = 40")));
    auto rs = d.OpenRecordset(QStringLiteral("TBL2"));
    int saved = 0;
    for (int i = 1; i <= 200; ++i) {
        rs->AddNew();
        rs->SetField(QStringLiteral("FLD1"), i);
        rs->SetField(QStringLiteral("FLD3"), QString(3000, u'n'));
        if (!rs->Update()) break;
        ++saved;
    }
    ASSERT_GT(saved, 0);
    ASSERT_LT(saved, 200);
    ASSERT_EQ(ui->notices.size(), 1);
    EXPECT_TRUE(ui->notices.first().Text.contains(QStringLiteral("The Disk Is Full.")));
    EXPECT_EQ(rs->RecordCount(), saved);
    rs.reset();
    db.reset();
    EXPECT_EQ(Raw(QStringLiteral("SELECT count(*) FROM TBL2")), QString::number(saved));
    EXPECT_EQ(Raw(QStringLiteral("PRAGMA integrity_check")), QStringLiteral("ok"));
}

// ---- Purge: integrity check, compaction, atomic replacement ----

TEST_F(UnusableFileTest, PurgeCompactsTheFileAndKeepsEveryRecord) {
    MakeDatabaseWithRecords(3000);
    {
        auto rs = Db().OpenRecordset(QStringLiteral("TBL1"));
        QString error;
        EXPECT_FALSE(PurgeEventDatabase(&error));  // still open
        EXPECT_FALSE(error.isEmpty());
        Db().BeginTrans();
        for (int i = 0; i < 2000; ++i) {
            rs->MoveFirst();
            rs->Delete();
        }
        Db().CommitTrans();
        rs.reset();
        db.reset();
    }
    const qint64 before = RegularFileSize(dbPath());
    QString error;
    ASSERT_TRUE(PurgeEventDatabase(&error)) << error.toStdString();
    EXPECT_LT(RegularFileSize(dbPath()), before);
    WaitForFilesLetGo();  // the old file goes on another thread
    EXPECT_EQ(QDir(dataDir()).entryList(QDir::Files), QStringList{QStringLiteral("event.mvf")});
    auto rs = Db().OpenRecordset(QStringLiteral("TBL1"));
    EXPECT_EQ(rs->RecordCount(), 1000);
    EXPECT_EQ(FieldAsLong(rs.get(), QStringLiteral("FLD1")), 2001);
    rs->SetAbsolutePosition(999);
    EXPECT_EQ(FieldAsLong(rs.get(), QStringLiteral("FLD1")), 3000);
    EXPECT_TRUE(ui->notices.isEmpty());
}

TEST_F(UnusableFileTest, APurgeNeverCompactsADamagedFileAndLeavesItAsItWas) {
    // A page of the table, or of its day index, overwritten: the file still
    // opens (only its schema is read then), the compaction stops at the page.
    for (const char* object : {"TBL1", "TBL1_FLD2"}) {
        SCOPED_TRACE(object);
        QDir(dataDir()).removeRecursively();
        QDir().mkpath(dataDir());
        MakeDatabaseWithRecords(3000);
        const qint64 page = Raw(QStringLiteral("SELECT rootpage FROM sqlite_master WHERE name = '%1'").arg(QLatin1String(object))).toLongLong();
        const qint64 pageSize = Raw(QStringLiteral("PRAGMA page_size")).toLongLong();
        ASSERT_GT(page, 1);
        QByteArray bytes = ReadBytes(dbPath());
        bytes.replace((page - 1) * pageSize, pageSize, QByteArray(pageSize, '\x7f'));
        WriteBytes(dbPath(), bytes);
        QString error;
        EXPECT_FALSE(PurgeEventDatabase(&error));
        EXPECT_TRUE(error.contains(QStringLiteral("Damaged"))) << error.toStdString();
        EXPECT_EQ(ReadBytes(dbPath()), bytes);
        EXPECT_EQ(QDir(dataDir()).entryList(QDir::Files), QStringList{QStringLiteral("event.mvf")});
    }
}

TEST_F(UnusableFileTest, APurgeMakesCountsThatHadDriftedExactAgain) {
    MakeDatabaseWithRecords(3000);
    ASSERT_TRUE(RawExec(QStringLiteral("UPDATE mv_rank SET cnt = cnt + 5 WHERE ix = 'TBL1.FLD2' AND k1 IS NULL")));
    {
        auto rs = Db().OpenRecordset(QStringLiteral("TBL1"));
        rs->SetIndex(QStringLiteral("FLD2"));
        ASSERT_EQ(rs->RecordCount(), 3005);  // what the counts say before the purge
    }
    db.reset();
    QString error;
    ASSERT_TRUE(PurgeEventDatabase(&error)) << error.toStdString();
    auto rs = Db().OpenRecordset(QStringLiteral("TBL1"));
    rs->SetIndex(QStringLiteral("FLD2"));
    EXPECT_EQ(rs->RecordCount(), 3000);
    rs->MoveLast();
    EXPECT_EQ(rs->AbsolutePosition(), 2999);
    EXPECT_EQ(Raw(QStringLiteral("PRAGMA integrity_check")), QStringLiteral("ok"));
}

// A purge killed at any step leaves event.mvf whole and opening with every
// record: the old file up to the rename, the compacted one after it. What the
// killed purge left beside it goes at the next start.
TEST_F(UnusableFileTest, APurgeKilledAtAnyStepLeavesAFileWithEveryRecord) {
    struct Case {
        const char* point;
        bool replaced;
    } const cases[] = {
        {"PurgeEventDatabase.AfterCompaction", false},
        {"PurgeEventDatabase.BeforeRename", false},
        {"PurgeEventDatabase.AfterRename", true},
    };
    const QString records = QStringLiteral("SELECT count(*) || ' ' || sum(FLD1) || ' ' || sum(length(FLD3)) FROM TBL1");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.point);
        QDir(dataDir()).removeRecursively();
        QDir().mkpath(dataDir());
        MakeDatabaseWithRecords(500);
        ASSERT_TRUE(RawExec(QStringLiteral("DELETE FROM TBL1 WHERE FLD1 > 300")));  // space for the compaction to free
        const QByteArray before = ReadBytes(dbPath());
        const QString kept = Raw(records);
        ASSERT_EQ(kept.section(u' ', 0, 0), QStringLiteral("300"));
        ASSERT_EQ(mvtest::RunStoppedAt(QLatin1String(c.point), [] { PurgeEventDatabase(); }), kFaultExitCode);
        if (c.replaced) EXPECT_LT(RegularFileSize(dbPath()), before.size());
        else EXPECT_EQ(ReadBytes(dbPath()), before);
        EXPECT_EQ(Raw(QStringLiteral("PRAGMA integrity_check")), QStringLiteral("ok"));
        EXPECT_EQ(Raw(records), kept);
        auto rs = Db().OpenRecordset(QStringLiteral("TBL1"));
        rs->SetIndex(QStringLiteral("FLD2"));
        EXPECT_EQ(rs->RecordCount(), 300);
        rs.reset();
        db.reset();
        CleanCrashLeftovers(dataDir());
        EXPECT_EQ(QDir(dataDir()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("event.mvf")});
    }
}

}  // namespace
