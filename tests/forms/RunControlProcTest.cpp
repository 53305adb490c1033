// The control builder scales the 640 x 480 design grid to the screen and
// gives each kind of control exactly the properties its kind asks for.
#include <QTest>

#include "forms/RunControlProc.h"
#include "forms/TForm.h"
#include "support/TestSupport.h"

namespace {

using mv::TForm;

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
        mv::CreateControl(form, 1, mv::KindLabel1, 0, 0, 50, 10, "x", 0, 0, "ARIAL", c.size, 0, "", 0, 0);
        EXPECT_NEAR(form.Label1[1]->font().pointSizeF(), c.expected, 0.01);
    }
}

TEST_F(RunControlProcTest, StyleDigitsAndGeometryOfLabels) {
    screen(1024, 768);
    struct Case { const char* style; bool bold, underline, italic; };
    const Case cases[] = {{"1", true, false, false}, {"", false, false, false}, {"101", true, false, true},
                          {"011", false, true, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.style);
        mv::CreateControl(form, 2, mv::KindLabel1, 10, 20, 100, 15, "Text & more", mv::Rgb(1, 2, 3),
                          mv::Rgb(4, 5, 6), "ARIAL", 8, 2, c.style, 0, 1);
        auto* l = form.Label1[2];
        EXPECT_EQ(l->font().bold(), c.bold);
        EXPECT_EQ(l->font().underline(), c.underline);
        EXPECT_EQ(l->font().italic(), c.italic);
        EXPECT_EQ(l->geometry(), QRect(16, 32, 160, 24));
        EXPECT_EQ(l->Caption(), "Text & more");
        EXPECT_EQ(l->ForeColor(), mv::Rgb(1, 2, 3));
        EXPECT_EQ(l->BackColor(), mv::Rgb(4, 5, 6));
        EXPECT_EQ(l->Alignment(), 2);
        EXPECT_EQ(l->BorderStyle(), 1);
        EXPECT_FALSE(l->isHidden());
    }
}

TEST_F(RunControlProcTest, ShapesAndLinesTakeBorderWidthOneToThree) {
    screen(640, 480);
    struct Case { int size; int width; };
    for (const Case& c : {Case{10, 1}, Case{2, 2}, Case{3, 3}, Case{0, 1}}) {
        mv::CreateControl(form, 1, mv::KindShape1, 5, 5, 50, 50, "", 0, mv::Rgb(9, 9, 9), "ARIAL", c.size, 0, "", 0, 0);
        EXPECT_EQ(form.Shape1[1]->BorderWidth(), c.width);
        EXPECT_EQ(form.Shape1[1]->BorderColor(), mv::Rgb(9, 9, 9));
        mv::CreateControl(form, 1, mv::KindLine4, 5, 6, 50, 6, "", 0, mv::Rgb(90, 90, 90), "", c.size, 0, "", 0, 0);
        EXPECT_EQ(form.Line4[1]->LineWidth(), c.width);
    }
    screen(1024, 768);
    mv::CreateControl(form, 2, mv::KindLine1, 10, 20, 110, 20, "", 0, 0, "", 1, 0, "", 0, 0);
    const auto* line = form.Line1[2];
    EXPECT_EQ(std::make_tuple(line->X1(), line->Y1(), line->X2(), line->Y2()), std::make_tuple(16, 32, 176, 32));
}

TEST_F(RunControlProcTest, ImagesKeepTheirPixelSizeWhilePositionScales) {
    for (auto [w, h] : {std::pair{800, 600}, std::pair{1920, 1080}}) {
        screen(w, h);
        mv::CreateControl(form, 1, mv::KindImage1, 100, 100, 16, 16, "", 0, 0, "", 0, 0, "", 0, 0);
        const auto& m = mv::App().Screen;
        EXPECT_EQ(form.Image1[1]->geometry(),
                  QRect(qRound(100 * m.ScaleX), qRound(100 * m.ScaleY), 16, 16));
    }
}

TEST_F(RunControlProcTest, PushButtonNumberAbove100IsAnIconNotACaption) {
    screen(640, 480);
    mv::CreateControl(form, 1, mv::KindButton2, 0, 0, 30, 20, "103", 0, mv::kSilver, "ARIAL", 8, 0, "", 0, 0);
    EXPECT_TRUE(form.Button2[1]->text().isEmpty());
    mv::CreateControl(form, 2, mv::KindButton2, 0, 0, 30, 20, "100", 0, mv::kSilver, "ARIAL", 8, 0, "", 0, 0);
    EXPECT_EQ(form.Button2[2]->text(), "100");
    mv::CreateControl(form, 3, mv::KindButton2, 0, 0, 30, 20, "Go", 0, mv::kSilver, "ARIAL", 8, 0, "", 0, 0);
    EXPECT_EQ(form.Button2[3]->text(), "Go");
}

TEST_F(RunControlProcTest, TextBoxMaxLengthOnlyAboveZero) {
    screen(640, 480);
    mv::CreateControl(form, 1, mv::KindText1, 0, 0, 30, 20, "abc", 0, mv::kWhite, "ARIAL", 8, 0, "", 5, 0);
    EXPECT_EQ(form.Text1[1]->maxLength(), 5);
    EXPECT_EQ(form.Text1[1]->text(), "abc");
    mv::CreateControl(form, 2, mv::KindText1, 0, 0, 30, 20, "abc", 0, mv::kWhite, "ARIAL", 8, 0, "", 0, 0);
    EXPECT_EQ(form.Text1[2]->maxLength(), 32767);
}

TEST_F(RunControlProcTest, OtherKindsAndMissingArraysCreateNothing) {
    screen(640, 480);
    TForm timers(TForm::Kind::Timers);
    for (int kind : {0, 14, 15, 16, 22, 24, 31, 200}) mv::CreateControl(form, 1, kind, 0, 0, 9, 9, "", 0, 0, "", 0, 0, "", 0, 0);
    mv::CreateControl(form, 1, mv::KindTimer1, 0, 0, 0, 0, "", 0, 0, "", 0, 0, "", 0, 0);
    mv::CreateControl(timers, 1, mv::KindLabel1, 0, 0, 9, 9, "", 0, 0, "", 0, 0, "", 0, 0);
    const QList<QWidget*> children = form.findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
    for (QWidget* child : children) {
        const auto* label = qobject_cast<mv::MLabel*>(child);
        if (label) EXPECT_EQ(label->Slot().index, 0);
    }
    EXPECT_EQ(form.Label1.UBound(), 0);
    EXPECT_EQ(form.Timer1.UBound(), -1);
    EXPECT_EQ(timers.Label1.UBound(), -1);
}

TEST_F(RunControlProcTest, GroupInFrameMovesControlsIntoTheFrame) {
    screen(640, 480);
    mv::CreateControl(form, 1, mv::KindOption1, 50, 100, 40, 15, "A", 0, 0, "", 0, 0, "", 0, 0);
    mv::CreateControl(form, 2, mv::KindOption1, 120, 100, 40, 15, "B", 0, 0, "", 0, 0, "", 0, 0);
    mv::CreateControl(form, 3, mv::KindOption1, 200, 100, 40, 15, "C", 0, 0, "", 0, 0, "", 0, 0);
    mv::GroupInFrame(form, 1, 40, 95, 200, 30, 2, form.Option1[1], form.Option1[2], form.Option1[3]);
    auto* frame = form.Frame1[1];
    ASSERT_TRUE(frame);
    EXPECT_EQ(form.Option1[1]->parentWidget(), frame);
    EXPECT_EQ(form.Option1[1]->pos(), QPoint(50 - 40 + 10, 7));
    EXPECT_EQ(form.Option1[2]->pos(), QPoint(120 - 40 + 10, 7));
    EXPECT_EQ(form.Option1[3]->parentWidget(), &form) << "a count of 2 moves only two controls";
}

TEST_F(RunControlProcTest, PlaceFormUsesTheDesignGrid) {
    screen(1024, 768);
    mv::PlaceForm(form, 50, 20, 540, 380);
    EXPECT_EQ(form.geometry(), QRect(80, 32, 864, 608));
}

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
