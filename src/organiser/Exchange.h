#pragma once
// The organiser's records in and out of other programs' files, as the user
// asks for them: from the calendar's "Import/Export" menu, and with Ctrl+E
// and Ctrl+I in the lists (the records the list shows). The work itself is
// interchange's; this asks the days and the file, shows the progress of a
// long import with Cancel, tells the user what was done, and has the open
// list and today's reminders take up what an import brought in.
//
//     RunExchangeRow(exchange::ImportEvents);  // asks the file, imports, reports

#include <QDate>
#include <QString>
#include <QStringList>

#include "interchange/VoucherCsv.h"

namespace mv {

// The rows of the "Import/Export" menu.
namespace exchange {
enum : int { ExportEvents = 0, ImportEvents = 1, ExportCards = 2, ImportCards = 3, ExportExpenses = 4 };
}

QStringList ExchangeMenuRows();
void RunExchangeRow(int row);

// An import with more records than this shows its progress, with Cancel.
inline constexpr qint64 kImportProgressAbove = 3000;

// Asks the days (every event's proposed) and the file, and writes the events.
void ExportEventsCommand();
// Asks the file and imports its events; refused while an editor is open.
void ImportEventsCommand();
void ExportCardsCommand();
void ImportCardsCommand();
// Asks the days (every voucher's proposed) and the file, and writes all vouchers.
void ExportExpensesCommand();
// Asks the file and writes the vouchers of `scope` dated from..to (invalid
// days leave that end open); `name` names the file proposed.
void ExportVouchersCommand(const VoucherScope& scope, const QDate& from, const QDate& to, const QString& name);

}  // namespace mv
