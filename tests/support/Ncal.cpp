#include "support/Ncal.h"

#include <QProcess>
#include <QStringList>
#include <algorithm>

namespace mvtest {

namespace {

QStringList NcalLines(const QStringList& args) {
    QProcess ncal;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("LC_ALL", "C");
    ncal.setProcessEnvironment(env);
    ncal.start("ncal", args);
    if (!ncal.waitForFinished(30000)) return {};
    return QString::fromLocal8Bit(ncal.readAllStandardOutput()).split('\n');
}

void Advance(int& year, int& month) {
    if (++month > 12) {
        month = 1;
        ++year;
    }
}

}  // namespace

// Rows of three months, each 22 columns wide; a header line "Su Mo ..." then
// six week lines; a day sits in column c at 3 c.
NcalGrid NcalWeeksInRows(int firstYear, int months) {
    NcalGrid grid;
    const QStringList lines =
        NcalLines({"-b", "-h", "-d", QString("%1-01").arg(firstYear), "-A", QString::number(months - 1)});
    int year = firstYear, month = 1, left = months;
    for (int i = 0; i < lines.size(); ++i) {
        if (!lines[i].startsWith("Su Mo")) continue;
        const int inRow = std::min(3, left);
        for (int week = 0; week < 6 && i + 1 + week < lines.size(); ++week) {
            const QString& line = lines[i + 1 + week];
            int y = year, m = month;
            for (int b = 0; b < inRow; ++b, Advance(y, m))
                for (int c = 0; c < 7; ++c)
                    if (const int day = line.mid(b * 22 + c * 3, 2).trimmed().toInt()) grid[{y, m}][day] = {week, c};
        }
        for (int b = 0; b < inRow; ++b) Advance(year, month);
        left -= inRow;
    }
    return grid;
}

// Week days down the side ("Su" to "Sa"), weeks across; rows of four months,
// each 18 columns wide after the two letters of the day.
NcalGrid NcalWeeksInColumns(int firstYear, int months) {
    NcalGrid grid;
    const QStringList lines =
        NcalLines({"-S", "-h", "-d", QString("%1-01").arg(firstYear), "-A", QString::number(months - 1)});
    int year = firstYear, month = 1, left = months;
    for (int i = 0; i < lines.size(); ++i) {
        if (!lines[i].startsWith("Su ")) continue;
        const int inRow = std::min(4, left);
        for (int weekday = 0; weekday < 7 && i + weekday < lines.size(); ++weekday) {
            const QString& line = lines[i + weekday];
            int y = year, m = month;
            for (int b = 0; b < inRow; ++b, Advance(y, m))
                for (int w = 0; w < 6; ++w)
                    if (const int day = line.mid(2 + b * 18 + w * 3, 3).trimmed().toInt()) grid[{y, m}][day] = {weekday, w};
        }
        for (int b = 0; b < inRow; ++b) Advance(year, month);
        left -= inRow;
        i += 6;
    }
    return grid;
}

}  // namespace mvtest
