/*
 * Checks how a date the user typed is read. ParseUserDate gives a date or nullopt, and IsValidDate
 * must agree with it for every text. The order of day and month in numeric dates follows the
 * default QLocale, English month abbreviations as stored by the program are read in any locale,
 * and ShortDateText must read back as the same day. LocaleScope changes the default locale, which
 * is shared by the whole process, for a single block.
 */
#include "base/DateParse.h"

#include <QLocale>
#include <gtest/gtest.h>

namespace {

// Switches the default locale for one test and puts English (US) back.
class LocaleScope {
public:
    // QLocale::setDefault affects the whole process. The destructor always restores English (US),
    // not whatever was in force before, so the other tests assume English (US) as the default.
    explicit LocaleScope(const char* name) { QLocale::setDefault(QLocale(QString::fromLatin1(name))); }
    ~LocaleScope() { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); }
};

struct ReadCase {
    const char* name;
    const char* text;
    QDate expected;
};

TEST(DateParseTest, ReadsEveryFormAUserTypesOrTheProgramStores) {
    // These cases read in the default English (US) order. A two-digit year breaks at 30: "29"
    // gives 2029 and "30" gives 1930.
    const ReadCase cases[] = {
        {"short form, two-digit year", "3/15/26", QDate(2026, 3, 15)},
        {"short form, four-digit year", "3/15/2026", QDate(2026, 3, 15)},
        {"short form with leading zeros", "03/05/2024", QDate(2024, 3, 5)},
        {"short form with blanks around", "  3/15/2026 ", QDate(2026, 3, 15)},
        {"two-digit year 29 is 2029", "1/1/29", QDate(2029, 1, 1)},
        {"two-digit year 30 is 1930", "1/1/30", QDate(1930, 1, 1)},
        {"leap day", "2/29/2024", QDate(2024, 2, 29)},
        {"ISO", "2026-03-15", QDate(2026, 3, 15)},
        {"year first with slashes", "2026/3/15", QDate(2026, 3, 15)},
        {"stored form", "Mar/5/2024", QDate(2024, 3, 5)},
        {"stored form in any case", "DEC/9/2005", QDate(2005, 12, 9)},
        {"day, abbreviation, year", "5/Mar/2024", QDate(2024, 3, 5)},
        {"day, month, year written out", "15 March 2026", QDate(2026, 3, 15)},
        {"month, day, year written out", "March 15, 2026", QDate(2026, 3, 15)},
        {"written out, two-digit year", "15 Mar 26", QDate(2026, 3, 15)},
        {"year, abbreviation, day", "2026-Mar-15", QDate(2026, 3, 15)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(mv::ParseUserDate(QString::fromUtf8(c.text)), c.expected);
        EXPECT_TRUE(mv::IsValidDate(QString::fromUtf8(c.text)));
    }
}

TEST(DateParseTest, RefusesTextsThatNameNoDay) {
    const std::pair<const char*, const char*> cases[] = {
        {"empty", ""},
        {"blanks", "   "},
        {"no such month or day", "99/99/99"},
        {"day first in a month-first locale", "31/02/2026"},
        {"31 February", "2/31/2026"},
        {"29 February of a common year", "2/29/2023"},
        {"day 15 taken as month", "15/3/2026"},
        {"two parts", "3/15"},
        {"four parts", "3/15/2026/1"},
        {"words", "abc"},
        {"three-digit year", "3/15/202"},
        {"five-digit year", "3/15/20266"},
        {"word that is no month", "Foo 15 2026"},
        {"two month names", "March 15 June"},
        {"a number", "1e5"},
        {"leading separator", "-3/15/2026"},
        {"trailing comma", "3/15/2026,"},
        {"time of day", "3/15/2026 10:00"},
        {"month name last", "15 2026 March"},
    };
    // Every text here must fail in both calls. A refused text yields nullopt and never a nearby
    // day, such as 2/31 moving on to March.
    for (const auto& [name, text] : cases) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(mv::IsValidDate(QString::fromUtf8(text)));
        EXPECT_EQ(mv::ParseUserDate(QString::fromUtf8(text)), std::nullopt);
    }
}

TEST(DateParseTest, DirectionMarksAroundATypedDateAreNotSeparators) {
    // Unicode direction marks are dropped around a date, even when several are mixed with spaces.
    // A separator that follows a mark still makes the text invalid.
    const char16_t marks[] = {u'\u200E', u'\u200F', u'\u061C', u'\u202A', u'\u202B', u'\u202C',
                              u'\u202D', u'\u202E', u'\u2066', u'\u2067', u'\u2068', u'\u2069'};
    for (char16_t m : marks) {
        const QString mark(QChar{m});
        SCOPED_TRACE(QString::number(m, 16).toStdString());
        for (const QString& text : {mark + "3/15/2026", "3/15/2026" + mark, mark + mark + " 3/15/2026 " + mark,
                                    " " + mark + "15 March 2026", mark + "2026-03-15"})
            EXPECT_EQ(mv::ParseUserDate(text), QDate(2026, 3, 15)) << text.toStdString();
        EXPECT_FALSE(mv::IsValidDate(mark + "-3/15/2026")) << "a separator after the mark still starts nothing";
        EXPECT_FALSE(mv::IsValidDate(mark)) << "a mark alone is no date";
    }
}

TEST(DateParseTest, NumericOrderFollowsTheLocale) {
    {
        LocaleScope british("en_GB");
        // In en_GB the day comes first, so 12/31 is refused because it would mean month 31.
        EXPECT_EQ(mv::ParseUserDate("31/12/2026"), QDate(2026, 12, 31));
        EXPECT_FALSE(mv::IsValidDate("12/31/2026"));
        EXPECT_FALSE(mv::IsValidDate("31/02/2026"));
    }
    {
        // The C locale reads month, day, year, the same order ShortDateText writes.
        LocaleScope none("C");  // no language set: month, day, year as the stored dates
        EXPECT_EQ(mv::ParseUserDate("3/15/2026"), QDate(2026, 3, 15));
        EXPECT_EQ(mv::ParseUserDate("15 March 2026"), QDate(2026, 3, 15));
        EXPECT_EQ(mv::ParseUserDate(mv::ShortDateText(QDate(2026, 3, 15))), QDate(2026, 3, 15));
    }
    {
        LocaleScope german("de_DE");
        // German dates with dots, a two-digit year and the German month name all read.
        EXPECT_EQ(mv::ParseUserDate("15.03.26"), QDate(2026, 3, 15));
        EXPECT_EQ(mv::ParseUserDate(QString::fromUtf8("15. März 2026")), QDate(2026, 3, 15));
    }
}

TEST(DateParseTest, EnglishStoredFormsReadInEveryLocaleAndSharedPrefixesAreRefused) {
    LocaleScope french("fr_FR");
    // English stored abbreviations such as Jun and Jul read in French, as do French month names.
    EXPECT_EQ(mv::ParseUserDate("Jun/5/2024"), QDate(2024, 6, 5));
    EXPECT_EQ(mv::ParseUserDate("Jul/5/2024"), QDate(2024, 7, 5));
    EXPECT_EQ(mv::ParseUserDate(QString::fromUtf8("5 juillet 2024")), QDate(2024, 7, 5));
    // "jui" begins both juin and juillet: no guess.
    EXPECT_FALSE(mv::IsValidDate("5/jui/2024"));
}

TEST(DateParseTest, ShortDateTextHasAFourDigitYearAndReadsBackInEveryLocale) {
    // ShortDateText writes month/day/year with no leading zeros, and an invalid date gives an
    // empty text.
    EXPECT_EQ(mv::ShortDateText(QDate(2026, 3, 5)), "3/5/2026");
    EXPECT_EQ(mv::ShortDateText(QDate()), "");
    for (const char* name : {"en_US", "en_GB", "de_DE", "fr_FR", "ja_JP", "ko_KR", "hu_HU", "ar_EG", "bg_BG", "th_TH"}) {
        SCOPED_TRACE(name);
        LocaleScope locale(name);
        // Each locale is checked on days 97 apart from 1930 up to 2099, so the days land on many
        // different months and weekdays. Every one must read back as the same day.
        for (QDate day(1930, 1, 1); day.year() < 2100; day = day.addDays(97)) {
            const QString text = mv::ShortDateText(day);
            ASSERT_EQ(mv::ParseUserDate(text), day) << text.toStdString();
        }
        // The year is never cut to two digits, also in forms that read it back.
        EXPECT_TRUE(mv::ShortDateText(QDate(2031, 12, 28)).contains(QLocale().toString(2031).remove(QLocale().groupSeparator())));
    }
}

}  // namespace
