#pragma once
// The incremental search of a list, free of widgets and of the database:
// the row search of in-memory menus with its wrap-around, and the search of
// a record set sorted by its first column (a binary search of at most 20
// probes, then a scan of 10 records either side) with its word completion.
// MenuClass feeds them the texts of its rows.

#include <QString>
#include <functional>

namespace mv {

// The cell text of record i.
using RowText = std::function<QString(qint32 i)>;

// Menu rows: the record whose text begins with `s` (letter case ignored),
// looking from the row after `current` to the end and then from the top.
// A text of more than one character that the current row already begins
// with keeps the current row. -1 when no row matches.
qint32 SearchRowsIndex(const RowText& text, qint32 count, qint32 current, const QString& s);

// Records sorted by their first column: the first record whose upper-cased
// text begins with `upperSearch` (already upper-cased), found by at most 20
// probes that halve the step from the middle record, then a scan of 10
// records either side of the last probe. Texts compare by character code.
// -1 when none is found.
qint32 SearchSortedIndex(const RowText& upperText, qint32 count, const QString& upperSearch);

// Completes a search text that ends with a blank to the end of the current
// word of `text` (the current row's first column, trimmed): the text up to
// and including the first blank at or after the search text's length, or
// the whole text with a blank added when there is none.
QString CompleteWord(const QString& text, int searchLength);

}  // namespace mv
