#pragma once
// The query texts of the organiser are written in the old engine's dialect:
// date literals between "#" (#December/9/2005#), "*" and "?" as the LIKE
// wildcards, names in square brackets, strings in single or double quotes.
// TranslateJetSql turns such a text into SQLite's dialect before it is
// prepared. Text the user typed never goes through here: finds bind it as a
// value, escaped with LikeContains.
//
// LIKE on the program's own connection compares without regard to case for
// every letter (RegisterLikeFunction); the file itself holds no function.

#include <QString>

struct sqlite3;

namespace mv {

// The text in SQLite's dialect: "#...#" becomes the ISO day '2005-12-09',
// [name] becomes "name", "..." strings become '...', and in the pattern after
// LIKE "*" becomes "%", "?" becomes "_" (a literal "%" or "_" is escaped).
// Nothing when a date literal does not name a day.
bool TranslateJetSql(const QString& jet, QString& sqlite);
// The LIKE pattern (escape character "\") that matches any text containing
// `text` literally: "%" + text with "%", "_" and "\" escaped + "%".
QString LikeContains(const QString& text);
// Replaces like(pattern, text[, escape]) on the connection with one that
// folds the case of every letter, not only of A..Z.
bool RegisterLikeFunction(sqlite3* db);
// Whether `text` matches the LIKE `pattern` (escape 0 for none), case-free.
bool LikeMatches(const QString& pattern, const QString& text, QChar escape);

}  // namespace mv
