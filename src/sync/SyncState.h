#pragma once
// What the last sync left beside the records, in event.mvf (the organiser's
// own tables keep their columns): for each resource of a collection its
// href, ETag and UID, the record it is here, a hash of the record as it was
// last synced, and when the record was last changed here; and for each
// collection the sync token or ctag the server gave.
//
// A record is changed here when its hash no longer matches; triggers note
// the time of a change (the user's editors need not know of the sync) and
// mark a synced record deleted here, so the deletion travels.

#include <QByteArray>
#include <QHash>
#include <QString>

namespace mv {

class Database;

// The record of a resource: a key of TBL1 or TBL3, or one of these.
inline constexpr qint32 kDeletedHere = 0;  // the record was deleted here since the sync
inline constexpr qint32 kNotKept = -1;     // the server holds something this organiser does not keep

struct SyncedItem {
    QString href;      // the resource's path on the server, decoded
    QByteArray etag;   // empty: sent (or being sent) for the first time, not confirmed
    QString uid;
    qint32 record = kDeletedHere;
    QByteArray hash;   // of the record as last synced
    qint64 changed = 0;  // seconds since 1970 (UTC) when last changed here; 0 not since the sync
};

struct CollectionMark {
    QString token;  // the sync-collection token
    QString ctag;   // the collection's tag, where the server has no sync-collection
};

// Makes the tables and the triggers on `table` (TBL1 or TBL3) when missing.
bool EnsureSyncTables(Database& db, const QString& table);
// Forgets what was synced of `table` with any collection but this one (the
// user chose another calendar or address book).
bool ForgetOtherCollections(Database& db, const QString& table, const QString& collection);
// The resources of the collection, by href.
QHash<QString, SyncedItem> SyncedItems(Database& db, const QString& collection);
bool StoreSynced(Database& db, const QString& table, const QString& collection, const SyncedItem& item);
bool ForgetSynced(Database& db, const QString& collection, const QString& href);
CollectionMark StoredMark(Database& db, const QString& collection);
bool StoreMark(Database& db, const QString& collection, const CollectionMark& mark);

}  // namespace mv
