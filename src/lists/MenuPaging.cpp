/*
 * Works out a list window's layout and moves its paging state (current record Ci, top record
 * TopIndex, prompt row PromptRow) through line, page, first, last and jump moves.
 * ComputeMenuLayout sets PageRows and the bar sizes, and the thumb helpers convert between the
 * current record and the vertical thumb's position. Each MenuPager move draws the old prompt row
 * plain, steps the prompt or refills the page, draws the new prompt row highlighted, then reports
 * the move to the painter. FillPage walks Ci down the page as it draws, so each caller sets Ci,
 * TopIndex and PromptRow again afterwards.
 */
#include "lists/MenuPaging.h"

#include <algorithm>
#include <cmath>

namespace mv {

int MenuLayout::RowTop(int k) const {
    // With titles, rows start 15 below the title: TitleHeight 20, RowStep 18, k 2 gives 20 + 15 +
    // 36 = 71.
    return TitleHeight > 0 ? TitleHeight + 15 + k * RowStep() : k * RowStep();
}

int MenuLayout::VThumbHeight(qint32 recordCount) const {
    // Shorter by 5 for every record off the page, but always big enough to grab.
    const qint64 off = std::max<qint64>(0, qint64(recordCount) - PageRows);
    // The arithmetic is 64-bit so a huge record count cannot overflow: ListHeight 300, TitleHeight
    // 20 and 10 records off the page give 285 - 40 - 50 = 195.
    const qint64 h = qint64(ListHeight - 15) - (TitleHeight + 20) - 5 * off;
    return static_cast<int>(std::max<qint64>(h, 20));
}

int MenuLayout::HThumbWidth(int fieldCount) const {
    const int room = ListWidth - 2 * ScrollBarSize;
    // The room between the two bar ends, less 5 per field plus 5: ListWidth 400, ScrollBarSize 16
    // and 6 fields give 368 - 35 = 333, kept within 20 .. room.
    const int w = room - (5 * fieldCount + 5);
    return std::max(20, std::min(w, room));
}

MenuLayout ComputeMenuLayout(const MenuLayoutInput& in) {
    MenuLayout l;
    l.ScrollBarSize = in.ScrollBarSize;
    l.RowGap = in.RowGap;
    l.TitleHeight = in.ShowTitles ? in.TitleBlankHeight + 1 : 0;
    l.RowHeight = in.RowBlankHeight + 1;
    l.ListWidth = in.MenuWidth;
    l.ListHeight = in.ShowTitles ? std::max(in.MenuHeight, 70) : in.MenuHeight;
    // Before the vertical bar is known, whether a horizontal bar is needed is guessed from the
    // field widths alone, so its height can be taken from the room for rows.
    const int provisionalBar = in.MenuWidth >= in.FieldWidthSum + in.ScrollBarSize ? 0 : in.ScrollBarSize;
    const int step = std::max(1, l.RowStep());
    // ListHeight 200, TitleHeight 20 and a bar of 16 leave 200 - 20 - 30 - 16 = 134, which at a
    // step of 18 gives 7 rows.
    const int room = in.ShowTitles ? l.ListHeight - l.TitleHeight - 30 - provisionalBar : l.ListHeight;
    int rows = room > 0 ? room / step : 0;
    l.Shown = rows >= 1;
    if (!l.Shown) rows = 0;
    // A page never has more rows than there are records, and a negative count gives 0 rows.
    if (rows >= in.RecordCount) rows = static_cast<int>(std::max<qint32>(in.RecordCount, 0));
    l.PageRows = rows;
    l.VertBarWidth = rows >= in.RecordCount ? 0 : in.ScrollBarSize;
    l.TotalWidth = in.FieldWidthSum + l.VertBarWidth;
    // Decided again with the vertical bar included, so this can differ from the provisional guess.
    l.HorzBarHeight = in.MenuWidth >= l.TotalWidth ? 0 : in.ScrollBarSize;
    return l;
}

double VThumbOffset(const MenuLayout& layout, qint32 recordCount, qint32 ci, bool movedForward) {
    const qint32 off = recordCount - layout.PageRows;
    if (off <= 0) return 0;
    const double free = layout.VFreeTravel(recordCount);
    const double step = free / off;
    // Each record off the page is worth free / off of travel. A forward move puts ci on the bottom
    // row, so the top record ci - PageRows + 1 is counted. With free 100, 20 records and 10 rows,
    // ci 15 gives 60 forward, while backward gives 150, which is clamped to 100.
    double offset = movedForward ? step * (ci - layout.PageRows + 1) : step * ci;
    return std::clamp(offset, 0.0, std::max(0.0, free));
}

qint32 DraggedRecord(qint32 recordCount, int pageRows, double offset, double freeTravel, bool movingDown) {
    if (freeTravel <= 0) return 0;
    // With 20 records, 10 rows, offset 50 and travel 100, this is round(10 * 0.5) = 5. Moving down
    // adds 11 to give 16, and the result is clamped to 0 .. recordCount.
    qint64 n = std::llround(double(recordCount - pageRows) * offset / freeTravel);
    if (movingDown) n += pageRows + 1;
    return static_cast<qint32>(std::clamp<qint64>(n, 0, recordCount));
}

QString UpZoneText(qint32 above) {
    return above > 0 ? QStringLiteral(" %1 ..Up").arg(above) : QString();
}

QString DownZoneText(qint32 below) {
    return below > 0 ? QStringLiteral(" %1 ..Down").arg(below) : QString();
}

// ---- MenuPager ----------------------------------------------------------------

void MenuPager::Draw(bool highlighted) {
    // An empty list draws nothing.
    if (painter_ && Count > 0) painter_->DrawPromptRow(highlighted);
}

void MenuPager::Filled() {
    if (painter_) painter_->PageFilled();
}

void MenuPager::Moved() {
    if (painter_) painter_->PromptMoved();
}

qint32 MenuPager::RecordsBelow() const {
    return std::max<qint32>(0, Count - TopIndex - PageRows);
}

void MenuPager::MovePrompt(PromptMove how) {
    switch (how) {
    case PromptMove::Top: Ci = 0; PromptRow = 1; TopIndex = 0; break;
    case PromptMove::Bot: Ci = Count - 1; PromptRow = PageRows; break;
    case PromptMove::Next: ++Ci; ++PromptRow; break;
    case PromptMove::Prev: --Ci; --PromptRow; break;
    case PromptMove::None: break;
    }
    // Reaching the last record pins the page to its end: Count 25 and PageRows 10 give TopIndex
    // 15. With Count 0, Ci becomes -1 here and 0 below.
    if (Ci >= Count - 1) {
        Ci = Count - 1;
        TopIndex = std::max<qint32>(0, Count - PageRows);
    }
    if (Ci <= 0) {
        Ci = 0;
        TopIndex = 0;
    }
    // PromptRow ends within 1 .. min(PageRows, Count); the max comes last, so 1 wins when either
    // is 0.
    PromptRow = std::min(PromptRow, PageRows);
    if (PromptRow > Count) PromptRow = static_cast<int>(Count);
    PromptRow = std::max(PromptRow, 1);
}

void MenuPager::FillPage() {
    TopIndex = Ci;
    // MovePrompt can move TopIndex back from TopIndex = Ci when Ci is at or past the last record.
    MovePrompt(PromptMove::None);
    PromptRow = 1;
    if (Count > 0) {
        for (int row = 1;; ++row) {
            Draw(false);
            // Stops after PageRows rows or at the last record, leaving Ci and PromptRow on the
            // last row drawn.
            if (row >= PageRows || Ci >= Count - 1) break;
            MovePrompt(PromptMove::Next);
        }
    }
    Filled();
}

void MenuPager::FillWithTopRecord(qint32 target) {
    Ci = target;
    FillPage();
    // FillPage moved Ci down the page, so the target and its place on row 1 are set again.
    Ci = target;
    TopIndex = target;
    PromptRow = 1;
}

void MenuPager::FillWithBottomRecord(qint32 target) {
    // The page starts PageRows - 1 above the target: target 12 and PageRows 10 give a page of 3 ..
    // 12 with the prompt on row 10, while target 4 gives Ci 0 and row 5.
    Ci = std::max<qint32>(0, target - PageRows + 1);
    FillPage();
    Ci = target;
    PromptRow = static_cast<int>(target - TopIndex + 1);
}

void MenuPager::LineDown() {
    if (Count <= 0 || Ci >= Count - 1) return;
    Draw(false);
    // On the last row the page scrolls by one record.
    if (PromptRow < PageRows) MovePrompt(PromptMove::Next);
    else FillWithBottomRecord(Ci + 1);
    Draw(true);
    Moved();
}

void MenuPager::LineUp() {
    if (Count <= 0 || Ci <= 0) return;
    Draw(false);
    // On the first row the page scrolls back by one record, with the previous record on top.
    if (PromptRow <= 1) FillWithTopRecord(Ci - 1);
    else MovePrompt(PromptMove::Prev);
    Draw(true);
    Moved();
}

void MenuPager::PageDown() {
    if (Count <= 0 || Ci >= Count - 1) return;
    Draw(false);
    // Ci 5 and PageRows 10 make the step 9, so record 14 lands on the bottom row.
    FillWithBottomRecord(std::min<qint32>(Ci + PageStep(), Count - 1));
    Draw(true);
    Moved();
}

void MenuPager::PageUp() {
    if (Count <= 0 || Ci <= 0) return;
    Draw(false);
    FillWithTopRecord(std::max<qint32>(0, Ci - PageStep()));
    Draw(true);
    Moved();
}

void MenuPager::First() {
    if (Count <= 0 || Ci <= 0) return;
    Draw(false);
    // Top sets Ci to 0 so the page fills from the first record. It is repeated afterwards because
    // FillPage left Ci on the page's last row.
    MovePrompt(PromptMove::Top);
    FillPage();
    MovePrompt(PromptMove::Top);
    Draw(true);
    Moved();
}

void MenuPager::Last() {
    if (Count <= 0 || Ci >= Count - 1) return;
    Draw(false);
    MovePrompt(PromptMove::Bot);
    // The last page starts PageRows before the end, and Bot afterwards puts Ci back on the last
    // record.
    Ci = std::max<qint32>(0, Count - PageRows);
    FillPage();
    MovePrompt(PromptMove::Bot);
    Draw(true);
    Moved();
}

void MenuPager::ShowRecord(qint32 n) {
    if (Count <= 0) return;
    n = std::clamp<qint32>(n, 0, Count - 1);
    // Every row of the new page is drawn afresh, the old prompt's row too:
    // it is not drawn plain first (in a long list that costs a far move).
    const bool nearStart = n < PageRows;
    const bool nearEnd = n > Count - PageRows;
    // With 100 records and 10 rows: n 5 gives Ci -4, which FillPage clamps to 0, then row 6; n 95
    // gives a page of 86 .. 95 with row 10; n 50 gives a page from 50 with row 1.
    Ci = (nearStart || nearEnd) ? n - PageRows + 1 : n;
    FillPage();
    if (nearStart || nearEnd) {
        Ci = n;
        PromptRow = static_cast<int>(n - TopIndex + 1);
    } else {
        Ci = TopIndex;
        PromptRow = 1;
    }
    Draw(true);
    Moved();
}

void MenuPager::Refresh() {
    if (painter_) painter_->ClearCells();
    const qint32 ci = Ci;
    const int row = PromptRow;
    // The page is refilled from its top while the saved record and row are kept, and MovePrompt
    // clamps them to the new count.
    Ci = TopIndex;
    FillPage();
    Ci = ci;
    PromptRow = row;
    MovePrompt(PromptMove::None);
    Draw(true);
}

void MenuPager::MoveToPageRow(int row) {
    if (Count <= 0) return;
    row = std::clamp(row, 1, std::max(1, PageRows));
    // Rows past the last record are ignored: TopIndex 90, Count 95 and row 7 point at record 96.
    if (TopIndex + row - 1 > Count - 1) return;
    if (row == PromptRow) return;
    Draw(false);
    PromptRow = row;
    Ci = TopIndex + row - 1;
    Draw(true);
}

}  // namespace mv
