#pragma once
// What the calendar asks of the desktop session it runs in: the X11 platform
// (through XWayland on a Wayland session, since the shaped window and its
// placement need X11), and a place on every workspace, as a calendar lying on
// the desktop has. Everything here does nothing on other platforms (the
// offscreen one of the tests included).

#include <QByteArray>
#include <QStringList>

class QWidget;

namespace mv {

// The platform to run on: "xcb;wayland" (XWayland first, Wayland itself when
// there is no XWayland) on a Wayland session whose user chose no platform
// (neither QT_QPA_PLATFORM nor -platform); empty to leave the choice to Qt.
QByteArray PlatformForSession(const QByteArray& waylandDisplay, const QByteArray& chosenPlatform,
                              const QStringList& arguments);
// Sets QT_QPA_PLATFORM as PlatformForSession says. Called before the QApplication exists.
void UseXWaylandOnWayland(int argc, char** argv);

// Keeps `window` on every workspace (the window manager's sticky state),
// each time it is shown. Only on X11.
void ShowOnAllWorkspaces(QWidget& window);

// Waits until the display server has carried out everything asked of it so
// far (on X11 a round trip); returns at once on other platforms.
void WaitForDisplay();

}  // namespace mv
