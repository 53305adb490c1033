/*
 * Answers modal boxes and modal forms in tests. Tests queue key steps for each box, or a function
 * for each form. The watchers installed as seams take the next queued answer when a box or form
 * opens, record what opened and whether an answer was waiting, and close anything still open
 * afterwards. All of this lives in one static State shared by both watchers and the ModalAnswers
 * and ModalForms calls. InstallTestSeams and RemoveTestSeams clear it, so no queue carries over
 * from one test to the next.
 */
#include "support/ModalAnswers.h"

#include <QApplication>
#include <QKeySequence>
#include <QPointer>
#include <QTest>
#include <deque>
#include <gtest/gtest.h>
#include <stdexcept>

#include "forms/MBIBFormModal.h"
#include "forms/Seams.h"
#include "forms/TForm.h"
#include "support/FakeSecrets.h"

namespace mvtest {

namespace {

// A step that starts with this mark is text to type character by character, not a key name. It
// starts with a control character, which no key name begins with.
const QString kTypedMark = QStringLiteral("\x01typed:");

struct Answer {
    QStringList steps;
    ModalAnswers::Look look;
};

struct State {
    std::deque<Answer> queue;
    std::vector<ModalAnswers::Box> boxes;
    std::deque<ModalForms::Answer> formQueue;
    std::vector<std::pair<int, bool>> forms;  // dialog number, answered
};

State& TheState() {
    static State state;
    return state;
}

QWidget* KeyTarget(mv::MBIBFormModal& box) {
    QWidget* focus = box.focusWidget();
    return focus ? focus : &box;
}

// Typed text stops as soon as the box closes partway. Any other step is read as a portable key
// name such as "Return" or "Ctrl+C", and only its first key combination is pressed.
void Press(QPointer<mv::MBIBFormModal> box, const QString& step) {
    if (step.startsWith(kTypedMark)) {
        for (const QChar c : step.mid(kTypedMark.size())) {
            if (!box || !box->IsOpen()) return;
            if (c.unicode() < 128) {
                QTest::keyClicks(KeyTarget(*box), QString(c));
            } else {
                // A letter beyond ASCII comes as the keyboard sends it: its key and its text.
                const auto qtKey = static_cast<Qt::Key>(c.toUpper().unicode());
                QTest::sendKeyEvent(QTest::Click, KeyTarget(*box), qtKey, QString(c), Qt::NoModifier);
            }
        }
        return;
    }
    const QKeySequence sequence = QKeySequence::fromString(step, QKeySequence::PortableText);
    if (sequence.isEmpty()) {
        ADD_FAILURE() << "unknown key name in a queued answer: " << step.toStdString();
        return;
    }
    const QKeyCombination combination = sequence[0];
    // A single letter types itself as written (lower-case "d" types "d").
    if (step.size() == 1 && step[0].isLetter() && combination.keyboardModifiers() == Qt::NoModifier) {
        QTest::keyClicks(KeyTarget(*box), step);
        return;
    }
    QTest::keyClick(KeyTarget(*box), combination.key(), combination.keyboardModifiers());
}

class Watcher final : public mv::ModalBoxWatcher {
public:
    // The box is recorded, with whether an answer was waiting, before any key is pressed. The
    // QPointer notices if a step closes and deletes the box, so later steps and the final close
    // are skipped.
    void BoxOpened(mv::MBIBFormModal& box) override {
        State& s = TheState();
        const bool input = box.glOpenFormAs.trimmed().toUpper() == QLatin1String("INPUTBOX");
        s.boxes.push_back({input ? "INPUTBOX" : "MESSAGEBOX", box.Caption(), box.glMsgStr, !s.queue.empty()});
        QPointer<mv::MBIBFormModal> guard(&box);
        if (!s.queue.empty()) {
            Answer answer = std::move(s.queue.front());
            s.queue.pop_front();
            if (answer.look) answer.look(box);
            for (const QString& step : answer.steps) {
                if (!guard || !guard->IsOpen()) break;
                Press(guard, step);
            }
        }
        // Nothing queued, or the answer left it open: not confirmed.
        if (guard && guard->IsOpen()) guard->CloseWithOutcome(27);
    }
};

Watcher& TheWatcher() {
    static Watcher watcher;
    return watcher;
}

class FormWatcher final : public mv::ModalFormWatcher {
public:
    // Records the form's number and whether an answer was waiting, then hands the form to that
    // answer. A form still in its modal wait afterwards is unloaded, so the caller's wait always
    // ends.
    void FormOpened(mv::TForm& form) override {
        State& s = TheState();
        s.forms.push_back({form.TagNumber(), !s.formQueue.empty()});
        QPointer<mv::TForm> guard(&form);
        // The window system makes the form active and gives it the keys. The
        // offscreen platform keeps a hidden window as its focus window, so the
        // same form shown again is not made active by it: do as a desktop does.
        QCoreApplication::processEvents();
        if (guard && QApplication::activeWindow() != guard) QApplication::setActiveWindow(guard);
        if (guard && !s.formQueue.empty()) {
            ModalForms::Answer answer = std::move(s.formQueue.front());
            s.formQueue.pop_front();
            answer(form);
        }
        if (guard && guard->InModalWait()) guard->Unload();
    }
};

FormWatcher& TheFormWatcher() {
    static FormWatcher watcher;
    return watcher;
}

// Throws when the seam is empty or holds something other than the fake, instead of returning a
// null reference.
template <class Fake, class Base>
Fake& InstalledFake(const std::unique_ptr<Base>& seam) {
    auto* fake = dynamic_cast<Fake*>(seam.get());
    if (!fake) throw std::logic_error("test seams are not installed (use mvtest::AppFixture)");
    return *fake;
}

}  // namespace

// Wraps the text so that Press types it rather than reading it as a key name.
QString Typed(const QString& text) { return kTypedMark + text; }

void ModalAnswers::Queue(const QStringList& steps, Look look) {
    TheState().queue.push_back({steps, std::move(look)});
}

int ModalAnswers::Pending() { return static_cast<int>(TheState().queue.size()); }

const std::vector<ModalAnswers::Box>& ModalAnswers::Boxes() { return TheState().boxes; }

QStringList ModalAnswers::Texts() {
    QStringList out;
    for (const Box& b : TheState().boxes) out.append(b.text);
    return out;
}

QStringList ModalAnswers::Unanswered() {
    QStringList out;
    for (const Box& b : TheState().boxes)
        if (!b.answered) out.append(b.text);
    return out;
}

void ModalAnswers::Clear() {
    TheState().queue.clear();
    TheState().boxes.clear();
}

void ModalForms::Queue(Answer answer) { TheState().formQueue.push_back(std::move(answer)); }

int ModalForms::Pending() { return static_cast<int>(TheState().formQueue.size()); }

std::vector<int> ModalForms::Opened() {
    std::vector<int> out;
    for (const auto& [number, answered] : TheState().forms) out.push_back(number);
    return out;
}

std::vector<int> ModalForms::Unanswered() {
    std::vector<int> out;
    for (const auto& [number, answered] : TheState().forms)
        if (!answered) out.push_back(number);
    return out;
}

void ModalForms::Clear() {
    TheState().formQueue.clear();
    TheState().forms.clear();
}

// Releases the shared box and clears the queues before any seam is replaced. The watchers are
// function-local statics, so the pointers stored in the seams stay valid for the life of the
// program.
void InstallTestSeams() {
    mv::ReleaseMBIBForm();
    ModalAnswers::Clear();
    ModalForms::Clear();
    mv::Seams& s = mv::TheSeams();
    s.dialogs = std::make_unique<mv::FakeChoiceDialogs>();
    s.sound = std::make_unique<mv::FakeSoundPlayer>();
    s.printer = std::make_unique<mv::FakePrinter>();
    s.notifier = std::make_unique<mv::FakeDesktopNotifier>();
    mv::SetSecretStore(std::make_unique<FakeSecretStore>());
    s.modalBoxes = &TheWatcher();
    s.modalForms = &TheFormWatcher();
}

// Clears in the same order as installing, then ResetSeams puts back the seams that were there
// before.
void RemoveTestSeams() {
    mv::ReleaseMBIBForm();
    ModalAnswers::Clear();
    ModalForms::Clear();
    mv::ResetSeams();
}

mv::FakeChoiceDialogs& FakeDialogs() { return InstalledFake<mv::FakeChoiceDialogs>(mv::TheSeams().dialogs); }
mv::FakeSoundPlayer& FakeSound() { return InstalledFake<mv::FakeSoundPlayer>(mv::TheSeams().sound); }
mv::FakePrinter& FakePrinterOut() { return InstalledFake<mv::FakePrinter>(mv::TheSeams().printer); }
mv::FakeDesktopNotifier& FakeNotifier() { return InstalledFake<mv::FakeDesktopNotifier>(mv::TheSeams().notifier); }

}  // namespace mvtest
