#include "forms/DesktopSession.h"

#include <QEvent>
#include <QPointer>
#include <QWindow>
#include <QGuiApplication>
#include <QWidget>

#ifdef MURVANE_HAVE_XCB
#include <QtGui/qguiapplication_platform.h>
#include <xcb/xcb.h>
#include <cstdlib>
#include <cstring>
#endif

namespace mv {

QByteArray PlatformForSession(const QByteArray& waylandDisplay, const QByteArray& chosenPlatform,
                              const QStringList& arguments) {
    if (waylandDisplay.isEmpty() || !chosenPlatform.isEmpty()) return QByteArray();
    for (const QString& a : arguments)
        if (a == QLatin1String("-platform") || a == QLatin1String("--platform") ||
            a.startsWith(QLatin1String("-platform=")) || a.startsWith(QLatin1String("--platform=")))
            return QByteArray();
    return QByteArrayLiteral("xcb;wayland");
}

void UseXWaylandOnWayland(int argc, char** argv) {
    QStringList arguments;
    for (int i = 1; i < argc; ++i) arguments << QString::fromLocal8Bit(argv[i]);
    const QByteArray platform = PlatformForSession(qgetenv("WAYLAND_DISPLAY"), qgetenv("QT_QPA_PLATFORM"), arguments);
    if (!platform.isEmpty()) qputenv("QT_QPA_PLATFORM", platform);
}

#ifdef MURVANE_HAVE_XCB

namespace {

xcb_atom_t Atom(xcb_connection_t* c, const char* name) {
    xcb_intern_atom_reply_t* reply =
        xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, static_cast<uint16_t>(strlen(name)), name), nullptr);
    const xcb_atom_t atom = reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
    free(reply);
    return atom;
}

xcb_window_t RootOf(xcb_connection_t* c, xcb_window_t window) {
    xcb_query_tree_reply_t* tree = xcb_query_tree_reply(c, xcb_query_tree(c, window), nullptr);
    const xcb_window_t root = tree ? tree->root : xcb_window_t{XCB_WINDOW_NONE};
    free(tree);
    return root;
}

bool IsMapped(xcb_connection_t* c, xcb_window_t window) {
    auto* attributes = xcb_get_window_attributes_reply(c, xcb_get_window_attributes(c, window), nullptr);
    const bool mapped = attributes && attributes->map_state != XCB_MAP_STATE_UNMAPPED;
    free(attributes);
    return mapped;
}

// An EWMH window manager names its check window on the root window.
bool WindowManagerRuns(xcb_connection_t* c, xcb_window_t root) {
    auto* check = xcb_get_property_reply(
        c, xcb_get_property(c, 0, root, Atom(c, "_NET_SUPPORTING_WM_CHECK"), XCB_ATOM_WINDOW, 0, 1), nullptr);
    const bool runs = check && xcb_get_property_value_length(check) == 4;
    free(check);
    return runs;
}

void SendToWindowManager(xcb_connection_t* c, xcb_window_t root, xcb_window_t window, xcb_atom_t type,
                         std::initializer_list<uint32_t> data) {
    xcb_client_message_event_t e{};
    e.response_type = XCB_CLIENT_MESSAGE;
    e.format = 32;
    e.window = window;
    e.type = type;
    int i = 0;
    for (uint32_t d : data) e.data.data32[i++] = d;
    xcb_send_event(c, 0, root, XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                   reinterpret_cast<const char*>(&e));
}

// The window manager reads the properties when it maps the window; a window
// it already manages is changed through messages to it (the EWMH way).
void MakeSticky(const QWindow& window) {
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    xcb_connection_t* c = x11 ? x11->connection() : nullptr;
    if (!c || !window.handle()) return;
    const auto id = static_cast<xcb_window_t>(window.winId());
    const xcb_atom_t desktop = Atom(c, "_NET_WM_DESKTOP"), state = Atom(c, "_NET_WM_STATE"),
                     sticky = Atom(c, "_NET_WM_STATE_STICKY");
    if (!desktop || !state || !sticky) return;
    constexpr uint32_t kAllDesktops = 0xFFFFFFFF;
    constexpr uint32_t kAdd = 1, kFromApplication = 1;
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, id, desktop, XCB_ATOM_CARDINAL, 32, 1, &kAllDesktops);
    xcb_get_property_reply_t* states =
        xcb_get_property_reply(c, xcb_get_property(c, 0, id, state, XCB_ATOM_ATOM, 0, 64), nullptr);
    bool present = false;
    if (states && states->format == 32) {
        const auto* atoms = static_cast<const xcb_atom_t*>(xcb_get_property_value(states));
        for (int i = 0; i < xcb_get_property_value_length(states) / 4; ++i) present = present || atoms[i] == sticky;
    }
    free(states);
    if (!present) xcb_change_property(c, XCB_PROP_MODE_APPEND, id, state, XCB_ATOM_ATOM, 32, 1, &sticky);
    if (const xcb_window_t root = RootOf(c, id); root && IsMapped(c, id) && WindowManagerRuns(c, root)) {
        SendToWindowManager(c, root, id, desktop, {kAllDesktops, kFromApplication});
        SendToWindowManager(c, root, id, state, {kAdd, sticky, 0, kFromApplication});
    }
    xcb_flush(c);
}

// Follows the widget's native window: Qt may give the widget a new QWindow
// (a change of flags) or its QWindow a new X window (seen under load, with no
// event to tell), each of which starts without the properties. They are set
// each time the widget is shown (Qt sends the show event before it maps) and
// whenever an X window not yet seen is created or exposed.
class StickyWindow final : public QObject {
public:
    explicit StickyWindow(QWidget& widget) : QObject(&widget), widget_(widget) {}
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == &widget_) {
            if (event->type() == QEvent::Show || event->type() == QEvent::WinIdChange) Follow(true);
        } else if (event->type() == QEvent::Expose || event->type() == QEvent::PlatformSurface) {
            Follow(false);
        }
        return false;
    }
    // `always`: also an X window already made sticky (it may have been withdrawn).
    void Follow(bool always) {
        QWindow* window = widget_.windowHandle();
        if (!window || !window->handle()) return;
        if (window != watched_) {
            if (watched_) watched_->removeEventFilter(this);
            watched_ = window;
            window->installEventFilter(this);
        }
        if (!always && window->winId() == madeSticky_) return;
        madeSticky_ = window->winId();
        MakeSticky(*window);
    }

private:
    QWidget& widget_;
    QPointer<QWindow> watched_;
    WId madeSticky_ = 0;
};

}  // namespace

void ShowOnAllWorkspaces(QWidget& window) {
    if (QGuiApplication::platformName() != QLatin1String("xcb")) return;
    if (window.property("murvaneSticky").toBool()) return;
    window.setProperty("murvaneSticky", true);
    auto* sticky = new StickyWindow(window);
    window.installEventFilter(sticky);
    sticky->Follow(true);
}

void WaitForDisplay() {
    if (QGuiApplication::platformName() != QLatin1String("xcb")) return;
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    xcb_connection_t* c = x11 ? x11->connection() : nullptr;
    if (!c) return;
    // The server answers requests in order: its answer comes after all before it are done.
    free(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr));
}

#else

void ShowOnAllWorkspaces(QWidget&) {}
void WaitForDisplay() {}

#endif

}  // namespace mv
