/*
 * A frameless tool window that owns arrays of control elements and turns their input into numbered
 * form events. Each form enters a process-wide registry on construction and leaves it on
 * destruction; AllForms and ControlLink::Form read that registry. Elements are made on demand by
 * the factories given to each ControlArray, with element 0 loaded at once as a template. Mouse,
 * key, focus and change callbacks from elements arrive with their ControlSlot, are filtered per
 * array into event codes, and go through Route to RouteFormEvent. A separate Timers form holds
 * only the timer arrays, whose ticks go to the calendar or reminder handlers; ShowModal runs a
 * local event loop that EndModal, Unload or destruction ends.
 */
#include "forms/TForm.h"

#include <QApplication>
#include <QEventLoop>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QWindow>
#include <set>

#include "base/AppState.h"
#include "forms/ButtonProc.h"
#include "base/DialogNumbers.h"
#include "base/EventCodes.h"
#include "base/KeyCodes.h"
#include "forms/Router.h"
#include "forms/Seams.h"

namespace mv {

namespace {

// Every live form of the process (AllForms): each form enters and leaves it
// itself, whichever program state made it.
std::set<TForm*>& Registry() {
    static std::set<TForm*> forms;
    return forms;
}

// A release at `p` (the control's own coordinates) is inside when it lies
// within 0..width and 0..height: the right and bottom edges count as inside.
bool ReleaseInside(const QWidget* w, const QPoint& p) {
    return w && p.x() >= 0 && p.y() >= 0 && p.x() <= w->width() && p.y() <= w->height();
}

// Templates (element 0) lie far outside the visible area.
constexpr int kParked = -10000;

template <class T, class Setup>
void InitArray(TForm* form, ControlArray<T>& array, ArrayId id, Setup setup) {
    // Each element is built with its slot (form, array, index), parented to the form, set up, and
    // left hidden until shown.
    array.Init([form, id, setup](int index) {
        T* w = new T(ControlSlot{form, id, index}, form);
        setup(w);
        w->hide();
        return w;
    });
    // Loading the template here means element 0 exists as soon as the form does.
    T* templ = array.Load(0);
    templ->move(kParked, kParked);
}

template <class T>
void InitPlain(TForm* form, ControlArray<T>& array, ArrayId id) {
    InitArray(form, array, id, [](T*) {});
}

}  // namespace

// A copy of the registry, so callers may create or delete forms while they iterate. The order
// follows the pointer ordering of the set, not creation order.
std::vector<TForm*> AllForms() { return {Registry().begin(), Registry().end()}; }

namespace {
struct TimerFormState {
    // The QPointer turns null if the form is deleted elsewhere; TimerForm then makes a new one.
    // Deleting a null pointer here does nothing.
    QPointer<TForm> form;
    ~TimerFormState() { delete form.data(); }
};
}  // namespace

TForm& TimerForm() {
    QPointer<TForm>& form = Module<TimerFormState>().form;
    if (!form) form = new TForm(TForm::Kind::Timers);
    return *form;
}

// The slot's pointer is returned only while that address is still registered, so a link to a
// destroyed form gives null.
TForm* ControlLink::Form() const { return slot_.form && Registry().count(slot_.form) ? slot_.form : nullptr; }

TForm::TForm(Kind kind, QWidget* parent) : QWidget(parent), kind_(kind) {
    Registry().insert(this);
    // Closing only hides the form; the object lives on.
    setAttribute(Qt::WA_DeleteOnClose, false);
    setCursor(Qt::ArrowCursor);
    // Every move over the background reaches the dialog, not only drags.
    setMouseTracking(true);
    ApplyWindowFlags();
    // A Timers form gets only the timer arrays and no widget arrays; HasArray reports the same
    // split.
    if (kind_ == Kind::Timers) InitTimerArrays();
    else InitArrays();
}

TForm::~TForm() {
    Registry().erase(this);
    // Quitting lets a ShowModal waiting on this form return; its QPointer is then null, so it
    // touches nothing more.
    if (modalLoop_) modalLoop_->quit();
}

void TForm::InitArrays() {
    // Relies on Label1 to Label4 having consecutive ArrayId values; the Line and button arrays
    // below rely on the same.
    ControlArray<MLabel>* labels[] = {&Label1, &Label2, &Label3, &Label4};
    for (int i = 0; i < 4; ++i)
        InitPlain(this, *labels[i], static_cast<ArrayId>(static_cast<int>(ArrayId::Label1) + i));
    InitPlain(this, Text1, ArrayId::Text1);
    // The template of Text1 is not hidden: parked off-screen it holds the
    // focus, so dialogs without fields receive their keys through it.
    Text1[0]->setGeometry(kParked, kParked, 10, 10);
    Text1[0]->show();
    InitPlain(this, Text2, ArrayId::Text2);
    InitPlain(this, Check1, ArrayId::Check1);
    InitPlain(this, Option1, ArrayId::Option1);
    InitPlain(this, Frame1, ArrayId::Frame1);
    InitPlain(this, Button2, ArrayId::Button2);
    InitPlain(this, Picture1, ArrayId::Picture1);
    InitPlain(this, MVButPicture1, ArrayId::MVButPicture1);
    InitPlain(this, Image1, ArrayId::Image1);
    InitPlain(this, Image2, ArrayId::Image2);
    InitPlain(this, Image3, ArrayId::Image3);
    InitPlain(this, Shape1, ArrayId::Shape1);
    InitPlain(this, Shape2, ArrayId::Shape2);
    InitPlain(this, Shape3, ArrayId::Shape3);
    ControlArray<MLine>* lines[] = {&Line1, &Line2, &Line3, &Line4, &Line5};
    for (int i = 0; i < 5; ++i)
        InitPlain(this, *lines[i], static_cast<ArrayId>(static_cast<int>(ArrayId::Line1) + i));
    ControlArray<MLabel>* faces[] = {&ButLabel1, &ButLabel2, &ButLabel3, &ButLabel4};
    ControlArray<MLabel>* captions[] = {&ButTextLabel1, &ButTextLabel2, &ButTextLabel3, &ButTextLabel4};
    ControlArray<MImage>* pictures[] = {&ButImage1, &ButImage2, &ButImage3, &ButImage4};
    ControlArray<MShape>* frames[] = {&ButShape1, &ButShape2, &ButShape3, &ButShape4};
    ControlArray<MLine>* butLines[] = {&ButLine1, &ButLine2, &ButLine3, &ButLine4};
    for (int i = 0; i < 4; ++i) {
        InitPlain(this, *faces[i], static_cast<ArrayId>(static_cast<int>(ArrayId::ButLabel1) + i));
        InitPlain(this, *captions[i], static_cast<ArrayId>(static_cast<int>(ArrayId::ButTextLabel1) + i));
        InitPlain(this, *pictures[i], static_cast<ArrayId>(static_cast<int>(ArrayId::ButImage1) + i));
        InitPlain(this, *frames[i], static_cast<ArrayId>(static_cast<int>(ArrayId::ButShape1) + i));
        InitPlain(this, *butLines[i], static_cast<ArrayId>(static_cast<int>(ArrayId::ButLine1) + i));
    }
}

void TForm::InitTimerArrays() {
    ControlArray<QTimer>* timers[] = {&Timer1, &Timer2, &Timer3};
    for (int i = 0; i < 3; ++i) {
        const auto id = static_cast<ArrayId>(static_cast<int>(ArrayId::Timer1) + i);
        timers[i]->Init([this, id](int index) {
            auto* t = new QTimer(this);
            // An interval of 0, so a started timer fires on every pass of the event loop. Each
            // timeout calls TimerTick with its own array and index.
            t->setInterval(0);
            connect(t, &QTimer::timeout, this, [this, id, index] { TimerTick(id, index); });
            return t;
        });
        timers[i]->Load(0);
    }
}

bool TForm::HasArray(ArrayId id) const {
    const bool timer = id == ArrayId::Timer1 || id == ArrayId::Timer2 || id == ArrayId::Timer3;
    // A Timers form has only Timer1 to Timer3; any other form has every array except those.
    return (kind_ == Kind::Timers) == timer;
}

int TForm::TagNumber() const {
    bool ok = false;
    // Leading and trailing spaces are ignored: " 7 " gives 7, while an empty or non-numeric Tag
    // gives 0.
    const int n = Tag.trimmed().toInt(&ok);
    return ok ? n : 0;
}

void TForm::EnsureLoaded() {
    if (loaded_) return;
    loaded_ = true;
    // Set only on the first call after construction or Unload; later calls change nothing.
    setGeometry(667, 667, 1, 1);
}

void TForm::Unload() {
    auto unloadAll = [](auto&... arrays) { (arrays.UnloadAll(), ...); };
    unloadAll(Label1, Label2, Label3, Label4, Text1, Text2, Check1, Option1, Frame1, Button2, Picture1,
              MVButPicture1, Image1, Image2, Image3, Shape1, Shape2, Shape3, Line1, Line2, Line3, Line4, Line5,
              ButLabel1, ButLabel2, ButLabel3, ButLabel4, ButTextLabel1, ButTextLabel2, ButTextLabel3,
              ButTextLabel4, ButImage1, ButImage2, ButImage3, ButImage4, ButShape1, ButShape2, ButShape3,
              ButShape4, ButLine1, ButLine2, ButLine3, ButLine4, Timer1, Timer2, Timer3);
    // After every array is unloaded, the form returns to a fresh state: hidden, unmasked, no Tag,
    // no press in progress, no canvas, silver on black.
    hide();
    SetShape(QRegion());
    Tag.clear();
    loaded_ = false;
    label1Pressed_ = false;
    pressedButton_ = -1;
    canvas_ = QImage();
    back_ = kSilver;
    fore_ = kBlack;
    update();
    if (modalLoop_) modalLoop_->quit();
}

void TForm::ShowModal() {
    // A second ShowModal while one is running returns at once.
    if (modalLoop_) return;
    QEventLoop loop;
    modalLoop_ = &loop;
    // Modality is set while hidden: a shown window does not take it.
    hide();
    setWindowModality(Qt::ApplicationModal);
    show();
    raise();
    activateWindow();
    // A test answers the form once it waits for the user.
    QPointer<TForm> self(this);
    // Deferred until the loop runs, and skipped if the form was destroyed or the loop already
    // ended.
    QTimer::singleShot(0, this, [self] {
        if (!self || !self->modalLoop_) return;
        if (ModalFormWatcher* watcher = TheSeams().modalForms) watcher->FormOpened(*self);
    });
    // Blocks until EndModal, Unload or the destructor quits the loop.
    loop.exec();
    // Nothing is touched if the form was destroyed while waiting; otherwise modality is removed so
    // the form can be shown again later without it.
    if (!self) return;
    modalLoop_ = nullptr;
    hide();
    setWindowModality(Qt::NonModal);
}

void TForm::EndModal() {
    if (modalLoop_) modalLoop_->quit();
}

void TForm::SetBackColor(Colour c) {
    back_ = c;
    update();
}

void TForm::SetCrispText(bool on) {
    crispText_ = on;
    update();
}

QImage& TForm::Canvas() {
    // The form's current size, format and a transparent fill are passed to FitCanvas each time, so
    // drawing always targets the present size.
    return FitCanvas(canvas_, size(), QImage::Format_ARGB32_Premultiplied, Qt::transparent);
}

void TForm::ClearCanvas() {
    // With a null canvas, paintEvent shows only the back colour.
    canvas_ = QImage();
    update();
}

void TForm::ApplyWindowFlags() {
    // Topmost and bottommost never both hold: each setter clears the other.
    Qt::WindowFlags f = Qt::Window | Qt::FramelessWindowHint | Qt::Tool;
    if (topmost_) f |= Qt::WindowStaysOnTopHint;
    if (bottommost_) f |= Qt::WindowStaysOnBottomHint;
    const bool wasVisible = isVisible();
    setWindowFlags(f);
    if (wasVisible) show();  // changing the flags hides the window
}

void TForm::SetShape(const QRegion& shape) {
    // Clearing the mask of a form without a native window needs nothing, so none is made for it.
    if (!windowHandle() && shape.isEmpty()) return;
    winId();  // the native window, made now when the form was never shown
    if (windowHandle()->mask() != shape) windowHandle()->setMask(shape);
}

QRegion TForm::Shape() const { return windowHandle() ? windowHandle()->mask() : QRegion(); }

void TForm::SetTopmost(bool on) {
    // Returns early only when nothing would change: a repeated on still passes if bottommost has
    // to be cleared.
    if (topmost_ == on && !(on && bottommost_)) return;
    topmost_ = on;
    if (on) bottommost_ = false;
    ApplyWindowFlags();
    if (on && isVisible()) raise();
}

void TForm::SetBottommost(bool on) {
    if (bottommost_ == on && !(on && topmost_)) return;
    bottommost_ = on;
    if (on) topmost_ = false;
    ApplyWindowFlags();
    if (on && isVisible()) lower();
}

void TForm::paintEvent(QPaintEvent*) {
    QPainter p(this);
    // Transparent parts of the canvas show the back colour.
    p.fillRect(rect(), ToQColor(back_));
    if (!canvas_.isNull()) p.drawImage(0, 0, canvas_);
}

bool TForm::event(QEvent* e) {
    // Only the low 8 bits of the Tag number are kept: Tag 300 gives CurrentDialog 44.
    if (e->type() == QEvent::WindowActivate) App().CurrentDialog = static_cast<quint8>(TagNumber());
    return QWidget::event(e);
}

// ---- routing ----------------------------------------------------------------

int TForm::Route(int code, int index, int button, int keyCode, int shift, double x, double y, int origin) {
    // The handler may change KeyCode in the event; Route returns that value, which ControlKey
    // relies on.
    FormEvent e{code, index, button, keyCode, shift, x, y, 0, origin};
    RouteFormEvent(*this, e);
    return e.KeyCode;
}

void TForm::mousePressEvent(QMouseEvent* e) {
    // Stored in screen coordinates.
    lastPress_ = e->globalPosition().toPoint();
    const QPointF p = e->position();
    Route(ev::FormMouseDown, 0, MouseButtonCode(e->button()), 0, ShiftState(e->modifiers()), p.x(), p.y());
}

void TForm::mouseMoveEvent(QMouseEvent* e) {
    const QPointF p = e->position();
    Route(ev::FormMouseMove, 0, MouseButtonsState(e->buttons()), 0, ShiftState(e->modifiers()), p.x(), p.y());
}

void TForm::mouseReleaseEvent(QMouseEvent* e) {
    const QPointF p = e->position();
    Route(ev::FormMouseUp, 0, MouseButtonCode(e->button()), 0, ShiftState(e->modifiers()), p.x(), p.y());
}

bool TForm::InsideButton(int index, QWidget* from, const QPoint& pos) const {
    MLabel* face = ButLabel1[index];
    if (!face || !from) return false;
    // The release point is mapped through the common window into the face label's coordinates, so
    // a release over the caption or picture is judged against the face.
    return ReleaseInside(face, face->mapFrom(from->window(), from->mapTo(from->window(), pos)));
}

void TForm::ControlMouse(const ControlSlot& slot, Mouse what, QMouseEvent* e) {
    const int i = slot.index;
    const bool move = what == Mouse::Move;
    // A move reports the buttons held; a press or release the button that changed.
    const int button = move ? MouseButtonsState(e->buttons()) : MouseButtonCode(e->button());
    const bool left = move ? (e->buttons() & Qt::LeftButton) : e->button() == Qt::LeftButton;
    const int shift = ShiftState(e->modifiers());
    const QPointF p = e->position();
    if (what == Mouse::Down) lastPress_ = e->globalPosition().toPoint();
    auto inside = [&](QWidget* w) { return ReleaseInside(w, p.toPoint()); };
    auto route = [&](int code, int b = -1) { Route(code, i, b < 0 ? button : b, 0, shift, p.x(), p.y()); };

    switch (slot.array) {
    case ArrayId::Label1:
        if (what == Mouse::Down) {
            // One flag serves every Label1 element. A release without a prior press on a Label1 is
            // ignored.
            label1Pressed_ = true;
            route(ev::Label1MouseDown);
        } else if (move) {
            route(ev::Label1MouseMove);
        } else if (what == Mouse::Up && label1Pressed_) {
            label1Pressed_ = false;
            route(inside(Label1[i]) ? ev::Label1Click : ev::Label1ReleaseOutside);
        }
        break;
    case ArrayId::Label2:
        // Only the left button counts, including moves, which are routed only while it is held.
        if (!left) break;
        if (what == Mouse::Down) route(ev::Label2MouseDown);
        else if (move) route(ev::Label2MouseMove);
        else if (what == Mouse::Up) route(ev::Label2MouseUp);
        break;
    case ArrayId::Label3:
        if (move) route(ev::Label3MouseMove);
        else if (left && what == Mouse::Down) route(ev::Label3MouseDown);
        else if (left && what == Mouse::Up) route(ev::Label3MouseUp);
        break;
    case ArrayId::Text1:
        // A right press is not routed; shift and position are sent as 0.
        if (what == Mouse::Down && e->button() != Qt::RightButton)
            Route(ev::Text1MouseDown, i, button, 0, 0, 0, 0);
        break;
    case ArrayId::Text2:
        if (what == Mouse::Down && e->button() != Qt::RightButton)
            Route(ev::Text2MouseDown, i, button, 0, 0, 0, 0);
        break;
    case ArrayId::Check1:
        if (move) route(ev::Check1MouseMove);
        else if (what == Mouse::Up) route(inside(Check1[i]) ? ev::Check1Click : ev::Check1ReleaseOutside);
        break;
    case ArrayId::Option1:
        if (what == Mouse::Up) route(inside(Option1[i]) ? ev::Option1Click : ev::Option1ReleaseOutside);
        break;
    case ArrayId::Picture1:
        if (what == Mouse::Down) route(ev::Picture1MouseDown);
        break;
    case ArrayId::MVButPicture1:
        if (what == Mouse::Down) Route(ev::MVButPicture1MouseDown, i, button, 0, 0, 0, 0);
        else if (what == Mouse::Up) Route(ev::MVButPicture1MouseUp, i, 1, 0, 0, 0, 0);
        else if (what == Mouse::Click)
            Route(ev::MVButPicture1Click, i, e->button() == Qt::RightButton ? 2 : 1, 0, 0, 0, 0);
        break;
    case ArrayId::Image1:
        if (what == Mouse::Down) route(ev::Image1MouseDown);
        else if (move) route(ev::Image1MouseMove);
        else if (what == Mouse::Up) route(ev::Image1MouseUp);
        else if (what == Mouse::DoubleClick) route(ev::Image1DblClick, 0);
        break;
    case ArrayId::Image3:
        if (what == Mouse::Down) route(ev::Image3MouseDown);
        else if (what == Mouse::Up) route(ev::Image3MouseUp);
        break;
    case ArrayId::ButLabel1:
    case ArrayId::ButTextLabel1:
    case ArrayId::ButImage1: {
        QWidget* from = slot.array == ArrayId::ButLabel1       ? static_cast<QWidget*>(ButLabel1[i])
                        : slot.array == ArrayId::ButTextLabel1 ? static_cast<QWidget*>(ButTextLabel1[i])
                                                               : static_cast<QWidget*>(ButImage1[i]);
        if (what == Mouse::Down) {
            MLabel* face = ButLabel1[i];
            // A press on the caption of a disabled face is ignored.
            if (slot.array == ArrayId::ButTextLabel1 && face && !face->isEnabled()) break;
            // The face is drawn down and ButtonPressed set before routing, so the handler sees the
            // pressed state.
            DrawButtonStateOfFace(*this, i, "DOWN");
            App().ButtonPressed = 1;
            pressedButton_ = i;
            route(ev::ButtonDown);
        } else if (what == Mouse::Up) {
            // Inside or not is decided before the face is redrawn up.
            const bool in = InsideButton(i, from, p.toPoint());
            DrawButtonStateOfFace(*this, i, "UP");
            App().ButtonPressed = 0;
            // The release that ends a double click had no press of its own:
            // the button acts once.
            if (pressedButton_ != i) break;
            pressedButton_ = -1;
            route(in ? ev::ButtonClick : ev::ButtonReleaseOutside);
        }
        break;
    }
    default:
        break;
    }
}

int TForm::ControlKey(const ControlSlot& slot, QKeyEvent* e) {
    const int code = KeyCodeFromQt(e->key(), e->modifiers());
    const int shift = ShiftState(e->modifiers());
    bool routed = false;
    int eventCode = 0;
    // An editable multi-line box (a note) routes its typing as a one-line
    // box does, so that type-over sees the first letter.
    const MTextArea* area = slot.array == ArrayId::Text2 ? Text2[slot.index] : nullptr;
    if (slot.array == ArrayId::Text1 || (area && !area->isReadOnly())) {
        // One-line boxes and editable notes route Back, Return, Escape, codes 33 to 90, any
        // non-zero key with shift above 1, and every code from F1 up.
        routed = code == key::Back || code == key::Return || code == key::Escape || (code >= 33 && code <= 90) ||
                 (shift > 1 && code != 0) || code >= key::F1;
        eventCode = area ? ev::Text2KeyDown : ev::Text1KeyDown;
    } else if (slot.array == ArrayId::Text2) {
        // A read-only note routes only codes 33 to 46 among the plain keys.
        routed = code == key::Back || code == key::Return || code == key::Escape || (code >= 33 && code <= 46) ||
                 (shift > 1 && code != 0) || code >= key::F1;
        eventCode = ev::Text2KeyDown;
    }
    // Modifier keys alone are never routed.
    if (code == key::ShiftKey || code == key::Control || code == key::Menu) routed = false;
    if (!routed) return kPassOn;
    // Codes from F1 up are sent 300 higher.
    const int sent = code >= key::F1 ? code + 300 : code;
    const int back = Route(eventCode, slot.index, 1, sent, shift, 0, 0);
    // An answer of 0 swallows the key; an unchanged answer lets the control handle it; any other
    // answer is returned as the key.
    if (back == 0) return 0;
    return back == sent ? kPassOn : back;
}

void TForm::ControlFocus(const ControlSlot& slot, bool gained) {
    if (slot.array == ArrayId::Text1)
        Route(gained ? ev::Text1GotFocus : ev::Text1LostFocus, slot.index, 1, 0, 0, 0, 0);
    else if (slot.array == ArrayId::Text2)
        Route(gained ? ev::Text2GotFocus : ev::Text2LostFocus, slot.index, 1, 0, 0, 0, 0);
}

void TForm::ControlChange(const ControlSlot& slot) {
    if (slot.array == ArrayId::Text1) Route(ev::Text1Change, slot.index, 1, 0, 0, 0, 0);
}

void TForm::TimerTick(ArrayId array, int index) {
    FormEvent e{ev::Timer, index, 0, 0, 0, 0, 0, 0, 0};
    // Timer2 ticks go to the calendar handler and Timer1 ticks to the reminder handler.
    if (array == ArrayId::Timer2) CallDialogHandler(dlg::Calendar, *this, e);
    else if (array == ArrayId::Timer1) CallDialogHandler(dlg::Reminder, *this, e);
}

}  // namespace mv
