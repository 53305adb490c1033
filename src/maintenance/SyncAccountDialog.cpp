/*
 * Edits the sync account: the server address, user, password, the chosen calendar and address
 * book, the sync interval, and trust in the server's certificate. ShowSyncAccountDialog loads the
 * stored account into the module state and builds the dialog. F5 or "Ask The Server" runs the
 * engine's discover function on a worker thread, and its answer comes back to Discovered on the
 * calendar's thread through the state's home object. Discovered either records a certificate the
 * server showed, reports a failure, or fills the collection lists. The calendar and address book
 * boxes are read-only and are filled from a pick list. Accept validates the account, asks before
 * saving, saves it, closes the dialog and starts the sync runner.
 */
#include "maintenance/SyncAccountDialog.h"

#include <QLineEdit>
#include <QPointer>
#include <QThread>
#include <memory>

#include "base/DialogNumbers.h"
#include "base/EventCodes.h"
#include "base/KeyCodes.h"
#include "base/StdProc.h"
#include "forms/Controls.h"
#include "forms/MBIBFormModal.h"
#include "forms/Router.h"
#include "forms/RunControlProc.h"
#include "forms/SkinForm.h"
#include "forms/StdProc1.h"
#include "forms/TForm.h"
#include "forms/TypeOver.h"
#include "lists/MenuClass.h"
#include "maintenance/SettingsLook.h"
#include "maintenance/SyncAccountStore.h"
#include "maintenance/SyncRunner.h"

namespace mv {

namespace {

constexpr double kLeft = 85, kTop = 90;
constexpr double kWidth = 470;
constexpr double kHeight = 300;
constexpr double kBoxLeft = 160;
constexpr double kLineTop = 255;
constexpr double kButtonsTop = 275;
constexpr int kFirstColon = 10;
// Function keys arrive 300 above their key codes, so F4 and F5 are built from key::F1 the same
// way.
constexpr int kF4 = key::F1 + 3 + 300, kF5 = key::F1 + 4 + 300;  // F keys arrive 300 up

// Each entry gives the box, its top, caption, width and maximum length. The certificate row's box
// is placed separately at kTrustLeft.
constexpr SettingsRowSpec kRows[] = {
    {syncbox::Server, 30, "Server Address", 285, 300},
    {syncbox::User, 52, "User", 150, 100},
    {syncbox::Password, 74, "Password", 150, 100},
    {syncbox::Calendar, 124, "Calendar", 255, 0},
    {syncbox::AddressBook, 146, "Address Book", 255, 0},
    {syncbox::Interval, 168, "Sync Every", 40, 4},
    {syncbox::Trust, 192, "Certificate", 15, 1},
};
constexpr double kTrustLeft = 430;

const QString kNotSynced = QStringLiteral("(Not Synced)");

struct SyncAccountState {
    QPointer<TForm> form;
    QObject home;  // the server's answer arrives here, on the calendar's thread
    TypeOver typeOver;
    MenuClass list;
    int listFor = 0;  // the box whose list is open
    QList<DavCollection> calendars, addressBooks;
    QUrl calendar, addressBook;
    QByteArray trusted;  // the certificate the account trusts
    QByteArray shown;    // a certificate the server showed that is not trusted
    std::unique_ptr<QThread> asking;
    // The list is unloaded and the worker thread joined before the form is deleted, so no
    // discovery is still running while the state is torn down.
    ~SyncAccountState() {
        list.UnLoadMenuClass();
        if (asking) asking->wait();
        delete form.data();
    }
};

SyncAccountState& State() { return Module<SyncAccountState>(); }

// Index 0, the parked box, and any index beyond Count return null, so handlers can pass any event
// index here.
MTextBox* Box(TForm& form, int box) { return box >= 1 && box <= syncbox::Count ? form.Text1[box] : nullptr; }
// Text is trimmed, so leading or trailing spaces never reach the account. The password is read
// directly, untrimmed.
QString BoxText(TForm& form, int box) { return Box(form, box) ? Box(form, box)->text().trimmed() : QString(); }
bool Usable(TForm& form, int box) { return Box(form, box) && Box(form, box)->isEnabled(); }
bool IsListBox(int box) { return box == syncbox::Calendar || box == syncbox::AddressBook; }

void SetStatus(const QString& text) {
    if (TForm* form = State().form; form && form->Label1[synclabel::Status])
        form->Label1[synclabel::Status]->SetCaption(text);
}

// A collection as its box shows it: the server's name for it, else its path.
QString CollectionText(const QUrl& url, const QList<DavCollection>& listed) {
    // An empty URL shows "(Not Synced)". A URL the server does not list, for example a stored
    // choice before the server has been asked, shows its path.
    if (url.isEmpty()) return kNotSynced;
    for (const DavCollection& c : listed)
        if (c.url == url) return c.name;
    return url.path();
}

// The certificate row: the one the server showed, else the one trusted, else the system's word.
void ShowCertificate(TForm& form) {
    const SyncAccountState& s = State();
    // A certificate the server newly showed takes precedence over the trusted one, so the user
    // sees the certificate that is waiting for a decision.
    const QByteArray& fingerprint = s.shown.isEmpty() ? s.trusted : s.shown;
    if (MLabel* label = form.Label1[synclabel::Certificate])
        label->SetCaption(fingerprint.isEmpty() ? QStringLiteral("Checked By The System")
                                                : QStringLiteral("SHA-256 ") + FingerprintText(fingerprint));
    // The box that trusts it stands beside a fingerprint only.
    MTextBox* trust = Box(form, syncbox::Trust);
    trust->setEnabled(!fingerprint.isEmpty());
    trust->setVisible(!fingerprint.isEmpty());
    form.Label1[synclabel::TrustCaption]->setVisible(!fingerprint.isEmpty());
    // The trust box reads "Y" only when the stored trusted certificate is shown. A newly shown
    // certificate starts at "N", so trusting it takes an explicit "Y" from the user.
    trust->SetText(s.shown.isEmpty() && !s.trusted.isEmpty() ? QStringLiteral("Y") : QStringLiteral("N"));
}

QUrl ServerUrl(const QString& typed) {
    // Empty text gives an empty URL, and the account then counts as unset.
    if (typed.isEmpty()) return {};
    // An address typed without a scheme is meant over TLS.
    return QUrl(typed.contains(QLatin1String("://")) ? typed : QStringLiteral("https://") + typed);
}

SyncAccount AccountFromBoxes(TForm& form) {
    const SyncAccountState& s = State();
    SyncAccount a;
    // The typed address is turned into a URL here, so Accept checks the scheme on the same value
    // that will be saved.
    a.server = ServerUrl(BoxText(form, syncbox::Server));
    a.user = BoxText(form, syncbox::User);
    a.password = Box(form, syncbox::Password)->text();
    a.calendar = s.calendar;
    a.addressBook = s.addressBook;
    const bool trust = BoxText(form, syncbox::Trust) == QLatin1String("Y");
    // "Y" trusts the shown certificate if there is one, else the stored one. Any other text trusts
    // nothing.
    a.trustedCertificate = !trust ? QByteArray() : s.shown.isEmpty() ? s.trusted : s.shown;
    // Text that is not a number reads as 0, and negative values are raised to 0.
    a.intervalMinutes = std::max(0, BoxText(form, syncbox::Interval).toInt());
    return a;
}

void FocusBox(TForm& form, int box) { FocusSettingsBox(Box(form, box), State().typeOver); }

// The next usable box from `box` in direction `step`; none at either end.
MTextBox* NextBox(TForm& form, int box, int step) {
    // Disabled boxes are skipped, such as the trust box when no fingerprint is shown. Enter in the
    // interval box then finds no next box and accepts the dialog.
    for (int b = box + step; b >= 1 && b <= syncbox::Count; b += step)
        if (Usable(form, b)) return Box(form, b);
    return nullptr;
}

void BuildDialog(TForm& form, const SyncAccountLoad& loaded) {
    form.EnsureLoaded();
    form.Tag = QString::number(dlg::SyncAccount);
    SettingsFrame(form, syncbutton::Title, kWidth, kHeight, QStringLiteral("Sync Account"));
    const SyncAccount& a = loaded.account;
    for (const SettingsRowSpec& r : kRows)
        SettingsRow(form, r, kFirstColon, r.box == syncbox::Trust ? kTrustLeft : kBoxLeft);
    // The certificate's row: its caption, then the fingerprint where the boxes start, then "Trust :" and its box.
    form.Label1[kFirstColon + syncbox::Trust]->move(GridX(kBoxLeft - 7), form.Label1[syncbox::Trust]->y());
    SettingsLabel(form, synclabel::TrustCaption, kTrustLeft - 37, 192, 30, QStringLiteral("Trust :"), 10);
    Box(form, syncbox::Server)->SetText(a.IsSet() ? a.server.toString() : QString());
    Box(form, syncbox::User)->SetText(a.user);
    Box(form, syncbox::Password)->SetText(a.password);
    Box(form, syncbox::Password)->setEchoMode(QLineEdit::Password);
    // Only the stored URLs are known before the server is asked, so each box shows its
    // collection's path, or "(Not Synced)".
    Box(form, syncbox::Calendar)->SetText(CollectionText(a.calendar, {}));
    Box(form, syncbox::AddressBook)->SetText(CollectionText(a.addressBook, {}));
    // The list boxes are read-only, so their text only changes through the pick list.
    for (int box : {syncbox::Calendar, syncbox::AddressBook}) Box(form, box)->setReadOnly(true);
    Box(form, syncbox::Interval)->SetText(QString::number(a.IsSet() ? a.intervalMinutes : 0));
    SettingsLabel(form, synclabel::IntervalHint, kBoxLeft + 47, 168, 250,
                  QStringLiteral("Minutes (0: At Start-Up And When Asked)"), 8);
    SettingsLabel(form, synclabel::Certificate, kBoxLeft, 192, 230, QString(), 7);
    // Hints stand level with the text of the boxes beside them.
    for (int hint : {synclabel::IntervalHint, synclabel::Certificate}) {
        form.Label1[hint]->setFixedHeight(GridY(15));
        form.Label1[hint]->SetCentredVertically(true);
    }
    SettingsLabel(form, synclabel::Status, 25, 96, 420, QString(), 8);
    form.Label1[synclabel::Status]->setFixedHeight(GridY(24));
    form.Label1[synclabel::Status]->SetWordWrap(true);
    SettingsLabel(form, synclabel::KeyHelp, 25, 224, 420,
                  QStringLiteral("F5 Asks The Server    F4 Or A Click Opens A List    Y Trusts The Certificate"), 8);
    // The tab order follows the box numbers, and the parked box 0 takes focus only by click, so
    // Tab never lands on it.
    for (int box = 1; box < syncbox::Count; ++box) QWidget::setTabOrder(form.Text1[box], form.Text1[box + 1]);
    form.Text1[0]->setFocusPolicy(Qt::ClickFocus);
    SettingsButton(form, syncbutton::Ask, 320, 74, 125, QStringLiteral("Ask The Server"));
    SettingsButton(form, syncbutton::CalendarList, 420, 124, 25, QStringLiteral("..."));
    SettingsButton(form, syncbutton::AddressBookList, 420, 146, 25, QStringLiteral("..."));
    DrawEtchedLine(form, 1, 1, kLineTop, kWidth, 0);
    SettingsButton(form, syncbutton::Accept, 155, kButtonsTop, 69, QStringLiteral("Accept"));
    SettingsButton(form, syncbutton::Close, 245, kButtonsTop, 70, QStringLiteral("Close"));
    // The certificate row is set before placing the form, so the trust box starts hidden when
    // there is no fingerprint.
    ShowCertificate(form);
    PlaceSettingsForm(form, kLeft, kTop, kWidth, kHeight);
}

// ---- the server's lists -----------------------------------------------------

void Discovered(const SyncDiscovery& found) {
    SyncAccountState& s = State();
    // A null thread means this answer belongs to a request the current state did not start, and it
    // is dropped.
    if (!s.asking) return;  // asked by a dialog of a program state gone since
    // The thread has already queued this call, so the wait only joins it before the thread object
    // is released.
    s.asking->wait();
    s.asking.reset();
    TForm* form = s.form;
    if (!form) return;
    // A certificate that is not trusted stops the request here. The lists stay as they were until
    // the user types Y and asks again.
    if (!found.untrustedCertificate.isEmpty()) {
        s.shown = found.untrustedCertificate;
        ShowCertificate(*form);
        SetStatus(QStringLiteral("The Server Shows A Certificate That Is Not Trusted. Compare Its Fingerprint Below "
                                 "With The Server's; Type Y In The Box Beside It To Trust It, Then Ask Again."));
        return;
    }
    if (!found.Ok()) {
        SetStatus(found.failure);
        return;
    }
    // The shown certificate becomes the trusted one only once the server has actually answered
    // over it with "Y" in the box.
    if (!s.shown.isEmpty() && BoxText(*form, syncbox::Trust) == QLatin1String("Y")) {
        // The server answered over the certificate the user accepted.
        s.trusted = s.shown;
        s.shown.clear();
        ShowCertificate(*form);
    }
    s.calendars = found.calendars;
    s.addressBooks = found.addressBooks;
    // What was chosen stays chosen while the server still lists it; else the first.
    const auto keep = [](QUrl& chosen, const QList<DavCollection>& listed) {
        for (const DavCollection& c : listed)
            if (c.url == chosen) return;
        // If the previous choice is no longer listed, the first collection is chosen instead. An
        // empty list leaves the choice unset.
        chosen = listed.isEmpty() ? QUrl() : listed.first().url;
    };
    keep(s.calendar, s.calendars);
    keep(s.addressBook, s.addressBooks);
    Box(*form, syncbox::Calendar)->SetText(CollectionText(s.calendar, s.calendars));
    Box(*form, syncbox::AddressBook)->SetText(CollectionText(s.addressBook, s.addressBooks));
    SetStatus(QStringLiteral("The Server Lists %1 Calendar(s) And %2 Address Book(s): Pick One Of Each Below.")
                  .arg(s.calendars.size())
                  .arg(s.addressBooks.size()));
}

void AskTheServer(TForm& form) {
    SyncAccountState& s = State();
    // Only one request runs at a time. Asking again while the worker is busy does nothing.
    if (s.asking) return;
    // The account is copied from the boxes before the thread starts. Edits made while the thread
    // is waiting do not affect the request.
    const SyncAccount account = AccountFromBoxes(form);
    if (!account.IsSet()) {
        SetStatus(QStringLiteral("Please Enter The Server's Address First."));
        FocusBox(form, syncbox::Server);
        return;
    }
    // Without a discover function the request ends silently, before the status line changes.
    const auto discover = TheSyncEngine().discover;
    if (!discover) return;
    SetStatus(QStringLiteral("Asking The Server ..."));
    QPointer<QObject> home(&s.home);
    // The worker only calls discover and posts the result to home with a queued call, so
    // Discovered runs on the calendar's thread and not on the worker.
    s.asking.reset(QThread::create([discover, account, home] {
        const SyncDiscovery found = discover(account);
        QMetaObject::invokeMethod(home, [found] { Discovered(found); }, Qt::QueuedConnection);
    }));
    s.asking->start();
}

// ---- the pick list ----------------------------------------------------------

void ClosePickList() {
    State().list.UnLoadMenuClass();
    State().listFor = 0;
}

void OpenPickList(TForm& form, int box) {
    SyncAccountState& s = State();
    // Any open list is closed first, so at most one list is open at a time.
    ClosePickList();
    const QList<DavCollection>& listed = box == syncbox::Calendar ? s.calendars : s.addressBooks;
    if (listed.isEmpty()) {
        SetStatus(QStringLiteral("Ask The Server First (F5): It Lists Its Calendars And Address Books."));
        return;
    }
    // Row 0 is "(Not Synced)" and row k is listed[k - 1], so ChooseFromList can clear a choice as
    // well as set one.
    QStringList rows{kNotSynced};
    for (const DavCollection& c : listed) rows << c.name;
    MTextBox* b = Box(form, box);
    // The list opens just below the box. Global pixels are divided by the screen scale to get grid
    // units.
    const QPoint at = b->mapToGlobal(QPoint(0, b->height()));
    const ScreenMetrics& m = App().Screen;
    // The list shows up to 8 rows before it scrolls, and is never less than 80 high.
    BuildPickList(s.list, {.Owner = dlg::SyncAccountList,
                           .Title = box == syncbox::Calendar ? QStringLiteral("Calendars")
                                                             : QStringLiteral("Address Books"),
                           .Rows = rows, .Left = at.x() / m.ScaleX, .Top = at.y() / m.ScaleY + 1, .Width = 255,
                           .Height = std::max(80, s.list.MenuHeightForRows(std::min<int>(rows.size(), 8))),
                           .Current = b->text()});
    s.listFor = box;
    s.list.ShowMenuFormONTOP();
    s.list.SetFocus();
}

void ChooseFromList() {
    SyncAccountState& s = State();
    const int box = s.listFor;
    // The chosen row is read before ClosePickList unloads the list.
    const qint32 row = s.list.GetMenuLastCi();
    ClosePickList();
    TForm* form = s.form;
    // The box the list was opened for is captured first, because ClosePickList resets listFor to
    // 0.
    if (!form || !IsListBox(box)) return;
    const QList<DavCollection>& listed = box == syncbox::Calendar ? s.calendars : s.addressBooks;
    QUrl& chosen = box == syncbox::Calendar ? s.calendar : s.addressBook;
    // Valid rows run from 0 to listed.size(). Any other value leaves the choice as it was.
    if (row < 0 || row > listed.size()) return;
    chosen = row == 0 ? QUrl() : listed[row - 1].url;
    Box(*form, box)->SetText(CollectionText(chosen, listed));
    FocusBox(*form, box);
}

// ---- saving -----------------------------------------------------------------

void Accept(TForm& form) {
    // The save question can let the form close while it is shown, so the guard is checked before
    // the form is touched again.
    QPointer<TForm> guard(&form);
    const SyncAccount account = AccountFromBoxes(form);
    // An unset account skips the scheme check, and accepting it removes the stored account.
    if (account.IsSet() && account.server.scheme() != QLatin1String("https") &&
        account.server.scheme() != QLatin1String("http")) {
        ShowNotice(QStringLiteral("The Server Address Begins With https:// (Or http://)."), kProgramTitle, 250);
        if (guard) FocusBox(form, syncbox::Server);
        return;
    }
    const QString question = account.IsSet() ? QStringLiteral("Do You Really Want To Save The Sync Account ?")
                                              : QStringLiteral("Do You Really Want To Remove The Sync Account ?");
    if (!AskSaveQuestion(question, kProgramTitle, 0, 240) || !guard) return;
    const SyncAccountSave saved = SaveSyncAccount(account);
    if (!saved.ok) {
        ShowNotice(saved.failure, kProgramTitle, 300);
        return;
    }
    // The warning appears after a successful save that put the password in a file in the data
    // folder.
    if (saved.passwordPlace == PasswordPlace::DataFolderFile) ShowNotice(PasswordInFileWarning(), kProgramTitle, 300);
    // The dialog closes before the runner starts, so the runner starts from the account just
    // saved.
    CloseSyncAccountDialog();
    StartSyncRunner();
}

void BoxKey(TForm& form, FormEvent& e) {
    const int box = e.Index;
    const int k = e.KeyCode;
    // Keys coming from the wheel never trigger a request to the server.
    if (k == kF5 && e.Origin != ev::kWheelOrigin) {
        e.KeyCode = 0;
        AskTheServer(form);
        return;
    }
    // F4, or Down with Shift bit 4 set, opens the list of a list box instead of moving to the next
    // box.
    if (IsListBox(box) && (k == kF4 || (k == key::Down && (e.Shift & 4)))) {
        e.KeyCode = 0;
        OpenPickList(form, box);
        return;
    }
    MTextBox* b = Box(form, box);
    switch (SettingsBoxKey(e, b, State().typeOver, box == syncbox::Trust, NextBox(form, box, -1),
                           NextBox(form, box, 1))) {
    case SettingsKey::Close: CloseSyncAccountDialog(); break;
    case SettingsKey::Accept: Accept(form); break;
    case SettingsKey::Typed:
        if (IsListBox(box)) break;  // read-only: the list chooses
        // Letters without bits 6 of Shift set are swallowed in the interval box. Other keys go on
        // to type-over.
        if (box == syncbox::Interval && k >= key::A && k <= key::Z && (e.Shift & 6) == 0) {
            e.KeyCode = 0;  // minutes are digits
            break;
        }
        State().typeOver.Key(*b, k, e.Shift);
        break;
    case SettingsKey::Done: break;
    }
}

}  // namespace

void ShowSyncAccountDialog() {
    // Any open dialog, together with its pick list, is closed first, so each call builds the
    // dialog from the stored account.
    CloseSyncAccountDialog();
    SyncAccountState& s = State();
    const SyncAccountLoad loaded = LoadSyncAccount();
    s.calendars.clear();
    s.addressBooks.clear();
    s.calendar = loaded.account.calendar;
    s.addressBook = loaded.account.addressBook;
    s.trusted = loaded.account.trustedCertificate;
    // Certificates shown before this call do not carry into the new dialog.
    s.shown.clear();
    s.typeOver.End();
    s.form = new TForm();
    BuildDialog(*s.form, loaded);
    ShowSettingsForm(*s.form, kLineTop);
    // A load failure is shown in the status line in preference to the password warning.
    if (!loaded.failure.isEmpty()) SetStatus(loaded.failure);
    else if (loaded.passwordPlace == PasswordPlace::DataFolderFile) SetStatus(PasswordInFileWarning().simplified());
    FocusBox(*s.form, syncbox::Server);
}

void CloseSyncAccountDialog() {
    ClosePickList();
    LetSettingsFormGo(State().form);
}

void SyncAccountHandler(TForm& form, FormEvent& e) {
    MTextBox* box = Box(form, e.Index);
    // The boxes of the lists are not typed in: a press opens the list.
    if (box && IsListBox(e.Index) && e.EventCode == ev::Text1MouseDown && e.Button == 1) {
        OpenPickList(form, e.Index);
        return;
    }
    if (SettingsFormEvent(form, e, box, State().typeOver, syncbutton::Title)) return;
    switch (e.EventCode) {
    case ev::Text1KeyDown:
        BoxKey(form, e);
        break;
    case ev::MVButPicture1Click:
        switch (e.Index) {
        case syncbutton::Accept: Accept(form); break;
        case syncbutton::Close: CloseSyncAccountDialog(); break;
        case syncbutton::Ask: AskTheServer(form); break;
        case syncbutton::CalendarList: OpenPickList(form, syncbox::Calendar); break;
        case syncbutton::AddressBookList: OpenPickList(form, syncbox::AddressBook); break;
        default: break;
        }
        break;
    default:
        break;
    }
}

void SyncAccountListHandler(TForm&, FormEvent& e) {
    switch (PickListEvent(State().list, e)) {
    case key::Return: ChooseFromList(); break;
    // Esc closes the list and returns the focus to the box the list belonged to.
    case key::Escape: {
        const int box = State().listFor;
        ClosePickList();
        if (TForm* form = State().form) FocusBox(*form, box);
        break;
    }
    default: break;
    }
}

TForm* SyncAccountDialogForm() {
    TForm* form = State().form;
    return form && form->isVisible() ? form : nullptr;
}

MenuClass& SyncAccountPickList() { return State().list; }

// This is true from the start of a request until Discovered joins the thread, or while a thread is
// left over from a state that is gone.
bool SyncAccountAsking() { return State().asking != nullptr; }

}  // namespace mv
