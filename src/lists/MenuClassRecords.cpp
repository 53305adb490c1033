// The recordset side of MenuClass ("POPU", "POPU1"): where the recordset
// stands, field values, the cached balance columns and the done flag of the
// event list. The recordset is moved relatively from where it last stood, so
// a page costs one short move per row whatever the size of the table.
#include "lists/MenuClass.h"

#include "forms/TForm.h"
#include "lists/ListHooks.h"
#include "lists/MenuCells.h"
#include "storage/Books.h"
#include "storage/Database.h"
#include "storage/TBLProc.h"

namespace mv {

namespace {

// Reminder types whose timers run today: re-scheduled when an event's done flag changes.
bool RemindsToday(int type) { return type == 1 || type == 2 || type == 4; }

}  // namespace

void MenuClass::SetPOPURecset(Recordset* rfRecset, const QString& rfIndexFldName) {
    if (IsMenu()) return;
    recset_ = rfRecset;
    firstBookmark_.clear();
    lastBookmark_.clear();
    recsetPos_ = 0;
    if (!recset_ || !recset_->IsOpen()) return;
    if (!rfIndexFldName.trimmed().isEmpty()) recset_->SetIndex(rfIndexFldName.trimmed());
    // A "POPU" list runs from the recordset's first record; a "POPU1" run is
    // fixed later from where the owner puts the recordset.
    if (!IsPopu1()) recset_->MoveFirst();
}

void MenuClass::SetPOPU1FirstLastBookMark() {
    if (!IsPopu1() || count_ <= 0 || !recset_ || !recset_->IsOpen() || recset_->Bof() || recset_->Eof()) return;
    firstBookmark_ = recset_->Bookmark();
    if (recset_->RecordCount() == count_) recset_->MoveLast();
    else recset_->Move(count_ - 1);
    lastBookmark_ = recset_->Bookmark();
    recset_->SetBookmark(firstBookmark_);
    recsetPos_ = 0;
}

void MenuClass::RewindRecordset() {
    recsetPos_ = 0;
    if (!recset_ || !recset_->IsOpen()) return;
    if (IsPopu1()) {
        if (!firstBookmark_.isEmpty()) recset_->SetBookmark(firstBookmark_);
    } else {
        recset_->MoveFirst();
    }
}

bool MenuClass::PositionRecordset(qint32 i) {
    if (!recset_ || !recset_->IsOpen() || count_ <= 0) return false;
    if (recset_->Bof() || recset_->Eof()) return false;
    if (i < 1) {
        RewindRecordset();
    } else if (i != recsetPos_) {
        recset_->Move(qint64(i) - recsetPos_);
        recsetPos_ = i;
        if (recset_->Eof()) {
            // Past the end: the last record of the list.
            if (IsPopu1() && !lastBookmark_.isEmpty()) recset_->SetBookmark(lastBookmark_);
            else recset_->MoveLast();
            recsetPos_ = count_ - 1;
        } else if (recset_->Bof()) {
            RewindRecordset();
        }
    }
    return !recset_->Bof() && !recset_->Eof();
}

QVariant MenuClass::FieldHere(const QString& name) const {
    return recset_ && recset_->IsOpen() ? recset_->Field(name) : QVariant();
}

double MenuClass::BalanceOf(qint32 i, const QString& name) {
    const auto cached = balances_.find(i);
    if (cached != balances_.end()) return cached->second;
    if (!balanceDb_ || !rangeBalances_) return kZeroBalance;
    // A page of rows from this one on is asked for at once, in one grouped
    // query: paging through a long list costs a query a page, not one a row.
    QList<qint32> keys;
    std::vector<std::pair<qint32, qint32>> rows;  // row, key
    for (qint32 r = i; r < count_ && r < i + std::max(1, layout_.PageRows); ++r) {
        if (balances_.count(r)) break;
        if (!PositionRecordset(r)) break;
        const qint32 key = FieldHere("FLD1").toInt();
        rows.emplace_back(r, key);
        keys << key;
    }
    PositionRecordset(i);
    // Counted in cents: a range of many small amounts sums to the exact decimal.
    const CentsByKey sums = name == QLatin1String(kFnGroupBalance) ? rangeBalances_->Groups(balanceDb_, keys)
                                                                   : rangeBalances_->Ledgers(balanceDb_, keys);
    for (const auto& [row, key] : rows) {
        const auto sum = sums.find(key);
        // A sum of nothing is known to be empty: never asked again.
        balances_[row] = sum == sums.end() || sum->second == 0 ? kZeroBalance : CentsToAmount(sum->second);
    }
    const auto found = balances_.find(i);
    return found != balances_.end() ? found->second : kZeroBalance;
}

std::optional<qint32> MenuClass::SeekInNameIndex(const QString& typed, const QString& upperSearch) {
    if (IsMenu() || IsPopu1() || fields_.empty() || !recset_ || !recset_->IsOpen() ||
        recset_->Type() != dbOpenTable || fields_[0].DataType != FieldType::Text)
        return std::nullopt;
    // Every index is named after the field it starts with.
    if (recset_->Index().compare(fields_[0].FieldName, Qt::CaseInsensitive) != 0 || recset_->RecordCount() != count_)
        return std::nullopt;
    recset_->Seek(QStringLiteral(">="), typed);  // names compare without regard to case
    if (recset_->NoMatch()) return -1;
    const qint64 at = recset_->AbsolutePosition();
    if (at < 0 || at >= count_) {
        RewindRecordset();
        return -1;
    }
    recsetPos_ = static_cast<qint32>(at);
    return CellTextHere(recsetPos_, 0).trimmed().toUpper().startsWith(upperSearch) ? recsetPos_ : -1;
}

void MenuClass::SetMenuCheckBoxValueForEVENT(int rfIndex) {
    if (IsMenu() || count_ <= 0 || !moFrm || !PositionRecordset(pager_.Ci)) return;
    const QByteArray here = recset_->Bookmark();
    const int type = FieldHere("FLD4").toInt();
    const int done = FieldHere("FLD6").toInt() == 1 ? 0 : 1;
    if (recset_->Edit()) {
        if (!recset_->SetField("FLD6", done) || !recset_->Update()) recset_->CancelUpdate();
    }
    recset_->SetBookmark(here);
    DrawPromptRow(true);
    if (RemindsToday(type)) RunHook(TheListHooks().RescheduleTodaysReminders);
}

}  // namespace mv
