/*
 * Turns stored values into the texts of list cells. Amounts go through AmountText, which passes
 * the full double to FormatAmount; a blank on one side of each text keeps it off the cell's edge.
 * FieldDate and FieldTime accept date and time variants or the stored text forms, and
 * ComputedCellText reads the current record through the caller's FieldReader, so it needs no
 * database of its own.
 */
#include "lists/MenuCells.h"

#include <QDateTime>
#include <QLocale>

#include "base/DateParse.h"
#include "base/StdProc.h"
#include "storage/StoredForms.h"

namespace mv {

namespace {

QString AmountText(double value) {
    // Seventeen significant digits are enough to give back the same double, so FormatAmount rounds
    // from the full value.
    return FormatAmount(QString::number(value, 'g', 17));
}

double FieldNumber(const QVariant& v) {
    // Invalid and null read as 0; a variant that does not convert as a number falls back to
    // ToNumber of its text.
    if (!v.isValid() || v.isNull()) return 0;
    bool ok = false;
    const double d = v.toDouble(&ok);
    return ok ? d : ToNumber(v.toString());
}

}  // namespace

QString MenuCellText(FieldType type, const QString& stored, int alignment) {
    QString text = type == FieldType::Amount ? AmountText(ToNumber(stored)) : stored;
    // Alignment 0 puts the blank in front, 1 behind; any other value adds none.
    if (alignment == 0) text.prepend(u' ');
    else if (alignment == 1) text.append(u' ');
    return text;
}

QString RecordCellText(FieldType type, const QVariant& value) {
    // Record amount cells always carry the blank behind and date and text cells in front, whatever
    // the field's alignment.
    if (type == FieldType::Amount) return AmountText(FieldNumber(value)) + u' ';
    if (type == FieldType::Date) return u' ' + ShortDateText(FieldDate(value));
    return u' ' + (value.isNull() ? QString() : value.toString());
}

QString ComputedCellText(const QString& name, const FieldReader& field, const QDate& today, int* doneState) {
    if (name == QLatin1String(kFnDateWithTime)) {
        const QDate day = FieldDate(field("FLD2"));
        // Only a FLD6 of exactly 1 ticks the box; any other value, Null included, leaves it clear.
        if (doneState) *doneState = FieldNumber(field("FLD6")) == 1 ? 1 : 0;
        return u' ' + WeekdayAbbrev(day) + u',' + ShortDateText(day) + u' ' + HourMinuteAmPm(FieldTime(field("FLD7")));
    }
    if (name == QLatin1String(kFnEventWithDays)) {
        const QDate day = FieldDate(field("FLD2"));
        // Days from today to the event: positive ahead, negative past, 0 when either day is
        // unreadable; an event three days ahead with text "Dentist" shows "(3) Dentist".
        const qint64 days = day.isValid() && today.isValid() ? today.daysTo(day) : 0;
        const QVariant text = field("FLD3");
        return u'(' + QString::number(days) + QStringLiteral(") ") + (text.isNull() ? QString() : text.toString());
    }
    // FLD4 is read as a number and cut to an int before ReminderTypeText maps it.
    if (name == QLatin1String(kFnRemindType)) return ReminderTypeText(static_cast<int>(FieldNumber(field("FLD4"))));
    if (name == QLatin1String(kFnDateWithTimeForNote))
        return ShortDateText(FieldDate(field("FLD2"))) + u' ' + HourMinuteAmPm(FieldTime(field("FLD7")));
    // A name not handled here gives an empty cell; the balance columns are drawn by the list
    // itself.
    return QString();
}

QString BalanceCellText(double cached, int alignment) {
    // The marker is compared exactly, as the cache stores that constant for a zero sum.
    if (cached == kZeroBalance) return QString();
    // Alignment 1 puts the blank behind, any other alignment in front.
    return alignment == 1 ? AmountText(cached) + u' ' : u' ' + AmountText(cached);
}

QDate FieldDate(const QVariant& value) {
    if (!value.isValid() || value.isNull()) return {};
    if (value.typeId() == QMetaType::QDate) return value.toDate();
    if (value.typeId() == QMetaType::QDateTime) return value.toDateTime().date();
    // Any other variant is read as its trimmed text.
    return ParseStoredDay(value.toString().trimmed()).value_or(QDate());
}

QTime FieldTime(const QVariant& value) {
    if (!value.isValid() || value.isNull()) return {};
    if (value.typeId() == QMetaType::QTime) return value.toTime();
    if (value.typeId() == QMetaType::QDateTime) return value.toDateTime().time();
    return ParseStoredTime(value.toString().trimmed()).value_or(QTime());
}

QString HourMinuteAmPm(const QTime& time) {
    if (!time.isValid()) return QString();
    // Hours 0 and 12 show as 12, 13 as 1.
    const int hour = time.hour() % 12 == 0 ? 12 : time.hour() % 12;
    const QLocale locale;
    // The minute is not padded, so 9:05 shows as "9:5" followed by the locale's AM or PM text.
    return QStringLiteral("%1:%2 %3").arg(hour).arg(time.minute()).arg(time.hour() < 12 ? locale.amText() : locale.pmText());
}

}  // namespace mv
