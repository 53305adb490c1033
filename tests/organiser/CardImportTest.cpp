// The import of names and phone numbers into the visiting cards: hostile
// files as users' machines write them (marks, UTF-16, Windows-1252, every
// line end, NUL bytes, overlong names, characters cut at the 50th place,
// empty, binary and vanished files) with the cards each one leaves, the
// report, and an import stopped half-way that changes nothing.

#include <QFile>
#include <QStringEncoder>
#include <gtest/gtest.h>

#include "interchange/CardImport.h"
#include "storage/StorageTestSupport.h"
#include "storage/TBLProc.h"
#include "support/TestSupport.h"

namespace {

using Cards = std::vector<std::pair<QString, QString>>;  // name, phone, in key order

// Fixture for the import functions, with a recording UI and the event database opened in SetUp and
// the database closed first in TearDown.
class CardImportTest : public mvtest::AppFixture {
protected:
    void SetUp() override {
        AppFixture::SetUp();
        // Notices are recorded instead of shown, so a test can check that an import raised none.
        ui = mvtest::InstallRecordingUi();
        db = mv::OpenEventDatabase();
        ASSERT_TRUE(db);
    }
    void TearDown() override {
        db.reset();
        AppFixture::TearDown();
    }
    // Adds a card directly, taking its key from GetNextRecordNo so the keys an import takes later
    // follow on.
    void AddCard(const QString& name, const QString& phone, const QString& image = {}) {
        auto rs = db->OpenRecordset(QStringLiteral("TBL3"));
        ASSERT_TRUE(rs->AddNew());
        rs->SetField("FLD1", mv::GetNextRecordNo(QStringLiteral("event.mvf"), QStringLiteral("TBL3")));
        rs->SetField("FLD2", name);
        rs->SetField("FLD3", phone);
        rs->SetField("FLD4", image);
        ASSERT_TRUE(rs->Update());
    }
    // Every card as a (name, phone) pair in recordset order; the image path is left out.
    Cards AllCards() {
        Cards cards;
        auto rs = db->OpenRecordset(QStringLiteral("TBL3"));
        for (rs->MoveFirst(); !rs->Eof(); rs->MoveNext())
            cards.emplace_back(rs->Field("FLD2").toString(), rs->Field("FLD3").toString());
        return cards;
    }
    // Always cards.txt, truncated so each case replaces the bytes of the one before.
    QString WriteFile(const QByteArray& bytes) {
        const QString path = dataDir() + "cards.txt";
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(bytes);
        return path;
    }
    std::shared_ptr<mvtest::RecordingUi> ui;
    std::unique_ptr<mv::Database> db;
};

// Writes a byte order mark ahead of the text, as the UTF-16 cases need.
QByteArray Utf16(const QString& text, QStringConverter::Encoding encoding) {
    QStringEncoder encoder(encoding, QStringConverter::Flag::WriteBom);
    return encoder.encode(text);
}

QString U(const char* utf8) { return QString::fromUtf8(utf8); }

TEST_F(CardImportTest, HostileFilesLeaveTheCardsTheirTextMeans) {
    const QString a49(49, u'a');
    const QString longName(10000, u'x');
    // what names the case in failure output, file holds the raw bytes, cards the cards expected
    // afterwards, and report the expected report text, or nullptr to leave it unchecked.
    struct Case {
        const char* what;
        QByteArray file;
        Cards cards;
        const char* report;
    } const cases[] = {
        {"the smith, smith and empty line file", "Smith\t98 765\nsmith\t11 222\n\n",
         {{"Smith", "11 222"}}, "Data Imported; 1 Line(s) Skipped.\nCards Added: 1   Cards Updated: 1\nLine 3: No Name"},
        {"UTF-8 with its mark", "\xEF\xBB\xBFZo\xC3\xAB\t1\n", {{U("Zoë"), "1"}},
         "Data Successfully Imported.\nCards Added: 1   Cards Updated: 0"},
        {"UTF-16 little-endian with its mark", Utf16(U("Ærø\t2\r\nÆRØ\t3\r\n"), QStringConverter::Utf16LE),
         {{U("Ærø"), "3"}}, nullptr},
        {"UTF-16 big-endian with its mark", Utf16(U("Ωmega\t4\n"), QStringConverter::Utf16BE), {{U("Ωmega"), "4"}},
         nullptr},
        {"Windows-1252", "M\xFCller\t\x80 5 \x93quoted\x94\n", {{U("Müller"), U("€ 5 “quoted”")}}, nullptr},
        {"CR LF line ends", "A\t1\r\nB\t2\r\n", {{"A", "1"}, {"B", "2"}}, nullptr},
        {"CR line ends", "A\t1\rB\t2", {{"A", "1"}, {"B", "2"}}, nullptr},
        {"NUL bytes and other control characters", QByteArray("Jo\0hn\t12\0 3\x1b\n", 14), {{"John", "12 3"}},
         nullptr},
        {"a name of 10,000 characters", (longName + "\t9\n").toUtf8(), {{longName.left(50), "9"}}, nullptr},
        {"two names alike in their first 50 characters", (a49 + "bX\t1\n" + a49 + "bY\t2\n").toUtf8(),
         {{a49 + "b", "2"}}, nullptr},
        {"a 2-byte character at the 50th place", (a49 + U("éz\t1")).toUtf8(), {{a49 + U("é"), "1"}}, nullptr},
        {"a 4-byte character at the 50th place", (a49 + U("😀z\t1")).toUtf8(), {{a49 + U("😀"), "1"}}, nullptr},
        {"a name of blanks and a line without a tab", "   \t5\nLone\n", {{"Lone", ""}}, nullptr},
        {"more than two fields and a long phone text", ("Tri\t1\t2\t3\n" + QByteArray(300, '7').prepend("Long\t")),
         {{"Tri", "1"}, {"Long", QString(250, u'7')}}, nullptr},
        {"an empty file", "", {}, "The File Holds No Cards.\nNo Card Was Changed."},
        {"a binary file", QByteArray::fromHex("89504e470d0a1a0a0000000d4948445200000001000000010806000000"
                                               "1f15c4890000000a49444154789c63000100000500010d0a2db40000"),
         {}, "This Is Not A Text File.\nNo Card Was Changed."},
    };
    // Worked cases: "smith" updates "Smith"; a49 + "bX" and a49 + "bY" both cut to the same 50
    // characters, so the second only updates the first; a 4-byte character at the 50th place is
    // kept whole, not split.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts from an empty card table.
        ASSERT_TRUE(db->Execute(QStringLiteral("DELETE FROM TBL3")));
        const mv::CardImportReport report = mv::ImportCardFile(WriteFile(c.file));
        EXPECT_EQ(AllCards(), c.cards);
        if (c.report) EXPECT_EQ(report.Text(), c.report);
        // No case raises a notice; every outcome goes only through the report.
        EXPECT_TRUE(ui->notices.empty());
    }
}

TEST_F(CardImportTest, AnUpdateKeepsTheNameAndTheImageAndAVanishedFileChangesNothing) {
    AddCard("Smith", "98 765", "smith.jpg");
    // A line with no tab gives an empty phone, which replaces Smith's phone while the name and the
    // image stay.
    const QString path = WriteFile("SMITH\n");
    mv::CardImportReport report = mv::ImportCardFile(path);
    EXPECT_EQ(report.updated, 1);
    auto rs = db->OpenRecordset(QStringLiteral("TBL3"));
    EXPECT_EQ(rs->Field("FLD2").toString(), "Smith");
    EXPECT_EQ(rs->Field("FLD3").toString(), "");
    EXPECT_EQ(rs->Field("FLD4").toString(), "smith.jpg");

    ASSERT_TRUE(QFile::remove(path));
    // With the file gone, the import reports it and leaves the cards as they were.
    report = mv::ImportCardFile(path);
    EXPECT_EQ(report.Text(), "Could Not Read The File.\nNo Card Was Changed.");
    EXPECT_EQ(AllCards(), (Cards{{"Smith", ""}}));
}

TEST_F(CardImportTest, AnImportStoppedHalfWayLeavesTheCardsAsTheyWere) {
    AddCard("Smith", "98 765");
    QStringList lines{"smith\t1"};
    for (int i = 0; i < 2000; ++i) lines << QStringLiteral("Name %1\t%1").arg(i);
    int calls = 0;
    // 2,001 lines; the progress callback returns false on its third call, which stops the import.
    const mv::CardImportReport report = mv::ImportCardLines(*db, lines, [&](qint64 done, qint64 total) {
        EXPECT_EQ(total, 2001);
        return ++calls < 3 && done < total;  // stopped after 1,000 lines were stored
    });
    EXPECT_EQ(report.outcome, mv::CardImportReport::Outcome::Cancelled);
    EXPECT_EQ(calls, 3);
    EXPECT_EQ(AllCards(), (Cards{{"Smith", "98 765"}}));
    // The next import starts from the same record numbers.
    EXPECT_EQ(mv::ImportCardLines(*db, {"Next\t1"}).added, 1);
    EXPECT_EQ(mv::GetNextRecordNo(QStringLiteral("event.mvf"), QStringLiteral("TBL3")), 3);
}

TEST_F(CardImportTest, TheReportNamesTheFirstFewSkippedLines) {
    QStringList lines;
    for (int i = 0; i < 8; ++i) lines << "";
    lines << "Real\t1";
    const mv::CardImportReport report = mv::ImportCardLines(*db, lines);
    // Eight skipped lines are counted in full, but only the first five are named before the "...".
    EXPECT_EQ(report.Text(), "Data Imported; 8 Line(s) Skipped.\nCards Added: 1   Cards Updated: 0\nLine 1: No Name\n"
                             "Line 2: No Name\nLine 3: No Name\nLine 4: No Name\nLine 5: No Name\n...");
}

}  // namespace
