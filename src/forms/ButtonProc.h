#pragma once
// Label buttons: a face label with a border, a caption label, an optional
// picture and a rounded frame, all of the same index, in three element sets
// (31, 32, 33). The form redraws a set-31 button DOWN on a press and UP on a
// release before routing the press and the click.

#include <QString>

#include "base/AppState.h"

namespace mv {

class TForm;

enum ButtonSet : int { KindButton = 31, KindButton3 = 32, KindButton4 = 33 };

void CreateButton(TForm& form, int index, int setKind, double left, double top, double width, double height,
                  const QString& text, Colour foreColor, Colour backColor, const QString& fontName, int fontSize,
                  int alignment, const QString& fontStyle, int pictureNumber, double pictureLeft,
                  double pictureTop, int pictureWidth, int pictureHeight, int reserved1 = 0, int reserved2 = 0);

// Places the set's frame shape inside the face rectangle (pixels): white
// for "UP", black for any other state.
void DrawButtonState(TForm& form, int index, int setKind, const QString& state, int left, int top, int width,
                     int height);
// Redraws a set-31 button in `state` using its face's current rectangle.
void DrawButtonStateOfFace(TForm& form, int index, const QString& state);

void SetButtonCaption(TForm& form, int index, const QString& setKind, const QString& caption);
void SetButtonVisible(TForm& form, int index, int setKind, bool visible);
void MoveButton(TForm& form, int index, int setKind, int left);
void UnloadButton(TForm& form, int index, int setKind);

}  // namespace mv
