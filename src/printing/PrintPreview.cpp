#include "printing/PrintPreview.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPointer>
#include <algorithm>
#include <cmath>
#include <tuple>

#include "base/Clock.h"
#include "base/DialogNumbers.h"
#include "base/EventCodes.h"
#include "base/KeyCodes.h"
#include "forms/ButtonProc.h"
#include "forms/PictureButton.h"
#include "forms/Router.h"
#include "forms/RunControlProc.h"
#include "forms/SkinForm.h"
#include "forms/StdProc1.h"
#include "forms/TForm.h"
#include "printing/StdPrintProc.h"

namespace mv {

namespace {

constexpr Colour kBack = Rgb(136, 135, 134);
constexpr Colour kTitleBack = Rgb(140, 0, 0);
constexpr double kPageGrid = 640;  // the page grid's width in units
constexpr int kBreakBar = 8;        // units of the bar that ends a printed page
constexpr int kBreakGap = 2;        // units between the bar and the next line
constexpr int kRuleStep = 2;        // units a rule line takes
constexpr int kTrackTop = 31;       // grid top of the vertical thumb's track
constexpr int kHorizontalStep = 10;

// Scroll buttons (label buttons) and the keys they send.
enum ScrollButton : int { ScrollUp = 1, ScrollDown = 2, ScrollLeft = 4, ScrollRight = 5 };
enum Thumb : int { VerticalThumb = 1, HorizontalThumb = 2 };
enum PreviewButton : int { PrintButton = 1, CancelButton = 2 };

struct PreviewState {
    QPointer<TForm> form;
    double width = 0, height = 0;  // the window, grid units
    double pw = 0, ph = 0;         // the page area left of the vertical bar and above the horizontal one
    bool vBar = false, hBar = false;
    int viewFirstLine = 0;  // the first line in view
    int firstLine = 0;      // the first line below the view
    int hOffset = 0;        // page units scrolled to the right
    bool held = false;      // a scroll button is held down
    bool dragging = false;
    QPointF grab;           // where the thumb was taken, pixels inside it
    ~PreviewState() { delete form.data(); }
};

PreviewState& State() { return Module<PreviewState>(); }

const QStringList& Lines() { return RecordedLines(); }
int LineCount() { return static_cast<int>(Lines().size()); }

// The screen font of a recorded item: as on paper, 6 points at least, scaled with the screen.
QFont ItemFont(const PrintRecord& r) {
    return MakeFont(r.FontName, ScaleFontSize(std::max(6.0, r.FontSize)), r.FontStyle);
}

// Height in grid units of a blank in the line's last font.
double TextStep(const std::vector<PrintRecord>& records) {
    const QFont font = records.empty() ? MakeFont(QStringLiteral("MS SANS SERIF"), ScaleFontSize(8), QString())
                                       : ItemFont(records.back());
    return QFontMetricsF(font).height() / App().Screen.ScaleY;
}

// Units a line takes on the surface: a rule 2; a text line its text step; a
// page break also the bar below it.
double LineHeight(int line) {
    const QString& text = Lines()[line];
    const int kind = PrintLineKindOf(text);
    if (kind == RuleLine) return kRuleStep;
    const double step = TextStep(DecodePrintLine(text));
    return kind == PageBreakLine ? step + kBreakBar + kBreakGap : step;
}

// Grid units of the surface that lines may fill.
double SurfaceRoom() { return State().ph - 5 - PrintTopOffset(); }

// The first line of the page that ends just before `end` (0 when all fit).
int PageEndingBefore(int end) {
    double used = 0;
    int first = end;
    while (first > 0) {
        const double h = LineHeight(first - 1);
        if (used + h > SurfaceRoom() && first < end) break;
        used += h;
        --first;
    }
    return first;
}

int LastPageStart() { return PageEndingBefore(LineCount()); }

// Whether the lines from `from` to the end fit on one surface.
bool RestFits(int from) {
    double used = 0;
    for (int i = from; i < LineCount(); ++i) {
        used += LineHeight(i);
        if (used > SurfaceRoom()) return false;
    }
    return true;
}

void DrawRecord(QPainter& p, const PrintRecord& r, double left, double top, bool ruleBefore) {
    const auto& s = App().Screen;
    if (ruleBefore) {
        p.setPen(QPen(Qt::black, 1));
        const double x = (left - 2) * s.ScaleX;
        p.drawLine(QPointF(x, (top - 2) * s.ScaleY), QPointF(x, (top - 2 + r.Height - 2) * s.ScaleY));
    }
    const QRectF box(left * s.ScaleX, top * s.ScaleY, r.Width * s.ScaleX, r.Height * s.ScaleY);
    const Qt::Alignment align = Qt::AlignTop | (r.Alignment == PrintRight      ? Qt::AlignRight
                                                : r.Alignment == PrintCentred ? Qt::AlignHCenter
                                                                               : Qt::AlignLeft);
    p.setFont(ItemFont(r));
    // Ampersands stay ampersands: no mnemonic flag. The back colour fills the text only.
    const QRectF used = p.boundingRect(box, static_cast<int>(align), r.Text);
    p.fillRect(used, ToQColor(r.BackColor));
    p.setPen(ToQColor(r.ForeColor));
    p.drawText(box, static_cast<int>(align), r.Text);
}

// Clears the surface and draws the lines from viewFirstLine down while they fit.
void DrawPage() {
    PreviewState& st = State();
    MPicture* surface = st.form ? st.form->Picture1[1] : nullptr;
    if (!surface) return;
    QImage& canvas = surface->Canvas();
    canvas.fill(Qt::white);
    QPainter p(&canvas);
    const auto& s = App().Screen;
    const double leftOffset = PrintLeftOffset(), topOffset = PrintTopOffset();
    const int rules = PrintColumnRules();
    double v = 0;
    int line = st.viewFirstLine;
    for (; line < LineCount(); ++line) {
        const double h = LineHeight(line);
        if (v + h > SurfaceRoom() && line > st.viewFirstLine) break;
        const QString& text = Lines()[line];
        const int kind = PrintLineKindOf(text);
        if (kind == RuleLine) {
            p.setPen(QPen(Qt::black, 1));
            const double y = (v + topOffset) * s.ScaleY;
            p.drawLine(QPointF((leftOffset - st.hOffset) * s.ScaleX, y), QPointF(st.pw * s.ScaleX, y));
        } else {
            const std::vector<PrintRecord> records = DecodePrintLine(text);
            for (size_t i = 0; i < records.size(); ++i) {
                const PrintRecord& r = records[i];
                const double f = r.X - st.hOffset;
                if (f + r.Width < 0 || f > st.pw) continue;
                DrawRecord(p, r, f + leftOffset, v + topOffset, rules == 1 && i > 0);
            }
            if (kind == PageBreakLine) {
                const double barTop = (v + TextStep(records) + topOffset) * s.ScaleY;
                p.fillRect(QRectF(0, barTop, canvas.width(), kBreakBar * s.ScaleY), Qt::black);
            }
        }
        v += h;
    }
    p.end();
    st.firstLine = line;
    surface->update();
}

// Thumb positions after a move down or up (the percentage of the document
// above the view's end or start) and after a move across.
void PlaceVerticalThumb(bool movedDown) {
    PreviewState& st = State();
    MLabel* thumb = st.form ? st.form->Label2[VerticalThumb] : nullptr;
    if (!thumb || LineCount() == 0) return;
    const int n = LineCount();
    const double percent = movedDown ? std::round(st.firstLine * 100.0 / n) : std::round(st.viewFirstLine * 100.0 / n);
    const double thumbHeight = thumb->height() / App().Screen.ScaleY;
    const double top = kTrackTop + std::round(percent * (st.ph - thumbHeight - kTrackTop) / 100.0);
    thumb->move(thumb->x(), GridY(top));
}

void PlaceHorizontalThumb() {
    PreviewState& st = State();
    MLabel* thumb = st.form ? st.form->Label2[HorizontalThumb] : nullptr;
    if (!thumb) return;
    const int maxLeft = GridX(st.pw - 20) - thumb->width();
    thumb->move(std::min(GridX(st.hOffset + 20), maxLeft), thumb->y());
}

void Redraw(bool movedDown) {
    DrawPage();
    PlaceVerticalThumb(movedDown);
    PlaceHorizontalThumb();
}

// A rule line is never the first line of the view.
int SkipRuleForward(int line) {
    return line + 1 < LineCount() && PrintLineKindOf(Lines()[line]) == RuleLine ? line + 1 : line;
}
int SkipRuleBackward(int line) {
    return line > 0 && PrintLineKindOf(Lines()[line]) == RuleLine ? line - 1 : line;
}

void PreviewKey(int code) {
    PreviewState& st = State();
    const int n = LineCount();
    switch (code) {
    case key::Down:
        if (st.firstLine >= n) return;  // the last line is in view
        st.viewFirstLine = SkipRuleForward(st.viewFirstLine + 1);
        Redraw(true);
        break;
    case key::Up:
        if (st.viewFirstLine == 0) return;
        st.viewFirstLine = SkipRuleBackward(st.viewFirstLine - 1);
        Redraw(false);
        break;
    case key::Next:
        if (st.firstLine >= n) return;
        st.viewFirstLine = RestFits(st.firstLine) ? LastPageStart() : st.firstLine;
        Redraw(true);
        break;
    case key::Prior:
        if (st.viewFirstLine == 0) return;
        st.viewFirstLine = PageEndingBefore(st.viewFirstLine);
        Redraw(false);
        break;
    case key::Home:
        st.viewFirstLine = 0;
        Redraw(false);
        break;
    case key::End:
        st.viewFirstLine = LastPageStart();
        Redraw(true);
        break;
    case key::Right:
        // Only a page wider than the surface moves across.
        if (st.hBar && kPageGrid >= st.pw + st.hOffset - PrintLeftOffset() - 1) {
            st.hOffset += kHorizontalStep;
            Redraw(true);
        }
        break;
    case key::Left:
        if (st.hOffset > 0) {
            st.hOffset = std::max(0, st.hOffset - kHorizontalStep);
            Redraw(false);
        }
        break;
    case key::Escape: ClosePrintPreview(); break;
    default: break;
    }
}

// A scroll button pressed: one step when it is let go within 150 ms, else a
// step every 40 ms until it is let go.
void HoldScrollButton(int button) {
    static constexpr int kKeys[] = {0, key::Up, key::Down, 0, key::Left, key::Right};
    if (button < 1 || button > 5 || kKeys[button] == 0) return;
    PreviewState& st = State();
    const QPointer<TForm> form = st.form;
    st.held = true;
    for (int i = 0; i < 3 && st.held && form; ++i) TheClock().Wait(50);
    if (!form || !form->isVisible()) return;
    if (!st.held) {
        PreviewKey(kKeys[button]);
        return;
    }
    while (form && form->isVisible() && State().held) {
        PreviewKey(kKeys[button]);
        TheClock().Wait(40);
    }
}

// A thumb's new place along its track, `by` pixels from where it is, kept
// between `low` and `high`.
int Along(int at, double by, int low, int high) {
    return std::clamp(at + static_cast<int>(std::lround(by)), low, std::max(low, high));
}

// A thumb dragged: the vertical one's place in its track picks the first
// line, the horizontal one's the offset across, in tens.
void DragThumb(int index, const FormEvent& e) {
    PreviewState& st = State();
    MLabel* thumb = st.form ? st.form->Label2[index] : nullptr;
    if (!thumb) return;
    if (index == VerticalThumb) {
        const int low = GridY(kTrackTop), high = GridY(st.ph) - thumb->height();
        const int top = Along(thumb->y(), e.Y - st.grab.y(), low, high);
        if (top == thumb->y()) return;
        thumb->move(thumb->x(), top);
        const double percent = high > low ? (top - low) * 100.0 / (high - low) : 0;
        const int first = std::clamp(static_cast<int>(percent * LineCount() / 100), 0, std::max(0, LineCount() - 1));
        if (first == st.viewFirstLine) return;
        st.viewFirstLine = first;
    } else {
        const int left = Along(thumb->x(), e.X - st.grab.x(), GridX(20), GridX(st.pw - 20) - thumb->width());
        if (left == thumb->x()) return;
        thumb->move(left, thumb->y());
        const int offset = static_cast<int>(std::lround((left / App().Screen.ScaleX - 20) / 10.0)) * 10;
        if (offset == st.hOffset) return;
        st.hOffset = std::max(0, offset);
    }
    DrawPage();
}

void PaintButton(TForm& form, int index, bool down) {
    if (MPicture* button = form.MVButPicture1[index])
        DrawPictureButton(button, kSilver, down ? QStringLiteral("DOWN") : QStringLiteral("UP"),
                          App().Scheme().ButtonStyle, down ? 0 : 1, index, form, 0, 0, 0);
}

void BuildScrollButton(TForm& form, int index, double left, double top, int direction, double pictureLeft,
                       double pictureTop) {
    CreateButton(form, {.Set = ButtonSet::Set1, .Index = index, .Left = left, .Top = top, .Width = 20, .Height = 16,
                        .BackColor = kSilver});
    if (MImage* picture = form.ButImage1[index]) {
        picture->setGeometry(GridX(left + pictureLeft), GridY(top + pictureTop), 15, 15);
        picture->SetPicture(ArrowPicture(direction, 15));
        picture->show();
        picture->raise();
    }
    if (MShape* frame = form.ButShape1[index]) frame->raise();
}

void BuildLine(TForm& form, int index, double x1, double y1, double x2, double y2) {
    CreateControl(form, {.Kind = ControlKind::Line1, .Index = index, .Left = x1, .Top = y1, .Width = x2, .Height = y2,
                         .BackColor = kBlack, .FontSize = 1});
}

}  // namespace

void ShowPrintPreview(double left, double top, double width, double height) {
    PreviewState& st = State();
    width = std::max(70.0, width);
    height = std::max(70.0, height);
    if (!st.form) st.form = new TForm();
    TForm& form = *st.form;
    form.Unload();
    form.EnsureLoaded();
    form.Tag = QString::number(dlg::PrintPreview);
    form.setWindowTitle(QStringLiteral("Print Preview"));
    PlaceForm(form, left, top, width, height);
    form.SetBackColor(kBack);
    st.width = width;
    st.height = height;
    st.viewFirstLine = 0;
    st.hOffset = 0;
    st.held = st.dragging = false;

    // A bar only where the page needs one; otherwise the surface takes its room.
    st.pw = width - 20;
    st.ph = height - 70;
    st.vBar = !RestFits(0);
    if (!st.vBar) st.pw += 20;
    const bool fitsAcross = st.pw - (st.vBar ? 20 : 0) + 10 >= kPageGrid;
    if (fitsAcross) st.ph += 20;
    st.hBar = !fitsAcross;

    CreateControl(form, {.Kind = ControlKind::Label1, .Index = 2, .Left = 0, .Top = 0, .Width = width, .Height = 16,
                         .Text = QStringLiteral("Print Preview"), .ForeColor = kWhite, .BackColor = kTitleBack,
                         .FontName = QStringLiteral("MS SANS SERIF"), .FontSize = 10, .Alignment = 2,
                         .FontStyle = QStringLiteral("1")});
    CreateControl(form, {.Kind = ControlKind::Picture1, .Index = 1, .Left = 3, .Top = 21, .Width = st.pw - 3,
                         .Height = st.ph - 5, .BackColor = kWhite});
    if (st.vBar) {
        const int lastLine = LineCount() - 1;
        BuildScrollButton(form, ScrollUp, st.pw, 15, 1, 5, 4);
        BuildScrollButton(form, ScrollDown, st.pw, st.ph, 2, 5, 4);
        CreateControl(form, {.Kind = ControlKind::Label2, .Index = VerticalThumb, .Left = st.pw, .Top = kTrackTop,
                             .Width = 20, .Height = std::max(st.ph - 11 - lastLine, 20.0), .BackColor = kSilver,
                             .Bordered = true});
        BuildLine(form, 1, st.pw, 15, st.pw, st.ph + 15);
    }
    if (st.hBar) {
        BuildScrollButton(form, ScrollLeft, 0, st.ph + 16, 3, 3, 3);
        BuildScrollButton(form, ScrollRight, st.pw - 20, st.ph + 16, 4, 6, 3);
        CreateControl(form, {.Kind = ControlKind::Label2, .Index = HorizontalThumb, .Left = 20, .Top = st.ph + 16,
                             .Width = std::max(std::min(st.pw - 40 + st.pw - 650, st.pw - 40), 20.0), .Height = 16,
                             .BackColor = kSilver, .Bordered = true});
        BuildLine(form, 2, 0, st.ph + 16, st.pw, st.ph + 16);
    }
    DrawEtchedLine(form, 1, 1, height - 37, width, 0);
    for (const auto& [index, caption, x] : {std::tuple{PrintButton, "Print", width / 2 - 80},
                                            std::tuple{CancelButton, "Cancel", width / 2 + 10}}) {
        CreateControl(form, {.Kind = ControlKind::MVButPicture1, .Index = index, .Left = x, .Top = height - 25,
                             .Width = 70, .Height = 16, .Text = QString::fromLatin1(caption), .ForeColor = kBlack,
                             .BackColor = kSilver, .FontName = QStringLiteral("MS SANS SERIF"), .FontSize = 8,
                             .Alignment = 2, .FontStyle = QStringLiteral("1")});
    }

    if (App().Settings.AlwaysOnTop == 1) form.SetTopmost(true);
    form.show();
    for (int index : {PrintButton, CancelButton}) PaintButton(form, index, false);
    // The page's shadow and the logo on the form itself.
    FillRect(form, 0, 16, 3, st.ph, kBlack);
    FillRect(form, 0, 16, st.pw, 5, kBlack);
    PaintSkinPicture(form, SkinForm().Image1(SkinLogo), 5, height - 33, 111, 38);
    Redraw(false);
    form.raise();
    form.activateWindow();
    if (MTextBox* keys = form.Text1[0]) keys->setFocus();
}

void ClosePrintPreview() {
    DiscardRecording();
    PreviewState& st = State();
    st.held = st.dragging = false;
    if (st.form) st.form->Unload();
}

void PrintPreviewEvent(TForm& form, FormEvent& e) {
    PreviewState& st = State();
    auto focusKeys = [&form] {
        if (MTextBox* keys = form.Text1[0]) keys->setFocus();
    };
    switch (e.EventCode) {
    case ev::Text1KeyDown: {
        const int code = e.KeyCode;
        e.KeyCode = 0;
        PreviewKey(code);
        break;
    }
    case ev::ButtonDown: HoldScrollButton(e.Index); break;
    case ev::ButtonClick:
    case ev::ButtonReleaseOutside:
        st.held = false;
        focusKeys();
        break;
    case ev::Label2MouseDown:
        st.dragging = true;
        st.grab = QPointF(e.X, e.Y);
        break;
    case ev::Label2MouseMove:
        if (st.dragging) DragThumb(e.Index, e);
        break;
    case ev::Label2MouseUp:
        st.dragging = false;
        focusKeys();
        break;
    case ev::MVButPicture1Click:
        if (e.Index == PrintButton) {
            if (PrintRecordedPages()) ClosePrintPreview();
        } else if (e.Index == CancelButton) {
            ClosePrintPreview();
        }
        break;
    case ev::MVButPicture1MouseDown: PaintButton(form, e.Index, true); break;
    case ev::MVButPicture1MouseUp:
        PaintButton(form, e.Index, false);
        focusKeys();
        break;
    case ev::Picture1MouseDown: focusKeys(); break;
    default: break;
    }
}

TForm* PrintPreviewForm() {
    TForm* form = State().form;
    return form && form->isVisible() ? form : nullptr;
}

MPicture* PrintPreviewSurface() {
    TForm* form = PrintPreviewForm();
    return form ? form->Picture1[1] : nullptr;
}

int PreviewFirstLine() { return State().viewFirstLine; }
int PreviewNextLine() { return State().firstLine; }
int PreviewHorizontalOffset() { return State().hOffset; }

}  // namespace mv
