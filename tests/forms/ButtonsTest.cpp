// Skinned buttons: picture buttons painted on their persistent image with the
// cached gradient strip, label buttons built from four pieces, and the
// pictures and icons they carry. Presses are real mouse events.
#include <QTest>

#include "forms/ButtonProc.h"
#include "base/Colours.h"
#include "base/EventCodes.h"
#include "forms/PictureButton.h"
#include "forms/Router.h"
#include "forms/RunControlProc.h"
#include "forms/SkinForm.h"
#include "forms/StdProc1.h"
#include "forms/TForm.h"
#include "support/TestSupport.h"

namespace {

using mv::Colour;
using mv::Rgb;
using mv::TForm;

// The dialog number put in form.Tag, under which RegisterDialog routes the form's events to a
// test's handler; TearDown unregisters it, so a handler that captured one test's locals is gone
// before the next test runs.
constexpr int kDialog = 24;
// Scheme 1's base colour, used both as a button base and as a form's back colour; its red is well
// above its blue (250 against 172), which the screenshot test relies on to call a face warm.
constexpr Colour kScheme1 = Rgb(250, 210, 172);

// Start-up's colour schemes and a 1024 x 768 screen (scale 1.6).
class ButtonsTest : public mvtest::AppFixture {
protected:
    // Each test starts on a 1024 x 768 screen with scheme 0 silver and scheme 1 warm, both with
    // black text; the dark-pixel search in Ink depends on that black.
    void SetUp() override {
        AppFixture::SetUp();
        // The screen size has to be set before InitScreenMetrics so the metrics are computed from
        // it.
        mv::SetScreenSizeForTests({1024, 768});
        mv::InitScreenMetrics();
        auto& app = mv::App();
        app.ColorSchemes[0] = {mv::kSilver, 1, mv::kBlack};
        app.ColorSchemes[1] = {kScheme1, 1, mv::kBlack};
        // Without this tag the form's control events would not reach the handler a test registers
        // under kDialog.
        form.Tag = QString::number(kDialog);
    }
    void TearDown() override {
        // The test screen size is put back so a later test, including one that changes it in a
        // loop, does not inherit it.
        mv::UnregisterDialog(kDialog);
        mv::SetScreenSizeForTests({});
        AppFixture::TearDown();
    }
    // A picture button of kind 29 at grid (left, top), 60 x 16, caption "OK".
    mv::MPicture* pictureButton(int index, double left = 10, double top = 10, double width = 60,
                                const QString& caption = "OK") {
        // Sizes are in grid units and scaled by the screen metrics: at 1.6 a width of 60 gives
        // qRound(96.0) = 96 pixels and the height of 16 gives qRound(25.6) = 26, as the screenshot
        // test checks.
        mv::CreateControl(form, {.Kind = mv::ControlKind::MVButPicture1, .Index = index, .Left = left, .Top = top,
                                 .Width = width, .Height = 16, .Text = caption, .BackColor = kScheme1,
                                 .FontName = "MS SANS SERIF", .FontSize = 8, .Alignment = 2, .FontStyle = "1"});
        return form.MVButPicture1[index];
    }
    // Forwards to DrawPictureButton with the button's own slot index and the form. The defaults
    // are one shadow row (no band), rerender 1 (build a new gradient strip), no icon and noCaption
    // 1, so by default the face carries no text and whole rows can be compared pixel for pixel.
    void draw(mv::MPicture* b, Colour base, const char* state, int shadowRows = 1, int rerender = 1,
              int icon = 0, int noCaption = 1) {
        mv::DrawPictureButton(b, base, state, shadowRows, rerender, b->Slot().index, form, 1, icon, noCaption);
    }
    // The alpha byte is masked off so that results compare directly with 0u for black and with
    // rgb().
    static QRgb at(mv::MPicture* b, int x, int y) { return b->Canvas().pixel(x, y) & 0xFFFFFF; }
    // Where a dark caption is drawn on a picture button, inside its edges.
    static QRect Ink(mv::MPicture* b) {
        // Gathers the union of every pixel whose red is below 90, staying two pixels inside the
        // edges so that the black edges of a pressed button are never counted. An empty result
        // means no caption was drawn, and its centre is compared with the button's centre.
        QRect ink;
        for (int y = 2; y < b->height() - 2; ++y)
            for (int x = 2; x < b->width() - 2; ++x)
                if (qRed(b->Canvas().pixel(x, y)) < 90) ink |= QRect(x, y, 1, 1);
        return ink;
    }
    // Gives a Colour in the same alpha-free form that at() returns.
    static QRgb rgb(Colour c) { return mv::ToQColor(c).rgb() & 0xFFFFFF; }
    TForm form;
};

// ---- picture buttons ----------------------------------------------------------

TEST_F(ButtonsTest, PictureButtonDownThenUpGetsLeftEdgeBackAndFaceRepainted) {
    auto* b = pictureButton(1);
    const int w = b->width(), h = b->height(), mid = h / 2;
    // The edge follows the current scheme (0, silver), not the base colour passed to draw, so it
    // is computed from silver even though every draw below uses kScheme1.
    const QRgb edge = rgb(mv::ContrastColor(mv::kSilver));  // the current scheme is 0
    draw(b, kScheme1, "UP");
    // Sampled at x = 1 while raised. It must not be black, otherwise the pressed and released
    // checks at x = 1 could not tell the two states apart.
    const QRgb face = at(b, 1, mid);
    ASSERT_NE(face, 0u);

    draw(b, kScheme1, "DOWN");
    EXPECT_EQ(at(b, 0, mid), 0u);
    EXPECT_EQ(at(b, 1, mid), 0u) << "pressed: the left edge is two pixels wide";
    EXPECT_EQ(at(b, w / 2, 1), 0u) << "pressed: the top edge is two pixels high";

    // Drawing UP after DOWN has to repaint the face at x = 1 as well, not only the edges;
    // otherwise the second pixel of the pressed edge would stay black.
    draw(b, kScheme1, "UP");
    EXPECT_EQ(at(b, 0, mid), edge) << "released: the edge is back at x = 0";
    EXPECT_EQ(at(b, 1, mid), face) << "released: the face covers x = 1 again";
    EXPECT_EQ(at(b, w - 1, mid), edge);
    EXPECT_EQ(at(b, w / 2, h - 1), edge);
}

// Only the interior, two pixels in from every side, is compared, since that is where the pressed
// edges end; pressing twice must neither shift nor darken the face.
TEST_F(ButtonsTest, PictureButtonDrawnDownTwiceKeepsItsFace) {
    auto* b = pictureButton(1);
    draw(b, kScheme1, "UP");
    const QImage raised = b->Canvas().copy();
    draw(b, kScheme1, "DOWN");
    draw(b, kScheme1, "DOWN");
    const QImage& pressed = b->Canvas();
    for (int y = 2; y < b->height() - 2; ++y)
        for (int x = 2; x < b->width() - 2; ++x)
            ASSERT_EQ(pressed.pixel(x, y), raised.pixel(x, y)) << "face changed at " << x << "," << y;
}

TEST_F(ButtonsTest, ShadowRowsSetTheDarkerBandAtTheBottomOfTheStrip) {
    struct Case {
        const char* name;
        int shadowRows;
        int bandRows;
    };
    // The table gives the rule: a value of 1 gives no band, zero or a negative counts as 10,
    // values above 22 are capped at 22, and a count of n gives n - 1 band rows, so 5 gives 4 rows
    // and 30 gives 21.
    const Case cases[] = {
        {"1 gives no band", 1, 0},
        {"0 counts as 10", 0, 9},
        {"negative counts as 10", -4, 9},
        {"30 counts as 22", 30, 21},
        {"5 gives 4 rows", 5, 4},
    };
    auto* b = pictureButton(1, 10, 10, 60);
    // The strip is as tall as the button, so making it 40 pixels high makes every band size
    // measurable, as the 1 x 40 size check confirms.
    b->resize(b->width(), 40);
    for (const Case& c : cases) {
        draw(b, kScheme1, "UP", c.shadowRows, 1);
        // Drawing with rerender 1 leaves the new strip in the gradient cache form's first picture
        // slot, tagged "1".
        const QImage& strip = mv::GradientCacheForm().Picture1[0].Picture;
        ASSERT_EQ(strip.size(), QSize(1, 40)) << c.name;
        EXPECT_EQ(mv::GradientCacheForm().Picture1[0].Tag, "1");
        // The band starts 60 below the base colour; the main gradient only rises.
        int band = 0;
        // kScheme1's red is 250 and the main gradient only rises from it, so only band rows, which
        // start 60 lower (red about 190), fall below 245.
        for (int y = 0; y < strip.height(); ++y)
            if (qRed(strip.pixel(0, y)) < 245) ++band;
        EXPECT_EQ(band, c.bandRows) << c.name;
        // The counted rows must also be the last ones: with 5 shadow rows, rows 36 to 39 of the
        // 40.
        for (int y = strip.height() - c.bandRows; y < strip.height(); ++y)
            EXPECT_LT(qRed(strip.pixel(0, y)), 245) << c.name << ": the band is the bottom rows";
    }
}

// A draw with rerender 0 reuses whatever strip is cached, here the scheme one, even though the
// base is white; only a draw with rerender 1 follows the base colour.
TEST_F(ButtonsTest, RerenderZeroUsesTheCachedStripWhateverTheBaseColour) {
    auto* coloured = pictureButton(1, 10, 10);
    auto* white = pictureButton(2, 10, 40);
    draw(coloured, kScheme1, "UP", 1, 1);
    draw(white, mv::kWhite, "UP", 1, 0);
    const int mid = white->height() / 2;
    EXPECT_EQ(at(white, 10, mid), at(coloured, 10, mid)) << "the white button shows the scheme gradient";
    draw(white, mv::kWhite, "UP", 1, 1);
    EXPECT_NE(at(white, 10, mid), at(coloured, 10, mid)) << "a new rendering follows the base colour";
}

// A white base gives a face whose channels all lie between 230 and 251, checked everywhere inside
// the one-pixel edge.
TEST_F(ButtonsTest, WhiteBaseGivesANearWhiteFaceNeverAbove251) {
    auto* b = pictureButton(1);
    draw(b, mv::kWhite, "UP", 1, 1);
    const QImage& canvas = b->Canvas();
    for (int y = 1; y < b->height() - 1; ++y)
        for (int x = 1; x < b->width() - 1; ++x) {
            const QRgb p = canvas.pixel(x, y);
            ASSERT_LE(std::max({qRed(p), qGreen(p), qBlue(p)}), 251) << x << "," << y;
            ASSERT_GE(std::min({qRed(p), qGreen(p), qBlue(p)}), 230) << x << "," << y;
        }
}

// Icon 102 is combined with the face by bitwise AND, so the bitmap's white pixels leave the face
// as it was and only its darker pixels mark it.
TEST_F(ButtonsTest, Bitmap102IsCombinedByAndSoItsWhiteGroundLeavesTheFace) {
    auto* plain = pictureButton(1, 10, 10);
    auto* marked = pictureButton(2, 10, 40);
    draw(plain, kScheme1, "UP", 1, 1);
    draw(marked, kScheme1, "UP", 1, 1, 102);
    // Even sizes make the mark's origin exact: a 96 x 26 button gives ox = 43 and oy = 8, five
    // pixels left of and above the centre.
    ASSERT_EQ(marked->width() % 2, 0);
    ASSERT_EQ(marked->height() % 2, 0);
    const int ox = marked->width() / 2 - 5, oy = marked->height() / 2 - 5;
    const QImage bitmap = mv::ResourceBitmap(102);
    ASSERT_EQ(bitmap.size(), QSize(16, 16));
    int marks = 0;
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) {
            // Pixels on the last column or row belong to the edge, not the face, so they are
            // skipped.
            if (ox + x >= marked->width() - 1 || oy + y >= marked->height() - 1) continue;
            const QRgb expected = at(plain, ox + x, oy + y) & (bitmap.pixel(x, y) & 0xFFFFFF);
            ASSERT_EQ(at(marked, ox + x, oy + y), expected) << x << "," << y;
            // Counting the pixels the AND actually changed proves the bitmap is not all white;
            // more than 10 must differ.
            if (expected != at(plain, ox + x, oy + y)) ++marks;
        }
    EXPECT_GT(marks, 10) << "the mark shows on the face";
    // 101 is not among the program's bitmaps: nothing is combined.
    draw(marked, kScheme1, "UP", 1, 1, 101);
    EXPECT_EQ(marked->Canvas().copy(1, 1, 40, 20), plain->Canvas().copy(1, 1, 40, 20));
}

TEST_F(ButtonsTest, CaptionIsCentredInTheForeColourOfTheScheme) {
    // 100 grid units give a 160-pixel face. With noCaption 0 the ink must be centred within 2.5
    // pixels across and 3.5 down; with noCaption 1 no pixel inside may be that dark.
    auto* b = pictureButton(1, 10, 10, 100, "Accept");
    draw(b, kScheme1, "UP", 1, 1, 0, 0);
    const QRect ink = Ink(b);
    ASSERT_FALSE(ink.isEmpty()) << "the caption is drawn";
    EXPECT_NEAR(ink.center().x(), b->width() / 2.0, 2.5);
    EXPECT_NEAR(ink.center().y(), b->height() / 2.0, 3.5);

    draw(b, kScheme1, "UP", 1, 1, 0, 1);
    for (int y = 2; y < b->height() - 2; ++y)
        for (int x = 2; x < b->width() - 2; ++x) ASSERT_GE(qRed(b->Canvas().pixel(x, y)), 90) << "no caption";
}

// The handler records each routed code and repaints on down and up with rerender 0, reusing the
// strip cached by the first draw at 472. Real QTest events must give down, then up, then click, in
// that order.
TEST_F(ButtonsTest, DialogPaintsPictureButtonDownOnPressAndUpOnRelease) {
    std::vector<int> codes;
    mv::RegisterDialog(kDialog, [&](TForm& f, mv::FormEvent& e) {
        codes.push_back(e.EventCode);
        const auto& s = mv::App().Scheme();
        if (e.EventCode == mv::ev::MVButPicture1MouseDown)
            mv::DrawPictureButton(f.MVButPicture1[e.Index], kScheme1, "DOWN", s.ButtonStyle, 0, e.Index, f, 1, 0, 0);
        if (e.EventCode == mv::ev::MVButPicture1MouseUp)
            mv::DrawPictureButton(f.MVButPicture1[e.Index], kScheme1, "UP", s.ButtonStyle, 0, e.Index, f, 1, 0, 0);
    });
    mv::PlaceForm(form, 10, 10, 200, 100);
    form.show();
    auto* b = pictureButton(3);
    // This first draw with rerender 1 fills the gradient cache before the handler's rerender-0
    // draws read it.
    draw(b, kScheme1, "UP", 1, 1, 0, 0);
    const int mid = b->height() / 2;
    QTest::mousePress(b, Qt::LeftButton, {}, QPoint(20, mid));
    // The handler paints during the press, so the black edge is already there when mousePress
    // returns.
    EXPECT_EQ(at(b, 1, mid), 0u) << "sunken while pressed";
    QTest::mouseRelease(b, Qt::LeftButton, {}, QPoint(20, mid));
    EXPECT_NE(at(b, 1, mid), 0u) << "raised again";
    EXPECT_EQ(codes, (std::vector<int>{mv::ev::MVButPicture1MouseDown, mv::ev::MVButPicture1MouseUp,
                                       mv::ev::MVButPicture1Click}));
}

// ---- label buttons ------------------------------------------------------------

TEST_F(ButtonsTest, LabelButtonCaptionGetsABlankOnItsAlignedSide) {
    struct Case {
        const char* name;
        QString text;
        int alignment;
        QString shown;
        bool zeroWidth;
    };
    // Left alignment (0) puts a blank in front of the caption, right alignment (1) one after it,
    // and centring adds none. Empty or blank captions give a caption piece of zero width; any
    // other caption is 4 pixels narrower than its face.
    const Case cases[] = {
        {"left", "OK", 0, " OK", false},
        {"right", "OK", 1, "OK ", false},
        {"centred", "OK", 2, "OK", false},
        {"empty caption", "", 2, "", true},
        {"blank caption", "  ", 2, "  ", true},
    };
    // Each case gets its own index, so one button never replaces the previous one.
    int index = 1;
    for (const Case& c : cases) {
        mv::CreateButton(form, {.Set = mv::ButtonSet::Set1, .Index = index, .Left = 10, .Top = 10, .Width = 50,
                                .Height = 16, .Text = c.text, .BackColor = mv::kSilver, .FontName = "ARIAL",
                                .FontSize = 8, .Alignment = c.alignment, .FontStyle = "1"});
        const auto* caption = form.ButTextLabel1[index];
        ASSERT_NE(caption, nullptr) << c.name;
        EXPECT_EQ(caption->Caption(), c.shown) << c.name;
        EXPECT_EQ(caption->width() == 0, c.zeroWidth) << c.name;
        if (!c.zeroWidth) {
            EXPECT_EQ(caption->width(), form.ButLabel1[index]->width() - 4) << c.name;
        }
        ++index;
    }
}

TEST_F(ButtonsTest, LabelButtonCaptionStaysOnItsFaceOnEveryScreen) {
    // The caption must stay strictly inside the face at every screen size and alignment, and lose
    // at most 2 * (screen width / 640) + 4 pixels of width: 6 at 640, 8 at 1024 and 1920, 12 at
    // 2560.
    for (const QSize screen : {QSize(640, 480), QSize(1024, 768), QSize(1920, 1080), QSize(2560, 1440)}) {
        mv::SetScreenSizeForTests(screen);
        // Metrics are recomputed after each size change, and button 1 is rebuilt each time under
        // the new scale.
        mv::InitScreenMetrics();
        for (int alignment : {0, 1, 2}) {
            mv::CreateButton(form, {.Set = mv::ButtonSet::Set1, .Index = 1, .Left = 190, .Top = 10, .Width = 90,
                                    .Height = 16, .Text = "Amount", .BackColor = mv::kSilver, .FontName = "ARIAL",
                                    .FontSize = 8, .Alignment = alignment, .FontStyle = "1"});
            const QRect face = form.ButLabel1[1]->geometry(), caption = form.ButTextLabel1[1]->geometry();
            EXPECT_GT(caption.left(), face.left()) << screen.width() << " alignment " << alignment;
            EXPECT_LT(caption.right(), face.right()) << screen.width() << " alignment " << alignment
                                                     << ": inside the face's border";
            EXPECT_GE(caption.width(), face.width() - 2 * screen.width() / 640 - 4) << screen.width();
        }
    }
}

TEST_F(ButtonsTest, LabelButtonPiecesArePlacedOnTheScaledGrid) {
    // Grid positions scale by 1.6: a left of 10 gives 16 and a top of 14 gives qRound(22.4) = 22.
    // The frame shape sits one pixel inside the face, hence (17, 23, 24, 24).
    mv::CreateButton(form, {.Set = mv::ButtonSet::Set3, .Index = 1, .Left = 10, .Top = 14, .Width = 16, .Height = 16,
                            .BackColor = mv::kSilver, .FontName = "ARIAL", .FontSize = 8, .Alignment = 2,
                            .PictureNumber = 104, .PictureWidth = 26, .PictureHeight = 26});
    // A size of 2 x 2 is raised to the 3-unit minimum: 3 * 1.6 = 4.8, rounded to 5. A left of 100
    // gives 160.
    mv::CreateButton(form, {.Set = mv::ButtonSet::Set3, .Index = 2, .Left = 100, .Top = 14, .Width = 2, .Height = 2,
                            .BackColor = mv::kSilver, .FontName = "ARIAL", .FontSize = 8, .Alignment = 2,
                            .PictureNumber = 100, .PictureWidth = 26, .PictureHeight = 26});
    const auto* face = form.ButLabel3[1];
    ASSERT_NE(face, nullptr);
    EXPECT_EQ(face->geometry(), QRect(16, 22, 26, 26));
    EXPECT_EQ(face->BorderStyle(), 1);
    EXPECT_EQ(form.ButShape3[1]->geometry(), QRect(17, 23, 24, 24)) << "UP frame inside the face";
    EXPECT_EQ(form.ButShape3[1]->BorderColor(), mv::kWhite);
    EXPECT_EQ(form.ButShape3[1]->Shape(), mv::MShape::RoundedRectangle);
    const auto* picture = form.ButImage3[1];
    EXPECT_FALSE(picture->isHidden());
    EXPECT_EQ(picture->geometry(), QRect(16, 22, 26, 26));
    // Picture 104 loads a picture; SkinPicture(104) has the size of skin picture 4 in the size
    // test.
    EXPECT_FALSE(picture->Picture().isNull()) << "skin picture 4";

    EXPECT_EQ(form.ButLabel3[2]->geometry(), QRect(160, 22, 5, 5)) << "at least 3 units wide and high";
    EXPECT_TRUE(form.ButImage3[2]->isHidden()) << "100 means no picture";

    // Sets other than 31, 32, 33 build nothing.
    mv::CreateButton(form, {.Set = static_cast<mv::ButtonSet>(30), .Index = 3, .Left = 10, .Top = 10, .Width = 20,
                            .Height = 20, .Text = "x", .FontName = "ARIAL", .FontSize = 8, .Alignment = 2});
    EXPECT_FALSE(form.ButLabel1.Exists(3) || form.ButLabel3.Exists(3) || form.ButLabel4.Exists(3));
}

TEST_F(ButtonsTest, PressingSet31AndReleasingOutsideYields151Then53) {
    struct Case {
        const char* name;
        bool releaseInside;
        std::vector<int> codes;
    };
    // A press followed by a release outside the face yields ButtonDown then ButtonReleaseOutside;
    // a release inside yields ButtonDown then ButtonClick.
    const Case cases[] = {
        {"released outside", false, {mv::ev::ButtonDown, mv::ev::ButtonReleaseOutside}},
        {"released inside", true, {mv::ev::ButtonDown, mv::ev::ButtonClick}},
    };
    std::vector<int> codes;
    Colour frameWhilePressed = mv::kWhite;
    mv::RegisterDialog(kDialog, [&](TForm& f, mv::FormEvent& e) {
        codes.push_back(e.EventCode);
        // The frame colour is captured while ButtonDown is being routed; black there shows the
        // button was already drawn DOWN before the handler ran.
        if (e.EventCode == mv::ev::ButtonDown) frameWhilePressed = f.ButShape1[e.Index]->BorderColor();
    });
    mv::PlaceForm(form, 10, 10, 200, 100);
    form.show();
    mv::CreateButton(form, {.Set = mv::ButtonSet::Set1, .Index = 1, .Left = 10, .Top = 10, .Width = 40, .Height = 16,
                            .Text = "OK", .BackColor = mv::kSilver, .FontName = "ARIAL", .FontSize = 8, .Alignment = 2,
                            .FontStyle = "1"});
    for (const Case& c : cases) {
        codes.clear();
        auto* face = form.ButLabel1[1];
        auto* caption = form.ButTextLabel1[1];
        // The press goes to the caption piece, which lies on top of the face.
        QTest::mousePress(caption, Qt::LeftButton, {}, QPoint(3, 3));
        EXPECT_EQ(frameWhilePressed, mv::kBlack) << c.name << ": drawn DOWN before the press is routed";
        // The outside point is 40 pixels past the face's size in the caption's own coordinates,
        // beyond the face in both directions.
        const QPoint release = c.releaseInside ? QPoint(5, 5) : QPoint(face->width() + 40, face->height() + 40);
        QTest::mouseRelease(caption, Qt::LeftButton, {}, release);
        EXPECT_EQ(codes, c.codes) << c.name;
        // After either release the frame is white and ButtonPressed is 0, so the second case
        // starts from a released button.
        EXPECT_EQ(form.ButShape1[1]->BorderColor(), mv::kWhite) << c.name << ": UP again";
        EXPECT_EQ(mv::App().ButtonPressed, 0);
    }
}

TEST_F(ButtonsTest, CaptionVisibilityMoveAndUnloadActOnAllFourPieces) {
    mv::CreateButton(form, {.Set = mv::ButtonSet::Set1, .Index = 1, .Left = 10, .Top = 10, .Width = 40, .Height = 16,
                            .Text = "Old", .BackColor = mv::kSilver, .FontName = "ARIAL", .FontSize = 8,
                            .PictureNumber = 105, .PictureLeft = 2, .PictureTop = 2, .PictureWidth = 16,
                            .PictureHeight = 16});
    mv::CreateButton(form, {.Set = mv::ButtonSet::Set4, .Index = 1, .Left = 10, .Top = 40, .Width = 40, .Height = 16,
                            .Text = "Four", .BackColor = mv::kSilver, .FontName = "ARIAL", .FontSize = 8,
                            .Alignment = 2});
    // The form is shown because QWidget::isVisible is false for every child while its parent is
    // hidden.
    form.show();
    // The set is given here as a string; "31" reaches set 1's caption, while "99" changes no
    // caption, leaving even set 4's unchanged.
    mv::SetButtonCaption(form, 1, "31", "New");
    EXPECT_EQ(form.ButTextLabel1[1]->Caption(), "New");
    mv::SetButtonCaption(form, 1, "99", "Ignored");
    EXPECT_EQ(form.ButTextLabel4[1]->Caption(), "Four");

    mv::SetButtonVisible(form, 1, mv::ButtonSet::Set1, false);
    for (QWidget* w : std::initializer_list<QWidget*>{form.ButLabel1[1], form.ButTextLabel1[1], form.ButImage1[1],
                                                      form.ButShape1[1]})
        EXPECT_FALSE(w->isVisible());
    mv::SetButtonVisible(form, 1, mv::ButtonSet::Set1, true);
    EXPECT_TRUE(form.ButImage1[1]->isVisible());

    // MoveButton moves all four pieces of a set-1 button to the same x and leaves them visible;
    // the set-4 call leaves that button where it was.
    mv::MoveButton(form, 1, mv::ButtonSet::Set1, 200);
    for (QWidget* w : std::initializer_list<QWidget*>{form.ButLabel1[1], form.ButTextLabel1[1], form.ButImage1[1],
                                                      form.ButShape1[1]}) {
        EXPECT_EQ(w->x(), 200);
        EXPECT_TRUE(w->isVisible());
    }
    const int fourLeft = form.ButLabel4[1]->x();
    mv::MoveButton(form, 1, mv::ButtonSet::Set4, 300);
    EXPECT_EQ(form.ButLabel4[1]->x(), fourLeft) << "only set 31 moves";

    // UnloadButton removes set 1's four pieces from their collections and leaves a set-4 button in
    // place.
    mv::UnloadButton(form, 1, mv::ButtonSet::Set4);
    EXPECT_TRUE(form.ButLabel4.Exists(1)) << "only set 31 unloads";
    mv::UnloadButton(form, 1, mv::ButtonSet::Set1);
    EXPECT_FALSE(form.ButLabel1.Exists(1) || form.ButTextLabel1.Exists(1) || form.ButImage1.Exists(1) ||
                 form.ButShape1.Exists(1));
    mv::UnloadButton(form, 1, mv::ButtonSet::Set1);  // a second unload finds nothing and does nothing
}

// ---- pictures and icons -------------------------------------------------------

TEST_F(ButtonsTest, SkinPicturesBitmapAndIconsHaveTheirSizes) {
    // Skin pictures 0 to 6 have fixed sizes and picture 7 is null. SkinPicture(104) has picture
    // 4's 27 x 25, and numbers of 100 or less give no picture.
    const QSize sizes[] = {{363, 12}, {111, 38}, {601, 400}, {25, 27}, {27, 25}, {27, 25}, {21, 17}};
    for (int n = 0; n < 7; ++n) EXPECT_EQ(mv::SkinForm().Image1(n).size(), sizes[n]) << "picture " << n;
    EXPECT_TRUE(mv::SkinForm().Image1(7).isNull());
    EXPECT_EQ(mv::SkinPicture(104).size(), QSize(27, 25));
    EXPECT_TRUE(mv::SkinPicture(100).isNull()) << "100 and below mean no picture";
    EXPECT_EQ(mv::ResourceBitmap(102).size(), QSize(16, 16));
    EXPECT_TRUE(mv::ResourceBitmap(101).isNull());
    for (int icon : {103, 104, 105, 106, 107, 112, 113})
        EXPECT_EQ(mv::ResourceIconPixmap(icon).size(), QSize(16, 16)) << "icon " << icon;

    // Push buttons of kind 5 find their icons under the same numbers.
    mv::CreateControl(form, {.Kind = mv::ControlKind::Button2, .Index = 1, .Left = 10, .Top = 10, .Width = 20,
                             .Height = 20, .Text = "112", .BackColor = mv::kSilver, .FontName = "ARIAL", .FontSize = 8});
    // A kind-5 push button whose text is an icon number shows that icon and ends up with empty
    // text.
    EXPECT_FALSE(form.Button2[1]->icon().isNull());
    EXPECT_TRUE(form.Button2[1]->text().isEmpty());
}

// ---- a dialog's buttons, as the user sees them ----------------------------------

// A title bar and raised and pressed buttons on two bases, with captions and
// the 102 mark, and the logo painted on the form: each shows its size,
// caption, state and colours. A picture of them goes to build/screenshots/.
TEST_F(ButtonsTest, PictureButtonsShowTheirCaptionStateAndBase) {
    form.SetBackColor(kScheme1);
    // The form is 300 x 92 grid units; at 1.6 the title bar is 480 pixels wide and the logo drawn
    // at (190, 60) lands at (304, 96), where the scan below looks for it.
    mv::PlaceForm(form, 0, 0, 300, 92);
    const auto& s = mv::App().Scheme();
    // A title bar across the top, as dialogs build it.
    const Colour titleBase = Rgb(140, 166, 107);
    auto* title = pictureButton(1, 0, 0, 300, "Manage Event");
    // The title base is green-dominant (166 over 140 and 107), so its face sample must be greener
    // than it is red or blue.
    mv::DrawPictureButton(title, titleBase, "UP", s.ButtonStyle, 1, 1, form, 1, 0, 0);
    struct Button {
        int index;
        double left, top, width;
        const char* caption;
        Colour base;
        bool pressed;
        int icon;
    };
    const Button buttons[] = {
        {2, 10, 26, 60, "Accept", kScheme1, false, 0}, {3, 80, 26, 60, "Close", kScheme1, true, 0},
        {4, 150, 26, 40, "", kScheme1, false, 102},    {5, 200, 26, 40, "", kScheme1, true, 102},
        {6, 10, 52, 60, "Today", mv::kWhite, false, 0}, {7, 80, 52, 60, "Clear", mv::kWhite, true, 0},
        {8, 150, 52, 40, "", mv::kWhite, false, 102},
    };
    // Tracks the previous base so a new strip is rendered only when the base changes: the first
    // scheme button after the green title, and the first white one. Reusing the cache across bases
    // would paint white buttons with the scheme gradient.
    Colour last = titleBase;
    for (const Button& b : buttons) {
        auto* w = pictureButton(b.index, b.left, b.top, b.width, b.caption);
        // The face is painted UP first; a pressed one is then drawn DOWN over it.
        mv::DrawPictureButton(w, b.base, "UP", s.ButtonStyle, b.base != last, b.index, form, 1, b.icon, 0);
        // A pressed button is drawn DOWN over the UP face with rerender 0, so it uses the strip
        // just rendered or reused.
        if (b.pressed) mv::DrawPictureButton(w, b.base, "DOWN", s.ButtonStyle, 0, b.index, form, 1, b.icon, 0);
        last = b.base;
    }
    // The logo is painted at its own 111 x 38 size onto the form's canvas, not into a button.
    mv::PaintSkinPicture(form, mv::SkinForm().Image1(mv::SkinLogo), 190, 60, 111, 38);
    mvtest::SaveScreenshot(&form, "buttons_picture");

    // The title bar: as wide as the form, its caption centred on the green base.
    EXPECT_EQ(title->size(), QSize(480, 26));
    EXPECT_EQ(title->Tag, "Manage Event");
    const QRgb titleFace = at(title, 3, 13);
    EXPECT_GT(qGreen(titleFace), qRed(titleFace));
    EXPECT_GT(qGreen(titleFace), qBlue(titleFace));
    EXPECT_NEAR(Ink(title).center().x(), 240, 3);

    const QRgb edge = rgb(mv::ContrastColor(mv::kSilver));
    for (const Button& b : buttons) {
        SCOPED_TRACE(b.index);
        auto* w = form.MVButPicture1[b.index];
        // qRound(60 * 1.6) = 96 and qRound(40 * 1.6) = 64; every button is 26 high.
        EXPECT_EQ(w->size(), QSize(qRound(b.width * 1.6), 26));
        EXPECT_EQ(w->Tag, QString::fromLatin1(b.caption));
        const int mid = w->height() / 2;
        // Pressed: two black pixels on the left; raised: the contrast edge, then the face.
        EXPECT_EQ(at(w, 0, mid), b.pressed ? 0u : edge);
        EXPECT_EQ(at(w, 1, mid) == 0u, b.pressed);
        // The face follows its base: warm on the scheme colour, near white on white.
        const QRgb face = at(w, 4, 4);
        if (b.base == mv::kWhite) {
            EXPECT_GE(std::min({qRed(face), qGreen(face), qBlue(face)}), 230);
        } else {
            EXPECT_GT(qRed(face), qBlue(face) + 30);
        }
        // A caption in the middle, or the mark in the middle instead.
        const QRect ink = Ink(w);
        if (b.icon == 0) {
            ASSERT_FALSE(ink.isEmpty());
            EXPECT_NEAR(ink.center().x(), w->width() / 2.0, 3.5);
        } else {
            int marked = 0;
            for (int y = mid - 5; y < mid + 5; ++y)
                for (int x = w->width() / 2 - 5; x < w->width() / 2 + 5; ++x)
                    if (qRed(at(w, x, y)) + 60 < qRed(face)) ++marked;
            EXPECT_GT(marked, 5) << "the mark darkens the middle";
        }
    }
    // The logo lies on the form's own image, on the scheme colour.
    const QImage& canvas = form.Canvas();
    int logo = 0;
    // The scan covers the logo's 111 x 38 rectangle at (304, 96); any pixel that is not the scheme
    // colour is counted as logo.
    for (int y = 96; y < 96 + 38; ++y)
        for (int x = 304; x < 304 + 111 && x < canvas.width(); ++x)
            if ((canvas.pixel(x, y) & 0xFFFFFF) != rgb(kScheme1)) ++logo;
    EXPECT_GT(logo, 200);
}

// Label buttons with icons, captions aligned three ways, a picture beside a
// caption, and one pressed beside one raised: pieces, captions and frames as
// drawn. A picture of them goes to build/screenshots/.
TEST_F(ButtonsTest, LabelButtonsShowTheirPicturesCaptionsAndState) {
    form.SetBackColor(mv::kSilver);
    mv::PlaceForm(form, 0, 0, 220, 60);
    // Pictures 104 and 105 on 16 x 16 buttons give 26 x 26 faces with an empty caption.
    for (int i : {1, 2})
        mv::CreateButton(form, {.Set = mv::ButtonSet::Set1, .Index = i, .Left = i == 1 ? 10.0 : 30.0, .Top = 8,
                                .Width = 16, .Height = 16, .BackColor = mv::kSilver, .FontName = "ARIAL",
                                .FontSize = 8, .Alignment = 2, .PictureNumber = 103 + i, .PictureWidth = 26,
                                .PictureHeight = 26});
    // No alignment is given, and the caption still gets the left-aligned blank, " OK", as
    // alignment 0 does.
    mv::CreateButton(form, {.Set = mv::ButtonSet::Set1, .Index = 3, .Left = 52, .Top = 8, .Width = 50, .Height = 16,
                            .Text = "OK", .BackColor = mv::kSilver, .FontName = "ARIAL", .FontSize = 8,
                            .FontStyle = "1"});
    mv::CreateButton(form, {.Set = mv::ButtonSet::Set1, .Index = 4, .Left = 108, .Top = 8, .Width = 50, .Height = 16,
                            .Text = "Cancel", .BackColor = mv::kSilver, .FontName = "ARIAL", .FontSize = 8,
                            .Alignment = 2, .FontStyle = "1"});
    // Right-aligned, so the caption is "Print "; the picture's grid offset (3, 3) becomes
    // qRound(4.8) = 5 pixels from the face's corner.
    mv::CreateButton(form, {.Set = mv::ButtonSet::Set1, .Index = 5, .Left = 164, .Top = 8, .Width = 46, .Height = 16,
                            .Text = "Print", .BackColor = mv::kSilver, .FontName = "ARIAL", .FontSize = 8,
                            .Alignment = 1, .PictureNumber = 106, .PictureLeft = 3, .PictureTop = 3, .PictureWidth = 21,
                            .PictureHeight = 17});
    for (int i : {1, 2})
        mv::CreateButton(form, {.Set = mv::ButtonSet::Set3, .Index = i, .Left = i == 1 ? 10.0 : 80.0, .Top = 32,
                                .Width = 60, .Height = 16, .Text = i == 1 ? "Pressed" : "Raised", .BackColor = kScheme1,
                                .FontName = "ARIAL", .FontSize = 8, .Alignment = 2, .FontStyle = "1"});
    // Only set-3 button 1 is drawn DOWN, at its own pixel geometry; button 2 keeps its raised
    // white frame.
    const QRect pressed = form.ButLabel3[1]->geometry();
    mv::DrawButtonState(form, 1, mv::ButtonSet::Set3, "DOWN", pressed.x(), pressed.y(), pressed.width(),
                        pressed.height());
    form.show();
    mvtest::SaveScreenshot(&form, "buttons_label");
    // The grab taken after show is what the user sees; colourAt strips alpha to match rgb().
    const QImage shot = form.grab().toImage();
    const auto colourAt = [&](QPoint p) { return shot.pixel(p) & 0xFFFFFF; };

    // Icon buttons: square faces with their pictures on them.
    for (int i : {1, 2}) {
        SCOPED_TRACE(i);
        EXPECT_EQ(form.ButLabel1[i]->size(), QSize(26, 26));
        EXPECT_FALSE(form.ButImage1[i]->isHidden());
        EXPECT_FALSE(form.ButImage1[i]->Picture().isNull());
        EXPECT_TRUE(form.ButTextLabel1[i]->Caption().isEmpty());
    }
    // Captions with their blank on the aligned side; the picture left of "Print".
    EXPECT_EQ(form.ButTextLabel1[3]->Caption(), " OK");
    EXPECT_EQ(form.ButTextLabel1[4]->Caption(), "Cancel");
    EXPECT_EQ(form.ButTextLabel1[5]->Caption(), "Print ");
    EXPECT_EQ(form.ButTextLabel1[5]->Alignment(), 1);
    EXPECT_EQ(form.ButImage1[5]->geometry().topLeft(), form.ButLabel1[5]->geometry().topLeft() + QPoint(5, 5));
    for (int i : {3, 4, 5}) {
        SCOPED_TRACE(i);
        EXPECT_EQ(form.ButLabel1[i]->height(), 26);
        EXPECT_EQ(form.ButTextLabel1[i]->ForeColor(), mv::kBlack);
    }
    // Frames drawn inside the faces: black for the pressed button, white for the raised ones.
    for (const auto& [face, frame, colour] :
         {std::tuple{form.ButLabel3[1], form.ButShape3[1], mv::kBlack}, std::tuple{form.ButLabel3[2], form.ButShape3[2], mv::kWhite},
          std::tuple{form.ButLabel1[4], form.ButShape1[4], mv::kWhite}}) {
        EXPECT_EQ(frame->BorderColor(), colour);
        EXPECT_EQ(colourAt(QPoint(frame->geometry().center().x(), frame->y())), rgb(colour));
        EXPECT_EQ(face->BackColor(), face == form.ButLabel1[4] ? mv::kSilver : kScheme1);
    }
}

}  // namespace
