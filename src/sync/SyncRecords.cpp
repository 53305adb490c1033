/*
 * Gives the merge its two RecordKind objects: Events on TBL1 and Cards on TBL3. Each reads and
 * writes its table through a Recordset found by the FLD1 key, hashes its content fields, and turns
 * a record into an iCalendar or vCard resource and back through the interchange code. Write and
 * RemoveFrom serve both kinds. RevisionTime takes a resource's change time, so that two copies can
 * be weighed against each other. EventKind and CardKind each hand out one object, made on the
 * first call.
 */
#include "sync/SyncRecords.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QRegularExpression>
#include <QTimeZone>

#include "interchange/CardImport.h"
#include "interchange/IcsEvents.h"
#include "storage/Database.h"
#include "storage/EventUids.h"
#include "storage/StoredForms.h"
#include "sync/DavXml.h"

namespace mv {

namespace {

// A SHA-1 in hex of the fields joined by one fixed separator; the sync state compares it with the
// stored hash, so adding, dropping or reordering fields makes every synced record read as changed.
QByteArray HashOf(const QStringList& fields) {
    return QCryptographicHash::hash(fields.join(QChar(0x1F)).toUtf8(), QCryptographicHash::Sha1).toHex();
}

// A revision time of the text, "20261213T102528Z" or "2026-12-13T10:25:28Z"
// (UTC), or without the Z a local time: of the first of the names it has.
QDateTime RevisionTime(const QByteArray& data, const QStringList& names) {
    // Captures the name, any parameters, the digits with their dashes and colons, and an optional
    // Z. The multiline option anchors each property line, and case is ignored, so "dtstamp:"
    // matches too.
    static const QRegularExpression line(
        QStringLiteral("^(LAST-MODIFIED|DTSTAMP|REV)(;[^:\\r\\n]*)?:([-0-9T:]+)(Z?)\\s*$"),
        QRegularExpression::MultilineOption | QRegularExpression::CaseInsensitiveOption);
    QHash<QString, QDateTime> found;
    for (auto it = line.globalMatch(QString::fromUtf8(data)); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        // Dropping dashes and colons lets both forms parse with one format: "2026-12-13T10:25:28Z"
        // becomes "20261213T102528", and the Z then makes it UTC; without a Z it stays local until
        // toUTC converts it.
        QDateTime at = QDateTime::fromString(m.captured(3).remove(u'-').remove(u':'), QStringLiteral("yyyyMMdd'T'HHmmss"));
        if (!m.captured(4).isEmpty()) at.setTimeZone(QTimeZone::utc());
        const QString name = m.captured(1).toUpper();
        // Only the first valid line of each name is kept; a later line of the same name is
        // ignored.
        if (at.isValid() && !found.contains(name)) found.insert(name, at.toUTC());
    }
    // Names are tried in the caller's order, so for events LAST-MODIFIED wins over DTSTAMP when
    // both are present; with neither, the time is invalid.
    for (const QString& name : names)
        if (found.contains(name)) return found.value(name);
    return {};
}

// Stands a table recordset on the record of the key; false when there is none.
bool Find(Recordset& table, qint32 key) {
    table.Seek(QStringLiteral("="), key);
    return !table.NoMatch();
}

// Adds a record (its key the next free one) or edits the one of `key`, and
// writes its fields; the key written, 0 on failure.
template <typename Fields>
qint32 Write(Database& db, const QString& name, qint32 key, Fields fields) {
    auto table = db.OpenRecordset(name);
    if (!table) return 0;
    // A new record takes one more than the FLD1 of the record MoveLast reaches (41 gives 42), or 1
    // when the table is empty.
    if (key == 0) {
        table->MoveLast();
        key = table->Eof() ? 1 : table->Field(QStringLiteral("FLD1")).toInt() + 1;
        if (!table->AddNew() || !table->SetField(QStringLiteral("FLD1"), key)) return 0;
    } else if (!Find(*table, key) || !table->Edit()) {
        return 0;
    }
    // When a field write or Update fails, the pending add or edit is cancelled, so no half-written
    // record stays and 0 is returned.
    if (!fields(*table) || !table->Update()) {
        table->CancelUpdate();
        return 0;
    }
    return key;
}

// True when the record was deleted or was not there at all; false only when the table cannot be
// opened or Delete fails.
bool RemoveFrom(Database& db, const QString& name, qint32 key) {
    auto table = db.OpenRecordset(name);
    return table && (!Find(*table, key) || table->Delete());
}

class Events final : public RecordKind {
public:
    QString Table() const override { return QStringLiteral("TBL1"); }
    QString Things() const override { return QStringLiteral("Events"); }
    QByteArray ContentType() const override { return "text/calendar; charset=utf-8"; }
    QString Extension() const override { return QStringLiteral(".ics"); }
    const char* Namespace() const override { return "urn:ietf:params:xml:ns:caldav"; }
    const char* Multiget() const override { return "calendar-multiget"; }
    const char* DataProperty() const override { return "calendar-data"; }

    std::vector<SyncItem> ReadAll(Database& db) const override {
        const QHash<qint32, QString> uids = StoredEventUids(db);
        std::vector<SyncItem> items;
        for (EventRecord& e : ReadEvents(db)) {
            const qint32 key = e.key;
            items.push_back({key, uids.value(key), std::move(e), {}});
        }
        return items;
    }
    bool Read(Database& db, qint32 key, SyncItem& item) const override {
        auto table = db.OpenRecordset(Table());
        if (!table || !Find(*table, key)) return false;
        item.key = key;
        item.event = CurrentEvent(*table);
        return true;
    }
    // Rereads after writing, so the item holds the fields as the table keeps them rather than as
    // they were handed in.
    bool Store(Database& db, SyncItem& item) const override {
        const qint32 key =
            Write(db, Table(), item.key, [&](Recordset& rs) { return SetEventFields(rs, item.event); });
        return key != 0 && Read(db, key, item);
    }
    bool Remove(Database& db, qint32 key) const override { return RemoveFrom(db, Table(), key); }
    bool KeepUid(Database& db, qint32 key, const QString& uid) const override {
        return EnsureEventUidTable(db) && StoreEventUid(db, key, uid);
    }
    // Only content fields go in, and the key and UID stay out, so the same event under another key
    // hashes alike.
    QByteArray Hash(const SyncItem& item) const override {
        const EventRecord& e = item.event;
        return HashOf({StoredDayText(e.day), StoredTimeText(e.time), e.text, QString::number(e.type),
                       QString::number(e.off), e.sound, e.picture});
    }
    QByteArray ToResource(const SyncItem& item) const override {
        // Key 1 pairs the copy with the one UID entry {1, uid} given to EventsToIcs.
        EventRecord e = item.event;
        e.key = 1;
        // The stamp is when the event was last changed: the other side's merge weighs it.
        return EventsToIcs({e}, {{1, item.uid}},
                           item.revised.isValid() ? item.revised : QDateTime::currentDateTimeUtc());
    }
    // Only the first event of the text is taken; false when the text does not parse or holds no
    // event.
    bool FromResource(const QByteArray& data, SyncItem& item) const override {
        std::vector<IcsEvent> events;
        ExchangeReport notes;
        // A repeating event's changed occurrences travel beside it and are not kept.
        if (!ParseIcs(data, events, notes) || events.empty()) return false;
        item.uid = events.front().uid;
        item.event = events.front().event;
        // The event's own, not a time zone's.
        item.revised = RevisionTime(data.mid(data.indexOf("BEGIN:VEVENT")),
                                    {QStringLiteral("LAST-MODIFIED"), QStringLiteral("DTSTAMP")});
        return true;
    }
};

class Cards final : public RecordKind {
public:
    QString Table() const override { return QStringLiteral("TBL3"); }
    QString Things() const override { return QStringLiteral("Cards"); }
    QByteArray ContentType() const override { return "text/vcard; charset=utf-8"; }
    QString Extension() const override { return QStringLiteral(".vcf"); }
    const char* Namespace() const override { return "urn:ietf:params:xml:ns:carddav"; }
    const char* Multiget() const override { return "addressbook-multiget"; }
    const char* DataProperty() const override { return "address-data"; }

    // Read from a snapshot of TBL3. Cards keep no UID in their table, so every item here has an
    // empty uid.
    std::vector<SyncItem> ReadAll(Database& db) const override {
        std::vector<SyncItem> items;
        auto rows = db.OpenQuery(QStringLiteral("SELECT FLD1, FLD2, FLD3, FLD4 FROM TBL3"), {}, dbOpenSnapshot);
        for (; rows && !rows->Eof(); rows->MoveNext())
            items.push_back({rows->Field(QStringLiteral("FLD1")).toInt(), {}, {}, Current(*rows)});
        return items;
    }
    bool Read(Database& db, qint32 key, SyncItem& item) const override {
        auto table = db.OpenRecordset(Table());
        if (!table || !Find(*table, key)) return false;
        item.key = key;
        item.card = Current(*table);
        return true;
    }
    bool Store(Database& db, SyncItem& item) const override {
        // CardEntryForStore shapes the name, text and image first; FLD3 gets the entry's phone,
        // and FLD4 gets the image through MediaPathForStore.
        const CardEntry kept = CardEntryForStore({item.card.name, item.card.text, item.card.image});
        const qint32 key = Write(db, Table(), item.key, [&](Recordset& rs) {
            return rs.SetField(QStringLiteral("FLD2"), kept.name) && rs.SetField(QStringLiteral("FLD3"), kept.phone) &&
                   rs.SetField(QStringLiteral("FLD4"), MediaPathForStore(kept.image));
        });
        return key != 0 && Read(db, key, item);
    }
    bool Remove(Database& db, qint32 key) const override { return RemoveFrom(db, Table(), key); }
    bool KeepUid(Database&, qint32, const QString&) const override { return true; }  // in the sync state alone
    QByteArray Hash(const SyncItem& item) const override {
        // The three stored fields only; the key and UID stay out of the hash.
        return HashOf({item.card.name, item.card.text, item.card.image});
    }
    QByteArray ToResource(const SyncItem& item) const override {
        return CardToVcf(item.card, item.uid, item.revised.isValid() ? item.revised : QDateTime::currentDateTimeUtc());
    }
    bool FromResource(const QByteArray& data, SyncItem& item) const override {
        std::vector<CardEntry> cards;
        if (ParseVcf(data, cards) != CardImportReport::Outcome::Done || cards.empty()) return false;
        // The UID comes from the whole text through VcfUid, apart from the parsed entries, and
        // only the first card is kept.
        item.uid = VcfUid(data);
        item.card = {cards.front().name, cards.front().phone, cards.front().image};
        // A card's change time comes from its REV line alone.
        item.revised = RevisionTime(data, {QStringLiteral("REV")});
        return true;
    }

private:
    // Reads FLD2, FLD3 and FLD4 into name, text and image in CardRecord's member order; used for
    // query rows and table records alike.
    static CardRecord Current(const Recordset& rs) {
        return {rs.Field(QStringLiteral("FLD2")).toString(), rs.Field(QStringLiteral("FLD3")).toString(),
                rs.Field(QStringLiteral("FLD4")).toString()};
    }
};

}  // namespace

// Each kind is one object, made on the first call and kept until exit, so the returned reference
// stays valid.
const RecordKind& EventKind() {
    static const Events kind;
    return kind;
}

const RecordKind& CardKind() {
    static const Cards kind;
    return kind;
}

}  // namespace mv
