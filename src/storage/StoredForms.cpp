/*
 * Converts between the stored text forms of days and times and Qt values, writes engine date
 * literals and range conditions, maps reminder types between codes and texts, decides whether a
 * reminder falls on a given day, and finds the media path a stored field points to. Each parser
 * returns nullopt for text it cannot read, and each text writer gives an empty string for an
 * invalid value.
 */
#include "storage/StoredForms.h"

#include <QLocale>
#include <QRegularExpression>
#include <QStringList>
#include <array>

#include "base/DateParse.h"
#include "base/StdProc.h"

namespace mv {

namespace {

const std::array<const char*, kReminderTypeCount> kReminderTypeTexts = {
    "No",     "Yes[On Time]", "Daily[On Time]", "Daily[On StartUp]", "Hourly",     "On Date",
    "Weekly", "Monthly",      "Quarterly",      "Half-Yearly",       "Yearly"};

// One to four ASCII digits; a longer run such as "20240" is not a date part.
bool AllDigits(const QString& text) {
    if (text.isEmpty() || text.size() > 4) return false;
    for (QChar c : text)
        if (c < u'0' || c > u'9') return false;
    return true;
}

}  // namespace

std::optional<QDate> ParseStoredDay(const QString& text) {
    const QString t = text.trimmed();
    // ISO days are tried first: "2024-3-5" and "2024-03-05T10:00" both give 5 March 2024, with
    // anything after the day ignored. An impossible date such as 2024-02-30 gives nullopt without
    // trying the other forms.
    static const QRegularExpression iso(QStringLiteral("^(\\d{4})-(\\d{1,2})-(\\d{1,2})(?:[ T].*)?$"));
    if (const auto m = iso.match(t); m.hasMatch()) {
        const QDate d(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt());
        return d.isValid() ? std::optional<QDate>(d) : std::nullopt;
    }
    static const QRegularExpression separators(QStringLiteral("[/\\- ]+"));
    const QStringList parts = t.split(separators, Qt::SkipEmptyParts);
    if (parts.size() != 3) return std::nullopt;
    int day = 0, month = 0, year = 0;
    // All-digit parts are read as month, day, year: "3/5/2024" is 5 March 2024, while "2024/03/05"
    // makes 2024 the month and fails.
    if (AllDigits(parts[0]) && AllDigits(parts[1]) && AllDigits(parts[2])) {
        month = parts[0].toInt();  // month first, as engine literals are written
        day = parts[1].toInt();
        year = parts[2].toInt();
    } else if (!AllDigits(parts[0]) && AllDigits(parts[1]) && AllDigits(parts[2])) {
        month = MonthFromName(parts[0]);
        day = parts[1].toInt();
        year = parts[2].toInt();
    } else if (AllDigits(parts[0]) && !AllDigits(parts[1]) && AllDigits(parts[2])) {
        day = parts[0].toInt();
        month = MonthFromName(parts[1]);
        year = parts[2].toInt();
    }
    const QDate d(year, month, day);
    // Any other mix of parts leaves month 0 and fails here; a year under 100 also fails, so
    // "3/5/24" gives nullopt.
    if (month == 0 || year < 100 || !d.isValid()) return std::nullopt;
    return d;
}

QString StoredDayText(const QDate& date) { return date.isValid() ? date.toString(Qt::ISODate) : QString(); }

std::optional<QTime> ParseStoredTime(const QString& text) {
    static const QRegularExpression form(QStringLiteral(
        "^\\s*(\\d{1,2})\\s*:\\s*(\\d{1,2})(?:\\s*:\\s*(\\d{1,2}))?\\s*(?:([AaPp])\\.?\\s*[Mm]\\.?)?\\s*$"));
    QString t = text;
    // The user's own morning and afternoon words, where they are not "AM"/"PM".
    const QLocale locale;
    const QString am = locale.amText(), pm = locale.pmText();
    bool localAm = false, localPm = false;
    if (!am.isEmpty() && !am.startsWith(u'A', Qt::CaseInsensitive) && t.trimmed().endsWith(am, Qt::CaseInsensitive)) {
        t = t.trimmed().chopped(am.size());
        localAm = true;
    } else if (!pm.isEmpty() && !pm.startsWith(u'P', Qt::CaseInsensitive) &&
               t.trimmed().endsWith(pm, Qt::CaseInsensitive)) {
        t = t.trimmed().chopped(pm.size());
        localPm = true;
    }
    const auto m = form.match(t);
    if (!m.hasMatch()) return std::nullopt;
    int hour = m.captured(1).toInt();
    const int minute = m.captured(2).toInt();
    const int second = m.capturedLength(3) ? m.captured(3).toInt() : 0;
    const QString half = m.captured(4).toLower();
    const bool isAm = localAm || half == u"a", isPm = localPm || half == u"p";
    // With an AM or PM mark the hour must be 12 or less: "12:30 AM" is 00:30, "9:05 pm" is 21:05,
    // and "13:00 PM" gives nullopt. Without a mark, "24:00" fails as an invalid QTime; missing
    // seconds read as 0.
    if (isAm || isPm) {
        if (hour > 12) return std::nullopt;
        if (isAm && hour == 12) hour = 0;
        if (isPm && hour < 12) hour += 12;
    }
    const QTime time(hour, minute, second);
    return time.isValid() ? std::optional<QTime>(time) : std::nullopt;
}

QString StoredTimeText(const QTime& time) {
    return time.isValid() ? time.toString(QStringLiteral("HH:mm:ss")) : QString();
}

QString JetDateLiteral(const QDate& date) {
    if (!date.isValid()) return QString();
    // Month names come from the C locale, so the result is "#March/5/2024#" whatever the user's
    // language; the year is padded to four digits.
    return u'#' + QLocale::c().monthName(date.month(), QLocale::LongFormat) + u'/' + QString::number(date.day()) +
           u'/' + QStringLiteral("%1").arg(date.year(), 4, 10, QChar(u'0')) + u'#';
}

QString DateRangeCondition(const QString& field, const QDate& from, const QDate& to) {
    // Both ends are inclusive: FLD4 over January 2024 gives FLD4>=#January/1/2024# AND
    // FLD4<=#January/31/2024#.
    return field + QStringLiteral(">=") + JetDateLiteral(from) + QStringLiteral(" AND ") + field +
           QStringLiteral("<=") + JetDateLiteral(to);
}

QString ReminderTypeText(int code) {
    // An out-of-range code reads as 0, "No".
    if (code < 0 || code >= kReminderTypeCount) code = 0;
    return QString::fromLatin1(kReminderTypeTexts[static_cast<size_t>(code)]);
}

int ReminderTypeCode(const QString& text) {
    // Exact, case-sensitive text match; an unknown text gives 0.
    for (int code = 0; code < kReminderTypeCount; ++code)
        if (text == QLatin1String(kReminderTypeTexts[static_cast<size_t>(code)])) return code;
    return 0;
}

bool RemindsOn(int typeCode, const QDate& day, const QDate& today) {
    if (!day.isValid() || !today.isValid()) return false;
    const bool started = day <= today;
    // Whole calendar months between the two days, ignoring their day numbers: 15 Jan to 15 Apr is
    // 3, so Quarterly fires on 15 Apr.
    const int months = (today.year() - day.year()) * 12 + today.month() - day.month();
    switch (typeCode) {
    case 1:  // Yes[On Time]
    case 5:  // On Date
        return day == today;
    case 2:  // Daily[On Time]
    case 3:  // Daily[On StartUp]
    case 4:  // Hourly
        return started;
    case 6:  // Weekly
        // Every seventh day counted from the start day, the start day included.
        return started && day.daysTo(today) % 7 == 0;
    case 7:  // Monthly
        return started && day.day() == today.day();
    case 8:  // Quarterly
        return started && day.day() == today.day() && months % 3 == 0;
    case 9:  // Half-Yearly
        return started && day.day() == today.day() && months % 6 == 0;
    case 10:  // Yearly
        return started && day.day() == today.day() && day.month() == today.month();
    default:
        return false;
    }
}

// Cut to at most kMediaPathLength characters.
QString MediaPathForStore(const QString& path) { return path.left(kMediaPathLength); }

QString ResolveMediaPath(const QString& table, const QString& field, const QString& storedPath) {
    const QString t = table.toUpper(), f = field.toUpper();
    int kind = 0;
    if (t == u"TBL1" && f == u"FLD5") kind = MediaSound;
    else if (t == u"TBL1" && f == u"FLD8") kind = MediaPhoto;
    else if (t == u"TBL3" && f == u"FLD4") kind = MediaCardPicture;
    // Only the events' sound and picture fields and the cards' image field hold media; names are
    // compared in upper case, and any other pair gives an empty path.
    if (kind == 0) return QString();
    return MediaPath(storedPath, kind);
}

}  // namespace mv
