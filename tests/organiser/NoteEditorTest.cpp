// The note editor on the record editor pattern, driven with real keys on a
// fresh event.mvf: the multi-line note box and its keys, type-over of the
// whole note, the day box and its picker, blank notes, the delete question's
// form of a long note, the time of the last save, Prev and Next by day.

#include "EditorFixture.h"

#include "base/Clock.h"
#include "base/DateParse.h"
#include "forms/DateDialogs.h"
#include "organiser/NoteEditor.h"

namespace {

using mvtest::ModalAnswers;
namespace ne = mv::noteeditor;

const QDate kToday(2026, 1, 15);

class NoteEditorTest : public mvtest::EditorFixture {
protected:
    NoteEditorTest() : EditorFixture(QStringLiteral("TBL2")) {}
    mv::TForm* EditorForm() override { return mv::NoteEditorForm(); }
    void CloseEditor() override { mv::CloseNoteEditor(); }

    qint32 AddNote(const QDate& day, const QString& text, const QTime& saved = QTime(8, 0)) {
        return AddRecord({{"FLD2", day}, {"FLD3", text}, {"FLD7", saved}});
    }
    void Open(const QString& command, qint32 key = 0) {
        if (key) PointAt(key);
        mv::ShowNoteEditor(command, kToday, key, *records);
        QApplication::processEvents();
    }
    mv::MTextArea& NoteBox() { return *Form().Text2[ne::Note]; }
    QString Note() { return NoteBox().Text(); }
    QString Day() { return Box(ne::Day).text(); }
};

TEST_F(NoteEditorTest, ANoteOfSeveralLinesIsWrittenWithTheKeyboardAndStampedWithTheTime) {
    Open("EDITNOTE");
    EXPECT_EQ(EditorForm(), nullptr);  // nothing to edit in an empty list

    Open("ADDNOTE");
    EXPECT_EQ(Status(), "New Record");
    EXPECT_EQ(Day(), "1/15/2026");
    EXPECT_EQ(Focused(), ne::Note);  // the note, not the day
    EXPECT_EQ(Form().geometry(), mv::GridRect(1, 71, 640, 354));
    Type("Buy milk");
    Key(Qt::Key_Return);  // a new line, not a save
    Type("Dentist at 9");
    Key(Qt::Key_Down);
    Key(Qt::Key_Up);  // within the note
    EXPECT_EQ(Focused(), ne::Note);
    Key(Qt::Key_A, Qt::ControlModifier);  // selects the note; no quick save from here
    EXPECT_EQ(Count(), 0);
    EXPECT_TRUE(ModalAnswers::Boxes().empty());

    clock().Set(QDateTime(kToday, QTime(14, 25, 10)));
    ModalAnswers::Queue({"Y"});
    Key(Qt::Key_Return, Qt::ControlModifier);
    EXPECT_EQ(ModalAnswers::Texts(), QStringList{"Do You Really Want To Save This Note ?"});
    ASSERT_EQ(Count(), 1);
    EXPECT_EQ(Stored(1, "FLD2").toDate(), kToday);
    EXPECT_EQ(Stored(1, "FLD3").toString(), "Buy milk\nDentist at 9");
    EXPECT_EQ(Stored(1, "FLD7").toTime(), QTime(14, 25, 10));
    // A new note follows, the focus in its text.
    EXPECT_EQ(Status(), "New Record");
    EXPECT_EQ(Note(), "");
    EXPECT_EQ(Focused(), ne::Note);

    Key(Qt::Key_Escape);
    EXPECT_EQ(EditorForm(), nullptr);
    EXPECT_EQ(reloads, 1);
}

TEST_F(NoteEditorTest, TypingAtOnceReplacesTheWholeNoteAndCloseKeepsTheStoredOne) {
    const qint32 key = AddNote(QDate(2026, 1, 10), "Long stored note\nwith two lines");
    Open("EDITNOTE", key);
    EXPECT_EQ(Status(), "Edit Record");
    EXPECT_EQ(Day(), "1/10/2026");
    EXPECT_EQ(Focused(), ne::Note);
    // The note keeps its colours in type-over.
    EXPECT_EQ(NoteBox().BackColor(), mv::kWhite);
    Type("X");
    EXPECT_EQ(Note(), "X");
    Type("y");
    EXPECT_EQ(Note(), "Xy");  // only the first key replaces
    ClickButton(mv::editorbutton::Close);
    EXPECT_EQ(EditorForm(), nullptr);
    EXPECT_EQ(Stored(key, "FLD3").toString(), "Long stored note\nwith two lines");
    EXPECT_EQ(reloads, 0);
}

TEST_F(NoteEditorTest, ABlankNoteOrABadDayIsRefusedAndShiftTypesCapitals) {
    Open("ADDNOTE");
    Type("   ");
    Key(Qt::Key_Return);
    Type("  ");
    ModalAnswers::Queue({"Enter"});
    Key(Qt::Key_Return, Qt::ControlModifier);
    EXPECT_EQ(ModalAnswers::Texts(), QStringList{"Blank Note Not Allowed."});
    EXPECT_EQ(Focused(), ne::Note);
    EXPECT_EQ(NoteBox().textCursor().position(), 0);
    EXPECT_EQ(Count(), 0);

    // A capital D is a letter of the note, not a deletion.
    NoteBox().clear();
    Type("Dad");
    EXPECT_EQ(Note(), "Dad");

    // Backspace at the note's start goes to the day; Enter there checks it.
    NoteBox().moveCursor(QTextCursor::Start);
    Key(Qt::Key_Backspace);
    EXPECT_EQ(Focused(), ne::Day);
    Box(ne::Day).setText("31/31/2026");
    ModalAnswers::Queue({"Enter"});
    Key(Qt::Key_Return);
    EXPECT_EQ(ModalAnswers::Texts().last(), "Invalid Date.\nPlease ReEnter Correct Date.");
    EXPECT_EQ(Focused(), ne::Day);
    Box(ne::Day).setText("2/3/2026");
    Key(Qt::Key_Return);
    EXPECT_EQ(Focused(), ne::Note);
    EXPECT_EQ(NoteBox().textCursor().position(), 0);
    Key(Qt::Key_Up);
    EXPECT_EQ(Focused(), ne::Day);
    Key(Qt::Key_Down);  // without a check
    EXPECT_EQ(Focused(), ne::Note);

    // "No" to the question returns to the day box.
    ModalAnswers::Queue({"N"});
    Key(Qt::Key_Return, Qt::ControlModifier);
    EXPECT_EQ(Focused(), ne::Day);
    // Ctrl+A from the day box saves without a question.
    const size_t asked = ModalAnswers::Texts().size();
    Key(Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(ModalAnswers::Texts().size(), asked);
    ASSERT_EQ(Count(), 1);
    EXPECT_EQ(Stored(1, "FLD2").toDate(), QDate(2026, 2, 3));
    EXPECT_EQ(Stored(1, "FLD3").toString(), "Dad");
}

TEST_F(NoteEditorTest, PrevAndNextWalkByDayAndAnEditedNoteGetsTheTimeOfItsSave) {
    const qint32 late = AddNote(QDate(2026, 1, 20), "late");
    AddNote(QDate(2026, 1, 5), "early");
    const qint32 middle = AddNote(QDate(2026, 1, 12), "middle", QTime(7, 0));
    OpenRecords();
    Open("ADDNOTE");
    ClickButton(ne::Prev);  // from a new note: the last day
    EXPECT_EQ(Note(), "late");
    Key(Qt::Key_PageUp);    // only the day box pages; the note box has the focus
    EXPECT_EQ(Note(), "late");
    Key(Qt::Key_Up);
    Key(Qt::Key_Up);
    EXPECT_EQ(Focused(), ne::Day);
    Key(Qt::Key_PageUp);
    EXPECT_EQ(Note(), "middle");
    EXPECT_EQ(Focused(), ne::Note);  // a shown note takes the focus
    Key(Qt::Key_Up);
    Key(Qt::Key_PageUp);
    EXPECT_EQ(Note(), "early");
    ModalAnswers::Queue({"Enter"});
    ClickButton(ne::Prev);
    EXPECT_EQ(ModalAnswers::Texts(), QStringList{"First Record"});
    EXPECT_EQ(Focused(), ne::Day);
    ClickButton(ne::Next);
    EXPECT_EQ(Note(), "middle");

    clock().Set(QDateTime(kToday, QTime(16, 45)));
    Key(Qt::Key_End);  // ends type-over: typing adds to the note
    Type(" and more");
    Key(Qt::Key_A, Qt::ControlModifier);  // no quick save from the note
    EXPECT_EQ(Stored(middle, "FLD3").toString(), "middle");
    ClickButton(mv::editorbutton::Accept);
    ModalAnswers::Queue({"Y"});
    ClickButton(mv::editorbutton::Accept);
    EXPECT_EQ(Stored(middle, "FLD3").toString(), "middle and more");
    EXPECT_EQ(Stored(middle, "FLD7").toTime(), QTime(16, 45));
    EXPECT_EQ(Stored(late, "FLD3").toString(), "late");
}

TEST_F(NoteEditorTest, TheDeleteQuestionShowsALongNoteInLinesOfSixty) {
    const QString note = QString(60, u'a') + QString(60, u'b') + QString(10, u'c');
    const qint32 key = AddNote(kToday, note);
    Open("EDITNOTE", key);
    ModalAnswers::Queue({"N"});
    Key(Qt::Key_D, Qt::AltModifier);
    ASSERT_EQ(ModalAnswers::Texts().size(), 1);
    EXPECT_EQ(ModalAnswers::Texts()[0], "Do You Really Want To Delete This Note ?\n" + QString(60, u'a') + "-\n" +
                                            QString(60, u'b') + "-\n" + QString(10, u'c'));
    EXPECT_EQ(Count(), 1);
    ModalAnswers::Queue({"Y"});
    ClickButton(ne::Delete);
    EXPECT_EQ(Count(), 0);
    EXPECT_EQ(Status(), "New Record");
    EXPECT_EQ(mv::NoteDisplayForm(QString(600, u'x')).count(u'\n'), 7);  // 480 characters at most
}

TEST_F(NoteEditorTest, TheDateButtonAndADayClickedOnTheCalendarFillTheDayBox) {
    Open("ADDNOTE");
    mvtest::ModalForms::Queue([](mv::TForm& picker) {
        EXPECT_EQ(picker.Label1[mv::picker::MonthLabel]->Caption(), "January 2026");
        Click(picker.Label1[mv::picker::FirstDay + 19]);
    });
    ClickButton(ne::DateButton);
    EXPECT_TRUE(mvtest::ModalForms::Unanswered().empty());
    EXPECT_EQ(Day(), "1/20/2026");
    EXPECT_EQ(Focused(), ne::Day);
    mv::GiveNoteEditorDay(QDate(2026, 3, 1));
    EXPECT_EQ(Day(), "3/1/2026");
}

TEST_F(NoteEditorTest, TheEditorLooksRightOnSmallAndLargeScreens) {
    const qint32 key = AddNote(kToday, "Pick up the tickets for Saturday.\nCall the plumber about the kitchen tap.");
    for (const QSize size : {QSize(1024, 768), QSize(1920, 1080)}) {
        UseScreen(size);
        Open("EDITNOTE", key);
        EXPECT_EQ(Form().geometry(), mv::GridRect(1, 71, 640, 354));
        mvtest::SaveScreenshot(&Form(), QStringLiteral("note-editor-%1x%2").arg(size.width()).arg(size.height()));
        CloseEditor();
    }
}

}  // namespace
