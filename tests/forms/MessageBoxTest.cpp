/*
 * Drives the modal message and input boxes through queued key presses, clicks and callbacks, then
 * checks what each showing returns and leaves behind. ModalAnswers::Queue must run before the
 * blocking Show call; its callback runs while the box is up, so geometry, focus, palette and
 * pixels are captured into locals there and compared after the call returns. Results arrive both
 * as return values and through shared state: App() fields such as MBResult, IBResultText,
 * IBLastKey, IBAltKey and ModalDialogOpen, and the single TheMBIBForm() whose gl properties
 * outlive each showing. The fixture pins the screen size so the grid is 640 x 480 units.
 */
#include "forms/MBIBFormModal.h"

#include <QImage>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QTest>
#include <QTimerEvent>
#include <functional>

#include "forms/Controls.h"
#include "forms/RunControlProc.h"
#include "support/ModalAnswers.h"
#include "support/TestSupport.h"

namespace {

using mvtest::ModalAnswers;
using mvtest::Typed;

// Every box here is answered by real key presses on a 1024 x 768 screen
// (1.6 pixels per grid unit both ways).
class MessageBoxTest : public mvtest::AppFixture {
protected:
    void SetUp() override {
        AppFixture::SetUp();
        // The test screen size has to be in place before InitScreenMetrics, which reads it to
        // derive the grid scale.
        mv::SetScreenSizeForTests({1024, 768});
        mv::InitScreenMetrics();
    }
    void TearDown() override {
        // An empty size clears the override, so later fixtures measure the real screen again.
        mv::SetScreenSizeForTests({});
        AppFixture::TearDown();
    }

    // A message box in the notice look with the buttons of style 0 to 3.
    static bool Ask(const QString& msg, int style, int defButton = 0, double width = 0) {
        // The int is cast straight to BoxButtons, so tests can pass styles such as 7 or 9 that lie
        // outside the table and watch the box fall back to a single OK button.
        return mv::ShowMessageBox({.Width = width, .Message = msg, .Buttons = static_cast<mv::BoxButtons>(style),
                                   .DefaultButton = defButton});
    }
    // The find box, black on silver with the entry black on white.
    static QString Input(const QString& defStr, int maxLen = 20, bool masked = false, const QString& altKeys = "") {
        // Width 150 and Height 100 are exactly the minimums that the input-box layout test shows
        // smaller sizes being raised to.
        return mv::ShowInputBox({.Title = "Find", .Left = 100, .Top = 100, .Width = 150, .Height = 100,
                                 .EntryWidth = 200, .Prompt = "Enter Text To Find", .DefaultText = defStr,
                                 .MaxLength = maxLen, .ForeColor = mv::kBlack, .BackColor = mv::kSilver,
                                 .EntryForeColor = mv::kBlack, .EntryBackColor = mv::kWhite, .FontName = "ARIAL",
                                 .Masked = masked, .AltKeyCodes = altKeys});
    }
};

// Builds a repeating run of the digits 0 to 9, e.g. Digits(12) is "012345678901", so any slice is
// identified by its length and position when checking where the box breaks lines.
QString Digits(int length) {
    QString s;
    for (int i = 0; i < length; ++i) s += QChar('0' + i % 10);
    return s;
}

// ---- layout -----------------------------------------------------------------

TEST_F(MessageBoxTest, LongMessagesBreakAt75CharactersUnlessTheyHoldALineBreak) {
    // 300 characters is enough to exceed three 75-character pieces; withReturn is 151 characters
    // with a carriage return at 50, and withNewline is 141 characters with a line feed at 120.
    const QString d = Digits(300);
    const QString withReturn = Digits(50) + "\r" + Digits(100);
    const QString withNewline = Digits(120) + "\n" + Digits(20);
    const struct {
        const char* name;
        QString message;
        QStringList lines;
    } cases[] = {
        {"80 characters stay one line", d.left(80), {d.left(80)}},
        {"81 characters give 75 + 6", d.left(81), {d.left(75), d.mid(75, 6)}},
        {"150 characters give 75 + 75", d.left(150), {d.left(75), d.mid(75, 75)}},
        {"151 characters give 75 + 75 + 1", d.left(151), {d.left(75), d.mid(75, 75), d.mid(150, 1)}},
        {"300 characters show the first 225", d, {d.left(75), d.mid(75, 75), d.mid(150, 75)}},
        {"a carriage return is never broken", withReturn, {Digits(50), Digits(100)}},
        {"a line feed is never broken", withNewline, {Digits(120), Digits(20)}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QStringList shown;
        // The callback splits ShownText on '\n', so the carriage-return case only passes if the
        // box shows a carriage return as '\n'; the split happens while the box is open, before
        // Enter closes it.
        ModalAnswers::Queue({"Enter"}, [&](mv::MBIBFormModal& box) { shown = box.ShownText().split('\n'); });
        // Style 0 has only OK, so Enter always confirms here and the return value carries nothing
        // about layout.
        EXPECT_TRUE(Ask(c.message, 0));
        EXPECT_EQ(shown, c.lines);
    }
}

TEST_F(MessageBoxTest, WidthFollowsTheMinimumWidthTheTextAndTheRightEdge) {
    const struct {
        const char* name;
        double left;
        double width;
        int useLeft;
        double expectedGridWidth;
    } cases[] = {
        {"glWidth 240", 0, 240, 0, 240},
        {"glWidth 0 gives 200", 0, 0, 0, 200},
        {"glWidth below 200 gives 200", 0, 150, 0, 200},
        {"past the right edge gives 640", 500, 240, 1, 640},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QRect geometry, label;
        ModalAnswers::Queue({"Enter"}, [&](mv::MBIBFormModal& box) {
            geometry = box.geometry();
            label = box.Label1()->geometry();
        });
        // AtLeftTop is set only when useLeft is 1; otherwise Left is ignored and the box is
        // centred horizontally.
        mv::ShowMessageBox({.Title = "T", .Left = c.left, .Top = 50, .Width = c.width, .Message = "Short",
                            .AtLeftTop = c.useLeft == 1});
        // Grid widths convert to pixels at 1.6, e.g. the 200-unit minimum gives 320 pixels, and
        // the right-edge case clamps to the full 640-unit grid width, 1024 pixels.
        EXPECT_EQ(geometry.width(), qRound(c.expectedGridWidth * 1.6));
        // The label always spans the whole form width, whatever decided that width.
        EXPECT_EQ(label.width(), geometry.width());
        if (c.useLeft == 1) {
            EXPECT_EQ(geometry.topLeft(), QPoint(qRound(c.left * 1.6), qRound(50 * 1.6)));
        } else {  // centred: left 320 - W / 2 on the grid
            // For 200 units the left edge is (320 - 100) * 1.6 = 352 pixels.
            EXPECT_EQ(geometry.left(), qRound((320 - c.expectedGridWidth / 2) * 1.6));
        }
    }
}

TEST_F(MessageBoxTest, AWideMessageSetsTheWidthAndTheButtonsSitBelowIt) {
    const QString msg = "Could Not Complete Backup. Close All Windows of Murvane And Take Backup Again.";
    QRect form, label, yes, no;
    ModalAnswers::Queue({"Y"}, [&](mv::MBIBFormModal& box) {
        form = box.geometry();
        label = box.Label1()->geometry();
        yes = box.Button1(0)->geometry();
        no = box.Button1(1)->geometry();
    });
    EXPECT_TRUE(Ask(msg, 2));
    mv::MBIBFormModal probe;
    // A throwaway form supplies the font context, so the measurement matches what the shown box
    // used for ARIAL size 10 bold.
    const int textWidth = mv::MeasureTextWidth(probe, msg, "ARIAL", 10, "1");
    const int textHeight = mv::MeasureTextHeight(probe, msg, "ARIAL", 10, "1");
    const double w = textWidth - 15 * 1.6;  // grid units, as the box computes them
    // This guard makes sure the text, not the 200-unit minimum, decides the width; a shorter
    // message would make the following checks test the minimum instead.
    ASSERT_GT(w, 200);
    EXPECT_EQ(form.width(), qRound(w * 1.6));
    // The label starts 10 grid units (16 pixels) down and is exactly as tall as the measured text.
    EXPECT_EQ(label, QRect(0, 16, qRound(w * 1.6), textHeight));
    // Buttons sit 40 grid units below the text, so a taller message pushes them down rather than
    // overlapping it.
    const int buttonTop = qRound(textHeight + 40 * 1.6);
    // The first button is fixed at 30 grid units (48 pixels) from the left and 104 x 29 pixels,
    // independent of message width.
    EXPECT_EQ(yes, QRect(48, buttonTop, 104, 29));
    // The second button is placed 95 grid units in from the form's right edge, so it moves with
    // the width.
    EXPECT_EQ(no.topLeft(), QPoint(qRound((w - 95) * 1.6), buttonTop));
    // The form height is the button top plus 70 pixels, taken through grid units and back, so
    // rounding follows the box's own conversion.
    EXPECT_EQ(form.height(), qRound((buttonTop + 70) / 1.6 * 1.6));
}

// The lowest pixel row `text` inks when the label's font draws it the way
// the label does (top-aligned, centred), with room to spare below.
int LowestInkedRow(const mv::MLabel& label, const QString& text) {
    // The sheet is 200 rows taller than the label, so text that would overflow the label still
    // inks rows the scan can find instead of being clipped.
    QImage sheet(label.width(), label.height() + 200, QImage::Format_RGB32);
    sheet.fill(Qt::white);
    QPainter p(&sheet);
    p.setFont(label.font());
    p.setPen(Qt::black);
    p.drawText(sheet.rect(), Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap, text);
    p.end();
    // Scanning from the bottom row up returns the first row holding any non-white pixel; -1 means
    // the text drew nothing at all.
    for (int y = sheet.height() - 1; y >= 0; --y)
        for (int x = 0; x < sheet.width(); ++x)
            if (sheet.pixel(x, y) != qRgb(255, 255, 255)) return y;
    return -1;
}

TEST_F(MessageBoxTest, EveryLineOfAMessageLiesWhollyInTheBox) {
    const QString damaged = "Could Not Read DB File event.mvf.\rIt Is Not A Database Or It Is Damaged.\r"
                            "The File Has Been Left Unchanged.\rPlease Restore Your Backup.";
    const struct {
        const char* name;
        QSize screen;
        QString text;
    } cases[] = {
        {"one line with descenders", {1024, 768}, "Gypsy jumping quickly"},
        {"the damaged-database notice", {1024, 768}, damaged},
        {"the damaged-database notice on a small screen", {800, 600}, damaged},
        {"the damaged-database notice on a large screen", {1920, 1080}, damaged},
        {"seven lines", {1024, 768}, "g\rg\rg\rg\rg\rg\rPlease Restore Your Backup."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case changes the screen and recomputes metrics; TearDown resets the size, so later
        // tests are unaffected.
        mv::SetScreenSizeForTests(c.screen);
        mv::InitScreenMetrics();
        int lowest = -1, labelHeight = 0, labelBottom = 0, buttonTop = 0;
        ModalAnswers::Queue({"Enter"}, [&](mv::MBIBFormModal& box) {
            lowest = LowestInkedRow(*box.Label1(), box.ShownText());
            labelHeight = box.Label1()->height();
            labelBottom = box.Label1()->geometry().bottom();
            buttonTop = box.Button1(0)->geometry().top();
            // Only one case saves a picture, so the screenshot name is not overwritten by the
            // other screen sizes.
            if (c.text == damaged && c.screen.width() == 1024) mvtest::SaveScreenshot(&box, "messagebox_damaged_database");
        });
        // ShowNotice takes a width of 260 here, so wrapping and label height come from the box's
        // own layout at that width.
        mv::ShowNotice(c.text, mv::kProgramTitle, 260);
        EXPECT_GE(lowest, 0);
        // Drawing in the label's font on an oversized sheet and requiring the lowest ink row to be
        // above the label height shows that the label was made tall enough for every line,
        // descenders included.
        EXPECT_LT(lowest, labelHeight) << "the last line is cut off at the label's bottom";
        EXPECT_LT(labelBottom, buttonTop);
    }
}

// ---- buttons and keys -------------------------------------------------------

TEST_F(MessageBoxTest, TheDefaultButtonGetsTheFocusAndEnterWorksIt) {
    const struct {
        int style;
        int defButton;
        const char* focused;
        bool enterConfirms;
    } cases[] = {
        {2, 2, "Yes", true},  // 2 is "any other value": the first button
        {2, 1, "No", false},
        {2, 0, "Yes", true},
        {1, 1, "Cancel", false},
        {3, 0, "Retry", true},
        {0, 1, "OK", true},  // no second button to take it
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "style " << c.style << " default " << c.defButton);
        QString focused;
        ModalAnswers::Queue({"Enter"}, [&](mv::MBIBFormModal& box) {
            // qobject_cast gives null when the focused widget is not a push button, leaving
            // focused empty so the comparison fails rather than crashing.
            if (auto* b = qobject_cast<QPushButton*>(box.focusWidget())) focused = b->text();
        });
        // Enter works whichever button holds the focus, so confirmation is true only when that
        // button is Yes, OK or Retry.
        EXPECT_EQ(Ask("Question", c.style, c.defButton), c.enterConfirms);
        EXPECT_EQ(focused, c.focused);
    }
}

TEST_F(MessageBoxTest, LetterKeysOfTheStyleCloseTheBoxOthersDoNothing) {
    // A key that does nothing leaves the box open, so the Enter after it confirms.
    const struct {
        int style;
        QStringList keys;
        bool confirmed;
    } cases[] = {
        {0, {"O"}, true},          {0, {"N", "Enter"}, true}, {0, {"C", "Enter"}, true},
        {0, {"Y", "Enter"}, true}, {1, {"O"}, true},          {1, {"C"}, false},
        {2, {"Y"}, true},          {2, {"y"}, true},          {2, {"N"}, false},
        {2, {"C", "Enter"}, true}, {2, {"O", "Enter"}, true}, {3, {"R"}, true},
        {3, {"C"}, false},         {9, {"O"}, true},          {9, {"C", "Enter"}, true},
        {0, {"Backspace"}, false}, {2, {"Backspace"}, false}, {2, {"Esc"}, false},
        {0, {"Esc"}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "style " << c.style << " keys " << c.keys.join(' ').toStdString());
        // No callback is queued; only the keys answer the box, in order.
        ModalAnswers::Queue(c.keys);
        EXPECT_EQ(Ask("Question", c.style), c.confirmed);
        // Every way of closing, confirmed or not, must bring the open-dialog count back to 0.
        EXPECT_EQ(mv::App().ModalDialogOpen, 0);
    }
    // Unanswered collects messages of boxes that closed without queued answers, so an empty list
    // shows every box here consumed its keys.
    EXPECT_TRUE(ModalAnswers::Unanswered().isEmpty());
}

// Options left out give a message box the look of a plain notice.
TEST_F(MessageBoxTest, MessageOptionsLeftOutGiveANotice) {
    QRect form;
    QStringList buttons;
    mv::MLabel* label = nullptr;
    bool blinking = true;
    ModalAnswers::Queue({"Enter"}, [&](mv::MBIBFormModal& box) {
        form = box.geometry();
        // Only two button slots exist, and hidden ones are skipped so the list reflects what the
        // user sees.
        for (int i = 0; i < 2; ++i)
            if (box.Button1(i)->isVisible()) buttons << box.Button1(i)->text();
        label = box.Label1();
        blinking = box.Timer1()->isActive();
        EXPECT_EQ(box.windowTitle(), "Tolvenmark Murvane");
        EXPECT_EQ(box.focusWidget(), box.Button1(0));
        EXPECT_EQ(label->ForeColor(), mv::kBlack);
        EXPECT_EQ(label->BackColor(), mv::kSilver);
        // Alignment 2 is the value a notice's label is expected to carry; the test only checks
        // that it is kept.
        EXPECT_EQ(label->Alignment(), 2);
        EXPECT_TRUE(label->font().bold());
        EXPECT_FALSE(label->font().italic() || label->font().underline());
    });
    EXPECT_TRUE(mv::ShowMessageBox({.Message = "Saved."}));
    EXPECT_EQ(buttons, QStringList{"OK"});
    EXPECT_FALSE(blinking);
    // 200 grid units wide, centred on the screen.
    EXPECT_EQ(form.width(), qRound(200 * 1.6));
    // 220 is 320 minus half of the 200-unit minimum width, i.e. centred on the 640-unit grid.
    EXPECT_EQ(form.left(), qRound(220 * 1.6));
}

// Options left out give an input box the look of the calendar's questions.
TEST_F(MessageBoxTest, InputOptionsLeftOutGiveTheCalendarsQuestion) {
    QRect form, entry;
    QPalette entryColours;
    bool masked = true;
    int maxLength = 0;
    // Typed("x") delivers the string as typing, and because it is the first key it replaces any
    // default text before Enter confirms.
    ModalAnswers::Queue({Typed("x"), "Enter"}, [&](mv::MBIBFormModal& box) {
        form = box.geometry();
        entry = box.Text1()->geometry();
        entryColours = box.Text1()->palette();
        masked = box.Text1()->echoMode() == QLineEdit::Password;
        maxLength = box.Text1()->maxLength();
        EXPECT_EQ(box.windowTitle(), "Tolvenmark Murvane");
        EXPECT_EQ(box.Text1()->font().family(), mv::MakeFont("MS SANS SERIF", 10, "1").family());
        EXPECT_TRUE(box.Text1()->font().bold());
    });
    // Omitting all other options must still yield a usable box, and Enter returns the typed text.
    EXPECT_EQ(mv::ShowInputBox({.Prompt = "Enter Date"}), "x");
    // At 140, 215; 240 + 140 wide and 100 high; the entry 150 pixels wide.
    EXPECT_EQ(form, QRect(qRound(140 * 1.6), qRound(215 * 1.6), qRound(380 * 1.6), qRound(100 * 1.6)));
    EXPECT_EQ(entry.width(), 150);
    EXPECT_EQ(entryColours.color(QPalette::Text), mv::ToQColor(mv::kWhite));
    EXPECT_EQ(entryColours.color(QPalette::Base), mv::ToQColor(mv::kEntryBlue));
    // After the box closes, the shared form still holds the calendar's yellow on green as its gl
    // colours.
    EXPECT_EQ(mv::TheMBIBForm().glForeColor, mv::kYellow);
    EXPECT_EQ(mv::TheMBIBForm().glBackColor, mv::kSaveGreen);
    EXPECT_FALSE(masked);
    // 32767 is QLineEdit's own default maximum length, so an omitted MaxLength sets no limit of
    // its own.
    EXPECT_EQ(maxLength, 32767);
}

TEST_F(MessageBoxTest, StyleOutsideTheTableShowsOneOkButton) {
    QStringList shown;
    ModalAnswers::Queue({"O"}, [&](mv::MBIBFormModal& box) {
        for (int i = 0; i < 2; ++i)
            if (box.Button1(i)->isVisible()) shown << box.Button1(i)->text();
    });
    EXPECT_TRUE(Ask("Question", 7, 1));
    EXPECT_EQ(shown, QStringList{"OK"});
    // The out-of-range style is stored as 0, while the requested default button 1 is kept
    // unchanged.
    EXPECT_EQ(mv::TheMBIBForm().glButtonStyle, 0);
    EXPECT_EQ(mv::TheMBIBForm().glDefButton, 1);
}

TEST_F(MessageBoxTest, ClickingTheFirstButtonConfirmsTheSecondDoesNot) {
    for (int button : {0, 1}) {
        SCOPED_TRACE(button);
        // The key list is empty; the callback's click alone must close the box, or it would end up
        // in Unanswered.
        ModalAnswers::Queue({}, [&](mv::MBIBFormModal& box) {
            QTest::mouseClick(box.Button1(button), Qt::LeftButton);
        });
        // Style 2 shows Yes and No, so only a click on the first button returns true.
        EXPECT_EQ(Ask("Question", 2), button == 0);
    }
    EXPECT_TRUE(ModalAnswers::Unanswered().isEmpty());
}

TEST_F(MessageBoxTest, TheBoxIsOpenFlaggedOnTopWhenAskedAndClosesExactlyOnce) {
    // Both App flags are set before asking, so the test can see the box read one and reset the
    // other.
    mv::App().Settings.AlwaysOnTop = 1;
    mv::App().ButtonPressed = 1;
    int openWhileShown = -1;
    bool onTop = false;
    ModalAnswers::Queue({"Y"}, [&](mv::MBIBFormModal& box) {
        // Sampled while the box is shown: the box raises the open-dialog count to 1 for its
        // lifetime.
        openWhileShown = mv::App().ModalDialogOpen;
        onTop = box.windowFlags().testFlag(Qt::WindowStaysOnTopHint);
    });
    EXPECT_TRUE(Ask("Question", 2));
    EXPECT_EQ(openWhileShown, 1);
    EXPECT_TRUE(onTop);
    // Showing the box clears ButtonPressed back to 0.
    EXPECT_EQ(mv::App().ButtonPressed, 0);
    EXPECT_EQ(mv::App().ModalDialogOpen, 0);
    EXPECT_FALSE(mv::TheMBIBForm().isVisible());
    // A second outcome after closing changes nothing.
    mv::TheMBIBForm().CloseWithOutcome(27);
    EXPECT_TRUE(mv::App().MBResult);

    // A second showing with the setting off proves the on-top hint is decided anew each time, not
    // kept from the first showing.
    mv::App().Settings.AlwaysOnTop = 0;
    ModalAnswers::Queue({"Y"}, [&](mv::MBIBFormModal& box) {
        onTop = box.windowFlags().testFlag(Qt::WindowStaysOnTopHint);
    });
    Ask("Question", 2);
    EXPECT_FALSE(onTop);
}

TEST_F(MessageBoxTest, TheCaptionBlinksWhileTheTimerRuns) {
    QStringList captions;
    QList<int> intervals;
    bool stoppedAfterClose = false;
    QTimer* timer = nullptr;
    ModalAnswers::Queue({"Esc"}, [&](mv::MBIBFormModal& box) {
        timer = box.Timer1();
        captions << box.windowTitle();
        intervals << timer->interval();
        EXPECT_TRUE(timer->isActive());
        for (int tick = 0; tick < 3; ++tick) {
            // A QTimerEvent with the timer's own id sent straight to the QTimer makes it fire
            // synchronously, so three blink ticks happen deterministically inside the callback.
            QTimerEvent event(timer->timerId());
            QCoreApplication::sendEvent(timer, &event);
            captions << box.windowTitle();
            intervals << timer->interval();
        }
    });
    // Esc answers the box, so it returns false even though the title was blinking.
    EXPECT_FALSE(mv::ShowMessageBox({.Title = "Reminder", .Message = "Wake up", .BlinkTitle = true}));
    // The timer pointer is read after the box has closed, so the check relies on the form, and its
    // timer, still existing once hidden.
    stoppedAfterClose = timer && !timer->isActive();
    EXPECT_EQ(captions, (QStringList{"Reminder", " ", "Reminder", " "}));
    // The blank title stays up for 150 ms and the restored title for 400 ms: tick 1 blanks (150),
    // tick 2 restores (400), tick 3 blanks again (150).
    EXPECT_EQ(intervals, (QList<int>{150, 150, 400, 150}));
    EXPECT_TRUE(stoppedAfterClose);
}

// ---- the input box ----------------------------------------------------------

TEST_F(MessageBoxTest, TypingReplacesTheDefaultTextUnlessTheCaretMovedFirst) {
    const struct {
        const char* name;
        QString defStr;
        int maxLen;
        QStringList keys;
        QString text;
        int lastKey;
    } cases[] = {
        {"End then d appends", "abc", 20, {"End", "d", "Enter"}, "abcd", 13},
        {"d first replaces", "abc", 20, {"d", "Enter"}, "d", 13},
        {"a digit first replaces", "abc", 20, {"5", "Enter"}, "5", 13},
        {"Left then x inserts", "abc", 20, {"Left", "x", "Enter"}, "abxc", 13},
        {"Delete keeps the rest", "abc", 20, {"Home", "Delete", "Enter"}, "bc", 13},
        {"Esc gives nothing", "abc", 20, {"x", "Esc"}, "", 27},
        {"Cancel by Tab, Tab, Enter", "abc", 20, {"Tab", "Tab", "Enter"}, "", 27},
        {"OK by Tab, Enter", "abc", 20, {"Tab", "Enter"}, "abc", 13},
        {"maximum length holds", "", 3, {Typed("abcdef"), "Enter"}, "abc", 13},
        {"Backspace edits", "abc", 20, {"Backspace", "Enter"}, "ab", 13},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ModalAnswers::Queue(c.keys);
        EXPECT_EQ(Input(c.defStr, c.maxLen), c.text);
        // The returned text is also kept in App().IBResultText, and is empty whenever the box was
        // cancelled.
        EXPECT_EQ(mv::App().IBResultText, c.text);
        EXPECT_EQ(mv::App().IBLastKey, c.lastKey);
        // MBResult mirrors the outcome: true only when lastKey is 13.
        EXPECT_EQ(mv::App().MBResult, c.lastKey == 13);
    }
}

TEST_F(MessageBoxTest, AClickInTheEntryFieldKeepsTheDefaultText) {
    ModalAnswers::Queue({"d", "Enter"}, [](mv::MBIBFormModal& box) {
        QLineEdit* entry = box.Text1();
        // The entry starts in replace-on-first-key mode while holding the default text.
        EXPECT_TRUE(box.ReplaceOnFirstKey());
        // Clicking near the right end moves the caret into the text, which ends replace mode just
        // as a caret key does, so the following "d" is appended.
        QTest::mouseClick(entry, Qt::LeftButton, {}, QPoint(entry->width() - 2, entry->height() / 2));
        EXPECT_FALSE(box.ReplaceOnFirstKey());
    });
    EXPECT_EQ(Input("abc"), "abcd");
}

TEST_F(MessageBoxTest, ThePasswordBoxMasksAndClosesOnListedAltKeysOnly) {
    const struct {
        const char* name;
        QString keyList;
        QStringList keys;
        QString text;
        int lastKey;
        QString altKey;
    } cases[] = {
        {"Alt+D closes confirmed", "68", {Typed("pw"), "Alt+D"}, "pw", 13, "ALT+D"},
        {"Alt+E does nothing", "68", {Typed("pw"), "Alt+E", "Enter"}, "pw", 13, ""},
        {"Alt+Backspace is not code 68", "68", {Typed("pw"), "Alt+Backspace", "Enter"}, "pw", 13, ""},
        {"a list of two codes", "68,69", {"Alt+E"}, "", 13, "ALT+E"},
        {"no list", "", {"Alt+D", "Esc"}, "", 27, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QString shown;
        ModalAnswers::Queue(c.keys, [&](mv::MBIBFormModal& box) {
            // Typing "xy" straight into the field, reading the masked display and then clearing it
            // lets the queued keys afterwards start from an empty entry.
            QTest::keyClicks(box.Text1(), "xy");
            shown = box.Text1()->displayText();
            box.Text1()->clear();
        });
        // The cases show Alt+D answering to code 68; a listed Alt key closes the box as confirmed
        // and records itself in IBAltKey, and unlisted Alt keys are ignored.
        EXPECT_EQ(Input("", 20, true, c.keyList), c.text);
        EXPECT_EQ(mv::App().IBLastKey, c.lastKey);
        EXPECT_EQ(mv::App().IBAltKey, c.altKey);
        // Two typed characters show as two copies of the masking character, whatever the case's
        // own keys do.
        EXPECT_EQ(shown, QString(2, QChar(0x2022)));
    }
}

TEST_F(MessageBoxTest, AnAltKeyOfAnEarlierBoxDoesNotAnswerTheNextOne) {
    // Closing by a listed Alt key sets IBAltKey, which must not carry over into the next box.
    ModalAnswers::Queue({"Alt+D"});
    Input("", 20, true, "68");
    ASSERT_EQ(mv::App().IBAltKey, "ALT+D");
    ModalAnswers::Queue({Typed("secret"), "Enter"});
    EXPECT_EQ(Input("", 20, true, "68"), "secret");
    // A showing that closes by Enter clears IBAltKey.
    EXPECT_EQ(mv::App().IBAltKey, "");
    // The typed password does not stay in the hidden form.
    EXPECT_EQ(mv::TheMBIBForm().Text1()->text(), "");
}

TEST_F(MessageBoxTest, InputBoxLayoutFollowsItsSizesAndKeepsOtherProperties) {
    // Nothing is queued, so this box closes unanswered as No and its message lands in Unanswered,
    // checked at the end.
    Ask("First a question", 2, 1);  // unanswered: closes as No
    QRect form, entry, ok, cancel;
    bool masked = true;
    ModalAnswers::Queue({"Enter"}, [&](mv::MBIBFormModal& box) {
        form = box.geometry();
        entry = box.Text1()->geometry();
        ok = box.Button1(0)->geometry();
        cancel = box.Button1(1)->geometry();
        masked = box.Text1()->echoMode() == QLineEdit::Password;
    });
    mv::ShowInputBox({.Title = "Goto Date", .Left = 100, .Top = 120, .Width = 100, .Height = 50, .EntryWidth = 150,
                      .Prompt = "Enter Date", .DefaultText = "Jan/15/2026", .MaxLength = 20, .ForeColor = mv::kBlack,
                      .BackColor = mv::kSilver, .EntryForeColor = mv::kBlack, .EntryBackColor = mv::kWhite,
                      .FontName = "ARIAL"});
    mv::MBIBFormModal probe;
    const int a = mv::MeasureTextHeight(probe, " ", "ARIAL", 10, "1");
    // Width and height below the minimum become 150 and 100.
    EXPECT_EQ(form, QRect(160, 192, qRound(290 * 1.6), 160));
    // The entry's height is one measured line of text, and its top is 55 grid units plus that
    // height up from the 100-unit bottom.
    EXPECT_EQ(entry, QRect(5, qRound((100 - 55 - a) * 1.6), 150, a));
    // OK sits 140 grid units from the left and 35 plus the text height up from the bottom, 104 x
    // 32 pixels.
    EXPECT_EQ(ok, QRect(qRound(140 * 1.6), qRound((100 - 35 - a) * 1.6), 104, 32));
    EXPECT_EQ(cancel.left(), qRound(210 * 1.6));
    EXPECT_FALSE(masked);
    // The message box's properties are kept for the next showing.
    EXPECT_EQ(mv::TheMBIBForm().glTitle, "Tolvenmark Murvane");
    EXPECT_EQ(mv::TheMBIBForm().glDefButton, 1);
    EXPECT_EQ(ModalAnswers::Unanswered(), QStringList{"First a question"});
}

// ---- every look ---------------------------------------------------------------

// Every style of message box and both input boxes as the user sees them: the
// caption, the text, the buttons and the colours drawn, and a picture of each.
TEST_F(MessageBoxTest, EveryStyleAndBothInputBoxesShowTheirTextButtonsAndColours) {
    // Forty digits lead the notice so it is long enough to break into three 75-character lines.
    const QString longNotice = Digits(40) + " This is a long notice that the box breaks into pieces of seventy-five "
                                            "characters, up to three lines of them, and no more than that.";
    struct Case {
        const char* shot;
        std::function<void()> open;
        QString title;
        QString text;  // as shown: the message after line breaking, or the prompt
        QStringList buttons;
        mv::Colour fore, back;
        QString typed;  // typed into an input box before the picture
        QString entry;  // what the entry field then shows
    };
    const Case cases[] = {
        {"messagebox_style0_notice", [] { mv::ShowNotice("All Files Successfully Copied."); }, "Tolvenmark Murvane",
         "All Files Successfully Copied.", {"OK"}, mv::kBlack, mv::kSilver},
        {"messagebox_style1_notice_look",
         [] { Ask("Template Name Already Exists. Overwrite The Stored Template ?", 1); }, "Tolvenmark Murvane",
         "Template Name Already Exists. Overwrite The Stored Template ?", {"OK", "Cancel"}, mv::kBlack, mv::kSilver},
        {"messagebox_style2_delete", [] { mv::AskDeleteQuestion("Do You Really Want To Delete This Event ?"); },
         "Tolvenmark Murvane", "Do You Really Want To Delete This Event ?", {"Yes", "No"}, mv::kWhite,
         mv::kDeleteRed},
        {"messagebox_style2_save",
         [] { mv::AskSaveQuestion("Do You Really Want To Save This Event ?", mv::kProgramTitle, 0, 240); },
         "Tolvenmark Murvane", "Do You Really Want To Save This Event ?", {"Yes", "No"}, mv::kYellow,
         mv::kSaveGreen},
        {"messagebox_style3_warning",
         [] {
             mv::ShowMessageBox({.Message = "Could Not Open The Database. Retry ?",
                                 .Buttons = mv::BoxButtons::RetryCancel, .ForeColor = mv::kWhite,
                                 .BackColor = mv::kDeleteRed});
         },
         "Tolvenmark Murvane", "Could Not Open The Database. Retry ?", {"Retry", "Cancel"}, mv::kWhite,
         mv::kDeleteRed},
        {"messagebox_long_three_lines", [&] { mv::ShowNotice(longNotice); }, "Tolvenmark Murvane",
         mv::MBIBFormModal::BreakMessage(longNotice), {"OK"}, mv::kBlack, mv::kSilver},
        {"inputbox_plain", [] { Input("Blue Sky"); }, "Find", "Enter Text To Find", {"OK", "Cancel"}, mv::kBlack,
         mv::kSilver, "", "Blue Sky"},
        {"inputbox_masked",
         [] {
             mv::ShowInputBox({.Title = "Password", .Left = 200, .Top = 150, .Width = 150, .Height = 100,
                               .EntryWidth = 200, .Prompt = "Enter Password", .MaxLength = 20,
                               .ForeColor = mv::kBlack, .BackColor = mv::kSilver, .EntryForeColor = mv::kBlack,
                               .EntryBackColor = mv::kWhite, .FontName = "ARIAL", .Masked = true,
                               .AltKeyCodes = "68"});
         },
         "Password", "Enter Password", {"OK", "Cancel"}, mv::kBlack, mv::kSilver, "secret", QString(6, QChar(0x2022))},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shot);
        bool looked = false;
        // Esc closes every box, message or input, after the callback has looked at it.
        ModalAnswers::Queue({"Esc"}, [&](mv::MBIBFormModal& box) {
            looked = true;
            // Text is typed before the screenshot so the picture and the displayed-text check both
            // show the masked entry.
            if (!c.typed.isEmpty()) QTest::keyClicks(box.Text1(), c.typed);
            mvtest::SaveScreenshot(&box, c.shot);
            EXPECT_EQ(box.windowTitle(), c.title);
            EXPECT_EQ(box.ShownText(), c.text);
            QStringList buttons;
            for (int i = 0; i < 2; ++i)
                if (box.Button1(i)->isVisible()) buttons << box.Button1(i)->text();
            EXPECT_EQ(buttons, c.buttons);
            // The entry field is visible only for input boxes, which are the cases with an
            // expected entry.
            EXPECT_EQ(box.Text1()->isVisible(), !c.entry.isEmpty());
            if (!c.entry.isEmpty()) {
                EXPECT_EQ(box.Text1()->displayText(), c.entry);
            }
            // Drawn: the back colour around the text, the text in the fore colour.
            const QImage shot = box.grab().toImage();
            // Masking with 0xFFFFFF drops the alpha byte so the grabbed pixel compares by colour
            // alone; (3,3) lies in the form's background near its corner.
            EXPECT_EQ(shot.pixel(3, 3) & 0xFFFFFF, mv::ToQColor(c.back).rgb() & 0xFFFFFF);
            const QRect text = box.Label1()->geometry();
            int inked = 0;
            // Counting label pixels that exactly match the fore colour proves the text was painted
            // in that colour; more than 20 such pixels rule out a stray match.
            for (int y = text.top(); y <= text.bottom(); ++y)
                for (int x = text.left(); x <= text.right(); ++x)
                    if ((shot.pixel(x, y) & 0xFFFFFF) == (mv::ToQColor(c.fore).rgb() & 0xFFFFFF)) ++inked;
            EXPECT_GT(inked, 20) << "the text is drawn in the fore colour";
        });
        c.open();
        // This fails if the queued callback never ran, i.e. no box appeared for this case.
        EXPECT_TRUE(looked);
    }
    EXPECT_TRUE(ModalAnswers::Unanswered().isEmpty());
}

}  // namespace
