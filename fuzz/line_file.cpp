// The line-file reader and writers on any bytes a file could hold: a file cut
// by a copy or a full disk, tombstones, stray line feeds, bytes the codec
// never writes. What is read plain and located agrees, every located offset
// starts its line, and purging, deleting, updating and appending change
// exactly the lines they name.
#include <QStringList>
#include <memory>

#include "FuzzSupport.h"
#include "base/AppState.h"
#include "base/Clock.h"
#include "storage/MurvaneDBProc.h"
#include "storage/StorageUi.h"

namespace {

const QString kCodec = QStringLiteral("DV");

struct Located {
    qint64 offset = 0;
    qint64 length = 0;
    QString text;
};

// Offset, separator, length, separator, text (the text may hold separators).
Located SplitLocated(const QString& line) {
    const qsizetype first = line.indexOf(mv::kFieldSeparator);
    FUZZ_CHECK(first > 0);
    const qsizetype second = line.indexOf(mv::kFieldSeparator, first + 1);
    FUZZ_CHECK(second > first);
    Located l;
    bool ok = false;
    l.offset = line.left(first).toLongLong(&ok);
    FUZZ_CHECK(ok);
    l.length = line.mid(first + 1, second - first - 1).toLongLong(&ok);
    FUZZ_CHECK(ok);
    l.text = line.mid(second + 1);
    return l;
}

// The list ReadLineFile gives, without the one blank element of an empty list.
QStringList Read(const QString& path, int located, int minLength = 0) {
    QStringList list{QString()};
    mv::ReadLineFile(path, list, located, kCodec, minLength);
    if (list.size() == 1 && list.first().isEmpty()) list.clear();
    return list;
}

QString Trimmed(const QString& text) {
    qsizetype start = 0, end = text.size();
    while (start < end && text[start] == u' ') ++start;
    while (end > start && text[end - 1] == u' ') --end;
    return text.mid(start, end - start);
}

bool IsLineEnd(char c) { return c == '\r' || c == '\n'; }

// Purges answer Yes; notices stay silent.
class YesUi : public mv::StorageUi {
public:
    bool Ask(const mv::StorageMessage&) override { return true; }
};

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    mv::ResetApp();
    mv::App().storageUi = std::make_shared<YesUi>();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray bytes = mvfuzz::Bytes(data, size);
    const QString file = mvfuzz::ScratchFolder() + QStringLiteral("Lines.mvf");
    const QString work = mvfuzz::ScratchFolder() + QStringLiteral("Work.mvf");
    mvfuzz::WriteFile(file, bytes);

    const QStringList plain = Read(file, 0);
    const QStringList located = Read(file, 1);
    FUZZ_CHECK(plain.size() == located.size());
    QList<Located> where;
    for (qsizetype i = 0; i < plain.size(); ++i) {
        FUZZ_CHECK(!mv::IsBlankText(plain[i]));
        const Located l = SplitLocated(located[i]);
        FUZZ_CHECK(l.text == plain[i]);
        FUZZ_CHECK(l.length == plain[i].size());
        // The offset is the 1-based first byte of a line.
        FUZZ_CHECK(l.offset >= 1 && l.offset <= bytes.size());
        FUZZ_CHECK(!IsLineEnd(bytes[l.offset - 1]) && bytes[l.offset - 1] != 2);
        if (l.offset >= 2) {
            const char before = bytes[l.offset - 2];
            FUZZ_CHECK(before == '\r' || (before == '\n' && l.offset >= 3 && bytes[l.offset - 3] == '\r'));
        }
        if (!where.isEmpty()) FUZZ_CHECK(l.offset > where.last().offset);
        where.append(l);
    }
    // A minimum length only leaves out the shorter lines.
    QStringList longer;
    for (const QString& line : plain)
        if (Trimmed(line).size() >= 5) longer.append(line);
    FUZZ_CHECK(Read(file, 0, 5) == longer);

    // A purge keeps exactly the live lines.
    mvfuzz::WriteFile(work, bytes);
    mv::PurgeLineFile(work, kCodec, 0);
    FUZZ_CHECK(Read(work, 0) == plain);

    // A delete at any offset either changes nothing or tombstones one line start.
    mvfuzz::WriteFile(work, bytes);
    const qint64 anyOffset = size > 0 ? qint64(data[0] % (size + 2)) : 0;
    const int deleted = mv::DeleteLine(work, anyOffset);
    const QByteArray afterDelete = mvfuzz::ReadFile(work);
    if (deleted == 0) {
        FUZZ_CHECK(afterDelete == bytes);
    } else {
        QStringList expected;
        for (const Located& l : where)
            if (l.offset != anyOffset) expected.append(l.text);
        FUZZ_CHECK(Read(work, 0) == expected);
        FUZZ_CHECK(afterDelete.size() == bytes.size() && afterDelete[anyOffset - 1] == 2);
    }

    // An update moves the line to the end with its new text, at the offset it returns.
    if (!where.isEmpty()) {
        mvfuzz::WriteFile(work, bytes);
        const Located& old = where[static_cast<qsizetype>(size % static_cast<size_t>(where.size()))];
        const QString replacement = QStringLiteral("Updated Line");
        const qint64 at = mv::UpdateLine(work, old.offset, old.length, replacement, kCodec);
        QStringList expected;
        for (const Located& l : where)
            if (l.offset != old.offset) expected.append(l.text);
        expected.append(replacement);
        FUZZ_CHECK(Read(work, 0) == expected);
        FUZZ_CHECK(SplitLocated(Read(work, 1).last()).offset == at);
    }

    // An appended line is read back after every line that was there.
    mvfuzz::WriteFile(work, bytes);
    const QString appended = QStringLiteral("Appended Line");
    const qint64 at = mv::AppendLine(work, appended, kCodec);
    FUZZ_CHECK(Read(work, 0) == plain + QStringList{appended});
    FUZZ_CHECK(SplitLocated(Read(work, 1).last()).offset == at);
    return 0;
}
