#pragma once
// The template record as it lies in Tmplt.mvf: 234 fields (each followed by
// character 127), the label and image records of the stored objects at their
// offsets, and the stacking list that keeps the objects' front-to-back order.
// Widget-free: ApplyTemplate reads a record through these numbers and
// SaveTemplate writes one; it lies in core, under the template store, because
// the calendar window reads it. The field numbers are on disk: never change them.

#include <QString>
#include <QStringList>
#include <vector>

namespace mv {

// Fields of the template's own line (in a located line each is two higher).
namespace tf {
enum : int {
    Name = 0,
    Left = 1,
    Top = 2,
    Width = 3,
    Height = 4,
    TemplateBorder = 5,
    ArrangeWeekDays = 6,
    ShowGrid = 7,
    GridBorderColor = 8,
    FirstObject = 9,
    CombineMonthYear = 213,
    ShortWeekDayName = 214,
    StackFirst = 215,
    StackEntries = 17,
    Count = 234,
};
constexpr int kLocatedShift = 2;  // offset and length stand in front in a located line
}  // namespace tf

// Label record, relative to the object's first field.
namespace lf {
enum : int {
    Left = 0, Top, Width, Height, FontName, FontSize, FontStyle, Alignment, ForeColor, BackColor,
    BorderStyle, BackStyle, Visible, UpdateDays, Text,
    Count = 15,
};
}
// Image record, relative to the object's first field.
namespace imf {
enum : int {
    Left = 0, Top, Width, Height, BorderStyle, Transparent, Visible, UpdateDays, Picture,
    Count = 9,
};
}

// First field of a stored object's record (object 1 at 9 ... object 51 at
// 198); -1 for an object that is not stored.
int ObjectFieldOffset(int objectIndex);

// The template line's own fields from a located line (offset and length dropped).
QStringList TemplateFields(const QString& locatedLine);
// Field `field` of the template's own line within a located line; empty when missing.
QString TemplateField(const QString& locatedLine, int field);
// Offset and length of a located line (fields 0 and 1); 0 when unreadable.
qint64 LocatedOffset(const QString& locatedLine);
qint64 LocatedLength(const QString& locatedLine);
// A located line: offset, length, then the line text with its own separators.
QString MakeLocatedLine(qint64 offset, qint64 length, const QString& lineText);

// One object and its stacking rank (a higher rank lies further back).
struct ObjectRank {
    int Object = 0;
    int Rank = 0;
};
// The 17 stacking entries to write: every object's rank (0 raised to 1)
// followed by its index in two digits, plus one spare empty entry worth 0,
// sorted by value highest first; only the index digits are written, so the
// spare lands between the positive and the negative ranks.
QStringList BuildStackingList(const std::vector<ObjectRank>& ranks);
// Reading the entries first to last: each object index above 0 is brought to
// the front in turn, the first getting rank 1, the next 0, then -1 and so on.
std::vector<ObjectRank> ReadStackingList(const QStringList& entries);

// "my WEEK planner" -> "My Week Planner": every word capitalised, the rest
// in lower case.
QString ProperCase(const QString& text);

}  // namespace mv
