// The widget-free arithmetic of lists: layout values, paging moves, the
// row search with its wrap-around and the sorted search of record lists.
#include <QStringList>
#include <map>
#include <gtest/gtest.h>

#include "lists/MenuCells.h"
#include "lists/MenuPaging.h"
#include "lists/MenuSearch.h"

namespace {

using mv::MenuPager;
using mv::PromptMove;

// Records which record is drawn into which row, highlighted or not.
class RecordingPainter final : public mv::MenuRowPainter {
public:
    // Registering in the constructor means every draw the pager makes from then on is recorded.
    // The painter reads the pager's current PromptRow and Ci at each callback, so it records
    // wherever the pager stands at that moment.
    explicit RecordingPainter(MenuPager& pager) : pager_(pager) { pager.SetPainter(this); }
    // Rows are keyed by the pager's PromptRow, which counts from 1 in these tests: the first row
    // is 1 and the last of a 10-row page is 10. A redraw of a row overwrites what was recorded
    // there before.
    void DrawPromptRow(bool highlighted) override {
        rows[pager_.PromptRow] = pager_.Ci;
        // Only the latest highlighted draw is kept, so lit shows where the prompt was drawn most
        // recently.
        if (highlighted) lit = {pager_.PromptRow, pager_.Ci};
    }
    void PageFilled() override { ++fills; }
    // Clearing lets Page() describe just the rows drawn since the last clear, with no leftovers
    // from an earlier page.
    void ClearCells() override { rows.clear(); }
    void PromptMoved() override {}
    // The record shown in each page row, top to bottom.
    std::vector<qint32> Page() const {
        std::vector<qint32> out;
        for (const auto& [row, ci] : rows) out.push_back(ci);
        return out;
    }
    std::map<int, qint32> rows;
    // {0, -1} holds until the first highlighted draw.
    std::pair<int, qint32> lit{0, -1};
    // Counts whole-page fills, so a test can show that a move at an end of the list did not refill
    // the page.
    int fills = 0;
private:
    MenuPager& pager_;
};

// Only Count and PageRows are set; Ci, PromptRow and TopIndex keep their defaults until Show or a
// move sets them.
MenuPager ShownPager(qint32 count, int pageRows) {
    MenuPager p;
    p.Count = count;
    p.PageRows = pageRows;
    return p;
}

// FillPage fills from the current Ci and leaves Ci elsewhere (the LineUp test resets it after
// filling). The prompt therefore goes to the top before the fill, so the page starts at record 0,
// and again after it, to put the prompt back on record 0 and row 1.
void Show(MenuPager& p) {
    p.MovePrompt(PromptMove::Top);
    p.FillPage();
    p.MovePrompt(PromptMove::Top);
}

// Both ends are included: Range(9, 18) holds ten values, and a from greater than to gives an empty
// vector.
std::vector<qint32> Range(qint32 from, qint32 to) {
    std::vector<qint32> out;
    for (qint32 i = from; i <= to; ++i) out.push_back(i);
    return out;
}

// With 25 records and 10 rows, the first PageDown only moves the prompt to the page's last row
// (record 9, row 10). The second steps rows - 1 = 9 records, to 18, and scrolls so that record
// stays on the last row, with the page starting at 18 - 9 = 9.
TEST(MenuPager, PageDownTwiceFromTheTopLandsOnTheLastRow) {
    MenuPager p = ShownPager(25, 10);
    RecordingPainter paint(p);
    Show(p);
    p.PageDown();
    EXPECT_EQ(p.Ci, 9);
    EXPECT_EQ(p.PromptRow, 10);
    EXPECT_EQ(p.TopIndex, 0);
    p.PageDown();
    EXPECT_EQ(p.Ci, 18);
    EXPECT_EQ(p.PromptRow, 10);
    EXPECT_EQ(p.TopIndex, 9);
    EXPECT_EQ(paint.Page(), Range(9, 18));
    EXPECT_EQ(paint.lit, std::make_pair(10, qint32(18)));
}

// The page is set up by hand at records 10..19 with the prompt on row 1. Moving up from the first
// row scrolls the page back by one record instead of moving the prompt, so the rows show 9..18 and
// row 1 stays lit.
TEST(MenuPager, LineUpOnTheFirstRowRedrawsFromTheRecordBefore) {
    MenuPager p = ShownPager(25, 10);
    RecordingPainter paint(p);
    p.Ci = 10;
    p.FillPage();
    p.Ci = 10;
    p.PromptRow = 1;
    // FillPage starts the page at the Ci it was given, which is why TopIndex is 10 here.
    ASSERT_EQ(p.TopIndex, 10);
    p.LineUp();
    EXPECT_EQ(p.Ci, 9);
    EXPECT_EQ(p.PromptRow, 1);
    EXPECT_EQ(p.TopIndex, 9);
    EXPECT_EQ(paint.Page(), Range(9, 18));
    EXPECT_EQ(paint.lit, std::make_pair(1, qint32(9)));
}

// With 12 records in 5 rows, four LineDowns walk the prompt from row 1 to row 5 without scrolling.
// Last then puts record 11 on the last row, with the page starting at 12 - 5 = 7.
TEST(MenuPager, LineMovesInsideAndAtTheEdgesOfThePage) {
    MenuPager p = ShownPager(12, 5);
    RecordingPainter paint(p);
    Show(p);
    for (int i = 0; i < 4; ++i) p.LineDown();
    EXPECT_EQ(p.Ci, 4);
    EXPECT_EQ(p.PromptRow, 5);
    EXPECT_EQ(p.TopIndex, 0);
    p.LineDown();  // on the last row the page scrolls by one record
    EXPECT_EQ(p.Ci, 5);
    EXPECT_EQ(p.PromptRow, 5);
    EXPECT_EQ(p.TopIndex, 1);
    EXPECT_EQ(paint.Page(), Range(1, 5));
    p.Last();
    EXPECT_EQ(p.Ci, 11);
    EXPECT_EQ(p.TopIndex, 7);
    // Snapshot of the fill count: if the moves below at record 11 redrew the page, fills would
    // grow.
    const int fills = paint.fills;
    p.LineDown();  // nothing at the last record
    p.PageDown();
    EXPECT_EQ(p.Ci, 11);
    EXPECT_EQ(paint.fills, fills);
    p.First();
    EXPECT_EQ(p.Ci, 0);
    EXPECT_EQ(p.TopIndex, 0);
    // At record 0, neither LineUp nor PageUp moves, and the prompt stays on row 1.
    p.LineUp();  // nothing at record 0
    p.PageUp();
    EXPECT_EQ(p.Ci, 0);
    EXPECT_EQ(p.PromptRow, 1);
}

// From record 24 on the last row, PageUp steps back 9 records to 15 and puts it on the first row,
// so the page begins there. Further steps cannot go below record 0 and end at the top of the list.
TEST(MenuPager, PageUpPutsTheRecordOnTheFirstRow) {
    MenuPager p = ShownPager(25, 10);
    RecordingPainter paint(p);
    Show(p);
    p.Last();
    ASSERT_EQ(p.Ci, 24);
    p.PageUp();
    EXPECT_EQ(p.Ci, 15);
    EXPECT_EQ(p.PromptRow, 1);
    EXPECT_EQ(p.TopIndex, 15);
    p.PageUp();
    p.PageUp();
    EXPECT_EQ(p.Ci, 0);
    EXPECT_EQ(p.TopIndex, 0);
}

// With one row, a step of at least one record still moves: 0 to 1 on PageDown, and back to 0 on
// PageUp.
TEST(MenuPager, PageMovesWithOneRowPerPageStillMove) {
    // A page step of "rows - 1" would be 0 here and the keys would do nothing.
    MenuPager p = ShownPager(5, 1);
    RecordingPainter paint(p);
    Show(p);
    p.PageDown();
    EXPECT_EQ(p.Ci, 1);
    EXPECT_EQ(p.TopIndex, 1);
    p.PageUp();
    EXPECT_EQ(p.Ci, 0);
}

// ShowRecord clamps n into 0..Count-1 and then picks the row. A record within the first page keeps
// the page at 0 and sits on row n + 1. A record whose page would run past the last record goes on
// the last row (20 gives TopIndex 20 - 9 = 11). Any other record starts the page on row 1.
TEST(MenuPager, ShowRecordPlacesThePromptByWhereTheRecordLies) {
    struct Case {
        const char* name;
        qint32 n;
        qint32 ci, top;
        int row;
    };
    const Case cases[] = {
        {"on the first page: row n + 1", 4, 4, 0, 5},
        {"in the middle: first row", 12, 12, 12, 1},
        {"on the last page: last row", 20, 20, 11, 10},
        {"past the end: the last record", 99, 24, 15, 10},
        {"below zero: the first record", -3, 0, 0, 1},
    };
    // A fresh pager and painter for each case keep one ShowRecord from deciding where the next one
    // starts.
    for (const auto& c : cases) {
        MenuPager p = ShownPager(25, 10);
        RecordingPainter paint(p);
        Show(p);
        p.ShowRecord(c.n);
        EXPECT_EQ(p.Ci, c.ci) << c.name;
        EXPECT_EQ(p.TopIndex, c.top) << c.name;
        EXPECT_EQ(p.PromptRow, c.row) << c.name;
        EXPECT_EQ(paint.lit, std::make_pair(c.row, c.ci)) << c.name;
    }
}

// After ShowRecord(12) the page starts at 12 with the prompt on row 1. LineDown moves the prompt
// to record 13 on row 2, and Refresh redraws 12..21 without moving the prompt.
TEST(MenuPager, RefreshKeepsThePrompt) {
    MenuPager p = ShownPager(25, 10);
    RecordingPainter paint(p);
    Show(p);
    p.ShowRecord(12);
    p.LineDown();
    p.Refresh();
    EXPECT_EQ(p.Ci, 13);
    EXPECT_EQ(p.PromptRow, 2);
    EXPECT_EQ(paint.Page(), Range(12, 21));
}

// Right after Show, 25 - 10 = 15 records lie below the page and none above. At the last record the
// page covers 15..24, leaving 15 above. A count of zero gives an empty text.
TEST(MenuPager, ZoneCountsAndTexts) {
    MenuPager p = ShownPager(25, 10);
    RecordingPainter paint(p);
    Show(p);
    EXPECT_EQ(mv::DownZoneText(p.RecordsBelow()), " 15 ..Down");
    EXPECT_EQ(mv::UpZoneText(p.RecordsAbove()), "");
    p.Last();
    EXPECT_EQ(mv::UpZoneText(p.RecordsAbove()), " 15 ..Up");
    EXPECT_EQ(mv::DownZoneText(p.RecordsBelow()), "");
}

// With no records and no rows, the moves draw nothing. Even ShowRecord(3) leaves Ci at 0.
TEST(MenuPager, EmptyListDrawsNothing) {
    MenuPager p = ShownPager(0, 0);
    RecordingPainter paint(p);
    Show(p);
    p.LineDown();
    p.Last();
    p.ShowRecord(3);
    EXPECT_TRUE(paint.rows.empty());
    EXPECT_EQ(p.Ci, 0);
}

// ---- layout ----------------------------------------------------------------

mv::MenuLayoutInput Input(qint32 records, int width = 200, int fieldWidths = 150) {
    mv::MenuLayoutInput in;
    in.TitleBlankHeight = 15;
    in.RowBlankHeight = 15;  // rows 16 high
    in.ShowTitles = true;
    in.MenuWidth = width;
    in.MenuHeight = 16 + 30 + 10 * 20;  // room for exactly 10 rows with a gap of 4
    in.RowGap = 4;
    in.ScrollBarSize = 20;
    // 150 is narrower than the default width of 200, so by default no horizontal bar is needed.
    in.FieldWidthSum = fieldWidths;
    in.RecordCount = records;
    return in;
}

TEST(MenuLayout, RowsPerPageAndBars) {
    struct Case {
        const char* name;
        mv::MenuLayoutInput in;
        int pageRows;
        int vbar, hbar;
    };
    // Without titles, a height of 95 gives the 4 rows expected below, and 40 records still need
    // the vertical bar.
    mv::MenuLayoutInput noTitles = Input(40);
    noTitles.ShowTitles = false;
    noTitles.MenuHeight = 95;
    // 15 high is less than one 16-high row, so no row fits and the layout is not shown, though the
    // bar width is still reported.
    mv::MenuLayoutInput tooSmall = Input(40);
    tooSmall.ShowTitles = false;
    tooSmall.MenuHeight = 15;
    // In the 185 case the fields alone fit in 200, but 185 plus the 20 of the vertical bar is 205.
    // The horizontal bar is therefore added too and takes the room of one row, leaving 9.
    const Case cases[] = {
        {"3 records in room for 10: 3 rows, no bar", Input(3), 3, 0, 0},
        {"25 records: a page of 10 and a bar", Input(25), 10, 20, 0},
        {"fields wider than the window take a row's room for the bar", Input(25, 200, 400), 9, 20, 20},
        {"the bar itself can push the fields over", Input(25, 200, 185), 9, 20, 20},
        {"without titles the whole height is rows", noTitles, 4, 20, 0},
        {"no room for one row", tooSmall, 0, 20, 0},
    };
    for (const auto& c : cases) {
        const mv::MenuLayout l = mv::ComputeMenuLayout(c.in);
        EXPECT_EQ(l.PageRows, c.pageRows) << c.name;
        EXPECT_EQ(l.VertBarWidth, c.vbar) << c.name;
        EXPECT_EQ(l.HorzBarHeight, c.hbar) << c.name;
        // Shown is true exactly when at least one row fits.
        EXPECT_EQ(l.Shown, c.pageRows > 0) << c.name;
    }
}

// A list with titles is never lower than 70, so a height of 40 becomes 70. Rows start below the
// 16-high title at 31 and follow every 20 (a 16-high row plus a gap of 4). Without titles the
// height stays 40 and rows start at 0, so row 2 is at 40.
TEST(MenuLayout, HeightsRowTopsAndMinimumHeight) {
    mv::MenuLayoutInput in = Input(25);
    in.MenuHeight = 40;
    mv::MenuLayout l = mv::ComputeMenuLayout(in);
    EXPECT_EQ(l.ListHeight, 70);  // with titles at least 70
    EXPECT_EQ(l.TitleHeight, 16);
    EXPECT_EQ(l.RowHeight, 16);
    EXPECT_EQ(l.RowTop(0), 31);
    EXPECT_EQ(l.RowTop(2), 31 + 2 * 20);
    in.ShowTitles = false;
    l = mv::ComputeMenuLayout(in);
    EXPECT_EQ(l.ListHeight, 40);
    EXPECT_EQ(l.TitleHeight, 0);
    EXPECT_EQ(l.RowTop(2), 40);
}

TEST(MenuLayout, ThumbOfManyRecordsIsTwentyHigh) {
    const mv::MenuLayout l = mv::ComputeMenuLayout(Input(200));
    ASSERT_EQ(l.PageRows, 10);
    // With 190 records off a 10-row page, the thumb is 20 high.
    EXPECT_EQ(l.VThumbHeight(200), 20);
    // Few records off the page: 5 shorter for each.
    EXPECT_EQ(l.VThumbHeight(12), (l.ListHeight - 15) - (l.TitleHeight + 20) - 10);
}

// The travel covers the records past the first page. With the prompt flag set, record 9 (the last
// on the first page) is at 0 and record 199 is at the full free travel. Without the flag, record
// 95 of the 200 - 10 = 190 lies halfway along.
TEST(MenuLayout, ThumbFollowsThePromptBetweenTheEndLines) {
    const mv::MenuLayout l = mv::ComputeMenuLayout(Input(200));
    const double free = l.VFreeTravel(200);
    EXPECT_DOUBLE_EQ(mv::VThumbOffset(l, 200, 9, true), 0);     // last row of the first page
    EXPECT_DOUBLE_EQ(mv::VThumbOffset(l, 200, 199, true), free);  // the last record
    EXPECT_DOUBLE_EQ(mv::VThumbOffset(l, 200, 0, false), 0);
    EXPECT_NEAR(mv::VThumbOffset(l, 200, 95, false), free * 95 / 190, 1e-9);
    // Dragging: the top is record 0, the bottom the end; down adds a page and one.
    EXPECT_EQ(mv::DraggedRecord(200, 10, 0, free, false), 0);
    EXPECT_EQ(mv::DraggedRecord(200, 10, free, free, true), 200);
    EXPECT_EQ(mv::DraggedRecord(200, 10, free / 2, free, true), 95 + 11);
}

// A larger argument gives a narrower thumb: 4 leaves 235 on a 300-wide list, while 60 gives 20.
TEST(MenuLayout, HorizontalThumbWidthStaysWithinTheTrack) {
    mv::MenuLayout l = mv::ComputeMenuLayout(Input(25, 300, 600));
    EXPECT_EQ(l.HThumbWidth(4), 300 - 40 - 25);
    EXPECT_EQ(l.HThumbWidth(60), 20);
}

// ---- search ----------------------------------------------------------------

TEST(MenuSearch, RowSearchWalksThroughMatchesAndWraps) {
    // Two names begin with S, so a search for S always has somewhere to go. Banana and Cherry are
    // rows that match only themselves.
    const QStringList rows{"Apple", "Statistics", "Banana", "Settings", "Cherry"};
    const auto text = [&](qint32 i) { return rows.at(i); };
    struct Case {
        const char* name;
        qint32 current;
        QString s;
        qint32 found;
    };
    // The search starts after the current row, wraps, and ignores case. A single letter moves on
    // even when the current row matches, while a longer text stays on a matching current row. When
    // nothing else matches, the wrap comes back to the current row; -1 means no row matches at
    // all.
    const Case cases[] = {
        {"first S after the current row", 0, "S", 1},
        {"the next S", 1, "S", 3},
        {"wraps to the top", 3, "s", 1},
        {"a longer text already on the current row stays", 3, "se", 3},
        {"a single letter never stays", 1, "S", 3},
        {"nothing begins with Z", 2, "Z", -1},
        {"only the current row matches: found again after the wrap", 2, "B", 2},
    };
    for (const auto& c : cases) EXPECT_EQ(mv::SearchRowsIndex(text, rows.size(), c.current, c.s), c.found) << c.name;
}

// Zero-padded numbers keep text order equal to number order, so the list is in the sorted order
// the search needs.
TEST(MenuSearch, SortedSearchFindsTheFirstMatchAnywhere) {
    QStringList names;
    for (int i = 0; i < 1000; ++i) names << QStringLiteral("NAME %1").arg(i, 4, 10, QChar('0'));
    // A longer name at 930 checks that a prefix counts as a match, not only an equal text; it
    // still sorts between 0929 and 0931.
    names[930] = "NAME 0930 SMITH";
    const auto upper = [&](qint32 i) { return names.at(i); };
    EXPECT_EQ(mv::SearchSortedIndex(upper, names.size(), "NAME 0930"), 930);
    EXPECT_EQ(mv::SearchSortedIndex(upper, names.size(), "NAME 0000"), 0);
    EXPECT_EQ(mv::SearchSortedIndex(upper, names.size(), "NAME 0999"), 999);
    EXPECT_EQ(mv::SearchSortedIndex(upper, names.size(), "NAME 05"), 500);  // the first of many
    // A text longer than any name finds nothing.
    EXPECT_EQ(mv::SearchSortedIndex(upper, names.size(), "NAME 0930 X"), -1);
    EXPECT_EQ(mv::SearchSortedIndex(upper, names.size(), "ZZ"), -1);
    // Each read of a row goes through the counter, so the bound below caps the whole search at 41
    // of the 1000 rows.
    int reads = 0;
    const auto counted = [&](qint32 i) { ++reads; return names.at(i); };
    mv::SearchSortedIndex(counted, names.size(), "NAME 0700");
    EXPECT_LE(reads, 20 + 21);  // the probes and the scan either side
}

// CompleteWord keeps the name's own case and extends the first n characters to the end of the word
// they reach into, then adds one blank. When no blank is left in the name, it gives the whole name
// and a blank.
TEST(MenuSearch, WordCompletionGoesToTheEndOfTheCurrentWord) {
    EXPECT_EQ(mv::CompleteWord("John Smith", 3), "John ");         // "JO" and a blank
    EXPECT_EQ(mv::CompleteWord("John Smith", 5), "John ");         // "JOHN " stays
    EXPECT_EQ(mv::CompleteWord("John Smith", 6), "John Smith ");   // the last word: the whole name
    EXPECT_EQ(mv::CompleteWord("Madonna", 2), "Madonna ");
}

// ---- cell texts ------------------------------------------------------------

TEST(MenuCells, MenuCellTexts) {
    struct Case {
        const char* name;
        mv::FieldType type;
        QString stored;
        int align;
        QString text;
    };
    // Align 0 is left, 1 right and 2 centred. An Amount is shown with thousands separators and two
    // decimals; a value that is zero, not a number or blank shows as an empty cell.
    const Case cases[] = {
        {"left-aligned text gets a blank in front", mv::FieldType::Text, "Exit", 0, " Exit"},
        {"right-aligned text a blank behind", mv::FieldType::Text, "Exit", 1, "Exit "},
        {"centred text as stored", mv::FieldType::Date, "Exit", 2, "Exit"},
        {"an amount", mv::FieldType::Amount, "1234.5", 1, "1,234.50 "},
        {"zero shows empty", mv::FieldType::Amount, "0", 2, ""},
        {"non-numeric shows empty", mv::FieldType::Amount, "abc", 2, ""},
        {"blank shows empty", mv::FieldType::Amount, "", 2, ""},
    };
    for (const auto& c : cases) EXPECT_EQ(mv::MenuCellText(c.type, c.stored, c.align), c.text) << c.name;
}

// A null Amount gives a single blank. Amounts end in a blank, while dates begin with one and are
// shown as month/day/year without leading zeros.
TEST(MenuCells, RecordAndComputedCellTexts) {
    EXPECT_EQ(mv::RecordCellText(mv::FieldType::Text, QVariant("Smith")), " Smith");
    EXPECT_EQ(mv::RecordCellText(mv::FieldType::Amount, QVariant()), " ");
    EXPECT_EQ(mv::RecordCellText(mv::FieldType::Amount, QVariant(-12.5)), "-12.50 ");
    EXPECT_EQ(mv::RecordCellText(mv::FieldType::Date, QVariant("2026-03-15")), " 3/15/2026");
    std::map<QString, QVariant> record{{"FLD2", "2026-01-20"}, {"FLD3", "Dentist"}, {"FLD4", 2},
                                       {"FLD6", 1}, {"FLD7", "21:05:00"}};
    // Fields that are not in the record read as a null QVariant.
    const auto field = [&](const QString& n) { return record.count(n) ? record[n] : QVariant(); };
    // The event on 1/20 is 5 days after today and 5 days before 1/25, giving (5) and (-5).
    const QDate today(2026, 1, 15);
    int done = -1;
    // Minutes are not padded, so 21:05 shows as 9:5 PM. done receives the FLD6 value.
    EXPECT_EQ(mv::ComputedCellText("GETDATEWITHTIME", field, today, &done), " Tue,1/20/2026 9:5 PM");
    EXPECT_EQ(done, 1);
    EXPECT_EQ(mv::ComputedCellText("GETEVENTWITHDAYS", field, today, nullptr), "(5) Dentist");
    EXPECT_EQ(mv::ComputedCellText("GETEVENTWITHDAYS", field, QDate(2026, 1, 25), nullptr), "(-5) Dentist");
    EXPECT_EQ(mv::ComputedCellText("GETREMINDTYPE", field, today, nullptr), "Daily[On Time]");
    // The note form leaves out the weekday and the leading blank.
    EXPECT_EQ(mv::ComputedCellText("GETDATEWITHTIMEForNOTE", field, today, nullptr), "1/20/2026 9:5 PM");
    record["FLD6"] = 0;
    record["FLD7"] = "00:00:00";
    // Midnight shows as 12:0 AM, and done follows FLD6 down to 0.
    EXPECT_EQ(mv::ComputedCellText("GETDATEWITHTIME", field, today, &done), " Tue,1/20/2026 12:0 AM");
    EXPECT_EQ(done, 0);
    // kZeroBalance shows empty. Otherwise the blank of a balance goes in front when left-aligned
    // (0) and behind when right-aligned (1).
    EXPECT_EQ(mv::BalanceCellText(mv::kZeroBalance, 1), "");
    EXPECT_EQ(mv::BalanceCellText(1500, 0), " 1,500.00");
    EXPECT_EQ(mv::BalanceCellText(1500, 1), "1,500.00 ") << "right-aligned: the blank keeps it off the edge";
}

}  // namespace
