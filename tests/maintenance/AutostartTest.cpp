// The autostart entry of "start with the desktop session", written into a
// private configuration folder.

#include "maintenance/Autostart.h"

#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "support/TestSupport.h"

namespace {

class AutostartTest : public mvtest::AppFixture {
protected:
    void SetUp() override {
        AppFixture::SetUp();
        // SetUp saves the previous value so TearDown can restore it. The entry path follows
        // XDG_CONFIG_HOME (see the path checked below), so this points every read and write at the
        // temporary folder.
        saved = qgetenv("XDG_CONFIG_HOME");
        qputenv("XDG_CONFIG_HOME", config.path().toUtf8());
    }
    void TearDown() override {
        qputenv("XDG_CONFIG_HOME", saved);
        AppFixture::TearDown();
    }
    // Returns an empty string when the entry can't be opened, so a missing entry fails the text
    // checks instead of stopping the test.
    QString Entry() {
        QFile f(mv::AutostartEntryPath());
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    }
    QTemporaryDir config;
    QByteArray saved;
};

TEST_F(AutostartTest, SwitchingOnWritesTheEntryAndOffRemovesIt) {
    EXPECT_EQ(mv::AutostartEntryPath(), config.path() + "/autostart/murvane.desktop");
    EXPECT_FALSE(mv::StartsWithSession());
    ASSERT_TRUE(mv::SetStartWithSession(true, "/usr/local/bin/murvane", ""));
    EXPECT_TRUE(mv::StartsWithSession());
    const QString entry = Entry();
    EXPECT_TRUE(entry.startsWith("[Desktop Entry]\nType=Application\n"));
    EXPECT_TRUE(entry.contains("\nExec=/usr/local/bin/murvane\n")) << entry.toStdString();
    EXPECT_TRUE(entry.contains("\nX-GNOME-Autostart-enabled=true\n"));

    // A program path with a blank is put in quotes. In the quoted data folder, a double quote or
    // dollar gets a backslash, which the value's own escaping doubles, and a percent is doubled:
    // "$x" becomes \\"\\$x\\" and 100% becomes 100%%.
    ASSERT_TRUE(mv::SetStartWithSession(true, "/opt/my calendar/murvane", "/home/ann/Dates \"$x\" 100%"));
    EXPECT_TRUE(Entry().contains(
        "\nExec=\"/opt/my calendar/murvane\" --data-dir \"/home/ann/Dates \\\\\"\\\\$x\\\\\" 100%%\"\n"))
        << Entry().toStdString();

    EXPECT_TRUE(mv::SetStartWithSession(false, {}, {}));
    EXPECT_FALSE(mv::StartsWithSession());
    // Switching off when no entry exists still counts as success.
    EXPECT_TRUE(mv::SetStartWithSession(false, {}, {})) << "already off";
}

TEST_F(AutostartTest, AnUnwritableFolderIsReportedNotFaked) {
    // A plain file named autostart stands where the folder would be created, so writing the entry
    // must fail and no entry may appear afterwards.
    QFile blocker(config.path() + "/autostart");
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));  // a file where the folder should be
    blocker.close();
    EXPECT_FALSE(mv::SetStartWithSession(true, "/usr/bin/murvane", ""));
    EXPECT_FALSE(mv::StartsWithSession());
}

}  // namespace
