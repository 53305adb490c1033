/*
 * Edits visiting cards in TBL3 by filling in the steps of RecordEditor: the base class drives the
 * window and calls back here to build the boxes, show a record, write its fields, check a box and
 * handle buttons. One editor is kept in module state and reached through Editor(), so every free
 * function at the end works on the same window. ShowCardEditor opens that window on the caller's
 * record set and then calls OpenLookUp. OpenLookUp opens a second database object whose TBL3
 * record set, indexed on FLD2, ValidName searches for duplicate names. Closing releases both. The
 * Import button reads a tab-delimited text file through ImportCardFile and then closes the editor.
 */
#include "organiser/CardEditor.h"

#include <QClipboard>
#include <QDir>
#include <QGuiApplication>
#include <memory>

#include "base/DialogNumbers.h"
#include "base/StdProc.h"
#include "forms/BrowseForFile.h"
#include "forms/MBIBFormModal.h"
#include "forms/ProgressWindow.h"
#include "forms/RunControlProc.h"
#include "forms/TForm.h"
#include "interchange/CardImport.h"
#include "organiser/RecordEditor.h"
#include "storage/Schema.h"
#include "storage/TBLProc.h"

namespace mv {

namespace {

using namespace cardeditor;

// A file of more lines than this shows the import's progress, with Cancel.
constexpr qint64 kProgressAbove = 3000;

// True for a blank and each punctuation mark in the list; WordAtCaret stops at these on both sides
// of the caret.
bool IsWordDelimiter(QChar c) { return QStringView(u" .,\"=;?-)[]`:!").contains(c); }

class CardEditor final : public RecordEditor {
public:
    CardEditor() : RecordEditor(CardFrame()) {}

    // The editor's own database object and its name look-ups, while the window is open.
    void OpenLookUp() {
        lookUpDb_ = OpenEventDatabase();
        lookUp_ = lookUpDb_ ? lookUpDb_->OpenRecordset(QStringLiteral("TBL3")) : nullptr;
        if (lookUp_) lookUp_->SetIndex(QStringLiteral("FLD2"));
    }

protected:
    // Image is the highest of the three box numbers (Name 1, Phone 2, Image 3), so it also serves
    // as the box count.
    int BoxCount() const override { return Image; }

    void BuildBoxes(TForm& form) override {
        BuildBox(form, {.Box = Name, .Caption = QStringLiteral("Name"), .CaptionLeft = 15, .CaptionTop = 51,
                        .Left = 90, .Top = 50, .Width = 300, .MaxLength = 50});
        BuildButton(form, Import, 391, 50, 50, 15, QStringLiteral("Import"));
        BuildBox(form, {.Box = Phone, .Caption = QStringLiteral("Ph No / Address /Email etc"), .CaptionLeft = 15,
                        .CaptionTop = 81, .CaptionWidth = 50, .CaptionHeight = 30, .CaptionFontSize = 8,
                        .Left = 90, .Top = 80, .Width = 520, .MaxLength = 250});
        BuildBox(form, {.Box = Image, .Caption = QStringLiteral("Card Image"), .CaptionLeft = 15, .CaptionTop = 121,
                        .CaptionWidth = 70, .Left = 90, .Top = 120, .Width = 470, .MaxLength = 150});
        BuildButton(form, Browse, 561, 120, 50, 15, QStringLiteral("Browse"));
        CreateControl(form, {.Kind = ControlKind::Picture1, .Index = PictureBox, .Left = 90, .Top = 140,
                             .BackColor = BackColour()});
        if (MPicture* box = form.Picture1[PictureBox]) box->resize(240, 135);  // the card cut to the box
        // The picture box starts empty until a record or a browsed path gives it an image.
        ShowPicture(QString());
    }

    bool ValidateBox(int box, int keyCode) override {
        switch (box) {
        case Name:
            return ValidName();
        case Image:
            // Checked on Enter in the box; a save stores the path as it stands.
            if (keyCode == 0) return true;
            // A path that names no existing file empties the box, so the picture shown below is
            // blank rather than stale.
            if (!FileExists(BoxText(Image))) SetBoxText(Image, QString());
            ShowPicture(BoxText(Image));
            return true;
        default:
            return true;
        }
    }

    void ClearForNewRecord() override {
        // Cleared so that a name kept from the previous record cannot be matched in ValidName.
        loadedName_.clear();
        for (int box : {Name, Phone, Image}) SetBoxText(box, QString());
        ShowPicture(QString());
    }

    void ShowRecord(Recordset& records) override {
        // Kept apart from the box so that ValidName can still recognise this card's own name after
        // the user edits the box.
        loadedName_ = records.Field(QStringLiteral("FLD2")).toString();
        SetBoxText(Name, loadedName_);
        SetBoxText(Phone, records.Field(QStringLiteral("FLD3")).toString());
        // The stored FLD4 goes through ResolveMediaPath before it is shown; WriteFields passes the
        // box through MediaPathForStore before storing it.
        SetBoxText(Image, ResolveMediaPath(QStringLiteral("TBL3"), QStringLiteral("FLD4"),
                                           records.Field(QStringLiteral("FLD4")).toString()));
        ShowPicture(BoxText(Image));
    }

    bool WriteFields(Recordset& records, bool) override {
        // The && chain stops at the first SetField that fails and returns false, leaving the later
        // fields unset.
        return records.SetField(QStringLiteral("FLD2"), BoxText(Name)) &&
               records.SetField(QStringLiteral("FLD3"), BoxText(Phone)) &&
               records.SetField(QStringLiteral("FLD4"), MediaPathForStore(BoxText(Image)));
    }

    // The same three fields that WriteFields sets.
    QStringList WrittenFields() const override {
        return {QStringLiteral("FLD2"), QStringLiteral("FLD3"), QStringLiteral("FLD4")};
    }
    QString SaveQuestion() const override { return QStringLiteral("Do You Really Want To Save This Visiting Card ?"); }
    QString DeleteQuestion() const override { return QStringLiteral("Do You Really Want To Delete This VCard ?"); }
    QString DeleteDetail(Recordset& records) const override { return records.Field(QStringLiteral("FLD2")).toString(); }

    bool DownMoves(int box) const override { return box == Name; }
    int BoxAfterSaveRefused() const override { return Name; }

    // Ctrl+click copies the word at the caret instead of highlighting the box.
    bool OwnPress(int box) override {
        // Without Ctrl the press is left to the base class.
        if (!(QGuiApplication::keyboardModifiers() & Qt::ControlModifier)) return false;
        const MTextBox* text = Box(box);
        if (!text) return false;
        // For example, with "Call 555-1234 now" and the caret at 7, the clipboard gets "555".
        QGuiApplication::clipboard()->setText(WordAtCaret(text->text(), text->cursorPosition()));
        return true;
    }

    void OwnButton(int index) override {
        if (index == Import) {
            ImportCards();
        } else if (index == Browse) {
            // The focus moves to the image box first, so it is there when the dialog returns.
            FocusBox(Image);
            const QString path = BrowseForFile(QStringLiteral("Select Card Image"),
                                               QStringLiteral("(Bmp,jpg,gif,ico)|*.bmp;*.jpg;*.jpeg;*.ico"),
                                               ProgramFile(QString::fromLatin1(kCardImagesFolder)),
                                               TheRememberedFolders().CardImage);
            // IsOpen is checked again because the editor may have closed while the file dialog was
            // open.
            if (!path.isEmpty() && IsOpen()) {
                SetBoxText(Image, path);
                ShowPicture(path);
            }
        }
    }

    void Closing() override {
        // The record set is released before the database object it came from.
        lookUp_.reset();
        lookUpDb_.reset();
    }

private:
    static EditorFrame CardFrame() {
        return {.Dialog = dlg::CardEditor, .Title = QStringLiteral("Visiting Card"), .Back = Rgb(225, 210, 142),
                .FirstNavButton = Prev, .Height = 354, .Separators = {35, 255, 285}, .AcceptLeft = 238,
                .CloseLeft = 338, .ButtonsTop = 262, .KeyHelpTop = 287, .Table = QStringLiteral("TBL3")};
    }

    // A name no other card has, letter case ignored for every letter.
    bool ValidName() {
        const QString name = BoxText(Name);
        if (name.trimmed().isEmpty()) {
            ShowNotice(QStringLiteral("Empty Name Not Allowed"));
            return false;
        }
        // With no look-up set open, or no card of that name, the name is accepted.
        if (!lookUp_ || !SeekRecord(lookUp_.get(), QStringLiteral("FLD2"), QStringLiteral("="), 0, name)) return true;
        // Found: only this card's own name, however its letters are cased.
        if (!NewMode() && NameKey(name.trimmed()) == NameKey(loadedName_.trimmed())) return true;
        ShowNotice(QStringLiteral("Duplicate Name Not Allowed"));
        return false;
    }

    void ShowPicture(const QString& path) { RecordEditor::ShowPicture(PictureBox, path, false); }

    void ImportCards() {
        const bool yes = ShowMessageBox(
            {.Title = QStringLiteral("Import Name And Ph No"),
             .Message = QStringLiteral("Fields Must Be Tab Delimited e.g.\nTolvenmark Corporation <Tab> 9999999999\n\n"
                                       "Do You Really Want To Import Name And Ph No ?"),
             .Buttons = BoxButtons::YesNo, .DefaultButton = 1});
        // The editor may have closed while the question was shown.
        if (!yes || !IsOpen()) return;
        const QString path = BrowseForFile(QStringLiteral("Select Text File"), QStringLiteral("txt files|*.txt"),
                                           QDir::homePath(), TheRememberedFolders().ImportText);
        if (!IsOpen()) return;
        // When no file exists at the chosen path, the focus returns to the editor and nothing is
        // imported.
        if (!FileExists(path)) {
            Refocus();
            return;
        }
        ProgressWindow window(QStringLiteral("Import Name And Ph No"), QStringLiteral("Importing Names And Ph Nos..."),
                              kProgressAbove);
        // The callback reports each step to the progress window and passes its answer back to
        // ImportCardFile.
        const CardImportReport report =
            ImportCardFile(path, [&window](qint64 done, qint64 total) { return window.Step(done, total); });
        ShowNotice(report.Text());
        // The change is marked only when at least one card was added or updated.
        if (report.added + report.updated > 0) MarkChanged();
        // The editor closes after every import that reaches this point, whether or not anything
        // changed.
        Close();
    }

    QString loadedName_;
    std::unique_ptr<Database> lookUpDb_;
    std::unique_ptr<Recordset> lookUp_;
};

struct CardEditorState {
    CardEditor editor;
};

// Every entry point below goes through this single editor, so only one card window exists at a
// time.
CardEditor& Editor() { return Module<CardEditorState>().editor; }

}  // namespace

QString WordAtCaret(const QString& text, int caret) {
    // A caret outside the text is clamped into it: -3 becomes 0, and 99 in a 10-character text
    // becomes 10.
    caret = qBound(0, caret, static_cast<int>(text.size()));
    int from = caret;
    while (from > 0 && !IsWordDelimiter(text[from - 1])) --from;
    int to = caret;
    while (to < text.size() && !IsWordDelimiter(text[to])) ++to;
    return text.mid(from, to - from);
}

void ShowCardEditor(const QString& command, qint64 key, Recordset& records) {
    // The command is matched after trimming and upper-casing, so " addvcard " counts as
    // "ADDVCARD".
    const QString c = command.trimmed().toUpper();
    if (c == u"EDITVCARD") {
        if (records.RecordCount() == 0) return;
        Editor().Open(&records, false, QDate(), key);
    } else if (c == u"ADDVCARD") {
        Editor().Open(&records, true, QDate(), key);
    } else {
        // An unknown command returns before OpenLookUp, so no look-up database is opened.
        return;
    }
    // Reached for both commands once the window is open, so ValidName always has a look-up set
    // after a successful open.
    Editor().OpenLookUp();
}

bool CardEditorOpen() { return Editor().IsOpen(); }

bool RemoveCard(Recordset& records) { return Editor().RemoveFromList(records); }

void RaiseCardEditor() {
    if (!Editor().IsOpen()) return;
    Editor().Form()->raise();
    Editor().Form()->activateWindow();
}

void CloseCardEditor() {
    // Keyed on Form() rather than IsOpen.
    if (Editor().Form()) Editor().Close();
}

void CardEditorEvent(TForm& form, FormEvent& e) { Editor().HandleEvent(form, e); }

// Gives nullptr while the editor is closed.
TForm* CardEditorForm() { return Editor().IsOpen() ? Editor().Form() : nullptr; }

}  // namespace mv
