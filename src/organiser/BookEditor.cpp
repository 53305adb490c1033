/*
 * Edits records of a table that are named in FLD2 and keyed by the number in FLD1. Each opening
 * gets its own database and two recordsets on the frame's table, both on the FLD2 index. moving_
 * is the record the editor shows, and lookUp_ searches names without moving it. Saving title-cases
 * the name and rejects an empty name or one another record already uses. Deleting is refused while
 * the child table holds rows under the loaded key. Unshifted F2 in box 1 opens a pick list of
 * names; choosing one loads that record or starts a new one, and cancelling returns focus to the
 * box that opened it.
 */
#include "organiser/BookEditor.h"

#include "base/DialogNumbers.h"
#include "base/KeyCodes.h"
#include "base/StdProc.h"
#include "forms/MBIBFormModal.h"
#include "forms/Router.h"
#include "forms/RunControlProc.h"
#include "forms/TForm.h"
#include "forms/TypeOver.h"
#include "storage/TBLProc.h"

namespace mv {

namespace {

// Added to the list's row and input tops from the spec, so positions in the spec are relative to
// the editor.
constexpr double kEditorTop = 71;
// F2 as a box reports it: function keys arrive 300 above their code.
constexpr int kF2 = key::F1 + 1 + 300;

}  // namespace

BookEditor::BookEditor(EditorFrame frame, QString noun, QString children, QString childIndex)
    : RecordEditor(std::move(frame)), noun_(std::move(noun)), children_(std::move(children)),
      childIndex_(std::move(childIndex)) {}

void BookEditor::OpenBook(BookOpening opening, const QString& name) {
    // Reopening closes first, so the old recordsets and database are released before new ones are
    // made.
    if (Form()) Close();
    db_ = OpenEventDatabase();
    if (!db_) return;  // the user has been told why
    // Two sets on one table: the duplicate and delete checks seek in lookUp_, so the record shown
    // in moving_ stays put.
    moving_ = db_->OpenRecordset(Frame().Table);
    lookUp_ = db_->OpenRecordset(Frame().Table);
    if (!moving_ || !lookUp_) {
        // Closed releases whatever did open, the database included, and resets openList_.
        Closed();
        return;
    }
    moving_->SetIndex(QStringLiteral("FLD2"));
    lookUp_->SetIndex(QStringLiteral("FLD2"));
    OpenMoreSets();
    // The list dialog is set only for an opening from the list; 0 otherwise.
    SetListDialog(opening == BookOpening::FromList ? dlg::ListView : 0);
    // A blank name, or one not found (SeekRecord other than 1), opens a new record. For example, "
    // Smith " is sought as "Smith" and, if present, the editor opens on that record's FLD1 key.
    const bool found = !name.trimmed().isEmpty() &&
                       SeekRecord(moving_.get(), QStringLiteral("FLD2"), QStringLiteral("="), 0, name.trimmed()) == 1;
    Open(moving_.get(), !found, QDate(), found ? FieldAsLong(moving_.get(), QStringLiteral("FLD1")) : 0);
}

void BookEditor::Closed() {
    CloseMoreSets();
    moving_.reset();
    lookUp_.reset();
    db_.reset();
    openList_ = 0;
}

bool BookEditor::ValidateName() {
    // Title-cased back into the box before the checks, so the stored name is the title-cased one.
    SetBoxText(1, TitleCase(BoxText(1)));
    const QString name = BoxText(1);
    if (name.trimmed().isEmpty()) {
        ShowNotice(QStringLiteral("Empty Name Not Allowed"));
        return false;
    }
    // Any seek result other than 1 counts as the name being free.
    if (SeekRecord(lookUp_.get(), QStringLiteral("FLD2"), QStringLiteral("="), 0, name.trimmed()) != 1) return true;
    // Found: only the record's own name, typed again in any letter case.
    if (!NewMode() && TrimUpper(name) == TrimUpper(loadedName_)) return true;
    ShowNotice(QStringLiteral("Duplicate Name Not Allowed"));
    return false;
}

bool BookEditor::MayDelete() {
    // The loaded name must still be in the table; if it is gone, nothing is deleted.
    if (SeekRecord(lookUp_.get(), QStringLiteral("FLD2"), QStringLiteral("="), 0, loadedName_.trimmed()) != 1) {
        ShowNotice(QStringLiteral("Could Not Delete This ") + noun_ + u'\n' + loadedName_);
        return false;
    }
    auto filed = db_->OpenRecordset(children_);
    PositionOnKey(filed.get(), childIndex_, static_cast<qint32>(LoadedKey()));
    // Any child row under the loaded key blocks the deletion.
    if (filed && !filed->NoMatch()) {
        ShowNotice(QStringLiteral("Data Found\nCould Not Delete This ") + noun_ + u'\n' + loadedName_);
        return false;
    }
    return true;
}

QString BookEditor::DeleteDetail(Recordset& records) const { return FieldAsText(&records, QStringLiteral("FLD2")); }

bool BookEditor::OwnKey(FormEvent& e) {
    // Clearing KeyCode keeps the key from being handled again once the list is open.
    if (e.Shift == 0 && e.KeyCode == kF2 && e.Index == 1) {
        e.KeyCode = 0;
        OpenBoxOneList();
        return true;
    }
    return false;
}

void BookEditor::OpenNameList(const NameListSpec& spec) {
    ClosePickList();
    // openList_ remembers which list is open, and listBox_ the box that PickListCancel refocuses.
    if (!IsOpen() || !spec.Records) return;
    openList_ = spec.Dialog;
    listBox_ = spec.Box;
    ShowNameList(PickList(), spec);
    MarkPickListOpen();
}

// Two columns, the FLD2 name and the FLD3 amount, with one row per record of the set, in FLD2
// order.
void ShowNameList(MenuClass& list, const NameListSpec& spec) {
    if (!spec.Records) return;
    ListColours colours;
    DeriveListColours(ColourScheme{spec.Base, 0, kBlack}, colours);
    SetUpRecordList(list, ListMode::Records, ListLook(colours, 2),
                    {{.Width = 190, .Title = spec.Title, .DataType = FieldType::Text,
                      .FieldName = QStringLiteral("FLD2"), .RowForeColor = colours.Fore, .RowBackColor = colours.Base},
                     {.Width = 90, .Title = QStringLiteral("Amount"), .TextAlign = 1, .DataType = FieldType::Amount,
                      .FieldName = QStringLiteral("FLD3"), .RowForeColor = colours.Fore,
                      .RowBackColor = colours.Base}},
                    spec.Records, QStringLiteral("FLD2"), static_cast<qint32>(spec.Records->RecordCount()));
    GetMenuArgs args;
    args.rfProcName = QString::number(spec.Dialog);
    args.rfMenuLeft = spec.RowsLeft;
    // Tops are shifted by kEditorTop; a RowsTop of 20 puts the rows at 91.
    args.rfMenuTop = kEditorTop + spec.RowsTop;
    args.rfMenuWidth = 300;
    args.rfMenuHeight = 200;
    args.rfWantUserGetInputYN = 1;
    args.rfUserGILeft = spec.InputLeft;
    args.rfUserGITop = kEditorTop + spec.InputTop;
    args.rfUserGIWidth = 298;
    args.rfUserGIHeight = GridY(18);
    args.rfWantBorderYN = 1;
    args.rfMenuBorderColor = colours.Shade;
    args.rfWantHorLinesYN = 1;
    args.rfDefSearchStr = spec.StartText;
    // The chosen row yields its FLD2 text, which JumpToChosen reads through GetMenuLastPrompt.
    args.rfReturnStrOfFldName = QStringLiteral("FLD2");
    args.rfUserGIForeColor = kWhite;
    args.rfUserGIBackColor = kTypeOverBack;
    list.GetMenu(args);
    if (App().Settings.AlwaysOnTop == 1) list.ShowMenuFormONTOP();
    list.SetFocus();
}

void BookEditor::JumpToChosen() {
    const QString chosen = PickList().GetMenuLastPrompt();
    ClosePickList();
    openList_ = 0;
    if (!IsOpen()) return;
    Form()->activateWindow();
    // A chosen name that is no longer found starts a new record instead.
    if (SeekRecord(moving_.get(), QStringLiteral("FLD2"), QStringLiteral("="), 0, chosen.trimmed()) == 1)
        LoadCurrentRecord();
    else StartNewRecord();
}

void BookEditor::PickListCancel() {
    ClosePickList();
    openList_ = 0;
    if (!IsOpen()) return;
    Form()->activateWindow();
    // Cancelling returns focus to the box that opened the list.
    FocusBox(listBox_);
}

}  // namespace mv
