// Start-up: the settings record, the choice of the current template (by
// name or at random), the default layout without templates, the first start
// in a new data folder, and the end of the program.
#include <QDirIterator>
#include <QTest>

#include "base/DVCodec.h"
#include "core/CalendarFixture.h"
#include "core/DataFolder.h"
#include "core/MainMVProc.h"
#include "core/TemplateChoice.h"
#include "forms/Router.h"
#include "storage/TBLProc.h"
#include "support/ModalAnswers.h"

using namespace mv;
using mvtest::CalendarFixture;

namespace {

// Builds a template line whose first field is the name, followed by a field of 250 filler
// characters, in the located form that FindTemplateIndex is given.
QString Located(const QString& name) { return MakeLocatedLine(1, 300, name + QChar(127) + QString(250, 'x')); }

}  // namespace

// Names are compared after trimming and ignoring case; an unknown name gives 0, the first
// template, and a list whose only line is empty gives -1 whatever the name.
TEST(TemplateChoice, NameMatchesWithoutRegardToCaseAndBlanks) {
    const QStringList lines{Located("Autumn Leaves"), Located("Classic Grid"), Located("Week Column")};
    EXPECT_EQ(FindTemplateIndex(lines, "  classic GRID "), 1);
    EXPECT_EQ(FindTemplateIndex(lines, "Gone"), 0);  // a name no longer there: the first template
    EXPECT_EQ(FindTemplateIndex({QString()}, "Classic Grid"), -1);
    EXPECT_EQ(FindTemplateIndex({QString()}, ""), -1);
}

// Draws are 1 plus seconds / 4 rounded half to even: 3 gives 0.75, rounded to 1, so 2 draws; 6
// gives 1.5, rounded to 2, so 3; 10 gives 2.5, also rounded to 2, so 3; 59 gives 14.75, rounded to
// 15, so 16.
TEST(TemplateChoice, SecondsGiveTheNumberOfExtraDraws) {
    struct Case {
        int seconds, draws;
    };
    // 3 / 4 = 0.75 rounds to 1; 10 / 4 = 2.5 rounds to the even 2; 59 / 4 = 14.75.
    for (const Case c : {Case{0, 1}, Case{3, 2}, Case{10, 3}, Case{6, 3}, Case{59, 16}}) {
        int calls = 0;
        // The random source counts its calls and always returns 0.5.
        ChooseRandomTemplate(2, c.seconds, [&] { ++calls; return 0.5; });
        EXPECT_EQ(calls, c.draws) << c.seconds << " seconds";
    }
}

// The index is the draw times the highest index, cut to a whole number: 0.75 × 2 = 1.5 gives 1,
// and 0.999999 × 2 stays below 2, so the last template is never reached.
TEST(TemplateChoice, DrawMultipliesByTheHighestIndex) {
    // Templates A, B, C: highest index 2, so r < 1 never reaches C.
    for (double r : {0.0, 0.49, 0.5, 0.999999}) EXPECT_LT(ChooseRandomTemplate(2, 30, [=] { return r; }), 2) << r;
    EXPECT_EQ(ChooseRandomTemplate(2, 30, [] { return 0.75; }), 1);
    // With highest index 0 every draw gives index 0.
    EXPECT_EQ(ChooseRandomTemplate(0, 30, [] { return 0.99; }), 0);  // one template: always it
    // A draw below 0 is not turned into a negative index; here it gives 1.
    EXPECT_EQ(ChooseRandomTemplate(2, 30, [] { return -0.3; }), 1);  // out of range becomes 1
    // The result is the last draw's.
    std::vector<double> draws{0.9, 0.1};
    size_t next = 0;
    // 3 seconds means two draws; the first, 0.9, is discarded, and the second, 0.1 × 2 = 0.2,
    // gives 0.
    EXPECT_EQ(ChooseRandomTemplate(2, 3, [&] { return draws[next++]; }), 0);
}

// Builds on CalendarFixture for the data folder, the fake clock, the window and its labels.
class StartupTest : public CalendarFixture {
protected:
    void WriteSettings(const QStringList& fields) {
        QFile f(dataDir() + "Settings.mvf");
        // Opening for writing and closing again empties any earlier file, so the appended line is
        // its only one.
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.close();
        QString line;
        // Every field, the last one included, is followed by QChar(127).
        for (const QString& field : fields) line += field + QChar(127);
        ASSERT_TRUE(AppendLine(dataDir() + "Settings.mvf", line, "DV"));
    }
    // A start without shipped assets: the folder holds only what the test wrote.
    void Start() { Main(dataDir(), QString()); }
    void WriteThreeTemplates() {
        WriteTemplates({Fields(GridJson("Cedar")), Fields(GridJson("Aspen")), Fields(GridJson("Birch"))});
    }
};

TEST_F(StartupTest, WaitsTwoSecondsThroughTheClockFirst) {
    // The two-second wait is measured on the test clock's tick count across Start.
    const qint64 before = clock().TickCount();
    Start();
    EXPECT_GE(clock().TickCount() - before, 2000);
    EXPECT_EQ(App().ShownDate, QDate(2026, 1, 15));
    EXPECT_EQ(App().Screen.ScaleX, 3);
    EXPECT_EQ(App().ColorSchemes[1].BackColor, Rgb(250, 210, 172));
    EXPECT_EQ(App().ColorSchemes[0].BackColor, kSilver);
    // Start installs a message hook; each test removes it at its end so the next Start begins
    // without one.
    EXPECT_TRUE(MessageHookInstalled());
    RemoveMessageHook();
}

TEST_F(StartupTest, WithoutTemplatesTheDefaultLayoutIsShown) {
    // Fields in order: template name, password, reminder minutes, lock, random choice, backup
    // folder, always on top.
    WriteSettings({"Somewhere", "", "5", "0", "0", "", "0"});
    Start();
    EXPECT_EQ(App().CurrentTemplateIndex, -1);
    EXPECT_EQ(App().Settings.CurrentTemplateName, "");
    EXPECT_TRUE(Window().isVisible());
    EXPECT_EQ(Window().Tag, "1");
    // Template units are scaled by 3 across and by 2.25 down: 20 × 2.25 = 45, 380 × 2.25 = 855,
    // and for Sunday 150 × 2.25 = 337.5 rounds to 338.
    EXPECT_EQ(Window().geometry(), QRect(150, 45, 1620, 855));  // (50, 20) 540 x 380
    EXPECT_EQ(Label(obj::Month).Caption(), "January");
    EXPECT_EQ(Label(obj::Heading).Caption(), "Heading");
    EXPECT_TRUE(Shown(obj::Sunday));
    EXPECT_EQ(Label(obj::Sunday).pos(), QPoint(210, 338));  // (70, 150)
    EXPECT_FALSE(Shown(obj::Time));
    // The window is given a non-empty shape.
    EXPECT_FALSE(Window().Shape().isEmpty());
    mvtest::SaveScreenshot(&Window(), "calendar-default-layout");
    RemoveMessageHook();
}

TEST_F(StartupTest, SettingsLineWithFiveFieldsLeavesTheRestAtDefaults) {
    WriteThreeTemplates();
    // Only five fields are given, so the backup folder and the always-on-top field take their
    // defaults.
    WriteSettings({" birch ", "", "12", "1", "0"});
    Start();
    EXPECT_EQ(App().Settings.RemindAfterMinutes, 12);
    EXPECT_EQ(App().Settings.CalendarLocked, 1);
    EXPECT_EQ(App().Settings.BackupFolder, "");
    EXPECT_EQ(App().Settings.AlwaysOnTop, 0);
    // " birch " names "Birch", third in the file but second after the sort.
    EXPECT_EQ(App().CurrentTemplateIndex, 1);
    EXPECT_EQ(App().Settings.CurrentTemplateName, "Birch");
    RemoveMessageHook();
}

TEST_F(StartupTest, NonNumericLockFieldReadsAsUnlocked) {
    // "yes" in the lock field reads as 0; the always-on-top field set to 1 makes the window
    // topmost.
    WriteSettings({"", "", "5", "yes", "0", "/backups", "1"});
    Start();
    EXPECT_EQ(App().Settings.CalendarLocked, 0);
    EXPECT_EQ(App().Settings.BackupFolder, "/backups");
    EXPECT_EQ(App().Settings.AlwaysOnTop, 1);
    EXPECT_TRUE(Window().Topmost());
    RemoveMessageHook();
}

TEST_F(StartupTest, UnknownNameSelectsTheFirstTemplate) {
    WriteThreeTemplates();
    // "Oak" is unknown, so index 0 is chosen, and the stored name is rewritten to that template's,
    // Aspen after the sort.
    WriteSettings({"Oak", "", "5", "0", "0", "", "0"});
    Start();
    EXPECT_EQ(App().CurrentTemplateIndex, 0);
    EXPECT_EQ(App().Settings.CurrentTemplateName, "Aspen");
    RemoveMessageHook();
}

TEST_F(StartupTest, RandomChoiceNeverPicksTheLastTemplate) {
    WriteThreeTemplates();
    // Field 4 set to 1 draws the template at random instead of looking up the name.
    WriteSettings({"Aspen", "", "5", "0", "1", "", "0"});
    std::set<int> chosen;
    // Every second of a minute, each with three millisecond values, varies both the number of
    // draws and the seed, and still only indices 0 and 1 occur.
    for (int second = 0; second < 60; ++second) {
        for (int ms : {0, 137, 598}) {
            // The clock is set 2000 ms early because Start first waits two seconds, so the choice
            // sees 10:00 at that second.
            clock().Set(QDateTime(QDate(2026, 1, 15), QTime(10, 0, second, ms)).addMSecs(-2000));
            Start();
            chosen.insert(App().CurrentTemplateIndex);
        }
    }
    EXPECT_EQ(chosen, (std::set<int>{0, 1}));  // Cedar, last after the sort, never
    RemoveMessageHook();
}

TEST_F(StartupTest, RandomChoiceWithOneTemplateIsThatTemplate) {
    // With one template the highest index is 0, so every draw picks it.
    WriteTemplates({Fields(GridJson("Only"))});
    WriteSettings({"", "", "5", "0", "1", "", "0"});
    for (int second : {3, 10, 41}) {
        clock().Set(QDateTime(QDate(2026, 1, 15), QTime(0, 0, second)).addMSecs(-2000));
        Start();
        EXPECT_EQ(App().CurrentTemplateIndex, 0);
        EXPECT_EQ(App().Settings.CurrentTemplateName, "Only");
    }
    RemoveMessageHook();
}

TEST_F(StartupTest, RandomChoiceWithoutTemplatesKeepsTheDefaultLayout) {
    WriteSettings({"", "", "5", "0", "1", "", "0"});
    Start();
    EXPECT_EQ(App().CurrentTemplateIndex, -1);
    EXPECT_TRUE(Shown(obj::Sunday));
    RemoveMessageHook();
}

TEST_F(StartupTest, ClockTemplateStartsTheClockTimer) {
    // Puts an entry for label 51 at the front of the template's labels.
    WriteTemplates({Fields(GridJson("Clock").replace(R"("labels": {)",
                                                      R"("labels": { "51": {"rect": [20, 160, 80, 16], "size": 12},)"))});
    Start();
    // With that label, Start creates Timer2 slot 1, ticking every second, and the Time label shows
    // the fake clock's time with the minutes not padded.
    ASSERT_TRUE(TimerForm().Timer2.Exists(1));
    EXPECT_TRUE(TimerForm().Timer2[1]->isActive());
    EXPECT_EQ(TimerForm().Timer2[1]->interval(), 1000);
    EXPECT_EQ(Label(obj::Time).Caption(), "10:0 AM");
    RemoveMessageHook();
}

TEST_F(StartupTest, FirstStartSeedsANewDataFolder) {
    const QString fresh = dataDir() + "fresh/";
    // The folder does not exist yet and is filled from the shipped assets.
    Main(fresh, ShippedAssetsFolder());
    EXPECT_EQ(App().ProgramFolder, fresh);
    EXPECT_TRUE(QFile::exists(fresh + "Tmplt.mvf"));
    EXPECT_TRUE(QFile::exists(fresh + "MurvaneHELP.html"));
    EXPECT_TRUE(CanOpenDatabase());  // the organiser database, empty
    const QStringList pictures = QDir(fresh + "IMAGES").entryList(QDir::Files);
    EXPECT_FALSE(pictures.isEmpty());
    ASSERT_GE(App().TemplateLines.size(), 4);
    // Every picture a shipped template names was copied with it.
    for (const QString& line : App().TemplateLines)
        for (int index : kStoredObjects)
            if (IsImageObject(index)) {
                // An image object's picture field lies at the object's field offset plus
                // imf::Picture; every non-empty name must exist as a file.
                const QString picture = TemplateField(line, ObjectFieldOffset(index) + imf::Picture);
                if (!picture.isEmpty()) {
                    EXPECT_TRUE(QFile::exists(picture)) << picture.toStdString();
                }
            }
    EXPECT_EQ(App().CurrentTemplateIndex, 0);
    EXPECT_EQ(App().Settings.CurrentTemplateName, TemplateField(App().TemplateLines[0], tf::Name));
    mvtest::SaveScreenshot(&Window(), "calendar-first-start");

    RemoveMessageHook();
}

TEST_F(StartupTest, AFolderNamedInAnyScriptIsSeededWithEveryShippedTemplate) {
    const QString assets = ShippedAssetsFolder();
    // Counts the shipped template files, all of which each seeded folder must load.
    const int shipped = static_cast<int>(QDir(assets + "templates").entryList({"*.json"}, QDir::Files).size());
    ASSERT_GE(shipped, 4);
    // One name has an accented Latin letter; the other has umlauts, a space and CJK characters.
    for (const QString& name : {QStringLiteral("home/jos\u00E9/"), QStringLiteral("d\u00E4t\u00E4 \u65E5\u672C/")}) {
        SCOPED_TRACE(name.toStdString());
        const QString folder = dataDir() + name;
        Main(folder, assets);
        // Unanswered lists the boxes that no queued answer met; they are joined into the failure
        // message.
        EXPECT_TRUE(mvtest::ModalAnswers::Unanswered().isEmpty()) << mvtest::ModalAnswers::Unanswered().join(" | ").toStdString();
        ASSERT_EQ(App().TemplateLines.size(), shipped);
        EXPECT_GE(App().CurrentTemplateIndex, 0);
        // The pictures are named by their full paths in that folder, and found there.
        int pictures = 0;
        for (const QString& line : App().TemplateLines)
            for (int index : kStoredObjects)
                if (IsImageObject(index)) {
                    const QString picture = TemplateField(line, ObjectFieldOffset(index) + imf::Picture);
                    if (picture.isEmpty()) continue;
                    ++pictures;
                    // Picture names are full paths inside the new folder.
                    EXPECT_TRUE(picture.startsWith(folder)) << picture.toStdString();
                    EXPECT_TRUE(QFile::exists(picture)) << picture.toStdString();
                }
        EXPECT_GT(pictures, 0);
        // Removed in each round because the next Main installs the hook again.
        RemoveMessageHook();
    }
}

TEST_F(StartupTest, AStartRemovesWhatACrashedWriteLeft) {
    // A leftover temporary file of the kind an interrupted settings write leaves, holding an
    // encoded line.
    const QByteArray scrambled = EncodeLine(QString("Gold") + QChar(127), "DV").toLatin1();
    QFile left(dataDir() + "Settings.mvf.new-Xy12Zq");
    ASSERT_TRUE(left.open(QIODevice::WriteOnly));
    left.write(scrambled);
    left.close();
    Start();
    EXPECT_FALSE(QFile::exists(dataDir() + "Settings.mvf.new-Xy12Zq"));
    RemoveMessageHook();
}

TEST_F(StartupTest, ASeedingThatFailsIsToldAndTheStartGoesOn) {
    // A plain file named IMAGES keeps the folder from being made, so seeding fails partway.
    QFile blocker(dataDir() + "IMAGES");  // a file where the pictures' folder belongs
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    // One Enter closes the single failure notice; the start then goes on and shows the window.
    mvtest::ModalAnswers::Queue({"Enter"});
    Main(dataDir(), ShippedAssetsFolder());
    ASSERT_EQ(mvtest::ModalAnswers::Texts().size(), 1);
    EXPECT_TRUE(mvtest::ModalAnswers::Texts()[0].startsWith("The Data Folder Could Not Be Filled Completely"));
    EXPECT_TRUE(mvtest::ModalAnswers::Texts()[0].contains("IMAGES"));
    EXPECT_TRUE(Window().isVisible());
    RemoveMessageHook();
}

TEST_F(StartupTest, TodaysStartUpReminderIsScheduledAtTheStart) {
    {
        // The inner scope ends before Start, closing the recordset and the database first.
        auto db = OpenEventDatabase();
        auto rs = db->OpenRecordset(QStringLiteral("TBL1"));
        ASSERT_TRUE(rs->AddNew());
        rs->SetField("FLD1", 1);
        // The record is dated today by the test clock.
        rs->SetField("FLD2", clock().Today());
        rs->SetField("FLD3", "Pay the rent");
        rs->SetField("FLD4", 5);  // "On Date"
        rs->SetField("FLD6", 0);
        ASSERT_TRUE(rs->Update());
    }
    Start();
    // Right after Start no reminder slot exists; QTRY_VERIFY runs the event loop until one
    // appears.
    EXPECT_FALSE(TimerForm().Timer1.Exists(1)) << "looked for once the calendar shows";
    EXPECT_TRUE(Window().isVisible());
    QTRY_VERIFY(TimerForm().Timer1.Exists(1));  // a slot for the reminder
    EXPECT_TRUE(TimerForm().Timer1[1]->isActive());
    EXPECT_EQ(TimerForm().Timer1[1]->interval(), 1000);
}

TEST_F(StartupTest, EndProgramUnloadsEveryWindow) {
    Start();
    // A running clock timer gives EndProgram a Timer2 slot to remove.
    StartClockTimer();
    // EndProgram removes the hook, hides and unloads the window and drops the clock timer's slot.
    EndProgram();
    EXPECT_FALSE(MessageHookInstalled());
    EXPECT_FALSE(Window().isVisible());
    EXPECT_FALSE(Window().IsLoaded());
    EXPECT_FALSE(TimerForm().Timer2.Exists(1));
}
