#pragma once
// The expense book's money and its derived totals. Amounts are stored as
// doubles (a reader of the file sees plain numbers) but are counted in whole
// cents: every balance, group total and range total is the exact decimal sum
// of its vouchers, shown without a stray -0.00 or a lost cent, however many
// vouchers it holds. A ledger's balance is one indexed sum over its vouchers,
// a group's total one over its ledgers, never a scan of the whole book.
//
// A change to the vouchers or to a ledger's group and the totals it moves are
// written in one transaction: after a crash at any step the stored totals
// still equal the sums of what they count.

#include <QDate>
#include <QList>
#include <QString>
#include <functional>
#include <unordered_map>

#include "storage/Database.h"

namespace mv {

// Most integer digits an amount may have (9999999999999.99 is the largest).
inline constexpr int kAmountIntegerDigits = 13;

// The nearest whole cent of a stored amount.
qint64 AmountToCents(double amount);
// The stored form of a number of cents; 0 is always +0.
double CentsToAmount(qint64 cents);
// An amount typed by the user: optional "-", digits (with "," between groups
// allowed), optional "." and at most two decimals. False, with `error` set to
// the sentence the user sees, for anything else or more than 13 integer digits.
bool ReadTypedAmount(const QString& text, qint64* cents, QString* error);
// Cents shown with two decimals and no grouping ("-1500.00", "0.00").
QString CentsText(qint64 cents);

// ---- Sums (0 when there is nothing to count or on failure) ----

// The vouchers of a ledger (TBL5.FLD3 where FLD2 = ledger).
qint64 LedgerVoucherCents(Database* db, qint32 ledger);
// The vouchers of a ledger dated from..to, both included.
qint64 LedgerRangeCents(Database* db, qint32 ledger, const QDate& from, const QDate& to);
// The vouchers of all ledgers of a group dated from..to, both included.
qint64 GroupRangeCents(Database* db, qint32 group, const QDate& from, const QDate& to);
// The stored balances of the ledgers of a group (TBL4.FLD3 where FLD4 = group);
// a ledger never booked to counts nothing.
qint64 GroupLedgerCents(Database* db, qint32 group);
// The stored totals of every group (TBL6.FLD3).
qint64 StoredGroupsCents(Database* db);
// Every voucher dated from..to, both included.
qint64 RangeCents(Database* db, const QDate& from, const QDate& to);

// The range balances of many ledgers in one grouped query: a page of a list
// at once, never one query per row. A key with no voucher in the range is
// left out (its balance is 0).
using CentsByKey = std::unordered_map<qint32, qint64>;
CentsByKey LedgerRangeCentsOf(Database* db, const QList<qint32>& ledgers, const QDate& from, const QDate& to);

// The range balances of the expense lists, kept for one range until the
// range changes or the lists reload. Groups are counted ledger by ledger (one
// grouped query a page), so that going down to a group's ledgers finds their
// balances, and the group's balance is their sum, already counted. Every key
// asked for is in the answer (0 when nothing was booked in the range).
class RangeBalances {
public:
    RangeBalances(QDate from, QDate to) : from_(from), to_(to) {}
    CentsByKey Ledgers(Database* db, const QList<qint32>& ledgers);
    CentsByKey Groups(Database* db, const QList<qint32>& groups);
    const QDate& From() const { return from_; }
    const QDate& To() const { return to_; }

private:
    QDate from_, to_;
    CentsByKey ledgers_, groups_;
};

// ---- Recomputation ----

// The group's total := the sum of its ledgers' balances. False on failure.
bool RecomputeGroup(Database* db, qint32 group);
// The ledger's balance := the sum of its vouchers, then its group's total;
// when `former` is above 0 and differs, the same for the former ledger.
bool RecomputeLedger(Database* db, qint32 ledger, qint32 former = 0);
// What a rewrite of the books found and wrote.
struct BooksRewrite {
    qint64 ledgers = 0, groups = 0;                // walked
    qint64 ledgersWritten = 0, groupsWritten = 0;  // whose stored total differed
};
// Called after each ledger (phase 1) and each group (phase 2) with how many of
// how many are done.
using RewriteProgress = std::function<void(int phase, qint64 done, qint64 total)>;
// Every ledger's balance := the sum of its vouchers, then every group's total
// := the sum of its ledgers' new balances, in record-number order; only a
// total that differs from the exact sum is written (a Null total reads as 0).
// The sums come from one grouped pass over each table, and everything is one
// transaction: after a crash or a failure the stored totals are all the old
// ones or all the new ones. False, with nothing kept and `error` set, on failure.
bool RewriteBooksTotals(Database* db, const RewriteProgress& progress, BooksRewrite* outcome = nullptr,
                        QString* error = nullptr);
// Runs `change` (a voucher or ledger written through a recordset of `db`) and
// then `recompute` in one transaction; both or neither are kept. False, with
// nothing kept, when either fails or the commit does.
bool ChangeBooks(Database* db, const std::function<bool()>& change, const std::function<bool()>& recompute);

}  // namespace mv
