#pragma once
// MenuClass: the one list engine behind every menu, pick list and record
// list. It owns a borderless list window (a TForm whose Tag is the owner's
// dialog number), builds one page of row controls on it, pages through
// in-memory rows ("MENU") or the records of a recordset ("POPU", "POPU1"),
// keeps the highlighted row (the prompt), searches as the user types and
// reports how the last interaction ended (MenuLastKey). It knows nothing of
// what a row means: the owner's dialog handler receives the list window's
// events, passes them on to the event operations below and acts on the
// current row when MenuLastKey is 13.
//
// Owner pattern:
//     SetUpInMemoryList(menu, ListLook(colours, 4),
//                       {{.Width = 70, .Title = "Murvane Menu", .RowForeColor = fore, .RowBackColor = back}}, rows);
//     GetMenuArgs a; a.rfProcName = "3"; a.rfMenuLeft = x; ...  menu.GetMenu(a);
//   and in the handler:  menu.PassEventToMenu(e); if (menu.MenuLastKey == 13) ... GetMenuLastCi() ...
// SetUpRecordList does the same for a recordset. Both stand for the engine's
// own steps (SetMenuCommonData, SetMenuFldData for each field, then
// SetMenuFldRowData or SetPOPURecset), which owners may also call one by one.
// The paging and search arithmetic lives in MenuPaging.h and MenuSearch.h,
// the cell texts in MenuCells.h.

#include <QByteArray>
#include <QDate>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QWidget>
#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

#include "base/AppState.h"
#include "base/Colours.h"
#include "lists/MenuCells.h"
#include "lists/MenuPaging.h"

namespace mv {

class TForm;
class MLabel;
class Recordset;
class Database;
class RangeBalances;
struct FormEvent;

// What a list shows: rows held in memory or the records of a recordset.
enum class ListMode {
    InMemory,   // "MENU": the owner's row texts (SetMenuFldRowData)
    Records,    // "POPU": every record of the recordset, from its first
    RecordRun,  // "POPU1": a run of records from where the owner put the recordset
};

// The common settings of a list (SetMenuCommonData), in the owners' order.
struct MenuCommonData {
    ListMode rfMenuOrPopu = ListMode::InMemory;
    int rfTotHorFld = 1;            // fields shown side by side
    qint32 rfTRec = 0;              // InMemory: highest row index; records: record count
    int rfTotHiddenFld = 0;
    Colour rfMenuForeColor = kBlack;
    Colour rfMenuBackColor = kWhite;
    Colour rfFldForeColor = kBlack;
    Colour rfFldBackColor = kSilver;
    Colour rfPromptForeColor = kBlack;
    Colour rfPromptBackColor = kSilver;
    QString rfMenuFontName = "MS SANS SERIF";
    int rfMenuFontSize = 8;
    QString rfMenuTextBUI = "1";
    QString rfFldFontName = "ARIAL";
    int rfFldFontSize = 8;
    QString rfFldBUI = "1";
    int rfVertiRowGap = 0;
    // Event colouring: 0 none; 1 events of rfCurDateEvent red and done events
    // silver; any other value the red only.
    int rfChangeMenuForEVENTMenuYN = 0;
    QDate rfCurDateEvent;
};

// The common settings in the look of this program's lists: rows in the
// fore colour on the base colour, titles and the highlighted row on the
// lighter shade of a derived colour set (DeriveListColours), the standard
// fonts, rows `rowGap` design units apart.
MenuCommonData ListLook(const ListColours& colours, int rowGap);

// One field (column) of a list (SetMenuFldData), named field by field:
//     {.Width = 200, .Title = "Name", .FieldName = "FLD2", .RowForeColor = fore, .RowBackColor = back}
// A field left out is a left-aligned text in "MS SANS SERIF" 8 bold.
struct MenuFieldData {
    int Width = 0;  // design-grid units
    QString Title{};
    int TextAlign = 0;  // 0 left, 1 right, 2 centre
    FieldType DataType = FieldType::Text;
    QString FieldName{};  // recordset field, computed column, or a label (in-memory lists)
    int WantListBut = 0;
    int WantAddBut = 0;
    QString RowFontName = "MS SANS SERIF";
    int RowFontSize = 8;
    Colour RowForeColor = kBlack;
    Colour RowBackColor = kWhite;
    QString RowBUI = "1";
};

// The parameters of GetMenu, in the owners' order. Positions and sizes are
// design-grid units, except rfUserGIHeight (pixels).
struct GetMenuArgs {
    QString rfProcName;  // the owner's dialog number
    double rfMenuLeft = 0, rfMenuTop = 0;
    int rfMenuWidth = 0, rfMenuHeight = 0;
    int rfWantUserGetInputYN = 0;  // 1: a find box
    double rfUserGILeft = 0, rfUserGITop = 0;
    int rfUserGIWidth = 0, rfUserGIHeight = 0;
    int rfWantBorderYN = 0;
    int rfShowFldOrTitleYN = 1;
    Colour rfMenuBorderColor = kBlack;
    Colour rfScrollBarColor = Rgb(222, 222, 222);
    Colour rfScrollBarButColor = kSilver;
    int rfScrollBarSize = 20;
    int rfWantVertiLinesYN = 0;
    int rfUseMnemonicYN = 0;
    int rfExitOnExitButYN = 0;
    int rfWantHorLinesYN = 0;
    int rfPromptOnSingleFldYN = 0;
    int rfTreatFldAsTitleYN = 0;
    QString rfDefSearchStr;
    int rfSearchInFldNo = 0;
    QString rfReturnStrOfFldName = "0";
    QString rfPromptIconDataType = "NONE";  // or "CHECKBOX"
    int rfCurSubMenuLevel = 1;
    QString rfPromptNoStrForSubMenu;  // two-digit row numbers with a sub-menu arrow
    int rfMoveMouseOnSingleFldYN = 0;  // 1: the prompt follows the pointer
    int rfWantDataEntryInputYN = 0;
    int rfSerachForChr127YN = 0;
    Colour rfUserGIForeColor = 0;  // below 1: the list's fore colour
    Colour rfUserGIBackColor = kWhite;
    int rfShowMenuShadowYN = 0;
};

class MenuClass final : private MenuRowPainter {
public:
    MenuClass();
    ~MenuClass() override;
    MenuClass(const MenuClass&) = delete;
    MenuClass& operator=(const MenuClass&) = delete;

    // ---- public fields ----
    int MenuIsLoadedYN = 0;       // 1 from SetMenuCommonData until UnLoadMenuClass
    QPointer<TForm> moFrm;        // the list window (null until GetMenu)
    int MenuLastKey = 0;          // 13 row chosen, 15 Ctrl+Enter, 27 closed

    // ---- building a list ----
    void SetMenuCommonData(const MenuCommonData& data);
    // Field rfFldNo, 0 up to the field count of SetMenuCommonData; others are ignored.
    void SetMenuFldData(int rfFldNo, const MenuFieldData& field);
    // InMemory: the cell texts row after row (field 0 of row 0, field 1 of row 0, ...).
    void SetMenuFldRowData(const QStringList& rfRowData);
    // Records and RecordRun: the recordset (not owned) and the index to set on it ("" for none).
    void SetPOPURecset(Recordset* rfRecset, const QString& rfIndexFldName);
    // RecordRun: the run starts at the record the recordset stands on.
    void SetPOPU1FirstLastBookMark();
    // Records (indexes above 0) with a separator line above their row.
    void SetPromptNoWhereSeperateTodraw(const std::vector<qint32>& pa);
    // Database and date range of the balance columns (database not owned).
    void SetExpLedgDateWiseInfo(Database* rfDB, const QDate& rfFRDT, const QDate& rfTODT);
    // The same with balances kept by the owner across its lists (one range).
    void SetExpLedgDateWiseInfo(Database* rfDB, std::shared_ptr<RangeBalances> kept);
    // Lays out and shows the list.
    void GetMenu(const GetMenuArgs& args);
    // The list height (design units) at which `rows` rows fit on one page with
    // the title shown, in the fonts of SetMenuCommonData. Owners whose rows
    // must all be visible take at least this height: the fonts of this
    // desktop may be taller than the ones the owner's height was made for.
    int MenuHeightForRows(int rows) const;
    // Puts the list window and the find box above all other windows.
    void ShowMenuFormONTOP();

    // ---- while the list is open ----
    qint32 GetMenuLastCi() const;
    QString GetMenuLastPrompt();
    bool ChkPromptAtTOP() const;
    bool ChkPromptAtBOT() const;
    void RefreshCurrentMenuPage();
    void ShowMenuPopuRecordOnFound(qint32 rfCi);
    void ClearAllMenuLabel1();
    void SetMenuCheckBoxValueForEVENT(int rfIndex);
    void SetFocus();
    int GetSelStartOfText1OfUserGetInput() const;
    // "SHOW" a plain window in the list's back colour over the list (or at
    // rfTop, rfHeight when rfTop is above 0); "HIDE" removes it.
    void ShowClrBackForm(const QString& rfShowOrHideStr, double rfTop, double rfHeight);
    void UnLoadMenuClass();

    // ---- event operations (the owner passes its list window's events on) ----
    void GetMenu_KeyDown(int Index, int& KeyCode, int Shift);
    void GetMenu_KeyChange(int Index);
    void GetMenuProc_Label1_MouseDown(int Index, int Button, int Shift, double X, double Y);
    void GetMenuProc_Label1_MouseMove(int Index, int Button, int Shift, double X, double Y);
    void GetMenuProc_LABEL2_MouseDown(int Index, int Button, int Shift, double X, double Y);
    void GetMenuProc_LABEL2_MouseUp(int Index, int Button, int Shift, double X, double Y);
    void GetMenuProc_LABEL3_MouseDown(int Index, int Button, int Shift, double X, double Y);
    void GetMenuProc_LABEL3_MouseMove(int Index, int Button, int Shift, double X, double Y);
    void GetMenuProc_LABEL3_MouseUp(int Index, int Button, int Shift, double X, double Y);
    void GetMenuProc_Button1_MouseUp(int Index, int Button, int Shift, double X, double Y);
    // The hand-over table in one call, for owners: keys of code 32 and up,
    // find-box changes, presses and moves on cells, zones, arrows, tracks and
    // thumbs, title-button releases, and check-box clicks (the prompt moves
    // to the row, then the done flag toggles). Enter, Esc and the owner's
    // "choose" after a press stay with the owner. True when the event was
    // one of the list's.
    bool PassEventToMenu(FormEvent& e);

    // ---- state, for owners and tests ----
    ListMode Mode() const { return common_.rfMenuOrPopu; }
    qint32 RecordCount() const { return count_; }
    int FieldCount() const { return static_cast<int>(fields_.size()); }
    const MenuFieldData& Field(int f) const;
    const MenuLayout& Layout() const { return layout_; }
    const MenuPager& Pager() const { return pager_; }
    int FirstScrollFld() const { return firstScrollFld_; }
    const QString& LastSearch() const { return lastSearch_; }
    int ButtonHeld() const { return buttonHeld_; }
    int DefaultTextFlag() const { return defaultTextFlag_; }
    // The find box window (null without one) and the back screen.
    TForm* FindBoxForm() const { return findForm_; }
    TForm* BackScreenForm() const { return backForm_; }
    // The cell text of field f of record i, as a row shows it.
    QString CellText(qint32 i, int f);

private:
    // Heights of a blank in the title and row fonts, measured on `surface`.
    void MeasureBlankHeights(QWidget& surface, MenuLayoutInput& in) const;
    // MenuRowPainter
    void DrawPromptRow(bool highlighted) override;
    void PageFilled() override;
    void ClearCells() override;
    void PromptMoved() override;

    bool IsMenu() const;
    bool IsPopu1() const;
    // Cell text of field f of the record the recordset stands on (record i).
    QString CellTextHere(qint32 i, int f);
    QVariant FieldHere(const QString& name) const;
    double BalanceOf(qint32 i, const QString& name);
    // The type-ahead in a whole table shown in the index of its first column
    // (the cards, groups and ledgers by name): the record whose first column
    // begins with `upperSearch`, found by one seek of `typed` in that index;
    // -1 when none does. Nothing for any other list.
    std::optional<qint32> SeekInNameIndex(const QString& typed, const QString& upperSearch);
    // Puts the recordset on record i of the list; false when it cannot.
    bool PositionRecordset(qint32 i);
    // Back to the first record of the list (RecordRun: the run's first).
    void RewindRecordset();

    void RetireWindows();
    void BuildTitles();
    void BuildCells();
    int BlanksPastCheckBox(const QWidget& check, const MLabel* firstCell) const;
    void BuildBars();
    void BuildFindBox();
    void PlaceTitle(int f, int x, int buttonWidth);
    void LayoutColumns();
    void RaiseBarsAndBorder();
    void PlaceCellsOfColumns();
    void UpdateZones();
    void PlaceVThumb(double offset);
    void ScrollColumns(bool right);
    void PlaceHThumb();
    void DoSearch(const QString& s, bool defaultSearch);
    bool SearchRows(const QString& s);
    bool SearchRecordset(const QString& s, bool defaultSearch);
    bool SearchAllowed() const;
    void SetFindText(const QString& text, int caret);
    QString FindText() const;
    void HoldToRepeat(int direction);
    void MoveVThumbTo(int thumbTopPx, bool movingDown);
    int PageRowOfIndex(int index) const;

    MenuCommonData common_;
    GetMenuArgs args_;
    std::vector<MenuFieldData> fields_;
    int definedFields_ = 0;
    std::vector<QStringList> rows_;  // InMemory: one array of texts per field
    qint32 count_ = 0;
    std::vector<quint8> separators_;
    std::vector<quint8> checks_;
    // Blanks in front of a check-box row's first cell: three, or as many as
    // reach past the box where the screen widens the box more than the font.
    int checkBlanks_ = 3;
    std::unordered_map<qint32, double> balances_;

    Recordset* recset_ = nullptr;
    QByteArray firstBookmark_, lastBookmark_;
    qint32 recsetPos_ = 0;
    Database* balanceDb_ = nullptr;
    std::shared_ptr<RangeBalances> rangeBalances_;

    MenuLayout layout_;
    MenuPager pager_;
    int firstScrollFld_ = 1;
    std::vector<int> visibleColumns_;
    qint32 thumbCi_ = 0;
    QString lastSearch_;
    int buttonHeld_ = 0;
    int defaultTextFlag_ = 0;
    bool dragging_ = false;
    bool dragVertical_ = false;
    int dragGrab_ = 0;    // pointer's distance from the vertical thumb's top (pixels)
    int dragLastPx_ = 0;  // pointer's x at the last horizontal column step (pixels)
    bool pointerSeen_ = false;
    bool writingFindBox_ = false;

    QPointer<TForm> findForm_;
    QPointer<TForm> backForm_;
};

// Sets `list` up as an in-memory list: `look` with one field a spec (their
// count is the field count) and `cells`, the texts row after row.
void SetUpInMemoryList(MenuClass& list, MenuCommonData look, const std::vector<MenuFieldData>& fields,
                       const QStringList& cells);
// A pick list: one column of names in the colours of the list scheme
// (colour scheme 1), titled and bordered, the highlight on `Current`. Its
// window routes to dialog `Owner`. Left, Top, Width and Height in design units.
struct PickListSpec {
    int Owner = 0;
    QString Title;
    QStringList Rows;
    double Left = 0, Top = 0;
    int Width = 0, Height = 0;
    QString Current;
};
// Sets the list up and lays it out; the owner shows it (ShowMenuFormONTOP).
void BuildPickList(MenuClass& list, const PickListSpec& spec);

// The events of a pick list's window, handed over by its owner: a wheel turn
// pages while the highlight is not at the top (foot), keys and the mouse go
// to the engine. Returns 13 when a row is chosen (Enter, or a press on a
// row), 27 for Esc, 0 otherwise.
int PickListEvent(MenuClass& list, FormEvent& e);

// Sets `list` up over `records` (not owned, in `indexField` order, "" for
// none) in mode Records or RecordRun, `count` records long: `look` with one
// field a spec. A run starts at the record `records` stands on.
void SetUpRecordList(MenuClass& list, ListMode mode, MenuCommonData look, const std::vector<MenuFieldData>& fields,
                     Recordset* records, const QString& indexField, qint32 count);

}  // namespace mv
