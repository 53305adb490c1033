/*
 * Builds the controls of dialog forms from ControlSpec values. CreateControl finds the kind's
 * TForm array in a table, loads the element and lets the element's class pick a Build overload.
 * Positions go from the 640 x 480 design grid to pixels through GridX and GridY. These read the
 * scales that InitScreenMetrics stores in App().Screen, so it runs before any control is built.
 * Font sizes are scaled by screen width and twips per pixel. CreateFieldBox and GroupInFrame
 * combine several created controls, and the measuring functions set the given form's font as a
 * side effect.
 */
#include "forms/RunControlProc.h"

#include <QFontMetrics>
#include <QGuiApplication>
#include <QRegularExpression>
#include <QScreen>
#include <cmath>
#include <type_traits>
#include <utility>
#include <variant>

#include "forms/ButtonProc.h"
#include "forms/TForm.h"

namespace mv {

namespace {

// The screen a test pins (SetScreenSizeForTests): a stand-in for the
// hardware, which outlives program states as the real screen does.
QSize& ScreenOverride() {
    // An empty size means no test pin, so InitScreenMetrics reads the real screen.
    static QSize size;
    return size;
}
// The logical DPI used with a pinned size. SetScreenSizeForTests never stores 0 or less here.
int& DpiOverride() {
    static int dpi = 96;
    return dpi;
}

// Shapes and lines reuse FontSize as a width: 1 to 3 are kept, anything else (0, 4, 12) becomes 1.
int LineWidthFrom(int fontSize) { return (fontSize >= 1 && fontSize <= 3) ? fontSize : 1; }

// The size goes through ControlFontSize, so a FontSize of 0 becomes 6 points and 10 becomes a
// screen-scaled size.
void SetFont(QWidget* w, const ControlSpec& s, const QString& fontStyle) {
    w->setFont(MakeFont(s.FontName, ControlFontSize(s.FontSize), fontStyle));
}

// ---- one builder a control class, given the loaded element ----------------------

// The common part of labels and text boxes: place, back colour, font, fore colour.
template <class W>
void PlaceInLook(W* w, const ControlSpec& s, const QRect& r) {
    w->setGeometry(r);
    w->SetBackColor(s.BackColor);
    SetFont(w, s, s.FontStyle);
    w->SetForeColor(s.ForeColor);
}

void Build(MLabel* w, const ControlSpec& s, const QRect& r) {
    // Each builder hides the control while setting it up and shows it last, so no half-set state
    // is drawn.
    w->hide();
    PlaceInLook(w, s, r);
    w->SetAlignment(s.Alignment);
    w->SetCaption(s.Text);
    // Bordered only adds a border; an unbordered spec makes no border call at all.
    if (s.Bordered) w->SetBorderStyle(1);
    w->show();
}

// Text boxes are emptied and limited before they are set up.
template <class Box>
void BuildTextBox(Box* w, const ControlSpec& s, const QRect& r) {
    w->hide();
    // Cleared before the limit and the text are set, so the spec's text is the only content.
    w->clear();
    if (s.MaxLength > 0) w->SetMaxLength(s.MaxLength);
    PlaceInLook(w, s, r);
    // Only single-line boxes take an alignment; a text area keeps its own.
    if constexpr (std::is_same_v<Box, MTextBox>) w->SetAlignment(s.Alignment);
    w->SetText(s.Text);  // a single-line box routes this as a change to the dialog already in the Tag
    if (s.Bordered) w->SetBorderStyle(1);
    w->show();
}
void Build(MTextBox* w, const ControlSpec& s, const QRect& r) { BuildTextBox(w, s, r); }
void Build(MTextArea* w, const ControlSpec& s, const QRect& r) { BuildTextBox(w, s, r); }

void Build(MButton* w, const ControlSpec& s, const QRect& r) {
    w->hide();
    QString caption = s.Text;
    bool ok = false;
    // A Text of " 205" trims to 205, which is above 100, so the button shows icon 205.png and no
    // caption; "50" or "OK" stays a caption.
    const int number = s.Text.trimmed().toInt(&ok);
    if (ok && number > 100) {
        w->setIcon(QIcon(QStringLiteral(":/icons/%1.png").arg(number)));
        caption.clear();
    }
    w->setText(caption);
    w->setGeometry(r);
    w->SetBackColor(s.BackColor);
    // Buttons ignore FontStyle: an empty style string is passed.
    SetFont(w, s, QString());
    w->show();
}

void Build(MShape* w, const ControlSpec& s, const QRect& r) {
    w->hide();
    w->setGeometry(r);
    // Shapes take BackColor as the outline colour and FontSize as its width; every shape is a
    // solid rectangle.
    w->SetBorderColor(s.BackColor);
    w->SetBorderStyle(MShape::Solid);
    w->SetBorderWidth(LineWidthFrom(s.FontSize));
    w->SetShape(MShape::Rectangle);
    w->show();
}

void Build(MLine* w, const ControlSpec& s, const QRect&) {
    w->hide();
    w->SetLineWidth(LineWidthFrom(s.FontSize));
    // Left, Top, Width and Height are the two end points, each scaled on its own axis; at scale 2,
    // (10, 20, 110, 20) becomes (20, 40, 220, 40).
    w->SetPoints(GridX(s.Left), GridY(s.Top), GridX(s.Width), GridY(s.Height));
    w->SetColor(s.BackColor);
    w->show();
}

void Build(MPicture* w, const ControlSpec& s, const QRect& r) {
    w->hide();
    // Of the kinds built here, only MVButPicture1 gets a font.
    if (s.Kind == ControlKind::MVButPicture1) SetFont(w, s, s.FontStyle);
    w->setGeometry(r);
    w->SetBackColor(s.BackColor);
    // The text is kept as the surface's Tag, not drawn.
    w->Tag = s.Text;
    w->show();
}

// At scale 2, a spec with Left 100 and Width 32 lands at x 200 and stays 32 pixels wide.
void Build(MImage* w, const ControlSpec& s, const QRect& r) {
    w->hide();
    // Images keep their pixel size on every screen; only the position scales.
    w->setGeometry(r.x(), r.y(), RoundPx(s.Width), RoundPx(s.Height));
    if (s.Bordered) w->SetBorderStyle(1);
    w->show();
}

template <class Toggle>
void BuildToggle(Toggle* w, const ControlSpec& s, const QRect& r) {
    w->setGeometry(r);
    w->SetColors(s.ForeColor, s.BackColor);
    w->setText(s.Text);
    // Alignment 1 puts the box to the right of its text; 0 and 2 both leave it on the left.
    w->setLayoutDirection(s.Alignment == 1 ? Qt::RightToLeft : Qt::LeftToRight);
    // Every toggle starts unchecked, whatever the spec holds.
    w->SetValue(0);
    w->show();
}
void Build(MCheck* w, const ControlSpec& s, const QRect& r) { BuildToggle(w, s, r); }
void Build(MOption* w, const ControlSpec& s, const QRect& r) { BuildToggle(w, s, r); }

// Frames take only place and fore colour; back colour, font and text are not applied.
void Build(MFrame* w, const ControlSpec& s, const QRect& r) {
    w->setGeometry(r);
    w->SetForeColor(s.ForeColor);
    w->show();
}

// ---- the kinds ------------------------------------------------------------------

template <class T>
using ArrayOf = ControlArray<T> TForm::*;
using KindArray = std::variant<ArrayOf<MLabel>, ArrayOf<MTextBox>, ArrayOf<MTextArea>, ArrayOf<MButton>,
                               ArrayOf<MShape>, ArrayOf<MLine>, ArrayOf<MPicture>, ArrayOf<MImage>,
                               ArrayOf<MCheck>, ArrayOf<MOption>, ArrayOf<MFrame>, ArrayOf<QTimer>>;

// The array each kind loads an element of; the element's class picks its builder.
constexpr std::pair<ControlKind, KindArray> kKindArrays[] = {
    {ControlKind::Label1, &TForm::Label1},     {ControlKind::Label2, &TForm::Label2},
    {ControlKind::Label3, &TForm::Label3},     {ControlKind::Label4, &TForm::Label4},
    {ControlKind::Button2, &TForm::Button2},   {ControlKind::Text1, &TForm::Text1},
    {ControlKind::Shape1, &TForm::Shape1},     {ControlKind::Line1, &TForm::Line1},
    {ControlKind::Line2, &TForm::Line2},       {ControlKind::Line3, &TForm::Line3},
    {ControlKind::Line4, &TForm::Line4},       {ControlKind::Line5, &TForm::Line5},
    {ControlKind::Picture1, &TForm::Picture1}, {ControlKind::Image1, &TForm::Image1},
    {ControlKind::Image2, &TForm::Image2},     {ControlKind::Image3, &TForm::Image3},
    {ControlKind::Timer1, &TForm::Timer1},     {ControlKind::Check1, &TForm::Check1},
    {ControlKind::Text2, &TForm::Text2},       {ControlKind::Shape2, &TForm::Shape2},
    {ControlKind::Shape3, &TForm::Shape3},     {ControlKind::Option1, &TForm::Option1},
    {ControlKind::Frame1, &TForm::Frame1},     {ControlKind::MVButPicture1, &TForm::MVButPicture1},
    {ControlKind::Timer2, &TForm::Timer2},
};

// A linear search over the table; a kind not in it, such as a number between the enum values,
// yields null.
const KindArray* ArrayOfKind(ControlKind kind) {
    for (const auto& [k, array] : kKindArrays)
        if (k == kind) return &array;
    return nullptr;
}

}  // namespace

// std::lround rounds halves away from zero: 2.5 gives 3 and -2.5 gives -3.
int RoundPx(double pixels) { return static_cast<int>(std::lround(pixels)); }
// At 1024 x 768, ScaleX is 1.6, so design 100 becomes 160 pixels.
int GridX(double design) { return RoundPx(design * App().Screen.ScaleX); }
int GridY(double design) { return RoundPx(design * App().Screen.ScaleY); }

// Each value is scaled and rounded separately, so the right edge GridX(left) + GridX(width) can
// differ by one pixel from GridX(left + width).
QRect GridRect(double left, double top, double width, double height) {
    return QRect(GridX(left), GridY(top), GridX(width), GridY(height));
}

void SetScreenSizeForTests(QSize size, int logicalDpi) {
    ScreenOverride() = size;
    // A DPI of 0 or below falls back to 96.
    DpiOverride() = logicalDpi > 0 ? logicalDpi : 96;
}

QSize ScreenSizeForTests() { return ScreenOverride(); }

void InitScreenMetrics() {
    auto& m = App().Screen;
    QSize size = ScreenOverride();
    double dpi = DpiOverride();
    // A pinned size wins. Otherwise the primary screen is used, or 1024 x 768 with the stored DPI
    // when there is none.
    if (size.isEmpty()) {
        if (QScreen* screen = QGuiApplication::primaryScreen()) {
            size = screen->size();
            dpi = screen->logicalDotsPerInchY();
        } else {
            size = QSize(1024, 768);
        }
    }
    // Guards against a screen reporting 0 DPI.
    if (dpi <= 0) dpi = 96;
    // Twips per pixel is 1440 / 96 = 15 at 96 DPI, and 12 at 120 DPI.
    m.TwipsPerPixelX = m.TwipsPerPixelY = 1440.0 / dpi;
    m.ScreenWidthPx = size.width();
    m.ScreenHeightPx = size.height();
    // The scales relate the screen to the 640 x 480 grid: 1920 x 1080 gives 3.0 and 2.25, so the
    // axes can stretch unevenly.
    m.ScaleX = m.ScreenWidthPx / 640.0;
    m.ScaleY = m.ScreenHeightPx / 480.0;
}

// Picks one of four factors by width (1024 or more) and twips per pixel (15 or more). 10 points at
// 1920 wide and 96 DPI gives 12.5; at 800 wide and 120 DPI it gives 10.5.
double ScaleFontSize(double size) {
    const auto& m = App().Screen;
    const bool wide = m.ScreenWidthPx >= 1024;
    if (m.TwipsPerPixelY >= 15) return size * (wide ? 1.25 : 1.1);
    return size * (wide ? 1.15 : 1.05);
}

// A FontSize of 0 and one of 6 both give 6 points unscaled; 7 is scaled, for example to 8.75 on a
// wide 96-DPI screen.
double ControlFontSize(int fontSize) { return fontSize > 6 ? ScaleFontSize(fontSize) : 6.0; }

QFont MakeFont(const QString& fontName, double pointSize, const QString& fontStyle) {
    QFont f;
    // A blank face keeps the default family, and a size of 0 or less keeps the default size.
    if (!fontName.trimmed().isEmpty()) f.setFamily(fontName.trimmed());
    if (pointSize > 0) f.setPointSizeF(pointSize);
    ApplyFontStyle(f, fontStyle);
    return f;
}

void CreateControl(TForm& form, const ControlSpec& spec) {
    // Element 0 is the template, so indices below 1 create nothing.
    if (spec.Index < 1) return;
    const KindArray* array = ArrayOfKind(spec.Kind);
    // Timer kinds are checked before the form kind: they load only on the timer form and are
    // ignored on dialogs.
    if (array && std::holds_alternative<ArrayOf<QTimer>>(*array)) {
        // Timers live on the timer form only; disabled until their owner sets them.
        if (form.FormKind() != TForm::Kind::Timers) return;
        if (QTimer* t = (form.*std::get<ArrayOf<QTimer>>(*array)).Load(spec.Index)) {
            // Stopped with interval 0 here; the owner starts the timer with its own interval.
            t->stop();
            t->setInterval(0);
        }
        return;
    }
    // EnsureLoaded runs before the kind check, so even an unknown kind loads the dialog form.
    if (form.FormKind() != TForm::Kind::Dialog) return;
    form.EnsureLoaded();
    if (!array) return;  // other kinds create nothing
    const QRect r = GridRect(spec.Left, spec.Top, spec.Width, spec.Height);
    // The variant's alternative picks the Build overload by element class; the timer branch
    // compiles to nothing, since timers returned above.
    std::visit(
        [&](auto member) {
            if constexpr (!std::is_same_v<decltype(member), ArrayOf<QTimer>>)
                Build((form.*member).Load(spec.Index), spec, r);
        },
        *array);
}

void CreateFieldBox(TForm& form, const FieldBoxSpec& s) {
    // With Left 100, Top 50, Width 120 and Height 18, the value label is at 102,51 sized 103 x 16
    // and the outline is 120 x 18.
    CreateControl(form, {.Kind = ControlKind::Label1, .Index = s.Index, .Left = s.Left + 2, .Top = s.Top + 1,
                         .Width = s.Width - 17, .Height = s.Height - 2, .Text = s.Text, .ForeColor = s.ForeColor,
                         .BackColor = s.BackColor, .FontName = s.FontName, .FontSize = s.FontSize,
                         .Alignment = s.Alignment, .FontStyle = s.FontStyle});
    // The outline is 1 pixel wide unless the font size is 1 to 3.
    CreateControl(form, {.Kind = ControlKind::Shape1, .Index = s.Index, .Left = s.Left, .Top = s.Top,
                         .Width = s.Width, .Height = s.Height, .BackColor = s.BoxBorderColor,
                         .FontSize = s.FontSize});
    // The caption is always bold at 8 points and sits 15 units above, at 100,35. It takes element
    // Index + 1, so neighbouring field boxes need indices at least two apart.
    CreateControl(form, {.Kind = ControlKind::Label1, .Index = s.Index + 1, .Left = s.Left, .Top = s.Top - 15,
                         .Width = s.Width, .Height = 15, .Text = s.Caption, .ForeColor = s.CaptionForeColor,
                         .BackColor = s.BackColor, .FontName = s.FontName, .FontSize = 8,
                         .Alignment = s.Alignment, .FontStyle = QStringLiteral("1")});
    // A blank caption is still created, then hidden.
    if (s.Caption.trimmed().isEmpty())
        if (MLabel* c = form.Label1[s.Index + 1]) c->hide();
    // The button is square at the right end, 18 x 18 at 202,50 in the example above; its picture
    // is 16 x 16 design units.
    CreateButton(form, {.Set = ButtonSet::Set1, .Index = s.Index, .Left = s.Left + s.Width - s.Height, .Top = s.Top,
                        .Width = s.Height, .Height = s.Height, .ForeColor = s.ForeColor, .BackColor = s.BackColor,
                        .FontName = s.FontName, .FontSize = s.FontSize, .Alignment = s.Alignment,
                        .FontStyle = s.FontStyle, .PictureNumber = s.PictureNumber, .PictureWidth = GridX(16),
                        .PictureHeight = GridY(16)});
}

// The frame is created first; if no Frame1 element exists afterwards, as on a non-dialog form,
// nothing is moved.
void GroupInFrame(TForm& form, int index, double left, double top, double width, double height, int count,
                  QWidget* control1, QWidget* control2, QWidget* control3, QWidget* control4) {
    CreateControl(form, {.Kind = ControlKind::Frame1, .Index = index, .Left = left, .Top = top, .Width = width,
                         .Height = height});
    MFrame* frame = form.Frame1[index];
    if (!frame) return;
    // count gates only the third and fourth controls; the first two are moved whenever they are
    // non-null.
    QWidget* controls[] = {control1, control2, count > 2 ? control3 : nullptr, count > 3 ? control4 : nullptr};
    for (QWidget* c : controls) {
        if (!c) continue;
        // Keeps the horizontal offset from the frame plus 10 pixels; every control goes to y 7
        // inside the frame, whatever its own top.
        const int x = c->x() - frame->x() + 10;
        const bool wasVisible = c->isVisible();
        // Reparenting hides a widget, so its earlier visibility is restored after the move.
        c->setParent(frame);
        c->move(x, 7);
        c->setVisible(wasVisible);
    }
}

void PlaceForm(QWidget& form, double left, double top, double width, double height) {
    // A TForm is loaded before it is placed.
    if (auto* f = qobject_cast<TForm*>(&form)) f->EnsureLoaded();
    form.setGeometry(GridRect(left, top, width, height));
}

namespace {
const QRegularExpression& LineBreaks() {
    // Compiled once. CRLF is tried before a lone CR or LF, so CRLF counts as a single break.
    static const QRegularExpression breaks(QStringLiteral("\r\n|\r|\n"));
    return breaks;
}
}  // namespace

int TextWidth(const QFontMetricsF& fm, const QString& text) {
    double widest = 0;
    // The widest line wins: "ab\ncdef" measures "cdef".
    for (const QString& line : text.left(2000).split(LineBreaks()))
        widest = std::max(widest, fm.horizontalAdvance(line));
    return static_cast<int>(std::lround(widest));
}

int MeasureTextWidth(QWidget& form, const QString& text, const QString& fontName, double fontSize,
                     const QString& fontStyle) {
    // The form keeps this font afterwards.
    form.setFont(MakeFont(fontName, fontSize, fontStyle));
    return TextWidth(QFontMetricsF(form.font()), text);
}

int MeasureTextHeight(QWidget& form, const QString& text, const QString& fontName, double fontSize,
                      const QString& fontStyle) {
    form.setFont(MakeFont(fontName, fontSize, fontStyle));
    const QFontMetricsF fm(form.font());
    // Laid out as a label draws it: every line with its leading, each line
    // starting on a whole pixel, so that the last line is not cut off.
    QString lines = text;
    lines.replace(LineBreaks(), QStringLiteral("\n"));
    // An empty text is measured as one space, so it still takes one line's height.
    if (lines.isEmpty()) lines = QStringLiteral(" ");
    // Without a word-wrap flag only the breaks start new lines; ceil rounds a partial last pixel
    // up.
    const QRectF needed = fm.boundingRect(QRectF(0, 0, 1e6, 1e6), Qt::AlignLeft | Qt::AlignTop, lines);
    return static_cast<int>(std::ceil(needed.height()));
}

}  // namespace mv
