/*
 * Runs a scrolling list window over either in-memory rows, held column by column in rows_, or a
 * recordset that is moved to each record as its row is drawn. The owner calls SetMenuCommonData,
 * SetMenuFldData per field, then SetMenuFldRowData or the recordset setters, and then GetMenu,
 * which measures the layout and builds title buttons, cells, scroll bars and an optional find box
 * on TForm windows. MenuPager keeps the current record and page and calls back into this class,
 * its painter, to draw rows and update the count zones. Keys, find-box changes and mouse events
 * arrive through PassEventToMenu; the outcome leaves through MenuLastKey, GetMenuLastCi and
 * GetMenuLastPrompt, until RetireWindows or UnLoadMenuClass closes the windows.
 */
#include "lists/MenuClass.h"

#include <QCoreApplication>
#include <QPainter>
#include <QPolygon>
#include <algorithm>
#include <cmath>

#include "forms/ButtonProc.h"
#include "base/Clock.h"
#include "base/EventCodes.h"
#include "base/KeyCodes.h"
#include "forms/Router.h"
#include "forms/RunControlProc.h"
#include "forms/SkinForm.h"
#include "forms/StdProc1.h"
#include "forms/TForm.h"
#include "lists/MenuCells.h"
#include "lists/MenuSearch.h"
#include "storage/Books.h"

namespace mv {

namespace {

constexpr int kFindBoxMaxLength = 40;
constexpr int kHoldFirstWait = 175;  // ms before a held zone or arrow repeats
// Milliseconds between checks while a held zone waits for its first repeat.
constexpr int kHoldPollStep = 5;
// Milliseconds between repeated line moves once a held zone repeats.
constexpr int kHoldRepeatPause = 40;
constexpr int kRowPressPause = 100;  // ms the pressed row stays highlighted
constexpr Colour kEventRed = 210;
constexpr Colour kDoneSilver = 12632256;
constexpr int kRecordListDialog = 10;  // the record list views' pop-up list
constexpr int kCellTextMargin = 2;     // pixels a cell's text keeps free of the cell's ends

// The title of the empty column added when the columns do not fit, so the last real column can
// scroll fully into view.
const QString kNoMoreFields = QStringLiteral("No More Fields");


// Events of the list window re-enter here while a held zone repeats; the
// list may be closed meanwhile, so every wait asks again whether it is open.
bool Open(const QPointer<TForm>& form) { return form && form->isVisible(); }

}  // namespace

// The pager draws through this object; GetMenu registers it again after replacing the pager.
MenuClass::MenuClass() { pager_.SetPainter(this); }

// The windows are deleted directly here; RetireWindows nulls its QPointers after deleteLater, so a
// retired window is not deleted twice.
MenuClass::~MenuClass() {
    delete moFrm.data();
    delete findForm_.data();
    delete backForm_.data();
}

bool MenuClass::IsMenu() const { return common_.rfMenuOrPopu == ListMode::InMemory; }
bool MenuClass::IsPopu1() const { return common_.rfMenuOrPopu == ListMode::RecordRun; }

// An index out of range returns one shared default field rather than touching fields_.
const MenuFieldData& MenuClass::Field(int f) const {
    static const MenuFieldData none;
    return f >= 0 && f < FieldCount() ? fields_[static_cast<size_t>(f)] : none;
}

// ---- building ---------------------------------------------------------------

void MenuClass::SetMenuCommonData(const MenuCommonData& data) {
    // The whole look is copied first, then the field count is clamped to at least 0 for the sizes
    // below.
    common_ = data;
    common_.rfTotHorFld = std::max(0, data.rfTotHorFld);
    separators_.clear();
    MenuIsLoadedYN = 1;
    // rows_ gets one column for each visible and hidden field plus one.
    const int stored = common_.rfTotHorFld + std::max(0, data.rfTotHiddenFld);
    fields_.assign(static_cast<size_t>(common_.rfTotHorFld), MenuFieldData{});
    definedFields_ = common_.rfTotHorFld;
    // For an in-memory list this is the highest row index; SetMenuFldRowData turns it into a
    // count.
    count_ = std::max<qint32>(0, data.rfTRec);
    rows_.clear();
    if (IsMenu()) rows_.assign(static_cast<size_t>(stored + 1), QStringList());
    // The record source, balance database and all caches are reset, so nothing of a previous list
    // is drawn in the new one.
    recset_ = nullptr;
    balanceDb_ = nullptr;
    rangeBalances_.reset();
    balances_.clear();
    checks_.clear();
    lastSearch_.clear();
    // Column 0 never scrolls; horizontal scrolling starts from column 1.
    firstScrollFld_ = 1;
}

void MenuClass::SetMenuFldData(int rfFldNo, const MenuFieldData& field) {
    // A field number outside the defined fields is ignored.
    if (rfFldNo < 0 || rfFldNo >= definedFields_) return;
    fields_[static_cast<size_t>(rfFldNo)] = field;
}

void MenuClass::SetMenuFldRowData(const QStringList& rfRowData) {
    // Record lists and lists without fields keep no row data.
    if (!IsMenu() || definedFields_ < 1) return;
    // The owner passes its highest row index; a non-blank element 0 makes it a count.
    if (!rfRowData.isEmpty() && !rfRowData.first().trimmed().isEmpty()) ++count_;
    // Only whole rows within the count are taken; surplus cells are dropped.
    const qsizetype cells = std::min<qsizetype>(rfRowData.size(), qsizetype(count_) * definedFields_);
    for (auto& column : rows_) column.clear();
    for (qsizetype c = 0; c < cells; ++c)
        rows_[static_cast<size_t>(c % definedFields_)].append(rfRowData[c]);
    // With several fields the count becomes the rows actually filled: 2 fields and 6 cells from
    // SetUpInMemoryList give rfTRec 2, a non-blank first cell makes it 3, and all 6 cells fill 3
    // rows.
    if (definedFields_ > 1) count_ = static_cast<qint32>(cells / definedFields_);
}

void MenuClass::SetPromptNoWhereSeperateTodraw(const std::vector<qint32>& pa) {
    // One flag per row plus one; a row number of 0 or beyond the count is ignored.
    separators_.assign(static_cast<size_t>(std::max<qint32>(count_, 0)) + 1, 0);
    for (qint32 i : pa)
        if (i > 0 && i <= count_) separators_[static_cast<size_t>(i)] = 1;
}

void MenuClass::SetExpLedgDateWiseInfo(Database* rfDB, const QDate& rfFRDT, const QDate& rfTODT) {
    // The dates are wrapped in a new RangeBalances; the other overload lets several lists share
    // one.
    SetExpLedgDateWiseInfo(rfDB, std::make_shared<RangeBalances>(rfFRDT, rfTODT));
}

void MenuClass::SetExpLedgDateWiseInfo(Database* rfDB, std::shared_ptr<RangeBalances> kept) {
    balanceDb_ = rfDB;
    rangeBalances_ = std::move(kept);
    // Cached balances of the old range are dropped, so every balance cell is computed again for
    // the new range.
    balances_.clear();
}

void MenuClass::GetMenu(const GetMenuArgs& args) {
    // Nothing opens until SetMenuCommonData has marked the list loaded.
    if (!MenuIsLoadedYN) return;
    args_ = args;
    // The icon type is compared upper case everywhere below, so "checkbox" works as "CHECKBOX".
    args_.rfPromptIconDataType = args.rfPromptIconDataType.trimmed().toUpper();
    // Windows of a previous opening are retired before the new one is made.
    RetireWindows();
    moFrm = new TForm();
    moFrm->EnsureLoaded();
    // The Tag carries the owner's name to its events; RetireWindows clears it so a closing window
    // routes nothing.
    moFrm->Tag = args_.rfProcName.trimmed();
    firstScrollFld_ = 1;
    thumbCi_ = 0;
    lastSearch_.clear();
    defaultTextFlag_ = 0;
    buttonHeld_ = 0;
    dragging_ = false;
    pointerSeen_ = false;
    MenuLastKey = 0;
    // Drops the "No More Fields" column an earlier opening may have added.
    fields_.resize(static_cast<size_t>(definedFields_));
    if (!IsMenu()) RewindRecordset();
    // The tick states start clear with each opening, one per record plus one.
    checks_.assign(static_cast<size_t>(count_) + 1, 0);
    // Separator flags set before GetMenu are kept; the vector only grows to cover the count.
    if (separators_.size() < static_cast<size_t>(count_) + 1) separators_.resize(static_cast<size_t>(count_) + 1, 0);

    const bool titles = args_.rfShowFldOrTitleYN == 1;
    MenuLayoutInput in;
    // Blank heights are measured in the list's fonts on the new window and drive the row and title
    // heights of the layout.
    MeasureBlankHeights(*moFrm, in);
    in.ShowTitles = titles;
    in.MenuWidth = args_.rfMenuWidth;
    in.MenuHeight = args_.rfMenuHeight;
    in.RowGap = common_.rfVertiRowGap;
    in.ScrollBarSize = args_.rfScrollBarSize;
    for (const auto& f : fields_) in.FieldWidthSum += f.Width;
    in.RecordCount = count_;
    layout_ = ComputeMenuLayout(in);
    if (!layout_.Shown) {  // no room for one row: the list stays built but has no window
        RetireWindows();
        return;
    }
    // A fresh pager forgets the old page; the painter must be set on it again.
    pager_ = MenuPager{};
    pager_.SetPainter(this);
    pager_.Count = count_;
    pager_.PageRows = layout_.PageRows;

    BuildTitles();
    // Only when some columns lie beyond the width is the 650-wide empty column added, in the last
    // column's row look; CellTextHere leaves its cells empty.
    if (!layout_.AllFieldsFit() && !fields_.empty()) {
        // Room to scroll the last real column fully into view.
        const MenuFieldData& last = fields_.back();
        fields_.push_back({.Width = 650, .Title = kNoMoreFields, .RowFontName = last.RowFontName,
                           .RowFontSize = last.RowFontSize, .RowForeColor = last.RowForeColor,
                           .RowBackColor = last.RowBackColor, .RowBUI = last.RowBUI});
    }
    if (args_.rfPromptIconDataType == QLatin1String("CHECKBOX")) std::fill(checks_.begin(), checks_.end(), 0);
    BuildCells();
    BuildBars();
    if (args_.rfWantUserGetInputYN == 1) BuildFindBox();

    // The window gets its place and size before the first page is filled, so cells are drawn at
    // their final geometry.
    PlaceForm(*moFrm, args_.rfMenuLeft, args_.rfMenuTop, layout_.ListWidth, layout_.ListHeight);
    pager_.MovePrompt(PromptMove::Top);
    pager_.FillPage();
    pager_.MovePrompt(PromptMove::Top);
    // An empty list has no prompt row to highlight.
    if (count_ > 0) DrawPromptRow(true);

    // Bars and border go above the cells made since BuildBars.
    RaiseBarsAndBorder();

    // A default search text moves the prompt to its row and shows the text with the caret at 0;
    // for more than one character defaultTextFlag_ makes the next typed letter replace it.
    if (!args_.rfDefSearchStr.trimmed().isEmpty()) {
        DoSearch(args_.rfDefSearchStr, true);
        if (findForm_) {
            SetFindText(args_.rfDefSearchStr, 0);
            if (args_.rfDefSearchStr.size() > 1) defaultTextFlag_ = 1;
        }
    }

    moFrm->SetBackColor(common_.rfMenuBackColor);
    moFrm->show();
    moFrm->raise();
    if (findForm_) {
        findForm_->show();
        findForm_->raise();
    }
    // The find box, when shown, gets the focus last, so typing goes into it.
    SetFocus();
}

void MenuClass::BuildTitles() {
    const int fc = FieldCount();
    const bool titles = args_.rfShowFldOrTitleYN == 1;
    int x = 0;
    // Titles stop once x passes the list's width; columns beyond are laid out only when scrolled
    // in.
    for (int f = 0; f < fc && x <= layout_.ListWidth; ++f) {
        MenuFieldData& field = fields_[static_cast<size_t>(f)];
        int buttonWidth = field.Width;
        // Only when every column fits and titles are shown does the last column stretch.
        if (f == fc - 1 && layout_.AllFieldsFit() && titles) {
            // The last column takes what is left, its title also over the bar
            // and no further than the list's edge, where a right-aligned title ends.
            field.Width = layout_.ListWidth - x - layout_.VertBarWidth + (fc > 1 ? 2 : 0);
            buttonWidth = layout_.ListWidth - x;
        }
        PlaceTitle(f, x, buttonWidth);
        x += field.Width;
    }
    // With one title over the whole list, the first field's title spans the width as a Set3
    // button; PlaceTitle hides the per-column buttons in that case.
    if (titles && args_.rfTreatFldAsTitleYN == 1 && fc > 0)
        CreateButton(*moFrm, {.Set = ButtonSet::Set3, .Index = 1, .Width = double(layout_.ListWidth),
                              .Height = double(layout_.TitleHeight), .Text = fields_[0].Title,
                              .ForeColor = common_.rfFldForeColor, .BackColor = common_.rfFldBackColor,
                              .FontName = common_.rfFldFontName, .FontSize = common_.rfFldFontSize, .Alignment = 2,
                              .FontStyle = common_.rfFldBUI});
}

// The title button of field f at x and, after the first column, its column line.
void MenuClass::PlaceTitle(int f, int x, int buttonWidth) {
    const MenuFieldData& field = fields_[static_cast<size_t>(f)];
    CreateButton(*moFrm, {.Set = ButtonSet::Set1, .Index = f + 1, .Left = double(x), .Width = double(buttonWidth),
                          .Height = double(layout_.TitleHeight), .Text = field.Title,
                          .ForeColor = common_.rfFldForeColor, .BackColor = common_.rfFldBackColor,
                          .FontName = common_.rfFldFontName, .FontSize = common_.rfFldFontSize,
                          .Alignment = field.TextAlign, .FontStyle = common_.rfFldBUI});
    // The button is made even when hidden, so every column has its button at index f + 1.
    if (args_.rfShowFldOrTitleYN != 1 || args_.rfTreatFldAsTitleYN == 1)
        SetButtonVisible(*moFrm, f + 1, ButtonSet::Set1, false);
    // Line controls take their end point in Width and Height, as line3 in BuildBars shows, so this
    // is a vertical line at x from under the titles down to the horizontal bar.
    if (f > 0 && args_.rfWantVertiLinesYN == 1)
        CreateControl(*moFrm, {.Kind = ControlKind::Line1, .Index = f + 1, .Left = double(x),
                               .Top = double(layout_.TitleHeight), .Width = double(x),
                               .Height = double(layout_.ListHeight - layout_.HorzBarHeight),
                               .BackColor = args_.rfMenuBorderColor});
}

// Lays the title buttons and column lines of the visible columns out after
// a column scroll: column 0, then the columns from FirstScrollFld on.
void MenuClass::LayoutColumns() {
    const int fc = FieldCount();
    // Every scrolling column's button and line is hidden first, so columns scrolled out of view do
    // not linger.
    for (int f = 1; f < fc; ++f) {
        SetButtonVisible(*moFrm, f + 1, ButtonSet::Set1, false);
        if (auto* line = moFrm->Line1[f + 1]) line->hide();
    }
    // Columns after a scroll start where column 0 ends.
    int x = fields_[0].Width;
    for (int f = firstScrollFld_; f < fc && x <= layout_.ListWidth; ++f) {
        PlaceTitle(f, x, fields_[static_cast<size_t>(f)].Width);
        x += fields_[static_cast<size_t>(f)].Width;
    }
    RaiseBarsAndBorder();
}

// The bars lie above the columns, the vertical one above the horizontal
// one where they meet, and the border above all.
void MenuClass::RaiseBarsAndBorder() {
    // The horizontal pieces (3, 4) are raised before the vertical ones (1, 2), so the vertical bar
    // lies on top where they meet.
    for (int i : {3, 4, 1, 2}) {
        if (auto* w = moFrm->Label3[i]) w->raise();
        if (auto* w = moFrm->Line3[i]) w->raise();
        if (auto* w = moFrm->Image3[i]) w->raise();
    }
    if (auto* border = moFrm->Shape1[1]) border->raise();
}

// Counts the blanks of the first field's row font that reach from the first cell's left edge past
// the check box and a 3-pixel gap, at least 3: a box ending at 14, a cell at 1 and a 4-pixel blank
// give ceil(16 / 4) = 4.
int MenuClass::BlanksPastCheckBox(const QWidget& check, const MLabel* firstCell) const {
    if (!firstCell || fields_.empty()) return 3;
    const MenuFieldData& field = fields_[0];
    const QFontMetricsF fm(MakeFont(field.RowFontName, ControlFontSize(field.RowFontSize), common_.rfMenuTextBUI));
    const double blank = fm.horizontalAdvance(QLatin1Char(' '));
    const double room = check.geometry().right() + 3 - firstCell->x();  // a small gap after the box
    // A font with a zero-width blank falls back to 3.
    return blank > 0 ? std::max(3, static_cast<int>(std::ceil(room / blank))) : 3;
}

void MenuClass::BuildCells() {
    PlaceCellsOfColumns();
    const int fc = FieldCount();
    const auto& s = App().Screen;
    // Controls are made only for the rows one page shows; paging reuses them.
    for (int k = 0; k < layout_.PageRows; ++k) {
        const int top = layout_.RowTop(k);
        if (args_.rfPromptIconDataType == QLatin1String("CHECKBOX")) {
            // The check box of page row k takes the index of the row's first cell, so
            // PageRowOfIndex finds its row.
            CreateControl(*moFrm, {.Kind = ControlKind::Check1, .Index = k * fc + 1, .Left = 3, .Top = double(top + 2),
                                   .Width = 8, .Height = double(layout_.RowHeight - 5),
                                   .ForeColor = common_.rfMenuForeColor, .BackColor = fields_[0].RowBackColor});
            if (auto* check = moFrm->Check1[k * fc + 1]) {
                // The box fits the room the three blanks leave in front of the text.
                const int side = std::max(6, std::min(check->width(), check->height()) - 2);
                check->setStyleSheet(QStringLiteral("QCheckBox { spacing: 0px; } "
                                                    "QCheckBox::indicator { width: %1px; height: %1px; }")
                                         .arg(side));
                check->raise();
                // The blanks are measured once on the first row and used for every row.
                if (k == 0) checkBlanks_ = BlanksPastCheckBox(*check, moFrm->Label1[1]);
            }
        }
        // Sub-menu marks are made only when some row is listed as having a sub-menu.
        if (!args_.rfPromptNoStrForSubMenu.isEmpty()) {
            // The sub-menu mark sits at the right end of the row.
            const int size = std::max(6, RoundPx((layout_.RowHeight - 4) * s.ScaleY * 0.6));
            CreateControl(*moFrm, {.Kind = ControlKind::Image2, .Index = k + 1,
                                   .Left = double(layout_.ListWidth - layout_.VertBarWidth - 10),
                                   .Top = top + layout_.RowHeight / 2.0 - size / (2.0 * s.ScaleY),
                                   .Width = double(size), .Height = double(size)});
            if (auto* mark = moFrm->Image2[k + 1]) {
                mark->SetPicture(ArrowPicture(4, size));
                // Marks start hidden; DrawPromptRow shows the one of a listed row.
                mark->hide();
                mark->raise();
            }
        }
    }
}

// Makes or moves the cells of every page row under the visible columns and
// hides the cells of the columns that are not in view.
void MenuClass::PlaceCellsOfColumns() {
    const int fc = FieldCount();
    visibleColumns_.clear();
    std::vector<int> lefts;
    int x = 1;
    // Visits column 0, then firstScrollFld_ onwards: with 5 columns and firstScrollFld_ 3, columns
    // 0, 3 and 4 while they fit.
    for (int f = 0; f < fc && x <= layout_.ListWidth; f = (f == 0 ? firstScrollFld_ : f + 1)) {
        visibleColumns_.push_back(f);
        lefts.push_back(x);
        // Neighbouring columns overlap by one pixel, sharing their border.
        x += fields_[static_cast<size_t>(f)].Width - 1;
        if (fc == 1) break;
    }
    const double cellHeight = layout_.RowHeight - 1.2 * App().Screen.ScaleY;
    for (int k = 0; k < layout_.PageRows; ++k) {
        // All cells of the row are hidden, then those of the visible columns made or moved, so a
        // column scrolled out keeps a hidden cell.
        for (int f = 0; f < fc; ++f)
            if (auto* cell = moFrm->Label1[k * fc + f + 1]) cell->hide();
        for (size_t v = 0; v < visibleColumns_.size(); ++v) {
            const int f = visibleColumns_[v];
            const MenuFieldData& field = fields_[static_cast<size_t>(f)];
            const int left = lefts[v] - (v > 0 && args_.rfWantVertiLinesYN != 1 ? 1 : 0);
            // The row font of the field, in the list's row style.
            CreateControl(*moFrm, {.Kind = ControlKind::Label1, .Index = k * fc + f + 1, .Left = double(left),
                                   .Top = double(layout_.RowTop(k)), .Width = double(field.Width - 1),
                                   .Height = cellHeight, .ForeColor = common_.rfMenuForeColor,
                                   .BackColor = field.RowBackColor, .FontName = field.RowFontName,
                                   .FontSize = field.RowFontSize, .Alignment = field.TextAlign,
                                   .FontStyle = common_.rfMenuTextBUI});
            if (auto* cell = moFrm->Label1[k * fc + f + 1]) {
                // One line in the middle of the row, so the highlight lies evenly around it.
                cell->SetWordWrap(false);
                cell->SetCentredVertically(true);
                cell->SetUseMnemonic(args_.rfUseMnemonicYN == 1);
                // Cells lie below lines, check boxes, marks and bars, which are raised above them.
                cell->lower();
            }
        }
    }
}

void MenuClass::BuildBars() {
    const MenuLayout& l = layout_;
    const int bar = args_.rfScrollBarSize;
    const Colour border = args_.rfMenuBorderColor;
    // One line above each page row and one below the last, PageRows + 1 in all; Width and Height
    // give the end point, so each line is horizontal.
    if (args_.rfWantHorLinesYN == 1)
        for (int i = 1; i <= l.PageRows + 1; ++i)
            CreateControl(*moFrm, {.Kind = ControlKind::Line2, .Index = i, .Top = double(l.RowLineY(i)),
                                   .Width = double(l.ListWidth - l.VertBarWidth), .Height = double(l.RowLineY(i)),
                                   .BackColor = border});

    // Up and down zones: transparent, with the counts of records off the page.
    const int zoneTops[] = {l.UpZoneTop(), l.DownZoneTop()};
    for (int i : {1, 2}) {
        CreateControl(*moFrm, {.Kind = ControlKind::Label2, .Index = i, .Left = 1, .Top = double(zoneTops[i - 1]),
                               .Width = double(l.ZoneWidth()), .Height = 12, .ForeColor = common_.rfMenuForeColor,
                               .BackColor = common_.rfMenuBackColor, .FontName = common_.rfMenuFontName,
                               .FontSize = 7, .FontStyle = common_.rfMenuTextBUI});
        if (auto* zone = moFrm->Label2[i]) {
            zone->SetBackStyle(0);
            zone->SetWordWrap(false);
            zone->setCursor(Qt::UpArrowCursor);
            // The zones show only when the records do not fit one page.
            zone->setVisible(l.PageRows < count_);
        }
    }

    const auto label3 = [&](int index, double left, double top, double width, double height, Colour back) {
        CreateControl(*moFrm, {.Kind = ControlKind::Label3, .Index = index, .Left = left, .Top = top, .Width = width,
                               .Height = height, .BackColor = back, .Bordered = true});
    };
    const auto line3 = [&](int index, double x1, double y1, double x2, double y2) {
        CreateControl(*moFrm, {.Kind = ControlKind::Line3, .Index = index, .Left = x1, .Top = y1, .Width = x2,
                               .Height = y2, .BackColor = border});
    };
    const auto arrow = [&](int index, double left, double top) {
        CreateControl(*moFrm, {.Kind = ControlKind::Image3, .Index = index, .Left = left, .Top = top, .Width = 16,
                               .Height = 16});
        if (auto* img = moFrm->Image3[index]) img->SetPicture(ArrowPicture(index, 16));
    };
    // The vertical bar exists only when there are more records than page rows: a track, two lines
    // closing off the arrow ends, two arrows and a thumb sized from the count.
    if (l.PageRows < count_) {
        label3(1, l.VTrackLeft(), l.VTrackTop(), bar, l.VTrackHeight(), args_.rfScrollBarColor);
        line3(1, l.VTrackLeft(), l.VTopEnd(), l.VTrackLeft() + bar, l.VTopEnd());
        line3(2, l.VTrackLeft(), l.VBottomEnd(), l.VTrackLeft() + bar, l.VBottomEnd());
        arrow(1, l.VTrackLeft() + bar / 4.0, l.VTrackTop() + bar / 4.0);
        arrow(2, l.VTrackLeft() + bar / 4.0, l.VBottomEnd() + bar / 3.0);
        label3(2, l.VTrackLeft(), l.VTopEnd(), bar - 1, l.VThumbHeight(count_), args_.rfScrollBarButColor);
    }
    // The horizontal bar exists only when the columns do not fit; its thumb is sized from the
    // field count, padding column included.
    if (!l.AllFieldsFit()) {
        label3(3, 0, l.HTrackTop(), l.HTrackWidth(), l.HorzBarHeight, args_.rfScrollBarColor);
        line3(3, l.HLeftEnd(), l.HTrackTop(), l.HLeftEnd(), l.ListHeight);
        line3(4, l.HRightEnd(), l.HTrackTop(), l.HRightEnd(), l.ListHeight);
        arrow(3, bar / 4.0, l.HTrackTop() + bar / 4.0);
        arrow(4, l.HRightEnd() + bar / 4.0, l.HTrackTop() + bar / 4.0);
        label3(4, l.HLeftEnd(), l.HTrackTop(), l.HThumbWidth(FieldCount()), l.HorzBarHeight,
               args_.rfScrollBarButColor);
    }
    if (args_.rfWantBorderYN == 1) {
        CreateControl(*moFrm, {.Kind = ControlKind::Shape1, .Index = 1, .Width = double(l.ListWidth),
                               .Height = double(l.ListHeight), .BackColor = border});
        // The border lies above everything made so far.
        if (auto* shape = moFrm->Shape1[1]) shape->raise();
    }
}

void MenuClass::BuildFindBox() {
    findForm_ = new TForm();
    findForm_->EnsureLoaded();
    findForm_->Tag = args_.rfProcName.trimmed();
    const auto& s = App().Screen;
    // rfUserGIHeight is in pixels: CreateControl takes grid units, so it is divided by ScaleY
    // here, while setGeometry below uses the pixels directly.
    const double height = args_.rfUserGIHeight / s.ScaleY;  // the box's height is given in pixels
    const Colour fore = args_.rfUserGIForeColor < 1 ? common_.rfMenuForeColor : args_.rfUserGIForeColor;
    // The flag keeps a change event fired while the box is made from reaching GetMenu_KeyChange.
    writingFindBox_ = true;
    CreateControl(*findForm_, {.Kind = ControlKind::Text1, .Index = 1, .Width = double(args_.rfUserGIWidth),
                               .Height = height, .ForeColor = fore, .BackColor = args_.rfUserGIBackColor,
                               .FontName = common_.rfMenuFontName, .FontSize = common_.rfMenuFontSize,
                               .FontStyle = "1", .MaxLength = kFindBoxMaxLength});
    writingFindBox_ = false;
    if (auto* box = findForm_->Text1[1]) {
        box->setFont(MakeFont(common_.rfMenuFontName, ScaleFontSize(ScaleFontSize(common_.rfMenuFontSize)), "1"));
        box->setGeometry(0, 0, GridX(args_.rfUserGIWidth), args_.rfUserGIHeight);
    }
    findForm_->SetBackColor(common_.rfMenuBackColor);
    // The find box has a window of its own at the given place, outside the list's window.
    findForm_->setGeometry(GridX(args_.rfUserGILeft), GridY(args_.rfUserGITop), GridX(args_.rfUserGIWidth),
                           args_.rfUserGIHeight);
}

void MenuClass::ShowMenuFormONTOP() {
    for (TForm* form : {moFrm.data(), findForm_.data()}) {
        if (!form) continue;
        form->SetTopmost(true);
        form->raise();
    }
}

// ---- drawing ----------------------------------------------------------------

QString MenuClass::CellText(qint32 i, int f) {
    // A row outside the list gives an empty text; record lists move to the record first, and a
    // failed move gives an empty text too.
    if (i < 0 || i >= count_) return QString();
    if (!IsMenu() && !PositionRecordset(i)) return QString();
    return CellTextHere(i, f);
}

// For a record list the recordset must already stand on record i; CellText and DrawPromptRow see
// to that.
QString MenuClass::CellTextHere(qint32 i, int f) {
    if (f < 0 || f >= FieldCount()) return QString();
    const MenuFieldData& field = fields_[static_cast<size_t>(f)];
    QString text;
    if (IsMenu()) {
        // A column or row the in-memory data does not reach gives an empty cell.
        const QStringList* column = static_cast<size_t>(f) < rows_.size() ? &rows_[static_cast<size_t>(f)] : nullptr;
        const QString stored = column && i < column->size() ? column->at(i) : QString();
        text = MenuCellText(field.DataType, stored, field.TextAlign);
    } else if (f >= definedFields_) {  // "No More Fields"
        text.clear();
    } else if (field.DataType == FieldType::Computed) {
        const QString& name = field.FieldName;
        if (name == QLatin1String(kFnGroupBalance) || name == QLatin1String(kFnLedgerBalance)) {
            // Balance columns come from BalanceOf, which keeps the sum per row in a cache.
            text = BalanceCellText(BalanceOf(i, name), field.TextAlign);
        } else {
            int done = 0;
            text = ComputedCellText(name, [this](const QString& n) { return FieldHere(n); },
                                    TheClock().Today(), &done);
            // Drawing an event's date column records its done state for that record, which
            // DrawPromptRow then shows in the check box.
            if (name == QLatin1String(kFnDateWithTime) && static_cast<size_t>(i) < checks_.size())
                checks_[static_cast<size_t>(i)] = static_cast<quint8>(done);
        }
    } else {
        text = RecordCellText(field.DataType, FieldHere(field.FieldName));
    }
    // The text ends at the first DEL character (code 127), hiding what the owner stored after it.
    if (args_.rfSerachForChr127YN == 1) {
        const qsizetype cut = text.indexOf(QChar(127));
        if (cut >= 0) text.truncate(cut);
    }
    return text;
}

void MenuClass::DrawPromptRow(bool highlighted) {
    if (count_ <= 0 || !moFrm) return;
    // Ci is the current record; PromptRow counts page rows from 1.
    const qint32 i = pager_.Ci;
    const int k = pager_.PromptRow - 1;
    if (i < 0 || i >= count_ || k < 0 || k >= layout_.PageRows) return;
    if (!IsMenu() && !PositionRecordset(i)) return;  // a failed move keeps the row's old texts

    Colour rowColour = kBlack;
    // Event rows on rfCurDateEvent are red; in mode 1 a done event (FLD6 of 1) turns silver, which
    // wins since it is set last.
    if (!IsMenu() && common_.rfChangeMenuForEVENTMenuYN != 0) {
        if (FieldDate(FieldHere("FLD2")) == common_.rfCurDateEvent) rowColour = kEventRed;
        if (common_.rfChangeMenuForEVENTMenuYN == 1 && FieldHere("FLD6").toInt() == 1) rowColour = kDoneSilver;
    }
    const int fc = FieldCount();
    const bool checkbox = args_.rfPromptIconDataType == QLatin1String("CHECKBOX");
    // Only the visible columns are drawn; hidden cells keep stale captions until scrolled back in.
    for (int f : visibleColumns_) {
        MLabel* cell = moFrm->Label1[k * fc + f + 1];
        if (!cell) continue;
        QString text = CellTextHere(i, f);
        // The first column's text starts after the blanks that clear the check box.
        if (checkbox && f == 0) text.prepend(QString(checkBlanks_, u' '));
        cell->SetCaption(text);
        // A text longer than its cell ends in "..", the whole of it in the tool tip.
        const MenuFieldData& field = fields_[static_cast<size_t>(f)];
        FitCaption(*moFrm, *cell, field.RowFontName, ControlFontSize(field.RowFontSize), common_.rfMenuTextBUI,
                   kCellTextMargin);
        cell->SetBackColor(highlighted ? common_.rfPromptBackColor : field.RowBackColor);
        cell->SetForeColor(rowColour);
    }
    // Separator lines belong to in-memory rows and are drawn with the unhighlighted row, etched 3
    // units above it; they are kept per record index in Line4 and Line5.
    if (IsMenu() && !highlighted && static_cast<size_t>(i) < separators_.size() && separators_[static_cast<size_t>(i)]) {
        DrawEtchedLine(*moFrm, i, 1, layout_.RowTop(k) - 3, layout_.ListWidth - layout_.VertBarWidth - 1, 0);
        for (MLine* line : {moFrm->Line4[i], moFrm->Line5[i]})
            if (line) line->raise();
    }
    if (checkbox)
        if (auto* check = moFrm->Check1[k * fc + 1])
            check->SetValue(static_cast<size_t>(i) < checks_.size() ? checks_[static_cast<size_t>(i)] : 0);
    // The mark shows when the row's two-digit number appears in the list at an even offset: "0307"
    // marks rows 3 and 7, and the "30" straddling its pairs does not count. Rows from 100 on never
    // match.
    if (auto* mark = moFrm->Image2[k + 1]) {
        const QString number = QStringLiteral("%1").arg(i, 2, 10, QChar('0'));
        bool sub = false;
        for (qsizetype p = 0; p + 1 < args_.rfPromptNoStrForSubMenu.size() && !sub; p += 2)
            sub = args_.rfPromptNoStrForSubMenu.mid(p, 2) == number;
        mark->setVisible(sub);
    }
}

void MenuClass::PageFilled() {
    if (!moFrm) return;
    // Etched separator lines are indexed by record, so only those of records on this page are
    // shown.
    const qint32 top = pager_.TopIndex;
    const qint32 bottom = top + layout_.PageRows - 1;
    for (auto* lines : {&moFrm->Line4, &moFrm->Line5})
        for (int i : lines->Indexes())
            if (i > 0)
                if (MLine* line = lines->Get(i)) line->setVisible(i >= top && i <= bottom);
    UpdateZones();
}

void MenuClass::UpdateZones() {
    if (!moFrm) return;
    if (auto* up = moFrm->Label2[1]) up->SetCaption(UpZoneText(pager_.RecordsAbove()));
    if (auto* down = moFrm->Label2[2]) down->SetCaption(DownZoneText(pager_.RecordsBelow()));
}

void MenuClass::ClearCells() { ClearAllMenuLabel1(); }

// Clears every cell caption; check boxes and row lines of page rows past the last record are
// hidden as well.
void MenuClass::ClearAllMenuLabel1() {
    if (!moFrm) return;
    for (int i : moFrm->Label1.Indexes())
        if (i > 0)
            if (MLabel* cell = moFrm->Label1[i]) cell->SetCaption(QString());
    const int fc = std::max(1, FieldCount());
    for (int k = 0; k < layout_.PageRows; ++k) {
        // A page row is beyond the list when its record index TopIndex + k reaches the count.
        const bool beyond = pager_.TopIndex + k >= count_;
        if (!beyond) continue;
        if (auto* check = moFrm->Check1[k * fc + 1]) check->hide();
        if (auto* line = moFrm->Line2[k + 2]) line->hide();
    }
    for (int i : {1, 2})
        if (auto* zone = moFrm->Label2[i]) zone->SetCaption(QString());
}

void MenuClass::PromptMoved() {
    // The thumb moves only when the bar exists and the prompt stands at the page's top or bottom,
    // the only places a line move scrolls the page.
    if (!moFrm || layout_.PageRows >= count_) return;
    if (!pager_.AtTop() && !pager_.AtBottom()) return;
    // The direction comes from comparing the current record with the one the thumb was last placed
    // for.
    PlaceVThumb(VThumbOffset(layout_, count_, pager_.Ci, pager_.Ci >= thumbCi_));
    thumbCi_ = pager_.Ci;
}

void MenuClass::PlaceVThumb(double offset) {
    if (auto* thumb = moFrm->Label3[2]) thumb->move(thumb->x(), GridY(layout_.VTopEnd() + offset));
}

void MenuClass::PlaceHThumb() {
    MLabel* thumb = moFrm ? moFrm->Label3[4] : nullptr;
    if (!thumb) return;
    // firstScrollFld_ runs from 1 to fc - 1, which is fc - 2 steps: with 6 columns, 1 puts the
    // thumb at the left end and 5 at the right end.
    const int positions = std::max(1, FieldCount() - 2);
    const double free = layout_.HRightEnd() - layout_.HLeftEnd() - layout_.HThumbWidth(FieldCount());
    const double x = layout_.HLeftEnd() + std::max(0.0, free) * (firstScrollFld_ - 1) / positions;
    // The position is kept between the track's ends even if the thumb is wider than the free
    // travel.
    thumb->move(GridX(std::clamp(x, double(layout_.HLeftEnd()), double(layout_.HLeftEnd()) + std::max(0.0, free))),
                thumb->y());
}

void MenuClass::ScrollColumns(bool right) {
    const int fc = FieldCount();
    // A single column, or columns that all fit, do not scroll.
    if (!moFrm || fc <= 1 || layout_.AllFieldsFit()) return;
    if (!right && firstScrollFld_ == 1) return;
    if (right && firstScrollFld_ + 1 == fc) return;
    // Titles are laid out first, then the cells set visibleColumns_ anew, and only then is the
    // page redrawn with them.
    firstScrollFld_ = std::clamp(firstScrollFld_ + (right ? 1 : -1), 1, fc - 1);
    LayoutColumns();
    PlaceCellsOfColumns();
    pager_.Refresh();
}

// ---- operations while the list is open --------------------------------------

qint32 MenuClass::GetMenuLastCi() const { return pager_.Ci; }

QString MenuClass::GetMenuLastPrompt() {
    if (count_ <= 0 || pager_.Ci < 0 || pager_.Ci >= count_) return QString();
    if (IsMenu()) {
        bool ok = false;
        // For an in-memory list rfReturnStrOfFldName holds a column number; text that is not a
        // number returns empty.
        const int f = args_.rfReturnStrOfFldName.trimmed().toInt(&ok);
        if (!ok || f < 0 || static_cast<size_t>(f) >= rows_.size()) return QString();
        const QStringList& column = rows_[static_cast<size_t>(f)];
        return pager_.Ci < column.size() ? column.at(pager_.Ci).trimmed() : QString();
    }
    if (!PositionRecordset(pager_.Ci)) return QString();
    // For a record list it names a field of the current record.
    const QVariant v = FieldHere(args_.rfReturnStrOfFldName.trimmed());
    return v.isNull() ? QString() : v.toString().trimmed();
}

bool MenuClass::ChkPromptAtTOP() const { return pager_.AtTop(); }
bool MenuClass::ChkPromptAtBOT() const { return pager_.AtBottom(); }

void MenuClass::RefreshCurrentMenuPage() {
    if (moFrm && count_ > 0) pager_.Refresh();
}

void MenuClass::ShowMenuPopuRecordOnFound(qint32 rfCi) {
    if (moFrm) pager_.ShowRecord(rfCi);
}

void MenuClass::SetFocus() {
    if (moFrm && count_ > 0 && moFrm->isVisible()) {
        moFrm->activateWindow();
        // Text1[0] on the list window takes the keys when present; the find box, focused after it,
        // takes them when shown.
        if (auto* keys = moFrm->Text1[0]) keys->setFocus();
    }
    if (findForm_ && findForm_->isVisible()) {
        findForm_->activateWindow();
        if (auto* box = findForm_->Text1[1]) box->setFocus();
    }
}

int MenuClass::GetSelStartOfText1OfUserGetInput() const {
    auto* box = findForm_ ? findForm_->Text1[1] : nullptr;
    return box ? box->cursorPosition() : 0;
}

void MenuClass::ShowClrBackForm(const QString& rfShowOrHideStr, double rfTop, double rfHeight) {
    const QString how = rfShowOrHideStr.trimmed().toUpper();
    if (how == QLatin1String("HIDE")) {
        if (backForm_) backForm_->hide();
        return;
    }
    if (how != QLatin1String("SHOW")) return;
    if (!backForm_) backForm_ = new TForm();
    backForm_->EnsureLoaded();
    backForm_->SetBackColor(common_.rfMenuBackColor);
    // A top of 0 or less covers the list's own rectangle; otherwise the given top and height are
    // used at the list's left and width. Before a layout exists the requested menu size is used.
    const bool own = rfTop <= 0;
    PlaceForm(*backForm_, args_.rfMenuLeft, own ? args_.rfMenuTop : rfTop, layout_.ListWidth > 0 ? layout_.ListWidth : args_.rfMenuWidth,
              own ? (layout_.ListHeight > 0 ? layout_.ListHeight : args_.rfMenuHeight) : rfHeight);
    backForm_->show();
    backForm_->raise();
}

void MenuClass::RetireWindows() {
    // The windows may be closed from inside one of their own events: they
    // route nothing and are hidden now, and deleted once that event is over.
    for (QPointer<TForm>* form : {&moFrm, &findForm_}) {
        if (!*form) continue;
        (*form)->Tag.clear();
        (*form)->hide();
        (*form)->deleteLater();
        *form = nullptr;
    }
}

void MenuClass::UnLoadMenuClass() {
    RetireWindows();
    MenuIsLoadedYN = 0;
    // 27, the Escape code, tells the owner the list closed without a choice.
    MenuLastKey = 27;
    separators_.clear();
    buttonHeld_ = 0;
    dragging_ = false;
}

// ---- keys and search --------------------------------------------------------

QString MenuClass::FindText() const {
    auto* box = findForm_ ? findForm_->Text1[1] : nullptr;
    return box ? box->text() : QString();
}

void MenuClass::SetFindText(const QString& text, int caret) {
    auto* box = findForm_ ? findForm_->Text1[1] : nullptr;
    if (!box) return;
    // The flag keeps this write from reaching GetMenu_KeyChange as if typed.
    writingFindBox_ = true;
    box->setText(text);
    // A negative caret puts it at the end of the text.
    box->setCursorPosition(caret < 0 ? static_cast<int>(text.size()) : caret);
    writingFindBox_ = false;
}

void MenuClass::GetMenu_KeyDown(int Index, int& KeyCode, int Shift) {
    if (!MenuIsLoadedYN || !moFrm) return;
    MenuLastKey = 0;
    const bool box = findForm_ && findForm_->Text1[1];
    const bool letterOrDigit = (KeyCode >= key::D0 && KeyCode <= key::D9) || (KeyCode >= key::A && KeyCode <= key::Z);
    if (box) {
        // Any key outside 47 to 122, Space excepted, ends default-text mode and keeps the text;
        // while it lasts, the first Space, letter or digit clears the default text before being
        // searched.
        if (KeyCode != key::Space && (KeyCode <= 46 || KeyCode >= 123)) {
            defaultTextFlag_ = 0;
        } else if (defaultTextFlag_ && (KeyCode == key::Space || letterOrDigit)) {
            SetFindText(QString(), 0);
            defaultTextFlag_ = 0;
        }
        // Keys from Prior to Down clear a find text, so paging starts a new search.
        if (KeyCode >= key::Prior && KeyCode <= key::Down && !FindText().isEmpty()) SetFindText(QString(), 0);
    }
    // A typed character extends the find text so far; without a find box the key alone is
    // searched.
    if (KeyCode == key::Space || (KeyCode >= 47 && KeyCode <= 122)) {
        QString s;
        if (box) {
            lastSearch_ = FindText();
            s = lastSearch_ + QChar(KeyCode);
        } else {
            s = QString(QChar(KeyCode));
        }
        // In a record list a trailing blank asks SearchRecordset to complete the current word
        // rather than to seek.
        const bool completing = !IsMenu() && s.endsWith(u' ');
        DoSearch(s, false);
        // After a completion lastSearch_ holds the completed text; the box shows it with the caret
        // at the end and KeyCode 0 keeps the blank itself from being typed.
        if (completing && box && lastSearch_.endsWith(u' ')) {
            // The find box jumps to the end of the current word; the key itself is spent.
            SetFindText(lastSearch_, -1);
            KeyCode = 0;
        }
        // A searched key never reaches the paging keys below.
        return;
    }
    // Any other key ends the search, clearing the find text.
    if (box && !FindText().isEmpty()) SetFindText(QString(), 0);
    switch (KeyCode) {
    case key::Down: pager_.LineDown(); break;
    case key::Up: pager_.LineUp(); break;
    case key::Next: pager_.PageDown(); break;
    case key::Prior: pager_.PageUp(); break;
    case key::End: pager_.Last(); break;
    case key::Home: pager_.First(); break;
    case key::Right: ScrollColumns(true); PlaceHThumb(); break;
    case key::Left: ScrollColumns(false); PlaceHThumb(); break;
    default:
        // A key not handled here with bit 4 of Shift set reports 13, as choosing a row does.
        if (Shift & 4) MenuLastKey = 13;
        break;
    }
}

void MenuClass::GetMenu_KeyChange(int Index) {
    // Changes this class writes itself are ignored.
    if (writingFindBox_ || !findForm_) return;
    auto* box = findForm_->Text1[1];
    if (!box) return;
    const QString text = box->text();
    // The box may only grow by what the search accepted: a longer or different text is put back to
    // lastSearch_, an equal one just gets its caret at the end, and a shorter one (a deletion)
    // becomes the new search text.
    if (text.size() >= lastSearch_.size()) {
        // Only what some row begins with stays in the box.
        if (text != lastSearch_) SetFindText(lastSearch_, -1);
        else box->setCursorPosition(static_cast<int>(text.size()));
    } else {
        lastSearch_ = text;
    }
}

void MenuClass::DoSearch(const QString& s, bool defaultSearch) {
    if (count_ <= 0) return;
    if (IsMenu()) SearchRows(s);
    else SearchRecordset(s, defaultSearch);
}

bool MenuClass::SearchRows(const QString& s) {
    // The search column is clamped to the columns that exist.
    const int f = std::clamp(args_.rfSearchInFldNo, 0, std::max(0, static_cast<int>(rows_.size()) - 1));
    const QStringList* column = static_cast<size_t>(f) < rows_.size() ? &rows_[static_cast<size_t>(f)] : nullptr;
    const auto stored = [column](qint32 i) { return column && i < column->size() ? column->at(i) : QString(); };
    // The search starts from the current row; a negative result means no row matches.
    const qint32 found = SearchRowsIndex(stored, count_, pager_.Ci, s);
    if (found < 0) return false;
    // lastSearch_ changes only on success, so GetMenu_KeyChange puts the box back when a typed
    // letter matched nothing.
    lastSearch_ = s;
    if (found != pager_.Ci) ShowMenuPopuRecordOnFound(found);
    return true;
}

void BuildPickList(MenuClass& list, const PickListSpec& spec) {
    ListColours colours;
    // The pick list takes its colours from scheme 1.
    DeriveListColours(App().ColorSchemes[1], colours);
    // Any list this object showed before is closed first.
    list.UnLoadMenuClass();
    // The single column is 20 narrower than the list, the size given to the scroll bar below.
    SetUpInMemoryList(list, ListLook(colours, 2),
                      {{.Width = spec.Width - 20, .Title = spec.Title, .FieldName = QStringLiteral("NAME"),
                        .RowForeColor = colours.Fore, .RowBackColor = colours.Base}},
                      spec.Rows);
    GetMenuArgs args;
    // The owner's number becomes the windows' Tag, which routes their events back to it.
    args.rfProcName = QString::number(spec.Owner);
    args.rfMenuLeft = spec.Left;
    args.rfMenuTop = spec.Top;
    args.rfMenuWidth = spec.Width;
    args.rfMenuHeight = spec.Height;
    args.rfWantBorderYN = 1;
    args.rfShowFldOrTitleYN = 1;
    args.rfMenuBorderColor = colours.Shade;
    args.rfScrollBarColor = Rgb(222, 222, 222);
    args.rfScrollBarSize = 20;
    // The current value is the default search, so the list opens on its row.
    args.rfDefSearchStr = spec.Current.trimmed();
    args.rfSearchInFldNo = 0;
    args.rfCurSubMenuLevel = 1;
    args.rfPromptIconDataType = QStringLiteral("NONE");
    list.GetMenu(args);
}

int PickListEvent(MenuClass& list, FormEvent& e) {
    if (e.EventCode == ev::Text1KeyDown) {
        // A wheel step is an arrow key when the prompt is at the page's top or bottom, and a page
        // key otherwise.
        if (e.Origin == ev::kWheelOrigin) {
            if (e.KeyCode == key::Up) e.KeyCode = list.ChkPromptAtTOP() ? key::Up : key::Prior;
            else if (e.KeyCode == key::Down) e.KeyCode = list.ChkPromptAtBOT() ? key::Down : key::Next;
        }
        // Return and Escape go back to the caller to close the list; other control keys below 32
        // are dropped.
        if (e.KeyCode >= 32) list.GetMenu_KeyDown(e.Index, e.KeyCode, e.Shift);
        else if (e.KeyCode == key::Return || e.KeyCode == key::Escape) return e.KeyCode;
        return 0;
    }
    // A press on a row both moves the prompt there and chooses it, so Return is reported after the
    // list has handled the press.
    const bool press = e.EventCode == ev::Label1MouseDown || e.EventCode == ev::Image1MouseDown;
    list.PassEventToMenu(e);
    return press ? key::Return : 0;
}

MenuCommonData ListLook(const ListColours& colours, int rowGap) {
    MenuCommonData data;
    data.rfMenuForeColor = colours.Fore;
    data.rfMenuBackColor = colours.Base;
    data.rfFldForeColor = colours.HighlightFore;
    data.rfFldBackColor = colours.Highlight;
    data.rfPromptForeColor = colours.PromptFore;
    data.rfPromptBackColor = colours.PromptBack;
    data.rfVertiRowGap = rowGap;
    return data;
}

namespace {
void SetUpFields(MenuClass& list, MenuCommonData& look, const std::vector<MenuFieldData>& fields) {
    look.rfTotHorFld = static_cast<int>(fields.size());
    list.SetMenuCommonData(look);
    for (size_t f = 0; f < fields.size(); ++f) list.SetMenuFldData(static_cast<int>(f), fields[f]);
}
}  // namespace

void SetUpInMemoryList(MenuClass& list, MenuCommonData look, const std::vector<MenuFieldData>& fields,
                       const QStringList& cells) {
    look.rfMenuOrPopu = ListMode::InMemory;
    const qsizetype perRow = std::max<qsizetype>(1, static_cast<qsizetype>(fields.size()));
    // rfTRec is the highest row index, as SetMenuFldRowData expects: 3 fields and 9 cells give 2.
    look.rfTRec = static_cast<qint32>(cells.size() / perRow) - 1;
    SetUpFields(list, look, fields);
    list.SetMenuFldRowData(cells);
}

void SetUpRecordList(MenuClass& list, ListMode mode, MenuCommonData look, const std::vector<MenuFieldData>& fields,
                     Recordset* records, const QString& indexField, qint32 count) {
    look.rfMenuOrPopu = mode;
    look.rfTRec = count;
    SetUpFields(list, look, fields);
    list.SetPOPURecset(records, indexField);
    list.SetPOPU1FirstLastBookMark();  // a run only: other modes ignore it
}

void MenuClass::MeasureBlankHeights(QWidget& surface, MenuLayoutInput& in) const {
    in.TitleBlankHeight = MeasureTextHeight(surface, QStringLiteral(" "), common_.rfFldFontName,
                                            ScaleFontSize(common_.rfFldFontSize), common_.rfFldBUI);
    in.RowBlankHeight = MeasureTextHeight(surface, QStringLiteral(" "), common_.rfMenuFontName,
                                          ScaleFontSize(common_.rfMenuFontSize), common_.rfMenuTextBUI);
}

int MenuClass::MenuHeightForRows(int rows) const {
    // A plain widget stands in for the window, so heights are measured without building one;
    // titles are assumed shown.
    QWidget probe;
    MenuLayoutInput in;
    MeasureBlankHeights(probe, in);
    in.ShowTitles = true;
    in.RowGap = common_.rfVertiRowGap;
    const MenuLayout l = ComputeMenuLayout(in);
    return l.TitleHeight + 30 + rows * l.RowStep();
}

bool MenuClass::SearchAllowed() const {
    if (count_ <= 0 || fields_.empty()) return false;
    const FieldType type = fields_[0].DataType;
    // A list whose first column is a date cannot be searched by typing.
    if (type == FieldType::Date) return false;
    // In the record list views only the name lists (cards, groups, ledgers)
    // are sorted by their first column; the others are in date order.
    if (args_.rfProcName.trimmed().toInt() == kRecordListDialog && type != FieldType::Text) return false;
    return true;
}

bool MenuClass::SearchRecordset(const QString& s, bool defaultSearch) {
    if (!SearchAllowed()) return false;
    // Stored texts are compared upper case, so letter case is ignored.
    const QString search = s.toUpper();
    const qint32 current = pager_.Ci;
    const auto field0 = [this](qint32 i) { return CellText(i, 0).trimmed(); };
    // A trailing blank completes the word of the current row; the prompt does not move.
    if (search.endsWith(u' ')) {
        lastSearch_ = CompleteWord(field0(current), static_cast<int>(search.size()));
        return true;
    }
    // While the current row still starts with the typed text the prompt stays, so each further
    // letter narrows without moving; a default search always seeks.
    if (!defaultSearch && field0(current).toUpper().startsWith(search)) {
        lastSearch_ = search;
        return true;
    }
    // The name index is tried first; only when it gives no answer is the first column read record
    // by record through CellText.
    const std::optional<qint32> sought = SeekInNameIndex(s, search);
    const qint32 found =
        sought ? *sought : SearchSortedIndex([&](qint32 i) { return field0(i).toUpper(); }, count_, search);
    if (found < 0) {
        // CellText moved the recordset while searching, so a failed search puts it back on the
        // current record.
        PositionRecordset(current);
        return false;
    }
    lastSearch_ = search;
    ShowMenuPopuRecordOnFound(found);
    return true;
}

// ---- mouse ------------------------------------------------------------------

int MenuClass::PageRowOfIndex(int index) const {
    const int fc = std::max(1, FieldCount());
    // With 3 fields, indexes 1 to 3 are page row 1 and index 4 begins row 2.
    return (index + fc - 1) / fc;  // the cell index divided by the field count, rounded up
}

void MenuClass::GetMenuProc_Label1_MouseMove(int Index, int Button, int Shift, double X, double Y) {
    if (!MenuIsLoadedYN || !moFrm) return;
    if (!pointerSeen_) {
        // The first movement only says the pointer is there, not that it moved.
        pointerSeen_ = true;
        return;
    }
    // The prompt follows the pointer only in lists asked to do so.
    if (args_.rfMoveMouseOnSingleFldYN != 1) return;
    const int row = PageRowOfIndex(Index);
    if (row != pager_.PromptRow) pager_.MoveToPageRow(row);
}

void MenuClass::GetMenuProc_Label1_MouseDown(int Index, int Button, int Shift, double X, double Y) {
    if (!MenuIsLoadedYN || !moFrm) return;
    if (findForm_)
        if (auto* box = findForm_->Text1[1]) box->setFocus();
    // The pressed row is the one chosen, also where the prompt follows the
    // pointer: the first movement is ignored, so a quick click could
    // otherwise act on another row than the one under the pointer.
    const int row = PageRowOfIndex(Index);
    if (row != pager_.PromptRow) pager_.MoveToPageRow(row);
    // Without hover tracking the pressed row is repainted and held for kRowPressPause, so the
    // press shows before the list acts on it.
    if (args_.rfMoveMouseOnSingleFldYN != 1) {
        moFrm->repaint();
        TheClock().Wait(kRowPressPause);
    }
    // 13 tells the owner a row was chosen.
    MenuLastKey = 13;
}

void MenuClass::GetMenuProc_LABEL2_MouseDown(int Index, int Button, int Shift, double X, double Y) {
    if (!MenuIsLoadedYN || !moFrm) return;
    if (Index != 1 && Index != 2) return;
    if (findForm_)
        if (auto* box = findForm_->Text1[1]) box->setFocus();
    // Zone 1 scrolls up, zone 2 down.
    HoldToRepeat(Index == 1 ? -1 : 1);
}

void MenuClass::HoldToRepeat(int direction) {
    // The list may be closed by an event handled while waiting, so the window is watched through a
    // QPointer.
    const QPointer<TForm> form = moFrm;
    Clock& clock = TheClock();
    // GetMenuProc_LABEL2_MouseUp clears buttonHeld_ from an event handled during the waits.
    buttonHeld_ = 1;
    const qint64 start = clock.TickCount();
    while (buttonHeld_ && Open(form) && clock.TickCount() - start < kHoldFirstWait) clock.Wait(kHoldPollStep);
    const auto move = [this, direction] { direction < 0 ? pager_.LineUp() : pager_.LineDown(); };
    if (!Open(form)) return;
    // Released within kHoldFirstWait, the zone moves one line only.
    if (!buttonHeld_) {
        move();
        return;
    }
    while (buttonHeld_ && Open(form)) {
        move();
        // Events are processed so the moved page paints and a release can arrive.
        QCoreApplication::processEvents();
        if (!buttonHeld_ || !Open(form)) break;
        clock.Wait(kHoldRepeatPause);
    }
}

void MenuClass::GetMenuProc_LABEL2_MouseUp(int Index, int Button, int Shift, double X, double Y) { buttonHeld_ = 0; }

void MenuClass::GetMenuProc_LABEL3_MouseDown(int Index, int Button, int Shift, double X, double Y) {
    if (!MenuIsLoadedYN || !moFrm) return;
    MLabel* control = moFrm->Label3[Index];
    if (!control) return;
    switch (Index) {
    case 2: {  // vertical thumb
        dragging_ = true;
        dragVertical_ = true;
        // dragGrab_ is where on the thumb the press fell, kept as the thumb follows the pointer.
        dragGrab_ = RoundPx(Y);
        break;
    }
    case 4: {  // horizontal thumb
        dragging_ = true;
        dragVertical_ = false;
        // A horizontal drag counts pixels from the press on, in the form's coordinates.
        dragLastPx_ = control->x() + RoundPx(X);
        break;
    }
    case 1: {  // vertical track: the thumb jumps towards the press
        MLabel* thumb = moFrm->Label3[2];
        if (!thumb) return;
        const int y = control->y() + RoundPx(Y);
        // Presses beyond the track's ends, on the arrows, do nothing here.
        if (y < GridY(layout_.VTopEnd()) || y > GridY(layout_.VBottomEnd())) return;
        dragging_ = true;
        dragVertical_ = true;
        const bool below = y > thumb->y() + thumb->height();
        const bool above = y < thumb->y();
        // A press on the thumb itself only starts a drag.
        if (!below && !above) {
            dragGrab_ = y - thumb->y();
            return;
        }
        // Below the thumb, its bottom moves to the press; above it, its top.
        dragGrab_ = below ? thumb->height() : 0;
        MoveVThumbTo(y - dragGrab_, below);
        break;
    }
    case 3: {  // horizontal track: one column towards the press
        MLabel* thumb = moFrm->Label3[4];
        const int x = control->x() + RoundPx(X);
        // A press on the horizontal track outside the thumb scrolls one column towards it.
        if (thumb && (x < thumb->x() || x > thumb->x() + thumb->width())) {
            ScrollColumns(x > thumb->x());
            PlaceHThumb();
        }
        break;
    }
    default: break;
    }
}

void MenuClass::GetMenuProc_LABEL3_MouseMove(int Index, int Button, int Shift, double X, double Y) {
    if (!dragging_ || !moFrm) return;
    MLabel* control = moFrm->Label3[Index];
    if (!control) return;
    if (dragVertical_) {
        MLabel* thumb = moFrm->Label3[2];
        if (!thumb) return;
        const int y = control->y() + RoundPx(Y);
        const int top = y - dragGrab_;
        if (top != thumb->y()) MoveVThumbTo(top, top > thumb->y());
        return;
    }
    const int x = control->x() + RoundPx(X);
    const int positions = std::max(1, FieldCount() - 2);
    const double free = layout_.HRightEnd() - layout_.HLeftEnd() - layout_.HThumbWidth(FieldCount());
    // Pixels of drag per column: 200 pixels of free travel with 6 columns give 4 positions and 50
    // pixels each.
    const int step = std::max(1, GridX(free / positions));
    while (std::abs(x - dragLastPx_) >= step) {
        const bool right = x > dragLastPx_;
        const int before = firstScrollFld_;
        ScrollColumns(right);
        PlaceHThumb();
        dragLastPx_ += right ? step : -step;
        // At either end the scroll stops, and the pointer position becomes the new reference so
        // the drag does not store up steps.
        if (firstScrollFld_ == before) {
            dragLastPx_ = x;
            break;
        }
    }
}

void MenuClass::MoveVThumbTo(int thumbTopPx, bool movingDown) {
    MLabel* thumb = moFrm ? moFrm->Label3[2] : nullptr;
    if (!thumb || count_ <= layout_.PageRows) return;
    const int topEnd = GridY(layout_.VTopEnd());
    const int bottomEnd = GridY(layout_.VBottomEnd());
    // The thumb stays between the track's ends.
    const int top = std::clamp(thumbTopPx, topEnd, std::max(topEnd, bottomEnd - thumb->height()));
    thumb->move(thumb->x(), top);
    // The thumb's offset within its free travel is mapped to a record number.
    const qint32 n = DraggedRecord(count_, layout_.PageRows, top - topEnd, bottomEnd - topEnd - thumb->height(),
                                   movingDown);
    if (n == pager_.Ci) return;
    // Down: the page ends just before record n; up: it starts at record n.
    if (movingDown) pager_.FillWithBottomRecord(std::max<qint32>(0, n - 1));
    else pager_.FillWithTopRecord(std::min<qint32>(n, count_ - 1));
    // The page was refilled, so the prompt row is drawn highlighted again.
    DrawPromptRow(true);
}

void MenuClass::GetMenuProc_LABEL3_MouseUp(int Index, int Button, int Shift, double X, double Y) {
    const bool vertical = dragging_ && dragVertical_;
    dragging_ = false;
    // After a vertical drag the thumb's record is brought in line with the prompt.
    if (vertical && moFrm) PromptMoved();
}

void MenuClass::GetMenuProc_Button1_MouseUp(int Index, int Button, int Shift, double X, double Y) {
    if (findForm_)
        if (auto* box = findForm_->Text1[1]) box->setFocus();
}

bool MenuClass::PassEventToMenu(FormEvent& e) {
    switch (e.EventCode) {
    case ev::Text1KeyDown:
        // Keys below 32 reach the owner, not the list.
        if (e.KeyCode >= 32) GetMenu_KeyDown(e.Index, e.KeyCode, e.Shift);
        return true;
    case ev::Text1Change: GetMenu_KeyChange(e.Index); return true;
    case ev::Label1MouseDown:
    case ev::Image1MouseDown: GetMenuProc_Label1_MouseDown(e.Index, e.Button, e.Shift, e.X, e.Y); return true;
    case ev::Label1MouseMove:
    case ev::Image1MouseMove: GetMenuProc_Label1_MouseMove(e.Index, e.Button, e.Shift, e.X, e.Y); return true;
    case ev::Label2MouseDown:
    case ev::Image3MouseDown: GetMenuProc_LABEL2_MouseDown(e.Index, e.Button, e.Shift, e.X, e.Y); return true;
    case ev::Label2MouseUp:
    case ev::Image3MouseUp: GetMenuProc_LABEL2_MouseUp(e.Index, e.Button, e.Shift, e.X, e.Y); return true;
    case ev::Label3MouseDown: GetMenuProc_LABEL3_MouseDown(e.Index, e.Button, e.Shift, e.X, e.Y); return true;
    case ev::Label3MouseMove: GetMenuProc_LABEL3_MouseMove(e.Index, e.Button, e.Shift, e.X, e.Y); return true;
    case ev::Label3MouseUp: GetMenuProc_LABEL3_MouseUp(e.Index, e.Button, e.Shift, e.X, e.Y); return true;
    case ev::ButtonReleaseOutside: GetMenuProc_Button1_MouseUp(e.Index, e.Button, e.Shift, e.X, e.Y); return true;
    case ev::Check1Click:
        // The box's click first selects its row, so the done flag is set on that row's record.
        GetMenuProc_Label1_MouseDown(e.Index, e.Button, e.Shift, e.X, e.Y);
        SetMenuCheckBoxValueForEVENT(e.Index);
        MenuLastKey = 0;  // a tick toggles the done flag; it does not choose the row
        return true;
    // Events the list does not handle are left to the owner.
    default: return false;
    }
}

}  // namespace mv
