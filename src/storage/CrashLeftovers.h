#pragma once
// What a write cut short by a crash or a kill leaves in the data folder, and
// its removal at the next start. The program's whole-file writes go through
// a temporary file beside the target: "<file>.new-XXXXXX" for the settings
// and the purged template file, "event.mvf.purge-XXXXXX" (and its journal)
// for the compacted copy of the organiser database, "<data file>.copy-XXXXXX"
// for a backup's or a restore's copy, "<data file>.aside-XXXXXX" for an
// old data file a restore kept aside, and "SyncAccount.json.new-XXXXXX" and
// "SyncPassword.new-XXXXXX" for the sync account (the latter would keep a
// copy of the password). The target itself is always whole, so
// such a file is never needed again; a replacement of several files cut
// short is first undone (FileSet.h), which needs its files kept aside.

#include <QString>

namespace mv {

// Removes the leftovers of crashed writes in `folder`: only regular files of
// this user whose name is one of the patterns above (X: a letter or digit)
// and whose content is what the program writes there (scrambled lines; a
// database or its journal; the account's JSON or a password's one line of
// text; or nothing). Anything else is left alone. An
// unfinished replacement of data files is undone first.
// Returns the number of files removed. Called once at start-up, while the
// program owns the folder.
int CleanCrashLeftovers(const QString& folder);

}  // namespace mv
