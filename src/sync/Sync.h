#pragma once
// Events and cards kept in step with the user's own CalDAV and CardDAV
// server. We speak the standard to a server the user already has; nothing
// here is a server. One account: the server's address, the user, the
// password, and the one calendar and one address book chosen from what the
// server lists.
//
// Both calls block on the network and belong on a worker thread. The
// database is never touched from that thread: each batch of changes is
// handed to `DatabaseTurn`, which runs it where the database lives (the
// calendar's thread in the program, the caller's own thread on the command
// line) and waits for it.
//
//     SyncReport r = Synchronise(account, RunHere);
//     if (!r.Ok()) Notice(r.failure);

#include <QByteArray>
#include <QList>
#include <QString>
#include <QUrl>
#include <atomic>
#include <functional>

namespace mv {

class Database;

struct SyncAccount {
    QUrl server;     // as the user typed it; the collections are found from it
    QString user;
    QString password;            // held in memory only, never written beside the rest
    QUrl calendar;               // the chosen calendar collection; empty: events are not synced
    QUrl addressBook;            // the chosen address book; empty: cards are not synced
    QByteArray trustedCertificate;  // SHA-256 (hex) of the one self-signed certificate the user accepted
    int intervalMinutes = 0;     // 0: only at start-up and on demand
    bool IsSet() const { return server.isValid() && !server.isEmpty(); }
};

struct DavCollection {
    QUrl url;
    QString name;  // the display name the server gives, else the last part of the path
};

// What the server lists for the account, or why it could not be asked.
struct SyncDiscovery {
    QString failure;  // empty when the server answered
    QList<DavCollection> calendars, addressBooks;
    // The SHA-256 (hex, lower case) of a certificate the server showed that
    // is not trusted; the settings show it so the user may accept it.
    QByteArray untrustedCertificate;
    bool Ok() const { return failure.isEmpty(); }
};

struct SyncReport {
    QString failure;  // why the sync stopped; nothing was changed on our side that is not complete
    int sent = 0, received = 0;                  // records written there and here
    int removedThere = 0, removedHere = 0;       // deletions that travelled
    int conflicts = 0;                           // records changed on both sides; the loser kept as a copy
    QByteArray untrustedCertificate;             // as in SyncDiscovery
    bool Ok() const { return failure.isEmpty(); }
    // One line for the user: what travelled, or why nothing did.
    QString Text() const;
};

// Runs `work` with the organiser's database on the thread that owns it and
// returns its result; false when the database could not be had.
using DatabaseTurn = std::function<bool(const std::function<bool(Database&)>& work)>;

// Finds the principal (RFC 6764 well-known addresses, then PROPFIND) and
// lists its calendars and address books.
SyncDiscovery DiscoverCollections(const SyncAccount& account);

// One two-way sync of the events with the account's calendar and the cards
// with its address book. `cancel` set stops it between batches; what was
// applied stays applied, whole.
SyncReport Synchronise(const SyncAccount& account, const DatabaseTurn& turn,
                       const std::atomic_bool* cancel = nullptr);

}  // namespace mv
