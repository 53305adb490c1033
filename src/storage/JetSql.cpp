#include "storage/JetSql.h"

#include <sqlite3.h>

#include <algorithm>
#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "storage/StoredForms.h"

namespace mv {

namespace {

// ---- Case-free LIKE ----

enum class TokenKind : char { Literal, AnyOne, AnyRun };
struct PatternToken {
    TokenKind kind;
    char32_t c;
};
using Pattern = std::vector<PatternToken>;

char32_t Fold(char32_t c) { return c < 128 ? (c >= 'A' && c <= 'Z' ? c + 32 : c) : QChar::toCaseFolded(c); }

// Decodes the UTF-8 sequence at s[i] (of n bytes): its code point, and how
// many bytes it took (a malformed one takes one byte and reads U+FFFD).
char32_t DecodeAt(const unsigned char* s, int n, int i, int& taken) {
    const unsigned char b = s[i];
    taken = 1;
    if (b < 0x80) return b;
    // Lead byte: the sequence's length and the bits it carries.
    const int len = (b & 0xE0) == 0xC0 ? 2 : (b & 0xF0) == 0xE0 ? 3 : (b & 0xF8) == 0xF0 ? 4 : 0;
    if (len == 0 || i + len > n) return 0xFFFD;
    char32_t c = b & (0x7F >> len);
    for (int k = 1; k < len; ++k) c = (c << 6) | (s[i + k] & 0x3F);
    taken = len;
    return c;
}

// Decodes UTF-8 (as SQLite hands text over) into code points, case-folded
// with `fold`, into `buffer` (grown when needed, reused so that a scan
// allocates once); the code points decoded.
std::u32string_view DecodeUtf8(const unsigned char* s, int n, bool fold, std::vector<char32_t>& buffer) {
    if (buffer.size() < static_cast<size_t>(n)) buffer.resize(static_cast<size_t>(n));  // one per byte at most
    char32_t* out = buffer.data();
    for (int i = 0, taken = 1; i < n; i += taken) {
        const char32_t c = DecodeAt(s, n, i, taken);
        *out++ = fold ? Fold(c) : c;
    }
    return {buffer.data(), static_cast<size_t>(out - buffer.data())};
}

// The text of a value (asked before its length, as SQLite wants).
std::u32string_view DecodeUtf8(sqlite3_value* value, bool fold, std::vector<char32_t>& buffer) {
    const unsigned char* text = sqlite3_value_text(value);
    return DecodeUtf8(text, sqlite3_value_bytes(value), fold, buffer);
}

// The one character a value holds; nothing when it holds another number of them.
std::optional<char32_t> SingleCharacter(sqlite3_value* value) {
    const unsigned char* text = sqlite3_value_text(value);
    const int n = sqlite3_value_bytes(value);
    if (!text || n == 0) return std::nullopt;
    int taken = 1;
    const char32_t c = DecodeAt(text, n, 0, taken);
    return taken == n ? std::optional<char32_t>(c) : std::nullopt;
}

// The case-folded code point at s[i]; `taken` bytes.
char32_t FoldedAt(const unsigned char* s, int n, int i, int& taken) { return Fold(DecodeAt(s, n, i, taken)); }

// A pattern ready for matching case-folded texts.
struct CompiledPattern {
    char32_t escape = 0;
    Pattern tokens;
    // "%" + literal characters + "%", as every find asks: a plain search for
    // `needle`, which can only begin at the bytes marked in `starts`: the
    // first character's plain ASCII forms, and every byte of the other
    // characters (decoded, as they may fold to it).
    bool contains = false;
    std::u32string needle;
    std::array<bool, 256> starts{};
};

CompiledPattern CompilePattern(std::u32string_view p, char32_t escape) {
    CompiledPattern out;
    out.escape = escape;
    for (size_t i = 0; i < p.size(); ++i) {
        const char32_t c = p[i];
        if (escape && c == escape && i + 1 < p.size()) out.tokens.push_back({TokenKind::Literal, Fold(p[++i])});
        else if (c == U'%') out.tokens.push_back({TokenKind::AnyRun, 0});
        else if (c == U'_') out.tokens.push_back({TokenKind::AnyOne, 0});
        else out.tokens.push_back({TokenKind::Literal, Fold(c)});
    }
    const auto& t = out.tokens;
    out.contains = t.size() >= 2 && t.front().kind == TokenKind::AnyRun && t.back().kind == TokenKind::AnyRun &&
                   std::all_of(t.begin() + 1, t.end() - 1, [](const PatternToken& k) { return k.kind == TokenKind::Literal; });
    if (!out.contains) return out;
    for (auto k = t.begin() + 1; k != t.end() - 1; ++k) out.needle.push_back(k->c);
    // A match can begin only where the needle's first letter can: at that
    // ASCII letter in either case, or at a letter beyond ASCII. Of those only
    // the long s and the Kelvin sign fold to an ASCII letter, so for any other
    // ASCII first letter the scan skips every byte beyond ASCII unread.
    const char32_t first = out.needle.empty() ? 0 : out.needle.front();
    const bool foreignStarts = first == 0 || first >= 0x80 || first == U's' || first == U'k';
    for (size_t b = 0x80; b < out.starts.size(); ++b) out.starts[b] = foreignStarts;
    if (first != 0 && first < 0x80) {
        out.starts[first] = true;
        if (first >= 'a' && first <= 'z') out.starts[first - 32] = true;
    }
    return out;
}

// Whether the UTF-8 text holds the pattern's needle anywhere, letter case
// ignored; read straight from the bytes, nothing decoded that need not be.
bool ContainsFolded(const unsigned char* s, int n, const CompiledPattern& p) {
    const std::u32string_view needle = p.needle;
    if (needle.empty()) return true;
    for (int i = 0, taken = 1; i < n; i += taken) {
        while (i < n && !p.starts[s[i]]) ++i;
        if (i >= n) break;
        if (FoldedAt(s, n, i, taken) != needle[0]) continue;
        size_t k = 1;
        for (int j = i + taken, step = 1; k < needle.size() && j < n; ++k, j += step)
            if (FoldedAt(s, n, j, step) != needle[k]) break;
        if (k == needle.size()) return true;
    }
    return false;
}

// Whether the case-folded text `s` matches the tokens.
bool MatchTokens(const Pattern& p, std::u32string_view s) {
    size_t i = 0, j = 0, star = SIZE_MAX, mark = 0;
    while (j < s.size()) {
        if (i < p.size() && (p[i].kind == TokenKind::AnyOne ||
                             (p[i].kind == TokenKind::Literal && p[i].c == s[j]))) {
            ++i, ++j;
        } else if (i < p.size() && p[i].kind == TokenKind::AnyRun) {
            star = i++;
            mark = j;
        } else if (star != SIZE_MAX) {
            i = star + 1;
            j = ++mark;
        } else {
            return false;
        }
    }
    while (i < p.size() && p[i].kind == TokenKind::AnyRun) ++i;
    return i == p.size();
}

// Whether the UTF-8 text (n bytes) matches the pattern, letter case ignored.
bool MatchesText(const CompiledPattern& pattern, const unsigned char* s, int n) {
    if (pattern.contains) return ContainsFolded(s, n, pattern);
    thread_local std::vector<char32_t> buffer;
    return MatchTokens(pattern.tokens, DecodeUtf8(s, n, true, buffer));
}

bool MatchesValue(const CompiledPattern& pattern, sqlite3_value* value) {
    const unsigned char* text = sqlite3_value_text(value);
    return MatchesText(pattern, text, sqlite3_value_bytes(value));
}

void DeletePattern(void* p) { delete static_cast<CompiledPattern*>(p); }

void LikeFunction(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL || sqlite3_value_type(argv[1]) == SQLITE_NULL) {
        sqlite3_result_null(ctx);
        return;
    }
    char32_t escape = 0;
    if (argc == 3) {
        const auto single = SingleCharacter(argv[2]);
        if (!single) {
            sqlite3_result_error(ctx, "ESCAPE expression must be a single character", -1);
            return;
        }
        escape = *single;
    }
    auto* cached = static_cast<CompiledPattern*>(sqlite3_get_auxdata(ctx, 0));
    if (!cached || cached->escape != escape) {
        std::vector<char32_t> buffer;
        const std::u32string_view pattern = DecodeUtf8(argv[0], false, buffer);
        sqlite3_set_auxdata(ctx, 0, new CompiledPattern(CompilePattern(pattern, escape)), DeletePattern);
        cached = static_cast<CompiledPattern*>(sqlite3_get_auxdata(ctx, 0));
        if (!cached) {  // SQLite could not keep it: this once without
            sqlite3_result_int(ctx, MatchesValue(CompilePattern(pattern, escape), argv[1]) ? 1 : 0);
            return;
        }
    }
    sqlite3_result_int(ctx, MatchesValue(*cached, argv[1]) ? 1 : 0);
}

// ---- Translation ----

QString Quoted(const QString& text, QChar quote) {
    QString doubled = text;
    doubled.replace(quote, QString(2, quote));
    return quote + doubled + quote;
}

// A pattern of the old dialect as a SQLite LIKE pattern with "\" as escape.
QString TranslatePattern(const QString& jet, bool& escaped) {
    QString out;
    auto literal = [&](QChar c) {
        if (c == u'%' || c == u'_' || c == u'\\') {
            out += u'\\';
            escaped = true;
        }
        out += c;
    };
    for (qsizetype i = 0; i < jet.size(); ++i) {
        const QChar c = jet[i];
        if (c == u'*') {
            out += u'%';
        } else if (c == u'?') {
            out += u'_';
        } else if (c == u'[' && i + 2 < jet.size() && jet[i + 2] == u']') {
            literal(jet[i + 1]);  // [*] is a literal *
            i += 2;
        } else {
            literal(c);
        }
    }
    return out;
}

}  // namespace

QString LikeContains(const QString& text) {
    QString escaped;
    for (QChar c : text) {
        if (c == u'%' || c == u'_' || c == u'\\') escaped += u'\\';
        escaped += c;
    }
    return u'%' + escaped + u'%';
}

bool LikeMatches(const QString& pattern, const QString& text, QChar escape) {
    const QByteArray p = pattern.toUtf8(), t = text.toUtf8();
    std::vector<char32_t> buffer;
    const CompiledPattern compiled = CompilePattern(
        DecodeUtf8(reinterpret_cast<const unsigned char*>(p.constData()), static_cast<int>(p.size()), false, buffer),
        escape.unicode());
    return MatchesText(compiled, reinterpret_cast<const unsigned char*>(t.constData()), static_cast<int>(t.size()));
}

bool RegisterLikeFunction(sqlite3* db) {
    const int flags = SQLITE_UTF8 | SQLITE_DETERMINISTIC;
    return sqlite3_create_function(db, "like", 2, flags, nullptr, LikeFunction, nullptr, nullptr) == SQLITE_OK &&
           sqlite3_create_function(db, "like", 3, flags, nullptr, LikeFunction, nullptr, nullptr) == SQLITE_OK;
}

bool TranslateJetSql(const QString& jet, QString& sqlite) {
    QString out;
    QString lastWord;  // the last word outside quotes, upper-cased; cleared by anything but blanks
    qsizetype i = 0;
    const qsizetype n = jet.size();
    while (i < n) {
        const QChar c = jet[i];
        if (c == u'\'' || c == u'"') {
            QString content;
            qsizetype j = i + 1;
            for (;; ++j) {
                if (j >= n) return false;
                if (jet[j] == c) {
                    if (j + 1 < n && jet[j + 1] == c) {
                        content += c;
                        ++j;
                        continue;
                    }
                    break;
                }
                content += jet[j];
            }
            if (lastWord == u"LIKE") {
                bool escaped = false;
                out += Quoted(TranslatePattern(content, escaped), u'\'');
                if (escaped) out += QStringLiteral(" ESCAPE '\\'");
            } else {
                out += Quoted(content, u'\'');
            }
            i = j + 1;
            lastWord.clear();
        } else if (c == u'[' || c == u'#') {
            const QChar close = c == u'[' ? u']' : u'#';
            const qsizetype j = jet.indexOf(close, i + 1);
            if (j < 0) return false;
            const QString content = jet.mid(i + 1, j - i - 1);
            if (c == u'[') {
                out += Quoted(content, u'"');
            } else {
                const auto day = ParseStoredDay(content);
                if (!day) return false;
                out += Quoted(StoredDayText(*day), u'\'');
            }
            i = j + 1;
            lastWord.clear();
        } else if (c.isLetter() || c == u'_') {
            qsizetype j = i;
            while (j < n && (jet[j].isLetterOrNumber() || jet[j] == u'_')) ++j;
            const QString word = jet.mid(i, j - i);
            out += word;
            lastWord = word.toUpper();
            i = j;
        } else {
            out += c;
            if (!c.isSpace()) lastWord.clear();
            ++i;
        }
    }
    sqlite = out;
    return true;
}

}  // namespace mv
