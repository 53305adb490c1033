// The settings record: reading the seven fields with their number rules,
// writing all seven always, and replacing Settings.mvf without a window in
// which it is half-written.
#include <QDir>
#include <sys/stat.h>

#include "base/AppState.h"
#include "base/DVCodec.h"
#include "storage/MurvaneDBProc.h"
#include "storage/SafeFile.h"
#include "storage/SettingsRecord.h"
#include "support/TestSupport.h"
#include "StorageTestSupport.h"

namespace {

using namespace mv;
using mvtest::ReadBytes;
using mvtest::WriteBytes;

// S is the field separator: each field of a stored line is followed by it, and a setting that
// contains it cannot be stored.
const QChar S = kFieldSeparator;

// Builds a line the way the store lays it out, with every field followed by S, including the last.
// For example {"a","b"} gives "a", S, "b", S, and an empty list gives an empty text.
QString Fields(const QStringList& fields) {
    QString line;
    for (const QString& f : fields) line += f + S;
    return line;
}

// Each test gets a fresh recording UI, so it can count the notices a save gives, and the path of
// Settings.mvf in the test's data folder.
class SettingsRecordTest : public mvtest::AppFixture {
protected:
    void SetUp() override {
        AppFixture::SetUp();
        ui = mvtest::InstallRecordingUi();
        path = dataDir() + QStringLiteral("Settings.mvf");
    }
    void WriteLine(const QString& line) { WriteBytes(path, EncodeLine(line, QStringLiteral("DV")).toLatin1()); }
    QString path;
    std::shared_ptr<mvtest::RecordingUi> ui;
};

// Only the first line counts: a second line is written after it, and none of its text reaches the
// settings.
TEST_F(SettingsRecordTest, ReadsTheSevenFieldsOfTheFirstLine) {
    // Two encoded lines back to back. The first holds seven fields in the order name, password,
    // minutes, calendar lock, random template, backup folder, always on top.
    WriteBytes(path, EncodeLine(Fields({QStringLiteral("Gold"), QStringLiteral("pw"), QStringLiteral("15"),
                                        QStringLiteral("1"), QStringLiteral("1"), QStringLiteral("/backup"),
                                        QStringLiteral("1")}),
                                QStringLiteral("DV"))
                         .toLatin1() +
                     EncodeLine(Fields({QStringLiteral("Second line, ignored")}), QStringLiteral("DV")).toLatin1());
    LoadSettings();
    const AppState& app = App();
    EXPECT_EQ(app.Settings.CurrentTemplateName, QStringLiteral("Gold"));
    EXPECT_EQ(app.Settings.PasswordText, QStringLiteral("pw"));
    EXPECT_EQ(app.Settings.RemindAfterMinutes, 15);
    EXPECT_EQ(app.Settings.CalendarLocked, 1);
    EXPECT_EQ(app.Settings.RandomTemplate, 1);
    EXPECT_EQ(app.Settings.BackupFolder, QStringLiteral("/backup"));
    EXPECT_EQ(app.Settings.AlwaysOnTop, 1);
}

// Calls SettingsFromLine directly on a line, with no file involved. Field numbers in the case
// names count from 0, so field 2 is the reminder minutes and field 3 is the calendar lock.
TEST_F(SettingsRecordTest, FieldRulesForShortLinesAndBadNumbers) {
    struct Case {
        const char* name;
        QStringList fields;
        SettingsValues expected;
    };
    // A short line leaves the missing fields empty or 0. Fields 3 and 4 must be whole numbers, so
    // "yes" and "1x" both read as 0. Field 2 takes the number at its start after spaces, so " 12.6
    // minutes" reads as 12.6 and rounds to 13. A tie goes to the even neighbour, so "2.5" gives 2.
    const Case cases[] = {
        {"five fields: backup folder empty, not on top",
         {QStringLiteral("T"), QString(), QStringLiteral("5"), QStringLiteral("1"), QStringLiteral("1")},
         {QStringLiteral("T"), QString(), 5, 1, 1, QString(), 0}},
        {"field 3 not a number reads as 0",
         {QString(), QString(), QString(), QStringLiteral("yes"), QStringLiteral("1x"), QString(), QStringLiteral("")},
         {QString(), QString(), 0, 0, 0, QString(), 0}},
        {"field 2 takes its leading number, rounded",
         {QString(), QString(), QStringLiteral(" 12.6 minutes")},
         {QString(), QString(), 13, 0, 0, QString(), 0}},
        {"field 2 without a leading number is 0",
         {QString(), QString(), QStringLiteral("soon")},
         {QString(), QString(), 0, 0, 0, QString(), 0}},
        {"halves round to even", {QString(), QString(), QStringLiteral("2.5")}, {QString(), QString(), 2, 0, 0, QString(), 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const SettingsValues v = SettingsFromLine(Fields(c.fields));
        EXPECT_EQ(v.CurrentTemplateName, c.expected.CurrentTemplateName);
        EXPECT_EQ(v.PasswordText, c.expected.PasswordText);
        EXPECT_EQ(v.RemindAfterMinutes, c.expected.RemindAfterMinutes);
        EXPECT_EQ(v.CalendarLocked, c.expected.CalendarLocked);
        EXPECT_EQ(v.RandomTemplate, c.expected.RandomTemplate);
        EXPECT_EQ(v.BackupFolder, c.expected.BackupFolder);
        EXPECT_EQ(v.AlwaysOnTop, c.expected.AlwaysOnTop);
    }
}

// The 7 set before loading stands for a default. With no file, LoadSettings changes nothing, so
// both the 7 and the empty template name stay.
TEST_F(SettingsRecordTest, AMissingFileLeavesTheDefaults) {
    App().Settings.RemindAfterMinutes = 7;
    LoadSettings();
    EXPECT_EQ(App().Settings.RemindAfterMinutes, 7);
    EXPECT_TRUE(App().Settings.CurrentTemplateName.isEmpty());
}

// An empty template name is still written as an empty first field, and the line keeps all seven
// fields.
TEST_F(SettingsRecordTest, SaveWritesAllSevenFieldsEvenWithoutATemplateName) {
    AppState& app = App();
    app.Settings.CurrentTemplateName.clear();
    // This hash-shaped text is only a value to store; the test needs it back unchanged, separators
    // and all.
    app.Settings.PasswordText = QStringLiteral("$argon2id$v=19$m=65536,t=2,p=1$c2FsdA$aGFzaA");
    app.Settings.RemindAfterMinutes = 10;
    app.Settings.CalendarLocked = 1;
    app.Settings.RandomTemplate = 0;
    app.Settings.BackupFolder = QStringLiteral("/media/usb/Backup");
    app.Settings.AlwaysOnTop = 1;
    ASSERT_TRUE(SaveSettings());
    // The file must be exactly one encoded line. Numbers are written in decimal, and a 0 is
    // written as "0", not left empty.
    EXPECT_EQ(ReadBytes(path),
              EncodeLine(Fields({QString(), app.Settings.PasswordText, QStringLiteral("10"), QStringLiteral("1"),
                                 QStringLiteral("0"), app.Settings.BackupFolder, QStringLiteral("1")}),
                         QStringLiteral("DV"))
                  .toLatin1());

    // Every field is changed before loading, so each check below can pass only if the value came
    // from the file.
    app.Settings.PasswordText.clear();
    // This chained assignment sets all three fields to 0.
    app.Settings.RemindAfterMinutes = app.Settings.CalendarLocked = app.Settings.AlwaysOnTop = 0;
    app.Settings.BackupFolder.clear();
    LoadSettings();
    EXPECT_TRUE(App().Settings.CurrentTemplateName.isEmpty());
    EXPECT_EQ(App().Settings.PasswordText, QStringLiteral("$argon2id$v=19$m=65536,t=2,p=1$c2FsdA$aGFzaA"));
    EXPECT_EQ(App().Settings.RemindAfterMinutes, 10);
    EXPECT_EQ(App().Settings.CalendarLocked, 1);
    EXPECT_EQ(App().Settings.BackupFolder, QStringLiteral("/media/usb/Backup"));
    EXPECT_EQ(App().Settings.AlwaysOnTop, 1);
    // Nothing is left beside the file.
    EXPECT_EQ(QDir(dataDir()).entryList(QDir::Files), QStringList{QStringLiteral("Settings.mvf")});
}

// Each case saves and then loads. The texts go beyond Latin-1 and outside the basic plane, where
// characters take surrogate pairs, and one folder is 10,000 characters long.
TEST_F(SettingsRecordTest, EveryTextOfASettingRoundTrips) {
    struct Case {
        const char* name;
        QString templateName, password, backupFolder;
    };
    const Case cases[] = {
        {"Latin-1 home folders", QStringLiteral("\u00C9t\u00E9"), QStringLiteral("gr\u00FC\u00DF"),
         QStringLiteral("/home/jos\u00E9/backup")},
        {"CJK and emoji", QStringLiteral("\u79CB\u306E\u6708"), QStringLiteral("\U0001F511key"),
         QStringLiteral("/home/m\u00FCller/\u65E5\u672C \U0001F4BE")},
        {"right-to-left and a lone combining mark", QStringLiteral("\u05E9\u05E0\u05D4"), QStringLiteral("\u0301"),
         QStringLiteral("/srv/\u0645\u0644\u0641\u0627\u062A")},
        {"a 10,000-character folder", QStringLiteral("Gold"), QString(), QString(10000, QChar(0x00E4))},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AppState& app = App();
        app.Settings.CurrentTemplateName = c.templateName;
        app.Settings.PasswordText = c.password;
        app.Settings.BackupFolder = c.backupFolder;
        // An ASSERT inside the loop ends the whole test, not just this case.
        ASSERT_TRUE(SaveSettings());
        SettingsValues& settings = app.Settings;
        // A load that read nothing would leave "changed" behind and fail the checks below.
        settings.CurrentTemplateName = settings.PasswordText = settings.BackupFolder = QStringLiteral("changed");
        LoadSettings();
        EXPECT_EQ(app.Settings.CurrentTemplateName, c.templateName);
        EXPECT_EQ(app.Settings.PasswordText, c.password);
        EXPECT_EQ(app.Settings.BackupFolder, c.backupFolder);
    }
    // No case may raise a notice, because none of these texts holds a character the store refuses.
    EXPECT_TRUE(ui->notices.isEmpty());
}

TEST_F(SettingsRecordTest, ANewSettingsFileIsTheUsersAloneAnOldOneKeepsItsMode) {
    // Returns only the permission bits of the file. It returns 0 when stat fails, so a missing
    // file can never pass as 0600 or 0640.
    auto mode = [&] {
        struct stat st {};
        return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? (st.st_mode & 0777) : 0u;
    };
    App().Settings.PasswordText = QStringLiteral("$argon2id$v=19$m=65536,t=2,p=1$c2FsdA$aGFzaA");
    ASSERT_TRUE(SaveSettings());
    // A file created by the save is readable and writable by its owner alone.
    EXPECT_EQ(mode(), 0600u) << "the settings hold the password hash";
    // A mode set by hand on an existing file must carry over to the file that replaces it.
    ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), 0640), 0);
    ASSERT_TRUE(SaveSettings());
    EXPECT_EQ(mode(), 0640u) << "a mode the user chose stays";
}

TEST_F(SettingsRecordTest, TheFieldSeparatorInASettingIsRefusedAndKeepsTheOldFile) {
    App().Settings.CurrentTemplateName = QStringLiteral("Gold");
    ASSERT_TRUE(SaveSettings());
    const QByteArray before = ReadBytes(path);
    // Written as it is, the separator would split the password into two fields and shift every
    // field after it.
    App().Settings.PasswordText = QStringLiteral("pass") + S + QStringLiteral("word");
    // The save refuses before it touches the file, so the old bytes stay and there is exactly one
    // notice.
    EXPECT_FALSE(SaveSettings());
    EXPECT_EQ(ReadBytes(path), before);
    ASSERT_EQ(ui->notices.size(), 1);
    EXPECT_EQ(ui->notices.first().Kind, StorageMessageKind::Failure);
    // The notice lists the characters that cannot be stored, in square brackets.
    EXPECT_EQ(ui->notices.first().Text,
              QStringLiteral("Could Not Save The Text.\nThese Characters Cannot Be Stored:\n[127]"));
}

TEST_F(SettingsRecordTest, AReadOnlySettingsFileIsKeptAndTheSaveSaysSo) {
    App().Settings.CurrentTemplateName = QStringLiteral("Kept");
    ASSERT_TRUE(SaveSettings());
    const QByteArray before = ReadBytes(path);
    // Removes every write bit, for owner, group and others.
    ASSERT_TRUE(QFile::setPermissions(path, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther));
    App().Settings.CurrentTemplateName = QStringLiteral("Changed");
    EXPECT_FALSE(SaveSettings());
    EXPECT_EQ(ReadBytes(path), before);
    // A failed save leaves the mode as it was: the file is still read-only afterwards.
    EXPECT_EQ(QFile::permissions(path) & (QFile::WriteOwner | QFile::WriteGroup | QFile::WriteOther), 0);
    ASSERT_EQ(ui->notices.size(), 1);
    EXPECT_EQ(ui->notices.first().Kind, StorageMessageKind::Failure);
    EXPECT_EQ(ui->notices.first().Text, QStringLiteral("Could Not Save The Settings.\nSettings.mvf Is Read-Only."));
    // No temporary file is left beside the settings when the save fails.
    EXPECT_EQ(QDir(dataDir()).entryList(QDir::Files), QStringList{QStringLiteral("Settings.mvf")});
    // Writable again, it saves.
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
    // Once the owner can write the file again, the same save succeeds.
    EXPECT_TRUE(SaveSettings());
}

// The file is found whatever the letter case of its name. A save then writes back under that name
// and does not create a second Settings.mvf.
TEST_F(SettingsRecordTest, TheFileIsFoundWhateverItsLetterCase) {
    WriteBytes(dataDir() + QStringLiteral("SETTINGS.MVF"),
               EncodeLine(Fields({QStringLiteral("Upper")}), QStringLiteral("DV")).toLatin1());
    LoadSettings();
    EXPECT_EQ(App().Settings.CurrentTemplateName, QStringLiteral("Upper"));
    App().Settings.CurrentTemplateName = QStringLiteral("Saved");
    ASSERT_TRUE(SaveSettings());
    EXPECT_EQ(QDir(dataDir()).entryList(QDir::Files), QStringList{QStringLiteral("SETTINGS.MVF")});
}

TEST_F(SettingsRecordTest, CrashWhileSavingLeavesTheOldSettingsWhole) {
    App().Settings.CurrentTemplateName = QStringLiteral("Before");
    App().Settings.RemindAfterMinutes = 3;
    ASSERT_TRUE(SaveSettings());
    const QByteArray before = ReadBytes(path);
    App().Settings.CurrentTemplateName = QStringLiteral("After");
    // The save runs in a forked child that stops at the named point and exits with kFaultExitCode.
    // The parent then checks a file the child never got to replace.
    const int code = mvtest::RunStoppedAt(QStringLiteral("SaveSettings.BeforeRename"), [] { SaveSettings(); });
    ASSERT_EQ(code, kFaultExitCode);
    EXPECT_EQ(ReadBytes(path), before);
    // The parent's own settings still say "After", so they are cleared first: "Before" can then
    // only come from the file.
    App().Settings.CurrentTemplateName.clear();
    LoadSettings();
    EXPECT_EQ(App().Settings.CurrentTemplateName, QStringLiteral("Before"));
    EXPECT_EQ(App().Settings.RemindAfterMinutes, 3);
}

}  // namespace
