// In-memory lists ("MENU") through their window: an owner builds the list,
// the tests press real keys and mouse buttons on the list window and look at
// its controls and at what the owner was asked to do.
#include <QApplication>
#include <QFontMetrics>
#include <QMouseEvent>
#include <QWheelEvent>

#include "forms/ButtonProc.h"
#include "lists/MenuCells.h"
#include "lists/ListTestSupport.h"

namespace {

using mvtest::TestOwner;

// Fourteen rows, so the highest index passed to Common for the main menu is 13.
const QStringList kMainMenuRows{"Change Template", "Design Template", "Lock Template", "Statistics", "Refresh",
                                "Today",           "GoTo",            "Password",      "Backup",     "Restore",
                                "Settings",        "Help",            "About",         "Exit"};

// Scheme 1 is pinned by the fixture, so every call derives the same colours and the tests can
// compare cell colours with Colours().Base.
mv::ListColours Colours() {
    mv::ListColours c;
    mv::DeriveListColours(mv::App().ColorSchemes[1], c);
    return c;
}

// highestRow is the highest row index, not the count (Common(13) for 14 rows). Rgb(129, 220, 212)
// is the prompt's back colour, which the tests look for on the highlighted row; 4 is the vertical
// gap between rows.
mv::MenuCommonData Common(qint32 highestRow, int fields = 1) {
    return mvtest::ListCommon(mv::ListMode::InMemory, fields, highestRow, Colours(), mv::Rgb(129, 220, 212), 4);
}

// With align 1 and the Amount type, cells come out right-padded ("100.50 "), while text cells get
// a leading blank (" Row 0").
void Field(mv::MenuClass& m, int f, int width, const QString& title, int align = 0,
           mv::FieldType type = mv::FieldType::Text) {
    const mv::ListColours c = Colours();
    m.SetMenuFldData(f, {.Width = width, .Title = title, .TextAlign = align, .DataType = type, .FieldName = "NAME",
                         .RowForeColor = c.Fore, .RowBackColor = c.Base});
}

// rfProcName carries the owner's number, so the window's events reach that owner's registered
// handler and the form's Tag reads that number.
mv::GetMenuArgs Args(const TestOwner& o, int width, int height) {
    const mv::ListColours c = Colours();
    mv::GetMenuArgs a;
    a.rfProcName = o.Number();
    a.rfMenuLeft = 100;
    a.rfMenuTop = 50;
    a.rfMenuWidth = width;
    a.rfMenuHeight = height;
    a.rfWantBorderYN = 1;
    a.rfShowFldOrTitleYN = 1;
    a.rfMenuBorderColor = c.Shade;
    a.rfScrollBarColor = mv::Rgb(222, 222, 222);
    a.rfScrollBarButColor = c.Highlight;
    a.rfScrollBarSize = 20;
    return a;
}

// The main menu as the calendar builds it.
void BuildMainMenu(TestOwner& o) {
    // Common(13) gives the list 14 rows, matching kMainMenuRows.
    o.menu.SetMenuCommonData(Common(13));
    Field(o.menu, 0, 70, "Murvane Menu");
    o.menu.SetMenuFldRowData(kMainMenuRows);
    // The separators go above rows 3, 7 and 10, where MainMenuLayout looks for the Line4 and Line5
    // pairs.
    o.menu.SetPromptNoWhereSeperateTodraw({3, 7, 10});
    mv::GetMenuArgs a = Args(o, 110, 320);
    // Mnemonics on, the single field shown as the title bar instead of a column title, and the
    // prompt following the pointer, which PromptFollowsThePointerAfterItsFirstMove relies on.
    a.rfUseMnemonicYN = 1;
    a.rfTreatFldAsTitleYN = 1;
    a.rfMoveMouseOnSingleFldYN = 1;
    o.menu.GetMenu(a);
}

// The height of a list with titles and room for exactly `rows` rows.
int HeightForRows(int rows) {
    // A title costs its measured text height plus 1, each row its text height plus 1 plus the row
    // gap of 4, and 30 more is added; for a row text height of 13, each row adds 18.
    QWidget probe;
    const int title = mv::MeasureTextHeight(probe, " ", "ARIAL", mv::ScaleFontSize(8), "1") + 1;
    const int row = mv::MeasureTextHeight(probe, " ", "MS SANS SERIF", mv::ScaleFontSize(8), "1") + 1;
    return title + 30 + rows * (row + 4);
}

// A one-field list of `count` rows named "Row 0", "Row 1" ... in a window
// with room for 10 rows.
void BuildRows(TestOwner& o, int count, int moveMouse = 0) {
    // The highest index is count - 1, so 25 rows yield a count of 25. moveMouse 0 leaves the
    // prompt where it is when the pointer moves, so a press on a row highlights it first.
    QStringList rows;
    for (int i = 0; i < count; ++i) rows << QStringLiteral("Row %1").arg(i);
    o.menu.SetMenuCommonData(Common(count - 1));
    Field(o.menu, 0, 150, "Rows");
    o.menu.SetMenuFldRowData(rows);
    mv::GetMenuArgs a = Args(o, 170, HeightForRows(10));
    a.rfMoveMouseOnSingleFldYN = moveMouse;
    o.menu.GetMenu(a);
}

// The event is sent straight to the widget and handled before the call returns; buttons other than
// NoButton turn the move into a drag.
void SendMove(QWidget* w, QPoint pos, Qt::MouseButtons buttons = Qt::NoButton) {
    QMouseEvent move(QEvent::MouseMove, pos, w->mapToGlobal(pos), Qt::NoButton, buttons, Qt::NoModifier);
    QApplication::sendEvent(w, &move);
}

// -120 is one wheel notch down in Qt's angle-delta units of an eighth of a degree.
void SendWheel(QWidget* w, int delta) {
    const QPointF pos(3, 3);
    QWheelEvent wheel(pos, w->mapToGlobal(pos), QPoint(), QPoint(0, delta), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    QApplication::sendEvent(w, &wheel);
}

class MenuClassTest : public mvtest::ListFixture {};

// ---- data model ------------------------------------------------------------

TEST_F(MenuClassTest, RowDataCountRule) {
    // Each case gives the field count, the highest index, the cells, the expected record count and
    // field 0 of the last row.
    struct Case {
        const char* name;
        int fields;
        qint32 highest;
        QStringList cells;
        qint32 count;
        QString lastFirstField;  // field 0 of the last row
    };
    QStringList fifteen;
    for (int i = 1; i <= 15; ++i) fifteen << QString::number(i);
    const Case cases[] = {
        {"15 items: the highest index 14 becomes a count of 15", 1, 14, fifteen, 15, "15"},
        {"a blank element 0 keeps the count; the last element is not dealt out", 1, 2, {"", "a", "b"}, 2, "a"},
        {"two fields: complete rows", 2, 2, {"a", "1", "b", "2", "c", "3"}, 3, "c"},
        {"two fields: a half row is dropped", 2, 2, {"a", "1", "b", "2", "c"}, 2, "b"},
    };
    for (const auto& c : cases) {
        mv::MenuClass m;
        m.SetMenuCommonData(Common(c.highest, c.fields));
        m.SetMenuFldRowData(c.cells);
        EXPECT_EQ(m.RecordCount(), c.count) << c.name;
        // Cells are compared trimmed because the list may pad them.
        EXPECT_EQ(m.CellText(c.count - 1, 0).trimmed(), c.lastFirstField) << c.name;
        // Reading one row past the count must give an empty text.
        EXPECT_EQ(m.CellText(c.count, 0), "") << c.name << ": beyond the count reads empty";
    }
}

TEST_F(MenuClassTest, LastPromptIsTheTrimmedCellOfTheReturnField) {
    TestOwner o(3);
    // A highest index of -1 gives a list with no records; a Down key must leave the prompt at 0
    // and the last prompt empty.
    o.menu.SetMenuCommonData(Common(-1));
    Field(o.menu, 0, 70, "Empty");
    o.menu.SetMenuFldRowData({""});
    o.menu.GetMenu(Args(o, 110, 200));
    EXPECT_EQ(o.menu.RecordCount(), 0);
    EXPECT_EQ(o.menu.GetMenuLastPrompt(), "");
    o.Key(Qt::Key_Down);  // nothing to move on
    EXPECT_EQ(o.menu.GetMenuLastCi(), 0);

    TestOwner t(18);
    t.menu.SetMenuCommonData(Common(1, 2));
    Field(t.menu, 0, 70, "Name");
    Field(t.menu, 1, 70, "Size", 1, mv::FieldType::Amount);
    t.menu.SetMenuFldRowData({"  Blue Sky ", "0", "Red", "abc"});
    mv::GetMenuArgs a = Args(t, 200, 200);
    // The return field "0" makes the last prompt the trimmed text of field 0, so "  Blue Sky "
    // reads "Blue Sky".
    a.rfReturnStrOfFldName = "0";
    t.menu.GetMenu(a);
    EXPECT_EQ(t.menu.GetMenuLastPrompt(), "Blue Sky");
    EXPECT_EQ(t.Cell(0, 1).trimmed(), "");  // amounts of 0 and non-numeric texts are empty cells
    EXPECT_EQ(t.Cell(1, 1).trimmed(), "");
    t.Key(Qt::Key_Down);
    EXPECT_EQ(t.menu.GetMenuLastPrompt(), "Red");
}

// The in-memory list helper stands for the engine's steps: the field count
// comes from the specs, the rows from the cells.
TEST_F(MenuClassTest, InMemoryListHelperCountsRowsFromCellsAndFields) {
    TestOwner o(18);
    // Six cells over two field specs give three rows; the amount 1200 is shown grouped with two
    // decimals and a trailing blank.
    mv::SetUpInMemoryList(o.menu, mv::ListLook(Colours(), 4),
                          {{.Width = 70, .Title = "Name"}, {.Width = 70, .Title = "Size", .TextAlign = 1,
                                                            .DataType = mv::FieldType::Amount}},
                          {"Red", "1200", "Blue", "0", "Green", "7.5"});
    o.menu.GetMenu(Args(o, 200, 200));
    EXPECT_EQ(o.menu.Mode(), mv::ListMode::InMemory);
    EXPECT_EQ(o.menu.FieldCount(), 2);
    EXPECT_EQ(o.menu.RecordCount(), 3);
    EXPECT_EQ(o.Cell(2, 0), " Green");
    EXPECT_EQ(o.Cell(0, 1), "1,200.00 ");
    EXPECT_EQ(o.menu.Field(1).Title, "Size");

    // One field: the rows as given, an empty list has none.
    TestOwner e(19);
    mv::SetUpInMemoryList(e.menu, mv::ListLook(Colours(), 2), {{.Width = 70, .Title = "Empty"}}, {});
    e.menu.GetMenu(Args(e, 110, 200));
    // With no cells the list has no records.
    EXPECT_EQ(e.menu.RecordCount(), 0);
}

// ---- layout ----------------------------------------------------------------

TEST_F(MenuClassTest, MainMenuLayout) {
    TestOwner o(3);
    BuildMainMenu(o);
    mv::TForm* f = o.menu.moFrm;
    ASSERT_TRUE(f && f->isVisible());
    EXPECT_EQ(f->Tag, "3");
    const mv::MenuLayout& l = o.menu.Layout();
    const auto& s = mv::App().Screen;
    // The window placed at (100, 50) in grid units must land at (160, 80), and its size is scaled
    // by the screen's factors.
    EXPECT_EQ(f->geometry(), QRect(160, 80, qRound(110 * s.ScaleX), qRound(320 * s.ScaleY)));
    // One title bar with field 0's title; the column title button is hidden.
    ASSERT_TRUE(f->ButTextLabel3[1]);
    EXPECT_EQ(f->ButTextLabel3[1]->Caption(), "Murvane Menu");
    EXPECT_TRUE(f->ButLabel3[1]->isVisible());
    EXPECT_FALSE(f->ButLabel1[1]->isVisible());
    // Rows one under the other at RowTop.
    for (int k = 0; k < l.PageRows; ++k) {
        EXPECT_EQ(o.Cell(k, 0), " " + kMainMenuRows[k]) << k;
        EXPECT_EQ(o.CellLabel(k, 0)->y(), qRound(l.RowTop(k) * s.ScaleY)) << k;
    }
    // Row 0 holds the prompt at start, so it alone has the prompt colour.
    EXPECT_EQ(o.CellLabel(0, 0)->BackColor(), mv::Rgb(129, 220, 212));
    EXPECT_EQ(o.CellLabel(1, 0)->BackColor(), Colours().Base);
    // Separators above rows 3, 7 and 10: a dark line 3 above the row and a light one under it.
    for (int i : {3, 7, 10}) {
        // A separator is checked only if its row lies on the first page.
        if (i >= l.PageRows) continue;
        ASSERT_TRUE(f->Line4[i] && f->Line5[i]) << i;
        EXPECT_TRUE(f->Line4[i]->isVisible()) << i;
        // The dark line sits 3 grid units above the row, and the light one lies between the dark
        // line and the row's cell.
        EXPECT_EQ(f->Line4[i]->Y1(), qRound((l.RowTop(i) - 3) * s.ScaleY)) << i;
        EXPECT_GT(f->Line5[i]->Y1(), f->Line4[i]->Y1()) << i;
        EXPECT_LT(f->Line5[i]->Y1(), o.CellLabel(i, 0)->y()) << i;
    }
    // Rows without a separator have no Line4 control at all.
    EXPECT_FALSE(f->Line4[4]);
    ASSERT_TRUE(f->Shape1[1]);
    // The border shape covers the whole form.
    EXPECT_EQ(f->Shape1[1]->geometry(), QRect(0, 0, f->width(), f->height()));
    mvtest::SaveScreenshot(f, "list_main_menu");
}

TEST_F(MenuClassTest, ThreeRecordsInRoomForTenHaveNoBarAndNoZones) {
    TestOwner o(18);
    BuildRows(o, 3);
    // Three records in room for ten give a three-row page, no vertical track or thumb, and hidden
    // zones.
    EXPECT_EQ(o.menu.Layout().PageRows, 3);
    EXPECT_FALSE(o.menu.moFrm->Label3[1]);
    EXPECT_FALSE(o.menu.moFrm->Label3[2]);
    EXPECT_FALSE(o.menu.moFrm->Label2[1]->isVisible());
    EXPECT_FALSE(o.menu.moFrm->Label2[2]->isVisible());
    // The only field spans the list.
    EXPECT_EQ(o.menu.Field(0).Width, 170);
}

TEST_F(MenuClassTest, ZonesCountTheRecordsOffThePage) {
    TestOwner o(18);
    BuildRows(o, 25);
    mv::TForm* f = o.menu.moFrm;
    ASSERT_EQ(o.menu.Layout().PageRows, 10);
    EXPECT_TRUE(f->Label2[2]->isVisible());
    // With 25 records and 10 on the page, the down zone counts the 15 below; the up zone is empty
    // at the top.
    EXPECT_EQ(f->Label2[2]->Caption(), " 15 ..Down");
    EXPECT_EQ(f->Label2[1]->Caption(), "");
    // End brings the prompt to record 24 and the page to records 15 to 24, so the 15 now lie
    // above.
    o.Key(Qt::Key_End);
    EXPECT_EQ(o.menu.GetMenuLastCi(), 24);
    EXPECT_EQ(f->Label2[1]->Caption(), " 15 ..Up");
    EXPECT_EQ(f->Label2[2]->Caption(), "");
    EXPECT_EQ(o.Cell(9, 0), " Row 24");
    o.Key(Qt::Key_Home);
    EXPECT_EQ(o.Cell(0, 0), " Row 0");
    // Clearing the cells also empties the zones, and RefreshCurrentMenuPage draws the current page
    // and zones again.
    o.menu.ClearAllMenuLabel1();
    EXPECT_EQ(o.Cell(0, 0), "");
    EXPECT_EQ(f->Label2[2]->Caption(), "");
    o.menu.RefreshCurrentMenuPage();
    EXPECT_EQ(o.Cell(0, 0), " Row 0");
    EXPECT_EQ(f->Label2[2]->Caption(), " 15 ..Down");
}

TEST_F(MenuClassTest, KeysPageThroughTheList) {
    TestOwner o(18);
    BuildRows(o, 25);
    // The first PageDown moves the prompt to the page's last row (9); the second moves a page on,
    // to prompt 18 with the page starting at 9.
    o.Key(Qt::Key_PageDown);
    o.Key(Qt::Key_PageDown);
    EXPECT_EQ(o.menu.GetMenuLastCi(), 18);
    EXPECT_EQ(o.menu.Pager().TopIndex, 9);
    EXPECT_TRUE(o.menu.ChkPromptAtBOT());
    EXPECT_EQ(o.Cell(9, 0), " Row 18");
    EXPECT_EQ(o.CellLabel(9, 0)->BackColor(), mv::Rgb(129, 220, 212));
    // PageUp moves the prompt back to 9, now the page's first row.
    o.Key(Qt::Key_PageUp);
    EXPECT_EQ(o.menu.GetMenuLastCi(), 9);
    EXPECT_TRUE(o.menu.ChkPromptAtTOP());
    o.Key(Qt::Key_Down);
    o.Key(Qt::Key_Up);
    o.Key(Qt::Key_Up);  // on the first row: the page scrolls back by one
    EXPECT_EQ(o.menu.GetMenuLastCi(), 8);
    EXPECT_EQ(o.Cell(0, 0), " Row 8");
    // Return reaches the owner, which records the prompt 8 as chosen.
    o.Key(Qt::Key_Return);
    EXPECT_EQ(o.chosen, std::vector<qint32>{8});
    // Escape makes the owner unload the list, which drops the form and leaves 27 as the last key.
    o.Key(Qt::Key_Escape);
    EXPECT_EQ(o.menu.MenuIsLoadedYN, 0);
    EXPECT_EQ(o.menu.MenuLastKey, 27);
    EXPECT_FALSE(o.menu.moFrm);
}

TEST_F(MenuClassTest, TypingALetterWalksThroughTheRowsBeginningWithIt) {
    TestOwner o(3);
    BuildMainMenu(o);
    // Statistics (3) and Settings (10) begin with S; a third S wraps back to 3.
    const std::vector<qint32> expected{3, 10, 3};  // Statistics, Settings, Statistics again
    for (qint32 want : expected) {
        o.Key(Qt::Key_S);
        EXPECT_EQ(o.menu.GetMenuLastCi(), want);
    }
    o.Key(Qt::Key_Z);  // nothing begins with Z: the prompt stays
    EXPECT_EQ(o.menu.GetMenuLastCi(), 3);
    EXPECT_EQ(o.menu.LastSearch(), "S");
}

// Four fruits with a find box; `defaultSearch` is searched at once.
void BuildFruits(TestOwner& o, const QString& defaultSearch = QString()) {
    // Four rows, highest index 3, with a find box 150 units wide and 20 high below the list.
    o.menu.SetMenuCommonData(Common(3));
    Field(o.menu, 0, 150, "Fruit");
    o.menu.SetMenuFldRowData({"Apple", "Banana", "Blueberry", "Cherry"});
    mv::GetMenuArgs a = Args(o, 170, 200);
    mvtest::WithFindBox(a, 100, 260, 150, 20);
    a.rfDefSearchStr = defaultSearch;
    o.menu.GetMenu(a);
}

TEST_F(MenuClassTest, FindBoxKeepsOnlyWhatSomeRowBeginsWith) {
    TestOwner o(18);
    BuildFruits(o);
    ASSERT_TRUE(o.menu.FindBoxForm());
    // The find box form carries the owner's number like the list window, and KeyTarget sends typed
    // keys to it.
    EXPECT_EQ(o.menu.FindBoxForm()->Tag, "18");
    // "b" finds Banana (1) and "bl" Blueberry (2); the box shows the text in capitals.
    o.Type("b");
    EXPECT_EQ(o.menu.GetMenuLastCi(), 1);
    o.Type("l");
    EXPECT_EQ(o.menu.GetMenuLastCi(), 2);
    EXPECT_EQ(o.FindText(), "BL");
    o.Type("x");  // no row begins with BLX: the letter is taken back
    EXPECT_EQ(o.FindText(), "BL");
    EXPECT_EQ(o.menu.GetMenuLastCi(), 2);
    // Removing a letter keeps the prompt where it was.
    o.Key(Qt::Key_Backspace);
    EXPECT_EQ(o.FindText(), "B");
    EXPECT_EQ(o.menu.LastSearch(), "B");
    EXPECT_EQ(o.menu.GetMenuLastCi(), 2);  // the prompt stays
    o.Key(Qt::Key_Space);  // a plain blank never reaches the list; the box takes it back
    EXPECT_EQ(o.FindText(), "B");
    // Up moves the prompt from 2 to 1 and empties the box.
    o.Key(Qt::Key_Up);  // a move empties the box
    EXPECT_EQ(o.FindText(), "");
    EXPECT_EQ(o.menu.GetMenuLastCi(), 1);
}

TEST_F(MenuClassTest, DefaultSearchFillsTheFindBoxUntilTheFirstLetter) {
    TestOwner o(18);
    BuildFruits(o, "Blue");
    // The default text is searched at once, so the prompt starts on Blueberry.
    EXPECT_EQ(o.menu.GetMenuLastCi(), 2);
    EXPECT_EQ(o.FindText(), "Blue");
    // The selection starts at 0 and the default flag is 1, so the first letter typed replaces the
    // whole default text.
    EXPECT_EQ(o.menu.GetSelStartOfText1OfUserGetInput(), 0);
    EXPECT_EQ(o.menu.DefaultTextFlag(), 1);
    // "C" then finds Cherry (3).
    o.Type("c");  // replaces the default text
    EXPECT_EQ(o.FindText(), "C");
    EXPECT_EQ(o.menu.GetMenuLastCi(), 3);
}

// ---- mouse -----------------------------------------------------------------

TEST_F(MenuClassTest, PressOnARowHighlightsItForATenthOfASecondFirst) {
    TestOwner o(18);
    BuildRows(o, 25);
    // onChoose records the row's colour at the moment the owner is asked to choose.
    mv::Colour litWhenChosen = 0;
    o.onChoose = [&] { litWhenChosen = o.CellLabel(2, 0)->BackColor(); };
    const qint64 before = mv::TheClock().TickCount();
    // With the prompt not following the pointer, the press moves the prompt to row 2 and lights
    // it; the choice comes 100 ticks later on the fake clock, which the owner stamps in Choose.
    QTest::mousePress(o.CellLabel(2, 0), Qt::LeftButton, {}, QPoint(5, 5));
    QTest::mouseRelease(o.CellLabel(2, 0), Qt::LeftButton, {}, QPoint(5, 5));
    ASSERT_EQ(o.chosen, std::vector<qint32>{2});
    EXPECT_EQ(o.chosenAt[0] - before, 100);
    EXPECT_EQ(litWhenChosen, mv::Rgb(129, 220, 212));
    // The former prompt row 0 is back to the base colour.
    EXPECT_EQ(o.CellLabel(0, 0)->BackColor(), Colours().Base);
}

TEST_F(MenuClassTest, PromptFollowsThePointerAfterItsFirstMove) {
    TestOwner o(3);
    BuildMainMenu(o);
    // The main menu lets the prompt follow the pointer, but only from the second move on.
    SendMove(o.CellLabel(4, 0), QPoint(5, 5));  // the first movement only announces the pointer
    EXPECT_EQ(o.menu.GetMenuLastCi(), 0);
    SendMove(o.CellLabel(4, 0), QPoint(6, 5));
    EXPECT_EQ(o.menu.GetMenuLastCi(), 4);
    // Moving onto row 6 moves the prompt there and unlights row 4.
    SendMove(o.CellLabel(6, 0), QPoint(6, 5));
    EXPECT_EQ(o.menu.GetMenuLastCi(), 6);
    EXPECT_EQ(o.CellLabel(4, 0)->BackColor(), Colours().Base);
    QTest::mousePress(o.CellLabel(6, 0), Qt::LeftButton, {}, QPoint(6, 5));
    EXPECT_EQ(o.chosen, std::vector<qint32>{6});
    EXPECT_EQ(o.chosenAt[0], mv::TheClock().TickCount());  // no pause when the prompt follows the pointer
}

TEST_F(MenuClassTest, HoldingTheDownZoneRepeatsAndAClickMovesOneLine) {
    struct Case {
        const char* name;
        qint64 heldMs;
        qint32 lines;
    };
    // 175 ms before the first repeat, then one line every 40 ms.
    const Case cases[] = {{"a click", 60, 1}, {"held for one second", 1000, 21}, {"held past the end", 5000, 99}};
    for (const auto& c : cases) {
        // Each case builds its own owner; the previous one is destroyed at the end of its
        // iteration and unregisters number 18 first.
        TestOwner o(18);
        BuildRows(o, 100);
        mv::MLabel* down = o.menu.moFrm->Label2[2];
        ASSERT_TRUE(down && down->isVisible()) << c.name;
        // The press returns only after the list has seen the release, which ReleaseLater sends
        // once the fake clock passes the hold time.
        mvtest::ReleaseLater release(down, c.heldMs);
        QTest::mousePress(down, Qt::LeftButton, {}, QPoint(2, 2));
        EXPECT_TRUE(release.Done()) << c.name;
        EXPECT_EQ(o.menu.ButtonHeld(), 0) << c.name;
        EXPECT_EQ(o.menu.GetMenuLastCi(), c.lines) << c.name;
    }
}

TEST_F(MenuClassTest, UpArrowOfTheBarMovesUp) {
    TestOwner o(18);
    BuildRows(o, 40);
    // End puts the prompt on 39; a short press on the bar's up arrow moves it up one line.
    o.Key(Qt::Key_End);
    mv::MImage* up = o.menu.moFrm->Image3[1];
    ASSERT_TRUE(up);
    mvtest::ReleaseLater release(up, 10);
    QTest::mousePress(up, Qt::LeftButton, {}, QPoint(2, 2));
    EXPECT_EQ(o.menu.GetMenuLastCi(), 38);
}

TEST_F(MenuClassTest, WheelNotchDownOnTheLastRowScrollsOneRecord) {
    // The message hook routes wheel events to the current dialog, which is set to the owner's
    // number below.
    mv::InstallMessageHook();
    TestOwner o(10);
    // wheelPages makes the owner turn a notch into PageDown while the prompt is not on the page's
    // last row.
    o.wheelPages = true;
    BuildRows(o, 25);
    mv::App().CurrentDialog = 10;
    // From prompt 0 the notch becomes PageDown: the prompt goes to 9 and the page does not move.
    SendWheel(o.CellLabel(3, 0), -120);  // not on the last row: a page
    EXPECT_EQ(o.menu.GetMenuLastCi(), 9);
    EXPECT_EQ(o.menu.Pager().TopIndex, 0);
    // Now at the page's edge, the notch stays Down: the page scrolls by one and the prompt goes to
    // 10.
    SendWheel(o.CellLabel(3, 0), -120);  // on the last row: one record

    EXPECT_EQ(o.menu.GetMenuLastCi(), 10);
    EXPECT_EQ(o.menu.Pager().TopIndex, 1);
    EXPECT_EQ(o.Cell(9, 0), " Row 10");
    mv::RemoveMessageHook();
}

TEST_F(MenuClassTest, DraggingTheThumbAndPressingTheTrack) {
    TestOwner o(18);
    BuildRows(o, 200);
    mv::TForm* f = o.menu.moFrm;
    mv::MLabel* thumb = f->Label3[2];
    mv::MLabel* track = f->Label3[1];
    ASSERT_TRUE(thumb && track);
    const auto& s = mv::App().Screen;
    // With 200 records the thumb shrinks to its minimum of 20 grid units, scaled.
    EXPECT_EQ(thumb->height(), qRound(20 * s.ScaleY));  // the minimum
    const int topEnd = qRound(o.menu.Layout().VTopEnd() * s.ScaleY);
    const int bottomEnd = qRound(o.menu.Layout().VBottomEnd() * s.ScaleY);
    EXPECT_EQ(thumb->y(), topEnd);

    QTest::mousePress(thumb, Qt::LeftButton, {}, QPoint(4, 4));
    // Dragging far below the track keeps the thumb at the bottom end and brings the prompt to the
    // last record.
    SendMove(thumb, QPoint(4, 4 + 1000), Qt::LeftButton);  // far below the bar: kept at the bottom
    EXPECT_EQ(thumb->y(), bottomEnd - thumb->height());
    EXPECT_EQ(o.menu.GetMenuLastCi(), 199);
    // Dragging up half the travel puts the page's first record near the middle of the 190 top
    // positions (0 to 190), about 95, with the prompt on it.
    SendMove(thumb, QPoint(4, 4 - (bottomEnd - thumb->height() - topEnd) / 2), Qt::LeftButton);
    EXPECT_NEAR(o.menu.GetMenuLastCi(), 95, 2);  // half way up: the page starts there
    EXPECT_TRUE(o.menu.ChkPromptAtTOP());
    QTest::mouseRelease(thumb, Qt::LeftButton, {}, QPoint(4, 4));

    o.Key(Qt::Key_Home);
    ASSERT_EQ(thumb->y(), topEnd);
    // A press on the track below the thumb brings the thumb's lower edge there.
    const int pressY = (topEnd + bottomEnd) / 2 - track->y();
    QTest::mousePress(track, Qt::LeftButton, {}, QPoint(4, pressY));
    EXPECT_EQ(thumb->y() + thumb->height(), track->y() + pressY);
    EXPECT_GT(o.menu.GetMenuLastCi(), 80);
    QTest::mouseRelease(track, Qt::LeftButton, {}, QPoint(4, pressY));
}

TEST_F(MenuClassTest, WindowTooSmallForOneRowShowsNothing) {
    TestOwner o(18);
    o.menu.SetMenuCommonData(Common(4));
    Field(o.menu, 0, 100, "Rows");
    o.menu.SetMenuFldRowData({"a", "b", "c", "d", "e"});
    // A height of 10 without titles leaves no room for a row: the list counts as loaded but no
    // form is shown.
    mv::GetMenuArgs a = Args(o, 120, 10);
    a.rfShowFldOrTitleYN = 0;
    o.menu.GetMenu(a);
    EXPECT_EQ(o.menu.MenuIsLoadedYN, 1);
    EXPECT_FALSE(o.menu.moFrm && o.menu.moFrm->isVisible());
}

// ---- columns ---------------------------------------------------------------

TEST_F(MenuClassTest, ColumnsWiderThanTheListScroll) {
    TestOwner o(18);
    // Three fields, 120 + 200 + 150 wide, in a 300-wide list need a horizontal bar; 90 cells give
    // 30 rows.
    o.menu.SetMenuCommonData(Common(29, 3));
    Field(o.menu, 0, 120, "Name");
    Field(o.menu, 1, 200, "Address");
    Field(o.menu, 2, 150, "Amount", 1, mv::FieldType::Amount);
    QStringList cells;
    for (int i = 0; i < 30; ++i) cells << QStringLiteral("Name %1").arg(i) << QStringLiteral("Street %1").arg(i)
                                       << QString::number(i * 100.5);
    o.menu.SetMenuFldRowData(cells);
    mv::GetMenuArgs a = Args(o, 300, 250);
    a.rfWantVertiLinesYN = 1;
    a.rfWantHorLinesYN = 1;
    o.menu.GetMenu(a);
    mv::TForm* f = o.menu.moFrm;
    ASSERT_EQ(o.menu.FieldCount(), 4);
    // A "No More Fields" column is appended as field 3.
    EXPECT_EQ(o.menu.Field(3).Title, "No More Fields");
    EXPECT_EQ(o.menu.Field(3).Width, 650);
    ASSERT_TRUE(f->Label3[3] && f->Label3[4]);  // the horizontal track and thumb
    // Column title controls are numbered from field + 1, so index 2 is Address.
    EXPECT_EQ(f->ButTextLabel1[2]->Caption(), " Address");
    mvtest::SaveScreenshot(f, "list_wider_than_window");

    const auto& s = mv::App().Screen;
    const int thumbX = f->Label3[4]->x();
    // Field 0 stays in place; Right moves the first scrolled field from 1 to 2, which hides
    // Address and puts Amount next to column 0.
    o.Key(Qt::Key_Right);
    EXPECT_EQ(o.menu.FirstScrollFld(), 2);
    EXPECT_FALSE(f->ButLabel1[2]->isVisible());  // Address scrolled out
    EXPECT_EQ(f->ButLabel1[3]->x(), qRound(120 * s.ScaleX));  // Amount now right of column 0
    // Row 0's amount is 0 and shows as a blank.
    EXPECT_EQ(o.Cell(0, 2), " ");  // an amount of 0 shows nothing
    EXPECT_EQ(o.Cell(1, 2), "100.50 ");
    EXPECT_EQ(o.Cell(1, 0), " Name 1");
    EXPECT_FALSE(o.CellLabel(1, 1)->isVisible());
    EXPECT_GT(f->Label3[4]->x(), thumbX);
    // Right stops at 3, the "No More Fields" column, and Left stops at 1, where the thumb is back
    // at its start.
    o.Key(Qt::Key_Right);
    o.Key(Qt::Key_Right);  // the "No More Fields" column is the last place
    EXPECT_EQ(o.menu.FirstScrollFld(), 3);
    o.Key(Qt::Key_Left);
    o.Key(Qt::Key_Left);
    o.Key(Qt::Key_Left);
    EXPECT_EQ(o.menu.FirstScrollFld(), 1);
    EXPECT_EQ(f->Label3[4]->x(), thumbX);
    EXPECT_EQ(o.Cell(1, 1), " Street 1");
}

TEST_F(MenuClassTest, HorizontalThumbDragAndTrackPressScrollColumns) {
    TestOwner o(18);
    // Four 150-wide fields plus the appended one in a 300-wide list; 20 cells give 5 rows.
    o.menu.SetMenuCommonData(Common(4, 4));
    for (int f = 0; f < 4; ++f) Field(o.menu, f, 150, QStringLiteral("Column %1").arg(f));
    QStringList cells;
    for (int i = 0; i < 20; ++i) cells << QStringLiteral("c%1").arg(i);
    o.menu.SetMenuFldRowData(cells);
    o.menu.GetMenu(Args(o, 300, 200));
    mv::TForm* f = o.menu.moFrm;
    mv::MLabel* thumb = f->Label3[4];
    mv::MLabel* track = f->Label3[3];
    ASSERT_TRUE(thumb && track);
    ASSERT_EQ(o.menu.FieldCount(), 5);  // with "No More Fields"
    const auto& s = mv::App().Screen;
    const mv::MenuLayout& l = o.menu.Layout();
    // The thumb's travel is split into 3 steps, for the first scrolled field going from 1 to 4.
    const double stepPx = (l.HRightEnd() - l.HLeftEnd() - l.HThumbWidth(5)) / 3.0 * s.ScaleX;
    QTest::mousePress(thumb, Qt::LeftButton, {}, QPoint(5, 5));
    // Dragging one step plus a pixel scrolls by one column.
    SendMove(thumb, QPoint(5 + qRound(stepPx) + 1, 5), Qt::LeftButton);
    EXPECT_EQ(o.menu.FirstScrollFld(), 2);
    QTest::mouseRelease(thumb, Qt::LeftButton, {}, QPoint(5, 5));
    // A press on the track right of the thumb scrolls one more column.
    QTest::mousePress(track, Qt::LeftButton, {}, QPoint(track->width() - 3, 5));
    QTest::mouseRelease(track, Qt::LeftButton, {}, QPoint(track->width() - 3, 5));
    EXPECT_EQ(o.menu.FirstScrollFld(), 3);
    EXPECT_EQ(o.Cell(0, 3), " c3");
    // A press on the track left of the thumb scrolls one column back.
    QTest::mousePress(track, Qt::LeftButton, {}, QPoint(2, 5));
    EXPECT_EQ(o.menu.FirstScrollFld(), 2);
}

TEST_F(MenuClassTest, BackScreenCoversTheListAndOnTopRaisesIt) {
    TestOwner o(18);
    BuildRows(o, 5);
    // ShowMenuFormONTOP makes the list window topmost.
    o.menu.ShowMenuFormONTOP();
    EXPECT_TRUE(o.menu.moFrm->Topmost());
    const QRect list = o.menu.moFrm->geometry();
    // "SHOW" with 0 and 0 covers exactly the list's geometry in the base colour.
    o.menu.ShowClrBackForm("SHOW", 0, 0);
    ASSERT_TRUE(o.menu.BackScreenForm());
    EXPECT_EQ(o.menu.BackScreenForm()->geometry(), list);
    EXPECT_EQ(o.menu.BackScreenForm()->BackColor(), Colours().Base);
    o.menu.UnLoadMenuClass();  // the cover stays until it is hidden
    EXPECT_TRUE(o.menu.BackScreenForm()->isVisible());
    // A non-zero top and height set the cover's y and height, scaled.
    o.menu.ShowClrBackForm("SHOW", 85, 340);
    const auto& s = mv::App().Screen;
    EXPECT_EQ(o.menu.BackScreenForm()->y(), qRound(85 * s.ScaleY));
    EXPECT_EQ(o.menu.BackScreenForm()->height(), qRound(340 * s.ScaleY));
    o.menu.ShowClrBackForm("HIDE", 0, 0);
    EXPECT_FALSE(o.menu.BackScreenForm()->isVisible());
}

TEST_F(MenuClassTest, OneFieldWiderThanTheListDoesNotScroll) {
    TestOwner o(18);
    o.menu.SetMenuCommonData(Common(2));
    Field(o.menu, 0, 400, "Wide");
    o.menu.SetMenuFldRowData({"a", "b", "c"});
    o.menu.GetMenu(Args(o, 200, 150));
    // A single field wider than the list has nothing to scroll past, so Right leaves the first
    // scrolled field at 1.
    o.Key(Qt::Key_Right);
    EXPECT_EQ(o.menu.FirstScrollFld(), 1);
    EXPECT_EQ(o.Cell(0, 0), " a");
}

TEST_F(MenuClassTest, CheckBoxRowsAndSubMenuMarks) {
    TestOwner o(18);
    o.menu.SetMenuCommonData(Common(2));
    Field(o.menu, 0, 150, "Items");
    o.menu.SetMenuFldRowData({"One", "Two", "Three"});
    mv::GetMenuArgs a = Args(o, 170, 150);
    a.rfPromptIconDataType = "CHECKBOX";
    // Each digit marks one row: "01" puts the sub-menu mark on row 1 only.
    a.rfPromptNoStrForSubMenu = "01";
    o.menu.GetMenu(a);
    mv::TForm* f = o.menu.moFrm;
    // Check boxes are numbered from 1 per row and start unchecked.
    ASSERT_TRUE(f->Check1[1] && f->Check1[3]);
    EXPECT_EQ(f->Check1[2]->Value(), 0);
    EXPECT_EQ(o.Cell(1, 0).trimmed(), "Two");
    EXPECT_TRUE(o.Cell(1, 0).startsWith("    ")) << "room for the box";
    EXPECT_FALSE(f->Image2[1]->isVisible());
    EXPECT_TRUE(f->Image2[2]->isVisible());
}

TEST_F(MenuClassTest, ACheckBoxRowsTextBeginsPastTheBoxOnEveryScreen) {
    // The box grows with the screen's width, the blanks with the font size:
    // on a wide screen three blanks no longer cover the box.
    for (const QSize screen : {QSize(1024, 768), QSize(1920, 1080), QSize(2560, 1440)}) {
        SCOPED_TRACE(screen.width());
        mv::SetScreenSizeForTests(screen);
        mv::InitScreenMetrics();
        TestOwner o(18);
        o.menu.SetMenuCommonData(Common(2));
        Field(o.menu, 0, 150, "Items");
        o.menu.SetMenuFldRowData({"Sun,3/15/2026", "Mon"});
        mv::GetMenuArgs a = Args(o, 170, 150);
        a.rfPromptIconDataType = "CHECKBOX";
        o.menu.GetMenu(a);
        mv::MLabel* cell = o.CellLabel(0, 0);
        mv::MCheck* check = o.menu.moFrm->Check1[1];
        ASSERT_TRUE(cell && check);
        const QString caption = cell->Caption();
        // The blanks counted are taken as the caption's leading ones, whose width sets where the
        // text starts.
        const qsizetype blanks = caption.size() - caption.trimmed().size();
        EXPECT_GE(blanks, 3);
        const int textLeft = cell->x() + QFontMetrics(cell->font()).horizontalAdvance(caption.left(blanks));
        EXPECT_GT(textLeft, check->geometry().right()) << caption.toStdString();
    }
}

// ---- drawing cells ---------------------------------------------------------

TEST_F(MenuClassTest, ALongCellTextEndsInDotsWithTheWholeTextInItsTip) {
    TestOwner o(18);
    const QString longName = "Autumn Leaves Over The Harbour At Dusk";
    QStringList rows{"Short", longName};
    for (int i = 2; i < 12; ++i) rows << QStringLiteral("Row %1").arg(i);
    // An 80-wide field in a 100-wide list; 12 rows in room for 10.
    o.menu.SetMenuCommonData(Common(11));
    Field(o.menu, 0, 80, "Names");
    o.menu.SetMenuFldRowData(rows);
    o.menu.GetMenu(Args(o, 100, HeightForRows(10)));
    mv::MLabel* shortCell = o.CellLabel(0, 0);
    mv::MLabel* longCell = o.CellLabel(1, 0);
    EXPECT_EQ(shortCell->Caption(), " Short");
    EXPECT_TRUE(shortCell->toolTip().isEmpty());

    const QString shown = longCell->Caption();
    // The cut text plus ".." must still fit the cell, and its kept part must be the start of the
    // full text with its leading blank.
    ASSERT_TRUE(shown.endsWith("..")) << shown.toStdString();
    EXPECT_TRUE((" " + longName).startsWith(shown.chopped(2))) << shown.toStdString();
    EXPECT_LE(QFontMetrics(longCell->font()).horizontalAdvance(shown), longCell->width());
    // The tip holds the whole text with a blank on each side.
    EXPECT_EQ(longCell->toolTip(), " " + longName + " ");

    // Only the cell is shortened: the row keeps its whole text.
    o.Key(Qt::Key_Down);
    EXPECT_EQ(o.menu.GetMenuLastPrompt(), longName);
    EXPECT_EQ(longCell->Caption(), shown) << "highlighted, the row is drawn shortened again";

    // Paged on, the same cell shows a text that fits and loses its tip.
    o.Key(Qt::Key_End);
    EXPECT_EQ(longCell->Caption(), " Row 3");
    EXPECT_TRUE(longCell->toolTip().isEmpty());
}

TEST_F(MenuClassTest, AmpersandsMarkAccessLettersOnlyWhereTheListUsesThem) {
    // The same rows drawn with and without mnemonics; the prompt is moved off
    // them so every cell compared is drawn plain.
    const auto build = [](TestOwner& o, int mnemonic, const QString& ampersandRow) {
        // End moves the prompt to row 3, so rows 0 to 2 are drawn without the highlight and can be
        // compared pixel by pixel.
        o.menu.SetMenuCommonData(Common(3));
        Field(o.menu, 0, 150, "Commands");
        o.menu.SetMenuFldRowData({"&Backup", "Backup", ampersandRow, "Exit"});
        mv::GetMenuArgs a = Args(o, 170, HeightForRows(4));
        a.rfUseMnemonicYN = mnemonic;
        o.menu.GetMenu(a);
        o.Key(Qt::Key_End);
    };
    TestOwner with(18);
    build(with, 1, "Salt && Pepper");
    TestOwner without(19);
    build(without, 0, "Salt & Pepper");
    const auto picture = [](const TestOwner& o, int k) { return o.CellLabel(k, 0)->grab().toImage(); };

    // "&&" shows one ampersand: as a list without mnemonics shows "&".
    EXPECT_EQ(picture(with, 2), picture(without, 2));
    // "&Backup" is "Backup" with the B underlined: the two differ only below
    // the text's baseline, under the first letter.
    const QImage marked = picture(with, 0), plain = picture(with, 1);
    const QFontMetrics fm(with.CellLabel(0, 0)->font());
    // The text is taken as vertically centred in the cell; the underline must lie no higher than
    // one pixel above the baseline.
    const int textTop = (marked.height() - fm.height()) / 2;
    // The leading blank is part of the cell text, so the first letter ends at the advance of " B",
    // plus 1.
    const int firstLetterEnd = fm.horizontalAdvance(" B") + 1;
    int differing = 0;
    for (int y = 0; y < marked.height(); ++y)
        for (int x = 0; x < marked.width(); ++x) {
            if (marked.pixel(x, y) == plain.pixel(x, y)) continue;
            ++differing;
            EXPECT_GE(y, textTop + fm.ascent() - 1) << x << "," << y << ": above the baseline";
            EXPECT_LE(x, firstLetterEnd) << x << "," << y << ": beyond the first letter";
        }
    EXPECT_GT(differing, 0) << "the access letter is underlined";
    // Without mnemonics the ampersand is shown.
    EXPECT_NE(picture(without, 0), marked);
    EXPECT_NE(picture(without, 0), picture(without, 1));
}

}  // namespace
