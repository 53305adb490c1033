// Line files and the DV codec: byte layout, offsets, tombstones, the guard
// against stale offsets, purging, field lists and the codec's limits.
#include <QDir>

#include "base/DVCodec.h"
#include "storage/MurvaneDBProc.h"
#include "storage/SafeFile.h"
#include "support/TestSupport.h"
#include "StorageTestSupport.h"

namespace {

using namespace mv;
using mvtest::ReadBytes;
using mvtest::WriteBytes;

// Codec name passed to every line-file call. The codec tests below show that the name is matched
// without regard to case, and that an unknown name makes EncodeLine return empty text.
const QString kDV = QStringLiteral("DV");
// The field separator. DVCodecTest pins its encoded form at 160, so with the shift of 33 it is
// stored as a single byte like any other plain character.
const QChar S = kFieldSeparator;

// The exact bytes a line file holds for one line of text, ending in its carriage return. The
// conversion to Latin-1 loses nothing because every encoded character lies between 33 and 255.
QByteArray Encoded(const QString& text) { return EncodeLine(text, kDV).toLatin1(); }

// Each test gets a fresh data folder with a recording UI, so purge questions, notices and progress
// calls can be answered and checked without a real window.
class LineFileTest : public mvtest::AppFixture {
protected:
    void SetUp() override {
        AppFixture::SetUp();
        ui = mvtest::InstallRecordingUi();
        // The file name matters: PurgeLineFile shows a progress window for this template file and
        // not for others such as Settings.mvf.
        path = dataDir() + QStringLiteral("Tmplt.mvf");
    }
    // Starts from one empty element because the list helpers treat a blank first element as an
    // empty list. With located set to 1, each element becomes offset, length and text as fields;
    // minLength drops shorter lines.
    QStringList Read(int located = 0, int minLength = 0) {
        QStringList list{QString()};
        ReadLineFile(path, list, located, kDV, minLength);
        return list;
    }
    // Creates the file with the given records appended one by one; returns their offsets.
    QList<qint64> Fill(const QStringList& records) {
        // AppendLine refuses a missing file, so the file must exist (empty) before the first
        // append.
        WriteBytes(path, QByteArray());
        QList<qint64> offsets;
        for (const QString& r : records) {
            // Offsets are 1-based: a new line starts at the old length plus one. "A" plus the
            // separator encodes to 2 bytes plus a carriage return, so three such lines sit at 1, 4
            // and 7.
            offsets << RegularFileSize(path) + 1;
            EXPECT_TRUE(AppendLine(path, r, kDV));
        }
        return offsets;
    }
    QString path;
    std::shared_ptr<mvtest::RecordingUi> ui;
};

TEST_F(LineFileTest, EmptyAndMissingFilesReadAsOneEmptyElement) {
    EXPECT_EQ(Read(), QStringList{QString()});
    EXPECT_EQ(Read(1), QStringList{QString()});
    WriteBytes(path, QByteArray());
    EXPECT_EQ(Read(), QStringList{QString()});
    // A folder that carries the file's name reads the same as a missing file.
    QDir().mkpath(dataDir() + QStringLiteral("folder.mvf"));
    QStringList list{QString()};
    ReadLineFile(dataDir() + QStringLiteral("folder.mvf"), list, 0, kDV, 0);
    EXPECT_EQ(list, QStringList{QString()});
}

TEST_F(LineFileTest, ThreeLinesWithTheSecondDeleted) {
    const auto offsets = Fill({QStringLiteral("A") + S, QStringLiteral("B") + S, QStringLiteral("C") + S});
    ASSERT_EQ(offsets, (QList<qint64>{1, 4, 7}));
    // DeleteLine returns 1 when it tombstoned a line and 0 when it refused.
    EXPECT_EQ(DeleteLine(path, offsets[1]), 1);
    // The tombstone overwrites the first byte of the deleted line; index 3 is offset 4, the start
    // of "B".
    EXPECT_EQ(ReadBytes(path)[3], '\x02');

    EXPECT_EQ(Read(), (QStringList{QStringLiteral("A") + S, QStringLiteral("C") + S}));
    const QStringList located = Read(1);
    ASSERT_EQ(located.size(), 2);
    // The located form keeps the file offset, so the line after the tombstone still reports 7. The
    // length 2 is the decoded text, "C" plus the separator.
    EXPECT_EQ(GetField(located[1], 0), QStringLiteral("7"));  // the third line's offset
    EXPECT_EQ(GetField(located[1], 1), QStringLiteral("2"));
    EXPECT_EQ(GetField(located[1], 2), QStringLiteral("C"));
}

TEST_F(LineFileTest, FileWhoseOnlyLineIsDeletedReadsEmptyAndPurgesToLengthZero) {
    Fill({QStringLiteral("Only") + S});
    EXPECT_EQ(DeleteLine(path, 1), 1);
    EXPECT_EQ(Read(), QStringList{QString()});
    // Purging asks first; the recording UI answers yes here.
    ui->answer = true;
    PurgeLineFile(path, kDV, 0);
    EXPECT_EQ(RegularFileSize(path), 0);
}

TEST_F(LineFileTest, AppendedLineIsLocatedAtTheOldLengthPlusOne) {
    Fill({QStringLiteral("First") + S});
    const qint64 length = RegularFileSize(path);
    // The leading and trailing blanks show what the stored line keeps: blanks at the ends are
    // trimmed.
    const QString text = QStringLiteral("  Second") + S + QStringLiteral("x") + S + QStringLiteral("  ");
    ASSERT_TRUE(AppendLine(path, text, kDV));
    const QStringList located = Read(1);
    ASSERT_EQ(located.size(), 2);
    EXPECT_EQ(GetField(located[1], 0).toLongLong(), length + 1);
    // The length field counts the trimmed text: "Second", separator, "x", separator, 9 characters.
    EXPECT_EQ(GetField(located[1], 1).toInt(), text.trimmed().size());
    // Field 2 onward is the line's own text, so this is its first field, without the leading
    // blanks.
    EXPECT_EQ(GetField(located[1], 2), QStringLiteral("Second"));
}

TEST_F(LineFileTest, AppendDoesNothingToAMissingFileOrForBlankText) {
    EXPECT_FALSE(AppendLine(path, QStringLiteral("A"), kDV));
    EXPECT_FALSE(QFile::exists(path));
    WriteBytes(path, QByteArray());
    // Text that is blank after trimming is refused and adds no bytes.
    EXPECT_FALSE(AppendLine(path, QStringLiteral("   "), kDV));
    EXPECT_EQ(RegularFileSize(path), 0);
}

TEST_F(LineFileTest, LineFeedAfterCarriageReturnBelongsToTheLineEnd) {
    // Each encoded line already ends in a carriage return, so the added line feed makes every line
    // end with CR LF.
    WriteBytes(path, Encoded(QStringLiteral("AA")) + "\n" + Encoded(QStringLiteral("BBB")) + "\n");
    const QStringList located = Read(1);
    ASSERT_EQ(located.size(), 2);
    EXPECT_EQ(GetField(located[0], 0), QStringLiteral("1"));
    // "AA" takes bytes 1-2, the carriage return byte 3, the line feed byte 4, so "BBB" starts at
    // 5.
    EXPECT_EQ(GetField(located[1], 0), QStringLiteral("5"));  // after "AA", CR, LF
    EXPECT_EQ(GetField(located[1], 2), QStringLiteral("BBB"));
    const qint64 moved = UpdateLine(path, 5, 3, QStringLiteral("CCC"), kDV);
    // The file is 9 bytes long (2 + CR + LF + 3 + CR + LF), so the new version lands at 10.
    EXPECT_EQ(moved, 10);
    EXPECT_EQ(Read(), (QStringList{QStringLiteral("AA"), QStringLiteral("CCC")}));
}

TEST_F(LineFileTest, StaleOffsetsAreRefusedAndLeaveTheFileByteForByte) {
    // Bytes 1-4 "AAAA", 5 CR, 6 LF, 7-8 "BB", 9 CR, 10 CR (an empty line), 11-12 "CC", 13 CR.
    const QByteArray bytes = Encoded(QStringLiteral("AAAA")) + "\n" + Encoded(QStringLiteral("BB")) + "\r" +
                             Encoded(QStringLiteral("CC"));
    WriteBytes(path, bytes);
    ASSERT_EQ(bytes.size(), 13);
    struct Case {
        const char* name;
        qint64 offset;
    };
    // A valid offset is 1 or the byte right after a carriage return, and it must start a non-empty
    // line inside the file. Offset 6 follows a carriage return but is the line feed of a line end.
    // Offset 10 follows one too, but its line is empty.
    const Case cases[] = {
        {"inside the first line (the byte before is no carriage return)", 3},
        {"second byte of the file", 2},
        {"on the line feed after a carriage return", 6},
        {"on the carriage return of an empty line", 10},
        {"zero", 0},
        {"negative", -4},
        {"past the end", 14},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(UpdateLine(path, c.offset, 2, QStringLiteral("New"), kDV), 0);
        EXPECT_EQ(DeleteLine(path, c.offset), 0);
        // A refused update or delete must not touch a single byte, not even the tombstone byte.
        EXPECT_EQ(ReadBytes(path), bytes);
    }
    // The real line starts still work.
    const QStringList located = Read(1);
    // The empty line at 10 is not a record, so only three lines are located.
    ASSERT_EQ(located.size(), 3);
    EXPECT_EQ(GetField(located[1], 0), QStringLiteral("7"));
    EXPECT_EQ(GetField(located[2], 0), QStringLiteral("11"));
    EXPECT_EQ(DeleteLine(path, 7), 1);
    EXPECT_EQ(Read(), (QStringList{QStringLiteral("AAAA"), QStringLiteral("CC")}));
}

TEST_F(LineFileTest, AWriteAfterALastLineCutOffEndsThatLineFirst) {
    // The cut line is the full encoding with its final carriage return chopped off, as if a write
    // stopped at the last byte.
    const QByteArray whole = Encoded(QStringLiteral("Kept") + S), cut = Encoded(QStringLiteral("Cut") + S).chopped(1);
    struct Case {
        const char* name;
        QByteArray bytes;
        QStringList before;  // the lines it holds before the write
    };
    const Case cases[] = {
        {"last line without its carriage return", whole + cut, {QStringLiteral("Kept") + S, QStringLiteral("Cut") + S}},
        {"only line without its carriage return", cut, {QStringLiteral("Cut") + S}},
        // A line feed alone ends no line: that line never decoded, but the new one stays apart.
        {"last line ended by a line feed alone", whole + cut + "\n", {QStringLiteral("Kept") + S}},
        {"ended by carriage return and line feed", whole + cut + "\r\n",
         {QStringLiteral("Kept") + S, QStringLiteral("Cut") + S}},
    };
    const QString added = QStringLiteral("Added") + S;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WriteBytes(path, c.bytes);
        // AppendLine first ends the cut line, so the offset it returns lies past that added
        // carriage return and must match where reading finds the new line.
        const qint64 offset = AppendLine(path, added, kDV);
        EXPECT_EQ(Read(), c.before + QStringList{added});
        QStringList located = Read(1);
        EXPECT_EQ(GetField(located.last(), 0).toLongLong(), offset);
        // An update after a cut line is found where it says, and the old line is gone.
        WriteBytes(path, c.bytes);
        // Updating the first line shows that the moved version is also placed after the repaired
        // line end; the expected list drops the first line and adds the new one.
        const qint64 moved = UpdateLine(path, 1, 4, added, kDV);
        located = Read(1);
        EXPECT_EQ(GetField(located.last(), 0).toLongLong(), moved);
        EXPECT_EQ(Read(), c.before.mid(1) + QStringList{added});
    }
    // A whole file gains no empty line.
    WriteBytes(path, whole);
    // A file that already ends in a carriage return gets no extra line end, so the new line starts
    // right at its size plus one.
    EXPECT_EQ(AppendLine(path, added, kDV), whole.size() + 1);
    EXPECT_EQ(ReadBytes(path), whole + Encoded(added));
}

TEST_F(LineFileTest, UpdateWritesTheNewVersionAtTheEndAndTombstonesTheOld) {
    const auto offsets = Fill({QStringLiteral("One") + S, QStringLiteral("Two") + S});
    const qint64 size = RegularFileSize(path);
    // Updates never rewrite in place: the new version is appended at the old size plus one and the
    // old line's first byte becomes the tombstone.
    const qint64 moved = UpdateLine(path, offsets[0], 4, QStringLiteral("Uno") + S, kDV);
    EXPECT_EQ(moved, size + 1);
    EXPECT_EQ(ReadBytes(path)[0], '\x02');
    EXPECT_EQ(Read(), (QStringList{QStringLiteral("Two") + S, QStringLiteral("Uno") + S}));
    // Blank replacement text is refused and returns 0.
    EXPECT_EQ(UpdateLine(path, offsets[1], 4, QStringLiteral("   "), kDV), 0);
}

TEST_F(LineFileTest, MinimumLengthSkipsShortLinesAndPurgeDropsThem) {
    // 198 characters plus the separator make 199; the other line has 200. With a minimum of 200,
    // only the second one counts.
    const QString shortLine = QString(198, u'x') + S, longLine = QString(199, u'y') + S;
    Fill({shortLine, longLine});
    EXPECT_EQ(Read(0, 200), QStringList{longLine});
    EXPECT_EQ(Read(0, 0).size(), 2);
    ui->answer = true;
    // Purge applies the same minimum, so the short line is dropped from the file as well as from
    // reads.
    PurgeLineFile(path, kDV, 200);
    EXPECT_EQ(ReadBytes(path), Encoded(longLine));
}

TEST_F(LineFileTest, PurgeAsksFirstAndNoLeavesTheFileUntouched) {
    Fill({QStringLiteral("A") + S, QStringLiteral("B") + S});
    DeleteLine(path, 1);
    const QByteArray before = ReadBytes(path);
    ui->answer = false;
    // Answering no must leave the file byte for byte as it was, and no progress window appears.
    PurgeLineFile(path, kDV, 0);
    EXPECT_EQ(ReadBytes(path), before);
    ASSERT_EQ(ui->asked.size(), 1);
    const StorageMessage& q = ui->asked.first();
    EXPECT_EQ(q.Title, QStringLiteral("Purge Data"));
    // The exact question text is checked as it stands.
    EXPECT_EQ(q.Text, QStringLiteral("Do you Really Want To Purge  ?"));
    EXPECT_EQ(q.Kind, StorageMessageKind::DeleteQuestion);
    EXPECT_TRUE(ui->progress.isEmpty());

    ui->answer = true;
    PurgeLineFile(path, kDV, 0);
    EXPECT_EQ(ReadBytes(path), Encoded(QStringLiteral("B") + S));
}

TEST_F(LineFileTest, TemplatePurgeReportsEachLineToAProgressWindowShownAfterHalfASecond) {
    Fill({QStringLiteral("T1") + S, QStringLiteral("T2") + S});
    ui->answer = true;
    PurgeLineFile(path, kDV, 0);
    // The recording UI logs progress calls as strings: one load with the window's title, one show
    // per live line with its 500 millisecond delay and the line's text, and one unload at the end.
    EXPECT_EQ(ui->progress, (QStringList{QStringLiteral("load:Purging Template Data:240:200"),
                                         QStringLiteral("show:500:T1") + S, QStringLiteral("show:500:T2") + S,
                                         QStringLiteral("unload")}));
    // Other line files get no progress window.
    ui->progress.clear();
    const QString settings = dataDir() + QStringLiteral("Settings.mvf");
    WriteBytes(settings, Encoded(QStringLiteral("S") + S));
    PurgeLineFile(settings, kDV, 0);
    EXPECT_TRUE(ui->progress.isEmpty());
}

TEST_F(LineFileTest, PurgeOfAFileWithNothingLiveUnloadsItsProgressWindowToo) {
    Fill({QStringLiteral("gone") + S});
    DeleteLine(path, 1);
    ui->answer = true;
    PurgeLineFile(path, kDV, 0);
    // Even with no live line to report, the window that was loaded is unloaded.
    EXPECT_EQ(ui->progress,
              (QStringList{QStringLiteral("load:Purging Template Data:240:200"), QStringLiteral("unload")}));
    EXPECT_EQ(RegularFileSize(path), 0);
}

// The bytes the codec has always written for text of characters 0..222: each
// shifted up by 33, then a carriage return. Kept apart from the codec on purpose.
QString Shifted(const QString& text) {
    // A reference encoder kept apart from the codec: each character is moved up by 33. It holds
    // only for the plain range.
    QString shifted;
    for (QChar c : text) shifted += QChar(c.unicode() + 33);
    return shifted;
}
// Each line on disk ends in one carriage return.
QByteArray ShiftedBytes(const QString& text) { return Shifted(text).toLatin1() + '\r'; }

TEST_F(LineFileTest, AnyTextRoundTripsThroughALineFile) {
    QString tenThousand;
    while (tenThousand.size() < 10000) tenThousand += QStringLiteral("Zeile \u00FCber \u65E5\u672C \U0001F600 ");
    // Repeating the mixed-script phrase and truncating it gives a line of exactly 10,000
    // characters.
    tenThousand.truncate(10000);
    struct Case {
        const char* name;
        QString text;
    };
    const Case cases[] = {
        {"Latin-1 letters above the plain range", QStringLiteral("Caf\u00E9 Stra\u00DFe M\u00FCller \u00FF")},
        {"a home folder", QStringLiteral("/home/jos\u00E9/IMAGES/Autumn.png")},
        {"CJK", QStringLiteral("\u65E5\u672C\u8A9E\u306E\u30C6\u30AD\u30B9\u30C8")},
        {"emoji of four UTF-8 bytes", QStringLiteral("\U0001F600\U0001F389 party")},
        {"right-to-left text", QStringLiteral("\u05E9\u05DC\u05D5\u05DD \u0645\u0631\u062D\u0628\u0627")},
        {"a lone combining mark", QStringLiteral("\u0301")},
        {"the escape character typed as text", QString(kDVEscape) + QStringLiteral("E9;")},
        {"text that looks like an escape", QStringLiteral("\u00E9;E9;10;")},
        {"a lone surrogate", QString(QChar(0xD83D)) + QStringLiteral("x")},
        {"the euro sign and the highest plain character", QStringLiteral("10 \u20AC \u00DE")},
        {"a 10,000-character line", tenThousand},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString line = c.text + S + QStringLiteral("second") + S;
        WriteBytes(path, QByteArray());
        const qint64 first = AppendLine(path, line, kDV);
        // In an empty file the first line always starts at offset 1.
        ASSERT_EQ(first, 1);
        const QByteArray bytes = ReadBytes(path);
        ASSERT_TRUE(bytes.endsWith('\r'));
        // Every byte except the final carriage return must be above 32. A blank inside would break
        // decoding, and a carriage return or the tombstone byte 2 would be taken as a line end or
        // a deletion.
        for (qsizetype i = 0; i + 1 < bytes.size(); ++i)
            ASSERT_GT(static_cast<unsigned char>(bytes[i]), 32) << "byte " << i;  // no blank, line end or tombstone
        EXPECT_EQ(Read(), QStringList{line});
        // Moved by an update, it stays the same text and is found at its new offset.
        const qint64 moved = UpdateLine(path, first, line.size(), line, kDV);
        EXPECT_EQ(moved, bytes.size() + 1);
        const QStringList located = Read(1);
        ASSERT_EQ(located.size(), 1);
        EXPECT_EQ(GetField(located[0], 0).toLongLong(), moved);
        EXPECT_EQ(GetField(located[0], 1).toLongLong(), line.size());
        EXPECT_EQ(GetField(located[0], 2), c.text);
    }
    // None of these texts may raise a notice.
    EXPECT_TRUE(ui->notices.isEmpty());
}

TEST_F(LineFileTest, PlainTextIsWrittenAsAlwaysAndOldFilesStillRead) {
    // Every character the codec has always stored, the field separator among them.
    QString plain;
    // Characters 0 through the highest plain code, except the escape and the blank, are written as
    // single shifted bytes.
    for (int code = 0; code <= kDVHighestPlain; ++code)
        if (code != kDVEscape.unicode() && code != ' ') plain += QChar(code);
    const QString cases[] = {QStringLiteral("Gold") + S + QStringLiteral("1") + S,
                             QStringLiteral("\u00C4rger \u00D7 \u00C9") + S, plain + S};
    for (const QString& text : cases) {
        WriteBytes(path, QByteArray());
        ASSERT_TRUE(AppendLine(path, text, kDV));
        // The bytes on disk must equal the independent shifted form, so files written before the
        // escape form still match.
        EXPECT_EQ(ReadBytes(path), ShiftedBytes(text));
        // A file written before reads back.
        WriteBytes(path, ShiftedBytes(text) + ShiftedBytes(QStringLiteral("Next")));
        EXPECT_EQ(Read(), (QStringList{text, QStringLiteral("Next")}));
    }
}

TEST(DVCodecTest, EveryPlainCharacterRoundTripsAndEncodesAboveTheBlank) {
    EXPECT_EQ(kDVOffset, 33);
    // Each plain character must encode to one character above the blank and within a byte, and
    // decode back.
    for (int code = 0; code <= kDVHighestPlain; ++code) {
        if (code == kDVEscape.unicode()) continue;
        const QString text(1, QChar(code));
        const QString encoded = DVEncode(text);
        ASSERT_EQ(encoded.size(), 1) << code;
        const int e = encoded[0].unicode();
        EXPECT_GT(e, 32) << code;
        EXPECT_LE(e, 255) << code;
        EXPECT_EQ(DVDecode(encoded), text) << code;
    }
    EXPECT_EQ(DVEncode(QString(1, kFieldSeparator)), QString(1, QChar(160)));
    // The codec name is matched without regard to case: "AB" shifts to "bc" plus the carriage
    // return.
    EXPECT_EQ(EncodeLine(QStringLiteral("AB"), QStringLiteral("dv")), QStringLiteral("bc\r"));
    EXPECT_TRUE(EncodeLine(QStringLiteral("AB"), QStringLiteral("XX")).isEmpty());
}

TEST(DVCodecTest, OtherCharactersTakeTheEscapeFormAndOnlyWellFormedEscapesAreRead) {
    const QString esc(kDVEscape);
    struct Case {
        const char* name;
        QString text, form;  // the text, and the text its encoding shifts
    };
    // Characters outside the plain range, and the escape itself, are written as the escape, the
    // code point in uppercase hex, then a semicolon, and that form is shifted. A surrogate pair
    // becomes a single code point.
    const Case encodes[] = {
        {"sharp s", QStringLiteral("\u00DF"), esc + QStringLiteral("DF;")},
        {"CJK", QStringLiteral("a\u4E2D"), QStringLiteral("a") + esc + QStringLiteral("4E2D;")},
        {"a surrogate pair as one code point", QStringLiteral("\U0001F600"), esc + QStringLiteral("1F600;")},
        {"the escape character itself", esc, esc + QStringLiteral("10;")},
    };
    for (const Case& c : encodes) {
        EXPECT_EQ(DVEncode(c.text), Shifted(c.form)) << c.name;
        EXPECT_EQ(DVDecode(DVEncode(c.text)), c.text) << c.name;
    }
    // What the encoder never writes reads as it stands.
    const QString literal[] = {
        esc + QStringLiteral("ZZ"),      esc + QStringLiteral("41;"),     esc + QStringLiteral("0E9;"),
        esc + QStringLiteral("110000;"), esc + QStringLiteral("e9;"),     esc + QStringLiteral("1234567;"),
        esc + QStringLiteral(";"),       esc + QStringLiteral("E9"),      esc,
    };
    for (const QString& text : literal) EXPECT_EQ(DVDecode(Shifted(text)), text) << text.mid(1).toStdString();
}

TEST(DVCodecTest, DecodingRejectsBlanksInsideTombstonesAndLowCharacters) {
    struct Case {
        const char* name;
        QString raw;
        QString decoded;
    };
    const QString ab = DVEncode(QStringLiteral("AB"));
    // Blanks are trimmed only at the ends. A blank inside, the tombstone byte, a character below
    // the shift or one above 255 makes the whole line decode to empty text.
    const Case cases[] = {
        {"plain", ab, QStringLiteral("AB")},
        {"blanks only at the ends", QStringLiteral("  ") + ab + QStringLiteral(" "), QStringLiteral("AB")},
        {"one blank between two encoded characters", ab.left(1) + u' ' + ab.mid(1), QString()},
        {"tombstone", QString(1, QChar(2)) + ab.mid(1), QString()},
        {"character below K", QString(1, QChar(20)) + ab, QString()},
        {"character beyond the byte range", ab + QChar(0x100), QString()},
    };
    for (const Case& c : cases) EXPECT_EQ(DVDecode(c.raw), c.decoded) << c.name;
}

TEST(FieldListTest, GetFieldJoinFieldsAndSplitFields) {
    const QString ab = QStringLiteral("A") + S + QStringLiteral("B") + S;
    struct Case {
        QString text;
        int index;
        QString field;
    };
    // Fields end at each separator. An index past the last field or below zero, and blank text,
    // give an empty field. Text without a separator is its own field 0.
    const Case gets[] = {
        {ab, 0, QStringLiteral("A")}, {ab, 1, QStringLiteral("B")}, {ab, 2, QString()}, {ab, 3, QString()},
        {QStringLiteral("A"), 0, QStringLiteral("A")},              {QStringLiteral("A"), 1, QString()},
        {QStringLiteral("  "), 0, QString()},                       {QString(S) + QStringLiteral("B"), 0, QString()},
        {QString(S) + QStringLiteral("B"), 1, QStringLiteral("B")}, {ab, -1, QString()},
    };
    for (const Case& c : gets) EXPECT_EQ(GetField(c.text, c.index), c.field) << c.text.toStdString() << c.index;

    EXPECT_EQ(JoinFields({QStringLiteral("Solo")}), QStringLiteral("Solo"));
    // An empty first field makes the join empty. Otherwise each field, even an empty last one, is
    // followed by a separator, and a single field gets none.
    EXPECT_EQ(JoinFields({QString(), QStringLiteral("B")}), QString());
    EXPECT_EQ(JoinFields({QStringLiteral("A"), QStringLiteral("B")}), ab);
    EXPECT_EQ(JoinFields({QStringLiteral("A"), QString()}), QStringLiteral("A") + S + S);

    QStringList list{QStringLiteral("kept")};
    // Blank text leaves the list untouched; otherwise the list is replaced by the fields,
    // including the empty one after the final separator.
    SplitFields(QStringLiteral(" "), list);
    EXPECT_EQ(list, QStringList{QStringLiteral("kept")});
    SplitFields(ab, list);
    EXPECT_EQ(list, (QStringList{QStringLiteral("A"), QStringLiteral("B"), QString()}));
}

TEST(FieldListTest, ListsTreatABlankFirstElementAsEmpty) {
    QStringList list{QString()};
    // Appending to a list whose only element is blank replaces that element instead of adding one.
    AppendToList(list, QStringLiteral("a") + S + S + QStringLiteral(" Gold ") + S);
    EXPECT_EQ(list.size(), 1);
    AppendToList(list, QStringLiteral("b") + S + S + QStringLiteral("Silver") + S);
    EXPECT_EQ(list.size(), 2);
    // The lookup ignores case and surrounding blanks and returns 1 or 0 here.
    EXPECT_EQ(ListHasFieldValue(list, QStringLiteral("gold"), 2), 1);
    EXPECT_EQ(ListHasFieldValue(list, QStringLiteral(" SILVER "), 2), 1);
    EXPECT_EQ(ListHasFieldValue(list, QStringLiteral("Bronze"), 2), 0);
    RemoveFromList(list, 0);
    EXPECT_EQ(list.size(), 1);
    EXPECT_EQ(GetField(list[0], 2), QStringLiteral("Silver"));
    // Removing from a one-element list resets it to a single blank element, whatever the index.
    RemoveFromList(list, 5);  // one element: reset whatever the index
    EXPECT_EQ(list, QStringList{QString()});
    RemoveFromList(list, 0);
    EXPECT_EQ(list, QStringList{QString()});
}

// ---- Crashes between the writes of one operation ----

TEST_F(LineFileTest, CrashBetweenTheTwoWritesOfAnUpdateLosesNoRecord) {
    const auto offsets = Fill({QStringLiteral("Keep") + S, QStringLiteral("Old") + S});
    const QString file = path;
    // RunStoppedAt runs the call until the named fault point and returns the exit code;
    // kFaultExitCode shows the stop was reached there.
    const int code = mvtest::RunStoppedAt(QStringLiteral("UpdateLine.AfterAppend"), [&] {
        UpdateLine(file, offsets[1], 4, QStringLiteral("New") + S, kDV);
    });
    ASSERT_EQ(code, kFaultExitCode);
    // Both versions are there: the record survives in one form or the other.
    EXPECT_EQ(Read(), (QStringList{QStringLiteral("Keep") + S, QStringLiteral("Old") + S, QStringLiteral("New") + S}));
}

TEST_F(LineFileTest, CrashBeforeAPurgeReplacesTheFileLeavesTheOldFileWhole) {
    const auto offsets = Fill({QStringLiteral("A") + S, QStringLiteral("B") + S, QStringLiteral("C") + S});
    DeleteLine(path, offsets[1]);
    const QByteArray before = ReadBytes(path);
    ui->answer = true;
    const QString file = path;
    // The stop comes after the purge has been answered yes but before the fault point named for
    // the rename.
    const int code = mvtest::RunStoppedAt(QStringLiteral("PurgeLineFile.BeforeRename"),
                                          [&] { PurgeLineFile(file, kDV, 0); });
    ASSERT_EQ(code, kFaultExitCode);
    // The file on disk is still the old one with its tombstone, untouched.
    EXPECT_EQ(ReadBytes(path), before);
    // A later purge, still answered yes, completes normally and drops the tombstoned line.
    PurgeLineFile(path, kDV, 0);
    EXPECT_EQ(Read(), (QStringList{QStringLiteral("A") + S, QStringLiteral("C") + S}));
}

}  // namespace
