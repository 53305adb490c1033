#pragma once
// Inside the storage layer only: the one SQLite connection per database file
// that every database object of the process shares, opened (and the file
// checked, or created with the schema) by the first holder and closed when the
// last holder lets go. It keeps the prepared statements of the layer's own
// SQL, tells cursors when their cached rows may be stale, and turns engine
// errors into the notices the user sees.

#include <QHash>
#include <QString>
#include <QVariant>
#include <map>
#include <memory>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace mv {

struct TableDef;
struct IndexDef;
class RankIndex;

// What became of an attempt to open a database file.
// CannotOpen: the file is there but cannot be opened (permissions, links).
// Busy: another program holds the file.
enum class OpenStatus { Ok, Missing, CannotCreate, CannotOpen, Damaged, Busy };

// A prepared statement of the cache, reset and unbound when the scope ends.
class Statement {
public:
    explicit Statement(sqlite3_stmt* stmt = nullptr) : stmt_(stmt) {}
    ~Statement();
    Statement(Statement&& other) noexcept : stmt_(other.stmt_) { other.stmt_ = nullptr; }
    // Releases (resets) the statement held so far.
    Statement& operator=(Statement&& other) noexcept;
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;
    explicit operator bool() const { return stmt_ != nullptr; }
    sqlite3_stmt* get() const { return stmt_; }
    // Binds the values from parameter 1 on.
    bool Bind(const QVariantList& values, int first = 1);
    // SQLITE_ROW, SQLITE_DONE or an error code.
    int Step();
    QVariant Column(int i) const;
private:
    sqlite3_stmt* stmt_;
};

// A fresh statement (not cached) finalized when the scope ends.
class OwnedStatement {
public:
    OwnedStatement() = default;
    explicit OwnedStatement(sqlite3_stmt* stmt) : stmt_(stmt) {}
    ~OwnedStatement();
    OwnedStatement(OwnedStatement&& other) noexcept : stmt_(other.stmt_) { other.stmt_ = nullptr; }
    OwnedStatement& operator=(OwnedStatement&& other) noexcept;
    OwnedStatement(const OwnedStatement&) = delete;
    sqlite3_stmt* get() const { return stmt_; }
    explicit operator bool() const { return stmt_ != nullptr; }
private:
    sqlite3_stmt* stmt_ = nullptr;
};

// Binds one value: integers, doubles, texts (UTF-8), byte arrays, Null.
int BindValue(sqlite3_stmt* stmt, int index, const QVariant& value);
// One column as qint64, double, QString, QByteArray or a null QVariant.
QVariant ColumnValue(sqlite3_stmt* stmt, int index);

// Changes whenever the data of the file may have changed: a write of this
// connection (also one that failed or was rolled back) or a commit of another.
struct DataStamp {
    qint64 changes = -1, generation = -1, version = -1;
    bool operator==(const DataStamp&) const = default;
};

// The fence rows of mv_rank that this connection's writes changed, in the
// order of the changes, so that the counts of an index are brought up to date
// by reading those rows again instead of all of them. Change number n (from
// first() to end()) is changes()[n - first()]; a long run of changes (an
// import) is forgotten, and a fence row added or removed counts a reshape.
class RankJournal {
public:
    qint64 first() const { return first_; }
    qint64 end() const { return first_ + static_cast<qint64>(ids_.size()); }
    const std::vector<qint64>& changes() const { return ids_; }
    qint64 reshapes() const { return reshapes_; }
    void Changed(qint64 id);
    void Reshaped() { ++reshapes_; }
private:
    std::vector<qint64> ids_;
    qint64 first_ = 0;
    qint64 reshapes_ = 0;
};

class Connection {
public:
    // The shared connection for the file, opened when no holder has it open.
    // With `create`, a missing (or empty) file is created with the schema. A
    // file whose six tables another tool made is adopted: rebuilt as the
    // layer's own, every record kept; what the layer keeps beside the records
    // is added when missing.
    static std::shared_ptr<Connection> Acquire(const QString& path, bool create, OpenStatus& status,
                                               QString& detail);
    // True when the file would open as the organiser's database (or one
    // another tool made with its tables, which opening adopts). Only reads:
    // nothing is created, repaired or adopted. `detail` says why not.
    static bool CanOpen(const QString& path, QString& detail);
    // True while any database object holds the file.
    static bool IsOpen(const QString& path);
    // Number of connections open in the process.
    static int OpenCount();
    ~Connection();
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    sqlite3* db() const { return db_; }
    const QString& path() const { return path_; }
    // The statement for SQL the layer itself writes, prepared once.
    Statement Cached(const QString& sql);
    // A statement for SQL from elsewhere, finalized after use.
    OwnedStatement Prepare(const QString& sql);
    // Cheap enough for every step of a cursor: no statement runs.
    DataStamp Stamp() const;
    // Changes only when another connection commits to the file (a statement runs).
    qint64 OthersVersion();
    // Marks every cached row stale (after a rollback or a failed write).
    void Touch() { ++generation_; }
    const RankJournal& rankJournal() const { return rankJournal_; }
    // Runs SQL without results (several statements allowed); the engine's code.
    int Exec(const QString& sql);
    // The counts and fences of one index.
    RankIndex& Rank(const TableDef& table, const IndexDef& index);

    // After an engine error: once per connection a notice when the file turns
    // out damaged; for a failed write (`action` "Save" or "Delete") a notice
    // saying why. Also marks the cached rows stale.
    void ReportError(int rc, const QString& action = QString());
    bool damaged() const { return damaged_; }
    // True when the engine opened the file read-only (the file is write-protected).
    bool readOnly() const;

private:
    Connection(sqlite3* db, QString path);
    static std::map<QString, std::weak_ptr<Connection>>& Registry();

    sqlite3* db_;
    QString path_;
    QHash<QString, sqlite3_stmt*> cache_;
    std::map<QString, std::unique_ptr<RankIndex>> ranks_;
    RankJournal rankJournal_;
    qint64 generation_ = 0;
    bool damaged_ = false;
};

// While it lives, the connection's page cache is held at a small size (its
// pages beyond that are let go), for a query that reads every page of a
// table once.
class ScanCache {
public:
    explicit ScanCache(Connection& conn);
    ~ScanCache();
    ScanCache(const ScanCache&) = delete;
    ScanCache& operator=(const ScanCache&) = delete;
private:
    Connection& conn_;
};

// The one line that says why a write failed, in the program's words.
QString WriteFailureReason(int rc, sqlite3* db);
// True for the engine codes of a damaged or foreign file.
bool IsDamageCode(int rc);

}  // namespace mv
