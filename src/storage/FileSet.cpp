#include "storage/FileSet.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QStringList>

#include "base/Logging.h"
#include "storage/SafeFile.h"

namespace mv {

namespace {

constexpr char kJournalHeader[] = "murvane files-replace 1";

// One target: where its old file waits while the new one moves in; empty
// when there was no old file.
struct Entry {
    QString target;
    QString aside;
};

QString In(const QString& folder, const QString& name) { return QDir(folder).filePath(name); }

// "<target>.aside-XXXXXX" with six letters or digits, not taken yet.
QString UnusedAsideName(const QString& folder, const QString& target) {
    static const char kChars[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    for (;;) {
        QString name = target + QStringLiteral(".aside-");
        for (int i = 0; i < 6; ++i) name += QLatin1Char(kChars[QRandomGenerator::global()->bounded(62)]);
        if (!QFileInfo::exists(In(folder, name))) return name;
    }
}

QByteArray JournalText(const QList<Entry>& entries) {
    QByteArray text = QByteArray(kJournalHeader) + '\n';
    for (const Entry& e : entries) text += e.target.toUtf8() + '\t' + e.aside.toUtf8() + '\n';
    return text;
}

bool ReadJournal(const QString& path, QList<Entry>& entries) {
    QByteArray bytes;
    if (!ReadWholeFile(path, bytes)) return false;
    QList<QByteArray> lines = bytes.split('\n');
    if (lines.isEmpty() || lines.takeFirst() != kJournalHeader) return false;
    for (const QByteArray& line : lines) {
        if (line.isEmpty()) continue;
        const QList<QByteArray> parts = line.split('\t');
        if (parts.size() != 2 || parts[0].isEmpty() || parts[0].contains('/') || parts[1].contains('/')) return false;
        entries.append({QString::fromUtf8(parts[0]), QString::fromUtf8(parts[1])});
    }
    return true;
}

// Puts each old file back where the journal says one was kept aside; a
// target that had none is removed. Safe to repeat after a crash of its own.
bool PutBack(const QString& folder, const QList<Entry>& entries) {
    bool whole = true;
    for (const Entry& e : entries) {
        const QString target = In(folder, e.target);
        if (e.aside.isEmpty()) {
            if (QFileInfo::exists(target) || QFileInfo(target).isSymLink()) whole &= RemoveFile(target);
            continue;
        }
        const QString aside = In(folder, e.aside);
        // No second name yet: the target was never touched.
        if (!QFileInfo::exists(aside)) continue;
        // Still the same file under both names: only the second one goes.
        whole &= SameFile(aside, target) ? RemoveFile(aside) : RenameOver(aside, target);
    }
    return whole;
}

}  // namespace

bool ReplaceFilesTogether(const QString& folder, const QList<FileReplacement>& files, QString* error) {
    auto fail = [&](const QString& why) {
        for (const FileReplacement& f : files) QFile::remove(f.NewFile);
        if (error) *error = why;
        qCInfo(lcStorage).noquote() << "replacing files in" << folder << "failed -" << why;
        return false;
    };
    QList<Entry> entries;
    for (const FileReplacement& f : files) {
        if (f.Target.contains(u'/') || f.Target.contains(u'\t') || f.Target.contains(u'\n'))
            return fail(QStringLiteral("Unusable File Name ") + f.Target);
        const bool existed = QFileInfo::exists(In(folder, f.Target));
        entries.append({f.Target, existed ? UnusedAsideName(folder, f.Target) : QString()});
    }
    const QString journal = In(folder, QString::fromLatin1(kReplaceJournal));
    QString why;
    if (!ReplaceFileAtomically(journal, JournalText(entries), nullptr, &why)) return fail(why);
    FaultPoint("ReplaceFiles.AfterJournal");

    auto undo = [&](const QString& reason) {
        // Only once every old file is back may the journal go; otherwise the
        // next start finishes putting them back.
        if (PutBack(folder, entries)) RemoveFile(journal);
        return fail(reason);
    };
    for (const Entry& e : entries) {
        if (e.aside.isEmpty()) continue;
        if (!LinkFile(In(folder, e.target), In(folder, e.aside), &why))
            return undo(QStringLiteral("Could Not Keep ") + e.target + QStringLiteral(" Aside: ") + why);
        FaultPoint("ReplaceFiles.AfterAside");
    }
    for (qsizetype i = 0; i < files.size(); ++i) {
        if (!RenameOver(files[i].NewFile, In(folder, files[i].Target), &why))
            return undo(QStringLiteral("Could Not Put ") + files[i].Target + QStringLiteral(" In Place: ") + why);
        FaultPoint("ReplaceFiles.AfterRename");
    }
    FaultPoint("ReplaceFiles.BeforeCommit");
    if (!RemoveFile(journal, &why)) return undo(why);
    FaultPoint("ReplaceFiles.AfterCommit");
    // The old files are no longer needed; one left by a crash is cleared at the next start.
    for (const Entry& e : entries)
        if (!e.aside.isEmpty()) RemoveFile(In(folder, e.aside));
    return true;
}

bool UndoInterruptedReplace(const QString& folder) {
    const QString journal = In(folder, QString::fromLatin1(kReplaceJournal));
    if (!QFileInfo::exists(journal)) return false;
    QList<Entry> entries;
    if (!ReadJournal(journal, entries)) {
        qCInfo(lcStorage).noquote() << "kept" << journal << "- it cannot be read as a replacement journal";
        return false;
    }
    if (!PutBack(folder, entries)) {
        qCInfo(lcStorage).noquote() << "could not put every old file back in" << folder << "- tried again next time";
        return false;
    }
    RemoveFile(journal);
    qCInfo(lcStorage).noquote() << "put the old files back in" << folder << "- a replacement was cut short";
    return true;
}

}  // namespace mv
