#pragma once
// The file choice the editors, the template properties and the exchange with
// other programs open: the desktop's file-open or file-save dialog (through the
// ChoiceDialogs seam), started in the folder the user last picked from for that
// kind of file.
//
//     QString& folder = ...;  // the caller's remembered folder, "" at first
//     const QString path = BrowseForFile("Select Photo", "(Bmp,jpg,gif,ico)|*.bmp;*.jpg",
//                                        ProgramFile(kPhotoFolder), folder);

#include <QString>

namespace mv {

// The full path of the file chosen, or "" when none was. The dialog opens in
// `rememberedFolder`, or in `defaultFolder` while that is empty, centred on
// the screen; a choice makes its folder the remembered one. `filter` is a
// description, "|" and the patterns ("(wav)|*.wav").
QString BrowseForFile(const QString& title, const QString& filter, const QString& defaultFolder,
                      QString& rememberedFolder);
// The full path of a file to write, or "" when none was chosen: the desktop's
// file-save dialog, proposing `fileName` in the remembered folder (or in
// `defaultFolder`); it asks before a file is replaced.
QString BrowseForNewFile(const QString& title, const QString& filter, const QString& defaultFolder,
                         QString& rememberedFolder, const QString& fileName);

}  // namespace mv
