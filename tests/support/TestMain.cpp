// Test programs run headless on the offscreen platform, with the locale
// pinned to English (United States) so month names and date forms are fixed.
#include <QApplication>
#include <QLocale>
#include <gtest/gtest.h>

#include "app/DialogModules.h"
#include "base/AppState.h"
#include "forms/Fonts.h"

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    QApplication app(argc, argv);
    mv::InstallFontSubstitutions();
    // Every fresh program state (ResetApp) is wired as the program's own is.
    mv::SetModuleInstaller(mv::InstallDialogModules);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
