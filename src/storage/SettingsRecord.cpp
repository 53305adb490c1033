/*
 * Converts between App().Settings and one separator-ended line of seven fields in the settings
 * file, and loads and saves that file. Numeric fields pass through ToInt, so an out-of-range or
 * non-finite value reads as 0; field 2 keeps only the number it starts with. Saving checks that
 * every field can be stored before anything is written, replaces the file through a temporary
 * copy, and reports why through a storage notice when the replace fails.
 */
#include "storage/SettingsRecord.h"

#include <QFileInfo>
#include <QStringList>
#include <cmath>
#include <limits>

#include "base/AppState.h"
#include "base/DVCodec.h"
#include "base/StdProc.h"
#include "storage/MurvaneDBProc.h"
#include "storage/SafeFile.h"
#include "storage/StorageUi.h"

namespace mv {

namespace {

const QString kCodec = QStringLiteral("DV");

// A value outside int, or not finite, gives 0 instead of an undefined conversion: 3e9 gives 0.
int ToInt(double value) {
    const double rounded = RoundHalfEven(value);
    if (!std::isfinite(rounded) || rounded > std::numeric_limits<int>::max() ||
        rounded < std::numeric_limits<int>::min())
        return 0;
    return static_cast<int>(rounded);
}

// The number the text starts with ("12 minutes" is 12, "abc" 0): blanks,
// a sign, digits, a decimal point and an exponent.
double LeadingNumber(const QString& text) {
    // Scans blanks, a sign, ASCII digits, an optional fraction and an exponent in that order: "
    // -12.5e3 minutes" parses "-12.5e3" as -12500, while "12e" stops before the e and gives 12.
    qsizetype i = 0;
    while (i < text.size() && (text[i] == u' ' || text[i] == u'\t')) ++i;
    const qsizetype start = i;
    if (i < text.size() && (text[i] == u'+' || text[i] == u'-')) ++i;
    const qsizetype digitsStart = i;
    while (i < text.size() && text[i].isDigit() && text[i].unicode() < 128) ++i;
    if (i < text.size() && text[i] == u'.') {
        ++i;
        while (i < text.size() && text[i].isDigit() && text[i].unicode() < 128) ++i;
    }
    // No digits at all, or a lone point, gives 0: "abc", "-" and "." all return 0, while ".5"
    // reads 0.5.
    if (i == digitsStart || (i == digitsStart + 1 && text[digitsStart] == u'.')) return 0;
    qsizetype end = i;
    if (i < text.size() && (text[i] == u'e' || text[i] == u'E')) {
        qsizetype j = i + 1;
        if (j < text.size() && (text[j] == u'+' || text[j] == u'-')) ++j;
        const qsizetype expStart = j;
        while (j < text.size() && text[j].isDigit() && text[j].unicode() < 128) ++j;
        // An exponent counts only with at least one digit after its optional sign.
        if (j > expStart) end = j;
    }
    bool ok = false;
    const double value = text.mid(start, end - start).toDouble(&ok);
    return ok ? value : 0;
}

// Settings.mvf of the program folder (any letter case); empty while there is no folder.
QString SettingsPath() {
    if (App().ProgramFolder.trimmed().isEmpty()) return QString();
    return ProgramFile(QString::fromLatin1(kSettingsFile));
}

}  // namespace

int RemindAfterMinutesFromText(const QString& text) { return ToInt(LeadingNumber(text)); }

SettingsValues SettingsFromLine(const QString& line) {
    SettingsValues v;
    v.CurrentTemplateName = GetField(line, 0);
    v.PasswordText = GetField(line, 1);
    v.RemindAfterMinutes = RemindAfterMinutesFromText(GetField(line, 2));
    v.CalendarLocked = ToInt(ToNumber(GetField(line, 3)));
    v.RandomTemplate = ToInt(ToNumber(GetField(line, 4)));
    v.BackupFolder = GetField(line, 5);
    v.AlwaysOnTop = ToInt(ToNumber(GetField(line, 6)));
    return v;
}

namespace {

QStringList SettingsFields(const SettingsValues& v) {
    return {v.CurrentTemplateName,
            v.PasswordText,
            QString::number(v.RemindAfterMinutes),
            QString::number(v.CalendarLocked),
            QString::number(v.RandomTemplate),
            v.BackupFolder,
            QString::number(v.AlwaysOnTop)};
}

}  // namespace

QString SettingsLine(const SettingsValues& v) {
    QString line;
    for (const QString& field : SettingsFields(v)) line += field + kFieldSeparator;
    return line;
}

void LoadSettings() {
    // Seeded with one empty entry so that first() always has an element to test; a blank first
    // line leaves App().Settings untouched.
    QStringList lines{QString()};
    ReadLineFile(SettingsPath(), lines, 0, kCodec, 0);
    if (IsBlankText(lines.first())) return;
    App().Settings = SettingsFromLine(lines.first());
}

bool SaveSettings() {
    // Written as AppendLine writes a line: leading blanks dropped (the line
    // ends in a separator, so there are no trailing ones).
    const SettingsValues& v = App().Settings;
    // Checked before the file is touched, so a field holding an unstorable character returns false
    // with the file unchanged.
    if (!FieldsCanBeStored(SettingsFields(v))) return false;
    QString line = SettingsLine(v);
    while (line.startsWith(u' ')) line.remove(0, 1);
    const QString path = SettingsPath();
    if (path.isEmpty()) return false;
    QString error;
    // The fault point lies between the flushed temporary file and the rename, so a crash test
    // stopped there leaves the old settings whole.
    if (ReplaceFileAtomically(path, EncodeLine(line, kCodec).toLatin1(), "SaveSettings.BeforeRename", &error))
        return true;
    const QString name = QFileInfo(path).fileName();
    TheStorageUi().Notice(StorageFailure(QStringLiteral("Could Not Save The Settings.\n") +
                                         (IsWriteProtected(path) ? name + QStringLiteral(" Is Read-Only.")
                                                                 : name + QStringLiteral(": ") + error)));
    return false;
}

}  // namespace mv
