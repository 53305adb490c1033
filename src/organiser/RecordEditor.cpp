/*
 * Implements the window and behaviour shared by every record editor: BuildFrame lays out the
 * title, status, navigation, Accept and Close buttons and key help, then the subclass's boxes, and
 * Open rebuilds all of it on each call. records_ points into the caller's record set; newMode_ and
 * loadedKey_ say whether a new record or which stored record is shown, and loadedValues_ snapshots
 * its written fields so Save can refuse to overwrite a record changed elsewhere. changed_ gathers
 * whether anything was stored, removed or moved, and Close turns it into the list's reload event.
 * Router events reach HandleEvent, which passes keys to BoxKey and clicks to FrameButton; both run
 * the steps Previous, Next, Save, Delete and StartNewRecord, which call back the subclass's
 * virtual hooks.
 */
#include "organiser/RecordEditor.h"

#include <QImage>
#include <QPainter>
#include <QTextCursor>

#include "base/EventCodes.h"
#include "base/KeyCodes.h"
#include "base/StdProc.h"
#include "forms/ButtonProc.h"
#include "forms/MBIBFormModal.h"
#include "forms/PictureButton.h"
#include "forms/Router.h"
#include "forms/RunControlProc.h"
#include "forms/SkinForm.h"
#include "forms/StdProc1.h"
#include "forms/TForm.h"
#include "storage/TBLProc.h"

namespace mv {

// One set of remembered folders for the whole program, shared by every editor.
RememberedFolders& TheRememberedFolders() { return Module<RememberedFolders>(); }

namespace {

// Window width and its place on screen, and the row of the Prev/Next/Delete/New buttons, in
// design-grid units.
constexpr double kWidth = 640;
constexpr double kLeft = 1, kTop = 71;
constexpr double kNavTop = 18;

// In the order of NavPlaces and of FirstNavButton + 0..3, which FrameButton maps back to Previous,
// Next, Delete and StartNewRecord.
constexpr const char* kNavCaptions[] = {"Prev", "Next", "Delete", "New"};

Colour RestingFore() { return App().ColorSchemes[1].ForeColor; }

}  // namespace

RecordEditor::RecordEditor(EditorFrame frame) : frame_(std::move(frame)) {}

// Deletes the window at once rather than later, since no event of it can be running when the
// editor object itself is destroyed; a null form is a no-op.
RecordEditor::~RecordEditor() {
    pickList_.UnLoadMenuClass();
    delete form_.data();
}

// A frame colour of 0 means colour scheme 1's back colour.
Colour RecordEditor::BackColour() const { return frame_.Back ? frame_.Back : App().ColorSchemes[1].BackColor; }

// A retired window is hidden before it is deleted, so a hidden window counts as closed.
bool RecordEditor::IsOpen() const { return form_ && form_->isVisible(); }

// Out of range or without a window this gives null, and BoxText, SetBoxText, CaretAtStart and
// FocusBox then do nothing for that box.
MTextBox* RecordEditor::Box(int n) const {
    return form_ && n >= 1 && n <= BoxCount() ? form_->Text1[n] : nullptr;
}

MTextArea* RecordEditor::Area(int n) const {
    return form_ && n >= 1 && n <= BoxCount() ? form_->Text2[n] : nullptr;
}

QString RecordEditor::BoxText(int n) const {
    if (const MTextBox* box = Box(n)) return box->text();
    if (const MTextArea* area = Area(n)) return area->Text();
    return QString();
}

// The caret goes back to the start so a long value shows its beginning.
void RecordEditor::SetBoxText(int n, const QString& text) {
    if (MTextBox* box = Box(n)) {
        box->SetText(text);
        box->setCursorPosition(0);
    } else if (MTextArea* area = Area(n)) {
        area->SetText(text);
        area->moveCursor(QTextCursor::Start);
    }
}

// A selection counts as not at the start, so Backspace with text selected edits the text instead
// of leaving the box.
bool RecordEditor::CaretAtStart(int n) const {
    if (const MTextBox* box = Box(n)) return box->cursorPosition() == 0 && !box->hasSelectedText();
    if (const MTextArea* area = Area(n)) return area->textCursor().position() == 0 && !area->textCursor().hasSelection();
    return false;
}

// When bordered, the image is drawn one unit in and the border rectangle is shrunk by one so it
// falls inside the canvas; a missing or unreadable file leaves the box cleared, with only the
// border.
void RecordEditor::ShowPicture(int pictureBox, const QString& path, bool bordered) {
    MPicture* box = form_ ? form_->Picture1[pictureBox] : nullptr;
    if (!box) return;
    box->Cls();
    QPainter p(&box->Canvas());
    const int inset = bordered ? 1 : 0;
    if (FileExists(path)) {
        const QImage picture(path);
        if (!picture.isNull()) p.drawImage(inset, inset, picture);
    }
    if (bordered) {
        p.setPen(Qt::black);
        p.drawRect(box->Canvas().rect().adjusted(0, 0, -1, -1));
    }
    p.end();
    box->update();
}

// Does nothing without a window.
void RecordEditor::SetStatus(const QString& text) {
    if (MLabel* status = form_ ? form_->Label1[editorlabel::Status] : nullptr) status->SetCaption(text);
}

// ---- building ---------------------------------------------------------------

void RecordEditor::BuildLabel(TForm& form, int index, double left, double top, double width, double height,
                              const QString& text, int fontSize, Colour fore) {
    // The label is created in the window's colour and then made transparent.
    CreateControl(form, {.Kind = ControlKind::Label1, .Index = index, .Left = left, .Top = top, .Width = width,
                         .Height = height, .Text = text, .ForeColor = fore ? fore : RestingFore(),
                         .BackColor = BackColour(), .FontName = kEditorFont, .FontSize = fontSize});
    if (MLabel* label = form.Label1[index]) label->SetBackStyle(0);
}

void RecordEditor::BuildButton(TForm& form, int index, double left, double top, double width, double height,
                               const QString& caption) {
    CreateControl(form, {.Kind = ControlKind::MVButPicture1, .Index = index, .Left = left, .Top = top,
                         .Width = width, .Height = height, .Text = caption, .ForeColor = kBlack,
                         .BackColor = kEditorButtonFace, .FontName = kEditorFont, .FontSize = 8, .Alignment = 2,
                         .FontStyle = QStringLiteral("1")});
    DrawPictureButton(form.MVButPicture1[index], kEditorButtonFace, QStringLiteral("UP"), App().Scheme().ButtonStyle,
                      index == editorbutton::Title ? 1 : 0, index, form, 0, 0, 0);
}

// The caption is label 10 + box and its colon label 100 + box, so box 2 gets labels 12 and 102; a
// caption taller than the 16 of one line wraps.
void RecordEditor::BuildBox(TForm& form, const EditorBoxSpec& s) {
    BuildLabel(form, 10 + s.Box, s.CaptionLeft, s.CaptionTop, s.CaptionWidth, s.CaptionHeight, s.Caption,
               s.CaptionFontSize);
    if (MLabel* caption = s.CaptionHeight > 16 ? form.Label1[10 + s.Box] : nullptr) caption->SetWordWrap(true);
    if (s.Colon) BuildLabel(form, editorlabel::FirstColon + s.Box, s.Left - 7, s.Top + 1, 10, 14, QStringLiteral(":"), 8);
    // A multi-line box is a Text2 element in black on white, where Tab moves the focus instead of
    // typing a tab; it returns before the one-line Text1 path.
    if (s.MultiLine) {
        CreateControl(form, {.Kind = ControlKind::Text2, .Index = s.Box, .Left = s.Left, .Top = s.Top,
                             .Width = s.Width, .Height = s.Height, .ForeColor = kBlack, .BackColor = kWhite,
                             .FontName = kEditorFont, .FontSize = 10, .Bordered = true});
        if (MTextArea* area = form.Text2[s.Box]) {
            area->setReadOnly(false);
            area->setTabChangesFocus(true);
            area->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
        }
        return;
    }
    CreateControl(form, {.Kind = ControlKind::Text1, .Index = s.Box, .Left = s.Left, .Top = s.Top, .Width = s.Width,
                         .Height = s.Height, .ForeColor = RestingFore(), .BackColor = BackColour(),
                         .FontName = kEditorFont, .FontSize = 10, .MaxLength = s.MaxLength, .Bordered = true});
}

// Builds the fixed elements first and the subclass's boxes last, so BuildBoxes can rely on the
// frame's buttons and labels; the window is shown before the skin picture is painted and then
// brought forward with the keys.
void RecordEditor::BuildFrame(TForm& form) {
    form.EnsureLoaded();
    form.Tag = QString::number(frame_.Dialog);
    form.setWindowTitle(QString());
    CreateControl(form, {.Kind = ControlKind::Shape1, .Index = 1, .Width = kWidth, .Height = frame_.Height});
    BuildButton(form, editorbutton::Title, 0, 0, kWidth, 16, frame_.Title);
    BuildLabel(form, editorlabel::Status, 5, 21, 150, 14, QString(), 8);
    for (int i = 0; i < 4; ++i) {
        const ButtonPlace& b = frame_.NavPlaces[static_cast<size_t>(i)];
        BuildButton(form, frame_.FirstNavButton + i, b.Left, kNavTop, b.Width, 16, QString::fromLatin1(kNavCaptions[i]));
    }
    int line = 1;
    // One etched line per separator, numbered from 1.
    for (const double y : frame_.Separators) DrawEtchedLine(form, line++, 0, y, kWidth, 0);
    BuildButton(form, editorbutton::Accept, frame_.AcceptLeft, frame_.ButtonsTop, 69, 16, QStringLiteral("Accept"));
    BuildButton(form, editorbutton::Close, frame_.CloseLeft, frame_.ButtonsTop, 70, 16, QStringLiteral("Close"));
    BuildLabel(form, editorlabel::KeyHelp, 5, frame_.KeyHelpTop, 450, 16, frame_.KeyHelp, 6, kKeyHelpColour);
    BuildBoxes(form);
    // The boxes in field order, however they were built.
    for (int n = 1; n < BoxCount(); ++n) {
        // Whichever kind box n was built as is linked to box n + 1; in the note editor that is day
        // to note, and a pair with a missing box is skipped.
        QWidget* from = Box(n) ? static_cast<QWidget*>(Box(n)) : Area(n);
        QWidget* to = Box(n + 1) ? static_cast<QWidget*>(Box(n + 1)) : Area(n + 1);
        if (from && to) QWidget::setTabOrder(from, to);
    }
    form.Shape1[1]->raise();
    form.SetBackColor(BackColour());
    form.SetForeColor(RestingFore());
    PlaceForm(form, kLeft, kTop, kWidth, frame_.Height);
    form.SetTopmost(App().Settings.AlwaysOnTop == 1);
    form.show();
    PaintSkinPicture(form, SkinForm().Image1(SkinLogo), 5, 318, 111, 38);
    form.raise();
    form.activateWindow();
}

// Redraws a picture button pressed or raised; the button's action runs only on its click event.
void RecordEditor::PaintButton(int index, bool down) {
    if (MPicture* button = form_ ? form_->MVButPicture1[index] : nullptr)
        DrawPictureButton(button, kEditorButtonFace, down ? QStringLiteral("DOWN") : QStringLiteral("UP"),
                          App().Scheme().ButtonStyle, down ? 0 : 1, index, *form_, 0, 0, 0);
}

// ---- opening and closing ----------------------------------------------------

void RecordEditor::Open(Recordset* records, bool newRecord, const QDate& day, qint64 openingKey) {
    // Opened again while open: a change made meanwhile still reaches the list.
    const bool keepChanged = IsOpen() && changed_;
    // The pick list and any earlier window go before the new window is made, so reopening never
    // leaves two windows; all per-window state below is reset.
    ClosePickList();
    RetireForm();
    form_ = new TForm();
    records_ = records;
    // A change carries over only when the previous window was still open.
    changed_ = keepChanged;
    openingDay_ = day;
    openingKey_ = openingKey;
    typeOver_.End();
    focusedBox_ = 0;
    BuildFrame(*form_);
    if (newRecord) StartNewRecord();
    else LoadCurrentRecord();
}

// The window may be closing from inside one of its own events (a key in a
// box, a button): it routes nothing and is hidden now, deleted once that
// event is over.
void RecordEditor::RetireForm() {
    if (!form_) return;
    form_->Tag.clear();
    form_->hide();
    // Deferred deletion because the caller may be inside this window's own event; form_ is cleared
    // now so IsOpen is false at once.
    form_->deleteLater();
    form_ = nullptr;
}

// Order: the pick list, the Closing hook, the window, then the record set is let go before the
// list is told, and Closed runs last on every path.
void RecordEditor::Close() {
    ClosePickList();
    Closing();
    RetireForm();
    Recordset* records = records_;
    records_ = nullptr;
    if (!records) return Closed();
    // Nothing half-written stays behind.
    if (records->EditMode() != dbEditNone) records->CancelUpdate();
    // Moved to another record than the list's: the list follows.
    if (frame_.SharesListCursor && !records->Bof() && !records->Eof() &&
        records->Field(QStringLiteral("FLD1")).toLongLong() != openingKey_)
        changed_ = true;
    // Opened on key 5 and closed on key 7 with SharesListCursor set, the list reloads even though
    // nothing was saved.
    if (changed_) RequestListReload();
    Closed();
}

// A list dialog of 0 or below hears nothing.
void RecordEditor::RequestListReload() {
    if (frame_.ListDialog > 0) RouteToDialog(frame_.ListDialog, ev::ListReload);
}

// ---- the modes --------------------------------------------------------------

void RecordEditor::StartNewRecord() {
    // Key and snapshot are cleared before ClearForNewRecord runs, as the hook expects the mode
    // already set.
    loadedKey_ = 0;
    newMode_ = true;
    loadedValues_.clear();
    ClearForNewRecord();
    // Prev from a new record reaches the last record in the editor's order.
    if (records_ && records_->Type() == dbOpenTable) records_->SetIndex(frame_.OrderIndex);
    SetStatus(QStringLiteral("New Record"));
    FocusBox(StartBox());
}

// Without a current record this falls back to a new record, so a caller can always use it after
// moving the cursor.
void RecordEditor::LoadCurrentRecord() {
    if (!records_ || records_->Bof() || records_->Eof()) {
        StartNewRecord();
        return;
    }
    newMode_ = false;
    loadedKey_ = records_->Field(QStringLiteral("FLD1")).toLongLong();
    ShowRecord(*records_);
    loadedValues_.clear();
    // Snapshot in WrittenFields order, taken right after showing, for StoredAsLoaded.
    for (const QString& field : WrittenFields()) loadedValues_ << records_->Field(field);
    SetStatus(QStringLiteral("Edit Record"));
    FocusBox(StartBox());
}

// From a new record this jumps to the last record; from the first record MovePrevious reaches Bof,
// the cursor is put back on the first record, and the shown boxes stay as they are.
void RecordEditor::Previous() {
    if (!records_ || records_->RecordCount() == 0) {
        StartNewRecord();
        return;
    }
    if (newMode_) {
        if (records_->Type() == dbOpenTable) records_->SetIndex(frame_.OrderIndex);
        records_->MoveLast();
        LoadCurrentRecord();
        return;
    }
    records_->MovePrevious();
    if (records_->Bof()) {
        ShowNotice(QStringLiteral("First Record"));
        records_->MoveFirst();
        FocusBox(1);
        return;
    }
    LoadCurrentRecord();
}

// From a new record Next only moves the caret to box 1; past the last record the cursor goes back
// to the last record and a new record starts, so Next on the last record acts as New.
void RecordEditor::Next() {
    if (!records_ || records_->RecordCount() == 0) {
        StartNewRecord();
        return;
    }
    if (newMode_) {
        FocusBox(1);
        return;
    }
    records_->MoveNext();
    if (records_->Eof()) {
        records_->MoveLast();
        StartNewRecord();
        return;
    }
    LoadCurrentRecord();
}

// Checks that the cursor still points at the record shown, by its FLD1 key.
bool RecordEditor::CursorOnLoadedRecord() const {
    return records_ && !records_->Bof() && !records_->Eof() &&
           records_->Field(QStringLiteral("FLD1")).toLongLong() == loadedKey_;
}

// A snapshot shorter than the field list, as after StartNewRecord, counts as changed.
bool RecordEditor::StoredAsLoaded() const {
    const QStringList fields = WrittenFields();
    for (int i = 0; i < fields.size(); ++i)
        if (i >= loadedValues_.size() || records_->Field(fields[i]) != loadedValues_[i]) return false;
    return true;
}

// Every box is validated in order and the first that fails gets the caret; changed_ is set as soon
// as all pass, so the list reloads on close even when the question is then refused.
bool RecordEditor::Save(bool confirm) {
    if (!records_) return false;
    for (int n = 1; n <= BoxCount(); ++n) {
        if (!ValidateBox(n, 0)) {
            FocusBox(n);
            return false;
        }
    }
    changed_ = true;
    qint64 key = loadedKey_;
    if (newMode_) {
        // A new record takes the next number for the frame's table; a key below 1 stops the save
        // without a notice.
        key = GetNextRecordNo(QString::fromLatin1(kEventFile), frame_.Table);
    } else if (!CursorOnLoadedRecord() || !StoredAsLoaded()) {
        // Another list or editor moved, changed or deleted it meanwhile.
        ShowNotice(QStringLiteral("Could Not Alter This Record."), QStringLiteral("Accept Entry"));
        Refocus();
        return false;
    }
    if (key < 1) return false;
    if (confirm && !AskSaveQuestion(SaveQuestion())) {
        if (BoxAfterSaveRefused()) FocusBox(BoxAfterSaveRefused());
        else Refocus();
        return false;
    }
    const bool adding = newMode_;
    // Adding sets FLD1 to the new key before the subclass writes its fields; editing opens the
    // current record, which the check above proved unchanged since it was loaded.
    bool ok = adding ? records_->AddNew() && records_->SetField(QStringLiteral("FLD1"), key) : records_->Edit();
    if (!ok) {
        records_->CancelUpdate();
        ShowNotice(QStringLiteral("Could Not Save This Record."), QStringLiteral("Accept Entry"));
        Refocus();
        return false;
    }
    // A field or the write that fails has told the user why; the boxes keep
    // what was typed.
    if (!Store([&] { return WriteFields(*records_, adding) && records_->Update(); })) {
        records_->CancelUpdate();
        Refocus();
        return false;
    }
    // Success always ends in a fresh new record, so the boxes never keep the saved one in edit
    // mode.
    AfterSave();
    StartNewRecord();
    return true;
}

// The detail goes on its own line under the question and is left out when empty.
bool RecordEditor::AskToDelete(Recordset& records) const {
    QString question = DeleteQuestion();
    const QString detail = DeleteDetail(records);
    if (!detail.isEmpty()) question += u'\n' + detail;
    return AskDeleteQuestion(question);
}

// Used by a list on its own cursor; it changes none of the editor's state and sets no change flag.
bool RecordEditor::RemoveFromList(Recordset& records) {
    if (records.Bof() || records.Eof()) return false;
    return AskToDelete(records) && Remove(records);  // a failed delete has told the user why
}

bool RecordEditor::Remove(Recordset& records) { return records.Delete(); }

// The caret goes to box 1 first, and nothing is deleted in new mode or without a current record;
// unlike Save, only the cursor's key is checked, not the field values.
void RecordEditor::Delete() {
    FocusBox(1);
    if (newMode_ || !records_ || records_->RecordCount() == 0 || records_->Bof() || records_->Eof()) return;
    if (!MayDelete()) {
        Refocus();
        return;
    }
    if (!CursorOnLoadedRecord()) {
        ShowNotice(QStringLiteral("Could Not Alter This Record."), QStringLiteral("Accept Entry"));
        Refocus();
        return;
    }
    const bool yes = AskToDelete(*records_);
    Refocus();
    if (!yes || !Remove(*records_)) return;  // a failed delete has told the user why
    // After a delete the cursor moves to the last record and a new record starts.
    records_->MoveLast();
    changed_ = true;
    StartNewRecord();
}

// ---- focus and keys ---------------------------------------------------------

void RecordEditor::FocusBox(int n) {
    // The index is clamped, so 0 gives box 1 and 5 in a two-box editor gives box 2.
    n = qBound(1, n, BoxCount());
    MTextBox* box = Box(n);
    MTextArea* area = Area(n);
    QWidget* widget = box ? static_cast<QWidget*>(box) : area;
    if (!widget) return;
    focusedBox_ = n;
    // The keys come back to the editor after a box, a picker or its list.
    if (!form_->isActiveWindow()) form_->activateWindow();
    if (box) {
        box->deselect();
        box->setCursorPosition(0);
    } else {
        area->moveCursor(QTextCursor::Start);
    }
    // A box that already has the focus gets no GotFocus event, so its entry is run here directly;
    // otherwise HandleEvent runs it when the focus event arrives.
    if (widget->hasFocus()) BoxEntered(n);
    else widget->setFocus(Qt::OtherFocusReason);
}

void RecordEditor::BoxEntered(int n) {
    if (MTextBox* box = Box(n)) typeOver_.Enter(*box);
    else if (MTextArea* area = Area(n)) typeOver_.Enter(*area);
}

// Only multi-line boxes keep keys. Without modifiers they keep Return and Down always, and Up
// unless the caret is at the start, so Up at the start leaves the box.
bool RecordEditor::KeyForText(int n, FormEvent& e) {
    MTextArea* area = Area(n);
    if (!area) return false;
    const int k = e.KeyCode;
    if (e.Shift == 0) return k == key::Return || k == key::Down || (k == key::Up && !CaretAtStart(n));
    // Shift alone types capitals (a D too) and selects in the text.
    if (e.Shift == 1) return true;
    if ((e.Shift & 2) && k == 'A') return true;
    // Ctrl+Enter saves the whole note, not a new line in it.
    if ((e.Shift & 2) && k == key::Return) area->moveCursor(QTextCursor::End);
    return false;
}

// Falls back to box 1 when no box has had the focus yet.
void RecordEditor::Refocus() { FocusBox(focusedBox_ ? focusedBox_ : 1); }

// The subclass's next box is clamped into 1..BoxCount before it gets the caret.
void RecordEditor::MoveOnFrom(int n, bool byEnter) {
    const int to = qBound(1, NextBox(n), BoxCount());
    FocusBox(to);
    if (byEnter) ArrivedByEnter(to);
}

// Wheel events and indexes that are not boxes are ignored. Type-over sees every key first, then
// the multi-line box and the subclass's OwnKey may take it before the pattern's keys.
void RecordEditor::BoxKey(TForm&, FormEvent& e) {
    const int n = e.Index;
    MTextBox* box = Box(n);
    MTextArea* area = Area(n);
    if ((!box && !area) || e.Origin == ev::kWheelOrigin) return;
    if (box) typeOver_.Key(*box, e.KeyCode, e.Shift);
    else typeOver_.Key(*area, e.KeyCode, e.Shift);
    if (KeyForText(n, e) || OwnKey(e)) return;
    const int k = e.KeyCode;
    // Any key with a modifier ends here; only the combinations below act, and setting KeyCode to 0
    // swallows the key.
    if (e.Shift != 0) {
        // Ctrl+D and Alt+D delete; Shift+D is a capital D being typed (were it
        // a delete key, a "Y" typed next would answer its question).
        if (k == 'D' && (e.Shift & 6) != 0) {
            e.KeyCode = 0;
            Delete();
        } else if ((e.Shift & 2) && k == key::Return) {
            e.KeyCode = 0;
            Save(true);
        } else if ((e.Shift & 2) && k == 'A') {
            e.KeyCode = 0;
            Save(false);
        }
        return;
    }
    switch (k) {
    // Enter validates the box: a failure keeps the caret there, the last box saves with the
    // question, and any other box moves on.
    case key::Return:
        if (!ValidateBox(n, k)) {
            FocusBox(n);
        } else if (n == BoxCount()) {
            Save(true);
        } else {
            MoveOnFrom(n, true);
        }
        break;
    case key::Down:
        e.KeyCode = 0;
        if (DownMoves(n)) MoveOnFrom(n, false);
        break;
    case key::Up:
        e.KeyCode = 0;
        FocusBox(qBound(1, PreviousBox(n), BoxCount()));
        break;
    case key::Back:
        if (CaretAtStart(n)) {
            e.KeyCode = 0;
            FocusBox(qBound(1, PreviousBox(n), BoxCount()));
        }
        break;
    // Escape closes without saving.
    case key::Escape:
        Close();
        break;
    // PgUp and PgDn page only from a paging box (box 1 unless the subclass says otherwise), so in
    // other boxes they keep their usual meaning.
    case key::Prior:
    case key::Next:
        if (!PagingBox(n)) break;
        e.KeyCode = 0;
        if (k == key::Prior) Previous();
        else Next();
        break;
    default:
        break;
    }
}

// Accept, Close and Title are checked before the navigation offset; in the note editor
// FirstNavButton is 6, so 6..9 are Prev, Next, Delete and New, and the Date button 5 gives -1 and
// goes to OwnButton.
void RecordEditor::FrameButton(int index) {
    const int nav = index - frame_.FirstNavButton;
    if (index == editorbutton::Accept) Save(true);
    else if (index == editorbutton::Close) Close();
    else if (index == editorbutton::Title) return;
    else if (nav == 0) Previous();
    else if (nav == 1) Next();
    else if (nav == 2) Delete();
    else if (nav == 3) StartNewRecord();
    else OwnButton(index);
}

void RecordEditor::HandleEvent(TForm& form, FormEvent& e) {
    // A press anywhere on the window closes the pick list first.
    if (e.EventCode > 100 && listOpen_) ClosePickList();
    MTextBox* box = Box(e.Index);
    const bool boxEvent = box || Area(e.Index);
    switch (e.EventCode) {
    case ev::Text1GotFocus:
    case ev::Text2GotFocus:
        if (!boxEvent) break;
        focusedBox_ = e.Index;
        BoxEntered(e.Index);
        break;
    case ev::Text1MouseDown:
    case ev::Text2MouseDown:
        // Right presses (button 2) and presses the subclass takes leave the box's entry step
        // unrun.
        if (boxEvent && e.Button != 2 && !OwnPress(e.Index)) BoxEntered(e.Index);
        break;
    case ev::Text1LostFocus:
        // A multi-line box keeps black on white.
        if (box) box->SetColors(RestingFore(), BackColour());
        break;
    case ev::Text1KeyDown:
    case ev::Text2KeyDown:
        BoxKey(form, e);
        break;
    // A picture button is drawn down on press and up on release; its action runs on the click.
    case ev::MVButPicture1MouseDown:
        PaintButton(e.Index, true);
        break;
    case ev::MVButPicture1MouseUp:
        PaintButton(e.Index, false);
        break;
    case ev::MVButPicture1Click:
        FrameButton(e.Index);
        break;
    case ev::ButtonClick:
        OwnLabelButton(e.Index);
        break;
    default:
        break;
    }
}

// ---- the pick list ----------------------------------------------------------

void RecordEditor::ClosePickList() {
    // Unloads only when a menu or its form exists, but always marks the list closed.
    if (pickList_.MenuIsLoadedYN || pickList_.moFrm) pickList_.UnLoadMenuClass();
    listOpen_ = false;
}

// For a key in the input line, the subclass's PickListKey goes first, then Enter chooses,
// Backspace at the start steps back and Escape cancels; everything else goes to the menu.
void RecordEditor::PickListEvent(FormEvent& e) {
    if (e.EventCode == ev::Text1KeyDown) {
        if (PickListKey(e)) return;
        switch (e.KeyCode) {
        case key::Return:
            PickListChoose();
            return;
        case key::Back:
            // Backspace edits the input line; at its start it steps back.
            if (pickList_.GetSelStartOfText1OfUserGetInput() > 0) return;
            e.KeyCode = 0;
            PickListBack();
            return;
        case key::Escape:
            PickListCancel();
            return;
        default:
            break;
        }
    }
    const bool press = e.EventCode == ev::Label1MouseDown || e.EventCode == ev::Image1MouseDown;
    pickList_.PassEventToMenu(e);
    // A press on a label or image chooses only after the menu has handled the press.
    if (press) PickListChoose();
}

}  // namespace mv
