#pragma once
// The settings dialog (dialog 24): four rows, each a box, edited with the
// keys and saved after a question. Three are stored settings: "Change
// Calendar Skin Randomly" (RandomTemplate), "Default Backup Folder"
// (BackupFolder, empty for the data folder) and "Keep Calendar Always On Top"
// (AlwaysOnTop, which moves the calendar above or below the other windows at
// once); the fourth, "Start With The Desktop Session", writes or removes the
// autostart entry (Autostart.h). A yes/no box shows "Y" or "N": Y gives
// "Y", 1 toggles, any other character "N". Enter and Down go to the next
// box, Up (and Backspace at the start) to the previous one; Enter in the
// last box or "Accept" asks, then saves and closes; Esc and "Close" close
// without saving. "Sync Account" opens the account of the sync with the
// user's calendar server (SyncAccountDialog.h). Opened by the main menu's
// "Settings".

namespace mv {

class TForm;
struct FormEvent;

// The boxes (Text1 elements) and picture buttons (MVButPicture1 elements).
namespace settingsbox {
enum : int { RandomTemplate = 1, BackupFolder = 2, AlwaysOnTop = 3, StartWithSession = 4, Count = 4 };
}  // namespace settingsbox
namespace settingsbutton {
enum : int { Accept = 1, Close = 2, SyncAccount = 3, Title = 4 };
}  // namespace settingsbutton

// Opens the dialog with the stored values (closing one that is open).
void ShowSettingsDialog();
// The router's handler of dialog 24.
void SettingsHandler(TForm& form, FormEvent& e);
// Closes the dialog without saving (nothing when it is closed).
void CloseSettingsDialog();
// The open dialog, or nullptr.
TForm* SettingsDialogForm();

}  // namespace mv
