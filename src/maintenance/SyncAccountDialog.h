#pragma once
// The sync account dialog (dialog 34, its pick list 35), opened by the
// settings dialog's "Sync Account": the server's address, the user, the
// password (masked), "Ask The Server" (F5), which lists the server's
// calendars and address books on a worker thread while the dialog stays
// alive, the calendar and the address book picked from those lists (F4 or a
// click on the box), the minutes between two syncs, and the server's
// certificate: checked by the system, or a self-signed one shown by its
// fingerprint, which "Trust It" accepts. Enter and Down go to the next box,
// Up to the previous one; Enter in the last box or "Accept" asks, saves
// (SyncAccountStore.h) and starts the syncs anew; Esc and "Close" leave
// without saving. An empty server address forgets the account.

namespace mv {

class MenuClass;
class TForm;
struct FormEvent;

namespace syncbox {
enum : int { Server = 1, User = 2, Password = 3, Calendar = 4, AddressBook = 5, Interval = 6, Trust = 7, Count = 7 };
}  // namespace syncbox
namespace syncbutton {
enum : int { Accept = 1, Close = 2, Ask = 3, Title = 4, CalendarList = 5, AddressBookList = 6 };
}  // namespace syncbutton
// Label1 elements that say something (the captions are 1 to 7, the colons 10 + box).
namespace synclabel {
enum : int { IntervalHint = 20, TrustCaption = 21, Certificate = 22, Status = 23, KeyHelp = 24 };
}  // namespace synclabel

void ShowSyncAccountDialog();
void CloseSyncAccountDialog();
// The router's handlers of the dialog and of its pick list.
void SyncAccountHandler(TForm& form, FormEvent& e);
void SyncAccountListHandler(TForm& form, FormEvent& e);
// The open dialog, or nullptr; its pick list (tests).
TForm* SyncAccountDialogForm();
MenuClass& SyncAccountPickList();
// True while the server is being asked.
bool SyncAccountAsking();

}  // namespace mv
