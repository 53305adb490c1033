#include "base/DVCodec.h"

namespace mv {

namespace {

bool Storable(QChar c) { return c.unicode() <= kDVHighestStorable; }

// The line files' blank is the space character only.
QString TrimBlanks(const QString& text) {
    qsizetype start = 0, end = text.size();
    while (start < end && text[start] == u' ') ++start;
    while (end > start && text[end - 1] == u' ') --end;
    return text.mid(start, end - start);
}

}  // namespace

bool DVCanEncode(const QString& text) {
    for (QChar c : text)
        if (!Storable(c)) return false;
    return true;
}

QString DVUnstorableCharacters(const QString& text) {
    QString found;
    for (QChar c : text)
        if (!Storable(c) && !found.contains(c)) found += c;
    return found;
}

QString DVEncode(const QString& text) {
    QString out(text.size(), Qt::Uninitialized);
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (!Storable(text[i])) return QString();
        out[i] = QChar(text[i].unicode() + kDVOffset);
    }
    return out;
}

QString DVDecode(const QString& raw) {
    const QString line = TrimBlanks(raw);
    QString out(line.size(), Qt::Uninitialized);
    for (qsizetype i = 0; i < line.size(); ++i) {
        const char16_t code = line[i].unicode();
        if (code < kDVOffset || code > 255) return QString();
        out[i] = QChar(code - kDVOffset);
    }
    return out;
}

bool IsDVCodec(const QString& codec) { return TrimBlanks(codec).compare(u"DV", Qt::CaseInsensitive) == 0; }

QString EncodeLine(const QString& text, const QString& codec) {
    if (!IsDVCodec(codec) || !DVCanEncode(text)) return QString();
    return DVEncode(text) + u'\r';
}

}  // namespace mv
