/*
 * Writes or removes an XDG autostart desktop entry that starts this program, building its Exec
 * line from quoted arguments. AutostartEntryPath names the file, SetStartWithSession writes it
 * through QSaveFile or deletes it, and StartsWithSession looks only at whether the file exists,
 * not at what it holds.
 */
#include "maintenance/Autostart.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>

namespace mv {

QString AutostartEntryPath() {
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
           QStringLiteral("/autostart/murvane.desktop");
}

QString ExecArgument(const QString& argument) {
    QString arg = argument;
    // Percent signs are doubled first so no field code is read from the argument.
    arg.replace(u'%', QStringLiteral("%%"));
    static const QString reserved = QStringLiteral(" \t\n\"'\\><~|&;$*?#()`");
    // An empty argument is quoted so it still counts as one argument.
    const bool quote = arg.isEmpty() || std::any_of(arg.begin(), arg.end(), [](QChar c) { return reserved.contains(c); });
    if (!quote) return arg;
    QString quoted;
    for (const QChar c : arg) {
        if (c == u'"' || c == u'`' || c == u'$' || c == u'\\') quoted += u'\\';
        quoted += c;
    }
    // The value of a desktop entry key escapes each backslash once more.
    quoted.replace(u'\\', QStringLiteral("\\\\"));
    return u'"' + quoted + u'"';
}

bool SetStartWithSession(bool on, const QString& program, const QString& dataDir) {
    const QString path = AutostartEntryPath();
    // Removal also succeeds when there is no entry.
    if (!on) return !QFileInfo::exists(path) || QFile::remove(path);
    if (!QDir().mkpath(QFileInfo(path).path())) return false;
    QString exec = ExecArgument(program);
    if (!dataDir.isEmpty()) exec += QStringLiteral(" --data-dir ") + ExecArgument(dataDir);
    const QString entry = QStringLiteral(
                              "[Desktop Entry]\n"
                              "Type=Application\n"
                              "Name=Tolvenmark Murvane\n"
                              "Comment=The desktop calendar and its reminders\n"
                              "Exec=%1\n"
                              "Icon=murvane\n"
                              "Terminal=false\n"
                              "X-GNOME-Autostart-enabled=true\n")
                              .arg(exec);
    // QSaveFile writes to a temporary file and commit replaces the entry, so a failed write leaves
    // the old entry in place.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) return false;
    file.write(entry.toUtf8());
    return file.commit();
}

bool StartsWithSession() { return QFileInfo::exists(AutostartEntryPath()); }

}  // namespace mv
