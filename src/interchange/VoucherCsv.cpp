/*
 * Writes the expense book's vouchers as CSV text: VouchersToCsv grows one parameterised query from
 * the optional day bounds and the scope, then writes one line per row through Field, which quotes
 * a value only where CSV needs it. BookKeyByName turns a ledger or group name into the record
 * number a VoucherScope holds, and ExportVouchersCsv opens the database and hands the text and its
 * row count to WriteExchangeFile.
 */
#include "interchange/VoucherCsv.h"

#include "storage/Books.h"
#include "storage/Database.h"
#include "storage/StoredForms.h"
#include "storage/TBLProc.h"

namespace mv {

namespace {

QByteArray Field(const QString& text) {
    QByteArray utf8 = text.toUtf8();
    // Quoting is added only for a comma, a quote or a line end: "Tea, milk" becomes "\"Tea,
    // milk\"" and 5" pipe becomes "\"5\"\" pipe\"", while plain text is written bare.
    if (!utf8.contains(',') && !utf8.contains('"') && !utf8.contains('\n') && !utf8.contains('\r')) return utf8;
    utf8.replace("\"", "\"\"");
    return '"' + utf8 + '"';
}

}  // namespace

QByteArray VouchersToCsv(Database& db, const VoucherScope& scope, const QDate& from, const QDate& to, qint64* count) {
    // The LEFT JOINs keep vouchers whose ledger or group row is missing, with empty ledger and
    // group cells; "WHERE 1" lets every filter below be appended as " AND ...".
    QString sql = QStringLiteral(
        "SELECT v.FLD4 AS day, l.FLD2 AS ledger, g.FLD2 AS grp, v.FLD3 AS amount, v.FLD5 AS narration "
        "FROM TBL5 AS v LEFT JOIN TBL4 AS l ON l.FLD1 = v.FLD2 LEFT JOIN TBL6 AS g ON g.FLD1 = l.FLD4 WHERE 1");
    QVariantList values;
    if (from.isValid()) {
        sql += QStringLiteral(" AND v.FLD4 >= ?");
        // Both bounds are inclusive and are compared as stored day texts in the form StoredDayText
        // writes.
        values << StoredDayText(from);
    }
    if (to.isValid()) {
        sql += QStringLiteral(" AND v.FLD4 <= ?");
        values << StoredDayText(to);
    }
    if (scope.kind == VoucherScope::Kind::Ledger) {
        sql += QStringLiteral(" AND v.FLD2 = ?");
        values << scope.key;
    } else if (scope.kind == VoucherScope::Kind::Group) {
        // The group scope filters on the ledger's group, so vouchers whose ledger row is missing
        // are left out of it.
        sql += QStringLiteral(" AND l.FLD4 = ?");
        values << scope.key;
    }
    // FLD1 orders vouchers of the same day, so repeated exports list them the same way.
    sql += QStringLiteral(" ORDER BY v.FLD4, v.FLD1");
    QByteArray out = "Day,Ledger,Group,Amount,Narration\r\n";
    qint64 n = 0;
    auto rows = db.OpenQuery(sql, values, dbOpenSnapshot);
    // n counts the rows as they are written, giving the report its exported count without a second
    // query.
    for (; rows && !rows->Eof(); rows->MoveNext(), ++n) {
        // The stored day is parsed and written again through StoredDayText, so every day cell has
        // one form; an unreadable day gives an invalid QDate.
        const QDate day = ParseStoredDay(rows->Field(QStringLiteral("day")).toString()).value_or(QDate());
        // The amount passes through AmountToCents and CentsText, so it is written from whole cents
        // rather than from the stored double's digits.
        out += Field(StoredDayText(day)) + ',' + Field(rows->Field(QStringLiteral("ledger")).toString()) + ',' +
               Field(rows->Field(QStringLiteral("grp")).toString()) + ',' +
               Field(CentsText(AmountToCents(rows->Field(QStringLiteral("amount")).toDouble()))) + ',' +
               Field(rows->Field(QStringLiteral("narration")).toString()) + "\r\n";
    }
    // The count is optional; a null pointer skips it.
    if (count) *count = n;
    return out;
}

qint32 BookKeyByName(Database& db, VoucherScope::Kind kind, const QString& name) {
    // The Group kind searches TBL6; Ledger and All both search TBL4.
    auto rs = db.OpenRecordset(kind == VoucherScope::Kind::Group ? QStringLiteral("TBL6") : QStringLiteral("TBL4"));
    return FindRecordNoByText(rs.get(), name, QStringLiteral("FLD2"));
}

ExchangeReport ExportVouchersCsv(const QString& path, const VoucherScope& scope, const QDate& from, const QDate& to) {
    ExchangeReport report;
    auto db = OpenEventDatabase();
    if (!db) {
        report.failure = QStringLiteral("Could Not Open The Expense Book.");
        return report;
    }
    qint64 count = 0;
    // exported is set only when WriteExchangeFile succeeds.
    if (WriteExchangeFile(path, VouchersToCsv(*db, scope, from, to, &count), report)) report.exported = count;
    return report;
}

}  // namespace mv
