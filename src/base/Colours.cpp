/*
 * Splits and shifts colours component by component, derives a list window's colour set from one
 * back colour, and paints picture-button gradients row by row into a pixel array. Derive reads the
 * fore colour from the current scheme through App(), so the result depends on the program state of
 * the moment.
 */
#include "base/Colours.h"

#include <algorithm>
#include <array>
#include <cstdlib>

#include "base/StdProc.h"

namespace mv {

namespace {

constexpr int kGradientCeiling = 251;

void Derive(Colour base, ListColours& out) {
    const ColourParts c = SplitColor(base);
    const bool nearWhite = c.Red >= 223 && c.Green >= 223 && c.Blue >= 223;
    // Example: a base of 240,240,240 is near white and gets a highlight of 210,210,210, while
    // 100,150,200 gets 130,180,230.
    const Colour highlight = ShiftColor(nearWhite ? -30 : 30, c.Blue, c.Green, c.Red);
    const Colour highlightFore = ContrastColor(highlight);
    out = ListColours{base, highlight, highlight, App().Scheme().ForeColor, highlightFore, highlightFore,
                      ShiftColor(-40, c.Blue, c.Green, c.Red)};
}

}  // namespace

ColourParts SplitColor(Colour color) {
    return ColourParts{static_cast<int>((color >> 16) & 255), static_cast<int>((color >> 8) & 255),
                       static_cast<int>(color & 255)};
}

Colour ShiftColor(int delta, int blue, int green, int red) {
    const auto shift = [delta](int c) { return std::clamp(c + delta, 0, 255); };
    return Rgb(shift(red), shift(green), shift(blue));
}

Colour ContrastColor(Colour color) {
    const ColourParts c = SplitColor(color);
    const bool light = c.Red > 126 || c.Green > 126 || c.Blue > 126;
    // Example: 200,50,50 counts as light because its red is above 126, and gives 73,77,77. A dark
    // 50,50,50 gives 205,205,205.
    const auto flip = [light](int v) { return light ? std::abs(v - 127) : 255 - v; };
    return Rgb(flip(c.Red), flip(c.Green), flip(c.Blue));
}

void DeriveListColours(ListColours& out) { Derive(App().Scheme().BackColor, out); }

void DeriveListColours(const ColourScheme& entry, ListColours& out) {
    // Stored colours are signed: 0 is "none" and negative ones are not RGB.
    if (static_cast<qint32>(entry.BackColor) <= 0) return;
    Derive(entry.BackColor, out);
}

void FillGradient(std::span<quint32> pixels, Colour startColor, int width, int height, int firstRow,
                  int endRow, int step, int direction) {
    if (width <= 0) return;
    const ColourParts start = SplitColor(startColor);
    std::array<int, 3> value{start.Red, start.Green, start.Blue};
    const int room = kGradientCeiling - *std::max_element(value.begin(), value.end());
    // Rows per move: a start far below 251 moves slowly over a tall strip;
    // at 251 or above (room 0 or negative) the components move every row.
    int interval = 1;
    // Example: a start whose highest component is 201 leaves room 50, and a strip 100 rows tall
    // gives an interval of round(100/50) = 2 rows. When height - room is 1 or less, the interval
    // stays 1.
    if (room != 0 && height - room > 1) interval = static_cast<int>(RoundHalfEven(static_cast<double>(height) / room));
    const int sign = direction == 1 ? 1 : -1;
    std::array<int, 3> counter = value;
    const qsizetype rows = static_cast<qsizetype>(pixels.size()) / width;
    const qsizetype last = std::min<qsizetype>(endRow, rows);
    for (qsizetype row = std::max(firstRow, 0); row < last; ++row) {
        // Each component is clamped before its row is written, so a step past 251 never reaches a
        // pixel.
        for (int& v : value) v = std::clamp(v, 0, kGradientCeiling);
        const quint32 pixel = 0xFF000000u | (quint32(value[0]) << 16) | (quint32(value[1]) << 8) | quint32(value[2]);
        std::fill_n(pixels.begin() + row * width, width, pixel);
        for (size_t k = 0; k < 3; ++k) {
            counter[k] += sign;
            // The counter moves one per row in the chosen direction. Once it is `interval` away
            // from the value, the value moves by `step` and the counter restarts there. With
            // interval 2, the colour changes every second row.
            if (std::abs(counter[k] - value[k]) >= interval) {
                value[k] += step * sign;
                counter[k] = value[k];
            }
        }
    }
}

}  // namespace mv
