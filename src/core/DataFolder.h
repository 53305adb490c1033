#pragma once
// Where the program keeps its data files, and the first start on a new
// machine: a data folder that does not exist yet is created and seeded with
// the shipped templates, their pictures, the other media and the help file,
// and gets an empty organiser database. Called by Main.

#include <QString>

namespace mv {

// The data folder, ending in "/": `overrideDir` when given (--data-dir);
// else the program's own folder when it already holds event.mvf or
// Settings.mvf (portable use); else $XDG_DATA_HOME/murvane/.
QString ResolveProgramFolder(const QString& overrideDir);

// The folder of the shipped assets: "assets" beside the program, the
// program's share folder, or the source tree's assets.
QString ShippedAssetsFolder();

// Creates `folder` and fills it from `assets`: the media folders (IMAGES,
// SOUND, PHOTO, VCARDIMAGES), the help file, Tmplt.mvf built from
// assets/templates/*.json (pictures named in `folder`/IMAGES/). The start-up
// creates the empty organiser database right after. Does nothing to a folder
// that already exists. True when the folder was seeded.
bool SeedNewDataFolder(const QString& folder, const QString& assets);

// Writes the shipped templates of `assets`/templates as lines of the
// template file in `folder` (created when missing). Returns how many were
// written; descriptions that cannot be read are skipped.
int WriteShippedTemplates(const QString& folder, const QString& assets);

}  // namespace mv
