#pragma once
// The "DV" line codec of Settings.mvf and Tmplt.mvf: every character of a
// line is shifted up by one constant. Pure text functions, no files; the line
// files themselves are in storage/MurvaneDBProc.h, which calls these.
//
// On disk: one byte per character (Latin-1). K = 33 keeps every encoded
// character above the blank, so an encoded line never holds a blank, a
// carriage return, a line feed or the tombstone byte 2, and the field
// separator 127 still fits in a byte (127 + 33 = 160). Characters 0..222 are
// stored as themselves, shifted. Every other character (ß, à..ÿ, every other
// script, emoji) is stored in an escape form made of such characters: the
// data link escape (code 16), the character's code point in upper-case hex
// digits, and ";" - so "é" is stored as the shifted text of "\x10E9;". A line
// of characters 0..222 only is therefore written as it always was, and the
// escape character itself, which no typed text or path holds, is escaped too
// so that every text reads back as it was written.

#include <QChar>
#include <QString>

namespace mv {

// Never change: files written with one value do not read back with another.
inline constexpr int kDVOffset = 33;
// The highest character code stored as itself.
inline constexpr int kDVHighestPlain = 255 - kDVOffset;
// Introduces the escape form of a character.
inline constexpr QChar kDVEscape = QChar(0x10);

// Every character shifted up by K, those above kDVHighestPlain (and the
// escape character) in the escape form. Every text can be encoded.
QString DVEncode(const QString& text);
// The raw line trimmed of blanks, then every character shifted down by K and
// the escape forms read back. The empty text when any character lies below K
// or above the byte range (a tombstone, a blank inside the line). An escape
// character not followed by a well-formed escape reads as itself.
QString DVDecode(const QString& raw);
// The encoded text followed by one carriage return, for codec "DV" (any
// letter case). The empty text for another codec.
QString EncodeLine(const QString& text, const QString& codec);
// True for the codec name "DV" in any letter case, blanks around ignored.
bool IsDVCodec(const QString& codec);

}  // namespace mv
