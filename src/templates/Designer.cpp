// Design mode: entering it, the pointer shapes at the edges, moving and
// stretching objects and the window, selection by Shift+click and by a
// rectangle, group moves, stacking, the keys and the wheel scaling.
#include "templates/Designer.h"

#include <QCursor>
#include <algorithm>
#include <cmath>

#include "base/DialogNumbers.h"
#include "base/EventCodes.h"
#include "base/KeyCodes.h"
#include "base/StdProc.h"
#include "core/CalendarEvent.h"
#include "core/CalendarWindow.h"
#include "core/MainMenu.h"
#include "forms/MBIBFormModal.h"
#include "forms/Router.h"
#include "forms/RunControlProc.h"
#include "forms/StdProc1.h"
#include "forms/TForm.h"
#include "templates/DesignerState.h"
#include "templates/Properties.h"

namespace mv {

namespace {

// Button values as FormEvent carries them; during moves the left one is tested as a bit of
// e.Button, so a move with the left button up counts as a release that went elsewhere.
constexpr int kLeftButton = 1;
constexpr int kRightButton = 2;
// Bits of e.Shift. In Move, Ctrl zeroes the horizontal offset, so the thing moves only vertically,
// and Alt zeroes the vertical one.
constexpr int kShift = 1, kCtrl = 2, kAlt = 4;
constexpr Colour kMarkColour = Rgb(210, 0, 0);
// Smallest turns these design-pixel sizes into screen pixels by the screen scale. With ScaleX 1.5,
// a stretched window stays at least RoundPx(45.0) pixels wide.
constexpr int kSmallestObject = 5;   // design pixels
constexpr int kSmallestWindow = 30;  // design pixels
// Move and Stretch ignore a pointer that stays within this many pixels of the press on both axes.
// Move drops this dead zone while a selection exists.
constexpr int kObjectWait = 1;       // pixels the pointer moves before an object follows
constexpr int kWindowWait = 5;

// Tooltips of the objects in design mode.
const char* Tooltip(int index) {
    // Indexes without a tooltip get nullptr, and EnterDesigner then clears their tooltip.
    switch (index) {
    case obj::Month: return " Month - Left Click To Move or Stretch , Right Click To Edit Properties ";
    case obj::Year: return " Year - Left Click To Move or Stretch , Right Click To Edit Properties ";
    case obj::WeekDayName: return " WeekDayName - Left Click To Move or Stretch , Right Click To Edit Properties ";
    case obj::Sunday:
        return " Sunday - Move This Object To Move Weekdays And Days / Stretch This Object To Adjust Gap Between "
               "Days,WeekDays / Right Click To Edit Properties ";
    case obj::Saturday: return " SaturDay - Right Click To Edit Properties of All WeekDays Except Sunday ";
    case obj::Today: return " ToDay - Right Click To Edit Properties ";
    case obj::FirstDay: return " 1st Day - Right Click To Edit Properties of All Days Except Today ";
    case obj::Heading:
        return " Heading - Left Click To Move or Strecth , Right Click To Edit Properties / Can also be used as a "
               "background";
    case obj::FootLine:
        return " Footline - Left Click To Move or Strecth , Right Click To Edit Properties / Can also be used as a "
               "background";
    case obj::PrevMonth: return " Previous Month Image - Left Click To Move, Right Click To Edit Properties ";
    case obj::NextMonth: return " Next Month Image - Left Click To Move, Right Click To Edit Properties ";
    case obj::Background1: return " BackGround Image 1 - Left Click To Move or Strecth , Right Click To Edit Properties ";
    case obj::Background2: return " BackGround Image 2 - Left Click To Move or Strecth , Right Click To Edit Properties ";
    default: return nullptr;
    }
}

TForm* Window() { return CalendarForm(); }

// A control that does not exist counts as not shown, the same as a hidden one.
bool Shown(int index) {
    QWidget* w = CalendarControl(index);
    return w && !w->isHidden();
}

QSize Smallest(int what) {
    const ScreenMetrics& s = App().Screen;
    const int least = what == target::Window ? kSmallestWindow : kSmallestObject;
    return {RoundPx(least * s.ScaleX), RoundPx(least * s.ScaleY)};
}

// Every third mouse move of a move, a stretch or a rectangle does nothing.
bool Throttled() {
    // The counter runs 1, 2, 0 and is reset to 0 on every press. So the first and second moves
    // after a press act, the third is skipped, and so on.
    int& t = Designer().moveThrottle;
    t = (t + 1) % 3;
    return t == 0;
}

// The red mark of a selected object: one design pixel outside it on every side.
QRect MarkRect(const QRect& r) {
    const ScreenMetrics& s = App().Screen;
    // At least one screen pixel on each side, so the mark still stands outside the object when the
    // scale rounds below one pixel.
    const int dx = std::max(1, RoundPx(s.ScaleX)), dy = std::max(1, RoundPx(s.ScaleY));
    return r.adjusted(-dx, -dy, dx, dy);
}

Qt::CursorShape CursorOf(int mode) {
    // These are the codes EdgeMode returns. Top-left (3) and bottom-right (8) share one diagonal
    // cursor, bottom-left (4) and top-right (7) the other, and mode 0 gives the arrow.
    switch (mode) {
    case 1: case 2: return Qt::SizeHorCursor;
    case 3: case 8: return Qt::SizeFDiagCursor;
    case 4: case 7: return Qt::SizeBDiagCursor;
    case 5: case 6: return Qt::SizeVerCursor;
    default: return Qt::ArrowCursor;
    }
}

// The edge test applies to stretchable objects and the window; for a label
// only while the active frame stands around it and nothing is moving.
bool EdgeTestApplies(int what) {
    const DesignerState& d = Designer();
    if (what == target::Window) return true;
    // With a selection no edge test applies to objects, because a group only moves and Stretch
    // refuses while anything is selected.
    if (!Stretchable(what) || SelectionActive()) return false;
    if (IsImageObject(what)) return true;
    MShape* frame = HoverFrame();
    // A label shows stretch cursors and can be stretched only once the frame from an earlier press
    // stands around it.
    return frame && !frame->isHidden() && d.frameAround == what && !d.moving;
}

QWidget* Thing(int what) {
    return what == target::Window ? static_cast<QWidget*>(Window()) : CalendarControl(what);
}

void UpdatePointer(int what, const QPoint& at) {
    QWidget* w = Thing(what);
    if (!w) return;
    int mode = 0;
    // Mode 0 means the arrow, which is what objects outside the edge test and selected objects
    // get.
    if (EdgeTestApplies(what) && !(what != target::Window && IsSelected(what)))
        mode = EdgeMode(w->width(), w->height(), at.x(), at.y());
    w->setCursor(CursorOf(mode));
}

// Places and sizes fall on whole design pixels, as a template stores them:
// what the designer shows is what a saved template shows again.
int OnGridX(int px) { return GridX(RoundHalfEven(px / App().Screen.ScaleX)); }
int OnGridY(int px) { return GridY(RoundHalfEven(px / App().Screen.ScaleY)); }

QRect OnGrid(const QRect& r) {
    // Width and height are kept at least 1, because a thin rectangle can round to zero design
    // pixels.
    return {OnGridX(r.x()), OnGridY(r.y()), std::max(1, OnGridX(r.width())), std::max(1, OnGridY(r.height()))};
}

// An object stays whole on the window, where it can be grabbed again, and
// at least a pixel in size.
QRect KeepOnWindow(QRect r) {
    TForm* form = Window();
    if (!form) return r;
    // The max(1, …) keeps the clamp range valid when the form has no size. The width never exceeds
    // the form, so the left clamp below always has a non-negative upper bound.
    r.setWidth(std::clamp(r.width(), 1, std::max(1, form->width())));
    r.setHeight(std::clamp(r.height(), 1, std::max(1, form->height())));
    // With a form 200 wide and an object at x 180 that is 50 wide, the object lands at x 150.
    r.moveLeft(std::clamp(r.left(), 0, form->width() - r.width()));
    r.moveTop(std::clamp(r.top(), 0, form->height() - r.height()));
    return r;
}

void MoveWindowBy(QPoint offset) {
    TForm* form = Window();
    const ScreenMetrics& s = App().Screen;
    // The new position is computed in design pixels so ClampToScreen can keep the window on screen
    // in the same units as its size. It is then rounded onto the grid like a stored position.
    double left = (form->x() + offset.x()) / s.ScaleX;
    double top = (form->y() + offset.y()) / s.ScaleY;
    ClampToScreen(left, top, form->width() / s.ScaleX, form->height() / s.ScaleY);
    form->move(GridX(RoundHalfEven(left)), GridY(RoundHalfEven(top)));
    ShowActiveFrame(target::Window);
}

// The offset every selected movable object can take without leaving the window.
QPoint GroupOffset(QPoint offset) {
    // Each selected movable object narrows the allowed offset. For an object with left 10 and
    // right 89 on a form 100 wide, x stays within −10 to 10. The std::max keeps the range
    // non-empty when an object already overhangs.
    TForm* form = Window();
    for (int i = 1; i <= obj::kLast; ++i) {
        if (!IsSelected(i) || !Movable(i)) continue;
        const QRect r = CalendarControl(i)->geometry();
        offset.setX(std::clamp(offset.x(), -r.left(), std::max(-r.left(), form->width() - r.right() - 1)));
        offset.setY(std::clamp(offset.y(), -r.top(), std::max(-r.top(), form->height() - r.bottom() - 1)));
    }
    return offset;
}

void Move(int what, QPoint pointer, int shift) {
    DesignerState& d = Designer();
    // Only the thing grabbed at the press follows the pointer; moves reported by any other object
    // are ignored.
    if (!d.moving || what != d.grabbed) return;
    if (what != target::Window && !Movable(what)) return;
    // Event positions are relative to the grabbed thing, which itself moves by each offset. That
    // is why grabPoint never changes during a move: after the thing follows, the pointer is back
    // at grabPoint.
    QPoint offset = pointer - d.grabPoint;
    const int wait = what == target::Window ? kWindowWait : kObjectWait;
    // Without a selection, an object needs more than 1 pixel of travel on some axis. A pointer at
    // (+1, +1) from the press does nothing, and (+2, 0) moves.
    if (!SelectionActive() && std::abs(offset.x()) <= wait && std::abs(offset.y()) <= wait) return;
    if (Throttled()) return;
    if (shift & kCtrl) offset.setX(0);
    if (shift & kAlt) offset.setY(0);
    if (what == target::Window) {
        MoveWindowBy(offset);
        return;
    }
    if (SelectionActive()) {
        ShowActiveFrame(target::None);
        // Saturday and the 1st day cannot move, so their selection is dropped before the group
        // moves.
        for (int fixed : {obj::Saturday, obj::FirstDay})
            if (IsSelected(fixed)) ToggleSelection(fixed, false);
        offset = GroupOffset(offset);
        for (int i = 1; i <= obj::kLast; ++i)
            if (IsSelected(i) && Movable(i)) PlaceObject(i, CalendarControl(i)->geometry().translated(offset));
        return;
    }
    PlaceObject(what, CalendarControl(what)->geometry().translated(offset));
    ShowActiveFrame(what);
}

void Stretch(int what, QPoint pointer) {
    DesignerState& d = Designer();
    if (SelectionActive() || what != d.grabbed) return;
    if (what != target::Window && !Stretchable(what)) return;
    const QPoint offset = pointer - d.grabPoint;
    const int wait = what == target::Window ? kWindowWait : kObjectWait;
    // Unlike Move, the dead zone here applies even when a selection exists.
    if (std::abs(offset.x()) <= wait && std::abs(offset.y()) <= wait) return;
    if (Throttled()) return;
    if (what == target::Window) {
        TForm* form = Window();
        // Relative to the window, then back on the desktop, within the work area.
        QRect r = StretchedRect(QRect(QPoint(0, 0), form->size()), d.stretchMode, d.grabPoint, pointer,
                                Smallest(target::Window))
                      .translated(form->pos());
        r = OnGrid(r.intersected(WorkArea()));
        if (r.width() < Smallest(target::Window).width() || r.height() < Smallest(target::Window).height()) return;
        form->setGeometry(r);
        // The window's border is drawn again for its new size.
        DrawBorder();
        ShowActiveFrame(target::Window);
        return;
    }
    // PlaceObject afterwards keeps the stretched object whole on the window and on whole design
    // pixels.
    PlaceObject(what, StretchedRect(CalendarControl(what)->geometry(), d.stretchMode, d.grabPoint, pointer,
                                    Smallest(what)));
    ShowActiveFrame(what);
}

// grabbed is left as it was; the next press sets it again.
void EndMoveAndStretch() {
    DesignerState& d = Designer();
    d.stretchMode = 0;
    d.moving = false;
}

void ObjectMouseDown(int index, const FormEvent& e) {
    DesignerState& d = Designer();
    const QPoint at(RoundPx(e.X), RoundPx(e.Y));
    // Each press starts the throttle count afresh.
    d.moveThrottle = 0;
    if (e.Button == kRightButton) {
        // A right click outside the selection drops the selection. Only an unselected object gets
        // the frame, and the properties dialog opens for it either way.
        if (SelectionActive() && !IsSelected(index)) SelectAllObjects(false);
        if (!IsSelected(index)) ShowActiveFrame(index);
        ShowProperties(index);
        return;
    }
    if (e.Button != kLeftButton) return;
    if (e.Shift & kShift) {
        if (PropertiesOpen()) ShowProperties(index);
        MShape* frame = HoverFrame();
        const int current = d.currentObject;
        // If a plain click left the frame around another, still-unselected object, that object is
        // selected too. So clicking A and then Shift+clicking B selects both.
        if (current != index && current > 0 && !IsSelected(current) && frame && !frame->isHidden() &&
            d.frameAround == current)
            ToggleSelection(current, false);
        ToggleSelection(index, false);
        ShowActiveFrame(target::None);
        return;
    }
    // A plain click inside the selection keeps it so the whole group can be dragged; a click
    // outside it clears it.
    if (SelectionActive() && !IsSelected(index)) SelectAllObjects(false);
    if (PropertiesOpen()) CloseProperties();
    d.currentObject = index;
    d.grabbed = index;
    d.grabPoint = at;
    QWidget* w = CalendarControl(index);
    // A press on an edge band starts a stretch, and a press anywhere else has mode 0.
    d.stretchMode = EdgeTestApplies(index) ? EdgeMode(w->width(), w->height(), at.x(), at.y()) : 0;
    // An undo step is recorded only when a move can start here. It snapshots the whole selection
    // when there is one.
    if (d.stretchMode == 0 && Movable(index)) {
        PushUndoStep(index);
        d.moving = true;
    }
    if (!SelectionActive()) ShowActiveFrame(index);
}

void ObjectMouseUp(int index) {
    EndMoveAndStretch();
    RefreshPositionFields(index);
    // Sunday's place and size, directly or as part of a moved selection, decide the month layout.
    // After LayoutMonth, Sunday's mark is remade with force so it fits Sunday's size again.
    if (index == obj::Sunday || IsSelected(obj::Sunday)) {
        // The week-day headings and the days follow Sunday's place and size.
        LayoutMonth();
        if (IsSelected(obj::Sunday)) ToggleSelection(obj::Sunday, true);
        if (Designer().frameAround == obj::Sunday) ShowActiveFrame(obj::Sunday);
    }
}

void DesignObjectMouse(int index, int code, const FormEvent& e) {
    // The week-day headings Monday to Friday and the days 2 to 31 take their
    // place and look from Sunday, Saturday and the 1st day: nothing to grab.
    if (!Selectable(index)) return;
    const QPoint at(RoundPx(e.X), RoundPx(e.Y));
    DesignerState& d = Designer();
    switch (code) {
    case ev::Label1MouseDown:
    case ev::Image1MouseDown:
        ObjectMouseDown(index, e);
        return;
    case ev::Label1MouseMove:
    case ev::Image1MouseMove:
        // The left button is no longer held though a move or stretch is running, so the gesture is
        // ended as if released here.
        if ((d.moving || d.stretchMode) && !(e.Button & kLeftButton)) {
            // The release went elsewhere: the move or stretch is over.
            ObjectMouseUp(index);
        } else if (SelectionActive() && (e.Shift & kShift)) {
        } else if (d.stretchMode != 0) {
            Stretch(index, at);
        } else if (d.moving) {
            Move(index, at, e.Shift);
        }
        // The cursor shape is refreshed on every move, even when nothing moved.
        UpdatePointer(index, at);
        return;
    default:
        // Clicks, image releases and label releases outside the object all end the gesture.
        ObjectMouseUp(index);
        return;
    }
}

// The objects the rectangle touches or covers (compared in design pixels)
// change their selection.
void SelectByBand(const QRect& band) {
    const ScreenMetrics& s = App().Screen;
    // Both rectangles are compared in design pixels. QRectF edges are x and x + width, and the
    // comparison includes the edges, so an object merely touching the band counts.
    auto design = [&](const QRect& r) {
        return QRectF(r.x() / s.ScaleX, r.y() / s.ScaleY, r.width() / s.ScaleX, r.height() / s.ScaleY);
    };
    const QRectF b = design(band);
    for (int i : kStoredObjects) {
        if (!Shown(i)) continue;
        const QRectF o = design(CalendarControl(i)->geometry());
        const bool touches = o.left() <= b.right() && b.left() <= o.right() && o.top() <= b.bottom() &&
                             b.top() <= o.bottom();
        // Already selected objects that the band touches are unselected, not kept.
        if (touches) ToggleSelection(i, false);
    }
}

void DrawBand(QPoint pointer) {
    // The window's Shape1[2] serves as the selection rectangle.
    MShape* band = Window()->Shape1[2];
    if (!band) return;
    const QPoint start = Designer().grabPoint;
    // normalized() lets the rectangle be dragged up or to the left of the press.
    band->setGeometry(QRect(start, pointer).normalized());
    // A band dragged leftwards is dotted and one dragged rightwards is solid. Both select the same
    // way in SelectByBand.
    band->SetBorderStyle(pointer.x() < start.x() ? MShape::Dotted : MShape::Solid);
    band->raise();
    band->show();
}

void FormMouse(TForm& form, const FormEvent& e) {
    DesignerState& d = Designer();
    const QPoint at(RoundPx(e.X), RoundPx(e.Y));
    switch (e.EventCode) {
    case ev::FormMouseDown:
        d.moveThrottle = 0;
        if (e.Button == kRightButton) {
            ShowProperties(target::Window);
            return;
        }
        if (e.Button != kLeftButton) return;
        d.grabPoint = at;
        // Shift+press on the window only records the band's corner; nothing is grabbed.
        if (e.Shift & kShift) {
            d.bandActive = true;
            return;
        }
        // With a selection, a plain press on the window only clears the selection.
        if (SelectionActive()) {
            SelectAllObjects(false);
            return;
        }
        d.stretchMode = EdgeMode(form.width(), form.height(), at.x(), at.y());
        // A locked calendar cannot be moved, but a press on its edge bands still stretches it.
        if (d.stretchMode == 0 && App().Settings.CalendarLocked == 1) return;
        d.grabbed = target::Window;
        if (d.stretchMode == 0) {
            PushUndoStep(target::Window);
            d.moving = true;
        }
        ShowActiveFrame(target::Window);
        return;
    case ev::FormMouseMove:
        if (d.bandActive) {
            // Without the left button, the band stays as drawn until FormMouseUp.
            if (e.Button & kLeftButton) {
                if (!Throttled()) DrawBand(at);
                return;
            }
        } else if ((d.moving || d.stretchMode) && d.grabbed == target::Window && !(e.Button & kLeftButton)) {
            EndMoveAndStretch();
            ShowActiveFrame(target::None);
        } else if (d.stretchMode != 0) {
            Stretch(target::Window, at);
        } else if (d.moving) {
            Move(target::Window, at, e.Shift);
        }
        UpdatePointer(target::Window, at);
        return;
    case ev::FormMouseUp:
        if (d.bandActive) {
            d.bandActive = false;
            MShape* band = form.Shape1[2];
            if (band) {
                // A Shift+press on the window without a drag never showed the band, so it selects
                // nothing.
                if (!band->isHidden()) SelectByBand(band->geometry());
                band->hide();
            }
        }
        EndMoveAndStretch();
        // Every release on the window ends any gesture and hides the frame.
        ShowActiveFrame(target::None);
        return;
    default:
        return;
    }
}

// Ctrl+F brings forward, Ctrl+B sends back: the selection, or the object
// under work and its ranking in the saved stacking order.
void Restack(bool forward) {
    const int current = Designer().currentObject;
    // Index 0 is the window, and nothing is restacked for it or before any object has been
    // pressed.
    if (current < 1 || current > obj::kLast) return;
    auto restack = [forward](int index) {
        auto one = [forward](int i) {
            if (QWidget* w = CalendarControl(i)) forward ? w->raise() : w->lower();
        };
        // Sunday and Saturday carry the week-day headings, the 1st day the days.
        if (index == obj::Sunday || index == obj::Saturday) {
            for (int i = obj::Sunday; i <= obj::Saturday; ++i) one(i);
        } else if (index == obj::FirstDay) {
            for (int i = obj::FirstDay; i <= obj::LastDay; ++i) one(i);
        } else {
            one(index);
        }
    };
    // Only the object under work updates its stored ZRank. A selection is restacked on screen
    // alone.
    if (SelectionActive()) {
        for (int i = 1; i <= obj::kLast; ++i)
            if (IsSelected(i)) restack(i);
    } else {
        restack(current);
        int& rank = Cal().Objects[static_cast<size_t>(current)].ZRank;
        // Forward makes the rank negative and one lower on each press: 2 becomes −1, then −2. Back
        // makes it positive: −3 becomes 1, then 2.
        if (forward) {
            if (rank > 0) rank = 0;
            --rank;
            if (rank == 0) rank = -1;
        } else {
            if (rank < 0) rank = 0;
            ++rank;
        }
    }
    // The marks stay on top of what they mark.
    TForm* form = Window();
    // Mark 0 is skipped, as selection marks only exist for objects from 1 up.
    for (int i : form->Shape2.Indexes())
        if (i > 0) form->Shape2[i]->raise();
    if (MShape* frame = HoverFrame()) frame->raise();
}

// One notch of the wheel: every object 2 % larger (up) or smaller (down).
void ScaleAll(bool up) {
    // Positions and sizes change by 2 % rounded, so 100 becomes 102 or 98. Below 25 the change
    // rounds to 0, and the lround rounds the 0.5 at 25 away from zero to 1.
    auto grow = [up](int v) { return v + (up ? 1 : -1) * static_cast<int>(std::lround(v * 0.02)); };
    for (int i = 1; i <= obj::kLast; ++i) {
        QWidget* w = CalendarControl(i);
        if (!w) continue;
        const QRect r = w->geometry();
        // Positions scale from the window's top-left corner. PlaceObject then keeps each object on
        // the grid and on the window.
        PlaceObject(i, QRect(grow(r.x()), grow(r.y()), grow(r.width()), grow(r.height())));
        if (MLabel* label = CalendarLabel(i); label && !IsImageObject(i)) {
            QFont f = label->font();
            // Only labels carry a font; the size shrinks no lower than 1 point.
            f.setPointSizeF(std::max(1.0, f.pointSizeF() * (up ? 1.02 : 0.98)));
            label->setFont(f);
        }
    }
    for (int i = 1; i <= obj::kLast; ++i)
        if (IsSelected(i)) ToggleSelection(i, true);
    ShowActiveFrame(target::None);
}

void ShowDesignerHelp() {
    ShowMessageBox({.Title = QStringLiteral("Help"), .Width = 250,
                    .Message = QStringLiteral(" Ctrl+B : Send Back Object\n"
                                              "  Ctrl+F : Bring Forward Object\n"
                                              "  Ctrl+Z : UnDo Changes\n"
                                              "\n"
                                              "  Shift+LeftClick : Select Multiple Objects \n"
                                              "  Shift+LeftClick On Window : Draw Rect To Select Multiple Objects \n"
                                              "\n"
                                              "  Transparent Color = RGB(192,192,192)\n"
                                              "  Hold Down Ctrl Key While Moving Calendar To Save New Position.\n"),
                    .Alignment = 0});
}

bool AnyOfFirstSelected() {
    // Only objects up to Background2 are checked.
    for (int i = 1; i <= obj::Background2; ++i)
        if (IsSelected(i)) return true;
    return false;
}

void DesignerKey(FormEvent& e) {
    if (e.Origin == ev::kWheelOrigin) {
        // The wheel arrives as key events with this origin. Any wheel event is consumed, whether
        // or not it scaled anything.
        if (e.KeyCode == key::Up || e.KeyCode == key::Down) ScaleAll(e.KeyCode == key::Up);
        e.KeyCode = 0;
        return;
    }
    const bool ctrl = (e.Shift & kCtrl) != 0;
    switch (e.KeyCode) {
    case key::F1 + 300: ShowDesignerHelp(); break;
    // Escape closes the properties dialog and shows the calendar again.
    case key::Escape:
        CloseProperties();
        ShowCalendar();
        break;
    case 'B': if (ctrl) Restack(false); break;
    case 'F': if (ctrl) Restack(true); break;
    case 'Z': if (ctrl) UndoLastStep(); break;
    // Ctrl+A selects everything when none of the checked objects is selected, and clears the
    // selection otherwise.
    case 'A': if (ctrl) SelectAllObjects(!AnyOfFirstSelected()); break;
    // Keys not handled here keep their KeyCode.
    default: return;
    }
    // A zeroed KeyCode marks the key as handled.
    e.KeyCode = 0;
}

}  // namespace

bool Selectable(int index) { return IsStoredObject(index); }

bool Movable(int index) {
    // Saturday and the 1st day can be selected but not moved, and PrevMonth and NextMonth move but
    // never stretch. So every stretchable object is movable and every movable one selectable.
    return Selectable(index) && index != obj::Saturday && index != obj::FirstDay;
}

bool Stretchable(int index) {
    return Movable(index) && index != obj::PrevMonth && index != obj::NextMonth;
}

int EdgeMode(int w, int h, int x, int y) {
    // The left and top bands span 0 to 2 and the right and bottom bands w − 4 to w. The left and
    // right bands are tested first, and within them a y within 4 of the top or bottom means a
    // corner. With w 100 and h 40: (1, 20) gives 1, (98, 2) gives 7, (3, 1) gives 3, (10, 1) gives
    // 5 and (50, 38) gives 6.
    constexpr int kBand = 2, kFar = 4, kCorner = 4;
    const bool leftBand = x >= 0 && x <= kBand;
    const bool rightBand = x >= w - kFar && x <= w;
    const bool topBand = y >= 0 && y <= kBand;
    const bool bottomBand = y >= h - kFar && y <= h;
    if (leftBand || rightBand) {
        if (y <= kCorner) return leftBand ? 3 : 7;
        if (y >= h - kCorner) return leftBand ? 4 : 8;
        return leftBand ? 1 : 2;
    }
    if (topBand) return x <= kCorner ? 3 : 5;
    if (bottomBand) return 6;
    return 0;
}

QRect StretchedRect(const QRect& r, int mode, QPoint& grab, QPoint pointer, QSize least) {
    const int dx = pointer.x() - grab.x(), dy = pointer.y() - grab.y();
    int left = r.left(), top = r.top(), width = r.width(), height = r.height();
    // Each mode moves at most one vertical and one horizontal edge.
    const bool leftEdge = mode == 1 || mode == 3 || mode == 4;
    const bool rightEdge = mode == 2 || mode == 7 || mode == 8;
    const bool topEdge = mode == 5 || mode == 3 || mode == 7;
    const bool bottomEdge = mode == 6 || mode == 4 || mode == 8;
    // An edge stops where the object would become smaller than `least`.
    if (leftEdge) {
        // The left edge moves and the right one stays put. With r (10, 10, 50, 20), grab (1, 5)
        // and pointer (−4, 5), dx is −5, so the width becomes 55 and left becomes 59 + 1 − 55 = 5.
        width = std::max(least.width(), r.width() - dx);
        left = r.right() + 1 - width;
    } else if (rightEdge) {
        width = std::max(least.width(), r.width() + dx);
        // Positions are relative to the object's left side, which stays put here. The grab follows
        // the new right edge so the next move measures dx from there. With grab (48, 5) and
        // pointer (53, 5), the width becomes 55 and grab.x becomes 53.
        grab.rx() += width - r.width();
    }
    if (topEdge) {
        height = std::max(least.height(), r.height() - dy);
        // As on the left, the bottom stays fixed and the top follows; with the smallest height the
        // top stops moving.
        top = r.bottom() + 1 - height;
    } else if (bottomEdge) {
        height = std::max(least.height(), r.height() + dy);
        grab.ry() += height - r.height();
    }
    return {left, top, width, height};
}

void EnterDesigner() {
    TForm* form = Window();
    if (!form) return;
    DesignerState& d = Designer();
    ShowActiveFrame(target::None);
    // DesignerActive recognises design mode by this tag.
    form->Tag = QString::number(dlg::CalendarDesign);
    form->setWindowTitle(QString());
    CloseMainMenu();
    // Whatever was grabbed, selected by band or under work before is forgotten.
    d.currentObject = 0;
    d.grabbed = target::None;
    d.bandActive = false;
    EndMoveAndStretch();
    for (int i = 1; i <= obj::kLast; ++i) {
        QWidget* w = CalendarControl(i);
        if (!w) continue;
        const char* tip = Tooltip(i);
        w->setToolTip(tip ? QString::fromLatin1(tip) : QString());
        // Edge cursors from a previous session are reset to the arrow until the pointer moves
        // again.
        w->setCursor(Qt::ArrowCursor);
    }
    // The navigation pictures as drawn, not blended with what lay beneath.
    for (int i : {obj::PrevMonth, obj::NextMonth})
        if (MImage* image = CalendarImage(i); image && FileExists(image->Tag)) image->LoadPicture(image->Tag);
    // Reminders wait while the designer is open.
    App().ModalDialogOpen = 1;
    // The window shows its whole rectangle while it is designed.
    ClearWindowRegion();
    form->show();
    form->raise();
    form->activateWindow();
    // Keys then reach the text control, and DesignerEvent sends its Text1KeyDown events to
    // DesignerKey.
    form->Text1[0]->setFocus();
}

bool DesignerActive() {
    TForm* form = Window();
    return form && form->TagNumber() == dlg::CalendarDesign;
}

void DesignerEvent(TForm& form, FormEvent& e) {
    // Event codes above 100 close the main menu if it is shown.
    if (e.EventCode > 100 && MenuShown()) CloseMainMenu();
    switch (e.EventCode) {
    case ev::Text1KeyDown:
        DesignerKey(e);
        return;
    case ev::FormMouseDown:
    case ev::FormMouseMove:
    case ev::FormMouseUp:
        FormMouse(form, e);
        return;
    case ev::Label1MouseDown:
    case ev::Image1MouseDown:
    case ev::Label1MouseMove:
    case ev::Image1MouseMove:
    case ev::Label1Click:
    case ev::Label1ReleaseOutside:
    case ev::Image1MouseUp:
        DesignObjectMouse(e.Index, e.EventCode, e);
        return;
    default:
        return;
    }
}

void SelectAllObjects(bool select) {
    TForm* form = Window();
    if (!form) return;
    // All marks are removed first and all flags cleared, so every ToggleSelection below selects.
    form->Shape2.UnloadAll();
    for (CalendarObject& o : Cal().Objects) o.Selected = false;
    if (select)
        for (int i : kStoredObjects) ToggleSelection(i, false);
    EndMoveAndStretch();
}

void ToggleSelection(int index, bool force) {
    TForm* form = Window();
    // Indexes that cannot be selected and hidden objects are left as they are, selected or not.
    if (!form || !Selectable(index) || !Shown(index)) return;
    CalendarObject& entry = Cal().Objects[static_cast<size_t>(index)];
    // Selecting or unselecting cancels any stretch in progress.
    Designer().stretchMode = 0;
    if (entry.Selected && !force) {
        form->Shape2.Unload(index);
        entry.Selected = false;
        return;
    }
    const ScreenMetrics& s = App().Screen;
    const QRect mark = MarkRect(CalendarControl(index)->geometry());
    // The mark is created once, in design units as CreateControl takes them. Its exact screen
    // geometry is set below on every call.
    if (!form->Shape2[index])
        CreateControl(*form, {.Kind = ControlKind::Shape2, .Index = index, .Left = mark.x() / s.ScaleX,
                              .Top = mark.y() / s.ScaleY, .Width = mark.width() / s.ScaleX,
                              .Height = mark.height() / s.ScaleY, .BackColor = kMarkColour, .FontSize = 2});
    MShape* shape = form->Shape2[index];
    if (!shape) return;
    shape->setGeometry(mark);
    shape->SetBorderStyle(MShape::Dotted);
    shape->SetBorderWidth(2);
    shape->SetBorderColor(kMarkColour);
    shape->raise();
    shape->show();
    entry.Selected = true;
}

bool IsSelected(int index) {
    // Indexes out of range, including the window's 0, count as unselected.
    if (index < 1 || index > obj::kLast) return false;
    return Cal().Objects[static_cast<size_t>(index)].Selected;
}

bool SelectionActive() {
    for (const CalendarObject& o : Cal().Objects)
        if (o.Selected) return true;
    return false;
}

int CurrentObject() { return Designer().currentObject; }

void PlaceObject(int index, const QRect& place) {
    QWidget* w = CalendarControl(index);
    if (!w) return;
    // The rectangle goes onto the grid first and onto the window second, so rounding cannot push
    // it back off the window.
    const QRect r = KeepOnWindow(OnGrid(place));
    w->setGeometry(r);
    TForm* form = Window();
    // The selection mark and any selection frame follow the object.
    if (MShape* mark = form->Shape2[index]) mark->setGeometry(MarkRect(r));
    if (MShape* frame = Cal().Objects[static_cast<size_t>(index)].SelectionFrame) frame->setGeometry(r);
}

void ShowActiveFrame(int what) {
    MShape* frame = HoverFrame();
    if (!frame) return;
    // The target is recorded even when hidden, so UndoLastStep and ObjectMouseUp can ask what the
    // frame stands around.
    Designer().frameAround = what;
    if (what == target::None) {
        frame->hide();
        return;
    }
    TForm* form = Window();
    if (what == target::Window) {
        frame->setGeometry(form->rect());
    } else {
        QWidget* w = CalendarControl(what);
        if (!w) return;
        // The frame stands 2 screen pixels outside the object, while the window's frame covers its
        // own whole rectangle.
        frame->setGeometry(w->geometry().adjusted(-2, -2, 2, 2));
    }
    frame->raise();
    frame->show();
}

}  // namespace mv
