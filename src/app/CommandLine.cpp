/*
 * Runs one command without a window and turns its outcome into the process exit code.
 * RunCommandLine first checks that the options fit together and ends with kUsage on any mismatch.
 * It then resolves the data folder and, except for the agenda, waits for a running calendar to let
 * go of that folder. Next it checks the password and runs exactly one of the exports, imports, the
 * agenda or the sync. Notices and errors go to standard error, and results go to standard output.
 * IsCommandLineRun looks only at argument names to decide whether this path runs instead of the
 * calendar window.
 */
#include "app/CommandLine.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTextStream>
#include <cstdio>
#include <optional>
#include <termios.h>
#include <unistd.h>

#include "base/AppState.h"
#include "base/Clock.h"
#include "core/DataFolder.h"
#include "core/PasswordHash.h"
#include "forms/SingleInstance.h"
#include "interchange/Agenda.h"
#include "interchange/IcsEvents.h"
#include "interchange/VCards.h"
#include "interchange/VoucherCsv.h"
#include "maintenance/SyncAccountStore.h"
#include "maintenance/SyncRunner.h"
#include "storage/SettingsRecord.h"
#include "storage/StorageUi.h"
#include "storage/TBLProc.h"

namespace mv {

namespace {

// Every path that returns from RunCommandLine gives one of these codes, except that help, version
// and unknown options end inside the parser with its own codes.
enum Exit { kDone = 0, kFailed = 1, kStillRunning = 2, kWrongPassword = 3, kUsage = 64 };

// The help and version forms are listed too, so those requests are answered here rather than by
// opening the calendar. Options that only modify a command, such as --data-dir or --wait, do not
// count as a command on their own.
constexpr const char* kCommands[] = {"--export-ics", "--import-ics", "--export-vcf", "--import-vcf", "--export-csv", "--agenda",
                                     "--sync", "--help", "-h", "--help-all", "--version", "-v", "-?"};
constexpr int kDefaultWaitSeconds = 30;
// The upper bound for the DAYS argument of --agenda.
constexpr int kLongestAgenda = 366;

// Storage's notices on standard error; its questions are answered No.
class TerminalStorageUi final : public StorageUi {
public:
    // simplified() folds line breaks and runs of spaces into single spaces, so each notice prints
    // as one prefixed line.
    void Notice(const StorageMessage& m) override {
        std::fprintf(stderr, "murvane: %s\n", qPrintable(m.Text.simplified()));
    }
};

void Say(const QString& text) { std::fprintf(stderr, "murvane: %s\n", qPrintable(text)); }

// Reads one line of standard input as the password. On a terminal it prompts and turns echo off
// for that line only, then restores the saved settings. The newline is printed because the user's
// Enter was not echoed. When input comes from a pipe, it reads without a prompt.
QString ReadPassword() {
    const bool terminal = ::isatty(STDIN_FILENO);
    termios saved{};
    if (terminal) {
        std::fprintf(stderr, "Password: ");
        std::fflush(stderr);
        ::tcgetattr(STDIN_FILENO, &saved);
        termios quiet = saved;
        quiet.c_lflag &= ~static_cast<tcflag_t>(ECHO);
        ::tcsetattr(STDIN_FILENO, TCSANOW, &quiet);
    }
    QTextStream in(stdin);
    const QString entry = in.readLine();
    if (terminal) {
        ::tcsetattr(STDIN_FILENO, TCSANOW, &saved);
        std::fprintf(stderr, "\n");
    }
    return entry;
}

// Has three outcomes. An unset option gives an engaged but invalid QDate, which stands for no
// bound. A valid ISO day is returned as that day. Text that is not a valid day prints a message
// and gives nullopt; for example, "2026-02-30" fails fromString and leads to kUsage.
std::optional<QDate> DateOption(const QCommandLineParser& p, const QString& name) {
    if (!p.isSet(name)) return QDate();
    const QDate d = QDate::fromString(p.value(name), Qt::ISODate);
    if (!d.isValid()) {
        Say(QStringLiteral("--%1 takes a day as YYYY-MM-DD, not \"%2\"").arg(name, p.value(name)));
        return std::nullopt;
    }
    return d;
}

}  // namespace

// Matches both the bare form and the "name=value" form of a command; for example,
// "--export-ics=out.ics" matches "--export-ics".
bool IsCommandLineRun(int argc, char** argv) {
    for (int i = 1; i < argc; ++i)
        for (const char* c : kCommands)
            if (qstrcmp(argv[i], c) == 0 || QByteArray(argv[i]).startsWith(QByteArray(c) + '=')) return true;
    return false;
}

int RunCommandLine(int argc, char** argv) {
    // A core application is enough here because nothing is drawn.
    QCoreApplication app(argc, argv);
    app.setApplicationName("murvane");
    app.setApplicationVersion(MURVANE_VERSION);
    QCommandLineParser p;
    p.setApplicationDescription(
        "Tolvenmark Murvane: a desktop calendar and organiser.\n"
        "Without a command it shows the calendar; a command runs without a window and ends.");
    p.addHelpOption();
    p.addVersionOption();
    p.addOptions({
        {"data-dir", "Keep the data files in DIR.", "DIR"},
        {"export-ics", "Write the events to FILE as iCalendar (all, or those of --from..--to).", "FILE"},
        {"from", "With --export-ics, --export-csv or --agenda: the first day, YYYY-MM-DD.", "DATE"},
        {"to", "With --export-ics or --export-csv: the last day, YYYY-MM-DD.", "DATE"},
        {"import-ics", "Read the events of the iCalendar FILE into the organiser.", "FILE"},
        {"export-vcf", "Write the visiting cards to FILE as vCard.", "FILE"},
        {"export-csv", "Write the expense vouchers (all, or of --ledger or --group; --from..--to) to FILE as CSV.",
         "FILE"},
        {"ledger", "With --export-csv: the vouchers of the ledger NAME.", "NAME"},
        {"group", "With --export-csv: the vouchers of the ledgers of the group NAME.", "NAME"},
        {"import-vcf", "Read the cards of the vCard FILE (versions 2.1 to 4.0) into the organiser.", "FILE"},
        {"agenda", "Print the events and reminders of today, or of the next DAYS days (1 to 366)."},
        {"sync", "Sync the events and the cards with the CalDAV and CardDAV server of the sync account "
                 "(set up in the settings)."},
        {"wait", "How long a command waits for a running calendar to close (default 30).", "SECONDS"},
    });
    p.addPositionalArgument("DAYS", "With --agenda: the number of days.", "[DAYS]");
    p.process(app);  // --help, --version and unknown options end here

    // Exactly one command must be set: zero commands, or two such as --export-ics together with
    // --agenda, give kUsage.
    const int commands = int(p.isSet("export-ics")) + int(p.isSet("import-ics")) + int(p.isSet("export-vcf")) +
                         int(p.isSet("import-vcf")) + int(p.isSet("export-csv")) + int(p.isSet("agenda")) +
                         int(p.isSet("sync"));
    if (commands != 1) {
        Say(QStringLiteral("give one of --export-ics, --import-ics, --export-vcf, --import-vcf, --export-csv, "
                           "--agenda or --sync (see --help)"));
        return kUsage;
    }
    const auto from = DateOption(p, "from"), to = DateOption(p, "to");
    if (!from || !to) return kUsage;
    const bool ranged = p.isSet("export-ics") || p.isSet("export-csv");
    // --to is allowed only with the two exports, while --from is also allowed with --agenda. So
    // "--agenda --from 2026-01-01" passes, but "--agenda --to 2026-01-01" is refused.
    if ((to->isValid() && !ranged) || (from->isValid() && !ranged && !p.isSet("agenda"))) {
        Say(QStringLiteral("--from goes with --export-ics, --export-csv and --agenda, --to with the exports"));
        return kUsage;
    }
    // --ledger and --group are refused without --export-csv, and they are also refused when both
    // are given.
    if ((p.isSet("ledger") || p.isSet("group")) && (!p.isSet("export-csv") || (p.isSet("ledger") && p.isSet("group")))) {
        Say(QStringLiteral("--ledger or --group (one of them) goes with --export-csv"));
        return kUsage;
    }
    if (from->isValid() && to->isValid() && *from > *to) {
        Say(QStringLiteral("--from %1 lies after --to %2").arg(p.value("from"), p.value("to")));
        return kUsage;
    }
    int days = 1;
    const QStringList extra = p.positionalArguments();
    // DAYS is taken only with --agenda, and at most once; the message quotes the last extra
    // argument.
    if (extra.size() > 1 || (!extra.isEmpty() && !p.isSet("agenda"))) {
        Say(QStringLiteral("unexpected argument \"%1\"").arg(extra.last()));
        return kUsage;
    }
    if (!extra.isEmpty()) {
        bool ok = false;
        days = extra.first().toInt(&ok);
        if (!ok || days < 1 || days > kLongestAgenda) {
            Say(QStringLiteral("--agenda takes a number of days from 1 to %1, not \"%2\"")
                    .arg(kLongestAgenda)
                    .arg(extra.first()));
            return kUsage;
        }
    }
    bool waitOk = true;
    // A value that is not a number fails toInt, and negative values are refused. Zero is accepted
    // and means that the command does not wait at all.
    const int waitSeconds = p.isSet("wait") ? p.value("wait").toInt(&waitOk) : kDefaultWaitSeconds;
    if (!waitOk || waitSeconds < 0) {
        Say(QStringLiteral("--wait takes a number of seconds, not \"%1\"").arg(p.value("wait")));
        return kUsage;
    }

    AppState& state = App();
    state.ProgramFolder = ResolveProgramFolder(p.value("data-dir"));
    state.storageUi = std::make_shared<TerminalStorageUi>();
    const QString folder = state.ProgramFolder;
    // An import, or a sync into a fresh folder, makes the organiser.
    if (!p.isSet("import-ics") && !p.isSet("import-vcf") && !p.isSet("sync") &&
        !QFile::exists(folder + QStringLiteral("event.mvf"))) {
        Say(QStringLiteral("no organiser data in %1").arg(QDir::toNativeSeparators(folder)));
        return kFailed;
    }
    // Creates the folder for an import or a sync into a new location; for an existing folder this
    // does nothing.
    QDir().mkpath(folder);

    // The calendar owns its folder while it runs; the agenda only reads.
    SingleInstance instance;
    // The first claim uses no timeout and only detects whether the calendar holds the folder. The
    // second claim waits up to the given seconds. The agenda skips both claims because it only
    // reads.
    if (!p.isSet("agenda") && instance.ClaimForCommand(folder, 0) == FolderClaim::Held) {
        Say(QStringLiteral("the calendar is running on %1; waiting up to %2 s for it to close")
                .arg(QDir::toNativeSeparators(folder))
                .arg(waitSeconds));
        if (instance.ClaimForCommand(folder, waitSeconds * 1000) == FolderClaim::Held) {
            Say(QStringLiteral("the calendar still runs on %1: close it and try again")
                    .arg(QDir::toNativeSeparators(folder)));
            return kStillRunning;
        }
    }

    LoadSettings();
    // The password is asked for only when the settings hold one, and only a Mismatch result stops
    // the run.
    if (!state.Settings.PasswordText.isEmpty() &&
        CheckPassword(state.Settings.PasswordText, ReadPassword()) == PasswordCheck::Mismatch) {
        Say(QStringLiteral("wrong password"));
        return kWrongPassword;
    }

    if (p.isSet("agenda")) {
        auto db = OpenEventDatabase();
        if (!db) return kFailed;
        // The agenda starts on --from when it is given, otherwise on today, and covers DAYS days
        // (1 by default).
        const QDate first = from->isValid() ? *from : TheClock().Today();
        std::fputs(AgendaText(*db, first, days).toUtf8().constData(), stdout);
        return kDone;
    }
    if (p.isSet("sync")) {
        const SyncAccountLoad loaded = LoadSyncAccount();
        if (!loaded.account.IsSet()) {
            // A reason given by LoadSyncAccount is shown in preference to the generic message that
            // no account is set up.
            Say(loaded.failure.isEmpty() ? QStringLiteral("no sync account in %1: set it up in the settings "
                                                          "(\"Sync Account\")")
                                               .arg(QDir::toNativeSeparators(folder))
                                         : loaded.failure.simplified());
            return kFailed;
        }
        // No calendar's thread to wait for: the database turns run here.
        const SyncReport report = TheSyncEngine().synchronise(loaded.account, RunDatabaseTurnHere, nullptr);
        if (!report.Ok()) {
            Say(report.Text().simplified());
            return kFailed;
        }
        std::printf("%s\n", qPrintable(report.Text()));
        return kDone;
    }
    if (p.isSet("import-vcf")) {
        const CardImportReport cards = ImportCardsVcf(p.value("import-vcf"));
        if (cards.outcome != CardImportReport::Outcome::Done) {
            Say(cards.Text().simplified());
            return kFailed;
        }
        std::printf("%s\n", qPrintable(cards.Text()));
        return kDone;
    }
    if (p.isSet("export-csv")) {
        VoucherScope scope;
        if (p.isSet("ledger") || p.isSet("group")) {
            scope.kind = p.isSet("ledger") ? VoucherScope::Kind::Ledger : VoucherScope::Kind::Group;
            const QString name = p.value(p.isSet("ledger") ? "ledger" : "group");
            auto db = OpenEventDatabase();
            // A database that cannot be opened and an unknown name both leave the key at 0, so
            // both end in the same "no ledger named" failure.
            scope.key = db ? BookKeyByName(*db, scope.kind, name) : 0;
            if (scope.key == 0) {
                Say(QStringLiteral("no %1 named \"%2\"").arg(p.isSet("ledger") ? "ledger" : "group", name));
                return kFailed;
            }
        }
        // An unset --from or --to reaches the export as an invalid QDate.
        const ExchangeReport vouchers = ExportVouchersCsv(p.value("export-csv"), scope, *from, *to);
        if (!vouchers.Ok()) {
            Say(vouchers.failure.simplified());
            return kFailed;
        }
        std::printf("%s\n", qPrintable(vouchers.Text(QStringLiteral("Vouchers"))));
        return kDone;
    }
    // The three remaining commands share one report and one failure path; only the label of the
    // count differs between cards and events.
    const bool vcf = p.isSet("export-vcf");
    const ExchangeReport report = vcf                    ? ExportCardsVcf(p.value("export-vcf"))
                                  : p.isSet("export-ics") ? ExportEventsIcs(p.value("export-ics"), *from, *to)
                                                          : ImportEventsIcs(p.value("import-ics"));
    if (!report.Ok()) {
        Say(report.failure.simplified());
        return kFailed;
    }
    std::printf("%s\n", qPrintable(report.Text(vcf ? QStringLiteral("Cards") : QStringLiteral("Events"))));
    return kDone;
}

}  // namespace mv
