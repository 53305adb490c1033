#include "forms/SkinForm.h"

#include <QPainter>
#include <QPolygonF>

#include "forms/Controls.h"

// The resources live in a static library: register them explicitly, at load
// time, so ":/skin", ":/icons" and ":/bitmaps" exist before any form is built.
static void InitFormsResources() { Q_INIT_RESOURCE(forms); }

namespace mv {

namespace {

[[maybe_unused]] const bool kResourcesRegistered = (InitFormsResources(), true);

const QImage& NullImage() {
    static const QImage none;
    return none;
}

}  // namespace

const QImage& TForm3::Image1(int element) const {
    if (element < 0 || element >= kPictures) return NullImage();
    if (!loaded_) {
        loaded_ = true;
        for (int i = 0; i < kPictures; ++i) pictures_[static_cast<size_t>(i)].load(QStringLiteral(":/skin/%1.png").arg(i));
    }
    return pictures_[static_cast<size_t>(element)];
}

// The picture store and the gradient cache hold pictures compiled into the
// program and drawn from them, the same for every program state: no dialog's state.
TForm3& SkinForm() {
    static TForm3 form;
    return form;
}

TForm3& GradientCacheForm() {
    static TForm3 form;
    return form;
}

QImage SkinPicture(int pictureNumber) {
    if (pictureNumber < 101) return QImage();
    return SkinForm().Image1(pictureNumber - 100);
}

QImage ResourceBitmap(int number) {
    QImage bitmap;
    bitmap.load(QStringLiteral(":/bitmaps/%1.png").arg(number));
    return bitmap;
}

QPixmap ArrowPicture(int direction, int size) {
    QPixmap pm(size, size);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(64, 64, 64));
    const double a = size * 0.2, b = size * 0.8, m = size / 2.0;
    QPolygonF tri;
    switch (direction) {
    case 1: tri << QPointF(m, a) << QPointF(b, b - a / 2) << QPointF(a, b - a / 2); break;  // up
    case 2: tri << QPointF(a, a + a / 2) << QPointF(b, a + a / 2) << QPointF(m, b); break;  // down
    case 3: tri << QPointF(a, m) << QPointF(b - a / 2, a) << QPointF(b - a / 2, b); break;  // left
    default: tri << QPointF(a + a / 2, a) << QPointF(b, m) << QPointF(a + a / 2, b); break;  // right
    }
    p.drawPolygon(tri);
    return pm;
}

QPixmap ResourceIconPixmap(int number) {
    QPixmap icon;
    icon.load(QStringLiteral(":/icons/%1.png").arg(number));
    return icon;
}

void AndCombine(QImage& target, const QImage& picture, const QRect& where, Colour ground) {
    const QRect area = where.intersected(target.rect());
    if (picture.isNull() || area.isEmpty()) return;
    if (target.format() != QImage::Format_RGB32 && target.format() != QImage::Format_ARGB32_Premultiplied)
        target.convertTo(QImage::Format_ARGB32_Premultiplied);
    // The picture at the target size, see-through parts made white.
    QImage source(where.size(), QImage::Format_RGB32);
    source.fill(Qt::white);
    {
        QPainter p(&source);
        p.drawImage(source.rect(), picture);
    }
    const QColor under = ToQColor(ground);
    for (int y = area.top(); y <= area.bottom(); ++y) {
        auto* row = reinterpret_cast<QRgb*>(target.scanLine(y));
        const auto* src = reinterpret_cast<const QRgb*>(source.constScanLine(y - where.top()));
        for (int x = area.left(); x <= area.right(); ++x) {
            QRgb d = row[x];
            const int a = qAlpha(d);
            if (a < 255) {  // premultiplied: what shows is the pixel over the ground
                const auto over = [a](int c, int g) { return c + g * (255 - a) / 255; };
                d = qRgb(over(qRed(d), under.red()), over(qGreen(d), under.green()), over(qBlue(d), under.blue()));
            }
            row[x] = 0xFF000000u | (d & src[x - where.left()] & 0x00FFFFFFu);
        }
    }
}

}  // namespace mv
