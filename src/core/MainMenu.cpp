/*
 * Builds the calendar's right-click menu and runs its commands. ShowMainMenu and ShowCommandMenu
 * load rows into the one shared list engine, place it near the pointer and mark it shown.
 * MainMenuEvent takes the menu window's events and hands Enter, Esc or a press on a row to
 * RunMenuCommand, which unloads the list and passes the chosen row to the stored second-menu
 * callback, or to RunRow's switch when there is none. All state sits in one MainMenuState: the
 * shown flag, the list engine and that callback. The callback is cleared whenever the main menu
 * opens, closes or runs a command.
 */
#include "core/MainMenu.h"

#include <QCursor>
#include <utility>
#include <vector>

#include "core/AboutMurvane.h"
#include "core/CalendarEvent.h"
#include "core/CalendarWindow.h"
#include "core/CoreHooks.h"
#include "core/HelpWindow.h"
#include "core/MainMVProc.h"
#include "core/Password.h"
#include "base/Clock.h"
#include "base/Colours.h"
#include "base/DateParse.h"
#include "base/DialogNumbers.h"
#include "base/EventCodes.h"
#include "forms/MBIBFormModal.h"
#include "forms/Router.h"
#include "forms/TForm.h"
#include "lists/MenuClass.h"
#include "maintenance/BackupRestore.h"
#include "maintenance/SettingsDialog.h"
#include "maintenance/Statistics.h"
#include "maintenance/SyncAccountStore.h"
#include "maintenance/SyncRunner.h"
#include "storage/SettingsRecord.h"

namespace mv {

namespace {

constexpr Colour kMenuBase = Rgb(250, 210, 172);
constexpr Colour kMenuPrompt = Rgb(129, 220, 212);
// This is the menu width in design pixels; MenuPlace also uses it to shift the menu left.
constexpr int kMenuWidth = 110;
// This is the least height of the main menu; a command menu passes 0 and takes the height its rows
// need.
constexpr int kMenuHeight = 320;

struct MainMenuState {
    int menuShown = 0;
    MenuClass list;
    // The commands of a second menu while one is shown; empty for the main menu.
    std::function<void(int)> commands;
};

MainMenuState& State() { return Module<MainMenuState>(); }

// Where the menu opens, in design pixels: at the pointer, moved left when it
// would pass the right edge and up when it would pass the foot of the
// screen, never above 20.
QPointF MenuPlace(const QPoint& pointer, int height) {
    const ScreenMetrics& m = App().Screen;
    double x = pointer.x();
    double y = pointer.y();
    // The screen is taken as 640 x 470 design pixels. At scale 1.5 with the pointer at x 900, 900
    // + 165 exceeds 960, so x becomes 735 and left becomes 490.
    if (x + kMenuWidth * m.ScaleX > 640 * m.ScaleX) x -= kMenuWidth * m.ScaleX;
    if (y + height * m.ScaleY > 470 * m.ScaleY) y -= height * m.ScaleY;
    else y -= m.ScaleY;
    double left = x / m.ScaleX;
    double top = y / m.ScaleY;
    if (top <= 20) top = 20;
    return {left, top};
}

void ToggleLock() {
    // Any value other than 1 becomes 1, and the setting is saved at once.
    App().Settings.CalendarLocked = App().Settings.CalendarLocked == 1 ? 0 : 1;
    SaveSettings();
}

// `row` is the list engine's chosen row, read as a menu enum value; unknown rows do nothing.
void RunRow(int row) {
    switch (row) {
    case menu::ChangeTemplate: RunHook(TheCoreHooks().ShowTemplateList); break;
    case menu::DesignTemplate: RunHook(TheCoreHooks().EnterDesigner); break;
    case menu::LockTemplate: ToggleLock(); break;
    case menu::Statistics: ShowStatistics(); break;
    case menu::Refresh: ApplyTemplate(); break;
    case menu::Today: ShowMonthOf(TheClock().Today()); break;
    case menu::GoTo: GotoDate(); break;
    case menu::Password: AskPassword(1); break;
    case menu::Help: ShowHelpFile(); break;
    case menu::About: ShowAboutBox(AboutVersionLine()); break;
    case menu::Backup: BackupData(); break;
    case menu::Restore: RestoreData(); break;
    case menu::Settings: ShowSettingsDialog(); break;
    case menu::Exit: EndProgram(); break;
    case menu::ImportExport: RunHook(TheCoreHooks().ShowExchangeMenu); break;
    case menu::SyncNow: SyncNow(SyncCause::User); break;
    default: break;
    }
}

}  // namespace

MenuClass& MainMenuList() { return State().list; }

bool MenuShown() { return State().menuShown == 1; }

void CloseMainMenu() {
    State().menuShown = 0;
    // Clearing the callback here keeps a closed second menu's handler from receiving a later
    // main-menu row.
    State().commands = nullptr;
    MainMenuList().UnLoadMenuClass();
}

QStringList MainMenuRows() {
    // This order must match the menu enum. "Sync Now" is added as row 15 only while an account is
    // kept.
    QStringList rows{QStringLiteral("Change Template"),
            QStringLiteral("Design Template"),
            App().Settings.CalendarLocked == 1 ? QStringLiteral("Unlock Template") : QStringLiteral("Lock Template"),
            QStringLiteral("Statistics"),
            QStringLiteral("Refresh"),
            QStringLiteral("Today"),
            QStringLiteral("GoTo"),
            QStringLiteral("Password"),
            QStringLiteral("Backup"),
            QStringLiteral("Restore"),
            QStringLiteral("Settings"),
            QStringLiteral("Help"),
            QStringLiteral("About"),
            QStringLiteral("Exit"),
            QStringLiteral("Import/Export")};
    // With the other programs' files: the user's own server, while an account is kept.
    if (SyncAccountKept()) rows << QStringLiteral("Sync Now");
    return rows;
}

namespace {

// A menu of the main menu's look at the pointer, at least `leastHeight` high.
void ShowMenuRows(const QString& title, const QStringList& rows, const std::vector<qint32>& separators,
                  int leastHeight) {
    ColourScheme base;
    base.BackColor = kMenuBase;
    ListColours colours;
    DeriveListColours(base, colours);

    MenuClass& list = MainMenuList();
    // Any menu still loaded is unloaded first, because one engine serves both the main menu and
    // command menus.
    list.UnLoadMenuClass();

    MenuCommonData look = ListLook(colours, 4);
    look.rfPromptBackColor = kMenuPrompt;
    SetUpInMemoryList(list, look,
                      {{.Width = 70, .Title = title, .FieldName = QStringLiteral("NAME"),
                        .RowForeColor = colours.Fore, .RowBackColor = colours.Base}},
                      rows);
    // The row numbers given here are handed to the list engine as separator places.
    list.SetPromptNoWhereSeperateTodraw(separators);
    // Every command stays in view, whatever the height of this desktop's fonts.
    const int height = std::max(leastHeight, list.MenuHeightForRows(static_cast<int>(rows.size())));
    const QPointF place = MenuPlace(QCursor::pos(), height);

    GetMenuArgs args;
    // The dialog number as text ties the menu window to the router's MainMenuEvent.
    args.rfProcName = QString::number(dlg::MainMenu);
    args.rfMenuLeft = place.x();
    args.rfMenuTop = place.y();
    args.rfMenuWidth = kMenuWidth;
    args.rfMenuHeight = height;
    args.rfWantUserGetInputYN = 0;
    args.rfWantBorderYN = 1;
    args.rfShowFldOrTitleYN = 1;
    args.rfMenuBorderColor = colours.Shade;
    args.rfScrollBarColor = Rgb(222, 222, 222);
    args.rfScrollBarSize = 20;
    args.rfWantVertiLinesYN = 0;
    args.rfUseMnemonicYN = 1;
    args.rfExitOnExitButYN = 0;
    args.rfWantHorLinesYN = 0;
    args.rfPromptOnSingleFldYN = 0;
    args.rfTreatFldAsTitleYN = 1;
    args.rfDefSearchStr = QString();
    args.rfSearchInFldNo = 0;
    args.rfCurSubMenuLevel = 1;
    args.rfPromptIconDataType = QStringLiteral("NONE");
    args.rfMoveMouseOnSingleFldYN = 1;
    args.rfWantDataEntryInputYN = 0;
    args.rfSerachForChr127YN = 0;
    args.rfShowMenuShadowYN = 0;
    list.GetMenu(args);

    State().menuShown = 1;
    list.ShowMenuFormONTOP();
}

}  // namespace

void ShowMainMenu() {
    // With no callback stored, the chosen rows go to RunRow.
    State().commands = nullptr;
    ShowMenuRows(QStringLiteral("Murvane Menu"), MainMenuRows(),
                 {menu::Statistics, menu::Password, menu::Settings, menu::ImportExport}, kMenuHeight);
}

void ShowCommandMenu(const QString& title, const QStringList& rows, std::function<void(int row)> run) {
    State().commands = std::move(run);
    ShowMenuRows(title, rows, {}, 0);
}

void MainMenuEvent(TForm&, FormEvent& e) {
    // Enter and Esc are the menu's own; everything else goes to the list
    // engine, and a press on a row then chooses it.
    if (e.EventCode == ev::Text1KeyDown && (e.KeyCode == 13 || e.KeyCode == 27)) {
        RunMenuCommand(e.KeyCode);
        return;
    }
    // This is recorded before the engine takes the event, and after it the row the engine marks as
    // chosen is run as if Enter were pressed.
    const bool pressOnRow = e.EventCode == ev::Label1MouseDown || e.EventCode == ev::Image1MouseDown;
    MainMenuList().PassEventToMenu(e);
    if (pressOnRow) RunMenuCommand(13);
}

void RunMenuCommand(int key) {
    // The flag and callback are cleared for every key. Moving the callback to a local lets a
    // command that opens another menu store a new callback.
    State().menuShown = 0;
    const std::function<void(int)> commands = std::exchange(State().commands, nullptr);
    MenuClass& list = MainMenuList();
    if (key == 27) {
        list.UnLoadMenuClass();
        return;
    }
    // Any key other than 13 or 27 runs nothing and leaves the list loaded.
    if (key != 13) return;
    // The chosen row is read before the list is unloaded.
    const qint32 row = list.GetMenuLastCi();
    list.UnLoadMenuClass();
    TForm* calendar = CalendarForm();
    // Commands run only while the calendar form exists and carries the Calendar dialog tag.
    if (!calendar || calendar->TagNumber() != dlg::Calendar) return;
    if (commands) commands(row);
    else RunRow(row);
}

void GotoDate() {
    const QString text = AskCalendarLine(QStringLiteral("Goto Date"), QStringLiteral("Enter Date"), false);
    // An entry of only spaces counts as empty and does nothing.
    if (text.trimmed().isEmpty()) return;
    const std::optional<QDate> date = ParseUserDate(text);
    if (!date) {
        ShowNotice(QStringLiteral("Invalid Date."), kProgramTitle, 200);
        return;
    }
    ShowMonthOf(*date);
}

}  // namespace mv
