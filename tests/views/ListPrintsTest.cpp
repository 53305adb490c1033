// The events of a day and the lists of the view (notes, cards, the expense
// book's levels), printed: what the recording holds, where its pages end,
// and the document itself, printed to a PDF by the real printer and read
// back with pdftotext and pdftoppm (poppler-utils).

#include <QFile>
#include <QProcess>
#include <QTest>
#include <gmock/gmock.h>

#include "ViewFixture.h"
#include "forms/Seams.h"
#include "printing/PrintPreview.h"
#include "printing/StdPrintProc.h"
#include "views/ListKinds.h"
#include "views/ListPrints.h"

namespace {

using ::testing::ElementsAre;
// The day every event test in this file prints. Events on the days either side of it are added
// only to check that the day's print leaves them out.
const QDate kDay(2026, 3, 20);

// Adds readers of the print recording to the view fixture. Each test reads the recorded lines
// back, either decoded into items or as joined texts.
class ListPrintsTest : public mvtest::ViewFixture {
protected:
    // Closes any preview a test left open before the fixture's own teardown runs, so a preview
    // never outlives its test.
    void TearDown() override {
        mv::ClosePrintPreview();
        ViewFixture::TearDown();
    }
    // The texts of every recorded line, items joined by " | ".
    static QStringList RecordedTexts() {
        // Each recorded line becomes one string with its items joined by " | ". A rule line reads
        // as "----" and a line with no items is dropped. The expected lists below are written in
        // this form.
        QStringList out;
        for (const QString& line : mv::RecordedLines()) {
            QStringList items;
            for (const mv::PrintRecord& r : mv::DecodePrintLine(line))
                items << (r.LineKind == mv::RuleLine ? QStringLiteral("----") : r.Text);
            if (!items.isEmpty()) out << items.join(" | ");
        }
        return out;
    }
    // Ctrl+P in the list; the recorded texts of the preview it opens.
    QStringList PrintWithCtrlP() {
        // Ctrl+P goes to whichever list has the keys. For the events this opens the day's print,
        // and for the other kinds it prints the list itself.
        Key(Qt::Key_P, Qt::ControlModifier);
        EXPECT_NE(mv::PrintPreviewForm(), nullptr);
        return RecordedTexts();
    }
    // A small book: two groups, three ledgers, vouchers in March and April.
    void AddBook() {
        // The groups and ledgers are added in this order, and the expected rows list them in the
        // same order. The vouchers are added out of date order (April before March) so that the
        // printed date order comes from the list and not from the insertion order.
        const qint32 home = AddGroup("Home");
        const qint32 travel = AddGroup("Travel");
        const qint32 rent = AddLedger("Rent", home);
        const qint32 power = AddLedger("Power", home);
        const qint32 fares = AddLedger("Fares", travel);
        AddVoucher(rent, {2026, 4, 1}, 1200, "April rent");
        AddVoucher(rent, {2026, 3, 1}, 1200, "March rent");
        // The text holds an "&" and the amount has cents. Home's balance is then 2 × 1200 + 84.37
        // = 2,484.37, and the groups' total is 2,484.37 + 12.50 = 2,496.87.
        AddVoucher(power, {2026, 3, 10}, 84.37, "Meter & standing charge");
        AddVoucher(fares, {2026, 3, 5}, 12.5, "Bus");
    }
    // Runs a poppler tool; its standard output.
    static QByteArray Run(const QString& program, const QStringList& args) {
        // The process is started and waited for up to 30 seconds. A timeout or a non-zero exit
        // fails the test, with the tool's standard error as the message. The output is returned
        // either way.
        QProcess p;
        p.start(program, args);
        EXPECT_TRUE(p.waitForFinished(30000)) << program.toStdString();
        EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
        return p.readAllStandardOutput();
    }
};

TEST_F(ListPrintsTest, TheDaysOpenEventsUnderThePageHead) {
    // The events are added out of time order: "Dentist" at 9:05, then 14:30, 8:00 and 18:00. The
    // print lists them by time, and minutes are not zero-padded, so 9:05 prints as "9:5".
    AddEvent(kDay, "Dentist", 0, QTime(9, 5));
    AddEvent(kDay, "Pay the gardener & the window cleaner", 2, QTime(14, 30));
    const qint32 done = AddEvent(kDay, "Already done", 0, QTime(8, 0));
    AddEvent(kDay.addDays(-1), "The day before");
    AddEvent(kDay.addDays(1), "The day after");
    // An 80-character event text. The expected row shows only its first 65 characters.
    AddEvent(kDay, QString(80, QChar('x')), 1, QTime(18, 0));
    {
        // Sets FLD6 to 1 on the 8:00 event's record, the field the done check box sets in the
        // record list tests. That event is then missing from the expected print.
        auto rs = Db().OpenRecordset("TBL1");
        rs->SetIndex("FLD1");
        rs->Seek("=", done);
        ASSERT_TRUE(rs->Edit());
        ASSERT_TRUE(rs->SetField("FLD6", 1));
        ASSERT_TRUE(rs->Update());
    }
    mv::PrintDayEvents(kDay);
    ASSERT_NE(mv::PrintPreviewForm(), nullptr);
    // The reminder numbers read as 0 → "No", 2 → "Daily[On Time]" and 1 → "Yes[On Time]". A rule
    // closes the rows.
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
    // The numbers are padded to three digits ("Event 007"), so text order equals number order and
    // is_sorted can check the print's order.
    for (int i = 0; i < 150; ++i) AddEvent(kDay, QStringLiteral("Event %1").arg(i, 3, 10, QChar('0')), 0, QTime(9, 0));
    mv::PrintDayEvents(kDay);
    const QStringList texts = RecordedTexts();
    EXPECT_TRUE(texts.contains("Page No:2"));
    EXPECT_TRUE(texts.contains("Page No:3"));
    int breaks = 0;
    double bottom = mv::PrintPageBottom();
    // Every item on every page must lie between y 1 and the page bottom, so no row runs into the
    // bottom margin.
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
        // A page after the first repeats the title at size 10 and y 1, while the first page's
        // title is size 14.
        EXPECT_EQ(head.FontSize, 10);
        EXPECT_EQ(head.Y, 1);
    }
    // The page count is one more than the number of breaks. With 150 rows this is at least 3,
    // given the two "Page No" checks above.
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
    // The real printer replaces the seam's printer, and the queued file name answers the file
    // dialog, so printing writes this PDF.
    mv::TheSeams().printer = std::make_unique<mv::RealPrinter>(false);
    const QString pdf = dataDir() + "events.pdf";
    mvtest::FakeDialogs().QueueFile(pdf);

    mv::ShowRecordList(1, kDay);
    PressBar(5);
    mv::TForm* preview = mv::PrintPreviewForm();
    ASSERT_NE(preview, nullptr);
    // The preview's second picture button prints. A successful print closes the preview and shows
    // no message box.
    Click(preview->MVButPicture1[1]);
    EXPECT_EQ(mv::PrintPreviewForm(), nullptr) << "printed: the preview closes";
    EXPECT_TRUE(mvtest::ModalAnswers::Boxes().empty()) << "no failure to tell";
    ASSERT_TRUE(QFile::exists(pdf));

    const QString text = QString::fromUtf8(Run("pdftotext", {"-layout", pdf, "-"}));
    // pdftotext ends each page with a form feed. Splitting on it with SkipEmptyParts yields one
    // string per page, and pages with only blanks are skipped in the loop.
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
        // Each event is searched for from where the previous one was found, so an event out of
        // order fails. A second search from found + 1 catches a duplicate.
        const qsizetype found = text.indexOf(event, at);
        ASSERT_GE(found, 0) << event.toStdString() << " missing or out of order";
        EXPECT_EQ(text.indexOf(event, found + 1), -1) << event.toStdString() << " twice";
        at = found;
    }
    // Event 0 is at 8:00 with reminder 0, and event 2 has reminder 2, so both "8:0 AM" and
    // "Daily[On Time]" are on the first page.
    EXPECT_TRUE(pages[0].contains("8:0 AM")) << pages[0].toStdString();
    EXPECT_TRUE(pages[0].contains("Daily[On Time]"));

    // A picture of the first page to look at.
    QDir().mkpath(MURVANE_SCREENSHOT_DIR);
    const QString stem = QString(MURVANE_SCREENSHOT_DIR) + "/print_day_page1";
    // Renders only page 1, at 60 dpi, into stem + ".png". -singlefile leaves the page number out
    // of the name.
    Run("pdftoppm", {"-png", "-r", "60", "-f", "1", "-l", "1", "-singlefile", pdf, stem});
    QImage page(stem + ".png");
    ASSERT_FALSE(page.isNull());
    EXPECT_LT(page.width(), page.height()) << "a portrait page";
}

// Ctrl+P prints the list the view shows: its title, its columns and every
// row's cells in the list's order, the level's total last; the events'
// Ctrl+P is their "Print" button.
TEST_F(ListPrintsTest, CtrlPPrintsTheListAsTheViewShowsIt) {
    AddNote({2026, 3, 20}, "Call the bank");
    AddNote({2026, 3, 2}, "Book the hall");
    AddCard("Zed Plumbing", "555 0101");
    AddCard("Anna Baker", "anna@example.org");
    AddEvent(kDay, "Dentist", 0, QTime(9, 5));
    AddBook();
    // The lines after the title: the second head line, the page number and the rule under the
    // head.
    const QStringList head{"Printed By Tolvenmark Murvane", "Page No:1", "----"};
    struct Case {
        const char* name;
        int kind;
        std::function<void()> go;
        QStringList expected;  // after the title and the head's other lines
    };
    // The book cases each start from the groups. One Return opens the first group's ledgers
    // (Home), and two open the first ledger's vouchers (Rent). Notes are in date order and cards
    // in name order. Amounts have thousands separators, two decimals and a trailing space.
    const std::vector<Case> cases{
        {"notes", mv::kind::Notes, [] {},
         {"Date | Note", "----", "3/2/2026 8:0 AM |  Book the hall", "3/20/2026 8:0 AM |  Call the bank", "----"}},
        {"cards", mv::kind::Cards, [] {},
         {"Name | Ph No / Address / Email etc", "----", " Anna Baker |  anna@example.org",
          " Zed Plumbing |  555 0101", "----"}},
        {"groups", mv::kind::Groups, [] {},
         {"Name | Balance", "----", " Home | 2,484.37 ", " Travel | 12.50 ", "----", " Total | 2,496.87 ", "----"}},
        {"the ledgers of Home", mv::kind::Groups, [&] { Key(Qt::Key_Return); },
         {"Name | Balance", "----", " Rent | 2,400.00 ", " Power | 84.37 ", "----", " Total | 2,484.37 ", "----"}},
        {"the vouchers of Rent", mv::kind::Groups, [&] { Key(Qt::Key_Return); Key(Qt::Key_Return); },
         {"Date | Narration | Amount", "----", " 3/1/2026 |  March rent | 1,200.00 ",
          " 4/1/2026 |  April rent | 1,200.00 ", "----", " Total |  | 2,400.00 ", "----"}},
        {"the events: the day's print", mv::kind::Events, [] {},
         {"Time | Event | Reminder Type", "----", "9:5 AM | Dentist | No", "----"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        mv::ShowRecordList(c.kind, kDay);
        c.go();
        // The title bar's caption is the printed title for every kind except the events, whose
        // Ctrl+P is the day's print.
        const QString title = mv::RecordListTitleBar()->MVButPicture1[1]->Tag;
        const QStringList texts = PrintWithCtrlP();
        ASSERT_FALSE(texts.isEmpty());
        EXPECT_EQ(texts.first(), c.kind == mv::kind::Events ? QStringLiteral("List of Events on 3/20/2026") : title);
        EXPECT_EQ(texts.mid(1), head + c.expected);
        // The columns share the page; amounts end at the last one's right edge,
        // inside the width the preview shows.
        const auto titles = mv::DecodePrintLine(mv::RecordedLines()[5]);
        if (c.kind != mv::kind::Events) {
            EXPECT_NEAR(titles.back().X + titles.back().Width, 630, 0.01);
            EXPECT_EQ(titles.back().Alignment, c.kind >= mv::kind::Ledgers ? mv::PrintRight : mv::PrintLeft);
        }
        // Each case reopens the view, so the Return keys of the next case start from the groups
        // again.
        mv::CloseRecordList();
    }
}

// A long list breaks into pages, each with the list's head, every row once
// and in order; the level's total ends the last page.
TEST_F(ListPrintsTest, ALongListBreaksIntoPagesEachWithTheHead) {
    const qint32 group = AddGroup("Shop");
    const qint32 ledger = AddLedger("Market", group);
    // Voucher i falls on day i after the first of January and is worth 0.01 × (i + 1). The date
    // order is therefore the index order, and the total is 0.01 × 120 × 121 / 2 = 72.60.
    for (int i = 0; i < 120; ++i) AddVoucher(ledger, QDate(2026, 1, 1).addDays(i), 0.01 * (i + 1), QStringLiteral("Item %1").arg(i, 3, 10, QChar('0')));
    mv::ShowRecordList(mv::kind::Groups, kDay);
    Key(Qt::Key_Return);
    Key(Qt::Key_Return);
    const QStringList texts = PrintWithCtrlP();
    ASSERT_GE(mv::PrintPageNumber(), 2);
    for (int page = 1; page <= mv::PrintPageNumber(); ++page) {
        // On each page the title is two lines above "Page No:N" and the column headings two lines
        // below it, with a rule between.
        const qsizetype at = texts.indexOf(QStringLiteral("Page No:%1").arg(page));
        ASSERT_GE(at, 2) << "page " << page;
        EXPECT_EQ(texts[at - 2], "Voucher List For Market") << "page " << page;
        EXPECT_EQ(texts[at + 2], "Date | Narration | Amount") << "page " << page;
    }
    QStringList items;
    for (const QString& t : texts)
        if (t.contains(" |  Item ")) items << t.section(" | ", 1, 1).trimmed();
    ASSERT_EQ(items.size(), 120);
    for (int i = 0; i < 120; ++i) EXPECT_EQ(items[i], QStringLiteral("Item %1").arg(i, 3, 10, QChar('0')));
    // The last text is the closing rule, so the total is the one before it.
    EXPECT_EQ(texts[texts.size() - 2], " Total |  | 72.60 ") << "the sum of 0.01 to 1.20";
    for (const QString& line : mv::RecordedLines())
        for (const mv::PrintRecord& r : mv::DecodePrintLine(line)) EXPECT_LT(r.Y, mv::PrintPageBottom());
}

// With a date range the head names it and each level's rows and total are
// the range's.
TEST_F(ListPrintsTest, WithADateRangeTheHeadShowsItAndTheTotalIsTheRangeTotal) {
    AddBook();
    mv::ShowRecordList(mv::kind::Groups, kDay);
    // Only March's vouchers count. The April rent drops out, so Rent is 1,200.00, Home is 1,200 +
    // 84.37 = 1,284.37 and the total is 1,296.87.
    ChooseRange("1/Mar/2026", "31/Mar/2026");
    struct Case {
        const char* name;
        std::function<void()> go;
        QString title;
        QStringList rows;
    };
    // The cases run one after the other in one open view. Each Return goes one level deeper from
    // where the previous case left off: groups, then Home's ledgers, then Rent's vouchers.
    const std::vector<Case> cases{
        {"groups", [] {}, "List of Groups 3/1/2026 To 3/31/2026",
         {" Home | 1,284.37 ", " Travel | 12.50 ", "----", " Total | 1,296.87 "}},
        {"the ledgers of Home", [&] { Key(Qt::Key_Return); }, "List of Ledgers of Home 3/1/2026 To 3/31/2026",
         {" Rent | 1,200.00 ", " Power | 84.37 ", "----", " Total | 1,284.37 "}},
        {"the vouchers of Rent", [&] { Key(Qt::Key_Return); }, "Voucher List For Rent 3/1/2026 To 3/31/2026",
         {" 3/1/2026 |  March rent | 1,200.00 ", "----", " Total |  | 1,200.00 "}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.go();
        const QStringList texts = PrintWithCtrlP();
        ASSERT_GE(texts.size(), 7);
        EXPECT_EQ(texts.first(), c.title);
        // Skips the six head lines (title, second head line, page number, rule, column headings,
        // rule) and the closing rule, leaving the rows and the total.
        EXPECT_EQ(texts.mid(6, texts.size() - 7), c.rows);
        // The preview is closed before the next case's Return, so the key reaches the list.
        mv::ClosePrintPreview();
    }
}

// A level of the book printed to a PDF: the head, the rows and the total
// read back from the document in order.
TEST_F(ListPrintsTest, AVoucherListPrintsToAPdf) {
    AddBook();
    mv::TheSeams().printer = std::make_unique<mv::RealPrinter>(false);
    const QString pdf = dataDir() + "vouchers.pdf";
    mvtest::FakeDialogs().QueueFile(pdf);
    mv::ShowRecordList(mv::kind::Groups, kDay);
    // Return opens Home's ledgers, Down moves from Rent to Power, and Return opens Power's
    // vouchers.
    Key(Qt::Key_Return);
    Key(Qt::Key_Down);
    Key(Qt::Key_Return);  // Power
    PrintWithCtrlP();
    mv::TForm* preview = mv::PrintPreviewForm();
    ASSERT_NE(preview, nullptr);
    mvtest::SaveScreenshot(preview, "print_preview_vouchers");
    Click(preview->MVButPicture1[1]);
    ASSERT_TRUE(QFile::exists(pdf));
    const QString text = QString::fromUtf8(Run("pdftotext", {"-layout", pdf, "-"}));
    qsizetype at = 0;
    for (const char* expected : {"Voucher List For Power", "Printed By Tolvenmark Murvane", "Page No:1", "Narration",
                                 "3/10/2026", "Meter & standing charge", "84.37", "Total", "84.37"}) {
        const qsizetype found = text.indexOf(QLatin1String(expected), at);
        ASSERT_GE(found, 0) << expected << " missing or out of order in\n" << text.toStdString();
        // Searching on from found + 1 lets "84.37" be found twice, first in the row and then in
        // the total.
        at = found + 1;
    }
}

}  // namespace
