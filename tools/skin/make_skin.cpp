// Draws the program's skin pictures, button bitmap and icons with QPainter
// and writes them as PNGs into the folder given on the command line
// (assets/skin). One calm palette for all of them: slate ink, a soft blue,
// warm paper and a terracotta accent.

#include <QFont>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <QDir>
#include <cmath>
#include <cstdio>
#include <functional>

namespace {

// Shared palette: every picture below reads these constants directly, so a change here recolours
// every output that uses them.
const QColor kInk(43, 58, 74);
const QColor kSlate(74, 111, 165);
const QColor kSlateDark(52, 80, 122);
const QColor kMist(157, 180, 200);
const QColor kPaper(251, 248, 241);
const QColor kSand(244, 238, 220);
const QColor kTerracotta(200, 85, 61);
const QColor kSage(122, 158, 126);
const QColor kGold(224, 180, 90);

// Uses premultiplied ARGB so the default transparent ground keeps its alpha in the saved PNG.
// Callers that pass a colour get an opaque ground instead.
QImage Canvas(int w, int h, const QColor& fill = Qt::transparent) {
    QImage img(w, h, QImage::Format_ARGB32_Premultiplied);
    img.fill(fill);
    return img;
}

// Each picture that draws curves, gradients or text calls this right after opening its painter.
// Without it, edges and glyphs come out jagged at these small sizes.
void Smooth(QPainter& p) {
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.setRenderHint(QPainter::TextAntialiasing);
}

// Prints one line per file, either "wrote" or "FAILED" with the path and size. It returns the
// result so main can combine the outcomes of all saves.
bool Save(const QImage& img, const QString& path) {
    const bool ok = img.save(path, "PNG");
    std::printf("%s %s (%dx%d)\n", ok ? "wrote" : "FAILED", qPrintable(path), img.width(), img.height());
    return ok;
}

// A triangle with softly rounded corners: the same brush stroked with a
// round join over the fill, and a fine light edge along its upper sides.
void RoundedTriangle(QPainter& p, const QPolygonF& tri, const QBrush& fill, qreal round) {
    // Closing the subpath lets the round join apply at the first corner as well. The pen is as
    // wide as `round` and uses the fill brush, so the stroke pushes each edge out by round/2 and
    // rounds every corner. With the icons' 1.8, the triangle grows by 0.9 px.
    QPainterPath path;
    path.addPolygon(tri);
    path.closeSubpath();
    p.setPen(QPen(fill, round, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(fill);
    p.drawPath(path);
}

// An arrow picture: a slate triangle pointing along `angle` (0 right, 90 down,
// 180 left, 270 up), centred in a w x h picture with a transparent ground.
// The shading runs from top to bottom whichever way the arrow points.
QImage ArrowPicture(int w, int h, int angle, qreal length, qreal breadth, qreal round) {
    QImage img = Canvas(w, h);
    QPainter p(&img);
    Smooth(p);
    // The angle goes to radians. `d` is the unit vector along the arrow and `n` is perpendicular
    // to it. Qt's y axis points down, so at 90 degrees d = (0, 1) and the tip points down.
    const qreal rad = angle * M_PI / 180.0;
    const QPointF d(std::cos(rad), std::sin(rad)), n(-d.y(), d.x());
    const QPointF c(w / 2.0, h / 2.0);
    // The tip sits half a length ahead of the centre. The two base corners sit half a length
    // behind, each breadth/2 to one side. For up.png (25 x 27, 270 degrees, length 11.5, breadth
    // 15): c = (12.5, 13.5), tip (12.5, 7.75), base corners (5, 19.25) and (20, 19.25).
    const QPolygonF tri{c + d * (length / 2), c - d * (length / 2) + n * (breadth / 2),
                        c - d * (length / 2) - n * (breadth / 2)};
    // The gradient is vertical and spans only the triangle's bounding box. Its x stays fixed
    // whatever the angle, so every direction gets the same light-top, dark-bottom shading across
    // its full height.
    const QRectF box = tri.boundingRect();
    QLinearGradient g(QPointF(0, box.top()), QPointF(0, box.bottom()));
    g.setColorAt(0, kSlate.lighter(108));
    g.setColorAt(1, kSlateDark);
    RoundedTriangle(p, tri, g, round);
    return img;
}

// A 363 x 12 strip. The gradient covers every pixel, so the paper fill only shows where the
// gradient is partly transparent, and it is not.
QImage StripPicture() {
    // A quiet linen band: light at the top, a shade darker below, a fine
    // highlight and shadow. Any ten rows of it tile into a band texture.
    QImage img = Canvas(363, 12, kPaper);
    QPainter p(&img);
    QLinearGradient g(0, 0, 0, 12);
    g.setColorAt(0.0, QColor(252, 250, 245));
    g.setColorAt(0.15, QColor(246, 241, 229));
    g.setColorAt(0.85, QColor(234, 226, 208));
    g.setColorAt(1.0, QColor(214, 204, 182));
    p.fillRect(img.rect(), g);
    // One-pixel lines at rows 1 and 10 run across the full width (x 0 to 362). The first is a
    // translucent white highlight, the second a translucent shadow.
    p.setPen(QColor(255, 255, 255, 200));
    p.drawLine(0, 1, 362, 1);
    p.setPen(QColor(200, 188, 164, 160));
    p.drawLine(0, 10, 362, 10);
    return img;
}

// A small wall-calendar glyph: white page, terracotta header, rings and a
// grid of ink dots with one day marked.
void CalendarGlyph(QPainter& p, const QRectF& r) {
    // All sizes scale from the rectangle, so the glyph keeps its proportions at any size. The page
    // starts 8% down, which leaves room for the rings to rise above it.
    const qreal w = r.width(), h = r.height();
    const QRectF page = r.adjusted(0, h * 0.08, 0, 0);
    // The outline is never thinner than 1 px. For the logo's 29-px width, w/22 gives about 1.3.
    p.setPen(QPen(kInk, std::max(1.0, w / 22)));
    p.setBrush(Qt::white);
    p.drawRoundedRect(page, w * 0.1, w * 0.1);
    // The header covers the top 28% of the page. A rounded rectangle joined with a plain rectangle
    // over its lower half rounds only the top corners, and simplified() merges the two into one
    // outline.
    const QRectF header(page.left(), page.top(), page.width(), page.height() * 0.28);
    QPainterPath head;
    head.addRoundedRect(header, w * 0.1, w * 0.1);
    QPainterPath square;
    square.addRect(header.adjusted(0, header.height() / 2, 0, 0));
    p.setBrush(kTerracotta);
    p.drawPath(head.united(square).simplified());
    // Binder rings.
    p.setPen(Qt::NoPen);
    p.setBrush(kInk);
    // Two rings at 30% and 70% of the page width. Each starts at r.top(), above the page, and
    // reaches 20% of the height, so it crosses the page's top edge.
    for (qreal fx : {0.3, 0.7})
        p.drawRoundedRect(QRectF(page.left() + page.width() * fx - w * 0.05, r.top(), w * 0.1, h * 0.2), w * 0.05,
                          w * 0.05);
    // Days: 4 x 3 dots, one marked.
    const QRectF grid(page.left() + w * 0.14, header.bottom() + h * 0.1, page.width() - w * 0.28,
                      page.bottom() - header.bottom() - h * 0.2);
    // Dot centres divide the grid by cols-1 and rows-1, so the outer dots sit exactly on the
    // grid's edges. Column 2 of 4, for example, lands at two thirds of the width.
    const int cols = 4, rows = 3;
    const qreal dot = w * 0.1;
    for (int row = 0; row < rows; ++row)
        for (int col = 0; col < cols; ++col) {
            const QPointF c(grid.left() + grid.width() * col / (cols - 1), grid.top() + grid.height() * row / (rows - 1));
            // The single marked dot is 1.6 times the normal size and terracotta. Its corner radius
            // stays a quarter of its size, the same ratio as the other dots.
            const bool marked = row == 1 && col == 2;
            p.setBrush(marked ? kTerracotta : kInk);
            const qreal s = marked ? dot * 1.6 : dot;
            p.drawRoundedRect(QRectF(c.x() - s / 2, c.y() - s / 2, s, s), s * 0.25, s * 0.25);
        }
}

// Lowers the pixel size one step at a time until the measured advance fits maxWidth or the size
// reaches 6. The loop therefore always ends. The measurement includes the absolute letter spacing,
// and the size is truncated to an integer on each pass.
QFont FitFont(QString family, int weight, qreal pixelSize, const QString& text, qreal maxWidth, qreal spacing = 0) {
    QFont f(family);
    f.setWeight(static_cast<QFont::Weight>(weight));
    f.setLetterSpacing(QFont::AbsoluteSpacing, spacing);
    for (;;) {
        f.setPixelSize(static_cast<int>(pixelSize));
        if (QFontMetricsF(f).horizontalAdvance(text) <= maxWidth || pixelSize <= 6) return f;
        pixelSize -= 1;
    }
}

// The glyph fills the left 29 x 31 box. The text starts at x 38–39 and is fitted to at most 72 px,
// so it stays within the 111-px width.
QImage LogoPicture() {
    // Painted onto dialogs with a bitwise AND, so the ground is white (it
    // lets the dialog show through) and the drawing keeps to dark ink and
    // the terracotta accent, which survive the combination.
    QImage img = Canvas(111, 38, Qt::white);
    QPainter p(&img);
    Smooth(p);
    CalendarGlyph(p, QRectF(3.5, 3.5, 29, 31));
    // The upper line is small, spaced-out sans; the lower line is a larger serif. Each starts from
    // its preferred size and shrinks only if it is too wide.
    const QString small = "TOLVENMARK", big = "Murvane";
    QFont top = FitFont("DejaVu Sans", QFont::Bold, 9, small, 70, 1.2);
    QFont name = FitFont("DejaVu Serif", QFont::Bold, 19, big, 72);
    p.setPen(kTerracotta);
    p.setFont(top);
    p.drawText(QPointF(39, 13), small);
    p.setPen(kInk);
    p.setFont(name);
    p.drawText(QPointF(38, 32), big);
    return img;
}

// ---- the about picture -------------------------------------------------------

QPainterPath Hill(const QList<QPointF>& ridge, qreal bottom) {
    // A smooth ridge through the points, closed down to `bottom`.
    QPainterPath path(QPointF(ridge.first().x(), bottom));
    // The path rises straight from `bottom` to the first ridge point. It expects at least one
    // point, since first() and last() are read unchecked.
    path.lineTo(ridge.first());
    // Each segment is a cubic whose two control points both sit at the midpoint's x, one at each
    // end's height. The curve therefore leaves and arrives horizontally, so peaks and valleys are
    // flat and neighbouring segments join smoothly.
    for (int i = 1; i < ridge.size(); ++i) {
        const QPointF a = ridge[i - 1], b = ridge[i];
        const qreal mx = (a.x() + b.x()) / 2;
        path.cubicTo(QPointF(mx, a.y()), QPointF(mx, b.y()), b);
    }
    path.lineTo(QPointF(ridge.last().x(), bottom));
    path.closeSubpath();
    return path;
}

// The sky covers rows 0 to 300 exactly, where Desk takes over. The sun's glow is a radius-120 disc
// whose gradient fades to zero alpha at its rim, so it has no visible edge.
void Landscape(QPainter& p, int w) {
    // Sky: warm paper at the top (the about box writes black text there),
    // a pale blue towards the horizon.
    QLinearGradient sky(0, 0, 0, 300);
    sky.setColorAt(0.0, QColor(250, 246, 236));
    sky.setColorAt(0.45, QColor(238, 238, 232));
    sky.setColorAt(1.0, QColor(205, 221, 232));
    p.fillRect(QRectF(0, 0, w, 300), sky);
    // A low sun with a soft glow.
    QRadialGradient glow(QPointF(118, 222), 120);
    glow.setColorAt(0.0, QColor(246, 214, 160, 170));
    glow.setColorAt(1.0, QColor(246, 214, 160, 0));
    p.setPen(Qt::NoPen);
    p.setBrush(glow);
    p.drawEllipse(QPointF(118, 222), 120, 120);
    p.setBrush(QColor(243, 206, 142));
    p.drawEllipse(QPointF(118, 222), 30, 30);
    // Soft clouds in the open sky to the right and left.
    auto cloud = [&](QPointF at, qreal size) {
        p.setBrush(QColor(255, 255, 255, 120));
        p.drawRoundedRect(QRectF(at.x() - size * 1.6, at.y(), size * 3.2, size * 0.7), size * 0.35, size * 0.35);
        p.drawEllipse(at + QPointF(-size * 0.6, size * 0.05), size * 0.55, size * 0.5);
        p.drawEllipse(at + QPointF(size * 0.25, -size * 0.1), size * 0.75, size * 0.68);
    };
    cloud(QPointF(500, 92), 26);
    cloud(QPointF(88, 128), 20);
    // Hills of the mark, three ranges fading into the distance.
    p.setBrush(QColor(184, 201, 214));
    p.drawPath(Hill({{0, 236}, {90, 214}, {210, 232}, {330, 204}, {460, 226}, {601, 208}}, 320));
    p.setBrush(QColor(152, 178, 193));
    p.drawPath(Hill({{0, 258}, {120, 240}, {250, 262}, {380, 236}, {500, 256}, {601, 242}}, 320));
    p.setBrush(QColor(128, 160, 142));
    p.drawPath(Hill({{0, 284}, {150, 266}, {300, 288}, {430, 270}, {601, 286}}, 320));
    // Two birds.
    p.setPen(QPen(QColor(90, 106, 122), 1.4, Qt::SolidLine, Qt::RoundCap));
    p.setBrush(Qt::NoBrush);
    // Each bird is two quadratic curves meeting at its point, wings spanning 6 px either side.
    // There is no brush, so only the stroke shows.
    for (const QPointF& b : {QPointF(552, 150), QPointF(570, 158), QPointF(538, 162)}) {
        QPainterPath bird(b + QPointF(-6, -2));
        bird.quadTo(b + QPointF(-3, -5), b);
        bird.quadTo(b + QPointF(3, -5), b + QPointF(6, -2));
        p.drawPath(bird);
    }
}

// The wood starts at y 302. A 3-px light edge from y 300 overlaps the wood's first row and forms
// the desk's front lip.
void Desk(QPainter& p, int w, int h) {
    QLinearGradient wood(0, 300, 0, h);
    wood.setColorAt(0.0, QColor(206, 170, 128));
    wood.setColorAt(1.0, QColor(170, 128, 90));
    p.setPen(Qt::NoPen);
    p.fillRect(QRectF(0, 302, w, h - 302), wood);
    p.fillRect(QRectF(0, 300, w, 3), QColor(228, 200, 162));
    // Faint grain.
    p.setPen(QPen(QColor(150, 110, 76, 40), 1));
    // Six faint grain curves, 13 px apart, from y 322 to 387. Each spans the full width with a
    // slight wave.
    for (int i = 0; i < 6; ++i) {
        const qreal y = 322 + i * 13;
        QPainterPath grain(QPointF(0, y));
        grain.cubicTo(QPointF(w * 0.3, y - 4), QPointF(w * 0.6, y + 5), QPointF(w, y - 1));
        p.drawPath(grain);
    }
}

// Draws a circle of radius width/2 at the origin after translating to the rectangle's centre,
// scaled vertically by height/width so it fills `r`. For 240 x 34 the scale is about 0.14, giving
// a 120 by 17 ellipse. save/restore keeps the transform from leaking to later drawing.
void Shadow(QPainter& p, const QRectF& r) {
    QRadialGradient g(r.center(), r.width() / 2);
    g.setColorAt(0.0, QColor(60, 40, 20, 90));
    g.setColorAt(1.0, QColor(60, 40, 20, 0));
    p.setPen(Qt::NoPen);
    p.setBrush(g);
    p.save();
    p.translate(r.center());
    p.scale(1.0, r.height() / r.width());
    p.drawEllipse(QPointF(0, 0), r.width() / 2, r.width() / 2);
    p.restore();
}

void DeskCalendar(QPainter& p) {
    // The page's bottom at 324 lies below the desk top at 300, so the calendar stands on the desk.
    // The easel copy, offset by (7, 6), is drawn first so the page covers all but its edge.
    const QRectF page(318, 156, 186, 168);
    Shadow(p, QRectF(300, 306, 240, 34));
    // The easel behind the page.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(96, 112, 128));
    p.drawRoundedRect(page.translated(7, 6), 8, 8);
    // Page.
    p.setBrush(kPaper);
    p.setPen(QPen(QColor(200, 192, 176), 1));
    p.drawRoundedRect(page, 8, 8);
    // Header band.
    QPainterPath head;
    // The 42-px header is a rounded rectangle joined with a plain rectangle over its lower 21 px.
    // Only the top corners stay round where the header meets the page body.
    head.addRoundedRect(QRectF(page.left(), page.top(), page.width(), 42), 8, 8);
    QPainterPath low;
    low.addRect(QRectF(page.left(), page.top() + 21, page.width(), 21));
    QLinearGradient band(0, page.top(), 0, page.top() + 42);
    band.setColorAt(0, QColor(214, 102, 76));
    band.setColorAt(1, kTerracotta);
    p.setPen(Qt::NoPen);
    p.setBrush(band);
    p.drawPath(head.united(low).simplified());
    // Binder rings over the top edge.
    for (int i = 0; i < 5; ++i) {
        // Five rings 31.5 px apart, from x 348 to 474, within the page's 318 to 504. Each gets a
        // dark hole first, then a metal loop from 8 px above the page to 10 px inside it, drawn
        // over the hole.
        const qreal x = page.left() + 30 + i * 31.5;
        p.setBrush(QColor(60, 70, 82));
        p.drawEllipse(QPointF(x, page.top() + 9), 3.2, 3.2);
        QLinearGradient metal(x - 3, 0, x + 3, 0);
        metal.setColorAt(0, QColor(150, 158, 168));
        metal.setColorAt(0.5, QColor(236, 238, 242));
        metal.setColorAt(1, QColor(128, 136, 146));
        p.setBrush(metal);
        p.drawRoundedRect(QRectF(x - 2.5, page.top() - 8, 5, 18), 2.5, 2.5);
    }
    // Week-day tabs in the header: small light bars instead of names.
    p.setBrush(QColor(255, 255, 255, 170));
    // Seven 22-px cells and six 3.5-px gaps take 175 px. Centring them in the 186-px page gives
    // gridLeft = 318 + 5.5 = 323.5. Each tab is inset 6 px on both sides, leaving a 10-px bar.
    const qreal cellW = 22, gap = 3.5, gridLeft = page.left() + (page.width() - 7 * cellW - 6 * gap) / 2;
    for (int c = 0; c < 7; ++c)
        p.drawRoundedRect(QRectF(gridLeft + c * (cellW + gap) + 6, page.top() + 28, cellW - 12, 4), 2, 2);
    // Day cells: five weeks, a few carrying events, one marked as today.
    const qreal cellH = 17.5, gridTop = page.top() + 53;
    for (int r = 0; r < 5; ++r)
        for (int c = 0; c < 7; ++c) {
            // Day 0 falls in column 2. Cells in row 0, columns 0–1 go negative and are skipped, as
            // is any index of 30 or more, so exactly 30 cells appear. Row 2, column 4 gives 14 + 4
            // - 2 = 16, the ringed cell.
            const int day = r * 7 + c - 2;  // the month starts on a Tuesday
            if (day < 0 || day >= 30) continue;
            const QRectF cell(gridLeft + c * (cellW + gap), gridTop + r * (cellH + 4), cellW, cellH);
            // Only the first and last columns get the warmer weekend tint.
            const bool weekend = c == 0 || c == 6;
            p.setPen(Qt::NoPen);
            p.setBrush(weekend ? QColor(238, 226, 214) : QColor(233, 229, 218));
            p.drawRoundedRect(cell, 3.5, 3.5);
            // The 10.5 radius is larger than half the 17.5-px cell height, so the ring overhangs
            // the cell and stands out.
            if (day == 16) {
                p.setBrush(Qt::NoBrush);
                p.setPen(QPen(kTerracotta, 2.2));
                p.drawEllipse(cell.center(), 10.5, 10.5);
            }
            QColor dot;
            // Six days carry an event dot, in three colours: two days each. All other cells leave
            // `dot` invalid and get no dot.
            if (day == 4 || day == 19) dot = kSage;
            else if (day == 9 || day == 23) dot = kSlate;
            else if (day == 12 || day == 27) dot = kGold;
            if (dot.isValid()) {
                p.setPen(Qt::NoPen);
                p.setBrush(dot);
                p.drawEllipse(cell.center(), 3.2, 3.2);
            }
        }
}

void Planner(QPainter& p) {
    const QRectF book(150, 198, 104, 128);
    Shadow(p, QRectF(136, 312, 150, 26));
    // Pages seen at the right edge.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(236, 230, 214));
    p.drawRoundedRect(book.adjusted(6, 4, 5, -3), 4, 4);
    p.setPen(QPen(QColor(205, 196, 178), 0.8));
    for (int i = 0; i < 4; ++i) p.drawLine(QPointF(book.right() + 1 + i, book.top() + 8), QPointF(book.right() + 1 + i, book.bottom() - 6));
    // Cover.
    QLinearGradient cover(book.topLeft(), book.bottomRight());
    cover.setColorAt(0, QColor(86, 124, 178));
    cover.setColorAt(1, kSlateDark);
    p.setPen(Qt::NoPen);
    p.setBrush(cover);
    p.drawRoundedRect(book, 5, 5);
    // Spine.
    p.setBrush(QColor(40, 62, 96));
    // The rounded spine is squared off on its inner side by the plain fill from x+9 to x+14. This
    // leaves only the outer corners round.
    p.drawRoundedRect(QRectF(book.left(), book.top(), 14, book.height()), 5, 5);
    p.fillRect(QRectF(book.left() + 9, book.top(), 5, book.height()), QColor(40, 62, 96));
    // Label plate with ruled lines.
    p.setBrush(kPaper);
    const QRectF plate(book.left() + 28, book.top() + 24, 56, 34);
    p.drawRoundedRect(plate, 3, 3);
    p.setPen(QPen(QColor(160, 170, 182), 1.2, Qt::SolidLine, Qt::RoundCap));
    for (int i = 0; i < 3; ++i)
        p.drawLine(QPointF(plate.left() + 8, plate.top() + 10 + i * 8), QPointF(plate.right() - (i == 2 ? 22 : 8), plate.top() + 10 + i * 8));
    // Elastic band and ribbon.
    p.setPen(Qt::NoPen);
    // A 5-px dark band 16 px in from the right edge forms the elastic. The ribbon below is 8 px
    // wide, hangs 16 px under the cover and has a notch cut up to 10 px at its middle.
    p.fillRect(QRectF(book.right() - 16, book.top(), 5, book.height()), QColor(30, 40, 52));
    p.setBrush(kTerracotta);
    QPainterPath ribbon(QPointF(book.left() + 60, book.bottom() - 2));
    ribbon.lineTo(QPointF(book.left() + 60, book.bottom() + 14));
    ribbon.lineTo(QPointF(book.left() + 64, book.bottom() + 10));
    ribbon.lineTo(QPointF(book.left() + 68, book.bottom() + 14));
    ribbon.lineTo(QPointF(book.left() + 68, book.bottom() - 2));
    ribbon.closeSubpath();
    p.drawPath(ribbon);
}

void PencilCup(QPainter& p) {
    const QRectF cup(270, 262, 40, 62);
    Shadow(p, QRectF(258, 314, 68, 16));
    // Pencils first, the cup hides their lower ends.
    struct Pencil { qreal x, top, tilt; QColor colour; };
    const Pencil pencils[] = {{278, 228, -7, kTerracotta}, {290, 218, 2, kGold}, {301, 232, 9, kSage}};
    // Each pencil is drawn in its own frame, with the base at its x and 10 px below the cup's rim,
    // rotated by its tilt in degrees. The body runs up by `len`; for the first pencil that is 262
    // + 10 - 228 = 44 px. A 9-px wood tip follows, and the last 3 px form an ink point.
    for (const Pencil& pc : pencils) {
        p.save();
        p.translate(pc.x, cup.top() + 10);
        p.rotate(pc.tilt);
        const qreal len = cup.top() + 10 - pc.top;
        p.setPen(Qt::NoPen);
        p.setBrush(pc.colour);
        p.drawRect(QRectF(-3, -len, 6, len));
        p.setBrush(QColor(238, 214, 176));
        QPolygonF tip{QPointF(-3, -len), QPointF(3, -len), QPointF(0, -len - 9)};
        p.drawPolygon(tip);
        p.setBrush(kInk);
        p.drawPolygon(QPolygonF{QPointF(-1, -len - 6), QPointF(1, -len - 6), QPointF(0, -len - 9)});
        p.restore();
    }
    // The body's horizontal gradient peaks at 40% of the width. The narrow translucent white strip
    // drawn after it adds a highlight down the left side.
    QLinearGradient body(cup.left(), 0, cup.right(), 0);
    body.setColorAt(0, QColor(120, 150, 130));
    body.setColorAt(0.4, QColor(150, 180, 158));
    body.setColorAt(1, QColor(96, 126, 106));
    p.setBrush(body);
    p.drawRoundedRect(cup, 5, 5);
    p.setBrush(QColor(255, 255, 255, 60));
    p.drawRoundedRect(QRectF(cup.left() + 6, cup.top() + 6, 5, cup.height() - 14), 2.5, 2.5);
}

void AlarmClock(QPainter& p) {
    // Everything is placed relative to the centre (545, 282) and radius 30. The feet end at y 316,
    // on the desk.
    const QPointF c(545, 282);
    const qreal r = 30;
    Shadow(p, QRectF(505, 312, 82, 18));
    p.setPen(Qt::NoPen);
    // Bells and hammer.
    p.setBrush(kInk);
    p.drawRect(QRectF(c.x() - 1.5, c.y() - r - 10, 3, 8));
    // Each bell moves 20 px to one side, 2 px below the case's top, and tilts 35 degrees outward.
    // drawChord counts angles in sixteenths of a degree, so 180*16 is a half circle: the upper
    // dome.
    for (int side : {-1, 1}) {
        p.save();
        p.translate(c.x() + side * 20, c.y() - r + 2);
        p.rotate(side * 35);
        p.drawChord(QRectF(-11, -10, 22, 20), 0, 180 * 16);
        p.restore();
    }
    // Feet.
    p.setPen(QPen(kInk, 4, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(c + QPointF(-17, 22), c + QPointF(-24, 34));
    p.drawLine(c + QPointF(17, 22), c + QPointF(24, 34));
    // Case and face.
    p.setPen(Qt::NoPen);
    QLinearGradient rim(c.x() - r, c.y() - r, c.x() + r, c.y() + r);
    rim.setColorAt(0, kSlate);
    rim.setColorAt(1, kSlateDark);
    p.setBrush(rim);
    p.drawEllipse(c, r, r);
    p.setBrush(kPaper);
    p.drawEllipse(c, r - 6, r - 6);
    p.setPen(QPen(kInk, 1.6, Qt::SolidLine, Qt::RoundCap));
    // Twelve ticks 30 degrees apart, measured from straight up. Those with i % 3 == 0 (12, 3, 6
    // and 9 o'clock) run from r-9 to r-13, 4 px against 2 px for the others.
    for (int i = 0; i < 12; ++i) {
        p.save();
        p.translate(c);
        p.rotate(i * 30);
        p.drawLine(QPointF(0, -(r - 9)), QPointF(0, -(r - (i % 3 == 0 ? 13 : 11))));
        p.restore();
    }
    // Ten past ten.
    auto hand = [&](qreal degrees, qreal length, qreal width, const QColor& colour) {
        p.save();
        p.translate(c);
        p.rotate(degrees);
        p.setPen(QPen(colour, width, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(0, 3), QPointF(0, -length));
        p.restore();
    };
    hand(-55, 13, 3, kInk);
    hand(60, 19, 2.2, kInk);
    p.setPen(Qt::NoPen);
    p.setBrush(kTerracotta);
    p.drawEllipse(c, 2.6, 2.6);
}

// Both lines are centred on w. With absolute spacing each letter gets 6 px after it, the last one
// included. Subtracting 6 from the measured width centres the visible letters instead of the
// trailing gap.
void Title(QPainter& p, int w) {
    const QString small = "TOLVENMARK", big = "Murvane";
    QFont top("DejaVu Sans");
    top.setPixelSize(15);
    top.setWeight(QFont::DemiBold);
    top.setLetterSpacing(QFont::AbsoluteSpacing, 6);
    QFont name("DejaVu Serif");
    name.setPixelSize(48);
    name.setWeight(QFont::Bold);
    const qreal topW = QFontMetricsF(top).horizontalAdvance(small) - 6;
    const qreal nameW = QFontMetricsF(name).horizontalAdvance(big);
    p.setFont(top);
    p.setPen(kTerracotta);
    p.drawText(QPointF((w - topW) / 2, 76), small);
    p.setFont(name);
    // The name is drawn twice. A translucent white copy 1 px right and down goes first, then the
    // ink copy on top, giving a faint light edge.
    p.setPen(QColor(255, 255, 255, 160));
    p.drawText(QPointF((w - nameW) / 2 + 1, 123), big);
    p.setPen(kInk);
    p.drawText(QPointF((w - nameW) / 2, 122), big);
    // A fine rule under the name.
    p.setPen(QPen(QColor(kInk.red(), kInk.green(), kInk.blue(), 110), 1));
    p.drawLine(QPointF(w / 2.0 - 70, 136.5), QPointF(w / 2.0 - 12, 136.5));
    p.drawLine(QPointF(w / 2.0 + 12, 136.5), QPointF(w / 2.0 + 70, 136.5));
    p.setPen(Qt::NoPen);
    p.setBrush(kTerracotta);
    p.drawEllipse(QPointF(w / 2.0, 136.5), 3, 3);
}

// A fountain pen lying on the desk in front.
void Pen(QPainter& p) {
    // The pen is drawn along the x axis in a frame moved to (236, 362) and turned -8 degrees. The
    // barrel spans -60 to 44, the grip 44 to 52 and the nib 52 to 70. Its shadow is drawn in the
    // same frame so it follows the tilt.
    p.save();
    p.translate(236, 362);
    p.rotate(-8);
    Shadow(p, QRectF(-70, 2, 150, 12));
    p.setPen(Qt::NoPen);
    QLinearGradient barrel(0, -5, 0, 5);
    barrel.setColorAt(0, QColor(70, 84, 100));
    barrel.setColorAt(0.35, QColor(112, 128, 146));
    barrel.setColorAt(1, QColor(36, 46, 58));
    p.setBrush(barrel);
    p.drawRoundedRect(QRectF(-60, -5, 104, 10), 5, 5);
    p.drawRect(QRectF(30, -5, 14, 10));  // square where the grip begins
    QLinearGradient grip(0, -4, 0, 4);
    grip.setColorAt(0, QColor(40, 50, 62));
    grip.setColorAt(1, QColor(20, 26, 34));
    p.setBrush(grip);
    p.drawRect(QRectF(44, -4, 8, 8));
    p.setBrush(kGold);
    p.drawRect(QRectF(8, -5, 4, 10));
    p.drawRoundedRect(QRectF(-52, -6.5, 30, 2.2), 1, 1);  // the clip
    QPainterPath nib(QPointF(52, -4));
    nib.lineTo(QPointF(70, 0));
    nib.lineTo(QPointF(52, 4));
    nib.closeSubpath();
    p.setBrush(QColor(214, 180, 108));
    p.drawPath(nib);
    p.restore();
}

// A few coins for the expense book, stacked in front of the clock.
void Coins(QPainter& p) {
    Shadow(p, QRectF(440, 362, 70, 14));
    // Four coins rise 5 px each and are drawn from the bottom up, so each covers the top of the
    // one below. Each coin goes in three steps. The edge is an ellipse shifted 3 px down plus
    // outlined side lines. A pen-less fill then hides the outline inside that band, and the face
    // ellipse sits on top.
    for (int i = 0; i < 4; ++i) {
        const QRectF coin(447, 356 - i * 5, 50, 14);
        p.setPen(QPen(QColor(168, 126, 52), 1));
        p.setBrush(QColor(214, 172, 88));
        p.drawEllipse(coin.translated(0, 3));
        p.drawRect(QRectF(coin.left(), coin.center().y(), coin.width(), 3).adjusted(0.5, 0, -0.5, 0));
        p.setPen(Qt::NoPen);
        p.drawRect(QRectF(coin.left() + 0.5, coin.center().y() - 0.5, coin.width() - 1, 4));
        p.setPen(QPen(QColor(168, 126, 52), 1));
        QLinearGradient face(coin.left(), 0, coin.right(), 0);
        face.setColorAt(0, QColor(236, 200, 120));
        face.setColorAt(1, QColor(222, 182, 96));
        p.setBrush(face);
        p.drawEllipse(coin);
    }
    // An extra thin outline of a smaller ellipse, drawn last, sits over the uppermost coin.
    p.setPen(QPen(QColor(176, 134, 60), 1));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(QRectF(455, 340, 34, 8));
}

// Later calls paint over earlier ones, so the order is fixed. The sky and desk come first, the
// title over the sky, then the objects, with the pen and coins last because they lie in front. The
// 601-px width matches the x range the hills end at.
QImage AboutPicture() {
    const int w = 601, h = 400;
    QImage img = Canvas(w, h, kSand);
    QPainter p(&img);
    Smooth(p);
    Landscape(p, w);
    Desk(p, w, h);
    Title(p, w);
    Planner(p);
    PencilCup(p);
    DeskCalendar(p);
    AlarmClock(p);
    Pen(p);
    Coins(p);
    return img;
}

// Coordinates end in .5, so the 1-px outlines fall on pixel centres. The paper going in is drawn
// before the body, which then covers its lower part.
QImage PrintPicture() {
    QImage img = Canvas(21, 17);
    QPainter p(&img);
    Smooth(p);
    // Paper going in.
    p.setPen(QPen(kInk, 1));
    p.setBrush(Qt::white);
    p.drawRect(QRectF(5.5, 0.5, 10, 7));
    // Body.
    QLinearGradient body(0, 5, 0, 14);
    body.setColorAt(0, kSlate);
    body.setColorAt(1, kSlateDark);
    p.setBrush(body);
    p.drawRoundedRect(QRectF(0.5, 5.5, 20, 8), 2, 2);
    // Printed sheet coming out.
    p.setBrush(Qt::white);
    p.drawRect(QRectF(4.5, 10.5, 12, 6));
    p.setPen(QPen(kMist, 1));
    p.drawLine(QPointF(6.5, 12.5), QPointF(14.5, 12.5));
    p.drawLine(QPointF(6.5, 14.5), QPointF(12.5, 14.5));
    // Ready light.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(120, 200, 120));
    p.drawEllipse(QPointF(17, 8.2), 1.2, 1.2);
    return img;
}

// ---- 16 x 16 icons of the push buttons -----------------------------------------

QImage ArrowIcon(int angle) { return ArrowPicture(16, 16, angle, 8.5, 11, 1.8); }

// Two 4-px rounded bars crossing at the centre (8, 8) of the 16-px icon.
QImage PlusIcon() {
    QImage img = Canvas(16, 16);
    QPainter p(&img);
    Smooth(p);
    p.setPen(Qt::NoPen);
    p.setBrush(kSage.darker(125));
    p.drawRoundedRect(QRectF(6, 2, 4, 12), 1.5, 1.5);
    p.drawRoundedRect(QRectF(2, 6, 12, 4), 1.5, 1.5);
    return img;
}

// One path with a round join, so the tick's corner at (6.4, 12.2) is rounded as well as its ends.
QImage TickIcon() {
    QImage img = Canvas(16, 16);
    QPainter p(&img);
    Smooth(p);
    p.setPen(QPen(kSage.darker(130), 2.8, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    QPainterPath tick(QPointF(2.8, 8.6));
    tick.lineTo(QPointF(6.4, 12.2));
    tick.lineTo(QPointF(13.2, 3.8));
    p.drawPath(tick);
    return img;
}

// Two 2.8-px strokes from corner to corner, 3.5 px in from each edge.
QImage CrossIcon() {
    QImage img = Canvas(16, 16);
    QPainter p(&img);
    Smooth(p);
    p.setPen(QPen(kTerracotta, 2.8, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(3.5, 3.5), QPointF(12.5, 12.5));
    p.drawLine(QPointF(12.5, 3.5), QPointF(3.5, 12.5));
    return img;
}

// Bitmap 102: combined with a button face by AND, so the ground is white and
// the mark is drawn pixel by pixel without blending. Buttons place it at
// their centre minus 5 pixels, so the mark is centred on (5, 5): a small
// drop-down triangle.
QImage DropBitmap() {
    // Written pixel by pixel with no painter, so there is no blending and every pixel is either
    // pure white or ink. Row r covers x from 1+r to 9-r: 9 pixels at y 3 down to 1 pixel at y 7.
    // This centres the triangle on x 5 and rows 3 to 7.
    QImage img(16, 16, QImage::Format_RGB32);
    img.fill(Qt::white);
    const QRgb ink = kInk.rgb();
    for (int row = 0; row < 5; ++row)
        for (int x = 1 + row; x <= 9 - row; ++x) img.setPixel(x, 3 + row, ink);
    return img;
}

}  // namespace

int main(int argc, char** argv) {
    // A QGuiApplication must exist before the fonts and font metrics used by the logo and title
    // are touched.
    QGuiApplication app(argc, argv);
    // Missing folder argument exits with 2. Otherwise the exit code is 1 if any save failed and 0
    // if all succeeded.
    if (argc < 2) {
        std::fprintf(stderr, "usage: make_skin <assets/skin folder>\n");
        return 2;
    }
    const QString out = QString::fromLocal8Bit(argv[1]);
    // Both subfolders are created up front because QImage::save does not create missing folders.
    QDir().mkpath(out + "/icons");
    QDir().mkpath(out + "/bitmaps");
    // `&=` evaluates every Save even after a failure, so one bad file does not stop the others
    // from being written and reported.
    bool ok = true;
    ok &= Save(StripPicture(), out + "/strip.png");
    ok &= Save(LogoPicture(), out + "/logo.png");
    ok &= Save(AboutPicture(), out + "/about.png");
    // The three navigation arrows share length, breadth and rounding. The vertical one gets a 25 x
    // 27 canvas and the horizontal ones 27 x 25.
    ok &= Save(ArrowPicture(25, 27, 270, 11.5, 15, 2.4), out + "/up.png");
    ok &= Save(ArrowPicture(27, 25, 180, 11.5, 15, 2.4), out + "/previous.png");
    ok &= Save(ArrowPicture(27, 25, 0, 11.5, 15, 2.4), out + "/next.png");
    ok &= Save(PrintPicture(), out + "/print.png");
    // Icon angles follow ArrowPicture's convention: 270 up, 90 down, 180 left, 0 right.
    ok &= Save(ArrowIcon(270), out + "/icons/103.png");
    ok &= Save(ArrowIcon(90), out + "/icons/104.png");
    ok &= Save(ArrowIcon(180), out + "/icons/105.png");
    ok &= Save(ArrowIcon(0), out + "/icons/106.png");
    ok &= Save(PlusIcon(), out + "/icons/107.png");
    ok &= Save(TickIcon(), out + "/icons/112.png");
    ok &= Save(CrossIcon(), out + "/icons/113.png");
    ok &= Save(DropBitmap(), out + "/bitmaps/102.png");
    return ok ? 0 : 1;
}
