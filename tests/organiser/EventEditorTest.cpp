// The event editor on the record editor pattern, opened on a real record set
// of a fresh event.mvf and driven with real keys and clicks: the reminder
// types' box skipping, the rules of every box, the reminder type list, the
// buttons, Prev and Next, saving and deleting with their questions, and what
// the list view hears when the editor closes.

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QTest>
#include <gtest/gtest.h>
#include <sqlite3.h>

#include "base/DateParse.h"
#include "base/DialogNumbers.h"
#include "base/EventCodes.h"
#include "base/StdProc.h"
#include "forms/Controls.h"
#include "forms/DateDialogs.h"
#include "forms/Router.h"
#include "forms/RunControlProc.h"
#include "forms/Seams.h"
#include "forms/TForm.h"
#include "lists/ListHooks.h"
#include "lists/MenuClass.h"
#include "organiser/EventEditor.h"
#include "organiser/RecordEditor.h"
#include "storage/TBLProc.h"
#include "storage/StorageTestSupport.h"
#include "support/ModalAnswers.h"
#include "support/Pointer.h"
#include "support/TestSupport.h"
#include "EditorFixture.h"

namespace {

using mv::MTextBox;
using mv::TForm;
using mvtest::ModalAnswers;
namespace ee = mv::eventeditor;

// The same back colour the fixture's SetUp gives colour scheme 1; a box at rest is expected to
// show it once type-over has moved away.
constexpr mv::Colour kSchemeBack = mv::Rgb(250, 210, 172);
// Handed to every ShowEventEditor call as today, so a new record's day box and weekday label are
// fixed and not read from a clock.
const QDate kToday(2026, 1, 15);

// Runs the fixture on table TBL1. Through the list hooks, it counts how often the editor asks for
// today's reminders to be rescheduled, so tests can check whether a timed reminder was saved.
class EventEditorTest : public mvtest::EditorFixture {
protected:
    EventEditorTest() : EditorFixture(QStringLiteral("TBL1")) {}
    void SetUp() override {
        EditorFixture::SetUp();
        // Set after the base SetUp has opened the records and the list view. A save that should
        // reschedule then shows up as a count instead of running the program's own scheduling.
        mv::TheListHooks().RescheduleTodaysReminders = [this] { ++reschedules; };
    }
    // The fixture reaches the editor only through these two overrides, so its Form, Box, Focused
    // and Status helpers and TearDown's close all act on the event editor.
    mv::TForm* EditorForm() override { return mv::EventEditorForm(); }
    void CloseEditor() override { mv::CloseEventEditor(); }

    // An event stored as another list or editor would store it.
    qint32 AddEvent(const QDate& day, const QString& text, int type = 0, const QString& time = "00:00:00",
                    const QString& sound = {}, const QString& picture = {}) {
        // Writes the seven fields FLD2 to FLD8 through StoreRecord without the editor. FLD6 is
        // always 0, and FLD7 takes the time as text such as "21:05:00"; AddRecord expects a
        // non-zero key back.
        return AddRecord({{"FLD2", day}, {"FLD3", text}, {"FLD4", type}, {"FLD5", sound}, {"FLD6", 0},
                          {"FLD7", time}, {"FLD8", picture}});
    }
    // The list's record set is pointed at the key first because ShowEventEditor is handed that
    // same record set. With key 0 the cursor stays wherever OpenRecords or an earlier step left
    // it.
    void Open(const QString& command, qint32 key = 0) {
        if (key) PointAt(key);
        mv::ShowEventEditor(command, kToday, key, *records);
        QApplication::processEvents();  // the window becomes active, its box gets the focus
    }

    // Incremented only by the RescheduleTodaysReminders hook installed in SetUp.
    int reschedules = 0;
};

// ---- opening ------------------------------------------------------------------

TEST_F(EventEditorTest, AddOpensANewRecordOnTheDayAndEditOnAnEmptyListOpensNothing) {
    // With nothing stored, the edit command must not open the editor at all; the add below then
    // starts from a closed editor.
    Open("EDITEVENT");
    EXPECT_FALSE(mv::EventEditorOpen());

    Open("ADDEVENT");
    ASSERT_TRUE(mv::EventEditorOpen());
    EXPECT_EQ(Status(), "New Record");
    // Compared with ShortDateText of the same day, so the check follows the program's own short
    // date form.
    EXPECT_EQ(Text(ee::Day), mv::ShortDateText(kToday));
    EXPECT_EQ(Form().Label1[ee::Weekday]->Caption(), "Thu");
    EXPECT_EQ(Focused(), ee::Description);
    // The focused box is in type-over: white on red.
    EXPECT_EQ(Box(ee::Description).BackColor(), mv::kTypeOverBack);
    // The same grid rectangle the note editor test expects, so both editors open in one place.
    EXPECT_EQ(Form().geometry(), mv::GridRect(1, 71, 640, 354));
}

TEST_F(EventEditorTest, EditShowsTheStoredEvent) {
    // The stored 21:05:00 must come back split into hour 9, minute 5 and PM, with the minute's
    // leading zero dropped.
    const qint32 key = AddEvent(QDate(2026, 1, 10), "Dentist", 11, "21:05:00");
    Open("EDITEVENT", key);
    ASSERT_TRUE(mv::EventEditorOpen());
    EXPECT_EQ(Status(), "Edit Record");
    EXPECT_EQ(Text(ee::Description), "Dentist");
    EXPECT_EQ(Text(ee::ReminderType), "No");  // a code outside the table reads as "No"
    EXPECT_EQ(Text(ee::Hour), "9");
    EXPECT_EQ(Text(ee::Minute), "5");
    EXPECT_EQ(Text(ee::AmPm), "PM");
    EXPECT_EQ(Text(ee::Day), "1/10/2026");
    // The mark stays empty for a type that reads as No; the weekly test checks the same after a No
    // save.
    EXPECT_EQ(Form().Label1[ee::ReminderMark]->Caption(), "");
}

}  // namespace

namespace {

// ---- saving ---------------------------------------------------------------------

TEST_F(EventEditorTest, AnEventAddedWithTheKeyboardAloneIsStoredInItsForms) {
    Open("ADDEVENT");
    // Typed in lower case with brackets; it is stored below as "Call Mum (Re. Dinner)", each word
    // capitalised, including the one after the bracket.
    Type("call mum (re. dinner)");
    // Enter checks the description and moves to the reminder type box; arriving there by Enter
    // opens the list.
    Key(Qt::Key_Return);
    // Enter arriving in the reminder type box opens the list, preset with its text.
    ASSERT_TRUE(mv::EventEditorTypeList().MenuIsLoadedYN);
    // Y is matched in the open list; Enter takes Yes[On Time] and moves on to the hour box.
    Type("Y");
    Key(Qt::Key_Return);
    EXPECT_EQ(Text(ee::ReminderType), "Yes[On Time]");
    EXPECT_EQ(Focused(), ee::Hour);
    Type("9");
    Key(Qt::Key_Return);
    Type("5");
    Key(Qt::Key_Return);
    // One P key in the am/pm box sets it to lower-case pm, with no Return needed.
    Key(Qt::Key_P);
    EXPECT_EQ(Text(ee::AmPm), "pm");
    Key(Qt::Key_Return);
    EXPECT_EQ(Focused(), ee::Sound);
    // No such file: the sound box is emptied.
    Key(Qt::Key_Return);
    // Return from the picture box reaches the day box, the last box in the Yes[On Time] order.
    Key(Qt::Key_Return);
    EXPECT_EQ(Focused(), ee::Day);
    Type("1/20/2026");
    // Queued before the key that raises the question, because ModalAnswers answers each box as it
    // appears.
    ModalAnswers::Queue({"Y"});
    Key(Qt::Key_Return);
    // Return in the day box asks before saving; this is the only question in the whole walk.
    EXPECT_EQ(ModalAnswers::Texts(), QStringList{"Do You Really Want To Save This Event ?"});

    ASSERT_EQ(Count(), 1);
    // Key 1 is read because the table was empty when the test began.
    EXPECT_EQ(Stored(1, "FLD2").toDate(), QDate(2026, 1, 20));
    EXPECT_EQ(Stored(1, "FLD3").toString(), "Call Mum (Re. Dinner)");
    // The hourly test stores 4 for Hourly, so the type codes do not follow the list's row order.
    EXPECT_EQ(Stored(1, "FLD4").toInt(), 1);
    EXPECT_EQ(Stored(1, "FLD5").toString(), "");
    EXPECT_EQ(Stored(1, "FLD6").toInt(), 0);
    // Hour 9, minute 5 and pm are combined into 21:05 in 24-hour form.
    EXPECT_EQ(Stored(1, "FLD7").toTime(), QTime(21, 5));
    EXPECT_EQ(Stored(1, "FLD8").toString(), "");
    // One reschedule request, because a reminder with a time was saved.
    EXPECT_EQ(reschedules, 1);
    // The editor starts afresh, keeping the reminder type and the half of the day.
    EXPECT_EQ(Status(), "New Record");
    EXPECT_EQ(Text(ee::Description), "");
    EXPECT_EQ(Text(ee::ReminderType), "Yes[On Time]");
    EXPECT_EQ(Text(ee::AmPm), "pm");
    EXPECT_EQ(Focused(), ee::Description);

    // Esc closes the editor, and because a save happened while it was open, the list view hears
    // one ListReload.
    Key(Qt::Key_Escape);
    EXPECT_FALSE(mv::EventEditorOpen());
    EXPECT_EQ(reloads, 1);
}

// ---- closing ----------------------------------------------------------------------

TEST_F(EventEditorTest, TheListReloadsAfterPrevOrNextWithoutASaveAndNotAfterLookingOnly) {
    // Two records on successive days, so PageDown from the first reaches the second.
    const qint32 first = AddEvent(QDate(2026, 1, 10), "First");
    AddEvent(QDate(2026, 1, 11), "Second");

    Open("EDITEVENT", first);
    // Closing after only looking must not make the list reload.
    Key(Qt::Key_Escape);
    EXPECT_EQ(reloads, 0);

    Open("EDITEVENT", first);
    // PageDown moves to the next record without saving; the first record's stored text is checked
    // below.
    Key(Qt::Key_PageDown);
    EXPECT_EQ(Text(ee::Description), "Second");
    ClickButton(mv::editorbutton::Close);
    EXPECT_FALSE(mv::EventEditorOpen());
    // Moving to another record is enough for the close to send ListReload, even though nothing was
    // saved.
    EXPECT_EQ(reloads, 1);
    EXPECT_EQ(Stored(first, "FLD3").toString(), "First");
}

}  // namespace

namespace {

// ---- moving between the boxes ------------------------------------------------------

struct SkipCase {
    // The text put into the reminder type box; each type decides which boxes Enter and Up skip.
    const char* type;
    std::vector<int> forward;   // the boxes Enter visits from the reminder type box
    std::vector<int> backward;  // the boxes Up visits back to it
};

// The numbers in the cases are those Focused returns: 2 is the reminder type box, 3 to 5 the hour,
// minute and am/pm, 6 and 7 the sound and picture, 8 the day.
TEST_F(EventEditorTest, EachReminderTypeVisitsItsOwnBoxes) {
    const SkipCase cases[] = {
        {"Yes[On Time]", {3, 4, 5, 6, 7, 8}, {7, 6, 5, 4, 3, 2}},
        {"Daily[On Time]", {3, 4, 5, 6, 7, 8}, {7, 6, 5, 4, 3, 2}},
        // The minute at which an hourly reminder comes can be typed.
        {"Hourly", {4, 6, 7, 8}, {7, 6, 4, 2}},
        {"Weekly", {6, 7, 8}, {7, 6, 2}},
        {"Yearly", {6, 7, 8}, {7, 6, 2}},
        {"No", {8}, {2}},
    };
    for (const SkipCase& c : cases) {
        SCOPED_TRACE(c.type);
        Open("ADDEVENT");
        Put(ee::Description, "Something");
        Enter(ee::ReminderType);
        // Put, not typing, so the reminder type list stays shut and Enter moves on instead of
        // choosing a row.
        Put(ee::ReminderType, c.type);
        std::vector<int> visited;
        for (size_t i = 0; i < c.forward.size(); ++i) {
            // The last step uses Down, because Return in the day box would start a save; Down
            // moves without that.
            Key(i + 1 == c.forward.size() ? Qt::Key_Down : Qt::Key_Return);
            visited.push_back(Focused());
        }
        EXPECT_EQ(visited, c.forward);
        visited.clear();
        for (size_t i = 0; i < c.backward.size(); ++i) {
            Key(Qt::Key_Up);
            visited.push_back(Focused());
        }
        EXPECT_EQ(visited, c.backward);
        // Closed each round so the next Open starts again on a fresh new record.
        mv::CloseEventEditor();
    }
}

TEST_F(EventEditorTest, AWeeklyEventIsStoredAtMidnightAndANoEventWithoutSoundOrPicture) {
    // The file only has to exist; the saving test shows that a sound box naming no file is
    // emptied.
    const QString file = dataDir() + "bell.wav";
    // The temporary QFile closes at the end of the statement, leaving an empty file behind.
    QFile(file).open(QIODevice::WriteOnly);
    Open("ADDEVENT");
    Put(ee::Description, "Team meeting");
    Put(ee::Hour, "9");
    Put(ee::Minute, "30");
    Put(ee::Sound, file);
    Put(ee::Picture, file);
    Enter(ee::ReminderType);
    Put(ee::ReminderType, "Weekly");
    // Leaving the reminder type box with Weekly resets the time to midnight, because weekly events
    // skip the hour, minute and am/pm boxes.
    Key(Qt::Key_Return);
    EXPECT_EQ(QStringList({Text(ee::Hour), Text(ee::Minute), Text(ee::AmPm)}), QStringList({"00", "00", "am"}));
    Key(Qt::Key_A, Qt::ControlModifier);  // saved without a question
    EXPECT_TRUE(ModalAnswers::Boxes().empty());
    ASSERT_EQ(Count(), 1);
    EXPECT_EQ(Stored(1, "FLD7").toTime(), QTime(0, 0));
    EXPECT_EQ(Stored(1, "FLD5").toString(), file);
    EXPECT_EQ(reschedules, 0);  // no reminder at a time

    // After the quick save the editor is already on a new record, so the second event is put in
    // straight away.
    Put(ee::Description, "Quiet day");
    Put(ee::Sound, file);
    Put(ee::Picture, file);
    Enter(ee::ReminderType);
    // With No, both the sound and the picture are stored empty, even though they name an existing
    // file.
    Put(ee::ReminderType, "No");
    Key(Qt::Key_A, Qt::ControlModifier);
    ASSERT_EQ(Count(), 2);
    // No is stored as code 0.
    EXPECT_EQ(Stored(2, "FLD4").toInt(), 0);
    EXPECT_EQ(Stored(2, "FLD5").toString(), "");
    EXPECT_EQ(Stored(2, "FLD8").toString(), "");
    // The next new record starts as "No", without a sound and without the mark.
    EXPECT_EQ(Text(ee::ReminderType), "No");
    EXPECT_EQ(Text(ee::Sound), "");
    EXPECT_EQ(Form().Label1[ee::ReminderMark]->Caption(), "");
}

// ---- the rules of the boxes --------------------------------------------------------

TEST_F(EventEditorTest, TheTimeBoxesSettleWhatWasTyped) {
    // Each case puts 5 in the box, types over it and presses Return. Out-of-range values become 00
    // (13 hours, 60 minutes), leading zeros are dropped (07 becomes 7), and text that is not a
    // number, such as x, becomes 0.
    struct Case {
        int box;
        const char* typed;
        const char* becomes;
    } cases[] = {
        {ee::Hour, "13", "00"}, {ee::Hour, "0", "0"},   {ee::Hour, "12", "12"}, {ee::Hour, "07", "7"},
        {ee::Hour, "x", "0"},   {ee::Minute, "60", "00"}, {ee::Minute, "07", "7"}, {ee::Minute, "59", "59"},
    };
    Open("ADDEVENT");
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.typed));
        // Old text is needed so that type-over replacing it can be seen.
        Put(c.box, "5");
        Enter(c.box);
        Type(c.typed);  // type-over: the first key replaces the old text
        Key(Qt::Key_Return);
        EXPECT_EQ(Text(c.box), c.becomes);
    }
    // An empty hour settles to 00, unlike a typed 0 or x, which settle to 0.
    Put(ee::Hour, "");
    Enter(ee::Hour);
    Key(Qt::Key_Return);
    EXPECT_EQ(Text(ee::Hour), "00");
}

TEST_F(EventEditorTest, TheHalfOfTheDayFollowsTheHourTheKeyOrTheText) {
    // With the cursor at the end, one key decides the text. Hour 12 always gives pm and hour 0 or
    // 00 always gives am. Otherwise A and P set the text, while Return keeps a valid am or pm in
    // its own case; empty or other text becomes pm, as with hour 5.
    struct Case {
        const char* hour;
        const char* text;
        Qt::Key key;
        const char* becomes;
    } cases[] = {
        {"5", "", Qt::Key_Return, "pm"},   {"5", "AM", Qt::Key_Return, "AM"}, {"5", "am", Qt::Key_Return, "am"},
        {"5", "xy", Qt::Key_Return, "pm"}, {"5", "pm", Qt::Key_A, "am"},      {"5", "am", Qt::Key_P, "pm"},
        {"12", "am", Qt::Key_Return, "pm"}, {"12", "am", Qt::Key_A, "pm"},    {"0", "pm", Qt::Key_P, "am"},
        {"00", "pm", Qt::Key_Return, "am"},
    };
    Open("ADDEVENT");
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.hour) + " " + c.text + " " + std::to_string(c.key));
        Put(ee::Hour, c.hour);
        Put(ee::AmPm, c.text);
        Enter(ee::AmPm);
        Box(ee::AmPm).setCursorPosition(2);  // no type-over: the key alone decides
        Key(c.key);
        EXPECT_EQ(Text(ee::AmPm), c.becomes);
    }
    // A or P in the hour box settles the hour and sets the half of the day.
    Put(ee::AmPm, "am");
    Enter(ee::Hour);
    Type("9");
    Key(Qt::Key_P);
    EXPECT_EQ(Text(ee::Hour), "9");
    EXPECT_EQ(Text(ee::AmPm), "pm");
}

TEST_F(EventEditorTest, ABlankDescriptionAndAWrongDayAreRefusedWithTheirMessages) {
    Open("ADDEVENT");
    // Spaces alone count as blank, so Return refuses to leave the description.
    Put(ee::Description, "   ");
    // Enter answers the message box that the refusal shows.
    ModalAnswers::Queue({"Enter"});
    Key(Qt::Key_Return);
    EXPECT_EQ(Focused(), ee::Description);
    Put(ee::Description, "ok");
    Enter(ee::Day);
    // Typed, so type-over replaces the new record's day.
    Type("99/99/99");
    ModalAnswers::Queue({"Enter"});
    Key(Qt::Key_Return);
    EXPECT_EQ(Focused(), ee::Day);
    // The same rules stop a save.
    ModalAnswers::Queue({"Enter"});
    Key(Qt::Key_A, Qt::ControlModifier);
    // Three messages: the description check, then the day check twice, once for Return and once
    // for the save, which stops at the bad day with nothing stored.
    EXPECT_EQ(ModalAnswers::Texts(),
              QStringList({"You Must Enter Event Description", "Invalid Date.\nPlease ReEnter Correct Date.",
                           "Invalid Date.\nPlease ReEnter Correct Date."}));
    EXPECT_EQ(Count(), 0);
    // A spelled-out month is accepted, rewritten in the short form, and its weekday label is
    // updated.
    Put(ee::Day, "march 3 2026");
    Key(Qt::Key_Return);
    EXPECT_EQ(Text(ee::Day), "3/3/2026");
    EXPECT_EQ(Form().Label1[ee::Weekday]->Caption(), "Tue");
}

// ---- the reminder type list ---------------------------------------------------------

TEST_F(EventEditorTest, TypingInTheReminderTypeBoxOpensTheListWhereEnterEscAndBackspaceAct) {
    Open("ADDEVENT");
    Put(ee::Description, "Gym");
    Enter(ee::ReminderType);
    // Typing a letter opens the list and copies the box's text into the list's own input box; the
    // best match becomes the last prompt.
    Type("W");
    mv::MenuClass& list = mv::EventEditorTypeList();
    ASSERT_TRUE(list.MenuIsLoadedYN);
    EXPECT_EQ(Text(ee::ReminderType), "W");
    ASSERT_TRUE(list.FindBoxForm());
    EXPECT_EQ(list.FindBoxForm()->Text1[1]->text(), "W");
    EXPECT_EQ(list.GetMenuLastPrompt(), "Weekly");
    // Enter takes Weekly and, by the weekly skip rule, jumps past the time boxes to the sound box.
    Key(Qt::Key_Return);
    EXPECT_FALSE(list.MenuIsLoadedYN);
    EXPECT_EQ(Text(ee::ReminderType), "Weekly");
    EXPECT_EQ(Focused(), ee::Sound);

    // Esc keeps the box's text; Backspace at the start of the input line steps back.
    Enter(ee::ReminderType);
    Key(Qt::Key_Down, Qt::NoModifier);
    EXPECT_EQ(Focused(), ee::Sound);  // Down moves on, no list
    Enter(ee::ReminderType);
    Key(Qt::Key_H);
    ASSERT_TRUE(list.MenuIsLoadedYN);
    // Esc closes the list but keeps H in the box and the focus on it.
    Key(Qt::Key_Escape);
    EXPECT_FALSE(list.MenuIsLoadedYN);
    EXPECT_EQ(Text(ee::ReminderType), "H");
    EXPECT_EQ(Focused(), ee::ReminderType);
    // The drop button opens the list without any typing.
    Click(Form().ButLabel1[ee::DropButton]);
    ASSERT_TRUE(list.MenuIsLoadedYN);
    // With the cursor at the start of the list's input box, Backspace steps back instead of
    // deleting.
    list.FindBoxForm()->Text1[1]->setCursorPosition(0);
    Key(Qt::Key_Backspace);
    EXPECT_FALSE(list.MenuIsLoadedYN);
    EXPECT_EQ(Focused(), ee::Description);

    // A press on a row chooses it; the eleven types in their order.
    Click(Form().ButLabel1[ee::DropButton]);
    ASSERT_EQ(list.RecordCount(), 11);
    QStringList rows;
    for (int i = 0; i < 11; ++i) rows << list.CellText(i, 0).trimmed();
    EXPECT_EQ(rows, QStringList({"No", "Yes[On Time]", "Daily[On Time]", "Daily[On StartUp]", "On Date", "Hourly",
                                 "Weekly", "Monthly", "Quarterly", "Half-Yearly", "Yearly"}));
    mvtest::SaveScreenshot(list.moFrm, "event-editor-type-list");
    // A press on the editor closes the list first.
    Click(Form().Text1[ee::Description]);
    EXPECT_FALSE(list.MenuIsLoadedYN);
}

TEST_F(EventEditorTest, PageUpInTheReminderTypeBoxOpensTheListInsteadOfGoingBack) {
    const qint32 first = AddEvent(QDate(2026, 1, 10), "First");
    const qint32 second = AddEvent(QDate(2026, 1, 11), "Second");
    Open("EDITEVENT", second);
    Enter(ee::ReminderType);
    // In the reminder type box PageUp opens the list instead of going back, so the description
    // still shows Second.
    Key(Qt::Key_PageUp);
    EXPECT_TRUE(mv::EventEditorTypeList().MenuIsLoadedYN);
    EXPECT_EQ(Text(ee::Description), "Second");
    Key(Qt::Key_Escape);
    Enter(ee::Description);
    // From the description box, PageUp moves back one record and takes the list's cursor with it.
    Key(Qt::Key_PageUp);
    EXPECT_EQ(Text(ee::Description), "First");
    EXPECT_EQ(records->Field("FLD1").toInt(), first);  // the list's cursor moved with it
}

// ---- Prev, Next, delete --------------------------------------------------------------

TEST_F(EventEditorTest, PrevAndNextWalkTheRecordsByDayFromANewRecordToTheLast) {
    // The later day is stored first, so the order Prev follows is by day, not by storing order.
    AddEvent(QDate(2026, 1, 12), "Later");
    const qint32 earlier = AddEvent(QDate(2026, 1, 10), "Earlier");
    Open("ADDEVENT");
    ClickButton(ee::Next);  // a new record stays new
    EXPECT_EQ(Status(), "New Record");
    // Prev from a new record goes to the record on the last day.
    ClickButton(ee::Prev);
    EXPECT_EQ(Text(ee::Description), "Later");
    EXPECT_EQ(Status(), "Edit Record");
    ClickButton(ee::Prev);
    EXPECT_EQ(Text(ee::Description), "Earlier");
    // Prev on the first record shows a message and leaves both the cursor and the shown record in
    // place.
    ModalAnswers::Queue({"Enter"});
    ClickButton(ee::Prev);
    EXPECT_EQ(ModalAnswers::Texts(), QStringList{"First Record"});
    EXPECT_EQ(records->Field("FLD1").toInt(), earlier);
    EXPECT_EQ(Text(ee::Description), "Earlier");
    ClickButton(ee::Next);
    ClickButton(ee::Next);  // past the last: a new record
    EXPECT_EQ(Status(), "New Record");
    EXPECT_EQ(Text(ee::Description), "");
}

TEST_F(EventEditorTest, CtrlOrAltDAsksToDeleteWithTheFirstFiftyCharactersAndShiftDIsACapital) {
    Open("ADDEVENT");
    // Alt+D on a new record asks nothing, because there is no stored record.
    Key(Qt::Key_D, Qt::AltModifier);
    EXPECT_TRUE(ModalAnswers::Boxes().empty()) << "nothing to delete in a new record";
    // Capital D typed with Shift is text, not the delete key.
    Type("DVD DYLAN");
    EXPECT_TRUE(ModalAnswers::Boxes().empty());
    EXPECT_EQ(Text(ee::Description), "DVD DYLAN");
    mv::CloseEventEditor();

    // In a stored record, typing "DY" must not become a delete question answered Yes.
    const QString seventy = QString(50, u'a') + QString(20, u'b');
    const qint32 key = AddEvent(QDate(2026, 1, 10), seventy);
    Open("EDITEVENT", key);
    Type("DY");
    EXPECT_TRUE(ModalAnswers::Boxes().empty());
    EXPECT_EQ(Count(), 1);
    // Ctrl+D answered No keeps the record; Alt+D answered Yes deletes it. Both show the same
    // question.
    ModalAnswers::Queue({"N"});
    Key(Qt::Key_D, Qt::ControlModifier);
    ModalAnswers::Queue({"Y"});
    Key(Qt::Key_D, Qt::AltModifier);
    const QString question = "Do You Really Want To Delete This Event ?\n" + QString(50, u'a');
    EXPECT_EQ(ModalAnswers::Texts(), QStringList({question, question}));
    EXPECT_EQ(Count(), 0);
    // After the delete, the editor offers a new record.
    EXPECT_EQ(Status(), "New Record");
    Key(Qt::Key_Escape);
    // Esc after a delete sends one ListReload.
    EXPECT_EQ(reloads, 1);
}

// ---- what the editor never does --------------------------------------------------------

TEST_F(EventEditorTest, ARecordChangedOrDeletedElsewhereIsNeverOverwritten) {
    // Runs once with the record changed elsewhere and once with it deleted; the table is emptied
    // at the end of each round.
    for (const bool deleted : {false, true}) {
        SCOPED_TRACE(deleted ? "deleted" : "changed");
        const qint32 key = AddEvent(QDate(2026, 1, 10), "Original");
        Open("EDITEVENT", key);
        {
            // A second record set on the same database, released at the end of this block before
            // the editor tries to save.
            auto other = db->OpenRecordset(QStringLiteral("TBL1"));
            mv::PositionOnKey(other.get(), QStringLiteral("FLD1"), key);
            if (deleted) {
                ASSERT_TRUE(other->Delete());
            } else {
                ASSERT_TRUE(other->Edit());
                other->SetField("FLD3", "Changed Elsewhere");
                ASSERT_TRUE(other->Update());
            }
        }
        Put(ee::Description, "Mine");
        // Clear drops boxes from earlier rounds so that exactly one box is counted.
        ModalAnswers::Clear();
        ModalAnswers::Queue({"Enter"});
        // The quick save must not write over the other change: one message, nothing of the
        // editor's stored, and the typed text left showing.
        Key(Qt::Key_A, Qt::ControlModifier);
        ASSERT_EQ(ModalAnswers::Boxes().size(), 1u);
        EXPECT_EQ(ModalAnswers::Boxes()[0].text, "Could Not Alter This Record.");
        EXPECT_EQ(ModalAnswers::Boxes()[0].caption, "Accept Entry");
        EXPECT_EQ(Count(), deleted ? 0 : 1);
        if (!deleted) {
            EXPECT_EQ(Stored(key, "FLD3").toString(), "Changed Elsewhere");
        }
        EXPECT_EQ(Text(ee::Description), "Mine");  // what was typed stays to be seen
        mv::CloseEventEditor();
        // Empties the table so the next round's Count starts from nothing.
        db->Execute("DELETE FROM TBL1");
    }
}

TEST_F(EventEditorTest, ASaveTheDatabaseRefusesIsReportedAndTheTypingKept) {
    // Opened once so event.mvf exists, then closed so that sqlite3 can add the trigger while the
    // program's own database is closed.
    CloseRecords();
    OpenRecords();
    CloseRecords();
    sqlite3* raw = nullptr;
    ASSERT_EQ(sqlite3_open((dataDir() + "event.mvf").toUtf8().constData(), &raw), SQLITE_OK);
    // The trigger aborts every insert into TBL1, so any new record's save fails inside the
    // database.
    ASSERT_EQ(sqlite3_exec(raw, "CREATE TRIGGER refuse BEFORE INSERT ON TBL1 BEGIN SELECT RAISE(ABORT, 'full'); END",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(raw);
    OpenRecords();
    Open("ADDEVENT");
    Type("dentist");
    // The failed quick save stores nothing, posts a notice through the recording UI, keeps the
    // capitalised description, and asks for no reschedule.
    Key(Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(Count(), 0);
    EXPECT_FALSE(ui->notices.isEmpty());
    EXPECT_EQ(Text(ee::Description), "Dentist");
    EXPECT_EQ(reschedules, 0);
}

TEST_F(EventEditorTest, ClosingWithUnsavedTypingLeavesTheStoredEventAsItWas) {
    // Stored as type 1 at 09:30, so a saved hour change would be visible below.
    const qint32 key = AddEvent(QDate(2026, 1, 10), "Stored", 1, "09:30:00");
    Open("EDITEVENT", key);
    // Typing at once replaces the description through type-over.
    Type("typed over");
    Enter(ee::Hour);
    Type("11");
    Key(Qt::Key_Escape);
    EXPECT_FALSE(mv::EventEditorOpen());
    EXPECT_EQ(Count(), 1);
    EXPECT_EQ(Stored(key, "FLD3").toString(), "Stored");
    EXPECT_EQ(Stored(key, "FLD7").toTime(), QTime(9, 30));
    // The record set is left out of edit mode after the close.
    EXPECT_EQ(records->EditMode(), mv::dbEditNone);
}

// ---- the buttons ------------------------------------------------------------------------

TEST_F(EventEditorTest, BrowseRemembersTheFolderAndThePictureIsShownAtItsOwnSize) {
    // The fake dialogs record each file request and answer it with the queued paths.
    mv::FakeChoiceDialogs& dialogs = mvtest::FakeDialogs();
    const QString photo = WritePicture("pics/red.png", {200, 200}, Qt::red);
    Open("ADDEVENT");
    dialogs.QueueFile(photo);
    // The first browse starts in the program's PHOTO folder and takes the queued photo.
    ClickButton(ee::BrowsePicture);
    // An empty answer is a cancelled choice; this second browse starts in the folder of the photo
    // chosen before.
    dialogs.QueueFile("");
    ClickButton(ee::BrowsePicture);
    // No answer is queued for the sound browse; its request is still recorded, with the SOUND
    // folder.
    ClickButton(ee::BrowseSound);
    ASSERT_EQ(dialogs.FileRequests.size(), 3u);
    EXPECT_EQ(dialogs.FileRequests[0].title, "Select Photo");
    EXPECT_EQ(dialogs.FileRequests[0].filter, "(Bmp,jpg,gif,ico)|*.bmp;*.jpg;*.jpeg;*.ico");
    EXPECT_EQ(dialogs.FileRequests[0].folder, mv::ProgramFile("PHOTO"));
    EXPECT_EQ(dialogs.FileRequests[1].folder, dataDir() + "pics");
    EXPECT_EQ(dialogs.FileRequests[2].title, "Select Sound File for Reminder");
    EXPECT_EQ(dialogs.FileRequests[2].folder, mv::ProgramFile("SOUND"));
    EXPECT_EQ(Text(ee::Picture), photo);  // a cancelled choice keeps the box
    EXPECT_EQ(Focused(), ee::Sound);
    mv::MPicture* box = Form().Picture1[ee::PictureBox];
    // The picture box stays 75 by 80 for a 200 by 200 picture; the pixel checked lies inside the
    // red.
    ASSERT_EQ(box->size(), QSize(75, 80));
    EXPECT_EQ(QColor(box->Canvas().pixel(20, 20)), QColor(Qt::red));
    mvtest::SaveScreenshot(&Form(), "event-editor-picture");
}

TEST_F(EventEditorTest, TheDateButtonOpensThePickerOnTheBoxsDay) {
    Open("ADDEVENT");
    // The queued handler works the picker: it checks the month shown and clicks the day cell at
    // FirstDay + 19.
    mvtest::ModalForms::Queue([](TForm& picker) {
        EXPECT_EQ(picker.Label1[mv::picker::MonthLabel]->Caption(), "January 2026");
        Click(picker.Label1[mv::picker::FirstDay + 19]);
    });
    ClickButton(ee::DateButton);
    EXPECT_TRUE(mvtest::ModalForms::Unanswered().empty());
    EXPECT_EQ(Text(ee::Day), "1/20/2026");
    EXPECT_EQ(Form().Label1[ee::Weekday]->Caption(), "Tue");
    EXPECT_EQ(Focused(), ee::Day);

    // A day given from outside fills the box and puts the focus there.
    mv::GiveEventEditorDay(QDate(2026, 2, 1));
    EXPECT_EQ(Text(ee::Day), "2/1/2026");
    EXPECT_EQ(Focused(), ee::Day);
}

TEST_F(EventEditorTest, TheEditorLooksRightOnSmallAndLargeScreens) {
    // A small coloured picture, so the screenshots show the picture box filled.
    QImage red(60, 60, QImage::Format_RGB32);
    red.fill(QColor(200, 40, 40));
    ASSERT_TRUE(red.save(dataDir() + "flower.png"));
    const qint32 key = AddEvent(QDate(2026, 1, 15), "Anniversary dinner at the harbour", 1, "19:30:00", {},
                                dataDir() + "flower.png");
    for (const QSize size : {QSize(1024, 768), QSize(1920, 1080)}) {
        // Set before opening so the editor is laid out for that screen; both sizes must give the
        // same grid rectangle.
        UseScreen(size);
        Open("EDITEVENT", key);
        EXPECT_EQ(Form().geometry(), mv::GridRect(1, 71, 640, 354));
        mvtest::SaveScreenshot(&Form(), QStringLiteral("event-editor-%1x%2").arg(size.width()).arg(size.height()));
        mv::CloseEventEditor();
    }
}

}  // namespace

namespace {

TEST_F(EventEditorTest, KeysMoveWithoutCheckingAndSaveWithOrWithoutTheQuestion) {
    Open("ADDEVENT");
    // Down moves on without the description's check; Backspace at the start goes back.
    Key(Qt::Key_Down);
    EXPECT_EQ(Focused(), ee::ReminderType);
    EXPECT_TRUE(ModalAnswers::Boxes().empty());
    Key(Qt::Key_Backspace);
    EXPECT_EQ(Focused(), ee::Description);
    // The box at rest takes the editor's colours again.
    EXPECT_EQ(Box(ee::ReminderType).BackColor(), kSchemeBack);
    Type("ab");
    Key(Qt::Key_Backspace);  // within the text it edits
    EXPECT_EQ(Text(ee::Description), "a");
    EXPECT_EQ(Focused(), ee::Description);

    // A press further into a box ends type-over: typing then adds to the text.
    Put(ee::Minute, "3");
    Enter(ee::Minute);
    EXPECT_EQ(Box(ee::Minute).BackColor(), mv::kTypeOverBack);
    Put(ee::Description, "Standup");
    Enter(ee::Description);
    EXPECT_EQ(Box(ee::Description).BackColor(), mv::kTypeOverBack);
    // A click near the box's right end ends type-over, so the s is added instead of replacing the
    // text.
    Click(&Box(ee::Description), Qt::LeftButton, QPoint(Box(ee::Description).width() - 4, 5));
    Type("s");
    EXPECT_EQ(Text(ee::Description), "Standups");

    // Ctrl+Enter asks first; "No" keeps everything as it was.
    Enter(ee::ReminderType);
    // Hourly keeps the minute box in use, so the 45 put in is stored.
    Put(ee::ReminderType, "Hourly");
    Put(ee::Minute, "45");
    Enter(ee::Minute);
    ModalAnswers::Queue({"N"});
    // Ctrl+Enter asks first; No stores nothing and leaves the focus where it was.
    Key(Qt::Key_Return, Qt::ControlModifier);
    EXPECT_EQ(Count(), 0);
    EXPECT_EQ(Focused(), ee::Minute);
    ModalAnswers::Queue({"Y"});
    Key(Qt::Key_Return, Qt::ControlModifier);
    EXPECT_EQ(ModalAnswers::Texts(), QStringList({"Do You Really Want To Save This Event ?",
                                                  "Do You Really Want To Save This Event ?"}));
    ASSERT_EQ(Count(), 1);
    // Hourly is stored as code 4.
    EXPECT_EQ(Stored(1, "FLD4").toInt(), 4);
    EXPECT_EQ(Stored(1, "FLD7").toTime().minute(), 45);  // an hourly reminder comes at minute 45
    EXPECT_EQ(reschedules, 1);
}

}  // namespace
