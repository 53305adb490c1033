#include "forms/Router.h"

#include <QApplication>
#include <QCursor>
#include <QMouseEvent>
#include <QWheelEvent>
#include <QPointer>
#include <QWindow>
#include <map>
#include <memory>

#include "base/EventCodes.h"
#include "base/KeyCodes.h"
#include "forms/FormHooks.h"
#include "forms/TForm.h"

namespace mv {

namespace {

struct DialogRoutes {
    std::map<int, DialogHandler> table;
};

std::map<int, DialogHandler>& Table() { return Module<DialogRoutes>().table; }

// Sees every wheel turn of the program's windows: each notch of 120 units
// becomes one Up or Down key for the dialog that was last active.
class MessageHook final : public QObject {
public:
    bool eventFilter(QObject* watched, QEvent* e) override {
        if (e->type() != QEvent::Wheel || !watched->isWidgetType()) return false;
        // A wheel event travels up the parents when ignored; count it once.
        // The next turn may reuse the same event object, so a repeat is only
        // the same object, with the same time stamp, reaching a parent.
        auto* wheel = static_cast<QWheelEvent*>(e);
        auto* widget = static_cast<QWidget*>(watched);
        const bool travelling = wheel == last_ && wheel->timestamp() == lastStamp_ && lastWidget_ &&
                                widget != lastWidget_ && widget->isAncestorOf(lastWidget_);
        last_ = wheel;
        lastStamp_ = wheel->timestamp();
        lastWidget_ = widget;
        if (travelling) return false;
        pending_ += wheel->angleDelta().y();
        while (pending_ >= 120 || pending_ <= -120) {
            const int step = pending_ > 0 ? 120 : -120;
            pending_ -= step;
            TrackHookProcInTForm(step);
        }
        return false;
    }
private:
    const QWheelEvent* last_ = nullptr;
    quint64 lastStamp_ = 0;
    QPointer<QWidget> lastWidget_;
    int pending_ = 0;
};

// One filter on the application object for the process: installed by the
// start-up, removed by the end of the program, not per program state.
std::unique_ptr<MessageHook>& Hook() {
    static std::unique_ptr<MessageHook> hook;
    return hook;
}

// The spare form through which wheel turns are routed: plumbing of the
// message hook, holding no dialog's state (its Tag is set for each turn).
TForm& SpareForm() {
    static QPointer<TForm> spare;
    if (!spare) spare = new TForm();
    return *spare;
}

// Moves a window with the mouse until the left button is released, where
// the window system does not move it itself.
class ManualDrag final : public QObject {
public:
    ManualDrag(TForm& form, QPoint pressedAt) : form_(&form), grab_(pressedAt - form.pos()) {
        qApp->installEventFilter(this);
    }
    bool eventFilter(QObject*, QEvent* e) override {
        if (!form_) { deleteLater(); return false; }
        if (e->type() == QEvent::MouseMove) {
            auto* m = static_cast<QMouseEvent*>(e);
            form_->move(m->globalPosition().toPoint() - grab_);
            return true;
        }
        if (e->type() == QEvent::MouseButtonRelease) {
            auto* m = static_cast<QMouseEvent*>(e);
            form_->move(m->globalPosition().toPoint() - grab_);
            qApp->removeEventFilter(this);
            deleteLater();
            // The release still reaches its control: the dialog learns the drag ended.
            return false;
        }
        return false;
    }
private:
    QPointer<TForm> form_;
    QPoint grab_;
};

}  // namespace

void RegisterDialog(int number, DialogHandler handler) { Table()[number] = std::move(handler); }
void UnregisterDialog(int number) { Table().erase(number); }
bool HasDialogHandler(int number) { return Table().count(number) > 0; }

void RouteFormEvent(TForm& form, FormEvent& e) {
    const int number = form.TagNumber();
    App().CurrentDialog = static_cast<quint8>(number);
    if (form.Tag.trimmed().isEmpty()) return;
    CallDialogHandler(number, form, e);
}

bool RouteToDialog(int number, int eventCode) {
    for (TForm* form : AllForms()) {
        if (form->TagNumber() != number || !form->IsLoaded()) continue;
        FormEvent e{eventCode, 0, 0, 0, 0, 0, 0, 0, 0};
        RouteFormEvent(*form, e);
        return true;
    }
    return false;
}

bool CallDialogHandler(int number, TForm& form, FormEvent& e) {
    auto it = Table().find(number);
    if (it == Table().end() || !it->second) return false;
    // Copy: the handler may re-register or unregister dialogs while it runs.
    DialogHandler handler = it->second;
    handler(form, e);
    return true;
}

void InstallMessageHook() {
    if (Hook()) return;
    Hook() = std::make_unique<MessageHook>();
    qApp->installEventFilter(Hook().get());
}

void RemoveMessageHook() {
    if (!Hook()) return;
    qApp->removeEventFilter(Hook().get());
    Hook().reset();
}

bool MessageHookInstalled() { return Hook() != nullptr; }

void TrackHookProcInTForm(int delta) {
    TForm& spare = SpareForm();
    spare.Tag = QString::number(App().CurrentDialog);
    const int keyCode = delta < 0 ? key::Down : delta > 0 ? key::Up : 0;
    spare.Route(ev::Text1KeyDown, 1, 1, keyCode, 0, 0, 0, ev::kWheelOrigin);
}

void DragWindow(TForm& form) {
    if (QWindow* w = form.windowHandle(); w && w->startSystemMove()) return;
    // Held at the point that was pressed, even when the pointer has moved on
    // before the press was handled.
    const QPoint pressed = form.LastPressGlobalPos().isNull() ? QCursor::pos() : form.LastPressGlobalPos();
    new ManualDrag(form, pressed);
}

void OpenTodayListRequested() { RunHook(TheFormHooks().OpenTodayList); }

}  // namespace mv
