#include "storage/CrashLeftovers.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>

#include <sys/stat.h>
#include <unistd.h>

#include "base/Logging.h"
#include "storage/FileSet.h"

namespace mv {

namespace {

constexpr char kSqliteMagic[] = "SQLite format 3";  // followed by a NUL
constexpr unsigned char kJournalMagic[] = {0xd9, 0xd5, 0x05, 0xf9, 0x20, 0xa1, 0x63, 0xd7};

enum class Leftover { None, Lines, Database, Journal, DataFile, Account, Password };

// What the name says the file would be. The temporary names end in six
// letters or digits (mkstemp and QTemporaryFile).
Leftover KindByName(const QString& name) {
    static const QRegularExpression lines(
        QStringLiteral("^(settings\\.mvf|tmplt\\.mvf|tmplt\\.mvf\\.seed)\\.new-[A-Za-z0-9]{6}$"),
        QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression copy(QStringLiteral("^event\\.mvf\\.purge-[A-Za-z0-9]{6}(-journal)?$"),
                                         QRegularExpression::CaseInsensitiveOption);
    // A copy on its way in and an old file kept aside, of a backup or a restore.
    static const QRegularExpression data(QStringLiteral("^[^/]+\\.mvf\\.(copy|aside)-[A-Za-z0-9]{6}$"),
                                         QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression account(QStringLiteral("^syncaccount\\.json\\.new-[A-Za-z0-9]{6}$"),
                                            QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression password(QStringLiteral("^syncpassword\\.new-[A-Za-z0-9]{6}$"),
                                             QRegularExpression::CaseInsensitiveOption);
    if (lines.match(name).hasMatch()) return Leftover::Lines;
    if (account.match(name).hasMatch()) return Leftover::Account;
    if (password.match(name).hasMatch()) return Leftover::Password;
    if (data.match(name).hasMatch()) return Leftover::DataFile;
    const auto m = copy.match(name);
    if (!m.hasMatch()) return Leftover::None;
    return m.captured(1).isEmpty() ? Leftover::Database : Leftover::Journal;
}

// True when the bytes are what the program writes for that kind of file.
bool ContentIsOurs(Leftover kind, const QByteArray& bytes) {
    if (bytes.isEmpty()) return true;  // created, then cut off before the first write
    switch (kind) {
    case Leftover::DataFile:
        return ContentIsOurs(Leftover::Database, bytes) || ContentIsOurs(Leftover::Lines, bytes);
    case Leftover::Lines:
        // Scrambled lines: every character above the blank, each line ended by a carriage return.
        for (char c : bytes) {
            const auto b = static_cast<unsigned char>(c);
            if (b <= 32 && c != '\r' && c != '\n') return false;
        }
        return true;
    case Leftover::Account: return bytes.trimmed().startsWith('{');  // the account as JSON, maybe cut off
    case Leftover::Password: {
        // A password as typed: UTF-8 text on one line.
        for (char c : bytes)
            if (static_cast<unsigned char>(c) < 32) return false;
        return QString::fromUtf8(bytes).toUtf8() == bytes;
    }
    case Leftover::Database: return bytes.startsWith(QByteArray(kSqliteMagic, sizeof kSqliteMagic));
    case Leftover::Journal:
        return bytes.startsWith(QByteArray(reinterpret_cast<const char*>(kJournalMagic), sizeof kJournalMagic));
    case Leftover::None: break;
    }
    return false;
}

// A regular file (not a link) of this user with a single name.
bool IsOwnPlainFile(const QString& path) {
    struct stat st {};
    return ::lstat(QFile::encodeName(path).constData(), &st) == 0 && S_ISREG(st.st_mode) &&
           st.st_uid == ::geteuid() && st.st_nlink == 1;
}

}  // namespace

int CleanCrashLeftovers(const QString& folder) {
    // An unfinished replacement first: its old files wait under names the
    // patterns below would clear.
    UndoInterruptedReplace(folder);
    int removed = 0;
    const QDir dir(folder);
    for (const QString& name : dir.entryList(QDir::Files | QDir::Hidden | QDir::System)) {
        const Leftover kind = KindByName(name);
        if (kind == Leftover::None) continue;
        const QString path = dir.filePath(name);
        if (!IsOwnPlainFile(path)) continue;
        QFile file(path);
        // Lines are checked whole; a database or journal by its header.
        if (!file.open(QIODevice::ReadOnly)) continue;
        const bool whole = kind == Leftover::Lines || kind == Leftover::Account || kind == Leftover::Password ||
                           (kind == Leftover::DataFile && !file.peek(16).startsWith("SQLite"));
        const QByteArray bytes = whole ? file.readAll() : file.read(16);
        file.close();
        if (!ContentIsOurs(kind, bytes)) {
            qCInfo(lcStorage).noquote() << "kept" << path << "- named like a leftover of a crashed write, but not one";
            continue;
        }
        if (file.remove()) {
            qCInfo(lcStorage).noquote() << "removed" << path << "- left by a write that a crash cut short";
            ++removed;
        } else {
            qCInfo(lcStorage).noquote() << "could not remove" << path << "-" << file.errorString();
        }
    }
    return removed;
}

}  // namespace mv
