#include "base/DVCodec.h"

namespace mv {

namespace {

constexpr char16_t kEscapeEnd = u';';
constexpr int kMostHexDigits = 6;  // up to U+10FFFF

bool StoredPlain(char32_t code) { return code <= kDVHighestPlain && code != kDVEscape.unicode(); }

// The line files' blank is the space character only.
QString TrimBlanks(const QString& text) {
    qsizetype start = 0, end = text.size();
    while (start < end && text[start] == u' ') ++start;
    while (end > start && text[end - 1] == u' ') --end;
    return text.mid(start, end - start);
}

void AppendShifted(QString& out, char32_t code) { out += QChar(static_cast<char16_t>(code + kDVOffset)); }

// The code point starting at `i`: a surrogate pair as one character, a lone
// surrogate as itself (so that even broken text survives).
char32_t CodePointAt(const QString& text, qsizetype& i) {
    const QChar c = text[i];
    if (c.isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
        const char32_t code = QChar::surrogateToUcs4(c, text[i + 1]);
        ++i;
        return code;
    }
    return c.unicode();
}

int HexValue(QChar c) {
    if (c >= u'0' && c <= u'9') return c.unicode() - u'0';
    if (c >= u'A' && c <= u'F') return c.unicode() - u'A' + 10;
    return -1;
}

// Reads the escape form starting at `i` (on the escape character): appends
// the character and moves `i` to its last character. False when what follows
// is no escape form the encoder writes.
bool ReadEscape(const QString& text, qsizetype& i, QString& out) {
    char32_t code = 0;
    qsizetype j = i + 1;
    while (j < text.size() && j - i <= kMostHexDigits && HexValue(text[j]) >= 0)
        code = code * 16 + static_cast<char32_t>(HexValue(text[j++]));
    const qsizetype digits = j - i - 1;
    if (digits == 0 || digits > kMostHexDigits || j >= text.size() || text[j] != kEscapeEnd) return false;
    if (StoredPlain(code) || code > 0x10FFFF || text[i + 1] == u'0') return false;  // never written so
    if (QChar::requiresSurrogates(code)) {
        out += QChar(QChar::highSurrogate(code));
        out += QChar(QChar::lowSurrogate(code));
    } else {
        out += QChar(static_cast<char16_t>(code));
    }
    i = j;
    return true;
}

}  // namespace

QString DVEncode(const QString& text) {
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char32_t code = CodePointAt(text, i);
        if (StoredPlain(code)) {
            AppendShifted(out, code);
            continue;
        }
        AppendShifted(out, kDVEscape.unicode());
        char16_t digits[kMostHexDigits];
        int n = 0;
        for (char32_t rest = code; rest != 0 || n == 0; rest >>= 4) digits[n++] = u"0123456789ABCDEF"[rest & 0xF];
        while (n > 0) AppendShifted(out, digits[--n]);
        AppendShifted(out, kEscapeEnd);
    }
    return out;
}

QString DVDecode(const QString& raw) {
    const QString line = TrimBlanks(raw);
    QString shifted(line.size(), Qt::Uninitialized);
    for (qsizetype i = 0; i < line.size(); ++i) {
        const char16_t code = line[i].unicode();
        if (code < kDVOffset || code > 255) return QString();
        shifted[i] = QChar(code - kDVOffset);
    }
    if (!shifted.contains(kDVEscape)) return shifted;
    QString out;
    out.reserve(shifted.size());
    for (qsizetype i = 0; i < shifted.size(); ++i)
        if (shifted[i] != kDVEscape || !ReadEscape(shifted, i, out)) out += shifted[i];
    return out;
}

bool IsDVCodec(const QString& codec) { return TrimBlanks(codec).compare(u"DV", Qt::CaseInsensitive) == 0; }

QString EncodeLine(const QString& text, const QString& codec) {
    if (!IsDVCodec(codec)) return QString();
    return DVEncode(text) + u'\r';
}

}  // namespace mv
