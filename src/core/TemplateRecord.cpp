/*
 * Reads and builds the parts of a template record in Tmplt.mvf. A located line is fields separated
 * by character 127: its offset and length come first, then the template's own fields, so every
 * field lookup skips kLocatedShift fields. Object records are placed one after another from
 * tf::FirstObject, and the stacking entries convert between ranks and a written front-to-back
 * order.
 */
#include "core/TemplateRecord.h"

#include <algorithm>

#include "core/CalendarObjects.h"

namespace mv {

namespace {
constexpr QChar kSeparator(127);
}

int ObjectFieldOffset(int objectIndex) {
    int field = tf::FirstObject;
    for (int stored : kStoredObjects) {
        if (stored == objectIndex) return field;
        // Image records take imf::Count (9) fields and label records lf::Count (15), so an
        // object's offset depends on the kind of every stored object before it.
        field += IsImageObject(stored) ? int(imf::Count) : int(lf::Count);
    }
    return -1;
}

QStringList TemplateFields(const QString& locatedLine) {
    QStringList fields = locatedLine.split(kSeparator);
    // A line holding only an offset and a length gives an empty list, not a list of empty fields.
    if (fields.size() <= tf::kLocatedShift) return {};
    fields.erase(fields.begin(), fields.begin() + tf::kLocatedShift);
    return fields;
}

QString TemplateField(const QString& locatedLine, int field) {
    if (field < 0) return QString();
    // Walk to the field without splitting the whole line.
    const int wanted = field + tf::kLocatedShift;
    qsizetype start = 0;
    // Each pass moves past one separator; for field 0 it moves past two, to just after the length.
    for (int i = 0; i < wanted; ++i) {
        start = locatedLine.indexOf(kSeparator, start);
        if (start < 0) return QString();
        ++start;
    }
    const qsizetype end = locatedLine.indexOf(kSeparator, start);
    // Without a following separator the field runs to the end of the line.
    return locatedLine.mid(start, end < 0 ? -1 : end - start);
}

qint64 LocatedOffset(const QString& locatedLine) { return locatedLine.section(kSeparator, 0, 0).trimmed().toLongLong(); }
qint64 LocatedLength(const QString& locatedLine) { return locatedLine.section(kSeparator, 1, 1).trimmed().toLongLong(); }

QString MakeLocatedLine(qint64 offset, qint64 length, const QString& lineText) {
    return QString::number(offset) + kSeparator + QString::number(length) + kSeparator + lineText;
}

QStringList BuildStackingList(const std::vector<ObjectRank>& ranks) {
    struct Entry {
        double value;
        QString text;
    };
    std::vector<Entry> entries;
    for (const ObjectRank& r : ranks) {
        const int rank = r.Rank == 0 ? 1 : r.Rank;
        // Rank 3 for object 7 gives "307" (value 307), and rank -2 for object 12 gives "-212"
        // (value -212). Sorting highest first therefore puts the spare entry, worth 0, between the
        // two.
        const QString text = QString::number(rank) + QStringLiteral("%1").arg(r.Object, 2, 10, QChar('0'));
        entries.push_back({text.toDouble(), text});
    }
    entries.push_back({0, QString()});  // the spare place
    // Being stable, the sort keeps entries of equal value in their input order.
    std::stable_sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) { return a.value > b.value; });
    QStringList out;
    // Only the last two characters are written: the object's index digits, or nothing for the
    // spare.
    for (const Entry& e : entries) out.append(e.text.right(2));
    while (out.size() < tf::StackEntries) out.append(QString());
    // Padding and then cutting always gives exactly StackEntries entries, so any past 17 are
    // dropped.
    return out.mid(0, tf::StackEntries);
}

std::vector<ObjectRank> ReadStackingList(const QStringList& entries) {
    std::vector<ObjectRank> out;
    int rank = 1;
    for (const QString& entry : entries) {
        bool ok = false;
        const int object = entry.trimmed().toInt(&ok);
        // Entries that are not positive numbers are skipped without using up a rank.
        if (!ok || object <= 0) continue;
        out.push_back({object, rank--});
    }
    return out;
}

QString ProperCase(const QString& text) {
    QString out = text.toLower();
    for (qsizetype i = 0; i < out.size(); ++i)
        if (i == 0 || out[i - 1].isSpace()) out[i] = out[i].toUpper();
    return out;
}

}  // namespace mv
