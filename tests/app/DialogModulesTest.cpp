// The dialog table and the reset: each dialog number routed once, and every
// module's state (windows, lists, flags, hooks, routes) gone with ResetApp,
// the table and the program's hooks back in place.
#include <QFile>
#include <QPointer>
#include <set>
#include <vector>

#include "app/DialogModules.h"
#include "base/DialogNumbers.h"
#include "core/AboutMurvane.h"
#include "core/CalendarEventFixture.h"
#include "core/CoreHooks.h"
#include "core/HelpWindow.h"
#include "forms/FormHooks.h"
#include "forms/MBIBFormModal.h"
#include "forms/StdProc1.h"
#include "lists/ListHooks.h"
#include "lists/MenuClass.h"
#include "organiser/Reminders.h"
#include "templates/Designer.h"
#include "templates/TemplateProc.h"
#include "views/ViewHooks.h"

namespace {

constexpr int kTestDialog = 99;  // a number of no module

using DialogTableTest = mvtest::AppFixture;

TEST_F(DialogTableTest, EachDialogNumberIsRegisteredOnceAndRouted) {
    std::set<int> seen;
    for (const mv::DialogLine& line : mv::DialogTable()) {
        SCOPED_TRACE(line.number);
        EXPECT_TRUE(seen.insert(line.number).second) << "registered twice";
        EXPECT_TRUE(line.handler);
        EXPECT_TRUE(mv::HasDialogHandler(line.number));
    }
    EXPECT_FALSE(seen.empty());
    EXPECT_FALSE(mv::HasDialogHandler(kTestDialog));

    // The router's table belongs to the program state: what a test changes
    // is undone by the reset, and the table's lines come back.
    const int first = mv::DialogTable().front().number;
    mv::UnregisterDialog(first);
    mv::RegisterDialog(kTestDialog, [](mv::TForm&, mv::FormEvent&) {});
    mv::ResetApp(std::make_unique<mv::FakeClock>());
    EXPECT_TRUE(mv::HasDialogHandler(first));
    EXPECT_FALSE(mv::HasDialogHandler(kTestDialog));
}

class ResetTest : public mvtest::CalendarEventFixture {};

TEST_F(ResetTest, ResetRebuildsEveryModule) {
    // Every dialog open, every module holding state of its own.
    mv::ShowMainMenu();
    ASSERT_TRUE(mv::MenuShown());
    mv::ShowAboutBox(mv::AboutVersionLine());
    QFile help(dataDir() + mv::kHelpFileName);
    ASSERT_TRUE(help.open(QIODevice::WriteOnly));
    help.write("<p>Help</p>");
    help.close();
    mv::ShowHelpFile();
    mv::ShowTemplateList();
    mv::StartClockTimer();
    mv::TheMBIBForm().glTitle = "Changed";
    struct Window {
        const char* module;
        QPointer<QObject> object;
    };
    const std::vector<Window> windows{
        {"main menu", mv::MainMenuList().moFrm.data()},  {"about box", mv::AboutBoxIfOpen()},
        {"help", mv::HelpWindowIfOpen()},                {"template bar", mv::TemplateListBar()},
        {"template list", mv::TemplateListMenu().moFrm.data()}, {"timers", &mv::TimerForm()},
        {"message box", &mv::TheMBIBForm()},
    };
    for (const Window& w : windows) ASSERT_TRUE(w.object) << w.module;
    mv::Cal().Settings.ShowGrid = 1;
    mv::ListFonts();
    ASSERT_FALSE(mv::FontList().isEmpty());
    mv::TheCoreHooks().ClearUndoHistory = [] {};
    mv::TheViewHooks().ActiveReminderCount = [] { return 7; };
    mv::TheListHooks().RescheduleTodaysReminders = [] {};
    mv::RegisterDialog(kTestDialog, [](mv::TForm&, mv::FormEvent&) {});
    // The calendar window is the program state's, not a module's.
    QPointer<mv::TForm> calendar = mv::CalendarForm();

    mv::ResetApp(std::make_unique<mv::FakeClock>());
    delete calendar.data();

    // Each module's windows went with its object.
    for (const Window& w : windows) EXPECT_FALSE(w.object) << w.module << " outlived the reset";
    // The fresh objects start over.
    EXPECT_FALSE(mv::MenuShown());
    EXPECT_FALSE(mv::MainMenuList().moFrm);
    EXPECT_FALSE(mv::AboutBoxIfOpen());
    EXPECT_FALSE(mv::HelpWindowIfOpen());
    EXPECT_FALSE(mv::TemplateListBar());
    EXPECT_FALSE(mv::TimerForm().Timer2.Exists(1));
    EXPECT_EQ(mv::TheMBIBForm().glTitle, mv::kProgramTitle);
    EXPECT_EQ(mv::Cal().Settings.ShowGrid, 0);
    EXPECT_TRUE(mv::FontList().isEmpty());
    // Hooks and routes: what was set is gone, the program's own are back.
    const auto* undo = mv::TheCoreHooks().ClearUndoHistory.target<void (*)()>();
    ASSERT_TRUE(undo);
    EXPECT_EQ(*undo, &mv::ClearUndoHistory);
    const auto* count = mv::TheViewHooks().ActiveReminderCount.target<int (*)()>();
    ASSERT_TRUE(count);
    EXPECT_EQ(*count, &mv::ActiveReminderCount);
    const auto* reschedule = mv::TheListHooks().RescheduleTodaysReminders.target<void (*)()>();
    ASSERT_TRUE(reschedule);
    EXPECT_EQ(*reschedule, &mv::RescheduleTodaysReminders);
    EXPECT_TRUE(mv::TheCoreHooks().ScheduleReminders);
    EXPECT_TRUE(mv::TheCoreHooks().ShowTemplateList);
    EXPECT_TRUE(mv::TheCoreHooks().LoadTemplates);
    EXPECT_TRUE(mv::TheCoreHooks().OpenRecordList);
    EXPECT_TRUE(mv::TheFormHooks().OpenTodayList);
    EXPECT_FALSE(mv::HasDialogHandler(kTestDialog));
    EXPECT_TRUE(mv::HasDialogHandler(mv::dlg::MainMenu));
}

}  // namespace
