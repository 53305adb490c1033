#pragma once
// The control kinds a generic form carries: labels, text boxes, picture
// surfaces, images, shapes, lines, frames, check boxes, option buttons and
// push buttons. Each is a plain widget placed absolutely, over one base
// Control<W> that knows its form, its array and its index, holds its colours
// and hands its mouse, key and focus events to the form, which turns them
// into event codes (TForm.cpp); a class keeps only what differs. Properties
// follow the names dialogs use: captions, fore and back colours as RGB
// values, border style, back style, alignment (0 left, 1 right, 2 centre).

#include <QCheckBox>
#include <QImage>
#include <QLineEdit>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QPointer>
#include <QWidget>
#include <memory>
#include <type_traits>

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
// Text, window and button colours of a widget's palette.
void SetPaletteColours(QWidget* w, Colour fore, Colour back);
// Resizes a persistent image to `size` (at least 1 x 1), keeping what is
// painted on it and filling new room with `fill`.
QImage& FitCanvas(QImage& canvas, QSize size, QImage::Format format, const QColor& fill);

// What a mouse event on a control is to its form.
enum class MouseAction { Down, Move, Up, DoubleClick, Click };

// Where a control sits: its form, array and element index.
struct ControlSlot {
    TForm* form = nullptr;
    ArrayId array = ArrayId::Label1;
    int index = 0;
};

// A control's link to its form: its slot, its spare Tag and the hand-over of
// its events, which the form turns into event codes (TForm.cpp).
class ControlLink {
public:
    explicit ControlLink(const ControlSlot& slot) : slot_(slot) {}
    const ControlSlot& Slot() const { return slot_; }
    // Spare text of the control, used by dialogs for bookkeeping.
    QString Tag;

protected:
    // The form to tell of the control's events; nullptr once the form is being
    // destroyed, so the focus a closing window takes from its text box reaches
    // no half-destroyed form.
    TForm* Form() const;
    // Text drawn without anti-aliasing on forms that ask for crisp text.
    bool CrispText() const;
    void MouseToForm(MouseAction what, QMouseEvent* e) const;
    void FocusToForm(bool gained) const;
    void ChangeToForm() const;
    // The key event the control should handle after its dialog saw the key:
    // the original, none (swallowed: nullptr), or the key the dialog changed
    // it into (kept alive in `changed`).
    QKeyEvent* KeyAfterDialog(QKeyEvent* e, std::unique_ptr<QKeyEvent>& changed) const;

private:
    ControlSlot slot_;
};

// A control over the Qt widget W, with fore and back colours. A control
// that draws itself (W is QWidget) repaints in its colours; one of Qt's own
// widgets takes them through its palette.
template <class W>
class Control : public W, public ControlLink {
public:
    Control(const ControlSlot& slot, QWidget* parent, Colour back = kSilver)
        : W(parent), ControlLink(slot), back_(back) {}
    Colour ForeColor() const { return fore_; }
    Colour BackColor() const { return back_; }
    void SetForeColor(Colour c) { fore_ = c; ApplyColours(); }
    void SetBackColor(Colour c) { back_ = c; ApplyColours(); }
    void SetColors(Colour fore, Colour back) { fore_ = fore; back_ = back; ApplyColours(); }

protected:
    virtual void ApplyColours() {
        if constexpr (std::is_same_v<W, QWidget>) this->update();
        else SetPaletteColours(this, fore_, back_);
    }

private:
    Colour fore_ = kBlack;
    Colour back_;
};

// A control that hands every press, move (buttons held or not), release
// and double click to its form.
template <class W>
class PointerControl : public Control<W> {
public:
    PointerControl(const ControlSlot& slot, QWidget* parent) : Control<W>(slot, parent) {
        this->setMouseTracking(true);
    }

protected:
    void mousePressEvent(QMouseEvent* e) override { this->MouseToForm(MouseAction::Down, e); }
    void mouseMoveEvent(QMouseEvent* e) override { this->MouseToForm(MouseAction::Move, e); }
    void mouseReleaseEvent(QMouseEvent* e) override { this->MouseToForm(MouseAction::Up, e); }
    // The second press of a double click is a double click, not another
    // press: a day or a menu row pressed twice quickly acts once.
    void mouseDoubleClickEvent(QMouseEvent* e) override { this->MouseToForm(MouseAction::DoubleClick, e); }
};

// A text box, black on white: the box handles presses and focus changes,
// then the form hears of them. Keys go to the dialog first (KeyAfterDialog).
template <class Edit>
class TextControl : public Control<Edit> {
public:
    TextControl(const ControlSlot& slot, QWidget* parent) : Control<Edit>(slot, parent, kWhite) {
        this->setContextMenuPolicy(Qt::NoContextMenu);
        this->ApplyColours();
    }

protected:
    void focusInEvent(QFocusEvent* e) override {
        Edit::focusInEvent(e);
        this->FocusToForm(true);
    }
    void focusOutEvent(QFocusEvent* e) override {
        Edit::focusOutEvent(e);
        this->FocusToForm(false);
    }
    void mousePressEvent(QMouseEvent* e) override {
        Edit::mousePressEvent(e);
        this->MouseToForm(MouseAction::Down, e);
    }
};

// A check box or option button: never takes the focus; the release goes to
// the form after the button toggled.
template <class Button>
class ToggleControl : public Control<Button> {
public:
    ToggleControl(const ControlSlot& slot, QWidget* parent) : Control<Button>(slot, parent) {
        this->setAutoFillBackground(true);
        this->setFocusPolicy(Qt::NoFocus);
    }
    int Value() const { return this->isChecked() ? 1 : 0; }

protected:
    void mouseReleaseEvent(QMouseEvent* e) override {
        QPointer<Button> self(this);
        Button::mouseReleaseEvent(e);
        e->accept();  // a release outside the box belongs to the box, not to its form
        if (self) this->MouseToForm(MouseAction::Up, e);
    }
};

// A label: caption drawn by the control itself, word-wrapped from the top
// like the platform's labels. Ampersands are shown literally unless the
// label uses mnemonics: then "&x" underlines x and "&&" shows one "&".
class MLabel : public PointerControl<QWidget> {
    Q_OBJECT
public:
    using PointerControl::PointerControl;
    QString Caption() const { return caption_; }
    void SetCaption(const QString& text);
    int Alignment() const { return alignment_; }
    void SetAlignment(int a);
    int BackStyle() const { return backStyle_; }  // 0 transparent, 1 opaque
    void SetBackStyle(int s);
    int BorderStyle() const { return borderStyle_; }  // 0 none, 1 single
    void SetBorderStyle(int s);
    bool WordWrap() const { return wordWrap_; }
    void SetWordWrap(bool w);
    // One line of text in the middle of the label's height instead of at its top.
    bool CentredVertically() const { return centredVertically_; }
    void SetCentredVertically(bool c);
    bool UseMnemonic() const { return useMnemonic_; }
    void SetUseMnemonic(bool m);
protected:
    void paintEvent(QPaintEvent*) override;
private:
    QString caption_;
    int alignment_ = 0;
    int backStyle_ = 1;
    int borderStyle_ = 0;
    bool wordWrap_ = true;
    bool centredVertically_ = false;
    bool useMnemonic_ = false;
};

// Single-line text box; Enter and Esc reach the dialog only.
class MTextBox : public TextControl<QLineEdit> {
    Q_OBJECT
public:
    MTextBox(const ControlSlot& slot, QWidget* parent);
    void SetMaxLength(int n) { setMaxLength(n); }
    void SetText(const QString& text) { setText(text); }
    void SetAlignment(int a);
    void SetBorderStyle(int s);
protected:
    void keyPressEvent(QKeyEvent*) override;
};

// Read-only multi-line text box with a vertical scroll bar.
class MTextArea : public TextControl<QPlainTextEdit> {
    Q_OBJECT
public:
    MTextArea(const ControlSlot& slot, QWidget* parent);
    void SetBorderStyle(int s);
    void SetMaxLength(int n) { maxLength_ = n; }
    void SetText(const QString& text);
    QString Text() const { return toPlainText(); }
protected:
    void keyPressEvent(QKeyEvent*) override;
private:
    int maxLength_ = 0;
};

// A drawing surface that keeps what is painted on it (a persistent image).
// Picture boxes and drawn picture buttons (their caption in the Tag) are
// this control; setting the back colour clears the image to it.
class MPicture : public Control<QWidget> {
    Q_OBJECT
public:
    using Control::Control;
    // The persistent image, as large as the control; paint on it, then update().
    QImage& Canvas();
    void Cls();  // clears the image to the back colour
protected:
    void paintEvent(QPaintEvent*) override;
    void resizeEvent(QResizeEvent*) override;
    void ApplyColours() override { Cls(); }
    void mousePressEvent(QMouseEvent*) override;
    void mouseReleaseEvent(QMouseEvent*) override;
    void mouseDoubleClickEvent(QMouseEvent*) override;
private:
    QImage canvas_;
    bool secondPress_ = false;
};

// An image: a picture, stretched to the control or at its own size. Its Tag
// holds the picture's file name.
class MImage : public PointerControl<QWidget> {
    Q_OBJECT
public:
    using PointerControl::PointerControl;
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
protected:
    void paintEvent(QPaintEvent*) override;
private:
    QPixmap picture_;
    bool stretch_ = true;
    int borderStyle_ = 0;
};

// A rectangle or rounded rectangle outline; the mouse passes through it.
class MShape : public Control<QWidget> {
    Q_OBJECT
public:
    enum Kind { Rectangle = 0, RoundedRectangle = 4 };
    enum Style { Solid = 1, Dotted = 3 };
    MShape(const ControlSlot& slot, QWidget* parent);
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
    Kind kind_ = Rectangle;
    Style style_ = Solid;
    Colour border_ = kBlack;
    int width_ = 1;
    bool filled_ = false;
    Colour fill_ = kWhite;
};

// A straight line between two points of its container; the mouse passes through.
class MLine : public Control<QWidget> {
    Q_OBJECT
public:
    MLine(const ControlSlot& slot, QWidget* parent);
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
    int x1_ = 0, y1_ = 0, x2_ = 0, y2_ = 0, width_ = 1;
    Colour colour_ = kBlack;
};

// A container that groups option buttons, filled with its back colour.
class MFrame : public Control<QWidget> {
    Q_OBJECT
public:
    using Control::Control;
protected:
    void paintEvent(QPaintEvent*) override;
};

// A check box; every move over it reaches its form, a button held or not.
class MCheck : public ToggleControl<QCheckBox> {
    Q_OBJECT
public:
    MCheck(const ControlSlot& slot, QWidget* parent) : ToggleControl(slot, parent) { setMouseTracking(true); }
    void SetValue(int v) { setChecked(v != 0); }
protected:
    void mouseMoveEvent(QMouseEvent*) override;
};

class MOption : public ToggleControl<QRadioButton> {
    Q_OBJECT
public:
    using ToggleControl::ToggleControl;
    void SetValue(int v);
};

// A push button, black text on its back colour.
class MButton : public Control<QPushButton> {
    Q_OBJECT
public:
    using Control::Control;
};

// Applies the style digits "bold, underline, italic" ("1" bold, "011"
// underlined italic, "" plain) to a font.
void ApplyFontStyle(QFont& font, const QString& styleDigits);

}  // namespace mv
