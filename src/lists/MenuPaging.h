#pragma once
// The widget-free arithmetic of a list window: its layout values (title and
// row heights, rows per page, bars, thumbs) and the paging state (current
// record, top record, prompt row) with every move a list makes. MenuClass
// owns one pager and draws the rows it asks for; tests drive it directly.
// All layout values are in units of the 640 x 480 design grid.

#include <QString>
#include <QtGlobal>

namespace mv {

// What the layout of a list depends on.
struct MenuLayoutInput {
    int TitleBlankHeight = 0;  // height of a blank in the title font
    int RowBlankHeight = 0;    // height of a blank in the row font
    bool ShowTitles = false;
    int MenuWidth = 0;
    int MenuHeight = 0;
    int RowGap = 0;
    int ScrollBarSize = 0;
    int FieldWidthSum = 0;  // the sum of the field widths
    qint32 RecordCount = 0;
};

struct MenuLayout {
    int TitleHeight = 0;
    int RowHeight = 0;
    int RowGap = 0;
    int ListWidth = 0;
    int ListHeight = 0;
    int PageRows = 0;  // 0 when the window has no room for one row
    bool Shown = false;  // false: the window is too small for one row
    int VertBarWidth = 0;
    int TotalWidth = 0;  // field widths plus the vertical bar
    int HorzBarHeight = 0;
    int ScrollBarSize = 0;

    int RowStep() const { return RowHeight + RowGap; }
    // Top of page row k (from 0).
    int RowTop(int k) const;
    // Vertical position of row line i (1 .. PageRows + 1).
    int RowLineY(int i) const { return TitleHeight + 13 + (i - 1) * RowStep(); }
    bool AllFieldsFit() const { return ListWidth >= TotalWidth; }

    // Up and down zones.
    int UpZoneTop() const { return TitleHeight; }
    int DownZoneTop() const { return ListHeight - 15 - HorzBarHeight; }
    int ZoneWidth() const { return ListWidth - VertBarWidth - 1; }

    // Vertical bar: track, end lines (limits of thumb travel), thumb.
    int VTrackLeft() const { return ListWidth - ScrollBarSize + 1; }
    int VTrackTop() const { return TitleHeight - 1; }
    int VTrackHeight() const { return ListHeight + 1 - TitleHeight; }
    int VTopEnd() const { return TitleHeight + 15; }
    int VBottomEnd() const { return ListHeight - ScrollBarSize; }
    int VThumbHeight(qint32 recordCount) const;
    // Travel left to the thumb between the end lines.
    int VFreeTravel(qint32 recordCount) const { return VBottomEnd() - VTopEnd() - VThumbHeight(recordCount); }

    // Horizontal bar.
    int HTrackTop() const { return ListHeight - HorzBarHeight; }
    int HTrackWidth() const { return ListWidth - VertBarWidth + 1; }
    int HLeftEnd() const { return ScrollBarSize; }
    int HRightEnd() const { return ListWidth - VertBarWidth - ScrollBarSize + 1; }
    int HThumbWidth(int fieldCount) const;
};

MenuLayout ComputeMenuLayout(const MenuLayoutInput& in);

// Thumb offset from the top end line after a move (`movedForward`: the
// current record is at or after the one of the previous update).
double VThumbOffset(const MenuLayout& layout, qint32 recordCount, qint32 ci, bool movedForward);

// The record a dragged vertical thumb points at: `offset` is the thumb's
// distance from the top end line and `freeTravel` the travel left to it, in
// the same unit. Moving down the result is raised by a page plus one.
qint32 DraggedRecord(qint32 recordCount, int pageRows, double offset, double freeTravel, bool movingDown);

// Captions of the up and down zones: " 15 ..Up", " 15 ..Down"; empty for 0.
QString UpZoneText(qint32 above);
QString DownZoneText(qint32 below);

// What a pager asks of the window that shows it.
class MenuRowPainter {
public:
    virtual ~MenuRowPainter() = default;
    // Draws record Ci into page row PromptRow.
    virtual void DrawPromptRow(bool highlighted) = 0;
    // A page was filled: separators and the up and down counts follow.
    virtual void PageFilled() = 0;
    // Blanks every cell of the page.
    virtual void ClearCells() = 0;
    // The prompt moved: the vertical thumb follows.
    virtual void PromptMoved() = 0;
};

enum class PromptMove { None, Top, Bot, Next, Prev };

// The paging state of one list and its moves. Rows and records are counted
// as the list shows them: records from 0, page rows from 1.
class MenuPager {
public:
    qint32 Count = 0;      // records
    int PageRows = 0;      // rows per page
    qint32 Ci = 0;         // current record
    qint32 TopIndex = 0;   // record in the first page row
    int PromptRow = 1;     // page row of the current record

    void SetPainter(MenuRowPainter* painter) { painter_ = painter; }

    // Sets the prompt ("TOP", "BOT", "NEXT", "PREV" or none) and normalises.
    void MovePrompt(PromptMove how);
    // Draws a page from record Ci on (not highlighted); leaves Ci on the last row drawn.
    void FillPage();

    void LineDown();
    void LineUp();
    void PageDown();
    void PageUp();
    void First();
    void Last();
    // Moves the prompt to record n (limited to the last record).
    void ShowRecord(qint32 n);
    // Blanks and redraws the page from TopIndex, keeping the prompt.
    void Refresh();
    // Fills the page so that record `target` is on its first row / its last
    // row (or as far down as the first page allows), the prompt on it.
    void FillWithTopRecord(qint32 target);
    void FillWithBottomRecord(qint32 target);
    // Moves the prompt to a row of the page without scrolling.
    void MoveToPageRow(int row);

    qint32 RecordsAbove() const { return Count > 0 ? TopIndex : 0; }
    qint32 RecordsBelow() const;
    bool AtTop() const { return PromptRow <= 1; }
    bool AtBottom() const { return PromptRow >= PageRows; }

private:
    void Draw(bool highlighted);
    void Filled();
    void Moved();
    // The rows a page move skips: one page less one row, at least one.
    int PageStep() const { return PageRows > 1 ? PageRows - 1 : 1; }
    MenuRowPainter* painter_ = nullptr;
};

}  // namespace mv
