#pragma once
// Line files (Settings.mvf, Tmplt.mvf): one record per line, each line a
// field list scrambled by the "DV" codec (base/DVCodec.h), ended by a
// carriage return; a line feed after it belongs to the line end. Offsets are
// 1-based byte positions. A record that changes is written again at the end
// and its old line tombstoned (first byte 2); a purge squeezes the dead lines
// out. Also the field lists and lists of texts every caller keeps.
//
// Each operation opens, works on and closes its file; none reports an error
// except through its result. Writes are flushed to disk in an order that a
// crash cannot turn into a lost record. Called by the settings record, the
// template store and the card import.

#include <QChar>
#include <QList>
#include <QString>
#include <QStringList>

namespace mv {

// The separator that ends every field of a field list.
inline constexpr QChar kFieldSeparator = QChar(127);

// ---- Line files ----

// Appends one element per accepted line to `list` (which the caller resets to
// one empty element first): plain lines (located 0) hold the decoded text;
// located lines (located 1) are offset, separator, decoded length, separator,
// then the decoded text. Tombstoned, blank and undecodable lines are skipped,
// and with `minLength` > 0 so are lines whose trimmed text is shorter. A
// missing or empty file leaves the list untouched.
void ReadLineFile(const QString& path, QStringList& list, int located, const QString& codec, int minLength);
// Appends the trimmed, encoded text as the last line, after ending a last
// line that lost its carriage return. Does nothing for a missing file or
// blank text. Returns the new line's offset, or 0 when nothing was written.
qint64 AppendLine(const QString& path, const QString& lineText, const QString& codec);
// Writes the new text as the last line, then tombstones the old line at
// `oldOffset` (in that order: a crash in between leaves both, never neither).
// Returns the new line's offset, or 0 when nothing was changed: blank text, a
// missing or empty file, or an offset that is not the start of a line (the
// byte before it is not a carriage return).
qint64 UpdateLine(const QString& path, qint64 oldOffset, qint64 oldLength, const QString& newText,
                  const QString& codec);
// Of located lines whose field `fieldIndex` is the same (trimmed, any letter
// case), keeps only the newest (the one furthest on in the file): an update
// interrupted between writing the new version and tombstoning the old one
// leaves both. Returns the offsets of the lines taken out.
QList<qint64> DropSupersededLines(QStringList& located, int fieldIndex);
// Tombstones in the file the lines DropSupersededLines would take out (read
// as located lines of at least `minLength` characters); the number retired.
int RetireSupersededLines(const QString& path, const QString& codec, int minLength, int fieldIndex);
// Tombstones the line starting at `offset`: 1 when done, 0 when the file is
// missing or empty or the offset is not the start of a line.
int DeleteLine(const QString& path, qint64 offset);
// After the user confirms, rewrites the file with only its live lines (of at
// least `minLength` characters), through a temporary file renamed over it.
// For the template file a progress window shows the lines, after 500 ms.
void PurgeLineFile(const QString& path, const QString& codec, int minLength);

// ---- Field lists ----

// False, after telling the user, when a field holds the separator: a field
// list cannot store it. Every other character can be stored.
bool FieldsCanBeStored(const QStringList& fields);

// Every element followed by the separator; one element alone without it; the
// empty text when element 0 is empty.
QString JoinFields(const QStringList& fields);
// The text split at every separator (a trailing separator gives a last empty
// piece) replaces the list; a blank text leaves the list untouched.
void SplitFields(const QString& text, QStringList& list);
// Field `index` (0-based); the empty text for a blank text, an empty field or
// an index past the last field. A missing final separator is assumed.
QString GetField(const QString& text, int index);

// ---- Lists of texts (element 0 blank = empty list) ----

// Stores the text as the last element, after growing the list when that is not blank.
void AppendToList(QStringList& list, const QString& text);
// Takes element `index` out; a one-element list is reset to one empty element;
// nothing happens to an empty list.
void RemoveFromList(QStringList& list, int index);
// 1 when field `fieldIndex` of some element equals the text, both trimmed and
// upper-cased; else 0.
int ListHasFieldValue(const QStringList& list, const QString& text, int fieldIndex);

// True when the text is empty or only blanks (the line files' blank is the space).
bool IsBlankText(const QString& text);

}  // namespace mv
