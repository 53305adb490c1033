/*
 * Runs the commands behind the "Import/Export" menu rows. RunExchangeRow maps a row to one
 * command. An export asks a day range (proposed from the stored days) and a new file, hands both
 * to the interchange writer and shows its report. An import is refused while any editor is open;
 * otherwise it asks for an existing file, runs the reader under a progress window and, when
 * anything was added or updated, reloads the open list and reschedules today's reminders. Every
 * file dialog here is given the same remembered Exchange folder.
 */
#include "organiser/Exchange.h"

#include <QDir>
#include <utility>

#include "base/Clock.h"
#include "base/DateParse.h"
#include "base/DialogNumbers.h"
#include "base/EventCodes.h"
#include "forms/BrowseForFile.h"
#include "forms/DateDialogs.h"
#include "forms/MBIBFormModal.h"
#include "forms/ProgressWindow.h"
#include "forms/Router.h"
#include "forms/TForm.h"
#include "interchange/IcsEvents.h"
#include "interchange/VCards.h"
#include "lists/ListHooks.h"
#include "organiser/CardEditor.h"
#include "organiser/EventEditor.h"
#include "organiser/GroupEditor.h"
#include "organiser/LedgerEditor.h"
#include "organiser/NoteEditor.h"
#include "organiser/RecordEditor.h"
#include "organiser/VoucherEditor.h"
#include "storage/Database.h"
#include "storage/StoredForms.h"
#include "storage/TBLProc.h"

namespace mv {

namespace {

// The width of every notice shown here, the refusal and the reports alike.
constexpr double kReportWidth = 320;
const QString kIcsFilter = QStringLiteral("iCalendar (ics)|*.ics");
const QString kVcfFilter = QStringLiteral("vCard (vcf)|*.vcf");
const QString kCsvFilter = QStringLiteral("CSV (csv)|*.csv");

// An editor works on the list's records: an import, which reloads the list
// under it, waits until it is closed.
bool EditorOpen() {
    // Any one of the six editors counts; the ledger and group editors are asked through their form
    // getters, which give nullptr while closed.
    return EventEditorOpen() || NoteEditorOpen() || CardEditorOpen() || VoucherEditorForm() || LedgerEditorForm() ||
           GroupEditorForm();
}

// True means the command must stop, and the user has been told why; false lets it go on.
bool RefusedWhileEditing(const QString& title) {
    if (!EditorOpen()) return false;
    ShowNotice(QStringLiteral("Please Close The Editor And Then Try Again."), title, kReportWidth);
    return true;
}

// The days proposed: the first and last of `dayField` in `table`, today when it is empty.
std::pair<QDate, QDate> StoredDaySpan(const QString& table, const QString& dayField) {
    const QDate today = TheClock().Today();
    // MIN and MAX run over the whole table; a missing database, no row or a day that will not
    // parse sends both ends to today.
    const QString sql = QStringLiteral("SELECT MIN(%1) AS first, MAX(%1) AS last FROM %2").arg(dayField, table);
    auto db = OpenEventDatabase();
    auto rows = db ? db->OpenQuery(sql, {}, dbOpenSnapshot) : nullptr;
    if (!rows || rows->Eof()) return {today, today};
    const auto first = ParseStoredDay(rows->Field(QStringLiteral("first")).toString());
    const auto last = ParseStoredDay(rows->Field(QStringLiteral("last")).toString());
    // If either end fails, both fall back, so the proposal never mixes a stored day with today.
    if (!first || !last) return {today, today};
    return {*first, *last};
}

// The date range dialog on the days of every record; false when cancelled.
bool AskDays(const QString& table, const QString& dayField, QDate& from, QDate& to) {
    const auto [first, last] = StoredDaySpan(table, dayField);
    // The stored span seeds the dialog's two boxes as short dates; whatever the user leaves or
    // types comes back as text and is parsed again.
    QString fromText = ShortDateText(first), toText = ShortDateText(last);
    if (!GetDateRange(250, 200, fromText, toText)) return false;
    const auto f = ParseUserDate(fromText), t = ParseUserDate(toText);
    // An unreadable date in either box is treated like a cancel: nothing is exported and no notice
    // shows.
    if (!f || !t) return false;
    from = *f;
    to = *t;
    return true;
}

QString& Folder() { return TheRememberedFolders().Exchange; }

// An empty path means the user cancelled; every caller checks for it before writing.
QString NewFile(const QString& title, const QString& filter, const QString& name) {
    return BrowseForNewFile(title, filter, QDir::homePath(), Folder(), name);
}

QString ExistingFile(const QString& title, const QString& filter) {
    return BrowseForFile(title, filter, QDir::homePath(), Folder());
}

// What an import brought in shows in the open list and among today's reminders.
void TakeUpImport() {
    // The list is reloaded first, then today's reminders are scheduled again.
    RouteToDialog(dlg::ListViewList, ev::ListReload);
    RunHook(TheListHooks().RescheduleTodaysReminders);
}

// Asks the file and imports it (`import` with the file and the progress),
// showing the progress of a long file; `tell` gives the report's text.
template <typename Import, typename Tell>
void ImportFile(const QString& title, const QString& filter, const QString& working, Import import, Tell tell) {
    // The refusal comes before the file is asked, so the user never picks a file that will not be
    // imported.
    if (RefusedWhileEditing(title)) return;
    const QString path = ExistingFile(title, filter);
    if (path.isEmpty()) return;
    // The lambda runs at once so that the ProgressWindow lives only inside it. The window's Step
    // result is handed back to the import on each call.
    const auto report = [&] {
        ProgressWindow window(title, working, kImportProgressAbove);
        return import(path, [&window](qint64 done, qint64 total) { return window.Step(done, total); });
    }();  // the progress window closes before the report shows
    // Only an import that added or updated something refreshes the list and the reminders.
    if (report.added + report.updated > 0) TakeUpImport();
    // The report shows even when nothing came in.
    ShowNotice(tell(report), title, kReportWidth);
}

// A name for a file: what cannot stand in one becomes "-".
QString FileName(QString name, const QString& extension) {
    // Each forbidden character and each control character (below a space) becomes "-". For
    // example, "Fuel/Oil: May" with ".csv" gives "Fuel-Oil- May.csv".
    static const QString kNotInNames = QStringLiteral("/\\:*?\"<>|");
    for (QChar& c : name)
        if (kNotInNames.contains(c) || c < u' ') c = u'-';
    // Trimming comes after the replacement, so a name of spaces only ends up empty and becomes
    // "murvane" plus the extension.
    name = name.trimmed();
    return (name.isEmpty() ? QStringLiteral("murvane") : name) + extension;
}

}  // namespace

// The order must follow the exchange enum (0 to 4), because RunExchangeRow switches on the row
// index.
QStringList ExchangeMenuRows() {
    return {QStringLiteral("Export Events"), QStringLiteral("Import Events"), QStringLiteral("Export VCards"),
            QStringLiteral("Import VCards"), QStringLiteral("Export Expenses")};
}

void RunExchangeRow(int row) {
    switch (row) {
    case exchange::ExportEvents: ExportEventsCommand(); break;
    case exchange::ImportEvents: ImportEventsCommand(); break;
    case exchange::ExportCards: ExportCardsCommand(); break;
    case exchange::ImportCards: ImportCardsCommand(); break;
    case exchange::ExportExpenses: ExportExpensesCommand(); break;
    // Any other row does nothing.
    default: break;
    }
}

void ExportEventsCommand() {
    const QString title = QStringLiteral("Export Events");
    QDate from, to;
    // Event days come from TBL1's FLD2.
    if (!AskDays(QStringLiteral("TBL1"), QStringLiteral("FLD2"), from, to)) return;
    const QString path = NewFile(title, kIcsFilter, QStringLiteral("murvane-events.ics"));
    if (path.isEmpty()) return;
    ShowNotice(ExportEventsIcs(path, from, to).Text(QStringLiteral("Events")), title, kReportWidth);
}

void ImportEventsCommand() {
    // The reader is passed as the import, called with the path and the progress callback.
    ImportFile(QStringLiteral("Import Events"), kIcsFilter, QStringLiteral("Importing Events..."), ImportEventsIcs,
               [](const ExchangeReport& r) { return r.Text(QStringLiteral("Events")); });
}

void ExportCardsCommand() {
    const QString title = QStringLiteral("Export VCards");
    // Cards are exported without asking for days.
    const QString path = NewFile(title, kVcfFilter, QStringLiteral("murvane-cards.vcf"));
    if (path.isEmpty()) return;
    ShowNotice(ExportCardsVcf(path).Text(QStringLiteral("Cards")), title, kReportWidth);
}

void ImportCardsCommand() {
    ImportFile(QStringLiteral("Import VCards"), kVcfFilter, QStringLiteral("Importing Cards..."), ImportCardsVcf,
               [](const CardImportReport& r) { return r.Text(); });
}

void ExportExpensesCommand() {
    QDate from, to;
    // Voucher days come from TBL5's FLD4.
    if (!AskDays(QStringLiteral("TBL5"), QStringLiteral("FLD4"), from, to)) return;
    // The scope is default-built and the base name is "murvane-expenses"; ExportVouchersCommand
    // runs it through FileName, which adds ".csv".
    ExportVouchersCommand({}, from, to, QStringLiteral("murvane-expenses"));
}

void ExportVouchersCommand(const VoucherScope& scope, const QDate& from, const QDate& to, const QString& name) {
    const QString title = QStringLiteral("Export Expenses");
    // The caller's name goes through FileName, so it cannot carry path or control characters into
    // the proposed file name.
    const QString path = NewFile(title, kCsvFilter, FileName(name, QStringLiteral(".csv")));
    if (path.isEmpty()) return;
    ShowNotice(ExportVouchersCsv(path, scope, from, to).Text(QStringLiteral("Vouchers")), title, kReportWidth);
}

}  // namespace mv
