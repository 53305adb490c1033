/*
 * A voucher editor built on the record editor base, kept once in module state. ShowVoucherEditor
 * opens it on an add or edit command; it then opens its own database and its ledger (TBL4) and
 * voucher (TBL5) record sets. The base drives the boxes, validation, saving and deleting through
 * the overrides here. Every write or delete goes through ChangeBooks together with
 * RecomputeLedger. Two days are kept: the voucher day, which is shown and stored in FLD4, and the
 * working day, which the day controls set and a new voucher starts on.
 */
#include "organiser/VoucherEditor.h"

#include "base/DateParse.h"
#include "base/DialogNumbers.h"
#include "base/KeyCodes.h"
#include "base/StdProc.h"
#include "forms/ButtonProc.h"
#include "forms/DateDialogs.h"
#include "forms/MBIBFormModal.h"
#include "forms/Router.h"
#include "forms/RunControlProc.h"
#include "forms/TForm.h"
#include "organiser/BookEditor.h"
#include "organiser/LedgerEditor.h"
#include "storage/Books.h"
#include "storage/TBLProc.h"

namespace mv {

namespace {

using namespace vouchereditor;

constexpr int kF2 = key::F1 + 1 + 300;  // function keys arrive 300 above their code

// An amount as the box shows it: grouped, two decimals, "0.00" for nothing.
QString AmountText(qint64 cents) { return cents == 0 ? QStringLiteral("0.00") : FormatAmount(CentsText(cents)); }

// The question before a voucher goes: its day and its stored amount.
QString VoucherDetail(const Recordset& records) {
    return QStringLiteral("Date ") + ShortDateText(FieldAsDate(&records, QStringLiteral("FLD4"))) +
           QStringLiteral(", Amount ") + CentsText(AmountToCents(FieldAsDouble(&records, QStringLiteral("FLD3"))));
}

// Deletes the voucher under the cursor and recomputes its ledger, as one.
bool DeleteAndRecompute(Database* db, Recordset& records) {
    // The ledger is read before the delete, while the cursor still stands on the voucher, because
    // the recomputation needs it afterwards.
    const qint32 ledger = FieldAsLong(&records, QStringLiteral("FLD2"));
    return ChangeBooks(db, [&] { return records.Delete(); }, [&] { return RecomputeLedger(db, ledger); });
}

class VoucherEditor final : public RecordEditor {
public:
    VoucherEditor() : RecordEditor(VoucherFrame()) {}

    // Any open window is closed first, so each command starts on fresh record sets. If the
    // database fails to open, nothing is shown. If either record set fails to open, Closed
    // releases whatever did open. An invalid day falls back to today.
    void OpenOn(bool edit, qint64 key, const QDate& day, const QString& ledgerName) {
        if (Form()) Close();
        db_ = OpenEventDatabase();
        if (!db_) return;  // the user has been told why
        ledgers_ = db_->OpenRecordset(QStringLiteral("TBL4"));
        moving_ = db_->OpenRecordset(QStringLiteral("TBL5"));
        if (!ledgers_ || !moving_) return Closed();
        ledgers_->SetIndex(QStringLiteral("FLD2"));
        workingDay_ = voucherDay_ = day.isValid() ? day : QDate::currentDate();
        // Edit mode needs both the edit command and a key that SeekRecord finds (result 1). An
        // EDITEXPDATA with a missing or unknown key opens a new voucher instead.
        const bool found =
            edit && key > 0 && SeekRecord(moving_.get(), QStringLiteral("FLD1"), QStringLiteral("="), static_cast<qint32>(key), QString()) == 1;
        moving_->SetIndex(QStringLiteral("FLD2"));  // the voucher found stays current
        Open(moving_.get(), !found, workingDay_, key);
        // The ledger name is prefilled only for a new voucher; an edited one shows its own ledger
        // through ShowRecord.
        if (IsOpen() && NewMode()) SetBoxText(Ledger, ledgerName);
    }

    // This works without the editor window. It returns false, without asking, when the cursor is
    // before the first or past the last record.
    bool DeleteFromList(Recordset& records) {
        if (records.Bof() || records.Eof()) return false;
        if (!AskDeleteQuestion(DeleteQuestion() + u'\n' + VoucherDetail(records))) return false;
        // The list's record set shares the file's one connection: one transaction holds both.
        auto db = OpenEventDatabase();
        return db && DeleteAndRecompute(db.get(), records);
    }

    QDate VoucherDay() const { return voucherDay_; }
    QDate WorkingDay() const { return workingDay_; }

protected:
    // The boxes are numbered 1 to Narration (3).
    int BoxCount() const override { return Narration; }

    void BuildBoxes(TForm& form) override {
        BuildLabel(form, Day, 10, 41, 80, 14, QString(), 12);
        BuildLabel(form, Weekday, 10, 54, 80, 18, QString(), 8);
        BuildDropButton(form, PreviousDay, 90, 45, QString(QChar(0x25C4)));
        BuildDropButton(form, NextDay, 148, 45, QString(QChar(0x25BA)));
        BuildButton(form, DateButton, 107, 45, 40, 16, QStringLiteral("Date"));
        BuildButton(form, LedgerButton, 591, 18, 47, 16, QStringLiteral("Ledger"));
        BuildBox(form, {.Box = Ledger, .Caption = QStringLiteral("Name"), .CaptionLeft = 35, .CaptionTop = 74,
                        .CaptionWidth = 250, .Left = 35, .Top = 90, .Width = 300, .MaxLength = 50, .Colon = false});
        BuildDropButton(form, DropButton, 336, 90, QString(QChar(0x25BC)));
        BuildBox(form, {.Box = Amount, .Caption = QStringLiteral("Amount(-ve for Cr)"), .CaptionLeft = 35,
                        .CaptionTop = 120, .CaptionWidth = 140, .Left = 35, .Top = 136, .Width = 130, .MaxLength = 20,
                        .Colon = false});
        BuildBox(form, {.Box = Narration, .Caption = QStringLiteral("Narration"), .CaptionLeft = 35, .CaptionTop = 174,
                        .CaptionWidth = 70, .Left = 35, .Top = 190, .Width = 510, .MaxLength = 100, .Colon = false});
    }

    bool ValidateBox(int box, int keyCode) override {
        switch (box) {
        case Ledger: {
            // The name is title-cased in the box before it is checked, so the stored ledger text
            // and the box agree.
            SetBoxText(Ledger, TitleCase(BoxText(Ledger)));
            const QString name = BoxText(Ledger).trimmed();
            if (name.isEmpty()) {
                ShowNotice(QStringLiteral("Empty Name Not Allowed"));
                return false;
            }
            // FindRecordNoByText returns 0 when no ledger has this name in FLD2.
            if (FindRecordNoByText(ledgers_.get(), name, QStringLiteral("FLD2")) == 0) {
                ShowNotice(QStringLiteral("Ledger Name Not Found"));
                return false;
            }
            return true;
        }
        case Amount: {
            // An amount that is not a number is refused, never stored as 0.
            qint64 cents = 0;
            QString why;
            if (!ReadTypedAmount(BoxText(Amount), &cents, &why)) {
                ShowNotice(why);
                return false;
            }
            SetBoxText(Amount, AmountText(cents));
            return true;
        }
        default:
            // The narration is title-cased by Enter in it; a save stores it as typed.
            if (keyCode == key::Return) SetBoxText(Narration, TitleCase(BoxText(Narration)));
            return true;
        }
    }

    // The ledger box is not cleared, so a new voucher keeps the ledger name that was in the box.
    // The day shown, and so the voucher day, becomes the working day.
    void ClearForNewRecord() override {
        loadedLedger_ = 0;
        SetBoxText(Amount, QString());
        SetBoxText(Narration, QString());
        ShowDay(workingDay_);
    }

    void ShowRecord(Recordset& records) override {
        // loadedLedger_ keeps the ledger the voucher had when loaded; Store passes it on as the
        // former ledger.
        loadedLedger_ = FieldAsLong(&records, QStringLiteral("FLD2"));
        SetBoxText(Ledger, GetFld2ByRecordNo(ledgers_.get(), loadedLedger_));
        SetBoxText(Amount, AmountText(AmountToCents(FieldAsDouble(&records, QStringLiteral("FLD3")))));
        SetBoxText(Narration, FieldAsText(&records, QStringLiteral("FLD5")));
        ShowDay(FieldAsDate(&records, QStringLiteral("FLD4")));  // the working day stays
    }

    // The amount and the ledger are read again here because a save can skip box validation. A name
    // that no longer matches a ledger leaves writtenLedger_ at 0, and the write fails. FLD4 takes
    // the voucher day, not the working day.
    bool WriteFields(Recordset& records, bool) override {
        qint64 cents = 0;
        if (!ReadTypedAmount(BoxText(Amount), &cents, nullptr)) return false;
        writtenLedger_ = FindRecordNoByText(ledgers_.get(), BoxText(Ledger).trimmed(), QStringLiteral("FLD2"));
        return writtenLedger_ > 0 && records.SetField(QStringLiteral("FLD2"), writtenLedger_) &&
               records.SetField(QStringLiteral("FLD3"), CentsToAmount(cents)) &&
               records.SetField(QStringLiteral("FLD5"), BoxText(Narration)) &&
               records.SetField(QStringLiteral("FLD4"), voucherDay_);
    }
    QStringList WrittenFields() const override {
        return {QStringLiteral("FLD2"), QStringLiteral("FLD3"), QStringLiteral("FLD4"), QStringLiteral("FLD5")};
    }

    // The voucher and the balances it moves (its ledger, and the ledger it
    // left), stored as one.
    bool Store(const std::function<bool()>& write) override {
        // For example, a voucher loaded on ledger 7 and saved on ledger 9 recomputes
        // RecomputeLedger(db, 9, 7), so both balances move. A new voucher passes 0 as its former
        // ledger.
        const qint32 former = NewMode() ? 0 : loadedLedger_;
        return ChangeBooks(db_.get(), write, [&] { return RecomputeLedger(db_.get(), writtenLedger_, former); });
    }
    bool Remove(Recordset& records) override { return DeleteAndRecompute(db_.get(), records); }

    QString SaveQuestion() const override { return QStringLiteral("Do You Really Want To Save This Record?"); }
    QString DeleteQuestion() const override { return QStringLiteral("Do You Really Want To Delete This Record?"); }
    QString DeleteDetail(Recordset& records) const override { return VoucherDetail(records); }
    int BoxAfterSaveRefused() const override { return Ledger; }

    bool OwnKey(FormEvent& e) override {
        const int k = e.KeyCode;
        // Alt+C, as the key help lists it, opens the ledger editor. The check comes before the
        // no-modifier test below, so it works whatever other bits are set.
        if ((e.Shift & 4) && k == 'C') {
            e.KeyCode = 0;
            AddLedger();
            return true;
        }
        if (e.Shift != 0) return false;
        if (k == kF2) {
            e.KeyCode = 0;
            OpenLedgerList();
            return true;
        }
        // Printable key codes in the ledger box open the list. The navigation keys whose codes
        // fall in this range are left to the base.
        if (e.Index == Ledger && k >= 33 && k <= 122 && k != key::Up && k != key::Down && k != key::Prior &&
            k != key::Next) {
            // Typing in the box opens the list; a letter or digit becomes its text.
            if ((k >= key::D0 && k <= key::D9) || (k >= key::A && k <= key::Z)) SetBoxText(Ledger, QString(QChar(k)));
            e.KeyCode = 0;
            OpenLedgerList();
            return true;
        }
        return false;
    }

    void OwnButton(int index) override {
        if (index == LedgerButton) {
            AddLedger();
        } else if (index == DateButton) {
            FocusBox(Ledger);
            // The picker starts on the voucher day. The window can close while the picker is up,
            // hence the IsOpen check.
            const QDate day = PickDate(ShortDateText(voucherDay_), 90, 100);
            if (!IsOpen() || !day.isValid()) return;  // closed meanwhile, or no day chosen
            workingDay_ = day;
            ShowDay(day);
            Form()->activateWindow();
            FocusBox(Ledger);
        }
    }

    void OwnLabelButton(int index) override {
        if (index == DropButton) {
            OpenLedgerList();
        } else if (index == PreviousDay || index == NextDay) {
            // The step counts from the voucher day, not the working day. ShowDay sets both, so a
            // save afterwards stores the new day.
            workingDay_ = voucherDay_.addDays(index == NextDay ? 1 : -1);
            ShowDay(workingDay_);
        }
    }

    // The chosen text is read before the list closes. It is then checked as if Enter had been
    // pressed; only a known ledger moves focus on.
    void PickListChoose() override {
        const QString chosen = PickList().GetMenuLastPrompt();
        ClosePickList();
        if (!IsOpen()) return;
        Form()->activateWindow();
        SetBoxText(Ledger, chosen);
        if (ValidateBox(Ledger, key::Return)) MoveOnFrom(Ledger, true);
        else FocusBox(Ledger);
    }
    // Backspace edits the list's input line; at its start it does nothing.
    void PickListBack() override {}
    void PickListCancel() override {
        ClosePickList();
        if (!IsOpen()) return;
        Form()->activateWindow();
        FocusBox(Ledger);
    }
    // Alt+C inside the list closes the list first, then opens the ledger editor.
    bool PickListKey(FormEvent& e) override {
        if (!(e.Shift & 4) || e.KeyCode != 'C') return false;
        e.KeyCode = 0;
        PickListCancel();
        AddLedger();
        return true;
    }

    // The record sets are released before the database that opened them.
    void Closed() override {
        moving_.reset();
        ledgers_.reset();
        db_.reset();
    }

private:
    static EditorFrame VoucherFrame() {
        return {.Dialog = dlg::VoucherEditor, .Title = QStringLiteral("Daily Expenses"), .Back = Rgb(245, 190, 185),
                .FirstNavButton = 6, .NavPlaces = {{{426, 40}, {466, 40}, {506, 50}, {556, 35}}}, .Height = 354,
                .Separators = {35, 255, 285}, .AcceptLeft = 233, .CloseLeft = 338, .ButtonsTop = 262,
                .KeyHelpTop = 287,
                .KeyHelp = QStringLiteral("Ctrl+Enter,Ctrl+A:Quick Save   Alt+C:Add Ledger   Alt+D:DeleteRecord   "
                                          "PgUp:Prev   PgDn:Next"),
                .Table = QStringLiteral("TBL5"), .SharesListCursor = false};
    }

    void BuildDropButton(TForm& form, int index, double left, double top, const QString& face) {
        CreateButton(form, {.Set = ButtonSet::Set1, .Index = index, .Left = left, .Top = top, .Width = 16,
                            .Height = 16, .Text = face, .ForeColor = kBlack, .BackColor = kSilver,
                            .FontName = kEditorFont, .FontSize = 6, .Alignment = 2});
    }

    // voucherDay_ is set even when no window exists, so OpenOn's day holds before the form is
    // built. The weekday label takes the first three characters.
    void ShowDay(const QDate& day) {
        voucherDay_ = day;
        if (!Form()) return;
        if (MLabel* label = Form()->Label1[Day]) label->SetCaption(ShortDateText(day));
        if (MLabel* label = Form()->Label1[Weekday]) label->SetCaption(WeekdayAbbrev(day).left(3));
    }

    void OpenLedgerList() {
        FocusBox(Ledger);
        // Any earlier list is closed before the new one opens, filtered by the box's text. It is
        // marked open only when its menu actually loaded.
        ClosePickList();
        ShowNameList(PickList(), {.Dialog = dlg::VoucherEditorList, .Title = QStringLiteral("List of Ledgers"),
                                  .Records = ledgers_.get(), .InputLeft = 36, .InputTop = 91, .RowsLeft = 35,
                                  .RowsTop = 107, .Base = Rgb(250, 210, 172), .StartText = BoxText(Ledger)});
        if (PickList().MenuIsLoadedYN) MarkPickListOpen();
    }

    void AddLedger() {
        FocusBox(Ledger);
        ShowLedgerEditor(BookOpening::FromEditor, QString(), QString());
    }

    std::unique_ptr<Database> db_;
    std::unique_ptr<Recordset> ledgers_, moving_;
    QDate voucherDay_, workingDay_;
    qint32 loadedLedger_ = 0, writtenLedger_ = 0;
};

struct VoucherEditorState {
    VoucherEditor editor;
};

// Every entry point below acts on this one editor.
VoucherEditor& Editor() { return Module<VoucherEditorState>().editor; }

}  // namespace

void ShowVoucherEditor(const QString& command, qint64 key, const QDate& day, const QString& ledgerName) {
    // The command is trimmed and upper-cased, so "ADDExpDATA" matches. Any other command is
    // ignored.
    const QString c = command.trimmed().toUpper();
    if (c != u"ADDEXPDATA" && c != u"EDITEXPDATA") return;
    Editor().OpenOn(c == u"EDITEXPDATA", key, day, ledgerName);
}

void CloseVoucherEditor() {
    if (Editor().Form()) Editor().Close();
}

bool DeleteVoucher(Recordset& records) { return Editor().DeleteFromList(records); }

void VoucherEditorEvent(TForm& form, FormEvent& e) { Editor().HandleEvent(form, e); }

void VoucherEditorListEvent(TForm&, FormEvent& e) { Editor().PickListEvent(e); }

// The form object can exist while the editor is closed, so it is returned only while open.
TForm* VoucherEditorForm() { return Editor().IsOpen() ? Editor().Form() : nullptr; }

MenuClass& VoucherEditorList() { return Editor().PickList(); }

// These return the last days set, even after the window closed.
QDate VoucherEditorDay() { return Editor().VoucherDay(); }

QDate VoucherEditorWorkingDay() { return Editor().WorkingDay(); }

}  // namespace mv
