// The stored forms of days and times, engine date literals and the
// translation of query texts, reminder type texts and media paths.
#include <QDir>
#include <QFile>

#include "base/AppState.h"
#include "storage/JetSql.h"
#include "storage/StoredForms.h"
#include "support/TestSupport.h"

namespace {

using namespace mv;

// Accepts a month name in any letter case, full or short, the day before or after the month, ISO
// dates with or without a time, numeric month/day/year and surrounding spaces. Rejects an empty
// text, an unknown month, a day the month lacks, a missing part, a two-digit year and a month 13.
// StoredDayText always writes the ISO form.
TEST(StoredFormsTest, DayTextsNameTheSameDay) {
    const QDate dec5(2005, 12, 5);
    const char* same[] = {"Dec/5/2005", "dec/05/2005", "December/5/2005", "5/Dec/2005", "2005-12-05",
                          "12/5/2005",  " Dec/5/2005 ", "2005-12-05 00:00:00"};
    for (const char* text : same) EXPECT_EQ(ParseStoredDay(QLatin1String(text)), dec5) << text;
    const char* none[] = {"", "Foo/5/2005", "Feb/30/2005", "5/2005", "Dec/5/05", "13/5/2005", "tomorrow"};
    for (const char* text : none) EXPECT_EQ(ParseStoredDay(QLatin1String(text)), std::nullopt) << text;
    EXPECT_EQ(StoredDayText(dec5), QStringLiteral("2005-12-05"));
    // A year below 2000 still gets four digits.
    EXPECT_EQ(StoredDayText(QDate(1000, 1, 1)), QStringLiteral("1000-01-01"));
}

// An hour of 12 with "am" means 0 and with "pm" stays 12. An hour of 0 with "PM" gives 12:15.
// Hours 1 to 11 with "pm" add 12. "P.M." with dots counts as "pm". An hour of 13 with "pm" is
// rejected, as are minute 60, hour 24 and an hour with no minutes.
TEST(StoredFormsTest, TimeTextsFromTheEditorBoxes) {
    struct Case {
        const char* text;
        QTime time;
    };
    const Case cases[] = {
        {"9:5 pm", QTime(21, 5)},   {"00:00 am", QTime(0, 0)},  {"12:30 pm", QTime(12, 30)},
        {"12:30 am", QTime(0, 30)}, {"0:15 PM", QTime(12, 15)}, {"11:59 PM", QTime(23, 59)},
        {"21:05:00", QTime(21, 5)}, {"7:08", QTime(7, 8)},      {"9:05:30 P.M.", QTime(21, 5, 30)},
    };
    for (const Case& c : cases) EXPECT_EQ(ParseStoredTime(QLatin1String(c.text)), c.time) << c.text;
    const char* none[] = {"", "13:00 pm", "9:60 am", "24:00", "noon", "9 pm"};
    for (const char* text : none) EXPECT_EQ(ParseStoredTime(QLatin1String(text)), std::nullopt) << text;
    // The stored time is always 24-hour hh:mm:ss.
    EXPECT_EQ(StoredTimeText(QTime(21, 5)), QStringLiteral("21:05:00"));
}

// A date literal uses the full month name, no leading zero and # on both sides. An invalid date
// gives an empty text. The range condition includes both ends.
TEST(StoredFormsTest, EngineDateLiteralsAndRangeConditions) {
    EXPECT_EQ(JetDateLiteral(QDate(2005, 12, 9)), QStringLiteral("#December/9/2005#"));
    EXPECT_EQ(JetDateLiteral(QDate()), QString());
    EXPECT_EQ(DateRangeCondition(QStringLiteral("FLD4"), QDate(2004, 3, 1), QDate(2004, 3, 31)),
              QStringLiteral("FLD4>=#March/1/2004# AND FLD4<=#March/31/2004#"));
}

// Outside string literals, #date# becomes a quoted ISO date and [name] becomes "name". In LIKE
// patterns * becomes %, ? becomes _, a literal % is escaped with a backslash and an ESCAPE clause
// is added, and [*] becomes a plain *. Inside strings nothing changes. A double-quoted string
// becomes single-quoted, with its doubled quotes turned back into single ones.
TEST(StoredFormsTest, QueryTextsAreTranslatedOutsideTheirStrings) {
    struct Case {
        const char* jet;
        const char* sqlite;
    };
    const Case cases[] = {
        {"Select * From TBL1 WHERE FLD2=#December/9/2005# OR FLD4>=2",
         "Select * From TBL1 WHERE FLD2='2005-12-09' OR FLD4>=2"},
        {"SELECT Count(*) As [loTotRec] FROM TBL5", "SELECT Count(*) As \"loTotRec\" FROM TBL5"},
        {"SELECT * FROM TBL1 WHERE FLD3 LIKE '*abc*'", "SELECT * FROM TBL1 WHERE FLD3 LIKE '%abc%'"},
        {"SELECT * FROM TBL1 WHERE FLD3 not like \"?50%*\"",
         "SELECT * FROM TBL1 WHERE FLD3 not like '_50\\%%' ESCAPE '\\'"},
        {"SELECT * FROM TBL1 WHERE FLD3 LIKE '[*]x*'", "SELECT * FROM TBL1 WHERE FLD3 LIKE '*x%'"},
        {"SELECT * FROM TBL3 WHERE FLD2 = 'O''Neil #1 *'", "SELECT * FROM TBL3 WHERE FLD2 = 'O''Neil #1 *'"},
        {"SELECT * FROM TBL3 WHERE FLD2 = \"say \"\"hi\"\"\"", "SELECT * FROM TBL3 WHERE FLD2 = 'say \"hi\"'"},
        {"SELECT SUM(FLD3) As [loTotAmount] FROM TBL5 WHERE FLD2 IN (SELECT FLD1 From TBL4 WHERE FLD4=3) And "
         "FLD4>=#March/1/2004# AND FLD4<=#3/31/2004#",
         "SELECT SUM(FLD3) As \"loTotAmount\" FROM TBL5 WHERE FLD2 IN (SELECT FLD1 From TBL4 WHERE FLD4=3) And "
         "FLD4>='2004-03-01' AND FLD4<='2004-03-31'"},
    };
    for (const Case& c : cases) {
        QString out;
        ASSERT_TRUE(TranslateJetSql(QLatin1String(c.jet), out)) << c.jet;
        EXPECT_EQ(out, QLatin1String(c.sqlite)) << c.jet;
    }
    QString out;
    // An impossible date literal or an unclosed string makes the translation fail and return
    // false.
    EXPECT_FALSE(TranslateJetSql(QStringLiteral("SELECT * FROM TBL1 WHERE FLD2=#Smarch/40/2005#"), out));
    EXPECT_FALSE(TranslateJetSql(QStringLiteral("SELECT * FROM TBL1 WHERE FLD3='open"), out));
}

// Letters fold their case beyond ASCII, including the Kelvin sign to k and the long s to s.
// Accents are never stripped: ü does not match u, and neither Ï nor the dotless ı matches i.
// LikeContains escapes %, _ and the backslash in user text, so "50%_off" matches only those exact
// characters.
TEST(StoredFormsTest, LikeIgnoresLetterCaseForEveryLetterAndEscapesUserText) {
    struct Case {
        QString pattern;
        QString text;
        bool matches;
    };
    const Case cases[] = {
        {LikeContains(QStringLiteral("\u00E9t\u00E9")), QStringLiteral("\u00C9T\u00C9 \u00E0 Paris"), true},
        {LikeContains(QStringLiteral("\u03A9MEGA")), QStringLiteral("the \u03C9mega point"), true},
        {LikeContains(QStringLiteral("50%_off")), QStringLiteral("big 50%_OFF sale"), true},
        {LikeContains(QStringLiteral("50%_off")), QStringLiteral("500 off"), false},
        {LikeContains(QStringLiteral("50%_off")), QStringLiteral("50x_off"), false},
        {LikeContains(QStringLiteral("a\\b")), QStringLiteral("xa\\bx"), true},
        {LikeContains(QString()), QString(), true},
        {QStringLiteral("a_c%"), QStringLiteral("ABCdef"), true},
        {QStringLiteral("a_c"), QStringLiteral("ac"), false},
        // The search for a text anywhere: a start that fails and a second try
        // that overlaps it, the text at either end, characters of several
        // bytes that fold to a plain letter, and to and from four bytes.
        {LikeContains(QStringLiteral("Z\u00FCRICH")), QStringLiteral("ZZ\u00DCrich"), true},
        {LikeContains(QStringLiteral("aab")), QStringLiteral("aaab"), true},
        {LikeContains(QStringLiteral("aab")), QStringLiteral("aaa"), false},
        {LikeContains(QStringLiteral("end")), QStringLiteral("the END"), true},
        {LikeContains(QStringLiteral("the")), QStringLiteral("THE end"), true},
        {LikeContains(QStringLiteral("kelvin")), QStringLiteral("\u212Aelvin"), true},
        {LikeContains(QStringLiteral("\u017Ft")), QStringLiteral("LAST"), true},
        {LikeContains(QStringLiteral("st")), QStringLiteral("LA\u017FT"), true},
        {LikeContains(QStringLiteral("ich")), QStringLiteral("Z\u00FCr\u00EEch \u00FCICH"), true},
        {LikeContains(QStringLiteral("ich")), QStringLiteral("\u00CFch \u0131ch"), false},
        {LikeContains(QStringLiteral("z\u00FCrich")), QStringLiteral("Zurich"), false},
        {LikeContains(QStringLiteral("\U0001F600x")), QStringLiteral("a\U0001F600X"), true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(LikeMatches(c.pattern, c.text, u'\\'), c.matches)
            << c.pattern.toStdString() << " ~ " << c.text.toStdString();
}

// Every code from 0 up to kReminderTypeCount - 1 maps to its text and back. A code out of range
// reads as "No". A text must match exactly in case and spacing, or it gives code 0.
TEST(StoredFormsTest, ReminderTypeTextsAndCodes) {
    const char* texts[] = {"No",     "Yes[On Time]", "Daily[On Time]", "Daily[On StartUp]", "Hourly",     "On Date",
                           "Weekly", "Monthly",      "Quarterly",      "Half-Yearly",       "Yearly"};
    for (int code = 0; code < kReminderTypeCount; ++code) {
        EXPECT_EQ(ReminderTypeText(code), QLatin1String(texts[code]));
        EXPECT_EQ(ReminderTypeCode(QLatin1String(texts[code])), code);
    }
    EXPECT_EQ(ReminderTypeText(11), QStringLiteral("No"));
    EXPECT_EQ(ReminderTypeText(-1), QStringLiteral("No"));
    EXPECT_EQ(ReminderTypeCode(QStringLiteral("yearly")), 0);
    EXPECT_EQ(ReminderTypeCode(QStringLiteral("Daily [On Time]")), 0);
}

// A fixture only so the test has App() and its own dataDir().
class MediaPathTest : public mvtest::AppFixture {};

// A stored path is cut to its first 150 characters. Resolving keeps only the file name and puts it
// in the folder for that table and field. Here 178 characters become 150, and mid(9) drops
// "/nowhere/" from the front.
TEST_F(MediaPathTest, StoredPathsAreCutAndResolvedIntoTheFieldsFolders) {
    const QString longPath = QStringLiteral("/nowhere/") + QString(165, u'a') + QStringLiteral(".wav");
    ASSERT_EQ(longPath.size(), 178);
    const QString stored = MediaPathForStore(longPath);
    EXPECT_EQ(stored, longPath.left(150));
    EXPECT_EQ(ResolveMediaPath(QStringLiteral("TBL1"), QStringLiteral("FLD5"), stored),
              dataDir() + QStringLiteral("SOUND/") + stored.mid(9));

    struct Case {
        const char* table;
        const char* field;
        QString stored;
        QString resolved;
    };
    const QString existing = dataDir() + QStringLiteral("here.jpg");
    QFile(existing).open(QIODevice::WriteOnly);
    QDir().mkpath(dataDir() + QStringLiteral("Photo"));  // found in any letter case
    // Backslash paths are split too, and spaces around the name are trimmed. A file that exists is
    // returned unchanged. An empty path, or a field with no media folder, resolves to empty.
    const Case cases[] = {
        {"TBL1", "FLD5", QStringLiteral("C:\\Sounds\\ring.wav"), dataDir() + QStringLiteral("SOUND/ring.wav")},
        {"TBL1", "FLD8", QStringLiteral("/old/pics/ me.jpg"), dataDir() + QStringLiteral("Photo/me.jpg")},
        {"TBL3", "FLD4", QStringLiteral("card.bmp"), dataDir() + QStringLiteral("VCARDIMAGES/card.bmp")},
        {"TBL1", "FLD8", existing, existing},
        {"TBL1", "FLD5", QString(), QString()},
        {"TBL1", "FLD3", QStringLiteral("x.wav"), QString()},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ResolveMediaPath(QLatin1String(c.table), QLatin1String(c.field), c.stored), c.resolved)
            << c.stored.toStdString();
}

}  // namespace
