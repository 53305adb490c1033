#pragma once
// The calendar on its pinned screen (core/CalendarEventFixture.h) with the
// settings and maintenance commands: a private configuration folder for the
// autostart entry, and events written straight into the data folder's
// organiser database.

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include "core/CalendarEventFixture.h"
#include "forms/Controls.h"
#include "forms/TForm.h"
#include "storage/StorageTestSupport.h"
#include "storage/TBLProc.h"
#include "support/ModalAnswers.h"

namespace mvtest {

class MaintenanceFixture : public CalendarEventFixture {
protected:
    void SetUp() override {
        CalendarEventFixture::SetUp();
        savedConfig = qgetenv("XDG_CONFIG_HOME");
        qputenv("XDG_CONFIG_HOME", config.path().toUtf8());
    }
    void TearDown() override {
        qputenv("XDG_CONFIG_HOME", savedConfig);
        CalendarEventFixture::TearDown();
    }
    void AddEvent(const QString& text) {
        auto db = mv::OpenEventDatabase();
        ASSERT_TRUE(db);
        ASSERT_GT(StoreRecord(*db, QStringLiteral("TBL1"), {{"FLD2", QDate(2026, 1, 15)}, {"FLD3", text}}), 0);
    }
    QStringList Events() {
        QStringList texts;
        auto db = mv::OpenEventDatabase();
        auto rs = db ? db->OpenRecordset(QStringLiteral("TBL1")) : nullptr;
        if (!rs) return texts;
        rs->SetIndex(QStringLiteral("FLD1"));
        for (rs->MoveFirst(); !rs->Eof(); rs->MoveNext()) texts << rs->Field(QStringLiteral("FLD3")).toString();
        return texts;
    }
    QByteArray SettingsBytes() { return ReadBytes(dataDir() + QStringLiteral("Settings.mvf")); }

    QTemporaryDir config;
    QByteArray savedConfig;
};

}  // namespace mvtest
