#pragma once
// The visiting cards as vCard files, read and written here (no library of
// the platform does it for Qt). A card goes out as version 4.0: the name as
// FN and N, the free text as NOTE and, where it reads as phone numbers or
// e-mail addresses, as TEL and EMAIL too, the card image as PHOTO by file URI.
//
// In come versions 2.1, 3.0 and 4.0, several cards a file: folded lines (a
// fold may split a character), quoted-printable and base64 values, CHARSET
// parameters, grouped properties. A card's name is FN, else its N; its text
// the NOTE followed by the phones and addresses the note does not hold; its
// image a PHOTO by file URI, or a picture inside the file (base64, or a data
// URI) kept as a file of the card images folder. They are stored through the card import's
// upsert by name (letter case ignored) and its report, in one transaction.

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <vector>

#include "interchange/CardImport.h"
#include "interchange/ExchangeReport.h"

namespace mv {

class Database;

// A stored card: TBL3's name, free text and image path.
struct CardRecord {
    QString name, text, image;
};

// Every card of TBL3, in name order.
std::vector<CardRecord> ReadCards(Database& db);
// The cards as one vCard 4.0 file.
QByteArray CardsToVcf(const std::vector<CardRecord>& cards);
// One card as a resource of an address book: vCard 4.0 with its UID and,
// when valid, its revision time (REV).
QByteArray CardToVcf(const CardRecord& card, const QString& uid, const QDateTime& revised = {});
// The UID of the first card of a vCard text; empty when it has none.
QString VcfUid(const QByteArray& bytes);
// The cards of a vCard file as the card import takes them; NotVCard or
// CutOff for a file that is not a whole vCard file, else Done.
CardImportReport::Outcome ParseVcf(const QByteArray& bytes, std::vector<CardEntry>& cards);

// Keeps each picture a card carried inside the file (a JPEG, PNG, GIF or BMP)
// as a file of the card images folder, named by its content, and points the
// card's image at it; a picture of another kind, or one that cannot be
// written, leaves the card without one.
void KeepCardPictures(std::vector<CardEntry>& cards);

ExchangeReport ExportCardsVcf(const QString& path);
CardImportReport ImportCardsVcf(const QString& path, const ImportProgress& progress = {});

}  // namespace mv
