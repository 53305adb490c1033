// Seeding the data folder: whatever a first start left missing (killed
// half-way, an existing empty folder, a template file with nothing live) is
// filled in at the next start, what is there is never touched, and a write
// that fails says which file and why, leaving no half file behind.
#include <QDirIterator>
#include <csignal>
#include <functional>
#include <sys/resource.h>

#include "base/StdProc.h"
#include "core/DataFolder.h"
#include "storage/MurvaneDBProc.h"
#include "support/TestSupport.h"

using namespace mv;

namespace {

// Every shipped file a seeded folder must hold, relative to it.
QStringList ShippedFiles(const QString& assets) {
    QStringList files{QStringLiteral("MurvaneHELP.html")};
    QDirIterator it(assets + "IMAGES", QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) files << "IMAGES/" + QDir(assets + "IMAGES").relativeFilePath(it.next());
    return files;
}

int LiveTemplates(const QString& folder) {
    QStringList lines{QString()};
    ReadLineFile(folder + kTemplateFile, lines, 0, "DV", 0);
    return lines.first().isEmpty() ? 0 : static_cast<int>(lines.size());
}

void Write(const QString& path, const QByteArray& bytes) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

QByteArray Read(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

class DataFolderTest : public mvtest::AppFixture {
protected:
    void SetUp() override {
        AppFixture::SetUp();
        assets = ShippedAssetsFolder();
        ASSERT_FALSE(assets.isEmpty());
        folder = dataDir() + "data/";
    }
    QString assets, folder;
};

}  // namespace

TEST_F(DataFolderTest, AnyStartFillsInWhatAFolderLacksAndKeepsWhatItHolds) {
    struct Case {
        const char* name;
        std::function<void(const QString& folder)> leave;  // what an earlier start left
    };
    const QString picture = "IMAGES/classic-panel.gif";
    const Case cases[] = {
        {"no folder at all", [](const QString&) {}},
        {"an existing empty folder", [](const QString& f) { QDir().mkpath(f); }},
        {"a start killed after half the pictures",
         [&](const QString& f) {
             Write(f + picture, "kept as it is");
             QDir().mkpath(f + "SOUND");
         }},
        {"a template file that was created but never filled", [](const QString& f) { Write(f + kTemplateFile, ""); }},
        {"a template file holding only a deleted line",
         [](const QString& f) { Write(f + kTemplateFile, QByteArray("\x02") + "gone\r"); }},
        {"the organiser's files but no help and no pictures",
         [](const QString& f) { Write(f + kSettingsFile, "x\r"); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QDir(folder).removeRecursively();
        c.leave(folder);
        QMap<QString, QByteArray> before;
        const QStringList watched = ShippedFiles(assets) << kSettingsFile;
        for (const QString& file : watched)
            if (QFileInfo::exists(folder + file)) before[file] = Read(folder + file);

        const SeedResult result = SeedDataFolder(folder, assets);

        EXPECT_TRUE(result.ok()) << result.failure.toStdString();
        for (const QString& file : ShippedFiles(assets))
            EXPECT_TRUE(QFileInfo(folder + file).isFile()) << file.toStdString();
        EXPECT_EQ(LiveTemplates(folder), 4);
        for (auto it = before.begin(); it != before.end(); ++it)
            EXPECT_EQ(Read(folder + it.key()), it.value()) << it.key().toStdString();
        // No scratch or temporary file is left beside the data.
        EXPECT_EQ(QDir(folder).entryList({"*.seed", "*.new-*"}, QDir::Files), QStringList());
    }
}

TEST_F(DataFolderTest, AFolderWithItsOwnTemplatesKeepsThem) {
    SeedDataFolder(folder, assets);
    ASSERT_TRUE(AppendLine(folder + kTemplateFile, "Mine" + QString(kFieldSeparator) + "1", "DV"));
    const QByteArray templates = Read(folder + kTemplateFile);
    QFile::remove(folder + "MurvaneHELP.html");

    const SeedResult again = SeedDataFolder(folder, assets);
    EXPECT_TRUE(again.ok());
    EXPECT_EQ(again.written, 1);  // only the help file
    EXPECT_EQ(Read(folder + kTemplateFile), templates);
}

TEST_F(DataFolderTest, AFailedStepNamesTheFileAndTheOthersStillHappen) {
    // A file where the pictures' folder should be, and a folder where the
    // template file's scratch copy goes: both refuse to be written, whoever runs the test.
    Write(folder + "IMAGES", "not a folder");
    QDir().mkpath(folder + "Tmplt.mvf.seed");

    const SeedResult result = SeedDataFolder(folder, assets);
    EXPECT_FALSE(result.ok());
    EXPECT_TRUE(result.failure.contains("IMAGES")) << result.failure.toStdString();
    EXPECT_TRUE(QFileInfo(folder + "MurvaneHELP.html").isFile());  // went on after the failure
    EXPECT_FALSE(QFileInfo::exists(folder + kTemplateFile));
}

TEST_F(DataFolderTest, AWriteCutShortLeavesNoHalfFileAndSaysWhy) {
    // A full disk, as the process sees it: every write past 2,000 bytes fails.
    struct rlimit old {};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old), 0);
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit small = old;
    small.rlim_cur = 2000;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    const SeedResult result = SeedDataFolder(folder, assets);
    setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, oldHandler);

    EXPECT_FALSE(result.ok());
    EXPECT_TRUE(result.failure.contains("too large", Qt::CaseInsensitive)) << result.failure.toStdString();
    // Every file there is whole: the ones that did not fit are not there at all.
    for (const QString& file : ShippedFiles(assets))
        if (QFileInfo::exists(folder + file)) {
            EXPECT_EQ(Read(folder + file), Read(assets + file)) << file.toStdString();
        }
    EXPECT_EQ(QDir(folder + "IMAGES").entryList({"*.new-*"}, QDir::Files), QStringList());

    // The next start, with room again, completes the folder.
    const SeedResult later = SeedDataFolder(folder, assets);
    EXPECT_TRUE(later.ok()) << later.failure.toStdString();
    for (const QString& file : ShippedFiles(assets))
        EXPECT_EQ(Read(folder + file), Read(assets + file)) << file.toStdString();
    EXPECT_EQ(LiveTemplates(folder), 4);
}
