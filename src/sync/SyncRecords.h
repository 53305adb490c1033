#pragma once
// The two kinds of record that travel, each one resource on the server: an
// event (TBL1) as an iCalendar object of one VEVENT, a visiting card (TBL3)
// as a vCard, both through the interchange code. A kind reads, hashes,
// stores and removes its records; the merge knows nothing of their fields.

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <vector>

#include "interchange/EventRecords.h"
#include "interchange/VCards.h"

namespace mv {

class Database;

// One record as it travels.
struct SyncItem {
    qint32 key = 0;    // here; 0 for one not stored here
    QString uid;
    EventRecord event;  // an event's fields
    CardRecord card;    // a card's fields
    // When the content was last changed, as the resource says (by its
    // writer's clock); invalid when unknown. Written out when valid.
    QDateTime revised;
};

class RecordKind {
public:
    virtual ~RecordKind() = default;
    virtual QString Table() const = 0;           // "TBL1"
    virtual QString Things() const = 0;          // "Events", for the user
    virtual QByteArray ContentType() const = 0;  // of a resource
    virtual QString Extension() const = 0;       // of a resource's name (".ics")
    virtual const char* Namespace() const = 0;   // of the multiget report and its data
    virtual const char* Multiget() const = 0;    // "calendar-multiget"
    virtual const char* DataProperty() const = 0;  // "calendar-data"

    // Every record here, with its UID where it keeps one.
    virtual std::vector<SyncItem> ReadAll(Database& db) const = 0;
    // The record of that key; false when there is none.
    virtual bool Read(Database& db, qint32 key, SyncItem& item) const = 0;
    // Adds the item (key 0) or writes it over its record; then holds the
    // record as stored. False (nothing kept) when it cannot be stored.
    virtual bool Store(Database& db, SyncItem& item) const = 0;
    virtual bool Remove(Database& db, qint32 key) const = 0;
    // Keeps the UID for the record, where the kind keeps UIDs beside its records.
    virtual bool KeepUid(Database& db, qint32 key, const QString& uid) const = 0;
    // The content, whatever the key and UID.
    virtual QByteArray Hash(const SyncItem& item) const = 0;
    virtual QByteArray ToResource(const SyncItem& item) const = 0;
    // The UID and content of a resource; false when it holds nothing of this kind.
    virtual bool FromResource(const QByteArray& data, SyncItem& item) const = 0;
};

const RecordKind& EventKind();
const RecordKind& CardKind();

}  // namespace mv
