/*
 * Finds the row a typed search text points at, and extends the text to a whole word.
 * SearchRowsIndex scans in-memory rows after the current one and then from the top.
 * SearchSortedIndex narrows a sorted set by halving steps and then scans around its last probe.
 * All three read rows only through the RowText callback.
 */
#include "lists/MenuSearch.h"

#include <algorithm>
#include <cmath>

namespace mv {

qint32 SearchRowsIndex(const RowText& text, qint32 count, qint32 current, const QString& s) {
    if (count <= 0 || s.isEmpty()) return -1;
    const QString trimmed = s.trimmed();
    // Typing more letters of the row already shown keeps it, while a single character moves on to
    // the next match and so cycles through matches.
    if (trimmed.size() > 1 && current >= 0 && current < count &&
        text(current).startsWith(trimmed, Qt::CaseInsensitive))
        return current;
    for (qint32 i = current + 1; i < count; ++i)
        if (text(i).startsWith(s, Qt::CaseInsensitive)) return i;
    for (qint32 i = 0; i < count; ++i)
        if (text(i).startsWith(s, Qt::CaseInsensitive)) return i;
    return -1;
}

qint32 SearchSortedIndex(const RowText& upperText, qint32 count, const QString& upperSearch) {
    if (count <= 0 || upperSearch.isEmpty()) return -1;
    const auto probeAt = [count](double pos) {
        return static_cast<qint32>(std::clamp<qint64>(std::llround(pos), 0, count - 1));
    };
    // With 100 records the probes fall at 50, then 50 ± 25, ± 12.5 and so on, stopping once the
    // step is at most 1 or after 20 probes.
    double step = count / 2.0;
    double pos = step;  // the first probe is the middle record
    qint32 last = probeAt(pos);
    for (int probes = 0; probes < 20; ++probes) {
        last = probeAt(pos);
        const bool before = upperText(last).left(upperSearch.size()) < upperSearch;
        if (step <= 1) break;
        step /= 2;
        pos += before ? step : -step;
    }
    // The 10 records either side make up for rounding of the probe positions and for the first
    // match lying before the probe.
    const qint32 from = std::max<qint32>(0, last - 10);
    const qint32 to = std::min<qint32>(count - 1, last + 10);
    for (qint32 i = from; i <= to; ++i)
        if (upperText(i).startsWith(upperSearch)) return i;
    return -1;
}

QString CompleteWord(const QString& text, int searchLength) {
    // The position counts from 1, as the search text's length does.
    const qsizetype blank = text.indexOf(QChar(' '), std::max(0, searchLength - 1));
    return blank < 0 ? text + QChar(' ') : text.left(blank + 1);
}

}  // namespace mv
