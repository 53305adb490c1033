#pragma once
// The printed lists of the record list view, laid out on the page engine
// (printing/StdPrintProc.h) and shown in its preview: the events of a day,
// and any list as the view shows it (notes, visiting cards, the expense
// book's levels). Both go through one table print: a page head repeated on
// every page, the columns, a row a line, a new page where the next row would
// not fit.

#include <QDate>

namespace mv {

struct ListKind;
struct ListContext;

// The events of `day` not yet done, in the list's order, as a table of time,
// event and reminder type; then the preview.
void PrintDayEvents(const QDate& day);

// The list the context's list window shows, read in its order in one pass:
// the kind's title (with the range while one is chosen) at the head, the
// list's columns scaled onto the page, every row's cells as the list shows
// them and, for a kind with a total, the total as the last line; then the
// preview.
void PrintShownList(const ListKind& kind, const ListContext& c);

}  // namespace mv
