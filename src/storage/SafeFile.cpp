/*
 * Gives storage the file steps it needs, using POSIX calls: reading a whole file, appending with
 * rollback of a partial write, overwriting one byte in place, replacing a file through a temporary
 * file and a rename, copying, linking and removing. Each write is flushed with fsync before
 * success is reported, and renames, links and removals also flush the folder entry, so a step that
 * reported success outlasts a crash. Failures are logged with the system's reason and reported
 * only through the result (-1 or false, plus optional error text). A test process can arm a named
 * fault point to end the process at that step.
 */
#include "storage/SafeFile.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstring>
#include <thread>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "base/Logging.h"

namespace mv {

namespace {

// The fault point a test process armed: the process ends there, whatever
// the program state.
QString& ArmedPoint() {
    static QString armed;
    return armed;
}

// Paths are turned into the local 8-bit encoding that the system calls expect.
QByteArray Native(const QString& path) { return QFile::encodeName(path); }

// Must run before any other call that could change errno, or the reason logged is the wrong one.
QString ErrnoText() { return QString::fromLocal8Bit(std::strerror(errno)); }

// The step that failed, on which file, and the system's reason (errno).
void LogFailure(const char* step, const QString& path) {
    qCInfo(lcStorage).noquote() << step << "failed on" << path << "-" << ErrnoText();
}

// Closes the descriptor when the scope ends.
class Fd {
public:
    // A negative descriptor means there is none, so a failed open passes through ok() and the
    // destructor harmlessly.
    explicit Fd(int fd) : fd_(fd) {}
    ~Fd() {
        if (fd_ >= 0) ::close(fd_);
    }
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    int get() const { return fd_; }
    bool ok() const { return fd_ >= 0; }
    // Closes now and reports whether the close (the last chance for a delayed write error) succeeded.
    bool close() {
        const int fd = fd_;
        // Clearing the descriptor before closing keeps the destructor from closing it a second
        // time, even when this close fails.
        fd_ = -1;
        return fd < 0 || ::close(fd) == 0;
    }
private:
    int fd_;
};

bool WriteAll(int fd, const char* data, qint64 size) {
    // write may accept fewer bytes than asked, so the loop goes on from where it stopped; EINTR is
    // retried, and a zero-byte write counts as failure so the loop cannot spin forever.
    while (size > 0) {
        const ssize_t n = ::write(fd, data, static_cast<size_t>(size));
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        if (n == 0) return false;
        data += n;
        size -= n;
    }
    return true;
}

void SyncFolderOf(const QString& path) {
    const QString folder = QFileInfo(path).absolutePath();
    // Flushing the folder makes a rename, link or removal inside it lasting; a failure here is
    // only logged, never returned.
    Fd dir(::open(Native(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!dir.ok() || ::fsync(dir.get()) != 0) LogFailure("flushing the folder entry", folder);
}

// The thread removing the last file let go; joined before the next and at exit.
struct LetGo {
    std::thread worker;
    ~LetGo() {
        // Joining at exit lets a pending removal finish before the process ends.
        if (worker.joinable()) worker.join();
    }
};

LetGo& LastLetGo() {
    static LetGo letGo;
    return letGo;
}

}  // namespace

void ArmFaultPoint(const QString& name) { ArmedPoint() = name; }

void FaultPoint(const char* name) {
    // _exit skips destructors and buffered output, so the files are left as a crash at this point
    // would leave them.
    if (!ArmedPoint().isEmpty() && ArmedPoint() == QLatin1String(name)) ::_exit(kFaultExitCode);
}

qint64 RegularFileSize(const QString& path) {
    struct stat st {};
    // -1 also for folders, devices and other non-regular files, so callers never read or append to
    // them.
    if (path.isEmpty() || ::stat(Native(path).constData(), &st) != 0 || !S_ISREG(st.st_mode)) return -1;
    return static_cast<qint64>(st.st_size);
}

bool IsWriteProtected(const QString& path) {
    struct stat st {};
    if (path.isEmpty() || ::stat(Native(path).constData(), &st) != 0) return false;
    // The super-user may write anything; a file nobody may write is still kept so.
    return (st.st_mode & 0222) == 0 || ::access(Native(path).constData(), W_OK) != 0;
}

bool ReadWholeFile(const QString& path, QByteArray& bytes) {
    if (RegularFileSize(path) < 0) return false;
    QFile file(path);
    if (file.open(QIODevice::ReadOnly)) {
        bytes = file.readAll();
        if (file.error() == QFileDevice::NoError) return true;
    }
    qCInfo(lcStorage).noquote() << "reading" << path << "failed -" << file.errorString();
    return false;
}

namespace {

// True, after logging, when the file must not be written.
bool RefuseWriteProtected(const QString& path) {
    if (!IsWriteProtected(path)) return false;
    qCInfo(lcStorage).noquote() << "not writing" << path << "- it is read-only";
    return true;
}

}  // namespace

// Returns the 0-based offset where the bytes begin: appending 30 bytes to a 120-byte file returns
// 120 and leaves 150 bytes.
qint64 AppendToFile(const QString& path, const QByteArray& bytes) {
    if (RegularFileSize(path) < 0 || RefuseWriteProtected(path)) return -1;
    Fd fd(::open(Native(path).constData(), O_WRONLY | O_APPEND | O_CLOEXEC));
    struct stat st {};
    if (!fd.ok() || ::fstat(fd.get(), &st) != 0) {
        LogFailure("opening for append", path);
        return -1;
    }
    // The size is taken from the open descriptor, so it is the end the O_APPEND write starts at.
    const qint64 before = st.st_size;
    if (!WriteAll(fd.get(), bytes.constData(), bytes.size()) || ::fsync(fd.get()) != 0) {
        LogFailure("appending", path);
        // A partial line would run into the next append: take it back off.
        if (::ftruncate(fd.get(), before) == 0) ::fsync(fd.get());
        return -1;
    }
    // A failing close still gives -1, even though the bytes were already flushed.
    if (fd.close()) return before;
    LogFailure("closing after append", path);
    return -1;
}

bool TruncateFile(const QString& path, qint64 length) {
    // Unlike the other writers, this does not check whether the file is read-only.
    Fd fd(::open(Native(path).constData(), O_WRONLY | O_CLOEXEC));
    if (fd.ok() && ::ftruncate(fd.get(), length) == 0 && ::fsync(fd.get()) == 0 && fd.close()) return true;
    LogFailure("cutting back", path);
    return false;
}

int ReadByteAt(const QString& path, qint64 position) {
    Fd fd(::open(Native(path).constData(), O_RDONLY | O_CLOEXEC));
    unsigned char byte = 0;
    // A position at or past the end also gives -1, because pread then reads no byte.
    if (!fd.ok() || position < 0 || ::pread(fd.get(), &byte, 1, position) != 1) return -1;
    return byte;
}

bool WriteByteAt(const QString& path, qint64 position, char byte) {
    const qint64 size = RegularFileSize(path);
    // Only bytes already in the file can be overwritten: for a 100-byte file, positions 0 to 99;
    // the file never grows.
    if (position < 0 || position >= size || RefuseWriteProtected(path)) return false;
    Fd fd(::open(Native(path).constData(), O_WRONLY | O_CLOEXEC));
    if (fd.ok() && ::pwrite(fd.get(), &byte, 1, position) == 1 && ::fsync(fd.get()) == 0 && fd.close()) return true;
    LogFailure("overwriting a byte", path);
    return false;
}

bool ReplaceFileAtomically(const QString& path, const QByteArray& bytes, const char* faultBeforeRename,
                           QString* error) {
    if (RefuseWriteProtected(path)) {
        if (error) *error = QStringLiteral("the file is read-only");
        return false;
    }
    const QFileInfo info(path);
    // The temporary file sits in the same folder so the later rename stays on one file system;
    // mkstemp replaces the six X's to give a fresh name.
    QByteArray pattern = Native(info.absolutePath() + u'/' + info.fileName() + QStringLiteral(".new-XXXXXX"));
    Fd fd(::mkstemp(pattern.data()));
    if (!fd.ok()) {
        LogFailure("creating a temporary file beside", path);
        if (error) *error = ErrnoText();
        return false;
    }
    const QString temp = QFile::decodeName(pattern);
    // Keep the permissions of the file being replaced; a new file (the
    // settings hold the password hash) is the user's alone.
    struct stat old {};
    const mode_t mode = ::stat(Native(path).constData(), &old) == 0 ? (old.st_mode & 07777) : 0600;
    const bool written = ::fchmod(fd.get(), mode) == 0 && WriteAll(fd.get(), bytes.constData(), bytes.size()) &&
                         ::fsync(fd.get()) == 0;
    // The reason is taken now, because the close below may change errno.
    const QString writeError = written ? QString() : ErrnoText();
    if (!fd.close() || !written) {
        const QString why = writeError.isEmpty() ? ErrnoText() : writeError;
        qCInfo(lcStorage).noquote() << "writing the replacement of" << path << "failed -" << why;
        if (error) *error = why;
        ::unlink(pattern.constData());
        return false;
    }
    // A test can end the process here, with the temporary file complete but not yet renamed.
    if (faultBeforeRename) FaultPoint(faultBeforeRename);
    // When the rename fails, the temporary file is removed and the old file remains as it was.
    if (!RenameOver(temp, path, error)) {
        ::unlink(pattern.constData());
        return false;
    }
    return true;
}

bool SyncFile(const QString& path, QString* error) {
    Fd fd(::open(Native(path).constData(), O_RDONLY | O_CLOEXEC));
    if (fd.ok() && ::fsync(fd.get()) == 0 && fd.close()) return true;
    LogFailure("flushing", path);
    if (error) *error = ErrnoText();
    return false;
}

bool RenameOverLettingGoLater(const QString& from, const QString& to, const QString& spare, QString* error) {
    const QByteArray spareName = Native(spare);
    // A second name for the file about to be replaced keeps its data alive; when the link fails,
    // the rename still goes ahead and nothing is left to remove later.
    const bool kept = ::link(Native(to).constData(), spareName.constData()) == 0;
    if (!RenameOver(from, to, error)) {
        if (kept) ::unlink(spareName.constData());
        return false;
    }
    if (!kept) return true;
    // The previous worker is joined first: assigning to a thread that is still joinable would end
    // the program.
    WaitForFilesLetGo();
    // The removal of the spare name runs off the calling thread, and only one such removal is
    // pending at a time.
    LastLetGo().worker = std::thread([spareName] {
        if (::unlink(spareName.constData()) != 0) LogFailure("removing", QFile::decodeName(spareName));
    });
    return true;
}

void WaitForFilesLetGo() {
    if (LastLetGo().worker.joinable()) LastLetGo().worker.join();
}

bool CopyFileDurably(const QString& from, const QString& to, QString* error) {
    Fd in(::open(Native(from).constData(), O_RDONLY | O_CLOEXEC));
    if (!in.ok()) {
        LogFailure("opening for a copy", from);
        if (error) *error = ErrnoText();
        return false;
    }
    // The copy is created for the user alone, and a file already at that name is cut to zero
    // first.
    Fd out(::open(Native(to).constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600));
    if (!out.ok()) {
        LogFailure("creating the copy", to);
        if (error) *error = ErrnoText();
        return false;
    }
    // The kernel copies without the bytes passing through the program; where
    // it cannot (another file system), plain reads and writes do.
    bool kernel = true;
    char buffer[1 << 16];
    for (;;) {
        ssize_t n = 0;
        if (kernel) {
            // With null offsets both file positions advance, so if the kernel copy stops partway,
            // the plain read and write fallback continues from the same place.
            n = ::copy_file_range(in.get(), nullptr, out.get(), nullptr, 1 << 30, 0);
            // These errors mean the kernel cannot copy between these files; any other error ends
            // the copy as a failure.
            if (n < 0 && (errno == EXDEV || errno == ENOSYS || errno == EINVAL || errno == EOPNOTSUPP)) {
                kernel = false;
                continue;
            }
        } else {
            n = ::read(in.get(), buffer, sizeof buffer);
            if (n > 0 && !WriteAll(out.get(), buffer, n)) n = -1;
        }
        if (n == 0) break;
        if (n < 0) {
            if (errno == EINTR) continue;
            LogFailure("copying into", to);
            if (error) *error = ErrnoText();
            return false;
        }
    }
    // Only the copy is flushed, not its folder entry.
    if (::fsync(out.get()) != 0 || !out.close()) {
        LogFailure("flushing the copy", to);
        if (error) *error = ErrnoText();
        return false;
    }
    return true;
}

bool LinkFile(const QString& existing, const QString& newName, QString* error) {
    if (::link(Native(existing).constData(), Native(newName).constData()) != 0) {
        LogFailure("linking", newName);
        if (error) *error = ErrnoText();
        return false;
    }
    SyncFolderOf(newName);
    return true;
}

bool RemoveFile(const QString& path, QString* error) {
    if (::unlink(Native(path).constData()) != 0) {
        LogFailure("removing", path);
        if (error) *error = ErrnoText();
        return false;
    }
    SyncFolderOf(path);
    return true;
}

bool SameFile(const QString& a, const QString& b) {
    struct stat sa {}, sb {};
    // Equal device and inode numbers mean the same file, so two hard links to one file compare as
    // the same.
    return ::stat(Native(a).constData(), &sa) == 0 && ::stat(Native(b).constData(), &sb) == 0 &&
           sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
}

bool RenameOver(const QString& from, const QString& to, QString* error) {
    // rename replaces an existing target in one step, so readers see either the old file or the
    // new one.
    if (::rename(Native(from).constData(), Native(to).constData()) != 0) {
        LogFailure("renaming over", to);
        if (error) *error = ErrnoText();
        return false;
    }
    SyncFolderOf(to);
    return true;
}

}  // namespace mv
