#pragma once
// The settings record: the first line of Settings.mvf in the program folder,
// a DV-coded field list of seven fields, read into and written from the
// program state's settings (App().Settings) whole. Called at start-up and
// whenever a setting changes.
//
// Fields (never renumber): 0 CurrentTemplateName, 1 PasswordText,
// 2 RemindAfterMinutes, 3 CalendarLocked, 4 RandomTemplate, 5 BackupFolder,
// 6 AlwaysOnTop. Missing fields read as empty text or 0.

#include <QString>

#include "base/AppState.h"

namespace mv {

inline constexpr int kSettingsFieldCount = 7;

// The settings a field list holds: text fields as they stand; field 2 as its
// leading decimal number, rounded; fields 3, 4, 6 as numbers, 0 when they are
// empty or not a number.
SettingsValues SettingsFromLine(const QString& line);
// The Remind Me After minutes a text gives, as field 2 reads: its leading
// decimal number, rounded; 0 for none.
int RemindAfterMinutesFromText(const QString& text);
// All seven fields, each followed by the separator, whatever their content
// (so an empty template name never drops the other six).
QString SettingsLine(const SettingsValues& values);

// Reads Settings.mvf of the program folder into App().Settings; a missing or
// empty file leaves the settings as they are, a missing field reads as its default.
void LoadSettings();
// Writes App().Settings as the only line of Settings.mvf, through a
// temporary file renamed over the old one. False, after a notice saying why,
// when the file was not replaced: a setting holds the field separator, the
// file is read-only, or the write failed.
bool SaveSettings();

}  // namespace mv
