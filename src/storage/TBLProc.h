#pragma once
// The organiser database's access layer: opening event.mvf in the program
// folder, the next free record number, key look-ups and positioning of table
// recordsets, counts and sums, the field readers, the finds of the record
// lists (user text bound as a value, never put into SQL) and the purge
// (compaction, a check of the copy, atomic replacement). Every operation swallows
// engine errors and returns its neutral value (0, empty text, null); a null
// database or recordset is accepted everywhere and does nothing.
// Called by the editors, lists, reports, reminders and maintenance.

#include <QDate>
#include <QString>
#include <memory>

#include "storage/Database.h"
#include "storage/StoredForms.h"

namespace mv {

// ---- Opening ----

// A database object on the file in the program folder (always "event.mvf"),
// created with the schema when missing; null when it cannot be opened (the
// user has then been told why, once).
std::unique_ptr<Database> OpenEventDatabase(const QString& fileName = QStringLiteral("event.mvf"));
// 1 when the file opens as the organiser's database (closed again at once), else 0.
int CanOpenDatabase(const QString& fileName = QStringLiteral("event.mvf"));
// True while some database object holds event.mvf open (backup, restore and
// purge need it closed).
bool IsEventDatabaseOpen();

// ---- Record numbers and look-ups ----

// The next free record number of the table: 1 for an empty table, else one
// more than the largest. 0 when the database cannot be opened.
qint32 GetNextRecordNo(const QString& fileName, const QString& table);
// 1 when a record meets the comparison in the index (the recordset stands on
// it), else 0. A non-zero number key is searched as a number, else the text key.
int SeekRecord(Recordset* rs, const QString& index, const QString& comparison, qint32 numberKey,
               const QString& textKey);
// FLD1 of the record whose index key equals the text (names: letter case
// ignored); 0 when none or the text is blank.
qint32 FindRecordNoByText(Recordset* rs, const QString& text, const QString& index);
// FLD2 of the record with that FLD1 (selects index "FLD1"); empty when none.
QString GetFld2ByRecordNo(Recordset* rs, qint32 recordNo);
// The field of the record with that number, as a double; 0 when none or Null.
double LookupFieldByRecordNo(Database* db, const QString& table, const QString& index, qint32 recordNo,
                             const QString& field);
// Stands the recordset on the first record whose index key is `key`, or sets NoMatch.
void PositionOnKey(Recordset* rs, const QString& index, qint32 key);
// Stands it on the first record of `key` (a two-field index: key, day) whose
// day lies in from..to (both included), or sets NoMatch.
void PositionOnKeyInDateRange(Recordset* rs, const QString& index, qint32 key, const QString& dateField,
                              const QDate& from, const QDate& to);

// ---- Counts and sums ----

// Records of the table meeting the condition (" WHERE ..." in the old
// dialect, or empty for all); 0 on any failure.
qint32 CountRecords(Database* db, const QString& table, const QString& condition);
// The sum of the field over those records; 0 when there is none or on failure.
double SumField(Database* db, const QString& table, const QString& field, const QString& condition);
// " WHERE FLD2=<ledger> AND FLD4>=#..# AND FLD4<=#..#": the vouchers of one ledger within a range.
QString VoucherRangeCondition(qint32 ledger, const QDate& from, const QDate& to);

// ---- Field readers (Null and failures read as 0, empty text or date 0) ----

qint32 FieldAsLong(const Recordset* rs, const QString& field);
double FieldAsDouble(const Recordset* rs, const QString& field);
// Days in the short date form, times as h:mm:ss with the day half.
QString FieldAsText(const Recordset* rs, const QString& field);
QDate FieldAsDate(const Recordset* rs, const QString& field);

// ---- The finds of the record lists ----
// The user's text is matched as typed, anywhere in the field, letter case
// ignored for every letter; "%" and "_" are plain characters. The results
// are updatable result sets.

// Events whose description holds the text, newest day first; on one day the
// higher record number first.
std::unique_ptr<Recordset> FindEvents(Database* db, const QString& text);
// Notes whose text holds it, in the same order as the events.
std::unique_ptr<Recordset> FindNotes(Database* db, const QString& text);
// Visiting cards whose phone/address field holds it, in name order (letter
// case ignored); equal names by record number.
std::unique_ptr<Recordset> FindCards(Database* db, const QString& text);
// Vouchers of the ledger whose narration holds it, dated from..to, by day.
std::unique_ptr<Recordset> FindVouchers(Database* db, qint32 ledger, const QString& text, const QDate& from,
                                        const QDate& to);

// ---- Repair and compaction ----

// Compacts event.mvf into a new file in the same folder (VACUUM INTO, which
// reads every page of the file and stops at a damaged one), checks that every
// table of the copy holds as many records as the counts kept with the file
// say, flushes it and renames it over event.mvf. The old file stays untouched
// until the rename. Refused while a database object is open and for a file
// that turns out damaged. False with `error` set (one line, for "Could Not
// Purge Data") when nothing was replaced.
bool PurgeEventDatabase(QString* error = nullptr);

}  // namespace mv
