/*
 * Builds and runs the settings dialog: three yes/no boxes and the backup folder box, with Accept,
 * Close and Sync Account buttons. A module-held SettingsState keeps the form through a QPointer
 * and one TypeOver editor that key handling shares. ShowSettingsDialog closes any earlier form,
 * builds a new one and focuses the first box. SettingsHandler lets SettingsFormEvent claim each
 * event first, then handles box keys and button clicks. Accept normalises the boxes, asks the
 * user, writes App().Settings and saves them, putting back the old values on failure, and only
 * then updates the autostart entry and the calendar's stacking.
 */
#include "maintenance/SettingsDialog.h"

#include <QCoreApplication>
#include <QPointer>

#include "base/DialogNumbers.h"
#include "base/EventCodes.h"
#include "base/KeyCodes.h"
#include "base/StdProc.h"
#include "forms/Controls.h"
#include "forms/MBIBFormModal.h"
#include "forms/PictureButton.h"
#include "forms/Router.h"
#include "forms/RunControlProc.h"
#include "forms/SkinForm.h"
#include "forms/StdProc1.h"
#include "forms/TForm.h"
#include "forms/TypeOver.h"
#include "maintenance/Autostart.h"
#include "maintenance/MaintenanceHooks.h"
#include "maintenance/SettingsLook.h"
#include "maintenance/SyncAccountDialog.h"
#include "storage/SettingsRecord.h"

namespace mv {

namespace {

constexpr double kWidth = 470;
constexpr double kHeight = 215;
constexpr double kBoxLeft = 250;
constexpr double kLineTop = 170;
constexpr double kButtonsTop = 190;

// Label1 elements: the row captions are 1 to 4, the hint 5, the colons 10 + box.
constexpr int kHintLabel = 5;
constexpr int kFirstColon = 10;

// Each row's box number also indexes texts[box - 1] in BuildDialog, so that array must follow
// box-number order.
constexpr SettingsRowSpec kRows[] = {
    {settingsbox::RandomTemplate, 50, "Change Calendar Skin Randomly", 15, 1},
    {settingsbox::BackupFolder, 80, "Default Backup Folder", 200, 50},
    {settingsbox::AlwaysOnTop, 115, "Keep Calendar Always On Top", 15, 1},
    {settingsbox::StartWithSession, 140, "Start With The Desktop Session", 15, 1},
};

struct SettingsState {
    QPointer<TForm> form;
    TypeOver typeOver;
    // The QPointer is null once the form has been deleted elsewhere, so only a form still alive is
    // deleted here.
    ~SettingsState() { delete form.data(); }
};

SettingsState& State() { return Module<SettingsState>(); }

// Every box in 1 .. Count except the backup folder is a yes/no box.
bool IsYesNoBox(int box) { return box != settingsbox::BackupFolder && box >= 1 && box <= settingsbox::Count; }

QString YesNo(bool on) { return on ? QStringLiteral("Y") : QStringLiteral("N"); }

// Out-of-range numbers give null, so the first and last boxes get a null neighbour in BoxKey.
MTextBox* Box(TForm& form, int box) { return box >= 1 && box <= settingsbox::Count ? form.Text1[box] : nullptr; }

void BuildDialog(TForm& form) {
    form.EnsureLoaded();
    form.Tag = QString::number(dlg::SettingsDialog);
    SettingsFrame(form, settingsbutton::Title, kWidth, kHeight, QStringLiteral("Tolvenmark Murvane Settings"));
    const SettingsValues& s = App().Settings;
    // The last box reflects whether the autostart file exists, not a stored setting.
    const QString texts[] = {YesNo(s.RandomTemplate == 1), s.BackupFolder, YesNo(s.AlwaysOnTop == 1),
                             YesNo(StartsWithSession())};
    for (const SettingsRowSpec& r : kRows) {
        SettingsRow(form, r, kFirstColon, kBoxLeft);
        form.Text1[r.box]->SetText(texts[r.box - 1]);
    }
    SettingsLabel(form, kHintLabel, 25, 94, 200, QStringLiteral("(Empty For Local Folder)"), 8);
    // Chains the tab order from box 1 through box Count.
    for (int box = 1; box < settingsbox::Count; ++box) QWidget::setTabOrder(form.Text1[box], form.Text1[box + 1]);
    // Keys reach the dialog through the boxes; the parked box stays out of the tab order.
    form.Text1[0]->setFocusPolicy(Qt::ClickFocus);
    DrawEtchedLine(form, 1, 1, kLineTop, kWidth, 0);
    SettingsButton(form, settingsbutton::Accept, 155, kButtonsTop, 69, QStringLiteral("Accept"));
    SettingsButton(form, settingsbutton::Close, 245, kButtonsTop, 70, QStringLiteral("Close"));
    SettingsButton(form, settingsbutton::SyncAccount, 335, kButtonsTop, 90, QStringLiteral("Sync Account"));
    PlaceSettingsForm(form, 90, 135, kWidth, kHeight);
}

void FocusBox(TForm& form, int box) {
    // qBound keeps the focus on one of the real boxes.
    FocusSettingsBox(Box(form, qBound(1, box, static_cast<int>(settingsbox::Count))), State().typeOver);
}

// A yes/no box as Enter leaves it: "1", "Y" and "y" give "Y", anything else "N".
void Normalise(TForm& form, int box) {
    if (MTextBox* b = Box(form, box); b && IsYesNoBox(box)) b->SetText(YesNoFromKey(key::Return, b->text()));
}

bool IsYes(TForm& form, int box) {
    MTextBox* b = Box(form, box);
    return b && b->text() == QLatin1String("Y");
}

void Accept(TForm& form) {
    for (int box = 1; box <= settingsbox::Count; ++box) Normalise(form, box);
    // The form may be gone once the question returns, so the guard is checked before each use of
    // it.
    QPointer<TForm> guard(&form);
    if (!AskSaveQuestion(QStringLiteral("Do You Really Want To Save Settings ?"), kProgramTitle, 0, 240)) {
        if (guard) FocusBox(form, settingsbox::RandomTemplate);
        return;
    }
    if (!guard) return;
    SettingsValues& s = App().Settings;
    // A copy of the current settings is kept so a failed save can restore exactly what was held.
    const SettingsValues before = s;
    s.RandomTemplate = IsYes(form, settingsbox::RandomTemplate) ? 1 : 0;
    s.AlwaysOnTop = IsYes(form, settingsbox::AlwaysOnTop) ? 1 : 0;
    s.BackupFolder = Box(form, settingsbox::BackupFolder)->text();
    if (!SaveSettings()) {
        // Told why; what is held stays what the file holds.
        s = before;
        if (guard) FocusBox(form, settingsbox::BackupFolder);
        return;
    }
    // The autostart entry is touched only after the settings are saved, and only when the box
    // differs from the file's presence. Its failure brings a notice, but the saved settings stay.
    const bool startWithSession = IsYes(form, settingsbox::StartWithSession);
    if (startWithSession != StartsWithSession() &&
        !SetStartWithSession(startWithSession, QCoreApplication::applicationFilePath(), App().ProgramFolder))
        ShowNotice(QStringLiteral("The Other Settings Are Saved, But The Autostart Entry\n") + AutostartEntryPath() +
                       QStringLiteral("\nCould Not Be ") + (startWithSession ? "Written." : "Removed."),
                   kProgramTitle, 250);
    // The stacking hook runs only when the on-top value actually changed.
    if (s.AlwaysOnTop != before.AlwaysOnTop) RunHook(TheMaintenanceHooks().StackCalendar);
    CloseSettingsDialog();
}

void BoxKey(TForm& form, FormEvent& e) {
    const int box = e.Index;
    // SettingsBoxKey decides what a key means, given the box, whether it is yes/no and its
    // neighbours; only Typed keys reach the type-over editor.
    switch (SettingsBoxKey(e, Box(form, box), State().typeOver, IsYesNoBox(box), Box(form, box - 1),
                           Box(form, box + 1))) {
    case SettingsKey::Close: CloseSettingsDialog(); break;
    case SettingsKey::Accept: Accept(form); break;
    case SettingsKey::Typed: State().typeOver.Key(*Box(form, box), e.KeyCode, e.Shift); break;
    case SettingsKey::Done: break;
    }
}

}  // namespace

void ShowSettingsDialog() {
    SettingsState& s = State();
    // Any earlier form is let go first, so only one dialog exists.
    CloseSettingsDialog();
    s.form = new TForm();
    // The type-over state is ended before the new form's boxes are built.
    s.typeOver.End();
    BuildDialog(*s.form);
    ShowSettingsForm(*s.form, kLineTop);
    FocusBox(*s.form, settingsbox::RandomTemplate);
}

void SettingsHandler(TForm& form, FormEvent& e) {
    // SettingsFormEvent gets the first claim; a true result means the event was handled.
    if (SettingsFormEvent(form, e, Box(form, e.Index), State().typeOver, settingsbutton::Title)) return;
    switch (e.EventCode) {
    case ev::Text1KeyDown:
        BoxKey(form, e);
        break;
    case ev::MVButPicture1Click:
        if (e.Index == settingsbutton::Accept) Accept(form);
        else if (e.Index == settingsbutton::Close) CloseSettingsDialog();
        else if (e.Index == settingsbutton::SyncAccount) ShowSyncAccountDialog();
        break;
    default:
        break;
    }
}

void CloseSettingsDialog() { LetSettingsFormGo(State().form); }

TForm* SettingsDialogForm() {
    TForm* form = State().form;
    // A form that exists but is hidden counts as no dialog.
    return form && form->isVisible() ? form : nullptr;
}

}  // namespace mv
