#pragma once
// The run-time control builder: dialogs create their controls element by
// element on the 640 x 480 design grid, scaled to the real screen. Also the
// screen metrics, form placement, font scaling and text measurement.

#include <QRect>
#include <QSize>
#include <QString>

#include "base/AppState.h"

class QWidget;

namespace mv {

class TForm;

// Control kinds of CreateControl. Never renumber: dialogs pass these numbers.
enum ControlKind : int {
    KindLabel1 = 1, KindLabel2 = 2, KindLabel3 = 3, KindLabel4 = 4, KindButton2 = 5, KindText1 = 6,
    KindShape1 = 7, KindLine1 = 8, KindLine2 = 9, KindLine3 = 10, KindLine4 = 11, KindLine5 = 12,
    KindPicture1 = 13, KindImage1 = 17, KindImage2 = 18, KindImage3 = 19, KindTimer1 = 20, KindCheck1 = 21,
    KindText2 = 23, KindShape2 = 25, KindShape3 = 26, KindOption1 = 27, KindFrame1 = 28,
    KindMVButPicture1 = 29, KindTimer2 = 30,
};

// Fills App().Screen from the primary screen, or from the size set by
// SetScreenSizeForTests. Logical DPI 96 gives 15 twips per pixel.
void InitScreenMetrics();
// Tests pin the screen size (800 x 600, 1024 x 768, 1920 x 1080); an empty
// size returns to the real screen.
void SetScreenSizeForTests(QSize size, int logicalDpi = 96);

double ScaleFontSize(double size);

void CreateControl(TForm& form, int index, int kind, double left, double top, double width, double height,
                   const QString& text, Colour foreColor, Colour backColor, const QString& fontName,
                   int fontSize, int alignment, const QString& fontStyle, int maxLength, int bordered);

void CreateFieldBox(TForm& form, int index, const QString& text, double left, double top, double width,
                    double height, const QString& caption, Colour foreColor, Colour backColor,
                    Colour captionForeColor, Colour boxBorderColor, const QString& fontName, int fontSize,
                    int alignment, const QString& fontStyle, int pictureNumber);

// Moves up to four already created controls into a new frame so option
// buttons in different frames form separate groups.
void GroupInFrame(TForm& form, int index, double left, double top, double width, double height, int count,
                  QWidget* control1, QWidget* control2, QWidget* control3 = nullptr, QWidget* control4 = nullptr);

// Places and sizes a window in design-grid units.
void PlaceForm(QWidget& form, double left, double top, double width, double height);

// Width (rounded) and height of `text` in a font given by face, unscaled
// size and style digits; the form's own font is set to it, as the measuring
// surface. Only the first 2000 characters are measured.
int MeasureTextWidth(QWidget& form, const QString& text, const QString& fontName, double fontSize,
                     const QString& fontStyle);
int MeasureTextHeight(QWidget& form, const QString& text, const QString& fontName, double fontSize,
                      const QString& fontStyle);

// Screen pixels, rounded to the nearest: of a pixel value, of a horizontal or
// vertical design-grid value, and of a design-grid rectangle.
int RoundPx(double pixels);
int GridX(double design);
int GridY(double design);
QRect GridRect(double left, double top, double width, double height);

// The font a control gets for a face, a size in points and style digits.
QFont MakeFont(const QString& fontName, double pointSize, const QString& fontStyle);

// The scaled font size of a control: sizes above 6 scaled, 6 and below exactly 6.
double ControlFontSize(int fontSize);

}  // namespace mv
