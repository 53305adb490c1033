#include "core/Password.h"

#include "core/PasswordHash.h"
#include "base/AppState.h"
#include "forms/MBIBFormModal.h"
#include "storage/SettingsRecord.h"

namespace mv {

namespace {

constexpr int kAltD = 68;

// The entry leaves the program state at once: the typed password is never
// kept beyond the comparison.
QString TakeEntry(QString entry) {
    App().IBResultText.clear();
    return entry;
}

// Replaces the stored field by the hash of `password`; false (nothing
// changed) when hashing failed.
bool StoreHashOf(const QString& password) {
    const QString hash = HashPassword(password);
    if (hash.isEmpty()) return false;
    App().Settings.PasswordText = hash;
    SaveSettings();
    return true;
}

}  // namespace

QString AskCalendarLine(const QString& title, const QString& prompt, bool masked) {
    return ShowInputBox({.Title = title, .Prompt = prompt, .MaxLength = 20, .Masked = masked,
                         .AltKeyCodes = masked ? QString::number(kAltD) : QString()});
}

int AskPassword(int mode) {
    AppState& app = App();
    if (app.Settings.PasswordText.isEmpty()) {
        if (mode != 1) return 1;
        const QString entry = TakeEntry(AskCalendarLine(QStringLiteral("System Security"),
                                                        QStringLiteral("Enter New Password"), true));
        if (entry.isEmpty()) return 0;
        return StoreHashOf(entry) ? 1 : 0;
    }

    const QString entry = TakeEntry(AskCalendarLine(
        QStringLiteral("Tolvenmark Murvane (To Delete - Enter Password And Press Alt+D)"),
        QStringLiteral("Enter Password"), true));
    if (entry.isEmpty()) return 0;
    const PasswordCheck check = CheckPassword(app.Settings.PasswordText, entry);
    if (check == PasswordCheck::Mismatch) {
        ShowNotice(QStringLiteral("Invalid Password"), kProgramTitle, 200);
        return 0;
    }
    if (app.IBAltKey == QLatin1String("ALT+D")) {
        ShowNotice(QStringLiteral("Password Successfully Deleted."), kProgramTitle, 200);
        app.Settings.PasswordText.clear();
        SaveSettings();
        return 1;
    }
    // A password of an older version, still stored as typed: keep its hash instead.
    if (check == PasswordCheck::LegacyMatch) StoreHashOf(entry);
    return 1;
}

bool MigrateLegacyPassword() {
    const QString stored = App().Settings.PasswordText;
    if (stored.isEmpty() || IsPasswordHash(stored)) return false;
    return StoreHashOf(stored);
}

}  // namespace mv
