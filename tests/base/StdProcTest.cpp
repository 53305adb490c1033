/*
 * Tests the shared helper routines one family at a time: formatting and reading amounts,
 * converting and rounding numbers, trimming and casing text, yes/no keys, breaking long text,
 * dates, finding files and folders, appending to lists and sorting lines. Most tests are tables
 * whose rows are named through SCOPED_TRACE, so a failure reports the row it came from. The file
 * tests use a fixture that writes empty files under the data folder, so lookups run against a real
 * disk. The one test that switches the default locale puts US English back at its end.
 */
#include "base/StdProc.h"

#include <QDir>
#include <QFile>
#include <QLocale>
#include <QRandomGenerator>
#include <QSet>
#include <algorithm>

#include "base/AppState.h"
#include "support/TestSupport.h"

namespace {

// Fields inside a sorted line are told apart by this character. The sort's field number counts
// from 0, as the field 2 and field 1 cases in the sort table show.
const QChar kSep(127);

// A field list: every field followed by character 127.
QString Fields(std::initializer_list<const char*> fields) {
    // The separator follows every field, the last one included, so Fields({"a", "b"}) is four
    // characters: a, 127, b, 127.
    QString line;
    for (const char* f : fields) line += QString::fromUtf8(f) + kSep;
    return line;
}

// ---- Texts and numbers ----

TEST(StdProcTest, FormatAmountShowsTwoDecimalsAndIndianDigitGroups) {
    // Rows are name, input and expected display. Zero and text with no number give a blank. A
    // number followed by letters gives 0.00, and so does ten to the 13th in either spelling.
    // Digits are grouped Indian style, three at the right and then pairs: 1234567.5 becomes
    // 12,34,567.50. Rounding to two places happens before grouping, so 999.999 gains a group and
    // -0.001 loses its sign.
    const std::tuple<const char*, const char*, const char*> cases[] = {
        {"zero is blank", "0", ""},
        {"a word is blank", "abc", ""},
        {"empty is blank", "", ""},
        {"number then letters", "12abc", "0.00"},
        {"negative with half", "-1234.5", "-1,234.50"},
        {"ten to the 13th written out", "10000000000000", "0.00"},
        {"ten to the 13th as exponent", "1e13", "0.00"},
        {"largest amount", "9999999999999.99", "99,99,99,99,99,999.99"},
        {"grouped text", "1,234", "1,234.00"},
        {"seven digits: 2, 2, 3", "1234567.5", "12,34,567.50"},
        {"six digits: 1, 2, 3", "123456", "1,23,456.00"},
        {"four digits: 1, 3", "1234", "1,234.00"},
        {"three digits: no group", "999", "999.00"},
        {"below one", ".5", "0.50"},
        {"blanks around", "  42 ", "42.00"},
        {"rounds to nothing: no minus sign", "-0.001", "0.00"},
        {"rounds up into a new group", "999.999", "1,000.00"},
    };
    for (const auto& [name, text, expected] : cases) {
        SCOPED_TRACE(name);
        EXPECT_EQ(mv::FormatAmount(QString::fromUtf8(text)), QString::fromUtf8(expected));
    }
}

TEST(StdProcTest, ParseAmountReadsBackEveryShownAmount) {
    const double amounts[] = {0.5, 1, 12.34, 999.99, 1234.5, -1234.5, 123456, 1234567.5, -98765432.1,
                              9999999999999.99, 4321098765.43};
    for (double amount : amounts) {
        // Each amount is first written with two decimals, then formatted and read back.
        // EXPECT_DOUBLE_EQ allows only a few units in the last place, so large values such as
        // 9999999999999.99 must come back as the same double.
        const QString shown = mv::FormatAmount(QString::number(amount, 'f', 2));
        SCOPED_TRACE(shown.toStdString());
        EXPECT_DOUBLE_EQ(mv::ParseAmount(shown), amount);
    }
    // Badly placed commas (doubled, leading or trailing), two decimal points, a doubled sign, a
    // bare exponent, inf, nan and an exponent that overflows all read as 0. None of them is read
    // up to the first bad character.
    for (const char* text : {"", "   ", "abc", "12abc", "1,,234", ",123", "123,", "1.2.3", "--1", "1e", "inf", "nan", "1e999"}) {
        SCOPED_TRACE(text);
        EXPECT_EQ(mv::ParseAmount(QString::fromUtf8(text)), 0.0);
    }
}

TEST(StdProcTest, NumbersFromText) {
    // ToNumber accepts blanks around the number, digit-group commas and exponents. Trailing words
    // such as " pcs" make the whole text 0.
    EXPECT_EQ(mv::ToNumber(" -12.5 "), -12.5);
    EXPECT_EQ(mv::ToNumber("1,234.5"), 1234.5);
    EXPECT_EQ(mv::ToNumber("2.5e2"), 250.0);
    EXPECT_EQ(mv::ToNumber("12 pcs"), 0.0);

    // ToSmallInt returns the magnitude, so -40 gives 40. Halves go to the even neighbour: 12.5
    // gives 12 and 13.5 gives 14. 32767 passes, while 32768, -32768, -40000, non-numbers and empty
    // text give 0.
    const std::pair<const char*, int> small[] = {{"-40", 40}, {"12.5", 12}, {"13.5", 14}, {"32767", 32767},
                                                 {"32768", 0}, {"-32768", 0}, {"-40000", 0}, {"x", 0}, {"", 0}};
    for (const auto& [text, expected] : small) {
        SCOPED_TRACE(text);
        EXPECT_EQ(mv::ToSmallInt(QString::fromUtf8(text)), expected);
    }

    // CeilingInt rounds toward plus infinity, so -2.9 gives -2. NaN and values beyond the int
    // range give 0.
    EXPECT_EQ(mv::CeilingInt(2.1), 3);
    EXPECT_EQ(mv::CeilingInt(-2.9), -2);
    EXPECT_EQ(mv::CeilingInt(4.0), 4);
    EXPECT_EQ(mv::CeilingInt(std::numeric_limits<double>::quiet_NaN()), 0);
    EXPECT_EQ(mv::CeilingInt(1e30), 0);

    // Ties go to the even neighbour on both signs (2.5 gives 2, -2.5 gives -2). Values that are
    // not ties round normally.
    EXPECT_EQ(mv::RoundHalfEven(2.5), 2.0);
    EXPECT_EQ(mv::RoundHalfEven(3.5), 4.0);
    EXPECT_EQ(mv::RoundHalfEven(-2.5), -2.0);
    EXPECT_EQ(mv::RoundHalfEven(2.6), 3.0);
}

TEST(StdProcTest, TrimmingAndTitleCase) {
    // Only the outer blanks are removed. Inner blanks still count: "ab c" is 4.
    EXPECT_EQ(mv::TrimmedLength("  ab c  "), 4);
    EXPECT_EQ(mv::TrimUpper("  ab c  "), "AB C");
    // Only the first letter of each word is raised, and other letters keep their case ("mIXED"
    // becomes "MIXED"). Space, period, hyphen, parenthesis, ampersand, bracket, backslash and
    // comma all start a word. An apostrophe does not, so "o'neil" becomes "O'neil".
    const std::pair<const char*, const char*> cases[] = {
        {"mr. smith-jones (ltd)", "Mr. Smith-Jones (Ltd)"},
        {"o'neil", "O'neil"},
        {"a&b [c]\\d,e", "A&B [C]\\D,E"},
        {"mIXED case stays", "MIXED Case Stays"},
        {"", ""},
    };
    for (const auto& [text, expected] : cases) EXPECT_EQ(mv::TitleCase(QString::fromUtf8(text)), QString::fromUtf8(expected));
}

TEST(StdProcTest, PunctuationAndYesNoKeys) {
    // The opening parenthesis is not punctuation although the closing one is. Apostrophe,
    // ampersand and slash are not punctuation either.
    for (QChar c : QStringLiteral(" .,\"=;?-)[]`:!")) EXPECT_TRUE(mv::IsPunctuation(c)) << int(c.unicode());
    for (QChar c : QStringLiteral("(a0'&/")) EXPECT_FALSE(mv::IsPunctuation(c)) << int(c.unicode());

    // Columns are name, key code, current text and result. The Enter rows read the text: 1 or y in
    // either case gives Y, and anything else, empty included, gives N. The 1 key toggles after
    // trimming, treating empty as N. The Y and y keys always give Y, and any other key gives N
    // whatever the text is.
    const std::tuple<const char*, int, const char*, const char*> cases[] = {
        {"Enter on empty", 13, "", "N"},
        {"Enter on 0", 13, "0", "N"},
        {"Enter on 1", 13, "1", "Y"},
        {"Enter on y", 13, "y", "Y"},
        {"Enter on n", 13, "n", "N"},
        {"Enter on other", 13, "maybe", "N"},
        {"1 toggles N", 49, "N", "Y"},
        {"1 toggles Y", 49, " y ", "N"},
        {"1 on empty", 49, "", "Y"},
        {"Y key", 89, "N", "Y"},
        {"y character", 121, "N", "Y"},
        {"other key", 65, "Y", "N"},
    };
    for (const auto& [name, key, text, expected] : cases) {
        SCOPED_TRACE(name);
        EXPECT_EQ(mv::YesNoFromKey(key, QString::fromUtf8(text)), QString::fromUtf8(expected));
    }
}

// Text is cut into 60-character pieces joined by a hyphen and a carriage return. Exactly 60
// characters stay whole and 61 get one break. Only 8 pieces (480 characters) are kept, so 600
// characters lose the last 120.
TEST(StdProcTest, HyphenateLongTextBreaksEverySixtyAndKeepsFourHundredEighty) {
    const QString sixty(60, u'a');
    EXPECT_EQ(mv::HyphenateLongText(sixty), sixty);
    EXPECT_EQ(mv::HyphenateLongText(sixty + u'b'), sixty + "-\rb");
    const QString long600 = QString(300, u'x') + QString(300, u'y');
    const QStringList pieces = mv::HyphenateLongText(long600).split("-\r");
    ASSERT_EQ(pieces.size(), 8);
    for (const QString& p : pieces) EXPECT_EQ(p.size(), 60);
    EXPECT_EQ(pieces.join(QString()), long600.left(480));
}

// ---- Dates ----

TEST(StdProcTest, DatesAndTheirNames) {
    // 1900 is not a leap year under the century rule, but 2000 is. Any day of the month gives the
    // same count, and an invalid date gives 0.
    EXPECT_EQ(mv::DaysInMonth(QDate(1900, 2, 10)), 28);
    EXPECT_EQ(mv::DaysInMonth(QDate(2000, 2, 1)), 29);
    EXPECT_EQ(mv::DaysInMonth(QDate(2026, 4, 30)), 30);
    EXPECT_EQ(mv::DaysInMonth(QDate()), 0);

    const QDate fifthOfMarch(2024, 3, 5);  // a Tuesday
    // The month is abbreviated, the day has no leading zero and the year has four digits, joined
    // by slashes. An invalid date gives empty text.
    EXPECT_EQ(mv::DateText(fifthOfMarch), "Mar/5/2024");
    EXPECT_EQ(mv::DateText(QDate(2005, 12, 9)), "Dec/9/2005");
    EXPECT_EQ(mv::DateText(QDate()), "");
    EXPECT_EQ(mv::MonthAbbrev(fifthOfMarch), "Mar");
    EXPECT_EQ(mv::WeekdayAbbrev(fifthOfMarch), "Tue");
    EXPECT_EQ(mv::ParseUserDate(mv::DateText(fifthOfMarch)), fifthOfMarch);
}

TEST(StdProcTest, StoredDayTextsStayDistinctWhereMonthNamesShareTheirFirstLetters) {
    // In French, June and July share their three-letter abbreviation. DateText still keeps them
    // apart and both read back, so the stored text is not built from MonthAbbrev alone.
    QLocale::setDefault(QLocale(QLocale::French, QLocale::France));
    const QDate june(2024, 6, 5), july(2024, 7, 5);
    EXPECT_EQ(mv::MonthAbbrev(june), mv::MonthAbbrev(july));  // "jui" both
    EXPECT_NE(mv::DateText(june), mv::DateText(july));
    EXPECT_EQ(mv::ParseUserDate(mv::DateText(june)), june);
    EXPECT_EQ(mv::ParseUserDate(mv::DateText(july)), july);
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
}

// ---- Files and folders ----

class StdProcFiles : public mvtest::AppFixture {
protected:
    // Creates an empty file under the fixture's data folder, making any missing parent folders
    // first, and returns its full path. Opening it for writing creates it, and the QFile closes
    // when it goes out of scope.
    QString Make(const QString& relative) {
        const QString path = dataDir() + relative;
        QDir().mkpath(QFileInfo(path).path());
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        return path;
    }
};

// FileExists is true for ordinary and hidden dot files. It is false for a folder, a missing name
// or blank text. FolderExists is true only for folders and false for empty text.
TEST_F(StdProcFiles, FileAndFolderChecks) {
    const QString file = Make("a.txt");
    const QString hidden = Make(".hidden");
    EXPECT_TRUE(mv::FileExists(file));
    EXPECT_TRUE(mv::FileExists(hidden));
    EXPECT_FALSE(mv::FileExists(dataDir()));
    EXPECT_FALSE(mv::FileExists(dataDir() + "missing.txt"));
    EXPECT_FALSE(mv::FileExists("  "));
    EXPECT_TRUE(mv::FolderExists(dataDir()));
    EXPECT_FALSE(mv::FolderExists(file));
    EXPECT_FALSE(mv::FolderExists(""));
}

TEST(StdProcTest, PathParts) {
    // Trailing blanks are trimmed before the single slash is added, and blank input gives empty
    // text. FolderPart and FileNamePart split at the last slash or backslash, so Windows paths
    // split on any system. FolderPart drops the separator and is empty for a bare name.
    EXPECT_EQ(mv::WithTrailingSlash("/a/b"), "/a/b/");
    EXPECT_EQ(mv::WithTrailingSlash("/a/b/ "), "/a/b/");
    EXPECT_EQ(mv::WithTrailingSlash("  "), "");
    EXPECT_EQ(mv::FolderPart("/a/b/c.wav"), "/a/b");
    EXPECT_EQ(mv::FolderPart("C:\\Sounds\\c.wav"), "C:\\Sounds");
    EXPECT_EQ(mv::FolderPart("c.wav"), "");
    EXPECT_EQ(mv::FileNamePart("/a/b/c.wav "), "c.wav");
    EXPECT_EQ(mv::FileNamePart("C:\\Sounds\\Remind.wav"), "Remind.wav");
    EXPECT_EQ(mv::FileNamePart(" c.wav "), "c.wav");
}

TEST_F(StdProcFiles, MediaPathFallsBackToTheKindsFolder) {
    const QString kept = Make("elsewhere/bell.wav");
    // A path that exists is returned as it is. Otherwise only the file name is kept and placed in
    // the kind's folder under the data folder, whether or not the file is there. An unknown kind
    // such as 9 gives the bare name, and empty input gives empty output.
    EXPECT_EQ(mv::MediaPath(kept, mv::MediaSound), kept);
    EXPECT_EQ(mv::MediaPath("", mv::MediaSound), "");
    EXPECT_EQ(mv::MediaPath("/gone/Remind.wav", mv::MediaSound), dataDir() + "SOUND/Remind.wav");
    EXPECT_EQ(mv::MediaPath("C:\\Old\\Remind.wav", mv::MediaSound), dataDir() + "SOUND/Remind.wav");
    EXPECT_EQ(mv::MediaPath("/gone/p.jpg", mv::MediaPicture), dataDir() + "IMAGES/p.jpg");
    EXPECT_EQ(mv::MediaPath("/gone/p.jpg", mv::MediaCardPicture), dataDir() + "VCARDIMAGES/p.jpg");
    EXPECT_EQ(mv::MediaPath("/gone/p.jpg", mv::MediaPhoto), dataDir() + "PHOTO/p.jpg");
    EXPECT_EQ(mv::MediaPath("/gone/p.jpg", 9), "p.jpg");
}

TEST_F(StdProcFiles, FilesAreFoundInAnyLetterCase) {
    const QString moved = Make("Sound/remind.WAV");
    // The disk holds Sound/remind.WAV, and a request for SOUND/Remind.wav still finds it. A name
    // with no match on disk (the settings file here) gets the data-folder path with the spelling
    // it was asked for.
    EXPECT_EQ(mv::MediaPath("C:\\Old\\Remind.wav", mv::MediaSound), moved);
    const QString data = Make("EVENT.MVF");
    EXPECT_EQ(mv::ProgramFile(mv::kEventFile), data);
    EXPECT_EQ(mv::ProgramFile(mv::kSettingsFile), dataDir() + "Settings.mvf");
    // Two spellings on disk: the exact one wins.
    Make("Images/x.png");
    const QString exact = Make("IMAGES/x.png");
    EXPECT_EQ(mv::ProgramFile("IMAGES/x.png"), exact);
    // Backslashes become slashes, and parts that do not exist keep the case they were given.
    EXPECT_EQ(mv::PathInFolder(dataDir(), "photo\\Missing\\y.png"), dataDir() + "photo/Missing/y.png");
}

// ---- Lists ----

TEST(StdProcTest, AppendTextAndNumber) {
    // Trace: "a" fills the empty first element. "b" with 0 starts a second element because the
    // first is taken. "c" with 1 is joined onto element 1, giving "bc".
    QStringList texts{QString()};
    mv::AppendText(texts, "a", 0);  // fills the empty element
    mv::AppendText(texts, "b", 0);
    mv::AppendText(texts, "c", 1);
    EXPECT_EQ(texts, QStringList({"a", "bc"}));

    QList<qint32> numbers;
    mv::AppendNumber(numbers, 7, 1);  // grown to reach element 1
    EXPECT_EQ(numbers, QList<qint32>({0, 7}));
    mv::AppendNumber(numbers, 8, 0);  // last element taken: a new one
    EXPECT_EQ(numbers, QList<qint32>({0, 7, 8}));
    mv::AppendNumber(numbers, 9, 1);  // restart: ends one after element 1
    EXPECT_EQ(numbers, QList<qint32>({0, 7, 9}));
    QList<qint32> zeros{0, 0, 0};
    mv::AppendNumber(zeros, 5, 0);  // an empty last element is reused
    EXPECT_EQ(zeros, QList<qint32>({0, 0, 5}));
}

// keyLength is how many leading characters of the key are compared. field picks the entry counted
// from 0 after splitting on the separator, and 0 with no separator means the whole line. ascending
// is the expected result for direction 0.
struct SortCase {
    const char* name;
    QStringList lines;
    int keyLength, field, kind;
    QStringList ascending;
};

TEST(StdProcTest, SortLinesByEachKeyKindBothWays) {
    const SortCase cases[] = {
        {"text, whole line, case and blanks ignored", {"pear", " apple", "Banana"}, 15, 0, mv::SortText,
         {" apple", "Banana", "pear"}},
        {"text by field 2 of located lines",
         {Fields({"1", "9", "Zeta"}), Fields({"20", "9", "alpha"}), Fields({"40", "9", "Mid"})}, 15, 2, mv::SortText,
         {Fields({"20", "9", "alpha"}), Fields({"40", "9", "Mid"}), Fields({"1", "9", "Zeta"})}},
        {"whole numbers", {"10", "9", "100", "-3"}, 0, 0, mv::SortWholeNumber, {"-3", "9", "10", "100"}},
        {"numbers with digit groups by field 1",
         {Fields({"a", "1,234.50"}), Fields({"b", "99.5"}), Fields({"c", "12,34,567.00"})}, 0, 1, mv::SortNumber,
         {Fields({"b", "99.5"}), Fields({"a", "1,234.50"}), Fields({"c", "12,34,567.00"})}},
        {"dates in stored and short forms", {"Mar/5/2024", "12/31/2023", "Jan/1/2025", "2024-03-04"}, 0, 0,
         mv::SortDate, {"12/31/2023", "2024-03-04", "Mar/5/2024", "Jan/1/2025"}},
    };
    // No row has equal keys, so the descending result must be the exact reverse of the ascending
    // one. The date row mixes stored, month/day/year and ISO texts, and all of them are compared
    // as dates.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QStringList up = c.lines;
        mv::SortLines(up, c.keyLength, c.field, c.kind, 0);
        EXPECT_EQ(up, c.ascending);
        QStringList down = c.lines;
        mv::SortLines(down, c.keyLength, c.field, c.kind, 1);
        QStringList reversed(c.ascending.rbegin(), c.ascending.rend());
        EXPECT_EQ(down, reversed);
    }
}

TEST(StdProcTest, SortLinesEdges) {
    QStringList one{"only"};
    // One line, and an unknown kind such as 7, leave the list untouched.
    mv::SortLines(one, 15, 0, mv::SortText, 1);
    EXPECT_EQ(one, QStringList{"only"});

    QStringList unknownKind{"b", "a"};
    mv::SortLines(unknownKind, 15, 0, 7, 0);
    EXPECT_EQ(unknownKind, QStringList({"b", "a"}));

    // Only the first key-length characters count: equal keys keep both lines.
    QStringList cut{"abcZ", "abcA", "abb"};
    mv::SortLines(cut, 3, 0, mv::SortText, 0);
    EXPECT_EQ(cut.first(), "abb");
    EXPECT_EQ(QSet<QString>(cut.begin() + 1, cut.end()), QSet<QString>({"abcZ", "abcA"}));

    // Equal keys end in the order this quicksort leaves them: the first pivot
    // is taken at index 2 (1.5 rounded to even), not 1.
    QStringList ties{"b1", "a1", "b2", "a2"};
    mv::SortLines(ties, 1, 0, mv::SortText, 0);
    EXPECT_EQ(ties, QStringList({"a1", "a2", "b2", "b1"}));

    // Whole-number keys are compared rounded: fractions never leave the list unsorted.
    QStringList fractions{"1", "2", "0.5", "1.5"};
    mv::SortLines(fractions, 0, 0, mv::SortWholeNumber, 0);
    // Rounded half to even, the keys are 1, 2, 0 and 2. So 0.5 comes before 1, and the two lines
    // with key 2 may end in either order.
    EXPECT_EQ(fractions.mid(0, 2), QStringList({"0.5", "1"}));
    EXPECT_EQ(QSet<QString>(fractions.begin() + 2, fractions.end()), QSet<QString>({"2", "1.5"}));
}

TEST(StdProcTest, SortLinesOrdersLongListsLikeAReferenceSort) {
    // 5000 values drawn from 0 to 999 with a fixed seed give many equal keys for the quicksort.
    // Two equal keys come from identical strings here, so the order of ties cannot make the
    // comparison with std::sort fail.
    QRandomGenerator random(42);
    QStringList lines;
    for (int i = 0; i < 5000; ++i) lines.append(QString::number(random.bounded(1000)));  // many equal keys
    QStringList expected = lines;
    std::sort(expected.begin(), expected.end(), [](const QString& a, const QString& b) { return a.toInt() < b.toInt(); });
    QStringList sorted = lines;
    mv::SortLines(sorted, 0, 0, mv::SortWholeNumber, 0);
    EXPECT_EQ(sorted, expected);
}

}  // namespace
