#pragma once
// Label buttons: a face label with a border, a caption label, an optional
// picture and a rounded frame, all of the same index, in three element sets
// (31, 32, 33). The form redraws a set-31 button DOWN on a press and UP on a
// release before routing the press and the click.

#include <QString>

#include "base/AppState.h"

namespace mv {

class TForm;

// The element sets of label buttons, each with its own four arrays
// (ButLabel, ButTextLabel, ButImage, ButShape 1, 3 and 4). Never renumber.
enum class ButtonSet : int { Set1 = 31, Set3 = 32, Set4 = 33 };

// One label button for CreateButton, named field by field:
//     CreateButton(form, {.Set = ButtonSet::Set1, .Index = 1, .Left = 10, .Top = 10, .Width = 40, .Height = 16,
//                         .Text = "OK", .BackColor = kSilver, .FontName = "ARIAL", .FontSize = 8, .Alignment = 2});
// Positions and sizes are design-grid units, the picture's size pixels. A
// field left out is neutral: no caption, colour 0, the default face,
// left-aligned, plain, no picture.
struct ButtonSpec {
    ButtonSet Set = ButtonSet::Set1;  // a number outside the sets creates nothing
    int Index = 0;                    // 1 and up; every piece of the button shares it
    double Left = 0, Top = 0, Width = 0, Height = 0;
    QString Text{};
    Colour ForeColor = kBlack;
    Colour BackColor = kBlack;
    QString FontName{};
    int FontSize = 0;   // points before scaling
    int Alignment = 0;  // 0 left, 1 right, 2 centre
    QString FontStyle{};  // digits bold, underline, italic
    int PictureNumber = 0;  // a skin picture from 101 up; below: no picture
    double PictureLeft = 0, PictureTop = 0;  // grid offsets from the face's top-left corner
    int PictureWidth = 0, PictureHeight = 0;
};

// Builds and shows a button in the state "UP".
void CreateButton(TForm& form, const ButtonSpec& spec);

// Places the set's frame shape inside the face rectangle (pixels): white
// for "UP", black for any other state.
void DrawButtonState(TForm& form, int index, ButtonSet set, const QString& state, int left, int top, int width,
                     int height);
// Redraws a set-31 button in `state` using its face's current rectangle.
void DrawButtonStateOfFace(TForm& form, int index, const QString& state);

// `setKind` is the set's number as text ("31").
void SetButtonCaption(TForm& form, int index, const QString& setKind, const QString& caption);
void SetButtonVisible(TForm& form, int index, ButtonSet set, bool visible);
// Moving and unloading apply to Set1 buttons only.
void MoveButton(TForm& form, int index, ButtonSet set, int left);
void UnloadButton(TForm& form, int index, ButtonSet set);

}  // namespace mv
