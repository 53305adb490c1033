// The settings dialog driven with real keys and clicks: its rows and stored
// values, the yes/no boxes, moving between boxes, saving after the question,
// leaving without saving, and the settings taking effect (the calendar's
// stacking, the autostart entry).
#include <QApplication>

#include "maintenance/Autostart.h"
#include "maintenance/SettingsDialog.h"
#include "storage/SettingsRecord.h"
#include "MaintenanceFixture.h"

namespace {

using mvtest::ModalAnswers;
namespace box = mv::settingsbox;

// The confirmation that Accept, or Enter in the last box, brings up before anything is written.
constexpr char kSaveQuestion[] = "Do You Really Want To Save Settings ?";

class SettingsDialogTest : public mvtest::MaintenanceFixture {
protected:
    void TearDown() override {
        mv::CloseSettingsDialog();
        MaintenanceFixture::TearDown();
    }
    mv::TForm& Open() {
        mv::ShowSettingsDialog();
        mv::TForm* form = mv::SettingsDialogForm();
        EXPECT_TRUE(form);
        return *form;
    }
    // Boxes are numbered from 1 up to box::Count. Focused() returns 0 when none of them has the
    // focus.
    mv::MTextBox* Box(int n) { return mv::SettingsDialogForm()->Text1[n]; }
    QString Text(int n) { return Box(n)->text(); }
    // Box n gets the focus as a click at its start gives it.
    void Enter(int n) {
        // The caret is set before the focus, as a click at the start of the box would leave it.
        // Moves between boxes are expected to leave it at 0 too.
        Box(n)->setCursorPosition(0);
        Box(n)->setFocus();
        ASSERT_EQ(Focused(), n);
    }
    void Key(int n, int qtKey) { QTest::keyClick(Box(n), static_cast<Qt::Key>(qtKey)); }
    int Focused() {
        // Pending events are handled first, so a focus change caused by the last key is seen.
        QApplication::processEvents();
        for (int n = 1; n <= box::Count; ++n)
            if (QApplication::focusWidget() == Box(n)) return n;
        return 0;
    }
    void Accept(const char* answer) {
        // The answer is queued before the click, because the click opens the save question
        // modally.
        ModalAnswers::Queue({QString::fromLatin1(answer)});
        Click(mv::SettingsDialogForm()->MVButPicture1[mv::settingsbutton::Accept]);
    }
    // What the settings file holds.
    mv::SettingsValues Stored() {
        // The in-memory settings are swapped out, the file is loaded, and the held values are put
        // back, so reading what is stored leaves the program's state unchanged.
        const mv::SettingsValues held = mv::App().Settings;
        mv::App().Settings = {};
        mv::LoadSettings();
        const mv::SettingsValues stored = mv::App().Settings;
        mv::App().Settings = held;
        return stored;
    }
};

TEST_F(SettingsDialogTest, OpensWithTheStoredValuesInItsRows) {
    mv::App().Settings.RandomTemplate = 1;
    mv::App().Settings.BackupFolder = "/media/usb";
    mv::TForm& form = Open();
    EXPECT_EQ(form.TagNumber(), 24);
    // RandomTemplate 1 shows as "Y". Settings still at their defaults show as "N".
    EXPECT_EQ((QStringList{Text(1), Text(2), Text(3), Text(4)}), (QStringList{"Y", "/media/usb", "N", "N"}));
    EXPECT_EQ(form.MVButPicture1[mv::settingsbutton::Title]->Tag, "Tolvenmark Murvane Settings");
    QStringList captions;
    for (int i = 1; i <= 5; ++i) captions << form.Label1[i]->Caption();
    EXPECT_EQ(captions, (QStringList{"Change Calendar Skin Randomly", "Default Backup Folder",
                                     "Keep Calendar Always On Top", "Start With The Desktop Session",
                                     "(Empty For Local Folder)"}));
    // Yes/no boxes take one character; the folder box takes up to 50.
    EXPECT_EQ(Box(1)->maxLength(), 1);
    EXPECT_EQ(Box(2)->maxLength(), 50);
    // The first box has the focus, white on red, ready to be typed over.
    EXPECT_EQ(Focused(), 1);
    EXPECT_EQ(Box(1)->BackColor(), mv::Rgb(210, 0, 0));
    mvtest::SaveScreenshot(&form, "settings-dialog");
}

TEST_F(SettingsDialogTest, ACharacterTypedIntoAYesNoBoxDecidesIt) {
    struct Case {
        const char* name;
        int box;
        const char* before;
        int key;
        const char* after;
    };
    // Y gives Y, 1 flips the current value, any other letter or digit gives N, and an arrow leaves
    // the text alone.
    const Case cases[] = {
        {"y gives Y", box::RandomTemplate, "N", Qt::Key_Y, "Y"},
        {"x gives N", box::RandomTemplate, "Y", Qt::Key_X, "N"},
        {"1 turns N to Y", box::AlwaysOnTop, "N", Qt::Key_1, "Y"},
        {"1 turns Y to N", box::AlwaysOnTop, "Y", Qt::Key_1, "N"},
        {"n gives N", box::StartWithSession, "Y", Qt::Key_N, "N"},
        {"a digit other than 1 gives N", box::StartWithSession, "Y", Qt::Key_7, "N"},
        {"an arrow moves the caret only", box::RandomTemplate, "Y", Qt::Key_Right, "Y"},
    };
    Open();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Box(c.box)->setText(QString::fromLatin1(c.before));
        Enter(c.box);
        Key(c.box, c.key);
        EXPECT_EQ(Text(c.box), QString::fromLatin1(c.after));
    }
    // Lower case is a capital here.
    Box(1)->setText("N");
    // keyClicks sends the typed character "y" rather than a key code, so the lower-case letter
    // goes through the same rule.
    QTest::keyClicks(Box(1), "y");
    EXPECT_EQ(Text(1), "Y");
}

TEST_F(SettingsDialogTest, TheFolderBoxIsTypedOverFromItsStartAndEditedFurtherIn) {
    mv::App().Settings.BackupFolder = "/old";
    Open();
    // Down moves to the folder box with the caret at its start, so typing replaces "/old"
    // entirely. After End, typing appends instead.
    Key(1, Qt::Key_Down);
    ASSERT_EQ(Focused(), 2);
    QTest::keyClicks(Box(2), "/media");
    EXPECT_EQ(Text(2), "/media");
    QTest::keyClick(Box(2), Qt::Key_End);
    QTest::keyClicks(Box(2), "/usb");
    EXPECT_EQ(Text(2), "/media/usb");
}

TEST_F(SettingsDialogTest, EnterDownUpAndBackspaceMoveBetweenTheBoxesWithoutWrapping) {
    Open();
    struct Step {
        int key;
        int to;
    };
    // Up in box 1 stays put, and Down in box 4 stays put. Return and Down go forward, Up and
    // Backspace go back, and Backspace in box 1 stays.
    const Step steps[] = {{Qt::Key_Up, 1},        {Qt::Key_Return, 2}, {Qt::Key_Down, 3}, {Qt::Key_Down, 4},
                          {Qt::Key_Down, 4},      {Qt::Key_Up, 3},     {Qt::Key_Backspace, 2},
                          {Qt::Key_Backspace, 1}, {Qt::Key_Backspace, 1}};
    for (const Step& s : steps) {
        Key(Focused(), s.key);
        EXPECT_EQ(Focused(), s.to) << "key " << s.key;
        EXPECT_EQ(Box(Focused())->cursorPosition(), 0);
    }
    // Backspace further in the folder box deletes, and stays.
    Key(1, Qt::Key_Down);
    QTest::keyClicks(Box(2), "/tmpx");
    // With the caret after the text, Backspace deletes the "x", the focus stays in box 2, and no
    // box was shown at any point.
    Key(2, Qt::Key_Backspace);
    EXPECT_EQ(Focused(), 2);
    EXPECT_EQ(Text(2), "/tmp");
    EXPECT_TRUE(ModalAnswers::Boxes().empty());
}

TEST_F(SettingsDialogTest, AcceptSavesAfterYesAndNoKeepsTheDialogAndTheFile) {
    ASSERT_TRUE(mv::SaveSettings());
    const QByteArray before = SettingsBytes();
    Open();
    Key(1, Qt::Key_Y);
    Box(2)->setText("/srv/backups");
    // An empty box is "N".
    Box(3)->setText("Y");
    Enter(3);
    // With the caret at 0, Delete removes the single character, leaving an empty box.
    Key(3, Qt::Key_Delete);
    ASSERT_EQ(Text(3), "");

    // After No, the dialog stays open and the file is byte for byte unchanged, but the empty box
    // now shows "N".
    Accept("N");
    EXPECT_EQ(ModalAnswers::Texts(), QStringList{kSaveQuestion});
    EXPECT_EQ(SettingsBytes(), before);
    ASSERT_TRUE(mv::SettingsDialogForm());
    EXPECT_EQ(Text(3), "N");

    // Yes closes the dialog, writes the file, and updates the in-memory settings. Every queued
    // answer has to be used up.
    Accept("Y");
    EXPECT_FALSE(mv::SettingsDialogForm());
    const mv::SettingsValues stored = Stored();
    EXPECT_EQ(stored.RandomTemplate, 1);
    EXPECT_EQ(stored.BackupFolder, "/srv/backups");
    EXPECT_EQ(stored.AlwaysOnTop, 0);
    EXPECT_EQ(mv::App().Settings.RandomTemplate, 1);
    EXPECT_TRUE(ModalAnswers::Unanswered().isEmpty());
}

TEST_F(SettingsDialogTest, EscAndCloseLeaveTheSettingsFileUntouched) {
    // Both ways close the dialog without a question and without writing. The typed Y never reaches
    // the in-memory settings, and no settings file appears.
    for (const char* how : {"Esc", "Close"}) {
        SCOPED_TRACE(how);
        Open();
        Key(1, Qt::Key_Y);
        Key(1, Qt::Key_Return);
        QTest::keyClicks(Box(2), "/elsewhere");
        if (QString(how) == "Esc") Key(2, Qt::Key_Escape);
        else Click(mv::SettingsDialogForm()->MVButPicture1[mv::settingsbutton::Close]);
        EXPECT_FALSE(mv::SettingsDialogForm());
        EXPECT_FALSE(QFile::exists(dataDir() + "Settings.mvf"));
        EXPECT_EQ(mv::App().Settings.RandomTemplate, 0);
    }
    EXPECT_TRUE(ModalAnswers::Boxes().empty());
}

TEST_F(SettingsDialogTest, AlwaysOnTopMovesTheCalendarAboveAndBackBelowTheOtherWindows) {
    mv::TForm& calendar = Window();
    ASSERT_TRUE(calendar.Bottommost());
    Open();
    Key(1, Qt::Key_Down);
    Key(2, Qt::Key_Down);
    // Y in box 3 turns AlwaysOnTop on. Yes is queued for the question that Enter in the last box
    // brings up.
    Key(3, Qt::Key_Y);
    ModalAnswers::Queue({"Y"});
    Key(3, Qt::Key_Return);  // on to the last box
    Key(4, Qt::Key_Return);  // Enter in the last box accepts
    EXPECT_EQ(ModalAnswers::Texts(), QStringList{kSaveQuestion});
    EXPECT_EQ(Stored().AlwaysOnTop, 1);
    EXPECT_TRUE(calendar.Topmost());
    EXPECT_FALSE(calendar.Bottommost());

    Open();
    EXPECT_TRUE(mv::SettingsDialogForm()->Topmost()) << "the dialog itself stays above";
    // Setting N and accepting puts the calendar back below the other windows.
    Box(3)->setText("N");
    Accept("Y");
    EXPECT_TRUE(calendar.Bottommost());
    EXPECT_FALSE(calendar.Topmost());
}

TEST_F(SettingsDialogTest, StartWithTheDesktopSessionWritesAndRemovesTheAutostartEntry) {
    Open();
    EXPECT_EQ(Text(4), "N");
    Box(4)->setText("Y");
    Accept("Y");
    ASSERT_TRUE(mv::StartsWithSession());
    QFile entry(mv::AutostartEntryPath());
    ASSERT_TRUE(entry.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(entry.readAll());
    // The Exec line holds the running program's path, passed through ExecArgument, followed by
    // --data-dir.
    EXPECT_TRUE(text.contains("Exec=" + mv::ExecArgument(QCoreApplication::applicationFilePath()) + " --data-dir "))
        << text.toStdString();

    Open();
    // On reopening, the box shows Y; switching it to N and accepting removes the entry.
    EXPECT_EQ(Text(4), "Y");
    Box(4)->setText("N");
    Accept("Y");
    EXPECT_FALSE(mv::StartsWithSession());
}

}  // namespace
