#pragma once
// Design mode of the calendar window (dialog 2): the window shows its whole
// rectangle, every stored object says in its tooltip what can be done with
// it, and the mouse moves and stretches objects and the window. Shift+click
// and a rectangle drawn with Shift select objects, which then move as a
// group; Ctrl+F and Ctrl+B change the stacking, Ctrl+Z undoes step by step,
// Esc leaves. Positions are screen pixels measured from the top-left corner
// of the object (or the window) under the pointer, as mouse events give them.

#include <QPoint>
#include <QRect>

namespace mv {

class TForm;
struct FormEvent;

// What a press grabbed, or what the properties dialog shows: an object index
// (1 to 51), the window, or nothing.
namespace target {
enum : int { None = -1, Window = 0 };
}

// Switches the calendar window to design mode (main menu "Design Template").
void EnterDesigner();
// The router's handler for dialog 2: every mouse and key event of design mode.
void DesignerEvent(TForm& form, FormEvent& e);
// True while the calendar window is in design mode.
bool DesignerActive();

// Removes every selection mark, then selects every selectable object (true)
// or none (false). Ends any move or stretch.
void SelectAllObjects(bool select);
// Selects the object, or unselects it when it is selected and `force` is
// false; with `force` its mark is made again at the object's size. Nothing
// for objects that cannot be selected (5 to 9, 13 to 42) or hidden ones.
void ToggleSelection(int index, bool force);
bool IsSelected(int index);
// True while at least one object is selected.
bool SelectionActive();

// Records one undo step: snapshots of every selected object, or of `what`
// (an object index or target::Window) when nothing is selected.
void PushUndoStep(int what);
// Undoes the last step; with nothing left, the notice says so.
void UndoLastStep();
// Forgets every step (a template is applied).
void ClearUndoHistory();
int UndoDepth();

// Object (or window) under work, for tests and the properties dialog.
int CurrentObject();
// Places an object (screen pixels) on whole design pixels, whole on the
// window and at least a pixel in size, its selection mark and frame with it.
void PlaceObject(int index, const QRect& place);
// Shows the active frame around an object or the window; hides it for target::None.
void ShowActiveFrame(int what);

// Pure pieces of the mouse handling, in screen pixels.
// Stretch mode of a press at (x, y) on a thing of width w and height h: 0
// none; 1 left, 2 right, 3 top-left, 4 bottom-left, 5 top, 6 bottom,
// 7 top-right, 8 bottom-right.
int EdgeMode(int w, int h, int x, int y);
// The rectangle `r` stretched in `mode` with the pointer at `pointer`, the
// press at `grab` (moved to the new right or bottom edge when that edge
// moves), never smaller than `least`.
QRect StretchedRect(const QRect& r, int mode, QPoint& grab, QPoint pointer, QSize least);

}  // namespace mv
