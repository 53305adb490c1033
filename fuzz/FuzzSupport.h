#pragma once
// What the fuzz targets share: a check that stops the run (libFuzzer then
// keeps the input as a crash file), a scratch folder on a memory file system
// (every line-file write is flushed to disk), and whole-file reads and writes.

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <QTemporaryDir>
#include <cstdio>
#include <cstdlib>

#define FUZZ_CHECK(condition)                                                                  \
    do {                                                                                       \
        if (!(condition)) {                                                                    \
            std::fprintf(stderr, "%s:%d: check failed: %s\n", __FILE__, __LINE__, #condition); \
            std::abort();                                                                      \
        }                                                                                      \
    } while (0)

namespace mvfuzz {

// A folder that lives as long as the run, ending in "/".
inline QString ScratchFolder() {
    static QTemporaryDir dir(QDir("/dev/shm").exists() ? QStringLiteral("/dev/shm/murvane-fuzz-XXXXXX")
                                                       : QDir::tempPath() + QStringLiteral("/murvane-fuzz-XXXXXX"));
    FUZZ_CHECK(dir.isValid());
    return dir.path() + QStringLiteral("/");
}

inline void WriteFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    FUZZ_CHECK(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    FUZZ_CHECK(file.write(bytes) == bytes.size());
}

inline QByteArray ReadFile(const QString& path) {
    QFile file(path);
    FUZZ_CHECK(file.open(QIODevice::ReadOnly));
    return file.readAll();
}

inline QByteArray Bytes(const uint8_t* data, size_t size) {
    return QByteArray(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
}

}  // namespace mvfuzz
