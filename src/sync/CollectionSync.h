#pragma once
// One two-way sync of one collection (a calendar, an address book) with the
// records of one kind. In order: what changed on the server since the last
// sync (the sync-collection report from the kept token, else the ctag and a
// listing of ETags), fetched by multiget and merged a batch at a time; what
// the server removed; then what changed here, written with If-Match (a new
// resource with If-None-Match: *) and removed with If-Match. Each batch is
// one transaction on the database; a request that fails stops the run with
// the batches before it whole, and the next run takes up the rest.
//
// Merging a record changed on both sides: the server's copy wins unless ours
// was changed here after the server last received its copy (our change's
// time, noted by a trigger, against the resource's getlastmodified); the
// loser is kept as a new record here, which the same run sends as a new
// resource. A change outweighs a deletion on the other side. A 412 on a
// write is a change made there meanwhile: the resource is fetched and merged.

#include <QUrl>
#include <atomic>

#include "sync/Sync.h"

namespace mv {

class DavClient;
class RecordKind;

// Records per request batch and per transaction.
inline constexpr int kSyncBatch = 200;

// Adds what travelled to `report`; false with `report.failure` set when the run stopped.
bool SyncCollection(DavClient& client, const RecordKind& kind, const QUrl& collection, const DatabaseTurn& turn,
                    const std::atomic_bool* cancel, SyncReport& report);

}  // namespace mv
