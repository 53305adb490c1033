// The expense book in the record list view, through real keys: the groups,
// the ledgers of a group and the vouchers of a ledger, going down and back,
// balances and totals with and without a date range, the kept range total
// and the reload, and the editors opened from the levels changing what the
// levels show.

#include <QApplication>
#include <gtest/gtest.h>

#include "ViewFixture.h"
#include "forms/DateDialogs.h"
#include "forms/MBIBFormModal.h"
#include "organiser/GroupEditor.h"
#include "organiser/LedgerEditor.h"
#include "organiser/VoucherEditor.h"
#include "views/ListKinds.h"

using mvtest::ModalAnswers;
using mvtest::ModalForms;
using mvtest::Typed;

namespace {

// The fixed day every list is opened on; with no range chosen, the range dialog proposes its
// month, 1/Mar/2026 to 31/Mar/2026.
const QDate kToday(2026, 3, 15);

// Seeds two groups, four ledgers and four vouchers, so the stored totals are Home 1,000 + 120.50 −
// 20 = 1,100.50, Travel 300.00 and all groups 1,400.50, the numbers the tests expect before any
// range or change.
class ExpenseBookTest : public mvtest::ViewFixture {
protected:
    // The base fixture's SetUp runs before any record is added, and the ids it returns are kept in
    // the fields below for later steps.
    void SetUp() override {
        ViewFixture::SetUp();
        home = AddGroup("Home");
        travel = AddGroup("Travel");
        rent = AddLedger("Rent", home);
        food = AddLedger("Food", home);
        fuel = AddLedger("Fuel", travel);
        // Spare gives a ledger whose balance column is blank and whose voucher level is an empty
        // list.
        spare = AddLedger("Spare", travel);  // never booked to
        // The dates fall in November and December 2005: December alone holds Food's 120.50 and −20
        // (100.50), November holds Rent's 1,000 and Fuel's 300 (1,300.00).
        AddVoucher(rent, {2005, 11, 10}, 1000, "November Rent");
        AddVoucher(food, {2005, 12, 3}, 120.5, "Market");
        AddVoucher(food, {2005, 12, 20}, -20, "Refund");
        AddVoucher(fuel, {2005, 11, 15}, 300, "Full Tank");
    }
    // Closes all three editors before the base teardown, because a failed ASSERT can end a test
    // with one still open; the loop at the end of the buttons test shows that closing an editor
    // that is not open is tolerated.
    void TearDown() override {
        mv::CloseVoucherEditor();
        mv::CloseLedgerEditor();
        mv::CloseGroupEditor();
        ViewFixture::TearDown();
    }

    // The level's title is the Tag of the title bar's picture button at index 1.
    QString Title() { return mv::RecordListTitleBar()->MVButPicture1[1]->Tag; }
    // Reads the Tags of buttons 1 to 6 of the button bar; index 0 is not part of the captions
    // compared.
    QStringList Captions() {
        QStringList out;
        for (int i = 1; i <= 6; ++i) out << mv::RecordListButtonBar()->MVButPicture1[i]->Tag;
        return out;
    }
    // The button bar's total, "" when hidden or empty.
    QString Total() {
        // The text is the caption of label 1 of the button bar, or "(hidden)" when that label is
        // null or not visible; shown totals carry a trailing space, as in "1,400.50 ", and a blank
        // total is "".
        mv::MLabel* label = mv::RecordListButtonBar()->Label1[1];
        return label && label->isVisible() ? label->Caption() : QStringLiteral("(hidden)");
    }
    // What a level shows: its kind, title, names (or narrations), balances
    // (or amounts), the total and the row of the prompt.
    struct Shown {
        int kind;
        QString title;
        QStringList names;
        QStringList amounts;
        QString total;
        // The zero-based row of the prompt: 1 after coming back from Spare, the second ledger of
        // Travel.
        int row;
    };
    // On the voucher level the columns shift by one, narration in column 1 and amount in column 2;
    // groups and ledgers keep name in 0 and balance in 1.
    void ExpectShown(const Shown& s) {
        EXPECT_EQ(mv::RecordListKind(), s.kind);
        EXPECT_EQ(Title(), s.title);
        const bool vouchers = s.kind == mv::kind::Vouchers;
        EXPECT_EQ(Column(vouchers ? 1 : 0), s.names);
        EXPECT_EQ(Column(vouchers ? 2 : 1), s.amounts);
        EXPECT_EQ(Total(), s.total);
        EXPECT_EQ(List().GetMenuLastCi(), s.row);
    }
    // Steps, each an act and what the view shows after it.
    struct Step {
        const char* step;
        std::function<void()> act;
        Shown shown;
    };
    // ASSERT_TRUE inside this void helper returns from Walk only, so once the view is closed, the
    // remaining steps are skipped instead of reading a closed list.
    void Walk(const std::vector<Step>& steps) {
        for (const Step& s : steps) {
            SCOPED_TRACE(s.step);
            s.act();
            ASSERT_TRUE(mv::RecordListOpen());
            ExpectShown(s.shown);
        }
    }

    // Zero until SetUp stores the ids AddGroup and AddLedger return.
    qint32 home = 0, travel = 0, rent = 0, food = 0, fuel = 0, spare = 0;
};


// The groups, ledgers and vouchers are levels 6, 4 and 5 of the view; the fourth button reads
// Close on the groups and Back below them.
TEST_F(ExpenseBookTest, TheThreeLevelsGoingDownAndBackKeepTheRow) {
    const QStringList names{"(Alt+A) Add Record", "(F8) Add Ledger", "(F9) Add Group", "Close", "(F2) Date",
                            "Ctrl+Enter:Edit"};
    const QStringList ledgerButtons{"(Alt+A) Add Record", "(F8) Add Ledger", "(F9) Add Group", "Back", "(F2) Date",
                                    "Ctrl+Enter:Edit"};
    const QStringList voucherButtons{"(Alt+A) Add Record", "Edit Record", "Remove Record", "Back", "(F2)Date",
                                     "(F5)Find Narr"};
    const struct {
        const char* step;
        std::function<void()> act;
        Shown shown;
        QStringList captions;
    } steps[] = {
        {"F7 opens the groups with their stored totals", [&] { Key(Qt::Key_F7); },
         {6, "List of Groups", {"Home", "Travel"}, {"1,100.50", "300.00"}, "1,400.50 ", 0}, names},
        {"Enter on Travel shows its ledgers", [&] { Key(Qt::Key_Down); Key(Qt::Key_Return); },
         {4, "List of Ledgers of Travel", {"Fuel", "Spare"}, {"300.00", ""}, "300.00 ", 0}, ledgerButtons},
        {"Enter on Fuel shows its vouchers", [&] { Key(Qt::Key_Return); },
         {5, "Voucher List For Fuel", {"Full Tank"}, {"300.00"}, "300.00 ", 0}, voucherButtons},
        {"Esc goes back to the ledgers", [&] { Key(Qt::Key_Escape); },
         {4, "List of Ledgers of Travel", {"Fuel", "Spare"}, {"300.00", ""}, "300.00 ", 0}, ledgerButtons},
        {"a ledger never booked to: an empty list, nothing to edit or remove",
         [&] {
             // Down to Spare, Return opens its empty voucher list, and then Return, Alt+D, Edit
             // and Remove all find no record; the later check that no box was shown proves none of
             // them asked anything.
             Key(Qt::Key_Down);
             Key(Qt::Key_Return);
             Key(Qt::Key_Return);
             Key(Qt::Key_D, Qt::AltModifier);
             PressBar(2);
             PressBar(3);
         },
         {5, "Voucher List For Spare", {}, {}, "", 0}, voucherButtons},
        {"Back puts the prompt on the ledger it left", [&] { PressBar(4); },
         {4, "List of Ledgers of Travel", {"Fuel", "Spare"}, {"300.00", ""}, "300.00 ", 1}, ledgerButtons},
        {"and Esc on the group", [&] { Key(Qt::Key_Escape); },
         {6, "List of Groups", {"Home", "Travel"}, {"1,100.50", "300.00"}, "1,400.50 ", 1}, names},
        {"a press on a row goes down like Enter",
         [&] { Click(ListWindow()->Label1[1]); },
         {4, "List of Ledgers of Home", {"Rent", "Food"}, {"1,000.00", "100.50"}, "1,100.50 ", 0}, ledgerButtons},
    };
    // The view opens on list kind 1, and the first step's F7 switches it to the groups.
    mv::ShowRecordList(1, kToday);
    for (const auto& s : steps) {
        SCOPED_TRACE(s.step);
        s.act();
        ASSERT_TRUE(mv::RecordListOpen());
        ExpectShown(s.shown);
        EXPECT_EQ(Captions(), s.captions);
        // Each screenshot is named by level kind, so later steps at the same level reuse its name.
        SaveViewScreenshot(QStringLiteral("expense-level-%1").arg(s.shown.kind));
    }
    // The walk ended on the ledgers of Home, and LastListMode then reads 4.
    EXPECT_EQ(mv::App().LastListMode, 4);
    // The first Escape goes from the ledgers to the groups, the second closes the view.
    Key(Qt::Key_Escape);
    Key(Qt::Key_Escape);
    EXPECT_FALSE(mv::RecordListOpen()) << "Esc in the groups closes the view";
    EXPECT_TRUE(ModalAnswers::Boxes().empty());
    EXPECT_TRUE(ModalForms::Unanswered().empty());
}

// Ranges are typed as day/month-name/year, while titles and proposals show month/day/year.
TEST_F(ExpenseBookTest, ADateRangeSumsTheVouchersDatedInIt) {
    mv::ShowRecordList(6, kToday);
    // ChooseRange returns the two dates the dialog proposed before the new ones were typed.
    EXPECT_EQ(ChooseRange("1/Dec/2005", "31/Dec/2005"), (QStringList{"1/Mar/2026", "31/Mar/2026"}))
        << "this month proposed while no range is chosen";
    const struct {
        const char* step;
        std::function<void()> act;
        Shown shown;
    } steps[] = {
        {"December: Rent and Fuel were booked in November only", [] {},
         {6, "List of Groups 12/1/2005 To 12/31/2005", {"Home", "Travel"}, {"100.50", ""}, "100.50 ", 0}},
        {"the ledgers of Home", [&] { Key(Qt::Key_Return); },
         {4, "List of Ledgers of Home 12/1/2005 To 12/31/2005", {"Rent", "Food"}, {"", "100.50"}, "100.50 ", 0}},
        {"Rent's vouchers of December: none", [&] { Key(Qt::Key_Return); },
         {5, "Voucher List For Rent 12/1/2005 To 12/31/2005", {}, {}, "", 0}},
        {"back, and Food's", [&] { Key(Qt::Key_Escape); Key(Qt::Key_Down); Key(Qt::Key_Return); },
         {5, "Voucher List For Food 12/1/2005 To 12/31/2005", {"Market", "Refund"}, {"120.50", "-20.00"}, "100.50 ", 0}},
        {"a new range in the vouchers keeps the ledger",
         [&] {
             // Inside a range the dialog proposes the current range; from 15 December, Food keeps
             // only the −20 Refund of the 20th.
             EXPECT_EQ(ChooseRange("15/Dec/2005", "31/Dec/2005"), (QStringList{"12/1/2005", "12/31/2005"}));
         },
         {5, "Voucher List For Food 12/15/2005 To 12/31/2005", {"Refund"}, {"-20.00"}, "-20.00 ", 0}},
        {"a new range in the ledgers keeps the group and recomputes its total",
         [&] {
             // Escape first, so the new November range is chosen on Home's ledgers: Rent 1,000.00
             // and Food blank.
             Key(Qt::Key_Escape);
             ChooseRange("1/Nov/2005", "30/Nov/2005");
         },
         {4, "List of Ledgers of Home 11/1/2005 To 11/30/2005", {"Rent", "Food"}, {"1,000.00", ""}, "1,000.00 ", 0}},
        {"the groups in November", [&] { Key(Qt::Key_Escape); },
         {6, "List of Groups 11/1/2005 To 11/30/2005", {"Home", "Travel"}, {"1,000.00", "300.00"}, "1,300.00 ", 0}},
        {"a range that holds no voucher", [&] { ChooseRange("1/Jan/2030", "31/Jan/2030"); },
         {6, "List of Groups 1/1/2030 To 1/31/2030", {"Home", "Travel"}, {"", ""}, "", 0}},
        {"a range that is not confirmed changes nothing",
         [&] {
             // The queued form presses Escape in the range dialog that F2 opens, so the January
             // 2030 range stays.
             ModalForms::Queue([](mv::TForm&) { KeyAtFocus(Qt::Key_Escape); });
             Key(Qt::Key_F2);
         },
         {6, "List of Groups 1/1/2030 To 1/31/2030", {"Home", "Travel"}, {"", ""}, "", 0}},
        {"closing the view forgets the range",
         [&] {
             // Reopening after closing shows the stored totals and an untitled range.
             Key(Qt::Key_Escape);
             mv::ShowRecordList(6, kToday);
         },
         {6, "List of Groups", {"Home", "Travel"}, {"1,100.50", "300.00"}, "1,400.50 ", 0}},
    };
    for (const auto& s : steps) {
        SCOPED_TRACE(s.step);
        s.act();
        ASSERT_TRUE(mv::RecordListOpen());
        ExpectShown(s.shown);
        // The step pointers are compared, not their text, so only the first element matches;
        // screenshots are taken for that first groups step and for every ledger and voucher step.
        if (s.shown.kind != 6 || s.step == steps[0].step)
            SaveViewScreenshot(QStringLiteral("expense-range-level-%1").arg(s.shown.kind));
    }
    EXPECT_TRUE(ModalForms::Unanswered().empty());
}

// What is counted over a range is kept while the user goes up and down, and
// counted anew after an editor's reload or for a new range. (A voucher is
// booked here behind the view's back, as no other program can while the
// view holds the file: only the reload tells the view of a change.)
TEST_F(ExpenseBookTest, RangeCountsAreKeptUntilAReloadOrANewRange) {
    // The range is chosen before the Bakery voucher is added, so the counts shown still lack its
    // 50 until the reload: 100.50 + 50 = 150.50.
    mv::ShowRecordList(6, kToday);
    ChooseRange("1/Dec/2005", "31/Dec/2005");
    AddVoucher(food, {2005, 12, 24}, 50, "Bakery");
    Walk({
        {"the groups as counted", [] {},
         {6, "List of Groups 12/1/2005 To 12/31/2005", {"Home", "Travel"}, {"100.50", ""}, "100.50 ", 0}},
        {"going down keeps the counts", [&] { Key(Qt::Key_Return); },
         {4, "List of Ledgers of Home 12/1/2005 To 12/31/2005", {"Rent", "Food"}, {"", "100.50"}, "100.50 ", 0}},
        {"and going back", [&] { Key(Qt::Key_Escape); },
         {6, "List of Groups 12/1/2005 To 12/31/2005", {"Home", "Travel"}, {"100.50", ""}, "100.50 ", 0}},
        {"an editor's reload counts again", [&] { Send(mv::dlg::ListView, mv::ev::ListReload); },
         {6, "List of Groups 12/1/2005 To 12/31/2005", {"Home", "Travel"}, {"150.50", ""}, "150.50 ", 0}},
        {"the ledgers too", [&] { Key(Qt::Key_Return); },
         {4, "List of Ledgers of Home 12/1/2005 To 12/31/2005", {"Rent", "Food"}, {"", "150.50"}, "150.50 ", 0}},
        {"a new range counts again",
         [&] {
             // A 0.10 Fuel voucher on 31 December shows only after the range is chosen again:
             // Travel 0.10, total 150.50 + 0.10 = 150.60.
             AddVoucher(fuel, {2005, 12, 31}, 0.1);
             Key(Qt::Key_Escape);
             ChooseRange("1/Dec/2005", "31/Dec/2005");
         },
         {6, "List of Groups 12/1/2005 To 12/31/2005", {"Home", "Travel"}, {"150.50", "0.10"}, "150.60 ", 0}},
    });
}

TEST_F(ExpenseBookTest, AVoucherMovedToAnotherLedgerMovesBothBalancesAndBothGroups) {
    mv::ShowRecordList(6, kToday);
    Key(Qt::Key_Return);  // Home
    Key(Qt::Key_Down);
    Key(Qt::Key_Return);  // Food
    ASSERT_EQ(Title(), "Voucher List For Food");
    // Food's vouchers are Market then Refund, so Return on the first row edits Market.
    Key(Qt::Key_Return);  // the Market voucher in the voucher editor
    mv::TForm* editor = mv::VoucherEditorForm();
    ASSERT_TRUE(editor);
    EXPECT_EQ(editor->Text1[mv::vouchereditor::Ledger]->text(), "Food");
    EXPECT_EQ(editor->Text1[mv::vouchereditor::Amount]->text(), "120.50");
    // The list stands still meanwhile.
    Key(Qt::Key_Down);
    Key(Qt::Key_Escape);
    ASSERT_TRUE(mv::RecordListOpen());
    EXPECT_EQ(mv::RecordListKind(), 5);

    editor->activateWindow();
    editor->Text1[mv::vouchereditor::Ledger]->setFocus();
    // Typing "fu" in the ledger box picks Fuel from the ledger list, and Return accepts it.
    TypeAtFocus("fu");  // the ledger list, on Fuel
    KeyAtFocus(Qt::Key_Return);
    ASSERT_EQ(editor->Text1[mv::vouchereditor::Ledger]->text(), "Fuel");
    KeyAtFocus(Qt::Key_A, Qt::ControlModifier);  // saved without a question
    KeyAtFocus(Qt::Key_Escape);
    ASSERT_FALSE(mv::VoucherEditorForm());

    // After the move Home is 1,000 − 20 = 980.00 and Travel 300 + 120.50 = 420.50, while the total
    // stays 1,400.50; back on the ledgers, the prompt is on Food, row 1.
    Walk({
        {"reloaded: Food keeps the refund", [] {},
         {5, "Voucher List For Food", {"Refund"}, {"-20.00"}, "-20.00 ", 0}},
        {"both ledgers of Home", [&] { Key(Qt::Key_Escape); },
         {4, "List of Ledgers of Home", {"Rent", "Food"}, {"1,000.00", "-20.00"}, "980.00 ", 1}},
        {"both groups", [&] { Key(Qt::Key_Escape); },
         {6, "List of Groups", {"Home", "Travel"}, {"980.00", "420.50"}, "1,400.50 ", 0}},
        {"and Fuel in Travel", [&] { Key(Qt::Key_Down); Key(Qt::Key_Return); },
         {4, "List of Ledgers of Travel", {"Fuel", "Spare"}, {"420.50", ""}, "420.50 ", 0}},
    });
    EXPECT_TRUE(ModalAnswers::Unanswered().isEmpty());
}

TEST_F(ExpenseBookTest, ALedgerMovedToAnotherGroupLeavesItsGroupsLevel) {
    mv::ShowRecordList(6, kToday);
    Key(Qt::Key_Return);  // Home
    Key(Qt::Key_Down);
    // Ctrl+Return opens the ledger editor on Food instead of going down to its vouchers.
    Key(Qt::Key_Return, Qt::ControlModifier);  // Food in the ledger editor
    mv::TForm* editor = mv::LedgerEditorForm();
    ASSERT_TRUE(editor);
    EXPECT_EQ(mv::RecordListKind(), 4) << "Ctrl+Enter edits instead of going down";
    EXPECT_EQ(editor->Text1[mv::ledgereditor::Name]->text(), "Food");
    EXPECT_EQ(editor->Text1[mv::ledgereditor::Group]->text(), "Home");
    editor->activateWindow();
    editor->Text1[mv::ledgereditor::Name]->setFocus();
    // Down moves from the name box to the group box, where "t" picks Travel.
    KeyAtFocus(Qt::Key_Down);
    TypeAtFocus("t");  // the group list, on Travel
    // The "Y" answers the save question that Return brings up after the group is chosen.
    ModalAnswers::Queue({"Y"});
    KeyAtFocus(Qt::Key_Return);  // chosen: saved with the question
    EXPECT_EQ(ModalAnswers::Texts(), QStringList{"Do You Really Want To Save This Ledger ?"});
    KeyAtFocus(Qt::Key_Escape);
    ASSERT_FALSE(mv::LedgerEditorForm());

    // Travel now sums Food 100.50 and Fuel 300.00 to 400.50; End puts the prompt on the last group
    // before Return.
    Walk({
        {"reloaded: Home keeps Rent", [] {}, {4, "List of Ledgers of Home", {"Rent"}, {"1,000.00"}, "1,000.00 ", 0}},
        {"both groups' totals", [&] { Key(Qt::Key_Escape); },
         {6, "List of Groups", {"Home", "Travel"}, {"1,000.00", "400.50"}, "1,400.50 ", 0}},
        {"Food under Travel with its balance", [&] { Key(Qt::Key_End); Key(Qt::Key_Return); },
         {4, "List of Ledgers of Travel", {"Food", "Fuel", "Spare"}, {"100.50", "300.00", ""}, "400.50 ", 0}},
    });
}

TEST_F(ExpenseBookTest, RemovingTheOnlyVoucherOfALedgerLeavesAnEmptyList) {
    mv::ShowRecordList(6, kToday);
    Key(Qt::Key_Down);
    Key(Qt::Key_Return);  // Travel
    Key(Qt::Key_Return);  // Fuel
    ASSERT_EQ(Column(1), QStringList{"Full Tank"});
    // "Y" confirms the delete question, which names the voucher's date and amount.
    ModalAnswers::Queue({"Y"});
    Key(Qt::Key_D, Qt::AltModifier);
    EXPECT_EQ(ModalAnswers::Texts(),
              QStringList{"Do You Really Want To Delete This Record?\nDate 11/15/2005, Amount 300.00"});
    EXPECT_EQ(List().RecordCount(), 0);
    EXPECT_EQ(Total(), "");
    PressBar(4);  // Back
    EXPECT_EQ(mv::RecordListKind(), 4);
    // Back returns to Fuel's row, and both ledgers of Travel now show blank balances and a blank
    // total.
    EXPECT_EQ(List().GetMenuLastCi(), 0) << "the same ledger row";
    EXPECT_EQ(Column(1), (QStringList{"", ""}));
    EXPECT_EQ(Total(), "");
    Key(Qt::Key_Escape);
    // On the groups, Travel's balance is blank too, and the stored FLD3 of Fuel's TBL4 row reads
    // 0.
    EXPECT_EQ(Column(1), (QStringList{"1,100.50", ""}));
    EXPECT_EQ(FieldOf("TBL4", fuel, "FLD3").toDouble(), 0.0);
}

TEST_F(ExpenseBookTest, TheButtonsOpenTheEditorsAndFindNarrowsEachLevel) {
    mv::ShowRecordList(6, kToday);
    const struct {
        const char* step;
        std::function<void()> act;
        std::function<mv::TForm*()> editor;
        int box;
        QString text;
    } opened[] = {
        {"Alt+A in the groups: a voucher without a ledger", [&] { Key(Qt::Key_A, Qt::AltModifier); },
         mv::VoucherEditorForm, mv::vouchereditor::Ledger, ""},
        {"F8: a new ledger", [&] { Key(Qt::Key_F8); }, mv::LedgerEditorForm, mv::ledgereditor::Name, ""},
        {"F9: a new group", [&] { Key(Qt::Key_F9); }, mv::GroupEditorForm, 1, ""},
        {"Ctrl+Enter:Edit on Home", [&] { PressBar(6); }, mv::GroupEditorForm, 1, "Home"},
        {"Alt+A in the ledgers: a voucher for the current ledger",
         [&] { Key(Qt::Key_Return); Key(Qt::Key_Down); Key(Qt::Key_A, Qt::AltModifier); }, mv::VoucherEditorForm,
         mv::vouchereditor::Ledger, "Food"},
        {"(F9) Add Group in the ledgers", [&] { PressBar(3); }, mv::GroupEditorForm, 1, ""},
        {"Alt+A in the vouchers: a voucher for their ledger",
         [&] { Key(Qt::Key_Return); Key(Qt::Key_A, Qt::AltModifier); }, mv::VoucherEditorForm,
         mv::vouchereditor::Ledger, "Food"},
        {"Edit Record: the current voucher", [&] { Key(Qt::Key_Down); PressBar(2); }, mv::VoucherEditorForm,
         mv::vouchereditor::Narration, "Refund"},
    };
    // Each entry opens one editor, checks one box, then closes all three so the next entry starts
    // with none open; the view's level carries over from one entry to the next.
    for (const auto& o : opened) {
        SCOPED_TRACE(o.step);
        o.act();
        mv::TForm* editor = o.editor();
        ASSERT_TRUE(editor);
        EXPECT_EQ(editor->Text1[o.box]->text(), o.text);
        // A day clicked meanwhile leaves the view where it is.
        const int kind = mv::RecordListKind();
        // A day sent to list kind 1 while an editor is open must not change the level shown.
        mv::ShowRecordList(1, QDate(2026, 4, 1));
        EXPECT_EQ(mv::RecordListKind(), kind);
        mv::CloseVoucherEditor();
        mv::CloseLedgerEditor();
        mv::CloseGroupEditor();
        ASSERT_TRUE(mv::RecordListOpen());
    }

    // F5 finds by narration within the ledger's vouchers; an empty result and F5 again show them all.
    ModalAnswers::Queue({Typed("fund"), "Enter"}, [](mv::MBIBFormModal& box) {
        EXPECT_EQ(box.glIBTitle, "Find Narration");
        EXPECT_EQ(box.glMsgStr, "Enter Narration (Empty For ALL)");
    });
    Key(Qt::Key_F5);
    EXPECT_EQ(Column(1), QStringList{"Refund"});
    // "rent" matches no Food voucher, so the list is empty rather than showing Rent's.
    ModalAnswers::Queue({Typed("rent"), "Enter"});
    Key(Qt::Key_F5);
    EXPECT_EQ(List().RecordCount(), 0) << "Rent's voucher is not Food's";
    Key(Qt::Key_F5);
    EXPECT_EQ(Column(1), (QStringList{"Market", "Refund"}));

    // The groups and ledgers find a name as it is typed.
    Key(Qt::Key_Escape);
    Key(Qt::Key_Escape);
    ASSERT_EQ(mv::RecordListKind(), 6);
    ASSERT_TRUE(List().FindBoxForm());
    // "tr" moves the prompt to Travel, and Return then lists Travel's ledgers, where "s" finds
    // Spare.
    QTest::keyClicks(List().FindBoxForm()->Text1[1], "tr");
    EXPECT_EQ(List().GetMenuLastPrompt(), "Travel");
    Key(Qt::Key_Return);
    ASSERT_TRUE(List().FindBoxForm());
    QTest::keyClicks(List().FindBoxForm()->Text1[1], "s");
    EXPECT_EQ(List().GetMenuLastPrompt(), "Spare");
    EXPECT_TRUE(ModalAnswers::Unanswered().isEmpty());
}

// Sums are exact decimals, however many vouchers they count.
TEST_F(ExpenseBookTest, BalancesAndTotalsAreExactDecimals) {
    // 1,000 × 0.10 = 100.00; 0.1 + 0.2 − 0.3 sums to zero, shown blank; (0.07 + 1.15 + 0.29 −
    // 0.01) × 3 = 1.50 × 3 = 4.50.
    const struct {
        const char* name;
        std::vector<double> amounts;
        int repeat;
        QString shown;
    } cases[] = {
        {"a thousand vouchers of 0.10", {0.1}, 1000, "100.00"},
        {"a receipt and an expense of the same amount", {0.1, 0.2, -0.3}, 1, ""},
        {"amounts that binary fractions miss", {0.07, 1.15, 0.29, -0.01}, 3, "4.50"},
    };
    const qint32 group = AddGroup("Exact");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The case name, cut to 40 characters, names the ledger.
        const qint32 ledger = AddLedger(QString::fromLatin1(c.name).left(40), group);
        // The vouchers are written straight to TBL5 in one transaction, and RecomputeLedger then
        // runs before the balance is read as stored.
        ASSERT_TRUE(Db().BeginTrans());
        for (int r = 0; r < c.repeat; ++r)
            for (double amount : c.amounts)
                Add("TBL5", {{"FLD2", ledger}, {"FLD3", amount}, {"FLD4", QDate(2024, 6, 1)}});
        ASSERT_TRUE(Db().CommitTrans());
        ASSERT_TRUE(mv::RecomputeLedger(&Db(), ledger));

        mv::ShowRecordList(6, kToday);
        Key(Qt::Key_Return);  // Exact, the first group: its only ledger
        ASSERT_EQ(Column(0).size(), 1);
        EXPECT_EQ(Column(1), QStringList{c.shown}) << "stored";
        // A blank total has no trailing space; any other total has one.
        EXPECT_EQ(Total(), c.shown.isEmpty() ? c.shown : c.shown + ' ');
        // June 2024 holds every voucher here, all dated 1 June, so the range sums must equal the
        // stored ones.
        ChooseRange("1/Jun/2024", "30/Jun/2024");
        EXPECT_EQ(Column(1), QStringList{c.shown}) << "within a range";
        EXPECT_EQ(Total(), c.shown.isEmpty() ? c.shown : c.shown + ' ');
        // Closed so the next case opens the groups again and reads its own ledger.
        mv::CloseRecordList();
        // The next case's ledger alone under the group.
        ASSERT_TRUE(Db().Execute(QStringLiteral("UPDATE TBL4 SET FLD4 = 0 WHERE FLD1 = %1").arg(ledger)));
    }
}

}  // namespace
