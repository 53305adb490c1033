/*
 * Supplies the ledger editor to BookEditor: a name box and an "Under" group box, each with a drop
 * button to its own list, plus an Add Group button that opens the group editor. Groups are a
 * second record set, TBL6 indexed on FLD2, opened and closed with the editor's other sets. A
 * ledger's FLD4 holds its group's record number, which is turned into the group name for display
 * and back into a number on write. When an edited ledger is saved, Store recomputes the group
 * totals inside ChangeBooks, together with the write. One editor lives in module state.
 */
#include "organiser/LedgerEditor.h"

#include "base/DialogNumbers.h"
#include "base/KeyCodes.h"
#include "base/StdProc.h"
#include "forms/ButtonProc.h"
#include "forms/MBIBFormModal.h"
#include "forms/Router.h"
#include "forms/RunControlProc.h"
#include "forms/TForm.h"
#include "organiser/GroupEditor.h"
#include "storage/Books.h"
#include "storage/TBLProc.h"

namespace mv {

namespace {

using namespace ledgereditor;

constexpr Colour kGroupsBase = Rgb(255, 220, 212);

class LedgerEditor final : public BookEditor {
public:
    LedgerEditor()
        : BookEditor(LedgerFrame(), QStringLiteral("Ledger"), QStringLiteral("TBL5"), QStringLiteral("FLD2")) {}

    void OpenUnder(BookOpening opening, const QString& groupName, const QString& ledgerName) {
        // If ledgerName is found, ShowRecord fills the group box from the record; only a new
        // ledger is preset with groupName, which may be empty.
        OpenBook(opening, ledgerName);
        // A ledger found shows its own group; a new one starts under the group given.
        if (IsOpen() && NewMode()) SetBoxText(Group, groupName);
    }

protected:
    // Group is 2, the last box.
    int BoxCount() const override { return Group; }

    void BuildBoxes(TForm& form) override {
        BuildBox(form, {.Box = Name, .Caption = QStringLiteral("Name"), .CaptionLeft = 15, .CaptionTop = 51,
                        .Left = 90, .Top = 50, .Width = 300, .MaxLength = 50});
        BuildBox(form, {.Box = Group, .Caption = QStringLiteral("Under"), .CaptionLeft = 15, .CaptionTop = 81,
                        .Left = 90, .Top = 80, .Width = 300, .MaxLength = 50});
        // The drop buttons sit at the same tops as their boxes (50 and 80), just right of them.
        for (const auto& [index, top] : {std::pair{NameDropButton, 50.0}, std::pair{GroupDropButton, 80.0}})
            CreateButton(form, {.Set = ButtonSet::Set1, .Index = index, .Left = 391, .Top = top, .Width = 16,
                                .Height = 16, .Text = QString(QChar(0x25BC)), .ForeColor = kBlack,
                                .BackColor = kSilver, .FontName = kEditorFont, .FontSize = 6, .Alignment = 2});
        BuildButton(form, AddGroupButton, 408, 80, 90, 15, QStringLiteral("(Alt+C) Add Group"));
    }

    void OpenMoreSets() override {
        // groups_ stays null when TBL6 cannot be opened.
        groups_ = Db()->OpenRecordset(QStringLiteral("TBL6"));
        if (groups_) groups_->SetIndex(QStringLiteral("FLD2"));
    }
    void CloseMoreSets() override { groups_.reset(); }

    // Any box other than Name is the group box. Its trimmed text must be non-empty and must match
    // a TBL6 name; a record number of 0 counts as not found.
    bool ValidateBox(int box, int) override {
        if (box == Name) return ValidateName();
        const QString group = BoxText(Group).trimmed();
        if (group.isEmpty()) {
            ShowNotice(QStringLiteral("Empty Group Name Not Allowed"));
            return false;
        }
        if (FindRecordNoByText(groups_.get(), group, QStringLiteral("FLD2")) == 0) {
            ShowNotice(QStringLiteral("Group Name Not Found"));
            return false;
        }
        return true;
    }

    // The group box is not cleared, so a new ledger keeps the group shown, and OpenUnder sets it
    // afterwards.
    void ClearForNewRecord() override {
        SetLoadedName(QString());
        loadedGroup_ = 0;
        SetBoxText(Name, QString());
    }

    void ShowRecord(Recordset& records) override {
        SetLoadedName(FieldAsText(&records, QStringLiteral("FLD2")));
        // FLD4 is the group's record number, shown as that group's FLD2.
        loadedGroup_ = FieldAsLong(&records, QStringLiteral("FLD4"));
        SetBoxText(Name, LoadedName());
        SetBoxText(Group, GetFld2ByRecordNo(groups_.get(), loadedGroup_));
    }

    // A new ledger gets no balance: it counts nothing until a voucher is booked to it.
    bool WriteFields(Recordset& records, bool adding) override {
        // The group is looked up again at write time, and Store uses the result. Only an edit
        // recomputes totals, since a new ledger has no balance yet.
        writtenGroup_ = FindRecordNoByText(groups_.get(), BoxText(Group).trimmed(), QStringLiteral("FLD2"));
        recomputeGroups_ = !adding;
        return records.SetField(QStringLiteral("FLD2"), BoxText(Name)) &&
               records.SetField(QStringLiteral("FLD4"), writtenGroup_);
    }
    QStringList WrittenFields() const override { return {QStringLiteral("FLD2"), QStringLiteral("FLD4")}; }

    // A ledger that stays or moves: its group's total, and the former group's,
    // stored together with it.
    bool Store(const std::function<bool()>& write) override {
        // For example, a ledger loaded under group 3 and saved under group 7 recomputes 7 and then
        // 3; saved under 3 again, only 3 is recomputed. A failed recompute makes the lambda return
        // false.
        return ChangeBooks(Db(), write, [this] {
            if (!recomputeGroups_) return true;
            if (!RecomputeGroup(Db(), writtenGroup_)) return false;
            return loadedGroup_ == writtenGroup_ || RecomputeGroup(Db(), loadedGroup_);
        });
    }

    QString SaveQuestion() const override { return QStringLiteral("Do You Really Want To Save This Ledger ?"); }
    QString DeleteQuestion() const override { return QStringLiteral("Do You Really Want To Delete This Ledger ?"); }
    int BoxAfterSaveRefused() const override { return Name; }

    void ArrivedByEnter(int box) override {
        // Enter into an empty group box opens the list of groups at once.
        if (box == Group && BoxText(Group).trimmed().isEmpty()) OpenGroupList();
    }

    bool OwnKey(FormEvent& e) override {
        // BookEditor's keys come first. Shift bit 4 together with C is the Alt+C that the button's
        // caption names.
        if (BookEditor::OwnKey(e)) return true;
        const int k = e.KeyCode;
        if ((e.Shift & 4) && k == 'C') {
            e.KeyCode = 0;
            AddGroup();
            return true;
        }
        // Any other modifier leaves the key to the box.
        if (e.Shift != 0) return false;
        // Down from the name box while no group is given moves to the group box and opens its
        // list.
        if (e.Index == Name && k == key::Down && BoxText(Group).trimmed().isEmpty()) {
            e.KeyCode = 0;
            FocusBox(Group);
            OpenGroupList();
            return true;
        }
        // In the group box, a letter or digit replaces the text with that one character (F gives
        // "F") before the list opens from it. Any other key in the range opens the list and leaves
        // the text as it is.
        if (e.Index == Group && k >= 33 && k <= 122 && k != key::Up && k != key::Down && k != key::Prior &&
            k != key::Next) {
            // Typing in the box opens the list; a letter or digit becomes its text.
            if ((k >= key::D0 && k <= key::D9) || (k >= key::A && k <= key::Z))
                SetBoxText(Group, QString(QChar(k)));
            e.KeyCode = 0;
            OpenGroupList();
            return true;
        }
        return false;
    }

    void OwnButton(int index) override {
        if (index == AddGroupButton) AddGroup();
    }
    void OwnLabelButton(int index) override {
        if (index == NameDropButton) OpenBoxOneList();
        else if (index == GroupDropButton) OpenGroupList();
    }

    void OpenBoxOneList() override {
        OpenNameList({.Dialog = dlg::LedgerEditorList1, .Box = Name, .Title = QStringLiteral("List of Ledgers"),
                      .Records = LookUp(), .InputTop = 51, .RowsTop = 67, .Base = Rgb(250, 210, 172),
                      .StartText = BoxText(Name)});
    }

    bool PickListKey(FormEvent& e) override {
        // Alt+C is taken only in the groups list: it closes the list and opens the group editor.
        // Every other list and key is left to BookEditor.
        if (OpenList() != dlg::LedgerEditorList2 || !(e.Shift & 4) || e.KeyCode != 'C') return false;
        e.KeyCode = 0;
        PickListCancel();
        AddGroup();
        return true;
    }

    void PickListChoose() override {
        // A choice in the ledgers list jumps to that ledger; the rest handles the groups list.
        if (OpenList() != dlg::LedgerEditorList2) return JumpToChosen();
        // A group chosen for the ledger: asks at once whether to save it.
        const QString chosen = PickList().GetMenuLastPrompt();
        // The chosen row's text is read before the list closes, and nothing more happens if the
        // editor has closed meanwhile.
        ClosePickList();
        if (!IsOpen()) return;
        Form()->activateWindow();
        SetBoxText(Group, chosen);
        FocusBox(Group);
        // The save is offered only when the chosen group passes the same check as the box.
        if (ValidateBox(Group, key::Return)) Save(true);
    }
    void PickListBack() override { PickListCancel(); }

private:
    static EditorFrame LedgerFrame() {
        return {.Dialog = dlg::LedgerEditor, .Title = QStringLiteral("Ledger"), .Back = Rgb(245, 190, 185),
                .FirstNavButton = 6, .Height = 354, .Separators = {35, 255, 285}, .AcceptLeft = 238,
                .CloseLeft = 338, .ButtonsTop = 262, .KeyHelpTop = 287, .Table = QStringLiteral("TBL4"),
                .SharesListCursor = false};
    }

    void OpenGroupList() {
        // The groups list runs on groups_, placed under the group box (81 and 97) and starting
        // from its text.
        OpenNameList({.Dialog = dlg::LedgerEditorList2, .Box = Group, .Title = QStringLiteral("List of Groups"),
                      .Records = groups_.get(), .InputTop = 81, .RowsTop = 97, .Base = kGroupsBase,
                      .StartText = BoxText(Group)});
    }

    void AddGroup() {
        // The focus moves to the group box before the group editor opens on a new group.
        FocusBox(Group);
        ShowGroupEditor(BookOpening::FromEditor, QString());
    }

    std::unique_ptr<Recordset> groups_;
    // loadedGroup_ is set by ShowRecord (0 for a new ledger), and writtenGroup_ by WriteFields;
    // Store compares the two to tell whether the ledger moved.
    qint32 loadedGroup_ = 0, writtenGroup_ = 0;
    bool recomputeGroups_ = false;
};

struct LedgerEditorState {
    LedgerEditor editor;
};

LedgerEditor& Editor() { return Module<LedgerEditorState>().editor; }

}  // namespace

void ShowLedgerEditor(BookOpening opening, const QString& groupName, const QString& ledgerName) {
    Editor().OpenUnder(opening, groupName, ledgerName);
}

void CloseLedgerEditor() {
    // Close runs only when a form exists, so a closed editor is left alone.
    if (Editor().Form()) Editor().Close();
}

void LedgerEditorEvent(TForm& form, FormEvent& e) { Editor().HandleEvent(form, e); }

void LedgerEditorListEvent(TForm&, FormEvent& e) { Editor().PickListEvent(e); }

TForm* LedgerEditorForm() { return Editor().IsOpen() ? Editor().Form() : nullptr; }

MenuClass& LedgerEditorList() { return Editor().PickList(); }

// Tells which list is open: 29, 30, or 0 when none is.
int LedgerEditorOpenList() { return Editor().OpenList(); }

}  // namespace mv
