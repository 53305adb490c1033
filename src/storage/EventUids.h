#pragma once
// The UIDs by which other calendars know the events of TBL1: an event that
// came in from a calendar file keeps the UID it came with, so that the same
// file imported again finds it, and an export hands the same UID back out.
// They live in event.mvf beside the six tables (mv_event_uid, made by the
// first import), and a trigger forgets an event's UID with the event, so a
// record number given again never inherits one.

#include <QHash>
#include <QString>

namespace mv {

class Database;

// Makes the table and its trigger when they are missing; false (after a
// notice) when they cannot be made.
bool EnsureEventUidTable(Database& db);
// Record number -> UID of every event that keeps one; empty when none does.
QHash<qint32, QString> StoredEventUids(Database& db);
// Gives the event its UID (replacing one it had); false after a notice.
bool StoreEventUid(Database& db, qint32 key, const QString& uid);

}  // namespace mv
