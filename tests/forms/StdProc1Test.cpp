// Window and drawing utilities and the progress window, on real forms of a
// 1024 x 768 screen (scale 1.6) with the fake clock.
#include <QPointer>
#include <QTest>
#include <QTimer>

#include "base/Clock.h"
#include "forms/ProgLinkClass.h"
#include "forms/RunControlProc.h"
#include "forms/SkinForm.h"
#include "forms/StdProc1.h"
#include "forms/TForm.h"
#include "support/TestSupport.h"

namespace {

using mv::Colour;
using mv::Rgb;
using mv::TForm;

// SetUp fixes the screen at 1024 x 768 before InitScreenMetrics, so every grid-to-pixel conversion
// below uses the 1.6 scale. It also sets the first two colour schemes. TearDown passes an empty
// size to SetScreenSizeForTests.
class StdProc1Test : public mvtest::AppFixture {
protected:
    void SetUp() override {
        AppFixture::SetUp();
        mv::SetScreenSizeForTests({1024, 768});
        mv::InitScreenMetrics();
        mv::App().ColorSchemes[0] = {mv::kSilver, 1, mv::kBlack};
        mv::App().ColorSchemes[1] = {Rgb(250, 210, 172), 1, mv::kBlack};
    }
    void TearDown() override {
        mv::SetScreenSizeForTests({});
        AppFixture::TearDown();
    }
    // Both helpers mask off alpha so comparisons look at colour only. Pixels that should stay
    // unpainted are checked through qAlpha instead.
    static QRgb at(const QImage& image, int x, int y) { return image.pixel(x, y) & 0xFFFFFF; }
    static QRgb rgb(Colour c) { return mv::ToQColor(c).rgb() & 0xFFFFFF; }
};

TEST_F(StdProc1Test, CentreWindowCentresOrMovesThenShowsAndClearsTheFlag) {
    struct Case {
        const char* name;
        int mode, x, y;
        int alwaysOnTop;
        QPoint expected;
    };
    // Mode 1 expects half the screen minus half the form, plus 2 in x: 512 - 100 + 2 = 414 and 384
    // - 50 = 334. The other modes place the form at x, y unchanged.
    const Case cases[] = {
        {"mode 1 centres on the screen, 2 pixels right", 1, 0, 0, 0, {1024 / 2 - 100 + 2, 768 / 2 - 50}},
        {"other modes move to x, y", 0, 33, 44, 0, {33, 44}},
        {"always on top makes it topmost", 2, 5, 6, 1, {5, 6}},
    };
    for (const Case& c : cases) {
        TForm form;
        form.EnsureLoaded();
        form.resize(200, 100);
        mv::App().Settings.AlwaysOnTop = c.alwaysOnTop;
        // CentreNextDialog is set to 1 before each call, so seeing 0 afterwards shows that
        // CentreWindow cleared it in every mode.
        mv::App().CentreNextDialog = 1;
        mv::CentreWindow(form, c.mode, c.x, c.y);
        EXPECT_EQ(form.pos(), c.expected) << c.name;
        EXPECT_EQ(form.size(), QSize(200, 100)) << c.name;
        EXPECT_TRUE(form.isVisible()) << c.name;
        EXPECT_EQ(form.Topmost(), c.alwaysOnTop == 1) << c.name;
        EXPECT_EQ(mv::App().CentreNextDialog, 0) << c.name;
    }
}

TEST_F(StdProc1Test, DisableOtherFormsKeepsTheFormsOfTheSameDialog) {
    TForm list, listPopup, editor, unloaded;
    for (TForm* f : {&list, &listPopup, &editor}) f->EnsureLoaded();
    // Forms are grouped by Tag. listPopup shares list's tag "8" and stays enabled, while editor's
    // tag "11" is disabled. The form tagged "13" never had EnsureLoaded called.
    list.Tag = "8";
    listPopup.Tag = "8";
    editor.Tag = "11";
    unloaded.Tag = "13";
    mv::DisableOtherForms(list);
    EXPECT_TRUE(list.isEnabled());
    EXPECT_TRUE(listPopup.isEnabled());
    EXPECT_FALSE(editor.isEnabled());
    EXPECT_TRUE(unloaded.isEnabled()) << "a form that is not loaded is left alone";
    mv::EnableAllForms();
    EXPECT_TRUE(editor.isEnabled());
}

TEST_F(StdProc1Test, ElementExistsOnlyForLoadedElements) {
    TForm form;
    mv::CreateControl(form, {.Kind = mv::ControlKind::Label1, .Index = 2, .Left = 1, .Top = 1, .Width = 10, .Height = 10,
                             .Text = "x", .FontName = "ARIAL", .FontSize = 8});
    mv::CreateControl(form, {.Kind = mv::ControlKind::Line1, .Index = 1, .Left = 1, .Top = 1, .Width = 10, .Height = 1});
    // CreateControl filled only index 2 of Label1, index 1 of Line1 and index 1 of Timer1. Each
    // Exists check must be false for any index that was never created.
    EXPECT_TRUE(mv::ElementExists(form.Label1[2]));
    EXPECT_FALSE(mv::ElementExists(form.Label1[3]));
    EXPECT_TRUE(mv::LineExists(form.Line1[1]));
    EXPECT_FALSE(mv::LineExists(form.Line1[2]));
    TForm timers(TForm::Kind::Timers);
    mv::CreateControl(timers, {.Kind = mv::ControlKind::Timer1, .Index = 1});
    EXPECT_TRUE(mv::TimerExists(timers.Timer1[1]));
    EXPECT_FALSE(mv::TimerExists(timers.Timer1[2]));
}

TEST_F(StdProc1Test, DrawEtchedLineDrawsADarkAndALightLine) {
    struct Case {
        const char* name;
        double x1, y1, x2, y2;
        bool drawn;
        QLine dark, light;  // pixels on the 1.6 grid
    };
    // Grid units scale by 1.6. In the horizontal case x 10 gives 16, y 35 gives 56, and x2 630
    // gives 1008, so y2 0 draws along y1 from x1 to x2. The light line at y 36 gives 57.6, rounded
    // to 58. In the vertical case x 100 gives 160, and y 20 to 60 gives 32 to 96.
    const Case cases[] = {
        {"y2 0: horizontal, light one unit lower", 10, 35, 630, 0, true, {16, 56, 1008, 56}, {16, 58, 1008, 58}},
        {"x2 0: vertical, light one unit right", 100, 20, 0, 60, true, {160, 32, 160, 96}, {162, 32, 162, 96}},
        {"both non-zero: nothing", 10, 20, 30, 40, false, {}, {}},
    };
    // index grows only after a drawn case, so the two drawn pairs use indexes 1 and 2. The undrawn
    // case must leave both Line4 and Line5 empty at its index.
    int index = 1;
    for (const Case& c : cases) {
        TForm form;
        mv::DrawEtchedLine(form, index, c.x1, c.y1, c.x2, c.y2);
        const auto* dark = form.Line4[index];
        const auto* light = form.Line5[index];
        ASSERT_EQ(dark != nullptr, c.drawn) << c.name;
        ASSERT_EQ(light != nullptr, c.drawn) << c.name;
        if (!c.drawn) continue;
        EXPECT_EQ(QLine(dark->X1(), dark->Y1(), dark->X2(), dark->Y2()), c.dark) << c.name;
        EXPECT_EQ(QLine(light->X1(), light->Y1(), light->X2(), light->Y2()), c.light) << c.name;
        EXPECT_EQ(dark->Color(), Rgb(90, 90, 90));
        EXPECT_EQ(light->Color(), Rgb(222, 222, 222));
        EXPECT_EQ(dark->LineWidth(), 1);
        EXPECT_EQ(light->LineWidth(), 1);
        ++index;
    }
}

TEST_F(StdProc1Test, FillRectPaintsTheScaledRectangleOnFormsAndPictureBoxes) {
    TForm form;
    mv::PlaceForm(form, 0, 0, 100, 100);
    // The rectangle at 10,10 of size 5 x 5 units covers pixels 16 to 23, since 10 x 1.6 = 16 and
    // 15 x 1.6 = 24 is excluded. Pixel 24 must keep zero alpha.
    mv::FillRect(form, 10, 10, 5, 5, Rgb(10, 200, 30));
    EXPECT_EQ(at(form.Canvas(), 16, 16), qRgb(10, 200, 30) & 0xFFFFFF);
    EXPECT_EQ(at(form.Canvas(), 23, 23), qRgb(10, 200, 30) & 0xFFFFFF);
    EXPECT_EQ(qAlpha(form.Canvas().pixel(24, 24)), 0) << "outside the rectangle nothing is painted";

    mv::CreateControl(form, {.Kind = mv::ControlKind::Picture1, .Index = 1, .Width = 20, .Height = 20,
                             .BackColor = mv::kWhite});
    // A 20 x 20 unit picture box is 32 pixels square. Filling 10 units paints pixels 0 to 15, so
    // pixel 16 keeps the white back colour.
    mv::FillRect(*form.Picture1[1], 0, 0, 10, 10, Rgb(1, 2, 3));
    EXPECT_EQ(at(form.Picture1[1]->Canvas(), 0, 0), qRgb(1, 2, 3) & 0xFFFFFF);
    EXPECT_EQ(at(form.Picture1[1]->Canvas(), 16, 16), rgb(mv::kWhite));
}

TEST_F(StdProc1Test, PaintSkinPictureLetsWhitePartsShowTheForm) {
    TForm form;
    const Colour back = Rgb(250, 210, 172);
    form.SetBackColor(back);
    mv::PlaceForm(form, 0, 0, 200, 100);
    const QImage& logo = mv::SkinForm().Image1(mv::SkinLogo);
    ASSERT_EQ(logo.size(), QSize(111, 38));
    // The picture is copied at its own pixel size, not scaled. Its 111 columns start at pixel 8,
    // and the column just after it stays unpainted.
    mv::PaintSkinPicture(form, logo, 5, 10, 111, 38);
    const QImage& canvas = form.Canvas();
    const int ox = 8, oy = 16;  // 5 and 10 grid units
    int dark = 0;
    for (int y = 0; y < 38; ++y)
        for (int x = 0; x < 111; ++x) {
            const QRgb picture = logo.pixel(x, y);
            ASSERT_EQ(qAlpha(picture), 255) << "the logo is opaque, on white";
            // White parts leave the form's colour; the rest is ANDed with it.
            const QRgb shown = at(canvas, ox + x, oy + y);
            ASSERT_EQ(shown, picture & rgb(back)) << x << "," << y;
            // Counting pixels with red under 80 shows that real ink appears. A fully white logo
            // would pass the AND check and still leave only the back colour.
            if (qRed(shown) < 80) ++dark;
        }
    EXPECT_GT(dark, 100) << "the logo's ink shows";
    EXPECT_EQ(qAlpha(canvas.pixel(ox + 111, oy)), 0) << "nothing beyond the picture";
}

TEST_F(StdProc1Test, PaintBandBackgroundTilesTenRowsOfTheStrip) {
    TForm form;
    // Bands of ten rows start at y = 1 and repeat every 10 pixels. Canvas row y + r, sampled at x
    // 80, must match strip column 270 at row 1 + r. The row < height guard stops the last band at
    // pixel 31.
    mv::PlaceForm(form, 0, 0, 100, 20);  // 160 x 32 pixels
    mv::PaintBandBackground(form, 100, 20, mv::SkinStrip);
    const QImage& strip = mv::SkinForm().Image1(mv::SkinStrip);
    const QImage& canvas = form.Canvas();
    for (int y : {1, 11, 21, 31})
        for (int row = 0; row < 10 && y + row < canvas.height(); ++row)
            ASSERT_EQ(at(canvas, 80, y + row), at(strip, 270, 1 + row)) << "band at " << y << " row " << row;
    EXPECT_EQ(qAlpha(canvas.pixel(80, 0)), 0) << "the first band starts at y = 1";
    // A picture number without a picture paints nothing.
    TForm other;
    mv::PlaceForm(other, 0, 0, 100, 20);
    mv::PaintBandBackground(other, 100, 20, 9);
    EXPECT_EQ(qAlpha(other.Canvas().pixel(80, 5)), 0);
}

TEST_F(StdProc1Test, ReadPixelsGivesBlueGreenRedRowsTopFirst) {
    TForm form;
    mv::CreateControl(form, {.Kind = mv::ControlKind::Picture1, .Index = 1, .Width = 10, .Height = 10,
                             .BackColor = Rgb(10, 20, 30)});
    auto* box = form.Picture1[1];
    box->Canvas().setPixel(3, 1, qRgb(200, 100, 50));
    // A 10 x 10 unit box is 16 x 16 pixels. Reading 20 wide by 2 rows gives 40 values, with row 1
    // starting at index 20. Red 200, green 100, blue 50 packs as 0xC86432. A width of 0 gives an
    // empty result.
    const auto pixels = mv::ReadPixels(*box, 20, 2);
    ASSERT_EQ(pixels.size(), 40u);
    EXPECT_EQ(pixels[0], 0x000A141Eu) << "red in the third byte, blue in the first";
    EXPECT_EQ(pixels[20 + 3], 0x00C86432u);
    EXPECT_EQ(pixels[19], 0u) << "beyond the 16-pixel picture";
    EXPECT_TRUE(mv::ReadPixels(*box, 0, 5).empty());
}

TEST_F(StdProc1Test, ListFontsFillsAtMost750ShortNames) {
    // The list is cleared first so the first call fills it from scratch. A second call on a full
    // list must still leave at most 750 names. It is cleared again at the end so later tests start
    // with an empty list.
    mv::FontList().clear();
    mv::ListFonts();
    const QStringList first = mv::FontList();
    ASSERT_FALSE(first.isEmpty());
    EXPECT_TRUE(first.contains("Liberation Sans"));
    for (const QString& name : first) EXPECT_LE(name.size(), 32);
    mv::ListFonts();
    EXPECT_LE(mv::FontList().size(), 750);
    mv::FontList().clear();
}

TEST_F(StdProc1Test, WaitMillisecondsWaitsInStepsOfElevenMilliseconds) {
    struct Case {
        int ms;
        qint64 waited;
    };
    // With the fake clock the wait is the nearest whole number of 11 ms steps. 120 / 11 is about
    // 10.9, so 10 steps make 110. 18 / 11 is about 1.6, so 2 steps make 22. 5 / 11 is about 0.45,
    // so no step is taken.
    const Case cases[] = {{120, 110}, {5, 0}, {18, 22}, {0, 0}};
    for (const Case& c : cases) {
        const qint64 before = clock().TickCount();
        mv::WaitMilliseconds(c.ms);
        EXPECT_EQ(clock().TickCount() - before, c.waited) << c.ms << " ms";
    }
    // Pending events are handled while waiting.
    bool ran = false;
    // A zero-delay timer only runs when events are processed, so `ran` being true shows the wait
    // handled pending events.
    QTimer::singleShot(0, [&] { ran = true; });
    mv::WaitMilliseconds(24);
    EXPECT_TRUE(ran);
}

TEST_F(StdProc1Test, FitCaptionShortensWithDotsAndMovesTheCaptionToTheTooltip) {
    TForm form;
    mv::CreateControl(form, {.Kind = mv::ControlKind::Label1, .Index = 1, .Width = 50, .Height = 10, .FontName = "ARIAL",
                             .FontSize = 8});
    // The fit target is the label's 80 pixels less the margin argument 4, so 76 pixels. The text
    // is measured in the font passed to FitCaption, which the width helper repeats.
    auto* label = form.Label1[1];  // 80 pixels wide
    auto width = [&](const QString& t) { return mv::MeasureTextWidth(form, t, "ARIAL", 10, ""); };

    label->SetCaption("Short");
    label->setToolTip("old");
    // A caption that already fits is kept, and its old tooltip is cleared.
    mv::FitCaption(form, *label, "ARIAL", 10, "", 4);
    EXPECT_EQ(label->Caption(), "Short");
    EXPECT_TRUE(label->toolTip().isEmpty());

    const QString caption = "Quarterly Expense Report Of All Ledgers ";
    label->SetCaption(caption);
    mv::FitCaption(form, *label, "ARIAL", 10, "", 4);
    const QString shown = label->Caption();
    ASSERT_TRUE(shown.endsWith("..")) << shown.toStdString();
    EXPECT_LT(width(shown), 76);
    const QString kept = shown.chopped(2);
    EXPECT_TRUE(caption.startsWith(kept));
    EXPECT_GE(width(caption.left(kept.size() + 1) + ".."), 76) << "the shortest prefix reaching the width, less one";
    // The tooltip gets the whole uncut caption with one space added in front.
    EXPECT_EQ(label->toolTip(), " Quarterly Expense Report Of All Ledgers ");

    label->SetCaption("WWWWWWWWWWWW");
    // A margin of 70 leaves a target of only 10 pixels, too narrow for even a short cut with dots.
    mv::FitCaption(form, *label, "ARIAL", 10, "", 70);  // room for hardly anything
    EXPECT_EQ(label->Caption(), "W") << "below three characters only the first is kept";
}

// ---- the progress window --------------------------------------------------------

TEST_F(StdProc1Test, ProgressWindowIsShownOnlyAfterTheDelay) {
    mv::ProgLinkClass link;
    link.LoadProgLink("Purging Template Data", 240, 200);
    TForm* form = link.Form();
    ASSERT_NE(form, nullptr);
    EXPECT_FALSE(form->isVisible()) << "prepared, not shown";
    // In pixels, 320 - 120 - 60 = 140 units and 240 - 100 = 140 units both become 224. The size of
    // 240 x 55 units becomes 384 x 88.
    EXPECT_EQ(form->geometry(), QRect(224, 224, 384, 88)) << "320 - 120 - 60, 240 - 100, 240 x 55 grid units";
    EXPECT_EQ(form->Label1[1]->Caption(), "Purging Template Data");
    EXPECT_EQ(form->Label1[1]->ForeColor(), Rgb(255, 255, 0));
    EXPECT_EQ(form->Label1[1]->BackColor(), Rgb(140, 0, 0));
    EXPECT_EQ(form->Shape1[1]->BorderColor(), Rgb(140, 0, 0));
    EXPECT_EQ(form->BackColor(), Rgb(173, 190, 132));

    // The window appears only when more than 500 ms have passed since loading. At 300 and 500 ms
    // it stays hidden, and at 501 ms it shows. After that, each call updates the second label.
    clock().Advance(300);
    link.ShowProgLink(500, "Line 1");
    EXPECT_FALSE(link.Shown());
    clock().Advance(200);
    link.ShowProgLink(500, "Line 2");
    EXPECT_FALSE(link.Shown()) << "exactly the delay is not more than it";
    clock().Advance(1);
    link.ShowProgLink(500, "Line 3");
    EXPECT_TRUE(link.Shown());
    EXPECT_TRUE(form->isVisible());
    EXPECT_EQ(form->Label1[2]->Caption(), "Line 3");
    link.ShowProgLink(500, "Line 4");
    EXPECT_EQ(form->Label1[2]->Caption(), "Line 4");
    mvtest::SaveScreenshot(form, "proglink");
    // Unloading releases the form, so Form() returns null afterwards.
    link.UnLoadProgLink();
    EXPECT_EQ(link.Form(), nullptr);
}

TEST_F(StdProc1Test, ProgressWindowOfAnOperationThatEndsBeforeTheDelayIsNeverShown) {
    bool everShown = false;
    {
        mv::ProgLinkClass link;
        link.LoadProgLink("Purging Template Data", 240, 200);
        QPointer<TForm> form = link.Form();
        // Ten steps of 40 ms reach only 400 ms, which is under the 500 ms delay, so the form must
        // never become visible. QPointer turns null only when the form object has been destroyed.
        for (int step = 0; step < 10; ++step) {
            clock().Advance(40);
            link.ShowProgLink(500, QString("Record %1").arg(step));
            everShown = everShown || form->isVisible();
        }
        link.UnLoadProgLink();
        EXPECT_TRUE(form.isNull()) << "the form is released";
    }
    EXPECT_FALSE(everShown);
}

}  // namespace
