#pragma once
// The organiser database's schema: the six tables TBL1..TBL6, their fields
// FLD1..FLD8 with the kind of value each holds, and the named indexes the
// recordsets select ("FLD1", "FLD2", "FLD4"). Everything here is written into
// event.mvf and must never change meaning: table, field and index names,
// field kinds, the case-free name key and the rank bookkeeping.
//
// How it is laid out in SQLite (readable and writable with the plain sqlite3
// command; no custom collation or function in the file):
// - FLD1 is the INTEGER PRIMARY KEY (the record number), so index "FLD1" is
//   the table's own order.
// - Days are TEXT "YYYY-MM-DD", times of day TEXT "HH:MM:SS".
// - Cards, ledgers and groups carry FLD2KEY, their name case-folded for every
//   letter (written by this layer), and their "FLD2" index is on it.
// - Index columns are NOT NULL (a Null written there becomes '' or 0, which
//   every field reader reads as it reads Null), so the index order is total.
// - TBL5's "FLD2" index is ledger, day, then amount, so sums over one ledger
//   never touch the table. TBL5_FLD4_SUMS (day, ledger, amount) does the same
//   for the sums over a date range of the whole book; no recordset selects it
//   and it keeps no counts. TBL1_FLD4_REMIND (reminder type, day, switch,
//   time) serves the reminder engine's question of the day, read from the
//   index alone.
// - mv_rank keeps, per index, one fence row about every kRankBucket entries
//   with the number of entries up to the next fence; triggers keep the counts.
//   It gives exact record counts and positions without reading a table.
// SQLite index names are unique per file, so index "FLD2" of TBL1 is TBL1_FLD2.

#include <QString>
#include <QStringList>
#include <span>

namespace mv {

enum class FieldKind {
    Long,       // 32-bit integer
    Integer,    // 16-bit integer
    Byte,       // 0..255
    Double,
    Text,       // bounded text
    Memo,       // long text
    Day,        // a date without time
    TimeOfDay,  // a time without date
};

struct FieldDef {
    const char* name;
    FieldKind kind;
    int size;           // the most characters of a Text field; 0 otherwise
    const char* label;  // what the field holds, in the user's words ("Sound File Path")
};

struct IndexDef {
    const char* name;         // as recordsets select it: "FLD1", "FLD2", "FLD4"
    const char* sqlName;      // the SQLite index; empty for "FLD1" (the primary key)
    QStringList keyColumns;   // SQL columns in index order, before FLD1; empty for "FLD1"
    QStringList keyFields;    // the fields a seek key addresses, in order ("FLD2", "FLD4")
};

struct TableDef {
    const char* name;
    std::span<const FieldDef> fields;
    std::span<const IndexDef> indexes;
    bool hasNameKey;  // FLD2KEY holds the case-folded FLD2
};

// An index that serves a query of its own (sums, the day's reminders): no
// recordset selects it, no counts are kept.
struct QueryIndexDef {
    const char* sqlName;
    const char* table;
    const char* columns;  // SQL columns in index order
};

inline constexpr int kSchemaVersion = 1;
inline constexpr int kApplicationId = 0x4D56524E;  // "MVRN"
inline constexpr char kNameKeyColumn[] = "FLD2KEY";
inline constexpr char kRankTable[] = "mv_rank";
// Fences are placed about this many entries apart; a bucket is split when it
// holds more than twice as many.
inline constexpr int kRankBucket = 1024;

std::span<const TableDef> Tables();
std::span<const QueryIndexDef> QueryIndexes();
// The table of that name (any letter case), or null.
const TableDef* FindTable(const QString& name);
// The field of that name (any letter case), or null.
const FieldDef* FindField(const TableDef& table, const QString& name);
// The index of that name (any letter case), or null.
const IndexDef* FindIndex(const TableDef& table, const QString& name);
// "TBL1.FLD2": the index's name in mv_rank.
QString RankName(const TableDef& table, const IndexDef& index);
// The SQL that creates the whole schema of an empty file (one script).
QString SchemaScript();
// The SQL that creates the six tables alone.
QString TablesScript();
// The SQL that adds what the layer keeps beside the records when it is
// missing: the indexes, mv_rank and its triggers (no fences).
QString AuxiliaryScript();
// The SQL that adds the query indexes that are missing.
QString QueryIndexScript();
// The SQL that (re)creates the triggers keeping mv_rank's counts.
QString RankTriggerScript(const TableDef& table);
// The name key stored in FLD2KEY for a name: case-folded for every letter.
QString NameKey(const QString& name);

}  // namespace mv
