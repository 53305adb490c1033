#include "storage/RemindingEvents.h"

#include <algorithm>
#include <optional>

#include "storage/Database.h"
#include "storage/StoredForms.h"

namespace mv {

namespace {

// The condition on FLD2 (a valid day as the layer writes it) that RemindsOn
// gives for the type; ?2 is the day asked for, as stored.
QString DayCondition(int type) {
    const QString started = QStringLiteral("FLD2 <= ?2");
    const QString sameDayOfMonth = QStringLiteral(" AND substr(FLD2, 9, 2) = substr(?2, 9, 2)");
    const QString monthsApart = QStringLiteral(
        " AND (substr(?2, 1, 4) * 12 + substr(?2, 6, 2) - substr(FLD2, 1, 4) * 12 - substr(FLD2, 6, 2)) % ");
    switch (type) {
    case 1:  // Yes[On Time]
    case 5:  // On Date
        return QStringLiteral("FLD2 = ?2");
    case 2:  // Daily[On Time]
    case 3:  // Daily[On StartUp]
    case 4:  // Hourly
        return started;
    case 6:  // Weekly
        return started + QStringLiteral(" AND CAST(julianday(?2) - julianday(FLD2) AS INTEGER) % 7 = 0");
    case 7:  // Monthly
        return started + sameDayOfMonth;
    case 8:  // Quarterly
        return started + sameDayOfMonth + monthsApart + u'3' + QStringLiteral(" = 0");
    case 9:  // Half-Yearly
        return started + sameDayOfMonth + monthsApart + u'6' + QStringLiteral(" = 0");
    case 10:  // Yearly
        return started + QStringLiteral(" AND substr(FLD2, 6, 5) = substr(?2, 6, 5)");
    default:
        return {};
    }
}

bool TimeKind(int type) { return type == 1 || type == 2 || type == 4; }

}  // namespace

bool ReadRemindingEvents(Database* db, RemindingScan& scan, std::vector<RemindingEvent>& out, int stretch) {
    const int type = scan.type_;
    const QString days = DayCondition(type);
    if (!db || days.isEmpty() || !scan.day_.isValid()) return false;
    if (scan.done_) return true;
    const QString day = StoredDayText(scan.day_);
    // A stretch ends before the day of the entry `stretch` on, so a
    // day is never split; the kinds of one day are one seek.
    // Nothing: the stretch runs to the end.
    std::optional<QString> to;
    const auto dayOf = [&](const QString& sql, const QVariantList& values) {
        to.reset();
        return db->ForEachRow(sql, values, [&](const QVariantList& row) {
            to = row.value(0).toString();
            return false;
        });
    };
    if (type != 1 && type != 5) {
        if (!dayOf(QStringLiteral("SELECT FLD2 FROM TBL1 WHERE FLD4 = ? AND FLD2 >= ? ORDER BY FLD2 LIMIT 1 OFFSET ?"),
                   {type, scan.from_, std::max(1, stretch)}))
            return false;
        if (to == scan.from_ &&  // one day fills the stretch
            !dayOf(QStringLiteral("SELECT FLD2 FROM TBL1 WHERE FLD4 = ? AND FLD2 > ? ORDER BY FLD2 LIMIT 1"),
                   {type, scan.from_}))
            return false;
        if (to && *to > day) to.reset();  // no later day reminds
    }
    // time() reads "HH:MM:SS" and "HH:MM"; Null for anything else.
    const QString sql =
        QStringLiteral("SELECT FLD1, CAST(substr(time(FLD7), 1, 2) AS INTEGER) * 60 + "
                       "CAST(substr(time(FLD7), 4, 2) AS INTEGER) FROM TBL1 "
                       "WHERE FLD4 = ?1 AND FLD2 >= ?3 AND FLD6 IS NOT 1 AND date(FLD2) = FLD2 AND ") +
        days + (to ? QStringLiteral(" AND FLD2 < ?4") : QString()) +
        (TimeKind(type) ? QStringLiteral(" AND time(FLD7) IS NOT NULL") : QString());
    QVariantList values{type, day, scan.from_};
    if (to) values << *to;
    const bool ok = db->ForEachRow(sql, values, [&](const QVariantList& row) {
        const QVariant minute = row.value(1);
        out.push_back({row.value(0).toInt(), type, minute.isNull() ? -1 : minute.toInt()});
        return true;
    }, true);
    if (!ok) return false;
    scan.from_ = to.value_or(QString());
    scan.done_ = !to;
    return true;
}

}  // namespace mv
