/*
 * Writes stored visiting cards out as vCard 4.0 text and reads vCard files of several versions
 * back into card entries. On the way out, CardToVcf builds each card from Escaped values on Folded
 * lines, and lifts phone numbers and e-mail addresses out of the free text by pattern. On the way
 * in, ParseVcf strips a byte order mark, Unfolded joins continued lines, Parse splits each line
 * into a Property, and ReadCard turns the properties between BEGIN and END into a CardEntry
 * through Decoded, Components, Unescaped and OneLine. A picture carried inside the file stays as
 * bytes in CardEntry::picture until KeepCardPictures writes it into the card images folder, which
 * ImportCardsVcf does only after the whole file parsed as Done.
 */
#include "interchange/VCards.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QStringDecoder>
#include <QUrl>
#include <utility>

#include "base/AppState.h"
#include "base/StdProc.h"
#include "storage/Database.h"
#include "storage/SafeFile.h"
#include "storage/TBLProc.h"

namespace mv {

namespace {

// ---- Writing ----

QString Escaped(QString text) {
    // Backslashes go first: done later, this step would double the backslashes the newline, comma
    // and semicolon steps add, so "a,b" would come out as "a\\,b" instead of "a\,b".
    text.replace(u'\\', QStringLiteral("\\\\"));
    // CR LF becomes one LF before lone CRs are handled, so a Windows line end turns into a single
    // "\n" and not two.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(u'\r', u'\n');
    text.replace(u'\n', QStringLiteral("\\n"));
    text.replace(u',', QStringLiteral("\\,"));
    text.replace(u';', QStringLiteral("\\;"));
    return text;
}

// A content line folded at 75 octets, never inside a character.
QByteArray Folded(const QString& line) {
    // Folding counts octets of the UTF-8 form, not QChars, so a line of accented letters folds
    // sooner than its QString length suggests.
    const QByteArray utf8 = line.toUtf8();
    QByteArray out;
    // width is how many octets the next piece may take before its CR LF; the first line may take
    // 75.
    qsizetype taken = 0, width = 75;
    while (utf8.size() - taken > width) {
        // The cut steps back over UTF-8 continuation octets (10xxxxxx) to the start of a
        // character; if octet 75 is the second octet of "é", the cut moves to 74 and "é" begins
        // the next line.
        qsizetype cut = taken + width;
        while (cut > taken && (static_cast<unsigned char>(utf8[cut]) & 0xC0) == 0x80) --cut;
        // Each piece ends in CR LF followed by the single blank that marks the next line as a
        // continuation.
        out += utf8.mid(taken, cut - taken) + "\r\n ";
        taken = cut;
        width = 74;  // the blank that starts a continued line counts
    }
    // A line of 75 octets or fewer skips the loop and only gains its CR LF.
    return out + utf8.mid(taken) + "\r\n";
}

// Phone numbers in a free text: runs of digits and the signs that join them,
// at least six digits.
QStringList Phones(const QString& text) {
    // A match starts with an optional plus and opening parenthesis, then a digit, at least four
    // digits or joining signs (blank, parentheses, point, slash, hyphen), and ends in a digit, so
    // it is at least six characters long; "+49 (30) 1234" matches whole.
    static const QRegularExpression phone(QStringLiteral("\\+?\\(?\\d[\\d ()./-]{4,}\\d"));
    QStringList found;
    for (auto it = phone.globalMatch(text); it.hasNext();) {
        const QString candidate = it.next().captured(0).trimmed();
        // The pattern alone lets through runs such as "12.3.45"; counting its five digits drops
        // it, while "030 123456" with nine digits stays.
        if (candidate.count(QRegularExpression(QStringLiteral("\\d"))) >= 6) found << candidate;
    }
    return found;
}

QStringList Emails(const QString& text) {
    static const QRegularExpression email(QStringLiteral("[\\w.+-]+@[\\w-]+(\\.[\\w-]+)+"));
    QStringList found;
    for (auto it = email.globalMatch(text); it.hasNext();) found << it.next().captured(0);
    return found;
}

// ---- Reading ----

struct Property {
    QByteArray name;                          // upper case, without its group
    QList<QPair<QByteArray, QByteArray>> params;  // names upper case
    QByteArray value;                         // raw octets after the colon
    // The first parameter of that name wins; an empty array when none. Names are stored upper
    // case, so callers pass upper-case keys.
    QByteArray Param(const char* key) const {
        for (const auto& [k, v] : params)
            if (k == key) return v;
        return {};
    }
    // Matches a TYPE list ("TYPE=home,QUOTED-PRINTABLE") item by item, letter case ignored, and
    // also a bare version 2.1 parameter ("TEL;HOME:...") that Parse keeps with an empty name. The
    // type asked for must be upper case.
    bool HasType(const char* type) const {
        for (const auto& [k, v] : params)
            if ((k == "TYPE" && v.toUpper().split(',').contains(type)) || (k.isEmpty() && v.toUpper() == type))
                return true;
        return false;
    }
};

// Joins folded lines (a line starting with a blank or a tab continues the
// one before; a quoted-printable value ending in "=" continues on the next
// line), byte by byte, so that a fold inside a character joins it again.
QList<QByteArray> Unfolded(const QByteArray& bytes) {
    QList<QByteArray> lines;
    // Looks only at the head before the first colon, so an ENCODING parameter and a bare 2.1
    // QUOTED-PRINTABLE both count, while a value that merely contains the word does not.
    auto quotedPrintable = [](const QByteArray& line) {
        return line.left(line.indexOf(':')).toUpper().contains("QUOTED-PRINTABLE");
    };
    // Lines split at LF; a trailing CR is dropped, so files with LF or CR LF endings read alike.
    for (QByteArray line : bytes.split('\n')) {
        if (line.endsWith('\r')) line.chop(1);
        // The soft break is tested first, so a quoted-printable continuation that happens to start
        // with a blank keeps that blank as part of the value.
        if (!lines.isEmpty() && lines.last().endsWith('=') && quotedPrintable(lines.last())) {
            lines.last().chop(1);  // a soft line break: the value goes on as it stands
            lines.last() += line;
        } else if (!lines.isEmpty() && (line.startsWith(' ') || line.startsWith('\t'))) {
            // Only the one blank or tab of the fold is removed; further blanks belong to the
            // value.
            lines.last() += line.mid(1);
        } else {
            // Empty lines are kept as lines of their own; ParseVcf skips them.
            lines << line;
        }
    }
    return lines;
}

Property Parse(const QByteArray& line) {
    Property p;
    // The value starts after the first colon outside a quoted parameter value.
    qsizetype colon = -1;
    bool quoted = false;
    for (qsizetype i = 0; i < line.size(); ++i) {
        if (line[i] == '"') quoted = !quoted;
        else if (line[i] == ':' && !quoted) {
            colon = i;
            break;
        }
    }
    // A line without a colon gives a Property with an empty name, which ReadCard ignores and
    // ParseVcf treats as text outside a card when no card is open.
    if (colon < 0) return p;
    p.value = line.mid(colon + 1);
    // The head's first part is the name; every further part separated by ";" is a parameter.
    const QList<QByteArray> head = line.left(colon).split(';');
    p.name = head.first().trimmed().toUpper();
    // A group prefix is dropped: "item1.TEL" becomes "TEL".
    if (const qsizetype dot = p.name.lastIndexOf('.'); dot >= 0) p.name = p.name.mid(dot + 1);
    for (qsizetype i = 1; i < head.size(); ++i) {
        const qsizetype eq = head[i].indexOf('=');
        // A parameter without "=" keeps its whole text as value and an empty name, the form
        // HasType reads for version 2.1 types.
        QByteArray value = eq < 0 ? head[i] : head[i].mid(eq + 1);
        // Surrounding double quotes come off; the size test keeps a lone quote character as it is.
        if (value.startsWith('"') && value.endsWith('"') && value.size() >= 2) value = value.mid(1, value.size() - 2);
        p.params.append({eq < 0 ? QByteArray() : head[i].left(eq).trimmed().toUpper(), value.trimmed()});
    }
    return p;
}

QByteArray FromQuotedPrintable(const QByteArray& in) {
    QByteArray out;
    for (qsizetype i = 0; i < in.size(); ++i) {
        // "=" needs two more characters after it; near the end it is copied as it stands.
        if (in[i] == '=' && i + 2 < in.size()) {
            bool ok = false;
            // The two characters read as a hexadecimal octet: "=C3=A9" gives the two octets C3 A9,
            // which the charset step then reads as one character.
            const int byte = in.mid(i + 1, 2).toInt(&ok, 16);
            if (ok) {
                out += static_cast<char>(byte);
                i += 2;
                continue;
            }
        }
        // Any other character, including "=" not followed by two hex digits, is copied unchanged.
        out += in[i];
    }
    return out;
}

// The value's octets decoded (quoted-printable, base64) and read in its
// charset (UTF-8 when none is named or the name is unknown).
QString Decoded(const Property& p) {
    // ENCODING is compared upper case; HasType also catches the bare 2.1 QUOTED-PRINTABLE
    // parameter.
    const QByteArray encoding = p.Param("ENCODING").toUpper();
    QByteArray raw = p.value;
    if (encoding == "QUOTED-PRINTABLE" || p.HasType("QUOTED-PRINTABLE")) raw = FromQuotedPrintable(raw);
    else if (encoding == "B" || encoding == "BASE64") raw = QByteArray::fromBase64(raw);
    const QByteArray charset = p.Param("CHARSET");
    if (!charset.isEmpty()) {
        // QStringDecoder is made from the charset's name; a name Qt does not know gives an invalid
        // decoder and the value falls through to UTF-8.
        QStringDecoder decoder(charset.constData());
        if (decoder.isValid()) return decoder.decode(raw);
    }
    return QString::fromUtf8(raw);
}

// Splits at the semicolons that are no escaped ones, and unescapes each part.
QStringList Components(const QString& value) {
    // The list starts with one empty part, so an empty value gives one empty component and "a;;b"
    // gives three.
    QStringList parts{QString()};
    for (qsizetype i = 0; i < value.size(); ++i) {
        const QChar c = value[i];
        // A backslash before "n" or "N" is a line break; before any other character (";", ",",
        // "\") it yields that character, so "a\;b" stays one component "a;b". A backslash at the
        // very end is kept as text.
        if (c == u'\\' && i + 1 < value.size()) {
            const QChar next = value[++i];
            parts.last() += next == u'n' || next == u'N' ? QChar(u'\n') : next;
        } else if (c == u';') {
            parts << QString();
        } else {
            parts.last() += c;
        }
    }
    return parts;
}

// The same unescaping as Components without splitting, for single-valued properties whose
// semicolons are plain text.
QString Unescaped(const QString& value) {
    QString out;
    for (qsizetype i = 0; i < value.size(); ++i) {
        if (value[i] == u'\\' && i + 1 < value.size()) {
            const QChar next = value[++i];
            out += next == u'n' || next == u'N' ? QChar(u'\n') : next;
        } else {
            out += value[i];
        }
    }
    return out;
}

// A free text kept on one line of the card: its lines joined by ", ", and
// no other control character nor a byte order mark (a decoded value may
// hold any byte).
QString OneLine(const QString& text) {
    // Starts with one empty line so text before any line break has somewhere to go. "Main
    // St\r\n\tFloor 2\n" becomes the lines "Main St", "", " Floor 2", "", which trim and lose
    // their empties to "Main St, Floor 2".
    QStringList lines{QString()};
    for (const QChar c : text) {
        if (c == u'\r' || c == u'\n') lines << QString();
        else if (c == u'\t') lines.last() += u' ';
        else if (c.category() != QChar::Other_Control && c != QChar::ByteOrderMark) lines.last() += c;
    }
    for (QString& l : lines) l = l.trimmed();
    lines.removeAll(QString());
    return lines.join(QStringLiteral(", "));
}

// The first FN and the first N are taken, a later NOTE replaces an earlier one, every TEL and
// EMAIL is collected, and PHOTO is read until the card holds an image or a picture.
CardEntry ReadCard(const QList<Property>& props) {
    CardEntry card;
    QString fn, fromN, note;
    QStringList reach;  // phones and addresses
    for (const Property& p : props) {
        if (p.name == "FN" && fn.isEmpty()) {
            fn = OneLine(Unescaped(Decoded(p)));
        } else if (p.name == "N" && fromN.isEmpty()) {
            // Components runs on the decoded but still escaped value, so an escaped semicolon
            // stays inside its component.
            const QStringList n = Components(Decoded(p));  // family; given; additional; prefix; suffix
            QStringList parts;
            // Prefix, given, additional, family, suffix: "Doe;John;;Dr.;" becomes "Dr. John Doe";
            // blank components are skipped.
            for (int i : {3, 1, 2, 0, 4})
                if (i < n.size() && !n[i].trimmed().isEmpty()) parts << n[i].trimmed();
            fromN = OneLine(parts.join(u' '));
        } else if (p.name == "NOTE") {
            // Each NOTE overwrites the last, so the card keeps the last one in the file.
            note = OneLine(Unescaped(Decoded(p)));
        } else if (p.name == "TEL" || p.name == "EMAIL") {
            QString v = OneLine(Unescaped(Decoded(p)));
            // Version 4.0 writes TEL and EMAIL as URIs; the scheme is cut so only the number or
            // address remains.
            if (v.startsWith(QStringLiteral("tel:"), Qt::CaseInsensitive)) v = v.mid(4);
            if (v.startsWith(QStringLiteral("mailto:"), Qt::CaseInsensitive)) v = v.mid(7);
            if (!v.isEmpty()) reach << v;
        } else if (p.name == "PHOTO" && card.image.isEmpty() && card.picture.isEmpty()) {
            // The raw value is used rather than Decoded, since the bytes here are a picture and
            // not text in a charset.
            const QByteArray value = p.value.trimmed();
            const QByteArray encoding = p.Param("ENCODING").toUpper();
            const qsizetype comma = value.indexOf(',');
            if (encoding == "B" || encoding == "BASE64") {
                // A base64 picture ends this property's handling; KeepCardPictures later decides
                // whether its bytes are a kind worth keeping.
                card.picture = QByteArray::fromBase64(value);
                continue;
            }
            // data:image/jpeg;base64,... as version 4.0 carries a picture inside
            if (value.left(5).toLower() == "data:" && comma > 0) {
                // A data URI that is not base64 is passed over, and the card may still take a
                // later PHOTO.
                if (value.left(comma).toLower().endsWith(";base64"))
                    card.picture = QByteArray::fromBase64(value.mid(comma + 1));
                continue;
            }
            // Any other value is taken as a URI; only a file URI yields a path, anything else
            // leaves path empty, which fails the absolute-path test.
            const QUrl url(QString::fromUtf8(value));
            // Only a whole path names a picture; a relative one would depend on where the program runs.
            const QString path = url.isLocalFile() ? QDir::cleanPath(url.toLocalFile()) : QString();
            if (QDir::isAbsolutePath(path)) card.image = path;
        }
    }
    // FN when present, else the name assembled from N; both empty leaves the card unnamed.
    card.name = fn.isEmpty() ? fromN : fn;
    QStringList text{note};
    for (const QString& r : reach)
        if (!note.contains(r)) text << r;
    text.removeAll(QString());
    // The joined note and contacts all go into the card's phone field.
    card.phone = text.join(QStringLiteral(", "));
    return card;
}

// The kind of picture by its first bytes; empty for none the card window shows.
QString PictureSuffix(const QByteArray& bytes) {
    // Compares the leading signature octets of the formats the card window shows; bytes of any
    // other kind give an empty suffix.
    if (bytes.startsWith("\xFF\xD8\xFF")) return QStringLiteral("jpg");
    if (bytes.startsWith("\x89PNG\r\n\x1A\n")) return QStringLiteral("png");
    if (bytes.startsWith("GIF87a") || bytes.startsWith("GIF89a")) return QStringLiteral("gif");
    if (bytes.startsWith("BM")) return QStringLiteral("bmp");
    return QString();
}

}  // namespace

void KeepCardPictures(std::vector<CardEntry>& cards) {
    // The folder lies under the program folder, so pictures are kept beside the program and not
    // beside the imported file.
    const QString folder = PathInFolder(App().ProgramFolder, QLatin1String(kCardImagesFolder));
    for (CardEntry& card : cards) {
        // std::exchange empties card.picture whether or not the picture is kept, so the bytes do
        // not travel further with the card.
        const QByteArray picture = std::exchange(card.picture, {});
        const QString suffix = PictureSuffix(picture);
        // An empty or unknown picture gives no suffix and is dropped; mkpath is asked each time so
        // a folder removed meanwhile is made again.
        if (suffix.isEmpty() || !QDir().mkpath(folder)) continue;
        // Named by what it holds: the same picture imported again is the same file.
        const QString path = QDir(folder).filePath(
            QString::fromLatin1(QCryptographicHash::hash(picture, QCryptographicHash::Sha256).toHex().left(20)) +
            u'.' + suffix);
        // The name is the first 20 hex digits of the content's SHA-256. A file of that name and
        // the same size is taken as the same picture and not written again; otherwise it is
        // replaced atomically. When writing fails the card keeps no image.
        if (RegularFileSize(path) == picture.size() || ReplaceFileAtomically(path, picture, nullptr))
            card.image = path;
    }
}

std::vector<CardRecord> ReadCards(Database& db) {
    std::vector<CardRecord> cards;
    // The snapshot is read once; a failed query returns a null result, which the loop's test turns
    // into an empty list.
    auto rows = db.OpenQuery(QStringLiteral("SELECT FLD2, FLD3, FLD4 FROM TBL3 ORDER BY FLD2KEY, FLD1"), {},
                             dbOpenSnapshot);
    for (; rows && !rows->Eof(); rows->MoveNext())
        cards.push_back({rows->Field(QStringLiteral("FLD2")).toString(), rows->Field(QStringLiteral("FLD3")).toString(),
                         rows->Field(QStringLiteral("FLD4")).toString()});
    return cards;
}

QByteArray CardsToVcf(const std::vector<CardRecord>& cards) {
    QByteArray out;
    // A file export carries neither UID nor REV, since CardToVcf writes those only when given.
    for (const CardRecord& c : cards) out += CardToVcf(c, {});
    return out;
}

QByteArray CardToVcf(const CardRecord& c, const QString& uid, const QDateTime& revised) {
    // Every card is written as version 4.0, which lets PHOTO be a plain file URI.
    QByteArray out = "BEGIN:VCARD\r\nVERSION:4.0\r\n";
    if (!uid.isEmpty()) out += Folded(QStringLiteral("UID:") + uid);
    out += Folded(QStringLiteral("FN:") + Escaped(c.name));
    // The whole name goes into N's first component, the other four left empty, as the stored card
    // has one name field.
    out += Folded(QStringLiteral("N:") + Escaped(c.name) + QStringLiteral(";;;;"));
    if (!c.text.isEmpty()) out += Folded(QStringLiteral("NOTE:") + Escaped(c.text));
    // TEL and EMAIL repeat numbers and addresses found in the note; ReadCard drops those the note
    // already holds, so reading the file back does not add them twice.
    for (const QString& phone : Phones(c.text)) out += Folded(QStringLiteral("TEL:") + Escaped(phone));
    for (const QString& email : Emails(c.text)) out += Folded(QStringLiteral("EMAIL:") + Escaped(email));
    if (!c.image.isEmpty())
        out += Folded(QStringLiteral("PHOTO:") + QString::fromUtf8(QUrl::fromLocalFile(c.image).toEncoded()));
    // REV is written in UTC in the basic form with a trailing Z; it is short and ASCII, so it
    // needs no folding or escaping.
    if (revised.isValid()) out += "REV:" + revised.toUTC().toString(QStringLiteral("yyyyMMdd'T'HHmmss'Z'")).toLatin1() + "\r\n";
    return out + "END:VCARD\r\n";
}

QString VcfUid(const QByteArray& bytes) {
    // Stops at the first END, so only the first card's UID counts; a card without UID returns an
    // empty string.
    for (const QByteArray& line : Unfolded(bytes)) {
        const Property p = Parse(line);
        if (p.name == "UID") return Unescaped(Decoded(p)).trimmed();
        if (p.name == "END") break;
    }
    return {};
}

CardImportReport::Outcome ParseVcf(const QByteArray& bytes, std::vector<CardEntry>& cards) {
    // A UTF-8 byte order mark is dropped before the first line is tested.
    const QByteArray text = bytes.startsWith("\xEF\xBB\xBF") ? bytes.mid(3) : bytes;
    // A NUL byte marks binary data; the text must open with BEGIN:VCARD, letter case and leading
    // blank lines ignored.
    if (text.contains('\0') || !text.trimmed().toUpper().startsWith("BEGIN:VCARD"))
        return CardImportReport::Outcome::NotVCard;
    QList<Property> props;
    bool open = false;
    for (const QByteArray& line : Unfolded(text)) {
        // Blank lines between and inside cards are skipped.
        if (line.trimmed().isEmpty()) continue;
        const Property p = Parse(line);
        const QByteArray value = p.value.trimmed().toUpper();
        // A BEGIN while a card is open means the open card never ended.
        if (p.name == "BEGIN" && value == "VCARD") {
            if (open) return CardImportReport::Outcome::CutOff;
            open = true;
            // Each card starts with an empty property list, so nothing carries over from the card
            // before.
            props.clear();
        } else if (p.name == "END" && value == "VCARD") {
            // An END with no open card means the text is not a well-formed vCard file.
            if (!open) return CardImportReport::Outcome::NotVCard;
            // Cards are appended to the vector as they close; on a later NotVCard or CutOff the
            // cards already read stay in it, and the outcome tells the caller.
            cards.push_back(ReadCard(props));
            open = false;
        } else if (open) {
            props << p;
        } else {
            return CardImportReport::Outcome::NotVCard;  // text outside any card
        }
    }
    // Reaching the end with a card still open means the file was cut off.
    return open ? CardImportReport::Outcome::CutOff : CardImportReport::Outcome::Done;
}

ExchangeReport ExportCardsVcf(const QString& path) {
    ExchangeReport report;
    auto db = OpenEventDatabase();
    // Without the database nothing is written and exported stays 0.
    if (!db) {
        report.failure = QStringLiteral("Could Not Open The Cards.");
        return report;
    }
    const std::vector<CardRecord> cards = ReadCards(*db);
    // exported is set only when the file was written.
    if (WriteExchangeFile(path, CardsToVcf(cards), report)) report.exported = static_cast<qint64>(cards.size());
    return report;
}

CardImportReport ImportCardsVcf(const QString& path, const ImportProgress& progress) {
    // The parse and the keeping of pictures travel together as the reader ImportCardsOfFile calls
    // on the file's bytes.
    const auto read = [](const QByteArray& bytes, std::vector<CardEntry>& cards) {
        const CardImportReport::Outcome outcome = ParseVcf(bytes, cards);
        // Pictures are written only for a file that parsed whole, so a NotVCard or CutOff file
        // leaves nothing in the card images folder.
        if (outcome == CardImportReport::Outcome::Done) KeepCardPictures(cards);
        return outcome;
    };
    return ImportCardsOfFile(path, read, progress, QStringLiteral("Card"));
}

}  // namespace mv
