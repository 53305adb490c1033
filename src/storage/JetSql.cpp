#include "storage/JetSql.h"

#include <sqlite3.h>

#include <string>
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

// Decodes UTF-8 (as SQLite hands text over) into code points.
std::u32string DecodeUtf8(const unsigned char* s, int n) {
    std::u32string out;
    out.reserve(static_cast<size_t>(n));
    for (int i = 0; i < n;) {
        const unsigned char b = s[i];
        // Lead byte: the sequence's length and the bits it carries.
        const int len = b < 0x80 ? 1 : (b & 0xE0) == 0xC0 ? 2 : (b & 0xF0) == 0xE0 ? 3 : (b & 0xF8) == 0xF0 ? 4 : 0;
        if (len == 0 || i + len > n) {
            out.push_back(0xFFFD);
            ++i;
            continue;
        }
        char32_t c = len == 1 ? b : b & (0x7F >> len);
        for (int k = 1; k < len; ++k) c = (c << 6) | (s[i + k] & 0x3F);
        out.push_back(c);
        i += len;
    }
    return out;
}

Pattern CompilePattern(const std::u32string& p, char32_t escape) {
    Pattern out;
    for (size_t i = 0; i < p.size(); ++i) {
        const char32_t c = p[i];
        if (escape && c == escape && i + 1 < p.size()) out.push_back({TokenKind::Literal, Fold(p[++i])});
        else if (c == U'%') out.push_back({TokenKind::AnyRun, 0});
        else if (c == U'_') out.push_back({TokenKind::AnyOne, 0});
        else out.push_back({TokenKind::Literal, Fold(c)});
    }
    return out;
}

bool Matches(const Pattern& p, const std::u32string& s) {
    size_t i = 0, j = 0, star = SIZE_MAX, mark = 0;
    while (j < s.size()) {
        if (i < p.size() && (p[i].kind == TokenKind::AnyOne ||
                             (p[i].kind == TokenKind::Literal && p[i].c == Fold(s[j])))) {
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

std::u32string ToU32(const QString& s) {
    const QList<uint> ucs4 = s.toUcs4();
    return std::u32string(ucs4.begin(), ucs4.end());
}

struct CachedPattern {
    char32_t escape;
    Pattern pattern;
};

void DeletePattern(void* p) { delete static_cast<CachedPattern*>(p); }

void LikeFunction(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL || sqlite3_value_type(argv[1]) == SQLITE_NULL) {
        sqlite3_result_null(ctx);
        return;
    }
    char32_t escape = 0;
    if (argc == 3) {
        const auto* e = sqlite3_value_text(argv[2]);
        const std::u32string esc = DecodeUtf8(e, sqlite3_value_bytes(argv[2]));
        if (esc.size() != 1) {
            sqlite3_result_error(ctx, "ESCAPE expression must be a single character", -1);
            return;
        }
        escape = esc[0];
    }
    auto* cached = static_cast<CachedPattern*>(sqlite3_get_auxdata(ctx, 0));
    if (!cached || cached->escape != escape) {
        const auto* p = sqlite3_value_text(argv[0]);
        cached = new CachedPattern{escape, CompilePattern(DecodeUtf8(p, sqlite3_value_bytes(argv[0])), escape)};
        sqlite3_set_auxdata(ctx, 0, cached, DeletePattern);
        cached = static_cast<CachedPattern*>(sqlite3_get_auxdata(ctx, 0));
        if (!cached) {  // SQLite could not keep it: match with a private copy
            const auto* p2 = sqlite3_value_text(argv[0]);
            const Pattern once = CompilePattern(DecodeUtf8(p2, sqlite3_value_bytes(argv[0])), escape);
            const auto* t = sqlite3_value_text(argv[1]);
            sqlite3_result_int(ctx, Matches(once, DecodeUtf8(t, sqlite3_value_bytes(argv[1]))) ? 1 : 0);
            return;
        }
    }
    const auto* t = sqlite3_value_text(argv[1]);
    sqlite3_result_int(ctx, Matches(cached->pattern, DecodeUtf8(t, sqlite3_value_bytes(argv[1]))) ? 1 : 0);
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
    return Matches(CompilePattern(ToU32(pattern), escape.unicode()), ToU32(text));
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
