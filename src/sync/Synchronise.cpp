// One sync of the account: the events with its calendar, then the cards
// with its address book, and what travelled in one line.
#include "sync/CollectionSync.h"
#include "sync/DavClient.h"
#include "sync/Sync.h"
#include "sync/SyncRecords.h"

namespace mv {

SyncReport Synchronise(const SyncAccount& account, const DatabaseTurn& turn, const std::atomic_bool* cancel) {
    SyncReport report;
    if (!account.IsSet()) {
        report.failure = QStringLiteral("No Sync Account Is Set Up.");
        return report;
    }
    if (account.calendar.isEmpty() && account.addressBook.isEmpty()) {
        report.failure = QStringLiteral("No Calendar Or Address Book Is Chosen For The Sync.");
        return report;
    }
    DavClient client(account);
    // A failed calendar sync returns at once and the cards are not tried; both syncs add their
    // counts into the one report.
    if (!account.calendar.isEmpty() && !SyncCollection(client, EventKind(), account.calendar, turn, cancel, report))
        return report;
    // The card sync's result is not checked, since any failure it has is already in report.
    if (!account.addressBook.isEmpty())
        SyncCollection(client, CardKind(), account.addressBook, turn, cancel, report);
    return report;
}

QString SyncReport::Text() const {
    QStringList done;
    // Adds "n one" or "n many" and leaves out a zero count; for example sent 2 and removedHere 1
    // give "Sync Done: 2 Records Sent, 1 Removed Here."
    const auto add = [&](int n, const char* one, const char* many) {
        if (n > 0) done << QStringLiteral("%1 %2").arg(n).arg(QLatin1String(n == 1 ? one : many));
    };
    add(sent, "Record Sent", "Records Sent");
    add(received, "Record Received", "Records Received");
    add(removedThere, "Removed On The Server", "Removed On The Server");
    add(removedHere, "Removed Here", "Removed Here");
    add(conflicts, "Changed On Both Sides (Both Copies Kept)", "Changed On Both Sides (Both Copies Kept)");
    // A failure with no counts says that nothing was changed; with counts, it lists what was done
    // before the stop.
    if (!Ok())
        return done.isEmpty() ? QStringLiteral("Sync Failed: %1 Nothing Was Changed.").arg(failure)
                              : QStringLiteral("Sync Stopped: %1 Done Before: %2.").arg(failure, done.join(QStringLiteral(", ")));
    return done.isEmpty() ? QStringLiteral("Sync Done: Nothing Changed On Either Side.")
                          : QStringLiteral("Sync Done: %1.").arg(done.join(QStringLiteral(", ")));
}

}  // namespace mv
