#pragma once
// The control kinds a generic form carries: labels, text boxes, picture
// surfaces, images, shapes, lines, frames, check boxes, option buttons and
// push buttons. Each is a plain widget placed absolutely; it knows its form,
// its array and its index and hands every mouse, key and focus event to the
// form, which turns it into an event code (TForm.cpp). Properties follow the
// names dialogs use: captions, fore and back colours as RGB values, border
// style, back style, alignment (0 left, 1 right, 2 centre).

#include <QCheckBox>
#include <QImage>
#include <QLineEdit>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QWidget>

#include "base/AppState.h"

namespace mv {

class TForm;

enum class ArrayId : int {
    Label1, Label2, Label3, Label4, Text1, Text2, Check1, Option1, Frame1, Button2, Picture1,
    MVButPicture1, Image1, Image2, Image3, Shape1, Shape2, Shape3, Line1, Line2, Line3, Line4, Line5,
    ButLabel1, ButLabel2, ButLabel3, ButLabel4, ButTextLabel1, ButTextLabel2, ButTextLabel3, ButTextLabel4,
    ButImage1, ButImage2, ButImage3, ButImage4, ButShape1, ButShape2, ButShape3, ButShape4,
    ButLine1, ButLine2, ButLine3, ButLine4, Timer1, Timer2, Timer3,
};

QColor ToQColor(Colour c);
Colour FromQColor(const QColor& c);

// Where a control sits: its form, array and element index.
struct ControlSlot {
    TForm* form = nullptr;
    ArrayId array = ArrayId::Label1;
    int index = 0;
};

// A label: caption drawn by the control itself (ampersands shown literally),
// word-wrapped from the top like the platform's labels.
class MLabel : public QWidget {
    Q_OBJECT
public:
    MLabel(const ControlSlot& slot, QWidget* parent);
    const ControlSlot& Slot() const { return slot_; }
    QString Caption() const { return caption_; }
    void SetCaption(const QString& text);
    int Alignment() const { return alignment_; }
    void SetAlignment(int a);
    Colour ForeColor() const { return fore_; }
    void SetForeColor(Colour c);
    Colour BackColor() const { return back_; }
    void SetBackColor(Colour c);
    int BackStyle() const { return backStyle_; }  // 0 transparent, 1 opaque
    void SetBackStyle(int s);
    int BorderStyle() const { return borderStyle_; }  // 0 none, 1 single
    void SetBorderStyle(int s);
    bool WordWrap() const { return wordWrap_; }
    void SetWordWrap(bool w);
    // Spare integer and text of the control, used by dialogs for bookkeeping.
    QString Tag;
protected:
    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent*) override;
    void mouseMoveEvent(QMouseEvent*) override;
    void mouseReleaseEvent(QMouseEvent*) override;
    void mouseDoubleClickEvent(QMouseEvent*) override;
private:
    ControlSlot slot_;
    QString caption_;
    int alignment_ = 0;
    Colour fore_ = kBlack;
    Colour back_ = kSilver;
    int backStyle_ = 1;
    int borderStyle_ = 0;
    bool wordWrap_ = true;
};

// Single-line text box.
class MTextBox : public QLineEdit {
    Q_OBJECT
public:
    MTextBox(const ControlSlot& slot, QWidget* parent);
    const ControlSlot& Slot() const { return slot_; }
    void SetForeColor(Colour c);
    void SetBackColor(Colour c);
    Colour ForeColor() const { return fore_; }
    Colour BackColor() const { return back_; }
    void SetAlignment(int a);
    void SetBorderStyle(int s);
    QString Tag;
protected:
    void keyPressEvent(QKeyEvent*) override;
    void focusInEvent(QFocusEvent*) override;
    void focusOutEvent(QFocusEvent*) override;
    void mousePressEvent(QMouseEvent*) override;
private:
    void ApplyPalette();
    ControlSlot slot_;
    Colour fore_ = kBlack;
    Colour back_ = kWhite;
};

// Read-only multi-line text box with a vertical scroll bar.
class MTextArea : public QPlainTextEdit {
    Q_OBJECT
public:
    MTextArea(const ControlSlot& slot, QWidget* parent);
    const ControlSlot& Slot() const { return slot_; }
    void SetForeColor(Colour c);
    void SetBackColor(Colour c);
    void SetBorderStyle(int s);
    void SetMaxLength(int n) { maxLength_ = n; }
    void SetText(const QString& text);
    QString Text() const { return toPlainText(); }
    QString Tag;
protected:
    void keyPressEvent(QKeyEvent*) override;
    void focusInEvent(QFocusEvent*) override;
    void focusOutEvent(QFocusEvent*) override;
    void mousePressEvent(QMouseEvent*) override;
private:
    ControlSlot slot_;
    Colour fore_ = kBlack, back_ = kWhite;
    int maxLength_ = 0;
};

// A drawing surface that keeps what is painted on it (a persistent image).
// Picture boxes and drawn picture buttons are this control.
class MPicture : public QWidget {
    Q_OBJECT
public:
    MPicture(const ControlSlot& slot, QWidget* parent);
    const ControlSlot& Slot() const { return slot_; }
    Colour BackColor() const { return back_; }
    void SetBackColor(Colour c);
    // The persistent image, as large as the control; paint on it, then update().
    QImage& Canvas();
    void Cls();  // clears the image to the back colour
    QString Tag;  // a picture button keeps its caption here
protected:
    void paintEvent(QPaintEvent*) override;
    void resizeEvent(QResizeEvent*) override;
    void mousePressEvent(QMouseEvent*) override;
    void mouseReleaseEvent(QMouseEvent*) override;
    void mouseDoubleClickEvent(QMouseEvent*) override;
private:
    ControlSlot slot_;
    Colour back_ = kSilver;
    QImage canvas_;
    bool secondPress_ = false;
};

// An image: a picture, stretched to the control or at its own size.
class MImage : public QWidget {
    Q_OBJECT
public:
    MImage(const ControlSlot& slot, QWidget* parent);
    const ControlSlot& Slot() const { return slot_; }
    const QPixmap& Picture() const { return picture_; }
    // Without stretching the control takes the picture's size.
    void SetPicture(const QPixmap& p);
    bool LoadPicture(const QString& path);
    void ClearPicture();
    bool Stretch() const { return stretch_; }
    void SetStretch(bool s);
    int BorderStyle() const { return borderStyle_; }
    void SetBorderStyle(int s);
    int Transparent = 0;  // navigation images blended with what lies beneath
    QString Tag;          // the picture's file name
protected:
    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent*) override;
    void mouseMoveEvent(QMouseEvent*) override;
    void mouseReleaseEvent(QMouseEvent*) override;
    void mouseDoubleClickEvent(QMouseEvent*) override;
private:
    ControlSlot slot_;
    QPixmap picture_;
    bool stretch_ = true;
    int borderStyle_ = 0;
};

// A rectangle or rounded rectangle outline; the mouse passes through it.
class MShape : public QWidget {
    Q_OBJECT
public:
    enum Kind { Rectangle = 0, RoundedRectangle = 4 };
    enum Style { Solid = 1, Dotted = 3 };
    MShape(const ControlSlot& slot, QWidget* parent);
    const ControlSlot& Slot() const { return slot_; }
    void SetShape(Kind k);
    Kind Shape() const { return kind_; }
    void SetBorderColor(Colour c);
    Colour BorderColor() const { return border_; }
    void SetBorderWidth(int w);
    int BorderWidth() const { return width_; }
    void SetBorderStyle(Style s);
    Style BorderStyle() const { return style_; }
    void SetFillColor(Colour c);  // filled when set; transparent by default
protected:
    void paintEvent(QPaintEvent*) override;
private:
    ControlSlot slot_;
    Kind kind_ = Rectangle;
    Style style_ = Solid;
    Colour border_ = kBlack;
    int width_ = 1;
    bool filled_ = false;
    Colour fill_ = kWhite;
};

// A straight line between two points of its container; the mouse passes through.
class MLine : public QWidget {
    Q_OBJECT
public:
    MLine(const ControlSlot& slot, QWidget* parent);
    const ControlSlot& Slot() const { return slot_; }
    void SetPoints(int x1, int y1, int x2, int y2);
    int X1() const { return x1_; }
    int Y1() const { return y1_; }
    int X2() const { return x2_; }
    int Y2() const { return y2_; }
    void SetColor(Colour c);
    Colour Color() const { return colour_; }
    void SetLineWidth(int w);
    int LineWidth() const { return width_; }
protected:
    void paintEvent(QPaintEvent*) override;
private:
    void Place();
    ControlSlot slot_;
    int x1_ = 0, y1_ = 0, x2_ = 0, y2_ = 0, width_ = 1;
    Colour colour_ = kBlack;
};

// A container that groups option buttons.
class MFrame : public QWidget {
    Q_OBJECT
public:
    MFrame(const ControlSlot& slot, QWidget* parent);
    const ControlSlot& Slot() const { return slot_; }
    void SetForeColor(Colour c) { fore_ = c; update(); }
    void SetBackColor(Colour c);
protected:
    void paintEvent(QPaintEvent*) override;
private:
    ControlSlot slot_;
    Colour fore_ = kBlack, back_ = kSilver;
};

class MCheck : public QCheckBox {
    Q_OBJECT
public:
    MCheck(const ControlSlot& slot, QWidget* parent);
    const ControlSlot& Slot() const { return slot_; }
    void SetColors(Colour fore, Colour back);
    int Value() const { return isChecked() ? 1 : 0; }
    void SetValue(int v) { setChecked(v != 0); }
    QString Tag;
protected:
    void mouseMoveEvent(QMouseEvent*) override;
    void mouseReleaseEvent(QMouseEvent*) override;
private:
    ControlSlot slot_;
};

class MOption : public QRadioButton {
    Q_OBJECT
public:
    MOption(const ControlSlot& slot, QWidget* parent);
    const ControlSlot& Slot() const { return slot_; }
    void SetColors(Colour fore, Colour back);
    int Value() const { return isChecked() ? 1 : 0; }
    void SetValue(int v);
    QString Tag;
protected:
    void mouseReleaseEvent(QMouseEvent*) override;
private:
    ControlSlot slot_;
};

class MButton : public QPushButton {
    Q_OBJECT
public:
    MButton(const ControlSlot& slot, QWidget* parent);
    const ControlSlot& Slot() const { return slot_; }
    void SetBackColor(Colour c);
    QString Tag;
private:
    ControlSlot slot_;
};

// Applies the style digits "bold, underline, italic" ("1" bold, "011"
// underlined italic, "" plain) to a font.
void ApplyFontStyle(QFont& font, const QString& styleDigits);

}  // namespace mv
