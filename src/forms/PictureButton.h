#pragma once
// Picture buttons: an MVButPicture1 element (control kind 29) painted as a
// button on its persistent image, raised ("UP") or pressed ("DOWN"). The face
// is a vertical gradient with a darker band at the bottom, rendered once into
// a one-pixel strip that later buttons reuse, then stretched. The caption is
// the element's Tag. Dialogs paint "DOWN" on code 156, "UP" on code 59 and
// act on code 58; title bars are painted "UP" once when built.

#include <QString>

#include "base/AppState.h"

namespace mv {

class MPicture;
class TForm;

// Paints `button` (element `index` of form.MVButPicture1 when `button` is
// null). "DOWN" only redraws the edges, black and two pixels wide on the left
// and top, and keeps the face; any other state repaints the face from
// `baseColor`. `shadowRows` is the height of the darker band (below 1 counts
// as 10, above 21 as 22, 1 gives none); `rerender` 0 reuses the cached strip
// whatever its colour; `direction` 1 lightens towards the bottom; `iconNumber`
// 101 or 102 combines that bitmap with the middle of the face by AND;
// `noCaption` 1 leaves the caption out.
void DrawPictureButton(MPicture* button, Colour baseColor, const QString& state, int shadowRows, int rerender,
                       int index, TForm& form, int direction, int iconNumber, int noCaption);

// Writes the element's caption (its Tag) centred in its own font, in
// `foreColor`, over what is already painted.
void DrawButtonCaption(MPicture* button, Colour foreColor);

}  // namespace mv
