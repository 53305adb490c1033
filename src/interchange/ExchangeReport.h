#pragma once
// What an export or an import of a calendar or address book file did: one
// line saying why nothing was done, or the counts and the reasons for the
// first few records skipped or changed on the way in.

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <functional>

namespace mv {

struct ExchangeReport {
    bool importing = false;
    QString failure;  // why nothing was changed; empty when the work was done
    qint64 exported = 0, added = 0, updated = 0, unchanged = 0, skipped = 0;
    QStringList notes;  // the first few; `noted` counts them all
    qint64 noted = 0;
    bool Ok() const { return failure.isEmpty(); }
    void Note(const QString& note);
    // What the user is told; `things` names the records ("Events").
    QString Text(const QString& things) const;
};

// Writes the whole file through a temporary one renamed over it; false with
// `report.failure` saying why.
bool WriteExchangeFile(const QString& path, const QByteArray& bytes, ExchangeReport& report);

// Called now and then with the records done and the records in all; false
// cancels the work.
using ExchangeProgress = std::function<bool(qint64 done, qint64 total)>;

}  // namespace mv
