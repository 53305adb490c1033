#pragma once
// Several files of one folder replaced as one: every new file is written in
// full beside its target first; then a journal names the targets, each old
// file is kept aside under a second name, the new files are renamed over
// their targets, and removing the journal commits. A failure before that
// puts every old file back; a crash before that is undone at the next start
// (UndoInterruptedReplace, run by CleanCrashLeftovers). So the folder holds
// either all the old files or all the new ones, never a mix. Restore puts a
// backup's data files in place this way, and a backup its copies.

#include <QList>
#include <QString>

namespace mv {

// The journal's name inside the folder (not *.mvf: never a data file).
inline constexpr char kReplaceJournal[] = "files-replace.journal";

struct FileReplacement {
    QString Target;   // file name inside the folder, with or without a file there now
    QString NewFile;  // the complete new file, in the same folder, flushed to disk
};

// Replaces the targets of `folder` with their new files, all or none. The
// new files are gone afterwards (renamed, or removed after a failure). False
// with `error` set when the old files stand as they were.
bool ReplaceFilesTogether(const QString& folder, const QList<FileReplacement>& files, QString* error = nullptr);

// Puts the old files back after a replacement the process did not finish
// (its journal is still there); true when there was one. Called at the
// start, before the leftovers are cleared.
bool UndoInterruptedReplace(const QString& folder);

}  // namespace mv
