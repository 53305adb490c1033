#pragma once
// The commands for scripts: export and import of the events as an iCalendar
// file and of the visiting cards as a vCard file, the expense vouchers as a
// CSV file, the agenda of the next days, and a sync with the account's
// CalDAV and CardDAV server, run without a window (no display needed) on the
// same data folder as the calendar. A command takes the data folder's lock
// like the calendar does: while the calendar runs on the folder, an export,
// an import or a sync waits for it to close (saying so) and gives up after
// --wait seconds; the agenda only reads and does not wait. A folder
// guarded by a password asks for it on the terminal (or reads it from the
// first line of standard input). Failures end with a message on standard
// error and a non-zero exit code: 1 the work failed, 2 the calendar still
// runs, 3 a wrong password, 64 a wrong command line.

namespace mv {

// True when the arguments ask for a command (or for --help or --version):
// main() then runs RunCommandLine instead of the calendar.
bool IsCommandLineRun(int argc, char** argv);
// Runs the command on a QCoreApplication of its own; the exit code.
int RunCommandLine(int argc, char** argv);

}  // namespace mv
