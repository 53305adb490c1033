// The generic form turns control events into routed event codes; these tests
// press real keys and mouse buttons on real controls and record what the
// dialog's handler receives.
#include <QApplication>
#include <QTest>
#include <QMouseEvent>
#include <QWheelEvent>

#include "forms/ButtonProc.h"
#include "base/EventCodes.h"
#include "forms/Router.h"
#include "forms/RunControlProc.h"
#include "forms/TForm.h"
#include "support/TestSupport.h"

namespace {

using mv::FormEvent;
using mv::TForm;

// Dialog number under which the fixture's handler is registered; a form reaches that handler when
// its Tag holds this number as text.
constexpr int kDialog = 25;

// Fixture giving each case a shown form tagged with kDialog on a 640 x 480 design screen, whose
// registered handler copies every routed FormEvent into events.
class RouterTest : public mvtest::AppFixture {
protected:
    void SetUp() override {
        AppFixture::SetUp();
        mv::SetScreenSizeForTests({640, 480});
        mv::InitScreenMetrics();
        // The handler stores its copy before it changes anything, so with swallowKeys set the
        // record still holds the original KeyCode while the router sees 0.
        mv::RegisterDialog(kDialog, [this](TForm&, FormEvent& e) {
            events.push_back(e);
            if (swallowKeys) e.KeyCode = 0;
        });
        form.Tag = QString::number(kDialog);
        // PlaceForm takes design-grid coordinates; at 640 x 480 the scale is 1, so the form lands
        // at 10, 10 with size 300 x 200 and test positions need no scaling.
        mv::PlaceForm(form, 10, 10, 300, 200);
        form.show();
        // Showing the form gives the focus to Text1 element 0 and activates
        // the form; let those events pass before each case records.
        QApplication::processEvents();
        events.clear();
    }
    void TearDown() override {
        mv::UnregisterDialog(kDialog);
        AppFixture::TearDown();
    }
    // Event codes in the order the handler received them, for comparing whole sequences.
    std::vector<int> codes() const {
        std::vector<int> out;
        for (const auto& e : events) out.push_back(e.EventCode);
        return out;
    }
    // Creates Text1 element index at design position 10, 10 and gives it the focus; the focus and
    // activation events are processed and then cleared, so a case starts with an empty record.
    mv::MTextBox* textBox(int index = 1) {
        mv::CreateControl(form, {.Kind = mv::ControlKind::Text1, .Index = index, .Left = 10, .Top = 10, .Width = 100,
                                 .Height = 20, .BackColor = mv::kWhite, .FontName = "ARIAL", .FontSize = 8});
        auto* box = form.Text1[index];
        box->setFocus();
        QApplication::processEvents();
        events.clear();
        return box;
    }
    TForm form;
    std::vector<FormEvent> events;
    // Read by the handler on each event; when true the handler zeroes KeyCode, which the router
    // treats as a swallowed key.
    bool swallowKeys = false;
};

// Each case clicks one key into a focused Text1 element 1 and checks the single Text1KeyDown
// event: codes of 112 and above arrive raised by 300, so 416 − 300 = 116 for F5 and comma's 188
// becomes 488, while letters, digits and editing keys keep their codes.
TEST_F(RouterTest, Text1KeysAreFilteredAndFunctionKeysShiftedBy300) {
    struct Case {
        const char* name;
        Qt::Key key;
        Qt::KeyboardModifiers mods;
        bool routed;
        int code;
        int shift;
    };
    // Shift carries 1 for Shift, 2 for Ctrl and 4 for Alt; Space alone, Tab and keypad digits
    // route no key event, while Ctrl+Space does, with code 32.
    const Case cases[] = {
        {"F5 arrives as 416", Qt::Key_F5, Qt::NoModifier, true, 416, 0},
        {"F12 arrives as 423", Qt::Key_F12, Qt::NoModifier, true, 423, 0},
        {"letter A as 65", Qt::Key_A, Qt::NoModifier, true, 65, 0},
        {"shifted letter keeps its code", Qt::Key_A, Qt::ShiftModifier, true, 65, 1},
        {"digit 7 as 55", Qt::Key_7, Qt::NoModifier, true, 55, 0},
        {"Enter as 13", Qt::Key_Return, Qt::NoModifier, true, 13, 0},
        {"Esc as 27", Qt::Key_Escape, Qt::NoModifier, true, 27, 0},
        {"Backspace as 8", Qt::Key_Backspace, Qt::NoModifier, true, 8, 0},
        {"Page Up as 33", Qt::Key_PageUp, Qt::NoModifier, true, 33, 0},
        {"Down as 40", Qt::Key_Down, Qt::NoModifier, true, 40, 0},
        {"Alt+D with shift state 4", Qt::Key_D, Qt::AltModifier, true, 68, 4},
        {"Space alone is not routed", Qt::Key_Space, Qt::NoModifier, false, 0, 0},
        {"Ctrl+Space is routed", Qt::Key_Space, Qt::ControlModifier, true, 32, 2},
        {"Tab is not routed", Qt::Key_Tab, Qt::NoModifier, false, 0, 0},
        {"keypad digit is not routed", Qt::Key_5, Qt::KeypadModifier, false, 0, 0},
        {"comma (key 188) is above 112 and arrives as 488", Qt::Key_Comma, Qt::NoModifier, true, 488, 0},
    };
    auto* box = textBox();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Cleared before every key so each case sees only the events of its own click.
        events.clear();
        QTest::keyClick(box, c.key, c.mods);
        // Typing also changes the text (code 7) and Tab moves the focus; only the key matters here.
        std::erase_if(events, [](const FormEvent& e) { return e.EventCode != mv::ev::Text1KeyDown; });
        // An unrouted key leaves no Text1KeyDown at all, so the case ends once the record is found
        // empty.
        if (!c.routed) {
            EXPECT_TRUE(events.empty());
            continue;
        }
        ASSERT_EQ(events.size(), 1u);
        EXPECT_EQ(events[0].EventCode, mv::ev::Text1KeyDown);
        EXPECT_EQ(events[0].Index, 1);
        // A routed key carries the box's Index 1, Button 1 and Origin 0; the wheel test expects
        // the same Index and Button but a different Origin, which is how the handler can tell the
        // two apart.
        EXPECT_EQ(events[0].Button, 1);
        EXPECT_EQ(events[0].KeyCode, c.code);
        EXPECT_EQ(events[0].Shift, c.shift);
        EXPECT_EQ(events[0].Origin, 0);
    }
}

// Typing "ab" reaches the box normally; once the handler zeroes KeyCode, "cd" is dropped before
// the box sees it, so the text stays "ab".
TEST_F(RouterTest, HandlerSwallowsKeyBySettingKeyCodeToZero) {
    auto* box = textBox();
    QTest::keyClicks(box, "ab");
    EXPECT_EQ(box->text(), "ab");
    swallowKeys = true;
    QTest::keyClicks(box, "cd");
    EXPECT_EQ(box->text(), "ab");
}

// setText alone routes a Text1Change; a right click routes nothing, and a left press routes
// Text1MouseDown with Shift and X both 0 even though Shift is held and the press is at x 5.
TEST_F(RouterTest, TextBoxChangeFocusAndRightClick) {
    auto* box = textBox();
    box->setText("x");
    EXPECT_EQ(codes(), std::vector<int>{mv::ev::Text1Change});
    events.clear();
    QTest::mouseClick(box, Qt::RightButton);
    EXPECT_TRUE(events.empty()) << "a right click on a text box routes nothing";
    QTest::mousePress(box, Qt::LeftButton, Qt::ShiftModifier, QPoint(5, 5));
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].EventCode, mv::ev::Text1MouseDown);
    EXPECT_EQ(events[0].Shift, 0);
    EXPECT_EQ(events[0].X, 0);
    // Ends the press so no button stays held for later cases.
    QTest::mouseRelease(box, Qt::LeftButton);
}

// A release counts only after a press on the Label1: the first release has none, a press and
// release inside give MouseDown then Click, a release beyond the label's width gives
// ReleaseOutside, and the last release, with no new press, routes nothing.
TEST_F(RouterTest, Label1ReleaseIsRoutedOnlyAfterAPressOnALabel1) {
    mv::CreateControl(form, {.Kind = mv::ControlKind::Label1, .Index = 1, .Left = 10, .Top = 50, .Width = 100,
                             .Height = 20, .Text = "Day", .BackColor = mv::kWhite, .FontName = "ARIAL", .FontSize = 8});
    auto* label = form.Label1[1];
    QTest::mouseRelease(label, Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_TRUE(events.empty()) << "no preceding mouse-down";

    QTest::mousePress(label, Qt::LeftButton, {}, QPoint(5, 5));
    QTest::mouseRelease(label, Qt::LeftButton, {}, QPoint(5, 5));
    QTest::mousePress(label, Qt::LeftButton, {}, QPoint(5, 5));
    QTest::mouseRelease(label, Qt::LeftButton, {}, QPoint(label->width() + 5, 5));
    QTest::mouseRelease(label, Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_EQ(codes(), (std::vector<int>{mv::ev::Label1MouseDown, mv::ev::Label1Click, mv::ev::Label1MouseDown,
                                         mv::ev::Label1ReleaseOutside}));
}

// The inside test includes the far edges: a release at exactly width, height still gives
// Label1Click rather than ReleaseOutside.
TEST_F(RouterTest, ReleaseOnTheRightEdgeCountsAsInside) {
    mv::CreateControl(form, {.Kind = mv::ControlKind::Label1, .Index = 1, .Left = 10, .Top = 50, .Width = 100,
                             .Height = 20, .Text = "Day", .BackColor = mv::kWhite, .FontName = "ARIAL", .FontSize = 8});
    auto* label = form.Label1[1];
    QTest::mousePress(label, Qt::LeftButton, {}, QPoint(1, 1));
    QTest::mouseRelease(label, Qt::LeftButton, {}, QPoint(label->width(), label->height()));
    EXPECT_EQ(codes().back(), mv::ev::Label1Click);
}

// Right clicks and moves on a Label2 route nothing; a left click routes MouseDown then MouseUp
// and, unlike Label1, no Click.
TEST_F(RouterTest, Label2RoutesOnlyTheLeftButton) {
    mv::CreateControl(form, {.Kind = mv::ControlKind::Label2, .Index = 1, .Left = 10, .Top = 50, .Width = 100,
                             .Height = 20, .Text = "x", .BackColor = mv::kWhite, .FontName = "ARIAL", .FontSize = 8});
    auto* label = form.Label2[1];
    QTest::mouseClick(label, Qt::RightButton);
    QTest::mouseMove(label, QPoint(3, 3));
    EXPECT_TRUE(events.empty());
    QTest::mouseClick(label, Qt::LeftButton);
    EXPECT_EQ(codes(), (std::vector<int>{mv::ev::Label2MouseDown, mv::ev::Label2MouseUp}));
}

// Moves with no button held route with Button 0; on the form background X and Y are in the form's
// own coordinates, here 250, 150.
TEST_F(RouterTest, MovesWithNoButtonHeldReachTheDialogFromTheFormAndItsCheckBoxes) {
    mv::CreateControl(form, {.Kind = mv::ControlKind::Check1, .Index = 1, .Left = 10, .Top = 50, .Width = 100,
                             .Height = 20, .Text = "Done", .BackColor = mv::kSilver});
    QTest::mouseMove(&form, QPoint(250, 150));  // over the background
    QTest::mouseMove(form.Check1[1], QPoint(5, 5));
    ASSERT_EQ(codes(), (std::vector<int>{mv::ev::FormMouseMove, mv::ev::Check1MouseMove}));
    EXPECT_EQ(events[0].Button, 0);
    EXPECT_EQ(events[0].X, 250);
    EXPECT_EQ(events[0].Y, 150);
    EXPECT_EQ(events[1].Button, 0);
}

// A right click with Shift gives MouseDown and Click with Button 2 but MouseUp with Button 1, and
// Shift 0; a left click ends with Button 1, and a release 500 pixels away routes MouseDown and
// MouseUp with no Click.
TEST_F(RouterTest, RightClickOnPictureButtonRoutesButtonTwo) {
    mv::CreateControl(form, {.Kind = mv::ControlKind::MVButPicture1, .Index = 1, .Left = 10, .Top = 50, .Width = 60,
                             .Height = 20, .Text = "OK", .BackColor = mv::kSilver, .FontName = "ARIAL", .FontSize = 8,
                             .Alignment = 2, .FontStyle = "1"});
    auto* button = form.MVButPicture1[1];
    QTest::mouseClick(button, Qt::RightButton, Qt::ShiftModifier, QPoint(5, 5));
    ASSERT_EQ(codes(), (std::vector<int>{mv::ev::MVButPicture1MouseDown, mv::ev::MVButPicture1MouseUp,
                                         mv::ev::MVButPicture1Click}));
    EXPECT_EQ(events[0].Button, 2);
    EXPECT_EQ(events[0].Shift, 0);
    EXPECT_EQ(events[1].Button, 1);
    EXPECT_EQ(events[2].Button, 2);
    events.clear();
    QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_EQ(events.back().Button, 1);
    events.clear();
    QTest::mousePress(button, Qt::LeftButton, {}, QPoint(5, 5));
    QTest::mouseRelease(button, Qt::LeftButton, {}, QPoint(500, 5));
    EXPECT_EQ(codes(), (std::vector<int>{mv::ev::MVButPicture1MouseDown, mv::ev::MVButPicture1MouseUp}))
        << "a release away from the button is no click";
}

// A click routes only Click; a press with a release far outside routes only ReleaseOutside;
// afterwards the check box holds Value 1, so only the click toggled it.
TEST_F(RouterTest, CheckBoxAndOptionReleaseInsideAndOutside) {
    mv::CreateControl(form, {.Kind = mv::ControlKind::Check1, .Index = 1, .Left = 10, .Top = 50, .Width = 100,
                             .Height = 20, .Text = "Done", .BackColor = mv::kSilver});
    mv::CreateControl(form, {.Kind = mv::ControlKind::Option1, .Index = 1, .Left = 10, .Top = 80, .Width = 100,
                             .Height = 20, .Text = "Yes", .BackColor = mv::kSilver});
    QTest::mouseClick(form.Check1[1], Qt::LeftButton, {}, QPoint(5, 5));
    QTest::mousePress(form.Check1[1], Qt::LeftButton, {}, QPoint(5, 5));
    QTest::mouseRelease(form.Check1[1], Qt::LeftButton, {}, QPoint(400, 5));
    QTest::mouseClick(form.Option1[1], Qt::LeftButton, {}, QPoint(5, 5));
    QTest::mousePress(form.Option1[1], Qt::LeftButton, {}, QPoint(5, 5));
    QTest::mouseRelease(form.Option1[1], Qt::LeftButton, {}, QPoint(400, 5));
    EXPECT_EQ(codes(), (std::vector<int>{mv::ev::Check1Click, mv::ev::Check1ReleaseOutside, mv::ev::Option1Click,
                                         mv::ev::Option1ReleaseOutside}));
    EXPECT_EQ(form.Check1[1]->Value(), 1);
}

// Tags 14, 21 and the empty tag have no registered handler: a click routes nothing but
// CurrentDialog still becomes the tag's number. Once the tag is kDialog again the form's own
// events report Index 0.
TEST_F(RouterTest, FormWithoutAHandlerRoutesNothingButSetsCurrentDialog) {
    for (const char* tag : {"14", "21", ""}) {
        SCOPED_TRACE(tag);
        form.Tag = tag;
        events.clear();
        QTest::mouseClick(&form, Qt::LeftButton, {}, QPoint(5, 5));
        EXPECT_TRUE(events.empty());
        EXPECT_EQ(mv::App().CurrentDialog, QString(tag).toInt());
    }
    form.Tag = QString::number(kDialog);
    QTest::mouseClick(&form, Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_EQ(codes(), (std::vector<int>{mv::ev::FormMouseDown, mv::ev::FormMouseUp}));
    EXPECT_EQ(events[0].Index, 0);
}

// With the hook installed, a wheel turn on any window, here a form of dialog 99, goes to
// CurrentDialog as Text1KeyDown on element 1 with Origin kWheelOrigin.
TEST_F(RouterTest, WheelTurnReachesLastActiveDialogAsArrowKey) {
    mv::InstallMessageHook();
    TForm other;  // a window of another dialog, with no Text1 element 1
    other.Tag = "99";
    other.resize(100, 100);
    other.show();
    mv::App().CurrentDialog = kDialog;
    auto turn = [&](int delta) {
        QWheelEvent wheel(QPointF(5, 5), other.mapToGlobal(QPointF(5, 5)), QPoint(), QPoint(0, delta), Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(&other, &wheel);
    };
    // Trace: −120 gives Down (40) and 120 gives Up (38); the first 60 routes nothing and the
    // second completes a notch of 120, giving Up (38).
    turn(-120);
    turn(120);
    turn(60);  // half a notch: nothing yet
    EXPECT_EQ(events.size(), 2u);
    turn(60);
    // With the hook removed the last turn routes nothing, so three events remain.
    mv::RemoveMessageHook();
    turn(-120);
    ASSERT_EQ(events.size(), 3u);
    const int keys[] = {40, 38, 38};
    for (size_t i = 0; i < events.size(); ++i) {
        EXPECT_EQ(events[i].EventCode, mv::ev::Text1KeyDown);
        EXPECT_EQ(events[i].Index, 1);
        EXPECT_EQ(events[i].Button, 1);
        EXPECT_EQ(events[i].KeyCode, keys[i]);
        EXPECT_EQ(events[i].Origin, mv::ev::kWheelOrigin);
    }
}

// A tick of Timer2 element 1 reaches dialog 1 and one of Timer1 element 3 reaches dialog 16, each
// through its own handler, and neither changes CurrentDialog.
TEST_F(RouterTest, TimerTicksGoToTheirHandlersDirectly) {
    std::vector<std::pair<int, int>> ticks;  // dialog, index
    mv::RegisterDialog(1, [&](TForm&, FormEvent& e) { ticks.emplace_back(1, e.Index); });
    mv::RegisterDialog(16, [&](TForm&, FormEvent& e) { ticks.emplace_back(16, e.Index); });
    TForm timers(TForm::Kind::Timers);
    mv::CreateControl(timers, {.Kind = mv::ControlKind::Timer2, .Index = 1});
    mv::CreateControl(timers, {.Kind = mv::ControlKind::Timer1, .Index = 3});
    QApplication::processEvents();
    ASSERT_TRUE(timers.Timer2[1]);
    EXPECT_FALSE(timers.Timer2[1]->isActive()) << "created disabled";
    mv::App().CurrentDialog = 7;
    for (QTimer* t : {timers.Timer2[1], timers.Timer1[3]}) {
        // Single shot with a 0 ms delay and a short wait make each timer fire once and in loop
        // order, so the expected list is fixed.
        t->setSingleShot(true);
        t->start(0);
        QTest::qWait(5);
    }
    EXPECT_EQ(ticks, (std::vector<std::pair<int, int>>{{1, 1}, {16, 3}}));
    EXPECT_EQ(mv::App().CurrentDialog, 7) << "timer ticks are not routed";
    // Unregistering keeps dialogs 1 and 16 from reaching later tests.
    mv::UnregisterDialog(1);
    mv::UnregisterDialog(16);
}

// Destroying a shown form closes its window, which takes the focus from its
// text box: by then the form is half destroyed and must hear nothing.
TEST_F(RouterTest, DestroyedFormHearsNothingFromItsFocusedTextBox) {
    // Allocated on the heap so that delete destroys it mid-test while it is still shown and its
    // text box has the focus.
    auto* closing = new TForm;
    closing->Tag = QString::number(kDialog);
    mv::PlaceForm(*closing, 20, 20, 200, 100);
    closing->show();
    mv::CreateControl(*closing, {.Kind = mv::ControlKind::Text1, .Index = 1, .Left = 10, .Top = 10, .Width = 100,
                                 .Height = 20, .BackColor = mv::kWhite});
    closing->activateWindow();
    closing->Text1[1]->setFocus();
    QApplication::processEvents();
    ASSERT_TRUE(closing->Text1[1]->hasFocus());
    events.clear();
    // Destruction takes the focus from Text1 element 1; the record must stay empty even though the
    // form's tag still names kDialog.
    delete closing;
    EXPECT_TRUE(events.empty());
}

// Unload removes added elements such as Label1 element 3 but keeps element 0 of each array,
// empties Tag and hides the form.
TEST_F(RouterTest, UnloadDropsElementsButKeepsTemplates) {
    mv::CreateControl(form, {.Kind = mv::ControlKind::Label1, .Index = 3, .Left = 10, .Top = 50, .Width = 100,
                             .Height = 20, .Text = "x", .BackColor = mv::kWhite, .FontName = "ARIAL", .FontSize = 8});
    ASSERT_TRUE(form.Label1.Exists(3));
    form.Unload();
    EXPECT_FALSE(form.Label1.Exists(3));
    EXPECT_TRUE(form.Label1.Exists(0));
    EXPECT_TRUE(form.Text1.Exists(0));
    EXPECT_TRUE(form.Tag.isEmpty());
    EXPECT_FALSE(form.isVisible());
}

}  // namespace

namespace {

// The second press of a double click is no second press: a label, a picture
// button and a skinned button act once.
TEST_F(RouterTest, DoubleClickActsOnce) {
    mv::CreateControl(form, {.Kind = mv::ControlKind::Label1, .Index = 1, .Left = 10, .Top = 50, .Width = 100,
                             .Height = 20, .Text = "Day", .BackColor = mv::kWhite, .FontName = "ARIAL", .FontSize = 8});
    mv::CreateControl(form, {.Kind = mv::ControlKind::MVButPicture1, .Index = 1, .Left = 10, .Top = 80, .Width = 60,
                             .Height = 20, .Text = "OK", .BackColor = mv::kSilver, .FontName = "ARIAL", .FontSize = 8,
                             .Alignment = 2, .FontStyle = "1"});
    mv::CreateControl(form, {.Kind = mv::ControlKind::Image3, .Index = 1, .Left = 10, .Top = 110, .Width = 16,
                             .Height = 16});
    mv::CreateButton(form, {.Set = mv::ButtonSet::Set1, .Index = 1, .Left = 10, .Top = 140, .Width = 60, .Height = 20,
                            .Text = "Go", .BackColor = mv::kSilver, .FontName = "ARIAL", .FontSize = 8, .Alignment = 2});
    // Codes expected per control for press, release, double click, release: Label1 and the skinned
    // button route nothing for the double click, while the picture button and Image3 also report
    // the closing release as a second MouseUp.
    struct Case { const char* name; QWidget* control; std::vector<int> codes; };
    const Case cases[] = {
        {"Label1", form.Label1[1], {mv::ev::Label1MouseDown, mv::ev::Label1Click}},
        {"picture button", form.MVButPicture1[1],
         {mv::ev::MVButPicture1MouseDown, mv::ev::MVButPicture1MouseUp, mv::ev::MVButPicture1Click,
          mv::ev::MVButPicture1MouseUp}},
        {"Image3", form.Image3[1], {mv::ev::Image3MouseDown, mv::ev::Image3MouseUp, mv::ev::Image3MouseUp}},
        {"skinned button", form.ButLabel1[1], {mv::ev::ButtonDown, mv::ev::ButtonClick}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        events.clear();
        // What the window system delivers: press, release, double click, release.
        QTest::mouseClick(c.control, Qt::LeftButton, {}, QPoint(3, 3));
        // Sent straight to the control, as the window system delivers a double click in place of a
        // second press.
        QMouseEvent second(QEvent::MouseButtonDblClick, QPointF(3, 3), c.control->mapToGlobal(QPointF(3, 3)),
                           Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(c.control, &second);
        QTest::mouseRelease(c.control, Qt::LeftButton, {}, QPoint(3, 3));
        EXPECT_EQ(codes(), c.codes);
    }
}

}  // namespace
