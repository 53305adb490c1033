#include "core/RegionRuns.h"

#include <algorithm>

namespace mv {

namespace {

// A pixel of Format_RGB32 is 0xffRRGGBB; our colours are 0x00BBGGRR.
constexpr quint32 Pixel(Colour c) { return ((c & 0xff) << 16) | (c & 0xff00) | ((c >> 16) & 0xff); }
constexpr quint32 kClear = Pixel(kSeeThrough);
constexpr quint32 kClear16 = Pixel(kSeeThrough16Bit);

bool SameRuns(const QRect* a, const QRect* b, size_t n) {
    for (size_t i = 0; i < n; ++i)
        if (a[i].left() != b[i].left() || a[i].width() != b[i].width()) return false;
    return true;
}

}  // namespace

std::vector<QRect> OpaqueRuns(const QImage& source) {
    std::vector<QRect> runs;
    if (source.isNull()) return runs;
    const QImage image = source.format() == QImage::Format_RGB32 || source.format() == QImage::Format_ARGB32
                             ? source
                             : source.convertToFormat(QImage::Format_RGB32);
    const int width = image.width();
    const int lastColumn = width - 1;
    for (int y = 0; y < image.height(); ++y) {
        const auto* row = reinterpret_cast<const quint32*>(image.constScanLine(y));
        int x = 0;
        while (x < lastColumn) {
            while (x < lastColumn) {
                const quint32 p = row[x] & 0xffffff;
                if (p != kClear && p != kClear16) break;
                ++x;
            }
            if (x >= lastColumn) break;
            const int start = x;
            while (x < lastColumn) {
                const quint32 p = row[x] & 0xffffff;
                if (p == kClear || p == kClear16) break;
                ++x;
            }
            runs.emplace_back(start, y, x - start, 1);
        }
    }
    return runs;
}

QRegion RegionFromRuns(const std::vector<QRect>& runs, QSize windowSize) {
    QRegion region;
    if (runs.empty()) {
        region = QRegion(0, 0, windowSize.width(), windowSize.height() + 1);
        return region;
    }
    // Consecutive rows with the same runs become one band of taller
    // rectangles: the same shape with far fewer rectangles.
    std::vector<QRect> bands;
    bands.reserve(runs.size());
    size_t rowStart = 0;
    size_t bandStart = 0;  // first rectangle of the band being grown in `bands`
    size_t bandCount = 0;
    int bandBottom = -2;
    while (rowStart < runs.size()) {
        const int y = runs[rowStart].y();
        size_t rowEnd = rowStart;
        while (rowEnd < runs.size() && runs[rowEnd].y() == y) ++rowEnd;
        const size_t count = rowEnd - rowStart;
        if (y == bandBottom + 1 && count == bandCount && SameRuns(&bands[bandStart], &runs[rowStart], count)) {
            for (size_t i = 0; i < count; ++i) bands[bandStart + i].setBottom(y);
        } else {
            bandStart = bands.size();
            bandCount = count;
            bands.insert(bands.end(), runs.begin() + static_cast<std::ptrdiff_t>(rowStart),
                         runs.begin() + static_cast<std::ptrdiff_t>(rowEnd));
        }
        bandBottom = y;
        rowStart = rowEnd;
    }
    region.setRects(bands.data(), static_cast<int>(bands.size()));
    return region;
}

}  // namespace mv
