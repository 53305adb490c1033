#pragma once
// The shape of the calendar window, free of widgets: the horizontal runs of
// opaque pixels of a captured window image, one rectangle per run, and the
// region they make. Pixels in the see-through colour RGB(192,192,192), or
// RGB(198,195,198) as a 16-bit display shows it, are left out.

#include <QImage>
#include <QRect>
#include <QRegion>
#include <vector>

#include "base/AppState.h"

namespace mv {

inline constexpr Colour kSeeThrough = Rgb(192, 192, 192);
inline constexpr Colour kSeeThrough16Bit = Rgb(198, 195, 198);

// Runs of each row, top row first and left to right: a run is a stretch of
// pixels in neither see-through colour; it ends at the first see-through
// pixel or at the last column, which is never part of a run. Each run from
// x1 up to x2 (excluded) of row y is the rectangle (x1, y, x2 - x1, 1).
// Reads the image once, row by row; any format is converted to RGB32 first.
std::vector<QRect> OpaqueRuns(const QImage& image);

// The region of the runs (rows with equal runs merged into bands). When
// there are no runs at all, the whole window: (0, 0, width, height + 1).
QRegion RegionFromRuns(const std::vector<QRect>& runs, QSize windowSize);

}  // namespace mv
