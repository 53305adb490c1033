// The template record: its 234 fields, the object records at their offsets,
// the stacking list, proper case, and the shipped templates.
#include <QDir>
#include <QFile>

#include "core/CalendarObjects.h"
#include "core/TemplateRecord.h"
#include "templates/TemplateSource.h"
#include <gtest/gtest.h>

using namespace mv;

// Each object record starts where the one before it ends. The gap is 15 fields up to object 45 and
// 9 fields after it, so 45 starts at 144 and 46 at 153. A change in any record's width shows up
// here as a wrong start.
TEST(TemplateRecord, ObjectsStartAtTheirFields) {
    const std::pair<int, int> starts[] = {{1, 9},    {2, 24},   {3, 39},   {4, 54},   {10, 69},  {11, 84},
                                          {12, 99},  {43, 114}, {44, 129}, {45, 144}, {46, 153}, {47, 162},
                                          {48, 171}, {49, 180}, {50, 189}, {51, 198}};
    for (const auto& [object, field] : starts) EXPECT_EQ(ObjectFieldOffset(object), field) << object;
    // The combine-month-and-year setting comes directly after object 51's record, at 198 +
    // lf::Count.
    EXPECT_EQ(ObjectFieldOffset(51) + lf::Count, tf::CombineMonthYear);
    // Object numbers with no stored record, such as 5 and 13, give -1 rather than an offset.
    EXPECT_EQ(ObjectFieldOffset(5), -1);
    EXPECT_EQ(ObjectFieldOffset(13), -1);
    // The record has 234 fields and the stacking list has 17 entries, so the list starts at 215
    // and two fields follow it.
    EXPECT_EQ(tf::StackFirst + tf::StackEntries + 2, tf::Count);
}

TEST(TemplateRecord, LocatedLinesCarryOffsetAndLengthInFront) {
    // The fields are joined by QChar(127), and the offset and length are kept apart from them. The
    // trailing separator leaves an empty third field.
    const QString line = MakeLocatedLine(412, 7, QString("Name") + QChar(127) + "10" + QChar(127));
    EXPECT_EQ(LocatedOffset(line), 412);
    EXPECT_EQ(LocatedLength(line), 7);
    EXPECT_EQ(TemplateField(line, tf::Name), "Name");
    EXPECT_EQ(TemplateField(line, tf::Left), "10");
    // The third field is the empty one after the last separator.
    EXPECT_EQ(TemplateField(line, tf::Top), "");
    // A field number past the end gives an empty string.
    EXPECT_EQ(TemplateField(line, 300), "");
    // The empty field after the final separator counts as a field.
    EXPECT_EQ(TemplateFields(line), (QStringList{"Name", "10", ""}));
}

TEST(StackingList, ThreeFirstEntriesExample) {
    // Loaded with "01", "02", "03", ...: object 1 gets rank 1, object 2 rank 0.
    const QStringList loaded{"01", "02", "03", "04", "10", "11", "12", "43", "44",
                             "45", "46", "47", "48", "49", "50", "51", ""};
    const std::vector<ObjectRank> ranks = ReadStackingList(loaded);
    // There are 17 entries but only 16 ranks, because the blank entry is skipped.
    ASSERT_EQ(ranks.size(), 16u);
    EXPECT_EQ(ranks[0].Object, 1);
    EXPECT_EQ(ranks[0].Rank, 1);
    EXPECT_EQ(ranks[1].Object, 2);
    EXPECT_EQ(ranks[1].Rank, 0);
    EXPECT_EQ(ranks[2].Rank, -1);
    // The first entry gets rank 1, the second gets 0, and each later one is one lower, so the
    // sixteenth object gets 1 - 15 = -14.
    EXPECT_EQ(ranks[15].Rank, -14);

    // Saved again: object 2 is raised to rank 1, "102" sorts before "101",
    // and the spare entry lands between the positive and negative ranks.
    const QStringList saved = BuildStackingList(ranks);
    EXPECT_EQ(saved, (QStringList{"02", "01", "", "03", "04", "10", "11", "12", "43", "44", "45", "46", "47", "48",
                                  "49", "50", "51"}));
    // The two rearmost objects changed places once; from then on the list stays.
    EXPECT_EQ(BuildStackingList(ReadStackingList(saved)), saved);
}

TEST(StackingList, EntriesAreRankFollowedByTwoDigitsSortedAsNumbers) {
    // rank -1 and object 12 is "-112"; rank 1 and object 4 is "104";
    // rank 2 and object 51 is "251".
    const QStringList saved = BuildStackingList({{12, -1}, {4, 1}, {51, 2}, {43, -2}});
    // The list is always padded to 17 entries, even when only four objects are given.
    EXPECT_EQ(saved.size(), 17);
    // Entries are ordered by their numeric value, highest first: 251, 104, the blank, -112, -243.
    // Positive ranks come before the blank and negative ranks after it.
    EXPECT_EQ(saved.mid(0, 5), (QStringList{"51", "04", "", "12", "43"}));
    // Reading skips blanks and anything that is not an object index.
    const std::vector<ObjectRank> read = ReadStackingList({"", "07", "x", "00", "12"});
    ASSERT_EQ(read.size(), 2u);
    // Of the five entries, only two are read. The second one read, 12, gets rank 0 by the same
    // first-1, second-0 rule.
    EXPECT_EQ(read[1].Object, 12);
    EXPECT_EQ(read[1].Rank, 0);
}

TEST(TemplateRecord, NamesInProperCase) {
    // Each word gets an upper-case first letter and lower-case for the rest.
    EXPECT_EQ(ProperCase("my week planner"), "My Week Planner");
    EXPECT_EQ(ProperCase("CLASSIC gRID"), "Classic Grid");
    // A run of spaces between words is kept as it is.
    EXPECT_EQ(ProperCase("a  b"), "A  B");
}

TEST(ShippedTemplates, EveryDescriptionMakesAFullRecord) {
    QDir folder(QStringLiteral(MURVANE_ASSETS_DIR) + "/templates");
    const QStringList files = folder.entryList({"*.json"}, QDir::Files);
    ASSERT_GE(files.size(), 4);
    QStringList names;
    for (const QString& file : files) {
        SCOPED_TRACE(file.toStdString());
        QFile in(folder.filePath(file));
        ASSERT_TRUE(in.open(QIODevice::ReadOnly));
        QString error;
        const auto fields = TemplateFieldsFromJson(in.readAll(), "/data/IMAGES/", &error);
        ASSERT_TRUE(fields.has_value()) << error.toStdString();
        // Every description must expand to the full 234-field record, whatever it leaves out.
        ASSERT_EQ(fields->size(), tf::Count);
        names << fields->at(tf::Name);
        // Every picture it names is shipped, in a format the calendar reads.
        for (int index : kStoredObjects) {
            if (!IsImageObject(index)) continue;
            const QString picture = fields->at(ObjectFieldOffset(index) + imf::Picture);
            if (picture.isEmpty()) continue;
            const QString shipped = QStringLiteral(MURVANE_ASSETS_DIR) + "/IMAGES/" + picture.section('/', -1);
            EXPECT_TRUE(QFile::exists(shipped)) << shipped.toStdString();
            const QString suffix = picture.section('.', -1).toLower();
            EXPECT_TRUE(QStringList({"bmp", "jpg", "jpeg", "gif", "ico"}).contains(suffix)) << picture.toStdString();
        }
    }
    // If any two shipped templates share a name, the count drops below the number of files.
    names.removeDuplicates();
    EXPECT_EQ(names.size(), files.size());
}

TEST(ShippedTemplates, BrokenDescriptionsSayWhy) {
    QString error;
    // A top-level array is refused. The error text is not checked here.
    EXPECT_FALSE(TemplateFieldsFromJson("[1, 2]", "/", &error));
    EXPECT_FALSE(TemplateFieldsFromJson(R"({"window": [1, 2, 3, 4]})", "/", &error));
    // The error is set when the name is missing, even though a window is given.
    EXPECT_EQ(error, "no name");
    // A window needs four numbers; two are refused.
    EXPECT_FALSE(TemplateFieldsFromJson(R"({"name": "x", "window": [1, 2]})", "/", &error));
    EXPECT_FALSE(TemplateFieldsFromJson(R"({"name": "x", "window": [1, 2, 3, 4], "labels": {"1": {"rect": [1, 2, 3, 4], "fore": "nocolour"}}})", "/", &error));
    // A colour string that cannot be read names the label in the error.
    EXPECT_EQ(error, "label 1: fore or back is not a colour");
}
