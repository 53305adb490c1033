#pragma once
// Tests answer the program's message and input boxes with real key presses,
// and get recording fakes for file and colour choices, sound and printer.
// mvtest::AppFixture installs all of it before each test and removes it
// afterwards, so a test never opens a real dialog and never hangs on a box.
//
//     mvtest::ModalAnswers::Queue({"Y"});                  // next box: press Y
//     mvtest::ModalAnswers::Queue({"End", "d", "Enter"});  // keys by name, in order
//     mvtest::ModalAnswers::Queue({mvtest::Typed("My Template"), "Enter"});
//     mvtest::ModalAnswers::Queue({"Alt+D"});
//     mvtest::ModalAnswers::Queue({"Enter"}, [](mv::MBIBFormModal& box) {
//         EXPECT_EQ(box.ShownText(), "...");               // look first, then the keys
//     });
//     ... code under test opens the boxes ...
//     EXPECT_EQ(mvtest::ModalAnswers::Texts(), QStringList{"Do You Really Want To Save This Event ?"});
//
// Key names are those of QKeySequence ("Esc", "Enter", "Backspace", "End",
// "Home", "Tab", "Y", "d", "Alt+D", "Shift+Tab"); a single letter types that
// letter. A box that opens with nothing queued closes at once as not
// confirmed; its text is in Unanswered(). A box still open after its answer
// closes as not confirmed too.
//
// Modal forms (the date picker, the date range) are answered the same way,
// by a step that clicks and types on the open form:
//     mvtest::ModalForms::Queue([](mv::TForm& picker) { Click(picker.Label1[20]); });
//     const QDate day = mv::PickDate("3/15/2026", 280, 190);
// A form that opens with nothing queued, or is still waiting after its
// answer, is unloaded (closed without a choice); its dialog number is in
// ModalForms::Unanswered().

#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

namespace mv {
class MBIBFormModal;
class TForm;
class FakeChoiceDialogs;
class FakeSoundPlayer;
class FakePrinter;
class FakeDesktopNotifier;
}  // namespace mv

namespace mvtest {

// A step that types `text` character by character.
QString Typed(const QString& text);

class ModalAnswers {
public:
    using Look = std::function<void(mv::MBIBFormModal&)>;
    struct Box {
        QString mode;     // "MESSAGEBOX" or "INPUTBOX"
        QString caption;  // the title it opened with
        QString text;     // the message or prompt as the caller passed it
        bool answered = false;
    };

    // The answer for the next box that opens: `look` runs first (the box is
    // laid out and has the focus), then each step is pressed.
    static void Queue(const QStringList& steps, Look look = {});
    static int Pending();
    // Every box opened since the test began, in order.
    static const std::vector<Box>& Boxes();
    static QStringList Texts();
    // Texts of the boxes that opened with nothing queued.
    static QStringList Unanswered();
    static void Clear();
};

class ModalForms {
public:
    using Answer = std::function<void(mv::TForm&)>;
    // The answer for the next modal form that opens.
    static void Queue(Answer answer);
    static int Pending();
    // Dialog numbers of every modal form opened since the test began, and of
    // those that opened with nothing queued.
    static std::vector<int> Opened();
    static std::vector<int> Unanswered();
    static void Clear();
};

// Installs the fakes and the box and form watchers (fresh message box form, empty queue).
void InstallTestSeams();
// Puts the real implementations back.
void RemoveTestSeams();

// The fakes installed by InstallTestSeams.
mv::FakeChoiceDialogs& FakeDialogs();
mv::FakeSoundPlayer& FakeSound();
mv::FakePrinter& FakePrinterOut();
mv::FakeDesktopNotifier& FakeNotifier();

}  // namespace mvtest
