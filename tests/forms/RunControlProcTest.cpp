// The control builder scales the 640 x 480 design grid to the screen and
// gives each kind of control exactly the properties its kind asks for.
#include <QTest>

#include "forms/RunControlProc.h"
#include "forms/TForm.h"
#include "support/TestSupport.h"

namespace {

using mv::TForm;

// Fixture whose screen helper sets a screen size and dpi and recomputes the metrics; TearDown
// clears the test size so later tests start from the default.
class RunControlProcTest : public mvtest::AppFixture {
protected:
    void screen(int w, int h, int dpi = 96) {
        mv::SetScreenSizeForTests({w, h}, dpi);
        mv::InitScreenMetrics();
    }
    void TearDown() override {
        mv::SetScreenSizeForTests({});
        AppFixture::TearDown();
    }
    TForm form;
};

// ScaleX is width over 640 and ScaleY height over 480: 1024 gives 1.6, 1920 x 1080 gives 3.0 and
// 2.25. TwipsPerPixelY is 1440 over dpi, 15 at 96 and 12 at 120.
TEST_F(RunControlProcTest, ScreenMetricsAndScaleFactors) {
    struct Case { int w, h, dpi; double scaleX, scaleY, twips; };
    const Case cases[] = {
        {1024, 768, 96, 1.6, 1.6, 15}, {800, 600, 96, 1.25, 1.25, 15}, {1920, 1080, 120, 3.0, 2.25, 12},
    };
    for (const auto& c : cases) {
        screen(c.w, c.h, c.dpi);
        const auto& m = mv::App().Screen;
        EXPECT_DOUBLE_EQ(m.ScaleX, c.scaleX);
        EXPECT_DOUBLE_EQ(m.ScaleY, c.scaleY);
        EXPECT_DOUBLE_EQ(m.TwipsPerPixelY, c.twips);
        EXPECT_DOUBLE_EQ(m.ScreenWidthPx, c.w);
    }
}

// ControlFontSize must give the listed sizes for each screen and dpi, with 6 kept and smaller
// sizes raised to 6; a Label1 built with the same size must show that point size.
TEST_F(RunControlProcTest, FontSizesScaleByScreenWidthAndFontResolution) {
    struct Case { const char* name; int w, h, dpi, size; double expected; };
    const Case cases[] = {
        {"8 on 800x600 normal fonts", 800, 600, 96, 8, 8.8},
        {"8 on 1280x1024 normal fonts", 1280, 1024, 96, 8, 10.0},
        {"10 on 800x600 large fonts", 800, 600, 120, 10, 10.5},
        {"10 on 1024x768 large fonts", 1024, 768, 120, 10, 11.5},
        {"6 is never scaled", 1280, 1024, 96, 6, 6.0},
        {"below 6 becomes 6", 1280, 1024, 96, 2, 6.0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        screen(c.w, c.h, c.dpi);
        EXPECT_NEAR(mv::ControlFontSize(c.size), c.expected, 1e-9);
        mv::CreateControl(form, {.Kind = mv::ControlKind::Label1, .Index = 1, .Width = 50, .Height = 10, .Text = "x",
                                 .FontName = "ARIAL", .FontSize = c.size});
        EXPECT_NEAR(form.Label1[1]->font().pointSizeF(), c.expected, 0.01);
    }
}

// FontStyle is read digit by digit: a 1 in the first place sets bold, in the second underline, in
// the third italic, and an empty string sets none, so "011" gives underline and italic.
TEST_F(RunControlProcTest, StyleDigitsAndGeometryOfLabels) {
    screen(1024, 768);
    struct Case { const char* style; bool bold, underline, italic; };
    const Case cases[] = {{"1", true, false, false}, {"", false, false, false}, {"101", true, false, true},
                          {"011", false, true, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.style);
        mv::CreateControl(form, {.Kind = mv::ControlKind::Label1, .Index = 2, .Left = 10, .Top = 20, .Width = 100,
                                 .Height = 15, .Text = "Text & more", .ForeColor = mv::Rgb(1, 2, 3),
                                 .BackColor = mv::Rgb(4, 5, 6), .FontName = "ARIAL", .FontSize = 8, .Alignment = 2,
                                 .FontStyle = c.style, .Bordered = true});
        auto* l = form.Label1[2];
        EXPECT_EQ(l->font().bold(), c.bold);
        EXPECT_EQ(l->font().underline(), c.underline);
        EXPECT_EQ(l->font().italic(), c.italic);
        // At scale 1.6 the design box 10, 20, 100 x 15 becomes 16, 32, 160 x 24.
        EXPECT_EQ(l->geometry(), QRect(16, 32, 160, 24));
        EXPECT_EQ(l->Caption(), "Text & more");
        EXPECT_EQ(l->ForeColor(), mv::Rgb(1, 2, 3));
        EXPECT_EQ(l->BackColor(), mv::Rgb(4, 5, 6));
        EXPECT_EQ(l->Alignment(), 2);
        // Bordered true is shown as BorderStyle 1.
        EXPECT_EQ(l->BorderStyle(), 1);
        EXPECT_FALSE(l->isHidden());
    }
}

// The FontSize field sets the border width of shapes and lines: 2 and 3 are kept, 0 and 10 become
// 1; the shape's border colour comes from BackColor.
TEST_F(RunControlProcTest, ShapesAndLinesTakeBorderWidthOneToThree) {
    screen(640, 480);
    struct Case { int size; int width; };
    for (const Case& c : {Case{10, 1}, Case{2, 2}, Case{3, 3}, Case{0, 1}}) {
        mv::CreateControl(form, {.Kind = mv::ControlKind::Shape1, .Index = 1, .Left = 5, .Top = 5, .Width = 50,
                                 .Height = 50, .BackColor = mv::Rgb(9, 9, 9), .FontName = "ARIAL", .FontSize = c.size});
        EXPECT_EQ(form.Shape1[1]->BorderWidth(), c.width);
        EXPECT_EQ(form.Shape1[1]->BorderColor(), mv::Rgb(9, 9, 9));
        mv::CreateControl(form, {.Kind = mv::ControlKind::Line4, .Index = 1, .Left = 5, .Top = 6, .Width = 50,
                                 .Height = 6, .BackColor = mv::Rgb(90, 90, 90), .FontSize = c.size});
        EXPECT_EQ(form.Line4[1]->LineWidth(), c.width);
    }
    screen(1024, 768);
    // A Line1 runs horizontally at the scaled Top: X1 is 10 × 1.6 = 16, X2 is the Width 110 × 1.6
    // = 176 and both Ys are 20 × 1.6 = 32; Height plays no part.
    mv::CreateControl(form, {.Kind = mv::ControlKind::Line1, .Index = 2, .Left = 10, .Top = 20, .Width = 110,
                             .Height = 20});
    const auto* line = form.Line1[2];
    EXPECT_EQ(std::make_tuple(line->X1(), line->Y1(), line->X2(), line->Y2()), std::make_tuple(16, 32, 176, 32));
}

// Images move with the scale but keep 16 x 16: at 800 x 600 the corner is at 125, 125 and at 1920
// x 1080 at 300, 225.
TEST_F(RunControlProcTest, ImagesKeepTheirPixelSizeWhilePositionScales) {
    for (auto [w, h] : {std::pair{800, 600}, std::pair{1920, 1080}}) {
        screen(w, h);
        mv::CreateControl(form, {.Kind = mv::ControlKind::Image1, .Index = 1, .Left = 100, .Top = 100, .Width = 16,
                                 .Height = 16});
        const auto& m = mv::App().Screen;
        EXPECT_EQ(form.Image1[1]->geometry(),
                  QRect(qRound(100 * m.ScaleX), qRound(100 * m.ScaleY), 16, 16));
    }
}

// A Button2 whose text is a number above 100 gets no caption; 100 itself and non-numeric text stay
// as captions.
TEST_F(RunControlProcTest, PushButtonNumberAbove100IsAnIconNotACaption) {
    screen(640, 480);
    mv::CreateControl(form, {.Kind = mv::ControlKind::Button2, .Index = 1, .Width = 30, .Height = 20, .Text = "103",
                             .BackColor = mv::kSilver, .FontName = "ARIAL", .FontSize = 8});
    EXPECT_TRUE(form.Button2[1]->text().isEmpty());
    mv::CreateControl(form, {.Kind = mv::ControlKind::Button2, .Index = 2, .Width = 30, .Height = 20, .Text = "100",
                             .BackColor = mv::kSilver, .FontName = "ARIAL", .FontSize = 8});
    EXPECT_EQ(form.Button2[2]->text(), "100");
    mv::CreateControl(form, {.Kind = mv::ControlKind::Button2, .Index = 3, .Width = 30, .Height = 20, .Text = "Go",
                             .BackColor = mv::kSilver, .FontName = "ARIAL", .FontSize = 8});
    EXPECT_EQ(form.Button2[3]->text(), "Go");
}

// MaxLength 5 limits the box; leaving it out keeps 32767, the default QLineEdit limit.
TEST_F(RunControlProcTest, TextBoxMaxLengthOnlyAboveZero) {
    screen(640, 480);
    mv::CreateControl(form, {.Kind = mv::ControlKind::Text1, .Index = 1, .Width = 30, .Height = 20, .Text = "abc",
                             .BackColor = mv::kWhite, .FontName = "ARIAL", .FontSize = 8, .MaxLength = 5});
    EXPECT_EQ(form.Text1[1]->maxLength(), 5);
    EXPECT_EQ(form.Text1[1]->text(), "abc");
    mv::CreateControl(form, {.Kind = mv::ControlKind::Text1, .Index = 2, .Width = 30, .Height = 20, .Text = "abc",
                             .BackColor = mv::kWhite, .FontName = "ARIAL", .FontSize = 8});
    EXPECT_EQ(form.Text1[2]->maxLength(), 32767);
}

// Kinds with no builder, a timer on a normal form and a label on a timers form all create nothing:
// UBound 0 means only element 0 exists and −1 means the array has no element.
TEST_F(RunControlProcTest, OtherKindsAndMissingArraysCreateNothing) {
    screen(640, 480);
    TForm timers(TForm::Kind::Timers);
    for (int kind : {0, 14, 15, 16, 22, 24, 31, 200})
        mv::CreateControl(form, {.Kind = static_cast<mv::ControlKind>(kind), .Index = 1, .Width = 9, .Height = 9});
    mv::CreateControl(form, {.Kind = mv::ControlKind::Timer1, .Index = 1});
    mv::CreateControl(timers, {.Kind = mv::ControlKind::Label1, .Index = 1, .Width = 9, .Height = 9});
    // Every direct child that is a label must be an element 0, so no stray label was made.
    const QList<QWidget*> children = form.findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
    for (QWidget* child : children) {
        const auto* label = qobject_cast<mv::MLabel*>(child);
        if (label) EXPECT_EQ(label->Slot().index, 0);
    }
    EXPECT_EQ(form.Label1.UBound(), 0);
    EXPECT_EQ(form.Timer1.UBound(), -1);
    EXPECT_EQ(timers.Label1.UBound(), -1);
}

// A spec names only what a dialog sets; what it leaves out is neutral.
TEST_F(RunControlProcTest, FieldsLeftOutOfASpecAreNeutral) {
    // At 640 x 480 the scale is 1, so the geometry is checked as given.
    screen(640, 480);
    mv::CreateControl(form, {.Kind = mv::ControlKind::Label1, .Index = 1, .Width = 50, .Height = 10, .Text = "x"});
    const auto* label = form.Label1[1];
    ASSERT_TRUE(label);
    EXPECT_DOUBLE_EQ(label->font().pointSizeF(), 6.0) << "size 0 is shown at 6 points";
    EXPECT_FALSE(label->font().bold() || label->font().underline() || label->font().italic());
    EXPECT_EQ(label->ForeColor(), mv::kBlack);
    EXPECT_EQ(label->BackColor(), mv::kBlack);
    EXPECT_EQ(label->Alignment(), 0);
    EXPECT_EQ(label->BorderStyle(), 0);
    EXPECT_EQ(label->geometry(), QRect(0, 0, 50, 10));

    mv::CreateControl(form, {.Kind = mv::ControlKind::Text1, .Index = 1, .Width = 50, .Height = 10});
    EXPECT_EQ(form.Text1[1]->maxLength(), 32767) << "no length limit";
    // A Text1 without a border setting has no frame.
    EXPECT_FALSE(form.Text1[1]->hasFrame());
    mv::CreateControl(form, {.Kind = mv::ControlKind::Line2, .Index = 1, .Width = 50});
    EXPECT_EQ(form.Line2[1]->LineWidth(), 1);
    mv::CreateControl(form, {.Kind = mv::ControlKind::Image2, .Index = 1, .Width = 16, .Height = 16});
    EXPECT_EQ(form.Image2[1]->BorderStyle(), 0);

    // Without an index or a kind nothing is created.
    mv::CreateControl(form, {.Kind = mv::ControlKind::Label2, .Width = 50, .Height = 10});
    // The Label2 call without an Index leaves only element 0.
    EXPECT_EQ(form.Label2.Indexes(), std::vector<int>{0});
    const auto before = form.findChildren<QWidget*>().size();
    // Without a Kind the call adds no widget at all, counted over every descendant.
    mv::CreateControl(form, {.Index = 2, .Width = 50, .Height = 10});
    EXPECT_EQ(form.findChildren<QWidget*>().size(), before);
}

// GroupInFrame makes Frame1 element 1 at 40, 95 size 200 x 30 and moves the first count of the
// listed controls into it: Option1 element 1 lands at 50 − 40 + 10 = 20, y 7, element 2 at 90, and
// element 3 stays on the form.
TEST_F(RunControlProcTest, GroupInFrameMovesControlsIntoTheFrame) {
    screen(640, 480);
    mv::CreateControl(form, {.Kind = mv::ControlKind::Option1, .Index = 1, .Left = 50, .Top = 100, .Width = 40,
                             .Height = 15, .Text = "A"});
    mv::CreateControl(form, {.Kind = mv::ControlKind::Option1, .Index = 2, .Left = 120, .Top = 100, .Width = 40,
                             .Height = 15, .Text = "B"});
    mv::CreateControl(form, {.Kind = mv::ControlKind::Option1, .Index = 3, .Left = 200, .Top = 100, .Width = 40,
                             .Height = 15, .Text = "C"});
    mv::GroupInFrame(form, 1, 40, 95, 200, 30, 2, form.Option1[1], form.Option1[2], form.Option1[3]);
    auto* frame = form.Frame1[1];
    ASSERT_TRUE(frame);
    EXPECT_EQ(form.Option1[1]->parentWidget(), frame);
    EXPECT_EQ(form.Option1[1]->pos(), QPoint(50 - 40 + 10, 7));
    EXPECT_EQ(form.Option1[2]->pos(), QPoint(120 - 40 + 10, 7));
    EXPECT_EQ(form.Option1[3]->parentWidget(), &form) << "a count of 2 moves only two controls";
}

// At scale 1.6 the design box 50, 20, 540 x 380 becomes 80, 32, 864 x 608.
TEST_F(RunControlProcTest, PlaceFormUsesTheDesignGrid) {
    screen(1024, 768);
    mv::PlaceForm(form, 50, 20, 540, 380);
    EXPECT_EQ(form.geometry(), QRect(80, 32, 864, 608));
}

// Bold never measures narrower and 20 points measures wider; the measure leaves the form's font at
// the last size used. A "\r" splits lines: width is the widest line and two lines are about twice
// one line's height. Past some length the width stops growing, as 3000 and 2000 characters measure
// the same.
TEST_F(RunControlProcTest, MeasureTextUsesTheGivenFontAndWidestLine) {
    screen(640, 480);
    const int narrow = mv::MeasureTextWidth(form, "Hello", "ARIAL", 10, "");
    const int bold = mv::MeasureTextWidth(form, "Hello", "ARIAL", 10, "1");
    const int big = mv::MeasureTextWidth(form, "Hello", "ARIAL", 20, "");
    EXPECT_GT(narrow, 0);
    EXPECT_GE(bold, narrow);
    EXPECT_GT(big, narrow);
    EXPECT_TRUE(form.font().pointSizeF() == 20.0);
    EXPECT_EQ(mv::MeasureTextWidth(form, "Hi\rHello", "ARIAL", 10, ""), narrow);
    const int one = mv::MeasureTextHeight(form, "Hi", "ARIAL", 10, "");
    EXPECT_NEAR(mv::MeasureTextHeight(form, "Hi\rthere", "ARIAL", 10, ""), 2 * one, 1);
    EXPECT_EQ(mv::MeasureTextWidth(form, QString(3000, 'x'), "ARIAL", 10, ""),
              mv::MeasureTextWidth(form, QString(2000, 'x'), "ARIAL", 10, ""));
}

}  // namespace
