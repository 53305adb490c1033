#pragma once
// The one password that guards the organiser's record lists. The settings
// keep only a salted slow hash of it (PasswordHash.h), never the password as
// typed. Called by the main menu ("Password") and by the record list view
// before its window opens; the start-up calls MigrateLegacyPassword.

#include <QString>

namespace mv {

// Mode 1: the menu item "Password": sets a password when none is set,
// otherwise checks it and deletes it when the box is closed with Alt+D.
// Mode 0: before the record list opens; no question when no password is set.
// Returns 1 when the caller may go on, 0 otherwise.
int AskPassword(int mode);

// A settings file of an older version holds the password itself: replace
// it by its hash and save the settings. True when the field was rewritten.
bool MigrateLegacyPassword();

// The calendar's one-line question (the password boxes and "Goto Date"):
// at (140, 215), 240 x 100, a 150 wide entry of at most 20 characters,
// yellow on green with a white on blue entry, "MS SANS SERIF" 10 bold.
// A masked box also closes with Alt+D. Returns the text entered ("" after
// Cancel); App().IBLastKey and IBAltKey tell how the box was closed.
QString AskCalendarLine(const QString& title, const QString& prompt, bool masked);

}  // namespace mv
