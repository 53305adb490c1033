// The password that guards the record lists: both questions through the real
// input box (keys typed into it), every notice, and what reaches the disk.

#include <QFile>
#include <QLineEdit>
#include <gtest/gtest.h>

#include "core/Password.h"
#include "core/PasswordHash.h"
#include "base/AppState.h"
#include "base/Clock.h"
#include "base/DVCodec.h"
#include "forms/MBIBFormModal.h"
#include "storage/SettingsRecord.h"
#include "support/ModalAnswers.h"
#include "support/TestSupport.h"

using mvtest::ModalAnswers;
using mvtest::Typed;

namespace {

// The title the box must show when it asks for an existing password.
const QString kAskTitle = "Tolvenmark Murvane (To Delete - Enter Password And Press Alt+D)";

// The helpers read and write Settings.mvf in the fixture's dataDir().
class PasswordTest : public mvtest::AppFixture {
protected:
    // Sets a password through the menu item, as the user would.
    void SetPassword(const QString& password) {
        // The queued answers type the password into the next modal box and press Enter; mode 1
        // with no password set asks for a new one and returns 1 once one is set.
        ModalAnswers::Queue({Typed(password), "Enter"});
        ASSERT_EQ(mv::AskPassword(1), 1);
        // Answers left over are dropped so they cannot close a box the test itself queues for.
        ModalAnswers::Clear();
    }
    // A new start of the program: fresh state, settings read from disk.
    void Restart() {
        // The whole app state is replaced, with a fresh fake clock; ProgramFolder must be set
        // before LoadSettings so it reads this test's file.
        mv::ResetApp(std::make_unique<mv::FakeClock>());
        mv::App().ProgramFolder = dataDir();
        mv::LoadSettings();
    }
    QByteArray SettingsBytes() const {
        QFile f(dataDir() + "Settings.mvf");
        // A missing or unreadable file gives an empty array, which the tests take for nothing
        // written.
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    // The settings line as the program reads it (an empty first field encodes
    // to a character that QString::trimmed would take for a blank).
    QString DecodedSettings() const {
        // Latin-1 maps each byte to one character, so DVDecode sees the encoded line unchanged;
        // only the line endings are chopped.
        QString line = QString::fromLatin1(SettingsBytes());
        while (line.endsWith(u'\r') || line.endsWith(u'\n')) line.chop(1);
        return mv::DVDecode(line);
    }
};

TEST_F(PasswordTest, NoPasswordSetOpensTheListsWithoutAQuestion) {
    // Mode 0 with no password set opens at once, returning 1 and showing no box.
    EXPECT_EQ(mv::AskPassword(0), 1);
    EXPECT_TRUE(ModalAnswers::Boxes().empty());
}

TEST_F(PasswordTest, MenuItemSetsANewPasswordThroughTheMaskedBox) {
    // The callback checks the box while it is up, before the queued keys close it.
    ModalAnswers::Queue({Typed("Secret7"), "Enter"}, [](mv::MBIBFormModal& box) {
        EXPECT_EQ(box.glIBTitle, "System Security");
        EXPECT_EQ(box.glMsgStr, "Enter New Password");
        EXPECT_EQ(box.Text1()->echoMode(), QLineEdit::Password);
        EXPECT_EQ(box.Text1()->maxLength(), 20);
        EXPECT_EQ(box.glOnAltKeyChkKeyCodesStr, "68");
        EXPECT_EQ(box.glIBForeColor, mv::kWhite);
        EXPECT_EQ(box.glIBBackColor, mv::Rgb(8, 24, 140));
        EXPECT_EQ(box.glBackColor, mv::Rgb(97, 163, 139));
        EXPECT_EQ(box.glForeColor, mv::Rgb(255, 255, 0));
        EXPECT_EQ(box.glFontName, "MS SANS SERIF");
        mvtest::SaveScreenshot(&box, "password_new");
    });
    EXPECT_EQ(mv::AskPassword(1), 1);
    // The hash is stored, never the entry.
    EXPECT_TRUE(mv::IsPasswordHash(mv::App().Settings.PasswordText));
    EXPECT_EQ(mv::CheckPassword(mv::App().Settings.PasswordText, "Secret7"), mv::PasswordCheck::Match);
    // If this fails, the typed password was left in IBResultText after the box closed.
    EXPECT_TRUE(mv::App().IBResultText.isEmpty()) << "the typed password stays in memory";
    EXPECT_TRUE(ModalAnswers::Unanswered().isEmpty());
}

TEST_F(PasswordTest, EmptyNewPasswordSetsNothing) {
    // No new password is given either by Enter on an empty box or by Esc after typing; both return
    // 0 and set nothing.
    for (const QStringList& answer : {QStringList{"Enter"}, QStringList{Typed("abc"), "Esc"}}) {
        ModalAnswers::Queue(answer);
        EXPECT_EQ(mv::AskPassword(1), 0);
        EXPECT_TRUE(mv::App().Settings.PasswordText.isEmpty());
    }
    // Nothing was saved, so the settings file was never created.
    EXPECT_FALSE(QFile::exists(dataDir() + "Settings.mvf"));
}

TEST_F(PasswordTest, SettingsFileNeverHoldsThePasswordReadably) {
    SetPassword("Secret7");
    const QByteArray raw = SettingsBytes();
    ASSERT_FALSE(raw.isEmpty());
    const QString decoded = DecodedSettings();
    // The password, its lower-case form and its reverse are each looked for in the raw bytes and,
    // ignoring case, in the decoded line.
    for (const QString& form : {QString("Secret7"), QString("secret7"), QString("7terceS")}) {
        EXPECT_FALSE(raw.contains(form.toLatin1())) << form.toStdString();
        EXPECT_FALSE(decoded.contains(form, Qt::CaseInsensitive)) << form.toStdString();
    }
    // The stored field is a salted hash: the same password twice gives two texts.
    const QString first = decoded.section(QChar(127), 1, 1);
    EXPECT_TRUE(mv::IsPasswordHash(first));
    // With the field cleared, the second SetPassword asks for a new password again, as with none
    // set.
    mv::App().Settings.PasswordText.clear();
    SetPassword("Secret7");
    EXPECT_NE(DecodedSettings().section(QChar(127), 1, 1), first);
}

// Each case: the entry and the key that closes the box, what AskPassword
// returns, the notice shown, and whether the password is still set.
struct AskCase {
    // Names the generated test through the instantiation's name generator.
    const char* name;
    QStringList keys;
    // 0 asks before the lists open; 1 is the menu item, where Alt+D can delete the password.
    int mode;
    int result;
    QStringList notices;
    bool stillSet;
};

// Each AskCase runs as its own test on top of PasswordTest's helpers.
class PasswordAskTest : public PasswordTest, public ::testing::WithParamInterface<AskCase> {};

TEST_P(PasswordAskTest, AnswersTheStoredPassword) {
    const AskCase& c = GetParam();
    SetPassword("Secret7");
    ModalAnswers::Queue(c.keys, [](mv::MBIBFormModal& box) {
        EXPECT_EQ(box.glIBTitle, kAskTitle);
        EXPECT_EQ(box.glMsgStr, "Enter Password");
        EXPECT_EQ(box.Text1()->echoMode(), QLineEdit::Password);
    });
    // One Enter per expected notice closes each message box; a notice that does not appear leaves
    // an answer behind, which Unanswered reports.
    for (int i = 0; i < c.notices.size(); ++i) ModalAnswers::Queue({"Enter"});
    EXPECT_EQ(mv::AskPassword(c.mode), c.result);
    QStringList shown = ModalAnswers::Texts();
    // The first text is the password box itself, so only the notices after it are compared.
    shown.removeFirst();
    EXPECT_EQ(shown, c.notices);
    EXPECT_TRUE(ModalAnswers::Unanswered().isEmpty());
    EXPECT_EQ(!mv::App().Settings.PasswordText.isEmpty(), c.stillSet);
    // A restart reads the file again, proving that a deletion, or its absence, reached the disk.
    Restart();
    EXPECT_EQ(!mv::App().Settings.PasswordText.isEmpty(), c.stillSet) << "after a restart";
}

// Wrong entries show "Invalid Password" and return 0; an empty entry or Esc returns 0 with no
// notice; only Alt+D with the right password in mode 1 removes the password.
INSTANTIATE_TEST_SUITE_P(
    Cases, PasswordAskTest,
    ::testing::Values(
        AskCase{"RightPasswordOpens", {Typed("Secret7"), "Enter"}, 0, 1, {}, true},
        AskCase{"RightPasswordFromTheMenuOnlyChecks", {Typed("Secret7"), "Enter"}, 1, 1, {}, true},
        AskCase{"OtherLetterCaseIsRefused", {Typed("secret7"), "Enter"}, 0, 0, {"Invalid Password"}, true},
        AskCase{"WrongPasswordIsRefused", {Typed("Secret8"), "Enter"}, 0, 0, {"Invalid Password"}, true},
        AskCase{"EmptyEntryIsRefusedSilently", {"Enter"}, 0, 0, {}, true},
        AskCase{"CancelIsRefusedSilently", {Typed("Secret7"), "Esc"}, 0, 0, {}, true},
        AskCase{"AltDWithAWrongPasswordDeletesNothing", {Typed("Secret"), "Alt+D"}, 1, 0, {"Invalid Password"}, true},
        AskCase{"AltDWithTheRightPasswordDeletesIt", {Typed("Secret7"), "Alt+D"}, 1, 1,
                {"Password Successfully Deleted."}, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PasswordTest, DeletedPasswordIsNotAskedAfterARestart) {
    SetPassword("Secret7");
    // Alt+D closes the box with the right password, and the second Enter closes the deletion
    // notice.
    ModalAnswers::Queue({Typed("Secret7"), "Alt+D"});
    ModalAnswers::Queue({"Enter"});
    ASSERT_EQ(mv::AskPassword(1), 1);
    Restart();
    // Answers are dropped before the last AskPassword, which must show no box at all.
    ModalAnswers::Clear();
    EXPECT_EQ(mv::AskPassword(0), 1);
    EXPECT_TRUE(ModalAnswers::Boxes().empty());
}

TEST_F(PasswordTest, PlainPasswordOfAnOlderVersionIsAcceptedAndHashed) {
    // An older settings file: the password itself in field 1.
    mv::App().Settings.PasswordText = "OldPass";
    ASSERT_TRUE(mv::SaveSettings());
    ASSERT_TRUE(DecodedSettings().contains("OldPass"));
    Restart();
    ModalAnswers::Queue({Typed("oldpass"), "Enter"});
    ModalAnswers::Queue({"Enter"});
    // A legacy field still compares with letter case; the second queued Enter closes the notice.
    EXPECT_EQ(mv::AskPassword(0), 0) << "letter case still counts";
    EXPECT_EQ(ModalAnswers::Texts().last(), "Invalid Password");
    ModalAnswers::Queue({Typed("OldPass"), "Enter"});
    // The right entry opens the lists and rewrites the field as a hash, so the plain text leaves
    // the disk.
    EXPECT_EQ(mv::AskPassword(0), 1);
    EXPECT_FALSE(DecodedSettings().contains("OldPass"));
    EXPECT_EQ(mv::CheckPassword(mv::App().Settings.PasswordText, "OldPass"), mv::PasswordCheck::Match);
}

TEST_F(PasswordTest, MigrationAtStartReplacesAPlainPasswordByItsHash) {
    mv::App().Settings.PasswordText = "OldPass";
    ASSERT_TRUE(mv::SaveSettings());
    Restart();
    // Returns true only when a plain field was replaced and saved; a hash or an empty field is
    // left alone and it returns false.
    EXPECT_TRUE(mv::MigrateLegacyPassword());
    EXPECT_FALSE(SettingsBytes().isEmpty());
    EXPECT_FALSE(DecodedSettings().contains("OldPass"));
    // The second restart shows that the hash itself was written, not only set in memory.
    Restart();
    EXPECT_EQ(mv::CheckPassword(mv::App().Settings.PasswordText, "OldPass"), mv::PasswordCheck::Match);
    EXPECT_FALSE(mv::MigrateLegacyPassword()) << "a hash is left as it is";
    mv::App().Settings.PasswordText.clear();
    EXPECT_FALSE(mv::MigrateLegacyPassword()) << "no password stays no password";
    EXPECT_TRUE(mv::App().Settings.PasswordText.isEmpty());
}

}  // namespace
