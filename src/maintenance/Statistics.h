#pragma once
// The statistics dialog (dialog 33, from the calendar menu's "Statistics"):
// the record counts of the six tables, and the two maintenance actions,
// "Rewrite Books" (every ledger balance and group total recomputed exactly
// from the vouchers, one transaction, the percentage shown as it goes) and
// "Purge All Data" (the database file checked, compacted into a new file and
// put in its place in one step). Both are refused while the record list view
// is open. The dialog is modeless; Esc or "Close" closes it, and so does the
// end of a rewrite.

#include <QStringList>

namespace mv {

class TForm;
struct FormEvent;

// Opens (or rebuilds) the dialog with the counts read afresh.
void ShowStatistics();
// The router's handler for dialog 33: Esc, the presses and the clicks of the
// picture buttons (1 Rewrite Books, 2 Purge All Data, 3 Close).
void StatisticsHandler(TForm& form, FormEvent& e);
// Button 1: asks, then rewrites every stored total of the expense book and closes the dialog.
void RewriteBooks();
// Button 2: asks, then purges the database file and says how it went.
void PurgeAllData();

// The counts' labels as the dialog shows them ("Total Events", ...), row by row.
QStringList StatisticsLabels();
// The open dialog, or nullptr (tests).
TForm* StatisticsForm();

}  // namespace mv
