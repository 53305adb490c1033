// The record list view through its windows: opening on a day, the kinds and
// their bars, the keys, find, removal, the reload an editor asks for, the
// password, the done check box and the print button.

#include <QApplication>
#include <gtest/gtest.h>

#include "ViewFixture.h"
#include "base/KeyCodes.h"
#include "core/CoreHooks.h"
#include "core/Password.h"
#include "forms/FormHooks.h"
#include "forms/MBIBFormModal.h"
#include "lists/ListHooks.h"
#include "printing/PrintPreview.h"
#include "printing/StdPrintProc.h"
#include "views/ListKinds.h"
#include "views/ViewHooks.h"

using mvtest::ModalAnswers;
using mvtest::Typed;

namespace {

// The day the view opens on in most tests, and the day shown as the current date in the event and
// note titles.
const QDate kToday(2026, 3, 15);

class RecordListViewTest : public mvtest::ViewFixture {};

// The view lists all four events whatever the day and only chooses the row it starts on. Keys
// follow the order of adding, so key 1 is the first event added.
TEST_F(RecordListViewTest, EventsOpenOnTheFirstEventOfTheDayOrLater) {
    AddEvent({2026, 3, 1}, "Dentist");
    const qint32 march10 = AddEvent({2026, 3, 10}, "Boiler Service");
    AddEvent({2026, 3, 10}, "Call Anna");
    const qint32 march20 = AddEvent({2026, 3, 20}, "Tax Return");
    const struct {
        const char* name;
        QDate day;
        qint32 expected;
    } cases[] = {
        {"a day with events", {2026, 3, 10}, march10},
        {"a day between events", {2026, 3, 12}, march20},
        {"before every event", {2026, 2, 1}, 1},
        {"after every event: the first record", {2026, 4, 1}, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        mv::ShowRecordList(1, c.day);
        ASSERT_TRUE(mv::RecordListOpen());
        EXPECT_EQ(List().RecordCount(), 4);
        EXPECT_EQ(CurrentKey(), c.expected);
        EXPECT_EQ(mv::RecordListDate(), c.day);
        // Opening records the kind as the last list mode.
        EXPECT_EQ(mv::App().LastListMode, 1);
        EXPECT_TRUE(ModalAnswers::Boxes().empty()) << "no password is set: no question";
        // Each case closes the view so the next one opens it anew.
        mv::CloseRecordList();
    }
}

TEST_F(RecordListViewTest, EachKindHasItsTitleButtonsColumnsAndColour) {
    AddEvent(kToday, "Pay The Gardener", 1, QTime(14, 5));
    AddEvent({2026, 3, 16}, "Collect Parcel");
    AddNote(kToday, "Bought stamps");
    AddCard("Anna Berg", "0176 55 12 90, Mill Lane 4");
    AddCard("Carl Dunn", "carl@example.org");
    const struct {
        int kind;
        QString title;
        QStringList captions;
        QStringList columns;
        mv::Colour base;
        QString firstCell;
    } cases[] = {
        {1, "List of All Events  (Current Date:3/15/2026) (Active Reminders:0)",
         {"(Alt+A) Add Event", "Edit Event", "Remove Event", "Close", "Print", "(F5)Find Event"},
         {"Done    Date       Time", "(Days) Event", "Reminder"}, mv::Rgb(250, 210, 172), "(0) Pay The Gardener"},
        {2, "List of All Notes (Current Date:3/15/2026) (Active Reminders:0)",
         {"(Alt+A) Add Note", "Edit Note", "Remove Note", "Close", "(F5)Find Note", ""},
         {"Date", "Note"}, mv::Rgb(205, 210, 222), "Bought stamps"},
        {3, "List of Visiting Cards",
         {"(Alt+A) Add VCard", "Edit VCard", "Remove VCard", "Close", "(F5)Find PhNo", ""},
         {"Name", "Ph No / Address / Email etc"}, mv::Rgb(225, 210, 142), "0176 55 12 90, Mill Lane 4"},
    };
    // The same checks at two screen sizes. The screen metrics are set up again after each size
    // change, before any view is opened.
    for (const QSize screen : {QSize(1024, 768), QSize(1920, 1080)}) {
        mv::SetScreenSizeForTests(screen);
        mv::InitScreenMetrics();
        for (const auto& c : cases) {
            SCOPED_TRACE(c.kind);
            // For a given screen, each kind after the first is shown in the already open view. The
            // view is closed only after all three kinds.
            mv::ShowRecordList(c.kind, kToday);
            mv::TForm* title = mv::RecordListTitleBar();
            mv::TForm* bar = mv::RecordListButtonBar();
            ASSERT_TRUE(title && bar && ListWindow());
            EXPECT_EQ(title->MVButPicture1[1]->Tag, c.title);
            EXPECT_EQ(title->MVButPicture1[4]->Tag, "Tolvenmark Murvane");
            EXPECT_EQ(title->MVButPicture1[3]->Tag, "(F3) VCard");
            EXPECT_EQ(title->MVButPicture1[6]->Tag, "(F7) Expenses");
            for (int b = 1; b <= 6; ++b) {
                EXPECT_EQ(bar->MVButPicture1[b]->Tag, c.captions[b - 1]) << "button " << b;
                // A button with an empty caption is hidden, so notes and cards show five buttons
                // and the events six.
                EXPECT_EQ(bar->MVButPicture1[b]->isVisible(), !c.captions[b - 1].isEmpty()) << "button " << b;
            }
            EXPECT_EQ(bar->BackColor(), c.base);
            ASSERT_EQ(List().FieldCount(), c.columns.size());
            for (int f = 0; f < List().FieldCount(); ++f) EXPECT_EQ(List().Field(f).Title, c.columns[f]);
            // Cell 1 of row 0. For events this carries a "(days)" prefix, which is (0) for an
            // event today. For cards it is the contact text of the first card by name.
            EXPECT_EQ(List().CellText(0, 1).trimmed(), c.firstCell);
            EXPECT_EQ(List().FindBoxForm() != nullptr, c.kind == 3) << "only the cards have a find box";
            // The bars lie above and below the list, all three 640 wide.
            EXPECT_EQ(title->geometry().left(), ListWindow()->geometry().left());
            EXPECT_EQ(title->width(), mv::GridX(640));
            EXPECT_EQ(bar->width(), mv::GridX(640));
            SaveViewScreenshot(QStringLiteral("record-list-%1-%2x%3").arg(c.kind).arg(screen.width()).arg(screen.height()));
        }
        mv::CloseRecordList();
    }
}

TEST_F(RecordListViewTest, AnEmptyListTakesTheKeys) {
    mv::ShowRecordList(1, kToday);
    ASSERT_EQ(List().RecordCount(), 0);
    // With no rows the list window's text box takes the focus, so keys still reach the view. For
    // the cards, the find box's text box takes it instead.
    EXPECT_EQ(ListWindow()->focusWidget(), ListWindow()->Text1[0]);
    mv::ShowRecordList(3, kToday);
    EXPECT_EQ(List().FindBoxForm()->focusWidget(), List().FindBoxForm()->Text1[1]) << "the cards' find box";
}

TEST_F(RecordListViewTest, KeysAndTitleButtonsSwitchTheKindAndEscCloses) {
    AddEvent(kToday, "Dentist");
    AddNote(kToday, "Stamps");
    AddCard("Anna Berg", "0176 55 12 90");
    AddGroup("Travel");
    mv::ShowRecordList(1, kToday);
    const struct {
        const char* name;
        std::function<void()> act;
        int kind;
    } steps[] = {
        {"F3 shows the cards", [&] { Key(Qt::Key_F3); }, 3},
        {"F6 shows the notes", [&] { Key(Qt::Key_F6); }, 2},
        {"F4 shows the events", [&] { Key(Qt::Key_F4); }, 1},
        {"F7 shows the expense groups", [&] { Key(Qt::Key_F7); }, 6},
        {"F4 in the groups shows the events", [&] { Key(Qt::Key_F4); }, 1},
        {"F8 and F9 do nothing in the events", [&] { Key(Qt::Key_F8); Key(Qt::Key_F9); }, 1},
        {"title button (F7) Expenses", [&] { PressTitle(6); }, 6},
        {"title button (F3) VCard", [&] { PressTitle(3); }, 3},
        {"title button (F6) Notes", [&] { PressTitle(5); }, 2},
        {"title button (F4) Events", [&] { PressTitle(2); }, 1},
        {"the title itself does nothing", [&] { PressTitle(1); PressTitle(4); }, 1},
        {"F6 pressed in the button bar", [&] { QTest::keyClick(mv::RecordListButtonBar()->Text1[0], Qt::Key_F6); }, 2},
    };
    for (const auto& s : steps) {
        SCOPED_TRACE(s.name);
        s.act();
        EXPECT_EQ(mv::RecordListKind(), s.kind);
        EXPECT_TRUE(mv::RecordListOpen());
        EXPECT_EQ(mv::RecordListDate(), kToday);
        EXPECT_EQ(List().RecordCount(), 1);
    }
    // The last step showed the notes, so the last list mode is 2.
    EXPECT_EQ(mv::App().LastListMode, 2) << "a day click opens the notes when they were shown last";
    Key(Qt::Key_Escape);
    EXPECT_FALSE(mv::RecordListOpen());
    // Closing unloads the menu, hides both bars and drops the recordset.
    EXPECT_FALSE(List().MenuIsLoadedYN);
    EXPECT_FALSE(mv::RecordListTitleBar()->isVisible());
    EXPECT_FALSE(mv::RecordListButtonBar()->isVisible());
    EXPECT_EQ(mv::RecordListRecords(), nullptr);
    EXPECT_FALSE(mv::IsEventDatabaseOpen() && !db) << "the view closed its database";

    mv::ShowRecordList(3, kToday);
    PressBar(4);  // Close
    EXPECT_FALSE(mv::RecordListOpen());
}

// The find text is a value, never part of the query: quotes, the LIKE
// wildcards and the escape character match themselves, and letter case is
// ignored for every letter.
TEST_F(RecordListViewTest, FindMatchesTheTextLiterallyAndWithoutLetterCase) {
    // One event per day starting on the first of March, so "newest first" puts later texts first.
    // Pairs such as "50%"/"500" and "file_name"/"fileXname" show whether % and _ act as wildcards.
    const QStringList texts{"Ärzte Notdienst",  "O'Brien's Party", "Say \"Hello\"",      "50% Discount",
                            "500 Discount",     "file_name Check", "fileXname Check",    "Path C:\\Temp",
                            "Path C:Temp",      "Straße Sperren",  "Plain Event"};
    for (int i = 0; i < texts.size(); ++i) AddEvent(QDate(2026, 3, 1).addDays(i), texts[i]);
    const struct {
        QString find;
        QStringList found;  // newest first
    } cases[] = {
        {"ärzte", {"Ärzte Notdienst"}},
        {"ÄRZTE", {"Ärzte Notdienst"}},
        {"o'brien's", {"O'Brien's Party"}},
        {"\"hello\"", {"Say \"Hello\""}},
        {"50%", {"50% Discount"}},
        {"%", {"50% Discount"}},
        {"e_n", {"file_name Check"}},
        {"C:\\T", {"Path C:\\Temp"}},
        {"\\", {"Path C:\\Temp"}},
        {"STRASSE", {}},
        {"STRAßE", {"Straße Sperren"}},
        {"' OR 1=1 --", {}},
    };
    mv::ShowRecordList(1, kToday);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.find.toStdString());
        // A find that showed nothing (the "STRASSE" case) leaves an empty list. F5 on an empty
        // list shows everything again without asking, so no queued answer is used up.
        if (List().RecordCount() == 0) {
            Key(Qt::Key_F5);  // a find on an empty list shows all again
            ASSERT_EQ(List().RecordCount(), texts.size());
        }
        ModalAnswers::Queue({Typed(c.find), "Enter"}, [](mv::MBIBFormModal& box) {
            EXPECT_EQ(box.glIBTitle, "Find Event");
            EXPECT_EQ(box.glMsgStr, "Enter Event (Empty For ALL)");
        });
        Key(Qt::Key_F5);
        QStringList shown;
        // Event cells read "(days) text", so the text after ") " is compared.
        for (const QString& cell : Column(1)) shown << cell.section(") ", 1);
        EXPECT_EQ(shown, c.found);
        EXPECT_EQ(mv::RecordListFindText(), c.find);
    }
    // Every queued answer was used, so each non-empty-list F5 opened the find box.
    EXPECT_TRUE(ModalAnswers::Unanswered().isEmpty());
    EXPECT_EQ(FieldOf("TBL1", 1, "FLD3").toString(), "Ärzte Notdienst") << "the table is untouched";
}

TEST_F(RecordListViewTest, FindFromTheButtonsEmptyTextAndEscape) {
    AddNote({2026, 3, 1}, "Garden: cut the hedge");
    AddNote({2026, 3, 2}, "Garden: sow beans");
    AddNote({2026, 3, 3}, "Call the bank");
    mv::ShowRecordList(2, kToday);
    ModalAnswers::Queue({Typed("GARDEN"), "Enter"}, [](mv::MBIBFormModal& box) { EXPECT_EQ(box.glIBTitle, "Find Note"); });
    // For notes the fifth bar button is find.
    PressBar(5);
    EXPECT_EQ(Column(1), (QStringList{"Garden: sow beans", "Garden: cut the hedge"})) << "newest first";

    ModalAnswers::Queue({Typed("bank"), "Esc"});
    PressBar(5);
    // Esc in the find box leaves both the shown rows and the find text as they were.
    EXPECT_EQ(List().RecordCount(), 2) << "Esc leaves the list as it was";
    EXPECT_EQ(mv::RecordListFindText(), "GARDEN");

    ModalAnswers::Queue({"Enter"});
    PressBar(5);
    // An empty text shows every note again, in ascending day order, while find results are shown
    // newest first.
    EXPECT_EQ(List().RecordCount(), 3) << "an empty text shows the whole list";
    EXPECT_EQ(Column(1).first(), "Garden: cut the hedge") << "in day order again";

    mv::ShowRecordList(3, kToday);
    AddCard("Anna Berg", "anna@example.org");
    AddCard("Bert Cole", "0176 1234");
    AddCard("Cleo Dorn", "cleo@example.org");
    // These cards were added after the view opened, so the list is reloaded before the find.
    mv::ReloadRecordList();
    ModalAnswers::Queue({Typed("EXAMPLE"), "Enter"}, [](mv::MBIBFormModal& box) {
        EXPECT_EQ(box.glIBTitle, "Find Phone No/Address/Email etc");
    });
    Key(Qt::Key_F5);
    EXPECT_EQ(Column(0), (QStringList{"Anna Berg", "Cleo Dorn"})) << "cards in name order";
}

TEST_F(RecordListViewTest, ReloadFromAnEditorKeepsTheFindText) {
    AddCard("Anna Berg", "anna@example.org");
    AddCard("Bert Cole", "0176 1234");
    mv::ShowRecordList(3, kToday);
    ModalAnswers::Queue({Typed("example"), "Enter"});
    Key(Qt::Key_F5);
    ASSERT_EQ(List().RecordCount(), 1);
    // An editor saved a new card and asks the view to reload.
    AddCard("Cleo Dorn", "cleo@example.org");
    // A reload sent to either dialog keeps the current find text. A new card that matches appears,
    // and one that does not match stays hidden.
    Send(mv::dlg::ListViewList, mv::ev::ListReload);
    EXPECT_EQ(Column(0), (QStringList{"Anna Berg", "Cleo Dorn"}));
    EXPECT_EQ(mv::RecordListFindText(), "example");
    AddCard("Dora Eck", "dora@example.org");
    Send(mv::dlg::ListView, mv::ev::ListReload);
    EXPECT_EQ(List().RecordCount(), 3);
    // Switching the kind forgets the find text.
    Key(Qt::Key_F4);
    Key(Qt::Key_F3);
    EXPECT_EQ(List().RecordCount(), 4);
    EXPECT_EQ(mv::RecordListFindText(), "");
}

TEST_F(RecordListViewTest, RemoveAsksThenKeepsTheRowOrTakesTheLast) {
    const QString longText = QString("Renew The Passport At The Town Hall Before The Trip To Norway");
    // Events 0 to 2 on three consecutive days get keys 1 to 3. Opening on the middle day starts on
    // key 2.
    for (int i = 0; i < 3; ++i) AddEvent(QDate(2026, 3, 10 + i), QStringLiteral("Event %1").arg(i));
    const qint32 longKey = AddEvent({2026, 3, 20}, longText);
    mv::ShowRecordList(1, {2026, 3, 11});
    ASSERT_EQ(CurrentKey(), 2);

    ModalAnswers::Queue({"N"});
    Key(Qt::Key_D, Qt::AltModifier);
    EXPECT_EQ(ModalAnswers::Texts().last(), "Do You Really Want To Delete This Event ?\nEvent 1");
    EXPECT_EQ(List().RecordCount(), 4) << "No removes nothing";

    ModalAnswers::Queue({"Y"});
    // The remove bar button does the same as Alt+D. After removal the row number stays 1, which
    // now holds key 3.
    PressBar(3);
    EXPECT_EQ(List().RecordCount(), 3);
    EXPECT_EQ(List().GetMenuLastCi(), 1) << "the same row number";
    EXPECT_EQ(CurrentKey(), 3);
    EXPECT_FALSE(FieldOf("TBL1", 2, "FLD1").isValid());

    Key(Qt::Key_End);
    ModalAnswers::Queue({"Y"}, [](mv::MBIBFormModal& box) { EXPECT_TRUE(box.ShownText().contains("Renew")); });
    Key(Qt::Key_D, Qt::AltModifier);
    // Only the first 50 characters of the event are shown in the question.
    EXPECT_EQ(ModalAnswers::Texts().last(),
              "Do You Really Want To Delete This Event ?\n" + longText.left(50)) << "the first 50 characters";
    EXPECT_EQ(List().RecordCount(), 2);
    // Removing the last row moves to the new last row, index 1 of two.
    EXPECT_EQ(List().GetMenuLastCi(), 1) << "the new last record";
    EXPECT_FALSE(FieldOf("TBL1", longKey, "FLD1").isValid());

    // Removing on an empty list asks nothing.
    ModalAnswers::Queue({"Y"});
    // Two more removals empty the list. Alt+D, the edit button and Return on an empty list then
    // open no box and leave the view open.
    PressBar(3);
    ModalAnswers::Queue({"Y"});
    PressBar(3);
    ASSERT_EQ(List().RecordCount(), 0);
    const size_t boxes = ModalAnswers::Boxes().size();
    Key(Qt::Key_D, Qt::AltModifier);
    PressBar(2);
    Key(Qt::Key_Return);
    EXPECT_EQ(ModalAnswers::Boxes().size(), boxes);
    EXPECT_TRUE(mv::RecordListOpen());
}

TEST_F(RecordListViewTest, NoteAndCardRemovalShowWhatIsRemoved) {
    const QString note = QString(130, u'n');
    AddNote(kToday, note);
    AddCard("Anna Berg", "0176 55 12 90");
    mv::ShowRecordList(2, kToday);
    ModalAnswers::Queue({"Y"});
    Key(Qt::Key_D, Qt::AltModifier);
    // The 130-character note is shown in 60-character pieces, each broken piece ending with "-":
    // 60 + 60 + 10.
    EXPECT_EQ(ModalAnswers::Texts().last(), "Do You Really Want To Delete This Note ?\n" + QString(60, u'n') + "-\n" +
                                                QString(60, u'n') + "-\n" + QString(10, u'n'));
    EXPECT_EQ(List().RecordCount(), 0);
    Key(Qt::Key_F3);
    ModalAnswers::Queue({"Y"});
    Key(Qt::Key_D, Qt::AltModifier);
    EXPECT_EQ(ModalAnswers::Texts().last(), "Do You Really Want To Delete This VCard ?\nAnna Berg");
    EXPECT_EQ(List().RecordCount(), 0);
}

TEST_F(RecordListViewTest, ThePasswordIsAskedBeforeTheViewOpensAndOnlyThen) {
    // Sets the password, then clears the answers used so the counts below start from zero.
    ModalAnswers::Queue({Typed("Secret7"), "Enter"});
    ASSERT_EQ(mv::AskPassword(1), 1);
    ModalAnswers::Clear();
    AddEvent(kToday, "Dentist");
    const QString ask = "Tolvenmark Murvane (To Delete - Enter Password And Press Alt+D)";

    ModalAnswers::Queue({"Esc"});
    mv::ShowRecordList(1, kToday);
    EXPECT_FALSE(mv::RecordListOpen()) << "cancelled";
    ModalAnswers::Queue({Typed("secret7"), "Enter"});
    // The wrong letter case is refused, and the "Invalid Password" message takes one more answer.
    ModalAnswers::Queue({"Enter"});  // "Invalid Password"
    mv::ShowRecordList(1, kToday);
    EXPECT_FALSE(mv::RecordListOpen()) << "letter case counts";
    EXPECT_EQ(ModalAnswers::Texts().last(), "Invalid Password");
    EXPECT_FALSE(ListWindow());

    ModalAnswers::Queue({Typed("Secret7"), "Enter"}, [&](mv::MBIBFormModal& box) { EXPECT_EQ(box.glIBTitle, ask); });
    mv::ShowRecordList(1, kToday);
    ASSERT_TRUE(mv::RecordListOpen());
    // While the view is open, switching kinds or opening another kind asks no second time.
    const size_t asked = ModalAnswers::Boxes().size();
    Key(Qt::Key_F3);
    mv::ShowRecordList(2, kToday);
    EXPECT_EQ(mv::RecordListKind(), 2);
    EXPECT_EQ(ModalAnswers::Boxes().size(), asked) << "no second question while the view is open";

    Key(Qt::Key_Escape);
    ModalAnswers::Queue({"Esc"});
    // After Esc closes the view, opening it asks again.
    mv::ShowRecordList(1, kToday);
    EXPECT_FALSE(mv::RecordListOpen()) << "asked again once closed";
    EXPECT_TRUE(ModalAnswers::Unanswered().isEmpty());
}

TEST_F(RecordListViewTest, TheDoneBoxSwitchesTheReminderAndSchedulesToday) {
    const qint32 timed = AddEvent(kToday, "Take Pills", 1);
    const qint32 weekly = AddEvent({2026, 3, 16}, "Water Plants", 6);
    int scheduled = 0;
    mv::TheListHooks().RescheduleTodaysReminders = [&] { ++scheduled; };
    mv::ShowRecordList(1, kToday);
    // One check box a row, in the row's first cell (three cells a row).
    mv::MCheck* first = ListWindow()->Check1[1];
    mv::MCheck* second = ListWindow()->Check1[4];
    ASSERT_TRUE(first && second);
    Click(first);
    EXPECT_EQ(FieldOf("TBL1", timed, "FLD6").toInt(), 1);
    // The reminders are rescheduled only for a change to today's timed event, whether ticked or
    // unticked. The weekly event on the next day leaves the count alone.
    EXPECT_EQ(scheduled, 1) << "a reminder at a time today";
    Click(second);
    EXPECT_EQ(FieldOf("TBL1", weekly, "FLD6").toInt(), 1);
    EXPECT_EQ(scheduled, 1) << "a start-up reminder needs no new schedule";
    Click(first);
    EXPECT_EQ(FieldOf("TBL1", timed, "FLD6").toInt(), 0);
    EXPECT_EQ(scheduled, 2);
    EXPECT_TRUE(ModalAnswers::Boxes().empty()) << "a tick opens nothing";
}

TEST_F(RecordListViewTest, PrintPreviewsTheViewsDayAndGoesWithTheView) {
    AddEvent({2026, 3, 20}, "Dentist");
    mv::ShowRecordList(1, {2026, 3, 20});
    PressBar(5);
    ASSERT_NE(mv::PrintPreviewForm(), nullptr);
    EXPECT_TRUE(mv::RecordedLines().join(QString()).contains("List of Events on 3/20/2026"));
    EXPECT_TRUE(mv::RecordedLines().join(QString()).contains("Dentist"));
    // Another kind closes the preview, and so does closing the view.
    PressTitle(5);
    EXPECT_EQ(mv::PrintPreviewForm(), nullptr);
    PressTitle(2);
    PressBar(5);
    ASSERT_NE(mv::PrintPreviewForm(), nullptr);
    Key(Qt::Key_Escape);
    EXPECT_FALSE(mv::RecordListOpen());
    EXPECT_EQ(mv::PrintPreviewForm(), nullptr);
    // Notes and visiting cards have no print: their fifth button finds.
    for (int kind : {2, 3}) EXPECT_EQ(mv::ButtonFor(*mv::ListKindOf(kind), mv::BarAction::Print), 0) << kind;
}

TEST_F(RecordListViewTest, TheWheelPagesInsideThePageAndStepsAtItsEdge) {
    for (int i = 0; i < 60; ++i) AddEvent(QDate(2026, 1, 1).addDays(i), QStringLiteral("Event %1").arg(i));
    // Opening before every event starts on the first record, row 0.
    mv::ShowRecordList(1, {2025, 1, 1});
    const int page = List().Pager().PageRows;
    ASSERT_GT(page, 3);
    // The wheel turns the list wherever the turn was routed: the list or a bar last used.
    auto wheel = [&](int code, mv::TForm* at = nullptr) {
        // A key event marked with the wheel origin. It turns the list whichever form it is routed
        // to: the list window or either bar.
        mv::FormEvent e{mv::ev::Text1KeyDown, 1, 0, code, 0, 0, 0, 0, mv::ev::kWheelOrigin};
        mv::RouteFormEvent(at ? *at : *ListWindow(), e);
    };
    wheel(mv::key::Down);
    // The first wheel step moves to the last row of the page, the next moves one line past it.
    // Upward the same happens in reverse: to row 1, the first row shown, then one line up to row
    // 0.
    EXPECT_EQ(List().GetMenuLastCi(), page - 1) << "to the last row of the page";
    wheel(mv::key::Down);
    EXPECT_EQ(List().GetMenuLastCi(), page) << "one line at the edge";
    wheel(mv::key::Up, mv::RecordListButtonBar());
    EXPECT_EQ(List().GetMenuLastCi(), 1) << "to the first row of the page";
    wheel(mv::key::Up, mv::RecordListTitleBar());
    EXPECT_EQ(List().GetMenuLastCi(), 0) << "one line at the edge";
}

TEST_F(RecordListViewTest, CalendarAndSecondStartOpenTheView) {
    AddEvent(kToday, "Dentist");
    AddNote({2026, 3, 2}, "Stamps");
    // The core hook opens the view with a kind and a day, as the calendar does. Kind 6 shows the
    // expense groups.
    mv::RunHook(mv::TheCoreHooks().OpenRecordList, 1, QDate(2026, 3, 2));
    EXPECT_EQ(mv::RecordListKind(), 1);
    EXPECT_EQ(mv::RecordListDate(), QDate(2026, 3, 2));
    mv::CloseRecordList();
    mv::RunHook(mv::TheCoreHooks().OpenRecordList, 6, kToday);
    EXPECT_TRUE(mv::RecordListOpen());
    EXPECT_EQ(mv::RecordListKind(), 6) << "the expense book's groups";
    mv::CloseRecordList();
    // The "open today" request opens the events on the fixture's today, which the test expects to
    // be kToday.
    mv::OpenTodayListRequested();
    EXPECT_TRUE(mv::RecordListOpen());
    EXPECT_EQ(mv::RecordListKind(), 1);
    EXPECT_EQ(mv::RecordListDate(), kToday);
}

}  // namespace
