#pragma once
// The one reader of every date a user types or the program wrote, and the short
// date form the program writes. Names and the order of day, month and year come
// from QLocale() (month names cached). Called by date boxes, date dialogs, storage, sorts.

#include <QDate>
#include <QString>
#include <optional>

namespace mv {

// The date the text names, or nothing when it names none. Read forms (letter
// case ignored, separators "/", "-", ".", "," or blanks):
//   the locale's short form, two- or four-digit year (3/15/26, 3/15/2026 in English (US));
//   year first, as ISO writes it (2026-03-15);
//   a month name, English or the locale's, full or abbreviated: Mar/5/2024 (the
//   stored form), 5/Mar/2024, 15 March 2026, March 15, 2026.
// Two-digit years are 1930..2029. A name that begins two months ("jui") is refused.
std::optional<QDate> ParseUserDate(const QString& text);

// True when the text is a date and not blank.
bool IsValidDate(const QString& text);

// The month (1..12) a word names, in English or the locale's language, full or
// short, letter case and a trailing "." ignored; 0 for none or more than one.
int MonthFromName(const QString& word);

// The locale's short date form with a four-digit year (3/15/2026 in English
// (US)); ISO (2026-03-15) for a locale whose form would not read back. Empty
// text for an invalid date.
QString ShortDateText(const QDate& date);

}  // namespace mv
