#pragma once
// The events of TBL1 as plain values, read in day order and written back
// field by field: what the calendar files and the agenda exchange.

#include <QDate>
#include <QString>
#include <QTime>
#include <vector>

namespace mv {

class Database;
class Recordset;

struct EventRecord {
    qint32 key = 0;        // FLD1; 0 for an event not stored yet
    QDate day;             // FLD2
    QTime time;            // FLD7, the reminder time (every event has one)
    QString text;          // FLD3, the description
    int type = 0;          // FLD4, the reminder type code
    bool off = false;      // FLD6, the reminder switched off
    QString sound;         // FLD5, a stored path; empty for none
    QString picture;       // FLD8, a stored path; empty for none
    // The same content, whatever the record number.
    bool SameAs(const EventRecord& other) const;
};

// The longest description the event editor takes.
inline constexpr int kEventTextLength = 5000;

// The events whose day lies in from..to (both included; an invalid day leaves
// that end open), by day, then by record number.
std::vector<EventRecord> ReadEvents(Database& db, const QDate& from = {}, const QDate& to = {});
// The event the recordset stands on.
EventRecord CurrentEvent(const Recordset& rs);
// Writes the event's fields (not its key) into the record being added or
// edited; false (after a notice) when a field does not fit.
bool SetEventFields(Recordset& rs, const EventRecord& event);

}  // namespace mv
