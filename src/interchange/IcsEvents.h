#pragma once
// The events as an iCalendar file (libical reads and writes it): one VEVENT
// an event. One whose reminder comes at a time (Yes, Daily[On Time], Hourly)
// stands at its day and reminder time, a floating local time; the others
// remind at start-up and take their whole day, their time kept in
// X-MURVANE-TIME. The reminder kind is a recurrence rule and X-MURVANE-REMINDER
// (which tells the kinds that share a rule apart), the reminder an alarm at
// the event's start unless it is switched off or "No", the sound and the
// picture attachments by file URI. Each event keeps a UID from one export to the
// next (storage/EventUids.h): the one it was imported with, else one made at
// its first export.
//
// An import takes each VEVENT as an event: a known UID updates its event (an
// unchanged one is counted, not written), another one adds an event. A rule
// that is no reminder kind (a count, an end, another interval, exceptions,
// a time zone not known here) becomes the nearest kind, and what was lost is
// written at the end of the description. The whole file is one transaction.
//
//     ExchangeReport r = ImportEventsIcs("/home/me/work.ics");
//     puts(r.Text("Events"));

#include <QByteArray>
#include <QDate>
#include <QDateTime>
#include <QHash>
#include <QString>
#include <vector>

#include "interchange/EventRecords.h"
#include "interchange/ExchangeReport.h"

namespace mv {

class Database;

// The calendar text of the events; `uids` gives each event's UID by its key.
QByteArray EventsToIcs(const std::vector<EventRecord>& events, const QHash<qint32, QString>& uids,
                       const QDateTime& stamp);

// One VEVENT read from a file.
struct IcsEvent {
    EventRecord event;
    QString uid;
};
// The events of a calendar text; skipped ones and what was kept in a
// description are noted in `report`. False with `report.failure` set for a
// text that is not a whole iCalendar file.
bool ParseIcs(const QByteArray& bytes, std::vector<IcsEvent>& events, ExchangeReport& report);

// Writes the events whose day lies in from..to (invalid days: all) to the file.
ExchangeReport ExportEventsIcs(const QString& path, const QDate& from = {}, const QDate& to = {});
// Imports the events of the file into event.mvf in one transaction.
ExchangeReport ImportEventsIcs(const QString& path, const ExchangeProgress& progress = {});
// Stores parsed events in one transaction; `report` carries the parse's notes.
void StoreIcsEvents(Database& db, const std::vector<IcsEvent>& events, ExchangeReport& report,
                    const ExchangeProgress& progress = {});

}  // namespace mv
