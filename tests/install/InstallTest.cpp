// `make install` into a scratch DESTDIR: the program, its assets, the desktop
// entry and the icon land in their freedesktop places, and the installed
// program, started on a new data folder on a virtual X desktop, seeds the
// shipped templates from its own share folder, with no path of the source
// tree compiled in.
#include <QDir>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>

#include "storage/MurvaneDBProc.h"

namespace {

int LiveTemplates(const QString& templateFile) {
    QStringList lines{QString()};
    mv::ReadLineFile(templateFile, lines, 0, "DV", 0);
    return lines.first().isEmpty() ? 0 : static_cast<int>(lines.size());
}

// A virtual X display of its own, or none when Xvfb is not installed.
class VirtualDisplay {
public:
    VirtualDisplay() {
        const QString xvfb = QStandardPaths::findExecutable("Xvfb");
        if (xvfb.isEmpty()) return;
        server_.start(xvfb, {"-displayfd", "1", "-screen", "0", "1280x800x24", "-nolisten", "tcp"});
        if (server_.waitForReadyRead(10000)) name_ = ":" + QString::fromLatin1(server_.readLine()).trimmed();
    }
    ~VirtualDisplay() {
        server_.terminate();
        server_.waitForFinished(3000);
    }
    QString Name() const { return name_; }
private:
    QProcess server_;
    QString name_;
};

}  // namespace

TEST(Install, InstalledProgramSeedsANewDataFolderFromItsOwnShareFolder) {
    QTemporaryDir root;
    ASSERT_TRUE(root.isValid());
    const QString dest = root.path() + "/dest";

    QProcess install;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("DESTDIR", dest);
    install.setProcessEnvironment(env);
    install.start(MURVANE_CMAKE_COMMAND, {"--install", MURVANE_BUILD_DIR, "--prefix", "/usr"});
    ASSERT_TRUE(install.waitForFinished(60000));
    ASSERT_EQ(install.exitCode(), 0) << install.readAllStandardError().toStdString();

    const QString usr = dest + "/usr";
    for (const char* file : {"/bin/murvane", "/share/murvane/MurvaneHELP.html", "/share/applications/murvane.desktop",
                             "/share/icons/hicolor/scalable/apps/murvane.svg"})
        EXPECT_TRUE(QFileInfo(usr + file).isFile()) << file;
    EXPECT_EQ(QDir(usr + "/share/murvane/templates").entryList({"*.json"}, QDir::Files).size(), 4);
    EXPECT_FALSE(QDir(usr + "/share/murvane/IMAGES").isEmpty());

    // The source tree's assets are out of the installed program's reach.
    QFile binary(usr + "/bin/murvane");
    ASSERT_TRUE(binary.open(QIODevice::ReadOnly));
    EXPECT_FALSE(binary.readAll().contains(QByteArray(MURVANE_SOURCE_DIR) + "/assets"));

    // A new data folder that exists already and is empty, its name far from ASCII.
    const QString data = root.path() + QStringLiteral("/home/d\u00E4t\u00E4 \u65E5\u672C/");
    ASSERT_TRUE(QDir().mkpath(data));
    QDir().mkpath(root.path() + "/run");
    QFile::setPermissions(root.path() + "/run", QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);

    VirtualDisplay display;
    QProcessEnvironment run = QProcessEnvironment::systemEnvironment();
    run.insert("HOME", root.path() + "/home");
    run.insert("XDG_DATA_HOME", root.path() + "/home/.local/share");
    run.insert("XDG_RUNTIME_DIR", root.path() + "/run");
    if (display.Name().isEmpty()) {
        run.insert("QT_QPA_PLATFORM", "offscreen");
    } else {
        run.insert("QT_QPA_PLATFORM", "xcb");
        run.insert("DISPLAY", display.Name());
    }
    QProcess program;
    program.setProcessEnvironment(run);
    program.start(usr + "/bin/murvane", {"--data-dir", data});
    ASSERT_TRUE(program.waitForStarted(10000));
    int templates = 0;
    for (int waited = 0; waited < 30000 && templates < 4 && program.state() == QProcess::Running; waited += 100) {
        QThread::msleep(100);
        templates = LiveTemplates(data + "Tmplt.mvf");
    }
    EXPECT_EQ(templates, 4);
    EXPECT_TRUE(QFileInfo(data + "MurvaneHELP.html").isFile());
    EXPECT_FALSE(QDir(data + "IMAGES").isEmpty());

    // What the user sees: the calendar drawn with the first template.
    const QString import = QStandardPaths::findExecutable("import");
    if (!display.Name().isEmpty() && !import.isEmpty()) {
        QThread::msleep(2500);  // the start-up waits two seconds before it draws
        QDir().mkpath(MURVANE_SCREENSHOT_DIR);
        QProcess shot;
        shot.start(import, {"-display", display.Name(), "-window", "root",
                            QString(MURVANE_SCREENSHOT_DIR) + "/installed-first-start.png"});
        shot.waitForFinished(10000);
    }
    EXPECT_EQ(program.state(), QProcess::Running) << program.readAllStandardError().toStdString();
    program.terminate();
    if (!program.waitForFinished(5000)) program.kill();
}
