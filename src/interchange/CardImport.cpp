/*
 * Turns card files into name and phone entries and upserts them into TBL3 inside one transaction.
 * DecodeText picks the encoding from a byte order mark or a strict UTF-8 attempt. DecodeTextLines
 * then rejects non-text and splits the lines, and EntriesOfLines makes a CardEntry of each line.
 * ImportCardEntries cleans each entry, seeks it by name and adds or edits the card, rolling
 * everything back on any failure or cancel. CardImportReport::Text turns the outcome and counts
 * into the user's message.
 */
#include "interchange/CardImport.h"

#include <QFile>
#include <QStringDecoder>

#include "storage/TBLProc.h"

namespace mv {

namespace {

// The lengths count characters as LeftCharacters does, not UTF-16 units; at most kReasonsKept skip
// reasons are listed.
constexpr int kNameLength = 50;
constexpr int kPhoneLength = 250;
constexpr int kReasonsKept = 5;
// The progress hears of every so many lines.
constexpr qint64 kProgressEvery = 500;

// Windows-1252 at 0x80..0x9F; the rest of the code page is Latin-1. The five
// unused bytes stay control characters (and are dropped).
constexpr char16_t kCp1252High[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

// Each byte becomes one character, so the text has exactly as many characters as there are bytes;
// only bytes 0x80 to 0x9F go through the table.
QString FromWindows1252(const QByteArray& bytes) {
    QString text(bytes.size(), Qt::Uninitialized);
    QChar* out = text.data();
    for (const char c : bytes) {
        const auto b = static_cast<unsigned char>(c);
        *out++ = QChar(b >= 0x80 && b < 0xA0 ? kCp1252High[b - 0x80] : char16_t(b));
    }
    return text;
}

QString DecodeText(const QByteArray& bytes) {
    // A UTF-8 byte order mark is stripped before decoding; a UTF-16 mark picks little- or
    // big-endian by its byte order and is stripped too.
    if (bytes.startsWith("\xEF\xBB\xBF")) return QString::fromUtf8(bytes.mid(3));
    if (bytes.startsWith("\xFF\xFE") || bytes.startsWith("\xFE\xFF")) {
        QStringDecoder utf16(bytes.startsWith("\xFF\xFE") ? QStringConverter::Utf16LE : QStringConverter::Utf16BE,
                             QStringConverter::Flag::Default);
        return utf16.decode(bytes.mid(2));
    }
    // Without a mark, a strict stateless UTF-8 decode is tried first. Any invalid sequence sets
    // hasError, and the bytes are then read again as Windows-1252, so a legacy file is not shown
    // with replacement characters.
    QStringDecoder utf8(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
    QString text = utf8.decode(bytes);
    return utf8.hasError() ? FromWindows1252(bytes) : text;
}

bool IsControl(QChar c) { return c.category() == QChar::Other_Control; }

// A text file holds few control characters besides its tabs and line ends
// (a stray NUL or escape here and there); a picture or a program is full of
// them.
bool LooksLikeText(const QString& text) {
    qsizetype controls = 0;
    for (const QChar c : text)
        if (IsControl(c) && c != u'\t' && c != u'\n' && c != u'\r' && c != u'\f') ++controls;
    // Text passes while at most a third of its characters are other controls; an empty text counts
    // as text.
    return controls * 3 <= text.size();
}

QString WithoutControls(QString text) {
    text.removeIf(IsControl);
    return text;
}

}  // namespace

QString LeftCharacters(const QString& text, int count) {
    qsizetype i = 0;
    // Counts a surrogate pair as one character. With "a", a surrogate pair, then "b" and count 2,
    // i goes to 1 and then to 3, so the pair is kept whole.
    for (int taken = 0; i < text.size() && taken < count; ++taken)
        i += text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate() ? 2 : 1;
    return text.left(i);
}

QStringList DecodeTextLines(const QByteArray& bytes, bool* isText) {
    QString text = DecodeText(bytes);
    const bool ok = LooksLikeText(text);
    if (isText) *isText = ok;
    if (!ok) return {};
    // CR LF is folded first so it stays one line end, then any lone CR. Only one final line end is
    // dropped, so "a\r\nb\r" gives two lines. A blank last line still yields an empty line, which
    // is then skipped as No Name.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(u'\r', u'\n');
    if (text.endsWith(u'\n')) text.chop(1);
    if (text.isEmpty()) return {};
    return text.split(u'\n');
}

CardEntry CardEntryForStore(const CardEntry& entry) {
    return {LeftCharacters(WithoutControls(entry.name), kNameLength),
            LeftCharacters(WithoutControls(entry.phone), kPhoneLength), entry.image};
}

CardImportReport ImportCardEntries(Database& db, const std::vector<CardEntry>& entries, const ImportProgress& progress,
                                   const QString& place) {
    CardImportReport report;
    auto cards = db.OpenRecordset(QStringLiteral("TBL3"));
    if (!cards || !db.BeginTrans()) {
        report.outcome = CardImportReport::Outcome::Failed;
        return report;
    }
    // A failure or cancel drops the pending edit, rolls the transaction back and returns a report
    // with zeroed counts.
    auto fail = [&](CardImportReport::Outcome outcome) {
        cards->CancelUpdate();
        db.Rollback();
        CardImportReport undone;
        undone.outcome = outcome;
        return undone;
    };
    cards->SetIndex(QStringLiteral("FLD2"));
    // Keys for new cards start here and advance only when a card is added; a value below 1 is
    // taken as a failure.
    qint32 nextKey = GetNextRecordNo(QStringLiteral("event.mvf"), QStringLiteral("TBL3"));
    if (nextKey < 1) return fail(CardImportReport::Outcome::Failed);
    const qint64 total = static_cast<qint64>(entries.size());
    for (qint64 at = 0; at < total; ++at) {
        // Progress is offered every 500 entries and once more at the end: with 1200 entries it
        // hears 0, 500 and 1000, then 1200 of 1200.
        if (progress && at % kProgressEvery == 0 && !progress(at, total))
            return fail(CardImportReport::Outcome::Cancelled);
        const CardEntry kept = CardEntryForStore(entries[static_cast<size_t>(at)]);
        const QString& name = kept.name;
        if (name.trimmed().isEmpty()) {
            ++report.skipped;
            // Every blank name is counted, but only the first five get a reason, numbered from 1
            // after the place word.
            if (report.skipReasons.size() < kReasonsKept)
                report.skipReasons << QStringLiteral("%1 %2: No Name").arg(place).arg(at + 1);
            continue;
        }
        const QString& phone = kept.phone;
        cards->Seek(QStringLiteral("="), name);
        // NoMatch after the seek on the FLD2 index decides between a new card with the next key
        // and an edit of the one found. An edit keeps the stored name and replaces the image only
        // when the entry brings one.
        const bool adding = cards->NoMatch();
        bool ok = adding ? cards->AddNew() && cards->SetField(QStringLiteral("FLD1"), nextKey) &&
                               cards->SetField(QStringLiteral("FLD2"), name) &&
                               cards->SetField(QStringLiteral("FLD4"), MediaPathForStore(kept.image))
                         : cards->Edit() && (kept.image.isEmpty() ||
                                             cards->SetField(QStringLiteral("FLD4"), MediaPathForStore(kept.image)));
        // Both paths then write the phone text and store the record; the chain stops at the first
        // call that fails.
        ok = ok && cards->SetField(QStringLiteral("FLD3"), phone) && cards->Update();
        if (!ok) return fail(CardImportReport::Outcome::Failed);
        if (adding) {
            ++nextKey;
            ++report.added;
        } else {
            ++report.updated;
        }
    }
    if (progress && !progress(total, total)) return fail(CardImportReport::Outcome::Cancelled);
    if (!db.CommitTrans()) return fail(CardImportReport::Outcome::Failed);
    return report;
}

namespace {

std::vector<CardEntry> EntriesOfLines(const QStringList& lines) {
    std::vector<CardEntry> entries;
    entries.reserve(static_cast<size_t>(lines.size()));
    for (const QString& line : lines) {
        const qsizetype tab = line.indexOf(u'\t');
        // With a negative count, left returns the whole line, so a line without a tab is all name
        // and has no phone. Otherwise only the text between the first and second tab becomes the
        // phone.
        entries.push_back({line.left(tab), tab < 0 ? QString() : line.mid(tab + 1).section(u'\t', 0, 0), QString()});
    }
    return entries;
}

}  // namespace

CardImportReport ImportCardLines(Database& db, const QStringList& lines, const ImportProgress& progress) {
    return ImportCardEntries(db, EntriesOfLines(lines), progress);
}

CardImportReport ImportCardsOfFile(const QString& path, const CardFileReader& read, const ImportProgress& progress,
                                   const QString& place) {
    CardImportReport report;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        report.outcome = CardImportReport::Outcome::Unreadable;
        return report;
    }
    const QByteArray bytes = file.readAll();
    std::vector<CardEntry> entries;
    report.outcome = file.error() != QFileDevice::NoError ? CardImportReport::Outcome::Unreadable
                                                          : read(bytes, entries);
    if (report.outcome != CardImportReport::Outcome::Done) return report;
    // The database is opened only after the file was read and accepted, so an unreadable or
    // rejected file never reaches the store.
    auto db = OpenEventDatabase();
    if (!db) {
        report.outcome = CardImportReport::Outcome::Failed;
        return report;
    }
    return ImportCardEntries(*db, entries, progress, place);
}

CardImportReport ImportCardFile(const QString& path, const ImportProgress& progress) {
    const auto read = [](const QByteArray& bytes, std::vector<CardEntry>& entries) {
        bool isText = true;
        entries = EntriesOfLines(DecodeTextLines(bytes, &isText));
        return isText ? CardImportReport::Outcome::Done : CardImportReport::Outcome::NotText;
    };
    return ImportCardsOfFile(path, read, progress);
}

QString CardImportReport::Text() const {
    switch (outcome) {
    case Outcome::Unreadable:
        return QStringLiteral("Could Not Read The File.\nNo Card Was Changed.");
    case Outcome::NotText:
        return QStringLiteral("This Is Not A Text File.\nNo Card Was Changed.");
    case Outcome::Cancelled:
        return QStringLiteral("Import Cancelled.\nNo Card Was Changed.");
    case Outcome::Failed:
        return QStringLiteral("Could Not Store The Cards.\nNo Card Was Changed.");
    case Outcome::NotVCard:
        return QStringLiteral("This Is Not A vCard File.\nNo Card Was Changed.");
    case Outcome::CutOff:
        return QStringLiteral("The File Is Cut Off: A Card Does Not End With END:VCARD.\nNo Card Was Changed.");
    case Outcome::Done:
        break;
    }
    // A Done import with nothing added, updated or skipped means the entries were empty.
    if (added + updated + skipped == 0) return QStringLiteral("The File Holds No Cards.\nNo Card Was Changed.");
    QStringList lines;
    lines << (skipped == 0 ? QStringLiteral("Data Successfully Imported.")
                           : QStringLiteral("Data Imported; %1 Line(s) Skipped.").arg(skipped));
    lines << QStringLiteral("Cards Added: %1   Cards Updated: %2").arg(added).arg(updated);
    lines << skipReasons;
    if (skipped > skipReasons.size()) lines << QStringLiteral("...");
    return lines.join(u'\n');
}

}  // namespace mv
