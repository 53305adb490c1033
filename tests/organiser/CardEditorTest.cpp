// The visiting card editor on the record editor pattern, driven with real
// keys and clicks on a fresh event.mvf: unique names whatever their letter
// case, Down only from the name, the card image and its folder, the word at
// the caret to the clipboard, Prev and Next by name, and the import started
// from its button with its question, its report and its progress window.

#include "EditorFixture.h"

#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QProgressDialog>
#include <QTimer>

#include "base/StdProc.h"
#include "forms/MBIBFormModal.h"
#include "forms/Seams.h"
#include "organiser/CardEditor.h"

namespace {

using mvtest::ModalAnswers;
namespace ce = mv::cardeditor;

// Fixture for the card editor, built on "TBL3"; the card editor is the only editor it opens and
// closes.
class CardEditorTest : public mvtest::EditorFixture {
protected:
    CardEditorTest() : EditorFixture(QStringLiteral("TBL3")) {}
    mv::TForm* EditorForm() override { return mv::CardEditorForm(); }
    void CloseEditor() override { mv::CloseCardEditor(); }

    // A card row keeps its name in FLD2, its phone text in FLD3 and its image path in FLD4, each
    // empty unless given.
    qint32 AddCard(const QString& name, const QString& phone = {}, const QString& image = {}) {
        return AddRecord({{"FLD2", name}, {"FLD3", phone}, {"FLD4", image}});
    }
    // Points the record list at key when one is given, then opens the editor with the command;
    // processEvents runs the pending events before keys are sent.
    void Open(const QString& command, qint32 key = 0) {
        if (key) PointAt(key);
        mv::ShowCardEditor(command, key, *records);
        QApplication::processEvents();
    }
    // Writes raw bytes under the data folder so a file can hold any encoding or line ends; a
    // failed open is reported but the path is still returned.
    QString WriteFile(const QString& name, const QByteArray& bytes) {
        const QString path = dataDir() + name;
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return path;
    }
};

TEST_F(CardEditorTest, ANameIsUniqueWhateverTheCaseOfItsLettersAndACardKeepsItsOwn) {
    const qint32 smith = AddCard("Smith", "98 765");
    AddCard(QString::fromUtf8("Ölmann"));
    OpenRecords();
    // "ADDVCARD" opens on a new card with the name focused.
    Open("ADDVCARD");
    EXPECT_EQ(Status(), "New Record");
    EXPECT_EQ(Focused(), ce::Name);
    // An empty message means the name is accepted: no box appears and Return moves focus on to
    // Phone.
    struct Case {
        const char* typed;
        const char* message;  // "" for a valid name
    } const cases[] = {{"SMITH", "Duplicate Name Not Allowed"},
                       {"ölmann", "Duplicate Name Not Allowed"},  // beyond ASCII too
                       {"   ", "Empty Name Not Allowed"},
                       {"Smithson", ""}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        ModalAnswers::Clear();
        Enter(ce::Name);
        Put(ce::Name, QString::fromUtf8(c.typed));
        // Only a refused name queues an Enter, for its message.
        if (*c.message) ModalAnswers::Queue({"Enter"});
        Key(Qt::Key_Return);
        EXPECT_EQ(ModalAnswers::Texts(), *c.message ? QStringList{c.message} : QStringList{});
        EXPECT_EQ(Focused(), *c.message ? ce::Name : ce::Phone);
    }

    // Editing, the card may keep or recase its own name, never take another's.
    Open("EDITVCARD", smith);
    // "EDITVCARD" loads the card whose key is given.
    EXPECT_EQ(Text(ce::Name), "Smith");
    EXPECT_EQ(Text(ce::Phone), "98 765");
    // "ÖLMANN" clashes with the other card, since the letter case test covers non-ASCII letters
    // too.
    Put(ce::Name, QString::fromUtf8("ÖLMANN"));
    ModalAnswers::Queue({"Enter"});
    Key(Qt::Key_A, Qt::ControlModifier);
    // last() is used because the box list still holds the messages from the loop above.
    EXPECT_EQ(ModalAnswers::Texts().last(), "Duplicate Name Not Allowed");
    // Differing from its own name only in letter case is accepted and stored as typed.
    Put(ce::Name, "SMITH");
    Key(Qt::Key_A, Qt::ControlModifier);  // saved without a question, from any box
    EXPECT_EQ(Stored(smith, "FLD2").toString(), "SMITH");
    // Smithson only passed its box check and was never saved, so the count is still the two cards
    // added at the start.
    EXPECT_EQ(Count(), 2);
}

TEST_F(CardEditorTest, DownLeavesOnlyTheNameAndEnterInTheImageBoxSaves) {
    Open("ADDVCARD");
    Key(Qt::Key_Down);  // without the name's check
    EXPECT_EQ(Focused(), ce::Phone);
    EXPECT_TRUE(ModalAnswers::Boxes().empty());
    // Down moves on only from the name; in Phone it stays put.
    Key(Qt::Key_Down);
    EXPECT_EQ(Focused(), ce::Phone);
    Key(Qt::Key_Up);
    EXPECT_EQ(Focused(), ce::Name);
    Type("Jones");
    // Return after the name's check moves to Phone, and Return in Phone moves to Image.
    Key(Qt::Key_Return);
    Type("555 1234, 3 High St");
    Key(Qt::Key_Return);
    EXPECT_EQ(Focused(), ce::Image);
    Key(Qt::Key_Down);
    EXPECT_EQ(Focused(), ce::Image);
    Type("/no/such/card.png");
    ModalAnswers::Queue({"Y"});
    Key(Qt::Key_Return);  // no such file: the box is emptied, then the save is asked
    EXPECT_EQ(ModalAnswers::Texts(), QStringList{"Do You Really Want To Save This Visiting Card ?"});
    ASSERT_EQ(Count(), 1);
    EXPECT_EQ(Stored(1, "FLD2").toString(), "Jones");
    EXPECT_EQ(Stored(1, "FLD3").toString(), "555 1234, 3 High St");
    // The missing file's path was cleared from the box before saving, so the image field is stored
    // empty.
    EXPECT_EQ(Stored(1, "FLD4").toString(), "");
    // After the save the editor is ready for the next new card, with the name focused.
    EXPECT_EQ(Status(), "New Record");
    EXPECT_EQ(Focused(), ce::Name);
}

TEST_F(CardEditorTest, AnImagePathSavedWithAcceptIsKeptAndFoundInTheCardImagesFolderOnLoading) {
    Open("ADDVCARD");
    Put(ce::Name, "Brown");
    Put(ce::Image, "/gone/scans/brown.jpg");
    // "No" to the save question stores nothing.
    ModalAnswers::Queue({"N"});
    ClickButton(mv::editorbutton::Accept);
    EXPECT_EQ(Focused(), ce::Name);  // "No" returns to the name
    ModalAnswers::Queue({"Y"});
    // Accept keeps the image path as typed even though no such file exists, unlike Return in the
    // image box.
    ClickButton(mv::editorbutton::Accept);
    ASSERT_EQ(Count(), 1);
    EXPECT_EQ(Stored(1, "FLD4").toString(), "/gone/scans/brown.jpg");
    // Reloads the record list so the new card, key 1, can be pointed at.
    OpenRecords();
    Open("EDITVCARD", 1);
    // On loading, the stored path shows as the file name brown.jpg inside the program's
    // VCARDIMAGES folder.
    EXPECT_EQ(Text(ce::Image), QDir(mv::ProgramFile("VCARDIMAGES")).filePath("brown.jpg"));
}

TEST_F(CardEditorTest, BrowseShowsTheCardAtItsOwnSizeAndRemembersItsFolder) {
    // The fake dialogs record each file request and hand back queued answers instead of showing a
    // window.
    mv::FakeChoiceDialogs& dialogs = mvtest::FakeDialogs();
    const QString scan = WritePicture("scans/card.png", {300, 100}, QColor(20, 60, 160));
    Open("ADDVCARD");
    dialogs.QueueFile(scan);
    ClickButton(ce::Browse);
    // An empty answer stands for a cancelled dialog; the image box keeps the first choice.
    dialogs.QueueFile("");
    ClickButton(ce::Browse);
    ASSERT_EQ(dialogs.FileRequests.size(), 2u);
    EXPECT_EQ(dialogs.FileRequests[0].title, "Select Card Image");
    EXPECT_EQ(dialogs.FileRequests[0].filter, "(Bmp,jpg,gif,ico)|*.bmp;*.jpg;*.jpeg;*.ico");
    // The first browse starts in VCARDIMAGES; the second starts in the folder of the file chosen
    // by the first.
    EXPECT_EQ(dialogs.FileRequests[0].folder, mv::ProgramFile("VCARDIMAGES"));
    EXPECT_EQ(dialogs.FileRequests[1].folder, dataDir() + "scans");
    EXPECT_EQ(Text(ce::Image), scan);
    EXPECT_EQ(Focused(), ce::Image);
    mv::MPicture* box = Form().Picture1[ce::PictureBox];
    // The box is 240 by 135 and the 300 by 100 card is drawn unscaled: (200, 50) lies on the card
    // and (200, 120) falls below its 100 rows.
    ASSERT_EQ(box->size(), QSize(240, 135));
    EXPECT_EQ(QColor(box->Canvas().pixel(200, 50)), QColor(20, 60, 160));
    EXPECT_NE(QColor(box->Canvas().pixel(200, 120)), QColor(20, 60, 160));  // 100 high, not stretched
}

TEST_F(CardEditorTest, CtrlClickCopiesTheWordAtTheCaretToTheClipboard) {
    struct Case {
        const char* text;
        int caret;
        const char* word;
    } const cases[] = {{"Tel: 987, Home", 8, "987"}, {"a(b)c", 3, "a(b"},   {"x@mail.com", 3, "x@mail"},
                       {"one", 0, "one"},            {"[555]", 5, ""},       {"", 0, ""},
                       {"ab-cd", 2, "ab"}};
    for (const Case& c : cases) EXPECT_EQ(mv::WordAtCaret(c.text, c.caret), c.word) << c.text << " at " << c.caret;

    Open("ADDVCARD");
    Put(ce::Phone, "Tel: 987, Home");
    Put(ce::Name, "Keep");
    // Seeded so that a copy that did not happen would still read "before".
    QApplication::clipboard()->setText("before");
    // A click that puts the caret right after the 7, with Ctrl held.
    const int y = Box(ce::Phone).height() / 2;
    int x = 0;
    while (x < Box(ce::Phone).width() && Box(ce::Phone).cursorPositionAt(QPoint(x, y)) < 8) ++x;
    QTest::mouseClick(&Box(ce::Phone), Qt::LeftButton, Qt::ControlModifier, QPoint(x, y));
    EXPECT_EQ(Box(ce::Phone).cursorPosition(), 8);
    EXPECT_EQ(QApplication::clipboard()->text(), "987");
    // Not highlighted: the press was the copy's.
    EXPECT_NE(Box(ce::Phone).BackColor(), mv::kTypeOverBack);
}

TEST_F(CardEditorTest, PrevAndNextWalkByNameWhateverTheCase) {
    AddCard("bravo");
    AddCard("Alpha");
    AddCard("charlie");
    OpenRecords();
    Open("ADDVCARD");
    QStringList seen;
    // From a new record Prev goes to the last card by name, charlie, and each PageUp steps back
    // one name.
    ClickButton(ce::Prev);
    seen << Text(ce::Name);
    Key(Qt::Key_PageUp);
    seen << Text(ce::Name);
    Key(Qt::Key_PageUp);
    seen << Text(ce::Name);
    EXPECT_EQ(seen, QStringList({"charlie", "bravo", "Alpha"}));
    // PageDown steps forward again, to bravo.
    Key(Qt::Key_PageDown);
    EXPECT_EQ(Text(ce::Name), "bravo");
    // The delete question names the card on its second line; "N" keeps it.
    ModalAnswers::Queue({"N"});
    Key(Qt::Key_D, Qt::AltModifier);
    EXPECT_EQ(ModalAnswers::Texts(), QStringList{"Do You Really Want To Delete This VCard ?\nbravo"});
}

TEST_F(CardEditorTest, TheImportButtonAsksChoosesAFileReportsAndCloses) {
    mv::FakeChoiceDialogs& dialogs = mvtest::FakeDialogs();
    const qint32 smith = AddCard("Smith", "98 765", "smith.jpg");
    const QString file = WriteFile("cards.txt", "SMITH\t11 222\nJones\t555\n\n   \t000\n");
    Open("EDITVCARD", smith);

    // "No" to the first question ends the import before any file is asked for.
    ModalAnswers::Queue({"N"});  // "No" ends the import
    ClickButton(ce::Import);
    EXPECT_TRUE(dialogs.FileRequests.empty());

    ModalAnswers::Queue({"Y"});
    dialogs.QueueFile(file);
    // The callback saves a screenshot of the report box while it is shown.
    ModalAnswers::Queue({"Enter"}, [](mv::MBIBFormModal& box) { mvtest::SaveScreenshot(&box, "card-import-report"); });
    ClickButton(ce::Import);
    ASSERT_EQ(dialogs.FileRequests.size(), 1u);
    EXPECT_EQ(dialogs.FileRequests[0].title, "Select Text File");
    EXPECT_EQ(dialogs.FileRequests[0].filter, "txt files|*.txt");
    // Three boxes: the question refused above, the question accepted here and the report.
    ASSERT_EQ(ModalAnswers::Boxes().size(), 3u);
    EXPECT_EQ(ModalAnswers::Boxes()[1].caption, "Import Name And Ph No");
    EXPECT_EQ(ModalAnswers::Boxes()[1].text,
              "Fields Must Be Tab Delimited e.g.\nTolvenmark Corporation <Tab> 9999999999\n\n"
              "Do You Really Want To Import Name And Ph No ?");
    EXPECT_EQ(ModalAnswers::Boxes()[2].caption, "Tolvenmark Murvane");
    EXPECT_EQ(ModalAnswers::Boxes()[2].text,
              "Data Imported; 2 Line(s) Skipped.\nCards Added: 1   Cards Updated: 1\nLine 3: No Name\nLine 4: No Name");
    // After the report the editor closes and the record list reloads once.
    EXPECT_EQ(EditorForm(), nullptr);  // the editor closes; the list reloads
    EXPECT_EQ(reloads, 1);
    EXPECT_EQ(Count(), 2);
    // The name keeps the stored spelling "Smith" though the file said "SMITH"; only the phone is
    // replaced and the image path is untouched.
    EXPECT_EQ(Stored(smith, "FLD2").toString(), "Smith");
    EXPECT_EQ(Stored(smith, "FLD3").toString(), "11 222");
    EXPECT_EQ(Stored(smith, "FLD4").toString(), "smith.jpg");
}

TEST_F(CardEditorTest, CancellingTheProgressWindowOfALongImportChangesNothing) {
    mv::FakeChoiceDialogs& dialogs = mvtest::FakeDialogs();
    const qint32 smith = AddCard("Smith", "98 765");
    QByteArray lines = "smith\t1\n";
    // 20,001 lines, the first matching Smith.
    for (int i = 0; i < 20000; ++i) lines += "Name " + QByteArray::number(i) + "\t" + QByteArray::number(i) + "\n";
    const QString file = WriteFile("long.txt", lines);
    Open("ADDVCARD");
    ModalAnswers::Queue({"Y"});
    dialogs.QueueFile(file);
    ModalAnswers::Queue({"Enter"});
    bool shown = false;
    // Cancel is pressed once the window shows.
    std::function<void()> cancelWhenShown = [&] {
        for (QWidget* w : QApplication::topLevelWidgets()) {
            if (auto* progress = qobject_cast<QProgressDialog*>(w); progress && progress->isVisible()) {
                shown = true;
                progress->cancel();
                return;
            }
        }
        QTimer::singleShot(0, cancelWhenShown);
    };
    QTimer::singleShot(0, cancelWhenShown);
    ClickButton(ce::Import);
    EXPECT_TRUE(shown);
    EXPECT_EQ(ModalAnswers::Texts().last(), "Import Cancelled.\nNo Card Was Changed.");
    EXPECT_EQ(Count(), 1);
    EXPECT_EQ(Stored(smith, "FLD3").toString(), "98 765");
}

TEST_F(CardEditorTest, TheEditorLooksRightOnSmallAndLargeScreens) {
    // Draws a 240 by 135 card with a border and three lines of text, then stores a card that
    // points at its full path.
    QImage card(240, 135, QImage::Format_RGB32);
    card.fill(QColor(245, 245, 235));
    {
        QPainter p(&card);
        p.setPen(Qt::darkBlue);
        p.drawRect(card.rect().adjusted(0, 0, -1, -1));
        p.drawText(QRect(10, 10, 220, 115), Qt::AlignCenter, "Harbour Joinery\nA. Lindqvist\n0171 555 2300");
    }
    ASSERT_TRUE(card.save(dataDir() + "card.png"));
    const qint32 key =
        AddCard("Lindqvist, Anna", "0171 555 2300, 4 Quay Road, anna@harbour.example", dataDir() + "card.png");
    // At both screen sizes the editor keeps the same grid rectangle.
    for (const QSize size : {QSize(1024, 768), QSize(1920, 1080)}) {
        UseScreen(size);
        OpenRecords();
        Open("EDITVCARD", key);
        EXPECT_EQ(Form().geometry(), mv::GridRect(1, 71, 640, 354));
        mvtest::SaveScreenshot(&Form(), QStringLiteral("card-editor-%1x%2").arg(size.width()).arg(size.height()));
        CloseEditor();
    }
}

}  // namespace
