#pragma once
// The look the settings dialog and the sync account dialog share: captions
// level with their boxes, the boxes in colour scheme 1, the green picture
// buttons, the frame with its title button, the etched line and the logo.

#include <QString>

#include "base/Colours.h"

namespace mv {

class MTextBox;
class TForm;

inline constexpr const char* kSettingsFont = "MS SANS SERIF";
inline constexpr Colour kSettingsButtonFace = Rgb(140, 166, 107);

// A caption: 10 points stands level with a box's text, smaller ones are hints.
void SettingsLabel(TForm& form, int index, double left, double top, double width, const QString& text, int size);
// A caption, its colon at `boxLeft` - 7 (Label1 `colonIndex`) and a bold box (Text1 `box`).
void SettingsRow(TForm& form, int box, int captionIndex, int colonIndex, double top, const QString& caption,
                 double boxLeft, double boxWidth, int maxLength);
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

}  // namespace mv
