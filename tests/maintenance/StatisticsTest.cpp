// The statistics dialog driven with real keys and clicks: the six counts, Esc
// and Close, the rewrite of the books with its question and its percentage
// repainted as it goes, the purge with its question and notices, and both
// refused while the record list view holds the database open.
#include <QCoreApplication>
#include <QDir>
#include <QTest>

#include "base/DialogNumbers.h"
#include "forms/Controls.h"
#include "forms/MBIBFormModal.h"
#include "forms/TForm.h"
#include "maintenance/Statistics.h"
#include "storage/Books.h"
#include "support/ModalAnswers.h"
#include "views/ViewFixture.h"

namespace {

using mvtest::ModalAnswers;

enum : int { RewriteButton = 1, PurgeButton = 2, CloseButton = 3, TitleButton = 4 };

// Records every caption a label of the statistics dialog is painted with, in order.
class PaintedCaptions final : public QObject {
public:
    PaintedCaptions() { qApp->installEventFilter(this); }
    ~PaintedCaptions() override { qApp->removeEventFilter(this); }
    QStringList captions;
protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        auto* label = qobject_cast<mv::MLabel*>(watched);
        if (event->type() == QEvent::Paint && label && label->window() == mv::StatisticsForm() &&
            (captions.isEmpty() || captions.last() != label->Caption()))
            captions << label->Caption();
        return false;
    }
};

class StatisticsTest : public mvtest::ViewFixture {
protected:
    void TearDown() override {
        if (mv::TForm* form = mv::StatisticsForm()) form->Unload();
        ViewFixture::TearDown();
    }
    mv::TForm& Open() {
        mv::ShowStatistics();
        mv::TForm* form = mv::StatisticsForm();
        EXPECT_TRUE(form);
        return *form;
    }
    QStringList Values(mv::TForm& form) {
        QStringList values;
        for (int row = 0; row < 6; ++row) values << form.Label1[11 + row]->Caption();
        return values;
    }
    // A ledger with vouchers whose binary sum drifts, its stored balance and
    // its group's total left wrong as another program could leave them.
    qint32 BookWithWrongTotals() {
        const qint32 group = Add("TBL6", {{"FLD2", QStringLiteral("Home")}});
        const qint32 ledger = Add("TBL4", {{"FLD2", QStringLiteral("Tea")}, {"FLD4", group}});
        for (double amount : {0.1, 0.2, 0.4})
            Add("TBL5", {{"FLD2", ledger}, {"FLD3", amount}, {"FLD4", QDate(2026, 3, 1)}});
        db.reset();
        EXPECT_TRUE(RawExec(QStringLiteral("UPDATE TBL4 SET FLD3 = 0.7000000000000001; UPDATE TBL6 SET FLD3 = 5")));
        return ledger;
    }
    // SQL that adds `n` events of 300 letters each.
    static QString Events(int n) {
        return QStringLiteral("WITH RECURSIVE k(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM k WHERE i < %1) "
                              "INSERT INTO TBL1 (FLD1, FLD2, FLD3, FLD4, FLD6) "
                              "SELECT i, '2026-03-01', printf('%.300c', char(97 + i % 26)), 0, 0 FROM k")
            .arg(n);
    }
    // Whether the first ledger's balance and the group's total are exactly
    // the stored form of 0.70, and the total.
    QString Totals() {
        db.reset();
        return Raw(QStringLiteral("SELECT printf('%d %d %.2f', l.FLD3 = 0.7, g.FLD3 = 0.7, g.FLD3) "
                                  "FROM TBL4 l, TBL6 g ORDER BY l.FLD1 LIMIT 1"));
    }
};

TEST_F(StatisticsTest, TheSixCountsOfAnEmptyAndAFilledBook) {
    struct Case {
        const char* name;
        std::vector<std::pair<const char*, int>> records;
        QStringList values;
    } const cases[] = {
        {"empty", {}, {": 0", ": 0", ": 0", ": 0", ": 0", ": 0"}},
        {"filled",
         {{"TBL1", 3}, {"TBL2", 2}, {"TBL3", 1}, {"TBL6", 4}, {"TBL4", 5}, {"TBL5", 7}},
         {": 3", ": 2", ": 1", ": 4", ": 5", ": 7"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (const auto& [table, count] : c.records)
            for (int i = 0; i < count; ++i) Add(table, {});
        db.reset();
        mv::TForm& form = Open();
        EXPECT_EQ(form.Tag, QString::number(mv::dlg::Statistics));
        for (int row = 0; row < 6; ++row) EXPECT_EQ(form.Label1[1 + row]->Caption(), mv::StatisticsLabels()[row]);
        EXPECT_EQ(Values(form), c.values);
        // The counts' database object is let go at once: a purge could run now.
        EXPECT_FALSE(mv::IsEventDatabaseOpen());
        mvtest::SaveScreenshot(&form, QStringLiteral("statistics-") + QLatin1String(c.name));
    }
    EXPECT_EQ(mv::StatisticsLabels(), (QStringList{"Total Events", "Total Notes", "Total Visiting Cards",
                                                   "Total Groups", "Total Ledgers", "Total Vouchers"}));
    mv::TForm& form = *mv::StatisticsForm();
    EXPECT_EQ(form.MVButPicture1[TitleButton]->Tag, "Tolvenmark Murvane Statistics");
    EXPECT_EQ(form.MVButPicture1[RewriteButton]->Tag, "Rewrite Books");
    EXPECT_EQ(form.MVButPicture1[PurgeButton]->Tag, "Purge All Data");
    EXPECT_EQ(form.MVButPicture1[CloseButton]->Tag, "Close");
}

TEST_F(StatisticsTest, EscAndCloseCloseTheDialog) {
    QTest::keyClick(Open().Text1[0], Qt::Key_Escape);
    EXPECT_FALSE(mv::StatisticsForm());
    Click(Open().MVButPicture1[CloseButton]);
    EXPECT_FALSE(mv::StatisticsForm());
    QCoreApplication::processEvents();  // the unload after the click
    mv::TForm& again = Open();
    EXPECT_EQ(Values(again).size(), 6);
    EXPECT_TRUE(ModalAnswers::Boxes().empty());
}

TEST_F(StatisticsTest, RewriteBooksAsksThenWritesTheExactTotalsShowingHowFarItHasCome) {
    const qint32 group = FieldOf("TBL4", BookWithWrongTotals(), "FLD4").toInt();
    for (const char* idle : {"Fuel", "Rent"}) Add("TBL4", {{"FLD2", QLatin1String(idle)}, {"FLD4", group}});
    // "No" (the focus is on it) changes nothing and keeps the dialog.
    ModalAnswers::Queue({"Enter"});
    Click(Open().MVButPicture1[RewriteButton]);
    EXPECT_EQ(Totals(), QStringLiteral("0 0 5.00"));
    ASSERT_TRUE(mv::StatisticsForm());

    PaintedCaptions painted;
    ModalAnswers::Queue({"Y"}, [](mv::MBIBFormModal& box) {
        EXPECT_EQ(box.glTitle, "Rewrite Books");
        EXPECT_EQ(box.glButtonStyle, 2);
        EXPECT_EQ(box.glDefButton, 1);
    });
    Click(mv::StatisticsForm()->MVButPicture1[RewriteButton]);
    EXPECT_EQ(ModalAnswers::Texts(),
              (QStringList{"Really Want To Rewrite All Books?", "Really Want To Rewrite All Books?"}));
    EXPECT_EQ(Totals(), QStringLiteral("1 1 0.70"));
    EXPECT_FALSE(mv::StatisticsForm());  // the rewrite closes the dialog
    EXPECT_EQ(painted.captions, (QStringList{"Book 1 of 2 :", "0%", "33%", "67%", "100%", "Book 2 of 2 :"}));
    // The groups of the expense book, without a range, show the rewritten total.
    mv::ShowRecordList(6, QDate(2026, 3, 15));
    EXPECT_EQ(Column(0), QStringList{"Home"});
    EXPECT_EQ(Column(1), QStringList{"0.70"});
}

TEST_F(StatisticsTest, BothActionsAreRefusedWhileTheRecordListIsOpen) {
    for (int button : {RewriteButton, PurgeButton}) {
        SCOPED_TRACE(button);
        ModalAnswers::Clear();
        BookWithWrongTotals();
        const QString totals = Totals();
        mv::ShowRecordList(1, QDate(2026, 3, 15));
        ASSERT_TRUE(mv::RecordListOpen());
        const QByteArray file = mvtest::ReadBytes(dbPath());
        ModalAnswers::Queue({"Enter"});
        Click(Open().MVButPicture1[button]);
        EXPECT_EQ(ModalAnswers::Texts(), QStringList{"Please Close All Windows And Then Try Again."});
        mv::CloseRecordList();
        EXPECT_EQ(mvtest::ReadBytes(dbPath()), file);
        EXPECT_EQ(Totals(), totals);
        mv::StatisticsForm()->Unload();
        ASSERT_TRUE(RawExec(QStringLiteral("DELETE FROM TBL4; DELETE FROM TBL5; DELETE FROM TBL6")));
    }
}

TEST_F(StatisticsTest, PurgeAsksThenCompactsKeepingEveryRecordAndSaysSo) {
    AddNote(QDate(2026, 3, 2), QStringLiteral("Kept"));
    db.reset();
    ASSERT_TRUE(RawExec(Events(400) + QStringLiteral("; DELETE FROM TBL1 WHERE FLD1 > 100")));
    const qint64 before = mv::RegularFileSize(dbPath());

    ModalAnswers::Queue({"Enter"});  // "No" has the focus
    Click(Open().MVButPicture1[PurgeButton]);
    EXPECT_EQ(mv::RegularFileSize(dbPath()), before);

    ModalAnswers::Queue({"Y"}, [](mv::MBIBFormModal& box) {
        EXPECT_EQ(box.glTitle, "Purge Data");
        EXPECT_EQ(box.glDefButton, 1);
        EXPECT_EQ(box.glBackColor, mv::Rgb(210, 0, 0));
    });
    ModalAnswers::Queue({"Enter"});
    Click(mv::StatisticsForm()->MVButPicture1[PurgeButton]);
    EXPECT_EQ(ModalAnswers::Texts(), (QStringList{"Really Want To Purge All Data?", "Really Want To Purge All Data?",
                                                  "Data Successfully Purged."}));
    EXPECT_LT(mv::RegularFileSize(dbPath()), before);
    EXPECT_EQ(mv::CountRecords(&Db(), QStringLiteral("TBL1"), QString()), 100);
    EXPECT_EQ(mv::CountRecords(&Db(), QStringLiteral("TBL2"), QString()), 1);
    EXPECT_TRUE(mv::StatisticsForm());  // the purge keeps the dialog open
}

TEST_F(StatisticsTest, APurgeThatFailsLeavesTheFileAndSaysWhy) {
    Db();
    db.reset();
    ASSERT_TRUE(RawExec(Events(3000)));
    // A page of the events overwritten: the compaction stops at it.
    const qint64 page = Raw(QStringLiteral("SELECT rootpage FROM sqlite_master WHERE name = 'TBL1'")).toLongLong();
    const qint64 pageSize = Raw(QStringLiteral("PRAGMA page_size")).toLongLong();
    QByteArray bytes = mvtest::ReadBytes(dbPath());
    bytes.replace((page - 1) * pageSize, pageSize, QByteArray(pageSize, '\x7f'));
    mvtest::WriteBytes(dbPath(), bytes);

    ModalAnswers::Queue({"Y"});
    ModalAnswers::Queue({"Enter"});
    Click(Open().MVButPicture1[PurgeButton]);
    ASSERT_EQ(ModalAnswers::Texts().size(), 2);
    const QString notice = ModalAnswers::Texts().last();
    EXPECT_TRUE(notice.startsWith(QStringLiteral("Could Not Purge Data\nError : The DB File Is Damaged")))
        << notice.toStdString();
    EXPECT_TRUE(notice.contains(QStringLiteral("-\r"))) << "a long reason is broken into lines";
    EXPECT_EQ(mvtest::ReadBytes(dbPath()), bytes);
    EXPECT_EQ(QDir(dataDir()).entryList({QStringLiteral("event.mvf*")}, QDir::Files),
              QStringList{QStringLiteral("event.mvf")});
}

}  // namespace
