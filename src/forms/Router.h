#pragma once
// The router: every control event of every form reaches the handler of the
// module that owns the form's dialog number. Also the message hook (wheel
// turns become Up/Down keys for the last active dialog), the drag of a
// borderless window, and the hand-over of a second program start.

#include <functional>

namespace mv {

class TForm;

// The nine arguments of a routed event. KeyCode, Shift, X and Y may be
// changed by the handler (a KeyCode of 0 swallows the key).
struct FormEvent {
    int EventCode = 0;
    int Index = 0;
    int Button = 0;
    int KeyCode = 0;
    int Shift = 0;
    double X = 0;
    double Y = 0;
    int Reserved = 0;
    int Origin = 0;
};

using DialogHandler = std::function<void(TForm& form, FormEvent& e)>;

// The router's table, part of the program state: the dialog table
// (app/DialogModules.cpp) registers every module's handler for its numbers
// whenever the program state is made fresh; tests add their own.
void RegisterDialog(int number, DialogHandler handler);
void UnregisterDialog(int number);
bool HasDialogHandler(int number);

// Sets CurrentDialog from the form's Tag and calls that dialog's handler;
// an empty Tag or a number without a handler drops the event.
void RouteFormEvent(TForm& form, FormEvent& e);
// Routes an event of that code to the first loaded form of the dialog (an
// editor or an import asks a list to reload); false when none is loaded.
bool RouteToDialog(int number, int eventCode);
// Calls a dialog's handler without touching CurrentDialog (timer ticks).
bool CallDialogHandler(int number, TForm& form, FormEvent& e);

// The message hook: an application-wide filter that turns each wheel notch
// into code 6, Index 1, KeyCode 38 (up) or 40 (down), Origin 522, routed to
// CurrentDialog through a spare form.
void InstallMessageHook();
void RemoveMessageHook();
bool MessageHookInstalled();
// Routes one wheel turn as the hook does (delta > 0 up, < 0 down).
void TrackHookProcInTForm(int delta);

// Lets the user drag a borderless window with the left button held.
void DragWindow(TForm& form);

// What a second start of the program asks of the running one: open the
// record list for today, through the hook TheFormHooks().OpenTodayList.
void OpenTodayListRequested();

}  // namespace mv
