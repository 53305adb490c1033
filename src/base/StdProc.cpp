/*
 * Text, number, date, file-path and list helpers for the dialogs. Numbers are read strictly by
 * ReadNumber, which also backs ToNumber, ParseAmount and the sort keys. FormatAmount additionally
 * uses the lenient LeadingValue to tell blank or non-numeric text from zero. Paths are resolved
 * under the program folder with letter case ignored, one part at a time. SortLines orders lines by
 * keys computed once, with an explicit-stack quicksort over an index array.
 */
#include "base/StdProc.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QRegularExpression>
#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
#include <vector>
#include <fcntl.h>
#include <unistd.h>

#include "base/AppState.h"

namespace mv {

namespace {

// The largest size FormatAmount shows; anything larger comes out as "0.00".
constexpr double kLargestAmount = 9999999999999.99;
// HyphenateLongText cuts text into 60-character pieces and keeps at most 480 characters, i.e.
// eight pieces.
constexpr int kHyphenateWidth = 60;
constexpr int kHyphenateKeep = 480;
// Character 127 ends each field of a field list.
constexpr QChar kFieldSeparator = QChar(127);

bool IsAsciiDigit(QChar c) { return c >= u'0' && c <= u'9'; }

// The value of a numeric text: optional sign, digits with "," between digit
// groups, optional decimals, optional exponent; blanks only around it.
std::optional<double> ReadNumber(const QString& raw) {
    // Example: "-1,234.5e2" is collected as "-1234.5e2" and reads as -123450. A comma is only
    // skipped between digits, so ",5" and "1,,2" fail. Group sizes are not checked, so "1,2,3"
    // reads as 123.
    const QString text = raw.trimmed();
    int i = 0;
    const int n = static_cast<int>(text.size());
    QString plain;
    if (i < n && (text[i] == u'+' || text[i] == u'-')) plain += text[i++];
    int digits = 0;
    while (i < n) {
        if (IsAsciiDigit(text[i])) {
            plain += text[i++];
            ++digits;
        } else if (text[i] == u',' && digits > 0 && i + 1 < n && IsAsciiDigit(text[i + 1])) {
            ++i;
        } else {
            break;
        }
    }
    // Decimal digits also count, so ".5" reads as 0.5.
    if (i < n && text[i] == u'.') {
        plain += text[i++];
        while (i < n && IsAsciiDigit(text[i])) {
            plain += text[i++];
            ++digits;
        }
    }
    // A sign or point with no digit at all, such as "+" or ".", is no number.
    if (digits == 0) return std::nullopt;
    if (i < n && (text[i] == u'e' || text[i] == u'E')) {
        plain += text[i++];
        if (i < n && (text[i] == u'+' || text[i] == u'-')) plain += text[i++];
        int expDigits = 0;
        while (i < n && IsAsciiDigit(text[i])) {
            plain += text[i++];
            ++expDigits;
        }
        // "1e" fails rather than reading as 1.
        if (expDigits == 0) return std::nullopt;
    }
    // Trailing text such as "12abc" makes the whole text unreadable, and callers then fall back to
    // 0.
    if (i != n) return std::nullopt;
    bool ok = false;
    const double value = plain.toDouble(&ok);
    // An exponent too large for a double is refused here.
    if (!ok || !std::isfinite(value)) return std::nullopt;
    return value;
}

// The number a text starts with, as a lenient reader of typed amounts sees
// it: blanks are skipped, reading stops at the first other character.
double LeadingValue(const QString& text) {
    // Example: "12 3.4x" skips the blank, stops at "x" and reads 123.4. A sign is only taken first
    // or right after the exponent mark, which is stored as "e" so this check also matches "E".
    QString plain;
    bool digit = false, point = false, exponent = false;
    for (const QChar c : text) {
        if (c.isSpace()) continue;
        if (IsAsciiDigit(c)) {
            plain += c;
            digit = true;
        } else if ((c == u'+' || c == u'-') && (plain.isEmpty() || plain.back() == u'e')) {
            plain += c;
        } else if (c == u'.' && !point && !exponent) {
            plain += c;
            point = true;
        } else if ((c == u'e' || c == u'E') && digit && !exponent) {
            plain += u'e';
            exponent = true;
        } else {
            break;
        }
    }
    while (!plain.isEmpty() && !IsAsciiDigit(plain.back())) plain.chop(1);
    // Trailing "e", sign or point are chopped first, so "1e" gives 1. An empty collection gives 0.
    const double value = plain.toDouble();
    return std::isfinite(value) ? value : 0;
}

// Groups of the integer part: the last three digits, pairs before them.
QString GroupDigits(const QString& digits) {
    // Example: "1234567" gets a comma after the 2nd and 4th digits: "12,34,567". Fewer than 4
    // digits, or more than 13, come back unchanged.
    const int n = static_cast<int>(digits.size());
    if (n < 4 || n > 13) return digits;
    QString out;
    for (int i = 1; i <= n; ++i) {
        out += digits[i - 1];
        if (i <= n - 3 && (n - i) % 2 == 1) out += u',';
    }
    return out;
}

// Field `index` (0-based) of a field list whose fields end in character 127.
QString FieldOf(const QString& line, int index) {
    // Index 0 is the text before the first separator. For "a␡b␡", index 1 gives "b". An index past
    // the last field, or a blank line, gives empty text.
    if (line.trimmed().isEmpty() || index < 0) return QString();
    int start = 0;
    for (int f = 0; f < index; ++f) {
        start = static_cast<int>(line.indexOf(kFieldSeparator, start));
        if (start < 0) return QString();
        ++start;
    }
    const int end = static_cast<int>(line.indexOf(kFieldSeparator, start));
    return end < 0 ? line.mid(start) : line.mid(start, end - start);
}

// Both slash kinds count as separators; -1 when there is none.
int LastSeparator(const QString& path) {
    return static_cast<int>(std::max(path.lastIndexOf(u'/'), path.lastIndexOf(u'\\')));
}

// The entry of `folder` named `name` in some letter case: the exact spelling
// first, else the first match in name order; empty when there is none.
QString EntryNoCase(const QString& folder, const QString& name) {
    // The folder must already end in a slash. The exact spelling is tried first, so the folder is
    // listed only when that misses.
    if (QFileInfo::exists(folder + name)) return name;
    const QStringList entries = QDir(folder).entryList(
        QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
    for (const QString& entry : entries)
        if (entry.compare(name, Qt::CaseInsensitive) == 0) return entry;
    return QString();
}

// Unknown kinds give no folder, and MediaPath then keeps only the file name.
QString MediaFolder(int kind) {
    switch (kind) {
    case MediaSound: return QString::fromLatin1(kSoundFolder);
    case MediaPicture: return QString::fromLatin1(kImagesFolder);
    case MediaCardPicture: return QString::fromLatin1(kCardImagesFolder);
    case MediaPhoto: return QString::fromLatin1(kPhotoFolder);
    default: return QString();
    }
}

struct SortKey {
    QString text;
    double number = 0;
};

// A field number above 0 takes that field; otherwise the whole line is used. Text keys are the
// first keyLength characters, trimmed and upper-cased; a negative length gives an empty key. Date
// keys are Julian day numbers.
SortKey KeyOf(const QString& line, int keyLength, int field, int kind) {
    const QString source = field > 0 ? FieldOf(line, field) : line;
    SortKey key;
    switch (kind) {
    case SortText: key.text = TrimUpper(source.left(std::max(keyLength, 0))); break;
    // Whole-number keys are rounded like their pivot, so a fraction cannot
    // leave the list out of order.
    case SortWholeNumber: key.number = RoundHalfEven(ToNumber(source)); break;
    case SortNumber: key.number = ToNumber(source); break;
    case SortDate: {
        // A text that is no date sorts before every day.
        const auto day = ParseUserDate(source);
        key.number = day ? static_cast<double>(day->toJulianDay()) : std::numeric_limits<double>::lowest();
        break;
    }
    }
    return key;
}

// Midpoint of lo..hi, halves rounded to the even index.
int MidIndex(int lo, int hi) {
    const int sum = lo + hi;
    const int half = sum / 2;
    return (sum % 2 == 0 || half % 2 == 0) ? half : half + 1;
}

}  // namespace

// ---- Texts and numbers ----

int TrimmedLength(const QString& text) { return static_cast<int>(text.trimmed().size()); }

QString TrimUpper(const QString& text) { return text.trimmed().toUpper(); }

// Unreadable or blank text gives 0.
double ToNumber(const QString& text) { return ReadNumber(text).value_or(0.0); }

qint16 ToSmallInt(const QString& text) {
    // The sign is dropped and the value rounded half to even: "-12.5" gives 12. Values above 32767
    // give 0.
    const double whole = std::fabs(RoundHalfEven(ToNumber(text)));
    return whole <= 32767 ? static_cast<qint16>(whole) : 0;
}

// 2.1 gives 3 and -2.1 gives -2. NaN, infinity and values outside qint64 give 0.
qint64 CeilingInt(double value) {
    const double up = std::ceil(value);
    // 2^63 itself does not fit: the range is half-open.
    if (!std::isfinite(up) || up < -9223372036854775808.0 || up >= 9223372036854775808.0) return 0;
    return static_cast<qint64>(up);
}

// 2.5 gives 2, 3.5 gives 4, and -2.5 gives -2 because floor -3 is odd. NaN and infinity give 0.
double RoundHalfEven(double value) {
    if (!std::isfinite(value)) return 0;
    const double down = std::floor(value);
    const double rest = value - down;
    if (rest < 0.5) return down;
    if (rest > 0.5) return down + 1;
    return std::fmod(down, 2.0) == 0 ? down : down + 1;
}

// Only upper-cases; other letters keep their case. The first character and any character after a
// blank, ".", ",", "(", "[", "-", "&" or "\" are raised: "new-york (ny)" becomes "New-York (Ny)".
QString TitleCase(const QString& text) {
    static const QString starters = QStringLiteral(" .,([-&\\");
    QString out = text;
    for (int i = 0; i < out.size(); ++i)
        if (i == 0 || starters.contains(out[i - 1])) out[i] = out[i].toUpper();
    return out;
}

// Example: "-1234567.891" is fixed to "1234567.89", grouped to "12,34,567.89", then signed as
// "-12,34,567.89". "-0.001" fixes to "0.00" and shows no sign.
QString FormatAmount(const QString& amount) {
    const QString text = amount.trimmed();
    // Blank text, text not starting with a number, and "0" all give empty text rather than "0.00".
    if (LeadingValue(text) == 0) return QString();
    const auto value = ReadNumber(text);
    // A text that starts with a number but has more after it ("12abc") fails the strict reader and
    // shows as "0.00".
    if (!value || *value == 0) return QStringLiteral("0.00");
    const double size = std::fabs(*value);
    if (size > kLargestAmount) return QStringLiteral("0.00");
    const QString fixed = QString::number(size, 'f', 2);
    const qsizetype point = fixed.indexOf(u'.');
    const QString shown = GroupDigits(fixed.left(point)) + fixed.mid(point);
    // An amount that rounds to nothing shows no sign.
    const bool negative = *value < 0 && fixed != QLatin1String("0.00");
    return negative ? u'-' + shown : shown;
}

double ParseAmount(const QString& amount) { return ToNumber(amount); }

bool IsPunctuation(QChar c) {
    // The blank counts as a punctuation mark here.
    static const QString marks = QStringLiteral(" .,\"=;?-)[]`:!");
    return marks.contains(c);
}

QString YesNoFromKey(int keyCode, const QString& currentText) {
    const QString yes = QStringLiteral("Y"), no = QStringLiteral("N");
    // Key 13 (Enter) settles the current text: one starting with "1", or exactly "y" or "Y" with
    // no blanks, is yes; anything else is no.
    if (keyCode == 13) {
        if (currentText.startsWith(u'1')) return yes;
        const QString upper = currentText.toUpper();
        return upper == yes ? yes : no;
    }
    // Key 49 (the "1" key) flips the answer: text that is not "Y" after trimming becomes yes, and
    // "Y" becomes no.
    if (keyCode == 49) return TrimUpper(currentText) != yes ? yes : no;
    // Any other key gives yes only for "Y" or "y" (89 or 121).
    return (keyCode > 0 && keyCode <= 0xFFFF && QChar(keyCode).toUpper() == u'Y') ? yes : no;
}

// Example: 130 characters become 60, "-\r", 60, "-\r", 10. Characters past the 480th are dropped.
QString HyphenateLongText(const QString& text) {
    if (text.size() <= kHyphenateWidth) return text;
    const QString kept = text.left(kHyphenateKeep);
    QString out;
    for (int i = 0; i < kept.size(); i += kHyphenateWidth) {
        if (i > 0) out += QStringLiteral("-\r");
        out += kept.mid(i, kHyphenateWidth);
    }
    return out;
}

// ---- Dates ----

int DaysInMonth(const QDate& date) { return date.isValid() ? date.daysInMonth() : 0; }

QString MonthAbbrev(const QDate& date) {
    // The first three letters of the full name, not the locale's short form.
    return date.isValid() ? QLocale().monthName(date.month()).left(3) : QString();
}

QString WeekdayAbbrev(const QDate& date) {
    return date.isValid() ? QLocale().dayName(date.dayOfWeek(), QLocale::ShortFormat) : QString();
}

// Always English and unpadded in day ("Mar/5/2024"), with the year padded to four digits.
// ParseUserDate reads this form back in any locale.
QString DateText(const QDate& date) {
    if (!date.isValid()) return QString();
    return QLocale::c().monthName(date.month(), QLocale::ShortFormat) + u'/' + QString::number(date.day()) +
           u'/' + QStringLiteral("%1").arg(date.year(), 4, 10, QChar(u'0'));
}

// ---- Files and folders ----

bool FileExists(const QString& path) {
    // Only a regular file: opening a FIFO or a device named as a picture,
    // a sound or the help file would wait for ever or read without end.
    return !path.trimmed().isEmpty() && QFileInfo(path).isFile();
}

// Read and execute rights are both needed, to list the folder and to enter it.
bool FolderExists(const QString& path) {
    if (path.trimmed().isEmpty()) return false;
    const QFileInfo info(path);
    return info.isDir() && info.isReadable() && info.isExecutable();
}

namespace {

// A link whose target does not exist, as the user would look for it.
QString LinkToNothing(const QFileInfo& info) {
    // exists() follows the link, so this is a link whose target is missing.
    return info.isSymLink() && !info.exists() ? info.symLinkTarget() : QString();
}

// O_NONBLOCK keeps the open of a FIFO from waiting. Without O_TRUNC, the write check leaves the
// file's contents as they are.
bool CanOpen(const QString& path, int flags) {
    const int fd = ::open(QFile::encodeName(path).constData(), flags | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) return false;
    ::close(fd);
    return true;
}

}  // namespace

// Returns a sentence for the user, or empty text when the path is blank or usable. A relative path
// is made absolute and cleaned first. Folders are then checked from the root down, and the first
// that fails is named.
QString FileAccessProblem(const QString& path) {
    if (path.trimmed().isEmpty()) return QString();
    const QFileInfo file(QDir::cleanPath(QFileInfo(path).absoluteFilePath()));
    // The folders on the way, from the top down.
    const QStringList parts = file.absolutePath().split(u'/', Qt::SkipEmptyParts);
    QString folder;
    for (const QString& part : parts) {
        folder += u'/' + part;
        const QFileInfo step(folder);
        if (const QString target = LinkToNothing(step); !target.isEmpty())
            return QStringLiteral("Its Folder %1 Is A Link To %2, Which Does Not Exist.").arg(folder, target);
        if (!step.exists()) return QStringLiteral("Its Folder %1 Does Not Exist.").arg(folder);
        if (!step.isDir()) return QStringLiteral("Its Folder %1 Is A File, Not A Folder.").arg(folder);
    }
    if (const QString target = LinkToNothing(file); !target.isEmpty())
        return QStringLiteral("It Is A Link To %1, Which Does Not Exist.").arg(target);
    if (file.exists()) {
        if (!file.isFile()) return QStringLiteral("It Is Not A File.");
        if (!CanOpen(file.filePath(), O_RDONLY)) return QStringLiteral("You Have No Permission To Read It.");
        if (!CanOpen(file.filePath(), O_WRONLY)) return QStringLiteral("It Is Read-Only.");
        return QString();
    }
    // A file that does not exist yet needs write and search rights on its folder, checked with the
    // effective user and group ids.
    if (::faccessat(AT_FDCWD, QFile::encodeName(file.absolutePath()).constData(), W_OK | X_OK, AT_EACCESS) != 0)
        return QStringLiteral("Its Folder %1 Is Read-Only.").arg(file.absolutePath());
    return QString();
}

QString WithTrailingSlash(const QString& path) {
    const QString trimmed = path.trimmed();
    // "a/b" becomes "a/b/"; a blank path stays empty.
    if (trimmed.isEmpty() || trimmed.endsWith(u'/')) return trimmed;
    return trimmed + u'/';
}

QString FolderPart(const QString& path) {
    // "a/b.txt" gives "a", and "/x" gives an empty folder, as does a path with no separator.
    const int last = LastSeparator(path);
    return last < 0 ? QString() : path.left(last);
}

// Either slash kind counts: "C:\\x\\y.wav" gives "y.wav".
QString FileNamePart(const QString& path) { return path.mid(LastSeparator(path) + 1).trimmed(); }

QString PathInFolder(const QString& folder, const QString& relative) {
    QString current = WithTrailingSlash(folder);
    // Backslashes and slashes both split the relative path, and empty parts are dropped, so the
    // result uses "/" only.
    const QStringList parts = relative.split(QRegularExpression(QStringLiteral("[/\\\\]")), Qt::SkipEmptyParts);
    bool onDisk = !current.isEmpty();  // never look in the working folder
    for (int i = 0; i < parts.size(); ++i) {
        QString part = parts[i];
        // Each part takes the spelling found on disk while the folders exist. After the first
        // missing part the rest are appended as given. "." and ".." are kept without a lookup.
        if (onDisk && part != u'.' && part != QLatin1String("..")) {
            const QString found = EntryNoCase(current, part);
            if (found.isEmpty()) onDisk = false;
            else part = found;
        }
        current += part;
        if (i + 1 < parts.size()) current += u'/';
    }
    return current;
}

QString ProgramFile(const QString& relative) { return PathInFolder(App().ProgramFolder, relative); }

QString MediaPath(const QString& path, int kind) {
    if (path.isEmpty()) return QString();
    // A path that still names a regular file is used as it is. Otherwise only its file name is
    // looked for in the kind's folder under the program folder, e.g. the sound folder for
    // MediaSound.
    if (FileExists(path)) return path;
    const QString folder = MediaFolder(kind);
    if (folder.isEmpty()) return FileNamePart(path);
    return ProgramFile(folder + u'/' + FileNamePart(path));
}

QString ProgramPath() {
    // Empty before the application object exists.
    return QCoreApplication::instance() ? QCoreApplication::applicationDirPath() : QString();
}

// ---- Lists ----

void AppendText(QStringList& list, const QString& text, int mode) {
    // The list always has a last line to write into. Mode 1 appends to that line. Any other mode
    // fills the last line if it is empty, or starts a new one: ["a"] gives ["a","b"], and ["a",""]
    // also gives ["a","b"].
    if (list.isEmpty()) list.append(QString());
    if (mode == 1) {
        list.last() += text;
        return;
    }
    if (!list.last().isEmpty()) list.append(QString());
    list.last() = text;
}

void AppendNumber(QList<qint32>& list, qint32 value, int startFlag) {
    // Start flag 1 writes at position 1; otherwise the last position is used, and an empty list
    // grows to one zero slot. A slot already holding a value of 1 or more pushes the new value to
    // the next slot.
    qsizetype pos = startFlag == 1 ? 1 : std::max<qsizetype>(list.size() - 1, 0);
    if (list.size() <= pos) list.resize(pos + 1);
    if (list[pos] >= 1) {
        list.resize(pos + 2);
        ++pos;
    }
    list[pos] = value;
}

void SortLines(QStringList& list, int keyLength, int field, int keyKind, int descending) {
    // A key kind out of range, or fewer than two lines, leaves the list as it is.
    if (keyKind < SortText || keyKind > SortDate || list.size() < 2) return;
    const int count = static_cast<int>(list.size());
    std::vector<SortKey> keys;
    keys.reserve(static_cast<size_t>(count));
    for (const QString& line : list) keys.push_back(KeyOf(line, keyLength, field, keyKind));
    // Text keys compare case-sensitively, but they were upper-cased when built.
    const auto less = [keyKind](const SortKey& a, const SortKey& b) {
        return keyKind == SortText ? a.text.compare(b.text) < 0 : a.number < b.number;
    };

    // Only indices into the list move while sorting; each line's key is computed once.
    std::vector<int> order(static_cast<size_t>(count));
    for (int k = 0; k < count; ++k) order[static_cast<size_t>(k)] = k;
    const auto keyAt = [&](int pos) -> const SortKey& { return keys[static_cast<size_t>(order[static_cast<size_t>(pos)])]; };

    // The ranges left to sort; the smaller half is taken first, so the stack
    // stays short even on long, already ordered lists.
    std::vector<std::pair<int, int>> ranges{{0, count - 1}};
    while (!ranges.empty()) {
        const auto [lo, hi] = ranges.back();
        ranges.pop_back();
        // The pivot is copied because keyAt goes through order, which the swaps below change.
        // Equal keys may end up in any order.
        const SortKey pivot = keyAt(MidIndex(lo, hi));
        int i = lo, j = hi;
        do {
            while (i < hi && less(keyAt(i), pivot)) ++i;
            while (j > lo && less(pivot, keyAt(j))) --j;
            if (i <= j) {
                std::swap(order[static_cast<size_t>(i)], order[static_cast<size_t>(j)]);
                ++i;
                --j;
            }
        } while (i <= j);
        // The larger part is pushed first so the smaller part is popped next.
        const bool leftLarger = (j - lo) > (hi - i);
        if (leftLarger && lo < j) ranges.push_back({lo, j});
        if (i < hi) ranges.push_back({i, hi});
        if (!leftLarger && lo < j) ranges.push_back({lo, j});
    }

    QStringList sorted;
    sorted.reserve(count);
    // Descending reads the ascending order backwards, which also reverses lines with equal keys.
    for (int k = 0; k < count; ++k) sorted.append(list[order[static_cast<size_t>(descending == 1 ? count - 1 - k : k)]]);
    list = std::move(sorted);
}

}  // namespace mv
