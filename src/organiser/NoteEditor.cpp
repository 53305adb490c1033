/*
 * Implements the daily-note editor as a RecordEditor with two boxes, a one-line day box and a
 * multi-line note box, plus a Date button that opens a date picker. One editor object lives in a
 * module state struct reached through Editor(), and the free functions below forward to it, so a
 * single note window serves every caller. ShowNoteEditor opens it on the caller's record set. A
 * save writes the parsed day, the text and the clock's current time, and the delete question shows
 * the note cut into 60-character pieces by NoteDisplayForm.
 */
#include "organiser/NoteEditor.h"

#include "base/Clock.h"
#include "base/DateParse.h"
#include "base/DialogNumbers.h"
#include "base/StdProc.h"
#include "forms/DateDialogs.h"
#include "forms/MBIBFormModal.h"
#include "forms/TForm.h"
#include "organiser/RecordEditor.h"
#include "storage/TBLProc.h"

namespace mv {

namespace {

using namespace noteeditor;

class NoteEditor final : public RecordEditor {
public:
    NoteEditor() : RecordEditor(NoteFrame()) {}

    // Does nothing unless the window is visible, so a calendar click while the editor is closed is
    // dropped; otherwise the day goes in in short form and the window comes forward with the caret
    // in the day box.
    void GiveDay(const QDate& day) {
        if (!IsOpen()) return;
        SetBoxText(Day, ShortDateText(day));
        Form()->raise();
        Form()->activateWindow();
        FocusBox(Day);
    }

protected:
    // Boxes are numbered 1..Note, so the note is the last box and Enter in it runs the save.
    int BoxCount() const override { return Note; }

    void BuildBoxes(TForm& form) override {
        BuildBox(form, {.Box = Day, .Caption = QStringLiteral("Date"), .CaptionLeft = 25, .CaptionTop = 51,
                        .Left = 90, .Top = 50, .Width = 220, .MaxLength = 300});
        BuildButton(form, DateButton, 311, 50, 50, 15, QStringLiteral("Date"));
        BuildBox(form, {.Box = Note, .Caption = QStringLiteral("Note"), .CaptionLeft = 25, .CaptionTop = 81,
                        .Left = 25, .Top = 95, .Width = 605, .Height = 175, .Colon = false, .MultiLine = true});
    }

    // Save calls this for box 1 and box 2, so an unreadable day or a blank note stops the save; a
    // readable day is rewritten in short form so the box shows what will be stored.
    bool ValidateBox(int box, int) override {
        if (box == Day) {
            const auto day = ParseUserDate(BoxText(Day));
            if (!day) {
                ShowNotice(QStringLiteral("Invalid Date.\nPlease ReEnter Correct Date."));
                return false;
            }
            SetBoxText(Day, ShortDateText(*day));
            return true;
        }
        // A note of blanks or empty lines says nothing.
        if (BoxText(Note).trimmed().isEmpty()) {
            ShowNotice(QStringLiteral("Blank Note Not Allowed."));
            return false;
        }
        return true;
    }

    // A new note starts empty on the day the editor was opened with.
    void ClearForNewRecord() override {
        SetBoxText(Note, QString());
        SetBoxText(Day, ShortDateText(OpeningDay()));
    }

    void ShowRecord(Recordset& records) override {
        SetBoxText(Day, ShortDateText(FieldAsDate(&records, QStringLiteral("FLD2"))));
        SetBoxText(Note, records.Field(QStringLiteral("FLD3")).toString());
    }

    // Each step runs only when the one before succeeded; the day is parsed again from the box and
    // stored as DateText, the text as typed, and FLD7 gets the clock's time of day. False makes
    // Save cancel the update.
    bool WriteFields(Recordset& records, bool) override {
        const auto day = ParseUserDate(BoxText(Day));
        bool ok = day && records.SetField(QStringLiteral("FLD2"), DateText(*day));
        ok = ok && records.SetField(QStringLiteral("FLD3"), BoxText(Note));
        return ok && records.SetField(QStringLiteral("FLD7"), TheClock().Now().time());
    }

    // These must be the fields WriteFields writes, since Save compares them with their values at
    // load time before overwriting.
    QStringList WrittenFields() const override {
        return {QStringLiteral("FLD2"), QStringLiteral("FLD3"), QStringLiteral("FLD7")};
    }
    QString SaveQuestion() const override { return QStringLiteral("Do You Really Want To Save This Note ?"); }
    QString DeleteQuestion() const override { return QStringLiteral("Do You Really Want To Delete This Note ?"); }
    QString DeleteDetail(Recordset& records) const override {
        return NoteDisplayForm(records.Field(QStringLiteral("FLD3")).toString());
    }

    // The note is what is written: a shown or new record starts there.
    int StartBox() const override { return Note; }
    // After "No" to the save question the caret goes back to the day box rather than where it was.
    int BoxAfterSaveRefused() const override { return Day; }

    // Only the Date button is handled; the picker starts from the text in the day box, and an
    // invalid result (presumably a cancelled pick) leaves the box unchanged.
    void OwnButton(int index) override {
        if (index != DateButton) return;
        FocusBox(Day);
        const QDate day = PickDate(BoxText(Day), 280, 90);
        // The editor may have closed while the picker was open.
        if (!IsOpen()) return;
        if (day.isValid()) SetBoxText(Day, ShortDateText(day));
        Form()->activateWindow();
        FocusBox(Day);
    }

private:
    // Fields not set here keep the EditorFrame defaults: list dialog 8 hears of changes, Prev and
    // Next order by FLD2, and the list's record set is shared.
    static EditorFrame NoteFrame() {
        return {.Dialog = dlg::NoteEditor, .Title = QStringLiteral("Daily Note"), .Back = Rgb(205, 210, 222),
                .FirstNavButton = Prev, .Height = 354, .Separators = {35, 275, 300}, .AcceptLeft = 248,
                .CloseLeft = 338, .ButtonsTop = 280, .KeyHelpTop = 302, .Table = QStringLiteral("TBL2")};
    }
};

// Held through Module<> so one editor object lives as long as the program.
struct NoteEditorState {
    NoteEditor editor;
};

NoteEditor& Editor() { return Module<NoteEditorState>().editor; }

}  // namespace

// Cuts to 480 characters, then to pieces of 60 joined by "-" and a line break; a 130-character
// note gives pieces of 60, 60 and 10 with two breaks, and an empty note gives an empty string.
QString NoteDisplayForm(const QString& note) {
    const QString text = note.left(480);
    QStringList pieces;
    for (qsizetype at = 0; at < text.size(); at += 60) pieces << text.mid(at, 60);
    return pieces.join(QStringLiteral("-\n"));
}

// The command is trimmed and upper-cased, so " addnote" works too; any other command does nothing.
// ADDNOTE opens even on an empty record set.
void ShowNoteEditor(const QString& command, const QDate& day, qint64 key, Recordset& records) {
    const QString c = command.trimmed().toUpper();
    if (c == u"EDITNOTE") {
        if (records.RecordCount() == 0) return;
        Editor().Open(&records, false, day, key);
    } else if (c == u"ADDNOTE") {
        Editor().Open(&records, true, day, key);
    }
}

bool NoteEditorOpen() { return Editor().IsOpen(); }

bool RemoveNote(Recordset& records) { return Editor().RemoveFromList(records); }

void GiveNoteEditorDay(const QDate& day) { Editor().GiveDay(day); }

// Guarded on the window existing rather than on IsOpen, so a window that exists but is hidden
// still goes through Close and its list reload.
void CloseNoteEditor() {
    if (Editor().Form()) Editor().Close();
}

void NoteEditorEvent(TForm& form, FormEvent& e) { Editor().HandleEvent(form, e); }

// Null while the window is hidden or gone.
TForm* NoteEditorForm() { return Editor().IsOpen() ? Editor().Form() : nullptr; }

}  // namespace mv
