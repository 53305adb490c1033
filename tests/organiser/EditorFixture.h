#pragma once
// A fixture for the record editors built on the pattern: a fresh event.mvf,
// the list's record set on one table in its name or day order, a stand-in
// list view that counts its reloads, and keys and clicks sent where the
// focus is.

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QTest>
#include <gtest/gtest.h>

#include "base/DialogNumbers.h"
#include "base/EventCodes.h"
#include "forms/Controls.h"
#include "forms/Router.h"
#include "forms/RunControlProc.h"
#include "forms/TForm.h"
#include "organiser/RecordEditor.h"
#include "storage/StorageTestSupport.h"
#include "storage/TBLProc.h"
#include "support/ModalAnswers.h"
#include "support/Pointer.h"
#include "support/TestSupport.h"

namespace mvtest {

class EditorFixture : public AppFixture, protected Pointer {
protected:
    explicit EditorFixture(QString table) : table_(std::move(table)) {}

    void SetUp() override {
        AppFixture::SetUp();
        UseScreen({1024, 768});
        mv::App().ColorSchemes[0] = {mv::kSilver, 1, mv::kBlack};
        mv::App().ColorSchemes[1] = {mv::Rgb(250, 210, 172), 1, mv::kBlack};
        ui = InstallRecordingUi();
        OpenRecords();
        mv::RegisterDialog(mv::dlg::ListView, [this](mv::TForm&, mv::FormEvent& e) {
            if (e.EventCode == mv::ev::ListReload) ++reloads;
        });
        listBar = std::make_unique<mv::TForm>();
        listBar->EnsureLoaded();
        listBar->Tag = QString::number(mv::dlg::ListView);
    }
    void TearDown() override {
        CloseEditor();
        QApplication::processEvents();
        records.reset();
        db.reset();
        listBar.reset();
        mv::SetScreenSizeForTests({});
        AppFixture::TearDown();
    }

    // ---- the editor under test ----
    virtual mv::TForm* EditorForm() = 0;
    virtual void CloseEditor() = 0;

    static void UseScreen(QSize size) {
        mv::SetScreenSizeForTests(size);
        mv::InitScreenMetrics();
    }
    // The list's record set afresh, in the table's day or name order.
    void OpenRecords() {
        if (!db) db = mv::OpenEventDatabase();
        ASSERT_TRUE(db);
        records = db->OpenRecordset(table_);
        ASSERT_TRUE(records);
        records->SetIndex(QStringLiteral("FLD2"));
    }
    void CloseRecords() {
        records.reset();
        db.reset();
    }
    // A record stored as another list or editor would store it; its key.
    qint32 AddRecord(const std::vector<std::pair<const char*, QVariant>>& fields) {
        const qint32 key = StoreRecord(*db, table_, fields);
        EXPECT_NE(key, 0);
        return key;
    }
    QVariant Stored(qint32 key, const char* field) {
        auto rs = db->OpenRecordset(table_);
        mv::PositionOnKey(rs.get(), QStringLiteral("FLD1"), key);
        return rs->NoMatch() ? QVariant() : rs->Field(QLatin1String(field));
    }
    qint32 Count() { return mv::CountRecords(db.get(), table_, QString()); }
    void PointAt(qint32 key) {
        records->MoveFirst();
        while (!records->Eof() && records->Field("FLD1").toInt() != key) records->MoveNext();
    }

    mv::TForm& Form() {
        mv::TForm* f = EditorForm();
        EXPECT_TRUE(f);
        return *f;
    }
    mv::MTextBox& Box(int n) { return *Form().Text1[n]; }
    QString Text(int n) { return Box(n).text(); }
    // Sets a box's text without typing (no list opens, no type-over ends).
    void Put(int n, const QString& text) { Box(n).setText(text); }
    // Box n gets the focus as a click at its start gives it.
    void Enter(int n) {
        Box(n).setCursorPosition(0);
        Box(n).setFocus();
        ASSERT_EQ(Focused(), n);
    }
    QString Status() { return Form().Label1[mv::editorlabel::Status]->Caption(); }
    // The box (1 to 9, one-line or multi-line) that has the focus; 0 for none.
    int Focused() {
        QApplication::processEvents();
        for (int n = 1; n <= 9; ++n)
            if (QApplication::focusWidget() &&
                (QApplication::focusWidget() == Form().Text1[n] || QApplication::focusWidget() == Form().Text2[n]))
                return n;
        return 0;
    }
    static void Key(Qt::Key key, Qt::KeyboardModifiers mods = Qt::NoModifier) {
        QApplication::processEvents();
        QWidget* focus = QApplication::focusWidget();
        ASSERT_TRUE(focus);
        QTest::keyClick(focus, key, mods);
    }
    static void Type(const QString& text) {
        QApplication::processEvents();
        QWidget* focus = QApplication::focusWidget();
        ASSERT_TRUE(focus);
        QTest::keyClicks(focus, text);
    }
    void ClickButton(int index) { Click(Form().MVButPicture1[index]); }

    // A picture file of one colour; its path.
    QString WritePicture(const QString& relative, QSize size, QColor colour) {
        const QString path = dataDir() + relative;
        QDir().mkpath(QFileInfo(path).absolutePath());
        QImage picture(size, QImage::Format_RGB32);
        picture.fill(colour);
        EXPECT_TRUE(picture.save(path));
        return path;
    }

    std::unique_ptr<mv::Database> db;
    std::unique_ptr<mv::Recordset> records;
    std::shared_ptr<RecordingUi> ui;
    std::unique_ptr<mv::TForm> listBar;
    int reloads = 0;

private:
    QString table_;
};

}  // namespace mvtest
