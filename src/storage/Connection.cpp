#include "storage/Connection.h"

#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <sqlite3.h>

#include "base/Logging.h"
#include "base/StdProc.h"
#include "storage/IndexWalk.h"
#include "storage/JetSql.h"
#include "storage/SafeFile.h"
#include "storage/Schema.h"
#include "storage/StorageUi.h"

namespace mv {

// ---- Statements and values ----

Statement::~Statement() {
    if (stmt_) {
        sqlite3_reset(stmt_);
        sqlite3_clear_bindings(stmt_);
    }
}

Statement& Statement::operator=(Statement&& other) noexcept {
    if (this != &other) {
        if (stmt_) {
            sqlite3_reset(stmt_);
            sqlite3_clear_bindings(stmt_);
        }
        stmt_ = other.stmt_;
        other.stmt_ = nullptr;
    }
    return *this;
}

bool Statement::Bind(const QVariantList& values, int first) {
    for (int i = 0; i < values.size(); ++i)
        if (BindValue(stmt_, first + i, values[i]) != SQLITE_OK) return false;
    return true;
}

int Statement::Step() { return sqlite3_step(stmt_); }

QVariant Statement::Column(int i) const { return ColumnValue(stmt_, i); }

OwnedStatement::~OwnedStatement() { sqlite3_finalize(stmt_); }

OwnedStatement& OwnedStatement::operator=(OwnedStatement&& other) noexcept {
    if (this != &other) {
        sqlite3_finalize(stmt_);
        stmt_ = other.stmt_;
        other.stmt_ = nullptr;
    }
    return *this;
}

int BindValue(sqlite3_stmt* stmt, int index, const QVariant& value) {
    if (value.isNull()) return sqlite3_bind_null(stmt, index);
    switch (value.typeId()) {
    case QMetaType::Bool:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::LongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Char:
    case QMetaType::SChar:
    case QMetaType::UChar:
        return sqlite3_bind_int64(stmt, index, value.toLongLong());
    case QMetaType::ULong:
    case QMetaType::ULongLong:
        return sqlite3_bind_int64(stmt, index, static_cast<sqlite3_int64>(value.toULongLong()));
    case QMetaType::Double:
    case QMetaType::Float:
        return sqlite3_bind_double(stmt, index, value.toDouble());
    case QMetaType::QByteArray: {
        const QByteArray bytes = value.toByteArray();
        return sqlite3_bind_blob64(stmt, index, bytes.constData(), static_cast<sqlite3_uint64>(bytes.size()),
                                   SQLITE_TRANSIENT);
    }
    default: {
        const QByteArray utf8 = value.toString().toUtf8();
        return sqlite3_bind_text64(stmt, index, utf8.constData(), static_cast<sqlite3_uint64>(utf8.size()),
                                   SQLITE_TRANSIENT, SQLITE_UTF8);
    }
    }
}

QVariant ColumnValue(sqlite3_stmt* stmt, int index) {
    switch (sqlite3_column_type(stmt, index)) {
    case SQLITE_INTEGER: return QVariant(static_cast<qint64>(sqlite3_column_int64(stmt, index)));
    case SQLITE_FLOAT: return QVariant(sqlite3_column_double(stmt, index));
    case SQLITE_TEXT:
        return QVariant(QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(stmt, index)),
                                          sqlite3_column_bytes(stmt, index)));
    case SQLITE_BLOB:
        return QVariant(QByteArray(static_cast<const char*>(sqlite3_column_blob(stmt, index)),
                                   sqlite3_column_bytes(stmt, index)));
    default: return QVariant();
    }
}

bool IsDamageCode(int rc) {
    const int primary = rc & 0xff;
    return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB;
}

QString WriteFailureReason(int rc, sqlite3* db) {
    switch (rc & 0xff) {
    case SQLITE_FULL: return QStringLiteral("The Disk Is Full.");
    case SQLITE_READONLY:
    case SQLITE_CANTOPEN:
    case SQLITE_PERM:
    case SQLITE_AUTH: return QStringLiteral("The DB File Or Its Folder Is Read-Only.");
    case SQLITE_CORRUPT:
    case SQLITE_NOTADB: return QStringLiteral("The DB File Is Damaged.");
    case SQLITE_CONSTRAINT: return QStringLiteral("Its Record Number Is Already In Use.");
    case SQLITE_BUSY:
    case SQLITE_LOCKED: return QStringLiteral("The DB File Is In Use By Another Program.");
    default:
        return QStringLiteral("Error : ") +
               (db ? QString::fromUtf8(sqlite3_errmsg(db)) : QString::fromUtf8(sqlite3_errstr(rc)));
    }
}

// ---- Opening and checking the file ----

namespace {

// Why the file could not be opened or created: what stands in the way on
// disk (a folder that is a file, a link to nothing, no permission), else the
// engine's reason.
QString OpenFailureReason(int rc, sqlite3* db, const QString& path) {
    switch (rc & 0xff) {
    case SQLITE_CANTOPEN:
    case SQLITE_PERM:
    case SQLITE_READONLY:
    case SQLITE_AUTH:
        if (const QString cause = FileAccessProblem(path); !cause.isEmpty()) return cause;
        break;
    default:
        break;
    }
    return WriteFailureReason(rc, db);
}

QByteArray Native(const QString& path) { return QFile::encodeName(path); }

// Runs a setting; a failure costs speed, not data, so it is only logged.
void Pragma(sqlite3* db, const char* sql) {
    if (sqlite3_exec(db, sql, nullptr, nullptr, nullptr) != SQLITE_OK)
        qCInfo(lcStorage).noquote() << sql << "failed on" << QString::fromUtf8(sqlite3_db_filename(db, "main"))
                                    << "-" << QString::fromUtf8(sqlite3_errmsg(db));
}

// The page cache of a connection, and of a scan of a whole table (kibibytes).
constexpr char kCacheSize[] = "PRAGMA cache_size = -16384";
constexpr char kScanCacheSize[] = "PRAGMA cache_size = -2000";

void Configure(sqlite3* db) {
    sqlite3_extended_result_codes(db, 1);
    sqlite3_busy_timeout(db, 2000);
    RegisterLikeFunction(db);
    Pragma(db, kCacheSize);
    // Exclusive use, as the organiser always had its file: the locks taken
    // once stay until the last database object closes, so no statement pays
    // for taking them again or for checking whether another program wrote.
    Pragma(db, "PRAGMA locking_mode = EXCLUSIVE");
}

quint32 BigEndian(const QByteArray& b, int at, int bytes) {
    quint32 v = 0;
    for (int i = 0; i < bytes; ++i) v = (v << 8) | static_cast<unsigned char>(b[at + i]);
    return v;
}

// True when the header names more pages than the file holds (a file cut off
// by a failed copy): reading the missing pages would fail later, mid-list.
bool IsCutOff(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return false;
    const QByteArray header = file.read(100);
    if (header.size() < 100) return true;
    quint32 pageSize = BigEndian(header, 16, 2);
    if (pageSize == 1) pageSize = 65536;
    const quint32 changeCounter = BigEndian(header, 24, 4), pages = BigEndian(header, 28, 4);
    const quint32 validFor = BigEndian(header, 92, 4);
    if (pages == 0 || changeCounter != validFor) return false;  // the header keeps no size
    return static_cast<qint64>(pages) * pageSize > file.size();
}

// Runs a query of one text column and collects the results; the engine's code.
int Texts(sqlite3* db, const char* sql, QStringList& out) {
    sqlite3_stmt* raw = nullptr;
    int rc = sqlite3_prepare_v2(db, sql, -1, &raw, nullptr);
    OwnedStatement st(raw);
    if (rc != SQLITE_OK) return rc;
    while ((rc = sqlite3_step(raw)) == SQLITE_ROW) out << ColumnValue(raw, 0).toString();
    return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

int Integer(sqlite3* db, const char* sql, qint64& value) {
    QStringList texts;
    const int rc = Texts(db, sql, texts);
    value = texts.isEmpty() ? 0 : texts.first().toLongLong();
    return rc;
}

// What an opened file needs before the layer can use it.
struct SchemaNeeds {
    bool adopt = false;   // the six tables were made by another tool: rebuild them as the layer's own
    bool repair = false;  // only the layer's own additions are missing
    bool queryIndexes = false;  // only a query index is missing: made without recounting anything
};

// What is wrong with an opened file; empty when it is the organiser's
// database, or one with the organiser's six tables made by another tool
// (`needs.adopt`). Only reads.
QString CheckSchema(sqlite3* db, const QString& path, SchemaNeeds& needs) {
    QStringList objects;
    const int rc = Texts(db, "SELECT type || ' ' || name FROM sqlite_master", objects);
    // Read first, so that the engine has rolled back any interrupted change.
    if (rc == SQLITE_OK || IsDamageCode(rc)) {
        if (IsCutOff(path)) return QStringLiteral("It Has Been Cut Off (Its End Is Missing).");
    }
    if (IsDamageCode(rc)) return QStringLiteral("It Is Not A Database Or It Is Damaged.");
    if (rc != SQLITE_OK) return WriteFailureReason(rc, db);
    qint64 appId = 0;
    Integer(db, "PRAGMA application_id", appId);
    // No id at all: made by a tool such as the sqlite3 command, taken over
    // when it holds the organiser's tables. Another program's id: never.
    needs.adopt = appId == 0;
    const QString foreign = QStringLiteral("It Is Not A Tolvenmark Murvane DB File.");
    if (appId != kApplicationId && !needs.adopt) return foreign;
    QStringList columns;  // "TBL1.FLD1" ...
    Texts(db,
          "SELECT m.name || '.' || p.name FROM sqlite_master AS m JOIN pragma_table_info(m.name) AS p "
          "WHERE m.type = 'table' AND m.name IN ('TBL1', 'TBL2', 'TBL3', 'TBL4', 'TBL5', 'TBL6')",
          columns);
    for (const TableDef& table : Tables()) {
        const QString t = QLatin1String(table.name);
        if (!objects.contains(QStringLiteral("table ") + t))
            return needs.adopt ? foreign : QStringLiteral("Table %1 Is Missing.").arg(t);
        QStringList wanted;
        for (const FieldDef& f : table.fields) wanted << QLatin1String(f.name);
        // An adopted table gets its name key when it is rebuilt.
        if (table.hasNameKey && !needs.adopt) wanted << QLatin1String(kNameKeyColumn);
        for (const QString& field : wanted)
            if (!columns.contains(t + u'.' + field, Qt::CaseInsensitive))
                return needs.adopt ? foreign : QStringLiteral("Table %1 Has No Field %2.").arg(t, field);
        if (!needs.adopt) continue;
        // Rebuilding drops what the organiser does not know: refuse rather than lose it.
        for (const QString& column : columns) {
            const QString field = column.section(u'.', 1);
            if (column.section(u'.', 0, 0) == t && !wanted.contains(field, Qt::CaseInsensitive) &&
                field.compare(QLatin1String(kNameKeyColumn), Qt::CaseInsensitive) != 0)
                return QStringLiteral("Table %1 Has A Field %2 The Organiser Does Not Know.").arg(t, field);
        }
    }
    if (needs.adopt) return QString();
    // The layer's own additions: the indexes, the counts and their triggers.
    QStringList needed{QStringLiteral("table mv_rank"), QStringLiteral("index mv_rank_key")};
    for (const TableDef& table : Tables()) {
        for (const IndexDef& index : table.indexes)
            if (!index.keyColumns.isEmpty()) needed << QStringLiteral("index ") + QLatin1String(index.sqlName);
        for (const char* when : {"insert", "delete", "update"})
            needed << QStringLiteral("trigger mv_%1_%2").arg(QLatin1String(table.name), QLatin1String(when));
    }
    for (const QString& object : needed)
        if (!objects.contains(object)) needs.repair = true;
    for (const QueryIndexDef& index : QueryIndexes())
        if (!objects.contains(QStringLiteral("index ") + QLatin1String(index.sqlName))) needs.queryIndexes = true;
    if (!needs.repair) {
        QStringList names, firsts;
        for (const TableDef& table : Tables())
            for (const IndexDef& index : table.indexes) names << u'\'' + RankName(table, index) + u'\'';
        // One index look-up per name: the counts table holds thousands of fences.
        Texts(db,
              (QStringLiteral("SELECT ix FROM mv_rank WHERE ix IN (") + names.join(u',') +
               QStringLiteral(") AND k1 IS NULL AND rid IS NULL"))
                  .toUtf8()
                  .constData(),
              firsts);
        for (const TableDef& table : Tables())
            for (const IndexDef& index : table.indexes)
                if (firsts.count(RankName(table, index)) != 1) needs.repair = true;
    }
    return QString();
}

// The SQL that rebuilds the six tables of another tool as the layer's own,
// keeping every record: their fields copied over, then the id that marks the
// file as the organiser's. The name keys are filled in afterwards.
QString AdoptionScript() {
    QString script;
    for (const TableDef& table : Tables())
        script += QStringLiteral("ALTER TABLE %1 RENAME TO mv_adopt_%1;\n").arg(QLatin1String(table.name));
    script += TablesScript();
    for (const TableDef& table : Tables()) {
        QStringList fields;
        for (const FieldDef& f : table.fields) fields << QLatin1String(f.name);
        script += QStringLiteral("INSERT INTO %1 (%2) SELECT %2 FROM mv_adopt_%1;\nDROP TABLE mv_adopt_%1;\n")
                      .arg(QLatin1String(table.name), fields.join(QStringLiteral(", ")));
    }
    return script + QStringLiteral("PRAGMA application_id = %1;\nPRAGMA user_version = %2;\n")
                        .arg(kApplicationId)
                        .arg(kSchemaVersion);
}

// Fills FLD2KEY of every record of the name tables.
int FillNameKeys(Connection& conn) {
    for (const TableDef& table : Tables()) {
        if (!table.hasNameKey) continue;
        const QString t = QLatin1String(table.name);
        std::vector<std::pair<qint64, QString>> names;
        {
            OwnedStatement read = conn.Prepare(QStringLiteral("SELECT FLD1, FLD2 FROM %1").arg(t));
            if (!read) return SQLITE_ERROR;
            int rc;
            while ((rc = sqlite3_step(read.get())) == SQLITE_ROW)
                names.emplace_back(sqlite3_column_int64(read.get(), 0), ColumnValue(read.get(), 1).toString());
            if (rc != SQLITE_DONE) return rc;
        }
        OwnedStatement write = conn.Prepare(QStringLiteral("UPDATE %1 SET %2 = ? WHERE FLD1 = ?").arg(t, QLatin1String(kNameKeyColumn)));
        if (!write) return SQLITE_ERROR;
        for (const auto& [key, name] : names) {
            BindValue(write.get(), 1, NameKey(name));
            BindValue(write.get(), 2, key);
            const int rc = sqlite3_step(write.get());
            sqlite3_reset(write.get());
            if (rc != SQLITE_DONE) return rc;
        }
    }
    return SQLITE_OK;
}

}  // namespace

// The open database files of the process, one connection each; it holds no
// owner, so a connection lives only as long as a program state uses it.
std::map<QString, std::weak_ptr<Connection>>& Connection::Registry() {
    static std::map<QString, std::weak_ptr<Connection>> registry;
    return registry;
}

bool Connection::IsOpen(const QString& path) {
    const auto it = Registry().find(QFileInfo(path).absoluteFilePath());
    return it != Registry().end() && !it->second.expired();
}

bool Connection::CanOpen(const QString& path, QString& detail) {
    if (IsOpen(path)) return true;
    const QString key = QFileInfo(path).absoluteFilePath();
    if (RegularFileSize(key) <= 0) {
        detail = QStringLiteral("It Is Missing Or Empty.");
        return false;
    }
    // Read-only: a check must leave the file exactly as it found it.
    sqlite3* db = nullptr;
    const int rc = sqlite3_open_v2(Native(key).constData(), &db, SQLITE_OPEN_READONLY, nullptr);
    if (rc == SQLITE_OK) {
        sqlite3_extended_result_codes(db, 1);
        sqlite3_busy_timeout(db, 2000);
        SchemaNeeds needs;
        detail = CheckSchema(db, key, needs);
    } else {
        detail = WriteFailureReason(rc, db);
    }
    sqlite3_close(db);
    return rc == SQLITE_OK && detail.isEmpty();
}

int Connection::OpenCount() {
    int n = 0;
    for (const auto& [path, weak] : Registry())
        if (!weak.expired()) ++n;
    return n;
}

std::shared_ptr<Connection> Connection::Acquire(const QString& path, bool create, OpenStatus& status,
                                                QString& detail) {
    auto& registry = Registry();
    std::erase_if(registry, [](const auto& entry) { return entry.second.expired(); });
    const QString key = QFileInfo(path).absoluteFilePath();
    if (const auto it = registry.find(key); it != registry.end()) {
        status = OpenStatus::Ok;
        return it->second.lock();
    }
    status = OpenStatus::Damaged;
    const qint64 size = RegularFileSize(key);
    if (size < 0 && QFileInfo::exists(key)) {
        detail = QStringLiteral("It Is Not A File.");
        return nullptr;
    }
    const bool fresh = size <= 0;  // missing or empty: nothing to lose
    if (fresh && !create) {
        status = OpenStatus::Missing;
        return nullptr;
    }
    sqlite3* db = nullptr;
    int rc = sqlite3_open_v2(Native(key).constData(), &db,
                             SQLITE_OPEN_READWRITE | (fresh ? SQLITE_OPEN_CREATE : 0), nullptr);
    if (rc != SQLITE_OK) {
        detail = OpenFailureReason(rc, db, key);
        sqlite3_close(db);
        // A file that cannot be opened is not a damaged one.
        status = fresh ? OpenStatus::CannotCreate
                       : (FileAccessProblem(key).isEmpty() ? OpenStatus::Damaged : OpenStatus::CannotOpen);
        return nullptr;
    }
    Configure(db);
    std::shared_ptr<Connection> conn(new Connection(db, key));
    if (fresh) {
        rc = conn->Exec(QStringLiteral("BEGIN IMMEDIATE;\n") + SchemaScript() + QStringLiteral("COMMIT;"));
        if (rc != SQLITE_OK) {
            detail = OpenFailureReason(rc, db, key);
            conn->Exec(QStringLiteral("ROLLBACK"));
            conn.reset();
            if (size < 0 && RegularFileSize(key) == 0) QFile::remove(key);
            status = OpenStatus::CannotCreate;
            return nullptr;
        }
    } else {
        SchemaNeeds needs;
        detail = CheckSchema(db, key, needs);
        if (!detail.isEmpty()) {
            const int code = sqlite3_errcode(db) & 0xff;
            if (code == SQLITE_BUSY || code == SQLITE_LOCKED) status = OpenStatus::Busy;
            return nullptr;
        }
        if (needs.adopt || needs.repair) {
            rc = conn->Exec(QStringLiteral("SAVEPOINT mv_prepare;\n") +
                            (needs.adopt ? AdoptionScript() : QString()) + AuxiliaryScript());
            if (rc == SQLITE_OK && needs.adopt) {
                qCInfo(lcStorage).noquote() << "adopting" << key << "- its tables were made by another tool";
                rc = FillNameKeys(*conn);
            }
            for (const TableDef& table : Tables())
                for (const IndexDef& index : table.indexes)
                    if (rc == SQLITE_OK && !conn->Rank(table, index).Rebuild()) rc = SQLITE_ERROR;
            if (rc != SQLITE_OK || conn->Exec(QStringLiteral("RELEASE mv_prepare")) != SQLITE_OK) {
                detail = QStringLiteral("It Could Not Be Prepared For Use: ") + WriteFailureReason(rc, db);
                conn->Exec(QStringLiteral("ROLLBACK TO mv_prepare; RELEASE mv_prepare;"));
                return nullptr;
            }
        }
        // A file of an earlier version gets the query indexes added since;
        // the counts do not change, so nothing is recounted. Without them
        // (a read-only file) the queries still answer, only slower.
        if (!needs.adopt && !needs.repair && needs.queryIndexes) {
            rc = conn->Exec(QStringLiteral("BEGIN IMMEDIATE;\n") + QueryIndexScript() + QStringLiteral("COMMIT;"));
            if (rc != SQLITE_OK) {
                qCInfo(lcStorage).noquote() << "the query indexes could not be added to" << key << "-"
                                            << WriteFailureReason(rc, db);
                conn->Exec(QStringLiteral("ROLLBACK"));
            }
        }
        QStringList mode;
        Texts(db, "PRAGMA journal_mode", mode);
        if (mode.value(0).compare(QLatin1String("wal"), Qt::CaseInsensitive) == 0)
            Pragma(db, "PRAGMA journal_mode = DELETE");
    }
    registry[key] = conn;
    status = OpenStatus::Ok;
    return conn;
}

namespace {

// Keeps the journal of changed fence rows (also of rows changed by triggers).
void NoteRowChange(void* journal, int op, const char* database, const char* table, sqlite3_int64 rowid) {
    if (qstrcmp(table, kRankTable) != 0 || qstrcmp(database, "main") != 0) return;
    auto* j = static_cast<RankJournal*>(journal);
    if (op == SQLITE_UPDATE) j->Changed(rowid);
    else j->Reshaped();
}

}  // namespace

ScanCache::ScanCache(Connection& conn) : conn_(conn) { Pragma(conn_.db(), kScanCacheSize); }

ScanCache::~ScanCache() { Pragma(conn_.db(), kCacheSize); }

void RankJournal::Changed(qint64 id) {
    constexpr size_t kKept = 4096;
    if (ids_.size() >= kKept) {
        first_ = end();
        ids_.clear();
    }
    ids_.push_back(id);
}

Connection::Connection(sqlite3* db, QString path) : db_(db), path_(std::move(path)) {
    sqlite3_update_hook(db_, NoteRowChange, &rankJournal_);
}

Connection::~Connection() {
    ranks_.clear();
    for (sqlite3_stmt* stmt : std::as_const(cache_)) sqlite3_finalize(stmt);
    cache_.clear();
    if (sqlite3_close(db_) != SQLITE_OK) {
        // A statement left behind must not keep the file open.
        while (sqlite3_stmt* stmt = sqlite3_next_stmt(db_, nullptr)) sqlite3_finalize(stmt);
        sqlite3_close(db_);
    }
}

Statement Connection::Cached(const QString& sql) {
    if (const auto it = cache_.constFind(sql); it != cache_.constEnd()) return Statement(*it);
    sqlite3_stmt* stmt = nullptr;
    const QByteArray utf8 = sql.toUtf8();
    const int rc = sqlite3_prepare_v3(db_, utf8.constData(), static_cast<int>(utf8.size()),
                                      SQLITE_PREPARE_PERSISTENT, &stmt, nullptr);
    if (rc != SQLITE_OK || !stmt) {
        sqlite3_finalize(stmt);
        ReportError(rc);
        return Statement();
    }
    cache_.insert(sql, stmt);
    return Statement(stmt);
}

OwnedStatement Connection::Prepare(const QString& sql) {
    sqlite3_stmt* stmt = nullptr;
    const QByteArray utf8 = sql.toUtf8();
    const int rc = sqlite3_prepare_v2(db_, utf8.constData(), static_cast<int>(utf8.size()), &stmt, nullptr);
    if (rc != SQLITE_OK) {
        sqlite3_finalize(stmt);
        ReportError(rc);
        return OwnedStatement();
    }
    return OwnedStatement(stmt);
}

DataStamp Connection::Stamp() const {
    DataStamp s;
    s.changes = sqlite3_total_changes64(db_);
    s.generation = generation_;
    // The pager's count of commits (this connection's too), read without a statement.
    unsigned int version = 0;
    if (sqlite3_file_control(db_, "main", SQLITE_FCNTL_DATA_VERSION, &version) == SQLITE_OK) s.version = version;
    return s;
}

qint64 Connection::OthersVersion() {
    Statement st = Cached(QStringLiteral("PRAGMA data_version"));
    return st && st.Step() == SQLITE_ROW ? st.Column(0).toLongLong() : -1;
}

int Connection::Exec(const QString& sql) {
    return sqlite3_exec(db_, sql.toUtf8().constData(), nullptr, nullptr, nullptr);
}

RankIndex& Connection::Rank(const TableDef& table, const IndexDef& index) {
    const QString name = RankName(table, index);
    auto& slot = ranks_[name];
    if (!slot) slot = std::make_unique<RankIndex>(*this, table, index);
    return *slot;
}

void Connection::ReportError(int rc, const QString& action) {
    Touch();
    qCInfo(lcStorage).noquote() << (action.isEmpty() ? QStringLiteral("reading") : action) << path_ << "failed -"
                                << WriteFailureReason(rc, db_);
    if (IsDamageCode(rc)) {
        if (!damaged_) {
            damaged_ = true;
            TheStorageUi().Notice(
                DamagedDatabaseNotice(QFileInfo(path_).fileName(), QStringLiteral("A Part Of It Could Not Be Read.")));
        }
        return;
    }
    if (!action.isEmpty()) TheStorageUi().Notice(RecordWriteNotice(action, WriteFailureReason(rc, db_)));
}

bool Connection::readOnly() const { return sqlite3_db_readonly(db_, "main") == 1; }

}  // namespace mv
