#pragma once
// The state the whole program shares: the program state and settings of the
// start-up module, the screen metrics of the control builder, the router's
// globals, the results of the message and input boxes, and the state of
// every module (Module<T>()). One object per process, reachable through
// App(); tests rebuild it, modules and all, with ResetApp().

#include <QDate>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <array>
#include <memory>

#include "base/ModuleSet.h"

class QWidget;

namespace mv {

class Clock;
class StorageUi;

// Colours are red + 256 * green + 65536 * blue.
using Colour = quint32;
constexpr Colour Rgb(int r, int g, int b) {
    return static_cast<Colour>((r & 255) | ((g & 255) << 8) | ((b & 255) << 16));
}
constexpr Colour kSilver = Rgb(192, 192, 192);  // also the calendar's see-through colour
constexpr Colour kWhite = Rgb(255, 255, 255);
constexpr Colour kBlack = 0;

struct ColourScheme {
    Colour BackColor = 0;
    int ButtonStyle = 0;  // height of the darker band of picture buttons
    Colour ForeColor = 0;
};

struct ScreenMetrics {
    double TwipsPerPixelX = 15, TwipsPerPixelY = 15;
    double ScreenWidthPx = 640, ScreenHeightPx = 480;
    double ScaleX = 1, ScaleY = 1;  // screen pixels per design-grid unit
};

// The settings record (Settings.mvf, storage/SettingsRecord.h): one value,
// read and written whole. Fields in record order; never reorder.
struct SettingsValues {
    QString CurrentTemplateName;
    QString PasswordText;  // a password hash, never the password
    int RemindAfterMinutes = 0;
    int CalendarLocked = 0;
    int RandomTemplate = 0;
    QString BackupFolder;
    int AlwaysOnTop = 0;
};

struct AppState {
    // Program state and settings.
    QString ProgramFolder;  // always ends in "/"
    QDate ShownDate;
    std::array<ColourScheme, 16> ColorSchemes{};
    int CurrentScheme = 0;
    QStringList TemplateLines{QString()};
    int CurrentTemplateIndex = -1;
    SettingsValues Settings;
    int RegionRetries = 0;
    // Which record list was opened last (1 events, 2 notes, 3 cards, 6 expenses);
    // a press on a day opens the notes when they were shown last.
    int LastListMode = 0;
    QPointer<QWidget> CalendarWindow;

    // Screen metrics, filled once by InitScreenMetrics.
    ScreenMetrics Screen;

    // Router globals.
    quint8 CurrentDialog = 0;
    quint8 ButtonPressed = 0;
    int CentreNextDialog = 0;

    // Message and input box results.
    int ModalDialogOpen = 0;
    bool MBResult = false;
    QString IBResultText;
    int IBLastKey = 0;
    QString IBAltKey;

    // The clock seam; never null.
    std::unique_ptr<Clock> clock;
    // Where storage sends its questions, notices and progress; null gives
    // storage's silent default (answers No, shows nothing).
    std::shared_ptr<StorageUi> storageUi;

    // The modules' own state; last, so that it goes first.
    ModuleSet Modules;

    const ColourScheme& Scheme() const { return ColorSchemes[static_cast<size_t>(CurrentScheme & 15)]; }
};

AppState& App();
Clock& TheClock();
// The program's object of module class M (see base/ModuleSet.h).
template <class M>
M& Module() {
    return App().Modules.Get<M>();
}

// Replaces the program state with a fresh one, every module's state with it,
// and wires it with the module installer. Keeps the given clock when one is
// passed, else installs the system clock.
void ResetApp(std::unique_ptr<Clock> clock = nullptr);
// What wires a fresh program state: the dialog table routed and the named
// hooks set (InstallDialogModules, app/DialogModules.h), which base cannot
// name. Set once at the start of the program and of each test program; wires
// the state of the moment too.
void SetModuleInstaller(void (*install)());

}  // namespace mv
