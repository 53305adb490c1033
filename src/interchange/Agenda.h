#pragma once
// The agenda of the command line: for each of a run of days, the events of
// that day and the reminders that come on it (a weekly reminder of an event
// dated weeks ago among them), by time, as plain text lines.
//
//     2026-12-13 Sunday
//       09:00  Dentist  [Yes[On Time]]
//       10:30  Team Meeting  [Weekly]

#include <QDate>
#include <QString>

namespace mv {

class Database;

QString AgendaText(Database& db, const QDate& first, int days);

}  // namespace mv
