/*
 * Supplies the group editor's specifics to BookEditor: one name box with a drop button that opens
 * the list of groups, loading and writing only FLD2, and the save and delete questions. A single
 * editor lives in module state, and the free functions route opening, closing, the router's events
 * and the test queries to it.
 */
#include "organiser/GroupEditor.h"

#include "base/DialogNumbers.h"
#include "forms/ButtonProc.h"
#include "forms/RunControlProc.h"
#include "forms/TForm.h"
#include "storage/TBLProc.h"

namespace mv {

namespace {

// Index of the label button in Set1 beside the name box; OwnLabelButton matches on it.
constexpr int kDropButton = 1;

class GroupEditor final : public BookEditor {
public:
    GroupEditor() : BookEditor(GroupFrame(), QStringLiteral("Group"), QStringLiteral("TBL4"), QStringLiteral("FLD4")) {}

protected:
    int BoxCount() const override { return 1; }

    void BuildBoxes(TForm& form) override {
        BuildBox(form, {.Box = 1, .Caption = QStringLiteral("Name"), .CaptionLeft = 15, .CaptionTop = 51, .Left = 90,
                        .Top = 50, .Width = 300, .MaxLength = 50});
        CreateButton(form, {.Set = ButtonSet::Set1, .Index = kDropButton, .Left = 391, .Top = 50, .Width = 16,
                            .Height = 16, .Text = QString(QChar(0x25BC)), .ForeColor = kBlack, .BackColor = kSilver,
                            .FontName = kEditorFont, .FontSize = 6, .Alignment = 2});
    }

    // With one box, every validation is BookEditor's name check.
    bool ValidateBox(int, int) override { return ValidateName(); }

    // A new record empties both the remembered loaded name and the box.
    void ClearForNewRecord() override {
        SetLoadedName(QString());
        SetBoxText(1, QString());
    }

    void ShowRecord(Recordset& records) override {
        // The stored name is kept as the loaded name and also shown in the box.
        SetLoadedName(FieldAsText(&records, QStringLiteral("FLD2")));
        SetBoxText(1, LoadedName());
    }

    // A new group gets no total: it counts nothing until a ledger is booked under it.
    bool WriteFields(Recordset& records, bool) override {
        // Only FLD2 is written, and the adding flag is ignored because a new group and an edited
        // one set the same field.
        return records.SetField(QStringLiteral("FLD2"), BoxText(1));
    }
    // Names the one field that WriteFields sets.
    QStringList WrittenFields() const override { return {QStringLiteral("FLD2")}; }
    QString SaveQuestion() const override { return QStringLiteral("Do You Really Want To Save This Group ?"); }
    QString DeleteQuestion() const override { return QStringLiteral("Do You Really Want To Delete This Group Name ?"); }
    int BoxAfterSaveRefused() const override { return 1; }

    void OwnLabelButton(int index) override {
        if (index == kDropButton) OpenBoxOneList();
    }
    void OpenBoxOneList() override {
        // The list opens on the LookUp records, starting from the text already in the box.
        OpenNameList({.Dialog = dlg::GroupEditorList, .Box = 1, .Title = QStringLiteral("List of Groups"),
                      .Records = LookUp(), .InputTop = 51, .RowsTop = 67, .Base = Rgb(255, 220, 212),
                      .StartText = BoxText(1)});
    }
    void PickListChoose() override { JumpToChosen(); }
    // Backing out of the list only cancels it; choosing a row jumps to that group.
    void PickListBack() override { PickListCancel(); }

private:
    static EditorFrame GroupFrame() {
        return {.Dialog = dlg::GroupEditor, .Title = QStringLiteral("Group"), .Back = Rgb(245, 190, 185),
                .FirstNavButton = 6, .Height = 354, .Separators = {35, 255, 285}, .AcceptLeft = 238,
                .CloseLeft = 338, .ButtonsTop = 262, .KeyHelpTop = 287, .Table = QStringLiteral("TBL6"),
                .SharesListCursor = false};
    }
};

struct GroupEditorState {
    GroupEditor editor;
};

GroupEditor& Editor() { return Module<GroupEditorState>().editor; }

}  // namespace

void ShowGroupEditor(BookOpening opening, const QString& name) { Editor().OpenBook(opening, name); }

// Close runs only when a form exists, so closing an editor that is already closed does nothing.
void CloseGroupEditor() {
    if (Editor().Form()) Editor().Close();
}

void GroupEditorEvent(TForm& form, FormEvent& e) { Editor().HandleEvent(form, e); }

void GroupEditorListEvent(TForm&, FormEvent& e) { Editor().PickListEvent(e); }

// Gives nullptr while the editor is not open, even if a form object remains.
TForm* GroupEditorForm() { return Editor().IsOpen() ? Editor().Form() : nullptr; }

MenuClass& GroupEditorList() { return Editor().PickList(); }

}  // namespace mv
