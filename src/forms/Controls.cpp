#include "forms/Controls.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

#include <memory>

#include "base/KeyCodes.h"
#include "forms/TForm.h"

namespace mv {

QColor ToQColor(Colour c) { return QColor(c & 255, (c >> 8) & 255, (c >> 16) & 255); }
Colour FromQColor(const QColor& c) { return Rgb(c.red(), c.green(), c.blue()); }

void ApplyFontStyle(QFont& font, const QString& digits) {
    auto on = [&](int i) { return i < digits.size() && digits[i].isDigit() && digits[i] != QChar('0'); };
    font.setBold(on(0));
    font.setUnderline(on(1));
    font.setItalic(on(2));
}

namespace {

Qt::Alignment HorizontalAlignment(int a) {
    switch (a) {
    case 1: return Qt::AlignRight;
    case 2: return Qt::AlignHCenter;
    default: return Qt::AlignLeft;
    }
}

QFont PaintFont(const QWidget* w, const ControlSlot& slot) {
    QFont f = w->font();
    if (slot.form && slot.form->CrispText()) f.setStyleStrategy(QFont::NoAntialias);
    return f;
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

}  // namespace

// ---- MLabel ---------------------------------------------------------------

MLabel::MLabel(const ControlSlot& slot, QWidget* parent) : QWidget(parent), slot_(slot) {
    setMouseTracking(true);  // moves without a button held are events too
}

void MLabel::SetCaption(const QString& text) {
    if (caption_ == text) return;
    caption_ = text;
    update();
}
void MLabel::SetAlignment(int a) { alignment_ = (a >= 0 && a <= 2) ? a : 0; update(); }
void MLabel::SetForeColor(Colour c) { fore_ = c; update(); }
void MLabel::SetBackColor(Colour c) { back_ = c; update(); }
void MLabel::SetBackStyle(int s) { backStyle_ = s ? 1 : 0; update(); }
void MLabel::SetBorderStyle(int s) { borderStyle_ = s ? 1 : 0; update(); }
void MLabel::SetWordWrap(bool w) { wordWrap_ = w; update(); }

void MLabel::paintEvent(QPaintEvent*) {
    QPainter p(this);
    const bool crisp = slot_.form && slot_.form->CrispText();
    if (!crisp) p.setRenderHint(QPainter::TextAntialiasing);
    if (backStyle_ == 1) p.fillRect(rect(), ToQColor(back_));
    QRect area = rect();
    if (borderStyle_ == 1) {
        p.setPen(QPen(Qt::black, 1));
        p.drawRect(rect().adjusted(0, 0, -1, -1));
        area.adjust(2, 1, -2, -1);
    }
    if (caption_.isEmpty()) return;
    p.setFont(PaintFont(this, slot_));
    p.setPen(isEnabled() ? ToQColor(fore_) : QColor(128, 128, 128));
    int flags = HorizontalAlignment(alignment_) | Qt::AlignTop;
    if (wordWrap_) flags |= Qt::TextWordWrap;
    p.drawText(area, flags, caption_);
}

void MLabel::mousePressEvent(QMouseEvent* e) {
    if (slot_.form) slot_.form->ControlMouse(slot_, TForm::Mouse::Down, e);
}
void MLabel::mouseMoveEvent(QMouseEvent* e) {
    if (slot_.form) slot_.form->ControlMouse(slot_, TForm::Mouse::Move, e);
}
void MLabel::mouseReleaseEvent(QMouseEvent* e) {
    if (slot_.form) slot_.form->ControlMouse(slot_, TForm::Mouse::Up, e);
}
void MLabel::mouseDoubleClickEvent(QMouseEvent* e) {
    // The second press of a double click is a double click, not another
    // press: a day or a menu row pressed twice quickly acts once.
    if (slot_.form) slot_.form->ControlMouse(slot_, TForm::Mouse::DoubleClick, e);
}

// ---- MTextBox ---------------------------------------------------------------

MTextBox::MTextBox(const ControlSlot& slot, QWidget* parent) : QLineEdit(parent), slot_(slot) {
    setFrame(false);
    setContextMenuPolicy(Qt::NoContextMenu);
    ApplyPalette();
    connect(this, &QLineEdit::textChanged, this, [this] {
        if (slot_.form) slot_.form->ControlChange(slot_);
    });
}

void MTextBox::ApplyPalette() { SetPaletteColours(this, fore_, back_); }
void MTextBox::SetForeColor(Colour c) { fore_ = c; ApplyPalette(); }
void MTextBox::SetBackColor(Colour c) { back_ = c; ApplyPalette(); }
void MTextBox::SetAlignment(int a) { setAlignment(HorizontalAlignment(a) | Qt::AlignVCenter); }
void MTextBox::SetBorderStyle(int s) { setFrame(s == 1); }

namespace {
// The key event a box should handle after its dialog saw the key: the
// original, none (swallowed: nullptr), or the key the dialog changed it into
// (kept alive in `changed`).
QKeyEvent* KeyAfterDialog(TForm* form, const ControlSlot& slot, QKeyEvent* e,
                          std::unique_ptr<QKeyEvent>& changed) {
    if (!form) return e;
    const int result = form->ControlKey(slot, e);
    if (result == 0) return nullptr;
    if (result == TForm::kPassOn) return e;
    const int qtKey = QtKeyFromKeyCode(result >= 412 ? result - 300 : result);
    const QString text = (result >= 32 && result <= 90) ? QString(QChar(result)) : QString();
    changed = std::make_unique<QKeyEvent>(e->type(), qtKey, e->modifiers(), text);
    return changed.get();
}
}  // namespace

void MTextBox::keyPressEvent(QKeyEvent* e) {
    std::unique_ptr<QKeyEvent> changed;
    QKeyEvent* k = KeyAfterDialog(slot_.form, slot_, e, changed);
    if (!k) return;
    // Enter and Esc reach the dialog as key events only; the box does nothing with them.
    if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter || k->key() == Qt::Key_Escape) return;
    QLineEdit::keyPressEvent(k);
}
void MTextBox::focusInEvent(QFocusEvent* e) {
    QLineEdit::focusInEvent(e);
    if (slot_.form) slot_.form->ControlFocus(slot_, true);
}
void MTextBox::focusOutEvent(QFocusEvent* e) {
    QLineEdit::focusOutEvent(e);
    if (slot_.form) slot_.form->ControlFocus(slot_, false);
}
void MTextBox::mousePressEvent(QMouseEvent* e) {
    QLineEdit::mousePressEvent(e);
    if (slot_.form) slot_.form->ControlMouse(slot_, TForm::Mouse::Down, e);
}

// ---- MTextArea --------------------------------------------------------------

MTextArea::MTextArea(const ControlSlot& slot, QWidget* parent) : QPlainTextEdit(parent), slot_(slot) {
    setReadOnly(true);
    setFrameShape(QFrame::NoFrame);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setContextMenuPolicy(Qt::NoContextMenu);
    SetPaletteColours(this, fore_, back_);
}
void MTextArea::SetForeColor(Colour c) { fore_ = c; SetPaletteColours(this, fore_, back_); }
void MTextArea::SetBackColor(Colour c) { back_ = c; SetPaletteColours(this, fore_, back_); }
void MTextArea::SetBorderStyle(int s) { setFrameShape(s == 1 ? QFrame::Box : QFrame::NoFrame); }
void MTextArea::SetText(const QString& text) {
    setPlainText(maxLength_ > 0 ? text.left(maxLength_) : text);
}
void MTextArea::keyPressEvent(QKeyEvent* e) {
    std::unique_ptr<QKeyEvent> changed;
    if (QKeyEvent* k = KeyAfterDialog(slot_.form, slot_, e, changed)) QPlainTextEdit::keyPressEvent(k);
}
void MTextArea::focusInEvent(QFocusEvent* e) {
    QPlainTextEdit::focusInEvent(e);
    if (slot_.form) slot_.form->ControlFocus(slot_, true);
}
void MTextArea::focusOutEvent(QFocusEvent* e) {
    QPlainTextEdit::focusOutEvent(e);
    if (slot_.form) slot_.form->ControlFocus(slot_, false);
}
void MTextArea::mousePressEvent(QMouseEvent* e) {
    QPlainTextEdit::mousePressEvent(e);
    if (slot_.form) slot_.form->ControlMouse(slot_, TForm::Mouse::Down, e);
}

// ---- MPicture ---------------------------------------------------------------

MPicture::MPicture(const ControlSlot& slot, QWidget* parent) : QWidget(parent), slot_(slot) {}

void MPicture::SetBackColor(Colour c) {
    back_ = c;
    Cls();
}

QImage& MPicture::Canvas() {
    if (canvas_.size() != size()) {
        QImage grown(size().expandedTo(QSize(1, 1)), QImage::Format_RGB32);
        grown.fill(ToQColor(back_));
        if (!canvas_.isNull()) {
            QPainter p(&grown);
            p.drawImage(0, 0, canvas_);
        }
        canvas_ = grown;
    }
    return canvas_;
}

void MPicture::Cls() {
    Canvas().fill(ToQColor(back_));
    update();
}

void MPicture::resizeEvent(QResizeEvent*) { Canvas(); }

void MPicture::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.drawImage(0, 0, Canvas());
}

void MPicture::mousePressEvent(QMouseEvent* e) {
    if (slot_.form) slot_.form->ControlMouse(slot_, TForm::Mouse::Down, e);
}
void MPicture::mouseDoubleClickEvent(QMouseEvent* e) {
    // The second press of a double click: its release is no click, so a
    // picture button pressed twice quickly runs its command once.
    secondPress_ = true;
    if (slot_.form) slot_.form->ControlMouse(slot_, TForm::Mouse::DoubleClick, e);
}
void MPicture::mouseReleaseEvent(QMouseEvent* e) {
    const bool click = !secondPress_ && rect().contains(e->position().toPoint());
    secondPress_ = false;
    if (!slot_.form) return;
    QPointer<MPicture> self(this);
    slot_.form->ControlMouse(slot_, TForm::Mouse::Up, e);
    // A click is a release over the control that was pressed.
    if (self && click) slot_.form->ControlMouse(slot_, TForm::Mouse::Click, e);
}

// ---- MImage -----------------------------------------------------------------

MImage::MImage(const ControlSlot& slot, QWidget* parent) : QWidget(parent), slot_(slot) { setMouseTracking(true); }

void MImage::SetPicture(const QPixmap& p) {
    picture_ = p;
    if (!stretch_ && !p.isNull()) resize(p.size());
    update();
}
bool MImage::LoadPicture(const QString& path) {
    QPixmap p;
    if (path.trimmed().isEmpty() || !p.load(path)) return false;
    SetPicture(p);
    return true;
}
void MImage::ClearPicture() { picture_ = QPixmap(); update(); }
void MImage::SetStretch(bool s) {
    stretch_ = s;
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
void MImage::mousePressEvent(QMouseEvent* e) {
    if (slot_.form) slot_.form->ControlMouse(slot_, TForm::Mouse::Down, e);
}
void MImage::mouseMoveEvent(QMouseEvent* e) {
    if (slot_.form) slot_.form->ControlMouse(slot_, TForm::Mouse::Move, e);
}
void MImage::mouseReleaseEvent(QMouseEvent* e) {
    if (slot_.form) slot_.form->ControlMouse(slot_, TForm::Mouse::Up, e);
}
void MImage::mouseDoubleClickEvent(QMouseEvent* e) {
    if (slot_.form) slot_.form->ControlMouse(slot_, TForm::Mouse::DoubleClick, e);
}

// ---- MShape -----------------------------------------------------------------

MShape::MShape(const ControlSlot& slot, QWidget* parent) : QWidget(parent), slot_(slot) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
}
void MShape::SetShape(Kind k) { kind_ = k; update(); }
void MShape::SetBorderColor(Colour c) { border_ = c; update(); }
void MShape::SetBorderWidth(int w) { width_ = std::max(1, w); update(); }
void MShape::SetBorderStyle(Style s) { style_ = s; update(); }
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
    const QRectF r = QRectF(rect()).adjusted(half, half, -half, -half);
    if (kind_ == RoundedRectangle) {
        p.setRenderHint(QPainter::Antialiasing);
        const qreal radius = std::min(r.width(), r.height()) / 4.0;
        p.drawRoundedRect(r, radius, radius);
    } else {
        p.drawRect(r);
    }
}

// ---- MLine ------------------------------------------------------------------

MLine::MLine(const ControlSlot& slot, QWidget* parent) : QWidget(parent), slot_(slot) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
}
void MLine::SetPoints(int x1, int y1, int x2, int y2) {
    x1_ = x1; y1_ = y1; x2_ = x2; y2_ = y2;
    Place();
}
void MLine::SetColor(Colour c) { colour_ = c; update(); }
void MLine::SetLineWidth(int w) { width_ = std::max(1, w); Place(); }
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
    const QPoint origin = geometry().topLeft();
    // A line of the platform does not draw its last point.
    QPointF a(x1_ - origin.x(), y1_ - origin.y()), b(x2_ - origin.x(), y2_ - origin.y());
    if (width_ == 1) {
        if (y1_ == y2_) { a += QPointF(0, 0.5); b += QPointF(0, 0.5); }
        else if (x1_ == x2_) { a += QPointF(0.5, 0); b += QPointF(0.5, 0); }
    }
    p.drawLine(a, b);
}

// ---- MFrame -----------------------------------------------------------------

MFrame::MFrame(const ControlSlot& slot, QWidget* parent) : QWidget(parent), slot_(slot) {}
void MFrame::SetBackColor(Colour c) { back_ = c; update(); }
void MFrame::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), ToQColor(back_));
}

// ---- MCheck, MOption, MButton ----------------------------------------------

MCheck::MCheck(const ControlSlot& slot, QWidget* parent) : QCheckBox(parent), slot_(slot) {
    setAutoFillBackground(true);
    setFocusPolicy(Qt::NoFocus);
}
void MCheck::SetColors(Colour fore, Colour back) { SetPaletteColours(this, fore, back); }
void MCheck::mouseMoveEvent(QMouseEvent* e) {
    QCheckBox::mouseMoveEvent(e);
    if (slot_.form) slot_.form->ControlMouse(slot_, TForm::Mouse::Move, e);
}
void MCheck::mouseReleaseEvent(QMouseEvent* e) {
    QPointer<MCheck> self(this);
    QCheckBox::mouseReleaseEvent(e);
    e->accept();  // a release outside the box belongs to the box, not to its form
    if (self && slot_.form) slot_.form->ControlMouse(slot_, TForm::Mouse::Up, e);
}

MOption::MOption(const ControlSlot& slot, QWidget* parent) : QRadioButton(parent), slot_(slot) {
    setAutoFillBackground(true);
    setFocusPolicy(Qt::NoFocus);
}
void MOption::SetColors(Colour fore, Colour back) { SetPaletteColours(this, fore, back); }
void MOption::SetValue(int v) {
    // Unselecting an option of an exclusive group needs the group released.
    setAutoExclusive(v != 0);
    setChecked(v != 0);
    setAutoExclusive(true);
}
void MOption::mouseReleaseEvent(QMouseEvent* e) {
    QPointer<MOption> self(this);
    QRadioButton::mouseReleaseEvent(e);
    e->accept();
    if (self && slot_.form) slot_.form->ControlMouse(slot_, TForm::Mouse::Up, e);
}

MButton::MButton(const ControlSlot& slot, QWidget* parent) : QPushButton(parent), slot_(slot) {}
void MButton::SetBackColor(Colour c) { SetPaletteColours(this, kBlack, c); }

}  // namespace mv
