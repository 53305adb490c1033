/*
 * Builds the agenda text: it reads the events dated within the run of days and, separately, the
 * reminders dated before it. Then, for each day, it lists the matches by time under a heading with
 * the date and weekday.
 */
#include "interchange/Agenda.h"

#include <QLocale>
#include <algorithm>

#include "interchange/EventRecords.h"
#include "storage/StoredForms.h"

namespace mv {

QString AgendaText(Database& db, const QDate& first, int days) {
    // With days 7 the run is first to first+6. A days of 0 or less puts last before first, so no
    // day is listed and the result is a lone line end.
    const QDate last = first.addDays(days - 1);
    // Those dated in the days, and every one that reminds again after its day.
    std::vector<EventRecord> dated = ReadEvents(db, first, last);
    std::vector<EventRecord> repeating;
    for (EventRecord& e : ReadEvents(db, {}, first.addDays(-1)))
        if (e.type >= 2 && !e.off) repeating.push_back(std::move(e));
    QStringList lines;
    for (QDate day = first; day <= last; day = day.addDays(1)) {
        std::vector<const EventRecord*> today;
        for (const EventRecord& e : dated)
            if (e.day == day) today.push_back(&e);
        for (const EventRecord& e : repeating)
            if (RemindsOn(e.type, e.day, day)) today.push_back(&e);
        // The sort is stable, so at equal times the dated events keep their record order and come
        // before the repeating ones.
        std::stable_sort(today.begin(), today.end(),
                         [](const EventRecord* a, const EventRecord* b) { return a->time < b->time; });
        // The C locale keeps the day names English whatever the system locale.
        lines << day.toString(Qt::ISODate) + u' ' + QLocale::c().dayName(day.dayOfWeek());
        if (today.empty()) lines << QStringLiteral("  (nothing)");
        for (const EventRecord* e : today) {
            QString line = QStringLiteral("  ") + e->time.toString(QStringLiteral("HH:mm")) + QStringLiteral("  ") +
                           e->text.section(u'\n', 0, 0).simplified();
            if (e->type != 0)
                line += QStringLiteral("  [") + ReminderTypeText(e->type) +
                        (e->off ? QStringLiteral(", off]") : QStringLiteral("]"));
            lines << line;
        }
    }
    return lines.join(u'\n') + u'\n';
}

}  // namespace mv
