#include "storage/MurvaneDBProc.h"

#include <QHash>
#include <algorithm>
#include <functional>

#include "base/DVCodec.h"
#include "base/Logging.h"
#include "storage/SafeFile.h"
#include "storage/StorageUi.h"

namespace mv {

namespace {

constexpr char kTombstone = 2;
constexpr char kCarriageReturn = '\r';
constexpr char kLineFeed = '\n';

QString TrimBlanks(const QString& text) {
    qsizetype start = 0, end = text.size();
    while (start < end && text[start] == u' ') ++start;
    while (end > start && text[end - 1] == u' ') --end;
    return text.mid(start, end - start);
}

QString TrimUpperBlanks(const QString& text) { return TrimBlanks(text).toUpper(); }

// Reads the accepted lines into `list` as ReadLineFile describes; false when
// the file exists but cannot be read.
bool ReadLines(const QString& path, QStringList& list, int located, int minLength) {
    QByteArray bytes;
    if (!ReadWholeFile(path, bytes)) return RegularFileSize(path) < 0;
    qsizetype pos = 0;
    int accepted = 0;
    while (pos < bytes.size()) {
        const qsizetype start = pos;
        qsizetype end = bytes.indexOf(kCarriageReturn, start);
        if (end < 0) end = bytes.size();
        pos = end + 1;
        if (pos < bytes.size() && bytes[pos] == kLineFeed) ++pos;

        const QString raw = QString::fromLatin1(bytes.constData() + start, end - start);
        const QString decoded = DVDecode(raw);
        const QString trimmed = TrimBlanks(decoded);
        if (trimmed.isEmpty()) {
            // Deleted and blank lines are part of the format; anything else is damage.
            if (!raw.startsWith(QChar(kTombstone)) && !IsBlankText(raw))
                qCInfo(lcStorage).noquote() << "skipped the line at offset" << start + 1 << "of" << path
                                            << "- it does not decode";
            continue;
        }
        if (minLength > 0 && trimmed.size() < minLength) {
            qCInfo(lcStorage).noquote() << "skipped the line at offset" << start + 1 << "of" << path << "- only"
                                        << trimmed.size() << "characters, at least" << minLength << "needed";
            continue;
        }
        if (list.size() <= accepted) list.resize(accepted + 1);
        list[accepted] = located == 1 ? QString::number(start + 1) + kFieldSeparator +
                                            QString::number(decoded.size()) + kFieldSeparator + decoded
                                      : decoded;
        ++accepted;
    }
    return true;
}

// The encoded line's bytes; nothing for a codec other than "DV".
bool EncodeForFile(const QString& text, const QString& codec, QByteArray& bytes) {
    if (!IsDVCodec(codec)) {
        qCInfo(lcStorage).noquote() << "nothing written - unknown line codec" << codec;
        return false;
    }
    bytes = EncodeLine(text, codec).toLatin1();
    return true;
}

// True when the 1-based offset is the first byte of a line of a file of
// `size` bytes: a line end (carriage return, or carriage return and line feed)
// stands just before it, or it is the first byte; and it is itself no line
// end. So a stale offset can never tombstone the middle of another record or
// join two lines.
bool IsLineStart(const QString& path, qint64 size, qint64 offset) {
    if (offset < 1 || offset > size) return false;
    if (offset >= 2) {
        const int before = ReadByteAt(path, offset - 2);
        const bool lineEnd = before == kCarriageReturn ||
                             (before == kLineFeed && offset >= 3 && ReadByteAt(path, offset - 3) == kCarriageReturn);
        if (!lineEnd) return false;
    }
    const int first = ReadByteAt(path, offset - 1);
    return first >= 0 && first != kCarriageReturn && first != kLineFeed;
}

// IsLineStart of a file that exists and is not empty; says why when not.
bool CanAddressLine(const QString& path, qint64 offset) {
    const qint64 size = RegularFileSize(path);
    if (size <= 0) {
        qCInfo(lcStorage).noquote() << "no line at offset" << offset << "of" << path << "- the file is missing or empty";
        return false;
    }
    if (IsLineStart(path, size, offset)) return true;
    qCInfo(lcStorage).noquote() << "offset" << offset << "of" << path << "is not the start of a line";
    return false;
}

// Appends the encoded line (carriage return included) to an existing file.
// A last line cut off before its carriage return (a copy, a sync or a full
// disk elsewhere) is ended first, so that the new record never merges into
// it. Returns the new line's offset, or 0; `sizeBefore` gets the file's
// length before anything was written.
qint64 AppendAsLine(const QString& path, QByteArray encoded, qint64* sizeBefore = nullptr) {
    const qint64 size = RegularFileSize(path);
    if (size < 0) return 0;
    bool cut = false;
    if (size > 0) {
        const int last = ReadByteAt(path, size - 1);
        cut = last != kCarriageReturn &&
              !(last == kLineFeed && size >= 2 && ReadByteAt(path, size - 2) == kCarriageReturn);
    }
    if (cut) {
        qCInfo(lcStorage).noquote() << "the last line of" << path << "was cut off; it is ended first";
        encoded.prepend(kCarriageReturn);
    }
    const qint64 before = AppendToFile(path, encoded);
    if (before < 0) return 0;
    if (sizeBefore) *sizeBefore = before;
    return before + (cut ? 1 : 0) + 1;
}

}  // namespace

bool IsBlankText(const QString& text) {
    for (QChar c : text)
        if (c != u' ') return false;
    return true;
}

void ReadLineFile(const QString& path, QStringList& list, int located, const QString& codec, int minLength) {
    if (!IsDVCodec(codec) || RegularFileSize(path) <= 0) return;
    ReadLines(path, list, located, minLength);
}

qint64 AppendLine(const QString& path, const QString& lineText, const QString& codec) {
    if (RegularFileSize(path) < 0) {
        qCInfo(lcStorage).noquote() << "nothing appended to" << path << "- no such file";
        return 0;
    }
    if (IsBlankText(lineText)) return 0;
    QByteArray bytes;
    if (!EncodeForFile(TrimBlanks(lineText), codec, bytes)) return 0;
    return AppendAsLine(path, bytes);
}

qint64 UpdateLine(const QString& path, qint64 oldOffset, qint64 oldLength, const QString& newText,
                  const QString& codec) {
    Q_UNUSED(oldLength);  // the new version always goes to the end, so the old room does not matter
    if (IsBlankText(newText) || !CanAddressLine(path, oldOffset)) return 0;
    QByteArray bytes;
    if (!EncodeForFile(TrimBlanks(newText), codec, bytes)) return 0;
    qint64 before = 0;
    const qint64 offset = AppendAsLine(path, bytes, &before);
    if (offset < 1) return 0;
    FaultPoint("UpdateLine.AfterAppend");
    if (!WriteByteAt(path, oldOffset - 1, kTombstone)) {
        TruncateFile(path, before);  // both versions would stay live
        return 0;
    }
    return offset;
}

int DeleteLine(const QString& path, qint64 offset) {
    if (!CanAddressLine(path, offset)) return 0;
    return WriteByteAt(path, offset - 1, kTombstone) ? 1 : 0;
}

void PurgeLineFile(const QString& path, const QString& codec, int minLength) {
    if (!IsDVCodec(codec) || RegularFileSize(path) <= 0) return;
    StorageUi& ui = TheStorageUi();
    if (!ui.Ask(PurgeLineFileQuestion())) return;
    const bool progress = path.toUpper().contains(QLatin1String("TMPLT"));
    if (progress) ui.LoadProgress(QStringLiteral("Purging Template Data"), 240, 200);

    QStringList lines{QString()};
    if (ReadLines(path, lines, 0, minLength)) {
        QByteArray bytes;
        if (!IsBlankText(lines.first())) {
            for (const QString& line : lines) {
                bytes += EncodeLine(line, codec).toLatin1();
                if (progress) ui.ShowProgress(500, line);
            }
        }
        // A failure leaves the old file whole; ReplaceFileAtomically logs why.
        ReplaceFileAtomically(path, bytes, "PurgeLineFile.BeforeRename");
    }
    if (progress) ui.UnloadProgress();
}

QList<qint64> DropSupersededLines(QStringList& located, int fieldIndex) {
    QList<qint64> superseded;
    if (located.isEmpty() || IsBlankText(located.first())) return superseded;
    QHash<QString, qsizetype> newest;  // name -> index of its newest line
    QList<qsizetype> dropped;
    for (qsizetype i = 0; i < located.size(); ++i) {
        const QString key = TrimUpperBlanks(GetField(located[i], fieldIndex));
        const auto it = newest.find(key);
        if (it == newest.end()) {
            newest.insert(key, i);
            continue;
        }
        // Lines are appended, so the one further on is the newer.
        const bool later = GetField(located[i], 0).toLongLong() > GetField(located[*it], 0).toLongLong();
        dropped << (later ? *it : i);
        if (later) *it = i;
    }
    std::sort(dropped.begin(), dropped.end(), std::greater<>());
    for (qsizetype i : dropped) {
        superseded << GetField(located[i], 0).toLongLong();
        located.removeAt(i);
    }
    return superseded;
}

int RetireSupersededLines(const QString& path, const QString& codec, int minLength, int fieldIndex) {
    QStringList located{QString()};
    ReadLineFile(path, located, 1, codec, minLength);
    int retired = 0;
    for (qint64 offset : DropSupersededLines(located, fieldIndex)) {
        qCInfo(lcStorage).noquote() << "the line at offset" << offset << "of" << path
                                    << "was left by an interrupted update; a newer one replaces it";
        retired += DeleteLine(path, offset);
    }
    return retired;
}

bool FieldsCanBeStored(const QStringList& fields) {
    for (const QString& field : fields) {
        if (field.contains(kFieldSeparator)) {
            TheStorageUi().Notice(UnstorableTextNotice(QString(kFieldSeparator)));
            return false;
        }
    }
    return true;
}

QString JoinFields(const QStringList& fields) {
    if (fields.isEmpty() || fields.first().isEmpty()) return QString();
    if (fields.size() == 1) return fields.first();
    QString text;
    for (const QString& field : fields) text += field + kFieldSeparator;
    return text;
}

void SplitFields(const QString& text, QStringList& list) {
    if (IsBlankText(text)) return;
    list = text.split(kFieldSeparator, Qt::KeepEmptyParts);
}

QString GetField(const QString& text, int index) {
    if (IsBlankText(text) || index < 0) return QString();
    qsizetype start = 0;
    for (int i = 0; i < index; ++i) {
        const qsizetype sep = text.indexOf(kFieldSeparator, start);
        if (sep < 0) return QString();
        start = sep + 1;
    }
    qsizetype end = text.indexOf(kFieldSeparator, start);
    if (end < 0) end = text.size();  // the final separator may be missing
    return text.mid(start, end - start);
}

void AppendToList(QStringList& list, const QString& text) {
    if (list.isEmpty()) list.append(QString());
    if (!IsBlankText(list.last())) list.append(QString());
    list.last() = text;
}

void RemoveFromList(QStringList& list, int index) {
    if (list.isEmpty() || IsBlankText(list.first())) return;
    if (list.size() == 1) {
        list = QStringList{QString()};
        return;
    }
    if (index >= 0 && index < list.size()) list.removeAt(index);
}

int ListHasFieldValue(const QStringList& list, const QString& text, int fieldIndex) {
    const QString wanted = TrimUpperBlanks(text);
    for (const QString& element : list)
        if (TrimUpperBlanks(GetField(element, fieldIndex)) == wanted) return 1;
    return 0;
}

}  // namespace mv
