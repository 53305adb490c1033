#include "views/RecordListView.h"

#include <QPointer>
#include <algorithm>

#include "base/AppState.h"
#include "base/Clock.h"
#include "base/Colours.h"
#include "base/DateParse.h"
#include "base/DialogNumbers.h"
#include "base/EventCodes.h"
#include "base/KeyCodes.h"
#include "base/StdProc.h"
#include "core/Password.h"
#include "forms/DateDialogs.h"
#include "forms/MBIBFormModal.h"
#include "forms/PictureButton.h"
#include "forms/Router.h"
#include "forms/RunControlProc.h"
#include "forms/TForm.h"
#include "lists/MenuClass.h"
#include "printing/PrintPreview.h"
#include "storage/Books.h"  // the range balances the view keeps for its lists
#include "storage/Database.h"
#include "storage/TBLProc.h"
#include "views/ListKinds.h"
#include "views/ViewHooks.h"

namespace mv {

namespace {

constexpr double kLeft = 1;
constexpr int kWidth = 640;
constexpr double kTitleTop = 71, kTitleHeight = 30;
constexpr double kListTop = 100, kListHeight = 300;
constexpr double kBarTop = 400, kBarHeight = 25;
constexpr Colour kBandColour = 9181192;  // the program's name above the title
constexpr Colour kScrollTrack = 14606046;

// Function keys as the forms route them (the key code raised by 300).
enum FKey : int { F2 = key::F1 + 301, F3, F4, F5, F6, F7, F8, F9 };

// Title bar buttons (picture button elements) and the kinds they show.
enum TitleButton : int { TitleText = 1, EventsButton = 2, CardsButton = 3, NameBand = 4, NotesButton = 5, ExpensesButton = 6 };
struct TitleButtonPlace {
    int index;
    double left, top, width, height;
    const char* caption;
    int kind;
};
constexpr TitleButtonPlace kTitleButtons[] = {
    {NameBand, 0, 0, 640, 15, "Tolvenmark Murvane", 0},
    {TitleText, 0, 14, 370, 16, "", 0},
    {CardsButton, 370, 14, 61, 16, "(F3) VCard", kind::Cards},
    {EventsButton, 431, 14, 58, 16, "(F4) Events", kind::Events},
    {NotesButton, 489, 14, 70, 16, "(F6) Notes", kind::Notes},
    {ExpensesButton, 558, 14, 81, 16, "(F7) Expenses", kind::Groups},
};

// Button bar buttons 1 to 6: left and width (top 5, height 16).
constexpr std::array<std::pair<double, double>, 6> kBarButtons = {
    {{82, 100}, {182, 69}, {250, 80}, {470, 60}, {330, 69}, {399, 71}}};
constexpr int kTotalLabel = 1;

struct RecordListState {
    MenuClass list;
    QPointer<TForm> title, bar;
    int kind = 0;
    QDate listDate;
    QString findText;
    int viewBuilt = 0;
    // The expense book's date range; the whole calendar while none is chosen.
    bool rangeActive = false;
    QDate rangeFrom, rangeTo;
    // Per kind: the record it was left by going down, and its row for coming back.
    std::map<int, ChosenRecord> chosen;
    std::map<int, qint32> chosenRow;
    // What is counted over the range, kept until the range changes or the
    // list reloads: the balances, and range totals per kind.
    std::shared_ptr<RangeBalances> balances;
    std::map<int, qint64> keptTotals;
    std::unique_ptr<Database> db;
    std::unique_ptr<Recordset> records;
    ~RecordListState() {
        list.UnLoadMenuClass();
        delete title.data();
        delete bar.data();
    }
};

RecordListState& State() { return Module<RecordListState>(); }

const ListKind* CurrentKind() { return ListKindOf(State().kind); }

// What a kind is told when it builds its list or acts.
ListContext Context(RecordListState& s) {
    ListContext c;
    c.listDate = s.listDate;
    c.rangeActive = s.rangeActive;
    c.from = s.rangeFrom;
    c.to = s.rangeTo;
    c.balances = s.balances;
    c.chosen = s.chosen;
    c.db = s.db.get();
    c.records = s.records.get();
    c.list = &s.list;
    return c;
}

TForm& Window(QPointer<TForm>& form) {
    if (!form) form = new TForm();
    return *form;
}

// An editor changed what was counted, or the range changed.
void ForgetCounts(RecordListState& s) {
    s.balances.reset();
    s.keptTotals.clear();
}

void ResetRange(RecordListState& s) {
    s.rangeActive = false;
    s.rangeFrom = QDate(1000, 1, 1);
    s.rangeTo = QDate(2072, 1, 1);
}

// ---- the bars -------------------------------------------------------------------

void PaintButton(TForm& form, int index, Colour face, bool down) {
    MPicture* button = form.MVButPicture1[index];
    if (!button || button->isHidden()) return;
    const bool band = &form == State().title.data() && index == NameBand;
    DrawPictureButton(button, band ? kBandColour : face, down ? QStringLiteral("DOWN") : QStringLiteral("UP"),
                      App().Scheme().ButtonStyle, down ? 0 : 1, index, form, 1, 0, band ? 1 : 0);
    if (band && !down) DrawButtonCaption(button, kWhite);
}

void PictureButton(TForm& form, int index, double left, double top, double width, double height,
                   const QString& caption) {
    CreateControl(form, {.Kind = ControlKind::MVButPicture1, .Index = index, .Left = left, .Top = top,
                         .Width = width, .Height = height, .Text = caption, .ForeColor = App().Scheme().ForeColor,
                         .FontName = QStringLiteral("MS SANS SERIF"), .FontSize = 8, .Alignment = 2,
                         .FontStyle = QStringLiteral("1")});
}

void BuildBars() {
    RecordListState& s = State();
    TForm& title = Window(s.title);
    title.Unload();
    title.EnsureLoaded();
    title.Tag = QString::number(dlg::ListView2);
    for (const TitleButtonPlace& b : kTitleButtons)
        PictureButton(title, b.index, b.left, b.top, b.width, b.height, QString::fromLatin1(b.caption));
    PlaceForm(title, kLeft, kTitleTop, kWidth, kTitleHeight);

    TForm& bar = Window(s.bar);
    bar.Unload();
    bar.EnsureLoaded();
    bar.Tag = QString::number(dlg::ListView);
    CreateControl(bar, {.Kind = ControlKind::Shape1, .Index = 1, .Left = 0, .Top = 1, .Width = 640, .Height = 24,
                        .BackColor = kBlack});
    for (size_t i = 0; i < kBarButtons.size(); ++i)
        PictureButton(bar, static_cast<int>(i) + 1, kBarButtons[i].first, 5, kBarButtons[i].second, 16, QString());
    CreateControl(bar, {.Kind = ControlKind::Label1, .Index = kTotalLabel, .Left = 531, .Top = 5, .Width = 109,
                        .Height = 14, .ForeColor = App().Scheme().ForeColor, .FontName = QStringLiteral("MS SANS SERIF"),
                        .FontSize = 8, .Alignment = 1, .FontStyle = QStringLiteral("1")});
    bar.Label1[kTotalLabel]->hide();
    PlaceForm(bar, kLeft, kBarTop, kWidth, kBarHeight);
    s.viewBuilt = 1;
}

// The captions and colours of the kind shown.
void DressBars(const ListKind& k) {
    RecordListState& s = State();
    TForm& title = *s.title;
    title.SetBackColor(k.base);
    title.MVButPicture1[TitleText]->Tag = k.title(Context(s));
    for (const TitleButtonPlace& b : kTitleButtons) PaintButton(title, b.index, k.base, false);

    TForm& bar = *s.bar;
    bar.SetBackColor(k.base);
    if (MLabel* total = bar.Label1[kTotalLabel]) total->SetBackColor(k.base);
    for (int i = 1; i <= 6; ++i) {
        MPicture* button = bar.MVButPicture1[i];
        const QString& caption = k.captions[static_cast<size_t>(i - 1)];
        button->Tag = caption;
        button->setVisible(!caption.isEmpty());
        PaintButton(bar, i, k.base, false);
    }
    const bool onTop = App().Settings.AlwaysOnTop == 1;
    title.SetTopmost(onTop);
    bar.SetTopmost(onTop);
    title.show();
    bar.show();
}

// ---- the list -------------------------------------------------------------------

// The keys go to the list, an empty one too: its keys add a record, switch
// the kind or close the view.
void FocusList() {
    MenuClass& list = State().list;
    list.SetFocus();
    if (list.RecordCount() > 0 || list.FindBoxForm() || !list.moFrm) return;
    list.moFrm->activateWindow();
    if (QWidget* keys = list.moFrm->Text1[0]) keys->setFocus();
}

void Cover(double top, double height) { State().list.ShowClrBackForm(QStringLiteral("SHOW"), top, height); }

void CloseRecords(RecordListState& s) {
    s.list.UnLoadMenuClass();
    s.records.reset();
    s.db.reset();
}

// Puts the prompt on the first record dated the view's day or later; the
// recordset goes back to where the list left it.
void PromptOnListDate(RecordListState& s) {
    Recordset* rs = s.records.get();
    if (!rs || s.list.RecordCount() <= 0) return;
    const QByteArray back = rs->Bookmark();
    rs->Seek(QStringLiteral(">="), s.listDate);
    const qint64 found = rs->NoMatch() ? -1 : rs->AbsolutePosition();
    rs->SetBookmark(back);
    if (found > 0) s.list.ShowMenuPopuRecordOnFound(static_cast<qint32>(found));
}

// The context with the current record; the recordset stands on it
// afterwards. Key 0 and no name when the list is empty.
ListContext CurrentContext(RecordListState& s) {
    ListContext c = Context(s);
    if (!s.records || s.list.RecordCount() <= 0) return c;
    s.list.GetMenuLastPrompt();  // moves the recordset onto the current record
    c.key = s.records->Field(QStringLiteral("FLD1")).toLongLong();
    c.name = s.records->Field(QStringLiteral("FLD2")).toString();
    return c;
}

// The kind's total in the button bar's label; hidden for a kind without one.
void ShowTotal(RecordListState& s, const ListKind& k) {
    MLabel* label = s.bar ? s.bar->Label1[kTotalLabel] : nullptr;
    if (!label) return;
    if (!k.total) {
        label->hide();
        return;
    }
    const bool keep = s.rangeActive && k.keepRangeTotal;
    const auto kept = s.keptTotals.find(k.number);
    const qint64 cents = keep && kept != s.keptTotals.end() ? kept->second : k.total(Context(s));
    if (keep) s.keptTotals[k.number] = cents;
    label->SetCaption(TotalText(cents));
    label->show();
    label->raise();
}

void SwitchKind(int number) {
    if (!ListKindOf(number) || KindWithOpenEditor()) return;
    RecordListState& s = State();
    s.findText.clear();
    Cover(85, 340);
    ShowRecordList(number, s.listDate);
}

// ---- the buttons ----------------------------------------------------------------

void OpenEditor(bool adding) {
    RecordListState& s = State();
    const ListKind* k = CurrentKind();
    if (!k || !k->openEditor || !s.records) return;
    const bool empty = s.list.RecordCount() <= 0;
    if (!adding && empty) return;
    k->openEditor(adding, CurrentContext(s));
}

void RemoveCurrent() {
    RecordListState& s = State();
    const ListKind* k = CurrentKind();
    if (!k || !k->remove || !s.records || s.list.RecordCount() <= 0) return;
    const qint32 row = s.list.GetMenuLastCi();
    CurrentContext(s);
    if (!k->remove(*s.records)) return;
    Cover(0, 0);
    BuildRecordList(s.findText);
    if (s.list.RecordCount() > 0) s.list.ShowMenuPopuRecordOnFound(std::min(row, s.list.RecordCount() - 1));
}

// Down to the list of the current record's children (a group's ledgers, a
// ledger's vouchers); the row is remembered for coming back.
void GoDown() {
    RecordListState& s = State();
    const ListKind* k = CurrentKind();
    if (!k || !k->childKind || s.list.RecordCount() <= 0) return;
    const qint32 row = s.list.GetMenuLastCi();
    const ListContext c = CurrentContext(s);
    s.chosen[k->number] = {static_cast<qint32>(c.key), c.name};
    s.chosenRow[k->number] = row;
    Cover(85, 340);
    ShowRecordList(k->childKind, s.listDate);
}

// Back to the level above, the prompt on the row that was left.
void GoBack() {
    RecordListState& s = State();
    const ListKind* k = CurrentKind();
    if (!k || !k->parentKind) return;
    const int parent = k->parentKind;
    Cover(85, 340);
    ShowRecordList(parent, s.listDate);
    if (s.kind == parent && s.list.RecordCount() > 0)
        s.list.ShowMenuPopuRecordOnFound(std::min(s.chosenRow[parent], s.list.RecordCount() - 1));
}

// The date range: proposed as the one chosen, or this month; a confirmed
// range rebuilds the list (the same level, the same group or ledger).
void ChooseRange() {
    RecordListState& s = State();
    const QDate today = TheClock().Today();
    const QString monthYear = u'/' + MonthAbbrev(today) + u'/' + QString::number(today.year());
    QString from = s.rangeActive ? ShortDateText(s.rangeFrom) : QStringLiteral("1") + monthYear;
    QString to = s.rangeActive ? ShortDateText(s.rangeTo) : QString::number(DaysInMonth(today)) + monthYear;
    if (!GetDateRange(250, 200, from, to)) return;
    const auto first = ParseUserDate(from), last = ParseUserDate(to);
    if (!first || !last || !s.viewBuilt) return;
    s.rangeActive = true;
    s.rangeFrom = *first;
    s.rangeTo = *last;
    ForgetCounts(s);
    Cover(85, 340);
    ShowRecordList(s.kind, s.listDate);
}

void RunBarAction(BarAction action) {
    RecordListState& s = State();
    const ListKind* k = CurrentKind();
    if (!k) return;
    switch (action) {
    case BarAction::Add: OpenEditor(true); break;
    case BarAction::Edit: OpenEditor(false); break;
    case BarAction::Remove: RemoveCurrent(); break;
    case BarAction::Close: CloseRecordList(); break;
    case BarAction::Print:
        if (k->print) k->print(*k, Context(s));
        break;
    case BarAction::Find: FindInRecordList(k->findLabel); break;
    case BarAction::Date: ChooseRange(); break;
    case BarAction::AddLedger:
    case BarAction::AddGroup:
        if (k->addBook) k->addBook(action, Context(s));
        break;
    case BarAction::Export:
        if (k->exportRecords) k->exportRecords(Context(s));
        break;
    case BarAction::Import:
        if (k->importRecords) k->importRecords();
        break;
    case BarAction::Down: GoDown(); break;
    case BarAction::Back: GoBack(); break;
    case BarAction::None: break;
    }
}

void PressBarButton(int button) {
    const ListKind* k = CurrentKind();
    if (!k || button < 1 || button > 6) return;
    const BarAction action = k->actions[static_cast<size_t>(button - 1)];
    // While an editor works on the list's records, only Close acts (and closes the editor too).
    if (action != BarAction::Close && KindWithOpenEditor()) return;
    RunBarAction(action);
}

void PressButtonFor(BarAction action) {
    if (const ListKind* k = CurrentKind()) PressBarButton(ButtonFor(*k, action));
}

// Enter or a press on a row: button 2 as a choice (edit the record, or go down).
void Choose() {
    const ListKind* k = CurrentKind();
    if (k && !KindWithOpenEditor()) RunBarAction(k->chooseAction);
}

// A press draws the button down, the release up; the focus goes back to the
// list, unless an editor is open.
bool PaintPressedButton(TForm& form, FormEvent& e) {
    if (e.EventCode != ev::MVButPicture1MouseDown && e.EventCode != ev::MVButPicture1MouseUp) return false;
    const ListKind* k = CurrentKind();
    const bool down = e.EventCode == ev::MVButPicture1MouseDown;
    PaintButton(form, e.Index, k ? k->base : App().Scheme().BackColor, down);
    if (!down && !KindWithOpenEditor()) FocusList();
    return true;
}

// The keys of the view; true when the key was one of them.
bool ViewKey(FormEvent& e) {
    const int code = e.KeyCode;
    const int shift = e.Shift;
    switch (code) {
    case F2: PressButtonFor(BarAction::Date); break;
    case F3: SwitchKind(kind::Cards); break;
    case F4: SwitchKind(kind::Events); break;
    case F5: PressButtonFor(BarAction::Find); break;
    case F6: SwitchKind(kind::Notes); break;
    case F7: SwitchKind(kind::Groups); break;
    case F8: PressButtonFor(BarAction::AddLedger); break;
    case F9: PressButtonFor(BarAction::AddGroup); break;
    case key::Escape: PressBarButton(4); break;
    case key::Return:
        if (shift == 0) Choose();
        // Ctrl+Enter edits where Enter goes down (a group, a ledger).
        else if (shift == 2 && CurrentKind() && CurrentKind()->chooseAction != BarAction::Edit)
            PressButtonFor(BarAction::Edit);
        break;
    default:
        if (shift == 4 && code == 'A') PressBarButton(1);
        else if (shift == 4 && code == 'D') PressButtonFor(BarAction::Remove);
        // Ctrl+P prints every kind that prints, with a "Print" button or not.
        else if (shift == 2 && code == 'P') RunBarAction(BarAction::Print);
        else if (shift == 2 && code == 'E') RunBarAction(BarAction::Export);
        else if (shift == 2 && code == 'I') RunBarAction(BarAction::Import);
        else return false;
    }
    e.KeyCode = 0;
    return true;
}

}  // namespace

// ---- opening, building, closing ---------------------------------------------------

void ShowRecordList(int listKind, const QDate& date) {
    const ListKind* k = ListKindOf(listKind);
    if (!k) return;
    RecordListState& s = State();
    if (!s.viewBuilt && AskPassword(0) != 1) return;
    if (const ListKind* editing = KindWithOpenEditor()) {
        // The view stays as it is; the day goes to the editor.
        if (editing->giveEditorDay) editing->giveEditorDay(date);
        return;
    }
    ClosePrintPreview();
    s.kind = listKind;
    s.chosen.erase(listKind);  // chosen again on the way down
    App().LastListMode = listKind;
    if (!s.viewBuilt) BuildBars();
    if (!s.rangeActive) ResetRange(s);
    s.listDate = date;
    DressBars(*k);
    s.list.UnLoadMenuClass();
    BuildRecordList(QString());
}

void BuildRecordList(const QString& findText) {
    RecordListState& s = State();
    const ListKind* k = CurrentKind();
    if (!k || !s.viewBuilt) return;
    s.findText = findText;
    ListColours colours;
    DeriveListColours(ColourScheme{k->base, 1, App().Scheme().ForeColor}, colours);

    CloseRecords(s);
    s.db = OpenEventDatabase();
    if (s.rangeActive && !s.balances) s.balances = std::make_shared<RangeBalances>(s.rangeFrom, s.rangeTo);
    const ListContext c = Context(s);
    ListSource source = k->source(c, findText);
    s.records = std::move(source.records);
    const qint32 count = !s.records            ? 0
                         : source.count >= 0 ? source.count
                                             : static_cast<qint32>(s.records->RecordCount());

    MenuCommonData look = ListLook(colours, 2);
    look.rfFldFontName = k->titleFont;
    look.rfMenuFontName = k->rowFont;
    look.rfMenuFontSize = look.rfFldFontSize = k->fontSize;
    if (k->doneCheckBoxes) {
        look.rfChangeMenuForEVENTMenuYN = 1;
        look.rfCurDateEvent = s.listDate;
    }
    SetUpRecordList(s.list, source.mode, look, k->fields(c, colours.Fore, colours.Base), s.records.get(),
                    source.index, count);
    if (s.rangeActive) s.list.SetExpLedgDateWiseInfo(s.db.get(), s.balances);

    GetMenuArgs a;
    a.rfProcName = QString::number(dlg::ListViewList);
    a.rfMenuLeft = kLeft;
    a.rfMenuTop = kListTop;
    a.rfMenuWidth = kWidth;
    a.rfMenuHeight = static_cast<int>(kListHeight);
    if (k->findBox) {
        a.rfWantUserGetInputYN = 1;
        a.rfUserGILeft = 4;
        a.rfUserGITop = 384;
        a.rfUserGIWidth = 193;
        a.rfUserGIHeight = 15;
        a.rfUserGIForeColor = colours.Fore;
        a.rfUserGIBackColor = colours.Highlight;
    }
    a.rfWantBorderYN = 1;
    a.rfShowFldOrTitleYN = 1;
    a.rfMenuBorderColor = colours.Shade;
    a.rfScrollBarColor = kScrollTrack;
    a.rfScrollBarButColor = colours.Highlight;
    a.rfScrollBarSize = 20;
    a.rfWantVertiLinesYN = 1;
    a.rfWantHorLinesYN = 1;
    a.rfReturnStrOfFldName = k->returnField;
    a.rfPromptIconDataType = k->doneCheckBoxes ? QStringLiteral("CHECKBOX") : QStringLiteral("NONE");
    a.rfMoveMouseOnSingleFldYN = k->promptFollowsPointer ? 1 : 0;
    s.list.GetMenu(a);

    s.list.ShowClrBackForm(QStringLiteral("HIDE"), 0, 0);
    if (App().Settings.AlwaysOnTop == 1) {
        s.title->SetTopmost(true);
        s.bar->SetTopmost(true);
        s.list.ShowMenuFormONTOP();
    }
    if (k->datedFromListDate && findText.isEmpty()) PromptOnListDate(s);
    ShowTotal(s, *k);
    FocusList();
}

void FindInRecordList(const QString& label) {
    RecordListState& s = State();
    if (!s.viewBuilt) return;
    if (s.list.RecordCount() <= 0) {
        // A find that found nothing: the next one shows the whole list again.
        BuildRecordList(QString());
        return;
    }
    const QString text = ShowInputBox({.Title = QStringLiteral("Find ") + label,
                                       .Left = 140,
                                       .Top = 245,
                                       .Width = 270,
                                       .Height = 100,
                                       .EntryWidth = 300,
                                       .Prompt = QStringLiteral("Enter ") + label + QStringLiteral(" (Empty For ALL)"),
                                       .MaxLength = 50,
                                       .ForeColor = kYellow,
                                       .BackColor = 9151329,
                                       .EntryForeColor = kWhite,
                                       .EntryBackColor = kEntryBlue});
    if (App().IBLastKey != key::Return) return;
    Cover(0, 0);
    BuildRecordList(text);
}

void ReloadRecordList() {
    RecordListState& s = State();
    if (!s.viewBuilt) return;
    ForgetCounts(s);  // an editor changed what they counted
    Cover(0, 0);
    CloseRecords(s);
    BuildRecordList(s.findText);
}

void CloseRecordList() {
    RecordListState& s = State();
    s.viewBuilt = 0;  // the reload a closing editor asks for finds the view gone
    // Editors work on the view's records: they go first.
    if (const ListKind* editing = KindWithOpenEditor(); editing && editing->closeEditor) editing->closeEditor();
    ClosePrintPreview();
    ResetRange(s);
    ForgetCounts(s);
    s.chosen.clear();
    s.findText.clear();
    s.list.ShowClrBackForm(QStringLiteral("HIDE"), 0, 0);
    CloseRecords(s);
    if (s.title) s.title->Unload();
    if (s.bar) s.bar->Unload();
}

// ---- the handlers -------------------------------------------------------------------

namespace {

// A key of the list window, or a wheel turn wherever it was routed.
void ListKey(FormEvent& e) {
    MenuClass& list = State().list;
    if (KindWithOpenEditor()) {
        // The editor moves the records' cursor: the list neither pages nor ticks
        // meanwhile; Esc still closes the view, and the editor with it.
        if (e.KeyCode == key::Escape) PressBarButton(4);
        e.KeyCode = 0;
        return;
    }
    if (ViewKey(e)) return;
    if (e.Origin == ev::kWheelOrigin) {
        // A turn pages while the prompt is inside the page, else moves by a line.
        if (e.KeyCode == key::Up) e.KeyCode = list.ChkPromptAtTOP() ? key::Up : key::Prior;
        else if (e.KeyCode == key::Down) e.KeyCode = list.ChkPromptAtBOT() ? key::Down : key::Next;
    }
    if (e.KeyCode >= 32) list.GetMenu_KeyDown(e.Index, e.KeyCode, e.Shift);
}

// The keys of the bars: F2 to F7 act as in the list, Esc closes, the wheel turns the list.
void BarKey(FormEvent& e) {
    const bool viewKey = e.Shift == 0 && ((e.KeyCode >= F2 && e.KeyCode <= F7) || e.KeyCode == key::Escape);
    if (viewKey || e.Origin == ev::kWheelOrigin) ListKey(e);
}

}  // namespace

void RecordListHandler(TForm&, FormEvent& e) {
    MenuClass& list = State().list;
    if (e.EventCode == ev::ListReload) {
        ReloadRecordList();
        return;
    }
    if (e.EventCode == ev::Text1KeyDown) {
        ListKey(e);
        return;
    }
    if (KindWithOpenEditor()) return;
    const bool press = (e.EventCode == ev::Label1MouseDown || e.EventCode == ev::Image1MouseDown) && e.Button == 1;
    list.PassEventToMenu(e);
    if (press && list.MenuLastKey == 13) Choose();
}

void RecordListBarHandler(TForm& form, FormEvent& e) {
    switch (e.EventCode) {
    case ev::ListReload: ReloadRecordList(); break;
    case ev::MVButPicture1Click: PressBarButton(e.Index); break;
    case ev::Text1KeyDown: BarKey(e); break;
    default: PaintPressedButton(form, e); break;
    }
}

void RecordListTitleHandler(TForm& form, FormEvent& e) {
    switch (e.EventCode) {
    case ev::ListReload: ReloadRecordList(); break;
    case ev::MVButPicture1Click:
        for (const TitleButtonPlace& b : kTitleButtons)
            if (b.index == e.Index && b.kind != 0) SwitchKind(b.kind);
        break;
    case ev::Text1KeyDown: BarKey(e); break;
    default: PaintPressedButton(form, e); break;
    }
}

// ---- for the hooks and tests ----------------------------------------------------------

bool RecordListOpen() { return State().viewBuilt == 1; }
int RecordListKind() { return State().kind; }
QDate RecordListDate() { return State().listDate; }
QString RecordListFindText() { return State().findText; }
MenuClass& RecordListMenu() { return State().list; }
TForm* RecordListTitleBar() { return State().title; }
TForm* RecordListButtonBar() { return State().bar; }
Recordset* RecordListRecords() { return State().records.get(); }

}  // namespace mv
