// The events of a day, printed: what the recording holds, where its pages
// end, and the document itself, printed to a PDF by the real printer and read
// back with pdftotext and pdftoppm (poppler-utils).

#include <QFile>
#include <QProcess>
#include <QTest>
#include <gmock/gmock.h>

#include "ViewFixture.h"
#include "forms/Seams.h"
#include "printing/PrintPreview.h"
#include "printing/StdPrintProc.h"
#include "views/ListPrints.h"

namespace {

using ::testing::ElementsAre;
const QDate kDay(2026, 3, 20);

class ListPrintsTest : public mvtest::ViewFixture {
protected:
    void TearDown() override {
        mv::ClosePrintPreview();
        ViewFixture::TearDown();
    }
    // The texts of every recorded line, items joined by " | ".
    static QStringList RecordedTexts() {
        QStringList out;
        for (const QString& line : mv::RecordedLines()) {
            QStringList items;
            for (const mv::PrintRecord& r : mv::DecodePrintLine(line))
                items << (r.LineKind == mv::RuleLine ? QStringLiteral("----") : r.Text);
            if (!items.isEmpty()) out << items.join(" | ");
        }
        return out;
    }
    // Runs a poppler tool; its standard output.
    static QByteArray Run(const QString& program, const QStringList& args) {
        QProcess p;
        p.start(program, args);
        EXPECT_TRUE(p.waitForFinished(30000)) << program.toStdString();
        EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
        return p.readAllStandardOutput();
    }
};

TEST_F(ListPrintsTest, TheDaysOpenEventsUnderThePageHead) {
    AddEvent(kDay, "Dentist", 0, QTime(9, 5));
    AddEvent(kDay, "Pay the gardener & the window cleaner", 2, QTime(14, 30));
    const qint32 done = AddEvent(kDay, "Already done", 0, QTime(8, 0));
    AddEvent(kDay.addDays(-1), "The day before");
    AddEvent(kDay.addDays(1), "The day after");
    AddEvent(kDay, QString(80, QChar('x')), 1, QTime(18, 0));
    {
        auto rs = Db().OpenRecordset("TBL1");
        rs->SetIndex("FLD1");
        rs->Seek("=", done);
        ASSERT_TRUE(rs->Edit());
        ASSERT_TRUE(rs->SetField("FLD6", 1));
        ASSERT_TRUE(rs->Update());
    }
    mv::PrintDayEvents(kDay);
    ASSERT_NE(mv::PrintPreviewForm(), nullptr);
    EXPECT_THAT(RecordedTexts(),
                ElementsAre("List of Events on 3/20/2026", "Printed By Tolvenmark Murvane", "Page No:1", "----",
                            "Time | Event | Reminder Type", "----", "9:5 AM | Dentist | No",
                            "2:30 PM | Pay the gardener & the window cleaner | Daily[On Time]",
                            "6:0 PM | " + QString(65, QChar('x')) + " | Yes[On Time]", "----"));
    // The head's sizes and places; the rows in the three columns.
    const auto title = mv::DecodePrintLine(mv::RecordedLines()[1]).at(0);
    EXPECT_EQ(title.FontSize, 14);
    EXPECT_EQ(title.Alignment, mv::PrintCentred);
    EXPECT_EQ(mv::DecodePrintLine(mv::RecordedLines()[2]).at(0).Alignment, mv::PrintRight);
    const auto row = mv::DecodePrintLine(mv::RecordedLines()[7]);
    ASSERT_EQ(row.size(), 3u);
    EXPECT_EQ(row[0].X, 10);
    EXPECT_EQ(row[1].X, 70);
    EXPECT_EQ(row[2].X, 540);
    EXPECT_EQ(row[2].Width, 104);
    mvtest::SaveScreenshot(mv::PrintPreviewForm(), "print_preview_day");
}

TEST_F(ListPrintsTest, RowsStopAboveTheBottomMarginAndEveryPageHasItsHead) {
    for (int i = 0; i < 150; ++i) AddEvent(kDay, QStringLiteral("Event %1").arg(i, 3, 10, QChar('0')), 0, QTime(9, 0));
    mv::PrintDayEvents(kDay);
    const QStringList texts = RecordedTexts();
    EXPECT_TRUE(texts.contains("Page No:2"));
    EXPECT_TRUE(texts.contains("Page No:3"));
    int breaks = 0;
    double bottom = mv::PrintPageBottom();
    for (qsizetype i = 0; i < mv::RecordedLines().size(); ++i) {
        const QString& line = mv::RecordedLines()[i];
        for (const mv::PrintRecord& r : mv::DecodePrintLine(line)) {
            EXPECT_GE(r.Y, 1);
            EXPECT_LT(r.Y, bottom) << r.Text.toStdString();
        }
        if (mv::PrintLineKindOf(line) != mv::PageBreakLine) continue;
        ++breaks;
        // A rule before the break, the next page's head after it, its title smaller.
        EXPECT_EQ(mv::PrintLineKindOf(mv::RecordedLines()[i - 1]), mv::RuleLine);
        const auto head = mv::DecodePrintLine(mv::RecordedLines()[i + 1]).at(0);
        EXPECT_EQ(head.Text, "List of Events on 3/20/2026");
        EXPECT_EQ(head.FontSize, 10);
        EXPECT_EQ(head.Y, 1);
    }
    EXPECT_EQ(breaks + 1, mv::PrintPageNumber());
    // In the preview the break is its line and a black bar: page down to the first one.
    mv::TForm* preview = mv::PrintPreviewForm();
    ASSERT_NE(preview, nullptr);
    qsizetype firstBreak = 0;
    while (mv::PrintLineKindOf(mv::RecordedLines()[firstBreak]) != mv::PageBreakLine) ++firstBreak;
    while (mv::PreviewFirstLine() + 8 < firstBreak) QTest::keyClick(preview->Text1[0], Qt::Key_Down);
    ASSERT_GT(mv::PreviewNextLine(), firstBreak + 1);
    mvtest::SaveScreenshot(preview, "print_preview_page_break");
    // Every event once, in order.
    QStringList events;
    for (const QString& t : texts)
        if (t.startsWith("9:0 AM | ")) events << t.section(" | ", 1, 1);
    ASSERT_EQ(events.size(), 150);
    EXPECT_EQ(events.first(), "Event 000");
    EXPECT_EQ(events.last(), "Event 149");
    EXPECT_TRUE(std::is_sorted(events.begin(), events.end()));
}

TEST_F(ListPrintsTest, PrintWritesTheDocumentAsAPdfWhenThereIsNoPrinter) {
    for (int i = 0; i < 70; ++i)
        AddEvent(kDay, QStringLiteral("Event %1 of the day").arg(i, 2, 10, QChar('0')), i % 3, QTime(8 + i / 10, i % 60));
    mv::TheSeams().printer = std::make_unique<mv::RealPrinter>(false);
    const QString pdf = dataDir() + "events.pdf";
    mvtest::FakeDialogs().QueueFile(pdf);

    mv::ShowRecordList(1, kDay);
    PressBar(5);
    mv::TForm* preview = mv::PrintPreviewForm();
    ASSERT_NE(preview, nullptr);
    Click(preview->MVButPicture1[1]);
    EXPECT_EQ(mv::PrintPreviewForm(), nullptr) << "printed: the preview closes";
    EXPECT_TRUE(mvtest::ModalAnswers::Boxes().empty()) << "no failure to tell";
    ASSERT_TRUE(QFile::exists(pdf));

    const QString text = QString::fromUtf8(Run("pdftotext", {"-layout", pdf, "-"}));
    const QStringList pages = text.split(QChar('\f'), Qt::SkipEmptyParts);
    ASSERT_GE(pages.size(), 2) << text.toStdString();
    for (qsizetype p = 0; p < pages.size(); ++p) {
        if (pages[p].trimmed().isEmpty()) continue;
        EXPECT_TRUE(pages[p].contains("List of Events on 3/20/2026")) << "page " << p;
        EXPECT_TRUE(pages[p].contains(QStringLiteral("Page No:%1").arg(p + 1))) << "page " << p;
        EXPECT_TRUE(pages[p].contains("Reminder Type")) << "page " << p;
    }
    EXPECT_TRUE(pages[0].contains("Continued On Next Page..")) << "the first page ends with the break";
    // Every event once, in the list's order, across the pages.
    qsizetype at = 0;
    for (int i = 0; i < 70; ++i) {
        const QString event = QStringLiteral("Event %1 of the day").arg(i, 2, 10, QChar('0'));
        const qsizetype found = text.indexOf(event, at);
        ASSERT_GE(found, 0) << event.toStdString() << " missing or out of order";
        EXPECT_EQ(text.indexOf(event, found + 1), -1) << event.toStdString() << " twice";
        at = found;
    }
    EXPECT_TRUE(pages[0].contains("8:0 AM")) << pages[0].toStdString();
    EXPECT_TRUE(pages[0].contains("Daily[On Time]"));

    // A picture of the first page to look at.
    QDir().mkpath(MURVANE_SCREENSHOT_DIR);
    const QString stem = QString(MURVANE_SCREENSHOT_DIR) + "/print_day_page1";
    Run("pdftoppm", {"-png", "-r", "60", "-f", "1", "-l", "1", "-singlefile", pdf, stem});
    QImage page(stem + ".png");
    ASSERT_FALSE(page.isNull());
    EXPECT_LT(page.width(), page.height()) << "a portrait page";
}

}  // namespace
