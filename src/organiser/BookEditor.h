#pragma once
// What the group and the ledger editor share, on the record editor pattern:
// their own database object and record sets on event.mvf (closed with the
// window), a name box whose drop button or F2 opens a pick list of the names
// with their amounts that also jumps to a record, the name rules (title case,
// never blank, unique without regard to case, a record keeps its own name),
// and the refusal to delete a record that still has records filed under it.
// The list view hears of a change only when it opened the editor itself.

#include <QString>
#include <memory>

#include "organiser/RecordEditor.h"
#include "storage/Database.h"

namespace mv {

// How a group or ledger editor was opened: from the list view (which reloads
// after a change) or from another editor.
enum class BookOpening : int { FromEditor = 0, FromList = 1 };

// One pick list of names and amounts over a record set.
struct NameListSpec {
    int Dialog = 0;
    int Box = 1;  // the box it serves, where the focus returns when it is cancelled
    QString Title{};
    Recordset* Records = nullptr;
    double InputLeft = 92, InputTop = 0;  // the input line: left on the grid, top below the window's top
    double RowsLeft = 91, RowsTop = 0;    // the rows likewise
    Colour Base = 0;
    QString StartText{};
};

// Opens `list` as a pick list of the names (FLD2) and amounts (FLD3) of
// spec.Records in name order, its input line starting with spec.StartText.
void ShowNameList(MenuClass& list, const NameListSpec& spec);

class BookEditor : public RecordEditor {
public:
    // The record named `name` (letter case ignored), or a new record.
    void OpenBook(BookOpening opening, const QString& name);
    int OpenList() const { return openList_; }

protected:
    // `noun` "Group" or "Ledger"; `children` the table and index whose records
    // file under this one (a group's ledgers, a ledger's vouchers).
    BookEditor(EditorFrame frame, QString noun, QString children, QString childIndex);

    // Once the database object is open: the editor's further record sets.
    virtual void OpenMoreSets() {}
    virtual void CloseMoreSets() {}

    // Box 1's rule; true when the name may be stored.
    bool ValidateName();
    void OpenNameList(const NameListSpec& spec);
    // The name chosen in the list of this table's names: that record, or a new one.
    void JumpToChosen();

    Database* Db() const { return db_.get(); }
    Recordset* Moving() const { return moving_.get(); }
    Recordset* LookUp() const { return lookUp_.get(); }
    const QString& LoadedName() const { return loadedName_; }
    void SetLoadedName(const QString& name) { loadedName_ = name; }

    // ---- the pattern's steps that both share ----
    bool MayDelete() override;
    QString DeleteDetail(Recordset& records) const override;
    void Closed() override;
    bool OwnKey(FormEvent& e) override;
    void PickListCancel() override;
    // F2 in box 1 and its drop button.
    virtual void OpenBoxOneList() = 0;

private:
    QString noun_, children_, childIndex_;
    std::unique_ptr<Database> db_;
    std::unique_ptr<Recordset> moving_, lookUp_;
    QString loadedName_;
    int openList_ = 0, listBox_ = 1;
};

}  // namespace mv
