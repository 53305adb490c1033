// The expense book in three levels of the record list view: the groups, the
// ledgers of the group chosen, the vouchers of the ledger chosen. Each level
// shows balances, the stored ones or, within a date range, sums of the
// vouchers dated in it (a page of rows at once, lists/MenuClass), and a total
// in the button bar, counted in whole cents (storage/Books.h).
#include "base/DateParse.h"
#include "forms/TForm.h"
#include "lists/MenuCells.h"
#include "organiser/Exchange.h"
#include "organiser/GroupEditor.h"
#include "organiser/LedgerEditor.h"
#include "organiser/VoucherEditor.h"
#include "storage/Books.h"
#include "storage/Database.h"
#include "storage/TBLProc.h"
#include "views/ListKinds.h"
#include "views/ListPrints.h"

namespace mv {

namespace {

const ColumnLook kCells{.font = QStringLiteral("ARIAL"), .size = 10};
const ColumnLook kAmounts{.align = 1, .font = QStringLiteral("ARIAL"), .size = 10};

// A title, followed by the range while one is chosen.
QString WithRange(const QString& title, const ListContext& c) {
    if (!c.rangeActive) return title;
    return title + u' ' + ShortDateText(c.from) + QStringLiteral(" To ") + ShortDateText(c.to);
}

// The name and the balance: stored, or (`rangeBalance`) summed over the range.
std::vector<MenuFieldData> NameAndBalance(const ListContext& c, Colour fore, Colour back, const char* rangeBalance) {
    return {Column(300, "Name", FieldType::Text, "FLD2", fore, back, kCells),
            c.rangeActive ? Column(120, "Balance", FieldType::Computed, rangeBalance, fore, back, kAmounts)
                          : Column(120, "Balance", FieldType::Amount, "FLD3", fore, back, kAmounts)};
}

// The voucher editor on a new voucher of that ledger ("" for none yet).
void AddVoucher(const ListContext& c, const QString& ledgerName) {
    ShowVoucherEditor(QStringLiteral("ADDExpDATA"), 0, c.listDate, ledgerName);
}

// The group and ledger editors on a new record, from either level of names.
void AddBook(BarAction action, const ListContext&) {
    if (action == BarAction::AddLedger) ShowLedgerEditor(BookOpening::FromList, QString(), QString());
    else if (action == BarAction::AddGroup) ShowGroupEditor(BookOpening::FromList, QString());
}

bool BookEditorOpen() { return VoucherEditorForm() || LedgerEditorForm() || GroupEditorForm(); }

// A day clicked meanwhile only brings the open editors forward.
void RaiseBookEditors(const QDate&) {
    for (TForm* form : {VoucherEditorForm(), LedgerEditorForm(), GroupEditorForm()})
        if (form) {
            form->raise();
            form->activateWindow();
        }
}

// The vouchers of the level shown (all, a group's, a ledger's) in the range, as CSV.
void ExportShownVouchers(int number, const ListContext& c) {
    VoucherScope scope;
    QString name = QStringLiteral("murvane-expenses");
    const int parent = number == kind::Ledgers ? kind::Groups : number == kind::Vouchers ? kind::Ledgers : 0;
    if (parent) {
        scope.kind = parent == kind::Groups ? VoucherScope::Kind::Group : VoucherScope::Kind::Ledger;
        scope.key = c.Chosen(parent).key;
        name = c.Chosen(parent).name;
    }
    ExportVouchersCommand(scope, c.rangeActive ? c.from : QDate(), c.rangeActive ? c.to : QDate(), name);
}

void CloseBookEditors() {
    CloseGroupEditor();
    CloseLedgerEditor();
    CloseVoucherEditor();
}

// What the three levels share.
ListKind BookKind(int number) {
    ListKind k;
    k.number = number;
    k.base = Rgb(245, 190, 185);
    k.titleFont = k.rowFont = QStringLiteral("ARIAL");
    k.fontSize = 10;
    k.editorOpen = BookEditorOpen;
    k.giveEditorDay = RaiseBookEditors;
    k.closeEditor = CloseBookEditors;
    k.print = PrintShownList;
    k.exportRecords = [number](const ListContext& c) { ExportShownVouchers(number, c); };
    return k;
}

// Groups and ledgers: names with balances, found by typing a name.
void NameLevel(ListKind& k, const char* closeCaption, BarAction close) {
    k.captions = {"(Alt+A) Add Record", "(F8) Add Ledger", "(F9) Add Group", closeCaption, "(F2) Date",
                  "Ctrl+Enter:Edit"};
    k.actions = {BarAction::Add, BarAction::AddLedger, BarAction::AddGroup, close, BarAction::Date, BarAction::Edit};
    k.chooseAction = BarAction::Down;
    k.findBox = true;
    k.returnField = QStringLiteral("FLD2");
    k.addBook = AddBook;
}

ListKind GroupsKind() {
    ListKind k = BookKind(kind::Groups);
    NameLevel(k, "Close", BarAction::Close);
    k.childKind = kind::Ledgers;
    k.title = [](const ListContext& c) { return WithRange(QStringLiteral("List of Groups"), c); };
    k.fields = [](const ListContext& c, Colour fore, Colour back) {
        return NameAndBalance(c, fore, back, kFnGroupBalance);
    };
    k.source = [](const ListContext& c, const QString&) -> ListSource {
        if (!c.db) return {};
        return {c.db->OpenRecordset(QStringLiteral("TBL6")), QStringLiteral("FLD2")};
    };
    k.total = [](const ListContext& c) {
        return c.rangeActive ? RangeCents(c.db, c.from, c.to) : StoredGroupsCents(c.db);
    };
    k.keepRangeTotal = true;
    k.openEditor = [](bool adding, const ListContext& c) {
        if (adding) AddVoucher(c, QString());
        else ShowGroupEditor(BookOpening::FromList, c.name);
    };
    return k;
}

ListKind LedgersKind() {
    ListKind k = BookKind(kind::Ledgers);
    NameLevel(k, "Back", BarAction::Back);
    k.childKind = kind::Vouchers;
    k.parentKind = kind::Groups;
    k.title = [](const ListContext& c) {
        return WithRange(QStringLiteral("List of Ledgers of ") + c.Chosen(kind::Groups).name, c);
    };
    k.fields = [](const ListContext& c, Colour fore, Colour back) {
        return NameAndBalance(c, fore, back, kFnLedgerBalance);
    };
    // The group's ledgers: a run of the group index from the group's first.
    k.source = [](const ListContext& c, const QString&) -> ListSource {
        if (!c.db) return {};
        const qint32 group = c.Chosen(kind::Groups).key;
        auto ledgers = c.db->OpenRecordset(QStringLiteral("TBL4"));
        PositionOnKey(ledgers.get(), QStringLiteral("FLD4"), group);
        const qint32 count =
            CountRecords(c.db, QStringLiteral("TBL4"), QStringLiteral(" WHERE FLD4=") + QString::number(group));
        return {std::move(ledgers), QString(), ListMode::RecordRun, count};
    };
    // Within a range: the group's balance, counted with its ledgers' balances.
    k.total = [](const ListContext& c) -> qint64 {
        const qint32 group = c.Chosen(kind::Groups).key;
        if (!c.rangeActive || !c.balances) return GroupLedgerCents(c.db, group);
        return c.balances->Groups(c.db, {group})[group];
    };
    k.openEditor = [](bool adding, const ListContext& c) {
        if (adding) AddVoucher(c, c.name);
        else ShowLedgerEditor(BookOpening::FromList, QString(), c.name);
    };
    return k;
}

ListKind VouchersKind() {
    ListKind k = BookKind(kind::Vouchers);
    k.parentKind = kind::Ledgers;
    k.captions = {"(Alt+A) Add Record", "Edit Record", "Remove Record", "Back", "(F2)Date", "(F5)Find Narr"};
    k.actions = {BarAction::Add, BarAction::Edit, BarAction::Remove, BarAction::Back, BarAction::Date, BarAction::Find};
    k.findLabel = QStringLiteral("Narration");
    k.title = [](const ListContext& c) {
        return WithRange(QStringLiteral("Voucher List For ") + c.Chosen(kind::Ledgers).name, c);
    };
    k.fields = [](const ListContext&, Colour fore, Colour back) {
        return std::vector<MenuFieldData>{Column(100, "Date", FieldType::Date, "FLD4", fore, back, kCells),
                                          Column(400, "Narration", FieldType::Text, "FLD5", fore, back, kCells),
                                          Column(120, "Amount", FieldType::Amount, "FLD3", fore, back, kAmounts)};
    };
    // The ledger's vouchers within the range (the whole calendar without
    // one): a run of the ledger and day index, or those whose narration holds
    // the find text.
    k.source = [](const ListContext& c, const QString& text) -> ListSource {
        if (!c.db) return {};
        const qint32 ledger = c.Chosen(kind::Ledgers).key;
        if (!text.isEmpty()) return {FindVouchers(c.db, ledger, text, c.from, c.to), QString()};
        auto vouchers = c.db->OpenRecordset(QStringLiteral("TBL5"));
        PositionOnKeyInDateRange(vouchers.get(), QStringLiteral("FLD2"), ledger, QStringLiteral("FLD4"), c.from, c.to);
        const qint32 count = CountRecords(c.db, QStringLiteral("TBL5"), VoucherRangeCondition(ledger, c.from, c.to));
        return {std::move(vouchers), QString(), ListMode::RecordRun, count};
    };
    k.total = [](const ListContext& c) {
        const qint32 ledger = c.Chosen(kind::Ledgers).key;
        if (c.rangeActive) return LedgerRangeCents(c.db, ledger, c.from, c.to);
        return AmountToCents(
            LookupFieldByRecordNo(c.db, QStringLiteral("TBL4"), QStringLiteral("FLD1"), ledger, QStringLiteral("FLD3")));
    };
    k.openEditor = [](bool adding, const ListContext& c) {
        if (adding) AddVoucher(c, c.Chosen(kind::Ledgers).name);
        else ShowVoucherEditor(QStringLiteral("EDITEXPDATA"), c.key, c.listDate, QString());
    };
    k.remove = DeleteVoucher;
    return k;
}

}  // namespace

std::vector<ListKind> ExpenseKinds() {
    std::vector<ListKind> kinds;
    kinds.push_back(GroupsKind());
    kinds.push_back(LedgersKind());
    kinds.push_back(VouchersKind());
    return kinds;
}

}  // namespace mv
