#pragma once
// Where the program keeps its data files, and what it ships into them: a
// data folder that lacks the shipped templates, their pictures, the other
// media or the help file gets them, on the first start and on any later
// start that finds them missing (a first start killed half-way, a full disk,
// an existing empty folder). Called by Main; the start-up creates the empty
// organiser database right after.

#include <QString>

namespace mv {

// The data folder, ending in "/": `overrideDir` when given (--data-dir);
// else the program's own folder when it already holds event.mvf or
// Settings.mvf (portable use); else $XDG_DATA_HOME/murvane/.
QString ResolveProgramFolder(const QString& overrideDir);

// The folder of the shipped assets, ending in "/": "assets" beside the
// program (portable use), else "../share/murvane" from the program's folder
// (installed, and in the build tree); empty when neither holds templates.
QString ShippedAssetsFolder();

// What seeding a data folder did: how many files it wrote, and the first
// step that failed with the file and the reason (empty when none failed).
struct SeedResult {
    int written = 0;
    QString failure;
    bool ok() const { return failure.isEmpty(); }
};

// Creates `folder` when missing and fills in what it lacks from `assets`:
// each shipped file of the media folders (IMAGES, SOUND, PHOTO,
// VCARDIMAGES), the help file, and Tmplt.mvf with the shipped templates
// when it is missing or holds no live template (pictures named in
// `folder`/IMAGES/, written by the template store's hook
// WriteShippedTemplates). A file that is there is never touched. Each file is
// written whole through a temporary file and a rename, so a start stopped
// half-way leaves no half file. Goes on after a failed step.
SeedResult SeedDataFolder(const QString& folder, const QString& assets);

}  // namespace mv
