// The template list window: placed by the pointer, chosen with Enter,
// deleted with Shift, Ctrl or Alt and D, paged by the wheel, purged and
// closed from its button bar. Keys are real key presses on the list window.
#include <QDir>
#include <QPainter>
#include <QTest>

#include "core/CalendarFixture.h"
#include "core/TemplateChoice.h"
#include "forms/Router.h"
#include "base/StdProc.h"
#include "lists/ListTestSupport.h"
#include "lists/MenuClass.h"
#include "storage/SettingsRecord.h"
#include "storage/StorageUi.h"
#include "support/ModalAnswers.h"

using namespace mv;
using mvtest::CalendarFixture;
using mvtest::ModalAnswers;

namespace {

// Answers storage's questions (the purge) with Yes and records them.
struct YesStorageUi final : StorageUi {
    QStringList asked;
    bool Ask(const StorageMessage& m) override {
        asked << m.Text;
        return true;
    }
};

}  // namespace

class TemplateListTest : public CalendarFixture {
protected:
    void SetUp() override {
        CalendarFixture::SetUp();
        BuildCalendarWindow();
    }
    void TearDown() override {
        CloseTemplateList();
        CalendarFixture::TearDown();
    }
    void Open(const QStringList& names, const QString& current) {
        std::vector<QStringList> templates;
        for (const QString& n : names) templates.push_back(Fields(GridJson(n)));
        WriteTemplates(templates);
        LoadTemplates();
        App().CurrentTemplateIndex = FindTemplateIndex(App().TemplateLines, current);
        ApplyTemplate();
        ShowTemplateList();
        ASSERT_TRUE(List().moFrm);
    }
    MenuClass& List() { return TemplateListMenu(); }
    void Press(Qt::Key key, Qt::KeyboardModifiers mods = Qt::NoModifier) {
        ASSERT_TRUE(List().moFrm);
        QTest::keyClick(List().moFrm->Text1[0], key, mods);
    }
    QStringList Names() {
        QStringList names;
        for (const QString& line : App().TemplateLines) names << TemplateField(line, tf::Name);
        return names;
    }
};

TEST(TemplateListPlace, BesideThePointerAndOnTheScreen) {
    SetScreenSizeForTests(QSize(1920, 1080));  // 3 x 2.25 screen pixels per design pixel
    InitScreenMetrics();
    struct Case {
        const char* name;
        QPoint pointer;
        QPointF place;
    };
    const Case cases[] = {
        {"right of the pointer", QPoint(600, 450), QPointF(200, 130)},
        {"near the right edge: to the left of it", QPoint(1800, 450), QPointF(490, 130)},
        {"the left edge keeps 10", QPoint(15, 450), QPointF(10, 130)},
        {"near the top: at 20", QPoint(600, 90), QPointF(200, 20)},
        {"left of the pointer, still on the screen", QPoint(1650, 450), QPointF(440, 130)},
    };
    for (const Case& c : cases) {
        const QPointF p = TemplateListPlace(c.pointer);
        EXPECT_DOUBLE_EQ(p.x(), c.place.x()) << c.name;
        EXPECT_DOUBLE_EQ(p.y(), c.place.y()) << c.name;
    }
    SetScreenSizeForTests(QSize());
}

TEST_F(TemplateListTest, OpensOnTheCurrentTemplateWithOtherWindowsDisabled) {
    Open({"Aspen", "Birch", "Cedar"}, "Birch");
    EXPECT_EQ(List().moFrm->Tag, "18");
    EXPECT_EQ(List().GetMenuLastCi(), 1);
    TForm* bar = TemplateListBar();
    ASSERT_TRUE(bar);
    EXPECT_EQ(bar->Tag, "17");
    EXPECT_TRUE(bar->isVisible());
    EXPECT_EQ(bar->MVButPicture1[3]->Tag, "Purge Data");
    EXPECT_EQ(bar->MVButPicture1[4]->Tag, "Close");
    // The bar lies right under the list: 220 design pixels lower.
    EXPECT_EQ(bar->y(), List().moFrm->y() + qRound(220 * App().Screen.ScaleY));
    EXPECT_FALSE(Window().isEnabled());
    mvtest::SaveScreenshot(List().moFrm, "template-list");

    Press(Qt::Key_Escape);
    EXPECT_FALSE(List().moFrm);
    EXPECT_TRUE(Window().isEnabled());
    EXPECT_FALSE(bar->isVisible());
}

// At a small and a large screen the list opens on the current template, the
// names in the middle of their rows, the highlight in the lighter shade of
// the dialogs' colour; pictures of the list with its bar go to
// build/screenshots/.
TEST_F(TemplateListTest, TheNamesReadWellOnASmallAndALargeScreen) {
    for (const QSize screen : {QSize(1024, 768), QSize(1920, 1080)}) {
        const QString size = QStringLiteral("%1x%2").arg(screen.width()).arg(screen.height());
        SCOPED_TRACE(size.toStdString());
        SetScreenSizeForTests(screen);
        InitScreenMetrics();
        QFile::remove(TemplateFile());
        Open({"Aspen", "Birch", "Cedar"}, "Birch");
        TForm* list = List().moFrm;
        TForm* bar = TemplateListBar();
        ASSERT_TRUE(list && bar);
        QImage shot(list->width(), bar->y() + bar->height() - list->y(), QImage::Format_RGB32);
        shot.fill(Qt::white);
        QPainter paint(&shot);
        paint.drawPixmap(0, 0, list->grab());
        paint.drawPixmap(bar->x() - list->x(), bar->y() - list->y(), bar->grab());
        paint.end();
        QDir().mkpath(MURVANE_SCREENSHOT_DIR);
        shot.save(QStringLiteral(MURVANE_SCREENSHOT_DIR "/template_list-") + size + ".png");

        ListColours colours;
        DeriveListColours(App().ColorSchemes[1], colours);
        EXPECT_EQ(list->ButTextLabel1[1]->Caption().trimmed(), "List of Template");
        const QStringList names{"Aspen", "Birch", "Cedar"};
        for (int row = 0; row < 3; ++row) {
            MLabel* cell = list->Label1[row + 1];
            ASSERT_TRUE(cell);
            EXPECT_EQ(cell->Caption(), " " + names[row]);
            EXPECT_EQ(cell->BackColor(), row == 1 ? colours.PromptBack : colours.Base);
            if (mvtest::HasDescenders(names[row])) continue;
            const auto [above, below] = mvtest::SpaceAroundText(cell);
            EXPECT_LE(std::abs(above - below), 2) << names[row].toStdString() << ": " << above << " above, " << below
                                                  << " below";
        }
        CloseTemplateList();
    }
}

TEST_F(TemplateListTest, EnterChoosesTheTemplateAndSavesTheSettings) {
    Open({"Aspen", "Birch", "Cedar"}, "Aspen");
    Press(Qt::Key_Down);
    Press(Qt::Key_Down);
    Press(Qt::Key_Return);
    EXPECT_FALSE(List().moFrm);
    EXPECT_EQ(App().CurrentTemplateIndex, 2);
    EXPECT_EQ(App().Settings.CurrentTemplateName, "Cedar");
    EXPECT_TRUE(Window().isEnabled());
    App().Settings.CurrentTemplateName.clear();
    LoadSettings();
    EXPECT_EQ(App().Settings.CurrentTemplateName, "Cedar");
}

TEST_F(TemplateListTest, PressOnARowChoosesIt) {
    Open({"Aspen", "Birch", "Cedar"}, "Aspen");
    MLabel* row = nullptr;
    for (int i : List().moFrm->Label1.Indexes())
        if (MLabel* l = List().moFrm->Label1[i]; l->Caption().trimmed() == "Birch" && !l->isHidden()) row = l;
    ASSERT_TRUE(row);
    QTest::mousePress(row, Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
    EXPECT_FALSE(List().moFrm);
    EXPECT_EQ(App().Settings.CurrentTemplateName, "Birch");
}

TEST_F(TemplateListTest, ShiftCtrlOrAltWithDDeletesAndKeepsTheRowNumber) {
    Open({"Aspen", "Birch", "Cedar", "Dogwood", "Elm"}, "Aspen");
    for (const Qt::KeyboardModifier held : {Qt::ShiftModifier, Qt::ControlModifier, Qt::AltModifier}) {
        Press(Qt::Key_Down);  // from row 0 to row 1 the first time; stays on row 1 after each delete
        if (List().GetMenuLastCi() != 1) Press(Qt::Key_Up);
        ASSERT_EQ(List().GetMenuLastCi(), 1);
        const QString doomed = Names().at(1);
        ModalAnswers::Queue({"Y"});
        Press(Qt::Key_D, held);
        EXPECT_FALSE(Names().contains(doomed)) << doomed.toStdString();
        ASSERT_TRUE(List().moFrm);
        EXPECT_EQ(List().GetMenuLastCi(), 1);
        EXPECT_EQ(List().CellText(1, 0).trimmed(), Names().at(1));
    }
    EXPECT_EQ(Names(), (QStringList{"Aspen", "Elm"}));
    // Plain D is a search key, never a delete.
    Press(Qt::Key_D);
    EXPECT_EQ(Names().size(), 2);
    EXPECT_EQ(ModalAnswers::Boxes().size(), 3u);
}

TEST_F(TemplateListTest, WheelPagesUntilThePromptReachesTheEdgeOfThePage) {
    QStringList names;
    for (int i = 0; i < 30; ++i) names << QString("Template %1").arg(i, 2, 10, QChar('0'));
    Open(names, names[0]);
    ASSERT_EQ(List().GetMenuLastCi(), 0);
    App().CurrentDialog = 18;
    TrackHookProcInTForm(-120);  // prompt on the first row: a page down
    const qint32 paged = List().GetMenuLastCi();
    EXPECT_GT(paged, 1);
    EXPECT_TRUE(List().ChkPromptAtBOT());
    TrackHookProcInTForm(-120);  // now on the last row: one row
    EXPECT_EQ(List().GetMenuLastCi(), paged + 1);
    TrackHookProcInTForm(120);  // not on the first row: a page up
    EXPECT_LT(List().GetMenuLastCi(), paged);
}

TEST_F(TemplateListTest, PurgeRewritesTheFileAndFindsTheCurrentTemplateAgain) {
    Open({"Aspen", "Birch", "Cedar"}, "Cedar");
    ModalAnswers::Queue({"Y"});
    ASSERT_EQ(DeleteTemplate(0), 1);
    const qint64 before = QFileInfo(TemplateFile()).size();
    App().Settings.CurrentTemplateName = "Cedar";
    auto ui = std::make_shared<YesStorageUi>();
    App().storageUi = ui;
    QTest::mouseClick(TemplateListBar()->MVButPicture1[3], Qt::LeftButton);
    EXPECT_EQ(ui->asked.size(), 1);
    EXPECT_LT(QFileInfo(TemplateFile()).size(), before);
    EXPECT_EQ(Names(), (QStringList{"Birch", "Cedar"}));
    EXPECT_EQ(App().CurrentTemplateIndex, 1);
    EXPECT_EQ(LocatedOffset(App().TemplateLines[0]), 1);
    // The list on the screen stays as it was until it is opened again.
    EXPECT_TRUE(List().moFrm);

    QTest::mouseClick(TemplateListBar()->MVButPicture1[4], Qt::LeftButton);
    EXPECT_FALSE(List().moFrm);
}
