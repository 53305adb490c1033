/*
 * Keeps the calendar UIDs of TBL1 events in an mv_event_uid table of the same database: one call
 * makes the table and its delete trigger, one writes a single pair, and one reads every pair into
 * a hash keyed by record number.
 */
#include "storage/EventUids.h"

#include "storage/Database.h"

namespace mv {

bool EnsureEventUidTable(Database& db) {
    // The trigger is tried only after the table statement succeeds, and IF NOT EXISTS lets
    // repeated calls pass without change.
    return db.ExecuteSql(QStringLiteral(
               "CREATE TABLE IF NOT EXISTS mv_event_uid (event INTEGER PRIMARY KEY, uid TEXT NOT NULL UNIQUE)")) &&
           db.ExecuteSql(QStringLiteral("CREATE TRIGGER IF NOT EXISTS mv_event_uid_forget AFTER DELETE ON TBL1 "
                                        "BEGIN DELETE FROM mv_event_uid WHERE event = old.FLD1; END"));
}

QHash<qint32, QString> StoredEventUids(Database& db) {
    QHash<qint32, QString> uids;
    // Asked first: a query on a missing table would count as a damaged file.
    auto exists = db.OpenQuery(
        QStringLiteral("SELECT count(*) AS n FROM sqlite_master WHERE type = 'table' AND name = 'mv_event_uid'"), {},
        dbOpenSnapshot);
    if (!exists || exists->Field(QStringLiteral("n")).toInt() == 0) return uids;
    auto rows = db.OpenQuery(QStringLiteral("SELECT event, uid FROM mv_event_uid"), {}, dbOpenSnapshot);
    for (; rows && !rows->Eof(); rows->MoveNext())
        uids.insert(rows->Field(QStringLiteral("event")).toInt(), rows->Field(QStringLiteral("uid")).toString());
    return uids;
}

bool StoreEventUid(Database& db, qint32 key, const QString& uid) {
    // REPLACE also removes another event's row that holds the same UID, because uid is UNIQUE.
    return db.ExecuteSql(QStringLiteral("INSERT OR REPLACE INTO mv_event_uid (event, uid) VALUES (?, ?)"), {key, uid});
}

}  // namespace mv
