// Draws the pictures of the shipped templates into assets/IMAGES/ (not part
// of the build; run it again after changing a picture):
//
//   cmake -S tools/templates -B /tmp/draw_pictures -G Ninja && cmake --build /tmp/draw_pictures
//   QT_QPA_PLATFORM=offscreen /tmp/draw_pictures/draw_pictures assets/IMAGES
//   (then the *.bmp backgrounds are turned into GIFs: see the end of this file)
//
// Each picture has the size it takes on a 1920 x 1080 screen. Whatever lies
// outside a panel is painted RGB(192,192,192), the calendar's see-through
// colour, with hard edges: a soft edge would blend with the silver and show
// as a grey fringe on the desktop. Arrows drawn over a panel are smoothed
// against the panel's colour and keep silver only where they are clear, so
// the calendar blends those pixels with the panel beneath.

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QRandomGenerator>
#include <cmath>

namespace {

const QColor kSilver(192, 192, 192);
QString g_folder;

QImage Canvas(int w, int h) {
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(kSilver);
    return image;
}

// A rounded panel with hard edges, filled by `paint` inside its outline.
void Panel(QImage& image, int radius, const std::function<void(QPainter&)>& paint) {
    QImage inside(image.size(), QImage::Format_RGB32);
    {
        QPainter p(&inside);
        p.setRenderHint(QPainter::Antialiasing);
        paint(p);
    }
    // The outline: a pixel belongs to the panel when its centre lies inside.
    QPainterPath outline;
    outline.addRoundedRect(QRectF(0, 0, image.width(), image.height()), radius, radius);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (outline.contains(QPointF(x + 0.5, y + 0.5))) image.setPixel(x, y, inside.pixel(x, y));
}

// Fine grain, so that large panels do not look flat; never touches silver.
void Grain(QImage& image, int strength, quint32 seed) {
    QRandomGenerator random(seed);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            if (c == kSilver) continue;
            const int d = random.bounded(-strength, strength + 1);
            image.setPixelColor(x, y, QColor(std::clamp(c.red() + d, 0, 255), std::clamp(c.green() + d, 0, 255),
                                             std::clamp(c.blue() + d, 0, 255)));
        }
}

// A chevron pointing left (or right), smoothed against `under`; clear parts silver.
QImage Chevron(int size, QColor colour, QColor under, bool right, double thickness, bool smooth) {
    QImage mask(size, size, QImage::Format_ARGB32_Premultiplied);
    mask.fill(Qt::transparent);
    {
        QPainter p(&mask);
        p.setRenderHint(QPainter::Antialiasing, smooth);
        QPen pen(Qt::black, thickness, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
        p.setPen(pen);
        const double m = size * 0.32, c = size / 2.0;
        const double tip = right ? size - m + size * 0.06 : m - size * 0.06;
        const double back = right ? m + size * 0.12 : size - m - size * 0.12;
        QPainterPath path;
        path.moveTo(back, m - size * 0.04);
        path.lineTo(tip, c);
        path.lineTo(back, size - m + size * 0.04);
        p.drawPath(path);
    }
    QImage out = Canvas(size, size);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            const double a = qAlpha(mask.pixel(x, y)) / 255.0;
            if (a < 0.3) continue;
            out.setPixelColor(x, y, QColor::fromRgbF(colour.redF() * a + under.redF() * (1 - a),
                                                     colour.greenF() * a + under.greenF() * (1 - a),
                                                     colour.blueF() * a + under.blueF() * (1 - a)));
        }
    return out;
}

void Save(const QImage& image, const QString& name) {
    const QString path = g_folder + "/" + name;
    if (!image.save(path, "BMP")) qFatal("cannot write %s", qPrintable(path));
}

QLinearGradient Vertical(int height, std::initializer_list<std::pair<double, QColor>> stops) {
    QLinearGradient g(0, 0, 0, height);
    for (const auto& [at, colour] : stops) g.setColorAt(at, colour);
    return g;
}

// ---- Classic Grid: a deep navy card, amber accents ----
void ClassicPictures() {
    const int w = 600, h = 320;
    QImage panel = Canvas(w, h);
    Panel(panel, 18, [&](QPainter& p) {
        p.fillRect(0, 0, w, h, Vertical(h, {{0, QColor(28, 44, 78)}, {0.45, QColor(19, 31, 57)}, {1, QColor(12, 20, 38)}}));
        // The header band behind the month and the arrows.
        p.fillRect(0, 0, w, 56, Vertical(56, {{0, QColor(36, 58, 102)}, {1, QColor(29, 47, 84)}}));
        p.fillRect(18, 56, w - 36, 2, QColor(246, 185, 59));
        // A faint inner rim.
        p.setPen(QPen(QColor(58, 84, 130), 1));
        p.setBrush(Qt::NoBrush);
        p.drawRoundedRect(QRectF(1.5, 1.5, w - 3, h - 3), 17, 17);
    });
    Grain(panel, 2, 11);
    Save(panel, "classic-panel.bmp");
    const QColor band(33, 53, 93);
    Save(Chevron(30, QColor(233, 240, 255), band, false, 3.2, true), "classic-prev.bmp");
    Save(Chevron(30, QColor(233, 240, 255), band, true, 3.2, true), "classic-next.bmp");
}

// ---- Digital Desk: a graphite panel with a green LCD window ----
void DigitalPictures() {
    const int w = 648, h = 225;
    QImage panel = Canvas(w, h);
    Panel(panel, 20, [&](QPainter& p) {
        p.fillRect(0, 0, w, h, Vertical(h, {{0, QColor(52, 58, 66)}, {0.5, QColor(36, 40, 46)}, {1, QColor(25, 28, 33)}}));
        p.setPen(QPen(QColor(78, 86, 96), 1));
        p.drawLine(20, 1, w - 20, 1);
        // A groove between the clock and the month.
        p.setPen(QPen(QColor(20, 22, 26), 1));
        p.drawLine(336, 18, 336, h - 18);
        p.setPen(QPen(QColor(64, 70, 79), 1));
        p.drawLine(337, 18, 337, h - 18);
    });
    Grain(panel, 2, 23);
    Save(panel, "digital-panel.bmp");

    const int lw = 312, lh = 92;
    // The window sits inside the panel: its corners take the panel's colour.
    QImage lcd(lw, lh, QImage::Format_RGB32);
    lcd.fill(QColor(44, 49, 56));
    Panel(lcd, 10, [&](QPainter& p) {
        p.fillRect(0, 0, lw, lh, QColor(12, 38, 27));
        QRadialGradient glow(lw / 2.0, lh / 2.0, lw * 0.6);
        glow.setColorAt(0, QColor(18, 58, 40));
        glow.setColorAt(1, QColor(8, 26, 18));
        p.fillRect(0, 0, lw, lh, glow);
        p.setPen(QPen(QColor(4, 14, 9), 3));
        p.drawRoundedRect(QRectF(1.5, 1.5, lw - 3, lh - 3), 9, 9);
        // Faint scan lines of an old display.
        p.setPen(QPen(QColor(0, 0, 0, 40), 1));
        for (int y = 4; y < lh - 3; y += 3) p.drawLine(4, y, lw - 5, y);
    });
    Save(lcd, "digital-lcd.bmp");
    const QColor under(38, 42, 48);
    Save(Chevron(28, QColor(93, 255, 168), under, false, 3.0, true), "digital-prev.bmp");
    Save(Chevron(28, QColor(93, 255, 168), under, true, 3.0, true), "digital-next.bmp");
}

// ---- Minimal Date: only an amber bar and two white arrows on the desktop ----
void MinimalPictures() {
    QImage bar(6, 120, QImage::Format_RGB32);
    {
        QPainter p(&bar);
        p.fillRect(0, 0, 6, 120, Vertical(120, {{0, QColor(255, 196, 87)}, {1, QColor(240, 120, 60)}}));
    }
    Save(bar, "minimal-bar.bmp");
    // Over the desktop nothing can be blended: hard edges.
    Save(Chevron(24, QColor(255, 255, 255), kSilver, false, 3.4, false), "minimal-prev.bmp");
    Save(Chevron(24, QColor(255, 255, 255), kSilver, true, 3.4, false), "minimal-next.bmp");
}

// ---- Week Column: cream paper with a leather spine for the week days ----
void WeekPictures() {
    const int w = 552, h = 270, spine = 80;
    QImage paper = Canvas(w, h);
    Panel(paper, 16, [&](QPainter& p) {
        p.fillRect(0, 0, w, h, QColor(247, 238, 219));
        QRadialGradient light(w * 0.6, h * 0.35, w * 0.75);
        light.setColorAt(0, QColor(251, 245, 231));
        light.setColorAt(1, QColor(238, 225, 200));
        p.fillRect(0, 0, w, h, light);
        p.fillRect(0, 0, spine, h, QLinearGradient());
        QLinearGradient leather(0, 0, spine, 0);
        leather.setColorAt(0, QColor(92, 55, 34));
        leather.setColorAt(0.85, QColor(112, 70, 44));
        leather.setColorAt(1, QColor(78, 46, 28));
        p.fillRect(0, 0, spine, h, leather);
        // Stitches along the spine.
        QPen stitch(QColor(226, 196, 150), 2, Qt::CustomDashLine, Qt::FlatCap);
        stitch.setDashPattern({3, 3});
        p.setPen(stitch);
        p.drawLine(spine - 9, 14, spine - 9, h - 14);
        // A ruled line under the month.
        p.setPen(QPen(QColor(176, 134, 96), 1.5));
        p.drawLine(spine + 18, 44, w - 22, 44);
    });
    Grain(paper, 3, 37);
    Save(paper, "week-paper.bmp");
    const QColor under(246, 236, 216);
    Save(Chevron(30, QColor(110, 66, 40), under, false, 3.4, true), "week-prev.bmp");
    Save(Chevron(30, QColor(110, 66, 40), under, true, 3.4, true), "week-next.bmp");
}

}  // namespace

int main(int argc, char** argv) {
    QGuiApplication app(argc, argv);
    g_folder = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral(".");
    ClassicPictures();
    DigitalPictures();
    MinimalPictures();
    WeekPictures();
    return 0;
}

// The large backgrounds are stored as GIFs (lossless, small), without
// dithering so that the silver corners stay exactly silver:
//   for f in classic-panel digital-panel digital-lcd week-paper; do
//     convert $f.bmp +dither -colors 256 $f.gif && rm $f.bmp; done
