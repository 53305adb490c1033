#pragma once
// The system's own message box and input box: one modal form with two modes,
// "MESSAGEBOX" (a message with one or two buttons) and "INPUTBOX" (a prompt,
// an entry field, "OK" and "Cancel"). The wrappers ShowMessageBox and
// ShowInputBox set the form's public properties, show it and return the
// outcome; the results also land in App() (MBResult, IBResultText, IBLastKey,
// IBAltKey). Every notice, question and one-line input of the program goes
// through here; the platform's message box is never used.
//
// In tests a box is answered by real key presses queued before it opens
// (tests/support/ModalAnswers.h):
//     mvtest::ModalAnswers::Queue({"Y"});                 // next box: press Y
//     mvtest::ModalAnswers::Queue({"End", "d", "Enter"}); // input box: append d
//     mvtest::ModalAnswers::Queue({mvtest::Typed("secret"), "Enter"});
//     mvtest::ModalAnswers::Queue({"Alt+D"});
// A box that opens with nothing queued closes at once as not confirmed and
// its text is kept in ModalAnswers::Unanswered().

#include <QDialog>
#include <QString>
#include <QTimer>

#include "base/AppState.h"

class QLineEdit;
class QPushButton;

namespace mv {

class MLabel;

inline constexpr const char* kProgramTitle = "Tolvenmark Murvane";

class MBIBFormModal final : public QDialog {
    Q_OBJECT
public:
    explicit MBIBFormModal(QWidget* parent = nullptr);
    ~MBIBFormModal() override;

    // Public properties, kept between showings; positions and sizes in
    // design-grid units unless noted.
    QString glOpenFormAs = "MESSAGEBOX";  // or "INPUTBOX"
    QString glTitle = kProgramTitle;      // message box caption
    QString glIBTitle = kProgramTitle;    // input box caption
    double glLeft = 0, glTop = 0;
    double glWidth = 0;  // message box: minimum width
    QString glMsgStr;    // the message or the prompt
    int glButtonStyle = 0;  // 0 OK, 1 OK/Cancel, 2 Yes/No, 3 Retry/Cancel
    int glDefButton = 0;    // 1: the second button has the focus
    Colour glForeColor = kBlack, glBackColor = kSilver;
    QString glFontName = "ARIAL";
    int glFontSize = 10;
    QString glBUI = "1";  // style digits: bold, underline, italic
    int glTextJusti = 2;  // 0 left, 1 right, 2 centre
    int glBlinkWindowTitleYN = 0;
    int glUseLeftValueYN = 0;  // 1: at glLeft, glTop; otherwise centred
    double glIBWidth = 150, glIBHeight = 100;
    double glIBGIWidth = 200;  // entry field width in pixels
    QString glIBDefStr;
    int glIBMaxLen = 0;
    Colour glIBForeColor = kBlack, glIBBackColor = Rgb(224, 224, 224);
    QString glPasswordChar;            // non-blank: masked entry
    QString glOnAltKeyChkKeyCodesStr;  // key codes closing the input box with Alt ("68")

    // Lays the form out for glOpenFormAs and shows it modally; returns when
    // the box has closed with an outcome.
    void ShowModal();
    // Closes the box with an outcome (13 confirmed, anything else not),
    // once per showing: the results are written and the form is unloaded.
    void CloseWithOutcome(int key);
    // Hides the form; an open box first closes as not confirmed.
    void Unload();
    bool IsOpen() const { return open_; }

    // The message as shown, after line breaking (message box), or the prompt.
    QString ShownText() const;
    // What the user is being asked: the mode's caption and glMsgStr.
    QString Caption() const;

    // The controls, for callers that inspect the open box.
    MLabel* Label1() const { return label_; }
    QLineEdit* Text1() const { return entry_; }
    QPushButton* Button1(int index) const { return index == 0 ? first_ : index == 1 ? second_ : nullptr; }
    QTimer* Timer1() { return &blink_; }
    bool ReplaceOnFirstKey() const { return replaceOnFirstKey_; }

    // A message longer than 80 characters without a line break, cut into
    // pieces of 75 characters (at most three).
    static QString BreakMessage(const QString& message);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void reject() override;

private:
    bool InputMode() const;
    void Load();
    void LayoutMessageBox();
    void LayoutInputBox();
    void PlaceFixed(double left, double top, double width, double height);
    void SetFormColours(Colour fore, Colour back);
    void FocusDefault();
    void BlinkTick();
    bool HandleKey(QObject* target, QKeyEvent* event);
    bool HandleEntryKey(QKeyEvent* event);

    MLabel* label_ = nullptr;
    QLineEdit* entry_ = nullptr;
    QPushButton* first_ = nullptr;
    QPushButton* second_ = nullptr;
    QTimer blink_;
    bool open_ = false;
    bool replaceOnFirstKey_ = false;
    int showing_ = 0;
};

// The one message and input box of the program (built on first use).
MBIBFormModal& TheMBIBForm();
// Deletes it; the next use builds a fresh one with default properties.
void ReleaseMBIBForm();

// The looks of the program's boxes.
inline constexpr Colour kDeleteRed = Rgb(210, 0, 0);
inline constexpr Colour kSaveGreen = Rgb(97, 163, 139);
inline constexpr Colour kYellow = Rgb(255, 255, 0);
inline constexpr Colour kEntryBlue = Rgb(8, 24, 140);

// The buttons of a message box. Never renumber.
enum class BoxButtons : int { Ok = 0, OkCancel = 1, YesNo = 2, RetryCancel = 3 };

// A message box for ShowMessageBox, named field by field; a field left out
// has the look of a plain notice ("OK", black on silver, "ARIAL" 10 bold,
// centred, the box centred on the screen):
//     ShowMessageBox({.Width = 240, .Message = "Delete ?", .Buttons = BoxButtons::YesNo, .DefaultButton = 1,
//                     .ForeColor = kWhite, .BackColor = kDeleteRed});
// Positions and sizes in design-grid units.
struct MessageBoxOptions {
    QString Title = kProgramTitle;
    double Left = 0, Top = 0;  // used with AtLeftTop only; otherwise centred
    double Width = 0;          // the least width (the box is at least 200 wide)
    QString Message{};           // lines broken at "\r", "\n" or "\r\n"
    BoxButtons Buttons = BoxButtons::Ok;  // a number outside the table shows "OK"
    int DefaultButton = 0;                // 1: the second button has the focus
    Colour ForeColor = kBlack;
    Colour BackColor = kSilver;
    QString FontName = QStringLiteral("ARIAL");
    int FontSize = 10;
    int Alignment = 2;  // of the message: 0 left, 1 right, 2 centre
    QString FontStyle = QStringLiteral("1");  // digits bold, underline, italic
    bool BlinkTitle = false;
    bool AtLeftTop = false;
};

// Shows a message box; true when closed with the first button ("OK",
// "Yes", "Retry"), its letter or Enter on it.
bool ShowMessageBox(const MessageBoxOptions& options);

// An input box for ShowInputBox, named field by field; a field left out has
// the look of the calendar's questions (yellow on green, the entry white on
// blue, "MS SANS SERIF" 10 bold, at 140, 215, 240 by 100, the entry 150
// pixels wide):
//     ShowInputBox({.Title = "Goto Date", .Prompt = "Enter Date", .MaxLength = 20});
// Positions and sizes in design-grid units unless noted.
struct InputBoxOptions {
    QString Title = kProgramTitle;
    double Left = 140, Top = 215;
    double Width = 240, Height = 100;  // at least 150 and 100
    double EntryWidth = 150;           // pixels
    QString Prompt{};
    QString DefaultText{};
    int MaxLength = 0;  // 0: no limit
    Colour ForeColor = kYellow;
    Colour BackColor = kSaveGreen;
    Colour EntryForeColor = kWhite;
    Colour EntryBackColor = kEntryBlue;
    QString FontName = QStringLiteral("MS SANS SERIF");  // of the entry
    int FontSize = 10;
    QString FontStyle = QStringLiteral("1");
    bool Masked = false;  // every typed character shows as a bullet
    QString AltKeyCodes{};  // key codes that confirm the box together with Alt ("68": Alt+D)
};

// Shows an input box; returns the entered text, "" after Cancel or Esc.
// Read App().IBLastKey (13 confirmed, 27 not) and App().IBAltKey after it.
QString ShowInputBox(const InputBoxOptions& options);

// The fixed looks of message boxes, all "ARIAL" 10 bold, centred, the box
// centred on the screen.
// A notice: "OK", black on silver.
void ShowNotice(const QString& message, const QString& title = kProgramTitle, double width = 0);
// A delete or warning question: "Yes"/"No", white on red. `defButton` 1
// puts the focus on "No". True for Yes.
bool AskDeleteQuestion(const QString& message, const QString& title = kProgramTitle, int defButton = 0,
                       double width = 0);
// A save question: "Yes"/"No", yellow on green. True for Yes.
bool AskSaveQuestion(const QString& message, const QString& title = kProgramTitle, int defButton = 0,
                     double width = 0);

}  // namespace mv
