// The window's shape: runs of opaque pixels, the whole rectangle when
// nothing is opaque (with at most three repeated applications), the
// navigation images blended with what lies beneath, normal mode.
#include <QPainter>

#include "core/CalendarFixture.h"
#include "core/CalendarEvent.h"
#include "core/CoreHooks.h"
#include "core/RegionRuns.h"

using namespace mv;
using mvtest::CalendarFixture;

namespace {

// An image from rows of characters: '.' see-through silver, ',' the 16-bit
// display's silver, anything else an opaque colour.
QImage Picture(const QStringList& rows) {
    QImage image(static_cast<int>(rows[0].size()), static_cast<int>(rows.size()), QImage::Format_RGB32);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QChar c = rows[y][x];
            image.setPixel(x, y, c == '.' ? qRgb(192, 192, 192) : c == ',' ? qRgb(198, 195, 198) : qRgb(10, 20, 30));
        }
    return image;
}

}  // namespace

TEST(OpaqueRuns, OneRectanglePerRunNeverTheLastColumn) {
    struct Case {
        const char* name;
        QStringList rows;
        std::vector<QRect> runs;
    };
    const Case cases[] = {
        {"a run between see-through pixels", {"..##.."}, {QRect(2, 0, 2, 1)}},
        {"the 16-bit silver is see-through too", {"#,#.#,"}, {QRect(0, 0, 1, 1), QRect(2, 0, 1, 1), QRect(4, 0, 1, 1)}},
        {"a run reaching the last column stops before it", {"..####"}, {QRect(2, 0, 3, 1)}},
        {"an opaque last column alone is no run", {".....#"}, {}},
        {"a fully opaque row", {"######"}, {QRect(0, 0, 5, 1)}},
        {"rows in order", {"#..#..", "......", ".##..."}, {QRect(0, 0, 1, 1), QRect(3, 0, 1, 1), QRect(1, 2, 2, 1)}},
        {"nothing opaque", {"......", ",,,,,,"}, {}},
        // Rows wider than the eight pixels read at a time: runs and gaps
        // across their bounds, and the rest of a row after the last eight.
        {"wide rows",
         {"..........##########,,,,,,,,,#", "#############################.",
          ".........#.........#........##"},
         {QRect(10, 0, 10, 1), QRect(0, 1, 29, 1), QRect(9, 2, 1, 1), QRect(19, 2, 1, 1), QRect(28, 2, 1, 1)}},
    };
    for (const Case& c : cases) EXPECT_EQ(OpaqueRuns(Picture(c.rows)), c.runs) << c.name;
}

TEST(OpaqueRuns, RegionIsTheRunsOrTheWholeWindow) {
    const QStringList rows{"..##..", "..##..", "..##..", "#....."};
    const std::vector<QRect> runs = OpaqueRuns(Picture(rows));
    const QRegion region = RegionFromRuns(runs, QSize(6, 4));
    QRegion expected;
    for (const QRect& r : runs) expected += r;
    EXPECT_EQ(region, expected);
    EXPECT_EQ(region.rectCount(), 2);  // equal rows make one band
    EXPECT_EQ(RegionFromRuns({}, QSize(6, 4)), QRegion(0, 0, 6, 5));
}

class WindowShapeTest : public CalendarFixture {
protected:
    void SetUp() override {
        CalendarFixture::SetUp();
        BuildCalendarWindow();
    }
    // Every stored object hidden but Today, which then stands alone, written
    // in the see-through colour: nothing opaque anywhere.
    static QByteArray SeeThroughJson(const char* name) {
        return QStringLiteral(R"({"name": "%1", "window": [100, 50, 260, 180],
            "labels": {"11": {"rect": [20, 20, 40, 16], "fore": "#c0c0c0"}}})").arg(name).toUtf8();
    }
    // The region the window's own image gives.
    QRegion ExpectedShape() {
        return RegionFromRuns(OpaqueRuns(Window().grab().toImage()), Window().size());
    }
    // A picture file: an arrow of `colour` on the see-through silver.
    QString ArrowFile(const QString& name, QColor colour) {
        QDir().mkpath(dataDir() + "IMAGES");
        QImage arrow(20, 10, QImage::Format_RGB32);
        arrow.fill(QColor(192, 192, 192));
        for (int y = 0; y < 10; ++y)
            for (int x = 0; x < 10 - std::abs(5 - y) * 2; ++x) arrow.setPixel(x, y, colour.rgb());
        const QString path = dataDir() + "IMAGES/" + name;
        EXPECT_TRUE(arrow.save(path, "BMP"));
        return path;
    }
};

TEST_F(WindowShapeTest, ShapeFollowsTheOpaquePixels) {
    UseTemplate(GridJson("Grid"));
    const QRegion mask = Window().Shape();
    EXPECT_FALSE(mask.isEmpty());
    EXPECT_EQ(mask, ExpectedShape());
    EXPECT_NE(mask, QRegion(Window().rect()));
    // The opaque Sunday heading is in the shape; the silver beside the month is not.
    EXPECT_TRUE(mask.contains(Label(obj::Sunday).geometry().center()));
    EXPECT_FALSE(mask.contains(QPoint(5, 5)));
    EXPECT_EQ(App().RegionRetries, 0);
}

TEST_F(WindowShapeTest, MonthChangeGivesTheShapeOfAFreshStartInThatMonth) {
    const struct {
        const char* name;
        const char* extra;
        QDate from, to;
    } cases[] = {
        {"four week rows to six", "", {2026, 2, 1}, {2026, 8, 1}},
        {"six week rows back to five", "", {2026, 8, 1}, {2026, 9, 1}},
        {"six week rows into the month of today", "", {2025, 11, 1}, {2026, 1, 1}},
        {"days arranged down the columns, a leap February to March", R"(, "arrangeWeekDays": 1)", {2024, 2, 1},
         {2024, 3, 1}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        App().ShownDate = c.to;
        UseTemplate(GridJson("Grid", c.extra));
        const QRegion fresh = Window().Shape();
        App().ShownDate = c.from;
        ApplyTemplate();
        ASSERT_NE(Window().Shape(), fresh);
        ShowMonthOf(c.to);
        EXPECT_EQ(Window().Shape(), fresh);
        EXPECT_EQ(Window().Shape(), ExpectedShape());
    }
}

TEST_F(WindowShapeTest, AllSeeThroughTemplateGivesTheRectangleAfterThreeRepeats) {
    const QByteArray json = SeeThroughJson("Nothing");
    const qint64 before = clock().TickCount();
    UseTemplate(json);
    EXPECT_EQ(App().RegionRetries, 3);
    EXPECT_EQ(clock().TickCount() - before, 3 * 500);  // three repeats, 500 ms apart
    EXPECT_EQ(Window().Shape(), QRegion(0, 0, Window().width(), Window().height() + 1));

    // Later applications repeat nothing.
    ApplyTemplate();
    EXPECT_EQ(App().RegionRetries, 3);
    EXPECT_EQ(clock().TickCount() - before, 3 * 500);
    EXPECT_EQ(Window().Shape(), QRegion(0, 0, Window().width(), Window().height() + 1));
}

TEST_F(WindowShapeTest, RepeatThatFindsPixelsKeepsItsShape) {
    // The capture is empty the first time only (here: the template gains its
    // objects before the repeat). The shape of the repeat is the one kept,
    // not the whole rectangle of the failed first try.
    App().TemplateLines = {MakeLocatedLine(1, 0, JoinFields(Fields(SeeThroughJson("Late"))))};
    App().CurrentTemplateIndex = 0;
    int applications = 0;
    TheCoreHooks().ClearUndoHistory = [&] {
        if (++applications == 2) App().TemplateLines[0] = MakeLocatedLine(1, 0, JoinFields(Fields(GridJson("Late"))));
    };
    ApplyTemplate();
    EXPECT_EQ(applications, 2);
    EXPECT_EQ(App().RegionRetries, 1);
    EXPECT_EQ(Window().Shape(), ExpectedShape());
    EXPECT_NE(Window().Shape(), QRegion(0, 0, Window().width(), Window().height() + 1));
}

TEST_F(WindowShapeTest, TransparentNavigationImageShowsWhatLiesBeneath) {
    const QString arrow = ArrowFile("prev.bmp", QColor(255, 255, 255));
    // The arrow over the opaque Sunday heading (dark grey 202020 behind it).
    UseTemplate(GridJson("Grid").replace(R"("labels": {)", R"("images": {
        "45": {"rect": [22, 42, 20, 10], "transparent": 1, "picture": "prev.bmp"},
        "46": {"rect": [60, 42, 20, 10], "transparent": 0, "picture": "prev.bmp"}},
      "labels": {)"));
    MImage& blended = *CalendarImage(obj::PrevMonth);
    MImage& plain = *CalendarImage(obj::NextMonth);
    EXPECT_TRUE(blended.isVisible());
    EXPECT_EQ(blended.Tag, arrow);
    const QImage picture = blended.Picture().toImage();
    ASSERT_EQ(picture.size(), QSize(20, 10));
    EXPECT_EQ(QColor(picture.pixel(0, 5)), QColor(255, 255, 255));  // the arrow itself
    // Its silver corner took the pixel of the window beneath: Sunday's back colour.
    const QImage window = Window().grab().toImage();
    EXPECT_EQ(picture.pixel(19, 0), window.pixel(blended.x() + 19, blended.y()));
    EXPECT_NE(QColor(picture.pixel(19, 0)), QColor(192, 192, 192));
    // Not marked transparent: the picture stays as it is, its silver is cut away by the shape.
    EXPECT_EQ(QColor(plain.Picture().toImage().pixel(19, 0)), QColor(192, 192, 192));
    EXPECT_FALSE(Window().Shape().contains(plain.geometry().topRight()));
}

TEST_F(WindowShapeTest, MovedPictureIsFoundInImagesByItsName) {
    ArrowFile("next.bmp", QColor(0, 0, 255));
    QByteArray json = GridJson("Grid").replace(R"("labels": {)", R"("images": {
        "46": {"rect": [60, 42, 20, 10], "picture": "next.bmp"}}, "labels": {)");
    QStringList fields = Fields(json);
    fields[ObjectFieldOffset(obj::NextMonth) + imf::Picture] = "C:\\Program Files\\Murvane\\Images\\next.bmp";
    App().TemplateLines = {MakeLocatedLine(1, 0, JoinFields(fields))};
    App().CurrentTemplateIndex = 0;
    ApplyTemplate();
    EXPECT_EQ(CalendarImage(obj::NextMonth)->Tag, dataDir() + "IMAGES/next.bmp");
    EXPECT_FALSE(CalendarImage(obj::NextMonth)->Picture().isNull());
}

TEST_F(WindowShapeTest, NormalModeSetsCursorsAndTheTag) {
    UseTemplate(GridJson("Grid"));
    Window().Tag = "2";
    Cal().Objects[obj::Month].Selected = true;
    App().ModalDialogOpen = 1;
    ShowCalendar();
    EXPECT_EQ(Window().Tag, "1");
    EXPECT_FALSE(Cal().Objects[obj::Month].Selected);
    EXPECT_EQ(App().ModalDialogOpen, 0);
    EXPECT_EQ(Label(DayCell(3)).cursor().shape(), Qt::PointingHandCursor);
    EXPECT_EQ(Label(obj::Today).cursor().shape(), Qt::PointingHandCursor);
    EXPECT_EQ(CalendarImage(obj::Background3)->cursor().shape(), Qt::PointingHandCursor);
    EXPECT_EQ(Label(obj::Month).cursor().shape(), Qt::ArrowCursor);
    EXPECT_EQ(CalendarImage(obj::Background1)->cursor().shape(), Qt::ArrowCursor);
    EXPECT_TRUE(Window().Bottommost());
    for (int i : kStoredObjects) EXPECT_TRUE(Cal().Objects[i].SelectionFrame->isHidden()) << i;
}

TEST_F(WindowShapeTest, ClearedRegionShowsTheWholeRectangle) {
    UseTemplate(GridJson("Grid"));
    ASSERT_FALSE(Window().Shape().isEmpty());
    ClearWindowRegion();
    EXPECT_TRUE(Window().Shape().isEmpty());
}
