// Loading, saving (add and alter, with its questions and refusals) and
// deleting templates, and the stacking of a saved template.
#include <QFileInfo>
#include <QLineEdit>
#include <functional>

#include "core/CalendarFixture.h"
#include "forms/MBIBFormModal.h"
#include "storage/StorageTestSupport.h"
#include "support/ModalAnswers.h"

using namespace mv;
using mvtest::CalendarFixture;
using mvtest::ModalAnswers;
using mvtest::ReadBytes;
using mvtest::Typed;

class TemplateStoreTest : public CalendarFixture {
protected:
    void SetUp() override {
        CalendarFixture::SetUp();
        // The window is built for every test because saving captures it and applying changes it.
        BuildCalendarWindow();
    }
    QStringList Names() {
        QStringList names;
        for (const QString& line : App().TemplateLines) names << TemplateField(line, tf::Name);
        return names;
    }
    // The names in the file as a fresh load reads them.
    QStringList NamesOnDisk() {
        // The in-memory list is kept and put back after the reload. Otherwise the reload's sorted
        // order would replace lines that a test expects in their changed-in-place order.
        const QStringList kept = App().TemplateLines;
        LoadTemplates();
        const QStringList names = Names();
        App().TemplateLines = kept;
        return names;
    }
    void LoadAndApply(const QString& name) {
        LoadTemplates();
        // indexOf gives -1 for an unknown name. The assertion stops the test before ApplyTemplate
        // runs with that index.
        App().CurrentTemplateIndex = static_cast<int>(Names().indexOf(name));
        ASSERT_GE(App().CurrentTemplateIndex, 0);
        ApplyTemplate();
    }
    // These are the exact texts the modal boxes show. They are compared through
    // ModalAnswers::Texts, and the prompt's trailing space is part of it.
    const QString kAdd = "Do You Really Want To Add This Template ?";
    const QString kAlter = "Do You Really Want To Alter This Template ?";
    const QString kPrompt = "Enter Template Name ";
};

TEST_F(TemplateStoreTest, LoadSortsByTheFirstFifteenCharactersOfTheName) {
    // The names are written unsorted and in mixed case. "autumn" comes back as "Autumn".
    WriteTemplates({Fields(GridJson("Week Column")), Fields(GridJson("autumn")), Fields(GridJson("Classic Grid"))});
    // A line under 200 characters is no template.
    ASSERT_TRUE(AppendLine(TemplateFile(), "Short" + QString(QChar(127)), "DV"));
    LoadTemplates();
    EXPECT_EQ(Names(), (QStringList{"Autumn", "Classic Grid", "Week Column"}));
    // Offsets count from 1. Week Column, written first, starts the file, and after sorting it is
    // the third row.
    EXPECT_EQ(LocatedOffset(App().TemplateLines[2]), 1);  // the first line of the file
}

TEST_F(TemplateStoreTest, SavingWithoutTemplateFileAddsEvenWhenAskedToAlter) {
    // Each queued answer goes to the next modal box in turn: first the question, then the name
    // prompt.
    ModalAnswers::Queue({"Y"});
    ModalAnswers::Queue({Typed("harvest moon"), "Enter"});
    SaveTemplate(SaveAlter, 0);
    // With no file to alter, the question shown is the add question.
    EXPECT_EQ(ModalAnswers::Texts(), (QStringList{kAdd, kPrompt}));
    EXPECT_TRUE(QFileInfo::exists(TemplateFile()));
    EXPECT_EQ(Names(), QStringList{"Harvest Moon"});  // proper case
    EXPECT_EQ(App().CurrentTemplateIndex, 0);
    EXPECT_EQ(App().Settings.CurrentTemplateName, "Harvest Moon");
    EXPECT_EQ(NamesOnDisk(), QStringList{"Harvest Moon"});
    // This is the first line of a new file, so its offset is 1.
    EXPECT_EQ(LocatedOffset(App().TemplateLines[0]), 1);
    // What was saved is the window as it is now, and applies back to it.
    const QRect before = Window().geometry();
    // The window is moved away so that applying the saved template must bring its position back.
    Window().move(0, 0);
    LoadAndApply("Harvest Moon");
    EXPECT_EQ(Window().geometry(), before);
    EXPECT_TRUE(Shown(obj::Sunday));
}

TEST_F(TemplateStoreTest, AnsweringNoOrCancellingTheNameWritesNothing) {
    ModalAnswers::Queue({"N"});
    SaveTemplate(SaveAdd, 0);
    ModalAnswers::Queue({"Y"});
    ModalAnswers::Queue({"Esc"});
    SaveTemplate(SaveAdd, 0);
    EXPECT_EQ(ModalAnswers::Texts(), (QStringList{kAdd, kAdd, kPrompt}));
    // Both saves are cut short, one at the question and one at the name prompt, so no template
    // line is written.
    EXPECT_EQ(QFileInfo(TemplateFile()).size(), 0);
    // -1 means no template is current.
    EXPECT_EQ(App().CurrentTemplateIndex, -1);
}

TEST_F(TemplateStoreTest, BlankNameIsRefusedAndAskedAgain) {
    ModalAnswers::Queue({"Y"});
    ModalAnswers::Queue({"Enter"});  // the empty default confirmed
    // The third box is the blank-name refusal. It is checked for button style 0 and closed with
    // Enter.
    ModalAnswers::Queue({"Enter"}, [](MBIBFormModal& box) { EXPECT_EQ(box.glButtonStyle, 0); });
    ModalAnswers::Queue({Typed("Plain"), "Enter"});
    SaveTemplate(SaveAdd, 0);
    EXPECT_EQ(ModalAnswers::Texts(), (QStringList{kAdd, kPrompt, "Blank Template Name Not Allowed", kPrompt}));
    EXPECT_EQ(Names(), QStringList{"Plain"});
}

TEST_F(TemplateStoreTest, AlterRenamesButRefusesAnotherTemplatesName) {
    WriteTemplates({Fields(GridJson("Aspen")), Fields(GridJson("Birch"))});
    LoadAndApply("Aspen");
    ModalAnswers::Queue({"Y"});
    // The duplicate check ignores case, so "BIRCH" matches "Birch". The refusal quotes the text as
    // it was typed.
    ModalAnswers::Queue({Typed("BIRCH"), "Enter"});
    ModalAnswers::Queue({"Enter"});
    ModalAnswers::Queue({Typed("cedar  wood"), "Enter"});
    SaveTemplate(SaveAlter, 0);
    EXPECT_EQ(ModalAnswers::Texts(),
              (QStringList{kAlter, kPrompt, "Duplicate Template Name Not Allowed\nBIRCH", kPrompt}));
    EXPECT_EQ(App().Settings.CurrentTemplateName, "Cedar  Wood");
    EXPECT_EQ(Names(), (QStringList{"Cedar  Wood", "Birch"}));  // changed in place
    EXPECT_EQ(App().CurrentTemplateIndex, 0);
    EXPECT_EQ(NamesOnDisk(), (QStringList{"Birch", "Cedar  Wood"}));
}

TEST_F(TemplateStoreTest, AlterUnderItsOwnNameInAnyCasePasses) {
    WriteTemplates({Fields(GridJson("Aspen"))});
    LoadAndApply("Aspen");
    ModalAnswers::Queue({"Y"});
    // Changing the template's own name only in case is not a duplicate. The trailing space does
    // not survive: the stored name is "Aspen".
    ModalAnswers::Queue({Typed("aSPEN "), "Enter"});
    SaveTemplate(SaveAlter, 0);
    EXPECT_EQ(ModalAnswers::Texts(), (QStringList{kAlter, kPrompt}));
    EXPECT_EQ(Names(), QStringList{"Aspen"});
    EXPECT_EQ(NamesOnDisk(), QStringList{"Aspen"});
}

TEST_F(TemplateStoreTest, QuietAlterAsksNothingAndKeepsTheChange) {
    WriteTemplates({Fields(GridJson("Aspen")), Fields(GridJson("Birch"))});
    LoadAndApply("Birch");
    const qint64 oldOffset = LocatedOffset(App().TemplateLines[1]);
    Window().move(Window().x() + 30, Window().y());  // 10 design pixels to the right
    // The 1 makes the alter quiet: no question and no prompt.
    SaveTemplate(SaveAlter, 1);
    EXPECT_TRUE(ModalAnswers::Texts().isEmpty());
    // The new version is written later in the file than the old one, so its offset grows.
    EXPECT_GT(LocatedOffset(App().TemplateLines[1]), oldOffset);
    EXPECT_EQ(TemplateField(App().TemplateLines[1], tf::Left), "110");
    LoadTemplates();
    EXPECT_EQ(TemplateField(App().TemplateLines[1], tf::Left), "110");
}

TEST_F(TemplateStoreTest, AlterOfALineThatMovedIsReported) {
    WriteTemplates({Fields(GridJson("Aspen"))});
    LoadAndApply("Aspen");
    // The line keeps its fields but points at offset 7 with length 300, which does not match the
    // file.
    const QString stale = MakeLocatedLine(7, 300, TemplateFields(App().TemplateLines[0]).join(QChar(127)));
    App().TemplateLines[0] = stale;
    const QByteArray before = [&] { QFile f(TemplateFile()); f.open(QIODevice::ReadOnly); return f.readAll(); }();
    // The only box is the failure notice, closed with Enter.
    ModalAnswers::Queue({"Enter"});
    SaveTemplate(SaveAlter, 1);
    EXPECT_EQ(ModalAnswers::Texts(), QStringList{"Could Not Alter This Template."});
    // When the alter fails, both the in-memory line and every byte of the file stay as they were.
    EXPECT_EQ(App().TemplateLines[0], stale);
    QFile f(TemplateFile());
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), before);
}

TEST_F(TemplateStoreTest, DeleteRemovesTheRowAndKeepsTheCalendar) {
    WriteTemplates({Fields(GridJson("Aspen")), Fields(GridJson("Birch")), Fields(GridJson("Cedar"))});
    LoadAndApply("Cedar");
    const QRect look = Window().geometry();
    // The delete question has button 1 as its default. It is answered No, so DeleteTemplate
    // returns 0.
    ModalAnswers::Queue({"N"}, [](MBIBFormModal& box) { EXPECT_EQ(box.glDefButton, 1); });
    EXPECT_EQ(DeleteTemplate(1), 0);
    ModalAnswers::Queue({"Y"});
    EXPECT_EQ(DeleteTemplate(1), 1);
    EXPECT_EQ(ModalAnswers::Texts(),
              (QStringList{"Do You Really Want To Delete This Template ?", "Do You Really Want To Delete This Template ?"}));
    EXPECT_EQ(Names(), (QStringList{"Aspen", "Cedar"}));
    EXPECT_EQ(NamesOnDisk(), (QStringList{"Aspen", "Cedar"}));
    EXPECT_EQ(App().Settings.CurrentTemplateName, "");
    // Deleting a row leaves the shown calendar's geometry alone.
    EXPECT_EQ(Window().geometry(), look);
    // Nothing to delete: no question at all.
    EXPECT_EQ(DeleteTemplate(5), 0);
    EXPECT_EQ(DeleteTemplate(-1), 0);
    EXPECT_EQ(ModalAnswers::Boxes().size(), 2u);
}

TEST_F(TemplateStoreTest, SaveAfterDeletingTheCurrentTemplateNeverOverwritesAnother) {
    WriteTemplates({Fields(GridJson("Aspen")), Fields(GridJson("Birch"))});
    LoadAndApply("Aspen");
    ModalAnswers::Queue({"Y"});
    ASSERT_EQ(DeleteTemplate(0), 1);
    // "Save" now has no template of its own to alter: it adds one.
    ModalAnswers::Queue({"Y"});
    ModalAnswers::Queue({Typed("Aspen Again"), "Enter"});
    SaveTemplate(SaveAlter, 0);
    // Box 0 was the delete question. Box 1 is the add question, because the current template was
    // deleted.
    EXPECT_EQ(ModalAnswers::Texts().at(1), kAdd);
    EXPECT_EQ(NamesOnDisk(), (QStringList{"Aspen Again", "Birch"}));
}

TEST_F(TemplateStoreTest, DeletingARowAboveKeepsTheIndexOnTheCurrentTemplate) {
    WriteTemplates({Fields(GridJson("Aspen")), Fields(GridJson("Birch"))});
    LoadAndApply("Birch");
    ModalAnswers::Queue({"Y"});
    ASSERT_EQ(DeleteTemplate(0), 1);
    // Aspen's row above was removed, so the index drops from 1 to 0 and stays on Birch.
    EXPECT_EQ(App().CurrentTemplateIndex, 0);
    EXPECT_EQ(TemplateField(App().TemplateLines[0], tf::Name), "Birch");
}

TEST_F(TemplateStoreTest, SavedStackingFollowsTheLoadedOne) {
    // Loaded "01", "02", "03", ...: saving gives "02", "01", "", "03", ...
    QStringList fields = Fields(GridJson("Stack"));
    const QStringList order{"01", "02", "03", "04", "10", "11", "12", "43", "44", "45", "46", "47", "48", "49", "50", "51", ""};
    for (int i = 0; i < tf::StackEntries; ++i) fields[tf::StackFirst + i] = order[i];
    WriteTemplates({fields});
    LoadAndApply("Stack");
    // The first entry ranks 1, the second 0, and the sixteenth -14.
    EXPECT_EQ(Cal().Objects[1].ZRank, 1);
    EXPECT_EQ(Cal().Objects[2].ZRank, 0);
    EXPECT_EQ(Cal().Objects[51].ZRank, -14);
    // The last entry lies on top: the clock above the background images.
    QWidget* clock = CalendarControl(obj::Time);
    const QObjectList children = Window().children();
    // Later children lie above earlier ones. The clock, last in the list, comes after the
    // rearmost-but-raised background image.
    EXPECT_GT(children.indexOf(clock), children.indexOf(CalendarControl(obj::Background4)));
    EXPECT_GT(children.indexOf(CalendarControl(obj::Month)), -1);

    // Capturing rebuilds the list from the current ranks. It gives the same swapped order as the
    // record test.
    const QStringList saved = CaptureTemplateFields("Stack").mid(tf::StackFirst, tf::StackEntries);
    EXPECT_EQ(saved, (QStringList{"02", "01", "", "03", "04", "10", "11", "12", "43", "44", "45", "46", "47", "48",
                                  "49", "50", "51"}));
    // Capturing also writes the raised rank back onto object 2.
    EXPECT_EQ(Cal().Objects[2].ZRank, 1);
}

TEST_F(TemplateStoreTest, CapturedRecordHoldsEveryPropertyInDesignPixels) {
    WriteTemplates({Fields(GridJson("Grid"))});
    LoadAndApply("Grid");
    const QStringList f = CaptureTemplateFields("grid copy");
    ASSERT_EQ(f.size(), tf::Count);
    EXPECT_EQ(f[tf::Name], "Grid Copy");
    // The window rectangle is stored in design pixels, not screen pixels.
    EXPECT_EQ(f.mid(tf::Left, 4), (QStringList{"100", "50", "260", "180"}));
    EXPECT_EQ(f[tf::ShowGrid], "1");
    EXPECT_EQ(f[tf::GridBorderColor], QString::number(Rgb(0x40, 0x40, 0x40)));
    const int sunday = ObjectFieldOffset(obj::Sunday);
    EXPECT_EQ(f.mid(sunday, lf::Count),
              (QStringList{"20", "40", "30", "16", "ARIAL", "8", "100", "2", QString::number(Rgb(255, 0, 0)),
                           QString::number(Rgb(0x20, 0x20, 0x20)), "0", "1", "1", "1", ""}));
    // A hidden object is still captured, with its visible flag set to "0".
    EXPECT_EQ(f[ObjectFieldOffset(obj::Heading) + lf::Visible], "0");
    EXPECT_EQ(f[ObjectFieldOffset(obj::PrevMonth) + imf::Visible], "0");
}

TEST_F(TemplateStoreTest, FontSizesFollowTheScreenAndAreStoredAsOnA1024By768Screen) {
    struct Case {
        QSize screen;
        double shown;  // points of the month's 12-point font
    };
    const Case cases[] = {
        {{800, 600}, 9.375}, {{1024, 768}, 12}, {{1366, 768}, 12}, {{1920, 1080}, 16.875}, {{2560, 1440}, 22.5},
    };
    WriteTemplates({Fields(GridJson("Grid"))});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.screen.width());
        SetScreenSizeForTests(c.screen);
        InitScreenMetrics();
        LoadAndApply("Grid");
        EXPECT_DOUBLE_EQ(Label(obj::Month).font().pointSizeF(), c.shown);
        // Whatever the screen, the stored size goes back to 12, as it would be on 1024x768.
        EXPECT_EQ(CaptureTemplateFields("Grid")[ObjectFieldOffset(obj::Month) + lf::FontSize], "12");
    }
}

TEST_F(TemplateStoreTest, AnUpdateCutShortReadsAsTheNewerVersionAndTheNextWriteRetiresTheOlder) {
    struct Case {
        const char* name;
        std::function<void()> write;
        QStringList after;  // the names on disk after the write
    };
    const Case cases[] = {
        {"adding another template",
         [] {
             ModalAnswers::Queue({"Y"});
             ModalAnswers::Queue({Typed("Cedar"), "Enter"});
             SaveTemplate(SaveAdd, 0);
         },
         {"Aspen", "Birch", "Cedar"}},
        {"altering it", [] { SaveTemplate(SaveAlter, 1); }, {"Aspen", "Birch"}},
        {"deleting it",
         [this] {
             ModalAnswers::Queue({"Y"});
             ASSERT_EQ(DeleteTemplate(static_cast<int>(Names().indexOf("Birch"))), 1);
         },
         {"Aspen"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QFile::remove(TemplateFile());
        WriteTemplates({Fields(GridJson("Birch")), Fields(GridJson("Aspen"))});
        LoadTemplates();
        // Killed between writing Birch's new version and retiring the old one.
        const QString old = App().TemplateLines[Names().indexOf("Birch")];
        QStringList newer = TemplateFields(old);
        newer[tf::Left] = "123";
        const QString file = TemplateFile();
        // The update is run and stopped after the new version is appended but before the old one
        // is retired. That stop is expected to end with kFaultExitCode.
        ASSERT_EQ(mvtest::RunStoppedAt("UpdateLine.AfterAppend",
                                       [&] {
                                           UpdateLine(file, LocatedOffset(old), LocatedLength(old),
                                                      JoinFields(newer), "DV");
                                       }),
                  kFaultExitCode);
        QStringList raw{QString()};
        ReadLineFile(file, raw, 1, "DV", 200);
        ASSERT_EQ(raw.size(), 3);  // both versions of Birch are live

        LoadAndApply("Birch");
        // A fresh load shows Birch only once, and it is the newer version with Left 123.
        EXPECT_EQ(Names(), (QStringList{"Aspen", "Birch"}));
        EXPECT_EQ(TemplateField(App().TemplateLines[App().CurrentTemplateIndex], tf::Left), "123");
        // Each kind of write must cope with the two live Birch lines.
        c.write();
        EXPECT_EQ(NamesOnDisk(), c.after);
        // Offsets count from 1, so subtracting 1 gives the first byte of the old line. That byte
        // now holds the retired mark.
        EXPECT_EQ(ReadBytes(file)[static_cast<qsizetype>(LocatedOffset(old) - 1)], '\x02');  // the older is retired
    }
}

TEST_F(TemplateStoreTest, ANameHoldingTheFieldSeparatorIsRefusedWithTheNotice) {
    // The notice comes through the recording UI, not through a modal answer.
    auto ui = mvtest::InstallRecordingUi();
    ModalAnswers::Queue({"Y"});
    // Pasted into the name box: typing cannot enter the character.
    ModalAnswers::Queue({"Enter"}, [](MBIBFormModal& box) { box.Text1()->insert(QString("Gold") + QChar(127)); });
    SaveTemplate(SaveAdd, 0);
    // The refused name leaves the file empty and no template current.
    EXPECT_EQ(QFileInfo(TemplateFile()).size(), 0);
    EXPECT_EQ(App().CurrentTemplateIndex, -1);
    ASSERT_EQ(ui->notices.size(), 1);
    EXPECT_EQ(ui->notices.first().Text, "Could Not Save The Text.\nThese Characters Cannot Be Stored:\n[127]");
}

TEST_F(TemplateStoreTest, TemplatesInAnyScriptAreSavedAndReadBack) {
    const QString names[] = {"Caf\u00E9 \u00C9t\u00E9", "\u79CB\u306E\u6708", "\u05D7\u05D5\u05E8\u05E3",
                             "Party \U0001F389"};
    for (const QString& name : names) {
        ModalAnswers::Queue({"Y"});
        ModalAnswers::Queue({"Enter"}, [&](MBIBFormModal& box) {
            box.Text1()->selectAll();  // pasted over the offered name
            box.Text1()->insert(name);
        });
        SaveTemplate(SaveAdd, 0);
    }
    // The reload sorts them by their first characters: the Latin names first, then the Hebrew
    // name, then the CJK name.
    EXPECT_EQ(NamesOnDisk(), (QStringList{"Caf\u00E9 \u00C9t\u00E9", "Party \U0001F389", "\u05D7\u05D5\u05E8\u05E3",
                                          "\u79CB\u306E\u6708"}));
}
