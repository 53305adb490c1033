#include "forms/DesktopSession.h"

#include <QEvent>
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

// The window manager reads the properties when the window is mapped, and
// takes the messages for a window it already manages.
void MakeSticky(QWidget& window) {
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    xcb_connection_t* c = x11 ? x11->connection() : nullptr;
    if (!c) return;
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
    if (const xcb_window_t root = RootOf(c, id)) {
        SendToWindowManager(c, root, id, desktop, {kAllDesktops, kFromApplication});
        SendToWindowManager(c, root, id, state, {kAdd, sticky, 0, kFromApplication});
    }
    xcb_flush(c);
}

// Qt sends the show event before it maps the window.
class StickyOnShow final : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Show)
            if (auto* w = qobject_cast<QWidget*>(watched); w && w->isWindow()) MakeSticky(*w);
        return false;
    }
};

}  // namespace

void ShowOnAllWorkspaces(QWidget& window) {
    if (QGuiApplication::platformName() != QLatin1String("xcb")) return;
    if (window.property("murvaneSticky").toBool()) return;
    window.setProperty("murvaneSticky", true);
    window.installEventFilter(new StickyOnShow(&window));
    if (window.isVisible()) MakeSticky(window);
}

#else

void ShowOnAllWorkspaces(QWidget&) {}

#endif

}  // namespace mv
