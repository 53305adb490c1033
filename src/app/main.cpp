// The program: a QApplication with the font substitutions, then the start-up.
#include <QApplication>

#include "forms/Fonts.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    app.setApplicationName("murvane");
    app.setQuitOnLastWindowClosed(true);
    mv::InstallFontSubstitutions();
    return 0;
}
