/*
 * Puts the form's controls on screen and hands their input to the form. Colours are stored as
 * packed values: red in the low byte, green in the next, blue in the third. Each control class
 * draws itself or sets a Qt palette, and turns its presses, moves, releases, focus changes, edits
 * and keys into ControlLink calls to its TForm. Keys go through the form first, which can let a
 * key through, swallow it or replace it. MPicture and MImage keep their own image data; MShape and
 * MLine only draw and let the mouse pass through.
 */
#include "forms/Controls.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

#include <memory>

#include "base/KeyCodes.h"
#include "base/StdProc.h"
#include "forms/TForm.h"

namespace mv {

// Example: 0x0000FF gives red 255, green 0, blue 0; FromQColor packs the channels back the same
// way.
QColor ToQColor(Colour c) { return QColor(c & 255, (c >> 8) & 255, (c >> 16) & 255); }
Colour FromQColor(const QColor& c) { return Rgb(c.red(), c.green(), c.blue()); }

void ApplyFontStyle(QFont& font, const QString& digits) {
    // A position is on only if it holds a digit other than '0'. A missing position, a letter or
    // "0" leaves that style off, so "1x1" means bold and italic, and "" means plain.
    auto on = [&](int i) { return i < digits.size() && digits[i].isDigit() && digits[i] != QChar('0'); };
    font.setBold(on(0));
    font.setUnderline(on(1));
    font.setItalic(on(2));
}

void SetPaletteColours(QWidget* w, Colour fore, Colour back) {
    QPalette p = w->palette();
    p.setColor(QPalette::Text, ToQColor(fore));
    p.setColor(QPalette::WindowText, ToQColor(fore));
    p.setColor(QPalette::ButtonText, ToQColor(fore));
    p.setColor(QPalette::Base, ToQColor(back));
    p.setColor(QPalette::Window, ToQColor(back));
    p.setColor(QPalette::Button, ToQColor(back));
    w->setPalette(p);
}

// Runs only when the size changed, so calling this on every paint costs nothing while the size
// stays the same. Old content is drawn at the top-left corner: shrinking crops the right and
// bottom, and growing fills the new area with `fill`. A zero size still gives a 1 x 1 image.
QImage& FitCanvas(QImage& canvas, QSize size, QImage::Format format, const QColor& fill) {
    if (canvas.size() != size) {
        QImage grown(size.expandedTo(QSize(1, 1)), format);
        grown.fill(fill);
        if (!canvas.isNull()) {
            QPainter p(&grown);
            p.drawImage(0, 0, canvas);
        }
        canvas = grown;
    }
    return canvas;
}

namespace {

Qt::Alignment HorizontalAlignment(int a) {
    switch (a) {
    case 1: return Qt::AlignRight;
    case 2: return Qt::AlignHCenter;
    default: return Qt::AlignLeft;
    }
}

}  // namespace

// ---- ControlLink --------------------------------------------------------------

bool ControlLink::CrispText() const {
    // Without a form, text is anti-aliased.
    const TForm* form = Form();
    return form && form->CrispText();
}

void ControlLink::MouseToForm(MouseAction what, QMouseEvent* e) const {
    if (TForm* form = Form()) form->ControlMouse(slot_, what, e);
}
void ControlLink::FocusToForm(bool gained) const {
    if (TForm* form = Form()) form->ControlFocus(slot_, gained);
}
void ControlLink::ChangeToForm() const {
    if (TForm* form = Form()) form->ControlChange(slot_);
}

// Three outcomes from the form's answer. 0 swallows the key and returns nullptr. kPassOn hands
// back the original event. Any other value is a key code for a new event with the original's type
// and modifiers.
QKeyEvent* ControlLink::KeyAfterDialog(QKeyEvent* e, std::unique_ptr<QKeyEvent>& changed) const {
    TForm* form = Form();
    if (!form) return e;
    const int result = form->ControlKey(slot_, e);
    if (result == 0) return nullptr;
    if (result == TForm::kPassOn) return e;
    // Codes of 412 and up are first lowered by 300 (415 becomes 115) before being turned into a Qt
    // key.
    const int qtKey = QtKeyFromKeyCode(result >= 412 ? result - 300 : result);
    // Only codes 32 to 90 carry text, the code's own character (65 gives "A"); other keys are sent
    // with no text.
    const QString text = (result >= 32 && result <= 90) ? QString(QChar(result)) : QString();
    // The new event lives in the caller's `changed`, so the pointer returned stays valid until the
    // caller's handler returns.
    changed = std::make_unique<QKeyEvent>(e->type(), qtKey, e->modifiers(), text);
    return changed.get();
}

// ---- MLabel ---------------------------------------------------------------

void MLabel::SetCaption(const QString& text) {
    // An unchanged caption causes no repaint.
    if (caption_ == text) return;
    caption_ = text;
    update();
}
// Any value other than 0, 1 or 2 becomes 0, left-aligned.
void MLabel::SetAlignment(int a) { alignment_ = (a >= 0 && a <= 2) ? a : 0; update(); }
void MLabel::SetBackStyle(int s) { backStyle_ = s ? 1 : 0; update(); }
void MLabel::SetBorderStyle(int s) { borderStyle_ = s ? 1 : 0; update(); }
void MLabel::SetWordWrap(bool w) { wordWrap_ = w; update(); }
void MLabel::SetCentredVertically(bool c) { centredVertically_ = c; update(); }
void MLabel::SetUseMnemonic(bool m) { useMnemonic_ = m; update(); }

void MLabel::paintEvent(QPaintEvent*) {
    QPainter p(this);
    const bool crisp = CrispText();
    if (!crisp) p.setRenderHint(QPainter::TextAntialiasing);
    // With back style 0 nothing is filled, so the parent shows through behind the text.
    if (backStyle_ == 1) p.fillRect(rect(), ToQColor(BackColor()));
    QRect area = rect();
    if (borderStyle_ == 1) {
        p.setPen(QPen(Qt::black, 1));
        p.drawRect(rect().adjusted(0, 0, -1, -1));
        // The text sits 2 pixels in from the sides and 1 from the top and bottom, so it does not
        // touch the border.
        area.adjust(2, 1, -2, -1);
    }
    // The background and border are still drawn for an empty caption.
    if (caption_.isEmpty()) return;
    QFont f = font();
    if (crisp) f.setStyleStrategy(QFont::NoAntialias);
    p.setFont(f);
    // A disabled label draws its text grey whatever its fore colour.
    p.setPen(isEnabled() ? ToQColor(ForeColor()) : QColor(128, 128, 128));
    int flags = HorizontalAlignment(alignment_) | (centredVertically_ ? Qt::AlignVCenter : Qt::AlignTop);
    if (wordWrap_) flags |= Qt::TextWordWrap;
    if (useMnemonic_) flags |= Qt::TextShowMnemonic;
    p.drawText(area, flags, caption_);
}

// ---- MTextBox ---------------------------------------------------------------

MTextBox::MTextBox(const ControlSlot& slot, QWidget* parent) : TextControl(slot, parent) {
    setFrame(false);
    // textChanged also fires when the text is set in code, so SetText reports a change to the form
    // as well.
    connect(this, &QLineEdit::textChanged, this, [this] { ChangeToForm(); });
}

void MTextBox::SetAlignment(int a) { setAlignment(HorizontalAlignment(a) | Qt::AlignVCenter); }
void MTextBox::SetBorderStyle(int s) { setFrame(s == 1); }

void MTextBox::keyPressEvent(QKeyEvent* e) {
    std::unique_ptr<QKeyEvent> changed;
    QKeyEvent* k = KeyAfterDialog(e, changed);
    if (!k) return;
    // Enter and Esc reach the dialog as key events only; the box does nothing with them.
    if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter || k->key() == Qt::Key_Escape) return;
    QLineEdit::keyPressEvent(k);
}

// ---- MTextArea --------------------------------------------------------------

MTextArea::MTextArea(const ControlSlot& slot, QWidget* parent) : TextControl(slot, parent) {
    // A read-only area still takes keys: they pass through the dialog first and then reach the
    // editor for caret movement.
    setReadOnly(true);
    setFrameShape(QFrame::NoFrame);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
}
void MTextArea::SetBorderStyle(int s) { setFrameShape(s == 1 ? QFrame::Box : QFrame::NoFrame); }
void MTextArea::SetText(const QString& text) {
    // A limit of 0 or less keeps the full text; otherwise the text is cut to that many characters.
    setPlainText(maxLength_ > 0 ? text.left(maxLength_) : text);
}
void MTextArea::keyPressEvent(QKeyEvent* e) {
    std::unique_ptr<QKeyEvent> changed;
    if (QKeyEvent* k = KeyAfterDialog(e, changed)) QPlainTextEdit::keyPressEvent(k);
}

// ---- MPicture ---------------------------------------------------------------

QImage& MPicture::Canvas() { return FitCanvas(canvas_, size(), QImage::Format_RGB32, ToQColor(BackColor())); }

void MPicture::Cls() {
    Canvas().fill(ToQColor(BackColor()));
    update();
}

// The image is resized here, keeping what was drawn, instead of waiting for the next paint or
// drawing call.
void MPicture::resizeEvent(QResizeEvent*) { Canvas(); }

void MPicture::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.drawImage(0, 0, Canvas());
}

void MPicture::mousePressEvent(QMouseEvent* e) { MouseToForm(MouseAction::Down, e); }
void MPicture::mouseDoubleClickEvent(QMouseEvent* e) {
    // The second press of a double click: its release is no click, so a
    // picture button pressed twice quickly runs its command once.
    secondPress_ = true;
    MouseToForm(MouseAction::DoubleClick, e);
}
void MPicture::mouseReleaseEvent(QMouseEvent* e) {
    // Both tests happen before the flag is reset, so the release that follows a double click is
    // never a click, even over the control.
    const bool click = !secondPress_ && rect().contains(e->position().toPoint());
    secondPress_ = false;
    if (!Form()) return;
    // Handling Up may destroy this control, for example when the form unloads, so the guard is
    // checked before Click is sent.
    QPointer<MPicture> self(this);
    MouseToForm(MouseAction::Up, e);
    // A click is a release over the control that was pressed.
    if (self && click) MouseToForm(MouseAction::Click, e);
}

// ---- MImage -----------------------------------------------------------------

void MImage::SetPicture(const QPixmap& p) {
    picture_ = p;
    // When stretching, the control keeps its size and the picture is scaled to fit it at paint
    // time.
    if (!stretch_ && !p.isNull()) resize(p.size());
    update();
}
bool MImage::LoadPicture(const QString& path) {
    QPixmap p;
    // On a missing or unreadable file the current picture stays and false is returned.
    if (!FileExists(path) || !p.load(path)) return false;
    SetPicture(p);
    return true;
}
void MImage::ClearPicture() { picture_ = QPixmap(); update(); }
void MImage::SetStretch(bool s) {
    stretch_ = s;
    // Turning stretching off makes the control take the picture's size right away.
    if (!s && !picture_.isNull()) resize(picture_.size());
    update();
}
void MImage::SetBorderStyle(int s) { borderStyle_ = s ? 1 : 0; update(); }

void MImage::paintEvent(QPaintEvent*) {
    QPainter p(this);
    if (!picture_.isNull()) {
        if (stretch_) p.drawPixmap(rect(), picture_);
        else p.drawPixmap(0, 0, picture_);
    }
    if (borderStyle_ == 1) {
        p.setPen(QPen(Qt::black, 1));
        p.drawRect(rect().adjusted(0, 0, -1, -1));
    }
}

// ---- MShape -----------------------------------------------------------------

MShape::MShape(const ControlSlot& slot, QWidget* parent) : Control(slot, parent) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
}
void MShape::SetShape(Kind k) { kind_ = k; update(); }
void MShape::SetBorderColor(Colour c) { border_ = c; update(); }
void MShape::SetBorderWidth(int w) { width_ = std::max(1, w); update(); }
void MShape::SetBorderStyle(Style s) { style_ = s; update(); }
// Once a fill is set the shape stays filled; no call here turns it off.
void MShape::SetFillColor(Colour c) { filled_ = true; fill_ = c; update(); }

void MShape::paintEvent(QPaintEvent*) {
    QPainter p(this);
    QPen pen(ToQColor(border_), width_);
    pen.setStyle(style_ == Dotted ? Qt::DotLine : Qt::SolidLine);
    pen.setJoinStyle(Qt::MiterJoin);
    p.setPen(pen);
    p.setBrush(filled_ ? QBrush(ToQColor(fill_)) : Qt::NoBrush);
    // The outline lies inside the control's rectangle, as wide as the border.
    const qreal half = width_ / 2.0;
    // Insetting by half the pen width keeps the whole stroke inside the widget. Example: 40 x 16
    // with width 1 gives a 39 x 15 rectangle starting at (0.5, 0.5).
    const QRectF r = QRectF(rect()).adjusted(half, half, -half, -half);
    if (kind_ == RoundedRectangle) {
        p.setRenderHint(QPainter::Antialiasing);
        // The corner radius is a quarter of the shorter side: 3.75 for the 39 x 15 example.
        const qreal radius = std::min(r.width(), r.height()) / 4.0;
        p.drawRoundedRect(r, radius, radius);
    } else {
        p.drawRect(r);
    }
}

// ---- MLine ------------------------------------------------------------------

MLine::MLine(const ControlSlot& slot, QWidget* parent) : Control(slot, parent) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
}
void MLine::SetPoints(int x1, int y1, int x2, int y2) {
    x1_ = x1; y1_ = y1; x2_ = x2; y2_ = y2;
    Place();
}
void MLine::SetColor(Colour c) { colour_ = c; update(); }
void MLine::SetLineWidth(int w) { width_ = std::max(1, w); Place(); }
// The widget covers the two points plus a margin of one line width on every side, so a thick line
// is not clipped. Example: (10,10) to (50,10) with width 1 gives geometry (9, 9, 43, 3).
void MLine::Place() {
    const int pad = width_;
    setGeometry(std::min(x1_, x2_) - pad, std::min(y1_, y2_) - pad, std::abs(x2_ - x1_) + 2 * pad + 1,
                std::abs(y2_ - y1_) + 2 * pad + 1);
    update();
}
void MLine::paintEvent(QPaintEvent*) {
    QPainter p(this);
    QPen pen(ToQColor(colour_), width_);
    pen.setCapStyle(Qt::FlatCap);
    p.setPen(pen);
    // The end points are given in container coordinates, so they are made relative to the widget;
    // in the example they become (1,1) and (41,1).
    const QPoint origin = geometry().topLeft();
    // A line of the platform does not draw its last point.
    QPointF a(x1_ - origin.x(), y1_ - origin.y()), b(x2_ - origin.x(), y2_ - origin.y());
    if (width_ == 1) {
        // A one-pixel horizontal or vertical line is moved half a pixel so that it lies in the
        // middle of a single pixel row or column.
        if (y1_ == y2_) { a += QPointF(0, 0.5); b += QPointF(0, 0.5); }
        else if (x1_ == x2_) { a += QPointF(0.5, 0); b += QPointF(0.5, 0); }
    }
    p.drawLine(a, b);
}

// ---- MFrame, MCheck, MOption ----------------------------------------------

void MFrame::paintEvent(QPaintEvent*) {
    QPainter p(this);
    // Only the back colour is painted; child controls draw themselves over it.
    p.fillRect(rect(), ToQColor(BackColor()));
}

void MCheck::mouseMoveEvent(QMouseEvent* e) {
    QCheckBox::mouseMoveEvent(e);
    // Accepting the event keeps it from also reaching the form through the parent; the form still
    // hears of it once, on the next line.
    e->accept();  // a move over the box is the box's, not also its form's
    MouseToForm(MouseAction::Move, e);
}

void MOption::SetValue(int v) {
    // Unselecting an option of an exclusive group needs the group released.
    setAutoExclusive(v != 0);
    setChecked(v != 0);
    setAutoExclusive(true);
}

}  // namespace mv
