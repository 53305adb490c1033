#pragma once
// The expense book's vouchers as a CSV file (RFC 4180): a head line, then
// one voucher a line in day order: the day (YYYY-MM-DD), the ledger, the
// group, the amount with a point and two decimals (negative for a receipt),
// the narration. A text holding a comma, a quote or a line end is quoted,
// its quotes doubled; lines end in CR LF.

#include <QByteArray>
#include <QDate>
#include <QString>

#include "interchange/ExchangeReport.h"

namespace mv {

class Database;

// Which vouchers: all, those of one ledger or those of the ledgers of one group.
struct VoucherScope {
    enum class Kind { All, Ledger, Group } kind = Kind::All;
    qint32 key = 0;  // the ledger's or the group's record number
};

// The vouchers of the scope dated from..to (invalid days leave that end open).
QByteArray VouchersToCsv(Database& db, const VoucherScope& scope, const QDate& from, const QDate& to,
                         qint64* count = nullptr);
// A ledger's or group's record number by its name (letter case ignored); 0 for none.
qint32 BookKeyByName(Database& db, VoucherScope::Kind kind, const QString& name);
ExchangeReport ExportVouchersCsv(const QString& path, const VoucherScope& scope, const QDate& from = {},
                                 const QDate& to = {});

}  // namespace mv
