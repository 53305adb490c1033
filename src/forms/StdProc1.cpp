/*
 * Window and drawing helpers that act on widgets. Positions come in grid units and are turned into
 * pixels with the X and Y scale factors of App().Screen. Drawing goes onto the persistent canvas
 * image of a form or picture box, followed by update() so that the next paint shows it. Forms are
 * reached through the AllForms registry for enabling and disabling. The font list is kept in a
 * FontListState held by Module, so ListFonts and FontList share one list.
 */
#include "forms/StdProc1.h"

#include <QFontDatabase>
#include <QFontMetricsF>
#include <QPainter>
#include <QTimer>
#include <algorithm>
#include <cmath>

#include "base/Clock.h"
#include "base/MonthGrid.h"
#include "forms/RunControlProc.h"
#include "forms/SkinForm.h"
#include "base/StdProc.h"
#include "forms/TForm.h"

namespace mv {

namespace {

int Round(double v) { return static_cast<int>(RoundHalfEven(v)); }

// Each axis is scaled by its own factor and rounded separately: with ScaleX 1.5, a left of 10 grid
// units becomes pixel 15.
QRect GridToPixels(double left, double top, double width, double height) {
    const auto& s = App().Screen;
    return QRect(Round(left * s.ScaleX), Round(top * s.ScaleY), Round(width * s.ScaleX), Round(height * s.ScaleY));
}

// Caps both how many families ListFonts examines and how many names the list may hold.
constexpr int kMaxFonts = 750;
constexpr int kMaxFaceName = 32;
constexpr Colour kEtchDark = Rgb(90, 90, 90);
constexpr Colour kEtchLight = Rgb(222, 222, 222);

}  // namespace

void MoveToScreenCentre(QWidget& window) {
    const auto& s = App().Screen;
    // For a 1920 x 1080 screen and a 400 x 300 window, the window moves to (960 - 200 + 2, 540 -
    // 150) = (762, 390).
    window.move(Round(s.ScreenWidthPx / 2 - window.width() / 2.0 + 2), Round(s.ScreenHeightPx / 2 - window.height() / 2.0));
}

void CentreWindow(QWidget& window, int mode, int x, int y) {
    auto* form = qobject_cast<TForm*>(&window);
    // This must run before the move: the first EnsureLoaded sets the geometry to (667, 667, 1, 1),
    // which would undo the position.
    if (form) form->EnsureLoaded();
    if (mode == 1) {
        MoveToScreenCentre(window);
    } else {
        window.move(x, y);
    }
    window.show();
    if (App().Settings.AlwaysOnTop == 1) {
        // A TForm goes through SetTopmost, which keeps its topmost and bottommost flags apart; any
        // other widget gets the raw flag.
        if (form) {
            form->SetTopmost(true);
        } else {
            window.setWindowFlag(Qt::WindowStaysOnTopHint, true);
            window.show();  // changing the flags hides the window
        }
        window.raise();
    }
    // Cleared in both modes, whether the window was centred or placed at (x, y).
    App().CentreNextDialog = 0;
}

void DisableOtherForms(TForm& form) {
    // Tags are compared as strings, so every form sharing this Tag, the form itself included,
    // stays enabled; forms that are not loaded are left as they are.
    for (TForm* other : AllForms())
        if (other->IsLoaded() && other->Tag != form.Tag) other->setEnabled(false);
}

void EnableAllForms() {
    for (TForm* form : AllForms()) form->setEnabled(true);
}

bool ElementExists(const QWidget* element) { return element != nullptr; }
bool TimerExists(const QTimer* timer) { return timer != nullptr; }
bool LineExists(const MLine* line) { return line != nullptr; }

void DrawEtchedLine(TForm& form, int index, double x1, double y1, double x2, double y2) {
    auto line = [&](ControlKind kind, double ax, double ay, double bx, double by, Colour colour) {
        // The end point goes into Width and Height: these line controls take their second point
        // there.
        CreateControl(form, {.Kind = kind, .Index = index, .Left = ax, .Top = ay, .Width = bx, .Height = by,
                             .BackColor = colour});
    };
    // y2 is tested first, so a horizontal line wins when both are 0. Example: (10, 20, 200, 0)
    // gives dark (10, 20)-(200, 20) and light (10, 21)-(200, 21).
    if (y2 == 0) {
        line(ControlKind::Line4, x1, y1, x2, y1, kEtchDark);
        line(ControlKind::Line5, x1, y1 + 1, x2, y1 + 1, kEtchLight);
    } else if (x2 == 0) {
        line(ControlKind::Line4, x1, y1, x1, y2, kEtchDark);
        line(ControlKind::Line5, x1 + 1, y1, x1 + 1, y2, kEtchLight);
    }
}

void FillRect(QWidget& surface, double left, double top, double width, double height, Colour colour) {
    QImage* canvas = nullptr;
    if (auto* form = qobject_cast<TForm*>(&surface)) canvas = &form->Canvas();
    else if (auto* box = qobject_cast<MPicture*>(&surface)) canvas = &box->Canvas();
    // Only forms and picture boxes have a canvas; any other widget is ignored.
    if (!canvas) return;
    QPainter(canvas).fillRect(GridToPixels(left, top, width, height), ToQColor(colour));
    surface.update();
}

void PaintSkinPicture(TForm& form, const QImage& picture, double left, double top, int width, int height) {
    const auto& s = App().Screen;
    // Only the position is scaled: width and height are already pixels. Using the back colour as
    // ground matches paintEvent, which fills that colour beneath the canvas.
    AndCombine(form.Canvas(), picture, QRect(Round(left * s.ScaleX), Round(top * s.ScaleY), width, height),
               form.BackColor());
    form.update();
}

void PaintBandBackground(TForm& form, double width, double height, int element) {
    const QImage& skin = SkinForm().Image1(element);
    if (skin.isNull()) return;
    const auto& s = App().Screen;
    const int stripWidth = Round(width * s.ScaleX);
    const double bottom = height * s.ScaleY;
    {
        QPainter p(&form.Canvas());
        // With a height of 35 units at scale 1, strips start at y = 1, 11, 21 and 31; the last one
        // runs past the form's bottom. The painter's scope ends before update().
        for (int y = 1; y <= bottom; y += 10) p.drawImage(QRect(0, y, stripWidth, 10), skin, QRect(200, 1, 140, 10));
    }
    form.update();
}

std::vector<quint32> ReadPixels(MPicture& pictureBox, int width, int height) {
    if (width <= 0 || height <= 0) return {};
    // Zero-filled, so pixels beyond the image's rows or columns stay 0. Each output row is `width`
    // pixels long whatever the image width.
    std::vector<quint32> pixels(static_cast<size_t>(width) * static_cast<size_t>(height), 0);
    const QImage& image = pictureBox.Canvas();
    const int rows = std::min(height, image.height()), cols = std::min(width, image.width());
    for (int y = 0; y < rows; ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        // The mask drops the top byte, leaving only the colour bytes.
        for (int x = 0; x < cols; ++x) pixels[static_cast<size_t>(y) * width + x] = line[x] & 0x00FFFFFFu;
    }
    return pixels;
}

namespace {
struct FontListState {
    QStringList fonts;
};
}  // namespace

QStringList& FontList() { return Module<FontListState>().fonts; }

void ListFonts() {
    QStringList& fonts = FontList();
    int enumerated = 0;
    for (const QString& family : QFontDatabase::families()) {
        // Skipped families count too, so at most 750 are examined. Repeated calls append, and stop
        // once the list already holds 750.
        if (++enumerated > kMaxFonts || fonts.size() >= kMaxFonts) break;
        const auto systems = QFontDatabase::writingSystems(family);
        const bool latin = systems.contains(QFontDatabase::Latin);
        const bool symbol = systems.contains(QFontDatabase::Symbol);
        if (!latin && !symbol) continue;
        // A family named exactly "Symbol" is kept only when it scales smoothly.
        if (family == QLatin1String("Symbol") && !QFontDatabase::isSmoothlyScalable(family)) continue;
        fonts.append(family.left(kMaxFaceName));
    }
}

void WaitMilliseconds(int milliseconds) {
    // Each step lasts until more than 10 ms have passed.
    const int steps = Round(milliseconds / 12.0);
    for (int i = 0; i < steps; ++i) TheClock().Wait(11);
}

void CopyLabelStyle(MLabel& target, const MLabel& source, bool withFont) {
    target.SetBackStyle(source.BackStyle());
    target.SetAlignment(source.Alignment());
    target.SetForeColor(source.ForeColor());
    target.SetBackColor(source.BackColor());
    // Starting from the target's font keeps its other attributes, size and family included unless
    // withFont is set.
    QFont font = target.font();
    const QFont& from = source.font();
    font.setBold(from.bold());
    font.setUnderline(from.underline());
    font.setItalic(from.italic());
    if (withFont) {
        font.setFamily(from.family());
        font.setPointSizeF(from.pointSizeF());
    }
    target.setFont(font);
}

void CopyLabelLook(MLabel& target, const MLabel& source, bool withAlignment) {
    // Saved because CopyLabelStyle overwrites the alignment; it is put back when withAlignment is
    // false.
    const int alignment = target.Alignment();
    CopyLabelStyle(target, source, true);
    if (!withAlignment) target.SetAlignment(alignment);
    target.SetBorderStyle(source.BorderStyle());
}

void ShowGridLines(TForm& form, const GridLines& lines, Colour colour) {
    auto show = [&form, colour](int index, const GridLine& l) {
        MLine* line = form.Line1[index];
        // Unloaded line elements are skipped.
        if (!line) return;
        line->SetPoints(l.From.x(), l.From.y(), l.To.x(), l.To.y());
        line->SetColor(colour);
        line->show();
        line->raise();
    };
    for (size_t i = 0; i < lines.Horizontal.size() && i < 8; ++i) show(5 + static_cast<int>(i), lines.Horizontal[i]);
    for (size_t i = 0; i < lines.Vertical.size() && i < 8; ++i) show(13 + static_cast<int>(i), lines.Vertical[i]);
}

void FitCaption(TForm& form, MLabel& label, const QString& fontName, double fontSize, const QString& fontStyle,
                int margin) {
    const QString caption = label.Caption();
    const int available = label.width() - margin;
    // The form measures, in the given font, the caption and its prefixes.
    form.setFont(MakeFont(fontName, fontSize, fontStyle));
    const QFontMetricsF fm(form.font());
    auto width = [&](const QString& text) { return TextWidth(fm, text); };
    if (width(caption) <= available) {
        label.setToolTip(QString());
        return;
    }
    qsizetype i = 1;
    while (i < caption.size() && width(caption.left(i) + QStringLiteral("..")) < available) ++i;
    label.setToolTip(QStringLiteral(" ") + caption.trimmed() + QStringLiteral(" "));
    // When fewer than 2 characters would fit with "..", only the first character is shown, without
    // dots.
    label.SetCaption(i < 3 ? caption.left(1) : caption.left(i - 1) + QStringLiteral(".."));
}

}  // namespace mv
