#pragma once
// The main menu of the calendar (dialog 3): "Murvane Menu", opened by the
// right mouse button at the pointer, a list-engine menu of fourteen commands
// in four groups, and after them "Import/Export", whose commands (the
// organiser's records in other programs' files) open as a second menu in the
// same place, and "Sync Now" below it while a sync account is kept. Runs the
// chosen command; "Goto Date" asks for a date and shows
// its month. Owns the menu's list engine and MenuShown.

#include <QStringList>
#include <functional>

namespace mv {

class MenuClass;
class TForm;
struct FormEvent;

// Row numbers of the main menu (GetMenuLastCi). Never renumber.
namespace menu {
enum : int {
    ChangeTemplate = 0, DesignTemplate = 1, LockTemplate = 2, Statistics = 3, Refresh = 4, Today = 5, GoTo = 6,
    Password = 7, Backup = 8, Restore = 9, Settings = 10, Help = 11, About = 12, Exit = 13,
    ImportExport = 14, SyncNow = 15,
};
}  // namespace menu

// The row texts as the menu shows them now ("Unlock Template" while locked).
QStringList MainMenuRows();
// Builds the menu at the mouse pointer and shows it above all windows.
void ShowMainMenu();
// A second menu of the calendar in the main menu's place and look, titled
// `title`: the row chosen goes to `run`. Closed as the main menu is.
void ShowCommandMenu(const QString& title, const QStringList& rows, std::function<void(int row)> run);
// The router's handler for dialog 3 (the menu's own window).
void MainMenuEvent(TForm& form, FormEvent& e);
// Key 13: runs the command of the chosen row; 27: only closes the menu.
void RunMenuCommand(int key);

// 1 while the main menu is open.
bool MenuShown();
// Closes the menu (when open) and marks it closed.
void CloseMainMenu();
// The menu's list engine.
MenuClass& MainMenuList();

// "Goto Date": asks for a date and shows its month; "Invalid Date." for a
// text that is not a date; an empty entry does nothing.
void GotoDate();

}  // namespace mv
