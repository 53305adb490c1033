// The program: a QApplication, the dialog modules wired into every program
// state, the hand-over to a program already running on the same data folder,
// the font substitutions, then the start-up.
#include <QApplication>
#include <QCommandLineParser>

#include "app/DialogModules.h"
#include "base/AppState.h"
#include "core/DataFolder.h"
#include "core/MainMVProc.h"
#include "forms/Fonts.h"
#include "forms/SingleInstance.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    mv::SetModuleInstaller(mv::InstallDialogModules);
    app.setApplicationName("murvane");
    app.setApplicationVersion(MURVANE_VERSION);
    app.setQuitOnLastWindowClosed(true);

    QCommandLineParser options;
    options.setApplicationDescription("Tolvenmark Murvane: a desktop calendar and organiser.");
    options.addHelpOption();
    options.addVersionOption();
    const QCommandLineOption dataDir("data-dir", "Keep the data files in DIR.", "DIR");
    options.addOption(dataDir);
    options.process(app);

    // One program per data folder: a second start asks the running one to
    // open today's list and ends.
    const QString key = mv::InstanceKey(mv::ResolveProgramFolder(options.value(dataDir)));
    if (mv::HandOverToRunningInstance(key)) return 0;
    mv::InstanceServer instance;
    instance.Listen(key);

    mv::InstallFontSubstitutions();
    mv::Main(options.value(dataDir), mv::ShippedAssetsFolder());
    return app.exec();
}
