// The page engine: what it records for each item, how lines and pages are
// formed, and how the recording replays onto a printer (the recording fake).

#include <gmock/gmock.h>

#include "forms/Seams.h"
#include "printing/StdPrintProc.h"
#include "support/ModalAnswers.h"
#include "support/TestSupport.h"

// Defined at global scope, where QString lives, so gtest finds it and prints QString values in
// failures as quoted text.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace {

using ::testing::ElementsAre;
using PrintEngineTest = mvtest::AppFixture;

// Each case gives the item as passed and the X, size, alignment and style expected back. An X
// below 1 becomes 1, a size below 6 becomes 6, Alignment 1 means right and 2 means centred, and
// the style string is kept as given.
TEST_F(PrintEngineTest, EachItemIsRecordedAsTwelveFieldsWithItsRulesApplied) {
    struct Case {
        const char* name;
        mv::PrintItemSpec item;
        double x, size;
        int alignment;
        QString style;
    };
    const Case cases[] = {
        {"plain left", {.X = 12, .Y = 40, .Width = 60, .Height = 16, .Text = "9:5 AM", .FontName = "ARIAL", .FontSize = 10},
         12, 10, mv::PrintLeft, ""},
        {"X below 1 is 1", {.X = 0, .Text = "a", .FontSize = 8}, 1, 8, mv::PrintLeft, ""},
        {"negative X is 1", {.X = -30, .Text = "a", .FontSize = 8}, 1, 8, mv::PrintLeft, ""},
        {"size 6 stays 6", {.X = 5, .FontSize = 6}, 5, 6, mv::PrintLeft, ""},
        {"size below 6 is 6", {.X = 5, .FontSize = 3}, 5, 6, mv::PrintLeft, ""},
        {"right", {.X = 5, .FontSize = 7, .Alignment = 1}, 5, 7, mv::PrintRight, ""},
        {"centred", {.X = 5, .FontSize = 14, .Alignment = 2}, 5, 14, mv::PrintCentred, ""},
        {"underlined only", {.X = 5, .FontSize = 10, .FontStyle = "010"}, 5, 10, mv::PrintLeft, "010"},
    };
    for (const Case& c : cases) {
        mv::BeginPrint();
        mv::PrintItem(c.item);
        // BeginPrint leaves one empty line, so the first item's line is index 1.
        ASSERT_EQ(mv::RecordedLines().size(), 2) << c.name << ": the empty first line and the item's";
        const QString line = mv::RecordedLines()[1];
        // Twelve separators with one at the end means every one of the twelve fields is ended by
        // QChar(127).
        EXPECT_EQ(line.count(QChar(127)), 12) << c.name;
        EXPECT_TRUE(line.endsWith(QChar(127))) << c.name;
        const std::vector<mv::PrintRecord> records = mv::DecodePrintLine(line);
        ASSERT_EQ(records.size(), 1u) << c.name;
        EXPECT_EQ(records[0].X, c.x) << c.name;
        EXPECT_EQ(records[0].FontSize, c.size) << c.name;
        EXPECT_EQ(records[0].Alignment, c.alignment) << c.name;
        EXPECT_EQ(records[0].FontStyle, c.style) << c.name;
        EXPECT_EQ(records[0].Text, c.item.Text) << c.name;
    }
    // Numbers are decimal text, in field order.
    mv::BeginPrint();
    mv::PrintItem({.X = 12, .Y = 40.5, .Width = 60, .Height = 16, .Text = "Tea & cake", .ForeColor = 255,
                   .BackColor = mv::kWhite, .FontName = "ARIAL", .FontSize = 10, .Alignment = 1, .FontStyle = "1"});
    // Splitting on the trailing separator yields a thirteenth, empty part. Y keeps its fraction,
    // and the colours appear as plain decimals.
    EXPECT_EQ(mv::RecordedLines()[1].split(QChar(127)),
              (QStringList{"12", "40.5", "60", "16", "Tea & cake", "255", "16777215", "ARIAL", "10", "2050", "1", "0", ""}));
}

TEST_F(PrintEngineTest, ItemsOfKindOneJoinTheLastLineAndEveryOtherKindStartsOne) {
    mv::BeginPrint();
    // PrintItemOnNewLine starts a line even though the item's kind is SameLine; the next two items
    // join that line, the rule gets its own line, and the default-kind item starts the fourth.
    mv::PrintItemOnNewLine({.X = 10, .Text = "Time", .LineKind = mv::SameLine});  // always a new line
    mv::PrintItem({.X = 70, .Text = "Event", .LineKind = mv::SameLine});
    mv::PrintItem({.X = 540, .Text = "Reminder Type", .LineKind = mv::SameLine});
    mv::PrintRuleLine(100);
    mv::PrintItem({.X = 10, .Text = "9:5 AM"});
    ASSERT_EQ(mv::RecordedLines().size(), 4);
    QStringList texts;
    for (const mv::PrintRecord& r : mv::DecodePrintLine(mv::RecordedLines()[1])) texts << r.Text;
    EXPECT_EQ(texts, (QStringList{"Time", "Event", "Reminder Type"}));
    EXPECT_EQ(mv::PrintLineKindOf(mv::RecordedLines()[1]), mv::NewLine);
    EXPECT_EQ(mv::PrintLineKindOf(mv::RecordedLines()[2]), mv::RuleLine);
    EXPECT_EQ(mv::PrintLineKindOf(mv::RecordedLines()[3]), mv::NewLine);
    // An empty line counts as NewLine.
    EXPECT_EQ(mv::PrintLineKindOf(QString()), mv::NewLine);
    // Cutting three characters tears the last record, so only the first two decode.
    EXPECT_TRUE(mv::DecodePrintLine(mv::RecordedLines()[1].chopped(3)).size() == 2) << "a torn record is left out";

    // A new document starts from nothing.
    mv::SetPrintColumn(1, 10, 60);
    mv::SetPrintColumn(2, 70, 470);
    mv::SetPrintColumn(1, 5, 50);
    EXPECT_EQ(mv::PrintColumnLeft(1), 5);
    EXPECT_EQ(mv::PrintColumnWidth(2), 0) << "column 1 starts a new table";
    // BeginPrint clears both the recording and the columns.
    mv::BeginPrint();
    EXPECT_EQ(mv::RecordedLines(), QStringList{QString()});
    EXPECT_EQ(mv::PrintColumnLeft(1), 0);
}

TEST_F(PrintEngineTest, APageBreakIsARuleThenTheContinuedLineTenPixelsLower) {
    mv::BeginPrint();
    EXPECT_EQ(mv::PrintPageNumber(), 1);
    double y = 3000;
    // `y` is taken by reference: the rule is drawn at 3000, the continuation line at 3010, `y` is
    // left at 3010, and the page number goes from 1 to 2.
    mv::PrintPageBreak(y);
    EXPECT_EQ(y, 3010);
    EXPECT_EQ(mv::PrintPageNumber(), 2);
    ASSERT_EQ(mv::RecordedLines().size(), 3);
    const auto rule = mv::DecodePrintLine(mv::RecordedLines()[1]);
    const auto cont = mv::DecodePrintLine(mv::RecordedLines()[2]);
    ASSERT_EQ(rule.size(), 1u);
    ASSERT_EQ(cont.size(), 1u);
    EXPECT_EQ(rule[0].LineKind, mv::RuleLine);
    EXPECT_EQ(rule[0].Y, 3000);
    EXPECT_EQ(cont[0].LineKind, mv::PageBreakLine);
    EXPECT_EQ(cont[0].Y, 3010);
    EXPECT_EQ(cont[0].Text, "Continued On Next Page..");
}

TEST_F(PrintEngineTest, PageSetupScalesTheGridToAnA4PageWhateverThePaper) {
    // A letter-sized printer: the scale still comes from A4, the page end from the paper.
    mv::TheSeams().printer = std::make_unique<mv::FakePrinter>(QSizeF(2331, 3357), QSizeF(2400, 3000));
    mv::BeginPrint();
    // The grid spans 660 × 480 units, so each unit is 2331/660 device units across and 3357/480
    // down.
    EXPECT_DOUBLE_EQ(mv::PrintScaleX(), 2331 / 660.0);
    EXPECT_DOUBLE_EQ(mv::PrintScaleY(), 3357 / 480.0);
    mv::SetPrintMargins(0, 0, 100);
    // The page bottom comes from the paper height minus the bottom margin: 3000 - 100 = 2900.
    EXPECT_DOUBLE_EQ(mv::PrintPageBottom(), 2900);
}

TEST_F(PrintEngineTest, ReplayPlacesEveryItemAndStyleNeverCarriesOver) {
    // With column rules on, replay draws a vertical line at 68, two units short of where Under's
    // box ends and Plain begins (10 + 60 = 70), running down from Y 100 to one blank text height
    // minus 2 below it.
    mv::SetColumnRules(1);
    mv::BeginPrint();
    const double sx = mv::PrintScaleX();
    mv::PrintItem({.X = 10, .Y = 100, .Width = 60, .Height = 16, .Text = "Under", .FontName = "ARIAL",
                   .FontSize = 10, .FontStyle = "010"});
    mv::PrintItem({.X = 70, .Y = 100, .Width = 470, .Height = 16, .Text = "Plain", .FontName = "ARIAL",
                   .FontSize = 10, .LineKind = mv::SameLine});
    mv::PrintItem({.X = 0, .Y = 200, .Width = 200, .Height = 16, .Text = "Right", .FontName = "ARIAL", .FontSize = 10,
                   .Alignment = 1});
    double y = 300;
    mv::PrintPageBreak(y);
    mv::PrintItem({.X = 1, .Y = 1, .Width = 640, .Height = 16, .Text = "Next page", .FontName = "ARIAL",
                   .FontSize = 4, .FontStyle = "1"});
    mv::EndPrint();

    mv::FakePrinter& out = mvtest::FakePrinterOut();
    // EndPrint only records; nothing is sent to the printer until PrintRecordedPages replays the
    // recording.
    EXPECT_TRUE(out.Ops.isEmpty()) << "nothing reaches the printer while recording";
    ASSERT_TRUE(mv::PrintRecordedPages());

    QFont arial("ARIAL");
    arial.setPointSizeF(10);
    out.SetFont(arial);
    // X 0 was recorded as 1; right-aligned text ends 10 units before its box's edge.
    const double rightX = (1 + 200 - out.TextWidth("Right") / sx - 10) * sx;
    const double blank = out.TextHeight(" ");
    // Op coordinates are rounded integers, so each expected position is rounded the same way.
    auto n = [](double v) { return QString::number(std::lround(v)); };
    // X is scaled while Y is not. Under's "010" style does not carry over to Plain ("000"), the
    // continuation line prints at size 8, and "Next page" asked for size 4 but prints at size 6.
    EXPECT_THAT(out.Ops,
                ElementsAre("TEXT " + n(10 * sx) + " 100 ARIAL 10 010 0 Under",
                            "LINE " + n(68 * sx) + " 100 " + n(68 * sx) + " " + n(100 + blank - 2) + " 0",
                            "TEXT " + n(70 * sx) + " 100 ARIAL 10 000 0 Plain",
                            "TEXT " + n(rightX) + " 200 ARIAL 10 000 0 Right",
                            "LINE 0 300 " + n(640 * sx) + " 300 0",
                            "TEXT " + n(10 * sx) + " 310 ARIAL 8 000 0 Continued On Next Page..", "PAGE",
                            "TEXT " + n(1 * sx) + " 1 ARIAL 6 100 0 Next page", "END"));
    EXPECT_TRUE(mvtest::ModalAnswers::Boxes().empty());
}

TEST_F(PrintEngineTest, WithoutAPrinterTheUserChoosesAPdfFileAndAFailureIsTold) {
    mv::FakePrinter& out = mvtest::FakePrinterOut();
    out.Installed = false;
    mv::BeginPrint();
    mv::PrintItem({.X = 10, .Y = 1, .Text = "Dentist", .FontName = "ARIAL", .FontSize = 10});

    // Cancelled: nothing printed, nothing said.
    EXPECT_FALSE(mv::PrintRecordedPages());
    EXPECT_TRUE(out.Ops.isEmpty());
    ASSERT_EQ(mvtest::FakeDialogs().FileRequests.size(), 1u);
    const auto& asked = mvtest::FakeDialogs().FileRequests[0];
    EXPECT_TRUE(asked.proposed.endsWith("/Tolvenmark Murvane 2026-01-15 10-00-00.pdf")) << asked.proposed.toStdString();
    EXPECT_EQ(asked.filter, "PDF document|*.pdf");

    // Chosen without the extension: the file gets it; the next proposal is in the same folder.
    mvtest::FakeDialogs().QueueFile(dataDir() + "day");
    EXPECT_TRUE(mv::PrintRecordedPages());
    ASSERT_FALSE(out.Ops.isEmpty());
    EXPECT_EQ(out.Ops.first(), "PDF " + dataDir() + "day.pdf");
    EXPECT_EQ(out.Ops.last(), "END");
    EXPECT_TRUE(mvtest::ModalAnswers::Boxes().empty());
    EXPECT_TRUE(mv::ProposedPdfFile().startsWith(dataDir())) << mv::ProposedPdfFile().toStdString();

    // The file cannot be written: the user is told, never left guessing.
    out.FailEnd = true;
    mvtest::FakeDialogs().QueueFile(dataDir() + "day.pdf");
    mvtest::ModalAnswers::Queue({"Enter"});
    EXPECT_FALSE(mv::PrintRecordedPages());
    EXPECT_EQ(mvtest::ModalAnswers::Texts(),
              QStringList{"The List Could Not Be Saved As PDF: " + dataDir() + "day.pdf Could Not Be Written."});

    // A printer that reports an error is told too.
    out.Installed = true;
    mvtest::ModalAnswers::Queue({"Enter"});
    EXPECT_FALSE(mv::PrintRecordedPages());
    EXPECT_EQ(mvtest::ModalAnswers::Texts().last(), "The List Could Not Be Printed: The Printer Reported An Error.");
}

}  // namespace
