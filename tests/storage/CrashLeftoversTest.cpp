// What writes cut short by a crash leave in the data folder is removed at the
// next start; files that only look like it are kept.
#include <QDir>
#include <QRegularExpression>

#include <sys/stat.h>
#include <unistd.h>

#include "base/DVCodec.h"
#include "storage/CrashLeftovers.h"
#include "storage/MurvaneDBProc.h"
#include "storage/SettingsRecord.h"
#include "DatabaseTestSupport.h"

namespace {

using namespace mv;
using mvtest::ReadBytes;
using mvtest::WriteBytes;

class CrashLeftoversTest : public mvtest::DatabaseFixture {
protected:
    QStringList Files() const { return QDir(dataDir()).entryList(QDir::Files | QDir::System | QDir::Hidden); }
    QStringList FilesMatching(const QString& pattern) const {
        return Files().filter(QRegularExpression(QStringLiteral("^") + pattern + QStringLiteral("$")));
    }
};

TEST_F(CrashLeftoversTest, WhatCrashedWritesLeftIsRemovedAndLookAlikesAreKept) {
    // The data files, each with a write killed before its rename.
    for (int i = 0; i < 3; ++i) Add("TBL2", {{"FLD3", QStringLiteral("note")}});
    db.reset();
    App().Settings.CurrentTemplateName = QStringLiteral("Before");
    ASSERT_TRUE(SaveSettings());
    const QString templates = dataDir() + QStringLiteral("Tmplt.mvf");
    WriteBytes(templates, QByteArray());
    ASSERT_TRUE(AppendLine(templates, QStringLiteral("Gold") + kFieldSeparator, QStringLiteral("DV")));
    ui->answer = true;
    App().Settings.CurrentTemplateName = QStringLiteral("After");
    ASSERT_EQ(mvtest::RunStoppedAt(QStringLiteral("SaveSettings.BeforeRename"), [] { SaveSettings(); }),
              kFaultExitCode);
    ASSERT_EQ(mvtest::RunStoppedAt(QStringLiteral("PurgeLineFile.BeforeRename"),
                                   [&] { PurgeLineFile(templates, QStringLiteral("DV"), 0); }),
              kFaultExitCode);
    ASSERT_EQ(mvtest::RunStoppedAt(QStringLiteral("PurgeEventDatabase.BeforeRename"), [] { PurgeEventDatabase(); }),
              kFaultExitCode);
    const QStringList left = FilesMatching(QStringLiteral("Settings\\.mvf\\.new-.{6}")) +
                             FilesMatching(QStringLiteral("Tmplt\\.mvf\\.new-.{6}")) +
                             FilesMatching(QStringLiteral("event\\.mvf\\.purge-.{6}"));
    ASSERT_EQ(left.size(), 3) << Files().join(u' ').toStdString();
    // The sync account's files, cut short: the account and the password.
    WriteBytes(dataDir() + QStringLiteral("SyncAccount.json.new-Q1w2E3"), "{\n  \"server\": \"https://dav.exa");
    WriteBytes(dataDir() + QStringLiteral("SyncPassword.new-Z9y8X7"), "s3cr\xC3\xA9t");
    // A hot journal beside a compacted copy.
    WriteBytes(dataDir() + QStringLiteral("event.mvf.purge-Ab3dE9-journal"),
               QByteArray("\xd9\xd5\x05\xf9\x20\xa1\x63\xd7", 8) + QByteArray(504, '\0'));

    // Files that look like leftovers but are not provably the program's.
    const QByteArray scrambled = EncodeLine(QStringLiteral("Gold") + kFieldSeparator, QStringLiteral("DV")).toLatin1();
    struct Kept {
        const char* name;
        QByteArray bytes;
    };
    const Kept lookAlikes[] = {
        {"Settings.mvf.new-abc", scrambled},              // not the six characters of a temporary name
        {"Settings.mvf.new-abcdef", "my own notes\n"},    // text with blanks: never written scrambled
        {"event.mvf.purge-abcdef", "not a database"},     // no database header
        {"event.mvf.purge-abcdeg-journal", "no journal"},  // no journal header
        {"notes.mvf.new-abcdef", scrambled},              // no data file of the program
        {"Settings.mvf.new-abcdef.bak", scrambled},
        {"SyncAccount.json.new-abcdef", "server = x"},         // no JSON
        {"SyncPassword.new-abcdef", QByteArray("\x00\x01\xFF", 3)},  // no text
    };
    for (const Kept& k : lookAlikes) WriteBytes(dataDir() + QLatin1String(k.name), k.bytes);
    const QString elsewhere = dataDir() + QStringLiteral("elsewhere.txt");
    WriteBytes(elsewhere, scrambled);
    ASSERT_EQ(::symlink("elsewhere.txt", (dataDir() + QStringLiteral("Tmplt.mvf.new-linked")).toUtf8().constData()), 0);
    ASSERT_EQ(::link(elsewhere.toUtf8().constData(), (dataDir() + QStringLiteral("Tmplt.mvf.new-second")).toUtf8().constData()), 0);
    const QString others = dataDir() + QStringLiteral("Settings.mvf.new-others");
    if (::geteuid() == 0) {  // only the super-user can give a file away
        WriteBytes(others, scrambled);
        ASSERT_EQ(::chown(others.toUtf8().constData(), 65534, 65534), 0);
    }
    QDir().mkpath(dataDir() + QStringLiteral("Settings.mvf.new-folder"));

    QMap<QString, QByteArray> before;
    for (const QString& name : Files())
        if (!left.contains(name) && !name.contains(QRegularExpression(QStringLiteral("Ab3dE9-journal|Q1w2E3|Z9y8X7"))))
            before[name] = ReadBytes(dataDir() + name);

    EXPECT_EQ(CleanCrashLeftovers(dataDir()), 6);
    for (const QString& name : left) EXPECT_FALSE(QFile::exists(dataDir() + name)) << name.toStdString();
    for (const char* name : {"event.mvf.purge-Ab3dE9-journal", "SyncAccount.json.new-Q1w2E3", "SyncPassword.new-Z9y8X7"})
        EXPECT_FALSE(QFile::exists(dataDir() + QLatin1String(name))) << name;
    // Everything else is as it was, the data files among them.
    QMap<QString, QByteArray> after;
    for (const QString& name : Files()) after[name] = ReadBytes(dataDir() + name);
    EXPECT_EQ(after.keys(), before.keys());
    EXPECT_TRUE(after == before);
    EXPECT_TRUE(QFileInfo(dataDir() + QStringLiteral("Settings.mvf.new-folder")).isDir());
    if (::geteuid() == 0) EXPECT_TRUE(QFile::exists(others));
    // The files the crashes spared read as before them.
    LoadSettings();
    EXPECT_EQ(App().Settings.CurrentTemplateName, QStringLiteral("Before"));
    EXPECT_EQ(CountRecords(&Db(), QStringLiteral("TBL2"), QString()), 3);
}

}  // namespace
