#include "storage/TBLProc.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QLocale>
#include <QTemporaryFile>
#include <sqlite3.h>

#include <cmath>
#include <limits>
#include <optional>

#include "base/AppState.h"
#include "base/DateParse.h"
#include "base/Logging.h"
#include "base/StdProc.h"
#include "storage/Connection.h"
#include "storage/IndexWalk.h"
#include "storage/JetSql.h"
#include "storage/SafeFile.h"
#include "storage/Schema.h"

namespace mv {

namespace {

QString EventFilePath(const QString& fileName) {
    if (App().ProgramFolder.trimmed().isEmpty() || fileName.trimmed().isEmpty()) return QString();
    return ProgramFile(fileName.trimmed());
}

std::optional<qint32> ToLong(double value) {
    const double rounded = std::nearbyint(value);  // halves to even
    if (!std::isfinite(rounded) || rounded < std::numeric_limits<qint32>::min() ||
        rounded > std::numeric_limits<qint32>::max())
        return std::nullopt;
    return static_cast<qint32>(rounded);
}

// A value as a number: dates count days from date 0, times are shares of a day.
std::optional<double> AsNumber(const QVariant& v) {
    if (v.isNull()) return std::nullopt;
    switch (v.typeId()) {
    case QMetaType::QDate: return static_cast<double>(kZeroDate.daysTo(v.toDate()));
    case QMetaType::QTime: return v.toTime().msecsSinceStartOfDay() / 86400000.0;
    case QMetaType::QString: {
        bool ok = false;
        const double d = v.toString().trimmed().toDouble(&ok);
        return ok ? std::optional<double>(d) : std::nullopt;
    }
    default: {
        bool ok = false;
        const double d = v.toDouble(&ok);
        return ok && std::isfinite(d) ? std::optional<double>(d) : std::nullopt;
    }
    }
}

void ForceNoMatch(Recordset* rs) { rs->Seek(QStringLiteral("="), -1); }

std::unique_ptr<Recordset> FindIn(Database* db, const QString& sql, const QVariantList& values, bool wholeTable) {
    return db ? db->OpenQuery(sql, values, dbOpenDynaset, wholeTable) : nullptr;
}

}  // namespace

// ---- Opening ----

std::unique_ptr<Database> OpenEventDatabase(const QString& fileName) {
    const QString path = EventFilePath(fileName);
    return path.isEmpty() ? nullptr : OpenDatabaseFile(path, true);
}

int CanOpenDatabase(const QString& fileName) {
    const QString path = EventFilePath(fileName);
    return !path.isEmpty() && CanOpenDatabaseFile(path) ? 1 : 0;
}

bool IsEventDatabaseOpen() {
    const QString path = EventFilePath(QString::fromLatin1(kEventFile));
    return !path.isEmpty() && IsDatabaseFileOpen(path);
}

// ---- Record numbers and look-ups ----

qint32 GetNextRecordNo(const QString& fileName, const QString& table) {
    auto db = OpenEventDatabase(fileName);
    auto rs = db ? db->OpenRecordset(table) : nullptr;
    if (!rs || rs->Type() != dbOpenTable) return 0;
    rs->SetIndex(QStringLiteral("FLD1"));
    rs->MoveLast();
    if (rs->Eof()) return 1;
    qint64 candidate = static_cast<qint64>(FieldAsLong(rs.get(), QStringLiteral("FLD1"))) + 1;
    rs->Seek(QStringLiteral("="), candidate);
    if (!rs->NoMatch()) {
        for (; !rs->Eof(); rs->MoveNext()) {
            const qint64 n = FieldAsLong(rs.get(), QStringLiteral("FLD1"));
            if (n >= candidate) candidate = n + 1;
        }
    }
    return candidate > std::numeric_limits<qint32>::max() ? 0 : static_cast<qint32>(candidate);
}

int SeekRecord(Recordset* rs, const QString& index, const QString& comparison, qint32 numberKey,
               const QString& textKey) {
    if (!rs || !rs->SetIndex(index)) return 0;
    if (numberKey != 0) rs->Seek(comparison, numberKey);
    else rs->Seek(comparison, textKey);
    return rs->NoMatch() ? 0 : 1;
}

qint32 FindRecordNoByText(Recordset* rs, const QString& text, const QString& index) {
    if (!rs || text.trimmed().isEmpty() || !rs->SetIndex(index)) return 0;
    rs->Seek(QStringLiteral("="), text);
    return rs->NoMatch() ? 0 : FieldAsLong(rs, QStringLiteral("FLD1"));
}

QString GetFld2ByRecordNo(Recordset* rs, qint32 recordNo) {
    if (!rs || recordNo <= 0 || !rs->SetIndex(QStringLiteral("FLD1"))) return QString();
    rs->Seek(QStringLiteral("="), recordNo);
    return rs->NoMatch() ? QString() : FieldAsText(rs, QStringLiteral("FLD2"));
}

double LookupFieldByRecordNo(Database* db, const QString& table, const QString& index, qint32 recordNo,
                             const QString& field) {
    if (!db || recordNo <= 0) return 0;
    auto rs = db->OpenRecordset(table);
    if (!rs || !rs->SetIndex(index)) return 0;
    rs->Seek(QStringLiteral("="), recordNo);
    return rs->NoMatch() ? 0 : FieldAsDouble(rs.get(), field);
}

void PositionOnKey(Recordset* rs, const QString& index, qint32 key) {
    if (!rs) return;
    rs->SetIndex(index);
    if (rs->RecordCount() == 0) return ForceNoMatch(rs);
    rs->Seek(QStringLiteral(">="), key);
    if (rs->NoMatch()) return;
    if (FieldAsLong(rs, index) != key) ForceNoMatch(rs);
}

void PositionOnKeyInDateRange(Recordset* rs, const QString& index, qint32 key, const QString& dateField,
                              const QDate& from, const QDate& to) {
    if (!rs) return;
    rs->SetIndex(index);
    if (rs->RecordCount() == 0) return ForceNoMatch(rs);
    rs->Seek(QStringLiteral(">="), key, from);
    if (rs->NoMatch()) return;
    const QDate day = FieldAsDate(rs, dateField);
    if (FieldAsLong(rs, index) != key || day < from || day > to) ForceNoMatch(rs);
}

// ---- Counts and sums ----

qint32 CountRecords(Database* db, const QString& table, const QString& condition) {
    if (!db) return 0;
    if (condition.trimmed().isEmpty() && FindTable(table.trimmed())) {
        // A whole table: its kept count, without reading it.
        auto rs = db->OpenRecordset(table.trimmed());
        return rs ? static_cast<qint32>(qMin<qint64>(rs->RecordCount(), std::numeric_limits<qint32>::max())) : 0;
    }
    auto rs = db->OpenRecordset(QStringLiteral("SELECT Count(*) As [loTotRec] FROM ") + table + condition);
    return rs ? FieldAsLong(rs.get(), QStringLiteral("loTotRec")) : 0;
}

double SumField(Database* db, const QString& table, const QString& field, const QString& condition) {
    if (!db) return 0;
    auto rs = db->OpenRecordset(QStringLiteral("SELECT SUM(") + field + QStringLiteral(") As [loTotAmount] FROM ") +
                                table + condition);
    return rs ? FieldAsDouble(rs.get(), QStringLiteral("loTotAmount")) : 0;
}

QString VoucherRangeCondition(qint32 ledger, const QDate& from, const QDate& to) {
    return QStringLiteral(" WHERE FLD2=") + QString::number(ledger) + QStringLiteral(" AND ") +
           DateRangeCondition(QStringLiteral("FLD4"), from, to);
}

// ---- Field readers ----

qint32 FieldAsLong(const Recordset* rs, const QString& field) {
    if (!rs) return 0;
    const auto n = AsNumber(rs->Field(field));
    if (!n) return 0;
    return ToLong(*n).value_or(0);
}

double FieldAsDouble(const Recordset* rs, const QString& field) {
    if (!rs) return 0;
    return AsNumber(rs->Field(field)).value_or(0);
}

QString FieldAsText(const Recordset* rs, const QString& field) {
    if (!rs) return QString();
    const QVariant v = rs->Field(field);
    switch (v.typeId()) {
    case QMetaType::UnknownType: return QString();
    case QMetaType::QDate: return ShortDateText(v.toDate());
    case QMetaType::QTime: return QLocale().toString(v.toTime(), QStringLiteral("h:mm:ss AP"));
    case QMetaType::Double: return QString::number(v.toDouble(), 'g', 15);
    default: return v.isNull() ? QString() : v.toString();
    }
}

QDate FieldAsDate(const Recordset* rs, const QString& field) {
    if (!rs) return kZeroDate;
    const QVariant v = rs->Field(field);
    if (v.isNull()) return kZeroDate;
    if (v.typeId() == QMetaType::QDate) return v.toDate();
    if (v.typeId() == QMetaType::QDateTime) return v.toDateTime().date();
    if (v.typeId() == QMetaType::QString) return ParseStoredDay(v.toString()).value_or(kZeroDate);
    const auto n = AsNumber(v);
    return n ? kZeroDate.addDays(static_cast<qint64>(std::floor(*n))) : kZeroDate;
}

// ---- Finds ----

// The finds read every record anyway: the table is scanned in its own order
// and the few hits sorted afterwards ("+" keeps SQLite from walking the day or
// name index instead, which looks up every record of the table in index order).

std::unique_ptr<Recordset> FindEvents(Database* db, const QString& text) {
    return FindIn(db, QStringLiteral("SELECT * FROM TBL1 WHERE FLD3 LIKE ? ESCAPE '\\' ORDER BY +FLD2 DESC, FLD1 DESC"),
                  {LikeContains(text)}, true);
}

std::unique_ptr<Recordset> FindNotes(Database* db, const QString& text) {
    return FindIn(db, QStringLiteral("SELECT * FROM TBL2 WHERE FLD3 LIKE ? ESCAPE '\\' ORDER BY +FLD2 DESC, FLD1 DESC"),
                  {LikeContains(text)}, true);
}

std::unique_ptr<Recordset> FindCards(Database* db, const QString& text) {
    return FindIn(db, QStringLiteral("SELECT * FROM TBL3 WHERE FLD3 LIKE ? ESCAPE '\\' ORDER BY +FLD2KEY, FLD1"),
                  {LikeContains(text)}, true);
}

std::unique_ptr<Recordset> FindVouchers(Database* db, qint32 ledger, const QString& text, const QDate& from,
                                        const QDate& to) {
    return FindIn(db,
                  QStringLiteral("SELECT * FROM TBL5 WHERE FLD2 = ? AND FLD5 LIKE ? ESCAPE '\\' "
                                 "AND FLD4 >= ? AND FLD4 <= ? ORDER BY FLD4, FLD1"),
                  {ledger, LikeContains(text), StoredDayText(from), StoredDayText(to)}, false);
}

// ---- Repair and compaction ----

namespace {

// The records of a table, counted through its smallest index or its pages.
std::optional<qint64> CountRows(Connection& conn, const TableDef& table) {
    Statement st = conn.Cached(QStringLiteral("SELECT count(*) FROM ") + QLatin1String(table.name));
    if (!st || st.Step() != SQLITE_ROW) return std::nullopt;
    return st.Column(0).toLongLong();
}

// The number of entries each index's counts hold, by index ("TBL1.FLD2").
QHash<QString, qint64> KeptTotals(Connection& conn) {
    QHash<QString, qint64> totals;
    Statement st = conn.Cached(QStringLiteral("SELECT ix, sum(cnt) FROM mv_rank GROUP BY ix"));
    while (st && st.Step() == SQLITE_ROW) totals.insert(st.Column(0).toString(), st.Column(1).toLongLong());
    return totals;
}

// Why the compacted copy cannot replace the file; empty when it can. Every
// table of the copy must hold as many records as the counts kept with every
// write say (counted apart from the pages that were copied). Counts that had
// drifted from the records are made exact in the copy, provided the file
// itself holds as many records as the copy.
QString CheckCopy(Connection& source, Connection& copy) {
    const QHash<QString, qint64> kept = KeptTotals(copy);
    for (const TableDef& table : Tables()) {
        const auto rows = CountRows(copy, table);
        if (!rows) return QStringLiteral("The Compacted Copy Could Not Be Checked.");
        for (const IndexDef& index : table.indexes) {
            if (kept.value(RankName(table, index), -1) == *rows) continue;
            const auto had = CountRows(source, table);
            if (had != rows)
                return QStringLiteral("The DB File Is Damaged And Cannot Be Repaired Here: Table %1 Holds %2 Records, "
                                      "Its Copy %3.")
                    .arg(QLatin1String(table.name))
                    .arg(had.value_or(-1))
                    .arg(*rows);
            if (!copy.Rank(table, index).Rebuild() || copy.Rank(table, index).Total() < 0)
                return QStringLiteral("The Compacted Copy Could Not Be Checked.");
        }
    }
    return QString();
}

// A name beside the file for the purge's copy and for the old file on its
// way out; not *.mvf, so that one left by a crash is never taken for a data
// file (they are cleared at the next start). Empty when none can be made.
QString UnusedPurgeName(const QString& path) {
    QTemporaryFile temp(path + QStringLiteral(".purge-XXXXXX"));
    if (!temp.open()) return QString();
    return temp.fileName();  // removed again with `temp`
}

}  // namespace

bool PurgeEventDatabase(QString* error) {
    const QString path = EventFilePath(QString::fromLatin1(kEventFile));
    QString copy;
    auto fail = [error, &path, &copy](const QString& why) {
        qCInfo(lcStorage).noquote() << "purging" << path << "failed -" << why;
        if (!copy.isEmpty()) QFile::remove(copy);
        if (error) *error = why;
        return false;
    };
    if (path.isEmpty() || RegularFileSize(path) <= 0) return fail(QStringLiteral("DB File Not Found."));
    if (IsDatabaseFileOpen(path)) return fail(QStringLiteral("The DB File Is In Use."));

    {
        OpenStatus status;
        QString detail;
        auto source = Connection::Acquire(path, false, status, detail);
        if (!source) return fail(detail.isEmpty() ? QStringLiteral("The DB File Cannot Be Opened.") : detail);
        copy = UnusedPurgeName(path);
        if (copy.isEmpty()) return fail(QStringLiteral("Could Not Create A File In The Data Folder."));
        QString quoted = copy;
        quoted.replace(u'\'', QStringLiteral("''"));
        // The compaction reads every page of every table and index once, each
        // page's cells checked as it is read: a damaged page stops it.
        const ScanCache once(*source);
        source->Exec(QStringLiteral("PRAGMA cell_size_check = ON"));
        const int vacuum = source->Exec(QStringLiteral("VACUUM INTO '") + quoted + u'\'');
        if (vacuum != SQLITE_OK) {
            const QString why = WriteFailureReason(vacuum, source->db());
            return fail(IsDamageCode(vacuum)
                            ? QStringLiteral("The DB File Is Damaged And Cannot Be Repaired Here: ") +
                                  QString::fromUtf8(sqlite3_errmsg(source->db()))
                            : why);
        }
        FaultPoint("PurgeEventDatabase.AfterCompaction");
        auto compacted = Connection::Acquire(copy, false, status, detail);
        if (!compacted) return fail(detail.isEmpty() ? QStringLiteral("The Compacted Copy Could Not Be Checked.") : detail);
        const ScanCache counting(*compacted);
        const QString why = CheckCopy(*source, *compacted);
        if (!why.isEmpty()) return fail(why);
    }
    // The engine leaves its copy unflushed; it must be on disk before it takes the file's name.
    QString why;
    if (!SyncFile(copy, &why)) return fail(why);
    QFile::setPermissions(copy, QFile::permissions(path));
    FaultPoint("PurgeEventDatabase.BeforeRename");
    const QString spare = UnusedPurgeName(path);
    if (!RenameOverLettingGoLater(copy, path, spare, &why)) return fail(why);
    FaultPoint("PurgeEventDatabase.AfterRename");
    return true;
}

}  // namespace mv
