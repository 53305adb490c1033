#pragma once
// The texts of list cells, built each time a row is drawn: stored texts of
// in-memory menus, record fields of every data type, and the computed
// columns of the event, note and expense lists that need no database query.
// Widget-free; MenuClass reads the record and calls these.

#include <QDate>
#include <QString>
#include <QTime>
#include <QVariant>
#include <functional>

namespace mv {

// The data type of a list field.
enum class FieldType {
    Text,      // "STRING"
    Amount,    // "DOUBLE": an amount with two decimals, blank for 0
    Date,      // "DATE": a short date
    Computed,  // "FUNCTION": the field name names a computed column below
};

// Computed columns.
inline constexpr char kFnDateWithTime[] = "GETDATEWITHTIME";
inline constexpr char kFnEventWithDays[] = "GETEVENTWITHDAYS";
inline constexpr char kFnRemindType[] = "GETREMINDTYPE";
inline constexpr char kFnDateWithTimeForNote[] = "GETDATEWITHTIMEForNOTE";
inline constexpr char kFnGroupBalance[] = "EXPGROUPDateWISE";
inline constexpr char kFnLedgerBalance[] = "EXPLEDGDateWISE";

// A sum of zero is kept in the balance cache as this value: shown as an
// empty cell, and never asked of the database again.
inline constexpr double kZeroBalance = 0.00001;

// The value of a field of the current record by name; an invalid variant
// for Null or a field that cannot be read.
using FieldReader = std::function<QVariant(const QString& fieldName)>;

// A menu cell: the stored text (an Amount as an amount, blank for 0), then a
// blank in front for left alignment or behind for right alignment.
QString MenuCellText(FieldType type, const QString& stored, int alignment);

// A record cell of a stored field: " " + text, amount + " " (Null as 0),
// " " + short date.
QString RecordCellText(FieldType type, const QVariant& value);

// A computed column that reads only the current record. `doneState` receives
// the check-box state of "GETDATEWITHTIME" (1 when FLD6 is 1, else 0).
// Balance columns are not handled here (they query the database).
QString ComputedCellText(const QString& name, const FieldReader& field, const QDate& today, int* doneState);

// A cached balance as a cell, its blank on the side it is not aligned to as
// for a menu cell (" 1,500.00" left, "1,500.00 " right); empty for the zero marker.
QString BalanceCellText(double cached, int alignment);

// Readers of stored values: dates (without time) and times of day, from
// date/time values or from the texts the database keeps ("2026-03-15",
// "14:05:00"). Invalid for Null or unreadable values.
QDate FieldDate(const QVariant& value);
QTime FieldTime(const QVariant& value);
// A time as "h:m ampm": no leading zeros, 12-hour, the locale's designator (9:5 AM).
QString HourMinuteAmPm(const QTime& time);

}  // namespace mv
