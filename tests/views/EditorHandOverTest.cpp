// The record lists and their editors together: which key opens the editor
// on which record, the reload when the editor closes after a change, a day
// clicked while the editor is open, and the list standing still meanwhile.

#include <QApplication>
#include <gtest/gtest.h>

#include "ViewFixture.h"
#include "base/DateParse.h"
#include "organiser/CardEditor.h"
#include "organiser/EventEditor.h"
#include "organiser/NoteEditor.h"

using mvtest::ModalAnswers;
namespace ee = mv::eventeditor;

namespace {

const QDate kToday(2026, 3, 15);

class EditorHandOverTest : public mvtest::ViewFixture {
protected:
    mv::TForm* Editor() { return mv::EventEditorForm(); }
    QString EditorText(int box) { return Editor() ? Editor()->Text1[box]->text() : QString(); }
};

TEST_F(EditorHandOverTest, EditOnAnEmptyListOpensNothingAndAddOpensANewEvent) {
    mv::ShowRecordList(1, kToday);
    ASSERT_EQ(List().RecordCount(), 0);
    Key(Qt::Key_Return);
    PressBar(2);
    EXPECT_FALSE(mv::EventEditorOpen()) << "nothing to edit";

    Key(Qt::Key_A, Qt::AltModifier);
    ASSERT_TRUE(mv::EventEditorOpen());
    EXPECT_EQ(EditorText(ee::Description), "");
    EXPECT_EQ(mv::ParseUserDate(EditorText(ee::Day)), kToday) << "a new event on the list's day";
    EXPECT_TRUE(ModalAnswers::Unanswered().isEmpty());
}

TEST_F(EditorHandOverTest, EnterEditsTheEventUnderThePromptAndASaveReloadsTheList) {
    AddEvent({2026, 3, 15}, "Dentist");
    AddEvent({2026, 3, 16}, "Collect Parcel");
    mv::ShowRecordList(1, kToday);
    Key(Qt::Key_Down);
    Key(Qt::Key_Return);
    ASSERT_TRUE(mv::EventEditorOpen());
    EXPECT_EQ(EditorText(ee::Description), "Collect Parcel");

    // The list stands still while the editor works on its records.
    Key(Qt::Key_Up);
    Key(Qt::Key_F3);
    PressBar(3);
    EXPECT_EQ(List().GetMenuLastCi(), 1);
    EXPECT_EQ(mv::RecordListKind(), 1);
    EXPECT_TRUE(ModalAnswers::Boxes().empty());

    // The user goes back to the editor and saves.
    Editor()->activateWindow();
    Editor()->Text1[ee::Description]->setText("Collect The Parcel At The Post");
    Editor()->Text1[ee::Description]->setFocus();
    KeyAtFocus(Qt::Key_A, Qt::ControlModifier);  // saved without a question
    ASSERT_TRUE(mv::EventEditorOpen());
    KeyAtFocus(Qt::Key_Escape);
    EXPECT_FALSE(mv::EventEditorOpen());
    ASSERT_TRUE(mv::RecordListOpen());
    QStringList events;
    for (const QString& cell : Column(1)) events << cell.section(") ", 1);
    EXPECT_EQ(events, (QStringList{"Dentist", "Collect The Parcel At The Post"})) << "reloaded after the save";
}

TEST_F(EditorHandOverTest, ADayClickedWhileTheEditorIsOpenGoesToTheEditor) {
    AddEvent(kToday, "Dentist");
    mv::ShowRecordList(1, kToday);
    Key(Qt::Key_A, Qt::AltModifier);
    ASSERT_TRUE(mv::EventEditorOpen());
    mv::ShowRecordList(2, QDate(2026, 4, 2));  // the calendar's hook, as a day click calls it
    EXPECT_EQ(mv::RecordListKind(), 1) << "the view is not switched";
    EXPECT_EQ(mv::RecordListDate(), kToday);
    EXPECT_EQ(mv::ParseUserDate(EditorText(ee::Day)), QDate(2026, 4, 2));

    // Closing the view closes the editor first.
    PressBar(4);
    EXPECT_FALSE(mv::EventEditorOpen());
    EXPECT_FALSE(mv::RecordListOpen());
}

TEST_F(EditorHandOverTest, TheNotesAndCardsListsOpenTheirEditorsAndReloadAfterASave) {
    AddNote(kToday, "Water the plants");
    AddNote(kToday, "Book the car service");
    mv::ShowRecordList(2, kToday);
    Key(Qt::Key_Down);
    Key(Qt::Key_Return);
    ASSERT_TRUE(mv::NoteEditorOpen());
    EXPECT_EQ(mv::NoteEditorForm()->Text2[mv::noteeditor::Note]->Text(), "Book the car service");
    mv::NoteEditorForm()->activateWindow();
    mv::NoteEditorForm()->Text2[mv::noteeditor::Note]->setFocus();
    KeyAtFocus(Qt::Key_X);  // type-over: the note becomes "x"
    ModalAnswers::Queue({"Y"});
    KeyAtFocus(Qt::Key_Return, Qt::ControlModifier);
    KeyAtFocus(Qt::Key_Escape);
    ASSERT_FALSE(mv::NoteEditorOpen());
    EXPECT_EQ(Column(1), (QStringList{"Water the plants", "x"})) << "reloaded after the save";

    AddCard("Lindqvist", "0171 555 2300");
    mv::ShowRecordList(3, kToday);
    Key(Qt::Key_A, Qt::AltModifier);
    ASSERT_TRUE(mv::CardEditorOpen());
    EXPECT_EQ(mv::CardEditorForm()->Text1[mv::cardeditor::Name]->text(), "");
    mv::CardEditorForm()->Text1[mv::cardeditor::Name]->setText("Abbott");
    KeyAtFocus(Qt::Key_A, Qt::ControlModifier);
    KeyAtFocus(Qt::Key_Escape);
    ASSERT_FALSE(mv::CardEditorOpen());
    EXPECT_EQ(Column(0), (QStringList{"Abbott", "Lindqvist"}));
    EXPECT_TRUE(ModalAnswers::Unanswered().isEmpty());
}

}  // namespace
