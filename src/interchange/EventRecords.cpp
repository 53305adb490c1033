/*
 * Maps TBL1 events to EventRecord values and back. FromFields reads one row through any field
 * accessor, so the query rows of ReadEvents and the positioned Recordset of CurrentEvent share one
 * mapping; SetEventFields writes the same fields back.
 */
#include "interchange/EventRecords.h"

#include "storage/Database.h"
#include "storage/StoredForms.h"

namespace mv {

namespace {

// A table recordset hands days and times over as values, a query's rows as stored texts.
QDate DayOf(const QVariant& v) {
    // An unparsable stored day gives an invalid QDate, and an unparsable time gives midnight.
    return v.typeId() == QMetaType::QDate ? v.toDate() : ParseStoredDay(v.toString()).value_or(QDate());
}
QTime TimeOf(const QVariant& v) {
    return v.typeId() == QMetaType::QTime ? v.toTime() : ParseStoredTime(v.toString()).value_or(QTime(0, 0));
}

template <typename Fields>
EventRecord FromFields(const Fields& field) {
    EventRecord e;
    e.key = field(QStringLiteral("FLD1")).toInt();
    e.day = DayOf(field(QStringLiteral("FLD2")));
    e.text = field(QStringLiteral("FLD3")).toString();
    e.type = field(QStringLiteral("FLD4")).toInt();
    // A type code outside 0 to kReminderTypeCount-1 is read as 0, which SetEventFields treats as
    // no reminder.
    if (e.type < 0 || e.type >= kReminderTypeCount) e.type = 0;
    e.sound = field(QStringLiteral("FLD5")).toString();
    e.off = field(QStringLiteral("FLD6")).toInt() != 0;
    e.time = TimeOf(field(QStringLiteral("FLD7")));
    e.picture = field(QStringLiteral("FLD8")).toString();
    return e;
}

}  // namespace

bool EventRecord::SameAs(const EventRecord& o) const {
    return day == o.day && time == o.time && text == o.text && type == o.type && off == o.off && sound == o.sound &&
           picture == o.picture;
}

std::vector<EventRecord> ReadEvents(Database& db, const QDate& from, const QDate& to) {
    // "WHERE 1" lets each given bound append its own AND clause. The bounds are passed as stored
    // day texts, so the comparison runs on the stored form of FLD2.
    QString sql = QStringLiteral("SELECT FLD1, FLD2, FLD3, FLD4, FLD5, FLD6, FLD7, FLD8 FROM TBL1 WHERE 1");
    QVariantList values;
    if (from.isValid()) {
        sql += QStringLiteral(" AND FLD2 >= ?");
        values << StoredDayText(from);
    }
    if (to.isValid()) {
        sql += QStringLiteral(" AND FLD2 <= ?");
        values << StoredDayText(to);
    }
    sql += QStringLiteral(" ORDER BY FLD2, FLD1");
    std::vector<EventRecord> events;
    auto rows = db.OpenQuery(sql, values, dbOpenSnapshot);
    for (; rows && !rows->Eof(); rows->MoveNext())
        events.push_back(FromFields([&](const QString& f) { return rows->Field(f); }));
    return events;
}

EventRecord CurrentEvent(const Recordset& rs) {
    return FromFields([&](const QString& f) { return rs.Field(f); });
}

bool SetEventFields(Recordset& rs, const EventRecord& e) {
    const bool reminds = e.type != 0;  // a sound or picture without a reminder is never stored
    // The && chain stops at the first field that fails, leaving the later fields unset; FLD1 is
    // never written here.
    return rs.SetField(QStringLiteral("FLD2"), e.day) && rs.SetField(QStringLiteral("FLD3"), e.text) &&
           rs.SetField(QStringLiteral("FLD4"), e.type) &&
           rs.SetField(QStringLiteral("FLD5"), reminds ? MediaPathForStore(e.sound) : QString()) &&
           rs.SetField(QStringLiteral("FLD6"), e.off ? 1 : 0) && rs.SetField(QStringLiteral("FLD7"), e.time) &&
           rs.SetField(QStringLiteral("FLD8"), reminds ? MediaPathForStore(e.picture) : QString());
}

}  // namespace mv
