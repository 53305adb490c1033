// The group and ledger editors driven with real keys on a fresh event.mvf:
// the name rules, a ledger filed under a group through its list, a ledger
// moved to another group with both totals recomputed, the refusals to delete
// what still has records filed under it, the pick lists that jump to a record,
// the group editor opened from the ledger editor, and when the list reloads.

#include "EditorFixture.h"

#include "organiser/GroupEditor.h"
#include "organiser/LedgerEditor.h"
#include "storage/Books.h"

namespace {

using mvtest::ModalAnswers;
using mv::BookOpening;
namespace le = mv::ledgereditor;

// Fixture shared by the group and ledger editors, built on "TBL4"; EditorForm and CloseEditor let
// the base act on whichever of the two editors is open.
class BookEditorsTest : public mvtest::EditorFixture {
protected:
    BookEditorsTest() : EditorFixture(QStringLiteral("TBL4")) {}
    // Returns the group editor when it is open, even on top of the ledger editor, otherwise the
    // ledger editor, which may itself be null.
    mv::TForm* EditorForm() override {
        return mv::GroupEditorForm() ? mv::GroupEditorForm() : mv::LedgerEditorForm();
    }
    // Closes both editors, so each case of a loop starts with neither open, whichever one it used.
    void CloseEditor() override {
        mv::CloseGroupEditor();
        mv::CloseLedgerEditor();
    }

    // Stores a row straight through the database without any editor; a key of 0 fails the test,
    // though not fatally, and names the table.
    qint32 Insert(const char* table, const std::vector<std::pair<const char*, QVariant>>& fields) {
        const qint32 key = mvtest::StoreRecord(*db, QLatin1String(table), fields);
        EXPECT_NE(key, 0) << table;
        return key;
    }
    // A group is a TBL6 row with only its name in FLD2; its total in FLD3 stays empty until
    // something recomputes it.
    qint32 Group(const QString& name) { return Insert("TBL6", {{"FLD2", name}}); }
    // A ledger is a TBL4 row carrying its name and, in FLD4, the key of the group it is filed
    // under.
    qint32 Ledger(const QString& name, qint32 group) { return Insert("TBL4", {{"FLD2", name}, {"FLD4", group}}); }
    // Reads one field of the record whose FLD1 equals key; an invalid QVariant means no such
    // record, which tells a deleted record from an empty field.
    QVariant Field(const char* table, qint32 key, const char* field) {
        auto rs = db->OpenRecordset(QLatin1String(table));
        mv::PositionOnKey(rs.get(), QStringLiteral("FLD1"), key);
        return rs->NoMatch() ? QVariant() : rs->Field(QLatin1String(field));
    }
    // Formats FLD3 through whole cents so totals compare as text such as "0.30"; a null field
    // reads as 0.0 and so gives "0.00".
    QString Total(const char* table, qint32 key) {
        return mv::CentsText(mv::AmountToCents(Field(table, key, "FLD3").toDouble()));
    }
    // Key of the record whose FLD2 matches name; the tests take 0 to mean not found, as after a
    // delete.
    qint32 Named(const char* table, const QString& name) {
        auto rs = db->OpenRecordset(QLatin1String(table));
        return mv::FindRecordNoByText(rs.get(), name, QStringLiteral("FLD2"));
    }
    // Focuses the box before typing so the box's own key handling sees each letter, as when
    // "Under" opens its list.
    void TypeIn(int box, const QString& text) {
        Enter(box);
        Type(text);
    }
};

TEST_F(BookEditorsTest, GroupNamesAreTitleCasedUniqueAndNeverBlank) {
    const qint32 travel = Group("Travel");
    // An empty name opens the editor on a new record with the name box focused.
    mv::ShowGroupEditor(BookOpening::FromList, QString());
    EXPECT_EQ(Status(), "New Record");
    // The group editor's place and size come from the grid, and the later screen test expects the
    // same rectangle at both screen sizes.
    EXPECT_EQ(Form().geometry(), mv::GridRect(1, 71, 640, 354));
    // Typed in lower case; the check below finds it stored in title case.
    Type("petty cash");
    // Answers are queued before the key that raises the question; Return in the name box asks
    // whether to save.
    ModalAnswers::Queue({"Y"});
    Key(Qt::Key_Return);
    EXPECT_EQ(ModalAnswers::Texts(), QStringList{"Do You Really Want To Save This Group ?"});
    // The new group takes the key right after Travel's.
    EXPECT_EQ(Named("TBL6", "Petty Cash"), travel + 1);
    EXPECT_TRUE(Field("TBL6", travel + 1, "FLD3").isNull());  // a new group counts nothing yet
    // After a save the editor is ready for the next new record.
    EXPECT_EQ(Status(), "New Record");

    // Each refused name raises one message, answered with Enter, and leaves focus in box 1 with
    // nothing stored.
    struct Case {
        const char* typed;
        const char* message;
    } const refused[] = {{"PETTY CASH", "Duplicate Name Not Allowed"},
                         {"  ", "Empty Name Not Allowed"},
                         {"travel", "Duplicate Name Not Allowed"}};
    for (const Case& c : refused) {
        ModalAnswers::Clear();
        // Emptied first so the typed text replaces the previous attempt rather than adding to it.
        Box(1).clear();
        Type(QLatin1String(c.typed));
        ModalAnswers::Queue({"Enter"});
        Key(Qt::Key_Return);
        EXPECT_EQ(ModalAnswers::Texts(), QStringList{QLatin1String(c.message)}) << c.typed;
        EXPECT_EQ(Focused(), 1);
    }
    // Only Travel and Petty Cash exist, so none of the three refused names was stored.
    EXPECT_EQ(mv::CountRecords(db.get(), "TBL6", QString()), 2);

    // The loaded group keeps its own name in another letter case, stored in title case.
    mv::ShowGroupEditor(BookOpening::FromList, "TRAVEL");
    // Loading by "TRAVEL" found the group named "Travel".
    EXPECT_EQ(Status(), "Edit Record");
    EXPECT_EQ(Text(1), "Travel");
    Box(1).clear();
    // Its own name in other letters is no duplicate; it comes back stored as "Travel".
    Type("travel");
    ModalAnswers::Clear();
    ModalAnswers::Queue({"Y"});
    // Ctrl+A on an edited group saves at once, so the queued "Y" is never taken and no box is
    // recorded.
    Key(Qt::Key_A, Qt::ControlModifier);  // no question
    EXPECT_TRUE(ModalAnswers::Boxes().empty());
    EXPECT_EQ(Field("TBL6", travel, "FLD2").toString(), "Travel");
    // Drops the unused "Y" before the test ends.
    ModalAnswers::Clear();
}

TEST_F(BookEditorsTest, ALedgerIsFiledUnderAGroupChosenFromItsList) {
    const qint32 home = Group("Home");
    Group("Office");
    // Both names empty: a new ledger with no group yet.
    mv::ShowLedgerEditor(BookOpening::FromList, QString(), QString());
    Type("petty cash");
    Key(Qt::Key_Return);
    // Box 1 left forward with no group opens the list of groups.
    EXPECT_EQ(Text(le::Name), "Petty Cash");
    // List 2 is the list of groups; the ledger names list is list 1, opened by F2 in a later test.
    ASSERT_EQ(mv::LedgerEditorOpenList(), mv::dlg::LedgerEditorList2);
    mv::MenuClass& list = mv::LedgerEditorList();
    // MenuIsLoadedYN is true while a list is shown and false once it closes.
    ASSERT_TRUE(list.MenuIsLoadedYN);
    mvtest::SaveScreenshot(list.moFrm, "ledger-editor-group-list");
    // "h" moves the list to the first group starting with that letter.
    Type("h");
    EXPECT_EQ(list.GetMenuLastPrompt(), "Home");
    ModalAnswers::Queue({"Y"});
    Key(Qt::Key_Return);  // chosen: asks at once
    // Choosing a group closes the list before the save question is asked.
    EXPECT_FALSE(list.MenuIsLoadedYN);
    EXPECT_EQ(ModalAnswers::Texts(), QStringList{"Do You Really Want To Save This Ledger ?"});
    const qint32 ledger = Named("TBL4", "Petty Cash");
    ASSERT_GT(ledger, 0);
    // Filed under Home, with its total still empty.
    EXPECT_EQ(Field("TBL4", ledger, "FLD4").toInt(), home);
    EXPECT_TRUE(Field("TBL4", ledger, "FLD3").isNull());
    // A new record keeps its group.
    EXPECT_EQ(Text(le::Name), "");
    // After the save the name is cleared for the next ledger but the group is kept.
    EXPECT_EQ(Text(le::Group), "Home");

    // A letter typed in "Under" opens the list with that letter as its input.
    TypeIn(le::Group, "O");
    // A single letter in the group box opens the list at once, leaving that letter in the box and
    // copying it into the list's find box.
    ASSERT_TRUE(list.MenuIsLoadedYN);
    EXPECT_EQ(Text(le::Group), "O");
    ASSERT_TRUE(list.FindBoxForm());
    EXPECT_EQ(list.FindBoxForm()->Text1[1]->text(), "O");
    EXPECT_EQ(list.GetMenuLastPrompt(), "Office");
    // Escape closes the list without choosing, and focus goes back to the group box.
    Key(Qt::Key_Escape);
    EXPECT_FALSE(list.MenuIsLoadedYN);
    EXPECT_EQ(Focused(), le::Group);

    struct Case {
        const char* name;
        const char* group;
        const char* message;
    } const refused[] = {{"PETTY CASH", "Home", "Duplicate Name Not Allowed"},
                         {"Rent", "", "Empty Group Name Not Allowed"},
                         {"Rent", "Garden", "Group Name Not Found"}};
    // Both boxes are set directly, then Ctrl+A is pressed from the name box; each pair is refused
    // with its own message.
    for (const Case& c : refused) {
        ModalAnswers::Clear();
        Put(le::Name, QLatin1String(c.name));
        Put(le::Group, QLatin1String(c.group));
        ModalAnswers::Queue({"Enter"});
        Enter(le::Name);
        Key(Qt::Key_A, Qt::ControlModifier);
        EXPECT_EQ(ModalAnswers::Texts(), QStringList{QLatin1String(c.message)}) << c.name << "/" << c.group;
    }
    // Only Petty Cash was stored; every refused pair left the table as it was.
    EXPECT_EQ(mv::CountRecords(db.get(), "TBL4", QString()), 1);
}

TEST_F(BookEditorsTest, ALedgerMovedToAnotherGroupRecomputesBothTotals) {
    // Rent is filed under A and Fuel under B.
    const qint32 a = Group("A"), b = Group("B");
    const qint32 rent = Ledger("Rent", a), fuel = Ledger("Fuel", b);
    // Vouchers are TBL5 rows: FLD2 holds the ledger key and FLD3 the amount.
    Insert("TBL5", {{"FLD2", rent}, {"FLD3", 0.1}, {"FLD4", QDate(2024, 1, 2)}});
    Insert("TBL5", {{"FLD2", rent}, {"FLD3", 0.2}, {"FLD4", QDate(2024, 1, 3)}});
    Insert("TBL5", {{"FLD2", fuel}, {"FLD3", 5}, {"FLD4", QDate(2024, 1, 3)}});
    // Fills in the stored totals before the editor is used: A gets 0.1 + 0.2, read back as "0.30",
    // and B gets 5.
    ASSERT_TRUE(mv::RecomputeLedger(db.get(), rent));
    ASSERT_TRUE(mv::RecomputeLedger(db.get(), fuel));
    ASSERT_EQ(Total("TBL6", a), "0.30");

    // The ledger is found by "rent" in lower case.
    mv::ShowLedgerEditor(BookOpening::FromList, QString(), "rent");
    EXPECT_EQ(Text(le::Group), "A");
    // "b" is matched to group B whatever its letter case.
    Put(le::Group, "b");
    Enter(le::Group);
    // Saving the move recomputes both groups: A drops from 0.30 to 0.00 and B rises from 5.00 to
    // 5.30.
    Key(Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(Field("TBL4", rent, "FLD4").toInt(), b);
    EXPECT_EQ(Total("TBL4", rent), "0.30");  // the ledger's own balance is unchanged
    EXPECT_EQ(Total("TBL6", a), "0.00");
    EXPECT_EQ(Total("TBL6", b), "5.30");
    // The move raised no box, not even a save question.
    EXPECT_TRUE(ModalAnswers::Boxes().empty());
}

TEST_F(BookEditorsTest, WhatStillHasRecordsFiledUnderItIsNeverDeleted) {
    // Home holds Idle, with no vouchers, and Rent, with one; Spare holds nothing.
    const qint32 home = Group("Home"), spare = Group("Spare");
    const qint32 idle = Ledger("Idle", home), rent = Ledger("Rent", home);
    Insert("TBL5", {{"FLD2", rent}, {"FLD3", 10}, {"FLD4", QDate(2024, 1, 2)}});

    // group picks the editor, texts is the only message expected, and deleted says whether the
    // record is gone afterwards.
    struct Case {
        bool group;
        const char* name;
        QStringList texts;
        bool deleted;
    } const cases[] = {
        {true, "Home", {"Data Found\nCould Not Delete This Group\nHome"}, false},  // its ledgers have no vouchers: still refused
        {false, "Rent", {"Data Found\nCould Not Delete This Ledger\nRent"}, false},
        {false, "Idle", {"Do You Really Want To Delete This Ledger ?\nIdle"}, true},
        {true, "Spare", {"Do You Really Want To Delete This Group Name ?\nSpare"}, true},
    };
    // A confirmed delete takes the queued "Y"; a refused one only needs Enter to dismiss its
    // notice.
    for (const Case& c : cases) {
        ModalAnswers::Clear();
        if (c.group) mv::ShowGroupEditor(BookOpening::FromList, QLatin1String(c.name));
        else mv::ShowLedgerEditor(BookOpening::FromList, QString(), QLatin1String(c.name));
        ASSERT_EQ(Status(), "Edit Record") << c.name;
        ModalAnswers::Queue({c.deleted ? "Y" : "Enter"});
        // Alt+D starts the delete of the loaded record.
        Key(Qt::Key_D, Qt::AltModifier);
        EXPECT_EQ(ModalAnswers::Texts(), c.texts) << c.name;
        // Named returns 0 exactly when the record was deleted.
        EXPECT_EQ(Named(c.group ? "TBL6" : "TBL4", QLatin1String(c.name)) == 0, c.deleted) << c.name;
        // Closed so the next case opens its editor afresh.
        CloseEditor();
    }
    // Idle is gone, yet Home stays because Rent is still filed under it.
    EXPECT_EQ(Named("TBL4", "Idle"), 0);
    EXPECT_GT(Named("TBL6", "Home"), 0);
    // These keys are never read; Q_UNUSED keeps the compiler quiet.
    Q_UNUSED(idle);
    Q_UNUSED(spare);
}

TEST_F(BookEditorsTest, ANameChosenInTheListLoadsThatRecord) {
    const qint32 home = Group("Home");
    Ledger("Rent", home);
    Ledger("Fuel", home);
    mv::ShowLedgerEditor(BookOpening::FromList, QString(), QString());
    // F2 opens list 1, the list of ledger names.
    Key(Qt::Key_F2);
    ASSERT_EQ(mv::LedgerEditorOpenList(), mv::dlg::LedgerEditorList1);
    mv::MenuClass& list = mv::LedgerEditorList();
    // Rent was stored first, yet Fuel heads the list, so the rows are sorted by name, not by key.
    ASSERT_EQ(list.RecordCount(), 2);
    EXPECT_EQ(list.CellText(0, 0).trimmed(), "Fuel");  // by name
    // "r" selects Rent, and Return loads it for editing with its group filled in.
    Type("r");
    Key(Qt::Key_Return);
    EXPECT_FALSE(list.MenuIsLoadedYN);
    EXPECT_EQ(Status(), "Edit Record");
    EXPECT_EQ(Text(le::Name), "Rent");
    EXPECT_EQ(Text(le::Group), "Home");
    // Prev and Next walk by name.
    Key(Qt::Key_PageUp);
    // PageUp from Rent goes to Fuel, the name before it.
    EXPECT_EQ(Text(le::Name), "Fuel");
    EXPECT_TRUE(ModalAnswers::Boxes().empty());
}

TEST_F(BookEditorsTest, AGroupAddedFromTheLedgerEditorNeverReloadsTheList) {
    mv::ShowLedgerEditor(BookOpening::FromList, QString(), QString());
    Put(le::Name, "Fuel");
    // Alt+C, pressed from the group box, opens the group editor on top of the ledger editor.
    Enter(le::Group);
    Key(Qt::Key_C, Qt::AltModifier);
    ASSERT_TRUE(mv::GroupEditorForm());
    // The group editor starts empty; the ledger's name is not carried into it.
    EXPECT_EQ(mv::GroupEditorForm()->Text1[1]->text(), "");
    Type("travel");
    ModalAnswers::Queue({"Y"});
    Key(Qt::Key_Return);
    ASSERT_GT(Named("TBL6", "Travel"), 0);
    mv::CloseGroupEditor();
    // reloads counts list reloads; a group editor opened from another editor never adds to it.
    EXPECT_EQ(reloads, 0);  // opened from an editor

    // The new group serves at once.
    ASSERT_TRUE(mv::LedgerEditorForm());
    // Brings the ledger editor back to the front so the next keys reach it.
    mv::LedgerEditorForm()->activateWindow();
    Put(le::Group, "Travel");
    Enter(le::Group);
    Key(Qt::Key_A, Qt::ControlModifier);
    // Fuel is now filed under the new Travel group.
    EXPECT_EQ(Field("TBL4", Named("TBL4", "Fuel"), "FLD4").toInt(), Named("TBL6", "Travel"));
    mv::CloseLedgerEditor();
    EXPECT_EQ(reloads, 1);  // opened from the list, something changed

    // Opening and closing with no save leaves the count at 1.
    mv::ShowGroupEditor(BookOpening::FromList, "Travel");
    mv::CloseGroupEditor();
    EXPECT_EQ(reloads, 1);  // nothing changed
}

TEST_F(BookEditorsTest, TheEditorsLookRightOnSmallAndLargeScreens) {
    const qint32 home = Group("Household Expenses");
    Ledger("Electricity", home);
    // Both screen sizes are tried in turn; only the group editor's rectangle is checked, and both
    // editors are saved as screenshots.
    for (const QSize size : {QSize(1024, 768), QSize(1920, 1080)}) {
        UseScreen(size);
        const QString suffix = QStringLiteral("%1x%2").arg(size.width()).arg(size.height());
        mv::ShowGroupEditor(BookOpening::FromList, "Household Expenses");
        EXPECT_EQ(Form().geometry(), mv::GridRect(1, 71, 640, 354));
        mvtest::SaveScreenshot(&Form(), "group-editor-" + suffix);
        mv::CloseGroupEditor();
        mv::ShowLedgerEditor(BookOpening::FromList, QString(), "Electricity");
        mvtest::SaveScreenshot(&Form(), "ledger-editor-" + suffix);
        mv::CloseLedgerEditor();
    }
}

}  // namespace
