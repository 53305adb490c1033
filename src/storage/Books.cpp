/*
 * Keeps money as whole cents: typed text and stored doubles are turned into integer cents, and
 * every sum is done by SQLite over amounts rounded to cents one by one, so totals come out exact.
 * A ledger's balance (TBL4.FLD3) is the sum of the vouchers in TBL5 whose FLD2 names it, and a
 * group's total (TBL6.FLD3) is the sum of the stored balances of the ledgers whose FLD4 names it.
 * So a ledger is always written before its group, both in RecomputeLedger and in
 * RewriteBooksTotals' two phases. RangeBalances caches range sums per ledger and per group for one
 * date range, and Groups fills the ledger cache as it goes. ChangeBooks and RewriteBooksTotals put
 * their writes in one transaction and roll back when a step fails.
 */
#include "storage/Books.h"

#include <QRegularExpression>
#include <cmath>
#include <optional>

#include "storage/SafeFile.h"
#include "storage/StoredForms.h"
#include "storage/TBLProc.h"

namespace mv {

namespace {

// Sums whole cents in SQLite's integers: exact, where a sum of doubles drifts.
// The amounts are rounded to cents one by one before they are added.
std::optional<qint64> SumCents(Database* db, const QString& table, const QString& where, const QVariantList& values) {
    // A null db gives nullopt: the public sums turn it into 0 with value_or, and the recompute
    // functions turn it into failure.
    if (!db) return std::nullopt;
    // Rounding each amount first means stored doubles such as 0.1 and 0.2 become 10 and 20 cents,
    // which sum to exactly 30. `table` and `where` are pasted into the SQL, and `values` bind to
    // the placeholders of `where` in order.
    auto rs = db->OpenQuery(QStringLiteral("SELECT SUM(CAST(ROUND(FLD3 * 100) AS INTEGER)) AS cents FROM ") + table +
                                QStringLiteral(" WHERE ") + where,
                            values, dbOpenSnapshot);
    // An aggregate without GROUP BY yields one row even when nothing matches, so a recordset with
    // no row is treated as a failed query.
    if (!rs || rs->Bof() || rs->Eof()) return std::nullopt;
    const QVariant v = rs->Field(QStringLiteral("cents"));
    // SUM over no matching rows is NULL in SQL, and it reads here as 0 cents.
    return v.isNull() ? 0 : v.toLongLong();
}

// Sums whole cents per key: `select` names the key column and the sum
// (" key, cents FROM ... WHERE "), `where` ends with the key's IN list.
CentsByKey SumCentsByKey(Database* db, const QString& select, const QString& keyColumn, const QList<qint32>& keys,
                         QVariantList values) {
    CentsByKey sums;
    // An empty key list returns an empty map without running a query.
    if (!db || keys.isEmpty()) return sums;
    QStringList marks;
    // Each key gets one placeholder, and its value goes after the caller's values so the binding
    // order follows the SQL. For example, keys {7, 9} give "FLD2 IN (?,?) GROUP BY FLD2" with
    // values {from, to, 7, 9}.
    for (qint32 key : keys) {
        marks << QStringLiteral("?");
        values << key;
    }
    auto rs = db->OpenQuery(QStringLiteral("SELECT ") + select + keyColumn + QStringLiteral(" IN (") +
                                marks.join(u',') + QStringLiteral(") GROUP BY ") + keyColumn,
                            values, dbOpenSnapshot);
    // `select` must alias the key as "k" and the sum as "cents". A key with no rows is absent from
    // the map, and a failed query leaves the map empty.
    for (; rs && !rs->Eof(); rs->MoveNext())
        sums[rs->Field(QStringLiteral("k")).toInt()] = rs->Field(QStringLiteral("cents")).toLongLong();
    return sums;
}

// Writes FLD3 of the record with that key; false when the write fails. A
// record deleted meanwhile has no total to keep.
bool StoreTotal(Database* db, const QString& table, qint32 key, qint64 cents) {
    auto rs = db->OpenRecordset(table);
    if (!rs) return false;
    PositionOnKey(rs.get(), QStringLiteral("FLD1"), key);
    // The record may have been deleted after its sum was taken. That counts as success, so the
    // caller's transaction goes on.
    if (rs->NoMatch()) return true;
    // Short-circuiting stops at the first of Edit, SetField or Update that fails.
    return rs->Edit() && rs->SetField(QStringLiteral("FLD3"), CentsToAmount(cents)) && rs->Update();
}

// Returns 0 when the ledger is not found, and RecomputeGroup treats 0 as no group to update.
qint32 GroupOfLedger(Database* db, qint32 ledger) {
    auto rs = db->OpenRecordset(QStringLiteral("TBL4"));
    PositionOnKey(rs.get(), QStringLiteral("FLD1"), ledger);
    return rs && !rs->NoMatch() ? FieldAsLong(rs.get(), QStringLiteral("FLD4")) : 0;
}

// The ledger's balance is stored before its group is summed, because RecomputeGroup reads
// TBL4.FLD3. In the other order the group total would keep the old balance.
bool RecomputeOneLedger(Database* db, qint32 ledger) {
    const auto cents = SumCents(db, QStringLiteral("TBL5"), QStringLiteral("FLD2 = ?"), {ledger});
    if (!cents || !StoreTotal(db, QStringLiteral("TBL4"), ledger, *cents)) return false;
    FaultPoint("Books.AfterLedgerBalance");
    return RecomputeGroup(db, GroupOfLedger(db, ledger));
}

// One phase of the rewrite: every record of `table` beside the exact sum of
// its sources (one grouped pass over `sources`, whose `link` names the
// record), in record-number order; writes the totals that differ.
bool RewriteTotals(Database* db, const QString& table, const QString& sources, const QString& link, int phase,
                   const RewriteProgress& progress, qint64* walked, qint64* written) {
    // The LEFT JOIN keeps every record of `table`, with 0 cents when it has no sources. The
    // sources are summed once, grouped by `link`, rather than with one query per record. ORDER BY
    // FLD1 gives record-number order.
    auto sums = db->OpenQuery(QStringLiteral("SELECT t.FLD1 AS record, t.FLD3 AS stored, coalesce(s.cents, 0) AS cents "
                                             "FROM %1 t LEFT JOIN (SELECT %3 AS owner, "
                                             "SUM(CAST(ROUND(FLD3 * 100) AS INTEGER)) AS cents FROM %2 GROUP BY %3) s "
                                             "ON s.owner = t.FLD1 ORDER BY t.FLD1")
                                  .arg(table, sources, link),
                              {}, dbOpenSnapshot);
    // A second, writable recordset takes the edits while the snapshot query is walked.
    auto records = db->OpenRecordset(table);
    if (!sums || !records) return false;
    const qint64 total = sums->RecordCount();
    qint64 done = 0;
    for (; !sums->Eof(); sums->MoveNext()) {
        const double exact = CentsToAmount(sums->Field(QStringLiteral("cents")).toLongLong());
        // The stored double is compared exactly with the cent-exact value. A stored
        // 0.30000000000000004 against 30 cents (0.3) is therefore rewritten, while a total that is
        // already exact costs no write.
        if (FieldAsDouble(sums.get(), QStringLiteral("stored")) != exact) {
            PositionOnKey(records.get(), QStringLiteral("FLD1"), FieldAsLong(sums.get(), QStringLiteral("record")));
            // Unlike StoreTotal, a record that has vanished here fails the whole rewrite.
            if (records->NoMatch() || !records->Edit() || !records->SetField(QStringLiteral("FLD3"), exact) ||
                !records->Update())
                return false;
            ++*written;
            FaultPoint("Books.RewriteAfterFirstWrite");
        }
        ++done;
        if (progress) progress(phase, done, total);
    }
    *walked = done;
    return true;
}

}  // namespace

qint64 AmountToCents(double amount) {
    // NaN and infinities count as 0 cents instead of reaching llround, whose result for them is
    // unspecified.
    if (!std::isfinite(amount)) return 0;
    // Rounding to the nearest cent absorbs binary error: 19.99 * 100 is 1998.9999999999998, which
    // still gives 1999 cents.
    return std::llround(amount * 100.0);
}

double CentsToAmount(qint64 cents) { return cents == 0 ? 0.0 : static_cast<double>(cents) / 100.0; }

bool ReadTypedAmount(const QString& text, qint64* cents, QString* error) {
    // Group 1 is the sign, group 2 holds integer digits with commas anywhere after the first
    // digit, and group 3 holds up to two decimals. Either part may be absent, so "-.5", "1,234."
    // and "12" all match.
    static const QRegularExpression form(QStringLiteral("^(-?)([0-9][0-9,]*)?(?:\\.([0-9]{0,2}))?$"));
    const QString trimmed = text.trimmed();
    const auto match = form.match(trimmed);
    QString digits = match.captured(2);
    digits.remove(u',');
    const QString decimals = match.captured(3);
    QString why;
    // Input that does not match, or that has neither digits nor decimals ("", "-", "."), is
    // rejected. Leading zeros are dropped before the digit count, so "00000000000001" passes as 1,
    // while 14 significant digits fail.
    if (!match.hasMatch() || (digits.isEmpty() && decimals.isEmpty()))
        why = QStringLiteral("Amount Must Be A Number With At Most Two Decimals");
    else if (QString(digits).remove(QRegularExpression(QStringLiteral("^0+"))).size() > kAmountIntegerDigits)
        why = QStringLiteral("Amount Too Large");
    if (!why.isEmpty()) {
        if (error) *error = why;
        return false;
    }
    const qint64 whole = digits.isEmpty() ? 0 : digits.toLongLong();
    // A single decimal means tenths: ".5" gives 50 cents, while ".05" gives 5.
    const qint64 part = decimals.isEmpty() ? 0 : (decimals.size() == 1 ? decimals.toLongLong() * 10 : decimals.toLongLong());
    const qint64 size = whole * 100 + part;
    // The sign is applied last. For example, "-1,234.5" gives digits "1234" and part 50, so size
    // is 123450 and the result is -123450.
    if (cents) *cents = match.captured(1).isEmpty() ? size : -size;
    return true;
}

QString CentsText(qint64 cents) {
    // The sign is taken apart from the magnitude, so -5 cents prints as "-0.05" rather than
    // "0.-5".
    const qint64 size = cents < 0 ? -cents : cents;
    // The remainder is padded to two digits, so 150007 cents prints as "1500.07".
    return (cents < 0 ? QStringLiteral("-") : QString()) + QString::number(size / 100) + u'.' +
           QStringLiteral("%1").arg(size % 100, 2, 10, QChar(u'0'));
}

qint64 LedgerVoucherCents(Database* db, qint32 ledger) {
    return SumCents(db, QStringLiteral("TBL5"), QStringLiteral("FLD2 = ?"), {ledger}).value_or(0);
}

qint64 LedgerRangeCents(Database* db, qint32 ledger, const QDate& from, const QDate& to) {
    return SumCents(db, QStringLiteral("TBL5"), QStringLiteral("FLD2 = ? AND FLD4 >= ? AND FLD4 <= ?"),
                    {ledger, StoredDayText(from), StoredDayText(to)})
        .value_or(0);
}

qint64 GroupRangeCents(Database* db, qint32 group, const QDate& from, const QDate& to) {
    return SumCents(db, QStringLiteral("TBL5"),
                    QStringLiteral("FLD2 IN (SELECT FLD1 FROM TBL4 WHERE FLD4 = ?) AND FLD4 >= ? AND FLD4 <= ?"),
                    {group, StoredDayText(from), StoredDayText(to)})
        .value_or(0);
}

qint64 GroupLedgerCents(Database* db, qint32 group) {
    return SumCents(db, QStringLiteral("TBL4"), QStringLiteral("FLD4 = ?"), {group}).value_or(0);
}

qint64 StoredGroupsCents(Database* db) {
    // The condition "1" matches every row of TBL6.
    return SumCents(db, QStringLiteral("TBL6"), QStringLiteral("1"), {}).value_or(0);
}

qint64 RangeCents(Database* db, const QDate& from, const QDate& to) {
    return SumCents(db, QStringLiteral("TBL5"), QStringLiteral("FLD4 >= ? AND FLD4 <= ?"),
                    {StoredDayText(from), StoredDayText(to)})
        .value_or(0);
}

// The select text ends with "AND ", so SumCentsByKey appends "FLD2 IN (...)", and the two dates
// bind before the ledger keys.
CentsByKey LedgerRangeCentsOf(Database* db, const QList<qint32>& ledgers, const QDate& from, const QDate& to) {
    // The ledger and day index answers each ledger's range without touching the table.
    return SumCentsByKey(db,
                         QStringLiteral("FLD2 AS k, SUM(CAST(ROUND(FLD3 * 100) AS INTEGER)) AS cents FROM TBL5 "
                                        "WHERE FLD4 >= ? AND FLD4 <= ? AND "),
                         QStringLiteral("FLD2"), ledgers, {StoredDayText(from), StoredDayText(to)});
}

CentsByKey RangeBalances::Ledgers(Database* db, const QList<qint32>& ledgers) {
    // Only keys not yet cached are queried. A key the query does not return is cached as 0, so it
    // is never asked for again in this range.
    QList<qint32> missing;
    for (qint32 key : ledgers)
        if (!ledgers_.count(key)) missing << key;
    if (!missing.isEmpty()) {
        const CentsByKey sums = LedgerRangeCentsOf(db, missing, from_, to_);
        for (qint32 key : missing) {
            const auto sum = sums.find(key);
            ledgers_[key] = sum == sums.end() ? 0 : sum->second;
        }
    }
    CentsByKey out;
    for (qint32 key : ledgers) out[key] = ledgers_[key];
    return out;
}

CentsByKey RangeBalances::Groups(Database* db, const QList<qint32>& groups) {
    QList<qint32> missing;
    for (qint32 key : groups)
        if (!groups_.count(key)) missing << key;
    // Each missing group is set to 0 before the query, so a group without ledgers still answers 0.
    // The loop below then adds each ledger's sum to its group.
    if (db && !missing.isEmpty()) {
        // Every ledger of the groups with its sum: those with nothing in the range count 0.
        QStringList marks;
        QVariantList values{StoredDayText(from_), StoredDayText(to_)};
        for (qint32 key : missing) {
            marks << QStringLiteral("?");
            values << key;
            groups_[key] = 0;
        }
        // Putting the date test in ON rather than WHERE keeps a ledger with no voucher in the
        // range as one row with a NULL sum. The two dates bind first, then the group keys,
        // matching the placeholders.
        auto rs = db->OpenQuery(
            QStringLiteral("SELECT l.FLD1 AS ledger, l.FLD4 AS grp, SUM(CAST(ROUND(v.FLD3 * 100) AS INTEGER)) AS cents "
                           "FROM TBL4 AS l LEFT JOIN TBL5 AS v ON v.FLD2 = l.FLD1 AND v.FLD4 >= ? AND v.FLD4 <= ? "
                           "WHERE l.FLD4 IN (") +
                marks.join(u',') + QStringLiteral(") GROUP BY l.FLD1"),
            values, dbOpenSnapshot);
        for (; rs && !rs->Eof(); rs->MoveNext()) {
            const qint64 cents = rs->Field(QStringLiteral("cents")).toLongLong();  // Null: 0
            // Caching each ledger here lets a later Ledgers call for this group's ledgers answer
            // without a query.
            ledgers_[rs->Field(QStringLiteral("ledger")).toInt()] = cents;
            // GROUP BY l.FLD1 yields each ledger once, so each ledger is added to its group only
            // once.
            groups_[rs->Field(QStringLiteral("grp")).toInt()] += cents;
        }
    }
    CentsByKey out;
    for (qint32 key : groups) out[key] = groups_[key];
    return out;
}

bool RecomputeGroup(Database* db, qint32 group) {
    // A ledger filed under no group (or a group deleted meanwhile) has no total to keep.
    if (group <= 0) return true;
    // The total sums the stored ledger balances in TBL4.FLD3, not the vouchers, so those balances
    // must already be current.
    const auto cents = SumCents(db, QStringLiteral("TBL4"), QStringLiteral("FLD4 = ?"), {group});
    return cents && StoreTotal(db, QStringLiteral("TBL6"), group, *cents);
}

bool RecomputeLedger(Database* db, qint32 ledger, qint32 former) {
    if (!db) return false;
    if (!RecomputeOneLedger(db, ledger)) return false;
    // A different, positive `former` ledger and its group are recomputed after `ledger`. If the
    // first recompute fails, the former one is not attempted.
    if (former > 0 && former != ledger) return RecomputeOneLedger(db, former);
    return true;
}

bool RewriteBooksTotals(Database* db, const RewriteProgress& progress, BooksRewrite* outcome, QString* error) {
    BooksRewrite done;
    // Every failure after BeginTrans goes through this, so it rolls back while the connection is
    // open, and no partly written totals are kept.
    auto fail = [&](const QString& why) {
        if (db && db->IsOpen()) db->Rollback();
        if (error) *error = why;
        return false;
    };
    // No transaction was started here, so there is nothing to roll back.
    if (!db || !db->BeginTrans()) {
        if (error) *error = QStringLiteral("The DB File Could Not Be Written.");
        return false;
    }
    // The groups are summed from the balances just rewritten, inside the same transaction.
    if (!RewriteTotals(db, QStringLiteral("TBL4"), QStringLiteral("TBL5"), QStringLiteral("FLD2"), 1, progress,
                       &done.ledgers, &done.ledgersWritten))
        return fail(QStringLiteral("A Ledger Balance Could Not Be Written."));
    FaultPoint("Books.RewriteBetweenPhases");
    // Phase 2 walks TBL6 against TBL4 grouped by FLD4, reading the balances phase 1 wrote in this
    // transaction.
    if (!RewriteTotals(db, QStringLiteral("TBL6"), QStringLiteral("TBL4"), QStringLiteral("FLD4"), 2, progress,
                       &done.groups, &done.groupsWritten))
        return fail(QStringLiteral("A Group Total Could Not Be Written."));
    FaultPoint("Books.RewriteBeforeCommit");
    if (!db->CommitTrans()) {
        if (error) *error = QStringLiteral("The New Balances Could Not Be Saved.");
        return false;
    }
    // `outcome` is filled only after the commit succeeds, so a caller never sees counts of writes
    // that were not kept.
    if (outcome) *outcome = done;
    return true;
}

// `recompute` runs after `change` inside the same transaction, so the sums it takes include the
// rows `change` has just written.
bool ChangeBooks(Database* db, const std::function<bool()>& change, const std::function<bool()>& recompute) {
    if (!db || !db->BeginTrans()) return false;
    if (!change()) {
        db->Rollback();
        return false;
    }
    FaultPoint("Books.AfterChange");
    if (!recompute()) {
        db->Rollback();
        return false;
    }
    FaultPoint("Books.BeforeCommit");
    return db->CommitTrans();
}

}  // namespace mv
