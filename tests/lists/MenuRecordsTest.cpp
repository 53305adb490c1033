// Record-set lists ("POPU", "POPU1") over a real organiser database in the
// test's data folder: the visiting-card pick list with its find box, the
// event list with check boxes and event colouring, and the ledgers of a
// group with balances over a date range.
#include <QApplication>
#include <QRegularExpression>
#include <algorithm>

#include "lists/ListTestSupport.h"
#include "lists/ListHooks.h"
#include "base/DateParse.h"
#include "base/StdProc.h"
#include "lists/MenuCells.h"
#include "storage/Database.h"
#include "storage/StorageUi.h"
#include "storage/TBLProc.h"

namespace {

using mvtest::TestOwner;

// Fore colours expected of event rows: today's events in kRed, done ones in kSilverRow.
constexpr mv::Colour kRed = 210;
constexpr mv::Colour kSilverRow = 12632256;

// Every list here derives its colour set from one base colour; the tests read Fore, Base,
// Highlight and Shade from that set.
mv::ListColours ViewColours(mv::Colour base) {
    mv::ListColours c;
    mv::DeriveListColours(mv::ColourScheme{base, 1, mv::kBlack}, c);
    return c;
}

// Builds the shared list data from the derived set and its Highlight colour; the mode, field count
// and record count come from the caller.
mv::MenuCommonData ViewCommon(mv::ListMode mode, int fields, qint32 count, mv::Colour base) {
    const mv::ListColours c = ViewColours(base);
    return mvtest::ListCommon(mode, fields, count, c, c.Highlight, 2);
}

// The same look for SetUpRecordList, which sets mode, fields and count itself.
mv::MenuCommonData ViewLook(mv::Colour base) { return ViewCommon(mv::ListMode::Records, 0, 0, base); }

// rfProcName takes the owner's number. The list is 640 wide, which the card test relies on when it
// checks the width of the last column. Titles and both kinds of grid line are on.
mv::GetMenuArgs ViewArgs(const TestOwner& o, mv::Colour base) {
    const mv::ListColours c = ViewColours(base);
    mv::GetMenuArgs a;
    a.rfProcName = o.Number();
    a.rfMenuLeft = 1;
    a.rfMenuTop = 100;
    a.rfMenuWidth = 640;
    a.rfMenuHeight = 300;
    a.rfShowFldOrTitleYN = 1;
    a.rfMenuBorderColor = c.Shade;
    a.rfScrollBarColor = 14606046;
    a.rfScrollBarButColor = c.Highlight;
    a.rfScrollBarSize = 20;
    a.rfWantVertiLinesYN = 1;
    a.rfWantHorLinesYN = 1;
    return a;
}

// Keeps what the storage layer tells the user, to say why a database did not open.
class NoticeUi final : public mv::StorageUi {
public:
    // Each notice's text is kept so that a failed open can print them.
    void Notice(const mv::StorageMessage& m) override { notices << m.Text; }
    QStringList notices;
};

class MenuRecordsTest : public mvtest::ListFixture {
protected:
    // The notice sink is installed before the database opens, so whatever the storage layer
    // reports while opening ends up in the assertion's message.
    void SetUp() override {
        ListFixture::SetUp();
        auto ui = std::make_shared<NoticeUi>();
        mv::App().storageUi = ui;
        db = mv::OpenEventDatabase();
        ASSERT_TRUE(db) << ui->notices.join("; ").toStdString();
    }
    // Things are released in reverse order of use: first the owner, whose menu was given rs.get(),
    // then the recordset, then the database it was opened from.
    void TearDown() override {
        owner.reset();
        rs.reset();
        db.reset();
        ListFixture::TearDown();
    }

    // All cards go in one transaction. Card i gets key i + 1, its name, and "Phone" followed by
    // 1000 + i, so 3000 cards run from Phone 1000 to Phone 3999.
    void AddCards(const QStringList& names) {
        db->BeginTrans();
        auto table = db->OpenRecordset("TBL3");
        for (int i = 0; i < names.size(); ++i) {
            table->AddNew();
            table->SetField("FLD1", i + 1);
            table->SetField("FLD2", names[i]);
            table->SetField("FLD3", QStringLiteral("Phone %1").arg(1000 + i));
            table->Update();
        }
        db->CommitTrans();
    }

    struct Event {
        QDate day;
        QString text;
        int type;
        int done;
        QTime time;
    };
    // Keys count from 1 in the order given, which is how the second event passed is found later by
    // Seek on key 2.
    void AddEvents(const std::vector<Event>& events) {
        auto table = db->OpenRecordset("TBL1");
        int key = 1;
        for (const auto& e : events) {
            table->AddNew();
            table->SetField("FLD1", key++);
            table->SetField("FLD2", e.day);
            table->SetField("FLD3", e.text);
            table->SetField("FLD4", e.type);
            table->SetField("FLD6", e.done);
            table->SetField("FLD7", e.time);
            table->Update();
        }
    }

    // The visiting-card list of the record list view: names in name order,
    // the prompt following the pointer, a find box returning the name. With
    // a find text, the cards found (in name order, from a query).
    void ShowCards(const QString& findText = QString()) {
        const mv::Colour base = mv::Rgb(225, 210, 142);
        const mv::ListColours c = ViewColours(base);
        owner.reset();  // a list shown before gives up the owner's number first
        owner = std::make_unique<TestOwner>(10);
        // Without a find text the list is the whole card table; with one, it is the set FindCards
        // returns. The count passed on is that recordset's own.
        rs = findText.isEmpty() ? db->OpenRecordset("TBL3") : mv::FindCards(db.get(), findText);
        mv::MenuClass& m = owner->menu;
        // Only the table list is given FLD2; the found cards already come in name order from their
        // query.
        mv::SetUpRecordList(m, mv::ListMode::Records, ViewLook(base),
                            {{.Width = 200, .Title = "Name", .FieldName = "FLD2", .RowForeColor = c.Fore,
                              .RowBackColor = c.Base},
                             {.Width = 220, .Title = "Ph No / Address / Email etc", .FieldName = "FLD3",
                              .RowForeColor = c.Fore, .RowBackColor = c.Base}},
                            rs.get(), findText.isEmpty() ? "FLD2" : "", static_cast<qint32>(rs->RecordCount()));
        mv::GetMenuArgs a = ViewArgs(*owner, base);
        mvtest::WithFindBox(a, 4, 384, 193, 15);
        a.rfUserGIForeColor = c.Fore;
        a.rfUserGIBackColor = c.Highlight;
        a.rfMoveMouseOnSingleFldYN = 1;
        // Returning FLD2 makes GetMenuLastPrompt give the card's name, which the tests compare
        // with names[Ci].
        a.rfReturnStrOfFldName = "FLD2";
        m.GetMenu(a);
    }

    // The event list: date order, done boxes, events of `listDate` coloured.
    void ShowEvents(const QDate& listDate) {
        const mv::Colour base = mv::Rgb(250, 210, 172);
        const mv::ListColours c = ViewColours(base);
        owner = std::make_unique<TestOwner>(10);
        rs = db->OpenRecordset("TBL1");
        mv::MenuClass& m = owner->menu;
        // The count covers all rows of TBL1, so every event is listed. The event flag and
        // rfCurDateEvent tie the row colouring to listDate.
        mv::MenuCommonData d = ViewCommon(mv::ListMode::Records, 3, mv::CountRecords(db.get(), "TBL1", ""), base);
        d.rfFldFontName = "ARIAL";
        d.rfChangeMenuForEVENTMenuYN = 1;
        d.rfCurDateEvent = listDate;
        m.SetMenuCommonData(d);
        // Each column's text is computed from the record by the name given in FieldName.
        m.SetMenuFldData(0, {.Width = 130, .Title = "Done    Date       Time", .DataType = mv::FieldType::Computed,
                             .FieldName = "GETDATEWITHTIME", .RowForeColor = c.Fore, .RowBackColor = c.Base});
        m.SetMenuFldData(1, {.Width = 400, .Title = "(Days) Event", .DataType = mv::FieldType::Computed,
                             .FieldName = "GETEVENTWITHDAYS", .RowForeColor = c.Fore, .RowBackColor = c.Base});
        m.SetMenuFldData(2, {.Width = 90, .Title = "Reminder", .DataType = mv::FieldType::Computed,
                             .FieldName = "GETREMINDTYPE", .RowForeColor = c.Fore, .RowBackColor = c.Base});
        m.SetPOPURecset(rs.get(), "FLD2");
        mv::GetMenuArgs a = ViewArgs(*owner, base);
        // CHECKBOX prompt icons give each cell a Check1 box, indexed row * 3 + column because
        // there are three fields.
        a.rfPromptIconDataType = "CHECKBOX";
        // FLD1, the event key, is what the prompt returns, so after ticking the Dentist event the
        // prompt reads "2".
        a.rfReturnStrOfFldName = "FLD1";
        m.GetMenu(a);
    }

    std::unique_ptr<mv::Database> db;
    std::unique_ptr<mv::Recordset> rs;
    std::unique_ptr<TestOwner> owner;
};

// First names are cycled with a three-digit round number ("Adam 000" ... "Zelda 000", "Adam 001",
// ...) until count is reached. The names are then sorted ignoring case, which is the order the
// card list shows.
QStringList SortedNames(int count) {
    const QStringList first{"Adam", "Beth", "Carl", "Dora", "Emil", "Fay", "Gus", "Hana", "Ivan", "Jack",
                            "John", "Kate", "Liam", "Mona", "Nick", "Olga", "Paul", "Rosa", "Sam", "Tina",
                            "Umar", "Vera", "Walt", "Xena", "Yuri", "Zelda"};
    QStringList names;
    for (int i = 0; names.size() < count; ++i)
        names << QStringLiteral("%1 %2").arg(first[i % first.size()]).arg(i / first.size(), 3, 10, QChar('0'));
    std::sort(names.begin(), names.end(), [](const QString& a, const QString& b) { return a.toUpper() < b.toUpper(); });
    return names;
}

// The 60 cards appear in name order; the first row shows the first name with a leading blank, and
// its phone.
TEST_F(MenuRecordsTest, CardPickListPagesThroughTheTable) {
    const QStringList names = SortedNames(60);
    AddCards(names);
    ShowCards();
    mv::MenuClass& m = owner->menu;
    ASSERT_EQ(m.RecordCount(), 60);
    const int rows = m.Layout().PageRows;
    ASSERT_GT(rows, 5);
    EXPECT_EQ(owner->Cell(0, 0), " " + names[0]);
    EXPECT_EQ(owner->Cell(0, 1), " Phone 1000");
    EXPECT_EQ(m.Field(1).Width, 640 - 200 - 20 + 2);  // the last column takes the rest
    mvtest::SaveScreenshot(m.moFrm, "list_card_pick_list");

    // Moves in every direction keep each row on its own record.
    const std::vector<Qt::Key> keys{Qt::Key_PageDown, Qt::Key_PageDown, Qt::Key_Down, Qt::Key_End, Qt::Key_Up,
                                    Qt::Key_PageUp,   Qt::Key_Home,     Qt::Key_Down, Qt::Key_PageDown};
    // After each key, the whole page is checked against the sorted names from TopIndex down, and
    // the returned prompt must be the name of the current record.
    for (Qt::Key key : keys) {
        owner->Key(key);
        const qint32 top = m.Pager().TopIndex;
        for (int k = 0; k < rows; ++k) ASSERT_EQ(owner->Cell(k, 0), " " + names[top + k]) << "after key " << key;
        EXPECT_EQ(m.GetMenuLastPrompt(), names[m.GetMenuLastCi()]);
    }
    owner->Key(Qt::Key_End);
    EXPECT_EQ(m.GetMenuLastPrompt(), names.last());
    // At the end the page shows the last rows, so the up zone counts 60 - rows records above it.
    EXPECT_EQ(m.moFrm->Label2[1]->Caption(), QStringLiteral(" %1 ..Up").arg(60 - rows));
}

// Since 1000 = 26 × 38 + 12, Zelda, the last of the 26 first names, gets 38 entries and begins at
// 962. Typing in the find box must reach that far.
TEST_F(MenuRecordsTest, TypingFindsANameNearTheEndOfAThousand) {
    const QStringList names = SortedNames(1000);
    AddCards(names);
    ShowCards();
    mv::MenuClass& m = owner->menu;
    const qint32 zelda = static_cast<qint32>(names.indexOf(QRegularExpression("^Zelda.*")));
    ASSERT_GE(zelda, 900);
    // Typed letters show upper-cased in the find box.
    owner->Type("zel");
    EXPECT_EQ(m.GetMenuLastCi(), zelda);
    EXPECT_EQ(m.GetMenuLastPrompt(), names[zelda]);
    EXPECT_EQ(owner->FindText(), "ZEL");
    owner->Type("q");  // no Zelq: taken back, the prompt stays
    EXPECT_EQ(owner->FindText(), "ZEL");
    EXPECT_EQ(m.GetMenuLastCi(), zelda);
    // For "ka" to reach Kate, the typing after Home has to start a new search instead of extending
    // "ZEL".
    owner->Key(Qt::Key_Home);
    const qint32 kate = static_cast<qint32>(names.indexOf(QRegularExpression("^Kate.*")));
    owner->Type("ka");
    EXPECT_EQ(m.GetMenuLastCi(), kate);
}

// Both the plain table and the found set hold all 3000 cards. Each typed prefix must land on the
// first name that begins with what the find box shows, not on just any match.
TEST_F(MenuRecordsTest, TypingLandsOnTheFirstNameThatBeginsSoInTheTableAndInFoundCards) {
    const QStringList names = SortedNames(3000);  // each first name 115 times or more
    AddCards(names);
    // A linear reference search over the sorted names that ignores case and returns -1 when
    // nothing matches.
    const auto firstStarting = [&](const QString& typed) {
        for (int i = 0; i < names.size(); ++i)
            if (names[i].startsWith(typed, Qt::CaseInsensitive)) return static_cast<qint32>(i);
        return qint32(-1);
    };
    // The phone numbers are "Phone 1000" ... "Phone 3999": every card is found.
    for (const QString& find : {QString(), QStringLiteral("phone")}) {
        SCOPED_TRACE(find.isEmpty() ? "the table" : "the cards found");
        ShowCards(find);
        mv::MenuClass& m = owner->menu;
        ASSERT_EQ(m.RecordCount(), 3000);
        for (const char* typed : {"zelda", "a", "yuri 1", "ka", "emil 0", "xen"}) {
            owner->Key(Qt::Key_Home);
            // Blanks are left out of the typed keys, so the check goes by the find box's text
            // rather than by the typed string.
            owner->Type(QString::fromLatin1(typed).remove(u' '));
            const QString shown = owner->FindText();
            EXPECT_EQ(m.GetMenuLastCi(), firstStarting(shown)) << typed;
            EXPECT_TRUE(m.GetMenuLastPrompt().startsWith(shown, Qt::CaseInsensitive)) << typed;
        }
        owner->Key(Qt::Key_Home);
        owner->Type("q");  // no name begins with Q: taken back, the prompt stays
        EXPECT_EQ(owner->FindText(), QString());
        EXPECT_EQ(m.GetMenuLastCi(), 0);
    }
}

TEST_F(MenuRecordsTest, CtrlSpaceCompletesTheFindBoxToTheEndOfTheWord) {
    AddCards({"Adam Ant", "Jane Doe", "John Smith", "Jones Bob", "Zed Zero"});
    ShowCards();
    // Only John Smith and Jones Bob begin with "jo"; John Smith comes first in name order.
    owner->Type("jo");
    ASSERT_EQ(owner->menu.GetMenuLastPrompt(), "John Smith");
    EXPECT_EQ(owner->FindText(), "JO");
    // Ctrl+Space completes from the current name: "JO" becomes "John ", in the name's own case and
    // with the blank, and that text becomes the last search.
    owner->Key(Qt::Key_Space, Qt::ControlModifier);
    EXPECT_EQ(owner->FindText(), "John ");
    mvtest::SaveScreenshot(owner->menu.FindBoxForm(), "list_card_find_box");
    EXPECT_EQ(owner->menu.LastSearch(), "John ");
    EXPECT_EQ(owner->menu.GetMenuLastPrompt(), "John Smith");
    // A letter typed after completion is appended, and the find box goes back to upper case ("JOHN
    // S") while staying on John Smith.
    owner->Type("s");
    EXPECT_EQ(owner->menu.GetMenuLastPrompt(), "John Smith");
    EXPECT_EQ(owner->FindText(), "JOHN S");
}

TEST_F(MenuRecordsTest, EventListColoursTicksAndIgnoresTyping) {
    const QDate today = mv::TheClock().Today();
    // Events are listed by date (FLD2), so the rows are the past meeting, Dentist, Call Mother and
    // Pay Rent. The days column counts from the list date, giving -3 for the meeting three days
    // back.
    AddEvents({{today.addDays(-3), "Past Meeting", 0, 0, QTime(9, 5)},
               {today, "Dentist", 1, 1, QTime(10, 30)},
               {today, "Call Mother", 2, 0, QTime(18, 0)},
               {today.addDays(2), "Pay Rent", 7, 0, QTime(0, 0)}});
    ShowEvents(today);
    mv::MenuClass& m = owner->menu;
    mv::TForm* f = m.moFrm;
    ASSERT_EQ(m.RecordCount(), 4);
    ASSERT_EQ(m.Layout().PageRows, 4);
    EXPECT_EQ(owner->Cell(1, 1), "(0) Dentist");
    EXPECT_EQ(owner->Cell(3, 1), "(2) Pay Rent");
    EXPECT_EQ(owner->Cell(0, 1), "(-3) Past Meeting");
    EXPECT_EQ(owner->Cell(2, 2), "Daily[On Time]");
    // The trimmed first cell holds the Dentist's weekday, date and 12-hour time of 10:30.
    EXPECT_EQ(owner->Cell(1, 0).trimmed(), mv::WeekdayAbbrev(today) + "," + mv::ShortDateText(today) + " 10:30 AM");
    // Today's events red, a done one silver even today, others black.
    EXPECT_EQ(owner->CellLabel(0, 1)->ForeColor(), mv::kBlack);
    EXPECT_EQ(owner->CellLabel(1, 1)->ForeColor(), kSilverRow);
    EXPECT_EQ(owner->CellLabel(2, 1)->ForeColor(), kRed);
    // The box in column 1 mirrors the done flag: 1 for Dentist, 0 for Call Mother.
    EXPECT_EQ(f->Check1[1 * 3 + 1]->Value(), 1);
    EXPECT_EQ(f->Check1[2 * 3 + 1]->Value(), 0);
    mvtest::SaveScreenshot(f, "list_event_list");

    owner->Type("dp");  // the event list is in date order: typing does nothing
    EXPECT_EQ(m.GetMenuLastCi(), 0);

    // A tick on the done event: the prompt moves there and the flag turns off.
    int rescheduled = 0;
    // The hook counts how often a tick asks for today's reminders to be rescheduled.
    mv::TheListHooks().RescheduleTodaysReminders = [&] { ++rescheduled; };
    // Clicking the Dentist's box makes its row current, clears its done flag in TBL1 and recolours
    // the row red as an undone event of today, without making a choice.
    QTest::mouseClick(f->Check1[1 * 3 + 1], Qt::LeftButton);
    EXPECT_EQ(m.GetMenuLastCi(), 1);
    EXPECT_TRUE(owner->chosen.empty());  // a tick is not a choice
    EXPECT_EQ(f->Check1[1 * 3 + 1]->Value(), 0);
    EXPECT_EQ(owner->CellLabel(1, 1)->ForeColor(), kRed);
    // A fresh recordset, sought on the FLD1 index, reads the stored flag back from the database
    // rather than from the list.
    auto check = db->OpenRecordset("TBL1");
    check->SetIndex("FLD1");
    check->Seek("=", 2);
    EXPECT_EQ(check->Field("FLD6").toInt(), 0);
    EXPECT_EQ(m.GetMenuLastPrompt(), "2");
    // Its reminder runs today ("Yes[On Time]"): the reminder engine schedules
    // again. A monthly one does not run today: no rescheduling.
    EXPECT_EQ(rescheduled, 1);
    // Ticking Pay Rent (row 3, type 7) sets its box but asks for no rescheduling, so the counter
    // stays at 1.
    QTest::mouseClick(f->Check1[3 * 3 + 1], Qt::LeftButton);
    EXPECT_EQ(f->Check1[3 * 3 + 1]->Value(), 1);
    EXPECT_EQ(rescheduled, 1);
}

TEST_F(MenuRecordsTest, LedgersOfAGroupWithCachedBalances) {
    // Groups 1 and 2; ledgers 1..3 in group 1, ledger 4 in group 2.
    {
        // Two groups are created; each ledger's FLD4 names its group.
        auto groups = db->OpenRecordset("TBL6");
        for (int g : {1, 2}) {
            groups->AddNew();
            groups->SetField("FLD1", g);
            groups->SetField("FLD2", QStringLiteral("Group %1").arg(g));
            groups->Update();
        }
        auto ledgers = db->OpenRecordset("TBL4");
        const std::vector<std::pair<QString, int>> rows{{"Food", 1}, {"Fuel", 1}, {"Rent", 1}, {"Salary", 2}};
        int key = 1;
        for (const auto& [name, group] : rows) {
            ledgers->AddNew();
            ledgers->SetField("FLD1", key++);
            ledgers->SetField("FLD2", name);
            ledgers->SetField("FLD4", group);
            ledgers->Update();
        }
        // Each voucher carries a ledger (FLD2), an amount (FLD3) and a day (FLD4).
        auto vouchers = db->OpenRecordset("TBL5");
        const std::vector<std::tuple<int, double, QDate>> v{{1, 120.5, QDate(2005, 12, 3)},
                                                            {1, -20, QDate(2005, 12, 20)},
                                                            {2, 300, QDate(2005, 11, 15)},  // outside the range
                                                            {3, 1000, QDate(2005, 12, 1)}};
        key = 1;
        for (const auto& [ledger, amount, day] : v) {
            vouchers->AddNew();
            vouchers->SetField("FLD1", key++);
            vouchers->SetField("FLD2", ledger);
            vouchers->SetField("FLD3", amount);
            vouchers->SetField("FLD4", day);
            vouchers->Update();
        }
    }
    const mv::Colour base = mv::Rgb(245, 190, 185);
    const mv::ListColours c = ViewColours(base);
    owner = std::make_unique<TestOwner>(10);
    rs = db->OpenRecordset("TBL4");
    // The recordset is positioned on the first ledger of group 1. The run list reads on from there
    // for the count given, which is 3 from CountRecords with FLD4=1, so Salary of group 2 is never
    // shown.
    mv::PositionOnKey(rs.get(), "FLD4", 1);
    mv::MenuClass& m = owner->menu;
    // A run of the ledgers of group 1, from where the recordset stands.
    mv::SetUpRecordList(m, mv::ListMode::RecordRun, ViewLook(base),
                        {{.Width = 300, .Title = "Name", .FieldName = "FLD2", .RowFontName = "ARIAL",
                          .RowFontSize = 10, .RowForeColor = c.Fore, .RowBackColor = c.Base},
                         {.Width = 120, .Title = "Balance", .TextAlign = 1, .DataType = mv::FieldType::Computed,
                          .FieldName = "EXPLEDGDateWISE", .RowFontName = "ARIAL", .RowFontSize = 10,
                          .RowForeColor = c.Fore, .RowBackColor = c.Base}},
                        rs.get(), "", mv::CountRecords(db.get(), "TBL4", " WHERE FLD4=1"));
    // Balances are summed over December 2005 only: Food is 120.5 - 20 = 100.5, Fuel's only voucher
    // is in November, and Rent has 1000.
    m.SetExpLedgDateWiseInfo(db.get(), QDate(2005, 12, 1), QDate(2005, 12, 31));
    m.GetMenu(ViewArgs(*owner, base));
    ASSERT_EQ(m.RecordCount(), 3);
    EXPECT_EQ(owner->Cell(0, 0), " Food");
    EXPECT_EQ(owner->Cell(2, 0), " Rent");
    // Right-aligned balances end in a blank.
    EXPECT_EQ(owner->Cell(0, 1), "100.50 ");
    EXPECT_EQ(owner->Cell(1, 1), "");  // Fuel: no voucher in December
    EXPECT_EQ(owner->Cell(2, 1), "1,000.00 ");

    // A December voucher for Fuel now: the cached empty balance is not asked again.
    auto vouchers = db->OpenRecordset("TBL5");
    // A 55 voucher for Fuel on 24 December would give it a balance of 55 if the balance were read
    // again.
    vouchers->AddNew();
    vouchers->SetField("FLD1", 99);
    vouchers->SetField("FLD2", 2);
    vouchers->SetField("FLD3", 55.0);
    vouchers->SetField("FLD4", QDate(2005, 12, 24));
    vouchers->Update();
    // End and Home redraw the page, yet Fuel's cell stays empty because its balance was kept from
    // the first draw.
    owner->Key(Qt::Key_End);
    owner->Key(Qt::Key_Home);
    EXPECT_EQ(owner->Cell(1, 1), "");
    owner->Key(Qt::Key_End);
    EXPECT_EQ(m.GetMenuLastCi(), 2);
    owner->Key(Qt::Key_Down);  // the run ends with the group's last ledger
    EXPECT_EQ(owner->Cell(2, 0), " Rent");
    owner->Key(Qt::Key_Home);
    owner->Type("r");  // without a find box each letter is searched alone
    EXPECT_EQ(m.GetMenuLastCi(), 2);
    // From Rent, the last row, "f" wraps to Food, the first row beginning with F, rather than
    // Fuel.
    owner->Type("f");
    EXPECT_EQ(m.GetMenuLastCi(), 0);
}

// The default search "mona" puts the prompt on the first Mona. The find box shows the text as
// given, in lower case, unlike typed letters.
TEST_F(MenuRecordsTest, DefaultSearchAndDateListsDoNotSearchByLetters) {
    AddCards(SortedNames(40));
    owner = std::make_unique<TestOwner>(15);
    rs = db->OpenRecordset("TBL3");
    mv::MenuClass& m = owner->menu;
    const mv::Colour base = mv::Rgb(225, 210, 142);
    m.SetMenuCommonData(ViewCommon(mv::ListMode::Records, 1, 40, base));
    m.SetMenuFldData(0, {.Width = 200, .Title = "Name", .FieldName = "FLD2", .RowBackColor = base});
    m.SetPOPURecset(rs.get(), "FLD2");
    mv::GetMenuArgs a = ViewArgs(*owner, base);
    a.rfDefSearchStr = "mona";
    mvtest::WithFindBox(a, 0, 0, 100, 15);
    a.rfReturnStrOfFldName = "FLD2";
    m.GetMenu(a);
    EXPECT_TRUE(m.GetMenuLastPrompt().startsWith("Mona")) << m.GetMenuLastPrompt().toStdString();
    EXPECT_EQ(owner->FindText(), "mona");
    EXPECT_EQ(m.DefaultTextFlag(), 1);

    // A list whose first column is a date is not searched.
    TestOwner vouchers(20);
    // A voucher with only a key and a date is enough for a one-row date list.
    auto table = db->OpenRecordset("TBL5");
    table->AddNew();
    table->SetField("FLD1", 1);
    table->SetField("FLD4", QDate(2026, 1, 2));
    table->Update();
    auto vrs = db->OpenRecordset("TBL5");
    vouchers.menu.SetMenuCommonData(ViewCommon(mv::ListMode::Records, 1, 1, base));
    vouchers.menu.SetMenuFldData(0, {.Width = 100, .Title = "Date", .DataType = mv::FieldType::Date, .FieldName = "FLD4",
                                     .RowFontName = "ARIAL", .RowFontSize = 10, .RowBackColor = base});
    vouchers.menu.SetPOPURecset(vrs.get(), "");
    vouchers.menu.GetMenu(ViewArgs(vouchers, base));
    // The date cell shows month/day/year with a leading blank.
    EXPECT_EQ(vouchers.Cell(0, 0), " 1/2/2026");
    // Typing on a list whose first column is a date records no search.
    vouchers.Type("1");
    EXPECT_EQ(vouchers.menu.LastSearch(), "");
}

}  // namespace
