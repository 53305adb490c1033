// Design mode with real mouse and key events on the calendar window: the
// menu entry and Esc, moving and stretching objects and the window with
// their limits, Shift+click and rectangle selection, group moves, stacking,
// undo and the wheel scaling. The screen is 1920 x 1080 (3 screen pixels a
// design pixel across, 2.25 down).
#include <QTest>

#include "base/DialogNumbers.h"
#include "core/CoreHooks.h"
#include "forms/Router.h"
#include "lists/MenuClass.h"
#include "support/ModalAnswers.h"
#include "templates/DesignerFixture.h"

using namespace mv;
using mvtest::ModalAnswers;

namespace {

using DesignerTest = mvtest::DesignerFixture;

// The first Esc makes sure the window is in normal mode, where Tag reads "1" and the shape is cut.
// The test then enters design mode through the right-click menu.
TEST_F(DesignerTest, MenuEntersDesignModeAndEscLeavesIt) {
    Key(Qt::Key_Escape);
    ASSERT_FALSE(DesignerActive());
    EXPECT_EQ(Window().Tag, "1");
    ASSERT_FALSE(Window().Shape().isEmpty());  // normal mode: cut to its opaque pixels

    Click(&Label(obj::Month), Qt::RightButton);
    ASSERT_TRUE(MenuShown());
    MenuClass& menu = MainMenuList();
    MLabel* row = nullptr;
    // Searches the visible rows of the main menu for the one whose trimmed caption is "Design
    // Template". If several matched, the last one would win.
    for (int i : menu.moFrm->Label1.Indexes())
        if (MLabel* cell = menu.moFrm->Label1[i]; cell && !cell->isHidden() && cell->Caption().trimmed() == "Design Template")
            row = cell;
    ASSERT_TRUE(row);
    Move(row);
    Move(row);
    Click(row);

    EXPECT_TRUE(DesignerActive());
    EXPECT_FALSE(MenuShown());
    EXPECT_TRUE(Window().Shape().isEmpty());  // the whole rectangle, grey parts too
    // ModalDialogOpen reads 1 while design mode is up and falls back to 0 after Esc.
    EXPECT_EQ(App().ModalDialogOpen, 1);
    EXPECT_EQ(Object(obj::Month)->toolTip(),
              " Month - Left Click To Move or Stretch , Right Click To Edit Properties ");
    EXPECT_EQ(Object(obj::Background2)->toolTip(),
              " BackGround Image 2 - Left Click To Move or Strecth , Right Click To Edit Properties ");
    // The time object gets no design tooltip, unlike the month and the second background image.
    EXPECT_EQ(Object(obj::Time)->toolTip(), "");
    EXPECT_EQ(Object(obj::Today)->cursor().shape(), Qt::ArrowCursor);

    Key(Qt::Key_Escape);
    EXPECT_FALSE(DesignerActive());
    EXPECT_EQ(Object(obj::Month)->toolTip(), "");
    EXPECT_EQ(App().ModalDialogOpen, 0);
}

TEST_F(DesignerTest, DraggingMovesTheObjectUnderThePointerAndKeepsItOnTheWindow) {
    struct Case {
        const char* name;
        QPoint by;
        QRect expected;  // heading at (60, 383) 450 x 36 on a 900 x 450 window
    };
    // Worked numbers: 30 across is 10 design pixels and -18 down is -8, so (60, 383) goes to (90,
    // 365). With 31 and -17 only whole design pixels are kept, 30 across and 15.75 up, giving (90,
    // 367). The edge cases stop at 0, at 900 - 450 = 450 across, or at 450 - 36 = 414 down.
    const Case cases[] = {
        {"inside", {30, -18}, {90, 365, 450, 36}},
        {"between design pixels", {31, -17}, {90, 367, 450, 36}},
        {"past the left edge", {-500, 0}, {0, 383, 450, 36}},
        {"past the top", {0, -900}, {60, 0, 450, 36}},
        {"past the right edge", {900, 0}, {450, 383, 450, 36}},
        {"past the bottom", {0, 300}, {60, 414, 450, 36}},
        {"a pixel is no move", {1, 1}, {60, 383, 450, 36}},
    };
    const QRect start = Rect(obj::Heading);
    ASSERT_EQ(start, QRect(60, 383, 450, 36));
    for (const Case& c : cases) {
        // Each case starts from the same place, so one case cannot shift the next.
        PlaceObject(obj::Heading, start);
        DragBy(Object(obj::Heading), QPoint(40, 10), c.by);
        EXPECT_EQ(Rect(obj::Heading), c.expected) << c.name;
    }
    // Ctrl keeps the row, Alt the column.
    PlaceObject(obj::Heading, start);
    // With Ctrl only the vertical 8 design pixels apply, so x stays 60. With Alt only the
    // horizontal 10 apply, so y stays 383.
    DragBy(Object(obj::Heading), QPoint(40, 10), QPoint(30, -18), Qt::ControlModifier);
    EXPECT_EQ(Rect(obj::Heading).topLeft(), QPoint(60, 365));
    PlaceObject(obj::Heading, start);
    DragBy(Object(obj::Heading), QPoint(40, 10), QPoint(30, -18), Qt::AltModifier);
    EXPECT_EQ(Rect(obj::Heading).topLeft(), QPoint(90, 383));
}

TEST_F(DesignerTest, EdgesOfTheWorkedOnObjectStretchAndStopAtTheSmallestSize) {
    // The heading is pressed once (the active frame comes round it), then at an edge.
    struct Case {
        const char* name;
        QPoint at;  // within the heading, 450 x 36
        Qt::CursorShape cursor;
        QPoint by;
        QRect expected;
    };
    // Worked numbers: -51 across is 17 design pixels, so the right edge takes the width from 450
    // to 399. Both 9 and 10 down are 4 design pixels (9 screen pixels), so the bottom grows 36 to
    // 45. A corner moves both of its edges. The least size is 5 design pixels, 15 across and 11
    // down, so a left edge pushed past it leaves x at 495 with the right edge still at 510.
    const Case cases[] = {
        {"left edge", {1, 18}, Qt::SizeHorCursor, {30, 0}, {90, 383, 420, 36}},
        {"right edge", {448, 18}, Qt::SizeHorCursor, {-51, 0}, {60, 383, 399, 36}},
        {"top edge", {200, 1}, Qt::SizeVerCursor, {0, -18}, {60, 365, 450, 54}},
        {"bottom edge", {200, 34}, Qt::SizeVerCursor, {0, 9}, {60, 383, 450, 45}},
        {"bottom edge between design pixels", {200, 34}, Qt::SizeVerCursor, {0, 10}, {60, 383, 450, 45}},
        {"top-left corner", {1, 1}, Qt::SizeFDiagCursor, {-9, -9}, {51, 374, 459, 45}},
        {"bottom-right corner", {448, 34}, Qt::SizeFDiagCursor, {9, 9}, {60, 383, 459, 45}},
        {"top-right corner", {448, 1}, Qt::SizeBDiagCursor, {9, -9}, {60, 374, 459, 45}},
        {"bottom-left corner", {1, 34}, Qt::SizeBDiagCursor, {-9, 9}, {51, 383, 459, 45}},
        // 5 design pixels: 15 x 11 screen pixels.
        {"right edge below the least", {448, 18}, Qt::SizeHorCursor, {-600, 0}, {60, 383, 15, 36}},
        {"left edge below the least", {1, 18}, Qt::SizeHorCursor, {600, 0}, {495, 383, 15, 36}},
        {"bottom edge below the least", {200, 34}, Qt::SizeVerCursor, {0, -100}, {60, 383, 450, 11}},
        {"middle moves", {200, 18}, Qt::ArrowCursor, {9, 9}, {69, 392, 450, 36}},
    };
    const QRect start = Rect(obj::Heading);
    QWidget* heading = Object(obj::Heading);
    for (const Case& c : cases) {
        PlaceObject(obj::Heading, start);
        Click(heading);  // the frame comes round it
        ASSERT_FALSE(HoverFrame()->isHidden());
        // A move with no button pressed sets the pointer shape for that spot before the drag
        // starts, and that shape is what the cursor check reads.
        Send(heading, QEvent::MouseMove, heading->mapToGlobal(c.at), Qt::NoButton, Qt::NoButton);
        EXPECT_EQ(heading->cursor().shape(), c.cursor) << c.name;
        DragBy(heading, c.at, c.by, Qt::NoModifier, 1);
        EXPECT_EQ(Rect(obj::Heading), c.expected) << c.name;
    }
}

TEST_F(DesignerTest, APictureStretchesFromItsEdgeAndSaturdayStaysPut) {
    const QRect picture = Rect(obj::Background1);
    // Pressed 1 pixel inside its left edge, the picture stretches: its left side moves out by 30
    // while its right side stays.
    DragBy(Object(obj::Background1), QPoint(1, 20), QPoint(-30, 0));  // the left edge of a stretchable picture
    EXPECT_EQ(Rect(obj::Background1), picture.adjusted(-30, 0, 0, 0));

    const QRect saturday = Rect(obj::Saturday);
    // Saturday does not follow a drag, so its rectangle is unchanged.
    DragBy(Object(obj::Saturday), QPoint(20, 10), QPoint(40, 40));
    EXPECT_EQ(Rect(obj::Saturday), saturday);
}

TEST_F(DesignerTest, TheWindowMovesWithinTheScreenUnlessLockedAndStretchesToThirtyDesignPixels) {
    TForm& form = Window();
    const QRect start = form.geometry();
    // The window starts at (300, 113), 900 x 450 screen pixels, which is 300 x 200 design pixels.
    ASSERT_EQ(start, QRect(300, 113, 900, 450));
    // A background spot with nothing on it.
    const QPoint spot(850, 350);

    DragBy(&form, spot, QPoint(4, 4));  // 5 pixels is no move yet
    EXPECT_EQ(form.geometry(), start);
    // 99 across is 33 design pixels and 45 down is 20, which land exactly on 399 and 158.
    DragBy(&form, spot, QPoint(99, 45));
    EXPECT_EQ(form.pos(), QPoint(399, 158));
    DragBy(&form, spot, QPoint(1, 1));  // back to whole design pixels: a move of one is none
    EXPECT_EQ(form.pos(), QPoint(399, 158));
    // Dragged far off, the window stops at the screen's top-left corner. Dragged far the other
    // way, its right edge meets 1920 and its bottom meets the work area bottom rather than the
    // screen's 1080.
    DragBy(&form, spot, QPoint(-2000, -2000));
    EXPECT_EQ(form.pos(), QPoint(0, 0));
    DragBy(&form, spot, QPoint(4000, 4000));
    EXPECT_EQ(form.geometry().right() + 1, 1920);
    EXPECT_EQ(form.geometry().bottom() + 1, kWorkAreaBottom);

    form.setGeometry(start);
    // With CalendarLocked set, a drag from the background no longer moves the window, but its
    // edges still resize it.
    App().Settings.CalendarLocked = 1;
    DragBy(&form, spot, QPoint(100, 50));
    EXPECT_EQ(form.geometry(), start);
    // The right edge still stretches; 30 design pixels are 90 x 68 screen pixels.
    DragBy(&form, QPoint(898, 300), QPoint(-99, 0));
    EXPECT_EQ(form.geometry(), QRect(300, 113, 801, 450));
    // The left side stays at 300 while the right edge is pulled far past the least width.
    DragBy(&form, QPoint(799, 300), QPoint(-5000, 0));
    EXPECT_EQ(form.geometry(), QRect(300, 113, 90, 450));
    DragBy(&form, QPoint(40, 448), QPoint(0, -5000));
    EXPECT_EQ(form.geometry(), QRect(300, 113, 90, 68));
}

TEST_F(DesignerTest, ShiftClickedObjectsMoveAsAGroupWithTheirMarks) {
    ShiftClick(obj::Month);
    ShiftClick(obj::Year);
    ShiftClick(obj::Heading);
    ASSERT_EQ(Selected(), (std::vector<int>{obj::Month, obj::Year, obj::Heading}));
    const QRect month = Rect(obj::Month), year = Rect(obj::Year), heading = Rect(obj::Heading);
    // Each selected object gets a red Shape2 mark one design pixel larger on every side: 3 screen
    // pixels across and 2 down.
    ASSERT_TRUE(Window().Shape2[obj::Year]);
    EXPECT_EQ(Window().Shape2[obj::Year]->BorderColor(), Rgb(210, 0, 0));
    EXPECT_EQ(Window().Shape2[obj::Year]->geometry(), year.adjusted(-3, -2, 3, 2));

    // Dragging any member moves all three by the same 30 x 18, which is 10 by 8 design pixels, and
    // the year's mark follows it.
    DragBy(Object(obj::Year), QPoint(10, 10), QPoint(30, 18));
    EXPECT_EQ(Rect(obj::Month), month.translated(30, 18));
    EXPECT_EQ(Rect(obj::Year), year.translated(30, 18));
    EXPECT_EQ(Rect(obj::Heading), heading.translated(30, 18));
    EXPECT_EQ(Window().Shape2[obj::Year]->geometry(), Rect(obj::Year).adjusted(-3, -2, 3, 2));

    // The group stops as a whole where its first member meets the edge.
    DragBy(Object(obj::Year), QPoint(10, 10), QPoint(0, 500));
    EXPECT_EQ(Rect(obj::Heading).bottom() + 1, 450);
    EXPECT_EQ(Rect(obj::Month).top() - month.top(), Rect(obj::Heading).top() - heading.top());

    // Shift+click on a selected object unselects it; a plain press elsewhere clears them all.
    ShiftClick(obj::Month);
    EXPECT_EQ(Selected(), (std::vector<int>{obj::Year, obj::Heading}));
    EXPECT_FALSE(Window().Shape2[obj::Month]);
    // The click at (850, 350) lands on bare background. Afterwards only Shape2 index 0 remains.
    Click(&Window(), Qt::LeftButton, QPoint(850, 350));
    EXPECT_TRUE(Selected().empty());
    EXPECT_TRUE(Window().Shape2.Indexes() == std::vector<int>{0});
}

TEST_F(DesignerTest, ARectangleDrawnFromAnyCornerTogglesWhatItTouches) {
    // The year lies at (330, 22) 150 x 36; each band starts on the background
    // in one direction from it and ends over it.
    struct Case {
        const char* name;
        QPoint from, to;
    };
    // Each case drags with Shift from empty background towards the year so that the band ends over
    // it. The year gets selected whichever corner the band started from.
    const Case cases[] = {
        {"from the top left", {320, 4}, {340, 30}},
        {"from the top right", {500, 4}, {470, 30}},
        {"from the bottom left", {320, 70}, {340, 50}},
        {"from the bottom right", {500, 70}, {470, 50}},
    };
    TForm& form = Window();
    for (const Case& c : cases) {
        SelectAllObjects(false);
        ShiftClick(obj::Month);  // already selected: the band leaves it alone
        DragBy(&form, c.from, c.to - c.from, Qt::ShiftModifier);
        EXPECT_EQ(Selected(), (std::vector<int>{obj::Month, obj::Year})) << c.name;
        EXPECT_TRUE(form.Shape1[2]->isHidden()) << c.name;
    }
    // Over the month and the year with the month selected: only the year stays.
    SelectAllObjects(false);
    ShiftClick(obj::Month);
    // This band runs from (50, 4) to (450, 34), so the already selected month toggles off and the
    // year toggles on.
    DragBy(&form, QPoint(50, 4), QPoint(400, 30), Qt::ShiftModifier);
    EXPECT_EQ(Selected(), std::vector<int>{obj::Year});
}

TEST_F(DesignerTest, CtrlASelectsEveryVisibleStoredObjectAndClearsAgain) {
    Key(Qt::Key_A, Qt::ControlModifier);
    // The list lacks Background2, Time and the day cells. A second Ctrl+A clears the selection
    // instead of selecting again.
    EXPECT_EQ(Selected(), (std::vector<int>{obj::Month, obj::Year, obj::Sunday, obj::Saturday, obj::Today,
                                            obj::FirstDay, obj::Heading, obj::Background1}));
    Key(Qt::Key_A, Qt::ControlModifier);
    EXPECT_TRUE(Selected().empty());
}

TEST_F(DesignerTest, DraggingSundayTakesTheWeekDaysAndDaysAlong) {
    const QRect monday = Label(obj::Monday).geometry(), day20 = Label(DayCell(20)).geometry();
    // 60 x 45 is 20 design pixels each way. Monday and day 20 shift by the same screen amount as
    // Sunday.
    DragBy(Object(obj::Sunday), QPoint(40, 10), QPoint(60, 45));
    EXPECT_EQ(Label(obj::Monday).geometry(), monday.translated(60, 45));
    EXPECT_EQ(Label(DayCell(20)).geometry(), day20.translated(60, 45));
}

TEST_F(DesignerTest, StackingForwardAndBackRanksTheObject) {
    ASSERT_GT(StackPlace(obj::Heading), StackPlace(obj::Month));
    Click(&Label(obj::Month));
    // Ctrl+F brings the pressed object forward and stores a negative ZRank. Ctrl+B sends it behind
    // Background1 and stores 1.
    Key(Qt::Key_F, Qt::ControlModifier);
    EXPECT_GT(StackPlace(obj::Month), StackPlace(obj::Heading));
    const int forward = Cal().Objects[obj::Month].ZRank;
    EXPECT_LT(forward, 0);
    Key(Qt::Key_B, Qt::ControlModifier);
    EXPECT_LT(StackPlace(obj::Month), StackPlace(obj::Background1));
    EXPECT_EQ(Cal().Objects[obj::Month].ZRank, 1);

    // Saved and applied again, the month lies behind Sunday, which it lay
    // in front of before.
    const QStringList fields = CaptureTemplateFields("Stacked");
    App().TemplateLines = {MakeLocatedLine(1, 0, JoinFields(fields))};
    ApplyTemplate();
    EXPECT_LT(StackPlace(obj::Month), StackPlace(obj::Sunday));
    EXPECT_LT(StackPlace(obj::Month), StackPlace(obj::Heading));

    // Sunday carries all the week-day headings with it.
    EnterDesigner();
    Click(&Label(obj::Sunday));
    Key(Qt::Key_B, Qt::ControlModifier);
    EXPECT_LT(StackPlace(obj::Monday), StackPlace(obj::Background1));
}

TEST_F(DesignerTest, UndoGoesBackStepByStepAndThenSaysSo) {
    const QRect first = Rect(obj::Heading);
    // Each drag adds one undo step, so two drags give a depth of 2.
    DragBy(Object(obj::Heading), QPoint(40, 10), QPoint(30, 0));
    const QRect second = Rect(obj::Heading);
    DragBy(Object(obj::Heading), QPoint(40, 10), QPoint(0, -36));
    ASSERT_EQ(UndoDepth(), 2);

    Key(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(Rect(obj::Heading), second);
    Key(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(Rect(obj::Heading), first);
    EXPECT_TRUE(ModalAnswers::Texts().isEmpty());
    // Only the third Ctrl+Z, with nothing left to undo, opens a message. The queued Enter answers
    // it, and the heading stays where it is.
    ModalAnswers::Queue({"Enter"});
    Key(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(ModalAnswers::Texts(), QStringList{"Can't UnDo Further.\nNo More Actions Available."});
    EXPECT_EQ(Rect(obj::Heading), first);
}

TEST_F(DesignerTest, UndoKeepsTheObjectOnAWindowThatShrankAndUndoesAGroupMoveAtOnce) {
    DragBy(Object(obj::Heading), QPoint(40, 10), QPoint(300, 0));  // to 360..810
    DragBy(Object(obj::Heading), QPoint(40, 10), QPoint(-99, 0));
    // The window's right edge comes in to 600 (a stretch is not recorded).
    DragBy(&Window(), QPoint(898, 200), QPoint(-300, 0));
    ASSERT_EQ(Window().width(), 600);
    // Undo returns the heading to its place after the first drag, 360..810. The window is now only
    // 600 wide, so the heading is held at 600 - 450 = 150.
    Key(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(Rect(obj::Heading), QRect(150, 383, 450, 36));  // 360..810 would pass the edge

    ShiftClick(obj::Month);
    ShiftClick(obj::Year);
    const QRect month = Rect(obj::Month), year = Rect(obj::Year);
    // 21 across is 7 design pixels and 18 down is 8. One Ctrl+Z puts both members back and leaves
    // nothing selected.
    DragBy(Object(obj::Month), QPoint(10, 10), QPoint(21, 18));
    Key(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(Rect(obj::Month), month);
    EXPECT_EQ(Rect(obj::Year), year);
    EXPECT_TRUE(Selected().empty());
}

TEST_F(DesignerTest, TheWheelScalesEveryObjectAndIsNotUndone) {
    Click(&Label(obj::Heading));
    const double points = Label(obj::Heading).font().pointSizeF();
    const int depth = UndoDepth();
    // A step of 120 scales by 2 %: the width 450 becomes 459 and the font grows by 1.02. The
    // height 36 stays, since 16 design pixels times 1.02 drops back to 16. Likewise x 60 stays,
    // since 20 design pixels times 1.02 drops back to 20.
    TrackHookProcInTForm(120);
    // 2 % of (60, 383, 450, 36), on whole design pixels.
    EXPECT_EQ(Rect(obj::Heading), QRect(60, 392, 459, 36));
    EXPECT_NEAR(Label(obj::Heading).font().pointSizeF(), points * 1.02, 0.01);
    // The step of -120 scales the larger rectangle down by 2 %. Neither wheel step changes the
    // undo depth.
    TrackHookProcInTForm(-120);
    EXPECT_EQ(UndoDepth(), depth);
    EXPECT_EQ(Rect(obj::Heading), QRect(60, 385, 450, 36));  // 2 % of the larger one
}

TEST_F(DesignerTest, HoverOverTheWindowEdgeShowsTheSizePointer) {
    TForm& form = Window();
    // x 898 lies 2 pixels inside the right edge of the 900 wide window and y 448 lies inside the
    // bottom of its 450 height. The point (600, 300) is near neither edge.
    Send(&form, QEvent::MouseMove, form.mapToGlobal(QPoint(898, 200)), Qt::NoButton, Qt::NoButton);
    EXPECT_EQ(form.cursor().shape(), Qt::SizeHorCursor);
    Send(&form, QEvent::MouseMove, form.mapToGlobal(QPoint(600, 448)), Qt::NoButton, Qt::NoButton);
    EXPECT_EQ(form.cursor().shape(), Qt::SizeVerCursor);
    Send(&form, QEvent::MouseMove, form.mapToGlobal(QPoint(600, 300)), Qt::NoButton, Qt::NoButton);
    EXPECT_EQ(form.cursor().shape(), Qt::ArrowCursor);
}

TEST_F(DesignerTest, EdgeModesAndStretchArithmetic) {
    struct Case {
        QPoint at;
        int mode;
    };
    // A 100 x 50 object.
    const Case cases[] = {{{0, 25}, 1}, {{2, 25}, 1}, {{3, 25}, 0}, {{96, 25}, 2}, {{100, 25}, 2},
                          {{0, 0}, 3},  {{1, 49}, 4}, {{50, 0}, 5}, {{50, 46}, 6}, {{99, 2}, 7},
                          {{99, 48}, 8}, {{4, 1}, 3},  {{50, 25}, 0}};
    // The modes the cases read are 0 none, 1 left, 2 right, 3 top-left, 4 bottom-left, 5 top, 6
    // bottom, 7 top-right and 8 bottom-right. On a 100 x 50 object, x 0..2 counts as the left edge
    // while x 3 does not, x 96..100 counts as the right edge, and (4, 1) still counts as the
    // top-left corner.
    for (const Case& c : cases) EXPECT_EQ(EdgeMode(100, 50, c.at.x(), c.at.y()), c.mode) << c.at.x() << "," << c.at.y();

    QPoint grab(99, 25);
    // Mode 2 with the grab point moved from x 99 to 119 widens the rectangle by 20 to 120 and
    // keeps x at 10. QSize(15, 11) is the least size, which is not reached here.
    EXPECT_EQ(StretchedRect(QRect(10, 10, 100, 50), 2, grab, QPoint(119, 25), QSize(15, 11)), QRect(10, 10, 120, 50));
    EXPECT_EQ(grab, QPoint(119, 25));  // the grab point follows the right edge
}

}  // namespace
