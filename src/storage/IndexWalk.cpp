/*
 * Orders a table's records by one index and numbers them without reading the table whole.
 * IndexOrder turns the index into SQL: records sorted by its key columns and then FLD1, a Position
 * (key values plus record number) marking a place, page reads from a place, counts between places
 * and a seek by comparison. RankIndex gives entries a rank through fences kept in mv_rank, each a
 * starting Position with the count of entries up to the next, so a rank is the entries ahead of a
 * fence plus a count inside its bucket. Fences stay cached until the connection's stamp changes.
 */
#include "storage/IndexWalk.h"

#include <sqlite3.h>

#include <algorithm>

#include "storage/Schema.h"

namespace mv {

namespace {

// Fills each part into the %1 of `each` and joins them: ({"a", "b"}, "%1 = ?", " AND ") gives "a =
// ? AND b = ?".
QString Joined(const QStringList& parts, const QString& each, const QString& separator) {
    QStringList out;
    for (const QString& p : parts) out << each.arg(p);
    return out.join(separator);
}

// Placeholders(2) gives "?, ?"; zero gives an empty string.
QString Placeholders(int n) {
    QStringList q;
    for (int i = 0; i < n; ++i) q << QStringLiteral("?");
    return q.join(QStringLiteral(", "));
}

// "(a, b) > (?, ?)"; a single column needs no parentheses.
QString RowCompare(const QStringList& columns, const QString& op) {
    // SQLite compares row values left to right, so (k1, k2) > (?, ?) holds when k1 is larger, or
    // k1 is equal and k2 larger, which matches the index order.
    return u'(' + columns.join(QStringLiteral(", ")) + QStringLiteral(") ") + op + QStringLiteral(" (") +
           Placeholders(static_cast<int>(columns.size())) + u')';
}

// An empty column list gives an empty string, so callers handle an index without key columns
// before using it.
QString Equal(const QStringList& columns) { return Joined(columns, QStringLiteral("%1 = ?"), QStringLiteral(" AND ")); }

}  // namespace

// ---- IndexOrder ----

IndexOrder::IndexOrder(Connection& connection, const TableDef& table, const IndexDef& index)
    : conn_(connection), table_(table), index_(index) {
    // The select list is every field of the table, then the name-key column when there is one;
    // Fetch reads values in this order, and the key slots below index into it.
    for (const FieldDef& f : table.fields) columns_ << QLatin1String(f.name);
    if (table.hasNameKey) columns_ << QLatin1String(kNameKeyColumn);
    select_ = columns_.join(QStringLiteral(", "));
    from_ = QStringLiteral(" FROM ") + QLatin1String(table.name);
    // INDEXED BY makes SQLite use this index or refuse the statement; an index without key columns
    // orders by FLD1 alone and names none.
    if (!index.keyColumns.isEmpty()) from_ += QStringLiteral(" INDEXED BY ") + QLatin1String(index.sqlName);
    QStringList up = index.keyColumns, down;
    // FLD1 ends every ordering so that entries with equal keys still have one fixed order, which
    // Walk and the fences depend on.
    up << QStringLiteral("FLD1");
    for (const QString& c : up) down << c + QStringLiteral(" DESC");
    orderUp_ = up.join(QStringLiteral(", "));
    orderDown_ = down.join(QStringLiteral(", "));
    // A key column missing from the select list clears ok_, and Walk, CountBetween and Seek then
    // return nothing.
    for (const QString& c : index.keyColumns) {
        keyColumnIndex_ << static_cast<int>(columns_.indexOf(c));
        if (keyColumnIndex_.last() < 0) ok_ = false;
    }
}

int IndexOrder::columnIndex(const QString& column) const {
    for (int i = 0; i < columns_.size(); ++i)
        if (columns_[i].compare(column, Qt::CaseInsensitive) == 0) return i;
    return -1;
}

// The key values come from the slots found in the constructor; on an index without keys a Position
// is the record number alone.
Position IndexOrder::PositionOf(const Row& row) const {
    Position p;
    for (int i : keyColumnIndex_) p.keys << row.values.value(i);
    p.rid = row.rid;
    return p;
}

QString IndexOrder::Where(const QString& body) const { return from_ + QStringLiteral(" WHERE ") + body; }

// A bind failure gives no rows; a step error is reported, yet the rows read before it are still
// returned. Each row's rid is the value of its first selected column.
std::vector<Row> IndexOrder::Fetch(const QString& sql, QVariantList params) {
    std::vector<Row> rows;
    Statement st = conn_.Cached(sql);
    if (!st || !st.Bind(params)) return rows;
    const int n = static_cast<int>(columns_.size());
    int rc;
    while ((rc = st.Step()) == SQLITE_ROW) {
        Row row;
        row.values.reserve(n);
        for (int i = 0; i < n; ++i) row.values << st.Column(i);
        row.rid = row.values.value(0).toLongLong();
        rows.push_back(std::move(row));
    }
    if (rc != SQLITE_DONE) conn_.ReportError(rc);
    return rows;
}

// Gives 0 on a bind or step failure as well as for an empty range.
qint64 IndexOrder::Count(const QString& where, const QVariantList& params) {
    Statement st = conn_.Cached(QStringLiteral("SELECT count(*)") + Where(where));
    if (!st || !st.Bind(params)) return 0;
    const int rc = st.Step();
    if (rc != SQLITE_ROW) {
        conn_.ReportError(rc);
        return 0;
    }
    return st.Column(0).toLongLong();
}

// Reads up to `take` entries after skipping `skip`, forwards or backwards, from `from` (included
// when `inclusive`), or from the table's first or last entry when `from` is null. Because the
// order is compound, a walk from a place needs two queries, the same-key group first and the rest
// after.
std::vector<Row> IndexOrder::Walk(const Position* from, bool inclusive, bool forward, qint64 skip, int take) {
    std::vector<Row> out;
    if (take <= 0 || !ok_) return out;
    const QString head = QStringLiteral("SELECT ") + select_;
    const QString& order = forward ? orderUp_ : orderDown_;
    const QString tail = QStringLiteral(" LIMIT ? OFFSET ?");
    if (!from)
        return Fetch(head + from_ + QStringLiteral(" ORDER BY ") + order + tail, {take, qMax<qint64>(skip, 0)});

    // Entries with the same key and a FLD1 beyond the place...
    const QStringList& keys = index_.keyColumns;
    // Going back inclusively from key 5 and record 40 asks for key 5 with FLD1 <= 40, nearest
    // first.
    const QString ridOp = forward ? (inclusive ? QStringLiteral(">=") : QStringLiteral(">"))
                                  : (inclusive ? QStringLiteral("<=") : QStringLiteral("<"));
    const QString sameKey = (keys.isEmpty() ? QString() : Equal(keys) + QStringLiteral(" AND ")) +
                            QStringLiteral("FLD1 ") + ridOp + QStringLiteral(" ?");
    QVariantList sameParams = from->keys;
    sameParams << from->rid;
    out = Fetch(head + Where(sameKey) + QStringLiteral(" ORDER BY FLD1") +
                    (forward ? QString() : QStringLiteral(" DESC")) + tail,
                sameParams + QVariantList{take, qMax<qint64>(skip, 0)});
    // Without key columns FLD1 is the whole order, so the first query already covered everything
    // beyond the place.
    if (keys.isEmpty()) return out;
    // If the first query found rows the skip was spent inside the group; if it found none, the
    // group held no more than the skip, so its size is taken off. Skipping 7 past a group of 3
    // leaves 4 for the second query.
    if (!out.empty()) skip = 0;
    else if (skip > 0) skip = qMax<qint64>(0, skip - Count(sameKey, sameParams));
    // The second query only fills what is left: take 10 with 4 found asks for 6 more.
    take -= static_cast<int>(out.size());
    if (take <= 0) return out;

    // ...then the entries with a larger (smaller) key.
    const QString beyond = RowCompare(keys, forward ? QStringLiteral(">") : QStringLiteral("<"));
    std::vector<Row> more = Fetch(head + Where(beyond) + QStringLiteral(" ORDER BY ") + order + tail,
                                  from->keys + QVariantList{take, skip});
    std::move(more.begin(), more.end(), std::back_inserter(out));
    return out;
}

// Counts entries from `lo` (included; the table's start when null) up to `hi` (excluded) in three
// parts: lo's key group from its record number on, the keys strictly between, and hi's key group
// below hi's record number.
qint64 IndexOrder::CountBetween(const Position* lo, const Position& hi) {
    if (!ok_) return 0;
    const QStringList& keys = index_.keyColumns;
    if (keys.isEmpty()) {
        if (!lo) return Count(QStringLiteral("FLD1 < ?"), {hi.rid});
        return Count(QStringLiteral("FLD1 >= ? AND FLD1 < ?"), {lo->rid, hi.rid});
    }
    const QString eq = Equal(keys);
    const qint64 hiSame = Count(eq + QStringLiteral(" AND FLD1 < ?"), hi.keys + QVariantList{hi.rid});
    if (!lo) return Count(RowCompare(keys, QStringLiteral("<")), hi.keys) + hiSame;
    // With equal keys the three parts would count the group twice, so only record numbers between
    // the two are counted: key 3, lo 10 and hi 25 count key-3 entries with 10 <= FLD1 < 25.
    if (lo->keys == hi.keys)
        return Count(eq + QStringLiteral(" AND FLD1 >= ? AND FLD1 < ?"), hi.keys + QVariantList{lo->rid, hi.rid});
    return Count(eq + QStringLiteral(" AND FLD1 >= ?"), lo->keys + QVariantList{lo->rid}) +
           Count(RowCompare(keys, QStringLiteral(">")) + QStringLiteral(" AND ") +
                     RowCompare(keys, QStringLiteral("<")),
                 lo->keys + hi.keys) +
           hiSame;
}

// Returns the single entry nearest the start that meets the comparison, or nearest the end for <
// and <=. Only the leading keys.size() key columns are compared, so >= (7) on (k1, k2) tests k1
// alone; an index without keys compares FLD1. No keys, too many keys or an unknown comparison give
// nothing.
std::optional<Row> IndexOrder::Seek(const QString& comparison, const QVariantList& keys) {
    if (!ok_) return std::nullopt;
    const QStringList columns =
        index_.keyColumns.isEmpty() ? QStringList{QStringLiteral("FLD1")} : index_.keyColumns.mid(0, keys.size());
    if (keys.isEmpty() || keys.size() > columns.size()) return std::nullopt;
    QString where;
    bool forward = true;
    if (comparison == u"=") where = Equal(columns);
    else if (comparison == u">=" || comparison == u">") where = RowCompare(columns, comparison);
    else if (comparison == u"<=" || comparison == u"<") where = RowCompare(columns, comparison), forward = false;
    else return std::nullopt;
    const auto rows = Fetch(QStringLiteral("SELECT ") + select_ + Where(where) + QStringLiteral(" ORDER BY ") +
                                (forward ? orderUp_ : orderDown_) + QStringLiteral(" LIMIT 1"),
                            keys);
    if (rows.empty()) return std::nullopt;
    return rows.front();
}

// Looks the record up by FLD1 without INDEXED BY, so this lookup does not depend on the index.
std::optional<Row> IndexOrder::ByRid(qint64 rid) {
    const auto rows = Fetch(QStringLiteral("SELECT ") + select_ + QStringLiteral(" FROM ") +
                                QLatin1String(table_.name) + QStringLiteral(" WHERE FLD1 = ?"),
                            {rid});
    if (rows.empty()) return std::nullopt;
    return rows.front();
}

// ---- RankIndex ----

RankIndex::RankIndex(Connection& connection, const TableDef& table, const IndexDef& index)
    : conn_(connection), name_(RankName(table, index)), order_(connection, table, index) {}

// mv_rank always holds three key columns, so a shorter key is padded with 0 for binding and
// comparing: (8) becomes (8, 0, 0).
QVariantList RankIndex::FenceKey(const Position& position) const {
    QVariantList key = position.keys;
    while (key.size() < 3) key << 0;
    return key;
}

// Makes fences_, before_ and byId_ current; false when the fence table cannot be read or has no
// first fence. Nothing is read while the stamp is unchanged.
bool RankIndex::Load() {
    const DataStamp now = conn_.Stamp();
    if (loaded_ && now == stamp_) return true;
    // Only this connection wrote since: the fences it changed are read again.
    const qint64 others = conn_.OthersVersion();
    // With the same generation and no change by another connection (a known version, >= 0), only
    // this connection wrote, so Refresh rereads just the touched buckets; otherwise, or when
    // Refresh fails, everything is read.
    if (loaded_ && now.generation == stamp_.generation && others == others_ && others >= 0 && Refresh()) {
        stamp_ = now;
        return true;
    }
    // At most two reads: a first read that finds the fences broken or unbalanced repairs them and
    // reads again, and the second read is kept as it is.
    for (int attempt = 0; attempt < 2; ++attempt) {
        fences_.clear();
        Statement st = conn_.Cached(QStringLiteral(
            "SELECT id, k1, k2, k3, rid, cnt FROM mv_rank WHERE ix = ? ORDER BY k1, k2, k3, rid"));
        if (!st || !st.Bind({name_})) return false;
        const int m = static_cast<int>(order_.index().keyColumns.size());
        int rc;
        while ((rc = st.Step()) == SQLITE_ROW) {
            Fence f;
            f.id = st.Column(0).toLongLong();
            // The first fence has null keys and a null record number and stands for the table's
            // start.
            f.first = st.Column(1).isNull() && st.Column(4).isNull();
            for (int i = 0; i < m; ++i) f.position.keys << st.Column(1 + i);
            f.position.rid = st.Column(4).toLongLong();
            f.count = st.Column(5).toLongLong();
            fences_.push_back(std::move(f));
        }
        if (rc != SQLITE_DONE) {
            conn_.ReportError(rc);
            return false;
        }
        st = Statement();
        const bool unbalanced = std::any_of(fences_.begin(), fences_.end(), [](const Fence& f) {
            // A bucket is unbalanced above twice kRankBucket entries, or when a fence other than
            // the first counts zero or fewer.
            return f.count > 2 * kRankBucket || (!f.first && f.count <= 0);
        });
        const bool broken = fences_.empty() || !fences_.front().first;
        if (attempt == 0 && broken && Rebuild()) continue;
        // A rebalance that failed at this stamp is not tried again; the unbalanced fences are used
        // as they are.
        if (attempt == 0 && !broken && unbalanced && conn_.Stamp() != failedRebalance_ && Rebalance()) continue;
        break;
    }
    if (fences_.empty() || !fences_.front().first) return false;
    // before_[i] counts the entries in the buckets ahead of fence i: counts 100, 150 and 90 give
    // 0, 100 and 250.
    before_.assign(fences_.size(), 0);
    byId_.clear();
    for (size_t i = 0; i < fences_.size(); ++i) {
        if (i > 0) before_[i] = before_[i - 1] + fences_[i - 1].count;
        byId_.insert(fences_[i].id, static_cast<int>(i));
    }
    stamp_ = conn_.Stamp();
    others_ = conn_.OthersVersion();
    // These mark how far the rank journal has been read, so that Refresh takes only newer changes.
    seen_ = conn_.rankJournal().end();
    reshapes_ = conn_.rankJournal().reshapes();
    loaded_ = true;
    return true;
}

bool RankIndex::Refresh() {
    const RankJournal& journal = conn_.rankJournal();
    // A reshaped journal, or one that has dropped entries not yet seen, cannot be caught up, so
    // Load reads everything.
    if (journal.reshapes() != reshapes_ || seen_ < journal.first()) return false;
    std::vector<int> changed;  // buckets of this index
    for (qint64 n = seen_; n < journal.end(); ++n) {
        // Journal entries are fence ids; ids that are not in byId_ are passed over.
        const auto it = byId_.constFind(journal.changes()[static_cast<size_t>(n - journal.first())]);
        if (it != byId_.constEnd()) changed.push_back(*it);
    }
    std::sort(changed.begin(), changed.end());
    changed.erase(std::unique(changed.begin(), changed.end()), changed.end());
    for (int bucket : changed) {
        Fence& fence = fences_[static_cast<size_t>(bucket)];
        Statement st = conn_.Cached(QStringLiteral("SELECT cnt FROM mv_rank WHERE id = ?"));
        if (!st || !st.Bind({fence.id}) || st.Step() != SQLITE_ROW) return false;
        fence.count = st.Column(0).toLongLong();
        // Out of balance: the whole load puts it right.
        if (fence.count > 2 * kRankBucket || (!fence.first && fence.count <= 0)) return false;
    }
    // The sums ahead of the first changed bucket stay valid, so they are redone only from there
    // on.
    if (!changed.empty())
        for (size_t i = static_cast<size_t>(changed.front()) + 1; i < fences_.size(); ++i)
            before_[i] = before_[i - 1] + fences_[i - 1].count;
    seen_ = journal.end();
    return true;
}

// Splits each bucket above twice kRankBucket and drops empty fences other than the first, inside a
// savepoint so a failure leaves mv_rank as it was. With a kRankBucket of 100, a count of 450
// becomes 100, 100, 100 and 150.
bool RankIndex::Rebalance() {
    if (conn_.Exec(QStringLiteral("SAVEPOINT mv_rank_balance")) != SQLITE_OK) return false;
    bool ok = true;
    for (const Fence& fence : std::vector<Fence>(fences_)) {
        if (!fence.first && fence.count <= 0) {
            Statement del = conn_.Cached(QStringLiteral("DELETE FROM mv_rank WHERE id = ?"));
            ok = del && del.Bind({fence.id}) && del.Step() == SQLITE_DONE;
            if (!ok) break;
            continue;
        }
        qint64 id = fence.id, count = fence.count;
        Position at = fence.position;
        bool first = fence.first;
        while (ok && count > 2 * kRankBucket) {
            // Skipping kRankBucket entries from the fence (from the table's start for the first
            // fence) lands on the entry that starts the new fence.
            const auto rows = order_.Walk(first ? nullptr : &at, true, true, kRankBucket, 1);
            if (rows.empty()) break;  // fewer entries than counted: leave the bucket as it is
            const Position split = order_.PositionOf(rows.front());
            Statement add = conn_.Cached(
                QStringLiteral("INSERT INTO mv_rank (ix, k1, k2, k3, rid, cnt) VALUES (?, ?, ?, ?, ?, ?)"));
            ok = add && add.Bind(QVariantList{name_} + FenceKey(split) + QVariantList{split.rid, count - kRankBucket}) &&
                 add.Step() == SQLITE_DONE;
            add = Statement();
            // The new fence's id carries the split on, as the remainder now belongs to it.
            const qint64 newId = sqlite3_last_insert_rowid(conn_.db());
            Statement shrink = conn_.Cached(QStringLiteral("UPDATE mv_rank SET cnt = ? WHERE id = ?"));
            ok = ok && shrink && shrink.Bind({kRankBucket, id}) && shrink.Step() == SQLITE_DONE;
            id = newId;
            at = split;
            first = false;
            count -= kRankBucket;
        }
        if (!ok) break;
    }
    if (ok && conn_.Exec(QStringLiteral("RELEASE mv_rank_balance")) == SQLITE_OK) return true;
    conn_.Exec(QStringLiteral("ROLLBACK TO mv_rank_balance"));
    conn_.Exec(QStringLiteral("RELEASE mv_rank_balance"));
    conn_.Touch();
    // The stamp as it stands after Touch is kept so that Load does not retry the rebalance until
    // the stamp moves again.
    failedRebalance_ = conn_.Stamp();
    return false;
}

// Replaces every fence of this index with one first fence counting the whole table; clearing
// loaded_ makes the next Load read everything.
bool RankIndex::Rebuild() {
    loaded_ = false;
    const QString table = QLatin1String(order_.table().name);
    const QString ix = u'\'' + name_ + u'\'';
    const int rc = conn_.Exec(QStringLiteral("SAVEPOINT mv_rank_rebuild;"
                                             "DELETE FROM mv_rank WHERE ix = %1;"
                                             "INSERT INTO mv_rank (ix, cnt) VALUES (%1, (SELECT count(*) FROM %2));"
                                             "RELEASE mv_rank_rebuild;")
                                  .arg(ix, table));
    if (rc == SQLITE_OK) return true;
    conn_.Exec(QStringLiteral("ROLLBACK TO mv_rank_rebuild; RELEASE mv_rank_rebuild;"));
    conn_.Touch();
    return false;
}

// Entries ahead of the last fence plus its count; -1 when the fences cannot be loaded.
qint64 RankIndex::Total() {
    if (!Load()) return -1;
    return before_.back() + fences_.back().count;
}

// The fence at or before the position by (k1, k2, k3, rid) gives the bucket, and the entries from
// that fence to the position are counted through the index. When none is found the bucket is 0,
// the first fence, whose null keys never match. A bucket with 250 ahead and 17 entries before the
// position gives 267.
qint64 RankIndex::RankOf(const Position& position) {
    if (!Load()) return -1;
    Statement st = conn_.Cached(QStringLiteral(
        "SELECT id FROM mv_rank WHERE ix = ? AND (k1, k2, k3, rid) <= (?, ?, ?, ?) "
        "ORDER BY k1 DESC, k2 DESC, k3 DESC, rid DESC LIMIT 1"));
    if (!st || !st.Bind(QVariantList{name_} + FenceKey(position) + QVariantList{position.rid})) return -1;
    int bucket = 0;
    const int rc = st.Step();
    if (rc == SQLITE_ROW) bucket = byId_.value(st.Column(0).toLongLong(), 0);
    else if (rc != SQLITE_DONE) return -1;
    st = Statement();
    const Fence& fence = fences_[static_cast<size_t>(bucket)];
    return before_[static_cast<size_t>(bucket)] + order_.CountBetween(fence.first ? nullptr : &fence.position, position);
}

// upper_bound finds the first fence with more than `rank` entries ahead of it, and the one before
// it is the bucket: before_ 0, 100, 250 and rank 180 give bucket 1 and a skip of 80 from its
// fence.
std::optional<Row> RankIndex::Select(qint64 rank) {
    const qint64 total = Total();
    if (rank < 0 || rank >= total) return std::nullopt;
    const auto it = std::upper_bound(before_.begin(), before_.end(), rank);
    const size_t bucket = static_cast<size_t>(std::distance(before_.begin(), it) - 1);
    const Fence& fence = fences_[bucket];
    auto rows = order_.Walk(fence.first ? nullptr : &fence.position, true, true, rank - before_[bucket], 1);
    if (rows.empty()) rows = order_.Walk(nullptr, true, true, rank, 1);  // the counts are off: walk from the start
    if (rows.empty()) return std::nullopt;
    return rows.front();
}

}  // namespace mv
