#include "base/DateParse.h"

#include <QList>
#include <QLocale>
#include <QRegularExpression>
#include <algorithm>
#include <array>

namespace mv {

namespace {

// Longer texts are never dates; this also bounds the work on pasted text.
constexpr int kMaxDateLength = 64;

struct Token {
    bool isNumber = false;
    QString text;  // a word, case-folded
    int value = 0;
    int digits = 0;
};

bool IsSeparator(QChar c) {
    return c.isSpace() || c == u'/' || c == u'-' || c == u'.' || c == u',' ||
           c.category() == QChar::Other_Format;  // direction marks of right-to-left forms
}

// The text without blanks and invisible marks (direction marks that a
// right-to-left keyboard or a copied date carries) at either end.
QString TrimmedOfMarks(const QString& raw) {
    qsizetype first = 0, last = raw.size();
    auto invisible = [](QChar c) { return c.isSpace() || c.category() == QChar::Other_Format; };
    while (first < last && invisible(raw[first])) ++first;
    while (last > first && invisible(raw[last - 1])) --last;
    return raw.mid(first, last - first);
}

// Splits the text into numbers and words; nothing when another character
// appears, when it starts with a separator or ends with one other than ".".
std::optional<QList<Token>> Tokenize(const QString& raw) {
    const QString text = TrimmedOfMarks(raw);
    if (text.isEmpty() || text.size() > kMaxDateLength || IsSeparator(text.front())) return std::nullopt;
    QList<Token> tokens;
    QChar lastSeparator;
    int i = 0;
    while (i < text.size()) {
        const QChar c = text[i];
        if (IsSeparator(c)) {
            if (!c.isSpace() && c.category() != QChar::Other_Format) lastSeparator = c;
            ++i;
            continue;
        }
        lastSeparator = QChar();
        Token t;
        if (c.isDigit()) {
            t.isNumber = true;
            for (; i < text.size() && text[i].isDigit(); ++i) {
                if (++t.digits > 4) return std::nullopt;
                t.value = t.value * 10 + text[i].digitValue();
            }
        } else if (c.isLetter()) {
            int start = i;
            while (i < text.size() && (text[i].isLetter() || text[i].isMark())) ++i;
            t.text = text.mid(start, i - start).toCaseFolded();
        } else {
            return std::nullopt;
        }
        tokens.append(t);
    }
    if (!lastSeparator.isNull() && lastSeparator != u'.') return std::nullopt;
    return tokens;
}

QString NameKey(QString name) {
    name = name.toCaseFolded();
    while (name.endsWith(u'.')) name.chop(1);
    return name;
}

// The month a name key (NameKey) names: English names first (the program
// writes them), then the locale's full, short, stand-alone and three-letter
// names. 0 when it names no month or more than one (French "jui" is June and July).
int MonthFromNameKey(const QString& word) {
    struct Names {
        QLocale locale;
        QList<QPair<QString, int>> english, local;
    };
    // A cache of the locale's names, rebuilt when the locale changes: no program state.
    static std::optional<Names> cache;
    const QLocale locale;
    if (!cache || cache->locale != locale) {
        Names n{locale, {}, {}};
        const QLocale c = QLocale::c();
        for (int m = 1; m <= 12; ++m) {
            n.english.append({NameKey(c.monthName(m)), m});
            n.english.append({NameKey(c.monthName(m, QLocale::ShortFormat)), m});
            const QString full = locale.monthName(m);
            for (const QString& name : {full, full.left(3), locale.monthName(m, QLocale::ShortFormat),
                                        locale.standaloneMonthName(m),
                                        locale.standaloneMonthName(m, QLocale::ShortFormat)})
                n.local.append({NameKey(name), m});
        }
        cache = std::move(n);
    }
    for (const auto& [name, month] : cache->english)
        if (name == word) return month;
    int found = 0;
    for (const auto& [name, month] : cache->local) {
        if (name != word) continue;
        if (found && found != month) return 0;
        found = month;
    }
    return found;
}

enum class Part { Day, Month, Year };

// The order of day, month and year in the locale's short date form.
std::array<Part, 3> LocaleOrder() {
    // Without a language setting (LANG unset or C) numbers are read in the
    // order of the program's own stored dates: month, day, year.
    if (QLocale().language() == QLocale::C) return {Part::Month, Part::Day, Part::Year};
    const QString format = QLocale().dateFormat(QLocale::ShortFormat);
    std::array<Part, 3> order{};
    int count = 0;
    bool seen[3] = {false, false, false};
    bool quoted = false;
    for (int i = 0; i < format.size() && count < 3;) {
        const QChar c = format[i];
        if (c == u'\'') {
            quoted = !quoted;
            ++i;
            continue;
        }
        int run = 1;
        while (i + run < format.size() && format[i + run] == c) ++run;
        i += run;
        if (quoted) continue;
        std::optional<Part> part;
        if (c == u'd' && run <= 2) part = Part::Day;  // "ddd" is the week day's name
        else if (c == u'M') part = Part::Month;
        else if (c == u'y') part = Part::Year;
        if (part && !seen[static_cast<int>(*part)]) {
            seen[static_cast<int>(*part)] = true;
            order[static_cast<size_t>(count++)] = *part;
        }
    }
    if (count < 3) return {Part::Month, Part::Day, Part::Year};
    return order;
}

// Four digits are the year itself; one or two digits are 1930..2029.
int YearFrom(const Token& t) {
    if (t.digits == 4) return t.value >= 100 ? t.value : 0;
    if (t.digits <= 2) return t.value < 30 ? 2000 + t.value : 1900 + t.value;
    return 0;
}

std::optional<QDate> MakeDate(int year, int month, const Token& day) {
    if (year == 0 || day.digits > 2) return std::nullopt;
    const QDate d(year, month, day.value);
    if (!d.isValid()) return std::nullopt;
    return d;
}

std::optional<QDate> FromNumbers(const QList<Token>& t) {
    if (t[0].digits == 4) {  // year first, as ISO writes it
        if (t[1].digits > 2) return std::nullopt;
        return MakeDate(YearFrom(t[0]), t[1].value, t[2]);
    }
    const Token* day = nullptr;
    const Token* month = nullptr;
    const Token* year = nullptr;
    const auto order = LocaleOrder();
    for (int i = 0; i < 3; ++i) {
        switch (order[static_cast<size_t>(i)]) {
        case Part::Day: day = &t[i]; break;
        case Part::Month: month = &t[i]; break;
        case Part::Year: year = &t[i]; break;
        }
    }
    if (month->digits > 2) return std::nullopt;
    return MakeDate(YearFrom(*year), month->value, *day);
}

// One month name and two numbers: the number of four digits is the year,
// otherwise the day comes before the year.
std::optional<QDate> FromMonthName(const QList<Token>& t) {
    int namePos = -1;
    QList<Token> numbers;
    for (int i = 0; i < t.size(); ++i) {
        if (t[i].isNumber) numbers.append(t[i]);
        else if (namePos < 0) namePos = i;
        else return std::nullopt;
    }
    if (namePos < 0 || namePos > 1 || numbers.size() != 2) return std::nullopt;
    const int month = MonthFromNameKey(t[namePos].text);
    if (month == 0) return std::nullopt;
    if (numbers[0].digits == 4) return MakeDate(YearFrom(numbers[0]), month, numbers[1]);
    return MakeDate(YearFrom(numbers[1]), month, numbers[0]);
}

}  // namespace

std::optional<QDate> ParseUserDate(const QString& text) {
    const auto tokens = Tokenize(text);
    if (!tokens || tokens->size() != 3) return std::nullopt;
    const bool allNumbers = std::all_of(tokens->begin(), tokens->end(), [](const Token& t) { return t.isNumber; });
    return allNumbers ? FromNumbers(*tokens) : FromMonthName(*tokens);
}

bool IsValidDate(const QString& text) { return ParseUserDate(text).has_value(); }

int MonthFromName(const QString& word) { return MonthFromNameKey(NameKey(word.trimmed())); }

QString ShortDateText(const QDate& date) {
    if (!date.isValid()) return QString();
    static const QRegularExpression twoDigitYear(QStringLiteral("(?<!y)yy(?!y)"));
    const QLocale locale;
    QString format = locale.dateFormat(QLocale::ShortFormat);
    format.replace(twoDigitYear, QStringLiteral("yyyy"));
    const QString text = locale.toString(date, format);
    if (ParseUserDate(text) == date) return text;
    return date.toString(Qt::ISODate);
}

}  // namespace mv
