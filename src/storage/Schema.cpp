/*
 * Describes the six tables, their fields and their selectable indexes as constant arrays, answers
 * name lookups on them, and turns them into the SQL scripts that build a database file.
 * TablesScript gives the CREATE TABLE text, AuxiliaryScript the SQL indexes, the mv_rank table and
 * its triggers, and QueryIndexScript the extra query indexes. SchemaScript puts all of these
 * together for an empty file and adds one first fence per index. The triggers keep mv_rank's
 * counts: each insert, delete or key change moves the count of the bucket whose fence is the
 * greatest at or below the row's key.
 */
#include "storage/Schema.h"

#include <array>

namespace mv {

namespace {

using K = FieldKind;

// Field names are the SQL column names of kCreateTables, so each array lists the columns of its
// CREATE TABLE apart from FLD2KEY; a size is nonzero only for a Text field.
constexpr FieldDef kEvents[] = {{"FLD1", K::Long, 0, "Record Number"},
                                {"FLD2", K::Day, 0, "Day"},
                                {"FLD3", K::Memo, 0, "Description"},
                                {"FLD4", K::Byte, 0, "Reminder Type"},
                                {"FLD5", K::Text, 150, "Sound File Path"},
                                {"FLD6", K::Integer, 0, "Reminder Switch"},
                                {"FLD7", K::TimeOfDay, 0, "Reminder Time"},
                                {"FLD8", K::Text, 150, "Picture Path"}};
// TBL2 has no FLD4 to FLD6; its time field keeps the name FLD7, the column name used in
// kCreateTables.
constexpr FieldDef kNotes[] = {{"FLD1", K::Long, 0, "Record Number"},
                               {"FLD2", K::Day, 0, "Day"},
                               {"FLD3", K::Memo, 0, "Note"},
                               {"FLD7", K::TimeOfDay, 0, "Time Saved"}};
constexpr FieldDef kCards[] = {{"FLD1", K::Long, 0, "Record Number"},
                               {"FLD2", K::Text, 50, "Name"},
                               {"FLD3", K::Text, 250, "Phone And Address"},
                               {"FLD4", K::Text, 150, "Card Image Path"}};
constexpr FieldDef kLedgers[] = {{"FLD1", K::Long, 0, "Record Number"},
                                 {"FLD2", K::Text, 50, "Ledger Name"},
                                 {"FLD3", K::Double, 0, "Balance"},
                                 {"FLD4", K::Long, 0, "Group"}};
constexpr FieldDef kVouchers[] = {{"FLD1", K::Long, 0, "Record Number"},
                                  {"FLD2", K::Long, 0, "Ledger"},
                                  {"FLD3", K::Double, 0, "Amount"},
                                  {"FLD4", K::Day, 0, "Day"},
                                  {"FLD5", K::Text, 100, "Narration"}};
constexpr FieldDef kGroups[] = {{"FLD1", K::Long, 0, "Record Number"},
                                {"FLD2", K::Text, 50, "Group Name"},
                                {"FLD3", K::Double, 0, "Total"}};

// Index "FLD1" is the primary key itself: no SQLite index (empty sqlName) and no key columns, so
// AuxiliaryScript creates nothing for it and its fence key holds only padding and FLD1.
IndexDef Primary() { return {"FLD1", "", {}, {QStringLiteral("FLD1")}}; }
// columns are the SQL columns the index is built on, fields what a seek key addresses; they differ
// where the index is on FLD2KEY while the key is given as the name field FLD2.
IndexDef On(const char* name, const char* sqlName, QStringList columns, QStringList fields) {
    return {name, sqlName, std::move(columns), std::move(fields)};
}

const std::array<IndexDef, 2> kEventIndexes = {
    Primary(), On("FLD2", "TBL1_FLD2", {QStringLiteral("FLD2")}, {QStringLiteral("FLD2")})};
const std::array<IndexDef, 2> kNoteIndexes = {
    Primary(), On("FLD2", "TBL2_FLD2", {QStringLiteral("FLD2")}, {QStringLiteral("FLD2")})};
const std::array<IndexDef, 2> kCardIndexes = {
    Primary(), On("FLD2", "TBL3_FLD2", {QStringLiteral("FLD2KEY")}, {QStringLiteral("FLD2")})};
// Ledgers alone have a third index, by group, so TBL4 has three mv_rank entries.
const std::array<IndexDef, 3> kLedgerIndexes = {
    Primary(), On("FLD2", "TBL4_FLD2", {QStringLiteral("FLD2KEY")}, {QStringLiteral("FLD2")}),
    On("FLD4", "TBL4_FLD4", {QStringLiteral("FLD4")}, {QStringLiteral("FLD4")})};
// The voucher FLD2 index has three key columns, the most that mv_rank's k1, k2 and k3 can hold.
const std::array<IndexDef, 2> kVoucherIndexes = {
    Primary(), On("FLD2", "TBL5_FLD2", {QStringLiteral("FLD2"), QStringLiteral("FLD4"), QStringLiteral("FLD3")},
                  {QStringLiteral("FLD2"), QStringLiteral("FLD4"), QStringLiteral("FLD3")})};
const std::array<IndexDef, 2> kGroupIndexes = {
    Primary(), On("FLD2", "TBL6_FLD2", {QStringLiteral("FLD2KEY")}, {QStringLiteral("FLD2")})};

// These get no mv_rank rows and no triggers; only QueryIndexScript creates them.
constexpr QueryIndexDef kQueryIndexes[] = {{"TBL5_FLD4_SUMS", "TBL5", "FLD4, FLD2, FLD3"},
                                           {"TBL1_FLD4_REMIND", "TBL1", "FLD4, FLD2, FLD6, FLD7"}};

// hasNameKey is true exactly for the three tables whose CREATE TABLE has FLD2KEY: TBL3, TBL4 and
// TBL6.
const std::array<TableDef, 6> kTables = {{
    {"TBL1", kEvents, kEventIndexes, false},
    {"TBL2", kNotes, kNoteIndexes, false},
    {"TBL3", kCards, kCardIndexes, true},
    {"TBL4", kLedgers, kLedgerIndexes, true},
    {"TBL5", kVouchers, kVoucherIndexes, false},
    {"TBL6", kGroups, kGroupIndexes, true},
}};

// The tables, as created. Index columns are NOT NULL, a Null written there
// becoming the column's default (ON CONFLICT REPLACE).
const char* const kCreateTables = R"sql(
CREATE TABLE TBL1 (                     /* events */
  FLD1 INTEGER PRIMARY KEY,             /* record number */
  FLD2 TEXT NOT NULL ON CONFLICT REPLACE DEFAULT '',  /* day as YYYY-MM-DD */
  FLD3 TEXT,                            /* description */
  FLD4 INTEGER,                         /* reminder type code */
  FLD5 TEXT,                            /* sound file path */
  FLD6 INTEGER,                         /* 1 when the reminder is switched off */
  FLD7 TEXT,                            /* reminder time as HH:MM:SS */
  FLD8 TEXT                             /* picture path */
);
CREATE TABLE TBL2 (                     /* daily notes */
  FLD1 INTEGER PRIMARY KEY,
  FLD2 TEXT NOT NULL ON CONFLICT REPLACE DEFAULT '',  /* day as YYYY-MM-DD */
  FLD3 TEXT,                            /* the note */
  FLD7 TEXT                             /* time last saved as HH:MM:SS */
);
CREATE TABLE TBL3 (                     /* visiting cards */
  FLD1 INTEGER PRIMARY KEY,
  FLD2 TEXT,                            /* name */
  FLD3 TEXT,                            /* phone numbers and address and e-mail */
  FLD4 TEXT,                            /* card image path */
  FLD2KEY TEXT NOT NULL ON CONFLICT REPLACE DEFAULT ''  /* name folded to one letter case */
);
CREATE TABLE TBL4 (                     /* ledgers */
  FLD1 INTEGER PRIMARY KEY,
  FLD2 TEXT,                            /* name */
  FLD3 REAL,                            /* balance */
  FLD4 INTEGER NOT NULL ON CONFLICT REPLACE DEFAULT 0,  /* group (TBL6.FLD1) */
  FLD2KEY TEXT NOT NULL ON CONFLICT REPLACE DEFAULT ''  /* name folded to one letter case */
);
CREATE TABLE TBL5 (                     /* vouchers */
  FLD1 INTEGER PRIMARY KEY,
  FLD2 INTEGER NOT NULL ON CONFLICT REPLACE DEFAULT 0,  /* ledger (TBL4.FLD1) */
  FLD3 REAL NOT NULL ON CONFLICT REPLACE DEFAULT 0,     /* amount (negative for a receipt) */
  FLD4 TEXT NOT NULL ON CONFLICT REPLACE DEFAULT '',    /* day as YYYY-MM-DD */
  FLD5 TEXT                             /* narration */
);
CREATE TABLE TBL6 (                     /* groups */
  FLD1 INTEGER PRIMARY KEY,
  FLD2 TEXT,                            /* name */
  FLD3 REAL,                            /* total of the ledgers' balances */
  FLD2KEY TEXT NOT NULL ON CONFLICT REPLACE DEFAULT ''  /* name folded to one letter case */
);
)sql";

// The bookkeeping of the entry counts (never holds records).
const char* const kCreateRankTable = R"sql(
CREATE TABLE IF NOT EXISTS mv_rank (    /* per index: fences and entry counts */
  id INTEGER PRIMARY KEY,
  ix TEXT NOT NULL,                     /* "TBL1.FLD2" */
  k1, k2, k3,                           /* the fence's index key (all NULL in the first fence) */
  rid INTEGER,                          /* the fence's FLD1 */
  cnt INTEGER NOT NULL DEFAULT 0        /* entries from this fence up to the next */
);
CREATE INDEX IF NOT EXISTS mv_rank_key ON mv_rank(ix, k1, k2, k3, rid);
)sql";

// The fence key of a row of the trigger's table (`row` is NEW or OLD).
QString FenceKey(const IndexDef& index, const QString& row) {
    // Each key column is prefixed with the row alias, e.g. NEW.FLD2.
    QStringList parts;
    for (const QString& column : index.keyColumns) parts << row + u'.' + column;
    while (parts.size() < 3) parts << QStringLiteral("0");
    // Missing key slots are padded with 0 up to mv_rank's three key columns, and FLD1 comes last
    // as the tie-breaker: TBL1's "FLD2" index with NEW gives (NEW.FLD2,0,0,NEW.FLD1), the primary
    // index (0,0,0,NEW.FLD1).
    parts << row + QStringLiteral(".FLD1");
    return u'(' + parts.join(u',') + u')';
}

// Adds `delta` to the count of the bucket holding the row.
QString CountStatement(const QString& rankName, const IndexDef& index, const QString& row, int delta) {
    // The rank name enters the SQL as a quoted literal, e.g. 'TBL1.FLD2'.
    const QString ix = u'\'' + rankName + u'\'';
    // Only the sign of delta is used, so the count always moves by exactly one. The first subquery
    // takes the highest fence at or below the row's key. The first fence's keys are NULL, so the
    // row-value comparison never selects it; coalesce falls back to it when no other fence lies at
    // or below the key.
    return QStringLiteral("  UPDATE mv_rank SET cnt = cnt %1 1 WHERE id = coalesce("
                          "(SELECT id FROM mv_rank WHERE ix = %2 AND (k1, k2, k3, rid) <= %3 "
                          "ORDER BY k1 DESC, k2 DESC, k3 DESC, rid DESC LIMIT 1), "
                          "(SELECT id FROM mv_rank WHERE ix = %2 AND k1 IS NULL));\n")
        .arg(delta > 0 ? QStringLiteral("+") : QStringLiteral("-"))
        .arg(ix, FenceKey(index, row));
}

}  // namespace

// A span over a namespace-scope array, so it stays valid for the whole run.
std::span<const TableDef> Tables() { return kTables; }

std::span<const QueryIndexDef> QueryIndexes() { return kQueryIndexes; }

// Linear scan comparing against the Latin-1 names without regard to letter case: "tbl1" finds
// TBL1, and an unknown name gives null. FindField and FindIndex work the same way.
const TableDef* FindTable(const QString& name) {
    for (const TableDef& t : kTables)
        if (name.compare(QLatin1String(t.name), Qt::CaseInsensitive) == 0) return &t;
    return nullptr;
}

const FieldDef* FindField(const TableDef& table, const QString& name) {
    for (const FieldDef& f : table.fields)
        if (name.compare(QLatin1String(f.name), Qt::CaseInsensitive) == 0) return &f;
    return nullptr;
}

const IndexDef* FindIndex(const TableDef& table, const QString& name) {
    for (const IndexDef& i : table.indexes)
        if (name.compare(QLatin1String(i.name), Qt::CaseInsensitive) == 0) return &i;
    return nullptr;
}

// Joins the table and index names with a dot, the form stored in mv_rank.ix.
QString RankName(const TableDef& table, const IndexDef& index) {
    return QLatin1String(table.name) + u'.' + QLatin1String(index.name);
}

// Builds three trigger bodies for the table, with one CountStatement per index in each.
QString RankTriggerScript(const TableDef& table) {
    const QString t = QLatin1String(table.name);
    QString insert, remove, update;
    // The update trigger fires only when FLD1 or a key column of some index changes, since only
    // those can move a row to another bucket; for TBL5 the list is FLD1, FLD2, FLD4, FLD3.
    QStringList keyColumns{QStringLiteral("FLD1")};
    for (const IndexDef& index : table.indexes) {
        const QString rank = RankName(table, index);
        insert += CountStatement(rank, index, QStringLiteral("NEW"), +1);
        remove += CountStatement(rank, index, QStringLiteral("OLD"), -1);
        // An update counts as leaving the old row's bucket and entering the new one; a row that
        // stays in its bucket ends with the same count.
        update += CountStatement(rank, index, QStringLiteral("OLD"), -1) +
                  CountStatement(rank, index, QStringLiteral("NEW"), +1);
        for (const QString& c : index.keyColumns)
            if (!keyColumns.contains(c)) keyColumns << c;
    }
    // Dropping before creating lets the script run again on a file that already has the triggers,
    // replacing them with the current text.
    return QStringLiteral("DROP TRIGGER IF EXISTS mv_%1_insert;\n"
                          "DROP TRIGGER IF EXISTS mv_%1_delete;\n"
                          "DROP TRIGGER IF EXISTS mv_%1_update;\n"
                          "CREATE TRIGGER mv_%1_insert AFTER INSERT ON %1 BEGIN\n%2END;\n"
                          "CREATE TRIGGER mv_%1_delete AFTER DELETE ON %1 BEGIN\n%3END;\n"
                          "CREATE TRIGGER mv_%1_update AFTER UPDATE OF %4 ON %1 BEGIN\n%5END;\n")
        .arg(t, insert, remove, keyColumns.join(QStringLiteral(", ")), update);
}

// Every statement uses IF NOT EXISTS or drops first, so on a file that already has some of these
// objects it adds only what is missing and rewrites the triggers.
QString AuxiliaryScript() {
    QString script = QString::fromLatin1(kCreateRankTable);
    for (const TableDef& table : kTables) {
        for (const IndexDef& index : table.indexes) {
            // Skips the primary index, whose order is the INTEGER PRIMARY KEY itself.
            if (index.keyColumns.isEmpty()) continue;
            script += QStringLiteral("CREATE INDEX IF NOT EXISTS %1 ON %2(%3);\n")
                          .arg(QLatin1String(index.sqlName), QLatin1String(table.name),
                               index.keyColumns.join(QStringLiteral(", ")));
        }
        // Triggers are made for every index, the primary one included, so each index's counts
        // follow inserts and deletes.
        script += RankTriggerScript(table);
    }
    return script + QueryIndexScript();
}

QString SchemaScript() {
    // The tables come before AuxiliaryScript because its indexes and triggers refer to them.
    QString script = QStringLiteral("PRAGMA application_id = %1;\nPRAGMA user_version = %2;\n")
                         .arg(kApplicationId)
                         .arg(kSchemaVersion) +
                     TablesScript() + AuxiliaryScript();
    // One first fence per index, with every key NULL and a count of 0: the bucket each trigger
    // falls back to, holding all rows until other fences exist. The six tables have 13 indexes
    // between them, so 13 rows.
    for (const TableDef& table : kTables)
        for (const IndexDef& index : table.indexes)
            script += QStringLiteral("INSERT INTO mv_rank (ix, cnt) VALUES ('%1', 0);\n").arg(RankName(table, index));
    return script;
}

QString TablesScript() { return QString::fromLatin1(kCreateTables); }

QString QueryIndexScript() {
    QString script;
    for (const QueryIndexDef& index : kQueryIndexes)
        script += QStringLiteral("CREATE INDEX IF NOT EXISTS %1 ON %2(%3);\n")
                      .arg(QLatin1String(index.sqlName), QLatin1String(index.table), QLatin1String(index.columns));
    return script;
}

// Case folding gives names that differ only in letter case one key: "Cash" and "CASH" both give
// "cash".
QString NameKey(const QString& name) { return name.toCaseFolded(); }

}  // namespace mv
