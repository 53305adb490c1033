#pragma once
// Colour arithmetic of buttons and lists: contrast edges, the colour set of a list
// window, the gradient of picture-button faces. Pure functions on 32-bit colours
// (red in the low byte); called by the button painters and the list engine.

#include <span>

#include "base/AppState.h"

namespace mv {

struct ColourParts {
    int Blue = 0, Green = 0, Red = 0;
};

// The three components of a colour.
ColourParts SplitColor(Colour color);
// The colour with `delta` added to each component, each kept within 0..255.
Colour ShiftColor(int delta, int blue, int green, int red);
// A colour that stands out from the given one: when any component is above
// 126 each becomes |c - 127|, else 255 - c.
Colour ContrastColor(Colour color);

// The colours of a list window. Rows on Base in Fore; column titles and the
// highlighted row on Highlight (a lighter shade, darker for near-white bases)
// in its contrast colour; lines in the darker Shade.
struct ListColours {
    Colour Base = 0;
    Colour Highlight = 0;
    Colour PromptBack = 0;  // the highlighted row: the same shade as Highlight
    Colour Fore = 0;
    Colour HighlightFore = 0;
    Colour PromptFore = 0;
    Colour Shade = 0;
};
// The colour set of the current scheme's back colour.
void DeriveListColours(ListColours& out);
// The colour set of the entry's back colour; leaves `out` unchanged when that
// is 0 or not an RGB value. Fore is always the current scheme's fore colour.
void DeriveListColours(const ColourScheme& entry, ListColours& out);

// Fills rows firstRow .. endRow - 1 of a pixel array (rows of `width` pixels,
// 0xFFRRGGBB as QImage::Format_RGB32 holds them) with a vertical gradient
// from startColor, each component moving by `step` every few rows, lighter
// for direction 1 and darker otherwise, never above 251. `height` is the
// height of the whole strip: it sets how often the components move. Rows
// outside the array are skipped.
void FillGradient(std::span<quint32> pixels, Colour startColor, int width, int height, int firstRow,
                  int endRow, int step, int direction);

}  // namespace mv
