// The program as a user starts it, in its own process: a first start makes a
// private data folder and owns it, a second start hands over and ends; on a
// Wayland session the calendar runs through XWayland and stands on every
// workspace (checked on a virtual X server, Xvfb, through xcb).
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>
#include <sys/stat.h>

#ifdef MURVANE_HAVE_XCB
#include <xcb/xcb.h>
#endif

#include "forms/DesktopSession.h"
#include "forms/SingleInstance.h"
#include "support/TestSupport.h"

namespace {

unsigned Mode(const QString& path) {
    struct stat st {};
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? (st.st_mode & 0777) : 0u;
}

// The program on `folder`, the environment changed as given ("NAME=value"
// sets, "NAME" unsets); its output is kept for the failure message.
class Program {
public:
    Program(const QString& folder, const QStringList& environmentChanges) {
        process_.setProcessEnvironment(mvtest::EnvironmentWith(environmentChanges));
        process_.setProcessChannelMode(QProcess::MergedChannels);
        process_.start(MURVANE_APP, {"--data-dir", folder});
    }
    ~Program() {
        if (process_.state() != QProcess::NotRunning) {
            process_.terminate();
            if (!process_.waitForFinished(3000)) process_.kill();
            process_.waitForFinished();
        }
    }
    QProcess& process() { return process_; }
    // What the program wrote, and how it ended when it did.
    std::string output() {
        QString text = QString::fromLocal8Bit(process_.readAll());
        if (process_.state() == QProcess::NotRunning)
            text += QStringLiteral("\n[ended: %1, code %2]")
                        .arg(process_.exitStatus() == QProcess::CrashExit ? "crashed" : "exited")
                        .arg(process_.exitCode());
        return text.toStdString();
    }

private:
    QProcess process_;
};

// Waits while the program runs until `done` holds, and checks once more: a
// state that does not last fails. A loaded machine may take half a minute
// to start the program.
template <typename F>
bool WaitWhileRunning(Program& program, F done, int timeoutMs = 30000) {
    return QTest::qWaitFor([&] { return done() || program.process().state() == QProcess::NotRunning; },
                           timeoutMs) &&
           done();
}

const QStringList kOffscreen{"QT_QPA_PLATFORM=offscreen", "WAYLAND_DISPLAY"};

TEST(AppProcess, AFirstStartMakesAPrivateFolderAndALaterStartHandsOver) {
    QTemporaryDir dir;
    const QString folder = dir.path() + "/new/data";
    Program first(folder, kOffscreen);
    ASSERT_TRUE(WaitWhileRunning(first, [&] { return QFile::exists(folder + "/event.mvf"); })) << first.output();

    EXPECT_EQ(Mode(folder), 0700u) << "the data folder";
    EXPECT_EQ(Mode(dir.path() + "/new"), 0700u) << "the folders made on the way";
    for (const char* file : {"event.mvf", "Tmplt.mvf", "Settings.mvf", mv::kFolderLockName}) {
        if (!QFile::exists(folder + '/' + file)) continue;
        SCOPED_TRACE(file);
        EXPECT_EQ(Mode(folder + '/' + file), 0600u);
    }

    Program second(folder + "/.", kOffscreen);
    ASSERT_TRUE(second.process().waitForFinished(10000));
    EXPECT_EQ(second.process().exitCode(), 0) << second.output();
    EXPECT_EQ(first.process().state(), QProcess::Running) << "the first start goes on";
}

TEST(SessionPlatform, WaylandRunsThroughXWaylandUnlessTheUserChoseAPlatform) {
    const struct {
        const char* name;
        QByteArray wayland, chosen;
        QStringList arguments;
        QByteArray expected;
    } cases[] = {
        {"an X11 session is Qt's to choose", "", "", {}, ""},
        {"a Wayland session", "wayland-0", "", {"--data-dir", "/tmp/x"}, "xcb;wayland"},
        {"QT_QPA_PLATFORM set by the user", "wayland-0", "wayland", {}, ""},
        {"-platform on the command line", "wayland-0", "", {"-platform", "wayland"}, ""},
        {"-platform=... on the command line", "wayland-0", "", {"-platform=wayland"}, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(mv::PlatformForSession(c.wayland, c.chosen, c.arguments), c.expected);
    }
}

#ifdef MURVANE_HAVE_XCB

// Each top-level window of the X server with its _NET_WM_DESKTOP value and
// whether its _NET_WM_STATE holds _NET_WM_STATE_STICKY.
struct WorkspaceState {
    bool anyWindow = false;
    bool onAllDesktops = false;
    bool sticky = false;
};

xcb_atom_t Atom(xcb_connection_t* c, const char* name) {
    auto* r = xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, static_cast<uint16_t>(strlen(name)), name), nullptr);
    const xcb_atom_t a = r ? r->atom : xcb_atom_t{XCB_ATOM_NONE};
    free(r);
    return a;
}

WorkspaceState ReadWorkspaceState(xcb_connection_t* c) {
    WorkspaceState s;
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
    const xcb_atom_t desktop = Atom(c, "_NET_WM_DESKTOP"), state = Atom(c, "_NET_WM_STATE"),
                     sticky = Atom(c, "_NET_WM_STATE_STICKY");
    auto* tree = xcb_query_tree_reply(c, xcb_query_tree(c, root), nullptr);
    if (!tree) return s;
    const xcb_window_t* children = xcb_query_tree_children(tree);
    for (int i = 0; i < xcb_query_tree_children_length(tree); ++i) {
        auto* attributes = xcb_get_window_attributes_reply(c, xcb_get_window_attributes(c, children[i]), nullptr);
        const bool mapped = attributes && attributes->map_state == XCB_MAP_STATE_VIEWABLE;
        free(attributes);
        if (!mapped) continue;
        s.anyWindow = true;
        auto* d = xcb_get_property_reply(c, xcb_get_property(c, 0, children[i], desktop, XCB_ATOM_CARDINAL, 0, 1),
                                         nullptr);
        if (d && xcb_get_property_value_length(d) == 4)
            s.onAllDesktops = s.onAllDesktops || *static_cast<uint32_t*>(xcb_get_property_value(d)) == 0xFFFFFFFF;
        free(d);
        auto* st = xcb_get_property_reply(c, xcb_get_property(c, 0, children[i], state, XCB_ATOM_ATOM, 0, 32), nullptr);
        if (st) {
            const auto* atoms = static_cast<const xcb_atom_t*>(xcb_get_property_value(st));
            for (int k = 0; k < xcb_get_property_value_length(st) / 4; ++k) s.sticky = s.sticky || atoms[k] == sticky;
        }
        free(st);
    }
    free(tree);
    return s;
}

TEST(AppProcess, TheCalendarStandsOnEveryWorkspaceAlsoOnAWaylandSession) {
    const QString xvfb = QStandardPaths::findExecutable("Xvfb");
    if (xvfb.isEmpty()) GTEST_SKIP() << "Xvfb is not installed";
    QProcess server;
    server.start(xvfb, {"-displayfd", "1", "-screen", "0", "1024x768x24", "-nolisten", "tcp"});
    ASSERT_TRUE(server.waitForReadyRead(10000));
    const QString display = ":" + QString::fromLatin1(server.readLine()).trimmed();
    xcb_connection_t* c = xcb_connect(display.toLatin1().constData(), nullptr);
    ASSERT_FALSE(xcb_connection_has_error(c));

    QTemporaryDir dir;
    {
        // A Wayland session without Qt's Wayland platform: only XWayland shows the calendar.
        Program program(dir.path() + "/data", {"DISPLAY=" + display, "WAYLAND_DISPLAY=murvane-test-none",
                                               "XDG_SESSION_TYPE=wayland", "XDG_CURRENT_DESKTOP",
                                               "XDG_SESSION_DESKTOP", "QT_QPA_PLATFORM"});
        WorkspaceState state;
        EXPECT_TRUE(WaitWhileRunning(program, [&] {
            state = ReadWorkspaceState(c);
            return state.onAllDesktops && state.sticky;
        })) << program.output();
        EXPECT_TRUE(state.anyWindow) << "the calendar is on the X server";
        EXPECT_TRUE(state.onAllDesktops) << "_NET_WM_DESKTOP is 0xFFFFFFFF";
        EXPECT_TRUE(state.sticky) << "_NET_WM_STATE holds _NET_WM_STATE_STICKY";
    }
    xcb_disconnect(c);
    server.terminate();
    server.waitForFinished();
}

#endif

}  // namespace
