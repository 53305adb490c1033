#pragma once
// The record list view on a small organiser database of the test's own
// (records written through the access layer, storage/DatabaseTestSupport.h):
// the start-up colour schemes, a pinned screen, and helpers that press keys
// and buttons of the view's windows.

#include <QApplication>
#include <QDir>
#include <QImage>
#include <QPainter>
#include <QTest>
#include <ostream>

#include "base/AppState.h"
#include "base/Clock.h"
#include "base/DialogNumbers.h"
#include "base/EventCodes.h"
#include "forms/Controls.h"
#include "forms/DateDialogs.h"
#include "forms/Router.h"
#include "forms/RunControlProc.h"
#include "forms/TForm.h"
#include "lists/MenuClass.h"
#include "storage/Books.h"
#include "storage/Database.h"
#include "storage/TBLProc.h"
#include "support/ModalAnswers.h"
#include "support/Pointer.h"
#include "storage/DatabaseTestSupport.h"
#include "support/TestSupport.h"
#include "views/RecordListView.h"

inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace mvtest {

class ViewFixture : public DatabaseFixture, protected Pointer {
protected:
    void SetUp() override {
        DatabaseFixture::SetUp();
        mv::SetScreenSizeForTests({1024, 768});
        mv::InitScreenMetrics();
        auto& schemes = mv::App().ColorSchemes;
        schemes[0] = {mv::Rgb(192, 192, 192), 1, mv::kBlack};
        schemes[1] = {mv::Rgb(250, 210, 172), 1, mv::kBlack};
        clock().Set(QDateTime(QDate(2026, 3, 15), QTime(9, 0)));
    }
    void TearDown() override {
        mv::CloseRecordList();
        DatabaseFixture::TearDown();
    }

    qint32 AddEvent(const QDate& day, const QString& text, int type = 0, QTime time = QTime(9, 30)) {
        return Add("TBL1", {{"FLD2", day}, {"FLD3", text}, {"FLD4", type}, {"FLD6", 0}, {"FLD7", time}});
    }
    qint32 AddNote(const QDate& day, const QString& text) {
        return Add("TBL2", {{"FLD2", day}, {"FLD3", text}, {"FLD7", QTime(8, 0)}});
    }
    qint32 AddCard(const QString& name, const QString& details) {
        return Add("TBL3", {{"FLD2", name}, {"FLD3", details}});
    }
    // The expense book: a group, a ledger under it, a voucher booked to it
    // with the ledger's balance and its group's total recomputed.
    qint32 AddGroup(const QString& name) { return Add("TBL6", {{"FLD2", name}}); }
    qint32 AddLedger(const QString& name, qint32 group) { return Add("TBL4", {{"FLD2", name}, {"FLD4", group}}); }
    qint32 AddVoucher(qint32 ledger, const QDate& day, double amount, const QString& narration = QString()) {
        const qint32 key = Add("TBL5", {{"FLD2", ledger}, {"FLD3", amount}, {"FLD4", day}, {"FLD5", narration}});
        EXPECT_TRUE(mv::RecomputeLedger(&Db(), ledger));
        return key;
    }
    // A field of the record with that number, read afresh.
    QVariant FieldOf(const char* table, qint32 key, const char* field) {
        auto rs = Db().OpenRecordset(QLatin1String(table));
        rs->SetIndex(QStringLiteral("FLD1"));
        rs->Seek(QStringLiteral("="), key);
        return rs->NoMatch() ? QVariant() : rs->Field(QLatin1String(field));
    }

    mv::MenuClass& List() { return mv::RecordListMenu(); }
    mv::TForm* ListWindow() { return List().moFrm; }
    // The key of the list's current record.
    qint32 CurrentKey() {
        List().GetMenuLastPrompt();
        mv::Recordset* rs = mv::RecordListRecords();
        return rs ? rs->Field(QStringLiteral("FLD1")).toInt() : 0;
    }
    // The cell texts of column `f`, record by record.
    QStringList Column(int f) {
        QStringList out;
        for (qint32 i = 0; i < List().RecordCount(); ++i) out << List().CellText(i, f).trimmed();
        return out;
    }
    // A key pressed in the list window (where the view's keys arrive).
    void Key(Qt::Key k, Qt::KeyboardModifiers mods = Qt::NoModifier) {
        ASSERT_TRUE(ListWindow());
        QTest::keyClick(ListWindow()->Text1[0], k, mods);
    }
    // Keys go where the focus is once the windows have settled, as a user's do.
    static void KeyAtFocus(Qt::Key key, Qt::KeyboardModifiers mods = Qt::NoModifier) {
        QApplication::processEvents();
        QWidget* focus = QApplication::focusWidget();
        ASSERT_TRUE(focus);
        QTest::keyClick(focus, key, mods);
    }
    static void TypeAtFocus(const QString& text) {
        for (QChar c : text) {
            QApplication::processEvents();
            QTest::keyClicks(QApplication::focusWidget(), QString(c));
        }
    }
    // F2 and the range typed into the date range dialog; the texts it proposed.
    QStringList ChooseRange(const QString& from, const QString& to) {
        QStringList proposed;
        mvtest::ModalForms::Queue([&](mv::TForm& f) {
            proposed = {f.Text1[mv::range::From]->text(), f.Text1[mv::range::To]->text()};
            TypeAtFocus(from);
            KeyAtFocus(Qt::Key_Return);
            TypeAtFocus(to);
            KeyAtFocus(Qt::Key_Return);
        });
        Key(Qt::Key_F2);
        EXPECT_EQ(mvtest::ModalForms::Pending(), 0);
        return proposed;
    }

    // A picture button of the title bar or the button bar, pressed and released.
    void Press(mv::TForm* form, int button) {
        ASSERT_TRUE(form);
        Click(form->MVButPicture1[button]);
    }
    void PressBar(int button) { Press(mv::RecordListButtonBar(), button); }
    void PressTitle(int button) { Press(mv::RecordListTitleBar(), button); }
    // An event of dialog `number` sent to its handler, as an editor sends event 60.
    void Send(int number, int code) {
        mv::FormEvent e{code, 0, 0, 0, 0, 0, 0, 0, 0};
        mv::TForm* form = number == mv::dlg::ListView ? mv::RecordListButtonBar() : ListWindow();
        ASSERT_TRUE(form);
        mv::RouteFormEvent(*form, e);
    }

    // The view's windows as one picture, in build/screenshots/<name>.png.
    void SaveViewScreenshot(const QString& name) {
        mv::TForm* title = mv::RecordListTitleBar();
        ASSERT_TRUE(title && ListWindow());
        std::vector<QWidget*> parts{title, ListWindow(), List().FindBoxForm(), mv::RecordListButtonBar()};
        QRect all;
        for (QWidget* w : parts)
            if (w && w->isVisible()) all |= w->geometry();
        QImage picture(all.size(), QImage::Format_RGB32);
        picture.fill(Qt::darkGreen);
        QPainter p(&picture);
        for (QWidget* w : parts)
            if (w && w->isVisible()) p.drawPixmap(w->geometry().topLeft() - all.topLeft(), w->grab());
        p.end();
        QDir().mkpath(MURVANE_SCREENSHOT_DIR);
        picture.save(QString(MURVANE_SCREENSHOT_DIR) + "/" + name + ".png");
    }
};

}  // namespace mvtest
