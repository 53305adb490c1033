#include "core/RegionRuns.h"

#include <algorithm>
#include <bit>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace mv {

namespace {

// A pixel of Format_RGB32 is 0xffRRGGBB; our colours are 0x00BBGGRR.
constexpr quint32 Pixel(Colour c) { return ((c & 0xff) << 16) | (c & 0xff00) | ((c >> 16) & 0xff); }
constexpr quint32 kClear = Pixel(kSeeThrough);
constexpr quint32 kClear16 = Pixel(kSeeThrough16Bit);

bool SeeThrough(quint32 pixel) {
    const quint32 p = pixel & 0xffffff;
    return p == kClear || p == kClear16;
}

// The first column from `x` on (before `end`) whose pixel is see-through
// when `seeThrough`, opaque otherwise; `end` when there is none. Most of a
// calendar is see-through and most runs are long, so eight pixels are
// compared at a time.
int NextOf(const quint32* row, int x, int end, bool seeThrough) {
#ifdef __SSE2__
    const __m128i colour = _mm_set1_epi32(0xffffff);
    const __m128i clear = _mm_set1_epi32(static_cast<int>(kClear));
    const __m128i clear16 = _mm_set1_epi32(static_cast<int>(kClear16));
    auto hits = [&](const quint32* p) {
        const __m128i c = _mm_and_si128(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p)), colour);
        return _mm_or_si128(_mm_cmpeq_epi32(c, clear), _mm_cmpeq_epi32(c, clear16));
    };
    // Two bits a pixel, set where it is see-through; `none` when no pixel is wanted.
    const int none = seeThrough ? 0 : 0xffff;
    for (; x + 8 <= end; x += 8) {
        const int bits = _mm_movemask_epi8(_mm_packs_epi32(hits(row + x), hits(row + x + 4)));
        if (bits != none) return x + std::countr_zero(static_cast<unsigned>(bits ^ none)) / 2;
    }
#endif
    while (x < end && SeeThrough(row[x]) != seeThrough) ++x;
    return x;
}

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
    const int lastColumn = image.width() - 1;
    for (int y = 0; y < image.height(); ++y) {
        const auto* row = reinterpret_cast<const quint32*>(image.constScanLine(y));
        int x = 0;
        while (x < lastColumn) {
            x = NextOf(row, x, lastColumn, false);
            if (x >= lastColumn) break;
            const int start = x;
            x = NextOf(row, x, lastColumn, true);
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
