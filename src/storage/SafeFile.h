#pragma once
// The byte-level writes of storage, each durable before it returns (fsync),
// so that the order of two writes survives a crash: appending, overwriting
// single bytes, and replacing a whole file through a temporary file in the
// same folder and one rename. Also the crash-test hook: a test arms a named
// point and the process ends there, between two writes.

#include <QByteArray>
#include <QString>

namespace mv {

// Exit code of a process stopped at an armed fault point.
inline constexpr int kFaultExitCode = 86;
// Arms the point `name` (empty disarms): the next FaultPoint(name) ends the
// process at once with _exit(kFaultExitCode). Tests only.
void ArmFaultPoint(const QString& name);
// Called by storage between the writes of one operation.
void FaultPoint(const char* name);

// Size of the file in bytes; -1 when it is missing or not a regular file.
qint64 RegularFileSize(const QString& path);
// True when the file exists and may not be written: no write permission for
// anyone (also kept for the super-user) or none for this user. The writers
// below refuse such a file.
bool IsWriteProtected(const QString& path);
// The whole file; nothing when it cannot be read.
bool ReadWholeFile(const QString& path, QByteArray& bytes);
// Appends the bytes to an existing file and flushes them to disk. A write
// that fails part-way is cut back off, so the file ends as it was. Returns
// the file's length before the append, or -1 on failure.
qint64 AppendToFile(const QString& path, const QByteArray& bytes);
// Cuts the file back to `length` bytes (undoing an append).
bool TruncateFile(const QString& path, qint64 length);
// Reads the byte at the 0-based position; -1 when it cannot.
int ReadByteAt(const QString& path, qint64 position);
// Overwrites one byte at the 0-based position inside the file and flushes it.
bool WriteByteAt(const QString& path, qint64 position, char byte);
// Writes `bytes` to a new temporary file in the folder of `path`, flushes it,
// then renames it over `path` (creating it when missing). The old file stays
// whole until the rename; the fault point `faultBeforeRename` lies between.
// On failure the temporary file is removed and `error` says why.
bool ReplaceFileAtomically(const QString& path, const QByteArray& bytes, const char* faultBeforeRename,
                           QString* error = nullptr);
// Flushes a file that another writer made (the engine's compacted copy) to disk.
bool SyncFile(const QString& path, QString* error = nullptr);
// Renames `from` over `to` in one step and flushes the folder entry.
bool RenameOver(const QString& from, const QString& to, QString* error = nullptr);
// RenameOver, but the file that had the name is let go on another thread:
// giving back the space of a big file takes a while. Until then it keeps the
// name `spare` (not taken yet; a crash leaves it there, to be cleared at the
// next start). Where a file cannot have a second name it goes at once.
bool RenameOverLettingGoLater(const QString& from, const QString& to, const QString& spare, QString* error = nullptr);
// Returns once the files let go so far are gone.
void WaitForFilesLetGo();
// Copies the bytes of `from` into `to` (created, or cut to nothing first)
// and flushes them to disk. On failure `error` says why; `to` may then hold
// part of the bytes.
bool CopyFileDurably(const QString& from, const QString& to, QString* error = nullptr);
// Gives the file `existing` the second name `newName` (a hard link) and
// flushes the folder entry.
bool LinkFile(const QString& existing, const QString& newName, QString* error = nullptr);
// Removes the name and flushes the folder entry.
bool RemoveFile(const QString& path, QString* error = nullptr);
// True when both names lead to one file.
bool SameFile(const QString& a, const QString& b);

}  // namespace mv
