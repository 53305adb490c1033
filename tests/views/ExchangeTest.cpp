// The organiser's records in and out of other programs' files as the user
// asks for them: the calendar's "Import/Export" menu chosen with clicks, and
// Ctrl+E and Ctrl+I in the lists; the days through the date range dialog, the
// file through the file choice (answered by the test), the report in a
// notice, a long import's progress window with Cancel, and the list showing
// what came in.

#include <QFile>
#include <QProgressDialog>
#include <QTimer>

#include "ViewFixture.h"
#include "core/CalendarWindow.h"
#include "core/MainMenu.h"
#include "forms/Seams.h"
#include "interchange/IcsEvents.h"
#include "organiser/Exchange.h"
#include "organiser/EventEditor.h"
#include "core/Password.h"
#include "views/ListKinds.h"
#include "support/ListRows.h"

namespace {

using mvtest::ModalAnswers;
using mvtest::ModalForms;

const QDate kToday(2026, 3, 15);

class ExchangeTest : public mvtest::ViewFixture {
protected:
    void TearDown() override {
        mv::CloseMainMenu();
        delete mv::CalendarForm();
        ViewFixture::TearDown();
    }
    mv::FakeChoiceDialogs& Files() { return mvtest::FakeDialogs(); }

    qint64 Count(const char* table) {
        auto rows = Db().OpenQuery(QStringLiteral("SELECT COUNT(*) AS n FROM %1").arg(QLatin1String(table)), {});
        return rows && !rows->Eof() ? rows->Field(QStringLiteral("n")).toLongLong() : -1;
    }
    QString Path(const QString& name) const { return dataDir() + name; }
    QString Write(const QString& name, const QByteArray& bytes) {
        QFile file(Path(name));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return Path(name);
    }
    static QByteArray Read(const QString& path) {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    static QString Fixture(const char* name) { return QStringLiteral(MURVANE_TEST_DATA_DIR "/") + name; }

    // The row of the open calendar menu that shows `text`.
    mv::MLabel* MenuRow(const QString& text) { return mvtest::ShownRow(mv::MainMenuList(), text); }
    void ClickMenuRow(const QString& text) {
        mv::MLabel* row = MenuRow(text);
        ASSERT_TRUE(row) << text.toStdString();
        Move(row);
        Move(row);
        Click(row);
    }
    // A right click on the calendar, "Import/Export", then the command's row
    // of the second menu (when it opened).
    void ChooseFromMenu(const QString& command, const QString& shot = QString()) {
        if (!mv::CalendarForm()) {
            mv::BuildCalendarWindow();
            mv::ShowCalendar();
        }
        mv::TForm* calendar = mv::CalendarForm();
        ASSERT_TRUE(calendar);
        Click(calendar, Qt::RightButton, QPoint(20, 20));
        ASSERT_TRUE(mv::MenuShown());
        if (!shot.isEmpty()) mvtest::SaveScreenshot(mv::MainMenuList().moFrm, shot + "-main");
        ClickMenuRow("Import/Export");
        if (!mv::MenuShown()) return;  // refused before it opened (the password); the callers check
        // The second menu opens in the first one's place.
        if (!shot.isEmpty()) mvtest::SaveScreenshot(mv::MainMenuList().moFrm, shot);
        ClickMenuRow(command);
    }
};

// Every export of the menu: the days proposed are those of all the records,
// the file chosen holds them, and the notice says how many went out.
TEST_F(ExchangeTest, TheMenuExportsEventsCardsAndExpensesToTheFileChosen) {
    AddEvent(QDate(2026, 3, 2), "Dentist");
    AddEvent(QDate(2026, 3, 20), "Team meeting", 6);
    AddEvent(QDate(2026, 4, 9), "Anniversary", 10);
    AddCard("Anna Lindqvist", "555 0100 anna@example.org");
    AddCard("Chen Wei", "555 0199");
    const qint32 home = AddGroup("Home");
    const qint32 rent = AddLedger("Rent", home);
    AddVoucher(rent, QDate(2026, 2, 1), 850, "February, \"flat\"");
    AddVoucher(rent, QDate(2026, 3, 1), 850, "March");
    db.reset();

    struct Case {
        const char* row;
        bool asksDays;
        QStringList proposedDays;
        const char* file;
        const char* proposedName;
        const char* notice;
        QList<QByteArray> inFile;
    } const cases[] = {
        {"Export Events", true, {"3/2/2026", "4/9/2026"}, "events.ics", "murvane-events.ics", "Events Exported: 3",
         {"SUMMARY:Dentist", "SUMMARY:Team meeting", "SUMMARY:Anniversary", "RRULE:FREQ=WEEKLY", "RRULE:FREQ=YEARLY"}},
        {"Export VCards", false, {}, "cards.vcf", "murvane-cards.vcf", "Cards Exported: 2",
         {"FN:Anna Lindqvist", "FN:Chen Wei", "EMAIL:anna@example.org"}},
        {"Export Expenses", true, {"2/1/2026", "3/1/2026"}, "expenses.csv", "murvane-expenses.csv",
         "Vouchers Exported: 2",
         {"Day,Ledger,Group,Amount,Narration\r\n", "2026-02-01,Rent,Home,850.00,\"February, \"\"flat\"\"\"\r\n",
          "2026-03-01,Rent,Home,850.00,March\r\n"}},
    };
    bool first = true;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.row);
        QStringList proposed;
        if (c.asksDays)
            ModalForms::Queue([&proposed](mv::TForm& f) {
                proposed = {f.Text1[mv::range::From]->text(), f.Text1[mv::range::To]->text()};
                KeyAtFocus(Qt::Key_Return);
                KeyAtFocus(Qt::Key_Return);
            });
        Files().QueueFile(Path(c.file));
        ModalAnswers::Queue({"Enter"});
        ChooseFromMenu(c.row, first ? QStringLiteral("exchange_menu") : QString());
        first = false;
        EXPECT_EQ(proposed, c.proposedDays);
        EXPECT_EQ(ModalForms::Pending(), 0);
        ASSERT_FALSE(Files().FileRequests.empty());
        EXPECT_TRUE(Files().FileRequests.back().proposed.endsWith(c.proposedName))
            << Files().FileRequests.back().proposed.toStdString();
        ASSERT_FALSE(ModalAnswers::Texts().isEmpty());
        EXPECT_EQ(ModalAnswers::Texts().last(), c.notice);
        const QByteArray written = Read(Path(c.file));
        for (const QByteArray& part : c.inFile) EXPECT_TRUE(written.contains(part)) << part.toStdString();
        EXPECT_FALSE(mv::MenuShown());
    }
    EXPECT_TRUE(ModalAnswers::Unanswered().isEmpty());

    // Days typed into the dialog narrow the events written.
    ModalForms::Queue([](mv::TForm&) {
        TypeAtFocus("3/10/2026");
        KeyAtFocus(Qt::Key_Return);
        TypeAtFocus("3/31/2026");
        KeyAtFocus(Qt::Key_Return);
    });
    Files().QueueFile(Path("march.ics"));
    ModalAnswers::Queue({"Enter"});
    ChooseFromMenu("Export Events");
    EXPECT_EQ(ModalAnswers::Texts().last(), "Events Exported: 1");
    const QByteArray march = Read(Path("march.ics"));
    EXPECT_TRUE(march.contains("SUMMARY:Team meeting"));
    EXPECT_FALSE(march.contains("SUMMARY:Dentist"));

    // Cancel in the date range dialog, or in the file choice, writes nothing and says nothing.
    const int notices = static_cast<int>(ModalAnswers::Texts().size());
    ModalForms::Queue([](mv::TForm&) { KeyAtFocus(Qt::Key_Escape); });
    ChooseFromMenu("Export Events");
    ChooseFromMenu("Export VCards");  // no file queued: the choice is cancelled
    EXPECT_EQ(ModalAnswers::Texts().size(), notices);
    EXPECT_TRUE(ModalAnswers::Unanswered().isEmpty());
}

// Imports from the lists (Ctrl+I) and from the menu: small files made by
// other programs come in and show in the open list, a second import of the
// same file changes nothing, and a file that is none or cannot be read is
// refused with a clear message and changes nothing.
TEST_F(ExchangeTest, ImportsAddOnceShowInTheListAndRefuseWhatTheyCannotRead) {
    static const char kJunk[] = "\x7f" "ELF\x02\x01\x01\0\0\0binary junk";  // NULs inside: sized, not counted
    const QString junk = Write("junk.ics", QByteArray(kJunk, sizeof kJunk - 1));
    const QString cut = Write("cut.ics", QByteArray("BEGIN:VCALENDAR\r\nVERSION:2.0\r\nBEGIN:VEVENT\r\nSUMMARY:Half"));
    const QString notCards = Write("notes.vcf", "Just some words,\nno cards at all.\n");
    mv::ShowRecordList(mv::kind::Events, kToday);

    struct Case {
        const char* name;
        int kind;          // the list Ctrl+I is pressed in; 0: the menu row
        const char* row;   // the menu's row
        QString file;
        QString notice;    // the notice's first line
        qint64 events, cards;
    } const cases[] = {
        {"events of icalendar", mv::kind::Events, "", Fixture("ics/python-icalendar.ics"),
         "Events Added: 5   Updated: 0   Unchanged: 0   Skipped: 0", 5, 0},
        {"the same events again", mv::kind::Events, "", Fixture("ics/python-icalendar.ics"),
         "Events Added: 0   Updated: 0   Unchanged: 5   Skipped: 0", 5, 0},
        {"events of calcurse, from the menu", 0, "Import Events", Fixture("ics/calcurse-export.ics"), "Events Added:",
         -1, 0},
        {"binary junk", mv::kind::Events, "", junk, "This Is Not An iCalendar File.", -1, 0},
        {"a file cut off", 0, "Import Events", cut, "The File Is Cut Off: It Does Not End With END:VCALENDAR.", -1,
         0},
        {"a file that is not there", mv::kind::Events, "", Path("gone.ics"), "Could Not Read " + Path("gone.ics") + ":",
         -1, 0},
        {"cards of vobject", mv::kind::Cards, "", Fixture("vcf/vobject-made.vcf"), "Data Successfully Imported.", -1,
         3},
        {"the same cards again", 0, "Import VCards", Fixture("vcf/vobject-made.vcf"), "Data Successfully Imported.",
         -1, 3},
        {"no cards in it", mv::kind::Cards, "", notCards, "This Is Not A vCard File.", -1, 3},
    };
    qint64 events = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Files().QueueFile(c.file);
        ModalAnswers::Queue({"Enter"});
        if (c.kind) {
            if (mv::RecordListKind() != c.kind) mv::ShowRecordList(c.kind, kToday);
            Key(Qt::Key_I, Qt::ControlModifier);
        } else {
            ChooseFromMenu(c.row);
        }
        ASSERT_FALSE(ModalAnswers::Texts().isEmpty());
        EXPECT_EQ(ModalAnswers::Texts().last().section(u'\n', 0, 0).left(c.notice.size()), c.notice)
            << ModalAnswers::Texts().last().toStdString();
        if (c.events >= 0) events = c.events;
        else if (QString(c.name).contains("calcurse")) events = Count("TBL1");
        EXPECT_EQ(Count("TBL1"), events);
        EXPECT_EQ(Count("TBL3"), c.cards);
        db.reset();
        // The open list shows what is stored: it reloaded after the import.
        EXPECT_EQ(List().RecordCount(), Count(mv::RecordListKind() == mv::kind::Cards ? "TBL3" : "TBL1"));
        db.reset();
    }
    EXPECT_GT(events, 5) << "the calcurse file added its events";
    mv::ShowRecordList(mv::kind::Cards, kToday);
    EXPECT_EQ(Column(0), (QStringList{"Anna Lindqvist", "Chen Wei", QString::fromUtf8("Jörg Müller")}));
    EXPECT_TRUE(ModalAnswers::Unanswered().isEmpty());
}

// Cancel in the progress window of a long import leaves every event as it was.
TEST_F(ExchangeTest, CancellingALongImportLeavesNothingHalfImported) {
    AddEvent(kToday, "Already here");
    db.reset();
    QByteArray ics = "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//test//EN\r\n";
    for (int i = 0; i < 6000; ++i)
        ics += "BEGIN:VEVENT\r\nUID:long-" + QByteArray::number(i) +
               "@test\r\nDTSTAMP:20260101T000000Z\r\nDTSTART:20260401T090000\r\nSUMMARY:Event " +
               QByteArray::number(i) + "\r\nEND:VEVENT\r\n";
    ics += "END:VCALENDAR\r\n";
    Files().QueueFile(Write("long.ics", ics));
    ModalAnswers::Queue({"Enter"});
    mv::ShowRecordList(mv::kind::Events, kToday);
    bool shown = false;
    std::function<void()> cancelWhenShown = [&] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* progress = qobject_cast<QProgressDialog*>(w); progress && progress->isVisible()) {
                shown = true;
                EXPECT_EQ(progress->windowTitle(), "Import Events");
                progress->cancel();
                return;
            }
        QTimer::singleShot(0, cancelWhenShown);
    };
    QTimer::singleShot(0, cancelWhenShown);
    Key(Qt::Key_I, Qt::ControlModifier);
    EXPECT_TRUE(shown);
    EXPECT_EQ(ModalAnswers::Texts().last(), "Import Cancelled.\nNo Event Was Changed.");
    EXPECT_EQ(Count("TBL1"), 1);
    for (QWidget* w : QApplication::topLevelWidgets())
        EXPECT_FALSE(qobject_cast<QProgressDialog*>(w) && w->isVisible()) << "the progress window closed";
}

// While an editor works on the list's records, an import from the menu waits.
TEST_F(ExchangeTest, AnImportIsRefusedWhileAnEditorIsOpen) {
    mv::ShowRecordList(mv::kind::Events, kToday);
    Key(Qt::Key_A, Qt::AltModifier);
    ASSERT_TRUE(mv::EventEditorOpen());
    ModalAnswers::Queue({"Enter"});
    ChooseFromMenu("Import Events");
    EXPECT_EQ(ModalAnswers::Texts().last(), "Please Close The Editor And Then Try Again.");
    EXPECT_TRUE(Files().FileRequests.empty()) << "no file was asked for";
    EXPECT_EQ(Count("TBL1"), 0);
    mv::CloseEventEditor();
}

// The menu's records are the lists' records: with a password set it is asked
// before the second menu opens, unless the list view is open already.
TEST_F(ExchangeTest, ThePasswordIsAskedBeforeTheExchangeMenuOpens) {
    ModalAnswers::Queue({mvtest::Typed("Secret7"), "Enter"});
    ASSERT_EQ(mv::AskPassword(1), 1);
    ModalAnswers::Clear();

    ModalAnswers::Queue({mvtest::Typed("wrong"), "Enter"});
    ModalAnswers::Queue({"Enter"});  // "Invalid Password"
    ChooseFromMenu("Export Events");
    EXPECT_EQ(ModalAnswers::Texts().last(), "Invalid Password");
    EXPECT_FALSE(mv::MenuShown()) << "no second menu";
    EXPECT_TRUE(Files().FileRequests.empty());

    ModalAnswers::Queue({mvtest::Typed("Secret7"), "Enter"});
    mv::ShowRecordList(mv::kind::Events, kToday);
    ASSERT_TRUE(mv::RecordListOpen());
    const size_t asked = ModalAnswers::Boxes().size();
    ChooseFromMenu("Export VCards");  // the file choice is cancelled: nothing queued
    EXPECT_EQ(ModalAnswers::Boxes().size(), asked) << "no second question while the view is open";
    ASSERT_EQ(Files().FileRequests.size(), 1u);
    EXPECT_EQ(Files().FileRequests.back().title, "Export VCards");
    EXPECT_TRUE(ModalAnswers::Unanswered().isEmpty());
}

// Ctrl+E in the expense book writes the vouchers of the level shown, within
// the view's date range, to a file named after the group or ledger.
TEST_F(ExchangeTest, CtrlEInTheExpenseBookExportsTheLevelShownInItsRange) {
    const qint32 home = AddGroup("Home"), travel = AddGroup("Travel");
    const qint32 rent = AddLedger("Rent", home), food = AddLedger("Food", home), rail = AddLedger("Rail", travel);
    AddVoucher(rent, QDate(2026, 1, 1), 850, "January");
    AddVoucher(rent, QDate(2026, 2, 1), 850, "February");
    AddVoucher(food, QDate(2026, 2, 3), 42.5, "Market");
    AddVoucher(rail, QDate(2026, 2, 9), 19.9, "Return ticket");
    db.reset();
    mv::ShowRecordList(mv::kind::Groups, kToday);
    const QByteArray head = "Day,Ledger,Group,Amount,Narration\r\n";

    struct Case {
        const char* name;
        std::function<void()> go;
        const char* proposedName;
        QByteArray csv;
    } const cases[] = {
        {"every group, no range", [] {}, "murvane-expenses.csv",
         head + "2026-01-01,Rent,Home,850.00,January\r\n2026-02-01,Rent,Home,850.00,February\r\n"
                "2026-02-03,Food,Home,42.50,Market\r\n2026-02-09,Rail,Travel,19.90,Return ticket\r\n"},
        {"every group in February", [&] { ChooseRange("2/1/2026", "2/28/2026"); }, "murvane-expenses.csv",
         head + "2026-02-01,Rent,Home,850.00,February\r\n2026-02-03,Food,Home,42.50,Market\r\n"
                "2026-02-09,Rail,Travel,19.90,Return ticket\r\n"},
        {"the ledgers of Home in February", [&] { Key(Qt::Key_Return); }, "Home.csv",
         head + "2026-02-01,Rent,Home,850.00,February\r\n2026-02-03,Food,Home,42.50,Market\r\n"},
        {"the vouchers of Rent in February", [&] { Key(Qt::Key_Return); }, "Rent.csv",
         head + "2026-02-01,Rent,Home,850.00,February\r\n"},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.go();
        const QString file = Path(QStringLiteral("level%1.csv").arg(++n));
        Files().QueueFile(file);
        ModalAnswers::Queue({"Enter"});
        Key(Qt::Key_E, Qt::ControlModifier);
        ASSERT_FALSE(Files().FileRequests.empty());
        EXPECT_TRUE(Files().FileRequests.back().proposed.endsWith(c.proposedName))
            << Files().FileRequests.back().proposed.toStdString();
        EXPECT_EQ(Read(file), c.csv);
        EXPECT_EQ(ModalAnswers::Texts().last(),
                  QStringLiteral("Vouchers Exported: %1").arg(c.csv.count("\r\n") - 1));
    }
    EXPECT_TRUE(ModalAnswers::Unanswered().isEmpty());
}

}  // namespace
