// The program: the platform, a QApplication, the dialog modules wired into
// every program state, the claim on the data folder (a second start hands
// over to the program that owns it), the font substitutions, then the start-up.
#include <QApplication>
#include <QCommandLineParser>
#include <QDir>
#include <sys/stat.h>

#include "app/CommandLine.h"
#include "app/DialogModules.h"
#include "base/AppState.h"
#include "core/DataFolder.h"
#include "core/MainMVProc.h"
#include "forms/DesktopSession.h"
#include "forms/Fonts.h"
#include "forms/SingleInstance.h"

int main(int argc, char** argv) {
    // The data folder, the organiser, the settings with the password hash,
    // backups: everything the program creates is the user's alone.
    ::umask(077);
    // The commands for scripts need no display: no QApplication for them.
    if (mv::IsCommandLineRun(argc, argv)) return mv::RunCommandLine(argc, argv);
    mv::UseXWaylandOnWayland(argc, argv);
    QApplication app(argc, argv);
    mv::SetModuleInstaller(mv::InstallDialogModules);
    app.setApplicationName("murvane");
    app.setApplicationVersion(MURVANE_VERSION);
    // The calendar and the program's own windows are tool windows; the file
    // and colour choices are the only ordinary ones. The program ends with
    // its Exit command or the session, never because such a choice closed.
    app.setQuitOnLastWindowClosed(false);

    QCommandLineParser options;
    options.setApplicationDescription("Tolvenmark Murvane: a desktop calendar and organiser.");
    const QCommandLineOption dataDir("data-dir", "Keep the data files in DIR.", "DIR");
    options.addOption(dataDir);
    options.process(app);

    // One program per data folder: a second start asks the one that owns it
    // to open today's list and ends. The lock lies in the folder itself.
    const QString folder = mv::ResolveProgramFolder(options.value(dataDir));
    QDir().mkpath(folder);
    mv::SingleInstance instance;
    switch (instance.Claim(folder)) {
    case mv::FolderClaim::HandedOver:
        return 0;
    case mv::FolderClaim::Held:
        qWarning("murvane: another program holds %s but does not answer", qPrintable(folder));
        return 1;
    case mv::FolderClaim::Owner:
    case mv::FolderClaim::Unlockable:
        break;
    }

    mv::InstallFontSubstitutions();
    mv::Main(options.value(dataDir), mv::ShippedAssetsFolder());
    return app.exec();
}
