#pragma once
// The record editor pattern: a window as wide as the design grid that shows
// one record at a time in a column of text boxes, walks the records with Prev
// and Next and saves, deletes or starts a new record after a question. Every
// editor of the organiser (events, notes, cards, groups, ledgers, vouchers) is
// a RecordEditor that gives its frame (dialog number, title, colours, places)
// and its boxes, rules and texts through the virtual steps below; the frame,
// the modes, the focus highlight and type-over, the keys, moving between
// boxes, Prev and Next, saving, deleting, closing with the list's reload, and
// the hand-over of its pick list's events are built here once.
//
// An editor kind:
//     class NoteEditor final : public RecordEditor {
//     public:
//         NoteEditor() : RecordEditor(NoteFrame()) {}  // dialog 13, "Daily Note", its colour ...
//     protected:
//         int BoxCount() const override { return 2; }
//         void BuildBoxes(TForm& form) override;    // captions and Text1 elements 1..BoxCount
//         bool ValidateBox(int box, int keyCode) override;
//         void ClearForNewRecord() override;
//         void ShowRecord(Recordset& records) override;
//         bool WriteFields(Recordset& records, bool adding) override;
//         QStringList WrittenFields() const override { return {"FLD2", "FLD3", "FLD7"}; }
//     };
//   and in its module: the editor object in its state struct, its handler
//   calling editor.HandleEvent(form, e) (and PickListEvent for its list's
//   dialog number), its Show... calling editor.Open(...).

#include <QDate>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <array>
#include <functional>
#include <vector>

#include "base/AppState.h"
#include "forms/TypeOver.h"
#include "lists/MenuClass.h"

namespace mv {

class MTextArea;
class MTextBox;
class Recordset;
class TForm;
struct FormEvent;

// Element numbers of the frame's picture buttons (MVButPicture1).
namespace editorbutton {
enum : int { Accept = 1, Close = 2, Title = 3 };
}  // namespace editorbutton

// Label1 elements of the frame; an editor numbers its own labels from 10 up.
namespace editorlabel {
enum : int { Status = 1, KeyHelp = 2, FirstColon = 100 };  // colons: 100 + box
}  // namespace editorlabel

inline constexpr Colour kEditorButtonFace = Rgb(140, 166, 107);
inline constexpr Colour kKeyHelpColour = Rgb(136, 135, 134);
inline constexpr const char* kEditorFont = "MS SANS SERIF";
inline const QString kDefaultKeyHelp =
    QStringLiteral("Ctrl+Enter,Ctrl+A:Quick Save   Alt+D:DeleteRecord   PgUp:Prev   PgDn:Next");

// Where a button of the frame stands on its row, in design-grid units.
struct ButtonPlace {
    double Left = 0, Width = 0;
};

// What sets one editor's window apart; places in design-grid units.
struct EditorFrame {
    int Dialog = 0;
    QString Title{};
    // The window and the boxes at rest; 0 for the back colour of colour
    // scheme 1. Text is in that scheme's fore colour.
    Colour Back = 0;
    // Prev, Next, Delete and New are this element and the three after it.
    int FirstNavButton = 6;
    std::array<ButtonPlace, 4> NavPlaces{{{466, 40}, {506, 40}, {546, 50}, {596, 35}}};
    double Height = 354;
    // The etched separators across the window.
    std::vector<double> Separators{35};
    double AcceptLeft = 0, CloseLeft = 0, ButtonsTop = 0;
    double KeyHelpTop = 0;
    QString KeyHelp = kDefaultKeyHelp;
    // The table whose records the editor shows ("TBL1") and the index that
    // orders them for Prev and Next.
    QString Table{};
    QString OrderIndex = QStringLiteral("FLD2");
    // The list view that hears of a change when the editor closes (its
    // reload event); 0 for none.
    int ListDialog = 8;
    // Whether the editor walks the list's own record set, so that leaving it
    // on another record than the list's counts as a change to the list.
    bool SharesListCursor = true;
};

// The folders the user last picked files from, by kind, kept until the
// program ends (BrowseForFile, forms/BrowseForFile.h).
struct RememberedFolders {
    QString Sound, Photo, CardImage, ImportText, Exchange;
};
RememberedFolders& TheRememberedFolders();

// One text box of an editor: its caption, its place and its limit.
struct EditorBoxSpec {
    int Box = 0;  // the Text1 element, 1 and up
    QString Caption{};
    double CaptionLeft = 0, CaptionTop = 0;
    // A caption taller than one line wraps.
    double CaptionWidth = 60, CaptionHeight = 16;
    int CaptionFontSize = 10;
    double Left = 0, Top = 0, Width = 0, Height = 15;
    int MaxLength = 0;
    bool Colon = true;  // a ":" 7 units left of the box
    // A note's box: many lines (a Text2 element), black on white always, no
    // limit. Enter starts a new line and the arrows move in the text; Up and
    // Backspace leave it only from its start, and Ctrl+A selects its text.
    bool MultiLine = false;
};

class RecordEditor {
public:
    explicit RecordEditor(EditorFrame frame);
    virtual ~RecordEditor();
    RecordEditor(const RecordEditor&) = delete;
    RecordEditor& operator=(const RecordEditor&) = delete;

    // Opens the window (rebuilt from nothing) on `records`, which the caller
    // keeps open until the editor has closed; a new record on `day`, or the
    // record under the cursor. `openingKey` is the caller's current record.
    void Open(Recordset* records, bool newRecord, const QDate& day, qint64 openingKey);
    bool IsOpen() const;
    TForm* Form() const { return form_; }
    // Unloads the pick list and the window; asks the list to reload when
    // anything changed. Never saves and never writes.
    void Close();

    // The dialog handler of the window and the hand-over of the pick list's
    // events (its own dialog number).
    void HandleEvent(TForm& form, FormEvent& e);
    void PickListEvent(FormEvent& e);

    // ---- the steps, as the buttons and keys run them ----
    void StartNewRecord();
    void LoadCurrentRecord();
    void Previous();
    void Next();
    // With the question or without; true when the record was stored.
    bool Save(bool confirm);
    void Delete();
    // The removal a list asks for, with this editor's own question about the
    // record under the cursor of `records`; true when it was removed.
    bool RemoveFromList(Recordset& records);
    // The focus to box n (1 .. BoxCount), caret at the start.
    void FocusBox(int n);

    // ---- state, for the editor kinds and tests ----
    bool NewMode() const { return newMode_; }
    qint64 LoadedKey() const { return loadedKey_; }
    bool Changed() const { return changed_; }
    QDate OpeningDay() const { return openingDay_; }
    const EditorFrame& Frame() const { return frame_; }
    // The window's colour and that of the boxes at rest.
    Colour BackColour() const;
    // Box n as a one-line box, or as a multi-line box; null for the other kind.
    MTextBox* Box(int n) const;
    MTextArea* Area(int n) const;
    QString BoxText(int n) const;
    void SetBoxText(int n, const QString& text);
    // The box that has (or last had) the focus; 0 for none.
    int FocusedBox() const { return focusedBox_; }
    MenuClass& PickList() { return pickList_; }
    bool PickListOpen() const { return listOpen_; }
    Recordset* Records() const { return records_; }

protected:
    // ---- what an editor kind gives ----
    virtual int BoxCount() const = 0;
    // Its captions, boxes, buttons and labels, on the frame.
    virtual void BuildBoxes(TForm& form) = 0;
    // The rule of box n, run for Enter in it and for every box before a
    // save; `keyCode` is the key that triggered it (0 for a save). False
    // keeps the focus in the box (after the editor told the user why).
    virtual bool ValidateBox(int box, int keyCode) = 0;
    // The boxes of a new record (mode and key are set already).
    virtual void ClearForNewRecord() = 0;
    // The boxes of the record under the cursor.
    virtual void ShowRecord(Recordset& records) = 0;
    // Writes the boxes into the record being added or edited; false when a
    // field could not be set.
    virtual bool WriteFields(Recordset& records, bool adding) = 0;
    // The fields WriteFields writes: a record whose fields another list or
    // editor changed since it was loaded is not overwritten.
    virtual QStringList WrittenFields() const = 0;
    virtual QString SaveQuestion() const = 0;
    virtual QString DeleteQuestion() const = 0;
    // The second line of the delete question (the event's description).
    virtual QString DeleteDetail(Recordset&) const { return QString(); }
    // Where Next (Enter, Down) and Previous (Up, Backspace at the start) lead from box n.
    virtual int NextBox(int from) const { return from + 1; }
    virtual int PreviousBox(int from) const { return from - 1; }
    // After the focus arrived in a box through Enter.
    virtual void ArrivedByEnter(int) {}
    // Whether PgUp and PgDn step through the records from this box.
    virtual bool PagingBox(int box) const { return box == 1; }
    // Whether Down leaves this box for the next one.
    virtual bool DownMoves(int) const { return true; }
    // The box that gets the focus when a record is shown or a new one starts.
    virtual int StartBox() const { return 1; }
    // Where the focus goes after "No" to the save question: 0 for where it was.
    virtual int BoxAfterSaveRefused() const { return 0; }
    // A left press in a box, before its highlight; true when the editor took
    // it (the box is then not highlighted).
    virtual bool OwnPress(int) { return false; }
    // A key of the editor's own in a box, before the pattern's keys; true
    // when it was handled (set e.KeyCode to 0 to swallow it).
    virtual bool OwnKey(FormEvent&) { return false; }
    // Buttons other than the frame's: picture buttons and label buttons.
    virtual void OwnButton(int) {}
    virtual void OwnLabelButton(int) {}
    // Writes the record being added or edited (`write` sets its fields and
    // stores it); an editor whose records move derived totals stores them
    // together here. False when nothing was stored.
    virtual bool Store(const std::function<bool()>& write) { return write(); }
    // After a record was stored.
    virtual void AfterSave() {}
    // When the window closes, before the list hears of it.
    virtual void Closing() {}
    // Before the delete question: false stops the deletion (after the editor
    // told the user why).
    virtual bool MayDelete() { return true; }
    // Deletes the current record of `records` (the editor's or a list's);
    // an editor whose records move derived totals recomputes them with it.
    virtual bool Remove(Recordset& records);
    // After the window closed: the editor lets go of what it opened itself.
    virtual void Closed() {}
    // The pick list's steps.
    virtual void PickListChoose() {}
    virtual void PickListBack() {}
    virtual void PickListCancel() { ClosePickList(); }
    // A key in the pick list's input line before the list's own keys; true
    // when the editor took it.
    virtual bool PickListKey(FormEvent&) { return false; }

    // ---- helpers for the editor kinds ----
    void BuildBox(TForm& form, const EditorBoxSpec& spec);
    // A label on the window's colour; `fore` 0 for colour scheme 1's fore colour.
    void BuildLabel(TForm& form, int index, double left, double top, double width, double height,
                    const QString& text, int fontSize = 10, Colour fore = 0);
    // A picture button in the editors' face colour, raised.
    void BuildButton(TForm& form, int index, double left, double top, double width, double height,
                     const QString& caption);
    void SetStatus(const QString& text);
    // The picture box (a Picture1 element) shows the file at its own size
    // from its top-left corner, cut to the box, inside a single border when
    // asked; nothing for a file that cannot be read.
    void ShowPicture(int pictureBox, const QString& path, bool bordered);
    // Unloads the pick list (when open).
    void ClosePickList();
    void MarkPickListOpen() { listOpen_ = true; }
    // Records were stored or removed other than by Save and Delete.
    void MarkChanged() { changed_ = true; }
    // The focus back to the box that had it, after a message box or a picker.
    void Refocus();
    // Who hears of a change when the window closes (EditorFrame::ListDialog).
    void SetListDialog(int dialog) { frame_.ListDialog = dialog; }
    // Moves from box n as Enter after a valid box does.
    void MoveOnFrom(int n, bool byEnter);

private:
    bool AskToDelete(Recordset& records) const;
    void BuildFrame(TForm& form);
    void RetireForm();
    void PaintButton(int index, bool down);
    void BoxKey(TForm& form, FormEvent& e);
    void BoxEntered(int n);
    // True when the multi-line box n keeps the key for its own text.
    bool KeyForText(int n, FormEvent& e);
    bool CaretAtStart(int n) const;
    void FrameButton(int index);
    bool CursorOnLoadedRecord() const;
    bool StoredAsLoaded() const;
    void RequestListReload();

    EditorFrame frame_;
    QPointer<TForm> form_;
    Recordset* records_ = nullptr;
    bool newMode_ = true;
    qint64 loadedKey_ = 0;
    qint64 openingKey_ = 0;
    QDate openingDay_;
    bool changed_ = false;
    QVariantList loadedValues_;  // WrittenFields of the loaded record
    TypeOver typeOver_;
    int focusedBox_ = 0;
    MenuClass pickList_;
    bool listOpen_ = false;
};

}  // namespace mv
