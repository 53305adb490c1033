#pragma once
// The property sheet of design mode (dialog 4): a right click on a calendar
// object shows its position, font, colours, text or picture, border,
// transparency and visibility; a right click on the window background shows
// the template settings. One dialog, rebuilt for each target. Every change
// is applied at once, to the whole selection when there is one, and recorded
// for undo. Its buttons switch to another object, save the template, close
// the sheet and leave the designer. Three pick lists belong to it: the
// objects (dialog 5), the fonts (6) and the sizes (7).

#include <QString>
#include <QStringList>

namespace mv {

class MenuClass;
class TForm;
struct FormEvent;

// Builds and shows the dialog for an object index or target::Window.
void ShowProperties(int what);
// Unloads the pick lists, clears the selection and unloads the dialog.
void CloseProperties();
// True while the dialog is shown; the target it shows (target::None when closed).
bool PropertiesOpen();
int PropertiesTarget();
// After a move or stretch of `index`: the position fields follow when the
// dialog shows that object.
void RefreshPositionFields(int index);

// The router's handlers: the dialog (4) and its pick lists (5, 6, 7).
void PropertiesEvent(TForm& form, FormEvent& e);
void PropertyListEvent(TForm& form, FormEvent& e);

// How a change reaches ApplyProperty: a typed field (text boxes 1 to 6), a
// check box (1 to 3), an option button (1 to 17), a chosen font name or
// size, or a colour (buttons 4, 5 and 11).
enum class PropertyKind { Typed, Check, Option, FontName, FontSize, Colour };
// Applies one change to the selection or to the target, recording undo.
void ApplyProperty(int control, PropertyKind kind, const QString& text);

// The dialog's title for an object index ("Month" ... "Template" for 52).
QString ObjectName(int index);
// The font names offered: the system's fonts with those the templates and
// the calendar use, sorted.
QStringList OfferedFonts();

// For inspection: the dialog and its three lists.
TForm* PropertiesForm();
MenuClass& ObjectList();
MenuClass& FontNameList();
MenuClass& FontSizeList();

}  // namespace mv
