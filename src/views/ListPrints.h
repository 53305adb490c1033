#pragma once
// The printed lists of the record list view, laid out on the page engine
// (printing/StdPrintProc.h) and shown in its preview: the events of a day.

#include <QDate>

namespace mv {

// The events of `day` not yet done, in the list's order, as a table of time,
// event and reminder type under a page head repeated on every page; then the
// preview.
void PrintDayEvents(const QDate& day);

}  // namespace mv
