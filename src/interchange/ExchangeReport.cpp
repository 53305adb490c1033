/*
 * Builds the message shown after an export or import, and writes exchange files. Note keeps at
 * most eight notes but counts every one. Text lists those eight and adds one line for the rest,
 * and a set failure replaces the whole message.
 */
#include "interchange/ExchangeReport.h"

#include <QSaveFile>

namespace mv {

namespace {
constexpr int kNotesKept = 8;
}

void ExchangeReport::Note(const QString& note) {
    if (notes.size() < kNotesKept) notes << note;
    ++noted;
}

QString ExchangeReport::Text(const QString& things) const {
    if (!Ok()) return failure;
    QStringList lines;
    if (!importing) lines << QStringLiteral("%1 Exported: %2").arg(things).arg(exported);
    else
        lines << QStringLiteral("%1 Added: %2   Updated: %3   Unchanged: %4   Skipped: %5")
                     .arg(things)
                     .arg(added)
                     .arg(updated)
                     .arg(unchanged)
                     .arg(skipped);
    lines << notes;
    // With twelve notes noted, the eight kept are listed and then "... and 4 more".
    if (noted > notes.size()) lines << QStringLiteral("... and %1 more").arg(noted - notes.size());
    return lines.join(u'\n');
}

bool WriteExchangeFile(const QString& path, const QByteArray& bytes, ExchangeReport& report) {
    QSaveFile file(path);
    // QSaveFile replaces the file only on commit, so a short write leaves the old file in place.
    if (file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.commit()) return true;
    report.failure = QStringLiteral("Could Not Write %1:\n%2").arg(path, file.errorString());
    return false;
}

}  // namespace mv
