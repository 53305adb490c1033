// The event editor on the record editor pattern, opened on a real record set
// of a fresh event.mvf and driven with real keys and clicks: the reminder
// types' box skipping, the rules of every box, the reminder type list, the
// buttons, Prev and Next, saving and deleting with their questions, and what
// the list view hears when the editor closes.

#include <QApplication>
#include <QImage>
#include <QTest>
#include <gtest/gtest.h>

#include "base/DateParse.h"
#include "base/DialogNumbers.h"
#include "base/EventCodes.h"
#include "base/StdProc.h"
#include "forms/Controls.h"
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

namespace {

using mv::MTextBox;
using mv::TForm;
using mvtest::ModalAnswers;
namespace ee = mv::eventeditor;

constexpr mv::Colour kSchemeBack = mv::Rgb(250, 210, 172);
const QDate kToday(2026, 1, 15);

class EventEditorTest : public mvtest::AppFixture, protected mvtest::Pointer {
protected:
    void SetUp() override {
        AppFixture::SetUp();
        UseScreen({1024, 768});
        mv::App().ColorSchemes[0] = {mv::kSilver, 1, mv::kBlack};
        mv::App().ColorSchemes[1] = {kSchemeBack, 1, mv::kBlack};
        ui = mvtest::InstallRecordingUi();
        OpenRecords();
        // A stand-in for the events list: its button bar hears the reload.
        mv::RegisterDialog(mv::dlg::ListView, [this](TForm&, mv::FormEvent& e) {
            if (e.EventCode == mv::ev::ListReload) ++reloads;
        });
        listBar = std::make_unique<TForm>();
        listBar->EnsureLoaded();
        listBar->Tag = QString::number(mv::dlg::ListView);
        mv::TheListHooks().RescheduleTodaysReminders = [this] { ++reschedules; };
    }
    void TearDown() override {
        mv::CloseEventEditor();
        QApplication::processEvents();
        records.reset();
        db.reset();
        listBar.reset();
        mv::SetScreenSizeForTests({});
        AppFixture::TearDown();
    }
    static void UseScreen(QSize size) {
        mv::SetScreenSizeForTests(size);
        mv::InitScreenMetrics();
    }
    void OpenRecords() {
        db = mv::OpenEventDatabase();
        ASSERT_TRUE(db);
        records = db->OpenRecordset(QStringLiteral("TBL1"));
        ASSERT_TRUE(records);
        records->SetIndex(QStringLiteral("FLD2"));
    }
    void CloseRecords() {
        records.reset();
        db.reset();
    }

    // An event stored as another list or editor would store it.
    qint32 AddEvent(const QDate& day, const QString& text, int type = 0, const QString& time = "00:00:00",
                    const QString& sound = {}, const QString& picture = {}) {
        auto rs = db->OpenRecordset(QStringLiteral("TBL1"));
        const qint32 key = mv::GetNextRecordNo(QStringLiteral("event.mvf"), QStringLiteral("TBL1"));
        EXPECT_TRUE(rs->AddNew());
        rs->SetField("FLD1", key);
        rs->SetField("FLD2", day);
        rs->SetField("FLD3", text);
        rs->SetField("FLD4", type);
        rs->SetField("FLD5", sound);
        rs->SetField("FLD6", 0);
        rs->SetField("FLD7", time);
        rs->SetField("FLD8", picture);
        EXPECT_TRUE(rs->Update());
        return key;
    }
    // A field of the stored record with that key, read afresh.
    QVariant Stored(qint32 key, const char* field) {
        auto rs = db->OpenRecordset(QStringLiteral("TBL1"));
        mv::PositionOnKey(rs.get(), QStringLiteral("FLD1"), key);
        return rs->NoMatch() ? QVariant() : rs->Field(QLatin1String(field));
    }
    qint32 Count() { return mv::CountRecords(db.get(), QStringLiteral("TBL1"), QString()); }
    // The list's cursor on the record with that key, as the list puts it.
    void PointAt(qint32 key) {
        records->MoveFirst();
        while (!records->Eof() && records->Field("FLD1").toInt() != key) records->MoveNext();
    }
    void Open(const QString& command, qint32 key = 0) {
        if (key) PointAt(key);
        mv::ShowEventEditor(command, kToday, key, *records);
        QApplication::processEvents();  // the window becomes active, its box gets the focus
    }

    TForm& Form() {
        TForm* f = mv::EventEditorForm();
        EXPECT_TRUE(f);
        return *f;
    }
    MTextBox& Box(int n) { return *Form().Text1[n]; }
    QString Text(int n) { return Box(n).text(); }
    QString Status() { return Form().Label1[mv::editorlabel::Status]->Caption(); }
    int Focused() {
        QApplication::processEvents();
        for (int n = 1; n <= 8; ++n)
            if (QApplication::focusWidget() == Form().Text1[n]) return n;
        return 0;
    }
    // Keys go where the focus is once the windows have settled, as a user's do.
    static void Key(Qt::Key key, Qt::KeyboardModifiers mods = Qt::NoModifier) {
        QApplication::processEvents();
        QWidget* focus = QApplication::focusWidget();
        ASSERT_TRUE(focus);
        QTest::keyClick(focus, key, mods);
    }
    static void Type(const QString& text) {
        QApplication::processEvents();
        QWidget* focus = QApplication::focusWidget();
        ASSERT_TRUE(focus);
        QTest::keyClicks(focus, text);
    }
    // Box n gets the focus as a click at its start gives it.
    void Enter(int n) {
        Box(n).setFocus();
        Box(n).setCursorPosition(0);
        ASSERT_EQ(Focused(), n);
    }
    // Sets the box's text without typing (no list opens in the type box).
    void Put(int n, const QString& text) { Box(n).setText(text); }
    void ClickButton(int index) { Click(Form().MVButPicture1[index]); }

    std::unique_ptr<mv::Database> db;
    std::unique_ptr<mv::Recordset> records;
    std::shared_ptr<mvtest::RecordingUi> ui;
    std::unique_ptr<TForm> listBar;
    int reloads = 0;
    int reschedules = 0;
};

// ---- opening ------------------------------------------------------------------

TEST_F(EventEditorTest, AddOpensANewRecordOnTheDayAndEditOnAnEmptyListOpensNothing) {
    Open("EDITEVENT");
    EXPECT_FALSE(mv::EventEditorOpen());

    Open("ADDEVENT");
    ASSERT_TRUE(mv::EventEditorOpen());
    EXPECT_EQ(Status(), "New Record");
    EXPECT_EQ(Text(ee::Day), mv::ShortDateText(kToday));
    EXPECT_EQ(Form().Label1[ee::Weekday]->Caption(), "Thu");
    EXPECT_EQ(Focused(), ee::Description);
    // The focused box is in type-over: white on red.
    EXPECT_EQ(Box(ee::Description).BackColor(), mv::kTypeOverBack);
    EXPECT_EQ(Form().geometry(), mv::GridRect(1, 71, 640, 354));
}

TEST_F(EventEditorTest, EditShowsTheStoredEvent) {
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
    EXPECT_EQ(Form().Label1[ee::ReminderMark]->Caption(), "");
}

}  // namespace

namespace {

// ---- saving ---------------------------------------------------------------------

TEST_F(EventEditorTest, AnEventAddedWithTheKeyboardAloneIsStoredInItsForms) {
    Open("ADDEVENT");
    Type("call mum (re. dinner)");
    Key(Qt::Key_Return);
    // Enter arriving in the reminder type box opens the list, preset with its text.
    ASSERT_TRUE(mv::EventEditorTypeList().MenuIsLoadedYN);
    Type("Y");
    Key(Qt::Key_Return);
    EXPECT_EQ(Text(ee::ReminderType), "Yes[On Time]");
    EXPECT_EQ(Focused(), ee::Hour);
    Type("9");
    Key(Qt::Key_Return);
    Type("5");
    Key(Qt::Key_Return);
    Key(Qt::Key_P);
    EXPECT_EQ(Text(ee::AmPm), "pm");
    Key(Qt::Key_Return);
    EXPECT_EQ(Focused(), ee::Sound);
    // No such file: the sound box is emptied.
    Key(Qt::Key_Return);
    Key(Qt::Key_Return);
    EXPECT_EQ(Focused(), ee::Day);
    Type("1/20/2026");
    ModalAnswers::Queue({"Y"});
    Key(Qt::Key_Return);
    EXPECT_EQ(ModalAnswers::Texts(), QStringList{"Do You Really Want To Save This Event ?"});

    ASSERT_EQ(Count(), 1);
    EXPECT_EQ(Stored(1, "FLD2").toDate(), QDate(2026, 1, 20));
    EXPECT_EQ(Stored(1, "FLD3").toString(), "Call Mum (Re. Dinner)");
    EXPECT_EQ(Stored(1, "FLD4").toInt(), 1);
    EXPECT_EQ(Stored(1, "FLD5").toString(), "");
    EXPECT_EQ(Stored(1, "FLD6").toInt(), 0);
    EXPECT_EQ(Stored(1, "FLD7").toTime(), QTime(21, 5));
    EXPECT_EQ(Stored(1, "FLD8").toString(), "");
    EXPECT_EQ(reschedules, 1);
    // The editor starts afresh, keeping the reminder type and the half of the day.
    EXPECT_EQ(Status(), "New Record");
    EXPECT_EQ(Text(ee::Description), "");
    EXPECT_EQ(Text(ee::ReminderType), "Yes[On Time]");
    EXPECT_EQ(Text(ee::AmPm), "pm");
    EXPECT_EQ(Focused(), ee::Description);

    Key(Qt::Key_Escape);
    EXPECT_FALSE(mv::EventEditorOpen());
    EXPECT_EQ(reloads, 1);
}

// ---- closing ----------------------------------------------------------------------

TEST_F(EventEditorTest, TheListReloadsAfterPrevOrNextWithoutASaveAndNotAfterLookingOnly) {
    const qint32 first = AddEvent(QDate(2026, 1, 10), "First");
    AddEvent(QDate(2026, 1, 11), "Second");

    Open("EDITEVENT", first);
    Key(Qt::Key_Escape);
    EXPECT_EQ(reloads, 0);

    Open("EDITEVENT", first);
    Key(Qt::Key_PageDown);
    EXPECT_EQ(Text(ee::Description), "Second");
    ClickButton(mv::editorbutton::Close);
    EXPECT_FALSE(mv::EventEditorOpen());
    EXPECT_EQ(reloads, 1);
    EXPECT_EQ(Stored(first, "FLD3").toString(), "First");
}

}  // namespace
