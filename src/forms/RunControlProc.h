#pragma once
// The run-time control builder: dialogs create their controls element by
// element on the 640 x 480 design grid, scaled to the real screen. Also the
// screen metrics, form placement, font scaling and text measurement.

#include <QRect>
#include <QSize>
#include <QString>

#include "base/AppState.h"

class QFontMetricsF;
class QWidget;

namespace mv {

class TForm;

// Control kinds of CreateControl and the array each loads. Never renumber:
// the numbers are the kinds dialogs are described with.
enum class ControlKind : int {
    Label1 = 1, Label2 = 2, Label3 = 3, Label4 = 4, Button2 = 5, Text1 = 6, Shape1 = 7, Line1 = 8, Line2 = 9,
    Line3 = 10, Line4 = 11, Line5 = 12, Picture1 = 13, Image1 = 17, Image2 = 18, Image3 = 19, Timer1 = 20,
    Check1 = 21, Text2 = 23, Shape2 = 25, Shape3 = 26, Option1 = 27, Frame1 = 28, MVButPicture1 = 29, Timer2 = 30,
};

// One control for CreateControl, named field by field:
//     CreateControl(form, {.Kind = ControlKind::Label1, .Index = 1, .Left = 2, .Top = 0, .Width = 100,
//                          .Height = 14, .Text = "Name", .BackColor = kWhite, .FontName = "ARIAL", .FontSize = 8});
// Positions and sizes are design-grid units. A field left out is neutral: no
// text, colour 0, the default face at 6 points, left-aligned, plain, no
// length limit, no border.
struct ControlSpec {
    ControlKind Kind{};  // a number outside the kinds creates nothing
    int Index = 0;       // the element, 1 and up (element 0 is the template)
    // Lines: the end points X1, Y1, X2, Y2. Images: Width and Height in pixels.
    double Left = 0, Top = 0, Width = 0, Height = 0;
    // The caption or text; the Tag of picture surfaces; a number above 100
    // is the icon of a push button.
    QString Text{};
    Colour ForeColor = kBlack;
    Colour BackColor = kBlack;  // shapes and lines: their border or line colour
    QString FontName{};
    int FontSize = 0;    // points before scaling (6 and below: 6); shapes and lines: their width 1 to 3
    int Alignment = 0;   // 0 left, 1 right, 2 centre
    QString FontStyle{};   // digits bold, underline, italic: "1" bold, "011" underlined italic
    int MaxLength = 0;   // text boxes, when above 0
    bool Bordered = false;  // a single border on labels, text boxes and images
};

// A value field for CreateFieldBox: a label with a caption above it (hidden
// when blank) and a square drop button with picture `PictureNumber` at its
// right end. Positions and sizes in design-grid units.
struct FieldBoxSpec {
    int Index = 0;  // the value label, the outline and the button; the caption is Index + 1
    QString Text{};
    double Left = 0, Top = 0, Width = 0, Height = 0;
    QString Caption{};
    Colour ForeColor = kBlack;
    Colour BackColor = kBlack;
    Colour CaptionForeColor = kBlack;
    Colour BoxBorderColor = kBlack;
    QString FontName{};
    int FontSize = 0;
    int Alignment = 0;
    QString FontStyle{};
    int PictureNumber = 0;
};

// Fills App().Screen from the primary screen, or from the size set by
// SetScreenSizeForTests. Logical DPI 96 gives 15 twips per pixel.
void InitScreenMetrics();
// Tests pin the screen size (800 x 600, 1024 x 768, 1920 x 1080); an empty
// size returns to the real screen.
void SetScreenSizeForTests(QSize size, int logicalDpi = 96);
// The size tests pinned; empty while the real screen counts.
QSize ScreenSizeForTests();

double ScaleFontSize(double size);

// Loads element spec.Index of the kind's array and sets it up, hidden
// while it is set and shown at the end. A form without that array (a timer
// kind on a dialog form, a control kind on the timer form) gets nothing.
void CreateControl(TForm& form, const ControlSpec& spec);

void CreateFieldBox(TForm& form, const FieldBoxSpec& spec);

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
// The same width in the font of `fm`, for measuring many texts in one font.
int TextWidth(const QFontMetricsF& fm, const QString& text);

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
