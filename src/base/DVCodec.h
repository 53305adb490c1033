#pragma once
// The "DV" line codec of Settings.mvf and Tmplt.mvf: every character of a
// line is shifted up by one constant. Pure text functions, no files; the line
// files themselves are in storage/MurvaneDBProc.h, which calls these.
//
// On disk: one byte per character (Latin-1). K = 33 keeps every encoded
// character above the blank, so an encoded line never holds a blank, a
// carriage return, a line feed or the tombstone byte 2, and the field
// separator 127 still fits in a byte (127 + 33 = 160). Characters 0..222 can
// be stored; 223..255 (ß, à..ÿ) and everything beyond Latin-1 cannot.

#include <QString>

namespace mv {

// Never change: files written with one value do not read back with another.
inline constexpr int kDVOffset = 33;
// The highest character code the codec can store.
inline constexpr int kDVHighestStorable = 255 - kDVOffset;

// True when every character of the text can be stored.
bool DVCanEncode(const QString& text);
// The characters of the text that cannot be stored, each once, in order of
// first appearance; empty when all can.
QString DVUnstorableCharacters(const QString& text);
// Every character shifted up by K. The empty text when any character cannot
// be stored: such text is refused whole, never written half-right.
QString DVEncode(const QString& text);
// The raw line trimmed of blanks, then every character shifted down by K.
// The empty text when any character lies below K or above the byte range
// (a tombstone, a blank inside the line).
QString DVDecode(const QString& raw);
// The encoded text followed by one carriage return, for codec "DV" (any
// letter case). The empty text for another codec or text that cannot be stored.
QString EncodeLine(const QString& text, const QString& codec);
// True for the codec name "DV" in any letter case, blanks around ignored.
bool IsDVCodec(const QString& codec);

}  // namespace mv
