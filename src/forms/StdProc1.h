#pragma once
// Window and drawing utilities that need widgets: centring and enabling
// windows, asking whether a control element is loaded, etched separators,
// painting rectangles and skin pictures onto persistent images, reading a
// picture box's pixels, the font list, a wait that keeps handling events,
// and shortening a label's caption to fit. Every operation ignores its own
// failures. The widget-free utilities are in StdProc.h.

#include <QString>
#include <QStringList>
#include <vector>

#include "base/AppState.h"

class QImage;
class QTimer;
class QWidget;

namespace mv {

struct GridLines;
class MLabel;
class MLine;
class MPicture;
class TForm;

// Moves the window to the middle of the screen, keeping its size, as the
// program centres its windows (2 pixels right of the exact middle).
void MoveToScreenCentre(QWidget& window);

// Mode 1 centres the window on the screen, keeping its size; any other mode
// moves it to pixel position (x, y). Then shows it, above all windows when
// "Keep Calendar Always On Top" is on, and clears CentreNextDialog.
void CentreWindow(QWidget& window, int mode, int x, int y);
// Disables every loaded form whose Tag differs from this form's.
void DisableOtherForms(TForm& form);
// Enables every form.
void EnableAllForms();

// True when the element is loaded (pass the array's element: form.Label1[3]).
bool ElementExists(const QWidget* element);
bool TimerExists(const QTimer* timer);
bool LineExists(const MLine* line);

// An etched separator of Line4 (dark, RGB(90,90,90)) and Line5 (light,
// RGB(222,222,222)) elements `index`, in grid units: horizontal from (x1, y1)
// to (x2, y1) when y2 is 0, the light line one unit lower; vertical from
// (x1, y1) to (x1, y2) when only x2 is 0, the light line one unit to the
// right; nothing when x2 and y2 are both non-zero.
void DrawEtchedLine(TForm& form, int index, double x1, double y1, double x2, double y2);

// Fills a rectangle in grid units on the persistent image of a form or a
// picture box.
void FillRect(QWidget& surface, double left, double top, double width, double height, Colour colour);
// Paints a picture onto the form's persistent image at a grid position, with
// a pixel size, combined by AND so that its white parts leave the form visible.
void PaintSkinPicture(TForm& form, const QImage& picture, double left, double top, int width, int height);
// Covers the form (width and height in grid units) with the band texture of
// skin picture `element` (0 to 6): its 140 x 10 area at (200, 1) stretched
// into strips 10 pixels high at y = 1, 11, 21 ...
void PaintBandBackground(TForm& form, double width, double height, int element);
// The picture box's image as rows of 32-bit pixels (blue, green, red, an
// empty byte), top row first; pixels beyond the image are 0.
std::vector<quint32> ReadPixels(MPicture& pictureBox, int width, int height);

// The font list of the object properties dialog: face names, index 0 upward.
QStringList& FontList();
// Appends the installed font families (Latin and symbol fonts, names cut to
// 32 characters) to FontList; the list never holds more than 750 names.
void ListFonts();

// Waits about `milliseconds` in steps of 11 ms (round(milliseconds / 12)
// steps) while window events are still handled.
void WaitMilliseconds(int milliseconds);

// Copies back style, alignment, colours and bold/underline/italic from one
// label to another; with `withFont` also the font name and size.
void CopyLabelStyle(MLabel& target, const MLabel& source, bool withFont);
// The whole look of a label: font, style, colours, back style and border;
// the alignment only when asked (a week-day heading copies Saturday's, a day
// keeps its own while it copies day 1's).
void CopyLabelLook(MLabel& target, const MLabel& source, bool withAlignment);

// The day grid of a month: Line1 elements 5 to 12 along the horizontal lines
// and 13 to 20 along the vertical ones, in `colour`, shown, on top.
void ShowGridLines(TForm& form, const GridLines& lines, Colour colour);

// Shortens the label's caption to fit its width less `margin`, measured in
// the given font: the first characters and "..", the full caption moving to
// the tooltip. A caption that fits clears the tooltip.
void FitCaption(TForm& form, MLabel& label, const QString& fontName, double fontSize, const QString& fontStyle,
                int margin);

}  // namespace mv
