/*
 * Paints picture buttons on each element's persistent canvas. DrawPictureButton draws the edge
 * lines first. For any state but "DOWN" it then stretches a one-pixel gradient strip over the
 * face, ANDs in an optional icon and writes the caption through DrawButtonCaption. The strip lives
 * in GradientCacheForm().Picture1[0] and is marked by Tag "1". It is rebuilt only when `rerender`
 * is nonzero, the tag differs or the picture is empty, so later buttons reuse it whatever their
 * colour or height.
 */
#include "forms/PictureButton.h"

#include <QFontMetricsF>
#include <QPainter>
#include <algorithm>
#include <span>

#include "base/Colours.h"
#include "forms/SkinForm.h"
#include "base/StdProc.h"
#include "forms/TForm.h"

namespace mv {

namespace {

// Rounds half to even, so 2.5 gives 2 and 3.5 gives 4.
int Round(double v) { return static_cast<int>(RoundHalfEven(v)); }

// The face gradient as a strip one pixel wide and `height` rows high: the
// main gradient from the base colour, then a band of shadowRows - 1 rows from
// a darker shade.
QImage RenderGradientStrip(Colour baseColor, int height, int shadowRows, int direction) {
    if (height <= 0) return QImage();
    // Clamps the band: below 1 becomes 10 and above 21 becomes 22; with height 30 and 5 rows,
    // bandStart is 26.
    const int rows = shadowRows < 1 ? 10 : shadowRows > 21 ? 22 : shadowRows;
    const int bandStart = height - rows + 1;
    QImage strip(1, height, QImage::Format_RGB32);
    // Views the image bits as one 32-bit pixel per row, since the strip is one pixel wide.
    std::span<quint32> pixels(reinterpret_cast<quint32*>(strip.bits()),
                              static_cast<size_t>(strip.sizeInBytes() / 4));
    FillGradient(pixels, baseColor, 1, height, 0, bandStart, 4, direction);
    const ColourParts base = SplitColor(baseColor);
    // Takes 60 off each channel but keeps at least 5, so (97, 163, 139) gives (37, 103, 79).
    const auto darker = [](int c) { return std::max(c - 60, 5); };
    const Colour shadow = Rgb(darker(base.Red), darker(base.Green), darker(base.Blue));
    FillGradient(pixels, shadow, 1, height, bandStart, height, 2, direction);
    return strip;
}

}  // namespace

void DrawPictureButton(MPicture* button, Colour baseColor, const QString& state, int shadowRows, int rerender,
                       int index, TForm& form, int direction, int iconNumber, int noCaption) {
    // With no button given, the element is looked up by index on the form.
    MPicture* b = button ? button : form.MVButPicture1[index];
    if (!b) return;
    const bool up = state == QLatin1String("UP");
    const bool down = state == QLatin1String("DOWN");
    const int w = b->width(), h = b->height();
    if (w < 1 || h < 1) return;
    QImage& canvas = b->Canvas();
    {
        QPainter p(&canvas);
        // A raised edge contrasts with the scheme's background; a pressed edge is black.
        const QColor edge = up ? ToQColor(ContrastColor(App().Scheme().BackColor)) : QColor(Qt::black);
        // A line two pixels wide covers its own coordinate and the one before.
        if (up) p.fillRect(QRect(0, 0, 1, h), edge);
        if (down) p.fillRect(QRect(0, 0, 2, h), edge);
        if (up || down) p.fillRect(QRect(0, 0, w, 2), edge);
        // The right and bottom lines are drawn for every state, also one that is neither "UP" nor
        // "DOWN".
        p.fillRect(QRect(w - 2, 0, 2, h), edge);
        p.fillRect(QRect(0, h - 2, w, 2), edge);
        if (down) {
            b->update();
            return;  // a pressed button keeps its face; only the edges change
        }
        TForm3::Surface& cache = GradientCacheForm().Picture1[0];
        if (rerender != 0 || cache.Tag != QLatin1String("1") || cache.Picture.isNull()) {
            cache.Picture = RenderGradientStrip(baseColor, h, shadowRows, direction);
            cache.Tag = QStringLiteral("1");
        }
        // The face covers 1..w-2 and 1..h-2, so it paints over the inner pixel of the two-pixel
        // top, right and bottom lines.
        if (!cache.Picture.isNull()) p.drawImage(QRect(1, 1, w - 2, h - 2), cache.Picture);
    }
    // The 16-by-16 icon starts 5 pixels left of and above the middle; an 80 by 24 button puts it
    // at 35, 7.
    if (iconNumber == 101 || iconNumber == 102)
        AndCombine(canvas, ResourceBitmap(iconNumber), QRect(Round(w / 2.0 - 5), Round(h / 2.0 - 5), 16, 16),
                   b->BackColor());
    if (noCaption == 0) DrawButtonCaption(b, App().Scheme().ForeColor);
    b->update();
}

void DrawButtonCaption(MPicture* button, Colour foreColor) {
    if (!button) return;
    const QString text = button->Tag;
    const QFontMetricsF metrics(button->font());
    // Centres the text: width 80 and a 30-pixel advance give x 25; height 24 and a 14-pixel line
    // give y 4.5, which rounds to 4.
    const int x = Round(button->width() / 2.0 - metrics.horizontalAdvance(text) / 2.0);
    const int y = Round(button->height() / 2.0 - metrics.height() / 2.0 - 0.5);
    QPainter p(&button->Canvas());
    p.setRenderHint(QPainter::TextAntialiasing);
    p.setFont(button->font());
    p.setPen(ToQColor(foreColor));
    // drawText takes the baseline, so the ascent is added to the top.
    p.drawText(QPointF(x, y + metrics.ascent()), text);
    button->update();
}

}  // namespace mv
