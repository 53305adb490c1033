#pragma once
// Small shared operations on texts, amounts, stored day texts, the program
// folder's files (found in any letter case) and lists with their sort. No widgets.
// Called from every dialog, storage and the list engine; failures give 0, "" or false.

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

#include "base/DVCodec.h"
#include "base/DateParse.h"

namespace mv {

// ---- Texts and numbers ----

// Length of the text without leading and trailing blanks.
int TrimmedLength(const QString& text);
// The text trimmed and upper-cased.
QString TrimUpper(const QString& text);
// The value of a non-blank numeric text ("-1,234.50", "1e3"; "," groups digits), else 0.
double ToNumber(const QString& text);
// |value| of a numeric text rounded half to even, when that fits in 16 bits; else 0.
qint16 ToSmallInt(const QString& text);
// The smallest whole number not below the value; 0 when there is none in range.
qint64 CeilingInt(double value);
// The nearest whole number, halves to the even one; 0 for NaN and infinities.
double RoundHalfEven(double value);
// Upper-cases the first character and each one after a blank or . , ( [ - & \ .
QString TitleCase(const QString& text);
// An amount for display: two decimals, the last three integer digits grouped
// and pairs before them (12,34,567.50). Empty for 0 and texts that do not start
// with a number; "0.00" for other non-numeric texts and amounts above 9999999999999.99.
QString FormatAmount(const QString& amount);
// The amount a text shows (FormatAmount's output included), else 0.
double ParseAmount(const QString& amount);
// True for a blank or one of . , " = ; ? - ) [ ] ` : !
bool IsPunctuation(QChar c);
// "Y" or "N" for a yes/no box after a key: Enter settles the text, 1 toggles,
// Y sets, any other key clears.
QString YesNoFromKey(int keyCode, const QString& currentText);
// Texts over 60 characters broken after every 60th with "-" and a carriage
// return; at most 480 characters kept.
QString HyphenateLongText(const QString& text);

// ---- Dates (the reader of typed dates is in DateParse.h) ----

// The first and last day the program's dates hold: stored and typed days
// have four-digit years from 100 on.
inline const QDate kFirstDay{100, 1, 1};
inline const QDate kLastDay{9999, 12, 31};

// Days of the date's month; 0 for an invalid date.
int DaysInMonth(const QDate& date);
// First three letters of the month's name in the user's language.
QString MonthAbbrev(const QDate& date);
// Abbreviated name of the date's week day in the user's language.
QString WeekdayAbbrev(const QDate& date);
// The stored form of a day: English month abbreviation, "/", day, "/",
// four-digit year (Mar/5/2024). English in every language, so that no two
// months share a text and every stored day reads back.
QString DateText(const QDate& date);

// ---- Files and folders ----

// Canonical spellings of the program folder's data files and media folders:
// files and folders are created with these and found in any letter case.
inline constexpr char kEventFile[] = "event.mvf";
inline constexpr char kSettingsFile[] = "Settings.mvf";
inline constexpr char kTemplateFile[] = "Tmplt.mvf";
inline constexpr char kImagesFolder[] = "IMAGES";
inline constexpr char kSoundFolder[] = "SOUND";
inline constexpr char kPhotoFolder[] = "PHOTO";
inline constexpr char kCardImagesFolder[] = "VCARDIMAGES";
inline constexpr char kBackupFolder[] = "BackupMV";

// A non-blank path naming an existing regular file (through links): the one
// check before any file named by a path is opened. Folders, FIFOs, sockets
// and devices are not files here.
bool FileExists(const QString& path);
// A non-blank path naming a folder whose entries can be listed.
bool FolderExists(const QString& path);
// Why the file at `path` cannot be opened for reading and writing, or created
// when it is missing, in the user's words: a folder on the way that is a
// file, missing or a link to nothing ("Its Folder /x Is A File, Not A
// Folder."), the file a link to nothing or not a file, no permission to read
// it, a file or folder that is read-only. Empty when nothing is in the way.
QString FileAccessProblem(const QString& path);
// The path trimmed and ending in "/"; empty text for a blank path (never the root).
QString WithTrailingSlash(const QString& path);
// The text before the last "/" or "\"; empty when there is none.
QString FolderPart(const QString& path);
// The text after the last "/" or "\", trimmed; the whole text trimmed when there is none.
QString FileNamePart(const QString& path);
// `relative` (parts split on "/" or "\") inside `folder`, each part spelled as
// it exists on disk when it exists in some letter case, else as given.
QString PathInFolder(const QString& folder, const QString& relative);
// PathInFolder of the program folder.
QString ProgramFile(const QString& relative);

enum MediaKind { MediaSound = 1, MediaPicture = 2, MediaCardPicture = 3, MediaPhoto = 4 };
// Where a record's media file is: the stored path when the file exists, else
// the file name in the kind's folder of the program folder (SOUND, IMAGES,
// VCARDIMAGES, PHOTO); only the file name for another kind; empty for empty.
QString MediaPath(const QString& path, int kind);
// Folder of the program file, without trailing "/" (except the root).
QString ProgramPath();

// ---- Lists ----

// Mode 1: the text is added to the end of the last element. Otherwise the
// last element becomes the text, after a new element is added when it is not empty.
void AppendText(QStringList& list, const QString& text, int mode);
// Stores the value at element 1 (start flag 1) or at the last element; when
// that element already holds 1 or more, the list ends one element later and
// the value goes there.
void AppendNumber(QList<qint32>& list, qint32 value, int startFlag);

enum SortKeyKind { SortText = 1, SortWholeNumber = 2, SortNumber = 3, SortDate = 4 };
// Sorts the lines in place by a key: the line's field `field` (fields end in
// character 127, 0-based) when `field` > 0, else the whole line. Text keys
// compare their first `keyLength` characters trimmed and upper-cased. Not
// stable; `descending` 1 gives the reverse order. Other key kinds: no change.
void SortLines(QStringList& list, int keyLength, int field, int keyKind, int descending);

}  // namespace mv
