// The main menu: opened by the right button at the pointer, its rows,
// groups and place, the commands chosen with real clicks and keys, and
// "Goto Date" through the real input box.

#include <QDir>
#include <QPainter>
#include <QTest>
#include <gtest/gtest.h>

#include "core/AboutMurvane.h"
#include "core/CalendarEvent.h"
#include "core/HelpWindow.h"
#include "core/MainMenu.h"
#include "forms/MBIBFormModal.h"
#include "lists/MenuClass.h"
#include "maintenance/Statistics.h"
#include "storage/SettingsRecord.h"
#include "templates/TemplateProc.h"
#include "support/ListRows.h"
#include "support/ModalAnswers.h"
#include "CalendarEventFixture.h"
#include "lists/ListTestSupport.h"

namespace {

using mvtest::ModalAnswers;
using mvtest::Typed;

// Adds to the event fixture the helpers that drive the main menu the way a user does: right-clicks
// on the calendar, row lookups by their shown text, key presses into the menu's first text box,
// and a simulated restart that reads the settings back from disk.
class MainMenuTest : public mvtest::CalendarEventFixture {
protected:
    // Closes the about box and the help window that some tests open, then runs the base teardown
    // last.
    void TearDown() override {
        if (mv::TForm* box = mv::AboutBoxIfOpen()) box->Unload();
        mv::CloseHelpWindow();
        CalendarEventFixture::TearDown();
    }
    // The menu's list object outlives each opening; its form moFrm is what the tests check for
    // null after opening.
    mv::MenuClass& Menu() { return mv::MainMenuList(); }
    // Right-click on the calendar at a point of the screen.
    void RightClickAt(QPoint global) {
        // Click takes window coordinates, so the screen point is mapped into the calendar window
        // first.
        mv::TForm* form = &Window();
        Click(form, Qt::RightButton, form->mapFromGlobal(global));
    }
    // Opens the menu over the month name.
    void OpenMenu() { Click(&Label(mv::obj::Month), Qt::RightButton); }
    // The cell of the open menu that shows `text`.
    mv::MLabel* Row(const QString& text) { return mvtest::ShownRow(Menu(), text); }
    // Opens the menu over the month name, then clicks the row whose text matches; a failed ASSERT
    // here leaves only this helper, and the calling test goes on to its own checks.
    void Choose(const QString& text) {
        OpenMenu();
        mv::MLabel* row = Row(text);
        ASSERT_TRUE(row) << text.toStdString();
        // The pointer comes onto the row (the highlight follows it), then presses.
        Move(row);
        Move(row);
        Click(row);
    }
    // A new start: the window gone, the settings read from disk.
    void Restart() {
        // The menu is closed before its parent window is deleted. ProgramFolder must point at the
        // test's data folder again before LoadSettings, or the saved settings would not be found.
        mv::CloseMainMenu();
        delete mv::CalendarForm();
        mv::ResetApp(std::make_unique<mv::FakeClock>());
        mv::App().ProgramFolder = dataDir();
        mv::InitScreenMetrics();
        mv::LoadSettings();
    }
};

// A right-click anywhere on the calendar opens the list as a topmost form at the pointer, holding
// the fifteen commands in mv::menu order.
TEST_F(MainMenuTest, RightButtonOpensTheFifteenRowsAtThePointer) {
    RightClickAt(QPoint(300, 200));
    ASSERT_TRUE(mv::MenuShown());
    mv::TForm* list = Menu().moFrm;
    ASSERT_TRUE(list);
    EXPECT_TRUE(list->isVisible());
    // Tag "3" is what marks this form as the menu.
    EXPECT_EQ(list->Tag, "3");
    EXPECT_TRUE(list->Topmost());
    EXPECT_EQ(Menu().RecordCount(), 15);
    EXPECT_EQ(mv::MainMenuRows(),
              (QStringList{"Change Template", "Design Template", "Lock Template", "Statistics", "Refresh", "Today",
                           "GoTo", "Password", "Backup", "Restore", "Settings", "Help", "About", "Exit",
                           "Import/Export"}));
    EXPECT_EQ(Menu().Field(0).Title, "Murvane Menu");
    for (int i = 0; i < 15; ++i) EXPECT_EQ(Menu().CellText(i, 0).trimmed(), mv::MainMenuRows().at(i));
    EXPECT_TRUE(Row("Change Template"));
    // Four groups, and the exchange with other programs after them: separators
    // above Statistics, Password, Settings and Import/Export.
    for (int row = 1; row < 15; ++row) {
        const bool separated = row == mv::menu::Statistics || row == mv::menu::Password ||
                               row == mv::menu::Settings || row == mv::menu::ImportExport;
        EXPECT_EQ(list->Line4.Exists(row) && !list->Line4[row]->isHidden(), separated) << row;
    }
    // Left at the pointer, top one design pixel above it (2.25 pixels on this screen).
    EXPECT_NEAR(list->x(), 300, 2);
    // One design pixel at ScaleY 2.25 is 2.25 screen pixels, so a click at y 200 puts the top near
    // 197.75.
    EXPECT_NEAR(list->y(), 200 - 2.25, 2);
    // 110 design pixels at ScaleX 3 gives 330 screen pixels.
    EXPECT_NEAR(list->width(), 110 * 3, 2);
    // At least 320 high, and high enough that all fifteen rows fit on one
    // page in this desktop's fonts: no scroll bar, no "..Down" zone.
    EXPECT_GE(list->height(), 320 * 2.25 - 2);
    EXPECT_EQ(Menu().Layout().PageRows, 15);
    EXPECT_EQ(Menu().Layout().VertBarWidth, 0);

    // The menu over the calendar, as one picture.
    QImage shot = Window().grab().toImage();
    // The menu is its own top-level form, so its picture is painted onto the window's at the
    // offset between their positions.
    QPainter(&shot).drawPixmap(list->pos() - Window().pos(), list->grab());
    QDir().mkpath(MURVANE_SCREENSHOT_DIR);
    shot.save(QStringLiteral(MURVANE_SCREENSHOT_DIR) + "/main_menu_over_calendar.png");
}

// At a small and a large screen the menu shows every command on one page,
// its capitals and baseline in the middle of each row and of the highlight,
// the highlight in the menu's own colour. Pictures of both go to build/screenshots/.
TEST_F(MainMenuTest, EveryCommandReadsWellOnASmallAndALargeScreen) {
    // Each screen size must be followed by InitScreenMetrics so that the scales used for layout
    // change with it.
    for (const QSize screen : {QSize(1024, 768), QSize(1920, 1080)}) {
        const QString size = QStringLiteral("%1x%2").arg(screen.width()).arg(screen.height());
        SCOPED_TRACE(size.toStdString());
        mv::SetScreenSizeForTests(screen);
        mv::InitScreenMetrics();
        RightClickAt(QPoint(100, 100));
        mv::TForm* list = Menu().moFrm;
        ASSERT_TRUE(list);
        mvtest::SaveScreenshot(list, "main_menu-" + size);
        EXPECT_EQ(Menu().Layout().PageRows, 15);
        EXPECT_EQ(Menu().Layout().VertBarWidth, 0);
        EXPECT_EQ(list->ButTextLabel3[1]->Caption(), "Murvane Menu");
        for (int row = 0; row < 15; ++row) {
            // Label1 counts from 1, so command row `row` is cell row + 1.
            mv::MLabel* cell = list->Label1[row + 1];
            ASSERT_TRUE(cell);
            EXPECT_EQ(cell->Caption(), " " + mv::MainMenuRows().at(row));
            EXPECT_TRUE(cell->toolTip().isEmpty()) << "every command fits its row";
            // Row 0 carries the starting highlight; every other row has the menu background.
            EXPECT_EQ(cell->BackColor(), row == 0 ? mv::Rgb(129, 220, 212) : mv::Rgb(250, 210, 172));
            // Text with descenders is skipped, since their tails would unbalance the measured
            // space above and below.
            if (mvtest::HasDescenders(cell->Caption())) continue;
            const auto [above, below] = mvtest::SpaceAroundText(cell);
            EXPECT_LE(std::abs(above - below), 2) << mv::MainMenuRows().at(row).toStdString() << ": " << above
                                                  << " above the text, " << below << " below";
        }
        // Closing here lets the next screen size open a fresh menu.
        mv::CloseMainMenu();
    }
}

TEST_F(MainMenuTest, MenuStaysOnTheScreenNearItsEdges) {
    struct Case {
        const char* where;
        QPoint pointer;
        QPointF design;  // expected left and top in design pixels
    };
    // A design y of -1 means the bottom of the menu should meet the pointer. Near the right edge
    // the 330-pixel menu ends at the pointer: (1800 - 330) / 3 = 490 design pixels. With a pointer
    // at y 10 the top is held at 20 design pixels, 45 on screen. At y 700 a menu of at least 720
    // pixels fits neither below nor above, so its top is again held at 20.
    const Case cases[] = {
        {"near the right edge: to the left of the pointer", {1800, 100}, {(1800 - 330) / 3.0, (100 - 2.25) / 2.25}},
        {"near the foot: above the pointer", {200, 900}, {200 / 3.0, -1}},
        {"near the top: never above 20", {200, 10}, {200 / 3.0, 20}},
        {"near the foot and the top: never above 20", {200, 700}, {200 / 3.0, 20}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.where);
        RightClickAt(c.pointer);
        mv::TForm* list = Menu().moFrm;
        ASSERT_TRUE(list);
        EXPECT_NEAR(list->x(), c.design.x() * 3, 2);
        // The bottom is checked with a tolerance of 3.
        if (c.design.y() < 0) EXPECT_NEAR(list->y() + list->height(), c.pointer.y(), 3) << "ends at the pointer";
        else EXPECT_NEAR(list->y(), c.design.y() * 2.25, 2);
    }
}

TEST_F(MainMenuTest, PressOnTheCalendarClosesItAndARightClickReopensItThere) {
    RightClickAt(QPoint(300, 200));
    ASSERT_TRUE(mv::MenuShown());
    // A second right-click while the menu is open moves it to the new point instead of only
    // closing it.
    RightClickAt(QPoint(500, 240));
    ASSERT_TRUE(mv::MenuShown());
    ASSERT_TRUE(Menu().moFrm);
    EXPECT_NEAR(Menu().moFrm->x(), 500, 2);
    EXPECT_NEAR(Menu().moFrm->y(), 240 - 2.25, 2);
    // A left click elsewhere on the calendar closes the menu and marks it unloaded.
    Click(&Label(mv::obj::Year));
    EXPECT_FALSE(mv::MenuShown());
    EXPECT_EQ(Menu().MenuIsLoadedYN, 0);
}

TEST_F(MainMenuTest, EscClosesTheMenuAndRunsNothing) {
    OpenMenu();
    ASSERT_TRUE(Menu().moFrm);
    // Moving the highlight first shows that Escape runs nothing, not even the highlighted row; an
    // empty Boxes() means no modal box came up.
    QTest::keyClick(Menu().moFrm->Text1[0], Qt::Key_Down);
    QTest::keyClick(Menu().moFrm->Text1[0], Qt::Key_Escape);
    EXPECT_FALSE(mv::MenuShown());
    EXPECT_EQ(Menu().MenuIsLoadedYN, 0);
    EXPECT_TRUE(ModalAnswers::Boxes().empty());
}

TEST_F(MainMenuTest, KeysChooseARow) {
    OpenMenu();
    ASSERT_TRUE(Menu().moFrm);
    // Starting from row 0, pressing Down mv::menu::Today times lands on the Today row.
    for (int i = 0; i < mv::menu::Today; ++i) QTest::keyClick(Menu().moFrm->Text1[0], Qt::Key_Down);
    // Showing June 2025 first means that Today visibly jumps back to the clock's 15 January 2026.
    ShowAt(QDate(2025, 6, 1));
    QTest::keyClick(Menu().moFrm->Text1[0], Qt::Key_Return);
    EXPECT_FALSE(mv::MenuShown());
    EXPECT_EQ(mv::App().ShownDate, QDate(2026, 1, 15));
}

TEST_F(MainMenuTest, LockTemplateTurnsIntoUnlockAndSurvivesARestart) {
    Choose("Lock Template");
    EXPECT_EQ(mv::App().Settings.CalendarLocked, 1);
    EXPECT_FALSE(mv::MenuShown());
    OpenMenu();
    EXPECT_TRUE(Row("Unlock Template"));
    EXPECT_FALSE(Row("Lock Template"));
    // After Restart the lock can only come from the saved settings, and the row's text follows it.
    Restart();
    EXPECT_EQ(mv::App().Settings.CalendarLocked, 1);
    EXPECT_EQ(mv::MainMenuRows().at(mv::menu::LockTemplate), "Unlock Template");
}

TEST_F(MainMenuTest, UnlockTemplateFreesTheCalendarAgain) {
    mv::App().Settings.CalendarLocked = 1;
    Choose("Unlock Template");
    EXPECT_EQ(mv::App().Settings.CalendarLocked, 0);
    Restart();
    EXPECT_EQ(mv::App().Settings.CalendarLocked, 0);
}

TEST_F(MainMenuTest, GotoDateShowsTheMonthOfTheDate) {
    // The queued keys answer the next input box; the callback checks how that box was set up
    // before it is answered.
    ModalAnswers::Queue({Typed("15 March 2026"), "Enter"}, [](mv::MBIBFormModal& box) {
        EXPECT_EQ(box.glIBTitle, "Goto Date");
        EXPECT_EQ(box.glMsgStr, "Enter Date");
        EXPECT_EQ(box.glIBMaxLen, 20);
        EXPECT_TRUE(box.glPasswordChar.trimmed().isEmpty());
        EXPECT_TRUE(box.glOnAltKeyChkKeyCodesStr.isEmpty());
        EXPECT_EQ(box.glIBWidth, 240);
        EXPECT_EQ(box.glIBGIWidth, 150);
        mvtest::SaveScreenshot(&box, "goto_date");
    });
    Choose("GoTo");
    EXPECT_EQ(mv::App().ShownDate, QDate(2026, 3, 15));
    EXPECT_EQ(Label(mv::obj::Month).Caption(), "March");
    EXPECT_EQ(Label(mv::obj::Year).Caption(), "2026");
    EXPECT_TRUE(Label(mv::obj::Today).isHidden()) << "another month with the grid shown";
    // An empty Unanswered() means the box consumed every queued key.
    EXPECT_TRUE(ModalAnswers::Unanswered().isEmpty());
}

TEST_F(MainMenuTest, GotoDateRefusesWhatIsNotADate) {
    ShowAt(QDate(2026, 5, 1));
    // Two boxes are queued: the date input, then the "Invalid Date." message, which is dismissed
    // with Enter.
    ModalAnswers::Queue({Typed("31 February 2026"), "Enter"});
    ModalAnswers::Queue({"Enter"}, [](mv::MBIBFormModal& box) { EXPECT_EQ(box.glWidth, 200); });
    Choose("GoTo");
    EXPECT_EQ(ModalAnswers::Texts(), (QStringList{"Enter Date", "Invalid Date."}));
    EXPECT_EQ(mv::App().ShownDate, QDate(2026, 5, 1));
    // Blanks, or Cancel, do nothing at all.
    for (const QStringList& keys : {QStringList{Typed("   "), "Enter"}, QStringList{Typed("3/1/2026"), "Esc"}}) {
        ModalAnswers::Clear();
        ModalAnswers::Queue(keys);
        Choose("GoTo");
        EXPECT_EQ(ModalAnswers::Texts(), QStringList{"Enter Date"});
        EXPECT_EQ(mv::App().ShownDate, QDate(2026, 5, 1));
    }
}

TEST_F(MainMenuTest, TodayPasswordHelpAndAboutRowsWork) {
    ShowAt(QDate(2024, 2, 1));
    Choose("Today");
    EXPECT_EQ(mv::App().ShownDate, QDate(2026, 1, 15));
    EXPECT_FALSE(Label(mv::obj::Today).isHidden());

    // Escape in the password box leaves the password empty.
    ModalAnswers::Queue({"Esc"}, [](mv::MBIBFormModal& box) { EXPECT_EQ(box.glIBTitle, "System Security"); });
    Choose("Password");
    EXPECT_TRUE(mv::App().Settings.PasswordText.isEmpty());

    ModalAnswers::Queue({"Enter"});
    Choose("Help");
    EXPECT_EQ(ModalAnswers::Texts().last(), "Help File Not Found.");

    Choose("About");
    ASSERT_TRUE(mv::AboutBoxIfOpen());
    EXPECT_TRUE(mv::AboutBoxIfOpen()->Label1[1]->Caption().contains(QStringLiteral(MURVANE_VERSION)));
}

TEST_F(MainMenuTest, RefreshAppliesTheTemplateAgainAndChangeTemplateListsThem) {
    // Two templates are written and loaded; index 0, "Blue Grid", is applied.
    WriteTemplates({Fields(GridJson("Blue Grid")), Fields(GridJson("Red Grid"))});
    mv::LoadTemplates();
    mv::App().CurrentTemplateIndex = 0;
    mv::ApplyTemplate();
    const QPoint templatePlace = Window().pos();
    // GridJson places the window at design (100, 50): 100 × 3 = 300 and 50 × 2.25 = 112.5, which
    // qRound makes 113.
    EXPECT_EQ(templatePlace, QPoint(100 * 3, qRound(50 * 2.25)));
    // Dragging the month name moves the whole window away from the template's place, so that
    // Refresh has something to undo.
    Drag(&Label(mv::obj::Month), QPoint(-200, 100));
    ASSERT_NE(Window().pos(), templatePlace);
    Choose("Refresh");
    EXPECT_EQ(Window().pos(), templatePlace);
    EXPECT_EQ(mv::App().Settings.CurrentTemplateName, "Blue Grid");

    Choose("Change Template");
    bool listShown = false;
    // The template list is found by its Tag "17" among all forms.
    for (mv::TForm* form : mv::AllForms())
        if (form->Tag == "17" && form->isVisible()) listShown = true;
    EXPECT_TRUE(listShown);
    mv::CloseTemplateList();
}

TEST_F(MainMenuTest, ExitUnloadsEveryWindow) {
    // The last row of the last group, reached with the keyboard.
    OpenMenu();
    ASSERT_TRUE(Menu().moFrm);
    // End goes to the last row, Import/Export, and Up then steps back to Exit, one row above it.
    QTest::keyClick(Menu().moFrm->Text1[0], Qt::Key_End);
    QTest::keyClick(Menu().moFrm->Text1[0], Qt::Key_Up);
    EXPECT_EQ(Menu().GetMenuLastCi(), mv::menu::Exit);
    QTest::keyClick(Menu().moFrm->Text1[0], Qt::Key_Return);
    EXPECT_FALSE(mv::MenuShown());
    EXPECT_FALSE(Window().IsLoaded());
    EXPECT_FALSE(Window().isVisible());
}

TEST_F(MainMenuTest, StatisticsOpensTheCountsOfTheRecords) {
    Choose("Statistics");
    EXPECT_FALSE(mv::MenuShown());
    mv::TForm* statistics = mv::StatisticsForm();
    ASSERT_TRUE(statistics);
    // Label1[1] carries the heading, and Label1[11] reads ": 0" in these fresh test data.
    EXPECT_EQ(statistics->Label1[1]->Caption(), "Total Events");
    EXPECT_EQ(statistics->Label1[11]->Caption(), ": 0");
    statistics->Unload();
    EXPECT_TRUE(ModalAnswers::Boxes().empty());
}

}  // namespace
