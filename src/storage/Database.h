#pragma once
// Database objects and recordsets on the organiser database (event.mvf), with
// the meanings of the old engine's objects that the program relies on. Every
// database object of a file shares one SQLite connection; closing the last one
// closes the file. Nothing here opens a window: notices go through StorageUi.
//
// Table recordsets (a table name) walk one index and are cursors over it: a
// move, a seek, a bookmark, a position or a count costs an index seek and a
// small read, never the whole table, so a list can page through a million
// records. Result sets (a query) keep the record numbers of the rows found and
// read a row when it becomes current; those of "SELECT * FROM TBLn ..." are
// updatable, others (counts, sums) are read-only snapshots.
//
// Field values (QVariant): Null is a null QVariant; days are QDate, times of
// day QTime, whole numbers int (qint64 beyond 32 bits), doubles double, texts
// QString. Writes accept those, numbers as text, and the handed-over day and
// time texts ("Dec/5/2005", "9:5 pm"). Failures give the neutral value; a
// failed write returns false after a notice that says why.

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <memory>

namespace mv {

class Connection;
class Cursor;
struct TableDef;
struct DatabaseState;

// Recordset types, as the old engine numbers them.
inline constexpr int dbOpenTable = 1;
inline constexpr int dbOpenDynaset = 2;
inline constexpr int dbOpenSnapshot = 4;
// Edit modes.
inline constexpr int dbEditNone = 0;
inline constexpr int dbEditInProgress = 1;
inline constexpr int dbEditAdd = 2;

class Recordset final {
public:
    ~Recordset();
    Recordset(const Recordset&) = delete;
    Recordset& operator=(const Recordset&) = delete;

    int Type() const;           // dbOpenTable, dbOpenDynaset, dbOpenSnapshot; 0 once closed
    QString TableName() const;  // the table behind the rows; empty for a snapshot
    bool IsOpen() const;
    void Close();

    // ---- Position ----
    // No current record before the first (Bof) or after the last (Eof); both
    // for an empty recordset. (Named so because EOF is a C macro.)
    bool Bof() const;
    bool Eof() const;
    // Set by Seek when nothing met the comparison (the position is then unchanged).
    bool NoMatch() const;
    void MoveFirst();
    void MoveLast();
    void MoveNext();
    void MovePrevious();
    // By `rows` records from the current one (back when negative), onto Bof or Eof past the ends.
    void Move(qint64 rows);
    // Exact for every kind of recordset.
    qint64 RecordCount();
    // 0-based position of the current record; -1 without one.
    qint64 AbsolutePosition();
    bool SetAbsolutePosition(qint64 position);
    // position × 100 / count; setting it goes to the record at that share.
    double PercentPosition();
    void SetPercentPosition(double percent);
    // Identifies the current record; empty without one.
    QByteArray Bookmark();
    // Makes the record of the bookmark current; false when it no longer exists.
    bool SetBookmark(const QByteArray& bookmark);
    // The bookmark of the record added or changed last through this recordset.
    QByteArray LastModified() const { return lastModified_; }

    // ---- Index and seek (table recordsets) ----
    QString Index() const;
    // Selects "FLD1", "FLD2", "FLD4" ... (of this table); the current record stays current.
    bool SetIndex(const QString& name);
    // Goes to the first record whose index key compares with the keys as asked
    // ("=", ">=", ">"; for "<" and "<=" the last such record). Fewer keys than
    // the index has compare its leading fields. Name indexes ignore letter case.
    void Seek(const QString& comparison, const QVariant& key1, const QVariant& key2 = QVariant(),
              const QVariant& key3 = QVariant());

    // ---- Fields ----
    // The field of the current record (or of the record being edited); a null
    // QVariant for Null, for an unknown name and without a current record.
    QVariant Field(const QString& name) const;
    // Sets a field of the record being added or edited; false for an unknown
    // field, outside AddNew/Edit, or for a value that does not fit the field
    // (its kind, its range of whole numbers, its most characters): the user is
    // told why, and the field keeps what it had.
    bool SetField(const QString& name, const QVariant& value);
    QStringList FieldNames() const;

    // ---- Changes ----
    bool AddNew();
    bool Edit();
    // Writes the record being added or edited. After AddNew the current record
    // stays what it was; after Edit the edited record stays current.
    bool Update();
    void CancelUpdate();
    // Removes the current record; it stays current but reads as empty until a move.
    bool Delete();
    int EditMode() const;

private:
    friend class Database;
    Recordset(std::shared_ptr<DatabaseState> state, std::unique_ptr<Cursor> cursor);
    Connection* Conn() const;
    const TableDef* Table() const;

    struct Pending;
    std::shared_ptr<DatabaseState> state_;
    std::unique_ptr<Cursor> cursor_;
    std::unique_ptr<Pending> pending_;
    QByteArray lastModified_;
    bool noMatch_ = false;
};

class Database final {
public:
    ~Database();
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    bool IsOpen() const;
    // Closes the object and every recordset opened from it.
    void Close();
    QString Path() const;
    // A table name gives a table recordset (on the first record, index "FLD1");
    // a query in the old dialect gives a result set (`type` dbOpenSnapshot for
    // a read-only one). Null when the source cannot be opened.
    std::unique_ptr<Recordset> OpenRecordset(const QString& source, int type = 0);
    // A result set of SQLite SQL with ?-parameters bound to `values`: user text
    // goes in as a value, never into the SQL. A query that reads every record
    // of its table (a find) says so with `wholeTable`: it runs with a small
    // page cache, as a scan's pages are read once and growing the cache by
    // the table's size costs more than reading them.
    std::unique_ptr<Recordset> OpenQuery(const QString& sql, const QVariantList& values, int type = dbOpenDynaset,
                                         bool wholeTable = false);
    // Runs a read-only query of SQLite SQL and hands its rows one at a time
    // to `row` (which returns false to stop), so that a long answer is never
    // held whole; `wholeTable` as for OpenQuery. False when it fails.
    bool ForEachRow(const QString& sql, const QVariantList& values,
                    const std::function<bool(const QVariantList& values)>& row, bool wholeTable = false);
    // Runs a query in the old dialect that changes records; false (after a
    // notice) when it fails.
    bool Execute(const QString& jetSql);
    // Runs one statement of SQLite SQL that changes what the layer keeps
    // beside the six tables, with ?-parameters bound to `values`; false
    // (after a notice) when it fails.
    bool ExecuteSql(const QString& sql, const QVariantList& values = {});
    // Transactions, nestable. CommitTrans false (after a notice) when the
    // changes could not be written; they are then undone.
    bool BeginTrans();
    bool CommitTrans();
    bool Rollback();

private:
    friend std::unique_ptr<Database> OpenDatabaseFile(const QString& path, bool createWhenMissing);
    explicit Database(std::shared_ptr<DatabaseState> state) : state_(std::move(state)) {}
    std::shared_ptr<DatabaseState> state_;
    int depth_ = 0;
};

// A database object on the file. A missing (or empty) file is created with
// the schema when `createWhenMissing`. A file that is not the organiser's
// database, is damaged or lacks a table or field is never changed: the user
// gets one notice saying so (once per run) and the result is null.
std::unique_ptr<Database> OpenDatabaseFile(const QString& path, bool createWhenMissing);
// True when the file opens as the organiser's database; no notice, and
// nothing written to the file.
bool CanOpenDatabaseFile(const QString& path);
// True while some database object holds the file open.
bool IsDatabaseFileOpen(const QString& path);

}  // namespace mv
