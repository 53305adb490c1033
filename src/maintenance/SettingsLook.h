#pragma once
// The look the settings dialog and the sync account dialog share: captions
// level with their boxes, the boxes in colour scheme 1, the green picture
// buttons, the frame with its title button, the etched line and the logo.

#include <QPointer>
#include <QString>

#include "base/Colours.h"

namespace mv {

class MTextBox;
class TForm;
class TypeOver;
struct FormEvent;

inline constexpr const char* kSettingsFont = "MS SANS SERIF";
inline constexpr Colour kSettingsButtonFace = Rgb(140, 166, 107);

// A caption: 10 points stands level with a box's text, smaller ones are hints.
void SettingsLabel(TForm& form, int index, double left, double top, double width, const QString& text, int size);
// A row: its caption (Label1 `box`), its colon at `boxLeft` - 7 (Label1
// `firstColon` + `box`) and a bold box (Text1 `box`) at `boxLeft`.
struct SettingsRowSpec {
    int box;
    double top;
    const char* caption;
    double width;
    int maxLength;  // 0: no limit
};
void SettingsRow(TForm& form, const SettingsRowSpec& row, int firstColon, double boxLeft);
// A picture button; the title button (`title` true) is drawn flat across the frame.
void SettingsButton(TForm& form, int index, double left, double top, double width, const QString& caption,
                    bool title = false);
// Redraws a pressed or released button (MouseDown / MouseUp).
void PressSettingsButton(TForm& form, int index, bool down);
// The frame: the border and the title button `titleIndex` across the top.
void SettingsFrame(TForm& form, int titleIndex, double width, double height, const QString& title);
// Once the controls stand: the border above them, the background, the place
// on the grid, and the stacking the calendar keeps.
void PlaceSettingsForm(TForm& form, double left, double top, double width, double height);
// A box that lost the focus back in the dialog's colours.
void RestSettingsBox(MTextBox& box);

// Shows the built dialog in front, the logo under its line at `lineTop`.
void ShowSettingsForm(TForm& form, double lineTop);
// Lets the dialog go. It may close from inside one of its own events: it
// routes nothing more and goes once that event is over.
void LetSettingsFormGo(QPointer<TForm>& form);
// The events of boxes and buttons both dialogs share: type-over as a box is
// entered, its colours back as it is left, a button drawn as it is pressed
// and let go (all but the title). True when `e` was one of them.
bool SettingsFormEvent(TForm& form, FormEvent& e, MTextBox* box, TypeOver& typeOver, int titleButton);

// The keys both dialogs share. Gives the box the focus at its start, ready
// to be typed over.
void FocusSettingsBox(MTextBox* box, TypeOver& typeOver);
enum class SettingsKey { Done, Close, Accept, Typed };
// A key in `box`: Esc closes; Enter (after a yes/no box says "Y" or "N")
// and Down go to `next`, Up and Backspace at the start to `previous`; Enter
// without a next box accepts; a character decides a yes/no box. Typed: a key
// for the box itself, left to the caller (type-over, its own filters).
SettingsKey SettingsBoxKey(FormEvent& e, MTextBox* box, TypeOver& typeOver, bool yesNo, MTextBox* previous,
                           MTextBox* next);

}  // namespace mv
