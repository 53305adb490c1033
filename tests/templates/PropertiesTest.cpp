// The property sheet of design mode, through right clicks on the calendar,
// clicks and keys on the sheet and its pick lists: which groups show for
// which target, changes applied to the target or the whole selection and
// undone, colours and pictures through the choice seam, the template
// settings, and a template saved from the designer that looks the same
// when it is loaded again.
#include <QImage>
#include <QTest>

#include "base/DialogNumbers.h"
#include "core/TemplateChoice.h"
#include "forms/ButtonProc.h"
#include "forms/Seams.h"
#include "lists/MenuClass.h"
#include "support/ListRows.h"
#include "support/ModalAnswers.h"
#include "templates/DesignerFixture.h"
#include "templates/Properties.h"

using namespace mv;
using mvtest::FakeDialogs;
using mvtest::ModalAnswers;
using mvtest::Typed;

namespace {

class PropertiesTest : public mvtest::DesignerFixture {
protected:
    void TearDown() override {
        CloseProperties();
        DesignerFixture::TearDown();
    }
    // A right click on an object, or on a bare spot of the window.
    TForm& Open(int what) {
        if (what == target::Window) Click(&Window(), Qt::RightButton, QPoint(850, 350));
        else Click(Object(what), Qt::RightButton);
        EXPECT_TRUE(PropertiesForm());
        return *PropertiesForm();
    }
    TForm& Sheet() { return *PropertiesForm(); }
    void Type(int box, const QString& text) {
        MTextBox* t = Sheet().Text1[box];
        ASSERT_TRUE(t);
        t->setFocus();
        t->selectAll();
        QTest::keyClicks(t, text);
        QTest::keyClick(t, Qt::Key_Return);
    }
    void Press(MPicture* button) { Click(button); }
    // Check boxes and option buttons take a click on their box or caption.
    void Tick(QWidget* w) { Click(w, Qt::LeftButton, QPoint(6, w->height() / 2)); }
    void Option(int index) { Tick(Sheet().Option1[index]); }
    // The visible row of an open pick list that reads `text`.
    MLabel* Row(MenuClass& list, const QString& text) { return mvtest::ShownRow(list, text); }
    static bool Has(QWidget* w) { return w != nullptr; }
};

TEST_F(PropertiesTest, EachTargetShowsItsGroups) {
    struct Case {
        int what;
        const char* title;
        bool position, font, alignment, colours, text, picture, extra, settings;
    };
    const Case cases[] = {
        {obj::Month, "Properties of Month", true, true, true, true, false, false, true, false},
        {obj::Year, "Properties of Year", true, true, true, true, false, false, false, false},
        {obj::Sunday, "Properties of Sunday", true, true, true, true, false, false, true, false},
        {obj::Saturday, "Properties of SaturDay", false, true, true, true, false, false, false, false},
        {obj::FirstDay, "Properties of 1st Day of Month", false, true, false, true, false, false, false, false},
        {obj::Heading, "Properties of Heading", true, true, true, true, true, false, false, false},
        {obj::Background1, "Properties of Background Image 1", true, false, false, false, false, true, false, false},
        {target::Window, "Template Settings", false, false, false, false, false, false, false, true},
    };
    for (const Case& c : cases) {
        TForm& f = Open(c.what);
        EXPECT_EQ(f.Label1[25]->Caption(), c.title);
        EXPECT_EQ(Has(f.Text1[1]), c.position) << c.title;
        EXPECT_EQ(Has(f.Label1[5]) && Has(f.Check1[1]), c.font) << c.title;
        EXPECT_EQ(Has(f.Option1[1]), c.alignment) << c.title;
        EXPECT_EQ(Has(f.Label1[11]) && Has(f.MVButPicture1[4]), c.colours) << c.title;
        EXPECT_EQ(Has(f.Text1[5]), c.text) << c.title;
        EXPECT_EQ(Has(f.Text1[6]) && Has(f.MVButPicture1[6]), c.picture) << c.title;
        EXPECT_EQ(Has(f.Option1[4]) && Has(f.Option1[8]), c.what != target::Window) << c.title;
        EXPECT_EQ(Has(f.Option1[10]), c.extra) << c.title;
        EXPECT_EQ(Has(f.Option1[12]) && Has(f.Option1[17]) && Has(f.Label1[24]), c.settings) << c.title;
        for (int b : {2, 3, 8, 9, 10}) EXPECT_TRUE(f.MVButPicture1[b]) << c.title << " button " << b;
        EXPECT_EQ(f.width(), GridX(377));
    }
    // What it shows is the object's own.
    TForm& month = Open(obj::Month);
    EXPECT_EQ(month.Text1[1]->text(), "60");
    EXPECT_EQ(month.Text1[3]->text(), "240");
    EXPECT_EQ(month.Label1[7]->Caption(), "12");
    EXPECT_EQ(month.Label1[11]->BackColor(), kWhite);
    EXPECT_EQ(month.Label1[13]->BackColor(), Rgb(0, 0, 128));
    EXPECT_TRUE(month.Option1[9]->isChecked() == false && month.Option1[8]->isChecked());
    mvtest::SaveScreenshot(&month, "properties-label");
    mvtest::SaveScreenshot(&Open(obj::Background1), "properties-image");
    mvtest::SaveScreenshot(&Open(target::Window), "properties-template");
}

TEST_F(PropertiesTest, TypedPositionsApplyStayOnTheWindowAndFollowADrag) {
    Open(obj::Heading);
    Type(1, "90");
    EXPECT_EQ(Rect(obj::Heading).x(), 90);
    Type(2, "5000");  // the window is 450 high: the heading stays on it
    EXPECT_EQ(Rect(obj::Heading).bottom() + 1, 450);
    Type(3, "abc");   // no number: the width stays
    EXPECT_EQ(Rect(obj::Heading).width(), 450);
    Type(4, "0");     // never below a pixel
    EXPECT_GE(Rect(obj::Heading).height(), 1);
    EXPECT_EQ(UndoDepth(), 4);

    Type(4, "36");
    // A drag of the object shown closes the sheet; shown again, it reads the new place.
    DragBy(Object(obj::Heading), QPoint(100, 18), QPoint(-30, 0));
    EXPECT_FALSE(PropertiesForm());
    Open(obj::Heading);
    EXPECT_EQ(Sheet().Text1[1]->text(), QString::number(Rect(obj::Heading).x()));
}

TEST_F(PropertiesTest, BoldOnASelectionReachesEveryObjectAndUndoesOneByOne) {
    ShiftClick(obj::Month);
    ShiftClick(obj::Year);
    ShiftClick(obj::Heading);
    const int depth = UndoDepth();
    Open(obj::Year);
    ASSERT_TRUE(SelectionActive());
    Tick(Sheet().Check1[1]);
    for (int i : {obj::Month, obj::Year, obj::Heading}) EXPECT_TRUE(Label(i).font().bold()) << i;
    EXPECT_EQ(UndoDepth(), depth + 3);
    EXPECT_TRUE(Window().Shape2[obj::Heading]);  // the selection stays, its marks redrawn

    for (int n = 0; n < 3; ++n) Key(Qt::Key_Z, Qt::ControlModifier);
    for (int i : {obj::Month, obj::Year, obj::Heading}) EXPECT_FALSE(Label(i).font().bold()) << i;
}

TEST_F(PropertiesTest, OptionsChangeAlignmentBorderTransparencyAndVisibility) {
    Open(obj::Heading);
    Option(3);
    EXPECT_EQ(Label(obj::Heading).Alignment(), 2);
    Option(2);
    EXPECT_EQ(Label(obj::Heading).Alignment(), 1);
    Option(4);
    EXPECT_EQ(Label(obj::Heading).BorderStyle(), 1);
    Option(6);
    EXPECT_EQ(Label(obj::Heading).BackStyle(), 0);
    EXPECT_EQ(Label(obj::Heading).BackColor(), Rgb(192, 192, 192));
    Option(7);  // opaque again, in the colour of the back swatch
    EXPECT_EQ(Label(obj::Heading).BackStyle(), 1);
    EXPECT_EQ(Label(obj::Heading).BackColor(), Rgb(0, 128, 0));
    Option(9);
    EXPECT_TRUE(Label(obj::Heading).isHidden());

    Open(obj::Month);
    Option(10);
    EXPECT_EQ(Cal().Settings.CombineMonthYear, 1);
    EXPECT_EQ(Label(obj::Month).Caption(), "January,2026");
    Open(obj::Background1);
    Option(6);
    EXPECT_EQ(CalendarImage(obj::Background1)->Transparent, 1);
}

TEST_F(PropertiesTest, TemplateSettingsArrangeTheDaysAndDrawGridAndBorder) {
    const QRect sunday = Label(obj::Sunday).geometry();
    Open(target::Window);
    Option(15);  // vertically: Monday below Sunday, the weeks to the right
    EXPECT_EQ(Label(obj::Monday).geometry().topLeft(), sunday.topLeft() + QPoint(0, sunday.height()));
    Option(14);
    EXPECT_EQ(Label(obj::Monday).geometry().topLeft(), sunday.topLeft() + QPoint(sunday.width(), 0));
    Option(16);
    EXPECT_EQ(Cal().Settings.ShowGrid, 1);
    EXPECT_FALSE(Window().Line1[5]->isHidden());
    Option(12);
    EXPECT_FALSE(Window().Line1[1]->isHidden());

    FakeDialogs().QueueColour(Rgb(255, 0, 0));
    Press(Sheet().MVButPicture1[11]);
    EXPECT_EQ(Cal().Settings.GridBorderColor, Rgb(255, 0, 0));
    EXPECT_EQ(Sheet().Label1[24]->BackColor(), Rgb(255, 0, 0));
    EXPECT_EQ(Window().Line1[5]->Color(), Rgb(255, 0, 0));
}

TEST_F(PropertiesTest, ColoursComeFromTheChoiceAndACancelChangesNothing) {
    Open(obj::Heading);
    FakeDialogs().QueueColour(Rgb(10, 20, 30));
    Press(Sheet().MVButPicture1[4]);
    EXPECT_EQ(Label(obj::Heading).ForeColor(), Rgb(10, 20, 30));
    EXPECT_EQ(Sheet().Label1[11]->BackColor(), Rgb(10, 20, 30));
    EXPECT_EQ(FakeDialogs().ColourRequests.back(), kWhite);  // it started from the old colour

    const int depth = UndoDepth();
    Press(Sheet().MVButPicture1[5]);  // nothing queued: the choice is cancelled
    EXPECT_EQ(Label(obj::Heading).BackColor(), Rgb(0, 128, 0));
    EXPECT_EQ(UndoDepth(), depth);

    // Ctrl+Z in the sheet takes the colour back, and the sheet shows it.
    Type(5, "New heading");  // the keys are in a text box of the sheet
    QTest::keyClick(Sheet().Text1[5], Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(Label(obj::Heading).Caption(), "Heading");
    QTest::keyClick(Sheet().Text1[5], Qt::Key_Z, Qt::ControlModifier);
    QCoreApplication::processEvents();  // the sheet is shown again once the key is handled
    EXPECT_EQ(Label(obj::Heading).ForeColor(), kWhite);
    EXPECT_EQ(Sheet().Label1[11]->BackColor(), kWhite);
}

TEST_F(PropertiesTest, APictureIsChosenOrTypedForTheTargetImage) {
    const QString picture = QString::fromUtf8(MURVANE_ASSETS_DIR) + "/IMAGES/classic-panel.gif";
    Open(obj::Background1);
    const int depth = UndoDepth();
    FakeDialogs().QueueFile(picture);
    Press(Sheet().MVButPicture1[6]);
    ASSERT_FALSE(FakeDialogs().FileRequests.empty());
    EXPECT_EQ(FakeDialogs().FileRequests.back().title, "Image File");
    EXPECT_EQ(CalendarImage(obj::Background1)->Tag, picture);
    EXPECT_FALSE(CalendarImage(obj::Background1)->Picture().isNull());
    EXPECT_EQ(Sheet().Text1[6]->text(), picture);
    EXPECT_EQ(UndoDepth(), depth);  // a browsed picture is not undone

    Type(6, dataDir() + "missing.bmp");  // a file that is not there changes nothing
    EXPECT_EQ(CalendarImage(obj::Background1)->Tag, picture);
    Type(6, " ");  // no file at all
    EXPECT_EQ(CalendarImage(obj::Background1)->Tag, "");
    EXPECT_TRUE(CalendarImage(obj::Background1)->Picture().isNull());
}

TEST_F(PropertiesTest, PickListsOfObjectsFontsAndSizes) {
    Open(obj::Heading);
    Press(Sheet().MVButPicture1[3]);
    MenuClass& objects = ObjectList();
    ASSERT_TRUE(objects.moFrm);
    EXPECT_EQ(objects.RecordCount(), 17);
    EXPECT_EQ(objects.moFrm->TagNumber(), dlg::PropertiesList1);
    EXPECT_EQ(objects.GetMenuLastCi(), 7);  // the highlight starts on "Heading"
    QTest::keyClick(objects.moFrm->Text1[0], Qt::Key_End);
    QTest::keyClick(objects.moFrm->Text1[0], Qt::Key_Return);
    EXPECT_EQ(Sheet().Label1[25]->Caption(), "Template Settings");
    EXPECT_FALSE(objects.moFrm);

    Open(obj::Month);
    Press(Sheet().MVButPicture1[3]);
    MLabel* year = Row(ObjectList(), "Year");
    ASSERT_TRUE(year);
    Move(year);
    Click(year);
    EXPECT_EQ(Sheet().Label1[25]->Caption(), "Properties of Year");

    const QStringList fonts = OfferedFonts();
    EXPECT_TRUE(fonts.contains("Tolvenmark-Digital"));  // the clock's face, installed or not
    EXPECT_TRUE(fonts.contains("MS SANS SERIF"));
    Click(Sheet().Label1[5]);
    MenuClass& fontList = FontNameList();
    ASSERT_TRUE(fontList.moFrm);
    EXPECT_EQ(fontList.RecordCount(), fonts.size());
    const int chosen = fonts.indexOf("Tolvenmark-Digital");
    fontList.ShowMenuPopuRecordOnFound(chosen);
    QTest::keyClick(fontList.moFrm->Text1[0], Qt::Key_Return);
    EXPECT_EQ(Label(obj::Year).font().family(), "Tolvenmark-Digital");
    EXPECT_EQ(Sheet().Label1[5]->Caption(), "Tolvenmark-Digital");

    Click(Sheet().ButLabel1[7]);  // the drop button of the size field
    MenuClass& sizes = FontSizeList();
    ASSERT_TRUE(sizes.moFrm);
    EXPECT_EQ(sizes.RecordCount(), 65);  // 8 to 72
    MLabel* twenty = nullptr;
    for (int n = 0; n < 20 && !(twenty = Row(sizes, "20")); ++n) QTest::keyClick(sizes.moFrm->Text1[0], Qt::Key_Down);
    ASSERT_TRUE(twenty);
    Click(twenty);
    EXPECT_EQ(StoredFontSize(Label(obj::Year).font().pointSizeF()), 20);
    EXPECT_EQ(Sheet().Label1[7]->Caption(), "20");
    QTest::keyClick(Sheet().Text1[0], Qt::Key_Escape);
    QCoreApplication::processEvents();
    EXPECT_FALSE(PropertiesForm());
}

TEST_F(PropertiesTest, ShiftClickShowsThePressedObjectAndThePlaceIsKept) {
    TForm& f = Open(obj::Month);
    f.move(f.pos() + QPoint(60, -40));  // as a drag by the title bar leaves it
    const QPoint place = f.pos();
    ShiftClick(obj::Year);
    EXPECT_EQ(Sheet().Label1[25]->Caption(), "Properties of Year");
    MTextBox* left = Sheet().Text1[1];
    left->setFocus();
    QTest::keyClick(left, Qt::Key_Escape);  // Esc in a field closes the sheet once the key is handled
    QCoreApplication::processEvents();
    ASSERT_FALSE(PropertiesForm());
    Open(obj::Heading);
    EXPECT_EQ(Sheet().pos(), place);
}

TEST_F(PropertiesTest, CloseDesignerLeavesDesignMode) {
    Open(obj::Month);
    Press(Sheet().MVButPicture1[10]);
    EXPECT_FALSE(PropertiesForm());
    EXPECT_FALSE(DesignerActive());
    EXPECT_EQ(Window().Tag, "1");
}

TEST_F(PropertiesTest, SaveAsNewNeverOverwritesAndTheSavedTemplateLooksTheSameLoadedAgain) {
    WriteTemplates({Fields(mvtest::DesignJson())});
    LoadTemplates();
    App().CurrentTemplateIndex = 0;
    ApplyTemplate();
    EnterDesigner();

    // Changes by the mouse and by the sheet.
    DragBy(Object(obj::Heading), QPoint(40, 10), QPoint(31, -20));
    DragBy(Object(obj::Sunday), QPoint(10, 10), QPoint(7, 12));
    Open(obj::Month);
    Tick(Sheet().Check1[3]);
    FakeDialogs().QueueColour(Rgb(250, 128, 0));
    Press(Sheet().MVButPicture1[4]);
    Open(target::Window);
    Option(16);

    // The name of the template already there is refused; the box asks again.
    ModalAnswers::Queue({"Enter"});
    ModalAnswers::Queue({Typed("designer test"), "Enter"});
    ModalAnswers::Queue({"Enter"});
    ModalAnswers::Queue({Typed("my design"), "Enter"});
    Press(Sheet().MVButPicture1[9]);
    EXPECT_EQ(ModalAnswers::Texts(), (QStringList{"Do You Really Want To Add This Template ?", "Enter Template Name ",
                                                  "Duplicate Template Name Not Allowed\ndesigner test",
                                                  "Enter Template Name "}));
    ASSERT_EQ(App().TemplateLines.size(), 2);
    EXPECT_EQ(TemplateField(App().TemplateLines[0], tf::Name), "Designer Test");
    EXPECT_EQ(TemplateField(App().TemplateLines[0], ObjectFieldOffset(obj::Heading) + lf::Left), "20");

    Press(Sheet().MVButPicture1[10]);  // leave the designer
    const QImage designed = Window().grab().toImage();
    const QRect place = Window().geometry();

    // A new start: the templates read from the file, the new one chosen.
    LoadTemplates();
    App().CurrentTemplateIndex = FindTemplateIndex(App().TemplateLines, "My Design");
    ASSERT_GE(App().CurrentTemplateIndex, 0);
    BuildCalendarWindow();
    ApplyTemplate();
    EXPECT_EQ(Window().geometry(), place);
    const QImage loaded = Window().grab().toImage();
    ASSERT_EQ(loaded.size(), designed.size());
    EXPECT_TRUE(loaded == designed) << "the reloaded template draws differently";
    mvtest::SaveScreenshot(&Window(), "designer-saved-and-loaded");
}

}  // namespace
