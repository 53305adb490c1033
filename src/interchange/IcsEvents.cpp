/*
 * Converts between stored events and iCalendar text through libical, and stores imported events in
 * the event database. On export, EventComponent builds each VEVENT, and its text is spliced into a
 * serialized empty calendar frame; ExportEventsIcs first gives each exported event a lasting UID.
 * On import, ParseIcs folds overlong lines, parses, and maps each VEVENT through ReadEvent,
 * ReadStart, NearestKind and ReadAttachment, collecting what an event cannot hold as notes.
 * StoreIcsEvents then matches UIDs to stored keys inside one transaction. Component owns each
 * libical tree and frees it with icalcomponent_free.
 */
#include "interchange/IcsEvents.h"

#include <QCryptographicHash>
#include <QFile>
#include <QMimeDatabase>
#include <QTimeZone>
#include <QUrl>
#include <QUuid>
#include <libical/ical.h>
#include <algorithm>
#include <memory>

#include "base/AppState.h"
#include "base/Clock.h"
#include "interchange/CardImport.h"
#include "storage/Database.h"
#include "storage/EventUids.h"
#include "storage/StoredForms.h"
#include "storage/TBLProc.h"

namespace mv {

namespace {

// These own names are written on export and looked up again on import, so an event exported here
// comes back with the same kind, whole-day time and media roles.
constexpr char kReminderProperty[] = "X-MURVANE-REMINDER";
// The reminder time of an event of a whole day (a kind that reminds at start-up).
constexpr char kTimeProperty[] = "X-MURVANE-TIME";
constexpr char kMediaParameter[] = "X-MURVANE-MEDIA";
// A calendar file larger than this is no one's calendar.
constexpr qint64 kLargestFile = qint64(1) << 30;
// StoreIcsEvents calls the progress callback before records 0, 500, 1000 and so on, then once more
// with the total.
constexpr qint64 kProgressEvery = 500;
// libical reads a line of megabytes in time that grows with its square;
// folded, the same value is read at once.
constexpr qsizetype kLongestLine = 4096;

// The recurrence of each reminder kind, by type code; NO_RECURRENCE for none.
struct KindRule {
    icalrecurrencetype_frequency freq;
    int interval;
};
// Indexed directly by EventRecord::type, so a type must lie in 0 to kReminderTypeCount - 1;
// EventComponent and the own-kind check in ReadEvent both index it. NearestKind calls a rule exact
// only when both frequency and interval match the entry it picks.
constexpr KindRule kKindRules[kReminderTypeCount] = {
    {ICAL_NO_RECURRENCE, 0},      {ICAL_NO_RECURRENCE, 0},     {ICAL_DAILY_RECURRENCE, 1},
    {ICAL_DAILY_RECURRENCE, 1},   {ICAL_HOURLY_RECURRENCE, 1}, {ICAL_NO_RECURRENCE, 0},
    {ICAL_WEEKLY_RECURRENCE, 1},  {ICAL_MONTHLY_RECURRENCE, 1}, {ICAL_MONTHLY_RECURRENCE, 3},
    {ICAL_MONTHLY_RECURRENCE, 6}, {ICAL_YEARLY_RECURRENCE, 1}};

// Deleter for Component, so each tree built or parsed here is freed once, when its owning pointer
// goes out of scope.
struct ComponentFree {
    void operator()(icalcomponent* c) const { icalcomponent_free(c); }
};
using Component = std::unique_ptr<icalcomponent, ComponentFree>;

// Type codes whose reminder fires at a set time; they get a timed DTSTART, every other code a
// whole-day DATE.
bool TimeKind(int type) { return type == 1 || type == 2 || type == 4; }

// A text as a calendar carries it: lines end in a line feed, no other
// control character but the tab.
QString CleanText(QString text) {
    // The CR LF pair is replaced first, so it becomes one line feed; replacing lone CR first would
    // turn each pair into two line feeds.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(u'\r', u'\n');
    text.removeIf([](QChar c) { return c.category() == QChar::Other_Control && c != u'\n' && c != u'\t'; });
    return text;
}

// A null libical string becomes an empty QString, so callers need no null checks.
QString Text(const char* utf8) { return utf8 ? QString::fromUtf8(utf8) : QString(); }

// The _r variant hands over a buffer of its own, which is freed with icalmemory_free_buffer once
// copied into the QByteArray.
QByteArray Serialized(icalcomponent* c) {
    char* text = icalcomponent_as_ical_string_r(c);
    QByteArray bytes(text);
    icalmemory_free_buffer(text);
    return bytes;
}

// Seconds are always zero, matching the minute precision of stored times.
icaltimetype LocalTime(const QDate& day, const QTime& time) {
    icaltimetype t = icaltime_null_time();
    t.year = day.year();
    t.month = day.month();
    t.day = day.day();
    t.hour = time.hour();
    t.minute = time.minute();
    t.second = 0;
    return t;  // no zone: a floating time, the same wall-clock time wherever it is read
}

// Adds an X- property with the given name and a UTF-8 value.
void AddX(icalcomponent* c, const char* name, const QString& value) {
    icalproperty* p = icalproperty_new_x(value.toUtf8().constData());
    icalproperty_set_x_name(p, name);
    icalcomponent_add_property(c, p);
}

// An ATTACH by file URI, with FMTTYPE guessed from the file name's extension alone, plus the own
// role parameter. The role lets ReadAttachment tell sound from picture even when the MIME type
// says neither. The local attach reference is dropped once the property is made.
icalproperty* Attachment(const QString& path, const char* role) {
    const QByteArray url = QUrl::fromLocalFile(path).toEncoded();
    icalattach* attach = icalattach_new_from_url(url.constData());
    icalproperty* p = icalproperty_new_attach(attach);
    icalattach_unref(attach);
    // Static, so one MIME database serves every call.
    static const QMimeDatabase mimes;
    const QString mime = mimes.mimeTypeForFile(path, QMimeDatabase::MatchExtension).name();
    icalproperty_add_parameter(p, icalparameter_new_fmttype(mime.toUtf8().constData()));
    icalparameter* x = icalparameter_new_x(role);
    icalparameter_set_xname(x, kMediaParameter);
    icalproperty_add_parameter(p, x);
    return p;
}

// Builds one VEVENT. An event of type 0 gets only its start, text and kind. A switched-off event
// also gets its attachments but no VALARM, and the missing alarm is how ReadEvent recognises it as
// off.
Component EventComponent(const EventRecord& e, const QString& uid, const icaltimetype& stamp) {
    Component ev(icalcomponent_new_vevent());
    icalcomponent* c = ev.get();
    icalcomponent_add_property(c, icalproperty_new_uid(uid.toUtf8().constData()));
    icalcomponent_add_property(c, icalproperty_new_dtstamp(stamp));
    // The kinds that remind at a time are at that time; the others remind
    // when the program starts on the day, so they take the whole day.
    if (TimeKind(e.type)) {
        icalcomponent_add_property(c, icalproperty_new_dtstart(LocalTime(e.day, e.time)));
    } else {
        icaltimetype day = icaltime_null_date();
        day.year = e.day.year();
        day.month = e.day.month();
        day.day = e.day.day();
        icalcomponent_add_property(c, icalproperty_new_dtstart(day));
        // A whole-day DTSTART loses the stored time, so it travels as HH:mm in the own property
        // and ReadEvent restores it.
        AddX(c, kTimeProperty, e.time.toString(QStringLiteral("HH:mm")));
    }
    const QString text = CleanText(e.text);
    // The first line becomes SUMMARY; DESCRIPTION carries the whole text, first line included,
    // only when there is more. For a text "Dentist", a line break, "Bring card", SUMMARY is
    // "Dentist" and DESCRIPTION both lines; ReadEvent sees the description start with the summary
    // and takes it alone.
    const QString summary = text.section(u'\n', 0, 0);
    icalcomponent_add_property(c, icalproperty_new_summary(summary.toUtf8().constData()));
    if (text != summary) icalcomponent_add_property(c, icalproperty_new_description(text.toUtf8().constData()));
    const KindRule rule = kKindRules[e.type];
    if (rule.freq != ICAL_NO_RECURRENCE) {
        icalrecurrencetype r;
        // Clearing leaves every BY part, the count and the end unset, so the rule is only FREQ and
        // INTERVAL, and NearestKind reads it back as exact.
        icalrecurrencetype_clear(&r);
        r.freq = rule.freq;
        r.interval = static_cast<short>(rule.interval);
        icalcomponent_add_property(c, icalproperty_new_rrule(r));
    }
    // Written for every type, 0 included, because several types share one rule (two daily ones,
    // several with none), and only this value tells them apart on import.
    AddX(c, kReminderProperty, ReminderTypeText(e.type));
    if (e.type == 0) return ev;  // no reminder: no sound, no picture, no alarm
    if (!e.sound.isEmpty()) icalcomponent_add_property(c, Attachment(e.sound, "SOUND"));
    if (!e.picture.isEmpty()) icalcomponent_add_property(c, Attachment(e.picture, "PICTURE"));
    if (e.off) return ev;
    // A zero-duration trigger fires the alarm at the start; ReadEvent quotes any other trigger.
    // With a sound, the alarm plays it; without one, it displays the first line.
    icalcomponent* alarm = icalcomponent_new_valarm();
    icaltriggertype trigger;
    trigger.time = icaltime_null_time();
    trigger.duration = icaldurationtype_null_duration();
    if (e.sound.isEmpty()) {
        icalcomponent_add_property(alarm, icalproperty_new_action(ICAL_ACTION_DISPLAY));
        icalcomponent_add_property(alarm, icalproperty_new_description(summary.toUtf8().constData()));
    } else {
        icalcomponent_add_property(alarm, icalproperty_new_action(ICAL_ACTION_AUDIO));
        // The sound is attached both to the event and to the alarm; on import the first one found
        // fills the field and the second is ignored.
        icalcomponent_add_property(alarm, Attachment(e.sound, "SOUND"));
    }
    icalcomponent_add_property(alarm, icalproperty_new_trigger(trigger));
    icalcomponent_add_component(c, alarm);
    return ev;
}

// ---- Reading ----

// Folds every line longer than kLongestLine (a fold may fall anywhere: the
// reader joins the octets again).
QByteArray FoldLongLines(const QByteArray& text) {
    // The copy in out starts only at the first long line, taking everything before it. A text
    // without long lines is returned as it is.
    QByteArray out;
    bool folded = false;
    qsizetype from = 0;
    while (from < text.size()) {
        qsizetype end = text.indexOf('\n', from);
        // end is one past the line feed, or the text's end for a last line without one. The limit
        // is checked on the line together with its ending.
        end = end < 0 ? text.size() : end + 1;
        if (end - from <= kLongestLine) {
            if (folded) out.append(text.constData() + from, end - from);
        } else {
            if (!folded) out = text.left(from);
            folded = true;
            // The line's end stays whole.
            qsizetype content = end;
            while (content > from && (text[content - 1] == '\n' || text[content - 1] == '\r')) --content;
            // Chunks of kLongestLine octets, each after the first preceded by CR LF and a space,
            // which the reader removes when unfolding. A 10000-octet line becomes chunks of 4096,
            // 4096 and 1808 with two folds.
            for (qsizetype at = from; at < content; at += kLongestLine) {
                if (at > from) out += "\r\n ";
                out.append(text.constData() + at, std::min(kLongestLine, content - at));
            }
            // The line's own ending, CR LF or LF alone, follows the last chunk.
            out.append(text.constData() + content, end - content);
        }
        from = end;
    }
    return folded ? out : text;
}

// libical ends each BY array with ICAL_RECURRENCE_ARRAY_MAX, so the marker in slot 0 means the
// part is absent. Just means the part holds exactly one value.
bool Empty(const short* by) { return by[0] == ICAL_RECURRENCE_ARRAY_MAX; }
bool Just(const short* by, int value) { return by[0] == value && by[1] == ICAL_RECURRENCE_ARRAY_MAX; }

// The reminder kind nearest to the rule, and whether it is the rule exactly.
int NearestKind(const icalrecurrencetype& r, const QDate& start, bool timed, bool* exact) {
    // An unset interval of 0 counts as 1.
    const int interval = r.interval < 1 ? 1 : r.interval;
    // These BY parts have no kind to carry them, so any of them makes the rule inexact whatever
    // its frequency.
    bool byOk = Empty(r.by_second) && Empty(r.by_minute) && Empty(r.by_hour) && Empty(r.by_year_day) &&
                Empty(r.by_week_no) && Empty(r.by_set_pos);
    // A BY part that only repeats what the start day says changes nothing.
    // libical counts the days of the week from Sunday as 1; a BYDAY of one plain day.
    const bool day = Empty(r.by_day) ||
                     (r.freq == ICAL_WEEKLY_RECURRENCE && r.by_day[1] == ICAL_RECURRENCE_ARRAY_MAX &&
                      icalrecurrencetype_day_position(r.by_day[0]) == 0 &&
                      icalrecurrencetype_day_day_of_week(r.by_day[0]) == start.dayOfWeek() % 7 + 1);
    // Qt numbers Monday 1 to Sunday 7, so dayOfWeek() % 7 + 1 above gives Sunday 1 and Monday 2,
    // as libical counts. A month day, like the weekday, is accepted only when it equals the
    // start's own.
    const bool monthDay = Empty(r.by_month_day) ||
                          ((r.freq == ICAL_MONTHLY_RECURRENCE || r.freq == ICAL_YEARLY_RECURRENCE) &&
                           Just(r.by_month_day, start.day()));
    // BYMONTH is accepted only for a yearly rule naming the start's own month.
    const bool month = Empty(r.by_month) || (r.freq == ICAL_YEARLY_RECURRENCE && Just(r.by_month, start.month()));
    // A count, an end or an RSCALE limits or changes the repetition, which no kind keeps, so any
    // of them makes the rule inexact.
    byOk = byOk && day && monthDay && month && r.count == 0 && icaltime_is_null_time(r.until) && !r.rscale;
    int kind = 0;
    switch (r.freq) {
    case ICAL_SECONDLY_RECURRENCE:
    case ICAL_MINUTELY_RECURRENCE:
        // Finer than hourly: mapped to the hourly kind but never exact.
        byOk = false;
        kind = 4;
        break;
    case ICAL_HOURLY_RECURRENCE: kind = 4; break;
    case ICAL_DAILY_RECURRENCE: kind = timed ? 2 : 3; break;
    case ICAL_WEEKLY_RECURRENCE: kind = 6; break;
    // Monthly intervals of 1 to 2 give kind 7, 3 to 4 give 8, 5 to 11 give 9, and 12 or more the
    // yearly kind 10. An interval of 2 picks 7 but is not exact, since entry 7 has interval 1. An
    // interval of 12 picks 10 but is not exact, since entry 10 is yearly.
    case ICAL_MONTHLY_RECURRENCE: kind = interval >= 12 ? 10 : interval >= 5 ? 9 : interval >= 3 ? 8 : 7; break;
    case ICAL_YEARLY_RECURRENCE: kind = 10; break;
    // No frequency, or an unknown one, falls back to a daily kind and is never exact.
    default: kind = timed ? 2 : 3; byOk = false; break;
    }
    *exact = byOk && interval == kKindRules[kind].interval &&
             (r.freq == kKindRules[kind].freq);
    return kind;
}

// The property as iCalendar text, for quoting in a note. Trimming drops the trailing line end, and
// removing folds keeps the note on one line.
QString PropertyText(icalproperty* p) {
    char* text = icalproperty_as_ical_string_r(p);
    QString s = QString::fromUtf8(text).trimmed();
    icalmemory_free_buffer(text);
    s.remove(QStringLiteral("\r\n "));  // unfolded
    return s;
}

// X- names compare without regard to case; the first match wins.
QString XValue(icalcomponent* c, const char* name) {
    for (icalproperty* p = icalcomponent_get_first_property(c, ICAL_X_PROPERTY); p;
         p = icalcomponent_get_next_property(c, ICAL_X_PROPERTY))
        if (qstricmp(icalproperty_get_x_name(p), name) == 0) return Text(icalproperty_get_x(p));
    return QString();
}

// Without xname, the first parameter of the kind gives its value; with xname, only an X- parameter
// of that name counts.
QString ParameterText(icalproperty* p, icalparameter_kind kind, const char* xname = nullptr) {
    for (icalparameter* a = icalproperty_get_first_parameter(p, kind); a;
         a = icalproperty_get_next_parameter(p, kind)) {
        if (!xname) return Text(icalparameter_get_xvalue(a) ? icalparameter_get_xvalue(a) : nullptr);
        if (qstricmp(icalparameter_get_xname(a), xname) == 0) return Text(icalparameter_get_xvalue(a));
    }
    return QString();
}

// A sound or picture attached by a file URI; anything else is noted.
void ReadAttachment(icalproperty* p, bool inAlarm, EventRecord& e, QStringList& kept) {
    icalattach* attach = icalproperty_get_attach(p);
    if (!attach) return;
    // An attachment held inside the file is not kept, only noted.
    if (!icalattach_get_is_url(attach)) {
        kept << QStringLiteral("[Attachment Inside The File Left Out]");
        return;
    }
    const QString url = Text(icalattach_get_url(attach));
    const QUrl u(url);
    if (!u.isLocalFile()) {
        kept << QStringLiteral("[Attachment: %1]").arg(url);
        return;
    }
    const QString role = ParameterText(p, ICAL_X_PARAMETER, kMediaParameter).toUpper();
    icalparameter* fmt = icalproperty_get_first_parameter(p, ICAL_FMTTYPE_PARAMETER);
    const QString mime = fmt ? Text(icalparameter_get_fmttype(fmt)) : QString();
    // The own role parameter decides first. Without it, an attachment inside an alarm or of an
    // audio type is a sound, and one of an image type is a picture. Only the first sound and the
    // first picture fill their fields: a later one of a filled kind is dropped without a note, and
    // any other attachment is noted by its URL.
    const bool sound = role == u"SOUND" || (role.isEmpty() && (inAlarm || mime.startsWith(u"audio/")));
    const bool picture = role == u"PICTURE" || (role.isEmpty() && mime.startsWith(u"image/"));
    QString& field = sound ? e.sound : e.picture;
    if ((sound || picture) && field.isEmpty()) field = MediaPathForStore(u.toLocalFile());
    else if (!sound && !picture) kept << QStringLiteral("[Attachment: %1]").arg(url);
}

// The event's day and time in the local time of this computer.
bool ReadStart(icalcomponent* ev, EventRecord& e, bool& timed, QStringList& kept) {
    // A DTSTART that is missing, null, invalid or names an impossible date makes the event
    // unreadable, and ReadEvent skips it.
    icalproperty* p = icalcomponent_get_first_property(ev, ICAL_DTSTART_PROPERTY);
    if (!p) return false;
    icaltimetype t = icalcomponent_get_dtstart(ev);
    if (icaltime_is_null_time(t) || !icaltime_is_valid_time(t)) return false;
    const QDate day(t.year, t.month, t.day);
    if (!day.isValid()) return false;
    // A DATE value gives the day alone, at midnight for now; ReadEvent may take the time from the
    // own property.
    timed = !t.is_date;
    if (!timed) {
        e.day = day;
        e.time = QTime(0, 0);
        return true;
    }
    QDateTime at(day, QTime(t.hour, t.minute, t.second));
    const QString tzid = ParameterText(p, ICAL_TZID_PARAMETER);
    // Four cases, in this order. A UTC time is converted to local time. A time whose zone libical
    // resolved is converted through UTC. A TZID that libical could not resolve is looked up by Qt
    // and converted, or kept as written with a note. A floating time is taken as written.
    if (icaltime_is_utc(t)) {
        at = QDateTime(day, at.time(), QTimeZone::utc()).toLocalTime();
    } else if (t.zone) {
        const icaltimetype utc = icaltime_convert_to_zone(t, icaltimezone_get_utc_timezone());
        at = QDateTime(QDate(utc.year, utc.month, utc.day), QTime(utc.hour, utc.minute, utc.second), QTimeZone::utc())
                 .toLocalTime();
    } else if (!tzid.isEmpty()) {
        const QTimeZone zone(tzid.toUtf8());
        if (zone.isValid()) at = QDateTime(day, at.time(), zone).toLocalTime();
        else kept << QStringLiteral("[Time Zone %1 Not Known Here: Time As Written]").arg(tzid);
    }
    e.day = at.date();
    // Seconds are dropped, since stored times hold minutes.
    e.time = QTime(at.time().hour(), at.time().minute());
    return true;
}

// One VEVENT; false (with the reason) when it cannot be an event.
bool ReadEvent(icalcomponent* ev, IcsEvent& out, QString& why, QStringList& noteLines) {
    EventRecord& e = out.event;
    // A UID is a name, not a text: control characters in it would not come back
    // the same from a file we write, so the same file always drops them.
    out.uid = Text(icalcomponent_get_uid(ev));
    out.uid = out.uid.removeIf([](QChar c) { return c.category() == QChar::Other_Control; }).trimmed();
    // Checked before the start and text are read, so such an occurrence is skipped even without a
    // start, and its label carries no text.
    if (icalcomponent_get_first_property(ev, ICAL_RECURRENCEID_PROPERTY)) {
        why = QStringLiteral("A Changed Occurrence Of A Repeating Event Is Not Kept");
        return false;
    }
    QStringList kept;  // what the event cannot hold, written at the end of its description
    bool timed = true;
    if (!ReadStart(ev, e, timed, kept)) {
        why = QStringLiteral("No Start Day");
        return false;
    }
    const QString summary = CleanText(Text(icalcomponent_get_summary(ev)));
    const QString description = CleanText(Text(icalcomponent_get_description(ev)));
    // A description that starts with the summary, as export writes it, stands alone; otherwise the
    // summary becomes the first line. An empty description leaves the summary alone.
    e.text = description.isEmpty()             ? summary
             : description.startsWith(summary) ? description
                                               : summary + u'\n' + description;
    if (!timed) {
        // Only a whole-day event takes the own time; a missing or invalid value keeps midnight.
        const QTime own = QTime::fromString(XValue(ev, kTimeProperty), QStringLiteral("HH:mm"));
        if (own.isValid()) e.time = own;
    }
    icalcomponent* firstAlarm = icalcomponent_get_first_component(ev, ICAL_VALARM_COMPONENT);
    const bool alarm = firstAlarm != nullptr;
    // The reminder comes at the event's time: an alarm before or after it is written down.
    if (icalproperty* trigger = alarm ? icalcomponent_get_first_property(firstAlarm, ICAL_TRIGGER_PROPERTY) : nullptr) {
        const icaltriggertype t = icalproperty_get_trigger(trigger);
        // Only the first VALARM's trigger is checked; any trigger other than zero is quoted in the
        // text.
        if (!icaltime_is_null_time(t.time) || !icaldurationtype_is_null_duration(t.duration))
            kept << QStringLiteral("[Alarm: %1]").arg(PropertyText(trigger));
    }
    icalproperty* rrule = icalcomponent_get_first_property(ev, ICAL_RRULE_PROPERTY);
    bool exact = true;
    if (rrule) {
        const icalrecurrencetype r = icalproperty_get_rrule(rrule);
        // The kind comes from the first RRULE and the start day; any further RRULEs are only
        // quoted.
        e.type = NearestKind(r, e.day, timed, &exact);
        if (!exact) kept << QStringLiteral("[Repeats: %1]").arg(PropertyText(rrule));
        for (icalproperty* more = icalcomponent_get_next_property(ev, ICAL_RRULE_PROPERTY); more;
             more = icalcomponent_get_next_property(ev, ICAL_RRULE_PROPERTY))
            kept << QStringLiteral("[Repeats: %1]").arg(PropertyText(more));
    } else {
        // Without a rule, a timed event with an alarm becomes 1, a whole-day one with an alarm 5,
        // and an event with no alarm 0.
        e.type = alarm ? (timed ? 1 : 5) : 0;
    }
    // Exception and extra dates or rules cannot be kept, so each one is quoted.
    for (const icalproperty_kind kind : {ICAL_EXDATE_PROPERTY, ICAL_RDATE_PROPERTY, ICAL_EXRULE_PROPERTY})
        for (icalproperty* p = icalcomponent_get_first_property(ev, kind); p;
             p = icalcomponent_get_next_property(ev, kind))
            kept << QStringLiteral("[%1]").arg(PropertyText(p));
    // Our own files say which of the kinds that share a rule it is.
    const QString ownKind = XValue(ev, kReminderProperty);
    // The own kind replaces the mapped one only when the rule was exact and both share frequency
    // and interval, so an edited rule is not overridden. For example, a value of No on a timed
    // event with an alarm and no rule turns type 1 into 0, since neither has a recurrence.
    const int own = ReminderTypeCode(ownKind);
    if ((own != 0 || ownKind == u"No") && kKindRules[own].freq == kKindRules[e.type].freq &&
        kKindRules[own].interval == kKindRules[e.type].interval && exact)
        e.type = own;
    // A repetition without an alarm is a reminder switched off.
    e.off = e.type != 0 && !alarm;
    // Event-level attachments come first, then those of every alarm. Since a filled field stays as
    // it is, an event-level sound wins over one in an alarm.
    for (icalproperty* p = icalcomponent_get_first_property(ev, ICAL_ATTACH_PROPERTY); p;
         p = icalcomponent_get_next_property(ev, ICAL_ATTACH_PROPERTY))
        ReadAttachment(p, false, e, kept);
    for (icalcomponent* a = icalcomponent_get_first_component(ev, ICAL_VALARM_COMPONENT); a;
         a = icalcomponent_get_next_component(ev, ICAL_VALARM_COMPONENT))
        for (icalproperty* p = icalcomponent_get_first_property(a, ICAL_ATTACH_PROPERTY); p;
             p = icalcomponent_get_next_property(a, ICAL_ATTACH_PROPERTY))
            ReadAttachment(p, true, e, kept);
    // Each note goes on its own line at the end of the text and into the report's notes.
    if (!kept.isEmpty()) {
        e.text += (e.text.isEmpty() ? QString() : QStringLiteral("\n")) + kept.join(u'\n');
        noteLines << kept;
    }
    // The cut comes after the notes are appended, so notes can be cut from the text while still
    // being reported.
    if (e.text.size() > kEventTextLength) {
        e.text = LeftCharacters(e.text, kEventTextLength);
        noteLines << QStringLiteral("Description Cut To %1 Characters").arg(kEventTextLength);
    }
    return true;
}

// Names an event in report notes by its position among all VEVENTs, skipped ones included, with up
// to 40 characters of its first line. An event skipped before its text was read is just "Event 3".
QString Label(const IcsEvent& e, qint64 number) {
    const QString name = e.event.text.section(u'\n', 0, 0).left(40);
    return QStringLiteral("Event %1%2").arg(number).arg(name.isEmpty() ? QString() : QStringLiteral(" (%1)").arg(name));
}

}  // namespace

QByteArray EventsToIcs(const std::vector<EventRecord>& events, const QHash<qint32, QString>& uids,
                       const QDateTime& stamp) {
    // The calendar's VERSION, PRODID and CALSCALE properties.
    Component cal(icalcomponent_new_vcalendar());
    icalcomponent_add_property(cal.get(), icalproperty_new_version("2.0"));
    icalcomponent_add_property(cal.get(), icalproperty_new_prodid("-//Tolvenmark//Murvane " MURVANE_VERSION "//EN"));
    icalcomponent_add_property(cal.get(), icalproperty_new_calscale("GREGORIAN"));
    // The calendar's frame, then one event at a time: a large book never
    // stands in memory twice.
    const QByteArray frame = Serialized(cal.get());
    // The frame is split before END:VCALENDAR, and each event's text is inserted there in turn.
    const qsizetype end = frame.lastIndexOf("END:VCALENDAR");
    QByteArray out = frame.left(end);
    // DTSTAMP is the export moment in UTC, the same for every event.
    const icaltimetype at =
        icaltime_from_timet_with_zone(stamp.toSecsSinceEpoch(), 0, icaltimezone_get_utc_timezone());
    // A key missing from uids gives an empty UID; ExportEventsIcs gives every event one before
    // calling here.
    for (const EventRecord& e : events) out += Serialized(EventComponent(e, uids.value(e.key), at).get());
    out += frame.mid(end);
    if (!out.endsWith("\r\n")) out += "\r\n";
    return out;
}

bool ParseIcs(const QByteArray& bytes, std::vector<IcsEvent>& events, ExchangeReport& report) {
    report.importing = true;
    // A three-byte prefix, when present, is dropped before the checks.
    QByteArray text = bytes.startsWith("\xEF\xBB\xBF") ? bytes.mid(3) : bytes;
    const QByteArray trimmed = text.trimmed();
    // A NUL byte would end the C string handed to libical early, so such a text is refused.
    if (text.contains('\0') || !trimmed.toUpper().startsWith("BEGIN:VCALENDAR")) {
        report.failure = QStringLiteral("This Is Not An iCalendar File.\nNo Event Was Changed.");
        return false;
    }
    // Checking the end gives a cut-off file its own message instead of a partial import.
    if (!trimmed.toUpper().endsWith("END:VCALENDAR")) {
        report.failure = QStringLiteral("The File Is Cut Off: It Does Not End With END:VCALENDAR.\nNo Event Was Changed.");
        return false;
    }
    // libical errors are made not fatal, so a malformed part does not abort the program.
    icalerror_set_errors_are_fatal(0);
    // Long lines are folded first to keep libical's line reading fast.
    Component root(icalparser_parse_string(FoldLongLines(text).constData()));
    if (!root) {
        report.failure = QStringLiteral("This Is Not An iCalendar File.\nNo Event Was Changed.");
        return false;
    }
    std::vector<icalcomponent*> calendars;
    // The root is either a calendar itself or holds several calendars; the events of each are
    // read.
    if (icalcomponent_isa(root.get()) == ICAL_VCALENDAR_COMPONENT) calendars.push_back(root.get());
    for (icalcomponent* c = icalcomponent_get_first_component(root.get(), ICAL_VCALENDAR_COMPONENT); c;
         c = icalcomponent_get_next_component(root.get(), ICAL_VCALENDAR_COMPONENT))
        calendars.push_back(c);
    qint64 number = 0;
    for (icalcomponent* cal : calendars) {
        for (icalcomponent* ev = icalcomponent_get_first_component(cal, ICAL_VEVENT_COMPONENT); ev;
             ev = icalcomponent_get_next_component(cal, ICAL_VEVENT_COMPONENT)) {
            // Counted before reading, so skipped events keep their place in the numbering.
            ++number;
            IcsEvent e;
            QString why;
            QStringList notes;
            if (!ReadEvent(ev, e, why, notes)) {
                ++report.skipped;
                report.Note(QStringLiteral("%1 Skipped: %2").arg(Label(e, number), why));
                continue;
            }
            for (const QString& n : notes) report.Note(QStringLiteral("%1: %2").arg(Label(e, number), n));
            events.push_back(std::move(e));
        }
    }
    return true;
}

void StoreIcsEvents(Database& db, const std::vector<IcsEvent>& events, ExchangeReport& report,
                    const ExchangeProgress& progress) {
    report.importing = true;
    // Events live in TBL1, keyed by FLD1.
    auto table = db.OpenRecordset(QStringLiteral("TBL1"));
    // Undoes everything: cancels a pending edit, rolls back and clears this store's counts. The
    // skipped count and the parse's notes stay.
    auto fail = [&](const QString& why) {
        if (table) table->CancelUpdate();
        db.Rollback();
        report.added = report.updated = report.unchanged = 0;
        report.failure = why + QStringLiteral("\nNo Event Was Changed.");
    };
    // No transaction has begun here, so there is nothing to roll back.
    if (!table || !db.BeginTrans()) {
        report.failure = QStringLiteral("Could Not Open The Events.\nNo Event Was Changed.");
        return;
    }
    if (!EnsureEventUidTable(db)) return fail(QStringLiteral("Could Not Store The Events."));
    QHash<QString, qint32> keyOf;
    const QHash<qint32, QString> uids = StoredEventUids(db);
    // The stored UIDs inverted, UID to key, for looking up the file's UIDs.
    for (auto it = uids.begin(); it != uids.end(); ++it) keyOf.insert(it.value(), it.key());
    table->SetIndex(QStringLiteral("FLD1"));
    table->MoveLast();
    // New keys continue after the highest key by the FLD1 index, or start at 1 in an empty table.
    qint32 nextKey = table->Eof() ? 1 : FieldAsLong(table.get(), QStringLiteral("FLD1")) + 1;
    const qint64 total = static_cast<qint64>(events.size());
    for (qint64 at = 0; at < total; ++at) {
        if (progress && at % kProgressEvery == 0 && !progress(at, total))
            return fail(QStringLiteral("Import Cancelled."));
        // The hash fallback gives the same UID for the same day, time and text, so importing the
        // same UID-less file again finds its events unchanged.
        const IcsEvent& in = events[static_cast<size_t>(at)];
        // An event without a UID is known by what it says.
        const QString uid = !in.uid.isEmpty() ? in.uid
                                              : QStringLiteral("murvane-") +
                                                    QString::fromLatin1(QCryptographicHash::hash(
                                                        (StoredDayText(in.event.day) + StoredTimeText(in.event.time) +
                                                         in.event.text).toUtf8(),
                                                        QCryptographicHash::Sha1).toHex());
        const qint32 key = keyOf.value(uid, 0);
        if (key != 0) table->Seek(QStringLiteral("="), key);
        // A UID whose event no longer exists falls through and adds a new event under a new key.
        if (key != 0 && !table->NoMatch()) {
            // An equal event is counted but not written.
            if (CurrentEvent(*table).SameAs(in.event)) {
                ++report.unchanged;
                continue;
            }
            if (!table->Edit() || !SetEventFields(*table, in.event) || !table->Update())
                return fail(QStringLiteral("Could Not Store The Events."));
            ++report.updated;
            continue;
        }
        if (!table->AddNew() || !table->SetField(QStringLiteral("FLD1"), nextKey) ||
            !SetEventFields(*table, in.event) || !table->Update() || !StoreEventUid(db, nextKey, uid))
            return fail(QStringLiteral("Could Not Store The Events."));
        // Recording the new key makes a later VEVENT with the same UID in this file update or
        // match this event instead of adding another.
        keyOf.insert(uid, nextKey++);
        ++report.added;
    }
    // The last progress call reports the total, and a cancel there still rolls back everything.
    if (progress && !progress(total, total)) return fail(QStringLiteral("Import Cancelled."));
    if (!db.CommitTrans()) return fail(QStringLiteral("Could Not Store The Events."));
}

ExchangeReport ExportEventsIcs(const QString& path, const QDate& from, const QDate& to) {
    ExchangeReport report;
    auto db = OpenEventDatabase();
    if (!db) {
        report.failure = QStringLiteral("Could Not Open The Events.");
        return report;
    }
    const std::vector<EventRecord> events = ReadEvents(*db, from, to);
    // Events that already have UIDs keep them.
    QHash<qint32, QString> uids = StoredEventUids(*db);
    // An event goes out with the same UID every time: one it lacks is made now and kept.
    bool kept = db->BeginTrans() && EnsureEventUidTable(*db);
    // After a failed store, later events are passed over and the transaction is rolled back below,
    // so no file is written.
    for (const EventRecord& e : events) {
        if (!kept || uids.contains(e.key)) continue;
        const QString uid = QUuid::createUuid().toString(QUuid::WithoutBraces) + QStringLiteral("@murvane");
        kept = StoreEventUid(*db, e.key, uid);
        uids.insert(e.key, uid);
    }
    if (!kept || !db->CommitTrans()) {
        db->Rollback();
        report.failure = QStringLiteral("Could Not Keep The Events' UIDs.\nNothing Was Exported.");
        return report;
    }
    // exported is set only when the whole file was written.
    if (WriteExchangeFile(path, EventsToIcs(events, uids, TheClock().Now()), report))
        report.exported = static_cast<qint64>(events.size());
    return report;
}

ExchangeReport ImportEventsIcs(const QString& path, const ExchangeProgress& progress) {
    ExchangeReport report;
    report.importing = true;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        report.failure = QStringLiteral("Could Not Read %1:\n%2").arg(path, file.errorString());
        return report;
    }
    // The size is checked before reading, so a file over 2^30 bytes is never loaded.
    if (file.size() > kLargestFile) {
        report.failure = QStringLiteral("The File Is Too Large For A Calendar.\nNo Event Was Changed.");
        return report;
    }
    const QByteArray bytes = file.readAll();
    // A read error after opening is caught here, so a partial text is not parsed.
    if (file.error() != QFileDevice::NoError) {
        report.failure = QStringLiteral("Could Not Read %1:\n%2").arg(path, file.errorString());
        return report;
    }
    std::vector<IcsEvent> events;
    // A text that is not a whole calendar stops here, before the database is opened.
    if (!ParseIcs(bytes, events, report)) return report;
    auto db = OpenEventDatabase();
    if (!db) {
        report.failure = QStringLiteral("Could Not Open The Events.\nNo Event Was Changed.");
        return report;
    }
    StoreIcsEvents(*db, events, report, progress);
    return report;
}

}  // namespace mv
