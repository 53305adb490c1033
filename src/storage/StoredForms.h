#pragma once
// The forms in which the organiser's values are handed to the database and
// stored in it: days (handed over as "Dec/5/2005", stored as "2005-12-05"),
// times of day (handed over as "9:5 pm", stored as "21:05:00"), engine date
// literals of query texts ("#December/5/2005#"), reminder type codes and
// their texts, and media paths. Pure functions; no database, no windows.
// Typed dates are read by forms/DateParse, not here.

#include <QDate>
#include <QString>
#include <QTime>
#include <optional>

namespace mv {

// "Date 0" of the field readers: what a Null date reads as.
inline const QDate kZeroDate{1899, 12, 30};

// ---- Days ----

// The day a stored or handed-over day text names: "Dec/5/2005", "December/5/2005",
// "5/Dec/2005" (month names English or the locale's, any letter case),
// "2005-12-05" (ISO, also with a time after it) and "12/5/2005" (month first,
// as engine literals are). Nothing for any other text.
std::optional<QDate> ParseStoredDay(const QString& text);
// "YYYY-MM-DD"; the empty text for an invalid date.
QString StoredDayText(const QDate& date);

// ---- Times of day ----

// The time of day a handed-over or stored time text names: hour ":" minute
// [":" second] with an optional am/pm ("9:5 pm" is 21:05, "00:00 am" 0:00,
// "12:30 pm" 12:30, "12:30 am" 0:30) or a 24-hour time ("21:05:00").
std::optional<QTime> ParseStoredTime(const QString& text);
// "HH:MM:SS"; the empty text for an invalid time.
QString StoredTimeText(const QTime& time);

// ---- Engine date literals ----

// "#" + the full English month name + "/" + day + "/" + four-digit year + "#"
// (#December/9/2005#); the empty text for an invalid date.
QString JetDateLiteral(const QDate& date);
// field ">=" literal(from) " AND " field "<=" literal(to), no blanks around the signs.
QString DateRangeCondition(const QString& field, const QDate& from, const QDate& to);

// ---- Reminder types (TBL1.FLD4; never renumber) ----

inline constexpr int kReminderTypeCount = 11;
// "No", "Yes[On Time]", ... "Yearly"; "No" for a code outside 0..10.
QString ReminderTypeText(int code);
// The code of one of the eleven texts, compared exactly; 0 for any other text.
int ReminderTypeCode(const QString& text);
// Whether a reminder of the type code dated `day` belongs to `today` at all,
// whatever its time: the day arithmetic of the kinds.
bool RemindsOn(int typeCode, const QDate& day, const QDate& today);

// ---- Media paths ----

// The longest media path stored (TBL1.FLD5, TBL1.FLD8, TBL3.FLD4).
inline constexpr int kMediaPathLength = 150;
// The path as it is stored: its first 150 characters.
QString MediaPathForStore(const QString& path);
// Where the media file a stored path names is found, by the field that holds
// it: sounds (TBL1.FLD5) in SOUND, event pictures (TBL1.FLD8) in PHOTO, card
// images (TBL3.FLD4) in VCARDIMAGES. An existing file is used as stored;
// another path becomes the program folder, the field's folder and the
// path's file name. Empty for an empty path or another field.
QString ResolveMediaPath(const QString& table, const QString& field, const QString& storedPath);

}  // namespace mv
