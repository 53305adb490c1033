#pragma once
// "Start with the desktop session": an XDG autostart entry
// ($XDG_CONFIG_HOME/autostart/murvane.desktop, ~/.config when unset) that
// starts the calendar when the user logs in, so that reminders come without
// the program being started by hand. The settings dialog switches it.

#include <QString>

namespace mv {

// Where the entry lives.
QString AutostartEntryPath();
// Writes the entry, starting `program` on `dataDir` (empty: the default
// folder), or removes it. True when the entry is then as asked.
bool SetStartWithSession(bool on, const QString& program, const QString& dataDir);
// True while the entry exists.
bool StartsWithSession();
// One argument of an Exec line as the desktop entry format wants it: quoted
// when it holds a reserved character, with ", `, $ and \ escaped; % doubled.
QString ExecArgument(const QString& argument);

}  // namespace mv
