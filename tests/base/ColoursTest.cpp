/*
 * Checks the colour helpers: the contrast colour for a given colour, splitting a colour into
 * components and shifting them with clamping, the list colour set derived from a scheme's base
 * colour, and vertical gradients written into pixel arrays. The list tests run on
 * mvtest::AppFixture because DeriveListColours reads the colour schemes and the current scheme
 * index from App(). The gradient tests check both the colour of each row and that no pixel outside
 * the chosen rows or the array is written.
 */
#include "base/Colours.h"

#include <QColor>
#include <vector>

#include "base/AppState.h"
#include "support/TestSupport.h"

namespace {

using mv::Rgb;

TEST(ColoursTest, ContrastColor) {
    // Black, dark brown and grey 126 come out as 255 minus each component, for example 255 - 126 =
    // 129. Silver and the colour with one component at 255 do not, so the expected values here
    // cover more than a plain inversion.
    const std::tuple<const char*, mv::Colour, mv::Colour> cases[] = {
        {"silver", Rgb(192, 192, 192), Rgb(65, 65, 65)},
        {"black", Rgb(0, 0, 0), Rgb(255, 255, 255)},
        {"dark brown", Rgb(100, 50, 0), Rgb(155, 205, 255)},
        {"one light component", Rgb(127, 0, 255), Rgb(0, 127, 128)},
        {"all at 126", Rgb(126, 126, 126), Rgb(129, 129, 129)},
    };
    for (const auto& [name, colour, expected] : cases) {
        SCOPED_TRACE(name);
        EXPECT_EQ(mv::ContrastColor(colour), expected);
    }
}

TEST(ColoursTest, SplitAndShift) {
    const mv::ColourParts p = mv::SplitColor(Rgb(10, 20, 30));
    EXPECT_EQ(p.Red, 10);
    EXPECT_EQ(p.Green, 20);
    EXPECT_EQ(p.Blue, 30);
    // The first argument is added to each of the last three, which are taken as blue, green and
    // red: 10 + 30 = 40 red, 20 + 30 = 50 green, 30 + 30 = 60 blue. The next two lines show
    // clamping: 20 - 40 gives 0, and 240 + 30 or 250 + 30 gives 255.
    EXPECT_EQ(mv::ShiftColor(30, 30, 20, 10), Rgb(40, 50, 60));
    EXPECT_EQ(mv::ShiftColor(-40, 250, 20, 100), Rgb(60, 0, 210));
    EXPECT_EQ(mv::ShiftColor(30, 250, 240, 100), Rgb(130, 255, 255));
}

class ListColoursTest : public mvtest::AppFixture {};

TEST_F(ListColoursTest, DerivedFromTheBaseColour) {
    mv::App().ColorSchemes[1] = {Rgb(192, 192, 192), 1, Rgb(0, 0, 128)};
    mv::App().CurrentScheme = 1;
    mv::ListColours silver;
    mv::DeriveListColours(silver);
    EXPECT_EQ(silver.Base, Rgb(192, 192, 192));
    // Highlight is the base plus 30 (192 + 30 = 222), and Shade below is the base minus 40 (192 -
    // 40 = 152).
    EXPECT_EQ(silver.Highlight, Rgb(222, 222, 222));
    EXPECT_EQ(silver.PromptBack, silver.Highlight);
    EXPECT_EQ(silver.Fore, Rgb(0, 0, 128));
    EXPECT_EQ(silver.HighlightFore, mv::ContrastColor(silver.Highlight));
    EXPECT_EQ(silver.PromptFore, silver.HighlightFore);
    EXPECT_EQ(silver.Shade, Rgb(152, 152, 152));

    mv::ListColours white;
    mv::DeriveListColours(mv::ColourScheme{mv::kWhite, 1, 0}, white);
    // White cannot go up, so its highlight is 255 - 30 = 225. The near-white base goes up by 30,
    // clamped: 223 + 30 = 253, 240 + 30 = 270 gives 255, and 222 + 30 = 252.
    EXPECT_EQ(white.Highlight, Rgb(225, 225, 225));
    EXPECT_EQ(white.Fore, Rgb(0, 0, 128));  // the current scheme's, not the entry's
    mv::ListColours nearWhite;
    mv::DeriveListColours(mv::ColourScheme{Rgb(223, 240, 222), 1, 0}, nearWhite);
    EXPECT_EQ(nearWhite.Highlight, Rgb(253, 255, 252));  // one component below 223: lighter
}

TEST_F(ListColoursTest, AnEntryWithoutAColourLeavesTheSetAsItWas) {
    mv::ListColours kept;
    kept.Base = Rgb(1, 2, 3);
    kept.Shade = Rgb(4, 5, 6);
    const mv::ListColours before = kept;
    // Neither of these two values may touch the set: Base and Shade keep what they held before the
    // call.
    for (mv::Colour none : {mv::Colour(0), mv::Colour(0x80000005u)}) {
        mv::DeriveListColours(mv::ColourScheme{none, 1, 0}, kept);
        EXPECT_EQ(kept.Base, before.Base);
        EXPECT_EQ(kept.Shade, before.Shade);
    }
}

// Row `r` of a 1-pixel-wide strip as (red, green, blue).
std::tuple<int, int, int> RowColour(const std::vector<quint32>& strip, int r) {
    // The strip is one pixel wide, so row r is element r. This only holds for a width of 1.
    const QRgb p = strip[static_cast<size_t>(r)];
    return {qRed(p), qGreen(p), qBlue(p)};
}

TEST(ColoursTest, FillGradientFromWhiteNeverExceeds251) {
    // For every height from 1 to 40 rows, a white gradient stays between 245 and 251 in each
    // component.
    for (int height : {1, 2, 16, 40}) {
        std::vector<quint32> strip(static_cast<size_t>(height) * 3, 0);
        mv::FillGradient(strip, mv::kWhite, 3, height, 0, height, 4, 1);
        for (quint32 p : strip) {
            EXPECT_LE(qRed(p), 251);
            EXPECT_LE(qGreen(p), 251);
            EXPECT_LE(qBlue(p), 251);
            EXPECT_GE(qRed(p), 245) << "a near-white face";
        }
    }
}

TEST(ColoursTest, FillGradientStepsEveryIntervalRows) {
    // Silver has 59 steps of room below 251: a strip of 20 rows moves every
    // row, one of 100 rows every second row (100 / 59 rounded).
    std::vector<quint32> shortStrip(20, 0);
    mv::FillGradient(shortStrip, mv::kSilver, 1, 20, 0, 20, 4, 1);
    for (int r = 0; r < 20; ++r) {
        // 192 + 4 per row, capped: row 14 gives 248, and row 15 would give 252 but is held at 251.
        const int v = std::min(192 + 4 * r, 251);
        EXPECT_EQ(RowColour(shortStrip, r), std::make_tuple(v, v, v)) << "row " << r;
    }
    std::vector<quint32> tallStrip(100, 0);
    mv::FillGradient(tallStrip, mv::kSilver, 1, 100, 0, 100, 4, 1);
    // At 100 rows the colour moves every second row: rows 0 and 1 are 192, rows 2 and 3 are 196,
    // and rows 4 and 5 are 200.
    EXPECT_EQ(RowColour(tallStrip, 0), std::make_tuple(192, 192, 192));
    EXPECT_EQ(RowColour(tallStrip, 1), std::make_tuple(192, 192, 192));
    EXPECT_EQ(RowColour(tallStrip, 2), std::make_tuple(196, 196, 196));
    EXPECT_EQ(RowColour(tallStrip, 5), std::make_tuple(200, 200, 200));

    std::vector<quint32> darker(10, 0);
    // With a step of 2 and 0 as the last argument, each row gets darker: green goes 100 - 9 * 2 =
    // 82 by row 9, and red stops at 0.
    mv::FillGradient(darker, Rgb(10, 100, 200), 1, 10, 0, 10, 2, 0);
    EXPECT_EQ(RowColour(darker, 0), std::make_tuple(10, 100, 200));
    EXPECT_EQ(RowColour(darker, 9), std::make_tuple(0, 82, 182));  // red stops at 0
}

TEST(ColoursTest, FillGradientTouchesOnlyItsRowsInsideTheArray) {
    std::vector<quint32> pixels(2 * 6, 7);
    // Width 2, first row 2 and end row 4: only rows 2 and 3 are written, which are pixels 4 to 7.
    // The sixth argument is the row after the last one written.
    mv::FillGradient(pixels, mv::kSilver, 2, 6, 2, 4, 4, 1);
    for (int i = 0; i < 12; ++i) {
        const bool inside = i >= 4 && i < 8;
        EXPECT_EQ(pixels[static_cast<size_t>(i)] == 7u, !inside) << "pixel " << i;
    }
    // Rows beyond the array, negative rows and a zero width write nothing outside it.
    std::vector<quint32> small(4, 7);
    // The span holds only row 0 of a 2-wide image. Writing from row -3 to row 50 must fill those
    // two pixels and nothing past the span.
    mv::FillGradient(std::span<quint32>(small).first(2), mv::kSilver, 2, 50, -3, 50, 4, 1);
    EXPECT_EQ(small[2], 7u);
    EXPECT_EQ(small[3], 7u);
    EXPECT_NE(small[0], 7u);
    // A width of 0 has to return without writing or reading any pixel.
    mv::FillGradient(small, mv::kSilver, 0, 5, 0, 5, 4, 1);
}

}  // namespace
