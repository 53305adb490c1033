#pragma once
// A fresh data folder with event.mvf opened through the access layer, and
// small writers of records, for the database tests.

#include <QDate>
#include <QVariant>
#include <initializer_list>
#include <sqlite3.h>
#include <utility>

#include "storage/TBLProc.h"
#include "support/TestSupport.h"
#include "StorageTestSupport.h"

namespace mvtest {

using FieldValues = std::initializer_list<std::pair<const char*, QVariant>>;

class DatabaseFixture : public AppFixture {
protected:
    void SetUp() override {
        AppFixture::SetUp();
        ui = InstallRecordingUi();
    }
    void TearDown() override {
        db.reset();
        AppFixture::TearDown();
    }
    QString dbPath() const { return dataDir() + QStringLiteral("event.mvf"); }
    mv::Database& Db() {
        if (!db) db = mv::OpenEventDatabase();
        EXPECT_TRUE(db) << (ui->notices.isEmpty() ? std::string() : ui->notices.last().Text.toStdString());
        return *db;
    }
    // Adds a record with the next free number through AddNew/Update; returns its number.
    qint32 Add(const char* table, FieldValues fields) {
        auto rs = Db().OpenRecordset(QLatin1String(table));
        const qint32 key = mv::GetNextRecordNo(QStringLiteral("event.mvf"), QLatin1String(table));
        EXPECT_TRUE(rs->AddNew());
        EXPECT_TRUE(rs->SetField(QStringLiteral("FLD1"), key));
        for (const auto& [name, value] : fields) EXPECT_TRUE(rs->SetField(QLatin1String(name), value)) << name;
        EXPECT_TRUE(rs->Update());
        return key;
    }
    // One text cell of the file read with SQLite directly (what another program sees).
    QString Raw(const QString& sql) {
        sqlite3* raw = nullptr;
        QString out;
        if (sqlite3_open_v2(dbPath().toUtf8().constData(), &raw, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
            sqlite3_stmt* st = nullptr;
            if (sqlite3_prepare_v2(raw, sql.toUtf8().constData(), -1, &st, nullptr) == SQLITE_OK &&
                sqlite3_step(st) == SQLITE_ROW && sqlite3_column_text(st, 0))
                out = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
            sqlite3_finalize(st);
        }
        sqlite3_close(raw);
        return out;
    }
    // Runs SQL on the file with SQLite directly; true when it succeeded.
    bool RawExec(const QString& sql) {
        sqlite3* raw = nullptr;
        bool ok = sqlite3_open_v2(dbPath().toUtf8().constData(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) == SQLITE_OK &&
                  sqlite3_exec(raw, sql.toUtf8().constData(), nullptr, nullptr, nullptr) == SQLITE_OK;
        sqlite3_close(raw);
        return ok;
    }
    std::unique_ptr<mv::Database> db;
    std::shared_ptr<RecordingUi> ui;
};

}  // namespace mvtest
