/*
 * Runs one shared modal form that is either a message box or an input box, depending on
 * glOpenFormAs. ShowMessageBox and ShowInputBox copy their options into the form's gl fields, call
 * Unload, then ShowModal, which runs Load (layout, reset of results, ModalDialogOpen set) and
 * waits in exec. Every way out (buttons, keys, the close button, reject, or the end of exec) goes
 * through CloseWithOutcome, which writes MBResult, IBResultText and IBLastKey into App() once per
 * showing, guarded by open_. The wrappers then return those App() fields; a request made while a
 * box is open gets false or an empty string at once.
 */
#include "forms/MBIBFormModal.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QWindow>
#include <cmath>

#include "forms/Controls.h"
#include "base/KeyCodes.h"
#include "forms/RunControlProc.h"
#include "forms/Seams.h"

namespace mv {

namespace {

// The prompt of the input box keeps the form's own label font.
constexpr const char* kPromptFont = "MS SANS SERIF";


// Maps an upper-case letter to its key code by offset from key::A, so Letter('C') is key::A + 2;
// only 'A' to 'Z' are meant.
constexpr int Letter(char c) { return key::A + (c - 'A'); }

// Captions and letter keys of the four button styles; styles outside 0..3 are 0.
struct ButtonStyle {
    const char* first;
    const char* second;  // nullptr: one button only
    int firstKey;
    int secondKey;
};
// Indexed by glButtonStyle: 0 OK, 1 OK and Cancel, 2 Yes and No, 3 Retry and Cancel; the first
// button always confirms and the second always cancels.
constexpr ButtonStyle kButtonStyles[4] = {
    {"OK", nullptr, Letter('O'), 0},
    {"OK", "Cancel", Letter('O'), Letter('C')},
    {"Yes", "No", Letter('Y'), Letter('N')},
    {"Retry", "Cancel", Letter('R'), Letter('C')},
};

bool HasLineBreak(const QString& s) { return s.contains(QChar('\r')) || s.contains(QChar('\n')); }

// Line breaks of callers ("\r\n", "\r" or "\n") as the labels draw them.
QString AsDisplayed(QString s) {
    // "\r\n" is replaced first so it stays one break; replacing the lone '\r' first would turn
    // each "\r\n" into two breaks.
    s.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    s.replace(QChar('\r'), QChar('\n'));
    return s;
}

// Keys that only modify others: alone they neither type nor end the
// replace-on-first-key state.
bool ModifierOnly(int code) {
    return code == key::ShiftKey || code == key::Control || code == key::Menu || code == key::LWin ||
           code == key::RWin || code == key::Capital;
}

const ButtonStyle& StyleOf(int buttonStyle) {
    // Style 7 or -1, for example, falls back to style 0, a single OK button.
    return kButtonStyles[buttonStyle >= 0 && buttonStyle <= 3 ? buttonStyle : 0];
}

// The form, its public properties kept between showings, lives until the
// program state is made fresh or the application quits (a widget must not
// outlive it).
struct MessageBoxState {
    QPointer<MBIBFormModal> form;
    // Deleting through the QPointer does nothing when the form is already gone, as after
    // ReleaseMBIBForm.
    ~MessageBoxState() { delete form.data(); }
};

QPointer<MBIBFormModal>& Instance() { return Module<MessageBoxState>().form; }

}  // namespace

MBIBFormModal::MBIBFormModal(QWidget* parent)
    : QDialog(parent, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint) {
    // The form is reused between showings, so closing only hides it and its fields keep their
    // values.
    setAttribute(Qt::WA_DeleteOnClose, false);
    setSizeGripEnabled(false);
    setAutoFillBackground(true);
    label_ = new MLabel(ControlSlot{}, this);
    entry_ = new QLineEdit(this);
    entry_->setFrame(false);
    entry_->setCursor(Qt::ArrowCursor);
    entry_->setContextMenuPolicy(Qt::NoContextMenu);
    first_ = new QPushButton(this);
    second_ = new QPushButton(this);
    for (QPushButton* b : {first_, second_}) {
        b->setAutoDefault(false);  // Enter is the form's own key
        // The filter lets HandleKey see keys on the buttons and the entry before those widgets act
        // on them.
        b->installEventFilter(this);
    }
    entry_->installEventFilter(this);
    // In both modes the first button closes with the Return outcome (confirmed) and the second
    // with the Escape outcome (cancelled).
    connect(first_, &QPushButton::clicked, this, [this] { CloseWithOutcome(key::Return); });
    connect(second_, &QPushButton::clicked, this, [this] { CloseWithOutcome(key::Escape); });
    // Repeats until stopped; BlinkTick changes its interval on each tick.
    blink_.setSingleShot(false);
    connect(&blink_, &QTimer::timeout, this, &MBIBFormModal::BlinkTick);
    hide();
}

MBIBFormModal::~MBIBFormModal() {
    // A form destroyed while still open clears the program-wide flag, so the program is not left
    // marked as inside a box.
    if (open_) App().ModalDialogOpen = 0;
}

// The mode is read from glOpenFormAs each time, ignoring case and surrounding spaces; any other
// value means the message box.
bool MBIBFormModal::InputMode() const { return glOpenFormAs.trimmed().toUpper() == QLatin1String("INPUTBOX"); }

QString MBIBFormModal::BreakMessage(const QString& message) {
    // Text that already has line breaks, or has at most 80 characters, is kept; longer text is cut
    // into lines of 75, so 120 characters become 75 + 45 and 200 become 75 + 75 + 50, with nothing
    // kept past 225.
    if (HasLineBreak(message) || message.size() <= 80) return message;
    if (message.size() <= 150) return message.left(75) + '\n' + message.mid(75, 75);
    return message.left(75) + '\n' + message.mid(75, 75) + '\n' + message.mid(150, 75);
}

QString MBIBFormModal::ShownText() const { return label_->Caption(); }

QString MBIBFormModal::Caption() const { return InputMode() ? glIBTitle : glTitle; }

// ---- loading and layout -----------------------------------------------------

void MBIBFormModal::Load() {
    replaceOnFirstKey_ = false;
    auto& app = App();
    app.ButtonPressed = 0;
    blink_.stop();
    const bool topmost = app.Settings.AlwaysOnTop == 1;
    // The flag is touched only when it differs from the AlwaysOnTop setting, since changing window
    // flags hides the widget and re-creates its native window.
    if (windowFlags().testFlag(Qt::WindowStaysOnTopHint) != topmost) setWindowFlag(Qt::WindowStaysOnTopHint, topmost);
    if (InputMode()) LayoutInputBox();
    else LayoutMessageBox();
    // Results are reset before showing, so a box closed without an answer reports false and an
    // empty text.
    app.MBResult = false;
    app.IBResultText.clear();
    app.IBLastKey = 0;
    // A stale Alt key of an earlier box must not answer this one.
    app.IBAltKey.clear();
    app.ModalDialogOpen = 1;
    open_ = true;
    // Counts showings so a callback queued for an earlier showing can tell that it is stale (see
    // ShowModal).
    ++showing_;
    // Owned by the calendar window, so the box has no task-bar button of its own.
    if (QWidget* owner = app.CalendarWindow.data(); owner && owner->windowHandle()) {
        // create() gives the form a native window, which the transient parent must be set on
        // before the form is shown.
        if (!windowHandle()) create();
        if (windowHandle()) windowHandle()->setTransientParent(owner->windowHandle());
    }
}

void MBIBFormModal::LayoutMessageBox() {
    const auto& s = App().Screen;
    // Out-of-range style or default button are written back as 0, so FocusDefault and HandleKey
    // read the same values.
    if (glButtonStyle < 0 || glButtonStyle > 3) glButtonStyle = 0;
    if (glDefButton != 0 && glDefButton != 1) glDefButton = 0;
    const ButtonStyle& style = StyleOf(glButtonStyle);
    setWindowTitle(glTitle);

    const QString text = AsDisplayed(BreakMessage(glMsgStr));
    label_->SetCaption(text);
    label_->SetAlignment(glTextJusti);
    label_->setFont(MakeFont(glFontName, glFontSize, glBUI));
    const int textWidth = MeasureTextWidth(*this, text, glFontName, glFontSize, glBUI);
    const int textHeight = MeasureTextHeight(*this, text, glFontName, glFontSize, glBUI);

    // Width in grid units: the text width less 15 scaled units, raised to glWidth, at least 200,
    // and 640 when it would run past x 640 from glLeft; with ScaleX 1, text 300 and glWidth 0 give
    // 285 at glLeft 100, but 640 at glLeft 400.
    double w = textWidth - 15 * s.ScaleX;
    if (glWidth > w) w = glWidth;
    if (w <= 200) w = 200;
    if (glLeft + w > 640) w = 640;
    label_->setGeometry(0, RoundPx(10 * s.ScaleY), RoundPx(w * s.ScaleX), textHeight);
    label_->SetForeColor(glForeColor);
    label_->SetBackColor(glBackColor);
    SetFormColours(glForeColor, glBackColor);

    // Centres the box on the 640-unit grid, e.g. w 285 gives x 177.5; a glLeft of zero or less
    // takes this, clamped to at least 0.
    const double x = 320 - w / 2;
    if (glLeft <= 0) glLeft = std::max(0.0, x);
    if (glTop < 0) glTop = 0;

    // Buttons sit 40 scaled units below the bottom of the text, in pixels.
    const int buttonTop = RoundPx(textHeight + 40 * s.ScaleY);
    const QFont buttonFont = MakeFont(glFontName, glFontSize, "1");
    first_->setFont(buttonFont);
    second_->setFont(buttonFont);
    first_->setText(QString::fromLatin1(style.first));
    // A lone button is centred at w/2 - 30; with two, the first moves to 30 and the second goes to
    // w - 95 (at most 540) with the first one's size.
    first_->setGeometry(RoundPx((w / 2 - 30) * s.ScaleX), buttonTop, RoundPx(65 * s.ScaleX), RoundPx(18 * s.ScaleY));
    if (style.second) {
        first_->move(RoundPx(30 * s.ScaleX), buttonTop);
        second_->setText(QString::fromLatin1(style.second));
        second_->setGeometry(RoundPx(std::min(w - 95, 540.0) * s.ScaleX), buttonTop, first_->width(), first_->height());
    }
    first_->show();
    second_->setVisible(style.second != nullptr);

    // Height in grid units: the button top plus 70, divided by ScaleY.
    const double h = (buttonTop + 70) / s.ScaleY;
    // The box is placed at glLeft and glTop only when glUseLeftValueYN is 1; otherwise it is
    // centred at x and vertically around 245.
    if (glUseLeftValueYN == 1) PlaceFixed(glLeft, glTop, w, h);
    else PlaceFixed(x, 245 - h / 2, w, h);

    // The first tick comes after 150 ms; BlinkTick then alternates the title between blank and
    // glTitle.
    if (glBlinkWindowTitleYN == 1) blink_.start(150);
    label_->show();
    entry_->hide();
}

void MBIBFormModal::LayoutInputBox() {
    const auto& s = App().Screen;
    // Sizes below the minimums of 150 by 100 are written back, so the later placement uses them.
    if (glIBWidth <= 150) glIBWidth = 150;
    if (glIBHeight <= 100) glIBHeight = 100;
    setWindowTitle(glIBTitle);
    SetFormColours(kBlack, kSilver);  // the input box keeps the form's own colours

    const QString prompt = AsDisplayed(glMsgStr);
    label_->SetCaption(prompt);
    label_->SetAlignment(0);
    label_->setFont(MakeFont(kPromptFont, 10, "1"));
    label_->SetForeColor(kBlack);
    label_->SetBackColor(kSilver);
    const int promptWidth = MeasureTextWidth(*this, prompt, kPromptFont, 10, "1");

    entry_->setFont(MakeFont(glFontName, glFontSize, glBUI));
    const int blankHeight = MeasureTextHeight(*this, " ", glFontName, glFontSize, glBUI);

    label_->setGeometry(5, RoundPx((glIBHeight - 72 - blankHeight) * s.ScaleY), RoundPx(glIBWidth + 120), 32);

    // The entry sits 10 units higher when the prompt measures 393 pixels or less, and 10 units
    // lower when it is wider.
    const double entryTop = promptWidth <= 393 ? glIBHeight - 55 - blankHeight : glIBHeight - 45 - blankHeight;
    entry_->setGeometry(5, RoundPx(entryTop * s.ScaleY), RoundPx(glIBGIWidth), blankHeight);
    entry_->setTextMargins(0, 0, 0, 0);
    QPalette entryPal = entry_->palette();
    entryPal.setColor(QPalette::Text, ToQColor(glIBForeColor));
    entryPal.setColor(QPalette::Base, ToQColor(glIBBackColor));
    entry_->setPalette(entryPal);
    // A maximum length of zero or less means 32767 characters.
    entry_->setMaxLength(glIBMaxLen > 0 ? glIBMaxLen : 32767);
    // Any non-blank glPasswordChar turns masking on; the character itself is not used, since the
    // style sheet sets the bullet.
    const bool masked = !glPasswordChar.trimmed().isEmpty();
    entry_->setEchoMode(masked ? QLineEdit::Password : QLineEdit::Normal);
    // Every masked character shows as a bullet. A style sheet replaces the
    // palette, so it carries the entry's colours as well.
    const QColor fore = ToQColor(glIBForeColor), back = ToQColor(glIBBackColor);
    entry_->setStyleSheet(masked ? QStringLiteral("QLineEdit { lineedit-password-character: 8226; color: %1;"
                                                  " background-color: %2; border: none; }")
                                       .arg(fore.name(), back.name())
                                 : QString());
    // The default text is replaced by the first typed character, as armed in FocusDefault.
    entry_->setText(glIBDefStr);

    const QFont buttonFont = MakeFont(glFontName, 10, QString());
    const int buttonTop = RoundPx((glIBHeight - 35 - blankHeight) * s.ScaleY);
    const int bw = RoundPx(65 * s.ScaleX), bh = RoundPx(20 * s.ScaleY);
    first_->setText(QStringLiteral("OK"));
    second_->setText(QStringLiteral("Cancel"));
    // The two buttons sit side by side from glIBWidth - 10, inside the form's width of glIBWidth +
    // 140.
    first_->setGeometry(RoundPx((glIBWidth - 10) * s.ScaleX), buttonTop, bw, bh);
    second_->setGeometry(RoundPx((glIBWidth + 60) * s.ScaleX), buttonTop, bw, bh);
    for (QPushButton* b : {first_, second_}) {
        b->setFont(buttonFont);
        b->show();
    }

    PlaceFixed(glLeft, glTop, glIBWidth + 140, glIBHeight);
    label_->show();
    entry_->show();
}

// Placed on the grid; the user cannot resize the box.
void MBIBFormModal::PlaceFixed(double left, double top, double width, double height) {
    // Limits from the previous showing's fixed size are lifted first so PlaceForm is not clamped
    // by them; the new size is then fixed again.
    setMinimumSize(0, 0);
    setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    PlaceForm(*this, left, top, width, height);
    setFixedSize(size());
}

void MBIBFormModal::SetFormColours(Colour fore, Colour back) {
    QPalette pal = palette();
    pal.setColor(QPalette::Window, ToQColor(back));
    pal.setColor(QPalette::WindowText, ToQColor(fore));
    setPalette(pal);
}

void MBIBFormModal::FocusDefault() {
    // Only message-box styles 1 to 3 have a second button; glDefButton 1 focuses it, otherwise the
    // first. In the input box the entry then takes the focus and arms replacement of its text.
    const bool hasSecond = !InputMode() && glButtonStyle >= 1 && glButtonStyle <= 3;
    (glDefButton == 1 && hasSecond ? second_ : first_)->setFocus(Qt::OtherFocusReason);
    if (InputMode()) {
        entry_->setFocus(Qt::OtherFocusReason);
        replaceOnFirstKey_ = true;
    }
}

// ---- showing and closing ----------------------------------------------------

void MBIBFormModal::ShowModal() {
    Load();
    setWindowModality(Qt::ApplicationModal);
    // A test hands its queued answer to the box once the box waits for input.
    const int showing = showing_;
    // Runs once exec's event loop is turning; the showing count and open_ drop the call if this
    // showing has already ended.
    QTimer::singleShot(0, this, [this, showing] {
        if (showing != showing_ || !open_) return;
        if (ModalBoxWatcher* watcher = TheSeams().modalBoxes) watcher->BoxOpened(*this);
    });
    exec();
    // However the wait ended, the program does not stay flagged as inside a box.
    CloseWithOutcome(key::Escape);
}

void MBIBFormModal::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // The focus is placed each time the open box is shown.
    if (open_) FocusDefault();
}

void MBIBFormModal::CloseWithOutcome(int key) {
    // The open_ guard makes this run once per showing; the calls from Unload and after exec then
    // return at once.
    if (!open_) return;
    open_ = false;
    auto& app = App();
    app.ModalDialogOpen = 0;
    blink_.stop();
    // Only the Return outcome confirms; every other outcome is a cancel.
    const bool confirmed = key == key::Return;
    app.MBResult = confirmed;
    if (InputMode()) {
        app.IBLastKey = confirmed ? key::Return : key::Escape;
        app.IBResultText = confirmed ? entry_->text() : QString();
    }
    // The results are written before done() ends exec and before Unload clears the entry, so
    // IBResultText keeps the typed text.
    done(confirmed ? Accepted : Rejected);
    Unload();
}

void MBIBFormModal::Unload() {
    // Also called before each showing while the box is closed; the CloseWithOutcome call then does
    // nothing.
    CloseWithOutcome(key::Escape);
    blink_.stop();
    hide();
    replaceOnFirstKey_ = false;
    entry_->clear();  // a typed password does not linger in the hidden form
}

void MBIBFormModal::closeEvent(QCloseEvent* event) {
    // The title-bar close button counts as Cancel.
    CloseWithOutcome(key::Escape);
    event->accept();
}

void MBIBFormModal::reject() { CloseWithOutcome(key::Escape); }

void MBIBFormModal::BlinkTick() {
    // The blank title stays for 150 ms and glTitle for 400 ms, alternating.
    if (windowTitle() == QLatin1String(" ")) {
        setWindowTitle(glTitle);
        blink_.setInterval(400);
    } else {
        setWindowTitle(QStringLiteral(" "));
        blink_.setInterval(150);
    }
}

// ---- keys -------------------------------------------------------------------

bool MBIBFormModal::eventFilter(QObject* watched, QEvent* event) {
    // A closed box passes events on untouched.
    if (!open_) return QDialog::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::KeyPress:
        if (HandleKey(watched, static_cast<QKeyEvent*>(event))) return true;
        break;
    case QEvent::MouseButtonPress:
        // A click in the entry disarms replacement, so the user edits the default text at the
        // clicked spot.
        if (watched == entry_) replaceOnFirstKey_ = false;
        break;
    case QEvent::FocusIn:
        // Getting the focus (not the window coming back to the front) arms
        // the replacement of the default text.
        if (watched == entry_) {
            const auto reason = static_cast<QFocusEvent*>(event)->reason();
            if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason) replaceOnFirstKey_ = true;
        }
        break;
    default:
        break;
    }
    return QDialog::eventFilter(watched, event);
}

void MBIBFormModal::keyPressEvent(QKeyEvent* event) {
    // An unhandled key is ignored so it travels on to the parent widget.
    if (open_ && HandleKey(this, event)) return;
    event->ignore();
}

bool MBIBFormModal::HandleKey(QObject* target, QKeyEvent* event) {
    const int code = KeyCodeFromQt(event->key(), event->modifiers());
    if (code == key::Escape) {
        CloseWithOutcome(key::Escape);
        return true;
    }
    if (code == key::Return) {
        // Enter works the focused button; in the entry field it confirms.
        CloseWithOutcome(focusWidget() == second_ ? key::Escape : key::Return);
        return true;
    }
    if (!InputMode()) {
        const ButtonStyle& style = StyleOf(glButtonStyle);
        // In style 2, for example, Y answers Yes and N or Back answer No; the check on
        // style.second keeps code 0 from matching in style 0.
        if (code == key::Back || (style.second && code == style.secondKey)) {
            CloseWithOutcome(key::Escape);
            return true;
        }
        if (code == style.firstKey) {
            CloseWithOutcome(key::Return);
            return true;
        }
        return false;
    }
    // In the input box only keys arriving at the entry go further; keys on the buttons pass on.
    return target == entry_ && HandleEntryKey(event);
}

bool MBIBFormModal::HandleEntryKey(QKeyEvent* event) {
    const int code = KeyCodeFromQt(event->key(), event->modifiers());
    const int shift = ShiftState(event->modifiers());
    if (ModifierOnly(code)) return false;
    if (shift & 4) {
        // The code list is split at any run of non-digits, so "65, 66;67" lists 65, 66 and 67; a
        // listed code closes the box confirmed with IBAltKey set, e.g. code 65 gives "ALT+A".
        const QStringList listed =
            glOnAltKeyChkKeyCodesStr.split(QRegularExpression(QStringLiteral("\\D+")), Qt::SkipEmptyParts);
        if (code != 0 && listed.contains(QString::number(code))) {
            App().IBAltKey = QStringLiteral("ALT+") + QChar(code).toUpper();
            CloseWithOutcome(key::Return);
            return true;
        }
        replaceOnFirstKey_ = false;
        return !(shift & 2);  // Alt with a key types nothing (AltGr still does)
    }
    // Keys with codes below 47 or from 128 up reach the entry unchanged but disarm replacement, so
    // moving the cursor first keeps the default text.
    if ((shift & 2) || code < 47 || code >= 128) {
        replaceOnFirstKey_ = false;
        return false;
    }
    // The first typing key clears the default text and then returns false, so the entry still
    // types it.
    if (replaceOnFirstKey_) {
        entry_->clear();
        replaceOnFirstKey_ = false;
    }
    return false;
}

// ---- the one instance and the wrappers -------------------------------------

MBIBFormModal& TheMBIBForm() {
    auto& form = Instance();
    // Created on first use; released at aboutToQuit so no widget outlives the application.
    if (!form) {
        form = new MBIBFormModal();
        if (QCoreApplication* app = QCoreApplication::instance())
            QObject::connect(app, &QCoreApplication::aboutToQuit, form, [] { ReleaseMBIBForm(); });
    }
    return *form;
}

void ReleaseMBIBForm() {
    delete Instance().data();
    // Resets the pointer so the next TheMBIBForm call creates a fresh form.
    Instance() = nullptr;
}

bool ShowMessageBox(const MessageBoxOptions& o) {
    MBIBFormModal& f = TheMBIBForm();
    // One box at a time: a second request while one is open gets the neutral answer.
    if (f.IsOpen()) return false;
    f.glTitle = o.Title;
    f.glLeft = o.Left;
    f.glTop = o.Top;
    f.glWidth = o.Width;
    f.glMsgStr = o.Message;
    f.glButtonStyle = static_cast<int>(o.Buttons);
    f.glDefButton = o.DefaultButton;
    f.glForeColor = o.ForeColor;
    f.glBackColor = o.BackColor;
    f.glFontName = o.FontName;
    f.glFontSize = o.FontSize;
    f.glTextJusti = o.Alignment;
    f.glBUI = o.FontStyle;
    f.glBlinkWindowTitleYN = o.BlinkTitle ? 1 : 0;
    f.glUseLeftValueYN = o.AtLeftTop ? 1 : 0;
    f.glOpenFormAs = QStringLiteral("MESSAGEBOX");
    // Unload hides any earlier showing and clears the entry before the new layout.
    f.Unload();
    f.ShowModal();
    // The answer is read from App() after the modal wait ends.
    return App().MBResult;
}

QString ShowInputBox(const InputBoxOptions& o) {
    MBIBFormModal& f = TheMBIBForm();
    if (f.IsOpen()) return QString();
    f.glIBTitle = o.Title;
    f.glLeft = o.Left;
    f.glTop = o.Top;
    f.glIBWidth = o.Width;
    f.glIBHeight = o.Height;
    f.glIBGIWidth = o.EntryWidth;
    f.glMsgStr = o.Prompt;
    f.glIBDefStr = o.DefaultText;
    f.glIBMaxLen = o.MaxLength;
    f.glForeColor = o.ForeColor;
    f.glBackColor = o.BackColor;
    f.glIBForeColor = o.EntryForeColor;
    f.glIBBackColor = o.EntryBackColor;
    f.glFontName = o.FontName;
    f.glFontSize = o.FontSize;
    f.glBUI = o.FontStyle;
    // Masked only sets a marker character; the entry shows bullets whatever it is.
    f.glPasswordChar = o.Masked ? QStringLiteral("*") : QString();
    f.glOnAltKeyChkKeyCodesStr = o.AltKeyCodes;
    f.glOpenFormAs = QStringLiteral("INPUTBOX");
    f.Unload();
    f.ShowModal();
    return App().IBResultText;
}

void ShowNotice(const QString& message, const QString& title, double width) {
    ShowMessageBox({.Title = title, .Width = width, .Message = message});
}

bool AskDeleteQuestion(const QString& message, const QString& title, int defButton, double width) {
    // Yes is the first button, so true means Yes and false means No or any other way of closing.
    return ShowMessageBox({.Title = title, .Width = width, .Message = message, .Buttons = BoxButtons::YesNo,
                           .DefaultButton = defButton, .ForeColor = kWhite, .BackColor = kDeleteRed});
}

bool AskSaveQuestion(const QString& message, const QString& title, int defButton, double width) {
    return ShowMessageBox({.Title = title, .Width = width, .Message = message, .Buttons = BoxButtons::YesNo,
                           .DefaultButton = defButton, .ForeColor = kYellow, .BackColor = kSaveGreen});
}

}  // namespace mv
