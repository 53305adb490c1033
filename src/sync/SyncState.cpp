/*
 * Keeps the sync state in SQL tables beside the organiser's: one row per resource in mv_sync_item,
 * keyed by collection and href, and one mark per collection in mv_sync_collection.
 * EnsureSyncTables has to run before the other calls, since it makes the tables and the triggers
 * that stamp edits and deletions on the record table. The other calls read, replace or delete rows
 * by collection.
 */
#include "sync/SyncState.h"

#include "storage/Database.h"

namespace mv {

// Each statement runs only when the one before succeeded; IF NOT EXISTS lets a second call leave
// everything as it is.
bool EnsureSyncTables(Database& db, const QString& table) {
    // The time of a change is the system clock's, in whole seconds: it is
    // compared with the server's time of its own copy.
    const QString now = QStringLiteral("CAST(strftime('%s', 'now') AS INTEGER)");
    // The update trigger stamps changed with the current second on the sync rows of the edited
    // record. The delete trigger also sets record to kDeletedHere. Records never synced match no
    // row and are untouched. The first arg fills %1 and %2 and the second call fills %3, so for
    // TBL1 the triggers are named mv_sync_TBL1_changed and mv_sync_TBL1_deleted.
    return db.ExecuteSql(QStringLiteral(
               "CREATE TABLE IF NOT EXISTS mv_sync_item (collection TEXT NOT NULL, href TEXT NOT NULL, "
               "tbl TEXT NOT NULL, etag TEXT NOT NULL, uid TEXT NOT NULL, record INTEGER NOT NULL, "
               "hash TEXT NOT NULL, changed INTEGER NOT NULL DEFAULT 0, PRIMARY KEY (collection, href))")) &&
           db.ExecuteSql(QStringLiteral("CREATE INDEX IF NOT EXISTS mv_sync_item_record ON mv_sync_item (tbl, record)")) &&
           db.ExecuteSql(QStringLiteral("CREATE TABLE IF NOT EXISTS mv_sync_collection (collection TEXT PRIMARY KEY, "
                                        "token TEXT NOT NULL, ctag TEXT NOT NULL)")) &&
           db.ExecuteSql(QStringLiteral("CREATE TRIGGER IF NOT EXISTS mv_sync_%1_changed AFTER UPDATE ON %1 BEGIN "
                                        "UPDATE mv_sync_item SET changed = %2 WHERE tbl = '%1' AND record = new.FLD1; END")
                             .arg(table, now)) &&
           db.ExecuteSql(QStringLiteral("CREATE TRIGGER IF NOT EXISTS mv_sync_%1_deleted AFTER DELETE ON %1 BEGIN "
                                        "UPDATE mv_sync_item SET record = %3, changed = %2 "
                                        "WHERE tbl = '%1' AND record = old.FLD1; END")
                             .arg(table, now)
                             .arg(kDeletedHere));
}

// The marks are deleted first, because their subquery finds the other collections through
// mv_sync_item rows, which the second statement removes.
bool ForgetOtherCollections(Database& db, const QString& table, const QString& collection) {
    return db.ExecuteSql(QStringLiteral("DELETE FROM mv_sync_collection WHERE collection IN (SELECT DISTINCT "
                                        "collection FROM mv_sync_item WHERE tbl = ? AND collection <> ?)"),
                         {table, collection}) &&
           db.ExecuteSql(QStringLiteral("DELETE FROM mv_sync_item WHERE tbl = ? AND collection <> ?"),
                         {table, collection});
}

QHash<QString, SyncedItem> SyncedItems(Database& db, const QString& collection) {
    QHash<QString, SyncedItem> items;
    auto rows = db.OpenQuery(QStringLiteral("SELECT href, etag, uid, record, hash, changed FROM mv_sync_item "
                                            "WHERE collection = ?"),
                             {collection}, dbOpenSnapshot);
    // A failed query gives an empty hash; the primary key makes href unique within a collection,
    // so no row overwrites another.
    for (; rows && !rows->Eof(); rows->MoveNext()) {
        SyncedItem item{rows->Field(QStringLiteral("href")).toString(),
                        rows->Field(QStringLiteral("etag")).toString().toUtf8(),
                        rows->Field(QStringLiteral("uid")).toString(),
                        rows->Field(QStringLiteral("record")).toInt(),
                        rows->Field(QStringLiteral("hash")).toString().toUtf8(),
                        rows->Field(QStringLiteral("changed")).toLongLong()};
        items.insert(item.href, item);
    }
    return items;
}

bool StoreSynced(Database& db, const QString& table, const QString& collection, const SyncedItem& item) {
    // INSERT OR REPLACE on (collection, href) replaces the whole row, changed included, so the
    // caller's value overrides any stamp a trigger set.
    return db.ExecuteSql(QStringLiteral("INSERT OR REPLACE INTO mv_sync_item (collection, href, tbl, etag, uid, record, "
                                        "hash, changed) VALUES (?, ?, ?, ?, ?, ?, ?, ?)"),
                         {collection, item.href, table, QString::fromUtf8(item.etag), item.uid, item.record,
                          QString::fromUtf8(item.hash), item.changed});
}

bool ForgetSynced(Database& db, const QString& collection, const QString& href) {
    return db.ExecuteSql(QStringLiteral("DELETE FROM mv_sync_item WHERE collection = ? AND href = ?"), {collection, href});
}

CollectionMark StoredMark(Database& db, const QString& collection) {
    auto rows = db.OpenQuery(QStringLiteral("SELECT token, ctag FROM mv_sync_collection WHERE collection = ?"),
                             {collection}, dbOpenSnapshot);
    // With no row for the collection, the mark has an empty token and ctag.
    if (!rows || rows->Eof()) return {};
    return {rows->Field(QStringLiteral("token")).toString(), rows->Field(QStringLiteral("ctag")).toString()};
}

bool StoreMark(Database& db, const QString& collection, const CollectionMark& mark) {
    return db.ExecuteSql(
        QStringLiteral("INSERT OR REPLACE INTO mv_sync_collection (collection, token, ctag) VALUES (?, ?, ?)"),
        {collection, mark.token, mark.ctag});
}

}  // namespace mv
