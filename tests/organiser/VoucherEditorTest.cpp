// The voucher editor driven with real keys on a fresh event.mvf: vouchers
// booked with the keyboard alone, amounts shown exactly or refused, a voucher
// moved to another ledger with both balances and both groups following, the
// day buttons and the working day, deleting from the editor and from the list.

#include "EditorFixture.h"

#include "base/DateParse.h"
#include "organiser/LedgerEditor.h"
#include "organiser/VoucherEditor.h"
#include "storage/Books.h"

namespace {

using mvtest::ModalAnswers;
namespace ve = mv::vouchereditor;

// Every Open passes this day as the editor's today; the first test expects its weekday label to
// read Thu.
const QDate kDay(2026, 1, 15);

// The fixture is opened on TBL5, so Count and Stored from EditorFixture read the vouchers this
// editor saves.
class VoucherEditorTest : public mvtest::EditorFixture {
protected:
    VoucherEditorTest() : EditorFixture(QStringLiteral("TBL5")) {}
    mv::TForm* EditorForm() override { return mv::VoucherEditorForm(); }
    // Both editors are closed because the ledger list can leave the ledger editor open after a
    // test.
    void CloseEditor() override {
        mv::CloseVoucherEditor();
        mv::CloseLedgerEditor();
    }

    // A zero key fails the test without stopping it and names the table; the key is still returned
    // so SetUp can carry on.
    qint32 Insert(const char* table, const std::vector<std::pair<const char*, QVariant>>& fields) {
        const qint32 key = mvtest::StoreRecord(*db, QLatin1String(table), fields);
        EXPECT_NE(key, 0) << table;
        return key;
    }
    // Two TBL6 groups and two TBL4 ledgers pointing at them through FLD4: Rent under Home and Fuel
    // under Car, so a move from Rent to Fuel must change both groups.
    void SetUp() override {
        EditorFixture::SetUp();
        home = Insert("TBL6", {{"FLD2", "Home"}});
        car = Insert("TBL6", {{"FLD2", "Car"}});
        rent = Insert("TBL4", {{"FLD2", "Rent"}, {"FLD4", home}});
        fuel = Insert("TBL4", {{"FLD2", "Fuel"}, {"FLD4", car}});
    }
    // The row is written straight to TBL5, bypassing the editor, so the ledger's balance is
    // recomputed here; without it, Total would still read the old sum.
    qint32 Voucher(qint32 ledger, double amount, const QDate& day, const QString& narration = QString()) {
        const qint32 key = Insert("TBL5", {{"FLD2", ledger}, {"FLD3", amount}, {"FLD4", day}, {"FLD5", narration}});
        EXPECT_TRUE(mv::RecomputeLedger(db.get(), ledger));
        return key;
    }
    // The balance goes through cents before it becomes text, so 4 × 0.1 added to -1500 reads
    // exactly "-1499.60", with no thousands separators, unlike the editor's own field.
    QString Total(const char* table, qint32 key) {
        auto rs = db->OpenRecordset(QLatin1String(table));
        mv::PositionOnKey(rs.get(), QStringLiteral("FLD1"), key);
        return mv::CentsText(mv::AmountToCents(rs->Field("FLD3").toDouble()));
    }
    // "ADDExpDATA" starts a new voucher and "EDITEXPDATA" loads `key`; a non-empty `ledger`
    // preselects that ledger by name. processEvents lets the form settle before any key is sent.
    void Open(const QString& command, qint32 key = 0, const QString& ledger = QString()) {
        mv::ShowVoucherEditor(command, key, kDay, ledger);
        QApplication::processEvents();
    }
    QString DayLabel() { return Form().Label1[ve::Day]->Caption(); }

    qint32 home = 0, car = 0, rent = 0, fuel = 0;
};

TEST_F(VoucherEditorTest, VouchersAreBookedWithTheKeyboardAlone) {
    Open("ADDExpDATA");
    EXPECT_EQ(Status(), "New Record");
    EXPECT_EQ(DayLabel(), mv::ShortDateText(kDay));
    EXPECT_EQ(Form().Label1[ve::Weekday]->Caption(), "Thu");
    // A letter in the ledger box opens the list with that letter.
    Type("f");
    mv::MenuClass& list = mv::VoucherEditorList();
    ASSERT_TRUE(list.MenuIsLoadedYN);
    EXPECT_EQ(list.GetMenuLastPrompt(), "Fuel");
    // Return takes the prompted ledger, closes the list and moves focus on to Amount.
    Key(Qt::Key_Return);
    EXPECT_FALSE(list.MenuIsLoadedYN);
    EXPECT_EQ(Text(ve::Ledger), "Fuel");
    EXPECT_EQ(Focused(), ve::Amount);
    Type("-1500");
    Key(Qt::Key_Return);
    EXPECT_EQ(Text(ve::Amount), "-1,500.00");
    Type("paid rent");
    ModalAnswers::Queue({"Y"});
    Key(Qt::Key_Return);  // Enter in the narration title-cases it and saves with the question
    EXPECT_EQ(ModalAnswers::Texts(), QStringList{"Do You Really Want To Save This Record?"});
    ASSERT_EQ(Count(), 1);
    EXPECT_EQ(Stored(1, "FLD3").toDouble(), -1500.0);
    EXPECT_EQ(Stored(1, "FLD5").toString(), "Paid Rent");
    EXPECT_EQ(Stored(1, "FLD4").toDate(), kDay);
    // The ledger and its group both carry the amount.
    EXPECT_EQ(Total("TBL4", fuel), "-1500.00");
    EXPECT_EQ(Total("TBL6", car), "-1500.00");
    // The ledger stays for the next voucher; four more of 0.10 and a Ctrl+A save keep the narration as typed.
    EXPECT_EQ(Text(ve::Ledger), "Fuel");
    // Enter(Amount) puts the caret back in the amount. Ctrl+A saves without asking, since no
    // answer is queued, and it does not title-case the narration.
    for (int i = 0; i < 4; ++i) {
        Enter(ve::Amount);
        Type("0.1");
        Key(Qt::Key_Return);
        Type("petrol");
        Key(Qt::Key_A, Qt::ControlModifier);
    }
    EXPECT_EQ(Count(), 5);
    EXPECT_EQ(Stored(5, "FLD5").toString(), "petrol");
    // Four times 0.1 added to -1500 is -1499.60 in both the ledger and its group.
    EXPECT_EQ(Total("TBL4", fuel), "-1499.60");
    EXPECT_EQ(Total("TBL6", car), "-1499.60");
    mv::CloseVoucherEditor();
    // After five saves and the close, the fixture's reload count is expected to be exactly one.
    EXPECT_EQ(reloads, 1);
}

// `shown` is the field text after Return; an empty `refusal` means the amount is accepted.
// Accepted values are grouped in threes and then in pairs, so 12345678 shows as 1,23,45,678.00.
TEST_F(VoucherEditorTest, AmountsShowExactlyOrAreRefusedWithAReason) {
    struct Case {
        const char* typed;
        const char* shown;    // after Enter
        const char* refusal;  // the message, or empty
    } const cases[] = {
        {"12345678", "1,23,45,678.00", ""},   {"123", "123.00", ""},
        {"-1500", "-1,500.00", ""},           {"0", "0.00", ""},
        {"1234567.5", "12,34,567.50", ""},    {"0.07", "0.07", ""},
        {"12abc", "12abc", "Amount Must Be A Number With At Most Two Decimals"},
        {"abc", "abc", "Amount Must Be A Number With At Most Two Decimals"},
        {"1.005", "1.005", "Amount Must Be A Number With At Most Two Decimals"},
        {"12345678901234", "12345678901234", "Amount Too Large"},
    };
    Open("ADDExpDATA", 0, "Rent");
    for (const Case& c : cases) {
        ModalAnswers::Clear();
        Put(ve::Amount, QLatin1String(c.typed));
        // Each refusal opens a message box, so an "Enter" is queued to dismiss it.
        if (*c.refusal) ModalAnswers::Queue({"Enter"});
        Enter(ve::Amount);
        Key(Qt::Key_End);
        Key(Qt::Key_Return);
        EXPECT_EQ(Text(ve::Amount), QLatin1String(c.shown)) << c.typed;
        EXPECT_EQ(ModalAnswers::Texts(), *c.refusal ? QStringList{QLatin1String(c.refusal)} : QStringList()) << c.typed;
        // A refused amount keeps the focus on Amount; an accepted one moves it on to Narration.
        EXPECT_EQ(Focused(), *c.refusal ? ve::Amount : ve::Narration) << c.typed;
    }
    // A refused amount is never stored.
    ModalAnswers::Clear();
    // Saving from the ledger box still checks the amount, so nothing is stored and the focus goes
    // back to Amount.
    Put(ve::Amount, "12abc");
    ModalAnswers::Queue({"Enter"});
    Enter(ve::Ledger);
    Key(Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(Count(), 0);
    EXPECT_EQ(Focused(), ve::Amount);
}

// Rent holds 100 and 0.2, Fuel holds 0.1; after the 100 moves, Rent and Home are 0.20 and Fuel and
// Car are 100.10.
TEST_F(VoucherEditorTest, AVoucherMovedToAnotherLedgerMovesBothBalancesAndBothGroups) {
    const qint32 moved = Voucher(rent, 100, kDay);
    Voucher(rent, 0.2, kDay);
    Voucher(fuel, 0.1, kDay);
    Open("EDITEXPDATA", moved);
    EXPECT_EQ(Status(), "Edit Record");
    EXPECT_EQ(Text(ve::Ledger), "Rent");
    EXPECT_EQ(Text(ve::Amount), "100.00");
    // The name is typed in lower case and still finds Fuel.
    Put(ve::Ledger, "fuel");
    Enter(ve::Ledger);
    Key(Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(Stored(moved, "FLD2").toInt(), fuel);
    EXPECT_EQ(Total("TBL4", rent), "0.20");
    EXPECT_EQ(Total("TBL4", fuel), "100.10");
    EXPECT_EQ(Total("TBL6", home), "0.20");
    EXPECT_EQ(Total("TBL6", car), "100.10");

    // A ledger deleted meanwhile is refused.
    Open("EDITEXPDATA", moved);
    // The Rent ledger is deleted under the open editor, so choosing it by name on save must fail.
    auto ledgers = db->OpenRecordset("TBL4");
    mv::PositionOnKey(ledgers.get(), "FLD1", rent);
    ASSERT_TRUE(ledgers->Delete());
    Put(ve::Ledger, "Rent");
    ModalAnswers::Queue({"Enter"});
    Enter(ve::Narration);
    Key(Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(ModalAnswers::Texts(), QStringList{"Ledger Name Not Found"});
    // The refused save leaves the voucher on Fuel.
    EXPECT_EQ(Stored(moved, "FLD2").toInt(), fuel);
}

// PreviousDay moves both the shown day and the working day, and New starts from the working day.
TEST_F(VoucherEditorTest, NewVouchersStartOnTheWorkingDay) {
    const qint32 older = Voucher(rent, 5, QDate(2025, 6, 1));
    Open("ADDExpDATA", 0, "Rent");
    Click(Form().ButLabel1[ve::PreviousDay]);
    EXPECT_EQ(DayLabel(), mv::ShortDateText(kDay.addDays(-1)));
    EXPECT_EQ(mv::VoucherEditorWorkingDay(), kDay.addDays(-1));
    ClickButton(9);  // New
    EXPECT_EQ(mv::VoucherEditorDay(), kDay.addDays(-1));
    // Loading an older voucher leaves the working day; New comes back to it.
    mv::CloseVoucherEditor();
    Open("EDITEXPDATA", older);
    Click(Form().ButLabel1[ve::NextDay]);
    // NextDay on an older voucher makes the day after it the working day.
    EXPECT_EQ(mv::VoucherEditorWorkingDay(), QDate(2025, 6, 2));
    // Reopening passes kDay again, which resets the working day while the loaded voucher still
    // shows its own date.
    Open("EDITEXPDATA", older);
    EXPECT_EQ(mv::VoucherEditorDay(), QDate(2025, 6, 1));
    EXPECT_EQ(mv::VoucherEditorWorkingDay(), kDay);
    ClickButton(9);
    EXPECT_EQ(mv::VoucherEditorDay(), kDay);
    EXPECT_EQ(DayLabel(), mv::ShortDateText(kDay));
}

// Alt+D asks with the voucher's date and amount; after a Y, the voucher is gone and 100.10 leaves
// Rent and Home.
TEST_F(VoucherEditorTest, ADeletedVoucherTakesItsAmountOutOfTheBalances) {
    const qint32 gone = Voucher(rent, 100.1, kDay);
    const qint32 kept = Voucher(rent, 0.2, kDay);
    Open("EDITEXPDATA", gone);
    ModalAnswers::Queue({"Y"});
    Key(Qt::Key_D, Qt::AltModifier);
    EXPECT_EQ(ModalAnswers::Texts(),
              QStringList{"Do You Really Want To Delete This Record?\nDate " + mv::ShortDateText(kDay) + ", Amount 100.10"});
    EXPECT_FALSE(Stored(gone, "FLD1").isValid());
    EXPECT_EQ(Total("TBL4", rent), "0.20");
    EXPECT_EQ(Total("TBL6", home), "0.20");
    mv::CloseVoucherEditor();

    // From the list's own record set.
    ModalAnswers::Clear();
    // DeleteVoucher works on the fixture's own record set, positioned on `kept`, and recomputes
    // the balances down to 0.00.
    PointAt(kept);
    ModalAnswers::Queue({"Y"});
    EXPECT_TRUE(mv::DeleteVoucher(*records));
    EXPECT_EQ(Count(), 0);
    EXPECT_EQ(Total("TBL4", rent), "0.00");
    EXPECT_EQ(Total("TBL6", home), "0.00");
}

TEST_F(VoucherEditorTest, TheEditorLooksRightOnSmallAndLargeScreens) {
    const qint32 key = Voucher(fuel, 1234567.5, kDay, "Diesel For The Long Drive");
    for (const QSize size : {QSize(1024, 768), QSize(1920, 1080)}) {
        UseScreen(size);
        Open("EDITEXPDATA", key);
        // Both screen sizes give the same grid rectangle, so the form's geometry follows the grid
        // and not the pixels.
        EXPECT_EQ(Form().geometry(), mv::GridRect(1, 71, 640, 354));
        mvtest::SaveScreenshot(&Form(), QStringLiteral("voucher-editor-%1x%2").arg(size.width()).arg(size.height()));
        mv::CloseVoucherEditor();
    }
    Open("ADDExpDATA");
    // F2 opens the ledger list without a typed letter.
    Key(Qt::Key_F2);
    ASSERT_TRUE(mv::VoucherEditorList().MenuIsLoadedYN);
    mv::TForm* list = mv::VoucherEditorList().moFrm;
    mvtest::SaveScreenshot(list, "voucher-editor-ledger-list");
    // The right-aligned "Amount" title ends inside the list, whole, on the large screen too.
    mv::MLabel* amount = list->ButTextLabel1[2];
    ASSERT_TRUE(amount);
    // The title's right edge, mapped into the list, must not pass the list's width, and its
    // caption must fit in the label.
    EXPECT_LE(amount->mapTo(list, QPoint(amount->width(), 0)).x(), list->width());
    EXPECT_LE(amount->fontMetrics().horizontalAdvance(amount->Caption()), amount->width());
}

}  // namespace
