#pragma once
// The voucher editor (dialog 19, its list of ledgers dialog 20), titled
// "Daily Expenses": dated amounts booked to ledgers (TBL5), positive for an
// expense and negative for a receipt, on the record editor pattern
// (organiser/RecordEditor.h). Its day is a label with a previous-day and a
// next-day button and the date picker. Every voucher stored, moved or deleted
// is written together with the balances of the ledgers concerned and the
// totals of their groups, in one transaction (storage/Books.h). The editor
// opens its own database object and record sets; the list view reloads when
// it closes after a change.
//
//     ShowVoucherEditor("ADDExpDATA", 0, day, "Fuel");       // a new voucher on day, booked to Fuel
//     ShowVoucherEditor("EDITEXPDATA", key, day, QString());  // the voucher with that key

#include <QDate>
#include <QString>

namespace mv {

class MenuClass;
class Recordset;
class TForm;
struct FormEvent;

namespace vouchereditor {
enum Box : int { Ledger = 1, Amount = 2, Narration = 3 };
enum Label : int { Day = 5, Weekday = 18 };
inline constexpr int LedgerButton = 4, DateButton = 11;  // picture buttons
inline constexpr int DropButton = 1, PreviousDay = 2, NextDay = 3;  // label buttons
}  // namespace vouchereditor

void ShowVoucherEditor(const QString& command, qint64 key, const QDate& day, const QString& ledgerName);
void CloseVoucherEditor();
// The expense list's removal of the voucher under the cursor of `records`:
// the editor's question, then the delete and the recomputation of its ledger
// and group, as one. True when it was deleted.
bool DeleteVoucher(Recordset& records);

// The router's handlers for dialogs 19 and 20.
void VoucherEditorEvent(TForm& form, FormEvent& e);
void VoucherEditorListEvent(TForm& form, FormEvent& e);

// For tests: the open window (or nullptr), its ledger list, the voucher day
// and the working day.
TForm* VoucherEditorForm();
MenuClass& VoucherEditorList();
QDate VoucherEditorDay();
QDate VoucherEditorWorkingDay();

}  // namespace mv
