#pragma once
// The import of names and phone numbers into the visiting cards (TBL3) from
// a tab-delimited text file: a name, a tab, the phone text, one card a line.
// A name already stored (letter case ignored, for every letter) gets the
// phone text; a new name becomes a new card without an image.
//
// The file is read as a user's file comes: UTF-8 with or without its mark,
// UTF-16 with its mark, else Windows-1252; lines end in CR LF, LF or CR.
// Control characters (NUL among them) never reach the cards; a name is cut to
// 50 characters and a phone text to 250, never inside a character. A line
// whose name is empty or only blanks is skipped. The whole file is one
// transaction: a file that cannot be read, a store that fails or a cancel
// leaves the cards exactly as they were.
//
//     CardImportReport r = ImportCardFile(path, &progress);
//     ShowNotice(r.Text());

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

namespace mv {

class Database;

struct CardImportReport {
    // NotVCard and CutOff: a vCard file that is none, or lost its end.
    enum class Outcome { Done, Unreadable, NotText, Cancelled, Failed, NotVCard, CutOff };
    Outcome outcome = Outcome::Done;
    qint64 added = 0, updated = 0, skipped = 0;
    // Why the first few lines were skipped ("Line 3: No Name").
    QStringList skipReasons;
    // What the user is told: "Data Successfully Imported." only when every
    // line was taken.
    QString Text() const;
};

// Called now and then with the lines done and the lines in all; false
// cancels the import.
using ImportProgress = std::function<bool(qint64 done, qint64 total)>;

// The file's text in lines (the empty text after a last line end is no line);
// empty with `isText` false for a file that is not text.
QStringList DecodeTextLines(const QByteArray& bytes, bool* isText = nullptr);
// The first `count` characters of the text; a pair of surrogates is one.
QString LeftCharacters(const QString& text, int count);

// One card to take in: a name, its phone text, and the path of its image
// (empty: a new card gets none, a stored one keeps its own). A picture the
// file carried inside comes as its bytes until it is kept as a file.
struct CardEntry {
    QString name, phone, image;
    QByteArray picture;
};

// The entry as a card keeps it: control characters dropped, the name cut to
// 50 characters and the phone text to 250.
CardEntry CardEntryForStore(const CardEntry& entry);

// Upserts the cards into TBL3 of `db` in one transaction, by name without
// regard to letter case; a skipped card's reason names its place ("Line 3").
CardImportReport ImportCardEntries(Database& db, const std::vector<CardEntry>& cards,
                                   const ImportProgress& progress = {}, const QString& place = QStringLiteral("Line"));
// Imports the lines into TBL3 of `db` in one transaction.
CardImportReport ImportCardLines(Database& db, const QStringList& lines, const ImportProgress& progress = {});
// What a reader makes of a file's bytes: the cards, and Done or why the
// file cannot be taken (NotText, NotVCard, CutOff).
using CardFileReader = std::function<CardImportReport::Outcome(const QByteArray&, std::vector<CardEntry>&)>;
// Reads the file whole, and upserts the cards the reader finds in it on a
// database object of its own.
CardImportReport ImportCardsOfFile(const QString& path, const CardFileReader& read,
                                   const ImportProgress& progress = {}, const QString& place = QStringLiteral("Line"));
// Reads the file and imports it on a database object of its own.
CardImportReport ImportCardFile(const QString& path, const ImportProgress& progress = {});

}  // namespace mv
