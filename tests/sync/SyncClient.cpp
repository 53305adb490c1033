/*
 * Helpers that read and change the client's own event.mvf through recordsets, so the database's
 * triggers see every change. Add appends records with rising FLD1 keys in one transaction. On
 * finds the first record whose field matches a text, for the edits and deletions. Turn builds the
 * DatabaseTurn that Sync hands to mv::Synchronise. It reopens the file for each turn and numbers
 * the turns, so a test can act between them. Events and Cards give sorted lines, so two clients
 * compare equal whatever their record order.
 */
#include "SyncClient.h"

#include <gtest/gtest.h>

#include "interchange/EventRecords.h"

namespace mvtest {

namespace {

// Stands the table on the first record whose field holds the text.
std::unique_ptr<mv::Recordset> On(mv::Database& db, const char* table, const char* field, const QString& text) {
    // The scan starts at the first record and returns the recordset standing on the match; with no
    // match it adds a non-fatal failure and returns null, which the callers' assertions then
    // catch.
    auto rs = db.OpenRecordset(QLatin1String(table));
    for (; rs && !rs->Eof(); rs->MoveNext())
        if (rs->Field(QLatin1String(field)).toString() == text) return rs;
    ADD_FAILURE() << "no record " << table << "." << field << " = " << text.toStdString();
    return nullptr;
}

void Add(const SyncClient& client, int count, const std::function<void(mv::Recordset&, int)>& fields,
         const char* table) {
    auto db = client.Open();
    ASSERT_TRUE(db && db->BeginTrans());
    auto rs = db->OpenRecordset(QLatin1String(table));
    // After MoveLast an empty table is at Eof, so keys start at 1; otherwise they continue from
    // the last record's FLD1, e.g. 7 gives 8, 9, ….
    rs->MoveLast();
    int key = rs->Eof() ? 1 : rs->Field("FLD1").toInt() + 1;
    for (int n = 1; n <= count; ++n) {
        ASSERT_TRUE(rs->AddNew() && rs->SetField("FLD1", key++));
        fields(*rs, n);
        ASSERT_TRUE(rs->Update());
    }
    ASSERT_TRUE(db->CommitTrans());
}

}  // namespace

// The counter is shared by every copy of the returned function, so numbering runs across the whole
// sync: the first turn hears 1.
mv::DatabaseTurn SyncClient::Turn(std::function<void(int)> before) const {
    auto turns = std::make_shared<int>(0);
    const QString path = Path();
    return [path, turns, before](const std::function<bool(mv::Database&)>& work) {
        if (before) before(++*turns);
        // A fresh database for each turn; a turn fails when the file does not open or the work
        // returns false.
        auto db = mv::OpenDatabaseFile(path, true);
        return db && work(*db);
    };
}

void SyncClient::AddEvents(int count, const QString& prefix) const {
    Add(*this, count, [&](mv::Recordset& rs, int n) {
        mv::EventRecord e;
        // With n from 1, the first event falls on 2026-01-02 at 10:30 (9 + 1 % 10), and every
        // third one gets type 1.
        e.day = QDate(2026, 1, 1).addDays(n % 700);
        e.time = QTime(9 + n % 10, 30);
        e.text = QStringLiteral("%1 %2").arg(prefix).arg(n);
        e.type = n % 3 == 0 ? 1 : 0;
        ASSERT_TRUE(mv::SetEventFields(rs, e));
    }, "TBL1");
}

void SyncClient::AddCards(int count, const QString& prefix) const {
    Add(*this, count, [&](mv::Recordset& rs, int n) {
        ASSERT_TRUE(rs.SetField("FLD2", QStringLiteral("%1 %2").arg(prefix).arg(n)));
        ASSERT_TRUE(rs.SetField("FLD3", QStringLiteral("Phone 030 %1, card%1@example.org").arg(1000000 + n)));
    }, "TBL3");
}

QStringList SyncClient::Events() const {
    QStringList shown;
    auto db = Open();
    for (const mv::EventRecord& e : mv::ReadEvents(*db))
        shown << QStringLiteral("%1 %2 %3 %4").arg(e.day.toString(Qt::ISODate), e.time.toString("HH:mm")).arg(e.type).arg(e.text);
    shown.sort();
    return shown;
}

QStringList SyncClient::Cards() const {
    QStringList shown;
    auto db = Open();
    for (auto rs = db->OpenRecordset("TBL3"); !rs->Eof(); rs->MoveNext())
        shown << rs->Field("FLD2").toString() + " | " + rs->Field("FLD3").toString();
    shown.sort();
    return shown;
}

void SyncClient::EditEvent(const QString& was, const QString& text) const {
    auto db = Open();
    auto rs = On(*db, "TBL1", "FLD3", was);
    ASSERT_TRUE(rs && rs->Edit() && rs->SetField("FLD3", text) && rs->Update());
}

void SyncClient::EditCard(const QString& was, const QString& text) const {
    auto db = Open();
    auto rs = On(*db, "TBL3", "FLD2", was);
    // The card is found by name (FLD2), but its text (FLD3) is what changes.
    ASSERT_TRUE(rs && rs->Edit() && rs->SetField("FLD3", text) && rs->Update());
}

void SyncClient::DeleteEvent(const QString& text) const {
    auto db = Open();
    auto rs = On(*db, "TBL1", "FLD3", text);
    ASSERT_TRUE(rs && rs->Delete());
}

void SyncClient::DeleteCard(const QString& name) const {
    auto db = Open();
    auto rs = On(*db, "TBL3", "FLD2", name);
    ASSERT_TRUE(rs && rs->Delete());
}

}  // namespace mvtest
