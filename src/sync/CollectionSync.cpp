#include "sync/CollectionSync.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QTimeZone>
#include <QRegularExpression>
#include <QUuid>
#include <QXmlStreamWriter>

#include "storage/Database.h"
#include "storage/EventUids.h"
#include "sync/DavClient.h"
#include "sync/DavXml.h"
#include "sync/SyncRecords.h"
#include "sync/SyncState.h"

namespace mv {

namespace {

const QString kEtag = DavName(kDav, "getetag");
const QString kCtag = DavName(kCalendarServer, "getctag");
// A write the server took without saying its ETag: the next listing fetches it again.
const QByteArray kUnknownEtag = "?";

// A member as the server lists it.
struct Listed {
    QString href;
    QByteArray etag;
};

// What changed there since the last sync.
struct RemoteChanges {
    QList<Listed> changed;  // new or changed members
    QStringList gone;       // members removed there
    CollectionMark mark;    // kept once all of it is applied
};

// A resource fetched: its data, or `found` false when it is gone.
struct Fetched {
    QString href;
    QByteArray etag;
    QByteArray data;
    bool found = false;
};

// What a batch did, counted into the report once its transaction is written.
struct Counts {
    int sent = 0, received = 0, removedThere = 0, removedHere = 0, conflicts = 0;
    void AddTo(SyncReport& r) const {
        r.sent += sent;
        r.received += received;
        r.removedThere += removedThere;
        r.removedHere += removedHere;
        r.conflicts += conflicts;
    }
};

class Run {
public:
    Run(DavClient& client, const RecordKind& kind, const QUrl& collection, const DatabaseTurn& turn,
        const std::atomic_bool* cancel, SyncReport& report)
        : client_(client), kind_(kind), collection_(collection), turn_(turn), cancel_(cancel), report_(report) {
        if (!collection_.path().endsWith(u'/')) collection_.setPath(collection_.path() + u'/');
        base_ = collection_.path(QUrl::FullyDecoded);
        key_ = collection_.toString(QUrl::FullyEncoded);
    }

    bool Go() {
        if (!Prepare()) return false;
        RemoteChanges remote;
        if (!AskServer(remote)) return false;
        for (qsizetype at = 0; at < remote.changed.size(); at += kSyncBatch) {
            if (Cancelled()) return false;
            QStringList hrefs;
            for (const Listed& l : remote.changed.mid(at, kSyncBatch)) hrefs << l.href;
            QList<Fetched> fetched;
            if (!Fetch(hrefs, fetched) || !Apply(fetched)) return false;
        }
        if (Cancelled()) return false;
        QList<Fetched> gone;
        for (const QString& href : remote.gone) gone << Fetched{href, {}, {}, false};
        if (!Apply(gone, &remote.mark)) return false;
        // Conflicts met while sending are merged and sent again once.
        for (int round = 0; round < 2; ++round) {
            bool again = false;
            if (!SendLocal(again)) return false;
            if (!again) break;
        }
        return true;
    }

private:
    bool Fail(const QString& why) {
        if (report_.failure.isEmpty()) report_.failure = why;
        return false;
    }
    bool Fail(const DavReply& reply, const QString& what) {
        report_.untrustedCertificate = reply.untrustedCertificate;
        return Fail(DavFailure(reply, what));
    }
    bool Cancelled() {
        if (!cancel_ || !cancel_->load()) return false;
        Fail(QStringLiteral("The Sync Was Stopped."));
        return true;
    }
    QString Reading() const { return QStringLiteral("Reading The ") + kind_.Things(); }

    // One transaction on the database; false after the failure is noted.
    bool Turn(const std::function<bool(Database&)>& work) {
        const bool done = turn_([&](Database& db) {
            if (!db.BeginTrans()) return false;
            if (!work(db)) {
                db.Rollback();
                return false;
            }
            return db.CommitTrans();
        });
        return done || Fail(QStringLiteral("Could Not Store The %1; Nothing Of This Batch Was Changed.").arg(kind_.Things()));
    }

    // The server's path of a member, decoded; empty for the collection itself or another collection.
    QString PathOf(const QString& href) const {
        const QString path = collection_.resolved(QUrl(href)).path(QUrl::FullyDecoded);
        return path == base_ || path.endsWith(u'/') ? QString() : path;
    }
    QUrl UrlOf(const QString& path) const {
        QUrl url = collection_;
        url.setPath(path, QUrl::DecodedMode);
        return url;
    }

    bool Prepare() {
        return Turn([&](Database& db) {
            if (!EnsureSyncTables(db, kind_.Table()) || !ForgetOtherCollections(db, kind_.Table(), key_)) return false;
            items_ = SyncedItems(db, key_);
            mark_ = StoredMark(db, key_);
            if (kind_.Table() == u"TBL1") {
                const QHash<qint32, QString> uids = StoredEventUids(db);
                for (auto it = uids.begin(); it != uids.end(); ++it) keyOfUid_.insert(it.value(), it.key());
            }
            return true;
        });
    }

    // ---- What changed there ----

    bool AskServer(RemoteChanges& remote) {
        int status = 0;
        if (AskChanges(mark_.token, remote, status)) return true;
        if (!report_.failure.isEmpty()) return false;
        // A token the server no longer knows: everything is listed again.
        if (!mark_.token.isEmpty() && (status == 403 || status == 409 || status == 400)) {
            remote = {};
            if (AskChanges(QString(), remote, status)) return true;
            if (!report_.failure.isEmpty()) return false;
        }
        return ListEtags(remote);
    }

    // The sync-collection report; false with no failure when the server does not offer it.
    bool AskChanges(const QString& token, RemoteChanges& remote, int& status) {
        QByteArray body;
        QXmlStreamWriter xml(&body);
        xml.writeStartDocument();
        xml.writeNamespace(QStringLiteral("DAV:"), QStringLiteral("d"));
        xml.writeStartElement(QStringLiteral("DAV:"), QStringLiteral("sync-collection"));
        xml.writeTextElement(QStringLiteral("DAV:"), QStringLiteral("sync-token"), token);
        xml.writeTextElement(QStringLiteral("DAV:"), QStringLiteral("sync-level"), QStringLiteral("1"));
        xml.writeStartElement(QStringLiteral("DAV:"), QStringLiteral("prop"));
        xml.writeEmptyElement(QStringLiteral("DAV:"), QStringLiteral("getetag"));
        xml.writeEndElement();
        xml.writeEndElement();
        xml.writeEndDocument();
        const DavReply reply = client_.Xml("REPORT", collection_, body, 0);
        status = reply.status;
        Multistatus answer;
        if (reply.status == 207 && ParseMultistatus(reply.body, answer) && !answer.syncToken.isEmpty()) {
            QSet<QString> listed;
            for (const DavResponse& r : answer.responses) {
                const QString path = PathOf(r.href);
                if (path.isEmpty()) continue;
                if (r.status == 404) {
                    remote.gone << path;
                    continue;
                }
                listed.insert(path);
                Note(path, r.Prop(kEtag).toUtf8(), remote);
            }
            // From no token the report lists every member: what we synced and it lacks is gone.
            if (token.isEmpty()) Missing(listed, remote);
            remote.mark = {answer.syncToken, QString()};
            return true;
        }
        if (!reply.Answered() || reply.status == 401) return Fail(reply, Reading());
        return false;
    }

    bool ListEtags(RemoteChanges& remote) {
        const DavReply tag = client_.Xml("PROPFIND", collection_, PropfindBody({kCtag}), 0);
        Multistatus tagged;
        if (!tag.Success() || !ParseMultistatus(tag.body, tagged)) return Fail(tag, Reading());
        const QString ctag = tagged.responses.isEmpty() ? QString() : tagged.responses.first().Prop(kCtag);
        remote.mark = {QString(), ctag};
        if (!ctag.isEmpty() && ctag == mark_.ctag) return true;  // nothing changed there
        const DavReply reply =
            client_.Xml("PROPFIND", collection_, PropfindBody({kEtag, DavName(kDav, "resourcetype")}), 1);
        Multistatus answer;
        if (!reply.Success() || !ParseMultistatus(reply.body, answer)) return Fail(reply, Reading());
        QSet<QString> listed;
        for (const DavResponse& r : answer.responses) {
            const QString path = PathOf(r.href);
            if (path.isEmpty() || r.types.contains(DavName(kDav, "collection"))) continue;
            listed.insert(path);
            Note(path, r.Prop(kEtag).toUtf8(), remote);
        }
        Missing(listed, remote);
        return true;
    }

    // A member listed with its ETag: changed unless it is the one we hold.
    void Note(const QString& path, const QByteArray& etag, RemoteChanges& remote) const {
        const auto it = items_.constFind(path);
        if (it == items_.constEnd() || etag.isEmpty() || it->etag != etag) remote.changed << Listed{path, etag};
    }
    void Missing(const QSet<QString>& listed, RemoteChanges& remote) const {
        for (auto it = items_.constBegin(); it != items_.constEnd(); ++it)
            if (!listed.contains(it.key())) remote.gone << it.key();
    }

    // ---- Fetching and merging ----

    bool Fetch(const QStringList& paths, QList<Fetched>& fetched) {
        QByteArray body;
        QXmlStreamWriter xml(&body);
        const QString ns = QString::fromLatin1(kind_.Namespace());
        xml.writeStartDocument();
        xml.writeNamespace(QStringLiteral("DAV:"), QStringLiteral("d"));
        xml.writeNamespace(ns, QStringLiteral("c"));
        xml.writeStartElement(ns, QString::fromLatin1(kind_.Multiget()));
        xml.writeStartElement(QStringLiteral("DAV:"), QStringLiteral("prop"));
        xml.writeEmptyElement(QStringLiteral("DAV:"), QStringLiteral("getetag"));
        xml.writeEmptyElement(ns, QString::fromLatin1(kind_.DataProperty()));
        xml.writeEndElement();
        for (const QString& path : paths)
            xml.writeTextElement(QStringLiteral("DAV:"), QStringLiteral("href"), UrlOf(path).path(QUrl::FullyEncoded));
        xml.writeEndElement();
        xml.writeEndDocument();
        const DavReply reply = client_.Xml("REPORT", collection_, body, 1);
        Multistatus answer;
        if (reply.status != 207 || !ParseMultistatus(reply.body, answer)) return Fail(reply, Reading());
        const QString data = u'{' + ns + u'}' + QString::fromLatin1(kind_.DataProperty());
        QSet<QString> answered;
        for (const DavResponse& r : answer.responses) {
            const QString path = PathOf(r.href);
            if (path.isEmpty() || answered.contains(path)) continue;
            answered.insert(path);
            const bool found = r.status != 404 && r.props.contains(data);
            fetched << Fetched{path, r.Prop(kEtag).toUtf8(), r.Prop(data).toUtf8(), found};
        }
        // A member asked for and not answered is gone.
        for (const QString& path : paths)
            if (!answered.contains(path)) fetched << Fetched{path, {}, {}, false};
        return true;
    }

    // Merges the fetched resources in one transaction, and keeps the mark with them when given.
    bool Apply(const QList<Fetched>& fetched, const CollectionMark* mark = nullptr) {
        Batch b = Begin();
        const bool done = Turn([&](Database& db) {
            for (const Fetched& f : fetched)
                if (!(f.found ? Merge(db, f, b) : GoneThere(db, f.href, b))) return false;
            return !mark || StoreMark(db, key_, *mark);
        });
        return done && TakeUp(b);
    }

    // The state a batch changes, taken up once its transaction is written.
    struct Batch {
        QHash<QString, SyncedItem> items;
        QHash<QString, qint32> keyOfUid;
        QSet<qint32> linked;  // the records that stand for a resource
        Counts counts;
    };

    Batch Begin() const {
        Batch b{items_, keyOfUid_, {}, {}};
        for (const SyncedItem& row : b.items)
            if (row.record > 0) b.linked.insert(row.record);
        return b;
    }
    bool TakeUp(Batch& b) {
        items_ = std::move(b.items);
        keyOfUid_ = std::move(b.keyOfUid);
        b.counts.AddTo(report_);
        return true;
    }

    bool Keep(Database& db, const SyncedItem& item, Batch& b) {
        b.items.insert(item.href, item);
        if (item.record > 0) b.linked.insert(item.record);
        return StoreSynced(db, kind_.Table(), key_, item);
    }
    bool Forget(Database& db, const QString& href, Batch& b) {
        b.items.remove(href);
        return ForgetSynced(db, key_, href);
    }
    // Stores the item as a record (a new one for key 0) and keeps its UID.
    bool StoreRecord(Database& db, SyncItem& item, Batch& b) {
        if (!kind_.Store(db, item)) return false;
        if (item.uid.isEmpty()) return true;
        b.keyOfUid.insert(item.uid, item.key);
        return kind_.KeepUid(db, item.key, item.uid);
    }
    // A copy of the item as a new record with no UID: the next send gives it one.
    bool StoreCopy(Database& db, SyncItem item) {
        item.key = 0;
        item.uid.clear();
        return kind_.Store(db, item);
    }

    bool Merge(Database& db, const Fetched& f, Batch& b) {
        SyncItem remote;
        SyncedItem row = b.items.value(f.href, SyncedItem{f.href, {}, {}, kNotKept, {}, 0});
        row.etag = f.etag.isEmpty() ? kUnknownEtag : f.etag;
        if (!kind_.FromResource(f.data, remote)) {
            // Nothing this organiser keeps (a task, a damaged file): left there as it is. A
            // record of ours that it stood for goes out again as a new resource.
            b.linked.remove(row.record);
            row.record = kNotKept;
            row.hash.clear();
            return Keep(db, row, b);
        }
        row.uid = remote.uid;
        const QByteArray theirs = kind_.Hash(remote);
        SyncItem local;
        bool here = row.record > 0 && kind_.Read(db, row.record, local);
        if (row.record <= 0 && !remote.uid.isEmpty()) {
            // The same UID kept here and not yet synced with this collection (an earlier import).
            const qint32 key = b.keyOfUid.value(remote.uid, 0);
            if (key > 0 && !b.linked.contains(key) && kind_.Read(db, key, local)) {
                here = true;
                row.record = key;
                row.hash.clear();  // never synced: a difference is a conflict
                row.changed = 0;
            }
        }
        if (!here) {
            // New there, or changed there and deleted here: the change outweighs the deletion.
            remote.key = 0;
            if (!StoreRecord(db, remote, b)) return false;
            ++b.counts.received;
            return Keep(db, SyncedItem{f.href, row.etag, remote.uid, remote.key, kind_.Hash(remote), 0}, b);
        }
        const QByteArray ours = kind_.Hash(local);
        if (ours == theirs) {  // the same on both sides
            row.hash = ours;
            row.changed = 0;
            return Keep(db, row, b);
        }
        if (ours != row.hash) {
            ++b.counts.conflicts;
            // Ours wins only when it was changed here after the server's copy says it was revised.
            const bool oursNewer = row.changed > 0 && remote.revised.isValid() &&
                                   row.changed > remote.revised.toSecsSinceEpoch();
            if (oursNewer) {
                // Theirs is kept as a new record; ours goes out over it with If-Match on this ETag.
                ++b.counts.received;
                return StoreCopy(db, remote) && Keep(db, row, b);
            }
            if (!StoreCopy(db, local)) return false;
        }
        remote.key = local.key;
        if (!StoreRecord(db, remote, b)) return false;
        ++b.counts.received;
        row.hash = kind_.Hash(remote);
        row.changed = 0;
        return Keep(db, row, b);
    }

    // The member is gone there: its record goes here too, unless it was changed here.
    bool GoneThere(Database& db, const QString& href, Batch& b) {
        const auto it = b.items.constFind(href);
        if (it == b.items.constEnd()) return true;
        const SyncedItem row = *it;
        SyncItem local;
        if (row.record > 0 && kind_.Read(db, row.record, local) && kind_.Hash(local) == row.hash) {
            if (!kind_.Remove(db, row.record)) return false;
            ++b.counts.removedHere;
        }
        // A record changed here stays, unlinked: it goes out again as a new resource.
        return Forget(db, href, b);
    }

    // ---- What changed here ----

    struct Outgoing {
        SyncedItem row;
        SyncItem item;  // the record as sent; key 0 for a removal
    };

    // A resource name of the UID where it is a plain one, else of its hash; never one in use.
    QString NewHref(const QString& uid, const QHash<QString, SyncedItem>& items) const {
        static const QRegularExpression plain(QStringLiteral("^[A-Za-z0-9@._-]{1,100}$"));
        QString name = plain.match(uid).hasMatch()
                           ? uid
                           : QString::fromLatin1(QCryptographicHash::hash(uid.toUtf8(), QCryptographicHash::Sha1).toHex());
        QString path = base_ + name + kind_.Extension();
        while (items.contains(path))
            path = base_ + QUuid::createUuid().toString(QUuid::WithoutBraces) + kind_.Extension();
        return path;
    }

    // What to send, with a UID and an href given first (in one transaction)
    // to each record that has none, so that a send cut off is recognised.
    bool Plan(QList<Outgoing>& out) {
        Batch b = Begin();
        const bool done = Turn([&](Database& db) {
            QHash<qint32, QString> hrefOfKey;
            for (const SyncedItem& row : b.items)
                if (row.record > 0) hrefOfKey.insert(row.record, row.href);
            for (SyncItem& item : kind_.ReadAll(db)) {
                auto at = hrefOfKey.constFind(item.key);
                if (at == hrefOfKey.constEnd()) {
                    if (item.uid.isEmpty() || b.items.contains(NewHref(item.uid, {})) ||
                        b.keyOfUid.value(item.uid, item.key) != item.key) {
                        item.uid = QUuid::createUuid().toString(QUuid::WithoutBraces) + QStringLiteral("@murvane");
                        if (!kind_.KeepUid(db, item.key, item.uid)) return false;
                        b.keyOfUid.insert(item.uid, item.key);
                    }
                    const SyncedItem row{NewHref(item.uid, b.items), {}, item.uid, item.key, {}, 0};
                    if (!Keep(db, row, b)) return false;
                    out << Outgoing{row, item};
                    continue;
                }
                const SyncedItem& row = b.items[*at];
                item.uid = row.uid;
                if (row.changed > 0) item.revised = QDateTime::fromSecsSinceEpoch(row.changed, QTimeZone::utc());
                if (row.etag.isEmpty() || kind_.Hash(item) != row.hash) out << Outgoing{row, item};
            }
            for (const SyncedItem& row : b.items)
                if (row.record == kDeletedHere) out << Outgoing{row, {}};
            return true;
        });
        return done && TakeUp(b);
    }

    bool SendLocal(bool& again) {
        QList<Outgoing> plan;
        if (!Plan(plan)) return false;
        QStringList refetch;
        for (qsizetype at = 0; at < plan.size(); at += kSyncBatch) {
            if (Cancelled()) return false;
            const QList<Outgoing> batch = plan.mid(at, kSyncBatch);
            QList<DavRequest> requests;
            for (const Outgoing& o : batch) {
                const QUrl url = UrlOf(o.row.href);
                if (o.item.key == 0) {
                    DavHeaders headers;
                    if (!o.row.etag.isEmpty() && o.row.etag != kUnknownEtag) headers << qMakePair(QByteArray("If-Match"), o.row.etag);
                    requests << DavRequest{"DELETE", url, {}, headers};
                } else {
                    DavHeaders headers{{"Content-Type", kind_.ContentType()}};
                    if (o.row.etag.isEmpty()) headers << qMakePair(QByteArray("If-None-Match"), QByteArray("*"));
                    else if (o.row.etag != kUnknownEtag) headers << qMakePair(QByteArray("If-Match"), o.row.etag);
                    requests << DavRequest{"PUT", url, kind_.ToResource(o.item), headers};
                }
            }
            const QList<DavReply> replies = client_.SendAll(requests);
            Batch b = Begin();
            const DavReply* failed = nullptr;
            const bool done = Turn([&](Database& db) {
                for (qsizetype i = 0; i < batch.size(); ++i) {
                    const Outgoing& o = batch[i];
                    const DavReply& r = replies[i];
                    if (r.status == 412) {  // changed there meanwhile (or already there): merged, never overwritten
                        refetch << o.row.href;
                    } else if (o.item.key == 0 && (r.Success() || r.status == 404)) {
                        if (r.Success()) ++b.counts.removedThere;
                        if (!Forget(db, o.row.href, b)) return false;
                    } else if (o.item.key != 0 && r.Success()) {
                        ++b.counts.sent;
                        SyncedItem row = o.row;
                        row.etag = r.etag.isEmpty() ? kUnknownEtag : r.etag;
                        row.hash = kind_.Hash(o.item);
                        row.changed = 0;
                        if (!Keep(db, row, b)) return false;
                    } else if (!failed) {
                        failed = &r;
                    }
                }
                return true;
            });
            if (!done || !TakeUp(b)) return false;
            if (failed) return Fail(*failed, QStringLiteral("Writing The ") + kind_.Things());
        }
        for (qsizetype at = 0; at < refetch.size(); at += kSyncBatch) {
            QList<Fetched> fetched;
            if (!Fetch(refetch.mid(at, kSyncBatch), fetched) || !Apply(fetched)) return false;
        }
        again = !refetch.isEmpty();
        return true;
    }

    DavClient& client_;
    const RecordKind& kind_;
    QUrl collection_;
    QString base_, key_;
    const DatabaseTurn& turn_;
    const std::atomic_bool* cancel_;
    SyncReport& report_;
    QHash<QString, SyncedItem> items_;  // by path, as the database holds them
    QHash<QString, qint32> keyOfUid_;    // the records that keep a UID here (events)
    CollectionMark mark_;
};

}  // namespace

bool SyncCollection(DavClient& client, const RecordKind& kind, const QUrl& collection, const DatabaseTurn& turn,
                    const std::atomic_bool* cancel, SyncReport& report) {
    return Run(client, kind, collection, turn, cancel, report).Go();
}

}  // namespace mv
