/*
 * Registers Qt font substitutions so the font names of templates and dialogs resolve to installed
 * families; for each name Qt tries the listed families in order, first to last.
 */
#include "forms/Fonts.h"

#include <QFont>
#include <QStringList>

namespace mv {

void InstallFontSubstitutions() {
    const QStringList sans{"Liberation Sans", "DejaVu Sans"};
    for (const char* name : {"ARIAL", "Arial", "MS SANS SERIF", "MS Sans Serif", "Tahoma", "Verdana"})
        QFont::insertSubstitutions(QString::fromLatin1(name), sans);
    QFont::insertSubstitutions("Times New Roman", {"Liberation Serif", "DejaVu Serif"});
    QFont::insertSubstitutions("Courier New", {"Liberation Mono", "DejaVu Sans Mono"});
    QFont::insertSubstitutions("Tolvenmark-Digital", {"DSEG14 Classic", "DSEG7 Classic", "DejaVu Sans Mono"});
}

}  // namespace mv
