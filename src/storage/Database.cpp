/*
 * Wraps a SQLite connection as a database with recordsets that move over rows, read fields and
 * write records one at a time. Database and every Recordset it opens share one DatabaseState, so
 * resetting its connection in Close leaves every remaining recordset reporting itself closed. A
 * recordset hands navigation to one of three cursors: a table cursor that walks an index a chunk
 * at a time, a keyset cursor over record numbers a query found, or a snapshot holding a whole
 * result. Values pass through ToStored on the way in and ToProgram on the way out, and
 * transactions nest through BEGIN and numbered savepoints.
 */
#include "storage/Database.h"

#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>
#include <QSet>
#include <QtEndian>
#include <sqlite3.h>

#include <cmath>
#include <limits>
#include <optional>

#include "base/Logging.h"
#include "storage/Connection.h"
#include "storage/IndexWalk.h"
#include "storage/JetSql.h"
#include "storage/Schema.h"
#include "storage/StorageUi.h"
#include "storage/StoredForms.h"

namespace mv {

// Held through shared_ptr by the Database and by each Recordset; Database::Close empties conn,
// which is how every Recordset's Conn() learns that the file was closed.
struct DatabaseState {
    std::shared_ptr<Connection> conn;
};

namespace {

// Small moves walk the index; larger ones go through the counts.
constexpr qint64 kWalkLimit = 64;
// Rows read ahead on each step of a walk.
constexpr int kChunk = 32;
// Rows read beyond a short move: about a page of a list.
constexpr int kMoveAhead = 16;

// Record numbers (or snapshot places) as 8 bytes, most significant first; DecodeBookmark accepts
// only this length.
QByteArray EncodeBookmark(qint64 id) {
    QByteArray b(8, Qt::Uninitialized);
    qToBigEndian(id, b.data());
    return b;
}

// Anything not exactly 8 bytes, including the empty bookmark given when there is no current
// record, yields nothing.
std::optional<qint64> DecodeBookmark(const QByteArray& b) {
    if (b.size() != 8) return std::nullopt;
    return qFromBigEndian<qint64>(b.constData());
}

// ---- Values: as stored <-> as the program sees them ----

std::optional<qint64> WholeNumber(const QVariant& v) {
    // Doubles round to the nearest whole number; text is tried as a whole number first, then as a
    // decimal that is rounded, so " 2.5 " gives 2 and "3.5" gives 4. Non-finite values, magnitudes
    // beyond the limit and unreadable text give nothing.
    bool ok = false;
    if (v.typeId() == QMetaType::Double || v.typeId() == QMetaType::Float) {
        const double d = v.toDouble();
        // The limit lies just under 2^63 (about 9.22e18), so the cast to qint64 stays within
        // range.
        if (!std::isfinite(d) || std::fabs(d) > 9.2e18) return std::nullopt;
        return static_cast<qint64>(std::nearbyint(d));  // halves to even
    }
    if (v.typeId() == QMetaType::QString) {
        const QString t = v.toString().trimmed();
        // Reading whole-number text directly keeps values above 2^53 exact, which a trip through
        // double would round.
        const qint64 whole = t.toLongLong(&ok);
        if (ok) return whole;
        const double d = t.toDouble(&ok);
        if (!ok || !std::isfinite(d) || std::fabs(d) > 9.2e18) return std::nullopt;
        return static_cast<qint64>(std::nearbyint(d));
    }
    // Any other type goes through QVariant's own conversion; one that does not convert gives
    // nothing.
    const qint64 whole = v.toLongLong(&ok);
    return ok ? std::optional<qint64>(whole) : std::nullopt;
}

// A stored day or time of day as a QDate or QTime; '' is Null.
template <typename T>
QVariant ProgramMoment(const QVariant& stored, std::optional<T> (*parse)(const QString&)) {
    // Text that does not parse is handed back as it was stored, so odd stored text still shows
    // instead of turning into Null.
    const QString t = stored.toString();
    if (t.isEmpty()) return QVariant();
    const auto moment = parse(t);
    return moment ? QVariant::fromValue(*moment) : stored;
}

// The value a field shows for what is stored.
QVariant ToProgram(FieldKind kind, const QVariant& stored) {
    // Null stays Null for every kind of field.
    if (stored.isNull()) return QVariant();
    switch (kind) {
    case FieldKind::Long:
    case FieldKind::Integer:
    case FieldKind::Byte: {
        // Whole numbers arrive from the engine as 64-bit; those within int are shown as int, and
        // anything else, such as text in a numeric column, is shown unchanged.
        if (stored.typeId() != QMetaType::LongLong) return stored;
        const qint64 v = stored.toLongLong();
        return v >= INT_MIN && v <= INT_MAX ? QVariant(static_cast<int>(v)) : stored;
    }
    case FieldKind::Double:
        // Text stays text; any other stored value is shown as a double, so an integer 3 in a
        // Double field shows as 3.0.
        return stored.typeId() == QMetaType::QString ? stored : QVariant(stored.toDouble());
    case FieldKind::Day: return ProgramMoment<QDate>(stored, ParseStoredDay);
    case FieldKind::TimeOfDay: return ProgramMoment<QTime>(stored, ParseStoredTime);
    case FieldKind::Text:
    // A number stored in a text column is shown as its text.
    case FieldKind::Memo: return stored.toString();
    }
    return stored;
}

// A day or a time of day as stored: from its own type, the part of a
// date-time, or a handed-over text (blank text is Null).
template <typename T>
std::optional<QVariant> StoredMoment(const QVariant& value, QMetaType::Type own, T (QDateTime::*part)() const,
                                     std::optional<T> (*parse)(const QString&), QString (*text)(const T&)) {
    // A default-constructed QDate or QTime is invalid, so a value of any other type, or text that
    // does not parse (value_or gives the default), ends as nothing. A QDateTime written to a
    // TimeOfDay field keeps only its time.
    T moment;
    if (value.typeId() == own) moment = value.value<T>();
    else if (value.typeId() == QMetaType::QDateTime) moment = (value.toDateTime().*part)();
    else if (value.typeId() == QMetaType::QString) {
        if (value.toString().trimmed().isEmpty()) return QVariant();
        moment = parse(value.toString()).value_or(T());
    }
    if (!moment.isValid()) return std::nullopt;
    return QVariant(text(moment));
}

// The range of whole numbers a field of that kind holds.
std::pair<qint64, qint64> WholeRange(FieldKind kind) {
    // Shared by ToStored and Refusal, so the bounds named to the user are the ones checked: Byte 0
    // to 255, Integer 16-bit, Long and any other kind 32-bit.
    switch (kind) {
    case FieldKind::Byte: return {0, 255};
    case FieldKind::Integer: return {-32768, 32767};
    default: return {std::numeric_limits<qint32>::min(), std::numeric_limits<qint32>::max()};
    }
}

// Characters as the user counts them: a pair of surrogates is one.
qsizetype CharacterCount(const QString& text) {
    // A pair counts once only when a high surrogate is directly followed by a low one; a lone
    // surrogate counts as one. Example: "a" plus one emoji is three QChars but counts 2. Both the
    // Text length check and its refusal message use this count.
    qsizetype count = 0;
    for (qsizetype i = 0; i < text.size(); ++i, ++count)
        if (text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) ++i;
    return count;
}

// Why a value does not fit the field, in the user's words.
QString Refusal(const FieldDef& field, const QVariant& value) {
    // Shown by SetField when ToStored refuses a value; Memo and any other kind fall through to the
    // general wording.
    const QString label = QLatin1String(field.label);
    switch (field.kind) {
    case FieldKind::Long:
    case FieldKind::Integer:
    case FieldKind::Byte: {
        const auto [low, high] = WholeRange(field.kind);
        return QStringLiteral("The %1 Must Be A Whole Number From %2 To %3.").arg(label).arg(low).arg(high);
    }
    case FieldKind::Double: return QStringLiteral("The %1 Must Be A Number.").arg(label);
    case FieldKind::Day: return QStringLiteral("The %1 Must Be A Date.").arg(label);
    case FieldKind::TimeOfDay: return QStringLiteral("The %1 Must Be A Time Of Day.").arg(label);
    case FieldKind::Text:
        return QStringLiteral("The %1 Holds At Most %2 Characters; This One Has %3.")
            .arg(label)
            .arg(field.size)
            .arg(CharacterCount(value.toString()));
    case FieldKind::Memo: break;
    }
    return QStringLiteral("The %1 Cannot Hold This Value.").arg(label);
}

// What is stored for a value written to the field; nothing when it does not
// fit the field's kind, range or length.
std::optional<QVariant> ToStored(const FieldDef& field, const QVariant& value) {
    // Null is accepted for every kind. Example: 300 into a Byte field is refused, 2.5 into an
    // Integer field is stored as 2, and text of 11 characters into a Text field of size 10 is
    // refused rather than cut.
    if (value.isNull()) return QVariant();
    switch (field.kind) {
    case FieldKind::Long:
    case FieldKind::Integer:
    case FieldKind::Byte: {
        const auto n = WholeNumber(value);
        const auto [low, high] = WholeRange(field.kind);
        if (!n || *n < low || *n > high) return std::nullopt;
        return QVariant(*n);
    }
    case FieldKind::Double: {
        bool ok = false;
        // Text is trimmed first, so " 1.5 " stores 1.5; text that does not read as a number, NaN
        // and infinities are refused.
        const double d = value.typeId() == QMetaType::QString ? value.toString().trimmed().toDouble(&ok)
                                                              : value.toDouble(&ok);
        if (!ok || !std::isfinite(d)) return std::nullopt;
        return QVariant(d);
    }
    case FieldKind::Day: return StoredMoment<QDate>(value, QMetaType::QDate, &QDateTime::date, ParseStoredDay, StoredDayText);
    case FieldKind::TimeOfDay:
        return StoredMoment<QTime>(value, QMetaType::QTime, &QDateTime::time, ParseStoredTime, StoredTimeText);
    case FieldKind::Text: {
        const QString text = value.toString();
        if (CharacterCount(text) > field.size) return std::nullopt;
        return QVariant(text);
    }
    case FieldKind::Memo: return QVariant(value.toString());
    }
    // A kind not handled above is refused.
    return std::nullopt;
}

}  // namespace

// ---- Cursors: where a recordset stands and how it moves ----

class Cursor {
public:
    // The place a recordset stands and how it moves; Recordset forwards every navigation call
    // here. bof and eof both true means there is no record at all, bof alone means before the
    // first, eof alone after the last.
    virtual ~Cursor() = default;
    // One of dbOpenTable, dbOpenDynaset or dbOpenSnapshot.
    virtual int type() const = 0;
    // Snapshots have no table; Recordset treats a null table as "not writable".
    virtual const TableDef* table() const { return nullptr; }
    bool bof() const { return bof_; }
    bool eof() const { return eof_; }
    virtual void first() = 0;
    virtual void last() = 0;
    virtual void next() = 0;
    virtual void previous() = 0;
    virtual void move(qint64 rows) = 0;
    virtual qint64 count() = 0;
    // Zero-based place of the current record, or -1 when there is none.
    virtual qint64 position() = 0;
    virtual bool setPosition(qint64 position) = 0;
    // The current record's columns; nothing without one.
    virtual std::optional<Row> current() = 0;
    virtual QStringList columns() const = 0;
    // Empty when there is no current record.
    virtual QByteArray bookmark() = 0;
    virtual bool setBookmark(const QByteArray& bookmark) = 0;
    // Table cursors only.
    virtual QString indexName() const { return QString(); }
    virtual bool setIndex(const IndexDef*) { return false; }
    virtual bool seek(const QString&, const QVariantList&) { return false; }
    // Told after this recordset changed a record.
    virtual void inserted(qint64) {}
    virtual void updated(qint64) {}
    virtual void deleted(qint64) {}

protected:
    void onRecord() { bof_ = eof_ = false; }
    // Running off the last record sets only eof; off the first, only bof.
    void atEnd(bool forward) {
        eof_ = forward;
        bof_ = !forward;
    }
    void empty() { bof_ = eof_ = true; }
    // Both start true, so a cursor counts as empty until first() or another move stands it on a
    // record.
    bool bof_ = true, eof_ = true;
};

namespace {

// In the table definition's field order, which is also the order of a Row's values that
// Recordset::Field indexes into.
QStringList TableColumns(const TableDef& table) {
    QStringList names;
    for (const FieldDef& f : table.fields) names << QLatin1String(f.name);
    return names;
}

// A table recordset: a place in the order of the selected index, with the
// rows around it read a chunk at a time.
class TableCursor final : public Cursor {
public:
    // Starts on the table's first index, so the definition must list at least one. No record is
    // current until first() or another move runs; OpenRecordset calls first() straight away.
    TableCursor(Connection& conn, const TableDef& table) : conn_(conn), table_(table) {
        setIndex(&table.indexes.front());
    }
    int type() const override { return dbOpenTable; }
    const TableDef* table() const override { return &table_; }
    QString indexName() const override { return QLatin1String(index_->name); }
    QStringList columns() const override { return TableColumns(table_); }

    // Keeps the same record current under the new order: the current row is fetched, the window
    // read in the old order is dropped, and the row is stood on again so its place is taken from
    // the new index. The rank for the index comes from the connection.
    bool setIndex(const IndexDef* index) override {
        if (!index) return false;
        if (index == index_) return true;
        index_ = index;
        rank_ = &conn_.Rank(table_, *index);
        // The row is read after rank_ changes but before the window is cleared, because current()
        // answers from a fresh window without re-reading.
        const auto row = gone_ || bof_ || eof_ ? std::nullopt : current();
        window_.clear();
        if (row) stand(*row);
        return true;
    }

    // The ends read one row: a recordset is often opened only to stand on one.
    void first() override { take(order().Walk(nullptr, false, true, 0, 1), true, true); }
    void last() override { take(order().Walk(nullptr, false, false, 0, 1), false, true); }

    // Inside a fresh window the step is index arithmetic; otherwise kChunk rows are walked onward
    // from pos_. A removed current record keeps its pos_, so the walk starts just after its old
    // place and reaches the next record. An empty walk leaves the cursor past the end.
    void next() override {
        if (eof_) return;
        if (bof_) return first();
        if (!gone_ && fresh() && wi_ + 1 < static_cast<int>(window_.size())) return standAt(wi_ + 1);
        take(order().Walk(&pos_, false, true, 0, kChunk), true, false);
    }

    // Mirror of next(): walks backwards from pos_ and, after take reverses the rows, stands on the
    // nearest one.
    void previous() override {
        if (bof_) return;
        if (eof_) return last();
        if (!gone_ && fresh() && wi_ > 0) return standAt(wi_ - 1);
        take(order().Walk(&pos_, false, false, 0, kChunk), false, false);
    }

    // Example: move(5) on a present record outside a fresh window walks 21 rows starting with the
    // current one and stands 5 in. With the current record removed, the walk's first row is the
    // next record, so `at` becomes 4: the next record counts as the first step, as in ListCursor.
    // A walk too short ends past the end in the direction moved.
    void move(qint64 rows) override {
        if (rows == 0) return;
        if (bof_ || eof_) {
            // From before the first record forwards, or from after the last backwards.
            if (bof_ && !eof_ && rows > 0) {
                first();
                return move(rows - 1);
            }
            if (eof_ && !bof_ && rows < 0) {
                last();
                return move(rows + 1);
            }
            return;
        }
        const bool forward = rows > 0;
        const qint64 steps = forward ? rows : -rows;
        if (!gone_ && fresh() && wi_ + rows >= 0 && wi_ + rows < static_cast<qint64>(window_.size()))
            return standAt(static_cast<int>(wi_ + rows));
        if (steps <= kWalkLimit) {
            // The current record and the rows beyond it come along: a list
            // goes on from there row by row, and back to where it was.
            std::vector<Row> rows = order().Walk(&pos_, true, forward, 0, static_cast<int>(steps) + kMoveAhead);
            const bool withCurrent = !rows.empty() && rows.front().rid == pos_.rid;
            take(std::move(rows), forward, false, static_cast<int>(steps) - (withCurrent ? 0 : 1));
            return;
        }
        // Far: by position. A removed current record's place counts as the gap before the next one.
        const qint64 here = rank_->RankOf(pos_);
        // A negative rank leaves the cursor where it is.
        if (here < 0) return;
        const qint64 target = here + rows - (gone_ && forward ? 1 : 0);
        if (!setPosition(target)) atEnd(forward);
    }

    // A negative total from the rank is reported as zero records.
    qint64 count() override { return qMax<qint64>(0, rank_->Total()); }

    qint64 position() override {
        // No place while at an end or on a removed record; otherwise the rank in the current
        // index.
        if (bof_ || eof_ || gone_) return -1;
        return rank_->RankOf(pos_);
    }

    bool setPosition(qint64 position) override {
        const auto row = rank_->Select(position);
        if (!row) return false;
        stand(*row);
        return true;
    }

    // Served from the window while no change has happened since it was read; otherwise the record
    // is re-read by number and the window replaced by that one row. A record removed elsewhere
    // gives nothing and leaves the window empty.
    std::optional<Row> current() override {
        if (bof_ || eof_ || gone_) return std::nullopt;
        if (fresh() && wi_ >= 0 && wi_ < static_cast<int>(window_.size())) return window_[static_cast<size_t>(wi_)];
        auto row = order().ByRid(pos_.rid);
        window_.clear();
        if (!row) return std::nullopt;
        stand(*row);  // its key may have been changed elsewhere
        return row;
    }

    // Built from the record number, so a bookmark stays good after SetIndex changes the order.
    QByteArray bookmark() override {
        if (bof_ || eof_ || gone_) return QByteArray();
        return EncodeBookmark(pos_.rid);
    }

    bool setBookmark(const QByteArray& bookmark) override {
        const auto rid = DecodeBookmark(bookmark);
        if (!rid) return false;
        const auto row = order().ByRid(*rid);
        if (!row) return false;
        stand(*row);
        return true;
    }

    // The comparison and keys go to the index order as given; when nothing matches, the cursor
    // stays where it was.
    bool seek(const QString& comparison, const QVariantList& keys) override {
        const auto row = order().Seek(comparison, keys);
        if (!row) return false;
        stand(*row);
        return true;
    }

    // Only the current record matters here: it is re-read because a changed key may have moved it
    // in the index order, and it counts as present again.
    void updated(qint64 rid) override {
        if (!bof_ && !eof_ && pos_.rid == rid) {
            gone_ = false;
            window_.clear();
            if (const auto row = order().ByRid(rid)) stand(*row);
        }
    }

    // pos_ is kept, so next() and previous() walk from the removed record's old place.
    void deleted(qint64 rid) override {
        if (!bof_ && !eof_ && pos_.rid == rid) {
            gone_ = true;
            window_.clear();
        }
    }

private:
    IndexOrder& order() { return rank_->order(); }
    // Any change to the data since the window was read changes the connection's stamp and makes
    // the window stale.
    bool fresh() { return !window_.empty() && stamp_ == conn_.Stamp(); }

    // A window of one row; later steps walk again from its place.
    void stand(const Row& row) {
        window_ = {row};
        stamp_ = conn_.Stamp();
        standAt(0);
    }
    void standAt(int i) {
        wi_ = i;
        pos_ = order().PositionOf(window_[static_cast<size_t>(i)]);
        gone_ = false;
        onRecord();
    }
    // Takes rows walked from the current place (or from an end when
    // `fromEnd`) and stands on the one `at` steps into the walk.
    void take(std::vector<Row> rows, bool forward, bool fromEnd, int at = 0) {
        // Too few rows walked from an end means the table has no records, so both flags are set;
        // too few from a record means running off that end. Example backwards: rows come nearest
        // first, say r1 r2 r3; reversed to r3 r2 r1 to keep index order, and at 0 stands on index
        // 2, r1.
        if (static_cast<int>(rows.size()) <= at) {
            window_.clear();
            if (fromEnd) empty();
            else atEnd(forward);
            return;
        }
        if (!forward) std::reverse(rows.begin(), rows.end());
        window_ = std::move(rows);
        stamp_ = conn_.Stamp();
        standAt(forward ? at : static_cast<int>(window_.size()) - 1 - at);
    }

    // References into the connection and the table definition, which must outlive the cursor;
    // rank_ is owned by the connection.
    Connection& conn_;
    const TableDef& table_;
    const IndexDef* index_ = nullptr;
    RankIndex* rank_ = nullptr;
    // Place of the current record in the index order, kept after the record is removed.
    Position pos_;
    bool gone_ = false;  // the current record was removed
    // Rows in index order around the current one; wi_ is the current row's index in it.
    std::vector<Row> window_;
    int wi_ = -1;
    // Connection stamp when window_ was read; fresh() compares it with the current one.
    DataStamp stamp_;
};

// A result held as a list of rows in the query's order: moves are index
// arithmetic. A removed current record leaves its index naming the next one.
class ListCursor : public Cursor {
public:
    // An empty result sets both bof and eof.
    void first() override { size() == 0 ? empty() : standAt(0); }
    void last() override { size() == 0 ? empty() : standAt(size() - 1); }
    void next() override {
        if (eof_) return;
        if (bof_) return first();
        // After a removal i_ already names the following record. Example: keys 10 20 30 with 20
        // current; removing it leaves 10 30 with i_ 1, so next() stands on 30.
        goTo(gone_ ? i_ : i_ + 1);
    }
    void previous() override {
        if (bof_) return;
        if (eof_) return last();
        // From a removed record this reaches the one before it, since i_ names the one after.
        goTo(i_ - 1);
    }
    // Example: from before the first, move(3) stands on index 2; from after the last, move(-1)
    // stands on the last. Forward moves from a removed record subtract one, as next() does.
    void move(qint64 rows) override {
        if (rows == 0) return;
        if (bof_ && !eof_ && rows > 0) return goTo(rows - 1);
        if (eof_ && !bof_ && rows < 0) return goTo(size() + rows);
        if (bof_ || eof_) return;
        goTo(i_ + rows - (gone_ && rows > 0 ? 1 : 0));
    }
    qint64 count() override { return size(); }
    qint64 position() override { return bof_ || eof_ || gone_ ? -1 : i_; }
    bool setPosition(qint64 position) override {
        if (position < 0 || position >= size()) return false;
        standAt(position);
        return true;
    }

protected:
    virtual qint64 size() const = 0;
    // Called whenever another record becomes current.
    virtual void moved() {}
    bool onCurrent() const { return !bof_ && !eof_ && !gone_; }
    // Below zero goes before the first record, beyond the last goes after it.
    void goTo(qint64 i) {
        if (i < 0) return atEnd(false);
        if (i >= size()) return atEnd(true);
        standAt(i);
    }
    // moved() runs before the flags change so a subclass drops anything cached for the previous
    // record.
    void standAt(qint64 i) {
        i_ = i;
        gone_ = false;
        moved();
        onRecord();
    }
    // Index of the current record; with gone_, of the record that followed the removed one.
    qint64 i_ = -1;
    bool gone_ = false;
};

// A result set of one table: the record numbers found, in the query's order;
// a row is read when it becomes current.
class KeysetCursor final : public ListCursor {
public:
    // Record numbers as the query returned them, in its order.
    KeysetCursor(Connection& conn, const TableDef& table, std::vector<qint64> keys)
        : conn_(conn), table_(table), keys_(std::move(keys)) {}
    int type() const override { return dbOpenDynaset; }
    const TableDef* table() const override { return &table_; }
    QStringList columns() const override { return TableColumns(table_); }
    // The row is read by record number through the table's first index whenever none is cached or
    // the data changed since; a record removed elsewhere gives nothing.
    std::optional<Row> current() override {
        if (!onCurrent()) return std::nullopt;
        if (!row_ || stamp_ != conn_.Stamp()) {
            row_ = conn_.Rank(table_, table_.indexes.front()).order().ByRid(keys_[static_cast<size_t>(i_)]);
            stamp_ = conn_.Stamp();
        }
        return row_;
    }
    QByteArray bookmark() override {
        return onCurrent() ? EncodeBookmark(keys_[static_cast<size_t>(i_)]) : QByteArray();
    }
    // The number-to-place map is built on the first bookmark lookup and cleared by inserted() and
    // deleted(), since both shift places.
    bool setBookmark(const QByteArray& bookmark) override {
        const auto rid = DecodeBookmark(bookmark);
        if (!rid) return false;
        if (places_.isEmpty())
            for (size_t i = 0; i < keys_.size(); ++i) places_.insert(keys_[i], static_cast<qint64>(i));
        const auto it = places_.constFind(*rid);
        if (it == places_.constEnd()) return false;
        standAt(*it);
        return true;
    }
    void inserted(qint64 rid) override {
        keys_.push_back(rid);  // new records join the end of the set
        places_.clear();
    }
    // The record stays in its place even when it no longer meets the query; only the cached row is
    // dropped.
    void updated(qint64) override { row_.reset(); }
    // A number not in the set is ignored. A record before the current one shifts i_ down by one;
    // the current one itself sets gone_, leaving i_ naming the next. At an end only the list
    // changes.
    void deleted(qint64 rid) override {
        const auto it = std::find(keys_.begin(), keys_.end(), rid);
        if (it == keys_.end()) return;
        const qint64 at = it - keys_.begin();
        keys_.erase(it);
        places_.clear();
        row_.reset();
        if (bof_ || eof_) return;
        if (at == i_) gone_ = true;
        else if (at < i_) --i_;
    }

private:
    qint64 size() const override { return static_cast<qint64>(keys_.size()); }
    void moved() override { row_.reset(); }

    Connection& conn_;
    const TableDef& table_;
    std::vector<qint64> keys_;
    QHash<qint64, qint64> places_;
    // The current record's row, dropped on every move or change and re-read on demand.
    std::optional<Row> row_;
    DataStamp stamp_;
};

// A read-only result held whole (counts, sums, joins): small by nature.
class SnapshotCursor final : public ListCursor {
public:
    // OpenQuery gives each row its place as rid, so bookmarks here are places rather than record
    // numbers.
    SnapshotCursor(QStringList columns, std::vector<Row> rows) : columns_(std::move(columns)), rows_(std::move(rows)) {}
    int type() const override { return dbOpenSnapshot; }
    QStringList columns() const override { return columns_; }
    std::optional<Row> current() override {
        if (!onCurrent()) return std::nullopt;
        return rows_[static_cast<size_t>(i_)];
    }
    QByteArray bookmark() override { return onCurrent() ? EncodeBookmark(i_) : QByteArray(); }
    // A decoded place outside the rows is refused by setPosition.
    bool setBookmark(const QByteArray& bookmark) override {
        const auto i = DecodeBookmark(bookmark);
        return i && setPosition(*i);
    }

private:
    qint64 size() const override { return static_cast<qint64>(rows_.size()); }
    QStringList columns_;
    std::vector<Row> rows_;
};

}  // namespace

// ---- Recordset ----

struct Recordset::Pending {
    // dbEditAdd or dbEditInProgress; rid names the record Edit started on. values holds only the
    // fields set so far, already converted by ToStored.
    int mode = dbEditNone;
    qint64 rid = 0;
    QHash<QString, QVariant> values;  // field name -> value as stored
};

Recordset::Recordset(std::shared_ptr<DatabaseState> state, std::unique_ptr<Cursor> cursor)
    : state_(std::move(state)), cursor_(std::move(cursor)) {}

Recordset::~Recordset() = default;

// Null after Close or once the Database has closed the shared connection; every method checks this
// before touching the cursor.
Connection* Recordset::Conn() const { return state_ && cursor_ ? state_->conn.get() : nullptr; }

const TableDef* Recordset::Table() const { return Conn() ? cursor_->table() : nullptr; }

int Recordset::Type() const { return Conn() ? cursor_->type() : 0; }

QString Recordset::TableName() const { return Table() ? QLatin1String(Table()->name) : QString(); }

bool Recordset::IsOpen() const { return Conn() != nullptr; }

void Recordset::Close() {
    cursor_.reset();
    pending_.reset();
    state_.reset();
}

// A closed recordset reports both bof and eof, as an empty one does.
bool Recordset::Bof() const { return !Conn() || cursor_->bof(); }
bool Recordset::Eof() const { return !Conn() || cursor_->eof(); }
bool Recordset::NoMatch() const { return noMatch_; }

// Every move, including the positioning calls below, drops a pending AddNew or Edit without saving
// it.
void Recordset::MoveFirst() {
    if (!Conn()) return;
    pending_.reset();
    cursor_->first();
}

void Recordset::MoveLast() {
    if (!Conn()) return;
    pending_.reset();
    cursor_->last();
}

void Recordset::MoveNext() {
    if (!Conn()) return;
    pending_.reset();
    cursor_->next();
}

void Recordset::MovePrevious() {
    if (!Conn()) return;
    pending_.reset();
    cursor_->previous();
}

void Recordset::Move(qint64 rows) {
    if (!Conn()) return;
    pending_.reset();
    cursor_->move(rows);
}

qint64 Recordset::RecordCount() { return Conn() ? cursor_->count() : 0; }

qint64 Recordset::AbsolutePosition() { return Conn() ? cursor_->position() : -1; }

bool Recordset::SetAbsolutePosition(qint64 position) {
    if (!Conn()) return false;
    pending_.reset();
    return cursor_->setPosition(position);
}

// Example: position 25 of 200 records gives 12.5; no record or no current one gives 0.
double Recordset::PercentPosition() {
    if (!Conn()) return 0;
    const qint64 n = cursor_->count(), at = cursor_->position();
    return n > 0 && at >= 0 ? static_cast<double>(at) * 100.0 / static_cast<double>(n) : 0.0;
}

// floor(percent × count / 100) bounded to the record range. Example with 200 records: 50 gives
// 100, 100 gives 200 bounded to 199, and a negative percent gives 0.
void Recordset::SetPercentPosition(double percent) {
    if (!Conn() || !std::isfinite(percent)) return;
    const qint64 n = cursor_->count();
    if (n <= 0) return;
    const qint64 at = qBound<qint64>(0, static_cast<qint64>(std::floor(percent * static_cast<double>(n) / 100.0)), n - 1);
    pending_.reset();
    cursor_->setPosition(at);
}

QByteArray Recordset::Bookmark() { return Conn() ? cursor_->bookmark() : QByteArray(); }

bool Recordset::SetBookmark(const QByteArray& bookmark) {
    if (!Conn()) return false;
    pending_.reset();
    return cursor_->setBookmark(bookmark);
}

QString Recordset::Index() const { return Conn() ? cursor_->indexName() : QString(); }

// Only table recordsets have indexes; an unknown name leaves the current index and gives false.
bool Recordset::SetIndex(const QString& name) {
    const TableDef* table = Table();
    if (!table || cursor_->type() != dbOpenTable) return false;
    const IndexDef* index = FindIndex(*table, name.trimmed());
    return index && cursor_->setIndex(index);
}

void Recordset::Seek(const QString& comparison, const QVariant& key1, const QVariant& key2, const QVariant& key3) {
    // Set first so every early return reports no match.
    noMatch_ = true;
    const TableDef* table = Table();
    if (!table || cursor_->type() != dbOpenTable) return;
    const IndexDef* index = FindIndex(*table, cursor_->indexName());
    if (!index) return;
    QVariantList keys;
    const QVariant given[] = {key1, key2, key3};
    // Keys are taken up to three, one per key field of the current index, stopping at the first
    // invalid one; a call with only key1 on a two-field index searches with one key. Each key is
    // converted as it would be stored, and a name-key column gets NameKey of it, as Update stores.
    for (int i = 0; i < 3 && i < index->keyFields.size() && given[i].isValid(); ++i) {
        const FieldDef* field = FindField(*table, index->keyFields[i]);
        auto stored = field ? ToStored(*field, given[i]) : std::nullopt;
        if (!stored || stored->isNull()) return;  // no record has a key of another kind
        if (index->keyColumns.value(i) == QLatin1String(kNameKeyColumn)) *stored = NameKey(stored->toString());
        keys << *stored;
    }
    if (keys.isEmpty()) return;
    pending_.reset();
    noMatch_ = !cursor_->seek(comparison.trimmed(), keys);
}

QStringList Recordset::FieldNames() const { return Conn() ? cursor_->columns() : QStringList(); }

// For table recordsets an unknown name gives Null. A pending value wins; during AddNew an unset
// field is Null rather than the current record's. Snapshot columns match case-insensitively and
// come back as the engine gave them, without ToProgram.
QVariant Recordset::Field(const QString& name) const {
    if (!Conn()) return QVariant();
    const TableDef* table = cursor_->table();
    const FieldDef* field = table ? FindField(*table, name.trimmed()) : nullptr;
    if (table && !field) return QVariant();
    if (pending_ && field) {
        const auto it = pending_->values.constFind(QLatin1String(field->name));
        if (it != pending_->values.constEnd()) return ToProgram(field->kind, *it);
        if (pending_->mode == dbEditAdd) return QVariant();
    }
    const auto row = cursor_->current();
    if (!row) return QVariant();
    // FindField returns a pointer into table->fields, so the pointer difference is the field's
    // index in the row.
    if (field) return ToProgram(field->kind, row->values.value(static_cast<int>(field - table->fields.data())));
    const QStringList columns = cursor_->columns();
    for (int i = 0; i < columns.size(); ++i)
        if (columns[i].compare(name.trimmed(), Qt::CaseInsensitive) == 0) return row->values.value(i);
    return QVariant();
}

// Needs AddNew or Edit first and a table recordset. A refused value is told to the user and leaves
// the pending value for that field as it was.
bool Recordset::SetField(const QString& name, const QVariant& value) {
    const TableDef* table = Table();
    const FieldDef* field = table ? FindField(*table, name.trimmed()) : nullptr;
    if (!pending_ || !field) return false;
    const auto stored = ToStored(*field, value);
    if (!stored) {
        // Never stored as it is, nor cut or wrapped: the field keeps what it had.
        TheStorageUi().Notice(FieldValueNotice(Refusal(*field, value)));
        return false;
    }
    // Setting a field again replaces its earlier pending value.
    pending_->values.insert(QLatin1String(field->name), *stored);
    return true;
}

// Replaces any pending edit that was not saved.
bool Recordset::AddNew() {
    if (!Table()) return false;
    pending_ = std::make_unique<Pending>();
    pending_->mode = dbEditAdd;
    return true;
}

// Needs a current record; its number is kept for the UPDATE.
bool Recordset::Edit() {
    if (!Table()) return false;
    const auto row = cursor_->current();
    if (!row) return false;
    pending_ = std::make_unique<Pending>();
    pending_->mode = dbEditInProgress;
    pending_->rid = row->rid;
    return true;
}

void Recordset::CancelUpdate() { pending_.reset(); }

int Recordset::EditMode() const { return pending_ ? pending_->mode : dbEditNone; }

// A damaged connection is refused before any SQL. Columns are the names of the fields set; when
// FLD2 is set on a table with a name key, the NameKey of it is written as well. An add with
// nothing set inserts default values; an edit with nothing set succeeds without writing.
bool Recordset::Update() {
    const TableDef* table = Table();
    if (!table || !pending_) return false;
    Connection& conn = *Conn();
    if (conn.damaged()) {
        TheStorageUi().Notice(RecordWriteNotice(QStringLiteral("Save"), WriteFailureReason(SQLITE_CORRUPT, nullptr)));
        return false;
    }
    QStringList columns;
    QVariantList values;
    for (auto it = pending_->values.constBegin(); it != pending_->values.constEnd(); ++it) {
        columns << it.key();
        values << *it;
    }
    if (table->hasNameKey && pending_->values.contains(QStringLiteral("FLD2"))) {
        columns << QLatin1String(kNameKeyColumn);
        values << NameKey(pending_->values.value(QStringLiteral("FLD2")).toString());
    }
    const QString t = QLatin1String(table->name);
    QString sql;
    if (pending_->mode == dbEditAdd) {
        QStringList marks;
        for (int i = 0; i < columns.size(); ++i) marks << QStringLiteral("?");
        sql = columns.isEmpty() ? QStringLiteral("INSERT INTO %1 DEFAULT VALUES").arg(t)
                                : QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                                      .arg(t, columns.join(QStringLiteral(", ")), marks.join(QStringLiteral(", ")));
    } else {
        if (columns.isEmpty()) {
            pending_.reset();
            return true;
        }
        QStringList sets;
        for (const QString& c : columns) sets << c + QStringLiteral(" = ?");
        sql = QStringLiteral("UPDATE %1 SET %2 WHERE FLD1 = ?").arg(t, sets.join(QStringLiteral(", ")));
        values << pending_->rid;
    }
    Statement st = conn.Cached(sql);
    if (!st || !st.Bind(values)) {
        TheStorageUi().Notice(RecordWriteNotice(QStringLiteral("Save"), WriteFailureReason(SQLITE_ERROR, conn.db())));
        return false;
    }
    const int rc = st.Step();
    // Releases the cached statement right after its step, before the connection's change figures
    // are read.
    st = Statement();
    if (rc != SQLITE_DONE) {
        conn.ReportError(rc, QStringLiteral("Save"));
        return false;
    }
    qint64 rid = pending_->rid;
    if (pending_->mode == dbEditAdd) {
        // The new record's number comes from the engine; a keyset recordset appends it to its set.
        rid = sqlite3_last_insert_rowid(conn.db());
        cursor_->inserted(rid);
    } else {
        // No changed row means the record was removed since Edit; the pending edit is dropped and
        // the user told.
        if (sqlite3_changes(conn.db()) == 0) {
            TheStorageUi().Notice(RecordWriteNotice(QStringLiteral("Save"),
                                                    QStringLiteral("It Was Removed In The Meantime.")));
            pending_.reset();
            return false;
        }
        // When FLD1 itself was set, the record's number is the new value, so the cursor and the
        // last-modified bookmark follow it.
        if (pending_->values.contains(QStringLiteral("FLD1")))
            rid = pending_->values.value(QStringLiteral("FLD1")).toLongLong();
        cursor_->updated(rid);
    }
    // Same 8-byte form as table and keyset bookmarks.
    lastModified_ = EncodeBookmark(rid);
    pending_.reset();
    return true;
}

// A pending edit is dropped even when nothing is deleted. The current record is removed by number,
// and the cursor is told so that it marks it removed or drops it from its set.
bool Recordset::Delete() {
    const TableDef* table = Table();
    if (!table) return false;
    pending_.reset();
    const auto row = cursor_->current();
    if (!row) return false;
    Connection& conn = *Conn();
    Statement st = conn.Cached(QStringLiteral("DELETE FROM %1 WHERE FLD1 = ?").arg(QLatin1String(table->name)));
    if (!st || !st.Bind({row->rid})) return false;
    const int rc = st.Step();
    st = Statement();
    if (rc != SQLITE_DONE) {
        conn.ReportError(rc, QStringLiteral("Delete"));
        return false;
    }
    cursor_->deleted(row->rid);
    return true;
}

// ---- Database ----

Database::~Database() { Close(); }

bool Database::IsOpen() const { return state_ && state_->conn; }

// Every open level is rolled back, innermost first; emptying the shared connection also leaves
// every recordset from this database closed.
void Database::Close() {
    if (!IsOpen()) return;
    while (depth_ > 0) Rollback();  // an unfinished transaction is not kept
    state_->conn.reset();
    state_.reset();
}

QString Database::Path() const { return IsOpen() ? state_->conn->path() : QString(); }

namespace {

// TranslateJetSql, saying which query text could not be read.
bool Translate(const QString& jetSql, QString& sql) {
    // On failure the query text is logged and nothing is run.
    if (TranslateJetSql(jetSql, sql)) return true;
    qCInfo(lcStorage).noquote() << "query not understood:" << jetSql;
    return false;
}

}  // namespace

// A bare table name opens a table cursor on its first index whatever type is asked for; anything
// else is read as Jet SQL and run through OpenQuery. Either way the new recordset stands on its
// first record.
std::unique_ptr<Recordset> Database::OpenRecordset(const QString& source, int type) {
    if (!IsOpen()) return nullptr;
    if (const TableDef* table = FindTable(source.trimmed())) {
        auto cursor = std::make_unique<TableCursor>(*state_->conn, *table);
        cursor->first();
        return std::unique_ptr<Recordset>(new Recordset(state_, std::move(cursor)));
    }
    QString sql;
    if (!Translate(source, sql)) return nullptr;
    return OpenQuery(sql, {}, type);
}

// A ScanCache lives for the whole query when wholeTable is set. Unless a snapshot is asked for,
// "SELECT * FROM TBL3 WHERE FLD5 = ? ORDER BY FLD2" is run as "SELECT FLD1 FROM TBL3 WHERE FLD5 =
// ? ORDER BY FLD2" for a keyset; any other query is read whole into a snapshot. Values bind to
// 1-based placeholders.
std::unique_ptr<Recordset> Database::OpenQuery(const QString& sql, const QVariantList& values, int type,
                                               bool wholeTable) {
    if (!IsOpen()) return nullptr;
    Connection& conn = *state_->conn;
    std::optional<ScanCache> scan;
    if (wholeTable) scan.emplace(conn);
    // "SELECT * FROM TBLn ..." keeps the record numbers and stays updatable:
    // only they are read.
    static const QRegularExpression oneTable(
        QStringLiteral("^\\s*SELECT\\s+\\*\\s+(FROM\\s+\"?(TBL[1-6])\"?(?:\\s+(?:WHERE|ORDER)\\b.*)?)\\s*;?\\s*$"),
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption);
    const auto m = oneTable.match(sql);
    // A name the table list does not know falls back to a snapshot.
    const TableDef* table = m.hasMatch() && type != dbOpenSnapshot ? FindTable(m.captured(2)) : nullptr;
    OwnedStatement st = conn.Prepare(table ? QStringLiteral("SELECT FLD1 ") + m.captured(1) : sql);
    if (!st) return nullptr;
    for (int i = 0; i < values.size(); ++i) {
        if (BindValue(st.get(), i + 1, values[i]) != SQLITE_OK) {
            qCInfo(lcStorage).noquote() << "value" << i + 1 << "could not be bound to" << sql;
            return nullptr;
        }
    }
    const int columns = sqlite3_column_count(st.get());
    std::vector<qint64> keys;
    std::vector<Row> rows;
    int rc;
    while ((rc = sqlite3_step(st.get())) == SQLITE_ROW) {
        if (table) {
            keys.push_back(sqlite3_column_int64(st.get(), 0));
            continue;
        }
        Row row;
        for (int i = 0; i < columns; ++i) row.values << ColumnValue(st.get(), i);
        row.rid = static_cast<qint64>(rows.size());
        rows.push_back(std::move(row));
    }
    // A step error gives no recordset; rows read so far are dropped.
    if (rc != SQLITE_DONE) {
        conn.ReportError(rc);
        return nullptr;
    }
    std::unique_ptr<Cursor> cursor;
    if (table) cursor = std::make_unique<KeysetCursor>(conn, *table, std::move(keys));
    else {
        QStringList names;
        for (int i = 0; i < columns; ++i) names << QString::fromUtf8(sqlite3_column_name(st.get(), i));
        cursor = std::make_unique<SnapshotCursor>(names, std::move(rows));
    }
    cursor->first();
    return std::unique_ptr<Recordset>(new Recordset(state_, std::move(cursor)));
}

// The callback returning false stops early and still counts as success. The same list is refilled
// for every row, so a callback that keeps it must copy it.
bool Database::ForEachRow(const QString& sql, const QVariantList& values,
                          const std::function<bool(const QVariantList& values)>& row, bool wholeTable) {
    if (!IsOpen()) return false;
    Connection& conn = *state_->conn;
    std::optional<ScanCache> scan;
    if (wholeTable) scan.emplace(conn);
    OwnedStatement st = conn.Prepare(sql);
    if (!st) return false;
    for (int i = 0; i < values.size(); ++i)
        if (BindValue(st.get(), i + 1, values[i]) != SQLITE_OK) return false;
    const int columns = sqlite3_column_count(st.get());
    QVariantList current(columns);
    int rc;
    while ((rc = sqlite3_step(st.get())) == SQLITE_ROW) {
        for (int i = 0; i < columns; ++i) current[i] = ColumnValue(st.get(), i);
        if (!row(current)) return true;
    }
    if (rc != SQLITE_DONE) {
        conn.ReportError(rc);
        return false;
    }
    return true;
}

bool Database::Execute(const QString& jetSql) {
    QString sql;
    return IsOpen() && Translate(jetSql, sql) && ExecuteSql(sql);
}

// Result rows are stepped over and dropped. Touch runs before the result is checked, so it happens
// on failure too.
bool Database::ExecuteSql(const QString& sql, const QVariantList& values) {
    if (!IsOpen()) return false;
    Connection& conn = *state_->conn;
    OwnedStatement st = conn.Prepare(sql);
    if (!st) return false;
    for (int i = 0; i < values.size(); ++i)
        if (BindValue(st.get(), i + 1, values[i]) != SQLITE_OK) return false;
    int rc;
    while ((rc = sqlite3_step(st.get())) == SQLITE_ROW) {
    }
    conn.Touch();
    if (rc != SQLITE_DONE) {
        conn.ReportError(rc, QStringLiteral("Save"));
        return false;
    }
    return true;
}

// Depth 0 begins a transaction; deeper levels make savepoints named by the depth before the call,
// so the third call makes mv_trans_2. depth_ grows only on success.
bool Database::BeginTrans() {
    if (!IsOpen()) return false;
    const QString sql = depth_ == 0 ? QStringLiteral("BEGIN") : QStringLiteral("SAVEPOINT mv_trans_%1").arg(depth_);
    if (const int rc = state_->conn->Exec(sql); rc != SQLITE_OK) {
        qCInfo(lcStorage).noquote() << "starting a transaction on" << Path() << "failed -"
                                    << WriteFailureReason(rc, state_->conn->db());
        return false;
    }
    ++depth_;
    return true;
}

// At depth 3 this releases mv_trans_2, the savepoint the third BeginTrans made. A failed commit is
// reported and that level rolled back.
bool Database::CommitTrans() {
    if (!IsOpen() || depth_ == 0) return false;
    Connection& conn = *state_->conn;
    const QString sql =
        depth_ == 1 ? QStringLiteral("COMMIT") : QStringLiteral("RELEASE mv_trans_%1").arg(depth_ - 1);
    const int rc = conn.Exec(sql);
    if (rc != SQLITE_OK) {
        conn.ReportError(rc, QStringLiteral("Save"));
        Rollback();
        return false;
    }
    --depth_;
    return true;
}

// depth_ drops even when the statement fails, keeping it in step with BeginTrans calls. A
// savepoint is rolled back to and then released, so it no longer exists afterwards.
bool Database::Rollback() {
    if (!IsOpen() || depth_ == 0) return false;
    Connection& conn = *state_->conn;
    const QString sql = depth_ == 1 ? QStringLiteral("ROLLBACK")
                                    : QStringLiteral("ROLLBACK TO mv_trans_%1; RELEASE mv_trans_%1").arg(depth_ - 1);
    const int rc = conn.Exec(sql);
    conn.Touch();
    --depth_;
    return rc == SQLITE_OK;
}

// ---- Opening ----

namespace {

// Files whose trouble the user has been told about in this run of the
// process: told once, however often the program state is made fresh.
QSet<QString>& Told() {
    // Keyed by absolute path.
    static QSet<QString> told;
    return told;
}

}  // namespace

// An empty path fails without a word. A missing file is only logged; other failures are told once
// per path in this process, and a successful open clears the path so a later failure is told
// again. A busy file also asks the user to close it elsewhere.
std::unique_ptr<Database> OpenDatabaseFile(const QString& path, bool createWhenMissing) {
    if (path.trimmed().isEmpty()) return nullptr;
    OpenStatus status = OpenStatus::Damaged;
    QString detail;
    auto conn = Connection::Acquire(path, createWhenMissing, status, detail);
    const QString key = QFileInfo(path).absoluteFilePath();
    if (!conn) {
        qCInfo(lcStorage).noquote() << "opening" << key << "failed -"
                                    << (status == OpenStatus::Missing ? QStringLiteral("no such file") : detail);
        if (status != OpenStatus::Missing && !Told().contains(key)) {
            Told().insert(key);
            const QString name = QFileInfo(path).fileName();
            if (status == OpenStatus::CannotCreate)
                TheStorageUi().Notice(
                    StorageFailure(QStringLiteral("Could Not Create DB File ") + name + QStringLiteral(".\n") + detail));
            else if (status == OpenStatus::CannotOpen)
                TheStorageUi().Notice(
                    StorageFailure(QStringLiteral("Could Not Open DB File ") + name + QStringLiteral(".\n") + detail));
            else if (status == OpenStatus::Busy)
                TheStorageUi().Notice(StorageFailure(QStringLiteral("Could Not Open DB File ") + name +
                                                    QStringLiteral(".\n") + detail +
                                                    QStringLiteral("\nPlease Close It There And Try Again.")));
            else
                TheStorageUi().Notice(DamagedDatabaseNotice(name, detail));
        }
        return nullptr;
    }
    Told().remove(key);
    auto state = std::make_shared<DatabaseState>();
    state->conn = std::move(conn);
    return std::unique_ptr<Database>(new Database(std::move(state)));
}

// The reason it cannot be opened goes to the log only.
bool CanOpenDatabaseFile(const QString& path) {
    QString detail;
    if (Connection::CanOpen(path, detail)) return true;
    qCInfo(lcStorage).noquote() << "checking" << QFileInfo(path).absoluteFilePath() << "failed -" << detail;
    return false;
}

bool IsDatabaseFileOpen(const QString& path) { return Connection::IsOpen(path); }

}  // namespace mv
