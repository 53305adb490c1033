#pragma once
// Where `ncal` puts every day of a run of months: the reference that the
// month layouts of the calendar window and of the date picker are checked
// against.

#include <map>
#include <utility>

namespace mvtest {

// (year, month) -> day -> (row, column).
using NcalGrid = std::map<std::pair<int, int>, std::map<int, std::pair<int, int>>>;

// `ncal -b`, weeks in rows from January of `firstYear` on: (week row from 0,
// column 0 Sunday .. 6 Saturday).
NcalGrid NcalWeeksInRows(int firstYear, int months);
// `ncal -S`, week days in rows: (week day 0 Sunday .. 6 Saturday, week
// column from 0).
NcalGrid NcalWeeksInColumns(int firstYear, int months);

}  // namespace mvtest
