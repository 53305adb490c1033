#pragma once
// Inside the storage layer only: walking a table in the order of one of its
// indexes without ever reading the whole table. A place in the order is the
// index key plus FLD1 (the tie-breaker every SQLite index carries), and every
// step is an index seek with a small LIMIT ("keyset paging"). RankIndex adds
// the entry counts kept in mv_rank, so the number of entries, the position of
// an entry and the entry at a position each cost a seek and a bounded count.

#include <QHash>
#include <QString>
#include <QVariantList>
#include <optional>
#include <vector>

#include "storage/Connection.h"

namespace mv {

struct TableDef;
struct IndexDef;

// A place in an index order: the key columns' values and FLD1.
struct Position {
    QVariantList keys;
    qint64 rid = 0;
    bool operator==(const Position&) const = default;
};

// One record as stored: every column of the table (its fields in schema order,
// then FLD2KEY where there is one).
struct Row {
    qint64 rid = 0;
    QVariantList values;
};

class IndexOrder {
public:
    IndexOrder(Connection& connection, const TableDef& table, const IndexDef& index);
    const TableDef& table() const { return table_; }
    const IndexDef& index() const { return index_; }
    // The place of a row in this order.
    Position PositionOf(const Row& row) const;
    // Up to `take` rows after `skip` ones, walking forwards (or backwards) from
    // `from` (excluded, or included with `inclusive`); from the first (or
    // last) entry when `from` is null.
    std::vector<Row> Walk(const Position* from, bool inclusive, bool forward, qint64 skip, int take);
    // The number of entries from `lo` (included; the first entry when null) up to `hi` (excluded).
    qint64 CountBetween(const Position* lo, const Position& hi);
    // The first entry (or, for "<" and "<=", the last) whose leading key
    // columns compare with `keys` as asked ("=", ">=", ">", "<=", "<").
    std::optional<Row> Seek(const QString& comparison, const QVariantList& keys);
    std::optional<Row> ByRid(qint64 rid);
    // The SQL columns read for every row.
    const QString& selectList() const { return select_; }
    int columnIndex(const QString& column) const;
    bool ok() const { return ok_; }
private:
    QString Where(const QString& body) const;
    std::vector<Row> Fetch(const QString& sql, QVariantList params);
    qint64 Count(const QString& where, const QVariantList& params);

    Connection& conn_;
    const TableDef& table_;
    const IndexDef& index_;
    QString select_, from_, orderUp_, orderDown_;
    QStringList columns_;
    QList<int> keyColumnIndex_;
    bool ok_ = true;
};

// The counts of one index: a fence about every kRankBucket entries and the
// number of entries from each fence to the next, kept by triggers.
class RankIndex {
public:
    RankIndex(Connection& connection, const TableDef& table, const IndexDef& index);
    // The number of entries; -1 when the counts cannot be read.
    qint64 Total();
    // The number of entries before the place (its 0-based position when it is an entry).
    qint64 RankOf(const Position& position);
    // The entry at the 0-based position.
    std::optional<Row> Select(qint64 rank);
    // Discards the fences and counts everything afresh (after a repair).
    bool Rebuild();
    IndexOrder& order() { return order_; }
private:
    struct Fence {
        qint64 id = 0;
        bool first = false;  // the fence before every entry
        Position position;
        qint64 count = 0;
    };
    bool Load();
    // Brings loaded counts up to date with this connection's own writes by
    // reading again only the fences they changed; false when it cannot (a
    // fence added or removed, the changes forgotten, a bucket out of balance).
    bool Refresh();
    bool Rebalance();
    QVariantList FenceKey(const Position& position) const;

    Connection& conn_;
    QString name_;
    IndexOrder order_;
    std::vector<Fence> fences_;
    std::vector<qint64> before_;  // entries before each fence
    QHash<qint64, int> byId_;
    DataStamp stamp_;
    DataStamp failedRebalance_;
    qint64 others_ = -1;   // the commits of other connections then
    qint64 seen_ = 0;      // the journal's end when the counts were last read
    qint64 reshapes_ = 0;  // the journal's reshapes then
    bool loaded_ = false;
};

}  // namespace mv
